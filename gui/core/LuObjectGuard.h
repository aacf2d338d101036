#pragma once

#include <cstdint>

class LuRttiObject;

// Shared by every LuWeakRef to one object: object turns none when the object dies.
struct LuObjectGuard {
    LuRttiObject* object = nullptr;
    int32_t count = 0;
};
