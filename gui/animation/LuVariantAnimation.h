#pragma once

#include "base/LuVariant.h"
#include "gui/animation/LuAbstractAnimation.h"
#include "gui/animation/LuEasingCurve.h"

#include <vector>

// Turns the current time into a value between key values, shaped by an easing curve. Both ends
// of an interval must have the same variant type; otherwise the value is invalid.
class LuVariantAnimation : public LuAbstractAnimation {
    LU_DECLARE_CLASS

    struct KeyValue {
        double step = 0.0;
        LuVariant value;
    };
    using Interpolator = LuVariant (*)(const LuVariant& from, const LuVariant& to, double progress);

    explicit LuVariantAnimation(LuObject* parent = nullptr);
    ~LuVariantAnimation() override;

    // Steps outside [0, 1] are ignored; an invalid value removes the key at that step.
    void setKeyValueAt(double step, const LuVariant& value);
    // The value of the key at exactly that step, or an invalid value.
    LuVariant keyValueAt(double step) const;
    const std::vector<KeyValue>& keyValues() const { return m_keyValues; }
    void setStartValue(const LuVariant& value) { setKeyValueAt(0.0, value); }
    LuVariant startValue() const { return keyValueAt(0.0); }
    void setEndValue(const LuVariant& value) { setKeyValueAt(1.0, value); }
    LuVariant endValue() const { return keyValueAt(1.0); }

    const LuEasingCurve& easingCurve() const { return m_easingCurve; }
    void setEasingCurve(const LuEasingCurve& curve) { m_easingCurve = curve; }

    const LuVariant& currentValue() const { return m_currentValue; }

    // The interpolation of one variant type, or none for types that do not interpolate.
    static Interpolator interpolatorFor(LuVariant::Type type);

protected:
    void updateCurrentTime(int currentTime) override;
    virtual void updateCurrentValue(const LuVariant& value);
    virtual LuVariant interpolated(const LuVariant& from, const LuVariant& to, double progress) const;

private:
    void recalculateInterval(bool force);
    void chooseInterval(double progress);

    LuVariant m_currentValue;
    LuVariant m_defaultValue;
    KeyValue m_intervalStart;
    KeyValue m_intervalEnd;
    LuEasingCurve m_easingCurve;
    std::vector<KeyValue> m_keyValues; // sorted by step
    Interpolator m_interpolator = nullptr;
};
