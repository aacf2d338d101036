#pragma once

#include "gui/core/LuObject.h"
#include "gui/core/LuRttiObject.h"
#include "gui/core/LuSignal.h"

#include <cstdint>

// Repeating millisecond timer: timeout is emitted on every tick, from the message loop. There
// is no single-shot mode; a callback that wants one tick stops the timer.
class LuTimer : public LuObject, public LuRttiObject {
    LU_DECLARE_CLASS
public:
    explicit LuTimer(LuObject* parent = nullptr);
    ~LuTimer() override;

    // The native timer id; 0 when already running at that interval, -1 when it could not start.
    int start(int intervalMs);
    void stop();
    bool isActive() const { return m_timerId != -1; }
    int timerId() const { return m_timerId; }
    int interval() const { return m_interval; }

    LuSignal<> timeout;

private:
    int32_t m_timerId = -1;
    int32_t m_interval = -1;
};
