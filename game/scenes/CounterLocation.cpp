/*
 * Counts down the objects a location asks for and wins it when none are left. A popup action that
 * disables a zone leads to Collect, which finds the kind by the zone's id and hands it to
 * OnCollected to update counter, scene total and display. The counters and the letter flag are
 * saved and read back, and OnPanelReady redraws everything from them. Derived locations change the
 * counting, the extras or the winning through the virtual methods.
 */
#include "game/scenes/CounterLocation.h"

#include <utility>

#include "engine/core/SerialMembers.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupAction.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kLetterFound(u"m_LetterFound");

} // namespace

CounterLocation::CounterLocation(std::vector<CollectionCounters::Kind> kinds, int32_t sceneTotal,
                                 const char16_t* numberText, bool hasLetter)
    : m_Counters(std::move(kinds)), m_SceneTotal(sceneTotal), m_NumberText(numberText), m_HasLetter(hasLetter)
{
}

void CounterLocation::Reset()
{
    m_Counters.Reset();
    m_LetterFound = false;
    SceneInfo* scene = GetScene();
    // A negative total means the location does not set the scene's items to win.
    if (scene && m_SceneTotal >= 0) {
        scene->m_ItemsToWin = static_cast<uint32_t>(m_SceneTotal);
        scene->m_InitialItemsToWin = scene->m_ItemsToWin;
    }
}

void CounterLocation::ReadMembers(const XmlNode& element)
{
    m_Counters.Read(element);
    // The letter's member is read and written just for locations that have a letter, so both sides
    // must test the same flag.
    if (m_HasLetter) {
        KavellEngine::ReadBoolMember(m_LetterFound, kLetterFound, Member(element, u"m_LetterFound"));
    }
    ReadExtraMembers(element);
}

void CounterLocation::WriteMembers(XmlNode& element) const
{
    m_Counters.Write(element);
    if (m_HasLetter) {
        KavellEngine::WriteBoolMember(kLetterFound, m_LetterFound, &element);
    }
    WriteExtraMembers(element);
}

Instance_Movie* CounterLocation::GetKindMovie(int kind) const
{
    const char16_t* movie = m_Counters.GetKind(kind).movie;
    // A kind without a movie, or a panel without its list, gives null.
    return movie ? InstanceAs<Instance_Movie>(GetListMovie() ? GetListMovie()->FindChildByPath(String(movie))
                                                             : KavellEngine::WeakHandle())
                 : nullptr;
}

void CounterLocation::ShowCounter(int kind)
{
    SetCounterText(GetKindMovie(kind), m_Counters.Get(kind));
}

void CounterLocation::ShowNumberText()
{
    const SceneInfo* scene = GetScene();
    if (m_NumberText && scene) {
        SetNumberText(this, m_NumberText, static_cast<int32_t>(scene->m_ItemsToWin));
    }
}

void CounterLocation::ShowLetterTick()
{
    if (auto* tick = ChildAs<Instance_Movie>(GetListMovie(), u"letter.tick")) {
        // Frame 1 is the ticked picture, frame 0 the empty one.
        tick->SetFrame(m_LetterFound ? 1 : 0);
    }
}

// Shows the restored state first and checks completion last, since counters read from a save may
// already all be zero.
void CounterLocation::OnPanelReady()
{
    for (int kind = 0; kind < m_Counters.KindCount(); ++kind) {
        ShowCounter(kind);
    }
    ShowNumberText();
    if (m_HasLetter) {
        ShowLetterTick();
    }
    ShowExtras();
    if (Popup* popup = GetOwnerPopup()) {
        CheckCompletion(*popup);
    }
}

void CounterLocation::OnCollected(int kind, const String&)
{
    // A find of a kind already at 0 is redrawn but leaves the scene's items to win alone, which
    // keeps surplus objects from lowering the total.
    const bool counted = m_Counters.CountDown(kind);
    ShowCounter(kind);
    if (counted) {
        if (SceneInfo* scene = GetScene()) {
            scene->DecrementItemsToWin();
        }
        ShowNumberText();
    }
}

void CounterLocation::Collect(const String& id)
{
    const int kind = m_Counters.Match(id);
    if (kind != CollectionCounters::kNoKind) {
        OnCollected(kind, id);
    }
}

void CounterLocation::OnAction(PopupAction& action, Puzzle*)
{
    // Actions already complete or without a zone count for nothing.
    if (action.m_Complete || !action.m_Zone) {
        return;
    }
    const String& zoneId = action.m_Zone->GetId();
    // Tested before the event's name, so any unfinished action on the letter's zone finds the
    // letter, and that zone is not collected as an object.
    if (m_HasLetter && zoneId == kLetterZone) {
        m_LetterFound = true;
        ShowLetterTick();
        return;
    }
    // Other events on a zone pass without counting.
    if (action.m_EventName == u"disable_zone") {
        Collect(zoneId);
    }
}

void CounterLocation::CheckCompletion(Popup& popup)
{
    // Waits for the board to be set up, all counters to stand at 0 and MayWin to agree.
    if (!IsBoardSetUp() || !m_Counters.AllZero() || !MayWin()) {
        return;
    }
    Win(popup.GetPuzzle());
    // At -1 the counters fail AllZero, so a later check does not win again. WriteMembers saves the
    // -1, which carries this over to a loaded game.
    m_Counters.SetAll(-1);
}

} // namespace Petalwick
