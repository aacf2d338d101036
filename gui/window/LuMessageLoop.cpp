/*
 * Pumps one thread's messages: filters see a message first, and one that none of them claims is
 * translated and dispatched. Idle handlers get one pass when the queue is found empty after
 * activity, then wait for the next message that counts.
 */
#include "gui/window/LuMessageLoop.h"

namespace {
// Sent for caret blinking and similar; not activity.
const UINT SystemTimerMessage = 0x0118;
}

bool LuMessageLoop::restartsIdle(UINT message)
{
    switch (message) {
    case WM_PAINT:
    case WM_NCMOUSEMOVE:
    case SystemTimerMessage:
    case WM_MOUSEMOVE:
        return false;
    default:
        return true;
    }
}

int LuMessageLoop::run()
{
    bool idling = true;
    int idleCount = 0;
    for (;;) {
        if (idling && !PeekMessageW(&m_message, nullptr, 0, 0, PM_NOREMOVE)) {
            for (const IdleHandler& handler : m_idleHandlers)
                handler(idleCount);
            ++idleCount;
            idling = false;
        }

        const BOOL got = GetMessageW(&m_message, nullptr, 0, 0);
        // An error is not a quit, and m_message holds no exit code then.
        if (got == -1)
            continue;
        if (got == 0)
            return int(m_message.wParam);

        // Taken before the filters run, since they may alter the message they are given.
        const UINT message = m_message.message;
        bool claimed = false;
        for (auto it = m_filters.rbegin(); it != m_filters.rend() && !claimed; ++it)
            claimed = (*it)(m_message);
        if (!claimed) {
            TranslateMessage(&m_message);
            DispatchMessageW(&m_message);
        }

        if (restartsIdle(message)) {
            idling = true;
            idleCount = 0;
        }
    }
}
