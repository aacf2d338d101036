#pragma once

#include "gui/window/LuAccessibleWidget.h"

// A widget a reader meets as one control: the items it is drawn with (background frame,
// content, text and icon, a progress chunk) are not objects of their own.
class LuAccessibleControl : public LuAccessibleWidget {
public:
    using LuAccessibleWidget::LuAccessibleWidget;

    std::vector<LuGraphicsItem*> accessibleChildren() const override { return {}; }
};
