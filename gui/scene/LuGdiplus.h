#pragma once

// The GDI+ flat interface as the painter and the image code use it. Include this instead of
// <gdiplus.h>: the lean Windows headers leave out the COM types it needs.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

// Process-wide GDI+ start-up and shut-down; the application object calls them once.
class LuGdiplus {
public:
    // Starts GDI+ (version 1, no debug callback, background thread and codecs not suppressed).
    // A second call while running does nothing and succeeds.
    static bool startup();
    static void shutdown();
    static bool isRunning();
};
