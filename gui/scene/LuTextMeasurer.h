#pragma once

#include "gui/scene/LuRectF.h"

class LuFont;

// Measures text with GDI+ objects kept alive between calls: one memory DC and graphics, the
// fonts measured lately, and the last few answers (an edit field asks the same question several
// times per keystroke). Answers are those of a fresh DC, graphics and font. GDI+ shut-down
// releases everything through release().
class LuTextMeasurer {
public:
    static LuRectF exactBoundingRect(const LuFont& font, const wchar_t* units, int count);
    static void release();
};
