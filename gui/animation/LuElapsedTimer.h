#pragma once

#include <cstdint>

// Measures elapsed wall time in milliseconds on a monotonic clock. A new timer is invalid until
// started.
class LuElapsedTimer {
public:
    LuElapsedTimer() = default;

    void start();
    // Starts again and returns the milliseconds elapsed before the restart.
    int64_t restart();
    void invalidate();
    bool isValid() const { return m_start != InvalidWord && m_second != InvalidWord; }
    // Milliseconds since start; meaningless while invalid.
    int64_t elapsed() const;

    // The clock behind every timer: GetTickCount64 where the system has it, otherwise the
    // 32-bit tick count extended by counting its wraps.
    static int64_t clockMs();

    // Extends successive 32-bit tick readings to 64 bits.
    struct TickExtender {
        uint32_t last = 0;
        int64_t wraps = 0;
        int64_t extend(uint32_t now);
    };

private:
    static constexpr int64_t InvalidWord = INT64_MIN;

    int64_t m_start = InvalidWord;
    int64_t m_second = InvalidWord;
};
