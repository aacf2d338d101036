#pragma once

#include "base/LuString.h"

#include <cstddef>
#include <cstdint>

class LuRttiObject;

using LuFactory = LuRttiObject* (*)();

// Process-lifetime description of one class: what kind-of checks, casts, dispatch tables and
// lookup by name work from. Never freed.
class LuClassRecord {
public:
    LuString name;
    const LuClassRecord* parent = nullptr;
    uint32_t classId = 0;
    LuFactory factory = nullptr;
    uint32_t instanceSize = 0;

    // Makes a record (from the general heap) and registers it unless its id is taken. A code of
    // 0 takes the next counter id: 1 for the first code-less record, then 2, 3, ...
    // Returns none when the allocation fails.
    static LuClassRecord* create(const char* name, uint32_t code, LuFactory factory,
                                 const LuClassRecord* parent, uint32_t instanceSize);

    // Pointer walk up the parent chain; a none target is false.
    bool inheritsFrom(const LuClassRecord* target) const
    {
        if (!target)
            return false;
        for (const LuClassRecord* r = this; r; r = r->parent) {
            if (r == target)
                return true;
        }
        return false;
    }

    // A new default-constructed object, or none for abstract classes or a failed allocation.
    LuRttiObject* createInstance() const { return factory ? factory() : nullptr; }
};

// Four ASCII letters, the first in the most significant byte: luClassCode("TIMR") == 0x54494D52.
// The empty code "" (LU_COUNTER) means the class takes a counter id.
template<size_t N>
constexpr uint32_t luClassCode(const char (&code)[N])
{
    static_assert(N == 5 || N == 1, "a class code has four letters, or none");
    if constexpr (N == 1) {
        return 0;
    } else {
        return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16)
            | (uint32_t(uint8_t(code[2])) << 8) | uint32_t(uint8_t(code[3]));
    }
}

#define LU_COUNTER ""
