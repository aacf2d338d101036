#pragma once

#include "gui/core/LuObject.h"
#include "gui/core/LuRttiObject.h"

#include <cstdint>

class LuGraphicsItem;

// State, duration, loops and current time of an animation. Running animations are advanced
// by the process-wide LuAnimationTimer; subclasses turn the time into effects in
// updateCurrentTime. An animation may be attached to one item, which lists it in its
// animations and stops and detaches it when it stops its animations or dies.
class LuAbstractAnimation : public LuObject, public LuRttiObject {
    LU_DECLARE_CLASS

    enum State : int32_t {
        Stopped = 0,
        Paused = 1,
        Running = 2,
    };

    enum DeletionPolicy : int32_t {
        KeepWhenStopped = 0,
        DeleteWhenStopped = 1,
    };

    enum Direction : int32_t {
        Forward = 0,
    };

    explicit LuAbstractAnimation(LuObject* parent = nullptr);
    ~LuAbstractAnimation() override;

    LuAbstractAnimation(const LuAbstractAnimation&) = delete;
    LuAbstractAnimation& operator=(const LuAbstractAnimation&) = delete;

    // Does nothing while running; a stopped animation starts from time 0.
    void start(DeletionPolicy policy = KeepWhenStopped);
    void stop();

    State state() const { return m_state; }
    Direction direction() const { return m_direction; }

    int duration() const { return m_duration; }
    void setDuration(int ms) { m_duration = ms; }
    int loopCount() const { return m_loopCount; }
    // -1 repeats endlessly; 0 never starts.
    void setLoopCount(int count) { m_loopCount = count; }
    int currentLoop() const { return m_currentLoop; }
    // The duration of all loops, -1 for endless ones.
    int totalDuration() const;

    // Time within the current loop and since the start.
    int currentTime() const { return m_currentTime; }
    int totalCurrentTime() const { return m_totalCurrentTime; }
    // Jumps to a time since the start, clamped to [0, totalDuration]; reaching the end stops.
    void setCurrentTime(int ms);

    LuGraphicsItem* targetItem() const { return m_targetItem; }
    void setTargetItem(LuGraphicsItem* item);

    // Kept by LuAnimationTimer: true while the animation is in its lists.
    bool isRegistered() const { return m_registered; }
    void setRegistered(bool registered) { m_registered = registered; }

protected:
    virtual void updateCurrentTime(int currentTime) = 0;
    virtual void updateState(State newState, State oldState);
    virtual void attachedToItem(LuGraphicsItem* item);
    virtual void detachedFromItem(LuGraphicsItem* item);

private:
    void setState(State newState);

    State m_state = Stopped;
    Direction m_direction = Forward;
    int32_t m_duration = 0;
    int32_t m_totalCurrentTime = 0;
    int32_t m_currentTime = 0;
    int32_t m_loopCount = 1;
    int32_t m_currentLoop = 0;
    bool m_deleteWhenStopped = false;
    bool m_registered = false;
    LuGraphicsItem* m_targetItem = nullptr;
};
