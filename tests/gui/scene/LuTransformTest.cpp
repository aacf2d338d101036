/*
 * Checks a 3 x 3 transform: how its elements decide its type, and whether mapping, products and
 * inverses agree for transforms of different types. Points act as row vectors, p' = p x M, so a *
 * b applies a first and then b, and dx, dy form the start of the third row. The sample table
 * supplies one transform of each type, and several tests loop over it or pick entries by index.
 * Mapped points are compared through expectNear, within a small margin, while whole transforms use
 * their own equality.
 */
#include "gui/scene/LuTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

using Type = LuTransformType;

static std::ostream& operator<<(std::ostream& os, Type t)
{
    return os << "type " << static_cast<unsigned>(t);
}

static std::ostream& operator<<(std::ostream& os, const LuRectF& r)
{
    return os << "LuRectF(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

static std::ostream& operator<<(std::ostream& os, const LuPointF& p)
{
    return os << "(" << p.x << ", " << p.y << ")";
}

namespace {

// Arguments in setMatrix order: m11, m12, m13, m21, m22, m23, dx, dy, m33.
LuTransform matrix(double m11, double m12, double m13, double m21, double m22, double m23, double dx, double dy,
                   double m33)
{
    LuTransform t;
    t.setMatrix(m11, m12, m13, m21, m22, m23, dx, dy, m33);
    return t;
}

// Here type is the class the transform is expected to have; the inversion test compares the
// inverse with it.
struct Named {
    const char* name;
    LuTransform t;
    Type type;
};

// One transform of every type, with values that keep the arithmetic exact enough to compare.
const Named& sample(int i)
{
    // Built on the first call and kept until the program ends, so returned references stay valid.
    // The index is not checked and must be 0 to 5. Tests use fixed indices such as 5 for the
    // projective entry, so the order matters.
    static const Named samples[] = {
        {"identity", LuTransform(), Type::None},
        {"translate", LuTransform::fromTranslate(5, -7), Type::Translate},
        {"scale", matrix(2, 0, 0, 0, -4, 0, 3, 1, 1), Type::Scale},
        {"rotate90", matrix(0, 1, 0, -1, 0, 0, 10, 20, 1), Type::Rotate},
        {"shear", matrix(1, 0.5, 0, 0.25, 1, 0, -3, 2, 1), Type::Shear},
        {"project", matrix(1, 0.2, 0.001, 0.1, 1.5, 0.002, 4, 5, 1), Type::Project},
    };
    return samples[i];
}
// Has to equal the number of rows in samples: a larger value reads past the array, a smaller one
// leaves types untested.
const int sampleCount = 6;

void expectNear(const LuPointF& a, const LuPointF& b)
{
    // Two routes to the same point round differently in the last bits, so exact equality would be
    // too strict.
    EXPECT_NEAR(a.x, b.x, 1e-9) << a << " vs " << b;
    EXPECT_NEAR(a.y, b.y, 1e-9) << a << " vs " << b;
}

} // namespace

TEST(LuTransform, ClassifiesByElements)
{
    // The type is the simplest one that fits the elements. Rows (m11, m12) and (m21, m22) at right
    // angles make a rotation: (0, 1) and (-1, 0) have dot product 0, while (1, 0.5) and (0, 1)
    // give 0.5 and so a shear. Any third column other than 0, 0, 1 makes a projection, even with
    // m33 = 2 alone. A deviation of 1e-13 is ignored.
    struct Case {
        const char* name;
        LuTransform t;
        Type expected;
    } cases[] = {
        {"default", LuTransform(), Type::None},
        {"identity by setMatrix", matrix(1, 0, 0, 0, 1, 0, 0, 0, 1), Type::None},
        {"nearly identity", matrix(1 + 1e-13, 0, 0, 0, 1, 0, 1e-13, 0, 1), Type::None},
        {"translation", matrix(1, 0, 0, 0, 1, 0, 0, 3, 1), Type::Translate},
        {"scale", matrix(2, 0, 0, 0, 3, 0, 0, 0, 1), Type::Scale},
        {"mirror", matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1), Type::Scale},
        {"rotation", matrix(0, 1, 0, -1, 0, 0, 0, 0, 1), Type::Rotate},
        {"rotation 30", matrix(std::cos(0.5236), std::sin(0.5236), 0, -std::sin(0.5236), std::cos(0.5236), 0, 0, 0, 1),
         Type::Rotate},
        {"shear", matrix(1, 0.5, 0, 0, 1, 0, 0, 0, 1), Type::Shear},
        {"projection", matrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1), Type::Project},
        {"m33 only", matrix(1, 0, 0, 0, 1, 0, 0, 0, 2), Type::Project},
        {"fromTranslate zero", LuTransform::fromTranslate(0, 0), Type::None},
        {"fromTranslate", LuTransform::fromTranslate(0, -1), Type::Translate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.t.type(), c.expected);
    }
}

TEST(LuTransform, DirtyLevelDecidesWhatIsReclassified)
{
    // The type() calls between the changes are part of the test: they settle the type, so the next
    // change starts from a known cached value.
    LuTransform t;
    t.setTranslation(4, 0);
    EXPECT_EQ(t.type(), Type::Translate);
    t.setTranslation(0, 0);
    EXPECT_EQ(t.type(), Type::None);

    // A translation change below the cached type keeps that type.
    LuTransform s = matrix(2, 0, 0, 0, 2, 0, 0, 0, 1);
    EXPECT_EQ(s.type(), Type::Scale);
    s.setTranslation(9, 9);
    EXPECT_EQ(s.type(), Type::Scale);

    // Scaling back to unit factors is noticed.
    s.scale(0.5, 0.5);
    // The factors are now 2 x 0.5 = 1, but dx and dy are still 9, so a translation is left.
    EXPECT_EQ(s.type(), Type::Translate);
    s.setTranslation(0, 0);
    EXPECT_EQ(s.type(), Type::None);
}

TEST(LuTransform, TranslateAndScalePrepend)
{
    // translate/scale act before the existing transform: p' = (p op) x M.
    struct Case {
        const char* name;
        LuTransform t;
        // For the first row, (0, 0) is moved to (5, 7) and then scaled by 2 and 3 to (10, 21); the
        // opposite order would give (5, 7). For the last, (1, 1) is scaled to (2, 3) and then
        // turned to (-3, 2).
        LuPointF in, out;
    } cases[] = {
        {"scale then translate", matrix(2, 0, 0, 0, 3, 0, 0, 0, 1).translate(5, 7), {0, 0}, {10, 21}},
        {"translate on none", LuTransform().translate(5, 7), {1, 1}, {6, 8}},
        {"translate twice", LuTransform::fromTranslate(1, 2).translate(5, 7), {0, 0}, {6, 9}},
        {"rotation then translate", matrix(0, 1, 0, -1, 0, 0, 0, 0, 1).translate(1, 0), {0, 0}, {0, 1}},
        {"scale on translation", LuTransform::fromTranslate(5, 5).scale(2, 2), {1, 1}, {7, 7}},
        {"scale on scale", matrix(2, 0, 0, 0, 3, 0, 0, 0, 1).scale(2, 2), {1, 1}, {4, 6}},
        {"scale on rotation", matrix(0, 1, 0, -1, 0, 0, 0, 0, 1).scale(2, 3), {1, 1}, {-3, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(c.t.map(c.in), c.out);
    }

    LuTransform unchanged = matrix(2, 0, 0, 0, 3, 0, 1, 1, 1);
    LuTransform copy = unchanged;
    unchanged.translate(0, 0).scale(1, 1);
    EXPECT_EQ(unchanged, copy);
}

TEST(LuTransform, ProjectiveTranslateAndScaleMatchTheProduct)
{
    // With a projection the third column changes too: translating by (3, -2) makes m33 = 3 x 0.001
    // - 2 x 0.002 + 1 = 0.999. Updating dx and dy alone would fail here, so the explicit product
    // serves as the reference.
    const LuTransform p = sample(5).t;
    LuTransform translated = p;
    translated.translate(3, -2);
    LuTransform scaled = p;
    scaled.scale(2, 0.5);
    struct Case {
        const char* name;
        LuTransform viaOperation;
        LuTransform viaProduct;
    } cases[] = {
        {"translate", translated, LuTransform::fromTranslate(3, -2) * p},
        {"scale", scaled, matrix(2, 0, 0, 0, 0.5, 0, 0, 0, 1) * p},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (LuPointF q : {LuPointF(0, 0), LuPointF(10, 4), LuPointF(-7, 2.5)}) {
            SCOPED_TRACE(q);
            expectNear(c.viaOperation.map(q), c.viaProduct.map(q));
        }
    }
}

TEST(LuTransform, ProductMapsLikeApplyingInTurn)
{
    // Pairing each sample with each other one, and with itself, covers every combination of left
    // and right type in the product.
    const LuPointF points[] = {LuPointF(0, 0), LuPointF(1, 1), LuPointF(-3, 7.5), LuPointF(100, -20)};
    for (int i = 0; i < sampleCount; ++i) {
        for (int j = 0; j < sampleCount; ++j) {
            const Named& a = sample(i);
            const Named& b = sample(j);
            SCOPED_TRACE(::testing::Message() << a.name << " * " << b.name);
            LuTransform product = a.t * b.t;
            for (const LuPointF& p : points)
                expectNear(product.map(p), b.t.map(a.t.map(p)));
            LuTransform accumulated = a.t;
            accumulated *= b.t;
            EXPECT_EQ(accumulated, product);
        }
    }
}

TEST(LuTransform, MapByType)
{
    // The field sample is an index into the sample table. Entry 3 takes (3, 4) to (-4 + 10, 3 +
    // 20) = (6, 23).
    struct Case {
        int sample;
        LuPointF in, out;
    } cases[] = {
        {0, {3, 4}, {3, 4}},
        {1, {3, 4}, {8, -3}},
        {2, {3, 4}, {9, -15}},
        {3, {3, 4}, {6, 23}},
        {4, {4, 4}, {2, 8}},
        // (4 + 0.4 + 4, 0.8 + 6 + 5) / (0.004 + 0.008 + 1)
        {5, {4, 4}, {8.4 / 1.012, 11.8 / 1.012}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sample(c.sample).name);
        expectNear(sample(c.sample).t.map(c.in), c.out);
    }
    // The exact result is (1.5, -1.5), and halves round up, giving 2 and -1.
    EXPECT_EQ(matrix(0.5, 0, 0, 0, 0.5, 0, 0, 0, 1).map(LuPoint(3, -3)), LuPoint(2, -1));
}

TEST(LuTransform, MapRect)
{
    // The result is the upright box around the mapped corners. Mirroring x sends 1 and 4 to -1 and
    // -4, so the box starts at -4 and keeps width 3. In the row behind the projection the divisor
    // is 1 - x, which is -1 at x = 2, and a zero rectangle is expected.
    struct Case {
        const char* name;
        LuTransform t;
        LuRectF in, out;
    } cases[] = {
        {"translate", LuTransform::fromTranslate(5, 6), {1, 2, 3, 4}, {6, 8, 3, 4}},
        {"mirror x", matrix(-1, 0, 0, 0, 1, 0, 0, 0, 1), {1, 2, 3, 4}, {-4, 2, 3, 4}},
        {"mirror y and shift", matrix(2, 0, 0, 0, -1, 0, 1, 1, 1), {1, 2, 3, 4}, {3, -5, 6, 4}},
        {"rotate 90", matrix(0, 1, 0, -1, 0, 0, 0, 0, 1), {0, 0, 10, 5}, {-5, 0, 5, 10}},
        {"shear", matrix(1, 0, 0, 1, 1, 0, 0, 0, 1), {0, 0, 2, 2}, {0, 0, 4, 2}},
        {"behind the projection", matrix(1, 0, -1, 0, 1, 0, 0, 0, 1), {0, 0, 2, 2}, {0, 0, 0, 0}},
        {"projection", matrix(1, 0, 0, 0, 1, 0, 0, 0, 2), {2, 2, 4, 4}, {1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LuRectF r = c.t.mapRect(c.in);
        EXPECT_EQ(r, c.out) << r;
        EXPECT_GE(r.width, 0);
        EXPECT_GE(r.height, 0);
    }
}

TEST(LuTransform, InvertedUndoesEveryType)
{
    const LuPointF points[] = {LuPointF(0, 0), LuPointF(2, -3), LuPointF(50, 12.5)};
    for (int i = 0; i < sampleCount; ++i) {
        const Named& s = sample(i);
        SCOPED_TRACE(s.name);
        // Starts as the opposite of the expected answer, so the call itself must set it.
        bool invertible = false;
        LuTransform inverse = s.t.inverted(&invertible);
        EXPECT_TRUE(invertible);
        // Inverting must not change the kind: undoing a scale is again a scale.
        EXPECT_EQ(inverse.type(), s.type);
        for (const LuPointF& p : points)
            expectNear(inverse.map(s.t.map(p)), p);
    }
}

TEST(LuTransform, SingularTransformsInvertToIdentity)
{
    // The determinant is zero, or close enough to be taken as zero, in each row: the shear has 1 x
    // 1 - 1 x 1 = 0, and the projection's first and third rows are both (1, 0, 1).
    struct Case {
        const char* name;
        LuTransform t;
        Type type;
    } cases[] = {
        {"scale with m11 0", matrix(0, 0, 0, 0, 2, 0, 1, 1, 1), Type::Scale},
        {"scale with m22 nearly 0", matrix(2, 0, 0, 0, 1e-13, 0, 0, 0, 1), Type::Scale},
        {"shear onto a line", matrix(1, 1, 0, 1, 1, 0, 3, 3, 1), Type::Shear},
        {"projection with equal rows", matrix(1, 0, 1, 0, 1, 0, 1, 0, 1), Type::Project},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Confirms that the row exercises the intended type before its inverse is judged.
        ASSERT_EQ(c.t.type(), c.type);
        bool invertible = true;
        LuTransform inverse = c.t.inverted(&invertible);
        EXPECT_FALSE(invertible);
        EXPECT_EQ(inverse, LuTransform());
        EXPECT_EQ(inverse.type(), Type::None);
    }
}

TEST(LuTransform, DeterminantAdjointAndScalarDivision)
{
    LuTransform t = matrix(2, 1, 0.5, 0, 3, 0.25, 4, 5, 1);
    // 2 (3 - 1.25) - 0 + 4 (0.25 - 1.5)
    EXPECT_DOUBLE_EQ(t.determinant(), -1.5);

    // M x adj(M) = det x I.
    LuTransform product = t * t.adjoint();
    double det = t.determinant();
    const double expected[9] = {det, 0, 0, 0, det, 0, 0, 0, det};
    // Row by row, which puts dx and dy just before m33.
    const double got[9] = {product.m11(), product.m12(), product.m13(), product.m21(), product.m22(),
                           product.m23(), product.dx(),  product.dy(),  product.m33()};
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-12) << "element " << i;

    LuTransform halved = t;
    // Division reaches all nine elements, so m33 goes from 1 to 0.5 as well.
    halved /= 2;
    EXPECT_DOUBLE_EQ(halved.m11(), 1);
    EXPECT_DOUBLE_EQ(halved.m33(), 0.5);
    LuTransform same = t;
    // A zero divisor leaves the transform as it was.
    same /= 0;
    EXPECT_EQ(same, t);
}
