#pragma once

#include "gui/core/LuSlotTarget.h"
#include "gui/core/LuViewEventHandler.h"
#include "gui/scene/LuSceneListener.h"

#include <vector>

class LuCharEvent;
class LuGraphicsItem;
class LuHoverEnterEvent;
class LuHoverGainEvent;
class LuHoverLeaveEvent;
class LuKeyDownEvent;
class LuKeyUpEvent;
class LuMouseDownEvent;
class LuMouseEvent;
class LuMouseMoveEvent;
class LuMouseUpEvent;
class LuMouseWheelEvent;
class LuPaintEvent;
class LuResizeEvent;
class LuUpdateHoverEvent;

// The view handler of frame windows: tracks which items the mouse hovers, moves keyboard
// focus on clicks and Tab, follows resizes and paints. Every event kind has its own
// operation, reached by exact event type, for subclasses to override.
class LuDefaultViewEventHandler : public LuViewEventHandler, public LuSlotTarget {
    LU_DECLARE_CLASS
public:
    LuDefaultViewEventHandler();
    ~LuDefaultViewEventHandler() override;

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
    virtual void resizeEvent(LuResizeEvent* event);
    virtual void paintEvent(LuPaintEvent* event);
    virtual void updateHoverEvent(LuUpdateHoverEvent* event);

    // Items under the cursor for the current mouse event, topmost first.
    const std::vector<LuGraphicsItem*>& underMouse() const { return m_underMouse; }
    // Hovered items, outermost first.
    const std::vector<LuGraphicsItem*>& hoverStack() const { return m_hoverStack; }

protected:
    void viewChanged() override;
    // Recomputes the hovered items from a mouse event (not while the mouse is grabbed).
    void updateHover(LuMouseEvent* event);
    void focusOnClick();

private:
    // Drops removed items from the lists, without events.
    class ItemWatcher : public LuSceneListener {
    public:
        explicit ItemWatcher(LuDefaultViewEventHandler* owner) : m_owner(owner) {}
        void sceneChanged(Code code, LuGraphicsScene* scene, LuGraphicsItem* item) override;

    private:
        LuDefaultViewEventHandler* m_owner;
    };

    void forgetItem(LuGraphicsItem* item);
    void sendHoverEvent(LuGraphicsItem* item, bool enter);
    void popHoverStack(int keepIndex);

    ItemWatcher m_watcher;
    std::vector<LuGraphicsItem*> m_underMouse;
    std::vector<LuGraphicsItem*> m_hoverStack;
};
