#pragma once

#include "engine/core/Math.h"

namespace Petalwick {

// A quadratic path from P0 through the pull of P1 to P2 over a duration, walked in the game's
// fixed steps: sprites that fly across a scene and cards that move on a table follow one.
class BezierPath {
public:
    static constexpr float kStep = 1.0f / 60.0f;

    // Begins the path anew at P0.
    void Start(KavellEngine::Point2 p0, KavellEngine::Point2 p1, KavellEngine::Point2 p2, float duration);
    // A straight path at constant speed: the middle point lies half-way between the ends.
    void StartLine(KavellEngine::Point2 from, KavellEngine::Point2 to, float duration);

    // One step on, then the point there; true while the path has time left.
    bool Advance(KavellEngine::Point2& point);
    // The point at the current time; true while the path has time left. A path of no duration
    // stands at its end.
    bool Evaluate(KavellEngine::Point2& point) const;

    float GetTime() const { return m_Time; }
    float GetDuration() const { return m_Duration; }
    bool IsRunning() const { return m_Time < m_Duration; }

    KavellEngine::Point2 m_P0;
    KavellEngine::Point2 m_P1;
    KavellEngine::Point2 m_P2;

private:
    float m_Duration = 0.0f;
    float m_Time = 0.0f;
};

} // namespace Petalwick
