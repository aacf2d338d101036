/*
 * Keeps one shared set of quality values, created on first use, and copies them onto a graphics
 * object when asked. Later changes reach a graphics object only through another apply.
 */
#include "gui/scene/LuRenderSettings.h"

#include "gui/scene/LuGdiplus.h"

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

LuRenderSettings& LuRenderSettings::instance()
{
    static LuRenderSettings settings;
    return settings;
}

void LuRenderSettings::apply(GpGraphics* graphics) const
{
    if (!graphics)
        return;
    GdipSetTextRenderingHint(graphics, static_cast<TextRenderingHint>(textRenderingHint));
    GdipSetInterpolationMode(graphics, static_cast<InterpolationMode>(interpolationMode));
    GdipSetCompositingQuality(graphics, static_cast<CompositingQuality>(compositingQuality));
}
