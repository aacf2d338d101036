/*
 * Gives each picture record its number and frees its GDI+ bitmap and delay buffer.
 */
#include "gui/resource/LuImageData.h"

#include <windows.h>
#include <objidl.h>
#include <propidl.h>
#include <gdiplus.h>

namespace {

uint32_t s_lastId = 0;

} // namespace

LuImageData::LuImageData() : id(++s_lastId) {}

LuImageData::~LuImageData()
{
    if (bitmap)
        Gdiplus::DllExports::GdipDisposeImage(bitmap);
    freeFrameDelays();
}

void LuImageData::freeFrameDelays()
{
    delete[] frameDelays;
    // Cleared so that a second call, such as the destructor's, is harmless.
    frameDelays = nullptr;
}
