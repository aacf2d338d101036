#pragma once

#include "gui/core/LuSceneEvent.h"
#include "gui/scene/LuRectF.h"

class LuPainter;

// One repaint of a window: painter draws into the window's back buffer.
class LuPaintEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    LuWeakRef window;
    LuRectF dirtyRect;
    LuPainter* painter = nullptr;
};

class LuEraseBkgndEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
public:
    LuWeakRef window;
};
