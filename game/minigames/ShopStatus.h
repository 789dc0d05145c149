#pragma once

#include "engine/core/String.h"
#include "game/shell/ShopInfo.h"

namespace Petalwick {

// The current profile's purchase under a shop key; the empty status without a profile.
ShopInfo::BuyStatus GetShopStatus(const KavellEngine::String& key);
// Stores the status under the key in the current profile; nothing without a profile.
void SetShopStatus(const KavellEngine::String& key, const ShopInfo::BuyStatus& status);
// Keys of configurable items begin with "Big_Preview"; all others are upgrade items.
bool IsConfigurableKey(const KavellEngine::String& key);

} // namespace Petalwick
