/*
 * Builds test pictures and inspects painted surfaces through the flat GDI+ functions. A picture is
 * plotted pixel by pixel, encoded as PNG in memory and decoded again by LuImage, so it takes the
 * same route as a loaded file. The other helpers count or bound pixels, save a surface, and run
 * the message loop until a condition holds. GDI+ must already be running, since nothing here
 * starts it.
 */
#include "PaintTestSupport.h"

#include "base/LuByteArray.h"
#include "gui/scene/LuGdiplus.h"

#include <cstring>
#include <vector>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace painttest {

namespace {

bool encoderClsid(const wchar_t* mime, CLSID* clsid)
{
    UINT count = 0;
    UINT bytes = 0;
    // GDI+ wants the buffer size before it hands over the encoder list.
    if (GdipGetImageEncodersSize(&count, &bytes) != Ok || bytes == 0)
        return false;
    // Sized in bytes rather than entries, because the strings that MimeType points to lie in the
    // same buffer behind the structures. It must outlive the search.
    std::vector<unsigned char> buffer(bytes);
    auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
    if (GdipGetImageEncoders(count, bytes, codecs) != Ok)
        return false;
    for (UINT i = 0; i < count; ++i) {
        if (wcscmp(codecs[i].MimeType, mime) == 0) {
            *clsid = codecs[i].Clsid;
            return true;
        }
    }
    return false;
}

LuByteArray pngBytes(GpBitmap* bitmap)
{
    LuByteArray bytes;
    CLSID png;
    IStream* stream = nullptr;
    // TRUE makes the stream free its memory on the last Release, so the bytes are copied out
    // before that. Failure at this step returns an empty array.
    if (!encoderClsid(L"image/png", &png) || CreateStreamOnHGlobal(nullptr, TRUE, &stream) != S_OK)
        return bytes;
    if (GdipSaveImageToStream(bitmap, stream, &png, nullptr) == Ok) {
        HGLOBAL memory = nullptr;
        GetHGlobalFromStream(stream, &memory);
        STATSTG stat = {};
        stream->Stat(&stat, STATFLAG_NONAME);
        // The length comes from the stream, as the memory block behind it may be larger.
        const int length = int(stat.cbSize.QuadPart);
        if (void* data = GlobalLock(memory)) {
            bytes.resize(length);
            memcpy(bytes.data(), data, size_t(length));
            GlobalUnlock(memory);
        }
    }
    stream->Release();
    return bytes;
}

} // namespace

LuImage makeImage(int width, int height, const std::function<LuColor(int, int)>& colorAt)
{
    GpBitmap* bitmap = nullptr;
    // Stride 0 and a null pixel pointer let GDI+ allocate the pixels itself.
    if (GdipCreateBitmapFromScan0(width, height, 0, PixelFormat32bppARGB, nullptr, &bitmap) != Ok)
        return LuImage();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            GdipBitmapSetPixel(bitmap, x, y, colorAt(x, y).toArgb());
    }
    LuByteArray bytes = pngBytes(bitmap);
    GdipDisposeImage(bitmap);
    return LuImage::fromBytes(bytes);
}

LuImage solidImage(int width, int height, const LuColor& color)
{
    return makeImage(width, height, [color](int, int) { return color; });
}

int countPixels(const LuBitmapSurface& surface, const LuRect& area, const std::function<bool(const LuColor&)>& test)
{
    int count = 0;
    // Both edges are included, and an area with right below left counts nothing.
    for (int y = area.top; y <= area.bottom; ++y) {
        for (int x = area.left; x <= area.right; ++x) {
            if (test(surface.pixel(x, y)))
                ++count;
        }
    }
    return count;
}

int countInked(const LuBitmapSurface& surface)
{
    return countPixels(surface, LuRect(0, 0, surface.width() - 1, surface.height() - 1),
                       [](const LuColor& c) { return c.alpha != 0; });
}

LuRect inkedBounds(const LuBitmapSurface& surface)
{
    // Starts null, and united drops a null operand, so the first inked pixel alone sets the
    // bounds.
    LuRect bounds;
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y).alpha != 0)
                bounds = bounds.united(LuRect(x, y, x, y));
        }
    }
    return bounds;
}

bool savePng(const LuBitmapSurface& surface, const std::wstring& path)
{
    CLSID png;
    if (!surface.bitmap() || !encoderClsid(L"image/png", &png))
        return false;
    // Waits for pending drawing, so that the file shows all of it.
    if (surface.graphics())
        GdipFlush(surface.graphics(), FlushIntentionSync);
    return GdipSaveImageToFile(surface.bitmap(), path.c_str(), &png, nullptr) == Ok;
}

bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const DWORD start = GetTickCount();
    while (!done()) {
        // The unsigned difference stays right when the tick count wraps round to zero.
        if (int(GetTickCount() - start) > timeoutMs)
            return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps until input arrives or 5 ms pass, so a condition that no message announces is
        // still polled.
        if (!done())
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return true;
}

} // namespace painttest
