/*
 * Keeps one process-wide record of the module handle, the main thread and a map from thread id to
 * running message loop. The map is guarded by a mutex, and the loop functions act on the calling
 * thread's entry, so a loop must be added, looked up and removed on its own thread.
 */
#include "gui/window/LuPlatformModule.h"

LuPlatformModule& LuPlatformModule::instance()
{
    static LuPlatformModule s_module;
    return s_module;
}

void LuPlatformModule::init(HINSTANCE module)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_module = module;
    m_mainThreadId = GetCurrentThreadId();
    m_loops.clear();
    m_initialised = true;
}

void LuPlatformModule::term()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loops.clear();
    m_initialised = false;
}

bool LuPlatformModule::addMessageLoop(LuMessageLoop* loop)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // emplace leaves an existing entry alone, so a nested loop does not displace the outer one.
    return m_loops.emplace(GetCurrentThreadId(), loop).second;
}

void LuPlatformModule::removeMessageLoop()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_loops.erase(GetCurrentThreadId());
}

LuMessageLoop* LuPlatformModule::messageLoop() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_loops.find(GetCurrentThreadId());
    return it == m_loops.end() ? nullptr : it->second;
}
