/*
 * Loads pictures through GDI+ and shares each decoded record between handles by counting
 * references. A url load looks in the cache first, then fetches the bytes from the resource
 * library, decodes them and files the new record. Byte loads decode straight into a record of
 * their own. Since the frame data sits in the record, choosing a frame through one handle changes
 * it for every handle of that record.
 */
#include "gui/resource/LuImage.h"

#include "base/LuByteArray.h"
#include "base/SetupLog.h"
#include "gui/resource/LuImageCache.h"
#include "gui/resource/LuImageData.h"
#include "gui/resource/LuResourceLib.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/resource/LuUrl.h"

#include <cstring>
#include <vector>

#include <windows.h>
#include <objidl.h>
#include <propidl.h>
#include <gdiplus.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

// FrameDimensionTime, spelled out so the program needs no GUID library for it.
const GUID s_frameDimensionTime = {0x6aedbd6d, 0x3fb5, 0x418a,
                                   {0x83, 0xa6, 0x7f, 0x45, 0x22, 0x9d, 0xc8, 0x72}};
const PROPID s_frameDelayTag = 0x5100;

bool s_themePackRegistered = false;

// The stream owns the memory block; GDI+ keeps the stream alive as long as the bitmap.
GpImage* decode(const LuByteArray& bytes)
{
    const SIZE_T size = SIZE_T(bytes.length());
    // With GMEM_FIXED the handle is the memory address itself, so the copy below needs no
    // GlobalLock.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, size);
    if (!block)
        return nullptr;
    memcpy(reinterpret_cast<void*>(block), bytes.constData(), size);
    IStream* stream = nullptr;
    // TRUE makes the stream free the block on its last release. Only when no stream was made must
    // the block be freed here.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream)) || !stream) {
        GlobalFree(block);
        return nullptr;
    }
    GpBitmap* bitmap = nullptr;
    const GpStatus status = GdipCreateBitmapFromStream(stream, &bitmap);
    // Drops this function's own reference. After a failed decode nothing else should hold the
    // stream, and the block goes with it.
    stream->Release();
    if (status != Ok) {
        if (bitmap)
            GdipDisposeImage(bitmap);
        return nullptr;
    }
    return bitmap;
}

} // namespace

void LuImage::initFrames(LuImageData& record)
{
    if (!record.bitmap) {
        record.freeFrameDelays();
        record.frameCount = 0;
        record.activeFrame = 0;
        return;
    }
    UINT dimensions = 0;
    GdipImageGetFrameDimensionsCount(record.bitmap, &dimensions);
    // The record then keeps its frame count of 0, and the frame functions treat it as a still
    // picture.
    if (dimensions == 0)
        return;
    std::vector<GUID> ids(dimensions);
    const GpStatus listed = GdipImageGetFrameDimensionsList(record.bitmap, ids.data(), dimensions);
    if (listed != Ok) {
        logPrint(L"%s %d", L"LuImage::initFrames", int(listed));
        return;
    }
    UINT frames = 0;
    // Frames are counted along the first dimension listed.
    GdipImageGetFrameCount(record.bitmap, &ids[0], &frames);
    record.frameCount = int32_t(frames);
    record.activeFrame = 0;
    if (frames < 2)
        return;
    record.freeFrameDelays();
    UINT size = 0;
    // The size covers the PropertyItem header and the values behind it, so anything smaller than
    // the header cannot be used.
    if (GdipGetPropertyItemSize(record.bitmap, s_frameDelayTag, &size) != Ok
        || size < sizeof(PropertyItem))
        return;
    auto* buffer = new unsigned char[size];
    if (GdipGetPropertyItem(record.bitmap, s_frameDelayTag, size,
                            reinterpret_cast<PropertyItem*>(buffer)) != Ok) {
        delete[] buffer;
        return;
    }
    // The item's value pointer points into this same buffer, so the record must keep the block
    // whole and must not move it. It is released with delete[], matching the new[] above.
    record.frameDelays = buffer;
}

LuImageData* LuImage::decodedRecord(const LuByteArray& bytes)
{
    // Starts with a count of 0: whoever receives the record has to take the first reference.
    auto* record = new LuImageData;
    record->bitmap = decode(bytes);
    initFrames(*record);
    return record;
}

LuImage::LuImage(LuImageData* data) : m_data(data)
{
    if (m_data)
        ++m_data->ref;
}

LuImage::LuImage(const LuUrl& url)
{
    // The theme's entries must be in the "dll" mapping before the first lookup, or a theme picture
    // would not be found. The flag limits this to the first url load.
    if (!s_themePackRegistered) {
        s_themePackRegistered = true;
        registerThemePack();
    }
    const LuString key = url.toString();
    LuImageCache* cache = LuImageCache::instance();
    if (LuImageData* cached = cache->find(key)) {
        m_data = cached;
        ++m_data->ref;
        return;
    }
    const LuByteArray bytes = LuResourceLib::instance()->data(url);
    // Nothing is cached here, so a later load of the same name asks the library again.
    if (bytes.isEmpty())
        return;
    // Cached even when decoding failed: later loads share the null picture.
    LuImageData* record = decodedRecord(bytes);
    // The key has to be set before insert, which files the record under it. Afterwards the count
    // is 2: one for the cache and one for this handle.
    record->key = key;
    cache->insert(record);
    m_data = record;
    ++m_data->ref;
}

LuImage::LuImage(const LuString& name) : LuImage(LuUrl(name)) {}

LuImage::LuImage(const char* name) : LuImage(LuUrl(name)) {}

LuImage::LuImage(const LuImage& other) : LuImage(other.m_data) {}

// The reference changes hands, so the count stays as it is.
LuImage::LuImage(LuImage&& other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }

LuImage& LuImage::operator=(const LuImage& other)
{
    // Also covers self-assignment, where release would drop the very record that is about to be
    // copied.
    if (m_data == other.m_data)
        return *this;
    release();
    m_data = other.m_data;
    if (m_data)
        ++m_data->ref;
    return *this;
}

LuImage& LuImage::operator=(LuImage&& other) noexcept
{
    if (this == &other)
        return *this;
    release();
    m_data = other.m_data;
    other.m_data = nullptr;
    return *this;
}

LuImage::~LuImage() { release(); }

void LuImage::release()
{
    // A cached record does not reach 0 here while the cache still holds its own reference.
    if (m_data && --m_data->ref == 0)
        delete m_data;
    m_data = nullptr;
}

LuImage LuImage::fromBytes(const LuByteArray& bytes)
{
    if (bytes.isEmpty())
        return LuImage();
    // The private constructor raises the new record's count from 0 to 1. Its key stays empty, as
    // it is not filed in the cache.
    return LuImage(decodedRecord(bytes));
}

// A record whose decoding failed counts as null too, so callers need not tell the two cases apart.
bool LuImage::isNull() const { return !m_data || !m_data->bitmap; }

LuPoint LuImage::size() const
{
    if (isNull())
        return LuPoint();
    UINT width = 0;
    UINT height = 0;
    GdipGetImageWidth(m_data->bitmap, &width);
    GdipGetImageHeight(m_data->bitmap, &height);
    return LuPoint(int32_t(width), int32_t(height));
}

int32_t LuImage::frameCount() const { return isNull() ? 0 : m_data->frameCount; }

int32_t LuImage::activeFrame() const { return isNull() ? 0 : m_data->activeFrame; }

void LuImage::setActiveFrame(int32_t index)
{
    if (isNull() || m_data->frameCount < 2)
        return;
    const int32_t count = m_data->frameCount;
    // Wraps in both directions. With 4 frames, index 5 gives 1, and index -1 gives ((-1) + 4) % 4
    // = 3; the added count is needed because % keeps the sign of a negative index.
    m_data->activeFrame = ((index % count) + count) % count;
    const GpStatus status =
        GdipImageSelectActiveFrame(m_data->bitmap, &s_frameDimensionTime, UINT(m_data->activeFrame));
    if (status != Ok)
        logPrint(L"%s %d", L"LuImage::setActiveFrame", int(status));
}

int32_t LuImage::currentFrameDelay() const
{
    if (isNull() || m_data->frameCount < 2 || !m_data->frameDelays)
        return 0;
    const auto* item = reinterpret_cast<const PropertyItem*>(m_data->frameDelays);
    // Some files carry fewer delays than frames; the missing ones count as 0.
    const ULONG delays = item->length / sizeof(uint32_t);
    // A value of 12 bytes holds 3 delays, so frames 0 to 2 have one and frame 3 yields 0.
    if (!item->value || ULONG(m_data->activeFrame) >= delays)
        return 0;
    uint32_t hundredths = 0;
    memcpy(&hundredths, static_cast<const char*>(item->value) + 4 * m_data->activeFrame, 4);
    // One hundredth of a second is 10 ms: a stored 7 becomes 70.
    return int32_t(hundredths * 10);
}

GpImage* LuImage::nativeImage() const { return m_data ? m_data->bitmap : nullptr; }
