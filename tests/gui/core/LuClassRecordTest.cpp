/*
 * Checks the class records behind the framework's run-time type information: how ids are given
 * out, how records are registered, and how casts, kind checks and creation by record use them.
 * Small test classes supply each shape needed: a deep chain, a sibling, an abstract class, two
 * classes with one code, a pair without static registration and one too large to allocate. The
 * registry is shared by the whole process and keeps what it is given, so some tests depend on
 * which record is requested first. Kind checks follow parent pointers, while inherits() needs the
 * registry to find the name.
 */
#include "base/MemoryPool.h"
#include "gui/core/LuClassRegistry.h"
#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuRttiObject.h"
#include "gui/core/LuTimer.h"

#include <gtest/gtest.h>

#include <set>

namespace {

LuString str(const char* text)
{
    return LuString::fromUtf8(text);
}

// Counter ids are small; four-letter codes start at 0x20202020.
bool isCounterId(uint32_t id)
{
    // A code's first letter fills the top byte, so with letters there it is at least 0x01000000,
    // while the counter would need over 16 million classes to get that far.
    return id < 0x01000000u;
}

// Keeps the last counter id met, so it relies on recordsById() running in ascending id order. The
// result is 0 if there is none.
uint32_t largestCounterId()
{
    uint32_t largest = 0;
    for (const auto& entry : LuClassRegistry::instance().recordsById()) {
        if (isCounterId(entry.first))
            largest = entry.first;
    }
    return largest;
}

} // namespace

// A four-level chain below the root, and a sibling of its second level.
class RttiLevel1 : public LuRttiObject {
    LU_DECLARE_CLASS
};
class RttiLevel2 : public RttiLevel1 {
    LU_DECLARE_CLASS
};
class RttiLevel3 : public RttiLevel2 {
    LU_DECLARE_CLASS
};
class RttiLevel4 : public RttiLevel3 {
    LU_DECLARE_CLASS
public:
    // The initial 7 shows that a created object went through its constructor.
    int payload = 7;
};
class RttiSibling : public RttiLevel1 {
    LU_DECLARE_CLASS
};
// Cannot be constructed because of the pure virtual method, so it has a record and a registry
// entry but no factory.
class RttiAbstract : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    virtual void pure() = 0;
};

// Both ways of getting an id are mixed within one chain: the upper two levels have fixed codes,
// and the lower two take theirs from the counter.
LU_DEFINE_CLASS(RttiLevel1, LuRttiObject, "QRL1")
LU_DEFINE_CLASS(RttiLevel2, RttiLevel1, "QRL2")
LU_DEFINE_CLASS(RttiLevel3, RttiLevel2, LU_COUNTER)
LU_DEFINE_CLASS(RttiLevel4, RttiLevel3, LU_COUNTER)
LU_DEFINE_CLASS(RttiSibling, RttiLevel1, "QRSB")
LU_DEFINE_ABSTRACT_CLASS(RttiAbstract, LuRttiObject, "QRAB")

// Two classes sharing one code, as the two application windows do: the first record made wins.
class SharedCodeFirst : public LuRttiObject {
    LU_DECLARE_CLASS
};
class SharedCodeSecond : public LuRttiObject {
    LU_DECLARE_CLASS
};
// Within one source file, static initialization follows definition order, so the first of these
// two lines claims the code.
LU_DEFINE_CLASS(SharedCodeFirst, LuRttiObject, "QSHC")
LU_DEFINE_CLASS(SharedCodeSecond, LuRttiObject, "QSHC")

// Records made on first request only (no static registration), to watch creation order.
class LazyParent : public LuRttiObject {
    LU_DECLARE_CLASS
};
class LazyChild : public LazyParent {
    LU_DECLARE_CLASS
};
// Only the first test that asks may create these records. Requesting them anywhere earlier would
// shift the ids that FirstRequestMakesTheParentRecordFirst expects.
LU_CLASS_RECORD_FUNCTIONS(LazyParent, LuRttiObject, LU_COUNTER, &luCreateObject<LazyParent>)
LU_CLASS_RECORD_FUNCTIONS(LazyChild, LazyParent, LU_COUNTER, &luCreateObject<LazyChild>)

// Larger than any heap can give a 32-bit process: its allocation fails.
int s_hugeConstructed = 0;
class HugeObject : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    // Counts constructor runs, to show that a failed allocation never reaches this point.
    HugeObject() { ++s_hugeConstructed; }
    char bytes[0x7FFF0000];
};
LU_DEFINE_CLASS(HugeObject, LuRttiObject, "QHUG")

TEST(LuClassRecord, FourLetterCodesPutTheFirstLetterHighest)
{
    // Each letter takes one byte, the first one highest: T, I, M, R are 0x54, 0x49, 0x4D, 0x52.
    // LU_COUNTER yields 0, which stands for having no code.
    struct Case {
        uint32_t code;
        uint32_t expected;
    } cases[] = {
        { luClassCode("TIMR"), 0x54494D52u },
        { luClassCode("ITEM"), 0x4954454Du },
        { luClassCode(LU_COUNTER), 0u },
        { LuTimer::staticClassRecord()->classId, 0x54494D52u },
        { LuEventSignalDispatch::staticClassRecord()->classId, luClassCode("ESDH") },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, c.expected);
}

TEST(LuClassRecord, RecordsHoldNameParentFactoryAndSize)
{
    const LuClassRecord* record = RttiLevel4::staticClassRecord();
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->name == str("RttiLevel4"));
    EXPECT_EQ(record->parent, RttiLevel3::staticClassRecord());
    // The size is that of the whole derived object, payload included, as needed to allocate one
    // from the record alone.
    EXPECT_EQ(record->instanceSize, sizeof(RttiLevel4));
    EXPECT_NE(record->factory, nullptr);
    // The root has no parent; this null is what ends a walk up the chain.
    EXPECT_EQ(LuRttiObject::staticClassRecord()->parent, nullptr);
    EXPECT_EQ(LuTimer::staticClassRecord()->parent, LuRttiObject::staticClassRecord());
}

TEST(LuClassRecord, CounterIdsStartAtOneAndHaveNoGaps)
{
    // Every code-less class got its id from the counter in creation order: 1, 2, ... N.
    std::set<uint32_t> counterIds;
    for (const auto& entry : LuClassRegistry::instance().recordsById()) {
        if (isCounterId(entry.first))
            counterIds.insert(entry.first);
    }
    ASSERT_FALSE(counterIds.empty());
    EXPECT_EQ(*counterIds.begin(), 1u);
    // The ids are distinct and begin at 1, so the largest equals their number only if none is
    // missing: 1, 2, 3 passes, while 1, 2, 4 has a largest of 4 but a count of 3.
    EXPECT_EQ(*counterIds.rbegin(), uint32_t(counterIds.size()));
    // 0 marks a class without a code and must never be registered as an id itself.
    EXPECT_EQ(LuClassRegistry::instance().findById(0), nullptr);

    // Parents are made before their children.
    EXPECT_LT(RttiLevel3::staticClassRecord()->classId, RttiLevel4::staticClassRecord()->classId);
}

TEST(LuClassRecord, FirstRequestMakesTheParentRecordFirst)
{
    // Must be read before either record is requested, because the first request already uses up
    // counter ids.
    uint32_t before = largestCounterId();
    // The child is asked for first on purpose. Its record needs the parent's, so the parent still
    // gets the lower id, before + 1.
    const LuClassRecord* child = LazyChild::staticClassRecord();
    const LuClassRecord* parent = LazyParent::staticClassRecord();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parent, parent);
    EXPECT_EQ(parent->classId, before + 1);
    EXPECT_EQ(child->classId, before + 2);
    // Both registered themselves under their new ids.
    EXPECT_EQ(LuClassRegistry::instance().findByName(str("LazyChild")), child);
    EXPECT_EQ(LuClassRegistry::instance().findById(parent->classId), parent);
    // Asking again makes nothing new.
    EXPECT_EQ(LazyChild::staticClassRecord(), child);
    EXPECT_EQ(largestCounterId(), before + 2);
}

TEST(LuClassRegistry, ClassesAreRegisteredBeforeMain)
{
    LuClassRegistry& registry = LuClassRegistry::instance();
    for (const char* name : { "LuRttiObject", "LuTimer", "LuEventSignalDispatch", "RttiLevel4", "RttiAbstract" }) {
        // The lookup starts from the name, without this test asking the class for its record
        // first, so it depends on the registration done during static initialization.
        const LuClassRecord* record = registry.findByName(str(name));
        ASSERT_NE(record, nullptr) << name;
        EXPECT_EQ(registry.findById(record->classId), record) << name;
    }
    EXPECT_EQ(registry.findByName(str("LuTimer")), LuTimer::staticClassRecord());
}

TEST(LuClassRegistry, DuplicateNameOrIdLeavesBothMapsUnchanged)
{
    LuClassRegistry& registry = LuClassRegistry::instance();
    const LuClassRecord* owner = RttiLevel1::staticClassRecord();
    // This record is a local, so both attempts must be refused; otherwise the registry would keep
    // a pointer to it after the test ends.
    LuClassRecord intruder;
    intruder.name = str("RttiIntruder");
    struct Case {
        const char* name;
        uint32_t id;
        const char* what;
    } cases[] = {
        { "RttiLevel1", luClassCode("QNEW"), "taken name, new id" },
        { "RttiIntruder", owner->classId, "new name, taken id" },
    };
    for (const Case& c : cases) {
        size_t countBefore = registry.recordsById().size();
        registry.registerClass(&intruder, str(c.name), c.id);
        EXPECT_EQ(registry.recordsById().size(), countBefore) << c.what;
        EXPECT_EQ(registry.findByName(str("RttiLevel1")), owner) << c.what;
        EXPECT_EQ(registry.findById(owner->classId), owner) << c.what;
        // Each attempt has one free half and one taken half. Checking both free halves shows that
        // a refusal is complete and no map received an entry without its partner.
        EXPECT_FALSE(registry.containsName(str("RttiIntruder"))) << c.what;
        EXPECT_FALSE(registry.containsId(luClassCode("QNEW"))) << c.what;
    }
}

TEST(LuClassRegistry, SecondClassWithASharedCodeIsLeftOutButKeepsWorking)
{
    LuClassRegistry& registry = LuClassRegistry::instance();
    const LuClassRecord* first = SharedCodeFirst::staticClassRecord();
    const LuClassRecord* second = SharedCodeSecond::staticClassRecord();
    EXPECT_EQ(registry.findById(luClassCode("QSHC")), first);
    EXPECT_EQ(registry.findByName(str("SharedCodeFirst")), first);
    EXPECT_EQ(registry.findByName(str("SharedCodeSecond")), nullptr);
    // Being left out of the registry does not cost the class its record, which still carries the
    // shared code as its id.
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->classId, luClassCode("QSHC"));
    SharedCodeSecond object;
    // The kind check compares record pointers, not ids, so the shared code does not make the two
    // classes look alike.
    EXPECT_TRUE(object.isKindOf(second));
    EXPECT_FALSE(object.isKindOf(first));
    // Lookup by name is all it loses.
    EXPECT_FALSE(object.inherits(str("SharedCodeSecond")));
}

TEST(LuRttiObject, KindOfWalksTheParentChain)
{
    RttiLevel4 deep;
    RttiSibling sibling;
    struct Case {
        const LuRttiObject* object;
        const LuClassRecord* record;
        bool expected;
    } cases[] = {
        { &deep, RttiLevel4::staticClassRecord(), true },
        { &deep, RttiLevel3::staticClassRecord(), true },
        { &deep, RttiLevel2::staticClassRecord(), true },
        { &deep, RttiLevel1::staticClassRecord(), true },
        { &deep, LuRttiObject::staticClassRecord(), true },
        { &deep, RttiSibling::staticClassRecord(), false },
        { &deep, LuTimer::staticClassRecord(), false },
        { &deep, nullptr, false },
        { &sibling, RttiLevel1::staticClassRecord(), true },
        { &sibling, RttiLevel2::staticClassRecord(), false },
    };
    // The walk starts at the object's own record, so a class is a kind of itself. A sibling
    // matches only from the common parent upwards, and a null record matches nothing.
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(cases[i].object->isKindOf(cases[i].record), cases[i].expected) << "case " << i;
    EXPECT_EQ(deep.classRecord(), RttiLevel4::staticClassRecord());
}

TEST(LuRttiObject, InheritsLooksTheNameUp)
{
    RttiLevel4 deep;
    struct Case {
        const char* name;
        bool expected;
    } cases[] = {
        { "RttiLevel4", true },
        { "RttiLevel2", true },
        { "LuRttiObject", true },
        { "RttiSibling", false },
        { "NoSuchClass", false },
        { "", false },
    };
    // The name is turned into a record first, so an unknown or empty name finds none and gives
    // false.
    for (const Case& c : cases)
        EXPECT_EQ(deep.inherits(str(c.name)), c.expected) << c.name;
}

TEST(LuRttiObject, ObjectCastChecksTheKindAndAdjustsThePointer)
{
    RttiLevel4 deep;
    LuRttiObject* asRoot = &deep;
    // The expected pointer comes from the compiler's own conversion, so the cast must give the
    // right address and not just a non-null one.
    EXPECT_EQ(objectCast<RttiLevel2>(asRoot), static_cast<RttiLevel2*>(&deep));
    EXPECT_EQ(objectCast<RttiSibling>(asRoot), nullptr);
    EXPECT_EQ(objectCast<RttiLevel1>(static_cast<LuRttiObject*>(nullptr)), nullptr);
    const LuRttiObject* constRoot = &deep;
    EXPECT_EQ(objectCast<RttiLevel4>(constRoot)->payload, 7);

    // The timer puts LuObject first, so its LuRttiObject part sits at an offset.
    LuTimer timer;
    LuRttiObject* timerRoot = &timer;
    EXPECT_NE(static_cast<void*>(timerRoot), static_cast<void*>(&timer));
    // The cast has to undo that offset and return the start of the timer; handing back the root
    // address unchanged would fail here.
    EXPECT_EQ(objectCast<LuTimer>(timerRoot), &timer);
}

TEST(LuRttiObject, CreateInstanceAllocatesFromThePool)
{
    struct Case {
        const LuClassRecord* record;
        bool creates;
    } cases[] = {
        { RttiLevel4::staticClassRecord(), true },
        { LuTimer::staticClassRecord(), true },
        { LuEventSignalDispatch::staticClassRecord(), true },
        { RttiAbstract::staticClassRecord(), false },
    };
    for (const Case& c : cases) {
        LuRttiObject* object = c.record->createInstance();
        EXPECT_EQ(object != nullptr, c.creates) << c.record->classId;
        // The abstract class has no factory and yields null, so there is no block to examine.
        if (!object)
            continue;
        EXPECT_EQ(object->classRecord(), c.record);
        // The block of the whole object, which may start before its LuRttiObject part.
        void* block = c.record == LuTimer::staticClassRecord() ? static_cast<void*>(objectCast<LuTimer>(object))
                                                              : static_cast<void*>(object);
        // The pool recognizes a block by its start address, which is why the timer had to be cast
        // back to its full type.
        EXPECT_TRUE(MemoryPool::process().isPoolBlock(block));
        // The pool may round a request up, so the block can be larger than the object but never
        // smaller.
        EXPECT_GE(mp_size(block), c.record->instanceSize);
        delete object;
    }
    // The factory runs the default constructor.
    RttiLevel4* made = objectCast<RttiLevel4>(RttiLevel4::staticClassRecord()->createInstance());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->payload, 7);
    delete made;
}

TEST(LuRttiObject, FailedAllocationRunsNoConstructor)
{
    // Makes sure the recorded size really is huge; a small size would let the allocation succeed
    // and the test would show nothing.
    ASSERT_GT(HugeObject::staticClassRecord()->instanceSize, 0x7F000000u);
    s_hugeConstructed = 0;
    EXPECT_EQ(HugeObject::staticClassRecord()->createInstance(), nullptr);
    // Plain new gives null here as well instead of throwing. In C++ a null result from a
    // non-throwing operator new skips the constructor, and the counter below confirms that for
    // both ways of creating the object.
    EXPECT_EQ(new HugeObject, nullptr);
    EXPECT_EQ(s_hugeConstructed, 0);
}
