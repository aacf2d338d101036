#pragma once

#include <cstddef>
#include <cstdint>

#include "base/CriticalSection.h"

#include <windows.h>

// Process-wide small-block allocator: thirteen size classes up to 256 bytes carved from large
// chunks, each block framed by a 16-bit header and a guard word; larger requests, and those the
// pool cannot serve, go to the runtime heap. All four initialise the pool on first use.
void* mp_alloc(size_t size);
void mp_free(void* block);
size_t mp_size(void* block);
void* mp_realloc(void* block, size_t size);

// The allocator behind the mp_ functions. The process owns one (see process()); tests make
// their own, small ones, so that chunk carving and fault reports can be watched in isolation.
class MemoryPool {
public:
    static constexpr int ClassCount = 13;
    static constexpr int MaxChunks = 1024;
    static constexpr size_t MaxBlockSize = 256;
    static constexpr size_t FirstChunkSize = 0x20000;
    static constexpr size_t LastChunkSize = 0x100000;
    static constexpr uint16_t GuardWord = 0xCDAB;

    // Receives the formatted fault text. The default shows it in a service message box and
    // breaks into the debugger; execution goes on after it returns.
    using Reporter = void (*)(const wchar_t* message);
    static void defaultReporter(const wchar_t* message);

    explicit MemoryPool(bool disabled = false, int maxChunks = MaxChunks);
    ~MemoryPool();
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // The process's pool, made on first use; "/disablemempool" on the command line turns it off.
    static MemoryPool& process();
    static bool commandLineDisablesPool(const wchar_t* commandLine);

    // Size class of a request (0 counts as 1), or -1 above 256 bytes.
    static int sizeClassOf(size_t size);
    static size_t blockSizeOfClass(int sizeClass);

    void* alloc(size_t size);
    void free(void* block);
    size_t size(void* block);
    void* realloc(void* block, size_t size);

    bool isDisabled() const { return m_disabled; }
    bool isPoolBlock(const void* block);
    int chunkCount() const { return m_chunkCount; }
    size_t chunkSize(int index) const { return m_chunks[index].size; }
    size_t chunkBlockSize(int index) const { return m_chunks[index].blockSize; }

    Reporter setReporter(Reporter reporter);

private:
    struct ClassRecord {
        uint32_t lastChunkSize;
        uint8_t* freeHead; // header of the first free block
    };
    struct Chunk {
        uint8_t* base;
        size_t size;
        ClassRecord* classRecord;
        size_t blockSize;
    };

    bool isPoolBlockLocked(const uint8_t* payload) const;
    const Chunk& chunkOf(const uint8_t* payload) const;
    bool makeChunk(int sizeClass);
    void* takeBlock(int sizeClass);
    void report(const wchar_t* format, const void* block);
    void markRegions(const uint8_t* base, size_t size);
    bool regionMarked(const void* address) const;

    CriticalSection m_lock;
    bool m_disabled;
    int m_maxChunks;
    Reporter m_reporter;
    ClassRecord m_classes[ClassCount] {};
    Chunk m_chunks[MaxChunks] {};
    volatile LONG m_chunkCount = 0;
    // One bit per 64 KiB of address space held by a chunk: the header of a block is read only
    // when it lies in chunk memory, so foreign pointers never fault.
    uint32_t m_regions[65536 / 32] {};
};
