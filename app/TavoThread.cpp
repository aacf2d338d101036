/*
 * Runs a derived class's run() on a Win32 thread or inside the caller, with stop() as the one
 * place that joins the thread and closes its handle.
 */
#include "app/TavoThread.h"

TavoThread::TavoThread() : m_self(this) {}

TavoThread::~TavoThread()
{
    stop();
}

DWORD WINAPI TavoThread::entry(void* argument)
{
    auto self = static_cast<TavoThread**>(argument);
    if (!self || !*self)
        return 0xFFFFFFFF;
    (*self)->run();
    return 0;
}

bool TavoThread::start(bool suspended)
{
    // The thread receives the address of m_self, so the object must stay in place until stop()
    // returns.
    m_thread = CreateThread(nullptr, 0, entry, &m_self, suspended ? CREATE_SUSPENDED : 0, &m_threadId);
    return m_thread != nullptr;
}

void TavoThread::launch(bool threaded)
{
    if (threaded)
        start(false);
    else
        run();
}

void TavoThread::stop()
{
    if (m_thread) {
        m_stopRequested = true;
        WaitForSingleObject(m_thread, INFINITE);
        CloseHandle(m_thread);
    }
    m_thread = nullptr;
    m_threadId = 0;
    // Cleared after the join, so the next start() does not begin with a stop request.
    m_stopRequested = false;
}

bool TavoThread::isRunning() const
{
    return m_thread && WaitForSingleObject(m_thread, 0) == WAIT_TIMEOUT;
}
