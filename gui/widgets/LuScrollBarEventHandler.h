#pragma once

#include "gui/widgets/LuWidgetEventHandler.h"

// A scroll bar's handler: a wheel notch or a click beside the thumb steps the bar.
class LuScrollBarEventHandler : public LuWidgetEventHandler {
    LU_DECLARE_CLASS
public:
    explicit LuScrollBarEventHandler(LuGraphicsItem* item = nullptr, LuGraphicsFrameItem* background = nullptr);

    void wheelEvent(LuMouseWheelEvent* event) override;
    void mouseClickedEvent(LuMouseClickedEvent* event) override;
};
