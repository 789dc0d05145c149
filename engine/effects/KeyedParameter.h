#pragma once

#include <array>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

struct ParameterRange {
    float min = 0.0f;
    float max = 1.0f;
};

// (x - min) / (max - min), clamped to 0..1 when asked; 0 for an empty range.
float NormalizeToRange(const ParameterRange& range, float x, bool clamp);
// min + (max - min) x, with x first clamped to 0..1.
float DenormalizeFromRange(const ParameterRange& range, float x);

// A value over time, written as "1;interp;loop;N;tmin,tmax;vmin,vmax;t,v,s;..." and kept with
// normalised times and values. Evaluated linearly or by cubic Hermite segments.
class KeyedParameter {
public:
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float slope = 0.0f;
    };
    using Coefficients = std::array<float, 4>;

    // False, leaving the parameter as it was, for a text that is not in the format.
    bool Parse(const String& text);
    float Evaluate(float x);
    float EvaluateHermite(float u);
    bool BuildCurve();

    bool HasKeys() const { return !m_Keys.empty(); }
    const std::vector<Key>& GetKeys() const { return m_Keys; }
    bool IsHermite() const { return m_Hermite; }
    bool IsLooping() const { return m_Loop; }

private:
    std::vector<Key> m_Keys;
    std::vector<Coefficients> m_Curve;
    bool m_CurveBuilt = false;
    ParameterRange m_TimeRange;
    ParameterRange m_ValueRange;
    float m_SingleValue = 0.0f;
    bool m_Hermite = false;
    bool m_Loop = false;
    bool m_Single = false;
};

// The Newton form of the cubic through both keys with their slopes.
KeyedParameter::Coefficients HermiteSegmentCoefficients(const KeyedParameter::Key& a, const KeyedParameter::Key& b);

} // namespace KavellEngine
