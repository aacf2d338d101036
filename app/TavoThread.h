#pragma once

#include <windows.h>

#include <atomic>

// Worker-thread base of the file cleaner and the running check. Not polymorphically deleted:
// owners delete the concrete class, after stop().
class TavoThread {
public:
    TavoThread();
    TavoThread(const TavoThread&) = delete;
    TavoThread& operator=(const TavoThread&) = delete;

    virtual void run() = 0;

    bool start(bool suspended);
    // true: run on a new thread; false: run inside this call.
    void launch(bool threaded);
    // Asks the thread to stop, waits for it without limit and clears the handle. Safe when idle.
    void stop();
    // A thread was started and has not ended yet.
    bool isRunning() const;
    bool stopRequested() const { return m_stopRequested; }

protected:
    ~TavoThread();

private:
    static DWORD WINAPI entry(void* argument);

    HANDLE m_thread = nullptr;
    std::atomic<bool> m_stopRequested { false };
    DWORD m_threadId = 0;
    TavoThread* m_self;
};
