/*
 * Serves small allocations from chunks carved into equal blocks, one free list per size class, and
 * passes the rest to the runtime heap. Each block has a 16-bit header in front, holding its chunk
 * index and a free bit, and a 16-bit guard word behind. Freeing, sizing and resizing get only an
 * address, so they first decide whether it is a pool block, using a bitmap of 64 KB regions and
 * then the chunk's layout. Pool state is read and changed under m_lock, and damage found in a
 * header or guard goes to the reporter.
 */
#include "base/MemoryPool.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <new>

namespace {

constexpr uint16_t FreeBit = 0x0001;
// The index sits above the low six bits, which leaves ten bits of the header for it, so 1023 is
// the highest index that fits.
constexpr int ChunkIndexShift = 6;
constexpr int RegionShift = 16;
constexpr size_t RegionCount = 65536;

uint16_t& headerOf(uint8_t* payload) { return *reinterpret_cast<uint16_t*>(payload - 2); }
uint16_t headerOf(const uint8_t* payload) { return *reinterpret_cast<const uint16_t*>(payload - 2); }
uint16_t& guardOf(uint8_t* payload, size_t blockSize)
{
    return *reinterpret_cast<uint16_t*>(payload + blockSize);
}
// A free block's link lies in its own payload, so even the smallest block must hold a pointer.
// Links and list heads point at headers, two bytes before the payload.
uint8_t*& nextFreeOf(uint8_t* payload) { return *reinterpret_cast<uint8_t**>(payload); }

} // namespace

MemoryPool::MemoryPool(bool disabled, int maxChunks)
    : m_disabled(disabled)
    , m_maxChunks(maxChunks < MaxChunks ? maxChunks : MaxChunks)
    , m_reporter(&MemoryPool::defaultReporter)
{}

MemoryPool::~MemoryPool()
{
    for (int i = 0; i < m_chunkCount; ++i)
        VirtualFree(m_chunks[i].base, 0, MEM_RELEASE);
}

MemoryPool& MemoryPool::process()
{
    // Never destroyed: blocks are freed by static destructors until the very end.
    alignas(MemoryPool) static unsigned char storage[sizeof(MemoryPool)];
    static MemoryPool* pool = new (storage) MemoryPool(commandLineDisablesPool(GetCommandLineW()));
    return *pool;
}

bool MemoryPool::commandLineDisablesPool(const wchar_t* commandLine)
{
    if (!commandLine)
        return false;
    // Zero-filled because wcsncpy adds no terminator when it cuts the text. Only the first 259
    // units are searched, without regard to case.
    wchar_t text[260] = {};
    wcsncpy(text, commandLine, 259);
    for (wchar_t* c = text; *c; ++c)
        *c = towlower(*c);
    return wcsstr(text, L"/disablemempool") != nullptr;
}

// Steps of 8 up to 32, of 16 up to 96, then of 32. Size 33 gives class 4 with 48-byte blocks, and
// size 129 gives 8 + 32 / 32 = 9 with 160-byte blocks. blockSizeOfClass is the inverse and must
// change together with it.
int MemoryPool::sizeClassOf(size_t size)
{
    if (size == 0)
        size = 1;
    if (size <= 32)
        return int((size - 1) / 8);
    if (size <= 96)
        return 4 + int((size - 33) / 16);
    if (size <= MaxBlockSize)
        return 8 + int((size - 97) / 32);
    return -1;
}

size_t MemoryPool::blockSizeOfClass(int sizeClass)
{
    if (sizeClass < 4)
        return size_t(sizeClass + 1) * 8;
    if (sizeClass < 8)
        return 48 + size_t(sizeClass - 4) * 16;
    return 128 + size_t(sizeClass - 8) * 32;
}

void MemoryPool::defaultReporter(const wchar_t* message)
{
    MessageBoxW(nullptr, message, L"mem pool error dectect!", MB_SERVICE_NOTIFICATION);
    DebugBreak();
}

MemoryPool::Reporter MemoryPool::setReporter(Reporter reporter)
{
    CriticalSection::Locker locker(m_lock);
    Reporter previous = m_reporter;
    m_reporter = reporter ? reporter : &MemoryPool::defaultReporter;
    return previous;
}

// Called with m_lock held, so other threads wait in the pool until the reporter returns.
void MemoryPool::report(const wchar_t* format, const void* block)
{
    wchar_t text[4096] = {};
    _snwprintf(text, 4095, format, unsigned(reinterpret_cast<uintptr_t>(block)));
    m_reporter(text);
}

void MemoryPool::markRegions(const uint8_t* base, size_t size)
{
    uintptr_t first = reinterpret_cast<uintptr_t>(base) >> RegionShift;
    // The last byte, not the end, picks the last region: a base of 0x00A50000 and a size of
    // 0x20000 mark 0xA5 and 0xA6 only.
    uintptr_t last = (reinterpret_cast<uintptr_t>(base) + size - 1) >> RegionShift;
    for (uintptr_t r = first; r <= last && r < RegionCount; ++r)
        m_regions[r / 32] |= 1u << (r % 32);
}

bool MemoryPool::regionMarked(const void* address) const
{
    uintptr_t r = reinterpret_cast<uintptr_t>(address) >> RegionShift;
    return r < RegionCount && (m_regions[r / 32] & (1u << (r % 32)));
}

const MemoryPool::Chunk& MemoryPool::chunkOf(const uint8_t* payload) const
{
    return m_chunks[headerOf(payload) >> ChunkIndexShift];
}

// The caller must hold m_lock.
bool MemoryPool::isPoolBlockLocked(const uint8_t* payload) const
{
    uintptr_t address = reinterpret_cast<uintptr_t>(payload);
    // Must come before the header is read, as a foreign address may have no readable memory in
    // front of it. Four bytes back lies in the header's region, which differs from the payload's
    // when the payload starts a region.
    if (!payload || address % 4 != 0 || !regionMarked(payload - 4))
        return false;
    int index = headerOf(payload) >> ChunkIndexShift;
    if (index >= m_chunkCount)
        return false;
    const Chunk& chunk = m_chunks[index];
    const uint8_t* header = payload - 2;
    size_t stride = chunk.blockSize + 4;
    // Only the starts of carved blocks count: a pointer into a payload, or into the unused
    // tail of a chunk, is not a block of ours.
    if (header < chunk.base + 2 || header + stride >= chunk.base + chunk.size)
        return false;
    // With 8-byte blocks the stride is 12 and headers lie at offsets 2, 14 and 26. A pointer at
    // offset 20 puts its header at 18, and 16 % 12 = 4 rejects it.
    return size_t(header - chunk.base - 2) % stride == 0;
}

bool MemoryPool::isPoolBlock(const void* block)
{
    CriticalSection::Locker locker(m_lock);
    return isPoolBlockLocked(static_cast<const uint8_t*>(block));
}

// Expects an empty free list, because it overwrites the head. Each chunk is twice the size of the
// class's last one, within the two limits.
bool MemoryPool::makeChunk(int sizeClass)
{
    ClassRecord& record = m_classes[sizeClass];
    size_t chunkSize = size_t(record.lastChunkSize) * 2;
    if (chunkSize < FirstChunkSize)
        chunkSize = FirstChunkSize;
    if (chunkSize > LastChunkSize)
        chunkSize = LastChunkSize;
    // Committed pages arrive zeroed.
    auto* base = static_cast<uint8_t*>(VirtualAlloc(nullptr, chunkSize, MEM_RESERVE | MEM_COMMIT,
                                                    PAGE_READWRITE));
    if (!base)
        return false;

    int index = m_chunkCount;
    size_t blockSize = blockSizeOfClass(sizeClass);
    size_t stride = blockSize + 4;
    uint16_t freeHeader = uint16_t(index << ChunkIndexShift) | FreeBit;
    uint8_t* previous = nullptr;
    // The first payload lands at offset 4 and strides are multiples of 4, which gives the
    // alignment isPoolBlockLocked tests. Its end check mirrors this loop's condition, so the two
    // must change together. The last block's link is not written: the zeroed page already ends the
    // list.
    for (size_t offset = 2; offset + stride < chunkSize; offset += stride) {
        uint8_t* payload = base + offset + 2;
        headerOf(payload) = freeHeader;
        guardOf(payload, blockSize) = GuardWord;
        if (previous)
            nextFreeOf(previous) = payload - 2;
        else
            record.freeHead = payload - 2;
        previous = payload;
    }

    m_chunks[index] = Chunk { base, chunkSize, &record, blockSize };
    record.lastChunkSize = uint32_t(chunkSize);
    markRegions(base, chunkSize);
    InterlockedIncrement(&m_chunkCount);
    return true;
}

// Returns null when the class has no free block and no chunk can be added; alloc then turns to the
// heap. The caller holds m_lock.
void* MemoryPool::takeBlock(int sizeClass)
{
    ClassRecord& record = m_classes[sizeClass];
    if (!record.freeHead && m_chunkCount < m_maxChunks)
        makeChunk(sizeClass);
    if (!record.freeHead)
        return nullptr;

    uint8_t* payload = record.freeHead + 2;
    size_t blockSize = blockSizeOfClass(sizeClass);
    record.freeHead = nextFreeOf(payload);
    // A free block must still carry its free bit and guard. Damage is reported, then both are
    // rewritten and the block is handed out all the same.
    if (!(headerOf(payload) & FreeBit) || guardOf(payload, blockSize) != GuardWord)
        report(L"mp_alloc - detect block 0x%08X corrupt!", payload);
    headerOf(payload) &= uint16_t(~FreeBit);
    guardOf(payload, blockSize) = GuardWord;
    return payload;
}

void* MemoryPool::alloc(size_t size)
{
    if (m_disabled)
        return ::malloc(size);
    if (size == 0)
        size = 1;
    if (size > MaxBlockSize)
        return ::malloc(size);
    void* block;
    {
        CriticalSection::Locker locker(m_lock);
        block = takeBlock(sizeClassOf(size));
    }
    return block ? block : ::malloc(size);
}

void MemoryPool::free(void* block)
{
    if (!block)
        return;
    if (m_disabled) {
        ::free(block);
        return;
    }
    CriticalSection::Locker locker(m_lock);
    auto* payload = static_cast<uint8_t*>(block);
    // Heap blocks from large requests or a full pool arrive here too, and they have no header of
    // ours to read.
    if (!isPoolBlockLocked(payload)) {
        ::free(block);
        return;
    }
    if (headerOf(payload) & FreeBit) {
        report(L"mp_free - repeat free block 0x%08X!", payload);
        return;
    }
    const Chunk& chunk = chunkOf(payload);
    if (guardOf(payload, chunk.blockSize) != GuardWord)
        report(L"mp_free - detect block 0x%08X corrupt!", payload);
    headerOf(payload) |= FreeBit;
    guardOf(payload, chunk.blockSize) = GuardWord;
    // Put at the front of the list, so the next request of this class gets this block. The link
    // overwrites the start of the payload.
    nextFreeOf(payload) = chunk.classRecord->freeHead;
    chunk.classRecord->freeHead = payload - 2;
}

size_t MemoryPool::size(void* block)
{
    if (!block)
        return 0;
    if (m_disabled)
        return ::_msize(block);
    CriticalSection::Locker locker(m_lock);
    auto* payload = static_cast<uint8_t*>(block);
    if (!isPoolBlockLocked(payload))
        return ::_msize(block);
    // The full block size, not the size asked for: a request of 33 bytes reports 48.
    return chunkOf(payload).blockSize;
}

void* MemoryPool::realloc(void* block, size_t size)
{
    // A heap block is never resized to 0 bytes: the runtime would free it behind our back.
    if (m_disabled)
        return ::realloc(block, size ? size : 1);
    if (block) {
        CriticalSection::Locker locker(m_lock);
        auto* payload = static_cast<uint8_t*>(block);
        if (!isPoolBlockLocked(payload)) {
            if (void* resized = ::realloc(block, size ? size : 1))
                return resized;
        } else {
            const Chunk& chunk = chunkOf(payload);
            // A block that is already large enough stays where it is, even when the new size is
            // much smaller.
            if (chunk.blockSize >= size) {
                if ((headerOf(payload) & FreeBit) || guardOf(payload, chunk.blockSize) != GuardWord)
                    report(L"mp_free - detect block 0x%08X corrupt!", payload);
                headerOf(payload) &= uint16_t(~FreeBit);
                guardOf(payload, chunk.blockSize) = GuardWord;
                return block;
            }
        }
    }
    // Reached for a null block, a pool block that is too small, or a heap block that could not be
    // resized. The lock has been released by now. If this fails too, null is returned and the old
    // block remains valid.
    void* moved = alloc(size);
    if (block && moved) {
        // Written with this-> because the parameter hides the method. The smaller size limits the
        // copy, since the new block may be the shorter one.
        size_t oldSize = this->size(block);
        size_t newSize = this->size(moved);
        memcpy(moved, block, oldSize < newSize ? oldSize : newSize);
        free(block);
    }
    return moved;
}

// These four share the process-wide pool. A block from mp_alloc must come back through mp_free,
// because the runtime's own free does not know pool blocks.
void* mp_alloc(size_t size) { return MemoryPool::process().alloc(size); }
void mp_free(void* block) { MemoryPool::process().free(block); }
size_t mp_size(void* block) { return MemoryPool::process().size(block); }
void* mp_realloc(void* block, size_t size) { return MemoryPool::process().realloc(block, size); }
