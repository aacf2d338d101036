#pragma once

#include "gui/scene/LuPointF.h"
#include "gui/widgets/LuWidgetItem.h"

class LuGraphicsPixmapItem;
class LuGraphicsSimpleTextItem;

// The clickable widget: state pictures on the background, an optional icon and text side by
// side (or stacked) in a content item that moves one pixel right and down while pressed.
// Clicks reach application code as LuMouseClickedEvent on the event signals.
class LuPushButton : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    explicit LuPushButton(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuPushButton() override;

    // Children of the button, made on first use; none until then.
    LuGraphicsItem* content() const { return m_content; }
    LuGraphicsPixmapItem* icon() const { return m_icon; }
    LuGraphicsSimpleTextItem* textItem() const { return m_text; }
    bool isHorizontal() const { return m_horizontal; }
    LuPointF pressOffset() const { return m_pressOffset; }

    void setStateImage(int state, const LuString& name);
    // Sizes the button to the picture; a name that yields no picture keeps the size.
    void setNormalImage(const LuString& name);
    virtual void setIcon(const LuString& name);
    virtual void setText(const LuString& text);
    void setHorizontal(bool horizontal);
    // Icon's leading margin, the gap before the text, and the margin after the text; only
    // while the button has both an icon and a text.
    void setContentMargins(double iconMargin, double textMargin, double trailingMargin);
    // Drops the icon and centres the text.
    void setTextOnly();
    // The width (side by side) or height (stacked) that icon, text and margins need; only
    // while the button has both.
    void adjustSizeToContent();

    // Moves the content right by x and down by y, keeping its size.
    void shiftContent(double x, double y);
    // Disabled while pressed: the content goes back in place.
    void pressDropped() override;
    void enabledStateShown() override;

    // Focus that came by Tab or Shift+Tab is shown by the focus picture, or by a one-pixel
    // rectangle inside the edges when the button has none; focus by the mouse shows no
    // rectangle.
    void setKeyboardFocus(bool keyboard);
    // Made on the first keyboard focus; none until then.
    LuGraphicsItem* focusFrame() const { return m_focusFrame; }

private:
    // Space clicks on its release, when it went down while this button had the focus.
    static void onKeyDown(LuGraphicsItem* item, LuEvent* event);
    static void onKeyUp(LuGraphicsItem* item, LuEvent* event);
    static void onMouseDown(LuGraphicsItem* item, LuEvent* event);
    static void onFocusOut(LuGraphicsItem* item, LuEvent* event);

    LuGraphicsPixmapItem* ensureIcon();
    LuGraphicsSimpleTextItem* ensureText();
    void arrange();
    bool hasFocusImage() const;
    void updateFocusFrame();
    LuGraphicsItem* ensureFocusFrame();

    LuGraphicsItem* m_content = nullptr;
    LuGraphicsPixmapItem* m_icon = nullptr;
    LuGraphicsSimpleTextItem* m_text = nullptr;
    bool m_horizontal = true;
    LuPointF m_pressOffset;
    LuGraphicsItem* m_focusFrame = nullptr;
    bool m_keyboardFocus = false;
    bool m_spacePressed = false;
};
