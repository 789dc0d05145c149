/*
 * Draws layers into a floating-point image and turns the result into bytes. DrawShape takes each
 * pixel centre back into the shape's unturned frame, where Geometry gives a signed distance that
 * becomes coverage and PaintAt gives the colour; DrawText takes its coverage from a ready mask
 * instead. Both end in Blend, which lays the new colour over what is already there, so the order
 * of the calls is the stacking order. Colours stay premultiplied until ToBytes divides the alpha
 * out again.
 */
#include "tools/samplegen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace SampleGen {

namespace {

struct Vec {
    float x = 0.0f;
    float y = 0.0f;
};

Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec operator*(Vec a, float s) { return {a.x * s, a.y * s}; }
float Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
float Length(Vec a) { return std::sqrt(Dot(a, a)); }

// A turn about a centre by an angle in radians, clockwise on screen (where y points down).
struct Turn {
    // Sine and cosine are worked out once here, because the turn is applied to every pixel
    // visited.
    Turn(Vec about, float angle) : centre(about), c(std::cos(angle)), s(std::sin(angle)) {}

    // With y pointing down, a positive angle takes +x towards +y: a quarter turn about the origin
    // sends (1, 0) to (0, 1).
    Vec operator()(Vec p) const
    {
        const Vec d = p - centre;
        return {centre.x + d.x * c - d.y * s, centre.y + d.x * s + d.y * c};
    }

    Vec centre;
    float c;
    float s;
};

struct Box {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    Vec Centre() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
};

constexpr float kBig = 1e9f;

// The corners of a polygon, x0/y0 onwards, as many pairs as the layer gives.
std::vector<Vec> PolygonVertices(const Layer& layer)
{
    // Stops at the first index that lacks either half. ParseLayer refuses descriptions with gaps,
    // so no later corner is lost here.
    std::vector<Vec> vertices;
    for (int i = 0;; ++i) {
        const auto x = layer.numbers.find("x" + std::to_string(i));
        const auto y = layer.numbers.find("y" + std::to_string(i));
        if (x == layer.numbers.end() || y == layer.numbers.end()) {
            return vertices;
        }
        vertices.push_back({x->second, y->second});
    }
}

// The shape's box before it is turned; gradients run across it.
Box ShapeBox(const Layer& layer, int width, int height)
{
    switch (layer.shape) {
    case Layer::kRect: {
        const float x = layer.Number("x");
        const float y = layer.Number("y");
        return {x, y, x + layer.Number("w"), y + layer.Number("h")};
    }
    case Layer::kCircle: {
        const float r = layer.Number("r");
        return {layer.Number("cx") - r, layer.Number("cy") - r, layer.Number("cx") + r, layer.Number("cy") + r};
    }
    case Layer::kEllipse: {
        const float rx = layer.Number("rx");
        const float ry = layer.Number("ry");
        return {layer.Number("cx") - rx, layer.Number("cy") - ry, layer.Number("cx") + rx, layer.Number("cy") + ry};
    }
    case Layer::kStar: {
        const float r = layer.Number("outer");
        return {layer.Number("cx") - r, layer.Number("cy") - r, layer.Number("cx") + r, layer.Number("cy") + r};
    }
    case Layer::kPolygon: {
        // Starts inside out, so that the first corner replaces all four sides.
        Box box = {kBig, kBig, -kBig, -kBig};
        for (const Vec& vertex : PolygonVertices(layer)) {
            box = {std::min(box.left, vertex.x), std::min(box.top, vertex.y), std::max(box.right, vertex.x),
                   std::max(box.bottom, vertex.y)};
        }
        return box;
    }
    case Layer::kLine: {
        // The ends of a line are round, so half its width is added on every side, not only across
        // it.
        const float half = layer.Number("width") * 0.5f;
        return {std::min(layer.Number("x0"), layer.Number("x1")) - half, std::min(layer.Number("y0"), layer.Number("y1")) - half,
                std::max(layer.Number("x0"), layer.Number("x1")) + half, std::max(layer.Number("y0"), layer.Number("y1")) + half};
    }
    case Layer::kFill:
    case Layer::kText:
        break;
    }
    // A fill has the whole canvas as its box, so its gradients run across the entire image.
    return {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
}

// Shrinks the box by the radius, measures to that inner box and takes the radius off again; the
// min term supplies the negative depth inside. For a 20 x 10 box with radius 2 and a point 12 to
// the right of the centre, q is (4, -3), the outside length 4 and the result 2.
float RoundedBoxDistance(Vec p, const Box& box, float radius)
{
    const Vec half = {(box.right - box.left) * 0.5f, (box.bottom - box.top) * 0.5f};
    // Corners cannot be rounder than half the shorter side: a radius of 50 on a 20 x 10 box
    // becomes 5.
    radius = std::min({radius, half.x, half.y});
    const Vec d = p - box.Centre();
    const Vec q = {std::fabs(d.x) - half.x + radius, std::fabs(d.y) - half.y + radius};
    const Vec outside = {std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Close to the true distance near the edge, which is all the anti-aliasing needs.
float EllipseDistance(Vec p, Vec centre, float rx, float ry)
{
    const Vec d = p - centre;
    // k0 is 1 on the edge and less inside; dividing by k1 scales the result to pixels. With both
    // radii 10 and a point 12 from the centre, k0 is 1.2, k1 is 0.12 and the distance 1.2 * 0.2 /
    // 0.12 = 2.
    const float k0 = Length({d.x / rx, d.y / ry});
    const float k1 = Length({d.x / (rx * rx), d.y / (ry * ry)});
    // At the exact centre k1 is 0 and the quotient has no value; the nearest edge is then the
    // smaller radius away.
    return k1 > 0.0f ? k0 * (k0 - 1.0f) / k1 : -std::min(rx, ry);
}

// Keeps the smallest squared distance to any edge, and finds the sign by counting how often a
// horizontal ray from p crosses the outline: an odd count means inside, hence negative. The list
// must hold at least one corner, since vertices[0] is read at once.
float PolygonDistance(Vec p, const std::vector<Vec>& vertices)
{
    float nearest = Dot(p - vertices[0], p - vertices[0]);
    float sign = 1.0f;
    // j trails i by one and starts at the last corner, so the edge that closes the polygon is
    // measured too.
    for (size_t i = 0, j = vertices.size() - 1; i < vertices.size(); j = i, ++i) {
        const Vec edge = vertices[j] - vertices[i];
        const Vec w = p - vertices[i];
        // The vector from the nearest point of the edge to p. Clamping keeps that point between
        // the two corners: for the edge (0, 0) to (10, 0) and p = (13, 4), 1.3 becomes 1, b is (3,
        // 4) and its squared length 25.
        const Vec b = w - edge * std::clamp(Dot(w, edge) / Dot(edge, edge), 0.0f, 1.0f);
        nearest = std::min(nearest, Dot(b, b));
        // One comparison includes equality and the other does not, so a ray passing exactly
        // through a corner is not counted for both edges that meet there.
        const bool above = p.y >= vertices[i].y;
        const bool below = p.y < vertices[j].y;
        const bool left = edge.x * w.y > edge.y * w.x;
        if ((above && below && left) || (!above && !below && !left)) {
            sign = -sign;
        }
    }
    // The loop compares squares, so one root at the end is enough.
    return sign * std::sqrt(nearest);
}

std::vector<Vec> StarVertices(const Layer& layer)
{
    const int points = static_cast<int>(layer.Number("points"));
    const Vec centre = {layer.Number("cx"), layer.Number("cy")};
    std::vector<Vec> vertices;
    for (int i = 0; i < points * 2; ++i) {
        const float radius = (i % 2 == 0) ? layer.Number("outer") : layer.Number("inner");
        // Starts straight up on screen, where y points down, and alternates outer and inner
        // corners: 5 points give 10 corners, 36 degrees apart.
        const float angle = -std::numbers::pi_v<float> / 2.0f + static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
        vertices.push_back({centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)});
    }
    return vertices;
}

// A layer's shape with its numbers looked up once, since it is asked about every pixel.
struct Geometry {
    Geometry(const Layer& layer, const Box& shapeBox) : shape(layer.shape), box(shapeBox)
    {
        switch (shape) {
        case Layer::kRect:
            // The radius is a rectangle's one optional number; without it the corners are square.
            radius = layer.numbers.count("radius") ? layer.Number("radius") : 0.0f;
            break;
        case Layer::kCircle:
            radius = layer.Number("r");
            break;
        case Layer::kEllipse:
            rx = layer.Number("rx");
            ry = layer.Number("ry");
            break;
        case Layer::kStar:
            vertices = StarVertices(layer);
            break;
        case Layer::kPolygon:
            vertices = PolygonVertices(layer);
            break;
        case Layer::kLine:
            from = {layer.Number("x0"), layer.Number("y0")};
            to = {layer.Number("x1"), layer.Number("y1")};
            radius = layer.Number("width") * 0.5f;
            break;
        case Layer::kFill:
        case Layer::kText:
            break;
        }
    }

    // Signed distance from the edge, negative inside, for a point in the shape's own frame.
    float Distance(Vec p) const
    {
        switch (shape) {
        case Layer::kRect:
            return RoundedBoxDistance(p, box, radius);
        case Layer::kCircle:
            return Length(p - box.Centre()) - radius;
        case Layer::kEllipse:
            return EllipseDistance(p, box.Centre(), rx, ry);
        case Layer::kStar:
        case Layer::kPolygon:
            return PolygonDistance(p, vertices);
        case Layer::kLine: {
            const Vec pa = p - from;
            const Vec ba = to - from;
            const float length = Dot(ba, ba);
            // `length` holds the squared length. When both ends coincide it is 0, and h = 0 turns
            // the line into a dot of the line's width.
            const float h = length > 0.0f ? std::clamp(Dot(pa, ba) / length, 0.0f, 1.0f) : 0.0f;
            return Length(pa - ba * h) - radius;
        }
        case Layer::kFill:
        case Layer::kText:
            break;
        }
        // A fill has no edge: each point counts as far inside, so its paint gets full coverage.
        return -1e9f;
    }

    Layer::Shape shape;
    Box box;
    float radius = 0.0f;
    float rx = 0.0f;
    float ry = 0.0f;
    Vec from;
    Vec to;
    std::vector<Vec> vertices;
};

Colour Mix(const Colour& from, const Colour& to, float t)
{
    // Mixed premultiplied, so that a gradient into transparency keeps its colour.
    const float a = from.a + (to.a - from.a) * t;
    // Both ends are transparent at this point, and the division by a below would have no value.
    if (a <= 0.0f) {
        return {};
    }
    // From opaque red to transparent black, halfway: a is 0.5 and red (1 + (0 - 1) * 0.5) / 0.5 =
    // 1, so the red fades without darkening.
    auto channel = [&](float f, float g) { return (f * from.a + (g * to.a - f * from.a) * t) / a; };
    return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b), a};
}

Colour PaintAt(const Paint& paint, Vec p, const Box& box)
{
    // The small minimum keeps the divisions below defined for a box without width or height.
    const float width = std::max(box.right - box.left, 1e-6f);
    const float height = std::max(box.bottom - box.top, 1e-6f);
    float t = 0.0f;
    switch (paint.kind) {
    case Paint::kNone:
        return {};
    case Paint::kSolid:
        return paint.from;
    case Paint::kVertical:
        t = (p.y - box.top) / height;
        break;
    case Paint::kHorizontal:
        t = (p.x - box.left) / width;
        break;
    case Paint::kRadial:
        // Reaches the `to` colour at half the longer side: 50 from the centre of a 100 x 40 box.
        // Points farther out are clamped to that colour.
        t = Length(p - box.Centre()) / (std::max(width, height) * 0.5f);
        break;
    }
    return Mix(paint.from, paint.to, std::clamp(t, 0.0f, 1.0f));
}

// A ramp as wide as the feather, centred on the edge. With a feather of 2, a distance of -1 gives
// 1, the edge itself 0.5, and a distance of 1 gives 0. The feather must be above 0, which
// ParseLayerValue checks.
float Coverage(float distance, float feather)
{
    return std::clamp(0.5f - distance / feather, 0.0f, 1.0f);
}

uint8_t ToByte(float value)
{
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

} // namespace

Canvas::Canvas(int width, int height)
    : m_Width(width), m_Height(height), m_Pixels(static_cast<size_t>(width) * static_cast<size_t>(height))
{
}

// Lays a colour over the pixel. Coverage scales alpha and the premultiplied channels alike, so
// 0.25 of an opaque colour keeps 0.75 of what was there, and an opaque pixel stays opaque. There
// is no bounds check: callers clip x and y to the canvas first.
void Canvas::Blend(int x, int y, const Premultiplied& colour, float coverage)
{
    if (coverage <= 0.0f) {
        return;
    }
    Premultiplied& pixel = m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
    const float a = colour.a * coverage;
    const float keep = 1.0f - a;
    pixel.r = colour.r * coverage + pixel.r * keep;
    pixel.g = colour.g * coverage + pixel.g * keep;
    pixel.b = colour.b * coverage + pixel.b * keep;
    pixel.a = a + pixel.a * keep;
}

void Canvas::DrawShape(const Layer& layer)
{
    const Box box = ShapeBox(layer, m_Width, m_Height);
    const Geometry geometry(layer, box);
    const float shapeAngle = layer.angle * std::numbers::pi_v<float> / 180.0f;
    const Vec about = {layer.aboutX, layer.aboutY};
    // Far enough out that the soft edge and the stroke are inside.
    const float margin = layer.feather + layer.strokeWidth * 0.5f + 1.0f;
    // Half the box's diagonal reaches its corners at whatever angle it is turned, so the pixel
    // range below need not depend on shapeAngle.
    const float reach = Length({box.right - box.left, box.bottom - box.top}) * 0.5f + margin;

    for (int copy = 0; copy < layer.copies; ++copy) {
        // Copies are spread evenly over a full turn: 4 copies stand at 0, 90, 180 and 270 degrees.
        // Later ones are blended over earlier ones where they overlap.
        const float copyAngle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(copy) / static_cast<float>(layer.copies);
        int left = 0;
        int top = 0;
        int right = m_Width;
        int bottom = m_Height;
        if (layer.shape != Layer::kFill) {
            const Vec centre = Turn(about, copyAngle)(box.Centre());
            left = std::max(0, static_cast<int>(std::floor(centre.x - reach)));
            top = std::max(0, static_cast<int>(std::floor(centre.y - reach)));
            // right and bottom are exclusive, hence the extra 1. For a copy wholly off the canvas
            // the range comes out empty and the loops do nothing.
            right = std::min(m_Width, static_cast<int>(std::ceil(centre.x + reach)) + 1);
            bottom = std::min(m_Height, static_cast<int>(std::ceil(centre.y + reach)) + 1);
        }
        // From the image back into the shape's own frame.
        const Turn uncopy(about, -copyAngle);
        // A shape is turned about its own centre first and then carried round `about`, so the
        // inverse below undoes the copy's turn before the shape's own.
        const Turn unturn(box.Centre(), -shapeAngle);
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                // Pixels are sampled at their centres.
                const Vec pixel = {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                const Vec local = unturn(uncopy(pixel));
                const float distance = geometry.Distance(local);
                if (layer.paint.kind != Paint::kNone) {
                    // The colour is looked up in the shape's own frame, so a gradient turns along
                    // with the shape.
                    const Colour c = PaintAt(layer.paint, local, box);
                    Blend(x, y, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}, Coverage(distance, layer.feather));
                }
                if (layer.strokeWidth > 0.0f) {
                    const Colour& c = layer.strokeColour;
                    // The stroke is centred on the edge: 4 wide, it covers distances from -2 to 2.
                    // Being blended after the paint, it hides the paint along its inner half.
                    const float band = std::fabs(distance) - layer.strokeWidth * 0.5f;
                    Blend(x, y, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}, Coverage(band, layer.feather));
                }
            }
        }
    }
}

void Canvas::DrawText(const Layer& layer, const TextMask& mask)
{
    // The box of the text's mask, across which its gradients run.
    const Box box = {static_cast<float>(mask.left), static_cast<float>(mask.top), static_cast<float>(mask.left + mask.width),
                     static_cast<float>(mask.top + mask.height)};
    for (int my = 0; my < mask.height; ++my) {
        const int y = mask.top + my;
        if (y < 0 || y >= m_Height) {
            continue;
        }
        for (int mx = 0; mx < mask.width; ++mx) {
            const int x = mask.left + mx;
            const uint8_t coverage = mask.coverage[static_cast<size_t>(my) * static_cast<size_t>(mask.width) + static_cast<size_t>(mx)];
            // A mask may hang over the canvas edge; what falls outside is skipped, as Blend does
            // not check.
            if (x < 0 || x >= m_Width || coverage == 0) {
                continue;
            }
            const Colour c = PaintAt(layer.paint, {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, box);
            Blend(x, y, {c.r * c.a, c.g * c.a, c.b * c.a, c.a}, static_cast<float>(coverage) / 255.0f);
        }
    }
}

// Judges the rounded byte rather than the float, so an alpha of 0.999, which becomes 255, still
// counts as opaque.
bool Canvas::IsOpaque() const
{
    return std::all_of(m_Pixels.begin(), m_Pixels.end(), [](const Premultiplied& p) { return ToByte(p.a) == 255; });
}

std::vector<uint8_t> Canvas::ToBytes(bool rgbOnly) const
{
    const size_t count = m_Pixels.size();
    std::vector<uint8_t> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        const Premultiplied& p = m_Pixels[i];
        const uint8_t alpha = ToByte(p.a);
        rgba[i * 4 + 3] = alpha;
        // An alpha that rounds to 0 is not divided by; such a pixel stays black until the next
        // pass gives it a neighbour's colour.
        if (alpha != 0) {
            rgba[i * 4 + 0] = ToByte(p.r / p.a);
            rgba[i * 4 + 1] = ToByte(p.g / p.a);
            rgba[i * 4 + 2] = ToByte(p.b / p.a);
        }
    }
    // Transparent pixels beside visible ones take the alpha-weighted colour of those neighbours.
    std::vector<uint8_t> bled = rgba;
    for (int y = 0; y < m_Height; ++y) {
        for (int x = 0; x < m_Width; ++x) {
            const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)) * 4;
            if (rgba[at + 3] != 0) {
                continue;
            }
            // Reads from rgba and writes to bled, so a colour filled in here does not spread on to
            // the next transparent pixel. Beside a red pixel of alpha 255 and a blue one of alpha
            // 85, the weight is 340 and the result 191 red and 64 blue. The pixel itself adds
            // nothing, its own alpha being 0.
            uint32_t sum[3] = {0, 0, 0};
            uint32_t weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= m_Width || ny >= m_Height) {
                        continue;
                    }
                    const size_t n = (static_cast<size_t>(ny) * static_cast<size_t>(m_Width) + static_cast<size_t>(nx)) * 4;
                    for (int c = 0; c < 3; ++c) {
                        sum[c] += static_cast<uint32_t>(rgba[n + c]) * rgba[n + 3];
                    }
                    weight += rgba[n + 3];
                }
            }
            if (weight != 0) {
                for (int c = 0; c < 3; ++c) {
                    // Adding half the weight rounds to the nearest value. Alpha is left at 0, so
                    // the pixel stays invisible.
                    bled[at + c] = static_cast<uint8_t>((sum[c] + weight / 2) / weight);
                }
            }
        }
    }
    if (!rgbOnly) {
        return bled;
    }
    // The alpha is simply dropped, so nothing is lost only when IsOpaque holds.
    std::vector<uint8_t> rgb(count * 3);
    for (size_t i = 0; i < count; ++i) {
        std::copy_n(&bled[i * 4], 3, &rgb[i * 3]);
    }
    return rgb;
}

} // namespace SampleGen
