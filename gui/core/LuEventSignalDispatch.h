#pragma once

#include "gui/core/LuRttiObject.h"
#include "gui/core/LuSignal.h"

#include <map>
#include <memory>

class LuEvent;
class LuGraphicsItem;

using LuEventSignal = LuSignal<LuGraphicsItem*, LuEvent*>;

// Event class -> signal, owned by a widget's event handler. Receivers connect a member taking
// (owner item, event); a callback that accepts the event suppresses the widget's default
// handling, but every connection of the signal still runs.
//
//     button->eventSignals()->connect(LuMouseClickedEvent::staticClassRecord(), this,
//                                     &TavoPromptWindow::onOkClicked);
class LuEventSignalDispatch : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    explicit LuEventSignalDispatch(LuGraphicsItem* owner = nullptr) : m_owner(owner) {}
    ~LuEventSignalDispatch() override = default;

    LuGraphicsItem* owner() const { return m_owner; }

    template<class R, class M>
    void connect(const LuClassRecord* eventClass, R* receiver, void (M::*method)(LuGraphicsItem*, LuEvent*))
    {
        signalFor(eventClass).connect(receiver, method);
    }

    // The signal of the event's exact class, created empty when absent.
    LuEventSignal& signalFor(const LuClassRecord* eventClass);
    // The signal of exactly that class, or none.
    LuEventSignal* findSignal(const LuClassRecord* eventClass) const;

    // Emits the signal of the event's exact class (no kind-of walk) with (owner, event); false
    // when there is none, else whether the event ended up accepted.
    bool dispatch(LuGraphicsItem* owner, LuEvent* event);

private:
    LuGraphicsItem* m_owner;
    std::map<const LuClassRecord*, std::unique_ptr<LuEventSignal>> m_signals;
};
