#pragma once

#include "gui/core/LuEventCallbackTable.h"
#include "gui/core/LuEventHandler.h"

class LuGraphicsScene;

// The scene's stage of the handler chain, with one plain callback per event class.
class LuSceneEventHandler : public LuEventHandler {
    LU_DECLARE_CLASS
public:
    using Callback = LuEventCallbackTable<LuGraphicsScene>::Callback;

    LuGraphicsScene* scene() const { return m_scene; }
    // Set by the scene the handler is installed on.
    void setScene(LuGraphicsScene* scene) { m_scene = scene; }

    // Replaces any callback stored for that class.
    void addEventCallback(const LuClassRecord* eventClass, Callback callback);
    // The callback for the event's exact class, then handleEvent unless that accepted it.
    void run(LuEvent* event);

private:
    LuGraphicsScene* m_scene = nullptr;
    LuEventCallbackTable<LuGraphicsScene> m_callbacks;
};
