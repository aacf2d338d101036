/*
 * Eases progress through a plain function pointer chosen by type. setType picks the function and,
 * for the parameter groups, allocates the parameter block; valueForProgress clamps its input and
 * calls the function, or returns the input when there is none. Copies get a parameter block of
 * their own.
 */
#include "gui/animation/LuEasingCurve.h"

#include <algorithm>

namespace {

double easeLinear(double t)
{
    return t;
}

double easeQuadIn(double t)
{
    return t * t;
}

double easeQuadOut(double t)
{
    // Starts fast and slows down: 0.5 gives 0.75, where easeQuadIn gives 0.25.
    return -t * (t - 2);
}

double easeQuadInOut(double t)
{
    double u = 2 * t;
    // The halves meet at 0.5: an input of 0.25 gives 0.125 and 0.75 gives 0.875.
    if (u < 1)
        return 0.5 * u * u;
    return -0.5 * ((u - 1) * (u - 3) - 1);
}

double easeQuadOutIn(double t)
{
    double u = 2 * t;
    // Slows towards the middle and speeds up again: 0.25 gives 0.375 and 0.75 gives 0.625.
    if (t < 0.5)
        return -0.5 * u * (u - 2);
    return 0.5 * (u - 1) * (u - 1) + 0.5;
}

} // namespace

LuEasingCurve::LuEasingCurve(int type)
{
    setType(type);
}

LuEasingCurve::LuEasingCurve(const LuEasingCurve& other)
    : m_type(other.m_type)
    , m_function(other.m_function)
{
    if (other.m_parameters)
        m_parameters = std::make_unique<Parameters>(*other.m_parameters);
}

LuEasingCurve& LuEasingCurve::operator=(const LuEasingCurve& other)
{
    if (this == &other)
        return *this;
    m_type = other.m_type;
    m_function = other.m_function;
    m_parameters.reset(other.m_parameters ? new Parameters(*other.m_parameters) : nullptr);
    return *this;
}

LuEasingCurve::~LuEasingCurve() = default;

LuEasingCurve::Function LuEasingCurve::functionForType(int type)
{
    switch (type) {
    case EaseLinear:
        return easeLinear;
    case EaseQuadIn:
        return easeQuadIn;
    case EaseQuadOut:
        return easeQuadOut;
    case EaseQuadInOut:
        return easeQuadInOut;
    case EaseQuadOutIn:
        return easeQuadOutIn;
    default:
        return nullptr;
    }
}

void LuEasingCurve::setType(int type)
{
    // Once a curve has parameters it keeps them through every later type, but a type with a
    // function of its own still eases by that function.
    if (isParameterType(type) || m_parameters) {
        if (!m_parameters)
            m_parameters = std::make_unique<Parameters>();
        // Type 34 gives (34 - 29) % 4 = 1, the second place in the group 33-36.
        m_parameters->member = isParameterType(type) ? (type - 29) % 4 : 0;
    }
    // EaseCustom leaves the function as it is, so setType(EaseCustom) on its own goes on easing by
    // the previous one.
    if (type != EaseCustom)
        m_function = functionForType(type);
    m_type = type;
}

void LuEasingCurve::setCustomFunction(Function function)
{
    m_function = function;
    setType(EaseCustom);
}

double LuEasingCurve::amplitude() const
{
    return m_parameters ? m_parameters->amplitude : DefaultAmplitude;
}

double LuEasingCurve::period() const
{
    return m_parameters ? m_parameters->period : DefaultPeriod;
}

double LuEasingCurve::overshoot() const
{
    return m_parameters ? m_parameters->overshoot : DefaultOvershoot;
}

double LuEasingCurve::valueForProgress(double t) const
{
    // Only the input is clamped; a custom function may return values outside [0, 1].
    t = std::clamp(t, 0.0, 1.0);
    if (m_function)
        return m_function(t);
    // The parameter groups ease linearly.
    return t;
}
