/*
 * Plays the first flavour panel in two stages. Each open action goes through TakeMatch and then
 * the check for a win; when the count of flavours left stands at kPhoneAt, the phone popup is
 * moved on. AddExtraFlavours is the second stage: it shows two more movies, opens their zones and
 * raises the scene's item counts. Two saved flags, m_WasPhone and m_WasAdd, keep either step from
 * happening twice.
 */
#include "game/scenes/Gelato1.h"

#include "engine/core/SerialMembers.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Gelato1, PopupPanel, u"Gelato1", &RegisterGelato1Script)

namespace {

// The three tables share one index, so entry 8 is strawberry in each and entry 9 vanilla. A change
// of order has to be made in all of them.
constexpr std::array<const char16_t*, FlavourCups::kFlavours> kMovies = {
    u"apple", u"blueberry", u"chocolate", u"lemon", u"mango", u"orange", u"peanut", u"pear", u"strawberry", u"vanilla"};
constexpr std::array<const char16_t*, FlavourCups::kFlavours> kMembers = {
    u"m_AppleFound",  u"m_BlueberryFound", u"m_ChocolateFound", u"m_LemonFound",      u"m_MangoFound",
    u"m_OrangeFound", u"m_PeanutFound",    u"m_PearFound",      u"m_StrawberryFound", u"m_VanillaFound"};
constexpr std::array<const char16_t*, FlavourCups::kFlavours> kTexts = {
    u"|String|Galato1|Apple|",  u"|String|Galato1|Blueberry|", u"|String|Galato1|Chocolate|",
    u"|String|Galato1|Lemon|",  u"|String|Galato1|Mango|",     u"|String|Galato1|Orange|",
    u"|String|Galato1|Peanut|", u"|String|Galato1|Pear|",      u"|String|Galato1|Strawberry|",
    u"|String|Galato1|Vanilla|"};
// The flavours shown from the start; the last two come with the phone call.
constexpr int32_t kFirstFlavours = 8;
constexpr const char16_t* kExtraZones[] = {u"flavor_strawberry_1", u"flavor_vanilla_1"};

const String kWasPhone(u"m_WasPhone");
const String kWasAdd(u"m_WasAdd");

} // namespace

Gelato1::Gelato1() : FlavourCups(kMovies, kMembers, kFirstFlavours) {}

void Gelato1::Reset()
{
    ResetFlavours();
    m_WasPhone = false;
    m_WasAdd = false;
}

void Gelato1::ReadMembers(const XmlNode& element)
{
    ReadFlavours(element);
    // The member name stands here twice, as constant and as literal; both must match what
    // WriteMembers uses.
    KavellEngine::ReadBoolMember(m_WasPhone, kWasPhone, Member(element, u"m_WasPhone"));
    KavellEngine::ReadBoolMember(m_WasAdd, kWasAdd, Member(element, u"m_WasAdd"));
}

void Gelato1::WriteMembers(XmlNode& element) const
{
    WriteFlavours(element);
    KavellEngine::WriteBoolMember(kWasPhone, m_WasPhone, &element);
    KavellEngine::WriteBoolMember(kWasAdd, m_WasAdd, &element);
}

// Appends without clearing, so OnPanelReady empties both lists first; otherwise a second run would
// leave twenty entries.
void Gelato1::FillNames()
{
    for (size_t i = 0; i < kFlavours; ++i) {
        m_Texts.emplace_back(kTexts[i]);
        m_Names.emplace_back(kMovies[i]);
    }
}

void Gelato1::OnPanelReady()
{
    m_Texts.clear();
    m_Names.clear();
    FillNames();
    SetUpCups();
    // Brings the two movies back when they were added earlier; AddExtraFlavours would return at
    // once by then.
    ShowExtraFlavours(m_WasAdd);
    ShowListTexts(m_Names, m_Texts);
}

void Gelato1::ShowExtraFlavours(bool shown)
{
    for (const char16_t* name : {u"strawberry", u"vanilla"}) {
        if (auto* movie = FindFlavourMovie(String(name))) {
            movie->SetVisible(shown);
        }
    }
}

void Gelato1::AddExtraFlavours()
{
    if (m_WasAdd) {
        return;
    }
    m_WasAdd = true;
    ShowExtraFlavours(true);
    Popup* popup = GetOwnerPopup();
    Puzzle* puzzle = popup ? popup->GetPuzzle() : nullptr;
    for (const char16_t* id : kExtraZones) {
        if (PopupActiveZone* zone = puzzle ? puzzle->FindActiveZone(String(id), true) : nullptr) {
            zone->SetDisabled(false);
            zone->ShowItemView();
        }
    }
    if (SceneInfo* scene = GetScene()) {
        // Both counts rise by the two zones in kExtraZones, so the number already found stays the
        // same: 8 in all with 1 left becomes 10 with 3 left.
        scene->m_InitialItemsToWin += 2;
        scene->m_ItemsToWin += 2;
    }
}

void Gelato1::OnAction(PopupAction& action, Puzzle* puzzle)
{
    if (action.m_Complete) {
        return;
    }
    TakeMatch(action);
    WinWhenAllFound(puzzle);
    // Tested after TakeMatch, so the current find counts. Later actions may meet the same count,
    // and m_WasPhone keeps them from moving the popup again.
    if (m_FlavoursLeft == kPhoneAt && !m_WasPhone) {
        m_WasPhone = true;
        AdvanceScenePopup(puzzle, kPhonePopup);
    }
}

} // namespace Petalwick
