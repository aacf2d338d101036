#pragma once

#include "gui/core/LuEventCallbackTable.h"
#include "gui/core/LuEventHandler.h"

class LuGraphicsView;

// The view's stage of the handler chain, with one plain callback per event class.
class LuViewEventHandler : public LuEventHandler {
    LU_DECLARE_CLASS
public:
    using Callback = LuEventCallbackTable<LuGraphicsView>::Callback;

    LuGraphicsView* view() const { return m_view; }
    // Set by the view the handler is installed on, and again whenever that view changes
    // its scene.
    void setView(LuGraphicsView* view);

    // Replaces any callback stored for that class.
    void addEventCallback(const LuClassRecord* eventClass, Callback callback);
    // The callback for the event's exact class, then handleEvent unless that accepted it.
    void run(LuEvent* event);

protected:
    // The view was set, or its scene changed.
    virtual void viewChanged();

private:
    LuGraphicsView* m_view = nullptr;
    LuEventCallbackTable<LuGraphicsView> m_callbacks;
};
