#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

// Owning holders of GDI handles: the handle is freed with the holder, never by hand.
struct LuGdiDcDeleter {
    void operator()(HDC dc) const { DeleteDC(dc); }
};

struct LuGdiObjectDeleter {
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};

// A memory device context.
using LuOwnedDc = std::unique_ptr<std::remove_pointer_t<HDC>, LuGdiDcDeleter>;
using LuOwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, LuGdiObjectDeleter>;
