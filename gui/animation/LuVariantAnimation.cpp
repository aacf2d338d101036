/*
 * Computes the animated value from the current time. updateCurrentTime leads to
 * recalculateInterval, which eases the time into progress, finds the two keys around it,
 * interpolates between them and hands the result to updateCurrentValue. The chosen interval and
 * its interpolator are cached as copies, so a change to the keys has to force a new choice. A new
 * easing curve shows only at the next recalculation.
 */
#include "gui/animation/LuVariantAnimation.h"

#include <algorithm>

LU_DEFINE_ABSTRACT_CLASS(LuVariantAnimation, LuAbstractAnimation, "VANN")

namespace {

double mix(double from, double to, double p)
{
    // Gives exactly one end at p = 0 and the other at p = 1 for finite values. An easing function
    // that leaves [0, 1] makes it extrapolate beyond the ends.
    return (1 - p) * from + p * to;
}

LuVariant interpolateInt(const LuVariant& from, const LuVariant& to, double p)
{
    // The cast truncates towards zero: from 0 to 10 at 0.55 the mix is 5.5 and the value 5.
    return LuVariant(int32_t(mix(from.intValue(), to.intValue(), p)));
}

LuVariant interpolateUInt(const LuVariant& from, const LuVariant& to, double p)
{
    return LuVariant(uint32_t(mix(from.uintValue(), to.uintValue(), p)));
}

LuVariant interpolateDouble(const LuVariant& from, const LuVariant& to, double p)
{
    return LuVariant(mix(from.doubleValue(), to.doubleValue(), p));
}

LuVariant interpolateFloat(const LuVariant& from, const LuVariant& to, double p)
{
    return LuVariant(float(mix(from.floatValue(), to.floatValue(), p)));
}

LuVariant interpolateInt64(const LuVariant& from, const LuVariant& to, double p)
{
    // The mix runs in double, so values beyond 2^53 may lose their lowest digits, even at the
    // ends.
    return LuVariant(int64_t(mix(double(from.int64Value()), double(to.int64Value()), p)));
}

LuVariant interpolateUInt64(const LuVariant& from, const LuVariant& to, double p)
{
    return LuVariant(uint64_t(mix(double(from.uint64Value()), double(to.uint64Value()), p)));
}

LuVariant interpolateRectF(const LuVariant& from, const LuVariant& to, double p)
{
    const LuRectF a = from.rectFValue();
    const LuRectF b = to.rectFValue();
    return LuVariant(LuRectF(mix(a.x, b.x, p), mix(a.y, b.y, p), mix(a.width, b.width, p),
                             mix(a.height, b.height, p)));
}

LuVariant interpolateRect(const LuVariant& from, const LuVariant& to, double p)
{
    const LuRect a = from.rectValue();
    const LuRect b = to.rectValue();
    // Position and size are mixed and truncated separately. From left 0, width 10 to left 5, width
    // 15 at 0.5, the result has left 2 and width 12.
    return LuVariant(LuRect::fromPosSize(int32_t(mix(a.left, b.left, p)), int32_t(mix(a.top, b.top, p)),
                                         int32_t(mix(a.width(), b.width(), p)),
                                         int32_t(mix(a.height(), b.height(), p))));
}

LuPointF mixPointF(const LuPointF& a, const LuPointF& b, double p)
{
    return LuPointF(mix(a.x, b.x, p), mix(a.y, b.y, p));
}

// Each end's share is rounded on its own.
LuPoint mixPoint(const LuPoint& a, const LuPoint& b, double p)
{
    // The sum can therefore differ from the rounded mix: from 2 to 8 at 0.3 the shares 1.4 and 2.4
    // give 1 + 2 = 3, although the exact value is 3.8.
    return LuPoint(roundToInt(a.x * (1 - p)) + roundToInt(b.x * p),
                   roundToInt(a.y * (1 - p)) + roundToInt(b.y * p));
}

LuVariant interpolatePointF(const LuVariant& from, const LuVariant& to, double p)
{
    return LuVariant(mixPointF(from.pointFValue(), to.pointFValue(), p));
}

LuVariant interpolateSizeF(const LuVariant& from, const LuVariant& to, double p)
{
    // Sizes borrow the point arithmetic; fromSizeF makes the result a size variant again instead
    // of a point.
    return LuVariant::fromSizeF(mixPointF(from.sizeFValue(), to.sizeFValue(), p));
}

LuVariant interpolatePoint(const LuVariant& from, const LuVariant& to, double p)
{
    return LuVariant(mixPoint(from.pointValue(), to.pointValue(), p));
}

LuVariant interpolateSize(const LuVariant& from, const LuVariant& to, double p)
{
    return LuVariant::fromSize(mixPoint(from.sizeValue(), to.sizeValue(), p));
}

bool stepBefore(const LuVariantAnimation::KeyValue& key, double step)
{
    return key.step < step;
}

} // namespace

LuVariantAnimation::LuVariantAnimation(LuObject* parent)
    : LuAbstractAnimation(parent)
{
    // The base class starts with 0, at which an animation would finish as soon as it starts.
    setDuration(250);
}

LuVariantAnimation::~LuVariantAnimation() = default;

LuVariantAnimation::Interpolator LuVariantAnimation::interpolatorFor(LuVariant::Type type)
{
    switch (type) {
    case LuVariant::Int:
        return interpolateInt;
    case LuVariant::UInt:
        return interpolateUInt;
    case LuVariant::Double:
        return interpolateDouble;
    case LuVariant::Float:
        return interpolateFloat;
    case LuVariant::Int64:
        return interpolateInt64;
    case LuVariant::UInt64:
        return interpolateUInt64;
    case LuVariant::RectF:
        return interpolateRectF;
    case LuVariant::Rect:
        return interpolateRect;
    case LuVariant::PointF:
        return interpolatePointF;
    case LuVariant::Point:
        return interpolatePoint;
    case LuVariant::SizeF:
        return interpolateSizeF;
    case LuVariant::Size:
        return interpolateSize;
    default:
        return nullptr;
    }
}

void LuVariantAnimation::setKeyValueAt(double step, const LuVariant& value)
{
    if (step < 0.0 || step > 1.0)
        return;
    // Finds the first key not before step, which is also where a new key goes to keep the vector
    // sorted. Steps are compared exactly, so 0.3 and 0.1 + 0.2 are two different keys.
    auto it = std::lower_bound(m_keyValues.begin(), m_keyValues.end(), step, stepBefore);
    if (it == m_keyValues.end() || it->step != step)
        m_keyValues.insert(it, KeyValue{step, value});
    else if (value.isValid())
        it->value = value;
    else
        m_keyValues.erase(it);
    // This also reports a value at the current time once there are enough keys, even on a stopped
    // animation, so a subclass may see updateCurrentValue before start.
    recalculateInterval(true);
}

LuVariant LuVariantAnimation::keyValueAt(double step) const
{
    auto it = std::lower_bound(m_keyValues.begin(), m_keyValues.end(), step, stepBefore);
    if (it == m_keyValues.end() || it->step != step)
        return LuVariant();
    return it->value;
}

void LuVariantAnimation::updateCurrentTime(int)
{
    // The argument is not needed: setCurrentTime has already stored the same time, and
    // recalculateInterval reads it through currentTime().
    recalculateInterval(false);
}

void LuVariantAnimation::updateCurrentValue(const LuVariant&)
{
}

LuVariant LuVariantAnimation::interpolated(const LuVariant& from, const LuVariant& to, double progress) const
{
    return m_interpolator ? m_interpolator(from, to, progress) : LuVariant();
}

void LuVariantAnimation::recalculateInterval(bool force)
{
    // An interval needs two ends, and a valid default value can stand in for one. Passing this
    // test also means that at least one key exists, which chooseInterval relies on when it steps
    // back from the end.
    if (m_keyValues.size() + (m_defaultValue.isValid() ? 1 : 0) < 2)
        return;

    // A duration of 0 counts as finished, which avoids the division by zero and gives the end
    // value.
    const double linear = duration() == 0 ? 1.0 : double(currentTime()) / duration();
    const double progress = m_easingCurve.valueForProgress(linear);
    // The cached interval is kept while progress stays inside it. At the outer steps 0 and 1 there
    // is no further interval to look for, so progress beyond them extrapolates from the current
    // one.
    const bool beforeInterval = progress < m_intervalStart.step && m_intervalStart.step > 0.0;
    const bool afterInterval = progress > m_intervalEnd.step && m_intervalEnd.step < 1.0;
    if (force || beforeInterval || afterInterval)
        chooseInterval(progress);

    const double span = m_intervalEnd.step - m_intervalStart.step;
    // Rescales progress to the interval: 0.6 between keys at 0.5 and 1.0 gives 0.2. An interval
    // without length yields its end value.
    const double local = span > 0.0 ? (progress - m_intervalStart.step) / span : 1.0;
    m_currentValue = interpolated(m_intervalStart.value, m_intervalEnd.value, local);
    updateCurrentValue(m_currentValue);
}

void LuVariantAnimation::chooseInterval(double progress)
{
    // With keys at 0, 0.5 and 1, progress 0.6 finds the key at 1 and takes 0.5 to 1. Progress of
    // exactly 0.5 finds the middle key and takes 0 to 0.5, whose end is the same value.
    auto it = std::lower_bound(m_keyValues.begin(), m_keyValues.end(), progress, stepBefore);
    const bool severalKeys = m_keyValues.size() > 1;
    if (it == m_keyValues.begin() && it != m_keyValues.end()) {
        // Progress at or before a first key at 0 uses the first two keys. A first key later than 0
        // is instead approached from the default value.
        if (it->step == 0.0 && severalKeys) {
            m_intervalStart = *it;
            m_intervalEnd = *(it + 1);
        } else {
            m_intervalStart = KeyValue{0.0, m_defaultValue};
            m_intervalEnd = *it;
        }
    } else if (it == m_keyValues.end()) {
        auto last = it - 1;
        // Progress has passed every key. If the last one is at 1, easing went beyond 1 and the
        // last two keys are extrapolated; otherwise the interval runs from the last key to the
        // default value at 1.
        if (last->step == 1.0 && severalKeys) {
            m_intervalStart = *(last - 1);
            m_intervalEnd = *last;
        } else {
            m_intervalStart = *last;
            m_intervalEnd = KeyValue{1.0, m_defaultValue};
        }
    } else {
        m_intervalStart = *(it - 1);
        m_intervalEnd = *it;
    }

    const LuVariant::Type type = m_intervalStart.value.type();
    // Without an interpolator, interpolated returns an invalid variant. This happens for ends of
    // different types, such as an invalid default value next to an integer key, and for types that
    // interpolatorFor does not list.
    m_interpolator = type == m_intervalEnd.value.type() ? interpolatorFor(type) : nullptr;
}
