#pragma once

#include <windows.h>

#include <map>
#include <mutex>

class LuMessageLoop;

// The process's module: its instance handle, the main thread, and the message loop running
// on each thread.
class LuPlatformModule {
public:
    static LuPlatformModule& instance();

    // Records the module and the calling thread as the main thread.
    void init(HINSTANCE module);
    void term();
    bool isInitialised() const { return m_initialised; }

    HINSTANCE moduleInstance() const { return m_module; }
    DWORD mainThreadId() const { return m_mainThreadId; }

    // The loop runs on the calling thread until removed; false when one is entered already.
    bool addMessageLoop(LuMessageLoop* loop);
    void removeMessageLoop();
    // The loop running on the calling thread, or none.
    LuMessageLoop* messageLoop() const;

private:
    LuPlatformModule() = default;

    HINSTANCE m_module = nullptr;
    DWORD m_mainThreadId = 0;
    bool m_initialised = false;
    mutable std::mutex m_mutex;
    std::map<DWORD, LuMessageLoop*> m_loops;
};
