/*
 * Builds the caption strip and ties it to a frame window. The constructor makes the icon and
 * caption; setWindow, reached from the constructor or from a change of parent, makes the buttons,
 * takes the title and anchors the bar to the window. The buttons share one click callback, which
 * climbs from the button to its bar, gets the window from there and picks the command by the
 * button's object name.
 */
#include "gui/widgets/LuTitleBar.h"

#include "gui/core/LuMouseEvent.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuRowPositioner.h"
#include "gui/widgets/LuImageWidget.h"
#include "gui/widgets/LuLabel.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/window/LuFrameWindow.h"

#include <windows.h>

#include <string>

LU_DEFINE_CLASS(LuTitleBar, LuWidgetItem, "TEAR")

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// One callback for the four buttons: button -> button list -> bar.
void onButtonClicked(LuGraphicsItem* button, LuEvent* event)
{
    LuGraphicsItem* list = button->parentItem();
    // The climb relies on the nesting that setWindow builds: button in row, row in bar. With any
    // other parent chain no bar is found and the click stays unaccepted.
    auto* bar = objectCast<LuTitleBar>(list ? list->parentItem() : nullptr);
    LuFrameWindow* window = bar ? bar->window() : nullptr;
    // A window that was never shown (or is gone) is not brought up by its own title bar.
    if (!window || !window->nativeHandle())
        return;
    event->accept();
    const LuString& name = button->objectName();
    if (name == text(L"closed")) {
        // Button, bar and event are not touched after this call, so the branch does not depend on
        // what closing destroys.
        window->close();
    } else if (name == text(L"maximum")) {
        window->show(SW_MAXIMIZE);
        // The bar offers the way back in the same place.
        if (bar->restoreButton() && bar->maximizeButton()) {
            bar->maximizeButton()->setVisible(false);
            bar->restoreButton()->setVisible(true);
        }
    } else if (name == text(L"minimum")) {
        window->show(SW_SHOWMINIMIZED);
    } else if (name == text(L"restore")) {
        window->show(SW_RESTORE);
        if (bar->restoreButton() && bar->maximizeButton()) {
            bar->restoreButton()->setVisible(false);
            bar->maximizeButton()->setVisible(true);
        }
    }
}

} // namespace

LuTitleBar::LuTitleBar(LuFrameWindow* window) : LuWidgetItem(window)
{
    setHeight(kHeight);
    // Takes back input settings of the LuWidgetItem constructor, which switches on focus, hover
    // and event stopping and accepts the left button.
    setFlag(ItemIsMovable | ItemIsFocusable | ItemAcceptsHoverEvents | ItemStopsEventPropagation, false);
    setAcceptedMouseButtons(0);
    setWindowDragMode(DragWindow);
    setObjectName(text(L"titlebar"));

    m_icon = new LuImageWidget(this);
    if (m_icon) {
        m_icon->setObjectName(text(L"icon"));
        LuAnchors* a = m_icon->anchors();
        a->setLeftMargin(3);
        a->setLeft(LuAnchorLine(this, LuAnchorLine::Left));
        a->setVerticalCenter(LuAnchorLine(this, LuAnchorLine::VCenter));
        m_icon->setWindowDragMode(DragWindow);
        m_icon->setImage(text(L"lugui:head.png"));
    }

    m_caption = new LuLabel(this);
    if (m_caption) {
        m_caption->setObjectName(text(L"caption"));
        if (LuGraphicsSimpleTextItem* item = m_caption->textItem())
            item->setPointSize(18);
        LuAnchors* a = m_caption->anchors();
        a->setLeftMargin(2);
        // Without an icon the caption gets no left anchor, only the vertical one.
        if (m_icon)
            a->setLeft(LuAnchorLine(m_icon, LuAnchorLine::Right));
        a->setVerticalCenter(LuAnchorLine(this, LuAnchorLine::VCenter));
        m_caption->setWindowDragMode(DragWindow);
    }

    // A virtual call made while the base class is constructed cannot reach this class's
    // itemChanged, so the window given as parent is attached here.
    if (window)
        setWindow(window);
}

LuTitleBar::~LuTitleBar() = default;

LuFrameWindow* LuTitleBar::window() const
{
    return m_window.as<LuFrameWindow>();
}

// Setting the same window again changes nothing, so the buttons are not rebuilt and the title is
// not read again. A null window only clears the reference: buttons, caption text and anchors stay
// as they are.
void LuTitleBar::setWindow(LuFrameWindow* window)
{
    if (window == this->window())
        return;
    if (window) {
        // The old buttons are children of this row, so their pointers are reset with it. The new
        // row must exist before makeButton runs, which uses it as the parent.
        delete m_buttonList;
        m_buttonList = nullptr;
        m_closeButton = m_maximizeButton = m_minimizeButton = m_restoreButton = nullptr;
        m_buttonList = new LuRowPositioner(this);
        if (m_buttonList) {
            m_buttonList->setObjectName(text(L"buttonList"));
            LuAnchors* a = m_buttonList->anchors();
            a->setTopMargin(1);
            a->setRight(LuAnchorLine(this, LuAnchorLine::Right));
            a->setTop(LuAnchorLine(this, LuAnchorLine::Top));
            // The attribute is read only while attaching; a later change of it does not add or
            // remove buttons.
            if (window->testAttribute(LuFrameWindow::Resizable)) {
                m_minimizeButton = makeButton(L"minimum", L"min");
                m_restoreButton = makeButton(L"restore", L"restore");
                if (m_restoreButton)
                    m_restoreButton->setVisible(false);
                m_maximizeButton = makeButton(L"maximum", L"max");
            }
            m_closeButton = makeButton(L"closed", L"close");
        }
        if (m_caption)
            m_caption->setText(window->title());
        LuAnchors* a = anchors();
        a->setLeft(LuAnchorLine(window, LuAnchorLine::Left));
        a->setRight(LuAnchorLine(window, LuAnchorLine::Right));
        a->setTop(LuAnchorLine(window, LuAnchorLine::Top));
    }
    m_window = window;
}

// The name must be one that onButtonClicked compares against, or the click is accepted and does
// nothing. The image is a stem: "max" gives lugui:max_normal.png, lugui:max_hover.png and
// lugui:max_down.png.
LuPushButton* LuTitleBar::makeButton(const wchar_t* name, const wchar_t* image)
{
    auto* button = new LuPushButton(m_buttonList);
    if (!button)
        return nullptr;
    const std::wstring base = std::wstring(L"lugui:") + image;
    button->setObjectName(text(name));
    button->setNormalImage(text((base + L"_normal.png").c_str()));
    button->setStateImage(StateHover, text((base + L"_hover.png").c_str()));
    button->setStateImage(StatePressed, text((base + L"_down.png").c_str()));
    if (LuItemEventHandler* handler = button->eventHandler())
        handler->addEventCallback(LuMouseClickedEvent::staticClassRecord(), &onButtonClicked);
    return button;
}

void LuTitleBar::itemChanged(int change, const LuVariant& newValue, const LuVariant& oldValue)
{
    if (change == ItemParentChange) {
        // Only a frame window as the new parent has an effect here; with another parent or none,
        // the bar keeps its former window.
        if (auto* frame = objectCast<LuFrameWindow>(newValue.itemValue()))
            setWindow(frame);
    }
    LuWidgetItem::itemChanged(change, newValue, oldValue);
}
