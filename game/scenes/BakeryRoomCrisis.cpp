/*
 * Keeps the bakery's find list in step with the player's finds and wins the scene once nothing is
 * left. Two tables tie each list movie to its save keys, and their order is the index into
 * m_Found, m_GroupSizes and m_Pieces. OnPanelReady redraws the rows from those members with take
 * false, so restoring a save counts nothing. OnAction takes a find off the total, redraws its row
 * and then tries CheckCompletion. The total is saved on its own rather than summed from the rows,
 * so a find has to change both.
 */
#include "game/scenes/BakeryRoomCrisis.h"

#include "engine/core/Format.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::Instance_Text;
using KavellEngine::String;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BakeryRoomCrisis, PopupPanel, u"BakeryRoomCrisis", &RegisterBakeryRoomCrisisScript)

namespace {

struct Single {
    const char16_t* movie;
    const char16_t* member;
};
// The position here is also the index IsItemFound takes, and the member strings are the keys in
// the save: reordering shifts what callers ask for, and renaming a member loses its saved value.
constexpr std::array<Single, BakeryRoomCrisis::kSingles> kSingleItems = {{
    {u"Belt", u"m_BeltFound"},
    {u"Button", u"m_ButtonFound"},
    {u"Cake_base_piece", u"m_CakeBasePieceFound"},
    {u"Chain", u"m_ChainFound"},
    {u"Collar", u"m_CollarFound"},
    {u"Curtain_piece", u"m_CurtainPieceFound"},
    {u"Glasses", u"m_GlassesFound"},
    {u"Microphone", u"m_MicrophoneFound"},
    {u"Ring", u"m_RingFound"},
    {u"Shoe", u"m_ShoeFound"},
    {u"Sleeve", u"m_SleeveFound"},
    {u"Strap", u"m_StrapFound"},
}};

struct Group {
    const char16_t* movie;
    const char16_t* sizeMember;
    const char16_t* piecesMember;
    int32_t size;
};
// The sizes add up to 3 + 3 + 2 = 8, which with the twelve singles makes the twenty of
// kItemsInAll; a changed size needs that total and the header's defaults changed with it.
constexpr std::array<Group, BakeryRoomCrisis::kGroups> kGroupItems = {{
    {u"group_Cream", u"m_InitialCreamPieces", u"m_CreamPieces", 3},
    {u"group_Guitar", u"m_InitialGuitarPieces", u"m_GuitarPieces", 3},
    {u"group_Ornament", u"m_InitialOrnamentPieces", u"m_OrnamentPieces", 2},
}};

const String kItemsToFindMember(u"m_ItemsToFind");
const String kWasWin(u"m_WasWin");

} // namespace

void BakeryRoomCrisis::Reset()
{
    m_Found.fill(false);
    for (size_t i = 0; i < kGroups; ++i) {
        m_GroupSizes[i] = kGroupItems[i].size;
        m_Pieces[i] = kGroupItems[i].size;
    }
    m_ItemsToFind = kItemsInAll;
}

void BakeryRoomCrisis::ReadMembers(const XmlNode& element)
{
    for (size_t i = 0; i < kSingles; ++i) {
        bool found = m_Found[i];
        KavellEngine::ReadBoolMember(found, String(kSingleItems[i].member), Member(element, kSingleItems[i].member));
        m_Found[i] = found;
    }
    for (size_t i = 0; i < kGroups; ++i) {
        KavellEngine::ReadIntMember(m_GroupSizes[i], String(kGroupItems[i].sizeMember),
                                    Member(element, kGroupItems[i].sizeMember));
    }
    for (size_t i = 0; i < kGroups; ++i) {
        KavellEngine::ReadIntMember(m_Pieces[i], String(kGroupItems[i].piecesMember),
                                    Member(element, kGroupItems[i].piecesMember));
    }
    KavellEngine::ReadIntMember(m_ItemsToFind, kItemsToFindMember, Member(element, u"m_ItemsToFind"));
    KavellEngine::ReadBoolMember(m_WasWin, kWasWin, Member(element, u"m_WasWin"));
}

void BakeryRoomCrisis::WriteMembers(XmlNode& element) const
{
    for (size_t i = 0; i < kSingles; ++i) {
        KavellEngine::WriteBoolMember(String(kSingleItems[i].member), m_Found[i], &element);
    }
    // The sizes of all groups go out before the pieces of any, so the saved members keep the order
    // in which ReadMembers asks for them.
    for (size_t i = 0; i < kGroups; ++i) {
        KavellEngine::WriteIntMember(m_GroupSizes[i], String(kGroupItems[i].sizeMember), &element);
    }
    for (size_t i = 0; i < kGroups; ++i) {
        KavellEngine::WriteIntMember(m_Pieces[i], String(kGroupItems[i].piecesMember), &element);
    }
    KavellEngine::WriteIntMember(m_ItemsToFind, kItemsToFindMember, &element);
    KavellEngine::WriteBoolMember(kWasWin, m_WasWin, &element);
}

Instance_Movie* BakeryRoomCrisis::FindItemMovie(const String& name) const
{
    const Instance_Movie* list = GetListMovie();
    return list ? InstanceAs<Instance_Movie>(list->FindChildByPath(name)) : nullptr;
}

// The tick follows done both ways, but the colour is only set, not taken back, so a row shown as
// found keeps kFoundColour.
void BakeryRoomCrisis::ShowItemDone(Instance_Movie* movie, bool done)
{
    if (!movie) {
        return;
    }
    if (auto* stick = ChildAs<Instance_Base>(movie, u"stick")) {
        stick->SetVisible(done);
    }
    if (!done) {
        return;
    }
    for (const char16_t* child : {u"text", u"value"}) {
        if (auto* text = ChildAs<Instance_Text>(movie, child)) {
            text->SetColor(kFoundColour);
        }
    }
}

void BakeryRoomCrisis::ShowItemCount(Instance_Movie* movie, int32_t number)
{
    SetNumberText(movie, u"value", number);
}

// A find takes one piece off both the group and the total, and a group already at zero ignores
// further finds. Ornament starts at 2: the first find leaves and shows 1; the second leaves 0,
// shows the tick and puts the full size 2 in place of a bare 0.
void BakeryRoomCrisis::UpdateGroup(const String& name, bool take)
{
    for (size_t i = 0; i < kGroups; ++i) {
        if (name != kGroupItems[i].movie) {
            continue;
        }
        if (take && m_Pieces[i] > 0) {
            --m_Pieces[i];
            --m_ItemsToFind;
        }
        Instance_Movie* movie = FindItemMovie(name);
        ShowItemDone(movie, m_Pieces[i] == 0);
        ShowItemCount(movie, m_Pieces[i] == 0 ? m_GroupSizes[i] : m_Pieces[i]);
        return;
    }
}

// With take false this only redraws the row, which lets OnPanelReady pass items found earlier
// without taking them off the total again.
void BakeryRoomCrisis::UpdateItem(const String& name, bool found, bool take)
{
    ShowItemDone(FindItemMovie(name), found);
    if (!take) {
        return;
    }
    if (found) {
        --m_ItemsToFind;
    }
    for (size_t i = 0; i < kSingles; ++i) {
        if (name == kSingleItems[i].movie) {
            m_Found[i] = found;
        }
    }
}

void BakeryRoomCrisis::UpdateCount()
{
    if (auto* count = InstanceAs<Instance_Text>(m_CountText)) {
        count->SetTextString(KavellEngine::Format(u"%d", m_ItemsToFind));
    }
}

// Puts the full names back before Setup measures them, because a name cut on an earlier pass would
// otherwise be taken for the whole one.
void BakeryRoomCrisis::SetUpToolTips()
{
    Instance_Movie* list = GetListMovie();
    for (const auto& [name, full] : m_FullNames) {
        if (auto* text = ChildAs<Instance_Text>(FindItemMovie(name), u"text")) {
            text->SetTextString(full);
        }
    }
    Setup(*this, list, String(kMeasuringName));
}

void BakeryRoomCrisis::OnPanelReady()
{
    auto* count = ChildAs<Instance_Text>(this, u"count");
    m_CountText = count ? count->GetHandle() : KavellEngine::WeakHandle();
    UpdateCount();
    for (size_t i = 0; i < kSingles; ++i) {
        UpdateItem(String(kSingleItems[i].movie), m_Found[i], false);
    }
    for (const Group& group : kGroupItems) {
        UpdateGroup(String(group.movie), false);
    }
    if (Popup* popup = GetOwnerPopup()) {
        CheckCompletion(*popup);
    }
    // The names are copied before SetUpToolTips runs, while the texts still hold what the list
    // came with. Children that are not movies, or have no text, are left out.
    m_FullNames.clear();
    if (const Instance_Movie* list = GetListMovie()) {
        for (Instance_Base* child : list->GetChildren()) {
            if (auto* text = ChildAs<Instance_Text>(dynamic_cast<Instance_Movie*>(child), u"text")) {
                m_FullNames[child->GetName()] = text->GetTextString();
            }
        }
    }
    SetUpToolTips();
}

void BakeryRoomCrisis::OnAction(PopupAction& action, Puzzle* puzzle)
{
    if (action.m_Complete || action.m_EventName != u"remove_item_from_find_list") {
        return;
    }
    if (KavellEngine::StartsWith(action.m_Target.View(), u"group_")) {
        UpdateGroup(action.m_Target, true);
    } else {
        UpdateItem(action.m_Target, true, true);
    }
    UpdateCount();
    SetUpToolTips();
    if (ScenePopup* popup = puzzle ? puzzle->FindScenePopup(kItemsPopup) : nullptr) {
        CheckCompletion(*popup);
    }
}

// The win flag goes into the save, so a finished list opened again passes through OnPanelReady
// without a second WinScene.
void BakeryRoomCrisis::CheckCompletion(Popup& popup)
{
    if (!IsBoardSetUp() || m_ItemsToFind != 0 || m_WasWin) {
        return;
    }
    Puzzle* puzzle = popup.GetPuzzle();
    if (IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr) {
        board->WinScene();
    }
    m_ItemsToFind = 0;
    m_WasWin = true;
}

void BakeryRoomCrisis::OnUpdate(const KavellEngine::WeakHandle& handle)
{
    LocationPanel::OnUpdate(handle);
    // Updates for other handles reach the base class but must not run the hover check again.
    if (handle == GetHandle()) {
        UpdateHover();
    }
}

} // namespace Petalwick
