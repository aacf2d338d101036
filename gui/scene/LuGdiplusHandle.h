#pragma once

#include "gui/scene/LuGdiplus.h"

#include <memory>

// Owning holders of GDI+ objects: each kind is freed by its own flat-interface call when the
// holder goes, so no drawing path frees one by hand.
struct LuGdiplusDeleter {
    void operator()(Gdiplus::GpGraphics* graphics) const { Gdiplus::DllExports::GdipDeleteGraphics(graphics); }
    void operator()(Gdiplus::GpBrush* brush) const { Gdiplus::DllExports::GdipDeleteBrush(brush); }
    void operator()(Gdiplus::GpPen* pen) const { Gdiplus::DllExports::GdipDeletePen(pen); }
    void operator()(Gdiplus::GpImage* image) const { Gdiplus::DllExports::GdipDisposeImage(image); }
    void operator()(Gdiplus::GpMatrix* matrix) const { Gdiplus::DllExports::GdipDeleteMatrix(matrix); }
    void operator()(Gdiplus::GpImageAttributes* attributes) const
    {
        Gdiplus::DllExports::GdipDisposeImageAttributes(attributes);
    }
};

template<class T>
using LuGdiplusOwned = std::unique_ptr<T, LuGdiplusDeleter>;
