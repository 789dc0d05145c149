#pragma once

#include <string>

#include "engine/scene/Button.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/Screen.h"
#include "game/scenes/Board.h"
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
// The sample's shop opens at level 2; its last visit, which begins the wedding, is level 14.
constexpr int kShopLevel = 2;
constexpr int kLastVisitLevel = 14;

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

inline int32_t CurrentCredits()
{
    return Petalwick::GetCurrentProfileInfo()->m_Credits;
}

// The player at the shop's level enters the reception from the map.
inline bool EnterShop(GameDriver& game)
{
    return game.StartOnMap() && game.EnterScene("reception");
}

// From the map into the reception, which must be that scene of it. A balloon the scene may
// open on entry holds the board until it is answered.
inline bool EnterShopScene(GameDriver& game, const char16_t* scene, const char* entryBalloon = nullptr)
{
    const bool playing = game.EnterScene("reception", entryBalloon ? 120 : 600);
    if (!game.GetBoard() || game.GetBoard()->GetScene()->m_Name != scene) {
        return false;
    }
    if (entryBalloon && game.Find(std::string("_dialogs.") + entryBalloon) && !game.AnswerScreen(entryBalloon, 400)) {
        return false;
    }
    return playing || game.StepUntil([&] { return game.BoardPlays(); }, 60);
}

struct ScreenBox {
    float left = 0, top = 0, right = 0, bottom = 0;
};

inline ScreenBox BoundsOf(KavellEngine::Instance_Base& instance)
{
    ScreenBox box;
    instance.GetBounds(box.left, box.top, box.right, box.bottom);
    return box;
}

// Brings the strip's button of that key into the strip's window, where its clicks count: the
// scroll bar's knob is dragged to the end that shows it.
inline bool ScrollStripTo(GameDriver& game, const std::string& key)
{
    KavellEngine::Instance_Base* button = game.Find(StripButton(key) + ".CreateBtn");
    KavellEngine::Instance_Base* mask = game.Find(std::string(kShopPanel) + ".Mask");
    if (!button || !mask) {
        return false;
    }
    const auto inWindow = [&] {
        const ScreenBox window = BoundsOf(*mask);
        const ScreenBox box = BoundsOf(*button);
        const float middle = (box.top + box.bottom) / 2;
        return middle > window.top && middle < window.bottom;
    };
    if (inWindow()) {
        return true;
    }
    KavellEngine::Instance_Base* knob = game.Find(std::string(kShopPanel) + ".Slider._handle");
    KavellEngine::Instance_Base* track = game.Find(std::string(kShopPanel) + ".Slider");
    if (!knob || !track) {
        return false;
    }
    const ScreenBox from = BoundsOf(*knob);
    const ScreenBox bar = BoundsOf(*track);
    const bool below = BoundsOf(*button).top > BoundsOf(*mask).top;
    const int x = static_cast<int>((from.left + from.right) / 2);
    game.Drag(x, static_cast<int>((from.top + from.bottom) / 2), x, static_cast<int>(below ? bar.bottom + 40 : bar.top - 40));
    game.Step(2);
    return inWindow();
}

// Opens the popup of the strip's button of that key and steps until it is open.
inline bool OpenPopupOf(GameDriver& game, const std::string& key, const char* popup)
{
    return ScrollStripTo(game, key) && game.ClickCentre(StripButton(key) + ".CreateBtn") &&
           game.StepUntil([&] { return game.IsScreenOpen(popup); }, 120);
}

// Presses a button of an open popup and steps until the popup has gone.
inline bool PressAndWaitGone(GameDriver& game, const char* popup, const std::string& button)
{
    return game.ClickCentre(std::string(popup) + "." + button) &&
           game.StepUntil([&] { return game.Find(popup) == nullptr; }, 120);
}

// "Done" on the panel; a shop left with nothing bought asks first, and is answered "yes".
inline bool PressDone(GameDriver& game)
{
    if (!game.ClickCentre(std::string(kShopPanel) + ".done_bttn")) {
        return false;
    }
    game.Step(2);
    return !game.Find("_dialogs.Game_ConfirmReceptionDialog") || game.AnswerScreen("Game_ConfirmReceptionDialog");
}

// A visit that is over goes back through the panel's map button.
inline bool LeaveThroughMapButton(GameDriver& game)
{
    return game.ClickCentre(std::string(kShopPanel) + ".map_bttn") && game.StepUntil([&] { return game.MapRuns(); }, 300);
}

inline bool IsShown(GameDriver& game, const std::string& path)
{
    const KavellEngine::Instance_Base* instance = game.Find(path);
    return instance && instance->GetVisible();
}

} // namespace KavellTest
