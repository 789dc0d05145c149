/*
 * Turns a text of keys into a curve that can be sampled at any time. Parse maps key times and
 * values to 0..1 within their ranges; Evaluate maps its input to the same scale, interpolates
 * between keys and converts the result back to real units. The Hermite coefficients are built on
 * first use and dropped by Parse, which is why evaluation is not const.
 */
#include "engine/effects/KeyedParameter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StringUtil.h"

namespace KavellEngine {

namespace {

// Up to `count` decimals separated by commas; missing ones stay 0.
template <size_t count>
std::array<float, count> ParseNumbers(const String& text)
{
    std::array<float, count> numbers {};
    StringList parts;
    SplitString(text, parts, u',', false);
    for (size_t i = 0; i < count && i < parts.size(); ++i) {
        numbers[i] = ParseFloat(parts[i].View());
    }
    return numbers;
}

} // namespace

float NormalizeToRange(const ParameterRange& range, float x, bool clamp)
{
    const float span = range.max - range.min;
    if (span == 0.0f) {
        return 0.0f;
    }
    const float u = (x - range.min) / span;
    return clamp ? std::clamp(u, 0.0f, 1.0f) : u;
}

float DenormalizeFromRange(const ParameterRange& range, float x)
{
    // NaN becomes the bottom of the range, and a Hermite curve that overshoots is cut off at the
    // range limits.
    const float u = std::isnan(x) ? 0.0f : std::clamp(x, 0.0f, 1.0f);
    return range.min + (range.max - range.min) * u;
}

bool KeyedParameter::Parse(const String& text)
{
    StringList parts;
    SplitString(text, parts, u';', false);
    if (parts.size() < 6 || parts[0] != u"1") {
        return false;
    }
    m_Hermite = EqualsNoCase(parts[1].View(), u"hermite");
    m_Loop = parts[2] == u"1";
    const int keyCount = ParseInt(parts[3].View());
    const auto times = ParseNumbers<2>(parts[4]);
    const auto values = ParseNumbers<2>(parts[5]);
    m_TimeRange = {times[0], times[1]};
    m_ValueRange = {values[0], values[1]};
    m_Keys.clear();
    // Stops at the announced count or at the end of the text, whichever comes first. With times
    // 0..10 and values 0..200, the key 5,50,1 is stored as time 0.5, value 0.25, slope 1: the
    // slope is not rescaled, so it counts in normalised units.
    for (int i = 0; i < keyCount && 6 + size_t(i) < parts.size(); ++i) {
        const auto key = ParseNumbers<3>(parts[6 + size_t(i)]);
        m_Keys.push_back({NormalizeToRange(m_TimeRange, key[0], true), NormalizeToRange(m_ValueRange, key[1], true), key[2]});
    }
    m_Curve.clear();
    m_CurveBuilt = false;
    m_Single = m_Keys.size() == 1;
    m_SingleValue = m_Single ? DenormalizeFromRange(m_ValueRange, m_Keys[0].value) : 0.0f;
    return true;
}

float KeyedParameter::Evaluate(float x)
{
    if (m_Single) {
        return m_SingleValue;
    }
    float u = NormalizeToRange(m_TimeRange, x, false);
    if (m_TimeRange.max == m_TimeRange.min) {
        u = 0.0f;
    }
    if (m_Loop) {
        // Negated so that NaN is caught together with times before the start. After that only the
        // fraction counts: 2.25 becomes 0.25, and exactly 1 wraps to 0.
        if (!(u >= 0.0f)) {
            u = 0.0f;
        }
        u -= std::trunc(u);
    } else if (!std::isnan(u)) {
        u = std::clamp(u, 0.0f, 1.0f);
    }
    if (m_Hermite) {
        return DenormalizeFromRange(m_ValueRange, EvaluateHermite(u));
    }
    // Without keys the value is the bottom of the range.
    float v = 0.0f;
    if (!m_Keys.empty()) {
        // Kept when no segment contains the time. Keys sharing one time can't pass the half-open
        // test below, so the division never has a zero divisor.
        v = m_Keys.back().value;
        for (size_t i = 0; i + 1 < m_Keys.size(); ++i) {
            const Key& a = m_Keys[i];
            const Key& b = m_Keys[i + 1];
            if (a.time <= u && u < b.time) {
                v = a.value + (u - a.time) / (b.time - a.time) * (b.value - a.value);
                break;
            }
        }
    }
    return DenormalizeFromRange(m_ValueRange, v);
}

float KeyedParameter::EvaluateHermite(float u)
{
    if (!m_CurveBuilt) {
        if (!BuildCurve()) {
            return 0.0f;
        }
        m_CurveBuilt = true;
    }
    // Takes the first segment that ends after u, so a time before the first key extends the first
    // segment backwards.
    for (size_t i = 0; i + 1 < m_Keys.size(); ++i) {
        if (m_Keys[i + 1].time > u) {
            const Coefficients& c = m_Curve[i];
            const float d0 = u - m_Keys[i].time;
            const float d1 = u - m_Keys[i + 1].time;
            return c[0] + c[1] * d0 + c[2] * d0 * d0 + c[3] * d0 * d0 * d1;
        }
    }
    return m_Keys.back().value;
}

bool KeyedParameter::BuildCurve()
{
    m_Curve.clear();
    if (m_Keys.size() < 2) {
        return false;
    }
    for (size_t i = 0; i + 1 < m_Keys.size(); ++i) {
        m_Curve.push_back(HermiteSegmentCoefficients(m_Keys[i], m_Keys[i + 1]));
    }
    return true;
}

KeyedParameter::Coefficients HermiteSegmentCoefficients(const KeyedParameter::Key& a, const KeyedParameter::Key& b)
{
    // Two keys at one time have no segment between them: hold the later value.
    if (b.time == a.time) {
        return {b.value, 0.0f, 0.0f, 0.0f};
    }
    // Each time appears twice so that the slopes can stand in for the undefined divided
    // differences. From (0, 0) to (1, 1) with zero slopes the result is 0, 0, 1, -2, which gives
    // 0.5 halfway.
    const float z[4] = {a.time, a.time, b.time, b.time};
    float q[4][4] = {};
    q[0][0] = q[1][0] = a.value;
    q[2][0] = q[3][0] = b.value;
    q[1][1] = a.slope;
    q[3][1] = b.slope;
    q[2][1] = (b.value - a.value) / (b.time - a.time);
    for (int i = 2; i < 4; ++i) {
        for (int j = 2; j <= i; ++j) {
            q[i][j] = (q[i][j - 1] - q[i - 1][j - 1]) / (z[i] - z[i - j]);
        }
    }
    return {q[0][0], q[1][1], q[2][2], q[3][3]};
}

} // namespace KavellEngine
