/*
 * Builds the confirmation window in code and switches it between two stacked pages. A click on OK
 * hides the window and calls the listener; the answer comes back as a window message that either
 * shows the second page for a retry or closes the window. The checking flag spans that round trip,
 * so one check is asked for at a time. The constructor must create the pages in a fixed order,
 * because setState() finds them by their position among the content item's children.
 */
#include "app/TavoPromptWindow.h"

#include "app/TavoPromptListener.h"
#include "app/TavoUninstallUI.h"
#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuEvents.h"
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuPushButton.h"

LU_DEFINE_CLASS(TavoPromptWindow, LuFrameWindow, "TAVO")

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

const LuColor kWhite(255, 255, 255, 255);
const LuColor kCaptionColor(58, 68, 74, 255);
const LuColor kGrey(144, 146, 165, 255);

// Pins only the left and top edges, so the item keeps its own width and height. The margins are
// offsets from the target's corner, not from the window's.
void anchorLeftTop(LuGraphicsItem* item, LuGraphicsItem* target, double left, double top)
{
    item->anchors()->setLeft(LuAnchorLine(target, LuAnchorLine::Left));
    item->anchors()->setLeftMargin(left);
    item->anchors()->setTop(LuAnchorLine(target, LuAnchorLine::Top));
    item->anchors()->setTopMargin(top);
}

// A text-only button on a nine-part picture, 90 x 30.
void makeTextButton(LuPushButton* button, const wchar_t* label, const LuColor& color, const wchar_t* normal,
                    const wchar_t* hover, const wchar_t* pressed, const wchar_t* name)
{
    button->setTextOnly();
    button->setText(text(label));
    // The label's colour belongs to the inner text item, which is null-checked because the button
    // may not have one.
    if (LuGraphicsSimpleTextItem* item = button->textItem())
        item->setColor(color);
    button->setNormalImage(text(normal));
    button->setStateImage(LuWidgetItem::StateHover, text(hover));
    button->setStateImage(LuWidgetItem::StatePressed, text(pressed));
    // With 15 kept at each side of the 90 wide button, the 60 between them is the part of the
    // picture that stretches.
    button->background()->setMargins(LuMargins(15, 0, 15, 0));
    button->setObjectName(text(name));
    button->setSize(LuPointF(90, 30));
}

} // namespace

TavoPromptWindow::TavoPromptWindow() : LuFrameWindow(nullptr)
{
    LuFont::setDefaultPointSize(12);
    registerAppPack();
    setIcon(101);
    setTitle(text(L"SORVEL \u5378\u8f7d"));
    LuGraphicsItem::setObjectName(text(L"UninstPromptWindow"));
    // Sets up the "uninstall:" prefix that the picture names below rely on, so it has to come
    // before the first button is given its images.
    LuAssignLib::instance()->setAssign(text(L"uninstall"), text(L"dll:///res"));
    setGeometry(0, 0, Width, Height);
    setWindowDragMode(DragWindow);
    setAttribute(Resizable, false);
    setBackgroundColor(kWhite);

    auto* caption = new LuGraphicsSimpleTextItem(this);
    if (caption) {
        caption->setText(text(L"Velora"));
        caption->setColor(kCaptionColor);
        anchorLeftTop(caption, this, 8, 8);
    }

    auto* closeButton = new LuPushButton(this);
    if (closeButton) {
        closeButton->setNormalImage(text(L"uninstall:close_normal.png"));
        closeButton->setStateImage(StateHover, text(L"uninstall:close_hover.png"));
        closeButton->setStateImage(StatePressed, text(L"uninstall:close_down.png"));
        closeButton->setObjectName(text(L"closeButton"));
        closeButton->setAccessibleName(text(L"\u5173\u95ed"));
        closeButton->anchors()->setRight(LuAnchorLine(this, LuAnchorLine::Right));
        closeButton->anchors()->setRightMargin(8);
        // The button has no top anchor of its own; it takes its height from the caption's centre
        // line, so moving the caption moves the button with it.
        if (caption)
            closeButton->anchors()->setVerticalCenter(LuAnchorLine(caption, LuAnchorLine::VCenter));
        // The corner button and Cancel share this handler, so both ways of leaving the prompt
        // behave alike.
        closeButton->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), this,
                                             &TavoPromptWindow::onCloseClicked);
    }

    // Holds both pages and covers the window from 24 below the top edge down to the bottom, across
    // the full width.
    m_content = new LuGraphicsItem(this);
    if (m_content) {
        m_content->setAccessibleName(title());
        m_content->anchors()->setTop(LuAnchorLine(this, LuAnchorLine::Top));
        m_content->anchors()->setTopMargin(24);
        m_content->anchors()->setLeft(LuAnchorLine(this, LuAnchorLine::Left));
        m_content->anchors()->setRight(LuAnchorLine(this, LuAnchorLine::Right));
        m_content->anchors()->setBottom(LuAnchorLine(this, LuAnchorLine::Bottom));

        // Must stay the first child of m_content: setState() takes child 0 as the confirm page.
        // Anything added to m_content ahead of it would shift the positions and toggle the wrong
        // item.
        auto* confirmPage = new LuGraphicsPixmapItem(m_content);
        if (confirmPage) {
            confirmPage->anchors()->setFill(m_content);
            confirmPage->setAccessibleName(title());
            auto* label = new LuGraphicsSimpleTextItem(confirmPage);
            if (label) {
                label->setText(text(L"\u786e\u5b9a\u5378\u8f7dVelora\u5417\uff1f"));
                label->setPointSize(14);
                label->setColor(kGrey);
                label->setObjectName(text(L"uninstallLabel"));
                anchorLeftTop(label, confirmPage, 76, 60);
            }
        }
        // The second child, index 1 in setState(). It fills the same area as the confirm page, so
        // just one of the two may be visible at a time.
        auto* runningPage = new LuGraphicsPixmapItem(m_content);
        if (runningPage) {
            runningPage->anchors()->setFill(m_content);
            runningPage->setAccessibleName(title());
            auto* label = new LuGraphicsSimpleTextItem(runningPage);
            if (label) {
                label->setText(text(L"\u68c0\u6d4b\u5230Velora\u6b63\u5728\u8fd0\u884c\uff0c\u5378\u8f7d\n\u65e0\u6cd5\u7ee7\u7eed\uff01"));
                label->setPointSize(14);
                label->setObjectName(text(L"retryLabel"));
                anchorLeftTop(label, runningPage, 53, 30);
            }
        }
    }

    auto* cancelButton = new LuPushButton(this);
    if (cancelButton) {
        makeTextButton(cancelButton, L"\u53d6\u6d88", kGrey, L"uninstall:cancel_normal.png",
                       L"uninstall:cancel_hover.png", L"uninstall:cancel_down.png", L"cancelButton");
        // Worked out from the right edge of a 356 wide window: the margin of 70 puts the button's
        // right side at 286 and, being 90 wide, its left side at 196.
        cancelButton->anchors()->setRight(LuAnchorLine(this, LuAnchorLine::Right));
        cancelButton->anchors()->setRightMargin(70);
        cancelButton->anchors()->setBottom(LuAnchorLine(this, LuAnchorLine::Bottom));
        cancelButton->anchors()->setBottomMargin(20);
        cancelButton->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), this,
                                              &TavoPromptWindow::onCloseClicked);
    }

    m_okButton = new LuPushButton(this);
    if (m_okButton) {
        makeTextButton(m_okButton, L"\u786e\u5b9a", kWhite, L"uninstall:button_normal.png",
                       L"uninstall:button_hover.png", L"uninstall:button_click.png", L"okButton");
        // OK hangs on Cancel's left side with a gap of 20: Cancel begins at 196, so OK ends at 176
        // and begins at 86. Moving Cancel therefore moves both buttons.
        if (cancelButton) {
            m_okButton->anchors()->setRight(LuAnchorLine(cancelButton, LuAnchorLine::Left));
            m_okButton->anchors()->setVerticalCenter(LuAnchorLine(cancelButton, LuAnchorLine::VCenter));
        }
        m_okButton->anchors()->setRightMargin(20);
        m_okButton->anchors()->setBottomMargin(20);
        m_okButton->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), this,
                                            &TavoPromptWindow::onOkClicked);
    }

    // Runs only after both pages and the OK button exist, since setState() works on them; it hides
    // the second page, which would otherwise lie over the first.
    setState(ConfirmPage);

    // Keys: Enter is OK (Retry on the running page), Escape is Cancel.
    addShortcut(VK_RETURN, m_okButton);
    addShortcut(VK_ESCAPE, cancelButton);
    // Tab and Shift+Tab move between the three buttons; Space presses the focused one.
    for (LuPushButton* button : {closeButton, cancelButton, m_okButton}) {
        if (button)
            button->setFocusPolicy(uint8_t(TabFocus | ClickFocus));
    }
    // The layers a reader passes on the way up from the window read as the window too.
    for (LuGraphicsItem* layer : {popupLayer(), fullContentLayer(), contentContainer()}) {
        if (layer)
            layer->setAccessibleName(title());
    }

    // Messages posted to this window by the check arrive through the window event, so this
    // connection is what lets the prompt come back or close after OK.
    eventSignals()->connect(LuWindowEvent::staticClassRecord(), this, &TavoPromptWindow::onWindowEvent);
    eventSignals()->connect(LuResizeEvent::staticClassRecord(), this, &TavoPromptWindow::onResize);
}

// Records the state first, then adjusts the button label and the page visibility. Null checks on
// the button and the content let it run on a partly built window.
void TavoPromptWindow::setState(int32_t state)
{
    m_state = state;
    if (state == RunningPage) {
        setGeometry(0, 0, Width, RunningPageHeight);
        if (m_okButton)
            m_okButton->setText(text(L"\u91cd\u8bd5"));
    }
    // An unknown value is still stored in m_state, but the visible page stays as it was.
    if ((state != ConfirmPage && state != RunningPage) || !m_content)
        return;
    // Pages are found by creation order, 0 for confirm and 1 for running. The size checks cover a
    // page that was not created.
    const std::vector<LuGraphicsItem*>& pages = m_content->childItems();
    if (pages.size() > 0)
        pages[0]->setVisible(state == ConfirmPage);
    if (pages.size() > 1)
        pages[1]->setVisible(state == RunningPage);
}

void TavoPromptWindow::onOkClicked(LuGraphicsItem*, LuEvent*)
{
    // A second click queued before the window went away would start a second check.
    if (m_checking)
        return;
    // Set before the listener is called and cleared only by WM_TAVO_RUNNING, so further clicks are
    // ignored until the check has reported back.
    m_checking = true;
    // Only hidden, not closed: the window must survive to receive the answer, and onWindowEvent()
    // shows it again if the product is running.
    hide();
    if (m_listener)
        m_listener->onConfirm();
}

// Closes without calling the listener, so cancelling never starts a check.
void TavoPromptWindow::onCloseClicked(LuGraphicsItem*, LuEvent*)
{
    close();
}

void TavoPromptWindow::onWindowEvent(LuGraphicsItem*, LuEvent* event)
{
    // The cast gives null for an event of another type, which is then ignored.
    auto* message = objectCast<LuWindowEvent>(event);
    if (!message)
        return;
    if (message->message == WM_TAVO_RUNNING) {
        // Cleared before the window is shown again; if it stayed set, onOkClicked() would return
        // at once and Retry would do nothing.
        m_checking = false;
        setState(RunningPage);
        show(SW_SHOWNORMAL);
    } else if (message->message == WM_TAVO_CLOSE_PROMPT) {
        close();
    }
}

void TavoPromptWindow::onResize(LuGraphicsItem*, LuEvent*)
{
    // Only a changed size: the resize below raises this event again.
    if (geometry().width() != Width || geometry().height() != Height)
        resize(Width, Height);
}
