/*
 * Collects typed digits and, for the two-stage code, checks the entry as soon as it is full and
 * moves to the next stage on a match.
 */
#include "game/scenes/CodeEntry.h"

namespace Petalwick {

bool CodeEntry::Type(int32_t digit)
{
    if (IsFull() || digit < 0 || digit > 9) {
        return false;
    }
    m_Entered.push_back(static_cast<char16_t>(u'0' + digit));
    return true;
}

bool TwoStageCode::SetStage(int32_t stage)
{
    if (stage < 0 || stage > kDone) {
        return false;
    }
    m_Stage = stage;
    m_Entry.SetLength(stage == 0 ? kFirstLength : kSecondLength);
    m_Entry.Clear();
    return true;
}

bool TwoStageCode::Type(int32_t digit)
{
    m_LastAccepted = false;
    if (m_Stage >= kDone) {
        return false;
    }
    m_LastAccepted = m_Entry.Type(digit);
    if (!m_LastAccepted || !m_Entry.IsFull()) {
        return false;
    }
    const std::u16string& code = m_Stage == 0 ? m_First : m_Second;
    // A full wrong entry refuses further digits, so Clear must be called before another try.
    if (!m_Entry.Matches(code)) {
        return false;
    }
    return SetStage(m_Stage + 1);
}

} // namespace Petalwick
