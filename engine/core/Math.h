#pragma once

namespace KavellEngine {

// A 2D affine transform for row vectors: (x, y, 1) x M, so m[6], m[7] hold the translation.
// x' = m[0] x + m[3] y + m[6], y' = m[1] x + m[4] y + m[7].
struct Matrix3 {
    float m[9];

    float& operator[](int index) { return m[index]; }
    float operator[](int index) const { return m[index]; }
};

struct Point2 {
    float x = 0.0f;
    float y = 0.0f;
};

extern const Matrix3 kIdentityMatrix3;

void CopyMatrix3(Matrix3& destination, const Matrix3& source);
Matrix3& InitIdentityMatrix(Matrix3& matrix);

// out = b x a: b is applied first, then a. out may be a or b.
void Matrix3Multiply(const Matrix3& a, const Matrix3& b, Matrix3& out);

// Inverse by cofactors. Fails, leaving out untouched, when |determinant| < 1e-6.
bool Matrix3Inverse(const Matrix3& m, Matrix3& out);

Point2 TransformPoint(const Matrix3& m, Point2 p);

// Arc cosine in single precision; the argument is clamped into [-1, 1] so rounding noise
// never gives NaN.
float AcosF(float value);

} // namespace KavellEngine
