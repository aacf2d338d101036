#pragma once

#include "gui/scene/LuPoint.h"

#include <cstdint>

namespace Gdiplus {
class GpImage;
}

class LuByteArray;
class LuImageData;
class LuString;
class LuUrl;

// Shared handle of one decoded picture. Pictures loaded by name are cached process-wide under
// the name's url text, so every handle of the same name shares one decoded bitmap.
class LuImage {
public:
    LuImage() = default;
    explicit LuImage(const LuUrl& url);
    explicit LuImage(const LuString& name);
    explicit LuImage(const char* name);
    LuImage(const LuImage& other);
    LuImage(LuImage&& other) noexcept;
    LuImage& operator=(const LuImage& other);
    LuImage& operator=(LuImage&& other) noexcept;
    ~LuImage();

    // Decodes bytes without the cache (pictures that have no resource name).
    static LuImage fromBytes(const LuByteArray& bytes);

    bool isNull() const;
    LuPoint size() const; // x = width, y = height, in pixels
    int32_t frameCount() const;
    int32_t activeFrame() const;
    void setActiveFrame(int32_t index);
    int32_t currentFrameDelay() const; // milliseconds

    Gdiplus::GpImage* nativeImage() const;
    const LuImageData* data() const { return m_data; }

    friend bool operator==(const LuImage& a, const LuImage& b) { return a.m_data == b.m_data; }
    friend bool operator!=(const LuImage& a, const LuImage& b) { return a.m_data != b.m_data; }

private:
    explicit LuImage(LuImageData* data);
    void release();
    // A new record with the decoded bitmap (none when decoding fails) and its frame data.
    static LuImageData* decodedRecord(const LuByteArray& bytes);
    static void initFrames(LuImageData& record);

    LuImageData* m_data = nullptr;
};
