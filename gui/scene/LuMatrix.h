#pragma once

#include "gui/scene/LuPointF.h"

// Affine 2x3 matrix in row-vector convention: p' = (x m11 + y m21 + dx, x m12 + y m22 + dy).
struct LuMatrix {
    double m11 = 1.0;
    double m12 = 0.0;
    double m21 = 0.0;
    double m22 = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    constexpr LuMatrix() = default;
    constexpr LuMatrix(double a11, double a12, double a21, double a22, double tx, double ty)
        : m11(a11), m12(a12), m21(a21), m22(a22), dx(tx), dy(ty)
    {
    }

    double determinant() const { return m11 * m22 - m12 * m21; }

    LuPointF map(const LuPointF& p) const
    {
        return LuPointF(m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy);
    }

    // A singular matrix (determinant exactly 0) inverts to the identity.
    LuMatrix inverted(bool* invertible = nullptr) const
    {
        double det = determinant();
        if (invertible)
            *invertible = det != 0.0;
        if (det == 0.0)
            return LuMatrix();
        double inv = 1.0 / det;
        return LuMatrix(m22 * inv, -m12 * inv, -m21 * inv, m11 * inv, (m21 * dy - m22 * dx) * inv,
                        (m12 * dx - m11 * dy) * inv);
    }
};
