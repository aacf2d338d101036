/*
 * Shows the progress of an uninstall and lets the user close the window only when the cleaner's
 * run is over. The constructor builds the items, connects the handlers and starts a timer that
 * moves the bar between progress messages. Messages about the run arrive in onWindowEvent, which
 * leads from Working to Finished or to NotCompleted. Both outcomes go through showClosable, which
 * enables the buttons. The buttons' disabled state and onSysCommand together keep the window open
 * until then, so a change to one has to consider the other.
 */
#include "app/TavoMainWindow.h"

#include "app/TavoProgressValues.h"
#include "app/TavoUninstallUI.h"
#include "base/SetupLog.h"
#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuEvents.h"
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuImage.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/widgets/LuPushButton.h"

LU_DEFINE_CLASS(TavoMainWindow, LuFrameWindow, "TAVO")

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

const LuColor kWhite(255, 255, 255, 255);
const LuColor kStatusColor(58, 68, 74, 255);

} // namespace

TavoMainWindow::TavoMainWindow() : LuFrameWindow(nullptr)
{
    LuFont::setDefaultPointSize(12);
    registerAppPack();
    setTitle(text(L"Sorvel \u5378\u8f7d"));
    LuGraphicsItem::setObjectName(text(L"UninstMainWindow"));
    // The image names below start with "uninstall:", so the prefix is assigned before the first of
    // them is used.
    LuAssignLib::instance()->setAssign(text(L"uninstall"), text(L"dll:///res"));
    setGeometry(0, 0, Width, Height);
    setWindowDragMode(DragWindow);
    setAttribute(Resizable, false);

    m_background = new LuGraphicsPixmapItem(this);
    if (!m_background)
        return;
    // The background covers the whole window, so the margins of the items anchored to it count
    // from the window's edges.
    m_background->anchors()->setFill(this);
    m_background->setAccessibleName(title());
    m_background->setImage(LuImage(text(L"uninstall:background.png")));
    setBackgroundColor(kWhite);

    auto* product = new LuGraphicsPixmapItem(m_background);
    if (product) {
        product->setImageName(text(L"uninstall:install_normal.png"));
        product->setAccessibleName(text(L"Velora"));
        product->anchors()->setLeft(LuAnchorLine(m_background, LuAnchorLine::Left));
        product->anchors()->setLeftMargin(150);
        product->anchors()->setTop(LuAnchorLine(m_background, LuAnchorLine::Top));
        product->anchors()->setTopMargin(100);
    }

    auto* title = new LuGraphicsPixmapItem(m_background);
    if (title) {
        title->setImageName(text(L"uninstall:title.png"));
        // The local variable title hides the method of that name from here on, hence the qualified
        // calls in the rest of the constructor.
        title->setAccessibleName(LuFrameWindow::title());
        title->anchors()->setLeft(LuAnchorLine(m_background, LuAnchorLine::Left));
        title->anchors()->setLeftMargin(10);
        title->anchors()->setTop(LuAnchorLine(m_background, LuAnchorLine::Top));
        title->anchors()->setTopMargin(10);
    }

    m_closeButton = new LuPushButton(m_background);
    if (m_closeButton) {
        m_closeButton->setNormalImage(text(L"uninstall:close_normal.png"));
        m_closeButton->setStateImage(StateHover, text(L"uninstall:close_hover.png"));
        m_closeButton->setStateImage(StatePressed, text(L"uninstall:close_down.png"));
        m_closeButton->setStateImage(StateDisabled, text(L"uninstall:close_disable.png"));
        m_closeButton->setObjectName(text(L"closeButton"));
        m_closeButton->setAccessibleName(text(L"\u5173\u95ed"));
        // Stays disabled until showClosable, because onCloseClicked itself does not check the
        // state.
        m_closeButton->setEnabled(false);
        m_closeButton->anchors()->setRight(LuAnchorLine(m_background, LuAnchorLine::Right));
        m_closeButton->anchors()->setRightMargin(8);
        // The close button is centred on the height of the title image, so moving the title or
        // changing its size moves the button along.
        if (title)
            m_closeButton->anchors()->setVerticalCenter(LuAnchorLine(title, LuAnchorLine::VCenter));
        m_closeButton->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), this,
                                               &TavoMainWindow::onCloseClicked);
    }

    m_statusText = new LuGraphicsSimpleTextItem(m_background);
    if (m_statusText) {
        m_statusText->setText(text(L"\u6b63\u5728\u5378\u8f7dVelora"));
        m_statusText->setPointSize(16);
        m_statusText->setColor(kStatusColor);
        m_statusText->anchors()->setLeft(LuAnchorLine(m_background, LuAnchorLine::Left));
        m_statusText->anchors()->setLeftMargin(170);
        m_statusText->anchors()->setTop(LuAnchorLine(m_background, LuAnchorLine::Top));
        m_statusText->anchors()->setTopMargin(205);
    }

    m_progressBar = new LuProgressBar(m_background);
    if (m_progressBar) {
        // Only the height of 2 is meant to last: with both sides anchored below, the margins of 76
        // leave the window's width less 152.
        m_progressBar->setSize(LuPointF(m_progressBar->rect().width, 2));
        m_progressBar->setChunkMargins(2, 0, 2, 0);
        m_progressBar->background()->setImageName(StateNormal, text(L"uninstall:progressbar_bk.png"));
        m_progressBar->setChunkImage(text(L"uninstall:progressbar.png"));
        m_progressBar->anchors()->setLeft(LuAnchorLine(m_background, LuAnchorLine::Left));
        m_progressBar->anchors()->setLeftMargin(76);
        m_progressBar->anchors()->setRight(LuAnchorLine(m_background, LuAnchorLine::Right));
        m_progressBar->anchors()->setRightMargin(76);
        m_progressBar->anchors()->setBottom(LuAnchorLine(m_background, LuAnchorLine::Bottom));
        m_progressBar->anchors()->setBottomMargin(56);
        m_progressBar->setFlag(ItemAcceptsHoverEvents, false);
        m_progressBar->setFlag(ItemIsFocusable, false);
        // Takes the left button out of the accepted ones and keeps the others; with hover and
        // focus off as well, the bar only displays a value.
        m_progressBar->setAcceptedMouseButtons(m_progressBar->acceptedMouseButtons() & ~uint32_t(LuMouseEvent::LeftButton));
        m_progressBar->setWindowDragMode(DragWindow);
        m_progressBar->setObjectName(text(L"progressBar"));
        m_progressBar->setAccessibleName(LuFrameWindow::title());
    }

    m_sureButton = new LuPushButton(m_background);
    if (m_sureButton) {
        m_sureButton->setTextOnly();
        m_sureButton->setText(text(L"\u786e\u5b9a"));
        m_sureButton->setNormalImage(text(L"uninstall:button_normal.png"));
        m_sureButton->setStateImage(StateFocus, text(L"uninstall:button_hover.png"));
        m_sureButton->setStateImage(StateHover, text(L"uninstall:button_hover.png"));
        m_sureButton->setStateImage(StatePressed, text(L"uninstall:button_click.png"));
        m_sureButton->setStateImage(StateDisabled, text(L"uninstall:button_disable.png"));
        m_sureButton->anchors()->setLeft(LuAnchorLine(m_background, LuAnchorLine::Left));
        m_sureButton->anchors()->setLeftMargin(210);
        m_sureButton->anchors()->setBottom(LuAnchorLine(m_background, LuAnchorLine::Bottom));
        m_sureButton->anchors()->setBottomMargin(44);
        m_sureButton->setEnabled(false);
        // Shares its handler with the close button, so both close the window in the same way.
        m_sureButton->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), this,
                                              &TavoMainWindow::onCloseClicked);
        m_sureButton->setObjectName(text(L"sureButton"));
        m_sureButton->setSize(LuPointF(90, 30));
        m_sureButton->background()->setMargins(LuMargins(15, 0, 15, 0));
        // Hidden as well as disabled, because it lies across the bar: the button covers 44 to 74
        // above the bottom edge, the bar 56 to 58.
        m_sureButton->setVisible(false);
        if (LuGraphicsSimpleTextItem* label = m_sureButton->textItem())
            label->setColor(kWhite);
    }

    eventSignals()->connect(LuWindowEvent::staticClassRecord(), this, &TavoMainWindow::onWindowEvent);
    eventSignals()->connect(LuResizeEvent::staticClassRecord(), this, &TavoMainWindow::onResize);
    eventSignals()->connect(LuWinSysCommandEvent::staticClassRecord(), this, &TavoMainWindow::onSysCommand);

    // Enter, Escape and Space close the finished window; the sure button is disabled before.
    addShortcut(VK_RETURN, m_sureButton);
    addShortcut(VK_ESCAPE, m_sureButton);
    addShortcut(VK_SPACE, m_sureButton);
    // The layers a reader passes on the way up from the window read as the window too.
    for (LuGraphicsItem* layer : {popupLayer(), fullContentLayer(), contentContainer()}) {
        if (layer)
            layer->setAccessibleName(LuFrameWindow::title());
    }

    // Connected and started last, when the bar that the ticks move has been created.
    m_timer.timeout.connect(this, &TavoMainWindow::onTick);
    m_timer.start(TickMs);
}

TavoMainWindow::~TavoMainWindow()
{
    // No tick should reach the window while its parts are being destroyed. The timer may already
    // have been stopped by showClosable.
    m_timer.stop();
}

void TavoMainWindow::onTick()
{
    // Adds a fixed step whatever the cleaner has done, so the bar shows movement and not an exact
    // share of the work.
    if (m_progressBar)
        m_progressBar->setValue(m_progressBar->value() + TickStep);
}

void TavoMainWindow::onWindowEvent(LuGraphicsItem*, LuEvent* event)
{
    auto* message = objectCast<LuWindowEvent>(event);
    if (!message)
        return;
    switch (message->message) {
    case WM_TAVO_PROGRESS: {
        double value = 0;
        // Only a value the bridge posted is read; the message owns it from here.
        if (!TavoProgressValues::instance().take(LPARAM(message->lParam), &value))
            return;
        // The bar never moves back here, since ticks may have carried it past the reported value:
        // at 30, a message with 25 leaves 30 and one with 40 sets 40.
        if (m_progressBar)
            m_progressBar->setValue(value > m_progressBar->value() ? value : m_progressBar->value());
        return;
    }
    case WM_TAVO_FINISHED:
        // A run that has ended without finishing cannot finish later.
        if (m_state != NotCompleted)
            finish(message->wParam != 0);
        return;
    case WM_TAVO_CLEAN_ENDED:
        endWithoutFinish();
        return;
    default:
        return;
    }
}

void TavoMainWindow::finish(bool folderLeft)
{
    logPrint(L"Clean finish, stop timer.");
    // The state changes before the buttons are enabled. The cleaner reports the end of its run
    // after a finished one too, and endWithoutFinish then finds Finished and leaves the result on
    // screen.
    m_state = Finished;
    // A folder still on disk (a file in use or read-only) is not a success.
    showClosable(folderLeft ? L"Velora\u5df2\u5378\u8f7d\uff0c\u90e8\u5206\u6587\u4ef6\u672a\u80fd\u5220\u9664"
                            : L"\u5df2\u6210\u529f\u5378\u8f7dVelora");
}

void TavoMainWindow::endWithoutFinish()
{
    // The cleaner's run is over. Without its finished message first, the window would stay
    // busy with both buttons disabled and nothing could close it.
    if (m_state != Working)
        return;
    // The cleaner's execute returns without reporting a finish when it refuses the folder or has
    // no path, so such a run is shown as not completed.
    logPrint(L"TavoMainWindow::onWindowEvent, clean ended without finishing.");
    m_state = NotCompleted;
    showClosable(L"\u5378\u8f7d\u672a\u5b8c\u6210");
}

// The common last step of both outcomes. Callers set m_state first, since onSysCommand goes by the
// state and the buttons by their enabled flag, and the two must agree.
void TavoMainWindow::showClosable(const wchar_t* status)
{
    if (m_statusText)
        m_statusText->setText(text(status));
    // Stopped before the bar gets its final value, as no further movement is wanted once the
    // outcome is known.
    m_timer.stop();
    if (m_progressBar) {
        m_progressBar->setValue(m_progressBar->maximum());
        // The bar makes room for the sure button, which appears in the same place.
        m_progressBar->setVisible(false);
    }
    if (m_closeButton)
        m_closeButton->setEnabled(true);
    if (m_sureButton) {
        // Enabling the button also brings the three keyboard shortcuts to life, since they are
        // bound to it.
        m_sureButton->setEnabled(true);
        m_sureButton->setVisible(true);
    }
    repaintNow();
}

// Puts the window back to its fixed size when something else has changed it; the margins in the
// constructor are chosen for that size.
void TavoMainWindow::onResize(LuGraphicsItem*, LuEvent*)
{
    // Only a changed size: the resize below raises this event again.
    if (geometry().width() != Width || geometry().height() != Height)
        resize(Width, Height);
}

void TavoMainWindow::onCloseClicked(LuGraphicsItem*, LuEvent*)
{
    // Closes without asking for the state and relies on both buttons being disabled while the
    // cleaner works. A new caller would have to check m_state itself.
    close();
}

void TavoMainWindow::onSysCommand(LuGraphicsItem*, LuEvent* event)
{
    // The system menu's and the taskbar's Close would end the process while the cleaner still
    // deletes, leaving nothing on screen; the working window is closed by nothing, as its buttons.
    auto* command = objectCast<LuWinSysCommandEvent>(event);
    // The system uses the low four bits of wParam itself, so they are masked off before comparing:
    // 0xF063 becomes 0xF060, which is SC_CLOSE. Other commands, such as minimising, pass through,
    // and so does Close once the state has left Working.
    if (!command || m_state != Working || (command->wParam & 0xFFF0) != SC_CLOSE)
        return;
    // A result of 0 reports the command as processed, and accepting the event marks it as handled
    // here.
    command->result = 0;
    command->accept();
}
