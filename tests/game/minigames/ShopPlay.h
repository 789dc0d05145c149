#pragma once

#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/Screen.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

// The sample's shop scene, its panel and its popups as the driver finds them.
constexpr char kShopBoard[] = "reception_site";
constexpr char kShopPanel[] = "reception_site.Hud_BaI";
constexpr char kStrip[] = "reception_site.Hud_BaI.ItemButtons";
constexpr char kBuyPopup[] = "_dialogs.Buy_Popup_BaI";
constexpr char kBuildPopup[] = "_dialogs.BaI_Popup_BaI";
// The sample's shop opens at level 2.
constexpr int kShopLevel = 2;

inline std::string StripButton(const std::string& key)
{
    return std::string(kStrip) + "." + key;
}

// The text an instance of text at that path shows; empty when there is none.
inline std::string ShownText(GameDriver& game, const std::string& path)
{
    const auto* text = dynamic_cast<const KavellEngine::Instance_Text*>(game.Find(path));
    return text ? text->GetTextString().ToUtf8() : std::string();
}

inline Petalwick::ShopInfo::BuyStatus Bought(const char16_t* key)
{
    return Petalwick::GetCurrentProfileInfo()->m_ShopInfo.GetBuyStatus(KavellEngine::String(key));
}

// The player at the shop's level enters the reception from the map.
inline bool EnterShop(GameDriver& game)
{
    return game.StartOnMap() && game.EnterScene("reception");
}

// Opens the popup of the strip's button of that key and steps until it is open.
inline bool OpenPopupOf(GameDriver& game, const std::string& key, const char* popup)
{
    return game.ClickCentre(StripButton(key) + ".CreateBtn") &&
           game.StepUntil([&] { return game.IsScreenOpen(popup); }, 120);
}

// Presses a button of an open popup and steps until the popup has gone.
inline bool PressAndWaitGone(GameDriver& game, const char* popup, const std::string& button)
{
    return game.ClickCentre(std::string(popup) + "." + button) &&
           game.StepUntil([&] { return game.Find(popup) == nullptr; }, 120);
}

inline bool IsShown(GameDriver& game, const std::string& path)
{
    const KavellEngine::Instance_Base* instance = game.Find(path);
    return instance && instance->GetVisible();
}

} // namespace KavellTest
