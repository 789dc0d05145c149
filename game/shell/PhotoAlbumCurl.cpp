// The page curl of the photo album: where each column of a spread's mesh goes while a page turns.
// The mesh spans the image from -0.5 to 0.5; a column is moved by an offset from its rest place,
// the top row up and the bottom row down by the same height, so the curled part looks nearer.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/shell/PhotoAlbum.h"

namespace Petalwick {

using KavellEngine::Distortion_Mesh;

void PhotoAlbum::CurlHandler::Start(bool backward)
{
    m_Backward = backward;
    m_Progress = 0;
}

void PhotoAlbum::CurlHandler::SetProgress(int32_t progress)
{
    m_Progress = std::clamp(progress, 0, kTurnSteps);
}

void PhotoAlbum::CurlHandler::UpdateMesh(Distortion_Mesh& grid)
{
    const uint32_t columns = grid.GetColumns();
    if (columns < 2) {
        return;
    }
    // The fold runs from the outer edge to the middle line over a turn; the curl is widest just
    // after it starts and closes to nothing as the page lies down.
    const double p = (400.0 - m_Progress) / 400.0;
    // Not below 0: at the end of a turn rounding could make it a hair negative.
    const double r = std::max(0.0, (0.4 - std::abs(p - 0.9)) * 0.5);
    const Shape shape{p, r, r * std::numbers::pi / 2.0};
    const double sign = m_Backward ? -1.0 : 1.0;
    for (uint32_t column = 0; column < columns; ++column) {
        const uint32_t k = m_Backward ? columns - 1 - column : column;
        const Offset offset = ColumnOffset(shape, static_cast<double>(k) / (columns - 1));
        const auto dx = static_cast<float>(sign * offset.dx);
        const auto dy = static_cast<float>(offset.dy);
        grid.SetVertexOffset(0, column, dx, -dy);
        grid.SetVertexOffset(1, column, dx, dy);
    }
}

PhotoAlbum::CurlHandler::Offset PhotoAlbum::MyHandler::ColumnOffset(const Shape& shape, double u) const
{
    const auto [p, r, h] = shape;
    const double e = p + h;
    if (u <= p) {
        return {0.0, 0.0};
    }
    if (u <= e || e > 1.0) {
        const double d = u - p;
        return {r * std::sin(d / r) - d, r * (1.0 - std::cos(d / r))};
    }
    return {r + p - u, r};
}

PhotoAlbum::CurlHandler::Offset PhotoAlbum::MyHandler2::ColumnOffset(const Shape& shape, double u) const
{
    const auto [p, r, h] = shape;
    if (p > 1.0 - h) {
        const double q = p + r * std::sin((1.0 - p) / r);
        return u < q ? Offset{q - u, 0.0} : Offset{0.0, 0.0};
    }
    const double top = p + r;
    const double bottom = 1.0 - (p + h);
    if (u >= top) {
        return {0.0, 0.0};
    }
    if (u > bottom) {
        return {top - u, 0.0};
    }
    if (u > bottom - h) {
        const double g = u - bottom + h;
        return {r * std::sin(g / r) - g + 2.0 * p + r * std::numbers::pi - 1.0, r * (1.0 + std::cos(g / r))};
    }
    return {2.0 * p + r * std::numbers::pi - 1.0, r * (2.0 + (u - bottom + h) / (bottom + h))};
}

} // namespace Petalwick
