/*
 * Reads and writes shop purchases in the current profile, looking the profile up on each call so
 * that a change of profile takes effect at once.
 */
#include "game/minigames/ShopStatus.h"

#include "engine/core/StringUtil.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::String;

ShopInfo::BuyStatus GetShopStatus(const String& key)
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    // An empty status stands in for a missing profile, so callers can test the result without
    // checking for one.
    return info ? info->m_ShopInfo.GetBuyStatus(key) : ShopInfo::BuyStatus();
}

void SetShopStatus(const String& key, const ShopInfo::BuyStatus& status)
{
    if (ProfileInfo* info = GetCurrentProfileInfo()) {
        info->m_ShopInfo.SetBuyStatus(key, status.m_num1, status.m_num2, status.m_Limit1, status.m_Limit2);
    }
}

bool IsConfigurableKey(const String& key)
{
    return KavellEngine::StartsWith(key.View(), u"Big_Preview");
}

} // namespace Petalwick
