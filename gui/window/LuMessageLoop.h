#pragma once

#include <windows.h>

#include <functional>
#include <vector>

// The native message loop of one thread. Idle handlers run when the queue has run dry after
// a message that counts as activity; mouse moves, paints and system timers do not.
class LuMessageLoop {
public:
    // True claims the message: it is neither translated nor dispatched.
    using MessageFilter = std::function<bool(MSG& message)>;
    // Gets the number of idle calls since the last activity.
    using IdleHandler = std::function<void(int idleCount)>;

    LuMessageLoop() = default;
    LuMessageLoop(const LuMessageLoop&) = delete;
    LuMessageLoop& operator=(const LuMessageLoop&) = delete;

    // Offered from the last added to the first.
    void addMessageFilter(MessageFilter filter) { m_filters.push_back(std::move(filter)); }
    // Called in the order added.
    void addIdleHandler(IdleHandler handler) { m_idleHandlers.push_back(std::move(handler)); }

    // Until the quit message; returns its exit code.
    int run();

    // Whether dispatching the message counts as activity that restarts idle processing.
    static bool restartsIdle(UINT message);

    const MSG& currentMessage() const { return m_message; }

private:
    MSG m_message = {};
    std::vector<MessageFilter> m_filters;
    std::vector<IdleHandler> m_idleHandlers;
};
