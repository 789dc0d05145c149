/*
 * Turns tokens from the data into ranges and picks random numbers from them; Set has to run before
 * Pick can return anything but the default.
 */
#include "game/shell/RandomValue.h"

#include <cstdio>

#include "engine/core/Logger.h"
#include "engine/core/Random.h"

using namespace KavellEngine;

namespace Petalwick {

float RandomFloatInRange(float low, float high)
{
    // The divisor is 2^32, so a draw of 2147483648 gives 0.5, and bounds 0.2 and 0.4 then give
    // 0.3.
    const double draw = static_cast<double>(GetThreadRandom().Next()) / 4294967296.0;
    return static_cast<float>(low + (static_cast<double>(high) - low) * draw);
}

void RandomValue::Set(const std::vector<std::string>& tokens, float defaultValue)
{
    m_Default = defaultValue;
    m_Ranges.clear();
    for (const std::string& token : tokens) {
        float low = 0.0f;
        float high = 0.0f;
        // "0.2/0.4" reads two numbers; "0.8" reads one, leaving high at 0, so low then serves as
        // both bounds.
        const int read = std::sscanf(token.c_str(), "%f/%f", &low, &high);
        if (read < 1) {
            KAVELL_LOG(kLogWarning | kLogGame, u"Not a number or range, left out: %S", token.c_str());
            continue;
        }
        m_Ranges.emplace_back(low, read == 2 ? high : low);
    }
}

float RandomValue::Pick() const
{
    // Must come first: size() - 1 would wrap on an empty list.
    if (m_Ranges.empty()) {
        return m_Default;
    }
    const auto& [low, high] = m_Ranges[RandomInt(static_cast<uint32_t>(m_Ranges.size() - 1))];
    return RandomFloatInRange(low, high);
}

} // namespace Petalwick
