/*
 * Runs a casino scene's table as a short sequence driven by the frames of its popup. Frame 0
 * starts the animations and, in a table scene, leads to frame 1, which opens the table with the
 * games still unfinished. m_Started ends the sequence, so later frames do nothing. A finished game
 * comes back through FinishMinigame, which sets its flag, closes its popup and wins the scene when
 * the three flags are set. The flags are saved, but m_Started is not: the table is laid out from
 * the flags again when the panel is next ready.
 */
#include "game/minigames/CasinoLogicPanel.h"

#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "game/minigames/CasinoHost.h"
#include "game/minigames/bindings/CasinoBindings.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;

KAVELL_IMPLEMENT_INSTANCE_CLASS(CasinoLogicPanel, PopupPanel, u"CasinoLogicPanel", &RegisterCasinoLogicPanelScript)

namespace {

// Each game of the table: its popup, the table's zone that opens it, and the scene popup that
// shows its place at the table.
struct TableGame {
    const char16_t* popup;
    const char16_t* zone;
    const char16_t* place;
};

constexpr TableGame kTwentyOne{u"twentyone_popup", u"twentyone_active_zone", u"Table_spopup"};
constexpr TableGame kPerfectMatch{u"perfectmatch_popup", u"perfectmatch_active_zone_1", u"PerfectMatch_spopup"};
constexpr TableGame kSlotMachine{u"slotmachine_popup", u"slotmachine_active_zone", u"SlotMachine_spopup"};
// GameOf and the first loop of OpenTable go through this list. The finished flags are not part of
// it: a further game also needs its own flag in FinishedFlag, in OpenTable, in the save and in the
// winning test.
constexpr const TableGame* kGames[] = {&kTwentyOne, &kPerfectMatch, &kSlotMachine};

constexpr char16_t kTable[] = u"Table_spopup";
constexpr char16_t kWaitingEffect[] = u"kvr3_phone_active_cycle";

const TableGame* GameOf(const String& popupId)
{
    for (const TableGame* game : kGames) {
        if (popupId == game->popup) {
            return game;
        }
    }
    return nullptr;
}

} // namespace

void CasinoLogicPanel::OnReady(const KavellEngine::WeakHandle& handle)
{
    PopupPanel::OnReady(handle);
    // The notice can carry another instance's handle; only the panel's own may place it and let
    // the frames act again.
    if (handle == GetHandle()) {
        Place();
        m_Started = false;
    }
}

void CasinoLogicPanel::ReadMembers(const KavellEngine::XmlNode& element)
{
    // The names must stay the same as in WriteMembers, or a finished game would not be recognised
    // from its save.
    KavellEngine::ReadBoolMember(m_TwentyOneWasFinished, String(u"m_TwentyOneWasFinished"),
                                 Member(element, u"m_TwentyOneWasFinished"));
    KavellEngine::ReadBoolMember(m_PerfectMatchWasFinished, String(u"m_PerfectMatchWasFinished"),
                                 Member(element, u"m_PerfectMatchWasFinished"));
    KavellEngine::ReadBoolMember(m_SlotMachineWasFinished, String(u"m_SlotMachineWasFinished"),
                                 Member(element, u"m_SlotMachineWasFinished"));
}

void CasinoLogicPanel::WriteMembers(KavellEngine::XmlNode& element) const
{
    KavellEngine::WriteBoolMember(String(u"m_TwentyOneWasFinished"), m_TwentyOneWasFinished, &element);
    KavellEngine::WriteBoolMember(String(u"m_PerfectMatchWasFinished"), m_PerfectMatchWasFinished, &element);
    KavellEngine::WriteBoolMember(String(u"m_SlotMachineWasFinished"), m_SlotMachineWasFinished, &element);
}

void CasinoLogicPanel::OnPopupFrame(int32_t index)
{
    // Each frame acts once: the started flag is set as the table opens.
    if (m_Started) {
        return;
    }
    if (index == 0) {
        StartScene();
    } else if (index == 1) {
        OpenTable();
    } else if (index == 2) {
        // Reached before the start, the last frame leads back to frame 0 so that the scene starts
        // there. After OpenTable the started flag keeps this from happening.
        if (Popup* owner = GetOwnerPopup()) {
            owner->GotoFrame(0);
        }
    }
}

void CasinoLogicPanel::StartScene()
{
    SetFrame(0);
    StartAnimation(u"BackgroundMachineAnimations_spopup", 0.1f);
    const SceneInfo* scene = GetScene();
    if (!scene) {
        return;
    }
    const String& name = scene->GetName();
    // Only the beginning is compared, so longer names starting this way are table scenes too;
    // scenes 1 and 3 have to match in full.
    const bool tableScene = KavellEngine::StartsWith(name.View(), u"casino_scene_2");
    if (name == u"casino_scene_1" || tableScene) {
        StartAnimation(u"SlotMachineAnimation_spopup", 0.1f);
        StartAnimation(u"PerfectMatchAnimation_spopup", 0.1f);
        StartAnimation(u"JokerAnimation_spopup", 0.2f);
    }
    if (tableScene) {
        // The table opens on the next frame, which sets the started flag.
        if (Popup* owner = GetOwnerPopup()) {
            owner->GotoFrame(1);
        }
    } else if (name == u"casino_scene_1" || name == u"casino_scene_3") {
        // These scenes open no table, so the sequence is over here and frame 1 will not lay one
        // out.
        m_Started = true;
    }
}

void CasinoLogicPanel::OpenTable()
{
    // The zones are all disabled first and only those of unfinished games are enabled below, so a
    // finished game stays closed.
    for (const TableGame* game : kGames) {
        SetGameZoneDisabled(String(game->popup), true);
    }
    // This popup is also the place of twenty-one, so the order matters: with that game unfinished
    // the popup goes to 2 and then to 1, with it finished it stays at 2.
    ScenePopupTo(kTable, 2);
    Popup* owner = GetOwnerPopup();
    if (!m_TwentyOneWasFinished) {
        ScenePopupTo(kTwentyOne.place, 1);
        SetGameZoneDisabled(String(kTwentyOne.popup), false);
        if (owner) {
            SpawnShownEffect(*owner, kWaitingEffect, 310.0f, 515.0f);
        }
    }
    if (!m_PerfectMatchWasFinished) {
        ScenePopupTo(kPerfectMatch.place, 1);
        SetGameZoneDisabled(String(kPerfectMatch.popup), false);
        if (owner) {
            SpawnShownEffect(*owner, kWaitingEffect, 670.0f, 386.0f);
        }
    }
    if (!m_SlotMachineWasFinished) {
        ScenePopupTo(kSlotMachine.place, 1);
        SetGameZoneDisabled(String(kSlotMachine.popup), false);
    }
    SetFrame(1);
    // Has to be set before the popup goes to frame 2; otherwise OnPopupFrame would send it back to
    // frame 0 and the scene would start over.
    m_Started = true;
    if (owner) {
        owner->GotoFrame(2);
    }
}

void CasinoLogicPanel::StartAnimation(const char16_t* scenePopup, float speed) const
{
    Popup* owner = GetOwnerPopup();
    Puzzle* puzzle = owner ? owner->GetPuzzle() : nullptr;
    if (Popup* popup = puzzle ? puzzle->FindAnyPopup(String(scenePopup)) : nullptr) {
        popup->StartAnimation(false, speed);
    }
}

void CasinoLogicPanel::ScenePopupTo(const char16_t* id, int32_t frame) const
{
    Popup* owner = GetOwnerPopup();
    Puzzle* puzzle = owner ? owner->GetPuzzle() : nullptr;
    if (Popup* popup = puzzle ? puzzle->FindAnyPopup(String(id)) : nullptr) {
        popup->GotoFrame(frame);
    }
}

void CasinoLogicPanel::SetGameZoneDisabled(const String& popupId, bool disabled)
{
    const TableGame* game = GameOf(popupId);
    Popup* owner = GetOwnerPopup();
    Puzzle* puzzle = owner ? owner->GetPuzzle() : nullptr;
    // An id that names no game, a missing puzzle or a missing zone all end here without effect.
    PopupActiveZone* zone = game && puzzle ? puzzle->FindActiveZone(String(game->zone), false) : nullptr;
    if (!zone) {
        return;
    }
    zone->SetDisabled(disabled);
    // Enabling also brings the zone's picture back.
    if (!disabled) {
        zone->ShowItemView();
    }
}

// Points at the panel's own member, so the caller can set the flag through it; null for a popup
// that is no game of the table.
bool* CasinoLogicPanel::FinishedFlag(const String& popupId)
{
    if (popupId == kTwentyOne.popup) {
        return &m_TwentyOneWasFinished;
    }
    if (popupId == kPerfectMatch.popup) {
        return &m_PerfectMatchWasFinished;
    }
    if (popupId == kSlotMachine.popup) {
        return &m_SlotMachineWasFinished;
    }
    return nullptr;
}

void CasinoLogicPanel::FinishMinigame(Popup& popup)
{
    // The zone and the flag are dealt with before the popup closes, as both are found by its id.
    // The flags are tested last: with twenty-one and perfect match already finished, the slot
    // machine's flag completes the three.
    SetGameZoneDisabled(popup.GetId(), true);
    if (bool* finished = FinishedFlag(popup.GetId())) {
        *finished = true;
    }
    popup.Close();
    if (m_TwentyOneWasFinished && m_PerfectMatchWasFinished && m_SlotMachineWasFinished) {
        CloseTableAndWin();
    }
}

void CasinoLogicPanel::CloseTableAndWin()
{
    Popup* owner = GetOwnerPopup();
    CloseCasinoTableAndWin(owner ? owner->GetPuzzle() : nullptr, GetPuzzleBoard());
}

} // namespace Petalwick
