/*
 * Allocates, resizes and frees the counted blocks behind the text and byte array classes, with
 * header and units in one allocation. Capacity leaves out the terminator: a block of capacity n
 * can have its zero written at data[n]. reserve() resizes in place for a sole owner and otherwise
 * moves the caller to a private copy.
 */
#include "base/LuSharedData.h"

#include "base/MemoryPool.h"

#include <cstring>

namespace {

template<typename Unit>
struct StaticBlock {
    LuSharedData<Unit> header;
    Unit text[2];
};

// Constant-initialised, so texts made by other static initialisers can share them. The
// permanent reference keeps ref above 0.
template<typename Unit> StaticBlock<Unit> s_null = { { 1, 0, 0, s_null<Unit>.text }, { 0, 0 } };
// Same content as s_null; only the address tells an empty text from a null one.
template<typename Unit> StaticBlock<Unit> s_empty = { { 1, 0, 0, s_empty<Unit>.text }, { 0, 0 } };

template<typename Unit> size_t blockBytes(int capacity) { return size_t(capacity) * sizeof(Unit) + 20; }

} // namespace

template<typename Unit> LuSharedData<Unit>* LuSharedData<Unit>::sharedNull() { return &s_null<Unit>.header; }

template<typename Unit> LuSharedData<Unit>* LuSharedData<Unit>::sharedEmpty() { return &s_empty<Unit>.header; }

template<typename Unit> int LuSharedData<Unit>::grow(int n)
{
    // Each case adds a power of two and clears that bit, which yields b or b plus the step, never
    // less. For 40 chars, 60 bytes become 76 and the capacity is 56.
    int b = int(blockBytes<Unit>(n));
    if (b < 64)
        b = (b + 16) & ~16;
    else if (b < 4096)
        b = (b + 64) & ~64;
    else
        b = (b + 4096) & ~4096;
    return (b - 20) / int(sizeof(Unit));
}

template<typename Unit> LuSharedData<Unit>* LuSharedData<Unit>::allocate(int capacity)
{
    auto* block = static_cast<LuSharedData*>(mp_alloc(blockBytes<Unit>(capacity)));
    block->ref = 1;
    block->capacity = capacity;
    block->length = 0;
    block->data = block->inlineUnits();
    block->data[0] = 0;
    return block;
}

template<typename Unit> void LuSharedData<Unit>::reserve(LuSharedData*& d, int n)
{
    if (d->ref == 1 && d->isInline() && !d->isStatic()) {
        d = static_cast<LuSharedData*>(mp_realloc(d, blockBytes<Unit>(n)));
        // A moved block points at its own text again.
        d->data = d->inlineUnits();
        d->capacity = n;
        if (d->length > n) {
            d->length = n;
            d->data[n] = 0;
        }
        return;
    }
    LuSharedData* copy = allocate(n);
    int kept = d->length < n ? d->length : n;
    memcpy(copy->data, d->data, size_t(kept) * sizeof(Unit));
    copy->data[kept] = 0;
    copy->length = kept;
    // Released after the copy, since this may free the block just read.
    d->release();
    d = copy;
}

template<typename Unit> void LuSharedData<Unit>::release()
{
    if (--ref == 0 && !isStatic())
        mp_free(this);
}

// The member bodies are visible only here, so another unit type needs its own line or fails to
// link.
template struct LuSharedData<wchar_t>;
template struct LuSharedData<char>;
