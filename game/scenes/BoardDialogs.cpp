// What the buttons of the board's screens do: the letters and calls that end, reward or change a
// scene, the lose and panic dialogs, the album, and the balloons that let the scene go on. The
// buttons are told apart first by their own name, then by the name of their screen.
#include "game/scenes/Board.h"

#include <algorithm>

#include "engine/render/Audio.h"
#include "engine/render/SoundFadeList.h"
#include "engine/scene/Button.h"
#include "engine/scene/Screen.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Gelato1.h"
#include "game/scenes/IShopPanel.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/NameMatch.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Button;
using KavellEngine::Screen;
using KavellEngine::String;

namespace {

// Seconds the panic costs, and the time a scene must have left for it.
constexpr float kPanicSeconds = 240.0f;
// The same 240 seconds in minutes, because AskPanic divides the time left by 60. Change both
// together, or the dialog offers a panic whose cost doesn't match the limit.
constexpr float kPanicMinutesNeeded = 4.0f;

// The balloons and small dialogs whose button closes them and lets the scene go on.
constexpr const char16_t* kCloseAndResumeScreens[] = {
    u"Game_NoTimeForPanicDialog", u"Game_BadClickingBalloon", u"Game_BadClickingPanicBalloon",
    u"Game_BadClickingRelaxBalloon", u"Game_BadClickingPanicRelaxBalloon", u"Game_EnterOrderedLevelBalloon",
    u"Game_EnterJumbledLevelBalloon", u"Game_OutOfOrderBalloon", u"Game_EnterReceptionCrisisBalloon",
    u"Game_HintEarnedBalloon", u"Game_UseHintBalloon", u"Game_ClickRecipeBalloon",
    u"Game_BakeryCrisisHowToDragBalloon", u"Game_BridesRoomCrisisHowToDragBalloon", u"Casino_NeedMakeBetDialog",
    u"Casino_SlotMachineNotEnoughMoneyDialog", u"Game_EnterArtGalleryEscapeBalloon", u"Game_EnterBakeryCrisisBalloon",
    u"Game_EnterBridesRoomCrisisBalloon", u"Game_EnterFrenchBistro1Balloon", u"Game_AboutTableZoomBalloon",
    u"Game_EnterTheater3Balloon", u"Game_TangramsBalloon", u"Game_UsePointsToBuyBalloon",
    u"Game_EmptyReceptionBalloon", u"Game_EnterCharmBalloon", u"Game_EnterYourRoom1Balloon",
    u"Game_EnterLobby1Balloon", u"Game_EnterGelatoBalloon", u"Game_SNFSingleBadClickBalloon",
    u"Game_AboutLuckyDicesBalloon", u"Game_AboutHintMessagesBalloon", u"Game_YourRoom1CollectKeyBalloon",
    u"Game_FirstItemCollectedBalloon", u"Game_ClickJewelryBalloon", u"Game_ClickTrayBalloon",
    u"Game_HowToSolveCupboardBalloon", u"Game_HowToSolveRebusesTheater3Balloon", u"Game_ClickLeverBalloon",
    u"Game_CrackWoodenBoxBalloon", u"Game_AboutPointsBalloon", u"Game_AboutCouponsBalloon",
    u"Game_PhoneRingingBalloon", u"Game_RemindPhoneBalloon", u"Game_BathroomEnterBalloon",
    u"Game_DoNothingInEscapesBalloon", u"Game_DoNothingInPuzzlesBalloon", u"Game_CombinedItemsBalloon",
    u"Casino_TwentyOneGoalHelpBalloon", u"Casino_TwentyOneCardStackHelpBalloon", u"Casino_TwentyOneDepotHelpBalloon",
    u"Casino_PerfectMatchGoalHelpBalloon", u"Casino_PerfectMatchJokerHelpBalloon",
    u"Casino_PerfectMatchSneakPeakHelpBalloon",
};

// Compares whole names, not prefixes, so a new balloon needs its own entry in the table before its
// button closes it here.
bool IsCloseAndResumeScreen(const String& name)
{
    return std::any_of(std::begin(kCloseAndResumeScreens), std::end(kCloseAndResumeScreens),
                       [&name](const char16_t* candidate) { return name == candidate; });
}

} // namespace

// Handlers are tried from the most specific to the most general, and the first that claims the
// click ends the search. Buttons known by their own name work even without a screen; the later
// steps need one, which is why the test for a null screen comes last in the condition.
void Board::OnButtonClicked(Button* button)
{
    if (!button) {
        return;
    }
    Screen* screen = ScreenOf(*button);
    // Kept as a value of its own, so the later comparisons don't depend on the screen staying
    // open. It is empty when the button has no screen.
    const String screenName = screen ? screen->GetScreenName() : String();
    if (OnOwnNamedButton(*button, screenName) || OnShopButton(*button, screen, screenName) || !screen) {
        return;
    }
    // The casino's dialogs and those of its table games are answered there first.
    const bool ok = button->GetName() == u"okButton";
    // A casino screen that isn't answered there falls through to the general handler, where names
    // such as Casino_NeedMakeBetDialog are in the close-and-resume table.
    if (KavellEngine::StartsWith(screenName.View(), u"Casino_") && AnswerCasinoScreen(*screen, ok)) {
        return;
    }
    OnScreenButton(*button, *screen, screenName);
}

// Returns true when the button's name was one of its own, and false to let OnButtonClicked try the
// shop and the screens. The screen's name matters only for close_bttn, which several letters
// share.
bool Board::OnOwnNamedButton(Button& button, const String& screenName)
{
    const String& name = button.GetName();
    if (name == u"end_bttn") {
        OnDialogClosed(button);
        // Read before WinScene runs, so that the choice below rests on the scene as it was when
        // the button was clicked. Only a scene that isn't an escape asks for the switch to the map
        // here.
        const bool escape = m_Scene && m_Scene->m_IsEscape;
        WinScene();
        if (!escape) {
            RequestSwitch(Switch::kToMap);
        }
    } else if (IsOneOf(name, {u"brides_room_2_OK_bttn", u"reception_crisis_OK_bttn"})) {
        OnDialogClosed(button);
        WinScene();
    } else if (IsOneOf(name, {u"brides_room_OK_button", u"your_room_OK_button", u"bakery_phone_OK_bttn"})) {
        OnDialogClosed(button);
        NextFrameOfScenePopup(u"mobile_spopup");
        WinScene();
    } else if (name == u"close_bttn") {
        // Two letters pay when they are closed. On other screens the same button only closes the
        // dialog.
        if (screenName == u"reception_letter17") {
            AddCredits(600, true, true);
        } else if (screenName == u"reception_letter24") {
            AddCredits(900, true, true);
        }
        OnDialogClosed(button);
    } else if (name == u"your_room_coupons_OK_bttn") {
        NextFrameOfScenePopup(u"fake_progress_spopup");
        const Puzzle* puzzle = m_Scene ? Puzzle::Of(*m_Scene) : nullptr;
        // The scene, its puzzle and the zone may each be absent. The envelope is then left alone,
        // but the dialog still closes and the 900 credits are still paid.
        if (PopupActiveZone* envelope = puzzle ? puzzle->FindActiveZone(String(u"envelop_view_scene"), true) : nullptr) {
            envelope->SetFrame(3);
        }
        OnDialogClosed(button);
        AddCredits(900, true, true);
    } else if (name == u"your_room_phone_OK_bttn") {
        NextFrameOfScenePopup(u"fake_progress_spopup");
        OnDialogClosed(button);
    } else if (name == u"lobby_OK_button") {
        OnDialogClosed(button);
        NextFrameOfScenePopup(u"mobile_spopup");
    } else if (IsOneOf(name, {u"conservatory_phone_OK_bttn", u"pool_OK_button"})) {
        OnDialogClosed(button);
        AddExtraItems(2);
        NextFrameOfScenePopup(u"mobile_spopup");
    } else if (name == u"gelato_phone_OK_bttn") {
        OnDialogClosed(button);
        // The call brings the parlour's last two flavours, which its logic panel keeps.
        const Puzzle* puzzle = m_Scene ? Puzzle::Of(*m_Scene) : nullptr;
        const Popup* flavours = puzzle ? puzzle->FindScenePopup(String(Gelato1::kFlavoursPopup)) : nullptr;
        // The popup's panel is of a general type, so the cast checks that it really is the
        // parlour's. A null or different panel gives null, and no flavours are added.
        if (auto* parlour = flavours ? dynamic_cast<Gelato1*>(flavours->GetPanel()) : nullptr) {
            parlour->AddExtraFlavours();
        }
        NextFrameOfScenePopup(u"mobile_spopup");
    } else if (IsOneOf(name, {u"boutique1_phone_OK_bttn", u"boutique2_phone_OK_bttn", u"souvenir_shop_phone_OK_bttn"})) {
        OnDialogClosed(button);
        // This call finds two items for the player, where the conservatory and pool calls add two
        // more to look for.
        AutoFindItems(2);
        NextFrameOfScenePopup(u"mobile_spopup");
    } else {
        return false;
    }
    return true;
}

// Answers by the screen's name, with the button's name only telling ok from refusal or picking the
// album's close button. True means the screen was known, even if the click changed nothing.
bool Board::OnScreenButton(Button& button, Screen& screen, const String& screenName)
{
    const bool ok = button.GetName() == u"okButton";
    if (IsOneOf(screenName, {u"Game_YouLoseDialog", u"Game_YouLoseCrisisDialog"})) {
        // The dialog is closed before the restart, so it isn't left open over the level that
        // begins again.
        screen.CloseCancel();
        RestartLevel();
    } else if (IsOneOf(screenName, {u"Game_ConfirmPanicDialog", u"Game_ConfirmPanicTimeFreeDialog"})) {
        // The panic decides for itself whether the scene goes on.
        if (ok) {
            DoPanic();
        } else {
            // A refusal has to resume here, since DoPanic isn't called and nothing else in this
            // branch lets the scene go on.
            Resume();
        }
        screen.CloseCancel();
    } else if (screenName == u"Game_ConfirmSkipPuzzlePanicDialog") {
        if (ok) {
            DoPanic();
        }
        // Unlike the branch above, this one resumes after either answer, so a confirmed skip also
        // calls Resume once DoPanic has returned.
        Resume();
        screen.CloseCancel();
    } else if (screenName == u"Album Open_p1") {
        // Other buttons on the album are claimed without effect: returning true leaves the album
        // open and the scene still held.
        if (button.GetName() != u"Close_btn") {
            return true;
        }
        screen.CloseCancel();
        if (KavellEngine::SoundFadeList* fades = KavellEngine::SoundFadeList::Get()) {
            fades->FadeOutSound(String(u"wedding_march"), 0.2f, -1.0f, 0.0f, true, false);
        }
        // The shop's band, once bought, plays on after the march.
        if (IShopPanel* shop = GetShopPanel()) {
            shop->PlayReceptionMusicIfBought();
        }
        // The letter that may follow holds the scene until it is read; without one the scene goes on.
        ProfileInfo* info = GetProfile();
        // The flag in the profile lets the letter appear once. While the letter is shown Resume is
        // left out; when the album is closed again later, the flag sends the code to the other
        // branch and the scene resumes.
        if (m_Scene && m_Scene->m_Name == u"reception_site_scene_27" && info && !info->m_Reception_27_Letter_Shown) {
            ShowMessageScreen(String(u"reception_letter27"));
            info->m_Reception_27_Letter_Shown = true;
        } else {
            Resume();
        }
    } else if (IsCloseAndResumeScreen(screenName)) {
        CloseAndResume(screen);
    } else {
        return false;
    }
    return true;
}

void Board::CloseAndResume(Screen& screen)
{
    screen.CloseCancel();
    Resume();
}

// Moves the named popup of the current scene one frame on. Without a scene, a puzzle or a popup of
// that id it does nothing, so callers needn't check which scene is running.
void Board::NextFrameOfScenePopup(const char16_t* id)
{
    const Puzzle* puzzle = m_Scene ? Puzzle::Of(*m_Scene) : nullptr;
    if (ScenePopup* popup = puzzle ? puzzle->FindScenePopup(String(id)) : nullptr) {
        popup->GotoNextFrame();
    }
}

// Only chooses and shows a dialog; the cost and the effect come in DoPanic after the player
// agrees. The choice starts at the refusal and is replaced when a panic is possible.
void Board::AskPanic()
{
    const ProfileInfo* info = GetProfile();
    const LevelInfo* level = GetLevel();
    if (!info || !m_Scene) {
        return;
    }
    // The limit is strict: exactly 240 seconds left is 4.0 minutes and is refused, while 246
    // seconds is 4.1 and is enough. A missing level counts as no time.
    const bool timeForPanic = level && level->m_TimeLeft / 60.0f > kPanicMinutesNeeded;
    const char16_t* dialog = u"Game_NoTimeForPanicDialog";
    // Tested before the clock, because relaxed play pays no time. Such a profile gets this dialog
    // in casino scenes too, however little time is left.
    if (info->m_Relaxed) {
        dialog = u"Game_ConfirmPanicTimeFreeDialog";
    } else if (timeForPanic && KavellEngine::StartsWith(m_Scene->m_Name.View(), u"casino_scene_")) {
        dialog = u"Game_ConfirmSkipPuzzlePanicDialog";
    } else if (timeForPanic) {
        dialog = u"Game_ConfirmPanicDialog";
    }
    ShowScreen(String(dialog), true);
}

// Turns off the panic button, charges the time, then does what the scene needs. The theatre goes
// on playing; the other scenes end in WinScene. Without a scene or a profile nothing is charged.
void Board::DoPanic()
{
    ProfileInfo* info = GetProfile();
    if (!m_Scene || !info) {
        return;
    }
    if (GamePanel* panel = GetPanel()) {
        panel->EnablePanicButton(false);
    }
    if (LevelInfo* level = GetLevel(); level && !info->m_Relaxed) {
        // The 240 seconds leave the player's clock and are also added to the time counted as
        // played. Relaxed profiles skip both.
        level->ConsumeTime(kPanicSeconds);
        level->m_RealTime += static_cast<int32_t>(kPanicSeconds);
    }
    const String& name = m_Scene->m_Name;
    if (name == u"theater_scene_1") {
        // The theatre's panic rings the bells for the player, and the scene goes on.
        NextFrameOfScenePopup(u"theater_bells_spopup");
        // This path returns before WinScene, so it must resume the scene itself. The help buttons
        // are then refreshed, since the panic button was turned off above.
        Resume();
        if (GamePanel* panel = GetPanel()) {
            panel->UpdateHelpButtons();
        }
        return;
    }
    if (name == u"hotel_lobby_scene_2") {
        // Set before WinScene, so the marks that finding the key would leave are already in the
        // profile when the scene ends.
        info->SetTransmitedInfo(String(u"TI_IsWasInstructionToVisitBridesRoom"), true);
        info->SetTransmitedInfo(String(u"TI_IsKeyForBridesRoomTaken"), true);
    } else if (name == u"brides_room_scene_2") {
        info->SetTransmitedInfo(String(u"TI_IsNumberOfBridesRoomShown"), true);
    } else {
        // Reached for scenes not named above; whatever it does, WinScene still follows.
        PanicInCasino();
    }
    WinScene();
}

void Board::RemoveHelpButton()
{
    if (!m_Scene) {
        return;
    }
    // The type is stored before the panel is told to refresh, so the refresh runs with the new
    // value. It is kept in the scene, so it holds even when there is no panel.
    m_Scene->m_BttnType = 2;
    if (GamePanel* panel = GetPanel()) {
        panel->UpdateHelpButtons();
    }
}

} // namespace Petalwick
