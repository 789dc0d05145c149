/*
 * Ties a popup's find list to the panel that shows it. The list comes either from the save,
 * through ReadMembers, or from OnPopupFrame, which builds it once while m_Entries is empty. Each
 * change then takes the same path: FillHudList redraws the list and the count, and SetUpToolTips
 * follows for the new texts. Finds arrive in OnAction, which can re-check the completion of a
 * scene popup.
 */
#include "game/scenes/FindListLocation.h"

#include "engine/core/Format.h"
#include "engine/core/SerialMembers.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::Instance_Text;
using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

namespace {

const String kWasWin(u"m_WasWin");

} // namespace

FindListLocation::FindListLocation(const char16_t* measuringName, const char16_t* recheckPopup, bool keepsWon)
    : m_MeasuringName(measuringName), m_RecheckPopup(recheckPopup), m_KeepsWon(keepsWon)
{
}

void FindListLocation::ReadMembers(const XmlNode& element)
{
    ReadListState(element);
    if (m_KeepsWon) {
        KavellEngine::ReadBoolMember(m_WasWin, kWasWin, Member(element, u"m_WasWin"));
    }
}

void FindListLocation::WriteMembers(XmlNode& element) const
{
    WriteListCounts(element);
    // The flag is written and read only under m_KeepsWon, so a location without it saves no such
    // member.
    if (m_KeepsWon) {
        KavellEngine::WriteBoolMember(kWasWin, m_WasWin, &element);
    }
    WriteFindList(element);
}

void FindListLocation::SetUpToolTips()
{
    Setup(*this, GetListMovie(), String(m_MeasuringName));
}

void FindListLocation::OnPanelReady()
{
    Instance_Movie* list = GetListMovie();
    // The children are kept as weak handles and resolved at each use, so one that is gone is
    // skipped rather than left dangling.
    m_List = list ? list->GetMovieHandle() : WeakHandle();
    auto* count = ChildAs<Instance_Text>(this, u"count");
    m_CountText = count ? count->GetHandle() : WeakHandle();
    FillHudList();
    if (Popup* popup = GetOwnerPopup()) {
        // A loaded list may already be finished, and no further find would come to trigger the
        // check.
        CheckCompletion(*popup);
    }
    // An empty list has not been built yet; OnPopupFrame sets up the tool tips once it has.
    if (!m_Entries.empty()) {
        SetUpToolTips();
    }
}

void FindListLocation::FillHudList()
{
    Listable::FillHudList();
    if (auto* count = InstanceAs<Instance_Text>(m_CountText)) {
        count->SetTextString(KavellEngine::Format(u"%d", m_ItemsToFound));
    }
}

void FindListLocation::OnPopupFrame(int32_t)
{
    Popup* popup = GetOwnerPopup();
    // Entries from the save or from an earlier frame must stay: building again would lose what was
    // found.
    if (!m_Entries.empty() || !popup) {
        return;
    }
    BuildFindList(*popup);
    FillHudList();
    SetUpToolTips();
}

void FindListLocation::OnAction(PopupAction& action, Puzzle* puzzle)
{
    // An action already complete must not mark its target a second time.
    if (action.m_Complete || action.m_EventName != u"remove_item_from_find_list") {
        return;
    }
    MarkFound(action.m_Target, true);
    FillHudList();
    SetUpToolTips();
    if (m_RecheckPopup && puzzle) {
        // The check comes after MarkFound, so that it sees the new count.
        if (ScenePopup* popup = puzzle->FindScenePopup(m_RecheckPopup)) {
            CheckCompletion(*popup);
        }
    }
}

void FindListLocation::OnUpdate(const WeakHandle& handle)
{
    LocationPanel::OnUpdate(handle);
    if (handle == GetHandle()) {
        UpdateHover();
    }
}

} // namespace Petalwick
