/*
 * Turns vertices already in screen coordinates into horizontal runs of pixels, each handed to
 * SpanRenderer::Draw with its starting values. Positions are snapped to fixed point and coverage
 * is decided in 64-bit integers, while texture coordinates, depth and colour are interpolated in
 * double and narrowed to float for the span. Triangles are first tested in pairs as a rectangle,
 * then fall back to clipping each row against three edges; lines go out as one-pixel spans. Target
 * and texture sizes are read once, at construction, so the span renderer needs its target by then
 * and must keep the same sizes while this object is used.
 */
#include "platform/device/Rasterizer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace Platform::Gfx {

namespace {

constexpr int64_t kSubpixels = 256;
// Vertices farther out than this are not drawn; it keeps the edge arithmetic in 64 bits.
constexpr float kCoordinateLimit = 1048576.0f;

// Converts to fixed point, so 1.5 becomes 384. On false the output is left unwritten and the
// caller has to give up on the shape.
bool Snap(float value, int64_t& snapped)
{
    // The negated test also rejects NaN, for which the comparison is false.
    if (!(std::fabs(value) <= kCoordinateLimit)) {
        return false;
    }
    // At the limit this gives 2^28, so differences reach 2^29 and a product of two differences
    // 2^58, which int64_t holds with room to add.
    snapped = std::llrint(static_cast<double>(value) * kSubpixels);
    return true;
}

// Rounds towards minus infinity, where plain division rounds towards zero: -5 / 256 gives 0 and is
// corrected to -1. The denominator must be positive, because only the numerator's sign is tested.
int64_t FloorDiv(int64_t numerator, int64_t denominator)
{
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && numerator < 0) ? quotient - 1 : quotient;
}

// Negating twice turns the floor into a ceiling: 300 over 256 becomes -FloorDiv(-300, 256) = 2.
// The denominator must be positive here too.
int64_t CeilDiv(int64_t numerator, int64_t denominator)
{
    return -FloorDiv(-numerator, denominator);
}

uint32_t Channel(uint32_t color, int shift)
{
    return (color >> shift) & 0xFF;
}

// A value over the triangle: value(x, y) = origin + dx (x - x0) + dy (y - y0).
struct Plane {
    // The value at the reference point (x0, y0). Both slopes are per whole pixel, not per 1/256
    // step.
    double origin = 0;
    double dx = 0;
    double dy = 0;
    double At(double x, double y, double x0, double y0) const { return origin + dx * (x - x0) + dy * (y - y0); }
};

bool SameAttributes(const ScreenVertex& a, const ScreenVertex& b)
{
    return a.z == b.z && a.diffuse == b.diffuse && a.u == b.u && a.v == b.v;
}

} // namespace

// Without a texture both texture sizes stay at 1, so u and v pass through unscaled. The span
// renderer is held by reference and must outlive this object.
Rasterizer::Rasterizer(SpanRenderer& spans, Cull cull, bool flatShading)
    : m_Spans(spans), m_Cull(cull), m_FlatShading(flatShading),
      m_Width(static_cast<int>(spans.State().target->Width())),
      m_Height(static_cast<int>(spans.State().target->Height()))
{
    if (const Surface* texture = spans.State().texture) {
        m_TextureWidth = texture->Width();
        m_TextureHeight = texture->Height();
    }
}

// Only the sign counts, which lets TryDrawRectangle pass plain 1 or -1. Zero is not culled here;
// DrawTriangle drops it separately.
bool Rasterizer::Culls(int64_t doubleArea) const
{
    // A positive area winds clockwise on the screen.
    return (m_Cull == Cull::Clockwise && doubleArea > 0) || (m_Cull == Cull::CounterClockwise && doubleArea < 0);
}

// More than one texel per pixel means the texture is being shrunk. A ratio of exactly 1 takes the
// magnification filter.
bool Rasterizer::ChooseLinear(double texelsPerPixel) const
{
    const PixelState& state = m_Spans.State();
    return (texelsPerPixel > 1.0 ? state.minFilter : state.magFilter) == Filter::Linear;
}

void Rasterizer::DrawTriangles(const ScreenVertex* vertices, size_t triangleCount)
{
    size_t index = 0;
    while (index < triangleCount) {
        const ScreenVertex* triangle = vertices + index * 3;
        // The test reads six vertices, hence the check that a second triangle exists. A failed
        // test uses up one triangle only, so a rectangle made of triangles 1 and 2 is still found
        // after triangle 0.
        if (index + 1 < triangleCount && TryDrawRectangle(triangle)) {
            index += 2;
            continue;
        }
        DrawTriangle(triangle[0], triangle[1], triangle[2]);
        ++index;
    }
}

void Rasterizer::DrawLines(const ScreenVertex* vertices, size_t lineCount)
{
    for (size_t index = 0; index < lineCount; ++index) {
        DrawLine(vertices[index * 2], vertices[index * 2 + 1]);
    }
}

// True means the pair is dealt with, even if no pixel of it was visible. False means nothing was
// drawn and the caller must draw the first triangle itself.
bool Rasterizer::TryDrawRectangle(const ScreenVertex* vertices)
{
    const float xa = vertices[0].x;
    const float ya = vertices[0].y;
    float xb = xa;
    float yb = ya;
    for (int k = 1; k < 6; ++k) {
        const float x = vertices[k].x;
        const float y = vertices[k].y;
        // While xb still equals xa, no second x has been found; yb works the same way. A third
        // distinct value in either direction means this is no upright rectangle.
        if (x != xa) {
            if (xb == xa) xb = x;
            else if (x != xb) return false;
        }
        if (y != ya) {
            if (yb == ya) yb = y;
            else if (y != yb) return false;
        }
    }
    if (xb == xa || yb == ya) {
        return false;
    }
    // Corners: bit 0 set on the xb side, bit 1 on the yb side.
    const ScreenVertex* corners[4] = {};
    unsigned masks[2] = {0, 0};
    for (int k = 0; k < 6; ++k) {
        const int corner = (vertices[k].x == xa ? 0 : 1) | (vertices[k].y == ya ? 0 : 2);
        // A corner used more than once must carry identical attributes, or the two triangles would
        // not form one continuous surface.
        if (corners[corner] && !SameAttributes(*corners[corner], vertices[k])) {
            return false;
        }
        corners[corner] = &vertices[k];
        masks[k / 3] |= 1u << corner;
    }
    // Each triangle must touch three different corners and together they must touch all four,
    // which leaves two in common. Those two must be a diagonal: 0x9 is corners 0 and 3, 0x6 is
    // corners 1 and 2. Sharing a side instead would make the triangles overlap.
    const unsigned shared = masks[0] & masks[1];
    if (std::popcount(masks[0]) != 3 || std::popcount(masks[1]) != 3 || (masks[0] | masks[1]) != 0xF ||
        (shared != 0x9 && shared != 0x6)) {
        return false;
    }
    const ScreenVertex& c0 = *corners[0];
    for (const ScreenVertex* corner : corners) {
        if (corner->z != c0.z || corner->diffuse != c0.diffuse) {
            return false;
        }
    }
    // u may differ only between the xa and xb sides and v only between ya and yb, because each row
    // below gets a single t. A texture turned by 90 degrees fails this and is drawn as triangles.
    if (c0.u != corners[2]->u || corners[1]->u != corners[3]->u || c0.v != corners[1]->v || corners[2]->v != corners[3]->v) {
        return false;
    }
    // If either half would be culled, the triangle path takes over and decides for each half on
    // its own.
    if (m_Cull != Cull::None) {
        for (int triangle = 0; triangle < 2; ++triangle) {
            const ScreenVertex* t = vertices + triangle * 3;
            const double area = (double(t[1].x) - t[0].x) * (double(t[2].y) - t[0].y) -
                                (double(t[2].x) - t[0].x) * (double(t[1].y) - t[0].y);
            if (Culls(area > 0 ? 1 : -1)) {
                return false;
            }
        }
    }
    int64_t xaFixed, xbFixed, yaFixed, ybFixed;
    if (!Snap(xa, xaFixed) || !Snap(xb, xbFixed) || !Snap(ya, yaFixed) || !Snap(yb, ybFixed)) {
        return true; // out of range: drawn as its triangles would be, not at all
    }
    // The corners may come in either direction. The edges are put in ascending order here, and the
    // texture coordinates below are swapped by the same flags, so a mirrored image stays mirrored.
    const bool flipX = xbFixed < xaFixed;
    const bool flipY = ybFixed < yaFixed;
    const int64_t left = flipX ? xbFixed : xaFixed;
    const int64_t right = flipX ? xaFixed : xbFixed;
    const int64_t top = flipY ? ybFixed : yaFixed;
    const int64_t bottom = flipY ? yaFixed : ybFixed;
    if (left == right || top == bottom) {
        return true;
    }
    // The left and top edges are inclusive, the right and bottom ones exclusive. From 1.0 to 3.0
    // (256 to 768) this gives pixels 1 and 2; from 0.5 to 3.5 it gives 1 to 3.
    const int64_t x0 = std::max<int64_t>(CeilDiv(left, kSubpixels), 0);
    const int64_t x1 = std::min<int64_t>(CeilDiv(right, kSubpixels) - 1, m_Width - 1);
    const int64_t y0 = std::max<int64_t>(CeilDiv(top, kSubpixels), 0);
    const int64_t y1 = std::min<int64_t>(CeilDiv(bottom, kSubpixels) - 1, m_Height - 1);
    if (x0 > x1 || y0 > y1) {
        return true;
    }
    const double leftX = double(left) / kSubpixels;
    const double rightX = double(right) / kSubpixels;
    const double topY = double(top) / kSubpixels;
    const double bottomY = double(bottom) / kSubpixels;
    const double leftS = (flipX ? corners[1]->u : c0.u) * m_TextureWidth;
    const double rightS = (flipX ? c0.u : corners[1]->u) * m_TextureWidth;
    const double topT = (flipY ? corners[2]->v : c0.v) * m_TextureHeight;
    const double bottomT = (flipY ? c0.v : corners[2]->v) * m_TextureHeight;
    const double dsdx = (rightS - leftS) / (rightX - leftX);
    const double dtdy = (bottomT - topT) / (bottomY - topY);

    SpanParams params;
    // Measured from the true left edge, so clipping does not shift the texture: with leftX = -10
    // and 2 texels per pixel, column 0 starts 20 texels in.
    params.s = static_cast<float>(leftS + dsdx * (double(x0) - leftX));
    params.dsdx = static_cast<float>(dsdx);
    params.z = c0.z;
    params.color = c0.diffuse;
    params.linear = ChooseLinear(std::max(std::fabs(dsdx), std::fabs(dtdy)));
    const int count = static_cast<int>(x1 - x0 + 1);
    for (int64_t y = y0; y <= y1; ++y) {
        // Computed afresh from the top edge for each row, so rounding errors do not add up down
        // the rectangle.
        params.t = static_cast<float>(topT + dtdy * (double(y) - topY));
        m_Spans.Draw(static_cast<int>(x0), static_cast<int>(y), count, params);
    }
    return true;
}

void Rasterizer::DrawTriangle(const ScreenVertex& first, const ScreenVertex& second, const ScreenVertex& third)
{
    const ScreenVertex* v[3] = {&first, &second, &third};
    int64_t x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        if (!Snap(v[i]->x, x[i]) || !Snap(v[i]->y, y[i])) {
            return;
        }
    }
    // Twice the signed area in fixed-point units. Culling has to look at it before the swap below
    // makes it positive.
    int64_t area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (area == 0 || Culls(area)) {
        return;
    }
    // The edge and fill-rule tests below assume a positive area. Vertices and snapped positions
    // must be swapped together to stay matched.
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(x[1], x[2]);
        std::swap(y[1], y[2]);
        area = -area;
    }
    const int64_t minX = std::max<int64_t>(CeilDiv(std::min({x[0], x[1], x[2]}), kSubpixels), 0);
    const int64_t maxX = std::min<int64_t>(FloorDiv(std::max({x[0], x[1], x[2]}), kSubpixels), m_Width - 1);
    const int64_t minY = std::max<int64_t>(CeilDiv(std::min({y[0], y[1], y[2]}), kSubpixels), 0);
    const int64_t maxY = std::min<int64_t>(FloorDiv(std::max({y[0], y[1], y[2]}), kSubpixels), m_Height - 1);
    if (minX > maxX || minY > maxY) {
        return;
    }

    // The bias is the smallest edge value that counts as inside: 0 accepts centres exactly on a
    // top or left edge, 1 rejects them on the others. Since the values are integers, reaching 1 is
    // the same as being above 0.
    struct Edge {
        int64_t ax, ay, dx, dy, bias;
    } edges[3];
    for (int e = 0; e < 3; ++e) {
        const int next = (e + 1) % 3;
        const int64_t dx = x[next] - x[e];
        const int64_t dy = y[next] - y[e];
        // With this winding the inside lies below a top edge and right of a left edge.
        const bool topLeft = (dy == 0 && dx > 0) || dy < 0;
        edges[e] = {x[e], y[e], dx, dy, topLeft ? 0 : 1};
    }

    // The planes use the snapped positions, so the interpolated values fit the same triangle that
    // the edges cover.
    const double px[3] = {double(x[0]) / kSubpixels, double(x[1]) / kSubpixels, double(x[2]) / kSubpixels};
    const double py[3] = {double(y[0]) / kSubpixels, double(y[1]) / kSubpixels, double(y[2]) / kSubpixels};
    const double e1x = px[1] - px[0], e1y = py[1] - py[0];
    const double e2x = px[2] - px[0], e2y = py[2] - py[0];
    const double determinant = e1x * e2y - e2x * e1y;
    // Solves for the two slopes from the value differences along the two sides leaving vertex 0.
    // The determinant cannot be zero, as zero areas have already returned.
    const auto plane = [&](double f0, double f1, double f2) {
        const double d1 = f1 - f0;
        const double d2 = f2 - f0;
        return Plane{f0, (d1 * e2y - d2 * e1y) / determinant, (d2 * e1x - d1 * e2x) / determinant};
    };
    const Plane s = plane(v[0]->u * m_TextureWidth, v[1]->u * m_TextureWidth, v[2]->u * m_TextureWidth);
    const Plane t = plane(v[0]->v * m_TextureHeight, v[1]->v * m_TextureHeight, v[2]->v * m_TextureHeight);
    const Plane z = plane(v[0]->z, v[1]->z, v[2]->z);
    // Flat shading takes the colour of the triangle's first vertex as it was given.
    const bool flatColor = m_FlatShading || (first.diffuse == second.diffuse && first.diffuse == third.diffuse);
    Plane color[4];
    if (!flatColor) {
        for (int c = 0; c < 4; ++c) {
            const int shift = 24 - 8 * c;
            color[c] = plane(Channel(v[0]->diffuse, shift), Channel(v[1]->diffuse, shift), Channel(v[2]->diffuse, shift));
        }
    }

    SpanParams params;
    params.dsdx = static_cast<float>(s.dx);
    params.dtdx = static_cast<float>(t.dx);
    params.dzdx = static_cast<float>(z.dx);
    params.flatColor = flatColor;
    params.color = first.diffuse;
    // Compares the texel distance covered by one pixel step right with that of one step down, and
    // lets the larger one choose the filter.
    params.linear = ChooseLinear(std::max(std::hypot(s.dx, t.dx), std::hypot(s.dy, t.dy)));
    if (!flatColor) {
        params.dadx = static_cast<float>(color[0].dx);
        params.drdx = static_cast<float>(color[1].dx);
        params.dgdx = static_cast<float>(color[2].dx);
        params.dbdx = static_cast<float>(color[3].dx);
    }

    for (int64_t row = minY; row <= maxY; ++row) {
        int64_t low = minX;
        int64_t high = maxX;
        const int64_t centreY = row * kSubpixels;
        for (const Edge& edge : edges) {
            // The edge function at pixel column c is base - dy * 256 * c; it must reach the bias.
            const int64_t base = edge.dx * (centreY - edge.ay) + edge.dy * edge.ax;
            // Each edge narrows the run from one side, and negating dy keeps the divisor positive.
            // For the triangle (0,0), (4,0), (0,4), row 1 on the slanted edge has base 786432 and
            // bias 1, so high = FloorDiv(786431, 262144) = 2 and pixel 3, exactly on that edge, is
            // left out.
            if (edge.dy < 0) {
                low = std::max(low, CeilDiv(edge.bias - base, -edge.dy * kSubpixels));
            } else if (edge.dy > 0) {
                high = std::min(high, FloorDiv(base - edge.bias, edge.dy * kSubpixels));
            } else if (base < edge.bias) {
                // A horizontal edge accepts or rejects the row as a whole. The run stays empty
                // afterwards, since low can only grow and high only shrink.
                low = high + 1;
            }
        }
        if (low > high) {
            continue;
        }
        const double cx = double(low);
        const double cy = double(row);
        params.s = static_cast<float>(s.At(cx, cy, px[0], py[0]));
        params.t = static_cast<float>(t.At(cx, cy, px[0], py[0]));
        params.z = static_cast<float>(z.At(cx, cy, px[0], py[0]));
        if (!flatColor) {
            params.a = static_cast<float>(color[0].At(cx, cy, px[0], py[0]));
            params.r = static_cast<float>(color[1].At(cx, cy, px[0], py[0]));
            params.g = static_cast<float>(color[2].At(cx, cy, px[0], py[0]));
            params.b = static_cast<float>(color[3].At(cx, cy, px[0], py[0]));
        }
        m_Spans.Draw(static_cast<int>(low), static_cast<int>(row), static_cast<int>(high - low + 1), params);
    }
}

void Rasterizer::DrawLine(const ScreenVertex& from, const ScreenVertex& to)
{
    int64_t x0, y0, x1, y1;
    if (!Snap(from.x, x0) || !Snap(from.y, y0) || !Snap(to.x, x1) || !Snap(to.y, y1)) {
        return;
    }
    if (x0 == x1 && y0 == y1) {
        return;
    }
    // The major axis is the longer one, with ties going to x. Its length cannot be zero after the
    // check above, so the division by end - start is valid.
    const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
    const int64_t start = xMajor ? x0 : y0;
    const int64_t end = xMajor ? x1 : y1;
    const double minorStart = double(xMajor ? y0 : x0) / kSubpixels;
    const double minorEnd = double(xMajor ? y1 : x1) / kSubpixels;
    const int64_t step = end > start ? 1 : -1;
    // The start is inclusive and the stop exclusive in both directions: 1.0 to 4.0 visits 1, 2, 3
    // and 4.0 to 1.0 visits 4, 3, 2. A line from 1.25 to 1.75 visits nothing.
    const int64_t firstStep = end > start ? CeilDiv(start, kSubpixels) : FloorDiv(start, kSubpixels);
    const int64_t stop = end > start ? CeilDiv(end, kSubpixels) : FloorDiv(end, kSubpixels);
    const bool flatColor = m_FlatShading || from.diffuse == to.diffuse;

    SpanParams params;
    params.flatColor = true;
    // A ratio of 0 selects the magnification filter for lines.
    params.linear = ChooseLinear(0.0);
    for (int64_t major = firstStep; major != stop; major += step) {
        const double along = double(major * kSubpixels - start) / double(end - start);
        // Rounds to the nearest pixel with halves going down, so 2.5 gives 2 and 2.6 gives 3.
        const int64_t minor = static_cast<int64_t>(std::ceil(minorStart + along * (minorEnd - minorStart) - 0.5));
        const int64_t px = xMajor ? major : minor;
        const int64_t py = xMajor ? minor : major;
        // Pixels outside the target are skipped one by one rather than clipped beforehand, so the
        // values along the line stay tied to its real ends.
        if (px < 0 || py < 0 || px >= m_Width || py >= m_Height) {
            continue;
        }
        const auto mix = [along](double a, double b) { return a + along * (b - a); };
        params.s = static_cast<float>(mix(from.u, to.u) * m_TextureWidth);
        params.t = static_cast<float>(mix(from.v, to.v) * m_TextureHeight);
        params.z = static_cast<float>(mix(from.z, to.z));
        params.color = from.diffuse;
        // Blends each channel separately. Going from 0 to 255, the midpoint 127.5 rounds to 128.
        if (!flatColor) {
            uint32_t color = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const double value = mix(Channel(from.diffuse, shift), Channel(to.diffuse, shift));
                color |= static_cast<uint32_t>(std::clamp(std::lround(value), 0l, 255l)) << shift;
            }
            params.color = color;
        }
        m_Spans.Draw(static_cast<int>(px), static_cast<int>(py), 1, params);
    }
}

} // namespace Platform::Gfx
