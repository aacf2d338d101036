/*
 * Implements a top-level window as a widget inside its own scene and view. The constructor builds
 * the layer tree and registers static callbacks on the view's handler; these find their frame
 * again through the scene's window role. Title, icon and geometry are kept in members, so they can
 * be set before a native window exists, and are handed to it when it is shown. Resize and move
 * events write the real geometry back. Closing destroys the native window, and its final message
 * decides whether the frame deletes itself.
 */
#include "gui/window/LuFrameWindow.h"

#include "gui/core/LuEvents.h"
#include "gui/core/LuItemEventHandler.h"
#include "gui/scene/LuAnchors.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuDefaultViewEventHandler.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/scene/LuRegion.h"
#include "gui/window/LuCursor.h"
#include "gui/window/LuWindow.h"

LU_DEFINE_CLASS(LuFrameWindow, LuWidgetItem, "FWOW")

namespace {

constexpr int32_t kHitClient = HTCLIENT;
constexpr int32_t kHitCaption = HTCAPTION;
// Key data bit of a key message: the key was already down before this message.
constexpr int32_t kPreviouslyDown = 0x40000000;
// Taken off windows that are not Resizable: the first gives the sizing border, the second the
// maximise button.
constexpr uint32_t kNoSizingStyles = WS_THICKFRAME | WS_MAXIMIZEBOX; // 0x00050000
const LuColor kBackgroundColor(143, 201, 151, 245);
const LuMargins kNineGridMargins(12, 12, 12, 12);

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Inclusive on every edge, as the hit-test areas are given; an empty extent holds nothing.
bool inArea(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

} // namespace

LuFrameWindow::LuFrameWindow(LuObject* parent)
    : LuWidgetItem(nullptr, nullptr), LuObject(parent), m_title(text(L"Quillo Engine"))
{
    // The scene comes first: the view is made on it and buildLayers puts its root layer into it.
    m_scene = new LuGraphicsScene(this);
    if (!m_scene)
        return;
    m_scene->setFlag(LuGraphicsScene::OwnsItems);
    m_scene->setEventHandler(new LuDefaultSceneEventHandler);

    m_view = new LuGraphicsView(m_scene, this);
    if (m_view) {
        auto* handler = new LuDefaultViewEventHandler;
        m_view->setEventHandler(handler);
        if (handler) {
            handler->addEventCallback(LuResizeEvent::staticClassRecord(), &LuFrameWindow::onResize);
            handler->addEventCallback(LuMoveEvent::staticClassRecord(), &LuFrameWindow::onMove);
            handler->addEventCallback(LuNcHitTestEvent::staticClassRecord(), &LuFrameWindow::onHitTest);
            handler->addEventCallback(LuWinOnShowEvent::staticClassRecord(), &LuFrameWindow::onWinShow);
            handler->addEventCallback(LuWindowEvent::staticClassRecord(), &LuFrameWindow::onWindowMessage);
            handler->addEventCallback(LuMouseNcToClientEvent::staticClassRecord(), &LuFrameWindow::onNcToClient);
            handler->addEventCallback(LuKeyDownEvent::staticClassRecord(), &LuFrameWindow::onKeyDown);
            handler->addEventCallback(LuKeyUpEvent::staticClassRecord(), &LuFrameWindow::onKeyUp);
        }
    }

    // The base was built without parent or scene, so the frame joins the item tree here, before it
    // takes the window role below.
    buildLayers();

    setWindowDragMode(DragWindow);
    setFlag(ItemIsMovable);
    setFlag(ItemAcceptsHoverEvents, false);
    // frameWindowOf looks the frame up by this role; without it the view callbacks would find no
    // frame and do nothing.
    m_scene->setRoleItem(LuGraphicsScene::WindowRole, this);
    if (LuItemEventHandler* handler = eventHandler())
        handler->addEventCallback(LuDragMoveEvent::staticClassRecord(), &LuFrameWindow::onDragMove);
    m_attributes.set(Resizable);
}

// The full content layer is the root and covers the client area. Under it lie the border and the
// content container, which is inset by the shadow margin. The container holds the background (z 1)
// and this widget (z 2), and the widget holds the popup layer (z 3).
void LuFrameWindow::buildLayers()
{
    m_fullContentLayer = new LuGraphicsItem(nullptr, m_scene);
    if (!m_fullContentLayer)
        return;
    m_fullContentLayer->setObjectName(text(L"_fullcontentlayer"));
    m_fullContentLayer->setRect(LuRectF(0, 0, 640, 480));

    m_contentContainer = new LuGraphicsItem(m_fullContentLayer);
    if (m_contentContainer) {
        m_contentContainer->setObjectName(text(L"contentcontainerlayer"));
        m_contentContainer->anchors()->setFill(m_fullContentLayer);
        m_contentContainer->anchors()->setMargins(m_shadowMargin);
    }

    if (LuGraphicsFrameItem* frame = background()) {
        // Moved out of the widget to be its sibling below it; the destructor moves it back.
        frame->setParentItem(m_contentContainer);
        frame->setZValue(1);
        frame->setMargins(kNineGridMargins);
        frame->setRepaintOnStateChange(false);
        frame->setColor(kBackgroundColor);
    }

    LuGraphicsItem::setObjectName(text(L"window"));
    setRect(LuRectF(0, 0, 640, 480));
    setParentItem(m_contentContainer);
    setZValue(2);
    if (m_contentContainer)
        anchors()->setFill(m_contentContainer);

    m_popupLayer = new LuGraphicsItem(this);
    if (m_popupLayer) {
        m_popupLayer->setObjectName(text(L"popupLayer"));
        m_popupLayer->setZValue(3);
        m_popupLayer->anchors()->setFill(this);
    }

    m_border = new LuGraphicsMarginsPixmapItem(m_fullContentLayer);
    if (m_border) {
        m_border->setObjectName(text(L"border"));
        m_border->setZValue(1);
        m_border->setMargins(kNineGridMargins);
        m_border->setImageName(text(L"lugui:shadow.png"));
        // Only the edges are drawn, so the image can span the whole layer without covering the
        // content.
        m_border->setDrawCenter(false);
        m_border->anchors()->setFill(m_fullContentLayer);
    }
}

LuFrameWindow::~LuFrameWindow()
{
    m_shortcuts.clear();
    m_pressedKeys.clear();
    if (LuWindow* host = m_view ? m_view->host() : nullptr) {
        // Disconnected before destroy(), or the final message would call onWindowFinal on an
        // object already being destroyed.
        host->finalMessage.disconnect(this);
        // Destroyed while the tree is whole, so the last messages meet consistent items.
        host->destroy();
    }
    // The background lives under the container; it goes with its widget, not with the scene.
    if (LuGraphicsFrameItem* frame = background())
        frame->setParentItem(this);
    if (LuGraphicsScene* s = scene())
        s->removeItem(this);
}

LuString LuFrameWindow::fullName() const
{
    return LuGraphicsItem::objectName();
}

// ---- Properties ----

void LuFrameWindow::setTitle(const LuString& title)
{
    // Stored in any case: without a native window the value waits for onWinShow.
    m_title = title;
    if (nativeHandle())
        m_view->host()->setTitle(title);
}

void LuFrameWindow::setIcon(int32_t resourceId)
{
    m_iconId = resourceId;
    if (nativeHandle())
        m_view->host()->setIcon(resourceId);
}

void LuFrameWindow::setGeometry(const LuRect& geometry)
{
    m_geometry = geometry;
    if (nativeHandle()) {
        // The layer is not touched here; the resize event brings the new client size to onResize,
        // which sets it.
        m_view->host()->setGeometry(geometry);
        return;
    }
    // The layer is the window's client area in scene coordinates: it stays at the origin.
    if (m_fullContentLayer)
        m_fullContentLayer->setGeometry(LuRectF(0, 0, geometry.width(), geometry.height()));
}

void LuFrameWindow::setGeometry(int x, int y, int width, int height)
{
    // LuRect holds inclusive edges: x 10, y 20, width 640 and height 480 give right 649 and bottom
    // 499.
    setGeometry(LuRect(x, y, x + width - 1, y + height - 1));
}

void LuFrameWindow::resize(int width, int height)
{
    setGeometry(m_geometry.left, m_geometry.top, width, height);
}

void LuFrameWindow::setBackgroundColor(const LuColor& color)
{
    if (LuGraphicsFrameItem* frame = background())
        frame->setColor(color);
}

// Numbers outside the range are ignored. Resizable is read at every hit test, so a change affects
// the sizing borders at once, while the window styles are adjusted only in onWinShow.
void LuFrameWindow::setAttribute(int attribute, bool on)
{
    if (attribute < 0 || attribute >= AttributeCount)
        return;
    m_attributes.set(size_t(attribute), on);
}

bool LuFrameWindow::testAttribute(int attribute) const
{
    if (attribute < 0 || attribute >= AttributeCount)
        return false;
    return m_attributes.test(size_t(attribute));
}

// An item replaces any earlier one for the key, and null removes the entry. The reference is weak,
// so the table does not keep the item alive.
void LuFrameWindow::addShortcut(uint16_t virtualKey, LuGraphicsItem* item)
{
    if (!item) {
        m_shortcuts.erase(virtualKey);
        return;
    }
    m_shortcuts[virtualKey] = LuWeakRef(item);
}

LuGraphicsItem* LuFrameWindow::shortcutItem(uint16_t virtualKey) const
{
    auto it = m_shortcuts.find(virtualKey);
    return it == m_shortcuts.end() ? nullptr : it->second.as<LuGraphicsItem>();
}

// ---- Showing and closing ----

bool LuFrameWindow::nativeWindowGone() const
{
    // A view without a host does not count as gone, so show() and close() still work before the
    // first showing. A host that has lost its native window does, which makes both do nothing
    // after a close.
    LuWindow* host = m_view ? m_view->host() : nullptr;
    return host && !host->hasNativeWindow();
}

HWND LuFrameWindow::nativeHandle() const
{
    LuWindow* host = m_view ? m_view->host() : nullptr;
    return host ? host->nativeHandle() : nullptr;
}

void LuFrameWindow::show(int showCommand)
{
    if (!m_view || nativeWindowGone())
        return;
    // A copy: the size and move events of the window's creation overwrite m_geometry.
    const LuRect geometry = m_geometry;
    m_view->show(showCommand, geometry);
    // The host is looked up after the view has been shown, and the flag keeps repeated calls of
    // show() from connecting twice.
    LuWindow* host = m_view->host();
    if (host && !m_finalConnected) {
        host->finalMessage.connect(this, &LuFrameWindow::onWindowFinal);
        m_finalConnected = true;
    }
}

void LuFrameWindow::close()
{
    if (nativeWindowGone())
        return;
    setVisible(false);
    LuWindow* host = m_view ? m_view->host() : nullptr;
    if (!host) {
        // There is no native window to send a final message, so the closing step is run directly
        // and DeleteOnClose still takes effect.
        onWindowFinal();
        return;
    }
    // show() may have connected already; disconnecting first leaves a single connection and thus a
    // single call.
    host->finalMessage.disconnect(this);
    host->finalMessage.connect(this, &LuFrameWindow::onWindowFinal);
    m_finalConnected = true;
    host->destroy();
}

void LuFrameWindow::repaintNow()
{
    HWND hwnd = nativeHandle();
    if (!hwnd)
        return;
    // Through the host, so the back buffer is cleared before the whole window repaints.
    m_view->host()->update(LuRect(0, 0, -1, -1));
    UpdateWindow(hwnd);
}

void LuFrameWindow::onWindowFinal()
{
    if (LuWindow* host = m_view ? m_view->host() : nullptr)
        host->finalMessage.disconnectAll();
    // Deferred, because this may be running inside the host's signal, with the host still in use
    // further up the stack.
    if (testAttribute(DeleteOnClose))
        deleteLater();
}

// ---- Hit testing ----

int32_t LuFrameWindow::hitTestCode(const LuNcHitTestEvent& event, const LuMargins& borders, int captionHeight)
{
    // A maximised window has no edges to drag, so every point is client area.
    if (event.hwnd && IsZoomed(event.hwnd))
        return kHitClient;
    const int w = event.windowRect.width();
    const int h = event.windowRect.height();
    const int x = event.windowPos.x;
    const int y = event.windowPos.y;
    const int l = borders.left;
    const int t = borders.top;
    const int r = borders.right;
    const int b = borders.bottom;

    // Tested in window coordinates, first match wins. With a caption height of 0 the bottom edge
    // is t - 1, above the top edge t, so the area is empty. For a 640 by 480 window with borders
    // of 4, (2, 2) is the top left corner, (638, 200) the right edge and (300, 477) the bottom
    // edge.
    if (inArea(x, y, l, t, w - r - 1, t + captionHeight - 1))
        return HTCAPTION;
    if (l > 0) {
        if (inArea(x, y, 0, 0, l - 1, t - 1))
            return HTTOPLEFT;
        if (inArea(x, y, 0, t, l - 1, h - b - 1))
            return HTLEFT;
    }
    if (r > 0) {
        if (inArea(x, y, w - r, 0, w - 1, t - 1))
            return HTTOPRIGHT;
        if (inArea(x, y, w - r, t, w - 1, h - b - 1))
            return HTRIGHT;
    }
    if (t > 0 && inArea(x, y, l, 0, w - r - 1, t - 1))
        return HTTOP;
    if (b > 0) {
        if (inArea(x, y, 0, h - b, l - 1, h - 1))
            return HTBOTTOMLEFT;
        // This corner reaches SizeGripExtra further into the window to be easier to grab. It is
        // tested before the bottom edge, which it overlaps, but after the right edge, which keeps
        // its own points.
        if (inArea(x, y, w - r - SizeGripExtra, h - b - SizeGripExtra, w - 1, h - 1))
            return HTBOTTOMRIGHT;
        if (inArea(x, y, l, h - b, w - r - 1, h - 1))
            return HTBOTTOM;
    }
    return kHitClient;
}

// Walks from the item towards the root until a widget states DragNone or DragWindow. Items that
// are not widgets, and widgets with another mode, leave the choice to their parents. The frame
// sets DragWindow on itself, so undecided content inside it drags the window.
int32_t LuFrameWindow::windowDragModeAt(LuGraphicsItem* item)
{
    for (LuGraphicsItem* at = item; at; at = at->parentItem()) {
        auto* widget = objectCast<LuWidgetItem>(at);
        if (!widget)
            continue;
        const int32_t mode = widget->windowDragMode();
        if (mode == DragNone || mode == DragWindow)
            return mode;
    }
    return DragNone;
}

// ---- Callbacks ----

LuFrameWindow* LuFrameWindow::frameWindowOf(LuGraphicsView* view)
{
    // Gives null without a view or scene, or if the role item is not a LuFrameWindow; callers must
    // check.
    LuGraphicsScene* scene = view ? view->scene() : nullptr;
    return scene ? objectCast<LuFrameWindow>(scene->roleItem(LuGraphicsScene::WindowRole)) : nullptr;
}

void LuFrameWindow::layOutForSizeType(int32_t sizeType, HWND hwnd)
{
    if (!m_contentContainer)
        return;
    // Types 3 and 4 tell a pop-up that another window was restored or maximised; they say
    // nothing of this window's own state, which the window itself knows.
    const bool otherWindowChanged = sizeType == LuResizeEvent::OtherRestored || sizeType == LuResizeEvent::OtherMaximized;
    const bool maximised = sizeType == LuResizeEvent::Maximized || (otherWindowChanged && hwnd && IsZoomed(hwnd));
    if (maximised) {
        // A maximised window fills its area: no shadow margin, no clipped corners, no border
        // image.
        m_contentContainer->anchors()->setMargins(0);
        m_contentContainer->setFlag(ItemClipsChildrenToShape, false);
        if (m_border)
            m_border->setVisible(false);
        return;
    }
    m_contentContainer->anchors()->setMargins(m_shadowMargin);
    if (m_cornerRadius != 0) {
        m_contentContainer->setFlag(ItemClipsChildrenToShape, true);
        // Cut from the container's rectangle, so the margins have to be set first. The region has
        // to be made anew for each size.
        const LuRegion corners(m_contentContainer->rect().toAlignedRect(), m_cornerRadius, m_cornerRadius);
        m_contentContainer->setClipRegion(&corners);
    } else {
        m_contentContainer->setFlag(ItemClipsChildrenToShape, false);
    }
    if (m_border)
        m_border->setVisible(true);
}

void LuFrameWindow::onResize(LuGraphicsView* view, LuEvent* event)
{
    LuFrameWindow* frame = frameWindowOf(view);
    auto* resize = objectCast<LuResizeEvent>(event);
    if (!frame || !resize)
        return;
    // The layer gets its new size before layOutForSizeType, which reads the rectangle of the
    // container anchored to it.
    if (frame->m_fullContentLayer)
        frame->m_fullContentLayer->setRect(LuRectF(0, 0, resize->clientSize.x, resize->clientSize.y));
    // Keeps the outer rectangle, not the client size, so that a later show or resize starts from
    // where the user left the window.
    frame->m_geometry = resize->windowRect;
    frame->layOutForSizeType(resize->sizeType, resize->hwnd);
    resize->setTarget(frame);
}

void LuFrameWindow::onMove(LuGraphicsView* view, LuEvent* event)
{
    LuFrameWindow* frame = frameWindowOf(view);
    auto* move = objectCast<LuMoveEvent>(event);
    if (!frame || !move)
        return;
    frame->m_geometry = move->windowRect;
    move->setTarget(frame);
}

void LuFrameWindow::onHitTest(LuGraphicsView* view, LuEvent* event)
{
    LuFrameWindow* frame = frameWindowOf(view);
    auto* hit = objectCast<LuNcHitTestEvent>(event);
    if (!frame || !hit)
        return;
    // Without Resizable the borders are 0 wide, no edge area can match, and hitTestCode answers
    // client everywhere.
    const int border = frame->testAttribute(Resizable) ? ResizeBorderWidth : 0;
    hit->result = hitTestCode(*hit, LuMargins(border, border, border, border), 0);
    // Reporting the caption makes Windows move the window itself. This applies only to points that
    // are not on a sizing edge and whose item allows window dragging.
    if (hit->result == kHitClient && frame->testFlag(ItemIsMovable)
        && windowDragModeAt(hit->resolveTarget(view)) == DragWindow)
        hit->result = kHitCaption;
    hit->setTarget(frame);
}

void LuFrameWindow::onWinShow(LuGraphicsView* view, LuEvent* event)
{
    LuFrameWindow* frame = frameWindowOf(view);
    auto* show = objectCast<LuWinOnShowEvent>(event);
    if (!frame || !show)
        return;
    LuWindow* window = show->window.as<LuWindow>();
    // Hiding sends this event too, with shown 0, and must not apply the stored values again.
    if (window && window->nativeHandle() && show->shown != 0) {
        window->setTitle(frame->m_title);
        window->setIcon(frame->m_iconId);
        window->setGeometry(frame->m_geometry);
        // Comes after the geometry: centring needs the final size and replaces the stored
        // position.
        if (frame->m_centreOnShow)
            window->centerWindow(nullptr);
        if (!frame->testAttribute(Resizable)) {
            HWND hwnd = window->nativeHandle();
            const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
            // Clears just the two sizing bits and keeps the rest: 0x00CF0000 becomes 0x00CA0000.
            SetWindowLongW(hwnd, GWL_STYLE, LONG(uint32_t(style) & ~kNoSizingStyles));
        }
    }
    show->setTarget(frame);
}

void LuFrameWindow::onWindowMessage(LuGraphicsView* view, LuEvent* event)
{
    LuFrameWindow* frame = frameWindowOf(view);
    if (auto* message = objectCast<LuWindowEvent>(event))
        message->setTarget(frame);
}

void LuFrameWindow::onNcToClient(LuGraphicsView*, LuEvent*)
{
    // Over the borders the system may have shown a sizing cursor without the manager knowing. The
    // manager compares with what is on screen, so the arrow is shown again even if it is already
    // its current shape.
    setCursor(LuCursor::Arrow);
}

void LuFrameWindow::onKeyDown(LuGraphicsView* view, LuEvent* event)
{
    LuFrameWindow* frame = frameWindowOf(view);
    auto* key = objectCast<LuKeyDownEvent>(event);
    // An auto-repeated press of a key that went down before this window had the keyboard
    // is not this window's press.
    if (!frame || !key || (key->keyData & kPreviouslyDown))
        return;
    LuGraphicsItem* focus = frame->m_scene ? frame->m_scene->focusItem() : nullptr;
    // Remembers which item had the focus, possibly none, for onKeyUp to compare with. The weak
    // reference allows the item to be deleted while the key is down.
    frame->m_pressedKeys[uint16_t(key->virtualKey)] = LuWeakRef(focus);
}

void LuFrameWindow::onKeyUp(LuGraphicsView* view, LuEvent* event)
{
    LuFrameWindow* frame = frameWindowOf(view);
    auto* key = objectCast<LuKeyUpEvent>(event);
    if (!frame || !key)
        return;
    // A release whose press went to another window (the one the program was started from,
    // or whichever had the keyboard while this one was hidden) was not meant for this one;
    // nor was one after the focus moved on from where the key went down.
    auto pressed = frame->m_pressedKeys.find(uint16_t(key->virtualKey));
    if (pressed == frame->m_pressedKeys.end())
        return;
    LuGraphicsItem* focusAtPress = pressed->second.as<LuGraphicsItem>();
    // Erased before the remaining tests, so one press serves at most one release whatever they
    // decide.
    frame->m_pressedKeys.erase(pressed);
    LuGraphicsItem* focus = frame->m_scene ? frame->m_scene->focusItem() : nullptr;
    // Shift or Ctrl rules a shortcut out; Alt does not.
    if (focus != focusAtPress || key->shiftHeld() || key->controlHeld())
        return;
    LuGraphicsItem* item = frame->shortcutItem(uint16_t(key->virtualKey));
    if (!item)
        return;
    // In an edit field a plain key is typing, so there a shortcut needs Alt.
    if (!key->altHeld() && focus && focus->inherits(text(L"LuSimpleEdit")))
        return;
    // Enter presses the button the user moved the focus to, as in any dialog, not the
    // window's default one.
    if (key->virtualKey == VK_RETURN && !key->altHeld() && focus && focus != item
        && focus->inherits(text(L"LuPushButton")) && focus->hasState(Enabled) && focus->isVisible())
        item = focus;
    // Checked last, so it covers both the shortcut's item and a focused button that took its
    // place.
    if (!item->hasState(Enabled))
        return;
    // The shortcut acts as a mouse click on the item, sent through the view, so the item needs no
    // separate keyboard handling.
    LuMouseClickedEvent clicked;
    clicked.clickedItem = item;
    view->sendEvent(&clicked);
}

void LuFrameWindow::onDragMove(LuGraphicsItem* item, LuEvent* event)
{
    auto* frame = objectCast<LuFrameWindow>(item);
    // Accepted only while a host exists, since without one there is no window to drag.
    if (frame && frame->m_view && frame->m_view->host())
        event->accept();
}
