// Small-block allocation: the memory pool against the runtime heap and the process heap, on
// one request sequence; then LuString against std::wstring for appends and copies.
#include "bench/BenchClock.h"
#include "base/LuString.h"
#include "base/MemoryPool.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Makes 400,000 requests per pass, with at most 1,000 blocks alive at a time, as each batch is
// freed before the next begins.
constexpr int BatchSize = 1000;
constexpr int Batches = 400;
constexpr int Rounds = 9;

// A linear congruential step that relies on unsigned wrap-around modulo 2^32. The low bits of such
// a generator repeat after short periods, so the lowest eight are dropped and 24 bits are
// returned.
uint32_t nextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

struct Requests {
    std::vector<size_t> sizes;       // BatchSize * Batches request sizes, 8 to 256 bytes
    std::vector<int> randomOrder;    // per batch, the order in which its blocks are freed
};

// The fixed seed gives the same sizes and free order in every run, and all allocators are handed
// the same result.
Requests makeRequests()
{
    Requests r;
    uint32_t state = 12345;
    // The remainder runs from 0 to 248, so sizes run from 8 to 256 bytes.
    for (int i = 0; i < BatchSize * Batches; ++i)
        r.sizes.push_back(8 + nextRandom(state) % 249);
    for (int i = 0; i < BatchSize; ++i)
        r.randomOrder.push_back(i);
    // A Fisher-Yates shuffle: position i swaps with one of 0 to i, itself included. The result
    // stays a permutation, so each block of a batch is freed exactly once.
    for (int i = BatchSize - 1; i > 0; --i)
        std::swap(r.randomOrder[i], r.randomOrder[nextRandom(state) % (i + 1)]);
    return r;
}

// The allocator types share the same three member names and no base class; pass takes them as a
// template argument, so there is no virtual call in the measured loop.
struct PoolAllocator {
    static const char* name() { return "mp_alloc/mp_free"; }
    void* alloc(size_t n) { return mp_alloc(n); }
    void free(void* p) { mp_free(p); }
};

struct RuntimeAllocator {
    static const char* name() { return "malloc/free"; }
    void* alloc(size_t n) { return ::malloc(n); }
    // The :: is needed: a plain free(p) would find this member and call itself without end.
    void free(void* p) { ::free(p); }
};

struct ProcessHeapAllocator {
    // Fetched once per allocator object, which pass creates before it starts the clock.
    HANDLE heap = GetProcessHeap();
    static const char* name() { return "HeapAlloc/HeapFree"; }
    void* alloc(size_t n) { return HeapAlloc(heap, 0, n); }
    void free(void* p) { HeapFree(heap, 0, p); }
};

// Nanoseconds per operation (one allocation or one free) of one pass over the requests.
template<typename Allocator>
double pass(const Requests& requests, bool randomFree)
{
    Allocator allocator;
    // Static, so the table is allocated once for each allocator type and before the clock starts.
    static std::vector<void*> blocks(BatchSize);
    double start = (benchSeconds() * 1e9);
    const size_t* size = requests.sizes.data();
    for (int batch = 0; batch < Batches; ++batch) {
        for (int i = 0; i < BatchSize; ++i) {
            // The size pointer runs on across batches and reaches the end of the list after the
            // last one. Writing the first byte makes sure each block is really touched.
            blocks[i] = allocator.alloc(*size++);
            *static_cast<char*>(blocks[i]) = char(i);
        }
        if (randomFree) {
            for (int i : requests.randomOrder)
                allocator.free(blocks[i]);
        } else {
            for (int i = BatchSize - 1; i >= 0; --i)
                allocator.free(blocks[i]);
        }
    }
    // Every request counts as two operations, so the divisor is 800,000; a pass of 16 ms gives 20
    // ns.
    return ((benchSeconds() * 1e9) - start) / (2.0 * BatchSize * Batches);
}

void allocationBenchmark()
{
    Requests requests = makeRequests();
    std::printf("%d requests of 8-256 bytes, allocated in batches of %d, best of %d rounds\n",
                BatchSize * Batches, BatchSize, Rounds);
    for (bool randomFree : { false, true }) {
        // The contenders take turns, so that drift of the machine hits all of them alike;
        // round 0 only warms up (chunks and heap pages are made there).
        double pool = 1e30, runtime = 1e30, heap = 1e30;
        // Runs ten rounds, 0 to 9, of which the last nine count.
        for (int round = 0; round <= Rounds; ++round) {
            double p = pass<PoolAllocator>(requests, randomFree);
            double r = pass<RuntimeAllocator>(requests, randomFree);
            double h = pass<ProcessHeapAllocator>(requests, randomFree);
            if (round == 0)
                continue;
            // The minimum is kept because interruptions only ever add time to a pass.
            pool = std::min(pool, p);
            runtime = std::min(runtime, r);
            heap = std::min(heap, h);
        }
        std::printf("%s free order:\n", randomFree ? "random" : "LIFO");
        std::printf("  %-20s %7.1f ns/op\n", PoolAllocator::name(), pool);
        // The factor is the other time divided by the pool's: 40 ns against 20 ns prints 2.00x,
        // and a value below 1 means the pool was slower.
        std::printf("  %-20s %7.1f ns/op  (pool %.2fx faster)\n", RuntimeAllocator::name(), runtime,
                    runtime / pool);
        std::printf("  %-20s %7.1f ns/op  (pool %.2fx faster)\n", ProcessHeapAllocator::name(), heap,
                    heap / pool);
    }
}

// Returns the best average time of one body call over the counted rounds; round 0 is a warm-up
// here too. The average includes the loop and whatever the body constructs and destroys.
template<typename Body>
double timeNs(int repeats, Body body)
{
    double best = 1e30;
    for (int round = 0; round <= Rounds; ++round) {
        double start = (benchSeconds() * 1e9);
        for (int i = 0; i < repeats; ++i)
            body(i);
        double perOp = ((benchSeconds() * 1e9) - start) / repeats;
        if (round > 0)
            best = std::min(best, perOp);
    }
    return best;
}

// Writes to a volatile must be carried out, so the lengths stored here have to be produced even
// though nobody reads them.
volatile int g_sink;

void stringBenchmark()
{
    constexpr int Units = 200;
    constexpr int Repeats = 2000;
    std::printf("strings (report only):\n");

    // Each repeat starts from an empty string, so growing the buffer and releasing it are part of
    // the time.
    double luAppend = timeNs(Repeats, [](int) {
        LuString s;
        for (int i = 0; i < Units; ++i)
            s.append(wchar_t(L'a' + i % 26));
        g_sink = s.length();
    });
    double stdAppend = timeNs(Repeats, [](int) {
        std::wstring s;
        for (int i = 0; i < Units; ++i)
            s.push_back(wchar_t(L'a' + i % 26));
        g_sink = int(s.size());
    });
    // The ratio is std::wstring's time over LuString's, so above 1 LuString is the faster; the
    // other two reports do the same.
    std::printf("  append %d units one by one: LuString %.0f ns, std::wstring %.0f ns (ratio %.2f)\n",
                Units, luAppend, stdAppend, stdAppend / luAppend);

    // Twenty appends of 16 units build a string of 320.
    const LuString luPiece = LuString::fromUtf16(L"kestrin\\velcast\\");
    const std::wstring stdPiece = L"kestrin\\velcast\\";
    double luJoin = timeNs(Repeats, [&](int) {
        LuString s;
        for (int i = 0; i < 20; ++i)
            s.append(luPiece);
        g_sink = s.length();
    });
    double stdJoin = timeNs(Repeats, [&](int) {
        std::wstring s;
        for (int i = 0; i < 20; ++i)
            s.append(stdPiece);
        g_sink = int(s.size());
    });
    std::printf("  append a 16-unit string 20 times: LuString %.0f ns, std::wstring %.0f ns (ratio %.2f)\n",
                luJoin, stdJoin, stdJoin / luJoin);

    const LuString luText = LuString::fromUtf16(L"C:\\Users\\someone\\AppData\\Roaming\\kestrin\\velcast");
    const std::wstring stdText = L"C:\\Users\\someone\\AppData\\Roaming\\kestrin\\velcast";
    // One copy is far shorter than a chain of appends, so 200,000 repeats make a round long enough
    // to time. The copy's destruction is timed along with it.
    double luCopy = timeNs(Repeats * 100, [&](int) {
        LuString copy = luText;
        g_sink = copy.length();
    });
    double stdCopy = timeNs(Repeats * 100, [&](int) {
        std::wstring copy = stdText;
        g_sink = int(copy.size());
    });
    std::printf("  copy a %d-unit string: LuString %.1f ns, std::wstring %.1f ns (ratio %.2f)\n",
                luText.length(), luCopy, stdCopy, stdCopy / luCopy);
}

} // namespace

int main()
{
    allocationBenchmark();
    stringBenchmark();
    return 0;
}
