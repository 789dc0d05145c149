#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Petalwick {

// low + (high - low) x r / 2^32 with r a draw of the engine's random generator: from low up to,
// not quite, high; reversed bounds give values between the two just the same.
float RandomFloatInRange(float low, float high);

// A number that data gives as a set of ranges ("0.2/0.4, 0.8"): each pick chooses one range
// with equal chance and a value inside it; without ranges it is the default.
class RandomValue {
public:
    // One range per token "a" (a to a) or "a/b" (a to b); a token that does not begin with a
    // number gives no range.
    void Set(const std::vector<std::string>& tokens, float defaultValue);
    float Pick() const;

    float GetDefault() const { return m_Default; }
    const std::vector<std::pair<float, float>>& GetRanges() const { return m_Ranges; }

private:
    float m_Default = 0.0f;
    std::vector<std::pair<float, float>> m_Ranges;
};

} // namespace Petalwick
