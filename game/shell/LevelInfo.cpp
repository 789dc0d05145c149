/*
 * Keeps one level's time and hints, stores them as XML members and takes played time off the
 * clock. Write and Read must use the same member names, or a saved value is not found again. Both
 * times pass through IsPlayableTime when read, so a damaged record cannot put a negative or
 * infinite time on the clock.
 */
#include "game/shell/LevelInfo.h"

#include <cmath>

#include "engine/core/SerialMembers.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::XmlNode;

namespace {

// A stored time that is negative or no number at all is refused: the member keeps its value.
void ReadSeconds(float& seconds, const char16_t* name, const XmlNode& element)
{
    // Read into a local copy first, so the member changes only after the value has passed the
    // test.
    float read = seconds;
    KavellEngine::ReadFloatMember(read, name, Member(element, name));
    if (IsPlayableTime(read)) {
        seconds = read;
    }
}

} // namespace

bool IsPlayableTime(float seconds)
{
    return std::isfinite(seconds) && seconds >= 0.0f;
}

bool LevelInfo::Write(XmlNode& element)
{
    KavellEngine::WriteFloatMember(m_TimeLeft, u"m_TimeLeft", &element);
    KavellEngine::WriteFloatMember(m_InitialTime, u"m_InitialTime", &element);
    KavellEngine::WriteIntMember(m_InitialHints, u"m_InitialHints", &element);
    KavellEngine::WriteIntMember(m_Hints, u"m_Hints", &element);
    KavellEngine::WriteIntMember(m_Number, u"m_Number", &element);
    KavellEngine::WriteIntMember(m_RealTime, u"m_RealTime", &element);
    return true;
}

// A refused time is not a failure: the rest is still read and the result is true.
bool LevelInfo::Read(const XmlNode& element)
{
    ReadSeconds(m_TimeLeft, u"m_TimeLeft", element);
    ReadSeconds(m_InitialTime, u"m_InitialTime", element);
    KavellEngine::ReadIntMember(m_InitialHints, u"m_InitialHints", Member(element, u"m_InitialHints"));
    KavellEngine::ReadIntMember(m_Hints, u"m_Hints", Member(element, u"m_Hints"));
    KavellEngine::ReadIntMember(m_Number, u"m_Number", Member(element, u"m_Number"));
    KavellEngine::ReadIntMember(m_RealTime, u"m_RealTime", Member(element, u"m_RealTime"));
    return true;
}

std::unique_ptr<LevelInfo> LevelInfo::Clone() const
{
    // Copies every member, the unsaved one too. A derived class must override this, or its clone
    // is a plain LevelInfo.
    return std::make_unique<LevelInfo>(*this);
}

void LevelInfo::ConsumeTime(float seconds)
{
    const ProfileInfo* profile = GetCurrentProfileInfo();
    if (profile && profile->m_Relaxed) {
        return;
    }
    // With 3 seconds left, taking 5 gives -2, which is raised to 0.
    m_TimeLeft -= seconds;
    if (m_TimeLeft < 0.0f) {
        m_TimeLeft = 0.0f;
    }
}

} // namespace Petalwick
