#pragma once

#include <memory>

// Maps linear progress in [0, 1] to eased progress. Types 0 to 4 have a function of their own;
// the three groups 29-32, 33-36 and 37-40 carry shape parameters (amplitude, period, overshoot)
// that survive a change of type and otherwise ease linearly, as does every other type.
class LuEasingCurve {
public:
    enum Type : int {
        EaseLinear = 0,
        EaseQuadIn = 1,
        EaseQuadOut = 2,
        EaseQuadInOut = 3,
        EaseQuadOutIn = 4,
        EaseCustom = 45,
    };
    using Function = double (*)(double);

    explicit LuEasingCurve(int type = EaseLinear);
    LuEasingCurve(const LuEasingCurve& other);
    LuEasingCurve& operator=(const LuEasingCurve& other);
    ~LuEasingCurve();

    int type() const { return m_type; }
    void setType(int type);
    // Switches to EaseCustom with a caller-supplied function; none eases linearly.
    void setCustomFunction(Function function);
    Function function() const { return m_function; }

    // The shape parameters, or the defaults while the curve has none.
    double amplitude() const;
    double period() const;
    double overshoot() const;
    bool hasParameters() const { return m_parameters != nullptr; }

    double valueForProgress(double t) const;

    static constexpr double DefaultAmplitude = 1.0;
    static constexpr double DefaultPeriod = 0.3;
    static constexpr double DefaultOvershoot = 1.70158;

private:
    struct Parameters {
        int member = 0; // position within its group of four
        double amplitude = DefaultAmplitude;
        double period = DefaultPeriod;
        double overshoot = DefaultOvershoot;
    };

    static bool isParameterType(int type) { return type >= 29 && type <= 40; }
    static Function functionForType(int type);

    int m_type = EaseLinear;
    Function m_function = nullptr;
    std::unique_ptr<Parameters> m_parameters;
};
