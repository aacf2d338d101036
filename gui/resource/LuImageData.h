#pragma once

#include "base/LuString.h"

#include <cstdint>

namespace Gdiplus {
class GpImage;
}

// The record shared by every handle of one picture; destroyed with its last reference.
class LuImageData {
public:
    LuImageData();
    ~LuImageData();
    LuImageData(const LuImageData&) = delete;
    LuImageData& operator=(const LuImageData&) = delete;

    int32_t ref = 0;
    uint32_t id = 0;
    LuString key;
    Gdiplus::GpImage* bitmap = nullptr;
    // The frame-delay property item (hundredths of a second per frame), only for two or more
    // frames.
    unsigned char* frameDelays = nullptr;
    int32_t frameCount = 0;
    int32_t activeFrame = 0;

    void freeFrameDelays();
};
