#pragma once

#include "gui/resource/LuImage.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuColor.h"
#include "gui/scene/LuRect.h"

#include <functional>
#include <string>

// Helpers of the painting tests: pictures made in memory, pixel counts, PNG output.
namespace painttest {

// A picture of the given size whose pixel colours come from colorAt, decoded through PNG
// like the packed pictures.
LuImage makeImage(int width, int height, const std::function<LuColor(int x, int y)>& colorAt);
LuImage solidImage(int width, int height, const LuColor& color);

// Pixels of the surface inside area (inclusive edges) that satisfy the test.
int countPixels(const LuBitmapSurface& surface, const LuRect& area,
                const std::function<bool(const LuColor&)>& test);
int countInked(const LuBitmapSurface& surface);
// The smallest rectangle holding every pixel with non-zero alpha; empty when there is none.
LuRect inkedBounds(const LuBitmapSurface& surface);

// Writes the surface as a PNG file (a Windows path); true on success.
bool savePng(const LuBitmapSurface& surface, const std::wstring& path);

// Runs the thread's message loop for up to timeoutMs, until done() is true.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs = 1000);

} // namespace painttest
