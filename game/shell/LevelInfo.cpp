#include "game/shell/LevelInfo.h"

#include "engine/core/SerialMembers.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::XmlNode;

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

bool LevelInfo::Read(const XmlNode& element)
{
    KavellEngine::ReadFloatMember(m_TimeLeft, u"m_TimeLeft", Member(element, u"m_TimeLeft"));
    KavellEngine::ReadFloatMember(m_InitialTime, u"m_InitialTime", Member(element, u"m_InitialTime"));
    KavellEngine::ReadIntMember(m_InitialHints, u"m_InitialHints", Member(element, u"m_InitialHints"));
    KavellEngine::ReadIntMember(m_Hints, u"m_Hints", Member(element, u"m_Hints"));
    KavellEngine::ReadIntMember(m_Number, u"m_Number", Member(element, u"m_Number"));
    KavellEngine::ReadIntMember(m_RealTime, u"m_RealTime", Member(element, u"m_RealTime"));
    return true;
}

std::unique_ptr<LevelInfo> LevelInfo::Clone() const
{
    return std::make_unique<LevelInfo>(*this);
}

void LevelInfo::ConsumeTime(float seconds)
{
    const ProfileInfo* profile = GetCurrentProfileInfo();
    if (profile && profile->m_Relaxed) {
        return;
    }
    m_TimeLeft -= seconds;
    if (m_TimeLeft < 0.0f) {
        m_TimeLeft = 0.0f;
    }
}

} // namespace Petalwick
