/*
 * Turns mouse, key and focus events into the button's pressed look, its Space click and its
 * keyboard focus mark, and lays out its icon and text. The constructor registers callbacks with
 * the event handler: a mouse press shifts m_content, a release shifts it back, and Space clicks by
 * sending LuMouseClickedEvent through the scene. m_spacePressed links a key down to its key up,
 * and a mouse press or a loss of focus clears it. Icon and text are made on first use inside
 * m_content, and arrange() anchors them again whenever one is added or the direction changes.
 */
#include "gui/widgets/LuPushButton.h"

#include "gui/core/LuFocusEvent.h"
#include "gui/core/LuItemEventHandler.h"
#include "gui/core/LuKeyEvent.h"
#include "gui/core/LuMouseEvent.h"
#include "gui/resource/LuImage.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/window/LuFrameWindow.h"

LU_DEFINE_CLASS(LuPushButton, LuWidgetItem, "PBTN")

namespace {

// Undoes the shift of onMouseDown; it sends no click itself.
void shiftBackOnRelease(LuGraphicsItem* item, LuEvent*)
{
    if (auto* button = objectCast<LuPushButton>(item))
        button->shiftContent(0, 0);
}

constexpr int32_t kVirtualKeySpace = 0x20;
// Key data bit of a key message: the key was already down before this message.
constexpr int32_t kPreviouslyDown = 0x40000000;
constexpr double kFocusFrameInset = 2.0;

// Any reason other than the two Tab ones passes false, so a focus frame left from an earlier Tab
// is hidden.
void showFocusOnFocusIn(LuGraphicsItem* item, LuEvent* event)
{
    auto* button = objectCast<LuPushButton>(item);
    auto* focus = objectCast<LuFocusEvent>(event);
    if (button && focus)
        button->setKeyboardFocus(focus->reason == LuGraphicsScene::TabFocusReason
                                 || focus->reason == LuGraphicsScene::BacktabFocusReason);
}

} // namespace

void LuPushButton::onMouseDown(LuGraphicsItem* item, LuEvent*)
{
    auto* button = objectCast<LuPushButton>(item);
    if (!button)
        return;
    // The mouse takes over a press that Space began: its release clicks, Space's does not.
    button->m_spacePressed = false;
    // The content stays shifted until shiftBackOnRelease or pressDropped sets the offset to zero.
    button->shiftContent(button->pressOffset().x, button->pressOffset().y);
}

void LuPushButton::onFocusOut(LuGraphicsItem* item, LuEvent*)
{
    auto* button = objectCast<LuPushButton>(item);
    if (!button)
        return;
    // Space released after the focus has moved on was meant for this button, not the next.
    button->m_spacePressed = false;
    button->setKeyboardFocus(false);
}

void LuPushButton::onKeyDown(LuGraphicsItem* item, LuEvent* event)
{
    auto* button = objectCast<LuPushButton>(item);
    auto* key = objectCast<LuKeyDownEvent>(event);
    // An auto-repeat of a Space that went down before the focus came here is not a press.
    if (!button || !key || key->virtualKey != kVirtualKeySpace || (key->keyData & kPreviouslyDown))
        return;
    // Only the press is noted here; the click waits for onKeyUp. Without focus the flag becomes
    // false, so the release does nothing.
    button->m_spacePressed = button->hasFocus();
}

// Releasing Space on the focused button clicks it, unless the window maps Space to a button
// of its own: its shortcut has acted on this release already.
void LuPushButton::onKeyUp(LuGraphicsItem* item, LuEvent* event)
{
    auto* button = objectCast<LuPushButton>(item);
    auto* key = objectCast<LuKeyUpEvent>(event);
    if (!button || !key || key->virtualKey != kVirtualKeySpace)
        return;
    // The flag is read and cleared before the other checks, so a release refused below cannot
    // leave a press behind for a later one.
    const bool pressedHere = button->m_spacePressed;
    button->m_spacePressed = false;
    if (!pressedHere || key->shiftHeld() || key->controlHeld() || key->altHeld())
        return;
    LuGraphicsScene* scene = item->scene();
    // Focus and enabled state are checked again, since either may have changed between press and
    // release.
    if (!scene || !item->hasFocus() || !item->isEnabled())
        return;
    auto* frame = objectCast<LuFrameWindow>(scene->roleItem(LuGraphicsScene::WindowRole));
    if (frame && frame->shortcutItem(uint16_t(kVirtualKeySpace)))
        return;
    // The click is sent last because its receivers may do anything; neither the item nor the key
    // event is used after it. The event lives on the stack, only for the length of this call.
    key->accept();
    LuMouseClickedEvent clicked;
    clicked.clickedItem = item;
    scene->sendEvent(&clicked);
}

// Sets the background first, then the content item, then the callbacks. Icon, text and focus frame
// are left out until they are needed.
LuPushButton::LuPushButton(LuGraphicsItem* parent, LuGraphicsScene* scene) : LuWidgetItem(parent, scene)
{
    setObjectName(LuString::fromUtf16(L"pushButton"));
    if (LuGraphicsFrameItem* frame = background())
        frame->setMargins(LuMargins(3, 3, 3, 3));
    setStateImage(StateNormal, LuString::fromUtf16(L"lugui:btn_4word_normal.png"));
    setStateImage(StateHover, LuString::fromUtf16(L"lugui:btn_4word_hover.png"));
    setStateImage(StatePressed, LuString::fromUtf16(L"lugui:btn_4word_pushed.png"));
    // The normal picture is set again through setNormalImage because that call also gives the
    // button its size, which setStateImage does not.
    setNormalImage(LuString::fromUtf16(L"lugui:btn_4word_normal.png"));

    m_content = new LuGraphicsItem(this);
    // Filling the button makes the content follow its size, and gives shiftContent four margins to
    // move it with.
    if (m_content)
        m_content->anchors()->setFill(this);
    arrange();

    m_pressOffset = LuPointF(1.0, 1.0);
    if (LuItemEventHandler* handler = eventHandler()) {
        handler->addEventCallback(LuMouseDownEvent::staticClassRecord(), &LuPushButton::onMouseDown);
        handler->addEventCallback(LuMouseUpEvent::staticClassRecord(), &shiftBackOnRelease);
        handler->addEventCallback(LuKeyDownEvent::staticClassRecord(), &LuPushButton::onKeyDown);
        handler->addEventCallback(LuKeyUpEvent::staticClassRecord(), &LuPushButton::onKeyUp);
        handler->addEventCallback(LuFocusInEvent::staticClassRecord(), &showFocusOnFocusIn);
        handler->addEventCallback(LuFocusOutEvent::staticClassRecord(), &LuPushButton::onFocusOut);
    }
}

LuPushButton::~LuPushButton() = default;

void LuPushButton::setStateImage(int state, const LuString& name)
{
    if (LuGraphicsFrameItem* frame = background())
        frame->setImageName(state, name);
}

// The picture is loaded once and used for both the size and the frame. A null image skips the
// resize but is still handed to the frame.
void LuPushButton::setNormalImage(const LuString& name)
{
    const LuImage image(name);
    if (!image.isNull())
        resize(image.size().x, image.size().y);
    if (LuGraphicsFrameItem* frame = background())
        frame->setImage(StateNormal, image);
}

// Shows the icon as well, so one that was hidden appears again with its new picture.
void LuPushButton::setIcon(const LuString& name)
{
    LuGraphicsPixmapItem* item = ensureIcon();
    if (!item)
        return;
    item->setImageName(name);
    item->setVisible(true);
}

void LuPushButton::setText(const LuString& text)
{
    LuGraphicsSimpleTextItem* item = ensureText();
    if (!item)
        return;
    item->setText(text);
    item->setVisible(true);
}

void LuPushButton::setHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
    arrange();
}

// Works on the anchors that arrange() has set: the text hangs from the icon's far edge, so its
// leading margin is the gap between the two and not a distance from the button's edge.
void LuPushButton::setContentMargins(double iconMargin, double textMargin, double trailingMargin)
{
    if (!m_icon || !m_text)
        return;
    if (m_horizontal) {
        m_icon->anchors()->setLeftMargin(iconMargin);
        m_text->anchors()->setLeftMargin(textMargin);
    } else {
        m_icon->anchors()->setTopMargin(iconMargin);
        m_text->anchors()->setTopMargin(textMargin);
    }
    m_text->anchors()->setRightMargin(trailingMargin);
}

void LuPushButton::setTextOnly()
{
    // The pointer is cleared before ensureText(), which may call arrange(); that would otherwise
    // anchor a new text to the deleted icon.
    delete m_icon;
    m_icon = nullptr;
    LuGraphicsSimpleTextItem* item = ensureText();
    if (!item || !m_content)
        return;
    // The anchors from arrange() have to go before the centring. A later setIcon or setHorizontal
    // runs arrange() again and replaces the centring in turn.
    item->resetAnchors();
    item->anchors()->setCenterIn(m_content);
}

// Adds up the margins and sizes along the layout direction; the other dimension is kept. With an
// icon margin of 4, an icon 16 wide, a gap of 6, a text 40 wide and a trailing margin of 4, the
// width becomes 70. setIcon and setText do not call this, so call it again after changing either.
void LuPushButton::adjustSizeToContent()
{
    if (!m_icon || !m_text)
        return;
    LuAnchors* iconAnchors = m_icon->anchors();
    LuAnchors* textAnchors = m_text->anchors();
    if (m_horizontal) {
        setWidth(iconAnchors->leftMargin() + m_icon->width() + textAnchors->leftMargin() + m_text->width()
                 + textAnchors->rightMargin());
    } else {
        setHeight(iconAnchors->topMargin() + m_icon->height() + textAnchors->topMargin() + m_text->height()
                  + textAnchors->bottomMargin());
    }
}

// Opposite margins get opposite signs, so the content moves without being resized: x = 1 gives a
// left margin of 1 and a right margin of -1. The offset counts from the resting place and does not
// add up over calls, so (0, 0) always puts the content back.
void LuPushButton::shiftContent(double x, double y)
{
    if (!m_content)
        return;
    LuAnchors* anchors = m_content->anchors();
    anchors->setLeftMargin(x);
    anchors->setRightMargin(-x);
    anchors->setTopMargin(y);
    anchors->setBottomMargin(-y);
}

void LuPushButton::pressDropped()
{
    shiftContent(0, 0);
}

// The frame is hidden while the button is disabled. m_keyboardFocus is left alone, so the frame
// comes back on enabling if the button still has the focus.
void LuPushButton::enabledStateShown()
{
    updateFocusFrame();
}

// Records only how the focus came; updateFocusFrame checks for itself whether the button has it.
void LuPushButton::setKeyboardFocus(bool keyboard)
{
    m_keyboardFocus = keyboard;
    updateFocusFrame();
}

bool LuPushButton::hasFocusImage() const
{
    LuGraphicsFrameItem* frame = background();
    LuGraphicsMarginsPixmapItem* layer = frame ? frame->layer(StateFocus) : nullptr;
    return layer && !layer->image().isNull();
}

void LuPushButton::updateFocusFrame()
{
    const bool shown = m_keyboardFocus && hasFocus() && isEnabled() && !hasFocusImage();
    // A frame is not built merely to be hidden; one that exists goes on to be hidden below.
    if (!shown && !m_focusFrame)
        return;
    if (LuGraphicsItem* frame = ensureFocusFrame())
        frame->setVisible(shown);
}

// Builds the frame once and keeps it. It is a child of the button and not of m_content, so it
// stays in place while a press shifts the content.
LuGraphicsItem* LuPushButton::ensureFocusFrame()
{
    if (m_focusFrame)
        return m_focusFrame;
    m_focusFrame = new LuGraphicsItem(this);
    if (!m_focusFrame)
        return nullptr;
    m_focusFrame->setObjectName(LuString::fromUtf16(L"focusFrame"));
    m_focusFrame->anchors()->setFill(this);
    m_focusFrame->anchors()->setMargins(kFocusFrameInset);
    // Four one-pixel edges; the corners belong to the top and bottom ones.
    using Line = LuAnchorLine;
    const LuColor ink(0, 0, 0, 255);
    // Edges 0 and 1 are top and bottom, 2 and 3 are left and right. Each is pinned to the frame at
    // both ends and so follows its size; only the thickness is fixed.
    for (int edge = 0; edge < 4; ++edge) {
        auto* line = new LuGraphicsRectItem(m_focusFrame, nullptr, ink);
        if (!line)
            continue;
        LuAnchors* a = line->anchors();
        const bool horizontal = edge < 2;
        if (horizontal) {
            a->setLeft(Line(m_focusFrame, Line::Left));
            a->setRight(Line(m_focusFrame, Line::Right));
            a->setAnchor(edge == 0 ? Line::Top : Line::Bottom, Line(m_focusFrame, edge == 0 ? Line::Top : Line::Bottom));
            line->setHeight(1);
        } else {
            a->setTop(Line(m_focusFrame, Line::Top));
            a->setBottom(Line(m_focusFrame, Line::Bottom));
            a->setAnchor(edge == 2 ? Line::Left : Line::Right, Line(m_focusFrame, edge == 2 ? Line::Left : Line::Right));
            line->setWidth(1);
        }
    }
    return m_focusFrame;
}

LuGraphicsPixmapItem* LuPushButton::ensureIcon()
{
    if (m_icon || !m_content)
        return m_icon;
    m_icon = new LuGraphicsPixmapItem(m_content);
    if (!m_icon)
        return nullptr;
    m_icon->setObjectName(LuString::fromUtf16(L"icon"));
    // A text made earlier is anchored to the content's edge, so it must be arranged again to
    // follow the new icon.
    arrange();
    return m_icon;
}

LuGraphicsSimpleTextItem* LuPushButton::ensureText()
{
    if (m_text || !m_content)
        return m_text;
    m_text = new LuGraphicsSimpleTextItem(m_content);
    if (!m_text)
        return nullptr;
    m_text->setObjectName(LuString::fromUtf16(L"text"));
    arrange();
    return m_text;
}

// Anchors icon and text from scratch for the current direction. Resetting first matters when the
// direction changes: a left anchor from the side-by-side layout would otherwise remain beside the
// stacked one's horizontal centre.
void LuPushButton::arrange()
{
    if (!m_content)
        return;
    using Line = LuAnchorLine;
    if (m_icon) {
        m_icon->resetAnchors();
        LuAnchors* a = m_icon->anchors();
        if (m_horizontal) {
            a->setLeft(Line(m_content, Line::Left));
            a->setVerticalCenter(Line(m_content, Line::VCenter));
        } else {
            a->setTop(Line(m_content, Line::Top));
            a->setHorizontalCenter(Line(m_content, Line::HCenter));
        }
    }
    if (m_text) {
        m_text->resetAnchors();
        LuAnchors* a = m_text->anchors();
        if (m_horizontal) {
            // Without an icon the text starts at the content's own edge.
            a->setLeft(m_icon ? Line(m_icon, Line::Right) : Line(m_content, Line::Left));
            a->setVerticalCenter(Line(m_content, Line::VCenter));
        } else {
            a->setTop(m_icon ? Line(m_icon, Line::Bottom) : Line(m_content, Line::Top));
            a->setHorizontalCenter(Line(m_content, Line::HCenter));
        }
    }
}
