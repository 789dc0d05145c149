/*
 * Tracks six props through flags in m_Found and a count of those left. Both a fresh find from
 * OnAction and the saved flags replayed by OnPanelReady go through UpdateItem, and each path then
 * calls CheckCompletion, which may lead to Win.
 */
#include "game/scenes/Theater3.h"

#include "engine/core/SerialMembers.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Theater3, PopupPanel, u"Theater3", &RegisterTheater3Script)

namespace {

// This table, kMembers and m_Found share one index per prop. Reordering just one of them would
// save a prop's flag under another prop's name.
constexpr std::array<const char16_t*, Theater3::kItems> kMovies = {u"theater3_tuna_fish", u"theater3_card",
                                                                  u"theater3_clock",     u"theater3_ice_cube",
                                                                  u"theater3_domino",    u"theater3_mugshot"};
constexpr std::array<const char16_t*, Theater3::kItems> kMembers = {u"m_TunaFishFound", u"m_CardFound",
                                                                   u"m_ClockFound",    u"m_IceCubeFound",
                                                                   u"m_DominoFound",   u"m_MugshotFound"};

const String kItemsToFindMember(u"m_ItemsToFind");

} // namespace

// The scene's own counters are set along with the panel's, so that both start from 6.
void Theater3::Reset()
{
    m_Found.fill(false);
    m_ItemsToFind = static_cast<int32_t>(kItems);
    if (SceneInfo* scene = GetScene()) {
        scene->m_ItemsToWin = kItems;
        scene->m_InitialItemsToWin = kItems;
    }
}

void Theater3::ReadMembers(const XmlNode& element)
{
    for (size_t i = 0; i < kItems; ++i) {
        bool found = m_Found[i];
        KavellEngine::ReadBoolMember(found, String(kMembers[i]), Member(element, kMembers[i]));
        m_Found[i] = found;
    }
    KavellEngine::ReadIntMember(m_ItemsToFind, kItemsToFindMember, Member(element, u"m_ItemsToFind"));
}

void Theater3::WriteMembers(XmlNode& element) const
{
    for (size_t i = 0; i < kItems; ++i) {
        KavellEngine::WriteBoolMember(String(kMembers[i]), m_Found[i], &element);
    }
    KavellEngine::WriteIntMember(m_ItemsToFind, kItemsToFindMember, &element);
}

void Theater3::ShowStick(Instance_Movie* movie, bool shown)
{
    if (auto* stick = ChildAs<KavellEngine::Instance_Base>(movie, u"stick")) {
        stick->SetVisible(shown);
    }
}

// Ticks the prop's stick, lowers the count and stores the flag. The take argument tells a fresh
// find from a saved one being shown again.
void Theater3::UpdateItem(const String& name, bool found, bool take)
{
    const Instance_Movie* list = GetListMovie();
    ShowStick(list ? InstanceAs<Instance_Movie>(list->FindChildByPath(name)) : nullptr, found);
    if (found && m_ItemsToFind > 0) {
        --m_ItemsToFind;
        // Only a fresh find lowers the scene's count; replaying saved flags on each load must not
        // take them off a second time.
        if (take) {
            if (SceneInfo* scene = GetScene()) {
                scene->DecrementItemsToWin();
            }
        }
    }
    for (size_t i = 0; i < kItems; ++i) {
        if (name == kMovies[i]) {
            m_Found[i] = found;
        }
    }
}

void Theater3::OnPanelReady()
{
    // Counting starts from 6 again and UpdateItem takes one off for each saved flag, so two found
    // props leave 4. This replaces the number read in ReadMembers.
    m_ItemsToFind = static_cast<int32_t>(kItems);
    for (size_t i = 0; i < kItems; ++i) {
        UpdateItem(String(kMovies[i]), m_Found[i], false);
    }
    // The saved flags may already complete the list, and then no further find would come to
    // trigger the check.
    if (Popup* popup = GetOwnerPopup()) {
        CheckCompletion(*popup);
    }
}

void Theater3::OnAction(PopupAction& action, Puzzle* puzzle)
{
    // Actions already complete, and events other than a removal from the list, change nothing
    // here.
    if (action.m_Complete || action.m_EventName != u"remove_item_from_find_list") {
        return;
    }
    UpdateItem(action.m_Target, true, true);
    if (ScenePopup* popup = puzzle ? puzzle->FindScenePopup(kRecheckPopup) : nullptr) {
        CheckCompletion(*popup);
    }
}

void Theater3::CheckCompletion(Popup& popup)
{
    // An empty list is not enough: the board must be set up and the escape done as well.
    if (IsBoardSetUp() && m_ItemsToFind == 0 && IsEscapeDone()) {
        Win(popup.GetPuzzle());
    }
}

void Theater3::Win(Puzzle* puzzle)
{
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
    m_ItemsToFind = 0;
}

} // namespace Petalwick
