#pragma once

#include "gui/scene/LuMatrix.h"
#include "gui/scene/LuPoint.h"
#include "gui/scene/LuPointF.h"
#include "gui/scene/LuRectF.h"

#include <cstdint>

// Ordered by generality: a transform of a higher type can do everything of the lower ones.
enum class LuTransformType : uint32_t {
    None = 0,
    Translate = 1,
    Scale = 2,
    Rotate = 4,
    Shear = 8,
    Project = 16,
};

// 3x3 matrix in row-vector convention (p' = p x M) with a cached classification: the type is
// recomputed lazily from the dirty level, which records the most general kind of change made
// since the last classification.
class LuTransform {
public:
    LuTransform() : m_type(0), m_dirty(0) {}

    static LuTransform fromTranslate(double dx, double dy);

    double m11() const { return m_11; }
    double m12() const { return m_12; }
    double m13() const { return m_13; }
    double m21() const { return m_21; }
    double m22() const { return m_22; }
    double m23() const { return m_23; }
    double dx() const { return m_dx; }
    double dy() const { return m_dy; }
    double m33() const { return m_33; }

    LuTransformType type() const;
    bool isIdentity() const { return type() == LuTransformType::None; }

    void setMatrix(double m11, double m12, double m13, double m21, double m22, double m23, double dx,
                   double dy, double m33);
    void setTranslation(double dx, double dy);
    LuTransform& translate(double tx, double ty);
    LuTransform& scale(double sx, double sy);

    double determinant() const;
    LuTransform adjoint() const;
    LuTransform inverted(bool* invertible = nullptr) const;
    LuMatrix toAffine() const { return LuMatrix(m_11, m_12, m_21, m_22, m_dx, m_dy); }

    LuTransform& operator*=(double factor);
    LuTransform& operator/=(double divisor);
    LuTransform& operator*=(const LuTransform& other);
    LuTransform operator*(const LuTransform& other) const;

    LuPointF map(const LuPointF& p) const;
    LuPoint map(const LuPoint& p) const;
    LuRectF mapRect(const LuRectF& r) const;

    // Exact element comparison; the cached type does not take part.
    friend bool operator==(const LuTransform& a, const LuTransform& b);
    friend bool operator!=(const LuTransform& a, const LuTransform& b) { return !(a == b); }

private:
    LuTransformType cachedType() const { return static_cast<LuTransformType>(m_type); }
    LuTransformType dirtyLevel() const { return static_cast<LuTransformType>(m_dirty); }
    void setCachedType(LuTransformType t) const { m_type = static_cast<uint32_t>(t); }
    void setDirtyLevel(LuTransformType t) const { m_dirty = static_cast<uint32_t>(t); }
    void raiseDirtyLevel(LuTransformType t)
    {
        if (dirtyLevel() < t)
            setDirtyLevel(t);
    }

    double m_11 = 1.0;
    double m_12 = 0.0;
    double m_21 = 0.0;
    double m_22 = 1.0;
    double m_dx = 0.0;
    double m_dy = 0.0;
    double m_13 = 0.0;
    double m_23 = 0.0;
    double m_33 = 1.0;
    // Reclassification from const type() updates the cache in place.
    mutable uint32_t m_type : 5;
    mutable uint32_t m_dirty : 5;
};
