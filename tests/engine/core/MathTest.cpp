/*
 * Checks the 3x3 matrix helpers by sending points through them. Points are treated as row vectors,
 * so a translation sits in elements 6 and 7. Products, inverses and the limits of the inverse and
 * the arc cosine are compared with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

using namespace KavellEngine;

namespace {

Matrix3 Translation(float x, float y) { return {{1, 0, 0, 0, 1, 0, x, y, 1}}; }
Matrix3 Scale(float s) { return {{s, 0, 0, 0, s, 0, 0, 0, 1}}; }

} // namespace

TEST(Matrix3, MultiplyAppliesTheSecondArgumentFirst)
{
    Matrix3 out;
    // Scaling comes first: 1 * 2 + 10 = 12. With the arguments swapped below, it is (1 + 10) * 2 =
    // 22.
    Matrix3Multiply(Translation(10, 0), Scale(2), out);
    const Point2 p = TransformPoint(out, {1, 0});
    EXPECT_FLOAT_EQ(p.x, 12.0f);
    EXPECT_FLOAT_EQ(p.y, 0.0f);

    Matrix3Multiply(Scale(2), Translation(10, 0), out);
    EXPECT_FLOAT_EQ(TransformPoint(out, {1, 0}).x, 22.0f);
}

TEST(Matrix3, MultiplyMayWriteOverAnInput)
{
    Matrix3 a = Translation(10, 5);
    // Input and output are the same matrix, so the product must not read elements it has already
    // overwritten.
    Matrix3Multiply(a, Scale(3), a);
    const Point2 p = TransformPoint(a, {1, 1});
    EXPECT_FLOAT_EQ(p.x, 13.0f);
    EXPECT_FLOAT_EQ(p.y, 8.0f);
}

TEST(Matrix3, InverseUndoesTheTransform)
{
    const float angle = 0.7f;
    const Matrix3 m = {{2 * std::cos(angle), 2 * std::sin(angle), 0, -3 * std::sin(angle), 3 * std::cos(angle), 0, 40, -7, 1}};
    Matrix3 inverse;
    ASSERT_TRUE(Matrix3Inverse(m, inverse));
    const Point2 back = TransformPoint(inverse, TransformPoint(m, {5, 9}));
    EXPECT_NEAR(back.x, 5.0f, 1e-4f);
    EXPECT_NEAR(back.y, 9.0f, 1e-4f);
}

TEST(Matrix3, InverseRefusesANearlySingularMatrix)
{
    // determinant 5e-7, just below the bound
    const Matrix3 m = {{5e-7f, 0, 0, 0, 1, 0, 0, 0, 1}};
    // Known contents show that a refused inverse leaves the output untouched.
    Matrix3 out = Translation(1, 2);
    EXPECT_FALSE(Matrix3Inverse(m, out));
    EXPECT_FLOAT_EQ(out.m[6], 1.0f);
    EXPECT_FLOAT_EQ(out.m[7], 2.0f);

    const Matrix3 justAbove = {{2e-6f, 0, 0, 0, 1, 0, 0, 0, 1}};
    EXPECT_TRUE(Matrix3Inverse(justAbove, out));

    // Comparisons with NaN are false, so a plain test for a determinant that is too small would
    // let this matrix through.
    const Matrix3 notANumber = {{NAN, 0, 0, 0, 1, 0, 0, 0, 1}};
    EXPECT_FALSE(Matrix3Inverse(notANumber, out));
}

TEST(Matrix3, IdentityAndArcCosine)
{
    Matrix3 m = Scale(5);
    InitIdentityMatrix(m);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(m.m[i], (i % 4 == 0) ? 1.0f : 0.0f);
    }
    // Rounding can push a cosine slightly past 1, where acos gives NaN; the input is held to the
    // range -1 to 1 instead.
    EXPECT_FLOAT_EQ(AcosF(1.0000001f), 0.0f);
    EXPECT_FLOAT_EQ(AcosF(-1.5f), static_cast<float>(M_PI));
}
