#pragma once

#include "gui/window/LuAccessibleWidget.h"

class LuFrameWindow;

// A frame window's children are what its layers hold: the background's children, the window
// item's own, then the popup layer's.
class LuAccessibleFrameWindow : public LuAccessibleWidget {
public:
    LuAccessibleFrameWindow(LuFrameWindow* frame, int32_t role, const LuString& name);

    std::vector<LuGraphicsItem*> accessibleChildren() const override;
};
