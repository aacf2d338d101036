#pragma once

#include <cstdint>

// The shared block behind LuString (UTF-16 units) and LuByteArray (bytes): one pool allocation
// of capacity * sizeof(Unit) + 20 bytes, the header followed by the inline units, their
// terminating zero and spare room. Each handle holds one reference; not thread-safe.
template<typename Unit>
struct LuSharedData {
    int32_t ref;
    int32_t capacity;
    int32_t length;
    Unit* data;

    Unit* inlineUnits() { return reinterpret_cast<Unit*>(this + 1); }
    bool isInline() const { return data == reinterpret_cast<const Unit*>(this + 1); }

    // Permanent blocks: the null value, and the value of a text resized to nothing.
    static LuSharedData* sharedNull();
    static LuSharedData* sharedEmpty();
    // Capacity chosen when a text must grow to n units.
    static int grow(int n);
    // A private, empty, terminated block with ref 1.
    static LuSharedData* allocate(int capacity);
    // Makes d private with capacity n: in place when it is private and inline, else a copy of
    // its first n units (d's old block loses a reference).
    static void reserve(LuSharedData*& d, int n);

    LuSharedData* share()
    {
        ++ref;
        return this;
    }
    // Drops one reference; the last one returns the block to the pool.
    void release();

private:
    bool isStatic() const { return this == sharedNull() || this == sharedEmpty(); }
};
