#pragma once

#include "gui/core/LuRttiObject.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuColor.h"
#include "gui/scene/LuPointF.h"

#include <cstdint>
#include <memory>

class LuGraphicsItem;
class LuPainter;
class LuTimer;

// The one caret blinker of the process: repaints the widget that has the caret every 600 ms
// and decides at each paint whether the caret is drawn, so it shows for one period and hides
// for the next. A paint that no tick or restart caused draws no caret.
class LuInputFocusPainter : public LuRttiObject, public LuSlotTarget {
    LU_DECLARE_CLASS
public:
    static constexpr int Period = 600;

    LuInputFocusPainter();
    ~LuInputFocusPainter() override;

    static LuInputFocusPainter& instance();

    LuGraphicsItem* target() const;
    int period() const { return m_period; }
    bool isHiddenPhase() const { return m_hidden; }
    bool isBlinking() const;

    void start(LuGraphicsItem* widget);
    void stop();
    void restart(bool on);
    // Always true; draws only for an item of the target in the visible phase of a period.
    bool paintCaret(LuPainter* painter, LuGraphicsItem* item, const LuPointF& top, const LuPointF& bottom,
                    const LuColor& color);

    void tick();

private:
    LuWeakRef m_target;
    std::unique_ptr<LuTimer> m_timer;
    int32_t m_period = 0;
    bool m_hidden = false;
};
