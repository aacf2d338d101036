/*
 * Translates a native window's messages into scene events for the view and shows what the view
 * paints. processMessage() picks a handler by message, the handler fills an event and send()
 * passes it on, and the event's accepted state or result may decide what the system is told.
 * Painting goes to a back buffer first, which is then copied to the window or handed to the system
 * as a layered image. The last mouse event is kept so that the next move can state its distance.
 * attach() must come after the native window's creation, since it reads the handle.
 */
#include "gui/window/LuWindowAdapter.h"

#include "gui/core/LuEvents.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/scene/LuPainter.h"
#include "gui/window/LuAccessibleRequest.h"
#include "gui/window/LuWindow.h"

#include <objbase.h>
#include <shellapi.h>

LU_DEFINE_CLASS(LuWindowAdapter, LuRttiObject, "WAER")

LuWindowAdapter::LuWindowAdapter()
{
    const HRESULT hr = CoInitialize(nullptr);
    // S_FALSE, COM already initialised on this thread, is a success too and needs its own
    // CoUninitialize; a failure must not be balanced by one.
    m_comInitialised = SUCCEEDED(hr);
}

LuWindowAdapter::~LuWindowAdapter()
{
    m_lastMouseEvent.reset();
    if (m_comInitialised)
        CoUninitialize();
}

// The halves are signed, because points left of or above the primary monitor are negative: 0xFFF6
// must read as -10, not 65526.
LuPoint LuWindowAdapter::unpackPoint(LPARAM lParam)
{
    return LuPoint(int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam)));
}

void LuWindowAdapter::attach(LuWindow* window, LuGraphicsView* view)
{
    m_window = window;
    m_view = view;
    m_hwnd = window ? window->nativeHandle() : nullptr;
    m_attached = 1;
    refreshLayered();
}

// paint() chooses its way of showing the buffer by this flag, so it is read again where the style
// may have changed.
void LuWindowAdapter::refreshLayered()
{
    m_layered = m_hwnd && (GetWindowLongW(m_hwnd, GWL_EXSTYLE) & WS_EX_LAYERED) ? 1 : 0;
}

LuRect LuWindowAdapter::outerRect() const
{
    RECT rc = {};
    GetWindowRect(m_hwnd, &rc);
    return LuRect(rc.left, rc.top, rc.right - 1, rc.bottom - 1);
}

void LuWindowAdapter::send(LuSceneEvent& event)
{
    // Without a view the event is dropped and keeps the values its sender gave it.
    if (m_view)
        m_view->sendEvent(&event);
}

void LuWindowAdapter::invalidate(const LuRect& rect)
{
    if (!m_hwnd || !IsWindow(m_hwnd))
        return;
    // What was repainted may read differently to a screen reader.
    m_accessibleEvents.schedule(m_hwnd);
    if (rect.isValid()) {
        m_backBuffer.clearRect(rect);
        // Inclusive to exclusive edges: (10, 10, 19, 19) becomes (10, 10, 20, 20), which covers
        // ten pixels each way.
        RECT rc = { rect.left, rect.top, rect.right + 1, rect.bottom + 1 };
        InvalidateRect(m_hwnd, &rc, TRUE);
        return;
    }
    m_backBuffer.clearRect(LuRect(0, 0, -1, -1));
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

void LuWindowAdapter::onShow(int showCommand)
{
    if (m_view) {
        LuWinOnShowEvent event;
        event.hwnd = m_hwnd;
        event.window = m_window;
        event.shown = showCommand;
        send(event);
    }
    // A handler of the show event may have changed the extended style.
    refreshLayered();
}

// Has the view draw into the back buffer and then shows the buffer. A null dc means the call comes
// from outside WM_PAINT, and a window DC is fetched; a null dirty leaves the event's rectangle at
// its default.
void LuWindowAdapter::paint(HDC dc, const RECT* dirty)
{
    HDC windowDc = nullptr;
    if (m_layered || !dc)
        windowDc = GetDC(m_hwnd);
    HDC target = windowDc ? windowDc : dc;

    m_backBuffer.begin();
    {
        // The inner block ends the painter's life before the buffer is flushed and shown.
        LuPainter painter(&m_backBuffer);
        LuRectF dirtyRect;
        if (dirty)
            dirtyRect = LuRectF(dirty->left, dirty->top, dirty->right - dirty->left, dirty->bottom - dirty->top);
        if (m_view) {
            LuPaintEvent event;
            event.window = m_window;
            event.dirtyRect = dirtyRect;
            event.painter = &painter;
            send(event);
        }
    }
    m_backBuffer.flush();
    if (m_layered) {
        const LuRect outer = outerRect();
        POINT position = { outer.left, outer.top };
        SIZE size = { outer.width(), outer.height() };
        POINT source = { 0, 0 };
        BLENDFUNCTION blend = { AC_SRC_OVER, 0, 255, AC_SRC_ALPHA };
        // Sets position, size and pixels in one step, always for the whole window whatever part
        // was dirty. The constant 255 leaves transparency to the alpha of the single pixels.
        UpdateLayeredWindow(m_hwnd, target, &position, &size, m_backBuffer.hdc(), &source, 0, &blend, ULW_ALPHA);
    } else if (target) {
        BitBlt(target, 0, 0, m_backBuffer.width(), m_backBuffer.height(), m_backBuffer.hdc(), 0, 0, SRCCOPY);
    }
    m_backBuffer.end();
    // Only the DC fetched here is released; the one passed in belongs to BeginPaint.
    if (windowDc)
        ReleaseDC(m_hwnd, windowDc);
}

// Keeps a copy of the same runtime class as the event, made through its class record. Just the
// LuMouseEvent part is assigned, so what a derived class adds stays at its default.
void LuWindowAdapter::keepMouseEvent(const LuMouseEvent& event)
{
    LuRttiObject* copy = event.classRecord()->createInstance();
    auto* mouse = objectCast<LuMouseEvent>(copy);
    if (!mouse) {
        // Reached with an instance of another class or with none; deleting null does nothing.
        delete copy;
        return;
    }
    static_cast<LuMouseEvent&>(*mouse) = event;
    m_lastMouseEvent.reset(mouse);
}

void LuWindowAdapter::sendMouse(LuMouseEvent& event, LPARAM lParam, Origin origin, WPARAM hitTestCode)
{
    if (!m_view)
        return;
    fillPositions(event, lParam, origin, hitTestCode);
    // Copied before sending, so that handlers cannot alter the copy, and a mouse message arriving
    // during the send already measures from this position.
    keepMouseEvent(event);
    send(event);
}

// Gives the event its window, screen and view positions from one packed point. Client messages
// carry client coordinates; non-client messages and the wheel carry screen coordinates, so the
// conversion runs the other way. Needs a view, which the callers check.
void LuWindowAdapter::fillPositions(LuMouseEvent& event, LPARAM lParam, Origin origin, WPARAM hitTestCode) const
{
    const LuPoint packed = unpackPoint(lParam);
    POINT p = { packed.x, packed.y };
    if (origin == Origin::Client) {
        event.windowPos = packed;
        ClientToScreen(m_hwnd, &p);
        event.screenPos = LuPoint(p.x, p.y);
    } else {
        event.screenPos = packed;
        ScreenToClient(m_hwnd, &p);
        event.windowPos = LuPoint(p.x, p.y);
    }
    if (origin == Origin::NonClient) {
        event.nonClient = 1;
        event.hitTestCode = int32_t(hitTestCode);
    }
    event.viewPos = m_view->mapFromWindow(event.windowPos);
}

void LuWindowAdapter::sendMove(LPARAM lParam, Origin origin, WPARAM hitTestCode)
{
    if (!m_view)
        return;
    LuMouseMoveEvent event;
    fillPositions(event, lParam, origin, hitTestCode);
    // Measured from the last kept event of whatever kind, so it must come before keepMouseEvent()
    // replaces that. From (100, 50) to (104, 47) the delta is (4, -3); the first move keeps the
    // default.
    if (m_lastMouseEvent)
        event.delta = LuPoint(event.viewPos.x - m_lastMouseEvent->viewPos.x,
                              event.viewPos.y - m_lastMouseEvent->viewPos.y);
    keepMouseEvent(event);
    send(event);
}

template<class MouseEvent>
void LuWindowAdapter::sendButton(int button, LPARAM lParam, Origin origin, WPARAM hitTestCode)
{
    MouseEvent event;
    event.button = button;
    sendMouse(event, lParam, origin, hitTestCode);
}

// A press captures the mouse so that its release arrives even outside the window. On release the
// event is sent first, so handlers still run with the capture in place.
void LuWindowAdapter::clientMouse(UINT message, LPARAM lParam)
{
    const Origin client = Origin::Client;
    switch (message) {
    case WM_MOUSEMOVE: {
        // First client move after a non-client one: the change of area is announced before the
        // move itself.
        if (m_cursorInNonClient) {
            m_cursorInNonClient = 0;
            LuMouseNcToClientEvent toClient;
            send(toClient);
        }
        // Without a leave request nothing says when the pointer has left the window.
        TRACKMOUSEEVENT track = { sizeof(track), TME_LEAVE, m_hwnd, 0 };
        // The system cancels the request once it has sent the leave message, so it is renewed with
        // the moves.
        TrackMouseEvent(&track);
        sendMove(lParam, client, 0);
        return;
    }
    case WM_LBUTTONDOWN:
        SetCapture(m_hwnd);
        sendButton<LuMouseDownEvent>(LuMouseEvent::LeftButton, lParam, client, 0);
        return;
    case WM_LBUTTONUP:
        sendButton<LuMouseUpEvent>(LuMouseEvent::LeftButton, lParam, client, 0);
        ReleaseCapture();
        return;
    // The system sends this in place of the second press. The press event is added after it, so
    // handlers still see a press for the release that follows.
    case WM_LBUTTONDBLCLK:
        sendButton<LuMouseDbClickEvent>(LuMouseEvent::LeftButton, lParam, client, 0);
        SetCapture(m_hwnd);
        sendButton<LuMouseDownEvent>(LuMouseEvent::LeftButton, lParam, client, 0);
        return;
    // A right double click counts as a plain second press in the client area.
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        SetCapture(m_hwnd);
        sendButton<LuMouseDownEvent>(LuMouseEvent::RightButton, lParam, client, 0);
        return;
    case WM_RBUTTONUP:
        sendButton<LuMouseUpEvent>(LuMouseEvent::RightButton, lParam, client, 0);
        ReleaseCapture();
        return;
    case WM_MBUTTONDOWN:
        SetCapture(m_hwnd);
        sendButton<LuMouseDownEvent>(LuMouseEvent::MiddleButton, lParam, client, 0);
        return;
    case WM_MBUTTONUP:
        sendButton<LuMouseUpEvent>(LuMouseEvent::MiddleButton, lParam, client, 0);
        ReleaseCapture();
        return;
    case WM_MBUTTONDBLCLK:
        sendButton<LuMouseDbClickEvent>(LuMouseEvent::MiddleButton, lParam, client, 0);
        return;
    default:
        return;
    }
}

// Sends the mouse events for the areas hitTest() declared non-client; wParam holds that hit-test
// code. The two pending flags remember a press whose release has not arrived.
void LuWindowAdapter::nonClientMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const Origin nc = Origin::NonClient;
    switch (message) {
    case WM_NCMOUSEMOVE:
        m_cursorInNonClient = 1;
        // The system swallows the release that ends a caption drag; the next non-client move
        // stands in for it.
        if (m_ncLeftPressPending) {
            m_ncLeftPressPending = 0;
            sendButton<LuMouseUpEvent>(LuMouseEvent::LeftButton, lParam, nc, wParam);
        } else if (m_ncRightPressPending) {
            m_ncRightPressPending = 0;
            sendButton<LuMouseUpEvent>(LuMouseEvent::RightButton, lParam, nc, wParam);
        } else {
            sendMove(lParam, nc, wParam);
        }
        return;
    case WM_NCLBUTTONDOWN:
        m_ncLeftPressPending = 1;
        sendButton<LuMouseDownEvent>(LuMouseEvent::LeftButton, lParam, nc, wParam);
        return;
    case WM_NCLBUTTONUP:
        // A release that arrives was not swallowed: no move stands in for it.
        m_ncLeftPressPending = 0;
        sendButton<LuMouseUpEvent>(LuMouseEvent::LeftButton, lParam, nc, wParam);
        return;
    case WM_NCLBUTTONDBLCLK:
        sendButton<LuMouseDbClickEvent>(LuMouseEvent::LeftButton, lParam, nc, wParam);
        // The double click includes a press, which can start a caption drag just as a single one
        // can.
        m_ncLeftPressPending = 1;
        sendButton<LuMouseDownEvent>(LuMouseEvent::LeftButton, lParam, nc, wParam);
        return;
    case WM_NCRBUTTONDOWN:
        m_ncRightPressPending = 1;
        sendButton<LuMouseDownEvent>(LuMouseEvent::RightButton, lParam, nc, wParam);
        return;
    case WM_NCRBUTTONUP:
        m_ncRightPressPending = 0;
        sendButton<LuMouseUpEvent>(LuMouseEvent::RightButton, lParam, nc, wParam);
        return;
    case WM_NCRBUTTONDBLCLK:
        sendButton<LuMouseDbClickEvent>(LuMouseEvent::RightButton, lParam, nc, wParam);
        return;
    default:
        return;
    }
}

// Lets the view decide which part of the window a screen point belongs to. The answer starts as
// caption, so a point nobody claims, like one that cannot be mapped, drags the window.
LRESULT LuWindowAdapter::hitTest(LPARAM lParam)
{
    const LuPoint screen = unpackPoint(lParam);
    POINT p = { screen.x, screen.y };
    if (!ScreenToClient(m_hwnd, &p) || !m_view)
        return HTCAPTION;
    LuNcHitTestEvent event;
    event.hwnd = m_hwnd;
    event.windowRect = outerRect();
    event.screenPos = screen;
    event.windowPos = LuPoint(p.x, p.y);
    event.viewPos = m_view->mapFromWindow(event.windowPos);
    event.result = HTCAPTION;
    send(event);
    return event.result;
}

// The buffer takes the new client size first, since the handlers and the painting below rely on
// it. The repaint happens at once and does not wait for WM_PAINT.
void LuWindowAdapter::resized(WPARAM sizeType, LPARAM lParam)
{
    RECT client = {};
    GetClientRect(m_hwnd, &client);
    m_backBuffer.resize(LuPoint(client.right - client.left, client.bottom - client.top));
    if (m_view) {
        const LuRect outer = outerRect();
        LuResizeEvent event;
        event.hwnd = m_hwnd;
        event.sizeType = int32_t(sizeType);
        event.windowSize = LuPointF(outer.width(), outer.height());
        event.clientSize = LuPointF(LOWORD(lParam), HIWORD(lParam));
        event.windowRect = outer;
        send(event);
    }
    paint(nullptr, nullptr);
}

LRESULT LuWindowAdapter::windowEvent(UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    LuWindowEvent event;
    event.hwnd = m_hwnd;
    event.message = message;
    event.wParam = int32_t(wParam);
    event.lParam = int32_t(lParam);
    send(event);
    *handled = event.isAccepted();
    return event.result;
}

// Offers a command to the view. The preset result of 1 counts only if the event is accepted;
// otherwise the caller falls back to the system's handling, which is how an unclaimed system
// command still moves or closes the window. Without a view the command is swallowed.
template<class CommandEvent>
LRESULT LuWindowAdapter::command(WPARAM wParam, LPARAM lParam, bool* handled)
{
    if (!m_view) {
        *handled = true;
        return 0;
    }
    CommandEvent event;
    event.wParam = int32_t(wParam);
    event.lParam = int32_t(lParam);
    event.result = 1;
    send(event);
    *handled = event.isAccepted();
    return event.result;
}

// Handled starts as true, so a case that wants the default procedure has to clear it.
// LuNativeWindow::route() then discards the value returned here and uses the system's.
LRESULT LuWindowAdapter::processMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    if (LuAccessibleEvents::mayChange(message))
        m_accessibleEvents.schedule(m_hwnd);
    // Private and registered messages share one event, and the view accepts those it knows.
    if (message >= WM_USER) {
        if (m_view) {
            const LRESULT result = windowEvent(message, wParam, lParam, handled);
            if (*handled)
                return result;
        }
        *handled = false;
        return 0;
    }

    switch (message) {
    case WM_CREATE:
        refreshLayered();
        return 0;
    case WM_DESTROY:
        return 1;
    case WM_MOVE:
        if (m_view) {
            const LuRect outer = outerRect();
            const LuPoint topLeft = unpackPoint(lParam);
            LuMoveEvent event;
            // lParam gives the client area's corner. It is the window's corner as well, because
            // WM_NCCALCSIZE below leaves no frame around the client area.
            event.windowRect = LuRect::fromPosSize(topLeft.x, topLeft.y, outer.width(), outer.height());
            send(event);
        }
        return 0;
    case WM_SIZE:
        resized(wParam, lParam);
        *handled = false;
        return 0;
    case WM_SHOWWINDOW:
        if (wParam && m_view)
            m_accessibleEvents.windowShown(m_hwnd, m_view->scene());
        *handled = false;
        return 0;
    case WM_GETOBJECT:
        return m_view ? LuAccessibleRequest::answer(m_view->scene(), wParam, lParam, handled) : (*handled = false, 0);
    case WM_ACTIVATE:
    case WM_NCDESTROY:
        *handled = false;
        return 0;
    case WM_PAINT: {
        RECT update = {};
        // Must be read before BeginPaint, which empties the update region.
        const bool hasUpdate = GetUpdateRect(m_hwnd, &update, TRUE) && !IsRectEmpty(&update);
        PAINTSTRUCT ps = {};
        HDC dc = BeginPaint(m_hwnd, &ps);
        paint(dc, hasUpdate ? &update : nullptr);
        EndPaint(m_hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        if (m_view) {
            LuEraseBkgndEvent event;
            event.window = m_window;
            send(event);
        }
        // Non-zero says the background is done, so the class brush is not painted under the
        // content.
        return 1;
    case WM_GETMINMAXINFO: {
        MONITORINFO info = {};
        info.cbSize = sizeof(info);
        HMONITOR primary = MonitorFromPoint(POINT { 0, 0 }, MONITOR_DEFAULTTOPRIMARY);
        if (!GetMonitorInfoW(primary, &info))
            return 0;
        // Two pixels to spare on every side of the work area.
        auto* minMax = reinterpret_cast<MINMAXINFO*>(lParam);
        const RECT& work = info.rcWork;
        // With a work area from (0, 0) to (1920, 1040) the maximised window is 1924 by 1044 and
        // sits at (-2, -2). The track size sets the same limit for sizing by hand.
        minMax->ptMaxSize = POINT { work.right - work.left + 4, work.bottom - work.top + 4 };
        minMax->ptMaxTrackSize = minMax->ptMaxSize;
        minMax->ptMaxPosition = POINT { work.left - 2, work.top - 2 };
        return 0;
    }
    case WM_NCHITTEST:
        return hitTest(lParam);
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCRBUTTONDBLCLK:
        nonClientMouse(message, wParam, lParam);
        // System moving and sizing still happen.
        *handled = false;
        return 0;
    // Keys count as handled whether or not the view accepts them, so pressing Alt or F10 alone
    // does not start the system's menu mode. The one exception follows.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        LuKeyDownEvent event;
        event.virtualKey = int32_t(wParam);
        event.keyData = int32_t(lParam);
        send(event);
        // Alt+F4 that nobody took closes the window, as the system's Close does.
        if (message == WM_SYSKEYDOWN && wParam == VK_F4 && !event.isAccepted())
            *handled = false;
        return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        LuKeyUpEvent event;
        event.virtualKey = int32_t(wParam);
        event.keyData = int32_t(lParam);
        send(event);
        return 0;
    }
    case WM_CHAR: {
        LuCharEvent event;
        event.character = int32_t(wParam);
        event.keyData = int32_t(lParam);
        send(event);
        return 0;
    }
    case WM_COMMAND:
        return command<LuWinCommandEvent>(wParam, lParam, handled);
    case WM_SYSCOMMAND:
        return command<LuWinSysCommandEvent>(wParam, lParam, handled);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        clientMouse(message, lParam);
        return 0;
    case WM_MOUSEWHEEL: {
        LuMouseWheelEvent event;
        event.keyState = int32_t(LOWORD(wParam));
        // The high word is signed: 120 is one notch away from the user, and 0xFF88 reads as -120,
        // one notch towards the user.
        event.delta = double(int16_t(HIWORD(wParam)));
        // Screen coordinates, but a client message.
        sendMouse(event, lParam, Origin::Screen, 0);
        return 0;
    }
    case WM_DROPFILES:
        // Frees the system's drop data; the file names are not read.
        DragFinish(reinterpret_cast<HDROP>(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == LuAccessibleEvents::TimerId)
            m_accessibleEvents.refresh(m_hwnd, m_view ? m_view->scene() : nullptr);
        return 0;
    // The default answer to WM_NCCALCSIZE would take the sizing frame out of the client area.
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
    case WM_CAPTURECHANGED:
    case WM_MOUSEHOVER:
        // The whole window is client area and no frame is drawn.
        return 0;
    case WM_MOUSELEAVE: {
        // Hovered items hear of it through a move to a point beside every item. Not while the
        // pointer is still over the window (its own caption areas, whose moves keep the hover
        // up to date) or while a press holds the mouse: its release updates the hover.
        LuGraphicsScene* scene = m_view ? m_view->scene() : nullptr;
        POINT cursor = {};
        const bool stillOver = GetCursorPos(&cursor) && WindowFromPoint(cursor) == m_hwnd;
        if (!scene || !scene->roleItem(LuGraphicsScene::HoverItemRole) || stillOver || GetCapture() == m_hwnd)
            return 0;
        const LuRectF items = scene->sceneRect();
        // Two units outside the top-left corner of the scene's rectangle, and one view pixel
        // further below. With a scene at (0, 0) and a one-to-one view, the move goes to (-3, -3).
        const LuPoint beside(int(items.x) - 2, int(items.y) - 2);
        LuMouseMoveEvent event;
        event.viewPos = m_view->mapFromScene(beside) - LuPoint(1, 1);
        event.windowPos = m_view->mapToWindow(event.viewPos);
        POINT screen = { event.windowPos.x, event.windowPos.y };
        ClientToScreen(m_hwnd, &screen);
        event.screenPos = LuPoint(screen.x, screen.y);
        // Sent without keepMouseEvent(), so this made-up point does not become the start of the
        // next real move's delta.
        send(event);
        return 0;
    }
    default:
        *handled = false;
        return 0;
    }
}
