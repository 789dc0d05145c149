#include <gtest/gtest.h>

#include <vector>

#include "game/minigames/TangramGeometry.h"

using namespace Petalwick;

namespace {

std::vector<TangramPoint> Points(const TangramPiece& piece)
{
    return {piece.m_Points.begin(), piece.m_Points.begin() + piece.m_PointCount};
}

TangramPiece Piece(int32_t shape, int32_t x, int32_t y, int32_t degrees = 0, bool mirrored = false)
{
    TangramPiece piece;
    piece.Init(shape);
    piece.m_X = x;
    piece.m_Y = y;
    piece.m_Mirrored = mirrored;
    piece.Update();
    piece.Rotate(degrees);
    return piece;
}

// A group holding only the given pieces; the other entries are not valid and take no part.
TangramGroup Group(std::initializer_list<TangramPiece> pieces)
{
    TangramGroup group;
    size_t i = 0;
    for (const TangramPiece& piece : pieces) {
        group[i++] = piece;
    }
    return group;
}

} // namespace

TEST(TangramGeometryTest, HalvesRoundAwayFromZero)
{
    const struct {
        float value;
        int32_t rounded;
    } cases[] = {{2.5f, 3}, {-2.5f, -3}, {2.49f, 2}, {-2.49f, -2}, {0.5f, 1}, {-0.5f, -1}, {0.0f, 0}, {5.657f, 6}, {-2.12f, -2}};
    for (const auto& c : cases) {
        EXPECT_EQ(RoundHalfAway(c.value), c.rounded) << c.value;
    }
}

// Turns go in 45 degree steps with cosine and sine near zero snapped, each product rounded half
// away from zero; a mirrored piece keeps its inside on the positive side of its edges.
TEST(TangramGeometryTest, PiecesTurnAndMirror)
{
    const struct {
        const char* what;
        int32_t shape;
        int32_t degrees;
        bool mirrored;
        std::vector<TangramPoint> points;
    } cases[] = {
        {"unturned", 1, 0, false, {{0, -4}, {4, 0}, {0, 4}}},
        {"45 degrees: 0.7071 and products rounded", 1, 45, false, {{3, -3}, {3, 3}, {-3, 3}}},
        {"270 degrees in six steps comes out exact", 1, 270, false, {{-4, 0}, {0, -4}, {4, 0}}},
        {"a large triangle at 135 degrees", 3, 135, false, {{6, -6}, {6, 6}, {-6, 6}}},
        {"a parallelogram at 45 degrees", 4, 45, false, {{2, -6}, {2, 2}, {-2, 6}, {-2, -2}}},
        {"a full turn wraps to the start", 5, 360, false, {{-3, 0}, {3, -6}, {3, 0}, {-3, 6}}},
        {"less than a step does not turn", 1, 44, false, {{0, -4}, {4, 0}, {0, 4}}},
        {"mirrored: y negated, order reversed", 0, 0, true, {{0, -6}, {6, 0}, {-6, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TangramPiece piece;
        piece.Init(c.shape);
        piece.m_Mirrored = c.mirrored;
        piece.Update();
        piece.Rotate(c.degrees);
        EXPECT_TRUE(piece.m_Valid);
        EXPECT_EQ(Points(piece), c.points);
        EXPECT_EQ(piece.m_Rotation, (c.degrees / 45) % 8);
        // The inside stays on the positive side: the centroid of the corners is inside.
        EXPECT_EQ(PointInPolygon(Centroid(piece.m_Points.data(), piece.m_PointCount), piece), 1);
    }
}

// Inside, on the boundary and outside; the first edge that decides wins, so a point on the line
// of an earlier edge reports the boundary even beyond that edge's end.
TEST(TangramGeometryTest, PointsLieInsideOnOrOutsideAPiece)
{
    const TangramPiece piece = Piece(1, 10, 20);
    const struct {
        TangramPoint point;
        int32_t side;
    } cases[] = {
        {{11, 20}, 1}, {{10, 20}, 0}, {{12, 18}, 0}, {{10, 16}, 0}, {{15, 20}, -1}, {{9, 20}, -1},
        // On the line of the first edge, far beyond its end.
        {{6, 12}, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointInPolygon(c.point, piece), c.side) << c.point.x << ", " << c.point.y;
    }
    EXPECT_EQ(Orientation({1, 1}, {4, 0}, {0, -4}), 1);
    EXPECT_EQ(Orientation({2, -2}, {4, 0}, {0, -4}), 0);
    EXPECT_EQ(Orientation({4, -4}, {4, 0}, {0, -4}), -1);
}

TEST(TangramGeometryTest, SegmentsCrossWithinBothEnds)
{
    EXPECT_EQ(SegmentIntersection({0, 0}, {4, 4}, {0, 4}, {4, 0}), (TangramPoint{2, 2}));
    // Ends count; the crossing is truncated toward zero.
    EXPECT_EQ(SegmentIntersection({0, 0}, {4, 0}, {4, 0}, {4, 5}), (TangramPoint{4, 0}));
    EXPECT_EQ(SegmentIntersection({0, 0}, {3, 1}, {0, 1}, {3, 0}), (TangramPoint{1, 0}));
    EXPECT_EQ(SegmentIntersection({0, 0}, {-3, -1}, {0, -1}, {-3, 0}), (TangramPoint{-1, 0}));
    EXPECT_FALSE(SegmentIntersection({0, 0}, {4, 0}, {0, 1}, {4, 1}).has_value());
    EXPECT_FALSE(SegmentIntersection({0, 0}, {4, 0}, {0, 0}, {8, 0}).has_value());
    EXPECT_FALSE(SegmentIntersection({0, 0}, {1, 1}, {3, 0}, {3, 5}).has_value());
}

// Pieces that share an edge or only a corner do not overlap; a corner one unit inside another
// piece does.
TEST(TangramGeometryTest, TouchingIsNoOverlap)
{
    const TangramPiece right = Piece(1, 0, 0);
    const struct {
        const char* what;
        TangramPiece other;
        bool overlaps;
    } cases[] = {
        {"sharing the whole edge x = 0", Piece(2, 0, 0), false},
        {"touching at the corner (0, 0)", Piece(1, -4, 0), false},
        {"a corner one unit inside", Piece(1, -3, 0), true},
        {"lying apart", Piece(1, -10, 0), false},
        {"the same place", Piece(1, 0, 0), true},
        {"edges crossing with no corner inside", Piece(2, 1, 0), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PolygonsOverlap(right, c.other) || PolygonsOverlap(c.other, right), c.overlaps);
    }
}

// A segment is inside the union when one piece holds it or when it cuts into parts that some
// pieces hold; a segment shorter than 2 units always is.
TEST(TangramGeometryTest, SegmentsInsideAUnion)
{
    const TangramGroup diamond = Group({Piece(1, 0, 0), Piece(2, 0, 0)});
    const TangramGroup none = Group({});
    const struct {
        const char* what;
        const TangramGroup& group;
        TangramPoint a;
        TangramPoint b;
        bool inside;
    } cases[] = {
        {"inside one piece", diamond, {1, 0}, {3, 0}, true},
        {"across both halves", diamond, {-3, 0}, {3, 0}, true},
        {"along the shared edge", diamond, {0, -4}, {0, 4}, true},
        {"leaving the union", diamond, {-3, 0}, {6, 0}, false},
        {"outside", diamond, {5, 5}, {9, 9}, false},
        {"shorter than 2 units, anywhere", none, {100, 100}, {101, 101}, true},
        {"2 units long, no piece", none, {0, 0}, {2, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SegmentInsideUnion(c.group, c.a, c.b), c.inside);
    }
}

// Six pieces heaped over each other cut this segment into many parts, each tried against every
// piece (about 1600 tests); the cutting's bound lies far beyond that and leaves the answer alone.
TEST(TangramGeometryTest, ASegmentCutManyTimesStillGetsItsAnswer)
{
    const TangramGroup heap = Group({Piece(3, 3, 3, 135), Piece(0, 3, 1, 315), Piece(3, -3, 1, 0), Piece(5, 2, -2, 315),
                                     Piece(3, -1, 3, 315), Piece(3, -2, -3, 45, true)});
    EXPECT_TRUE(SegmentInsideUnion(heap, {10, -2}, {-8, -7}));
    EXPECT_FALSE(SegmentInsideUnion(heap, {10, -2}, {-12, -7}));
}

// Player pieces lying exactly on the targets solve the outline; one unit off, the outline is
// no longer covered; and a piece that cannot move yet still counts from where it stands.
TEST(TangramGeometryTest, APuzzleIsSolvedWhenThePiecesCoverTheOutline)
{
    const TangramGroup targets = Group({Piece(1, 0, 0), Piece(2, 0, 0)});
    TangramGroup players = targets;
    EXPECT_TRUE(IsTangramSolved(players, targets));
    players[0].m_X += 1;
    EXPECT_FALSE(IsTangramSolved(players, targets));
    // The two halves swapped are the same diamond: still solved.
    players = Group({Piece(2, 0, 0), Piece(1, 0, 0)});
    EXPECT_TRUE(IsTangramSolved(players, targets));
    // A third piece lying apart keeps the outline unsolved whether or not it is usable.
    players = Group({Piece(1, 0, 0), Piece(2, 0, 0), Piece(0, 40, 40)});
    EXPECT_FALSE(players[2].m_Usable);
    EXPECT_FALSE(IsTangramSolved(players, targets));
}
