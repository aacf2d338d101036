// Kind-of checks through a four-level chain: the record walk against the compiler's
// dynamic_cast, on the same objects in the same process.
#include "bench/BenchClock.h"
#include "gui/core/LuRttiObject.h"

#include <cstdio>
#include <vector>

#include <windows.h>

class BenchLevel1 : public LuRttiObject {
    LU_DECLARE_CLASS
};
class BenchLevel2 : public BenchLevel1 {
    LU_DECLARE_CLASS
};
class BenchLevel3 : public BenchLevel2 {
    LU_DECLARE_CLASS
};
class BenchLevel4 : public BenchLevel3 {
    LU_DECLARE_CLASS
};
class BenchOther : public LuRttiObject {
    LU_DECLARE_CLASS
};
LU_DEFINE_CLASS(BenchLevel1, LuRttiObject, "BNL1")
LU_DEFINE_CLASS(BenchLevel2, BenchLevel1, "BNL2")
LU_DEFINE_CLASS(BenchLevel3, BenchLevel2, "BNL3")
LU_DEFINE_CLASS(BenchLevel4, BenchLevel3, "BNL4")
LU_DEFINE_CLASS(BenchOther, LuRttiObject, "BNOT")

namespace {

// Objects the compiler cannot see through: all of the deepest class, or every other one of
// another branch so that both answers occur.
std::vector<LuRttiObject*> makeObjects(bool mixed)
{
    std::vector<LuRttiObject*> objects;
    for (int i = 0; i < 1024; ++i) {
        if (mixed && i % 2 == 0)
            objects.push_back(new BenchOther);
        else
            objects.push_back(new BenchLevel4);
    }
    return objects;
}

template<class Check>
double checksPerSecond(const std::vector<LuRttiObject*>& objects, long rounds, Check check, long* hits)
{
    long found = 0;
    double start = benchSeconds();
    for (long r = 0; r < rounds; ++r) {
        for (LuRttiObject* object : objects)
            found += check(object) ? 1 : 0;
    }
    double seconds = benchSeconds() - start;
    *hits = found;
    return double(rounds) * double(objects.size()) / seconds;
}

bool run(const char* label, bool mixed)
{
    std::vector<LuRttiObject*> objects = makeObjects(mixed);
    const LuClassRecord* target = BenchLevel1::staticClassRecord();
    const long rounds = 20000;

    long kindHits = 0;
    long castHits = 0;
    auto kindOf = [target](LuRttiObject* o) { return o->isKindOf(target); };
    auto cast = [](LuRttiObject* o) { return dynamic_cast<BenchLevel1*>(o) != nullptr; };
    // Warm both up once, then keep the best of two alternating passes each.
    checksPerSecond(objects, rounds / 10, kindOf, &kindHits);
    checksPerSecond(objects, rounds / 10, cast, &castHits);
    double kind = 0, dyn = 0;
    for (int pass = 0; pass < 2; ++pass) {
        double k = checksPerSecond(objects, rounds, kindOf, &kindHits);
        double d = checksPerSecond(objects, rounds, cast, &castHits);
        kind = k > kind ? k : kind;
        dyn = d > dyn ? d : dyn;
    }
    for (LuRttiObject* o : objects)
        delete o;
    if (kindHits != castHits) {
        std::printf("%s: answers differ: isKindOf %ld, dynamic_cast %ld\n", label, kindHits, castHits);
        return false;
    }
    std::printf("%s: isKindOf %.1f M checks/s, dynamic_cast %.1f M checks/s, ratio %.2f\n", label,
                kind / 1e6, dyn / 1e6, kind / dyn);
    return true;
}

} // namespace

int main()
{
    bool ok = run("level 4 against level 1, all hits", false);
    ok = run("half level 4, half another branch", true) && ok;
    return ok ? 0 : 1;
}
