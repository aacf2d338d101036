/*
 * Queues objects as weak references and deletes them in batches from a timer tick. The timer runs
 * only while work is waiting: deleteLater starts it, and a tick that leaves the queue empty stops
 * it.
 */
#include "gui/core/LuDeferredDeleter.h"

#include "gui/core/LuSharedInstance.h"

LuDeferredDeleter& LuDeferredDeleter::instance()
{
    static std::atomic<LuDeferredDeleter*> s_instance { nullptr };
    return luSharedInstance(s_instance, [] { return new LuDeferredDeleter; });
}

LuDeferredDeleter::LuDeferredDeleter()
{
    m_timer.timeout.connect(this, &LuDeferredDeleter::tick);
}

LuDeferredDeleter::~LuDeferredDeleter()
{
    if (!m_queue.empty())
        tick();
    m_timer.timeout.disconnect(this);
    m_timer.stop();
}

void LuDeferredDeleter::deleteLater(LuRttiObject* object)
{
    if (!object)
        return;
    m_queue.emplace_back(object);
    if (!m_timer.isActive())
        m_timer.start(IntervalMs);
}

void LuDeferredDeleter::tick()
{
    // Destructors run here may queue more objects: those go to the fresh live queue and wait
    // for the next tick.
    std::vector<LuWeakRef> batch;
    batch.swap(m_queue);
    for (const LuWeakRef& ref : batch) {
        // An object deleted elsewhere in the meantime, or queued twice and already deleted in this
        // batch, reads as null and is skipped.
        if (LuRttiObject* object = ref.get())
            delete object;
    }
    batch.clear();
    if (m_queue.empty())
        m_timer.stop();
}

void LuDeferredDeleter::flushAll()
{
    if (m_timer.isActive())
        m_timer.stop();
    // A destructor that queues more restarts the timer through deleteLater; the tick that finally
    // leaves the queue empty stops it again.
    while (!m_queue.empty())
        tick();
}
