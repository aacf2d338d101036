/*
 * Holds the process's GDI+ token, where a non-zero s_token means GDI+ is running. startup stores
 * it only on success, so a failed start can be tried again.
 */
#include "gui/scene/LuGdiplus.h"

#include "gui/scene/LuTextMeasurer.h"

namespace {

ULONG_PTR s_token = 0;

}

bool LuGdiplus::startup()
{
    if (s_token)
        return true;
    Gdiplus::GdiplusStartupInput input;
    input.GdiplusVersion = 1;
    input.DebugEventCallback = nullptr;
    input.SuppressBackgroundThread = FALSE;
    input.SuppressExternalCodecs = FALSE;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return false;
    s_token = token;
    return true;
}

void LuGdiplus::shutdown()
{
    if (!s_token)
        return;
    // Its cached GDI+ objects must go while GDI+ still runs.
    LuTextMeasurer::release();
    Gdiplus::GdiplusShutdown(s_token);
    // Back to 0, so a second shutdown does nothing and a later startup initialises GDI+ anew.
    s_token = 0;
}

bool LuGdiplus::isRunning()
{
    return s_token != 0;
}
