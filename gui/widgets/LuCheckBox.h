#pragma once

#include "gui/widgets/LuPushButton.h"

#include <cstdint>

// A push button without background that shows one of eight small icons by its checked and
// widget state, toggles on click and reports each change with a LuCheckBoxEvent to itself.
class LuCheckBox : public LuPushButton {
    LU_DECLARE_CLASS
public:
    explicit LuCheckBox(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);

    bool isChecked() const { return m_checked == 1; }
    void setChecked(bool checked);

    // As the push button's, then sized to the content.
    void setIcon(const LuString& name) override;
    void setText(const LuString& text) override;

    // The icon of the current checked and widget state.
    static const wchar_t* iconName(bool checked, WidgetState state);
    void updateIcon();

private:
    int32_t m_checked = 0;
};
