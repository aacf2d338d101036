#pragma once

#include "gui/widgets/LuWidgetItem.h"

#include <memory>

class LuEditEventListener;
class LuGraphicsEditText;

// The one-line text entry: the theme's edit frame as background and an edit-text item inset
// by 2 pixels. Every inserted or removed unit reaches the event signals as a LuTextEditEvent.
class LuSimpleEdit : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    explicit LuSimpleEdit(LuGraphicsItem* parent = nullptr);
    ~LuSimpleEdit() override;

    // A child of the widget.
    LuGraphicsEditText* editText() const { return m_editText; }

private:
    LuGraphicsEditText* m_editText = nullptr;
    std::unique_ptr<LuEditEventListener> m_listener;
};
