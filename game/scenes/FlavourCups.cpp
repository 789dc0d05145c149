/*
 * Keeps the found flags of ten flavours and shows them on the list's movies. ResetFlavours or
 * ReadFlavours sets the flags first, and SetUpCups then shows them and derives m_FlavoursLeft from
 * them. During play TakeMatch recognises a match, passes it to SetFlavour and lowers the scene's
 * items to win if the flavour is new. WinWhenAllFound reads m_FlavoursLeft, so it depends on the
 * flags having been shown.
 */
#include "game/scenes/FlavourCups.h"

#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::Instance_Text;
using KavellEngine::String;
using KavellEngine::XmlNode;

// The two arrays run in parallel: index i gives a flavour's movie name, its save member and its
// flag in m_Found.
FlavourCups::FlavourCups(const std::array<const char16_t*, kFlavours>& movies,
                         const std::array<const char16_t*, kFlavours>& members, int32_t counted)
    : m_Movies(movies), m_Members(members), m_Counted(counted)
{
}

void FlavourCups::ResetFlavours()
{
    // m_FlavoursLeft is not touched here; ShowFlavours works it out again from the flags.
    m_Found.fill(false);
    if (SceneInfo* scene = GetScene()) {
        scene->m_ItemsToWin = static_cast<uint32_t>(m_Counted);
        // Both totals start equal, from the count that the derived class passed in.
        scene->m_InitialItemsToWin = scene->m_ItemsToWin;
    }
}

void FlavourCups::ReadFlavours(const XmlNode& element)
{
    for (size_t i = 0; i < kFlavours; ++i) {
        // The flag passes through a plain bool, with its present value as the start.
        bool found = m_Found[i];
        KavellEngine::ReadBoolMember(found, String(m_Members[i]), Member(element, m_Members[i]));
        m_Found[i] = found;
    }
}

void FlavourCups::WriteFlavours(XmlNode& element) const
{
    for (size_t i = 0; i < kFlavours; ++i) {
        KavellEngine::WriteBoolMember(String(m_Members[i]), m_Found[i], &element);
    }
}

Instance_Movie* FlavourCups::FindFlavourMovie(const String& name) const
{
    const Instance_Movie* list = GetListMovie();
    return list ? InstanceAs<Instance_Movie>(list->FindChildByPath(name)) : nullptr;
}

void FlavourCups::ColourFound(Instance_Movie& movie)
{
    if (auto* text = ChildAs<Instance_Text>(&movie, u"text")) {
        text->SetColor(kFoundColour);
    }
}

// Passing false only hides the stick: it neither clears a stored flag nor gives the count back. A
// caller that wants the flags rebuilt must clear them first, as ShowFlavours does.
bool FlavourCups::SetFlavour(const String& name, bool found)
{
    Instance_Movie* movie = FindFlavourMovie(name);
    if (auto* stick = ChildAs<KavellEngine::Instance_Base>(movie, u"stick")) {
        stick->SetVisible(found);
    }
    if (!found) {
        return false;
    }
    if (movie) {
        ColourFound(*movie);
    }
    // Only a flavour that was not found yet counts: a repeated match, or a name of no flavour,
    // must not bring the win nearer.
    for (size_t i = 0; i < kFlavours; ++i) {
        if (name == m_Movies[i]) {
            if (m_Found[i]) {
                return false;
            }
            m_Found[i] = true;
            --m_FlavoursLeft;
            return true;
        }
    }
    return false;
}

void FlavourCups::ShowFlavours()
{
    m_FlavoursLeft = static_cast<int32_t>(kFlavours);
    // SetFlavour counts only a flag that turns from false to true, so the flags are copied,
    // cleared and set again one by one. With 3 stored as found, the count goes from 10 to 7;
    // without the clearing it would stay at 10.
    const std::array<bool, kFlavours> stored = m_Found;
    m_Found.fill(false);
    for (size_t i = 0; i < kFlavours; ++i) {
        SetFlavour(String(m_Movies[i]), stored[i]);
    }
}

void FlavourCups::SetUpCups()
{
    ShowFlavours();
    SetSidePanelInteractive(false);
}

void FlavourCups::ShowListTexts(const std::vector<String>& names, const std::vector<String>& texts)
{
    // The shorter of the two lists sets the end, so a name without a text keeps what it shows.
    for (size_t i = 0; i < names.size() && i < texts.size(); ++i) {
        if (auto* text = ChildAs<Instance_Text>(FindFlavourMovie(names[i]), u"text")) {
            text->SetTextString(texts[i]);
        }
    }
    // Comes after the loop because the tool tips are measured from the texts just set.
    Setup(*this, GetListMovie(), String(kMeasuringName));
}

void FlavourCups::WinWhenAllFound(Puzzle* puzzle) const
{
    IPuzzleBoard* board = puzzle ? puzzle->GetBoard() : nullptr;
    // The win needs a board, so a null puzzle leaves the scene as it is.
    if (m_FlavoursLeft <= 0 && board) {
        board->WinScene();
    }
}

bool FlavourCups::MatchedFlavour(const PopupAction& action, String& flavour)
{
    const String zoneId = action.m_Zone ? action.m_Zone->GetId() : String();
    // Both ends must fit: the zone acting and the target it acts on.
    if (!KavellEngine::StartsWith(zoneId.View(), u"flavor_") || !KavellEngine::StartsWith(action.m_Target.View(), u"cup_")) {
        return false;
    }
    KavellEngine::StringList parts;
    KavellEngine::SplitString(zoneId, parts, u'_', false);
    // "flavor_mint_2" splits into "flavor", "mint" and "2", and part 1 is the movie's name. A name
    // with an underscore of its own would be cut at it.
    flavour = parts.size() > 1 ? parts[1] : String();
    return true;
}

void FlavourCups::TakeMatch(const PopupAction& action)
{
    String flavour;
    // SetFlavour runs only for a match, and the scene goes down only when it returns true.
    // ShowFlavours calls SetFlavour directly, so showing stored flags again leaves the scene's
    // items alone.
    if (MatchedFlavour(action, flavour) && SetFlavour(flavour, true)) {
        if (SceneInfo* scene = GetScene()) {
            scene->DecrementItemsToWin();
        }
    }
}

void FlavourCups::OnUpdate(const KavellEngine::WeakHandle& handle)
{
    LocationPanel::OnUpdate(handle);
    // The hover is updated for the panel's own handle only, not for others passed in.
    if (handle == GetHandle()) {
        UpdateHover();
    }
}

} // namespace Petalwick
