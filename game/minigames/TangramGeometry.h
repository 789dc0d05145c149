#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/Handle.h"

namespace Petalwick {

// The tangram pieces live on an integer grid in which one unit is 10 pixels; y grows downwards.
struct TangramPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TangramPoint&) const = default;
};

// One of the six pieces, player's or target's: its template's points after mirroring and
// rotation, relative to its position.
struct TangramPiece {
    static constexpr int32_t kMaxPoints = 4;
    static constexpr int32_t kTemplateCount = 6;

    // Takes template `index` (0 to 5), unturned and unmirrored, and computes its points.
    void Init(int32_t index);
    // The points again from the template: mirrored (y negated, order reversed, so the inside
    // stays on the positive side of every edge), then turned by the rotation in 45 degree steps.
    void Update();
    // Turns by whole 45 degree steps of the angle, wrapping after seven.
    void Rotate(int32_t degrees);
    TangramPoint Absolute(int32_t point) const { return {m_X + m_Points[point].x, m_Y + m_Points[point].y}; }

    int32_t m_Template = 0;
    std::array<TangramPoint, kMaxPoints> m_Points = {};
    int32_t m_PointCount = 0;
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Rotation = 0;
    bool m_Mirrored = false;
    bool m_Valid = false;
    // The player has collected the piece (player pieces only).
    bool m_Usable = false;
    // Where the piece's instance stands, and where a drag began.
    float m_ScreenX = 0.0f;
    float m_ScreenY = 0.0f;
    float m_DragScreenX = 0.0f;
    float m_DragScreenY = 0.0f;
    float m_DragX = 0.0f;
    float m_DragY = 0.0f;
    bool m_Lifted = false;
    KavellEngine::WeakHandle m_Instance;
};

using TangramGroup = std::array<TangramPiece, TangramPiece::kTemplateCount>;

// Halves go away from zero.
int32_t RoundHalfAway(float value);
// The side of the line from `start` to `end` that p lies on: 1 the inside of a piece, 0 on the
// line, -1 outside.
int32_t Orientation(const TangramPoint& p, const TangramPoint& end, const TangramPoint& start);
// 1 inside, 0 on the boundary, -1 outside; the first edge that decides wins.
int32_t PointInPolygon(const TangramPoint& p, const TangramPiece& piece);
// The mean of the points, truncated toward zero.
TangramPoint Centroid(const TangramPoint* points, int32_t count);
// Where the segments ab and cd cross (both ends inclusive), truncated toward zero; none for
// parallel segments or a crossing of the lines outside either segment.
std::optional<TangramPoint> SegmentIntersection(const TangramPoint& a, const TangramPoint& b, const TangramPoint& c,
                                                const TangramPoint& d);
bool SegmentInsidePolygon(const TangramPiece& piece, const TangramPoint& a, const TangramPoint& b);
// Whether the segment lies inside the union of the group's valid pieces: inside one piece, or
// cut where it crosses a piece's edge into parts that each do. A segment shorter than 2 units
// always does. The cutting is bounded: a segment that needs more cuts than any arrangement of
// six pieces gives is taken as outside.
bool SegmentInsideUnion(const TangramGroup& group, const TangramPoint& a, const TangramPoint& b);
// Whether the pieces share inner area; a shared edge or vertex is no overlap.
bool PolygonsOverlap(const TangramPiece& first, const TangramPiece& second);
bool PieceInsideUnion(const TangramPiece& piece, const TangramGroup& group);
// No two valid player pieces overlap, each lies inside the targets' union and each target lies
// inside the players' union.
bool IsTangramSolved(const TangramGroup& players, const TangramGroup& targets);

} // namespace Petalwick
