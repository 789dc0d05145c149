#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/SerialXMLClass.h"

namespace Petalwick {

// A time a level can be given: finite and not negative.
bool IsPlayableTime(float seconds);

// A profile's record of one level: time and hint charges left, and the time actually played.
class LevelInfo : public KavellEngine::SerialXMLClass {
public:
    bool Write(KavellEngine::XmlNode& element) override;
    // A negative or infinite time is refused and keeps the member's value.
    bool Read(const KavellEngine::XmlNode& element) override;
    virtual std::unique_ptr<LevelInfo> Clone() const;

    // Takes the seconds off the time left, never below 0; nothing while the current profile plays
    // relaxed.
    void ConsumeTime(float seconds);

    float m_TimeLeft = 0.0f;
    float m_InitialTime = 0.0f;
    int32_t m_InitialHints = 0;
    int32_t m_Hints = 0;
    int32_t m_Number = 0;
    int32_t m_RealTime = 0;
    // Not saved: the hint charges before the latest lucky-dice award.
    int32_t m_HintsBeforeDiceAward = 0;
};

} // namespace Petalwick
