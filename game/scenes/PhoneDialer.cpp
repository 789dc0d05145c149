#include "game/scenes/PhoneDialer.h"

namespace Petalwick {

PhoneDialer::Result PhoneDialer::Dial(int32_t digit)
{
    if (digit < 0 || digit > 9) {
        return Result::None;
    }
    m_Dialled.push_back(static_cast<char16_t>(u'0' + digit));
    m_Shown = m_Dialled;
    // An empty number in the data is never dialled: the dialled digits are never empty here.
    Result result = Result::None;
    if (m_Dialled == m_First) {
        result = Result::FirstNumber;
    } else if (m_Dialled == m_Second) {
        result = Result::SecondNumber;
    } else if (m_Dialled.size() >= kNumberLength) {
        result = Result::StartedOver;
    }
    if (result != Result::None) {
        m_Dialled.clear();
    }
    return result;
}

} // namespace Petalwick
