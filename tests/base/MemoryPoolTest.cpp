/*
 * Tests a pool that serves requests of up to 256 bytes from size classes and passes larger ones to
 * the C runtime heap. Each class cuts its blocks from chunks that start at 128 KiB and reuses
 * freed blocks. Faults such as a double free or an overwritten guard go to a reporter, which the
 * fixture replaces with one that fills g_reports. Most tests use a private pool made by the
 * fixture; the process-wide pool is reached through the mp_ functions, and its command-line switch
 * is tried in a child process.
 */
#include "base/MemoryPool.h"

#include "tests/base/ChildProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// A global because the reporter is a plain function pointer and has no place for state. SetUp
// empties it before each fixture test; usePool does not.
std::vector<std::wstring> g_reports;

void recordReport(const wchar_t* message) { g_reports.push_back(message); }

std::wstring hexAddress(const void* p)
{
    wchar_t text[16];
    swprintf(text, 16, L"0x%08X", unsigned(reinterpret_cast<uintptr_t>(p)));
    return text;
}

// A private pool whose faults are recorded instead of shown.
class MemoryPoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_reports.clear();
        pool = std::make_unique<MemoryPool>();
        pool->setReporter(&recordReport);
    }

    void usePool(std::unique_ptr<MemoryPool> other)
    {
        // The reporter belongs to a pool, so the new one needs it set again; the old pool is
        // destroyed here.
        pool = std::move(other);
        pool->setReporter(&recordReport);
    }

    std::unique_ptr<MemoryPool> pool;
};

TEST_F(MemoryPoolTest, RequestsLandInTheirSizeClass)
{
    struct Case {
        size_t request;
        int sizeClass;
        size_t blockSize;
    };
    // A request is rounded up to the next class size: 33 gets 48 bytes, and 0 still gets a real
    // 8-byte block. Rows such as 96 and 97 sit on either side of a class limit.
    const Case cases[] = {
        { 0, 0, 8 },     { 1, 0, 8 },      { 8, 0, 8 },      { 9, 1, 16 },     { 24, 2, 24 },
        { 32, 3, 32 },   { 33, 4, 48 },    { 48, 4, 48 },    { 49, 5, 64 },    { 80, 6, 80 },
        { 96, 7, 96 },   { 97, 8, 128 },   { 128, 8, 128 },  { 129, 9, 160 },  { 192, 10, 192 },
        { 224, 11, 224 }, { 225, 12, 256 }, { 256, 12, 256 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(MemoryPool::sizeClassOf(c.request), c.sizeClass);
        void* block = pool->alloc(c.request);
        ASSERT_TRUE(pool->isPoolBlock(block));
        // Blocks lie their size plus 4 bytes apart, so no more than 4-byte alignment can be
        // expected: in the 8-byte class the stride is 12.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 4, 0u);
        EXPECT_EQ(pool->size(block), c.blockSize);
        pool->free(block);
    }
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(MemoryPoolTest, LargeRequestsGoToTheHeap)
{
    EXPECT_EQ(MemoryPool::sizeClassOf(257), -1);
    void* block = pool->alloc(257);
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(pool->isPoolBlock(block));
    EXPECT_EQ(pool->size(block), _msize(block));
    memset(block, 0x5A, 257);
    pool->free(block);
    EXPECT_EQ(pool->chunkCount(), 0);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(MemoryPoolTest, FirstChunkHoldsAsManyBlocksAsFit)
{
    struct Case {
        size_t request;
        size_t blocks;
    };
    // Each block takes its size plus 4 bytes, and a partial block is dropped: 131072 / 12 gives
    // 10922, 131072 / 28 gives 4681 and 131072 / 260 gives 504.
    const Case cases[] = { { 8, 10922 }, { 24, 4681 }, { 256, 504 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        usePool(std::make_unique<MemoryPool>());
        std::vector<void*> blocks;
        while (pool->chunkCount() < 2)
            blocks.push_back(pool->alloc(c.request));
        // The loop stops once a second chunk appears, and the last block came from that one, hence
        // minus 1.
        EXPECT_EQ(blocks.size() - 1, c.blocks);
        EXPECT_EQ(pool->chunkSize(0), 131072u);
        // The free list of a new chunk runs in address order.
        size_t stride = pool->chunkBlockSize(0) + 4;
        EXPECT_EQ(static_cast<char*>(blocks[1]) - static_cast<char*>(blocks[0]), ptrdiff_t(stride));
    }
}

TEST_F(MemoryPoolTest, ChunksOfAClassDoubleUpToOneMebibyte)
{
    std::vector<void*> blocks;
    while (pool->chunkCount() < 5)
        blocks.push_back(pool->alloc(256));
    const size_t expected[] = { 0x20000, 0x40000, 0x80000, 0x100000, 0x100000 };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pool->chunkSize(i), expected[i]) << "chunk " << i;
    // Another class starts again at 128 KiB.
    pool->alloc(8);
    // Chunk numbers run across the classes in order of creation, so the chunk made for the 8-byte
    // class is number 5.
    EXPECT_EQ(pool->chunkSize(5), 0x20000u);
}

TEST_F(MemoryPoolTest, LastFreedBlockIsReusedFirst)
{
    void* a = pool->alloc(40);
    void* b = pool->alloc(40);
    // Freeing a and then b leaves b at the head of the list, so b comes out first.
    pool->free(a);
    pool->free(b);
    EXPECT_EQ(pool->alloc(40), b);
    EXPECT_EQ(pool->alloc(40), a);
}

TEST_F(MemoryPoolTest, DoubleFreeIsReportedAndNotLinkedTwice)
{
    void* block = pool->alloc(16);
    pool->free(block);
    pool->free(block);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0], L"mp_free - repeat free block " + hexAddress(block) + L"!");
    // Linked twice, the block would be handed out for both requests and have two owners.
    EXPECT_EQ(pool->alloc(16), block);
    EXPECT_NE(pool->alloc(16), block);
    EXPECT_EQ(g_reports.size(), 1u);
}

TEST_F(MemoryPoolTest, GuardOverwriteIsReported)
{
    // What meets the block after one byte was written at writeOffset of a 24-byte request.
    enum class Then { Free, HandOutAgain, ResizeInPlace };
    struct Case {
        const char* name;
        // The payload covers offsets 0 to 23; 24 is the first byte of the guard.
        size_t writeOffset;
        Then then;
        const wchar_t* report; // nullptr: none
    };
    const Case cases[] = {
        { "last byte of the block", 23, Then::Free, nullptr },
        { "past the block, freed", 24, Then::Free, L"mp_free - detect block %ls corrupt!" },
        { "past the block, handed out again", 24, Then::HandOutAgain, L"mp_alloc - detect block %ls corrupt!" },
        { "past the block, resized in place", 24, Then::ResizeInPlace, L"mp_free - detect block %ls corrupt!" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        usePool(std::make_unique<MemoryPool>());
        // usePool leaves old reports in place, so each case clears them itself.
        g_reports.clear();
        auto* block = static_cast<unsigned char*>(pool->alloc(24));
        switch (c.then) {
        case Then::Free:
            block[c.writeOffset] = 0x11;
            pool->free(block);
            break;
        case Then::HandOutAgain:
            pool->free(block);
            // Written after the free, the damage is found when the block is next handed out, so
            // the report names mp_alloc.
            block[c.writeOffset] = 0x11;
            EXPECT_EQ(pool->alloc(24), block);
            break;
        case Then::ResizeInPlace:
            block[c.writeOffset] = 0x11;
            // 20 bytes still fit in 24, so nothing moves, yet realloc checks the guard and reports
            // under the name mp_free.
            EXPECT_EQ(pool->realloc(block, 20), block);
            break;
        }
        if (!c.report) {
            EXPECT_TRUE(g_reports.empty());
            continue;
        }
        ASSERT_EQ(g_reports.size(), 1u);
        wchar_t expected[80];
        swprintf(expected, 80, c.report, hexAddress(block).c_str());
        EXPECT_EQ(g_reports[0], expected);
        // The guard is rewritten, so the block goes on without further reports.
        if (c.then == Then::Free)
            EXPECT_EQ(pool->alloc(24), block);
        else
            pool->free(block);
        EXPECT_EQ(g_reports.size(), 1u);
    }
}

TEST_F(MemoryPoolTest, ReallocKeepsABlockThatStillFitsAndMovesOneThatDoesNot)
{
    // The request for 10 gets a 16-byte block, and the caller may use all 16 bytes.
    auto* block = static_cast<unsigned char*>(pool->alloc(10));
    for (int i = 0; i < 16; ++i)
        block[i] = static_cast<unsigned char>(i + 1);

    EXPECT_EQ(pool->realloc(block, 16), block);
    // Shrinking keeps the block, even down to 1 byte, which a smaller class could serve.
    EXPECT_EQ(pool->realloc(block, 1), block);

    auto* moved = static_cast<unsigned char*>(pool->realloc(block, 17));
    ASSERT_NE(moved, block);
    EXPECT_EQ(pool->size(moved), 24u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(moved[i], i + 1) << i;
    // The old block went back to its free list.
    EXPECT_EQ(pool->alloc(16), block);

    auto* onHeap = static_cast<unsigned char*>(pool->realloc(moved, 300));
    EXPECT_FALSE(pool->isPoolBlock(onHeap));
    // Only the first 16 bytes were ever written, so byte 15 is the last one with a known value.
    EXPECT_EQ(onHeap[15], 16);
    EXPECT_EQ(pool->alloc(24), moved);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(MemoryPoolTest, ReallocOfHeapAndNullBlocks)
{
    void* fresh = pool->realloc(nullptr, 20);
    EXPECT_TRUE(pool->isPoolBlock(fresh));
    EXPECT_EQ(pool->size(fresh), 24u);

    auto* heap = static_cast<char*>(pool->alloc(400));
    strcpy(heap, "kept");
    heap = static_cast<char*>(pool->realloc(heap, 4000));
    EXPECT_FALSE(pool->isPoolBlock(heap));
    EXPECT_STREQ(heap, "kept");
    // Resizing a heap block to nothing must not free it behind the caller's back.
    heap = static_cast<char*>(pool->realloc(heap, 0));
    ASSERT_NE(heap, nullptr);
    pool->free(heap);
}

TEST_F(MemoryPoolTest, ForeignPointersAreNotPoolBlocks)
{
    auto* pooled = static_cast<char*>(pool->alloc(64));
    int onStack = 0;
    void* heap = malloc(32);
    struct Case {
        const char* name;
        const void* pointer;
    };
    // The address 0x10 cannot be read at all, so a pointer has to be placed inside a chunk before
    // any header in front of it is looked at.
    const Case cases[] = {
        { "null", nullptr },
        { "unaligned", pooled + 1 },
        { "inside a payload", pooled + 8 },
        // The first block opens the chunk; 1927 blocks of 64 bytes fit in it, and a header
        // after them would lie in the chunk's unused tail.
        { "past the last block", pooled + 1927 * 68 },
        { "stack", &onStack },
        { "heap", heap },
        { "unmapped", reinterpret_cast<void*>(0x10) },
    };
    for (const Case& c : cases)
        EXPECT_FALSE(pool->isPoolBlock(c.pointer)) << c.name;
    EXPECT_TRUE(pool->isPoolBlock(pooled));
    EXPECT_EQ(pool->size(nullptr), 0u);

    // A block the pool did not hand out goes back to the heap.
    pool->free(heap);
    pool->free(nullptr);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(MemoryPoolTest, FullChunkTableFallsBackToTheHeap)
{
    usePool(std::make_unique<MemoryPool>(false, 1));
    std::vector<void*> blocks;
    // Exactly fills the single allowed chunk: 131072 / 260 gives 504. From then on a class that
    // needs another chunk gets heap memory, even one that has no chunk yet.
    for (int i = 0; i < 504; ++i)
        blocks.push_back(pool->alloc(256));
    EXPECT_EQ(pool->chunkCount(), 1);
    void* overflow = pool->alloc(256);
    void* otherClass = pool->alloc(8);
    EXPECT_FALSE(pool->isPoolBlock(overflow));
    EXPECT_FALSE(pool->isPoolBlock(otherClass));
    EXPECT_EQ(pool->chunkCount(), 1);
    pool->free(overflow);
    pool->free(otherClass);
    // A freed pool block is served again from the pool.
    pool->free(blocks[7]);
    // 240 falls in the 256-byte class, so the block just freed serves it.
    EXPECT_EQ(pool->alloc(240), blocks[7]);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(MemoryPoolTest, DisabledPoolServesEverythingFromTheHeap)
{
    // The flag sends even the smallest request to the heap and no chunk is made; realloc and free
    // must then treat the block as heap memory.
    usePool(std::make_unique<MemoryPool>(true));
    void* block = pool->alloc(8);
    EXPECT_FALSE(pool->isPoolBlock(block));
    EXPECT_EQ(pool->size(block), _msize(block));
    block = pool->realloc(block, 16);
    pool->free(block);
    EXPECT_EQ(pool->chunkCount(), 0);
}

TEST(MemoryPoolSwitch, CommandLineSwitchIsFoundInAnyLetterCase)
{
    // The switch has 15 characters: after 250 others it would end at 265, past the limit of 259,
    // while after 240 it ends at 255 and is read whole.
    const std::wstring padding(250, L'x');
    struct Case {
        std::wstring commandLine;
        bool disables;
    };
    const Case cases[] = {
        { L"uninstall.exe /disablemempool", true },
        { L"\"c:\\a b\\uninstall.exe\" -delete /DisableMemPool -path x", true },
        { L"uninstall.exe /DISABLEMEMPOOL", true },
        { L"uninstall.exe -disablemempool", false },
        { L"uninstall.exe /disablemem", false },
        { L"", false },
        // Only the first 259 characters are read.
        { padding + L"/disablemempool", false },
        { std::wstring(240, L'x') + L"/disablemempool", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MemoryPool::commandLineDisablesPool(c.commandLine.c_str()), c.disables)
            << std::string(c.commandLine.begin(), c.commandLine.end());
    EXPECT_FALSE(MemoryPool::commandLineDisablesPool(nullptr));
}

// Runs only in the child that ProcessPoolHonoursTheSwitch starts.
TEST(MemoryPoolChild, DISABLED_ProcessPoolIsOff)
{
    // gtest passes over names starting with DISABLED_ unless told otherwise, which keeps this
    // check out of a normal run, where the pool is on.
    ASSERT_TRUE(MemoryPool::process().isDisabled());
    void* block = mp_alloc(8);
    EXPECT_FALSE(MemoryPool::process().isPoolBlock(block));
    EXPECT_EQ(mp_size(block), _msize(block));
    mp_free(block);
}

TEST(MemoryPoolProcess, ProcessPoolHonoursTheSwitch)
{
    // The pool must be on in this process, so that finding it off in the child can be put down to
    // the switch.
    ASSERT_FALSE(MemoryPool::process().isDisabled());
    EXPECT_EQ(runTestsInChild(L"MemoryPoolChild.*", L"/DisableMemPool"), 0);
}

TEST(MemoryPoolProcess, FunctionsServeFromTheProcessPool)
{
    void* block = mp_alloc(10);
    EXPECT_TRUE(MemoryPool::process().isPoolBlock(block));
    EXPECT_EQ(mp_size(block), 16u);
    EXPECT_EQ(mp_realloc(block, 16), block);
    block = mp_realloc(block, 100);
    EXPECT_EQ(mp_size(block), 128u);
    mp_free(block);
    mp_free(nullptr);
    EXPECT_EQ(mp_size(nullptr), 0u);
    // Faults of the process pool go to the message box and the debugger unless replaced.
    MemoryPool::Reporter previous = MemoryPool::process().setReporter(&recordReport);
    EXPECT_EQ(previous, &MemoryPool::defaultReporter);
    // The process pool outlives the test, so its reporter has to be put back.
    MemoryPool::process().setReporter(previous);
}

TEST_F(MemoryPoolTest, ThreadsNeverShareABlock)
{
    constexpr int Threads = 4;
    constexpr int Rounds = 20000;
    // Sized before any thread starts, and each worker fills only its own vector, so the vectors
    // need no lock.
    std::vector<std::vector<void*>> kept(Threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value, because the loop variable goes on changing while the workers
        // run.
        workers.emplace_back([&, t] {
            for (int i = 0; i < Rounds; ++i) {
                auto* block = static_cast<int*>(pool->alloc(12));
                *block = t;
                if (i % 2)
                    kept[t].push_back(block);
                else
                    pool->free(block);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    std::set<void*> distinct;
    for (int t = 0; t < Threads; ++t) {
        for (void* block : kept[t]) {
            // A block held by two threads would carry the number of whichever wrote last.
            EXPECT_EQ(*static_cast<int*>(block), t);
            distinct.insert(block);
        }
    }
    // Odd rounds keep their block: 4 * 20000 / 2 = 40000. Fewer distinct addresses would mean one
    // was handed out twice.
    EXPECT_EQ(distinct.size(), size_t(Threads * Rounds / 2));
    EXPECT_TRUE(g_reports.empty());
}

} // namespace
