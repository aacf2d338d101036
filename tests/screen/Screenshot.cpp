/*
 * Decodes an image file with GDI+ and copies its pixels into m_pixels, which pixel() then reads
 * without GDI+. GDI+ must be running when load() is called. A failed load returns false and keeps
 * the previous size and pixels.
 */
#include "tests/screen/Screenshot.h"

#include "gui/scene/LuGdiplus.h"

#include <cstring>

bool Screenshot::load(const std::wstring& path)
{
    using namespace Gdiplus;
    GpBitmap* bitmap = nullptr;
    if (DllExports::GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Ok)
        return false;
    UINT width = 0, height = 0;
    DllExports::GdipGetImageWidth(bitmap, &width);
    DllExports::GdipGetImageHeight(bitmap, &height);
    GpRect all(0, 0, INT(width), INT(height));
    BitmapData data = {};
    bool ok = DllExports::GdipBitmapLockBits(bitmap, &all, ImageLockModeRead, PixelFormat32bppARGB,
                                              &data) == Ok;
    if (ok) {
        m_width = int(width);
        m_height = int(height);
        m_pixels.resize(size_t(width) * height);
        // Copied row by row because Stride, the distance between GDI+ rows, may differ from width
        // * 4, while m_pixels has no gaps: at width 3, row 2 starts at index 6.
        for (UINT y = 0; y < height; ++y)
            std::memcpy(&m_pixels[size_t(y) * width],
                        static_cast<const char*>(data.Scan0) + ptrdiff_t(y) * data.Stride, width * 4);
        DllExports::GdipBitmapUnlockBits(bitmap, &data);
    }
    DllExports::GdipDisposeImage(bitmap);
    return ok;
}
