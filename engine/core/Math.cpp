/*
 * 2D affine transforms are kept as nine floats, row by row, and are combined, inverted and applied
 * to points here, next to a clamped arc cosine. The multiply and the inverse both build their
 * result in a local and store it last, so an input may also be the output.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace KavellEngine {

const Matrix3 kIdentityMatrix3 = {{1, 0, 0, 0, 1, 0, 0, 0, 1}};

void CopyMatrix3(Matrix3& destination, const Matrix3& source)
{
    destination = source;
}

Matrix3& InitIdentityMatrix(Matrix3& matrix)
{
    matrix = kIdentityMatrix3;
    return matrix;
}

void Matrix3Multiply(const Matrix3& a, const Matrix3& b, Matrix3& out)
{
    // Row vectors: p x B x A, so the product is B x A. A local keeps aliasing of out safe.
    Matrix3 product;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            product.m[row * 3 + col] = b.m[row * 3 + 0] * a.m[0 * 3 + col] +
                                       b.m[row * 3 + 1] * a.m[1 * 3 + col] +
                                       b.m[row * 3 + 2] * a.m[2 * 3 + col];
        }
    }
    out = product;
}

bool Matrix3Inverse(const Matrix3& m, Matrix3& out)
{
    const float* e = m.m;
    // These cofactors of the first row serve twice: they give the determinant and, scaled, the
    // first column of the inverse.
    const float c00 = e[4] * e[8] - e[5] * e[7];
    const float c01 = e[5] * e[6] - e[3] * e[8];
    const float c02 = e[3] * e[7] - e[4] * e[6];
    const float determinant = e[0] * c00 + e[1] * c01 + e[2] * c02;
    // The negated test also refuses a NaN determinant, which a plain "less than" would let
    // through. The limit is absolute: scaling both axes by 0.0005 gives 2.5e-7 and is refused.
    if (!(std::fabs(determinant) >= 1e-6f)) {
        return false;
    }
    const float inv = 1.0f / determinant;
    Matrix3 result;
    result.m[0] = c00 * inv;
    result.m[1] = (e[2] * e[7] - e[1] * e[8]) * inv;
    result.m[2] = (e[1] * e[5] - e[2] * e[4]) * inv;
    result.m[3] = c01 * inv;
    result.m[4] = (e[0] * e[8] - e[2] * e[6]) * inv;
    result.m[5] = (e[2] * e[3] - e[0] * e[5]) * inv;
    result.m[6] = c02 * inv;
    result.m[7] = (e[1] * e[6] - e[0] * e[7]) * inv;
    result.m[8] = (e[0] * e[4] - e[1] * e[3]) * inv;
    out = result;
    return true;
}

Point2 TransformPoint(const Matrix3& m, Point2 p)
{
    return {m.m[0] * p.x + m.m[3] * p.y + m.m[6], m.m[1] * p.x + m.m[4] * p.y + m.m[7]};
}

float AcosF(float value)
{
    return std::acos(std::clamp(value, -1.0f, 1.0f));
}

} // namespace KavellEngine
