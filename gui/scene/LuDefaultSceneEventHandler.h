#pragma once

#include "gui/core/LuSceneEventHandler.h"

#include <cstdint>

class LuCharEvent;
class LuEventAcceptedEvent;
class LuHoverEnterEvent;
class LuHoverGainEvent;
class LuHoverLeaveEvent;
class LuKeyDownEvent;
class LuKeyUpEvent;
class LuMouseDownEvent;
class LuMouseMoveEvent;
class LuMouseUpEvent;
class LuMouseWheelEvent;
class LuResizeEvent;

// The scene handler of frame windows: grabs the mouse on press, synthesises clicks on
// release, runs drags and has the views refresh hover after a release. Every event kind has
// its own operation, reached by exact event type, for subclasses to override.
class LuDefaultSceneEventHandler : public LuSceneEventHandler {
    LU_DECLARE_CLASS
public:
    // Nothing for an accepted event; otherwise the operation of the event's exact type.
    void handleEvent(LuEvent* event) override;

    virtual void mouseDownEvent(LuMouseDownEvent* event);
    virtual void mouseUpEvent(LuMouseUpEvent* event);
    virtual void wheelEvent(LuMouseWheelEvent* event);
    virtual void mouseMoveEvent(LuMouseMoveEvent* event);
    virtual void keyDownEvent(LuKeyDownEvent* event);
    virtual void keyUpEvent(LuKeyUpEvent* event);
    virtual void charEvent(LuCharEvent* event);
    virtual void hoverEnterEvent(LuHoverEnterEvent* event);
    virtual void hoverGainEvent(LuHoverGainEvent* event);
    virtual void hoverLeaveEvent(LuHoverLeaveEvent* event);
    virtual void eventAcceptedEvent(LuEventAcceptedEvent* event);
    virtual void resizeEvent(LuResizeEvent* event);

    // Mouse grabs this handler made and must end.
    int32_t implicitGrabCount() const { return m_implicitGrabCount; }

private:
    void endImplicitGrabs();

    int32_t m_implicitGrabCount = 0;
    bool m_sendingReleaseCopy = false;
};
