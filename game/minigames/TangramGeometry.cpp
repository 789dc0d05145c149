/*
 * Decides whether the player's pieces cover the same area as the target pieces, whichever piece
 * lies where. Update rebuilds a piece's corners from its template, relative to its position, and
 * Absolute adds the position for comparisons. IsTangramSolved relies on PolygonsOverlap and
 * PieceInsideUnion, which use the orientation, point and crossing tests below them. The templates
 * are convex and their corners must keep one winding, because a positive cross product means
 * inside. Crossings and centroids are truncated to the grid, so containment accepts boundary
 * points and very short segments.
 */
#include "game/minigames/TangramGeometry.h"

#include <algorithm>
#include <cmath>

namespace Petalwick {

namespace {

// A triangle leaves the fourth entry at zero. Loops must stop at count, or that entry would act as
// an extra corner at the origin.
struct PieceTemplate {
    std::array<TangramPoint, TangramPiece::kMaxPoints> points;
    int32_t count;
};

// Listed so that the inside lies on the positive side of every edge.
constexpr std::array<PieceTemplate, TangramPiece::kTemplateCount> kTemplates = {{
    {{{{-6, 0}, {6, 0}, {0, 6}, {0, 0}}}, 3},
    {{{{0, -4}, {4, 0}, {0, 4}, {0, 0}}}, 3},
    {{{{0, -4}, {0, 4}, {-4, 0}, {0, 0}}}, 3},
    {{{{-8, 0}, {0, -8}, {8, 0}, {0, 0}}}, 3},
    {{{{-3, -6}, {3, 0}, {3, 6}, {-3, 0}}}, 4},
    {{{{-3, 0}, {3, -6}, {3, 0}, {-3, 6}}}, 4},
}};

constexpr float kQuarterPi = 0.7853982f;
constexpr int32_t kRotationSteps = 8;
// Cuts one test of a segment may make. Six convex pieces cut a segment a few dozen times at
// most; the bound only stops arrangements whose truncated crossings send the cutting round.
constexpr int32_t kSegmentCutBudget = 16384;

int32_t Sign(int64_t value)
{
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

int64_t SquaredLength(const TangramPoint& a, const TangramPoint& b)
{
    const int64_t dx = static_cast<int64_t>(b.x) - a.x;
    const int64_t dy = static_cast<int64_t>(b.y) - a.y;
    return dx * dx + dy * dy;
}

bool InsideOrOnSomePiece(const TangramPoint& point, const TangramGroup& group)
{
    for (const TangramPiece& piece : group) {
        if (piece.m_Valid && PointInPolygon(point, piece) != -1) {
            return true;
        }
    }
    return false;
}

bool SegmentInsideUnion(const TangramGroup& group, const TangramPoint& a, const TangramPoint& b, int32_t& budget)
{
    // Ends the recursion. Cuts are truncated to whole units, so a remainder this short says
    // nothing reliable about the side it lies on.
    if (SquaredLength(a, b) < 4) {
        return true;
    }
    // The budget is shared by the whole recursion. Once it is spent, any further part of 2 units
    // or more counts as outside.
    if (--budget < 0) {
        return false;
    }
    for (const TangramPiece& piece : group) {
        if (!piece.m_Valid) {
            continue;
        }
        if (SegmentInsidePolygon(piece, a, b)) {
            return true;
        }
        for (int32_t i = 0; i < piece.m_PointCount; ++i) {
            const auto cut = SegmentIntersection(a, b, piece.Absolute(i), piece.Absolute((i + 1) % piece.m_PointCount));
            // A cut at either end would leave one part equal to the whole segment, and the
            // recursion would make no progress.
            if (!cut || *cut == a || *cut == b) {
                continue;
            }
            // Both parts are tested against the whole group again, so different pieces may cover
            // them. A segment across two pieces that share an edge is cut there, and each part
            // then lies inside one piece.
            if (SegmentInsideUnion(group, a, *cut, budget) && SegmentInsideUnion(group, *cut, b, budget)) {
                return true;
            }
            // This piece's first cut did not settle it; the next piece may.
            break;
        }
    }
    return false;
}

} // namespace

void TangramPiece::Init(int32_t index)
{
    m_Template = index;
    m_Rotation = 0;
    m_Mirrored = false;
    m_Valid = true;
    m_PointCount = kTemplates[static_cast<size_t>(index)].count;
    Update();
}

void TangramPiece::Update()
{
    const PieceTemplate& shape = kTemplates[static_cast<size_t>(m_Template)];
    // Starts from the template and not from the current points, so the rounding of one turn is
    // never carried into the next.
    m_Points = shape.points;
    m_PointCount = shape.count;
    if (m_Mirrored) {
        for (int32_t i = 0; i < m_PointCount; ++i) {
            m_Points[static_cast<size_t>(i)].y = -m_Points[static_cast<size_t>(i)].y;
        }
        // Negating y alone flips the winding, and every inside test on the piece would then give
        // the opposite sign.
        std::reverse(m_Points.begin(), m_Points.begin() + m_PointCount);
    }
    if (m_Rotation != 0) {
        const float angle = static_cast<float>(m_Rotation) * kQuarterPi;
        float c = std::cos(angle);
        float s = std::sin(angle);
        // The quarter turns come out exact.
        if (std::fabs(c) < 0.001f) {
            c = 0.0f;
        }
        if (std::fabs(s) < 0.001f) {
            s = 0.0f;
        }
        for (int32_t i = 0; i < m_PointCount; ++i) {
            TangramPoint& point = m_Points[static_cast<size_t>(i)];
            // Both old coordinates are copied first because each new one needs the pair. At one
            // step (6, 0) becomes (4.24, 4.24) and rounds to (4, 4); at two steps it becomes (0,
            // 6).
            const auto x = static_cast<float>(point.x);
            const auto y = static_cast<float>(point.y);
            point = {RoundHalfAway(x * c - y * s), RoundHalfAway(y * c + x * s)};
        }
    }
    m_Valid = true;
}

void TangramPiece::Rotate(int32_t degrees)
{
    // The division drops any remainder, so 100 degrees makes two steps. An angle below 45,
    // negative ones included, makes none.
    for (int32_t step = 0; step < degrees / 45; ++step) {
        m_Rotation = (m_Rotation + 1) % kRotationSteps;
        Update();
    }
}

int32_t RoundHalfAway(float value)
{
    const float magnitude = std::fabs(value);
    // Works on the magnitude so that opposite values round alike: 2.5 gives 3 and -2.5 gives -3.
    const float rounded = std::fmod(magnitude, 1.0f) < 0.5f ? std::floor(magnitude) : std::ceil(magnitude);
    return static_cast<int32_t>(value > 0.0f ? rounded : -rounded);
}

// Mind the argument order, end before start: swapping them flips the sign. With start (0, 0), end
// (4, 0) and p (2, 1) the product is 1 * 4 - 2 * 0 = 4, so p is on the inside.
int32_t Orientation(const TangramPoint& p, const TangramPoint& end, const TangramPoint& start)
{
    // Wide enough that no data can overflow it; the sign is that of the 32-bit products.
    const int64_t cross = (static_cast<int64_t>(p.y) - start.y) * (static_cast<int64_t>(end.x) - start.x) -
                          (static_cast<int64_t>(p.x) - start.x) * (static_cast<int64_t>(end.y) - start.y);
    return Sign(cross);
}

int32_t PointInPolygon(const TangramPoint& p, const TangramPiece& piece)
{
    // Moves the point into the piece's own coordinates once, which saves moving every corner.
    const TangramPoint local = {p.x - piece.m_X, p.y - piece.m_Y};
    for (int32_t i = 0; i < piece.m_PointCount; ++i) {
        const TangramPoint& start = piece.m_Points[static_cast<size_t>(i)];
        const TangramPoint& end = piece.m_Points[static_cast<size_t>((i + 1) % piece.m_PointCount)];
        const int32_t side = Orientation(local, end, start);
        if (side != 1) {
            return side;
        }
    }
    // A piece without points ends here as well. Such a piece is not m_Valid by default, and the
    // loops over a group skip those.
    return 1;
}

TangramPoint Centroid(const TangramPoint* points, int32_t count)
{
    if (count <= 0) {
        return {};
    }
    int64_t x = 0;
    int64_t y = 0;
    for (int32_t i = 0; i < count; ++i) {
        x += points[i].x;
        y += points[i].y;
    }
    // The triangle (-6, 0), (6, 0), (0, 6) gives (0, 2). Truncation can move the result by up to a
    // unit on either axis.
    return {static_cast<int32_t>(x / count), static_cast<int32_t>(y / count)};
}

std::optional<TangramPoint> SegmentIntersection(const TangramPoint& a, const TangramPoint& b, const TangramPoint& c,
                                                const TangramPoint& d)
{
    using Real = long double;
    const Real dx1 = static_cast<Real>(b.x) - a.x;
    const Real dy1 = static_cast<Real>(b.y) - a.y;
    const Real dx2 = static_cast<Real>(d.x) - c.x;
    const Real dy2 = static_cast<Real>(d.y) - c.y;
    // Each line is written as x * dy - y * dx = c, and the two equations are solved by
    // determinants.
    const Real c1 = a.x * dy1 - a.y * dx1;
    const Real c2 = c.x * dy2 - c.y * dx2;
    const Real determinant = dx2 * dy1 - dx1 * dy2;
    // Segments on the same line end here too, so an overlap along a common edge reports no
    // crossing.
    if (determinant == 0) {
        return std::nullopt;
    }
    const Real x = (dx2 * c1 - dx1 * c2) / determinant;
    const Real y = (dy2 * c1 - dy1 * c2) / determinant;
    const auto within = [](Real value, int32_t from, int32_t to) {
        return std::fmin(from, to) <= value && value <= std::fmax(from, to);
    };
    // The ranges are checked on the exact crossing, before truncation could move it across an end.
    if (!within(x, c.x, d.x) || !within(y, c.y, d.y) || !within(x, a.x, b.x) || !within(y, a.y, b.y)) {
        return std::nullopt;
    }
    // Segments (0, 0)-(4, 4) and (0, 3)-(3, 0) cross at (1.5, 1.5) and return (1, 1), so the
    // result need not lie on either segment.
    return TangramPoint{static_cast<int32_t>(std::trunc(x)), static_cast<int32_t>(std::trunc(y))};
}

// Testing the two ends is enough because the piece is convex. An end on an edge counts as inside.
bool SegmentInsidePolygon(const TangramPiece& piece, const TangramPoint& a, const TangramPoint& b)
{
    for (int32_t i = 0; i < piece.m_PointCount; ++i) {
        const TangramPoint start = piece.Absolute(i);
        const TangramPoint end = piece.Absolute((i + 1) % piece.m_PointCount);
        if (Orientation(a, end, start) == -1 || Orientation(b, end, start) == -1) {
            return false;
        }
    }
    return true;
}

bool SegmentInsideUnion(const TangramGroup& group, const TangramPoint& a, const TangramPoint& b)
{
    // Every outer call gets a fresh budget, so one costly segment does not use up the next one's.
    int32_t budget = kSegmentCutBudget;
    return SegmentInsideUnion(group, a, b, budget);
}

bool PolygonsOverlap(const TangramPiece& first, const TangramPiece& second)
{
    std::array<TangramPoint, TangramPiece::kMaxPoints> firstPoints = {};
    std::array<TangramPoint, TangramPiece::kMaxPoints> secondPoints = {};
    for (int32_t i = 0; i < first.m_PointCount; ++i) {
        firstPoints[static_cast<size_t>(i)] = first.Absolute(i);
        // Only strict inside counts here, so pieces that touch at a corner or an edge are not
        // reported.
        if (PointInPolygon(firstPoints[static_cast<size_t>(i)], second) == 1) {
            return true;
        }
    }
    for (int32_t i = 0; i < second.m_PointCount; ++i) {
        secondPoints[static_cast<size_t>(i)] = second.Absolute(i);
    }
    // Catches two equal pieces lying exactly on each other: none of their corners is strictly
    // inside and their edges meet only at corners.
    if (PointInPolygon(Centroid(firstPoints.data(), first.m_PointCount), second) == 1 ||
        PointInPolygon(Centroid(secondPoints.data(), second.m_PointCount), first) == 1) {
        return true;
    }
    for (int32_t i = 0; i < first.m_PointCount; ++i) {
        const TangramPoint& a = firstPoints[static_cast<size_t>(i)];
        const TangramPoint& b = firstPoints[static_cast<size_t>((i + 1) % first.m_PointCount)];
        for (int32_t j = 0; j < second.m_PointCount; ++j) {
            const TangramPoint& c = secondPoints[static_cast<size_t>(j)];
            const TangramPoint& d = secondPoints[static_cast<size_t>((j + 1) % second.m_PointCount)];
            const auto cut = SegmentIntersection(a, b, c, d);
            // A crossing at a corner is mere contact. One away from all four ends means the edges
            // really pass through each other.
            if (cut && *cut != a && *cut != b && *cut != c && *cut != d) {
                return true;
            }
        }
    }
    return false;
}

bool PieceInsideUnion(const TangramPiece& piece, const TangramGroup& group)
{
    std::array<TangramPoint, TangramPiece::kMaxPoints> points = {};
    for (int32_t i = 0; i < piece.m_PointCount; ++i) {
        points[static_cast<size_t>(i)] = piece.Absolute(i);
    }
    // First the outline: every edge has to stay within the group's pieces.
    for (int32_t i = 0; i < piece.m_PointCount; ++i) {
        if (!SegmentInsideUnion(group, points[static_cast<size_t>(i)],
                                points[static_cast<size_t>((i + 1) % piece.m_PointCount)])) {
            return false;
        }
    }
    // The edges alone could surround a gap between the group's pieces, so points in the interior
    // are sampled as well.
    if (!InsideOrOnSomePiece(Centroid(points.data(), piece.m_PointCount), group)) {
        return false;
    }
    for (int32_t i = 0; i < piece.m_PointCount; ++i) {
        // The centroid of three neighbouring corners. In a four-cornered piece these lie off the
        // middle and can find a gap that the overall centroid misses.
        const TangramPoint corner[3] = {points[static_cast<size_t>(i)],
                                        points[static_cast<size_t>((i + 1) % piece.m_PointCount)],
                                        points[static_cast<size_t>((i + 2) % piece.m_PointCount)]};
        if (!InsideOrOnSomePiece(Centroid(corner, 3), group)) {
            return false;
        }
    }
    return true;
}

bool IsTangramSolved(const TangramGroup& players, const TangramGroup& targets)
{
    for (size_t i = 0; i < players.size(); ++i) {
        for (size_t j = 0; j < players.size(); ++j) {
            // Both orders of a pair are needed, because PolygonsOverlap tests the corners of its
            // first piece only.
            if (i != j && players[i].m_Valid && players[j].m_Valid && PolygonsOverlap(players[i], players[j])) {
                return false;
            }
        }
    }
    for (const TangramPiece& player : players) {
        if (player.m_Valid && !PieceInsideUnion(player, targets)) {
            return false;
        }
    }
    // The reverse direction. Without it, pieces lying within the outline but leaving part of it
    // bare would pass.
    for (const TangramPiece& target : targets) {
        if (target.m_Valid && !PieceInsideUnion(target, players)) {
            return false;
        }
    }
    return true;
}

} // namespace Petalwick
