/*
 * Does 3x3 matrix arithmetic for 2D drawing, with no more work than the kind of matrix needs.
 * Mapping, inversion and composition ask type() first and take the short formula for that class,
 * with Rotate and Shear sharing a branch. Code that changes elements must then raise or set the
 * dirty level, or type() would go on returning a stale class and later calls would skip elements
 * that matter. The rows are (m_11, m_12, m_13), (m_21, m_22, m_23) and (m_dx, m_dy, m_33), the
 * third column carrying the perspective.
 */
#include "gui/scene/LuTransform.h"

#include <algorithm>

namespace {

using Type = LuTransformType;

} // namespace

LuTransform LuTransform::fromTranslate(double dx, double dy)
{
    LuTransform t;
    t.m_dx = dx;
    t.m_dy = dy;
    t.setCachedType(dx != 0.0 || dy != 0.0 ? Type::Translate : Type::None);
    return t;
}

// Reclassification starts at the dirty level: nothing above it can have changed since the
// type was last known.
LuTransformType LuTransform::type() const
{
    Type dirty = dirtyLevel();
    // A change below the cached level leaves the class standing: after translate() on a Rotate
    // matrix, dirty is Translate and the answer stays Rotate.
    if (dirty == Type::None || dirty < cachedType())
        return cachedType();

    Type result = Type::None;
    // Tests run from the dirty level downwards and the first difference from identity decides, so
    // a matrix that has returned to identity falls through to None.
    switch (dirty) {
    case Type::Project:
        if (!fuzzyIsNull(m_13) || !fuzzyIsNull(m_23) || !fuzzyIsNull(m_33 - 1)) {
            result = Type::Project;
            break;
        }
        [[fallthrough]];
    case Type::Shear:
    case Type::Rotate:
        if (!fuzzyIsNull(m_12) || !fuzzyIsNull(m_21)) {
            // This is the dot product of the two columns; zero means they are at right angles.
            // With m_11, m_12, m_21, m_22 in order, a quarter turn (0, 1, -1, 0) gives 0 and is
            // Rotate, while (1, 0, 0.5, 1) gives 0.5 and is Shear. Rotate may thus still contain
            // scaling.
            result = fuzzyIsNull(m_22 * m_21 + m_12 * m_11) ? Type::Rotate : Type::Shear;
            break;
        }
        [[fallthrough]];
    case Type::Scale:
        if (!fuzzyIsNull(m_11 - 1) || !fuzzyIsNull(m_22 - 1)) {
            result = Type::Scale;
            break;
        }
        [[fallthrough]];
    case Type::Translate:
        if (!fuzzyIsNull(m_dx) || !fuzzyIsNull(m_dy)) {
            result = Type::Translate;
            break;
        }
        [[fallthrough]];
    case Type::None:
        result = Type::None;
        break;
    }
    setCachedType(result);
    setDirtyLevel(Type::None);
    return result;
}

void LuTransform::setMatrix(double m11, double m12, double m13, double m21, double m22, double m23, double dx,
                            double dy, double m33)
{
    m_11 = m11;
    m_12 = m12;
    m_13 = m13;
    m_21 = m21;
    m_22 = m22;
    m_23 = m23;
    m_dx = dx;
    m_dy = dy;
    m_33 = m33;
    // None under a Project dirty level makes the next type() start from the top test, since
    // nothing is known about the new elements.
    setCachedType(Type::None);
    setDirtyLevel(Type::Project);
}

void LuTransform::setTranslation(double dx, double dy)
{
    if (dx == m_dx && dy == m_dy)
        return;
    m_dx = dx;
    m_dy = dy;
    raiseDirtyLevel(Type::Translate);
}

// Puts the translation before the existing mapping, so the offset is in local units: on a scale of
// 2, translate(3, 4) adds 6 and 8 to m_dx and m_dy.
LuTransform& LuTransform::translate(double tx, double ty)
{
    if (tx == 0.0 && ty == 0.0)
        return *this;
    switch (type()) {
    case Type::None:
        m_dx = tx;
        m_dy = ty;
        break;
    case Type::Translate:
        m_dx += tx;
        m_dy += ty;
        break;
    case Type::Scale:
        m_dx += tx * m_11;
        m_dy += ty * m_22;
        break;
    case Type::Project:
        m_33 += tx * m_13 + ty * m_23;
        [[fallthrough]];
    case Type::Shear:
    case Type::Rotate:
        m_dx += ty * m_21 + tx * m_11;
        m_dy += tx * m_12 + ty * m_22;
        break;
    }
    raiseDirtyLevel(Type::Translate);
    return *this;
}

// Scales before the existing mapping: the first row is multiplied by sx and the second by sy,
// while the translation stays. The cases fall through from the fullest matrix down to the
// diagonal.
LuTransform& LuTransform::scale(double sx, double sy)
{
    if (sx == 1.0 && sy == 1.0)
        return *this;
    switch (type()) {
    case Type::None:
    case Type::Translate:
        m_11 = sx;
        m_22 = sy;
        break;
    case Type::Project:
        m_13 *= sx;
        m_23 *= sy;
        [[fallthrough]];
    case Type::Shear:
    case Type::Rotate:
        m_12 *= sx;
        m_21 *= sy;
        [[fallthrough]];
    case Type::Scale:
        m_11 *= sx;
        m_22 *= sy;
        break;
    }
    raiseDirtyLevel(Type::Scale);
    return *this;
}

double LuTransform::determinant() const
{
    return m_11 * (m_22 * m_33 - m_23 * m_dy) - m_21 * (m_12 * m_33 - m_13 * m_dy)
        + m_dx * (m_12 * m_23 - m_13 * m_22);
}

// Transposed cofactors, not yet divided by the determinant; multiplied by the original they give
// the determinant times identity.
LuTransform LuTransform::adjoint() const
{
    LuTransform t;
    t.setMatrix(m_22 * m_33 - m_23 * m_dy, m_13 * m_dy - m_12 * m_33, m_12 * m_23 - m_13 * m_22,
                m_23 * m_dx - m_21 * m_33, m_11 * m_33 - m_13 * m_dx, m_13 * m_21 - m_11 * m_23,
                m_21 * m_dy - m_22 * m_dx, m_12 * m_dx - m_11 * m_dy, m_11 * m_22 - m_12 * m_21);
    return t;
}

// A matrix that cannot be inverted yields identity, so callers who need to tell the two apart must
// pass invertible.
LuTransform LuTransform::inverted(bool* invertible) const
{
    LuTransform result;
    bool ok = true;
    switch (type()) {
    case Type::None:
        break;
    case Type::Translate:
        result.m_dx = -m_dx;
        result.m_dy = -m_dy;
        break;
    case Type::Scale:
        ok = !fuzzyIsNull(m_11) && !fuzzyIsNull(m_22);
        if (ok) {
            result.m_11 = 1.0 / m_11;
            result.m_22 = 1.0 / m_22;
            // The offset is undone in scaled units: m_11 = 2 and m_dx = 6 send 1 to 8, and 0.5 * 8
            // - 3 brings it back.
            result.m_dx = -m_dx / m_11;
            result.m_dy = -m_dy / m_22;
        }
        break;
    case Type::Shear:
    case Type::Rotate: {
        LuMatrix inverse = toAffine().inverted(&ok);
        if (ok) {
            result.m_11 = inverse.m11;
            result.m_12 = inverse.m12;
            result.m_21 = inverse.m21;
            result.m_22 = inverse.m22;
            result.m_dx = inverse.dx;
            result.m_dy = inverse.dy;
        }
        break;
    }
    case Type::Project: {
        double det = determinant();
        ok = !fuzzyIsNull(det);
        if (ok) {
            result = adjoint();
            result /= det;
        }
        break;
    }
    }
    if (invertible)
        *invertible = ok;
    if (!ok)
        return LuTransform();
    // The elements were written directly, so the class is copied by hand; the inverse shares its
    // source's class, which type() has just brought up to date.
    result.setCachedType(cachedType());
    result.setDirtyLevel(dirtyLevel());
    return result;
}

LuTransform& LuTransform::operator*=(double factor)
{
    if (factor == 1.0)
        return *this;
    m_11 *= factor;
    m_12 *= factor;
    m_13 *= factor;
    m_21 *= factor;
    m_22 *= factor;
    m_23 *= factor;
    m_dx *= factor;
    m_dy *= factor;
    m_33 *= factor;
    raiseDirtyLevel(Type::Scale);
    return *this;
}

LuTransform& LuTransform::operator/=(double divisor)
{
    if (divisor == 0.0)
        return *this;
    return *this *= 1.0 / divisor;
}

// Composes so that this transform acts first and o second. Translating by 3 and then scaling by 2
// gives m_dx = 6; the opposite order gives 3.
LuTransform& LuTransform::operator*=(const LuTransform& o)
{
    Type otherType = o.type();
    if (otherType == Type::None)
        return *this;
    Type thisType = type();
    if (thisType == Type::None)
        return *this = o;

    Type t = std::max(thisType, otherType);
    switch (t) {
    case Type::None:
        break;
    case Type::Translate:
        m_dx += o.m_dx;
        m_dy += o.m_dy;
        break;
    case Type::Scale:
        m_11 *= o.m_11;
        m_22 *= o.m_22;
        m_dx = m_dx * o.m_11 + o.m_dx;
        m_dy = m_dy * o.m_22 + o.m_dy;
        break;
    case Type::Shear:
    case Type::Rotate: {
        // Kept in locals because the later products still read the old elements.
        double a11 = m_11 * o.m_11 + m_12 * o.m_21;
        double a12 = m_11 * o.m_12 + m_12 * o.m_22;
        double a21 = m_21 * o.m_11 + m_22 * o.m_21;
        double a22 = m_21 * o.m_12 + m_22 * o.m_22;
        double tx = m_dx * o.m_11 + m_dy * o.m_21 + o.m_dx;
        double ty = m_dx * o.m_12 + m_dy * o.m_22 + o.m_dy;
        m_11 = a11;
        m_12 = a12;
        m_21 = a21;
        m_22 = a22;
        m_dx = tx;
        m_dy = ty;
        break;
    }
    case Type::Project: {
        double a11 = m_11 * o.m_11 + m_12 * o.m_21 + m_13 * o.m_dx;
        double a12 = m_11 * o.m_12 + m_12 * o.m_22 + m_13 * o.m_dy;
        double a13 = m_11 * o.m_13 + m_12 * o.m_23 + m_13 * o.m_33;
        double a21 = m_21 * o.m_11 + m_22 * o.m_21 + m_23 * o.m_dx;
        double a22 = m_21 * o.m_12 + m_22 * o.m_22 + m_23 * o.m_dy;
        double a23 = m_21 * o.m_13 + m_22 * o.m_23 + m_23 * o.m_33;
        double tx = m_dx * o.m_11 + m_dy * o.m_21 + m_33 * o.m_dx;
        double ty = m_dx * o.m_12 + m_dy * o.m_22 + m_33 * o.m_dy;
        double a33 = m_dx * o.m_13 + m_dy * o.m_23 + m_33 * o.m_33;
        m_11 = a11;
        m_12 = a12;
        m_13 = a13;
        m_21 = a21;
        m_22 = a22;
        m_23 = a23;
        m_dx = tx;
        m_dy = ty;
        m_33 = a33;
        break;
    }
    }
    setCachedType(t);
    // The true class can be lower than t, as when two translations cancel, or Shear where t is
    // Rotate, so t is also made the dirty level and type() tests again.
    setDirtyLevel(t);
    return *this;
}

LuTransform LuTransform::operator*(const LuTransform& other) const
{
    LuTransform result = *this;
    result *= other;
    return result;
}

LuPointF LuTransform::map(const LuPointF& p) const
{
    switch (type()) {
    case Type::None:
        return p;
    case Type::Translate:
        return LuPointF(p.x + m_dx, p.y + m_dy);
    case Type::Scale:
        return LuPointF(m_11 * p.x + m_dx, m_22 * p.y + m_dy);
    case Type::Shear:
    case Type::Rotate:
        return LuPointF(m_11 * p.x + m_21 * p.y + m_dx, m_12 * p.x + m_22 * p.y + m_dy);
    case Type::Project:
        break;
    }
    double x = m_11 * p.x + m_21 * p.y + m_dx;
    double y = m_12 * p.x + m_22 * p.y + m_dy;
    // Homogeneous coordinates: dividing by w brings the point back to the plane.
    double w = m_13 * p.x + m_23 * p.y + m_33;
    return LuPointF(x / w, y / w);
}

LuPoint LuTransform::map(const LuPoint& p) const
{
    return map(LuPointF(p)).toPoint();
}

LuRectF LuTransform::mapRect(const LuRectF& r) const
{
    Type t = type();
    if (t == Type::None || t == Type::Translate)
        return r.translated(m_dx, m_dy);

    if (t == Type::Scale) {
        double x = m_11 * r.x + m_dx;
        double w = m_11 * r.width;
        // A negative factor mirrors the rectangle: with no offset, x = 1, width = 3 and m_11 = -2
        // give x = -2 and w = -6, turned into x = -8 and w = 6.
        if (w < 0) {
            x += w;
            w = -w;
        }
        double y = m_22 * r.y + m_dy;
        double h = m_22 * r.height;
        if (h < 0) {
            y += h;
            h = -h;
        }
        return LuRectF(x, y, w, h);
    }

    if (t == Type::Project) {
        // The smallest w over the rectangle: w is linear, so each axis reaches its least at one of
        // its edges. Near or below zero the divide would blow up or flip points, so such a
        // rectangle maps to an empty one.
        double nearest = m_33 + std::min(m_13 * r.x, m_13 * (r.x + r.width))
            + std::min(m_23 * r.y, m_23 * (r.y + r.height));
        if (nearest < 1e-6)
            return LuRectF();
    }

    const LuPointF corners[4] = {
        LuPointF(r.x, r.y),
        LuPointF(r.x + r.width, r.y),
        LuPointF(r.x + r.width, r.y + r.height),
        LuPointF(r.x, r.y + r.height),
    };
    double left = 0, right = 0, top = 0, bottom = 0;
    for (int i = 0; i < 4; ++i) {
        const LuPointF& c = corners[i];
        double x = m_11 * c.x + m_21 * c.y + m_dx;
        double y = m_12 * c.x + m_22 * c.y + m_dy;
        if (t == Type::Project) {
            double w = std::max(m_13 * c.x + m_23 * c.y + m_33, 1e-6);
            x /= w;
            y /= w;
        }
        // The first corner sets the bounds; starting from the zeros would pull the origin into the
        // box.
        if (i == 0) {
            left = right = x;
            top = bottom = y;
            continue;
        }
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    return LuRectF(left, top, right - left, bottom - top);
}

bool operator==(const LuTransform& a, const LuTransform& b)
{
    return a.m_11 == b.m_11 && a.m_12 == b.m_12 && a.m_13 == b.m_13 && a.m_21 == b.m_21 && a.m_22 == b.m_22
        && a.m_23 == b.m_23 && a.m_dx == b.m_dx && a.m_dy == b.m_dy && a.m_33 == b.m_33;
}
