#pragma once

#include "gui/widgets/LuWidgetEventHandler.h"

class LuCheckBox;

// Keeps the check box's icon in step with its state and toggles it on every click.
class LuCheckBoxEventHandler : public LuWidgetEventHandler {
    LU_DECLARE_CLASS
public:
    explicit LuCheckBoxEventHandler(LuCheckBox* checkBox = nullptr, LuGraphicsFrameItem* background = nullptr);

    void syncEnabledState(bool enabled) override;

    void mouseDownEvent(LuMouseDownEvent* event) override;
    void mouseUpEvent(LuMouseUpEvent* event) override;
    void mouseClickedEvent(LuMouseClickedEvent* event) override;
    void hoverEnterEvent(LuHoverEnterEvent* event) override;
    void hoverLeaveEvent(LuHoverLeaveEvent* event) override;
    void focusInEvent(LuFocusInEvent* event) override;
    void focusOutEvent(LuFocusOutEvent* event) override;

private:
    LuCheckBox* checkBox() const;
    void updateIcon() const;
};
