// The help that speaks up when the player has done nothing useful for a while: a balloon that
// fits the scene and what is open in it, each shown once per profile. Most cases then switch the
// idle help off for the visit; those that wait for a popup's state keep looking.
#include "game/scenes/Board.h"

#include "game/scenes/GamePanel.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/Theater3.h"

namespace Petalwick {

using KavellEngine::String;

namespace {

// The frame of the jeweller's tray from which the tray no longer needs explaining.
constexpr uint32_t kTrayExplainedFrame = 142;

// The number of the popup's current frame; 0 without one.
uint32_t CurrentFrameNumber(const Popup* popup)
{
    const PopupFrame* frame = popup ? popup->GetCurrentFrame() : nullptr;
    return frame ? frame->GetNumber() : 0;
}

bool IsJewelerScene(const String& name)
{
    return name == u"jeweler_scene_1" || name == u"jeweler_scene_2" || name == u"jeweler_scene_3";
}

} // namespace

void Board::RunIdleHelp()
{
    const String& name = m_Scene->m_Name;
    const GamePanel* panel = GetPanel();
    const bool hintEnabled = panel && panel->IsHintButtonEnabled();
    const Puzzle* puzzle = Puzzle::Of(*m_Scene);
    const Popup* open = puzzle ? puzzle->GetCurrentPopup() : nullptr;
    const auto useHint = [this, hintEnabled] {
        if (hintEnabled) {
            ShowBalloonAt(String(u"Game_UseHintBalloon"), 160, 134);
            m_IdleTimer = -1.0f;
        } else {
            m_IdleTimer = 0.0f;
        }
    };
    if (name == u"hotel_bakery_scene_1" && m_Scene->m_CircleIcon == 3) {
        ShowBalloonAt(String(u"Game_ClickRecipeBalloon"), 40, 500);
        m_IdleTimer = -1.0f;
        return;
    }
    if (m_Scene->m_IsEscape) {
        if (name == u"theater_escape" && open && open->GetId() == u"cupboard_popup") {
            const ScenePopup* pause = puzzle->FindScenePopup(String(u"pause_logic_spopup"));
            if (pause && CurrentFrameNumber(pause) == 1) {
                m_IdleTimer = 0.0f;
                if (ShowBalloonOnce(String(u"Game_HowToSolveCupboardBalloon"), 40, 60, 20)) {
                    return;
                }
            }
        }
        ShowBalloonOnce(String(u"Game_DoNothingInEscapesBalloon"), 160, 134, 20);
        if (name != u"theater_escape") {
            m_IdleTimer = -1.0f;
        }
        return;
    }
    if (IsJewelerScene(name)) {
        const Popup* tray = puzzle ? puzzle->FindAnyPopup(String(u"jeweler_tray_popup")) : nullptr;
        if (tray && CurrentFrameNumber(tray) < kTrayExplainedFrame) {
            if (!open) {
                ShowBalloonOnce(String(u"Game_ClickTrayBalloon"), 180, 450, 20);
            } else if (open == tray) {
                ShowBalloonOnce(String(u"Game_ClickJewelryBalloon"), 80, 32, 20);
            }
            m_IdleTimer = 0.0f;
            return;
        }
    }
    if (name == u"theater_scene_3") {
        // While the rebuses wait for their first answer (the tuna fish, the stage's first prop)
        // they are explained instead of the hint.
        const Popup* stage = puzzle ? puzzle->FindScenePopup(String(Theater3::kRecheckPopup)) : nullptr;
        const auto* props = stage ? dynamic_cast<const Theater3*>(stage->GetPanel()) : nullptr;
        if (stage && !(props && props->IsItemFound(0))) {
            ShowBalloonOnce(String(u"Game_HowToSolveRebusesTheater3Balloon"), -1, -1, 20);
            m_IdleTimer = 0.0f;
            return;
        }
        useHint();
        return;
    }
    if (hintEnabled) {
        ShowBalloonAt(String(u"Game_UseHintBalloon"), 160, 134);
        if (name != u"hotel_bakery_scene_1") {
            m_IdleTimer = -1.0f;
        }
    } else if (panel && panel->IsPanicButtonEnabled()) {
        if (m_Scene->IsCasinoScene()) {
            m_IdleTimer = -1.0f;
            return;
        }
        if (name == u"theater_scene_1") {
            if (!ShowBalloonOnce(String(u"Game_ClickLeverBalloon"), 274, 424, 20)) {
                ShowBalloonOnce(String(u"Game_DoNothingInPuzzlesBalloon"), -1, -1, 20);
            }
            m_IdleTimer = 0.0f;
            return;
        }
        ShowBalloonOnce(String(u"Game_DoNothingInPuzzlesBalloon"), -1, -1, 20);
        m_IdleTimer = -1.0f;
    } else {
        m_IdleTimer = 0.0f;
    }
}

} // namespace Petalwick
