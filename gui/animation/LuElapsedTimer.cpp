/*
 * Reads a millisecond clock and stores the reading as the start, from which elapsed time is a
 * plain difference.
 */
#include "gui/animation/LuElapsedTimer.h"

#include <windows.h>

namespace {

using TickCount64Function = ULONGLONG(WINAPI*)();

TickCount64Function tickCount64()
{
    // Looked up once at run time, and null where kernel32 does not export it.
    static TickCount64Function function = reinterpret_cast<TickCount64Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32"), "GetTickCount64")));
    return function;
}

} // namespace

int64_t LuElapsedTimer::TickExtender::extend(uint32_t now)
{
    // A reading of 0x10 after 0xFFFFFFF0 counts one wrap and gives 4294967312. Readings must come
    // more often than the counter wraps, about every 49.7 days, or a wrap goes unnoticed.
    if (now < last)
        ++wraps;
    last = now;
    return (wraps << 32) + now;
}

int64_t LuElapsedTimer::clockMs()
{
    if (TickCount64Function function = tickCount64())
        return static_cast<int64_t>(function());
    static TickExtender extender;
    return extender.extend(GetTickCount());
}

void LuElapsedTimer::start()
{
    m_start = clockMs();
    m_second = 0;
}

int64_t LuElapsedTimer::restart()
{
    int64_t now = clockMs();
    int64_t before = now - m_start;
    m_start = now;
    m_second = 0;
    return before;
}

void LuElapsedTimer::invalidate()
{
    m_start = InvalidWord;
    m_second = InvalidWord;
}

int64_t LuElapsedTimer::elapsed() const
{
    return clockMs() - m_start;
}
