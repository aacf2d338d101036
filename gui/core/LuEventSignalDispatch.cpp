/*
 * Keeps one signal per event class, created on first request and looked up by exact class when an
 * event is dispatched.
 */
#include "gui/core/LuEventSignalDispatch.h"

#include "gui/core/LuEvent.h"

LU_DEFINE_CLASS(LuEventSignalDispatch, LuRttiObject, "ESDH")

LuEventSignal& LuEventSignalDispatch::signalFor(const LuClassRecord* eventClass)
{
    std::unique_ptr<LuEventSignal>& signal = m_signals[eventClass];
    if (!signal)
        signal = std::make_unique<LuEventSignal>();
    return *signal;
}

LuEventSignal* LuEventSignalDispatch::findSignal(const LuClassRecord* eventClass) const
{
    auto it = m_signals.find(eventClass);
    return it == m_signals.end() ? nullptr : it->second.get();
}

bool LuEventSignalDispatch::dispatch(LuGraphicsItem* owner, LuEvent* event)
{
    if (!event)
        return false;
    LuEventSignal* signal = findSignal(event->eventType());
    if (!signal)
        return false;
    // The event is read again after the emit, so no receiver may delete it.
    signal->emit(owner, event);
    return event->isAccepted();
}
