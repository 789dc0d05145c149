/*
 * Walks a point along a quadratic curve, keeping the elapsed time and working the position out
 * afresh from it at each call.
 */
#include "game/shell/BezierPath.h"

#include <algorithm>

using KavellEngine::Point2;

namespace Petalwick {

void BezierPath::Start(Point2 p0, Point2 p1, Point2 p2, float duration)
{
    m_P0 = p0;
    m_P1 = p1;
    m_P2 = p2;
    m_Duration = duration;
    m_Time = 0.0f;
}

void BezierPath::StartLine(Point2 from, Point2 to, float duration)
{
    // With the middle point half-way the curve is linear in time: from 0 to 10, a quarter of the
    // duration gives 1.875 + 0.625 = 2.5.
    Start(from, {(from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f}, to, duration);
}

bool BezierPath::Advance(Point2& point)
{
    m_Time += kStep;
    return Evaluate(point);
}

bool BezierPath::Evaluate(Point2& point) const
{
    // Written so that no duration (or a damaged one) gives the end point, never NaN.
    const float u = m_Duration > 0.0f ? std::clamp(m_Time / m_Duration, 0.0f, 1.0f) : 1.0f;
    const float v = 1.0f - u;
    point.x = v * v * m_P0.x + 2.0f * u * v * m_P1.x + u * u * m_P2.x;
    point.y = v * v * m_P0.y + 2.0f * u * v * m_P1.y + u * u * m_P2.y;
    return m_Time < m_Duration;
}

} // namespace Petalwick
