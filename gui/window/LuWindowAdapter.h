#pragma once

#include "gui/core/LuRttiObject.h"
#include "gui/scene/LuDibSurface.h"
#include "gui/scene/LuPoint.h"
#include "gui/scene/LuRect.h"
#include "gui/window/LuAccessibleEvents.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class LuGraphicsView;
class LuMouseEvent;
class LuSceneEvent;
class LuWindow;

// Between one host window and the view shown in it: turns native messages into events sent
// to the view, and keeps the window's back buffer, which the view paints into and which goes
// on the screen with per-pixel alpha when the window is layered.
class LuWindowAdapter : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    LuWindowAdapter();
    ~LuWindowAdapter() override;

    void attach(LuWindow* window, LuGraphicsView* view);
    void setView(LuGraphicsView* view) { m_view = view; }
    LuGraphicsView* view() const { return m_view; }
    bool isAttached() const { return m_attached != 0; }
    bool isLayered() const { return m_layered != 0; }

    // Clears that part of the back buffer to transparent and invalidates it; an invalid
    // rectangle means all of the window.
    void invalidate(const LuRect& rect);
    // Sends the show event with the show command.
    void onShow(int showCommand);
    // Lets the view paint into the back buffer and puts it on the window. dirty may be none.
    void paint(HDC dc, const RECT* dirty);

    // The message table; messages it leaves unhandled go to the default procedure.
    LRESULT processMessage(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);

    const LuDibSurface& backBuffer() const { return m_backBuffer; }
    // The most recent mouse event sent, or none.
    const LuMouseEvent* lastMouseEvent() const { return m_lastMouseEvent.get(); }

    // Window messages pack x and y as signed 16-bit halves.
    static LuPoint unpackPoint(LPARAM lParam);

private:
    void refreshLayered();
    void send(LuSceneEvent& event);
    // Where a mouse message's point comes from: client coordinates, or screen coordinates of
    // a non-client message or of the wheel.
    enum class Origin { Client, NonClient, Screen };
    void sendMouse(LuMouseEvent& event, LPARAM lParam, Origin origin, WPARAM hitTestCode);
    void fillPositions(LuMouseEvent& event, LPARAM lParam, Origin origin, WPARAM hitTestCode) const;
    // delta is the view position's change since the last mouse event.
    void sendMove(LPARAM lParam, Origin origin, WPARAM hitTestCode);
    template<class MouseEvent>
    void sendButton(int button, LPARAM lParam, Origin origin, WPARAM hitTestCode);
    void keepMouseEvent(const LuMouseEvent& event);
    void clientMouse(UINT message, LPARAM lParam);
    void nonClientMouse(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT hitTest(LPARAM lParam);
    void resized(WPARAM sizeType, LPARAM lParam);
    LRESULT windowEvent(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
    template<class CommandEvent>
    LRESULT command(WPARAM wParam, LPARAM lParam, bool* handled);
    LuRect outerRect() const;

    HWND m_hwnd = nullptr;
    uint8_t m_attached = 0;
    LuDibSurface m_backBuffer;
    LuWindow* m_window = nullptr;
    LuGraphicsView* m_view = nullptr;
    std::unique_ptr<LuMouseEvent> m_lastMouseEvent;
    uint8_t m_layered = 0;
    uint8_t m_ncLeftPressPending = 0;
    uint8_t m_ncRightPressPending = 0;
    uint8_t m_cursorInNonClient = 0;
    bool m_comInitialised = false;
    LuAccessibleEvents m_accessibleEvents;
};
