/*
 * Runs a spot-the-difference game over several trays, each with two pictures whose check boxes
 * mark the differences. OnPopupFrame steers the popup to the current tray, and SetupTray makes the
 * panel listener and event handler of that tray. A check box change then marks both pictures and
 * counts the difference; enough of them draw the next tray and start a countdown, which OnUpdate
 * runs. Clicks that hit no check box go through OnMouseUp to CheckMiss. Tray, flags and pending
 * step are saved, so a reload resumes in place.
 */
#include "game/scenes/Bakery2.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "engine/render/Audio.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Container.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/LocationBindings.h"
#include "game/shell/Game.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"
#include "game/shell/SceneInfo.h"
#include "platform/system/System.h"

namespace Petalwick {

using KavellEngine::CheckBox;
using KavellEngine::Container;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Bakery2, PopupPanel, u"Bakery2", &RegisterBakery2Script)

namespace {

const String kTraysLeft(u"m_TraysLeft");
const String kCurrentTray(u"m_CurrentTray");
const String kDiffLeft(u"m_DiffLeft");
const String kCurrentTrayPosition(u"m_CurrentTrayPosition");
const String kChosenTrays(u"m_ChosenTrays");
const String kWasWin(u"m_WasWin");
const String kNeedGotoNextFrame(u"m_NeedGotoNextFrame");

// Builds the names that ParseMarkName takes apart: difference 3 on side 2 is "mark_3_2".
String MarkName(int32_t difference, int side)
{
    return KavellEngine::Format(u"mark_%d_%d", difference, side);
}

} // namespace

int32_t ParseMarkName(const String& name, bool& firstPicture)
{
    KavellEngine::StringList parts;
    KavellEngine::SplitString(name, parts, u'_', false);
    // A name without a third part counts as the first picture. "mark_3_2" gives 3 and false; a
    // name without an underscore gives 0, which the caller rejects.
    firstPicture = parts.size() < 3 || parts[2] == u"1";
    return parts.size() > 1 ? KavellEngine::ParseInt(parts[1].View()) : 0;
}

int32_t Bakery2::DrawTray() const
{
    const SceneInfo* scene = GetScene();
    // The trays are split in two halves, the lower for kFirstRangeScene and the upper for any
    // other scene or for none.
    const bool firstRange = scene && scene->m_Name == kFirstRangeScene;
    const auto low = static_cast<uint32_t>(firstRange ? 0 : kTrayCount / 2);
    const uint32_t high = low + kTrayCount / 2 - 1;
    const auto chosen = [this](int32_t tray) {
        return std::find(m_ChosenTrays.begin(), m_ChosenTrays.end(), tray) != m_ChosenTrays.end();
    };
    int32_t tray = static_cast<int32_t>(KavellEngine::RandomIntRange(high, low));
    // Redraws a tray already played, but only up to kMaxTrayDraws draws; after that the loop below
    // takes the first free one.
    for (int draw = 1; draw < kMaxTrayDraws && chosen(tray); ++draw) {
        tray = static_cast<int32_t>(KavellEngine::RandomIntRange(high, low));
    }
    // A save that lists every tray of the range already must not keep the game drawing forever.
    for (uint32_t free = low; free <= high && chosen(tray); ++free) {
        if (!chosen(static_cast<int32_t>(free))) {
            tray = static_cast<int32_t>(free);
        }
    }
    // If the whole range has been played, the last draw is returned and a tray repeats.
    return tray;
}

void Bakery2::Reset()
{
    KavellEngine::CrtSeed(Platform::System().TickCount());
    m_TraysLeft = kTraysPerGame;
    m_DiffLeft = kDifferences;
    // The list is emptied before the draw, so every tray of the range is available, and the drawn
    // tray is then entered so that it cannot come up next.
    m_ChosenTrays.clear();
    m_CurrentTray = DrawTray();
    m_ChosenTrays.push_back(m_CurrentTray);
    m_CurrentTrayPosition.assign(static_cast<size_t>(m_DiffLeft), false);
    m_WasWin = false;
    m_TrayStep.SetPending(false);
}

bool Bakery2::IsStateSound() const
{
    // A tray number must index an existing tray, so kTrayCount itself is already out of range.
    const auto inRange = [](int32_t tray) { return tray >= 0 && tray < kTrayCount; };
    return inRange(m_CurrentTray) && m_TraysLeft >= 0 && m_TraysLeft <= kTraysPerGame &&
           m_CurrentTrayPosition.size() == static_cast<size_t>(kDifferences) && m_DiffLeft >= 0 &&
           m_DiffLeft <= kDifferences && m_ChosenTrays.size() <= static_cast<size_t>(kTrayCount) &&
           std::all_of(m_ChosenTrays.begin(), m_ChosenTrays.end(), inRange);
}

void Bakery2::ReadMembers(const XmlNode& element)
{
    KavellEngine::ReadIntMember(m_TraysLeft, kTraysLeft, Member(element, u"m_TraysLeft"));
    KavellEngine::ReadIntMember(m_CurrentTray, kCurrentTray, Member(element, u"m_CurrentTray"));
    KavellEngine::ReadIntMember(m_DiffLeft, kDiffLeft, Member(element, u"m_DiffLeft"));
    // Both lists are emptied before reading, so entries of the earlier state cannot mix with the
    // loaded ones.
    m_CurrentTrayPosition.clear();
    KavellEngine::ReadBoolVectorMember(m_CurrentTrayPosition, kCurrentTrayPosition, &element);
    m_ChosenTrays.clear();
    KavellEngine::ReadIntVectorMember(m_ChosenTrays, kChosenTrays, &element);
    KavellEngine::ReadBoolMember(m_WasWin, kWasWin, Member(element, u"m_WasWin"));
    bool needGotoNextFrame = m_TrayStep.IsPending();
    KavellEngine::ReadBoolMember(needGotoNextFrame, kNeedGotoNextFrame, Member(element, u"m_NeedGotoNextFrame"));
    m_TrayStep.SetPending(needGotoNextFrame);
    // The trays and differences index frames, components and flags: a saved state that does not
    // fit them is not played on, and the game starts afresh.
    if (!IsStateSound()) {
        // One bad value discards the whole state, since tray, flags and counters depend on each
        // other.
        Reset();
    }
}

void Bakery2::WriteMembers(XmlNode& element) const
{
    KavellEngine::WriteIntMember(m_TraysLeft, kTraysLeft, &element);
    KavellEngine::WriteIntMember(m_CurrentTray, kCurrentTray, &element);
    KavellEngine::WriteIntMember(m_DiffLeft, kDiffLeft, &element);
    KavellEngine::WriteBoolVectorMember(m_CurrentTrayPosition, kCurrentTrayPosition, &element);
    KavellEngine::WriteIntVectorMember(m_ChosenTrays, kChosenTrays, &element);
    KavellEngine::WriteBoolMember(kWasWin, m_WasWin, &element);
    // Saves that a tray change is due but not how much of its countdown is left.
    KavellEngine::WriteBoolMember(kNeedGotoNextFrame, m_TrayStep.IsPending(), &element);
}

void Bakery2::OnReady(const WeakHandle& handle)
{
    LocationPanel::OnReady(handle);
    // The panel is also the tray's event handler, so events of the tray arrive here too; only the
    // panel's own may set it up.
    if (handle != GetHandle()) {
        return;
    }
    m_MissTimer = 0.0f;
    m_MissCount = 0;
    UpdateCounters();
}

void Bakery2::UpdateCounters()
{
    Instance_Movie* list = GetListMovie();
    SetCounterText(ChildAs<Instance_Movie>(list, u"cakes"), m_TraysLeft);
    // A tray is complete with kDifferencesKept still unfound, so the number shown leaves them out
    // and reaches 0 at that point.
    SetCounterText(ChildAs<Instance_Movie>(list, u"differences"), m_DiffLeft - kDifferencesKept);
}

Container* Bakery2::GetTrayContainer() const
{
    return InstanceAs<Container>(m_TrayContainer);
}

// Routes the popup by frame. The opening frame jumps to the middle of the current tray's block,
// frames at half-block steps prepare the tray, and the frames between lead to the next tray or,
// when none is left, to the win.
void Bakery2::OnPopupFrame(int32_t frameIndex)
{
    Popup* popup = GetOwnerPopup();
    if (m_WasWin || !popup) {
        return;
    }
    if (frameIndex == 0) {
        popup->GotoFrame(kFramesPerTray * m_CurrentTray + kFramesPerTray / 2);
    } else if (frameIndex % (kFramesPerTray / 2) == 0) {
        SetupTray();
        UpdateCounters();
    } else if (m_TraysLeft > 0) {
        // Tray 0 would give frame 0, which the first branch sends on to the middle of the block,
        // so frame 1 is used instead.
        popup->GotoFrame(m_CurrentTray == 0 ? 1 : kFramesPerTray * m_CurrentTray);
    } else {
        // Set first, so later frames and check box changes are ignored once the game is over.
        m_WasWin = true;
        Puzzle* puzzle = popup->GetPuzzle();
        AdvanceScenePopup(puzzle, kPausePopup);
        if (PopupActiveZone* paper = puzzle ? puzzle->FindActiveZone(String(kPaperZone), true) : nullptr) {
            paper->SetGlowable(false);
        }
    }
}

void Bakery2::SetupTray()
{
    Popup* popup = GetOwnerPopup();
    auto* tray = popup ? dynamic_cast<Container*>(popup->GetComponent(KavellEngine::Format(u"tray_%d", m_CurrentTray)))
                       : nullptr;
    // The handle is replaced even when no tray is found, so GetTrayContainer never returns the
    // previous tray.
    m_TrayContainer = tray ? tray->GetHandle() : WeakHandle();
    if (!tray) {
        return;
    }
    tray->SetCheckBoxListener(this);
    tray->SetEventHandler(this);
    PopupFrame* frame = popup->GetCurrentFrame();
    std::vector<CheckBox*> marks;
    KavellEngine::CollectCheckBoxes(marks, *tray);
    for (CheckBox* mark : marks) {
        // Every mark starts blank; the loop below then restores the differences already found, for
        // example after a reload.
        mark->SetState(0);
        // Hints can point at any difference not found yet.
        if (frame) {
            AddTrayHintZone(*frame, *mark);
        }
    }
    for (size_t index = 0; index < m_CurrentTrayPosition.size(); ++index) {
        if (!m_CurrentTrayPosition[index]) {
            continue;
        }
        // Flag index 0 stands for difference 1, and both of its pictures are marked and locked.
        for (int side : {1, 2}) {
            if (auto* mark = dynamic_cast<CheckBox*>(tray->GetComponent(MarkName(static_cast<int32_t>(index + 1), side)))) {
                mark->SetChecked(true);
                mark->SetEnabled(false);
            }
        }
    }
}

void Bakery2::PlaySound(const char16_t* name) const
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(name), false);
    }
}

void Bakery2::OnCheckBoxChanged(CheckBox* checkBox)
{
    if (m_WasWin || !checkBox) {
        return;
    }
    // The click hit a check box, so a mouse release before the next OnUpdate must not count as a
    // miss. A hit also takes back one earlier miss.
    m_MissArmed = false;
    if (m_MissCount > 0) {
        --m_MissCount;
    }
    const Game* game = Game::Get();
    if (ISceneBoard* board = game ? game->GetBoard() : nullptr) {
        board->ResetIdleTimer();
    }
    // While the tray change is counting down the next tray is already drawn, so a late click on
    // the old one must not count for it.
    if (m_TrayStep.IsWaiting()) {
        return;
    }
    const String& name = checkBox->GetName();
    bool firstPicture = true;
    const int32_t difference = ParseMarkName(name, firstPicture);
    String twinName = name;
    // The last character tells the pictures apart, so "mark_3_1" becomes "mark_3_2". An empty name
    // has no last character to change.
    if (!name.IsEmpty()) {
        std::u16string twin(name.View());
        twin.back() = firstPicture ? u'2' : u'1';
        twinName = String(twin);
    }
    Container* tray = GetTrayContainer();
    auto* twin = tray ? dynamic_cast<CheckBox*>(tray->GetComponent(twinName)) : nullptr;
    if (twin) {
        twin->SetChecked(true);
        twin->SetEnabled(false);
    }
    checkBox->SetEnabled(false);
    Popup* popup = GetOwnerPopup();
    if (PopupFrame* frame = popup ? popup->GetCurrentFrame() : nullptr) {
        // Neither picture of this difference may be hinted at any more.
        for (const String& zoneName : {name, twinName}) {
            if (PopupActiveZone* zone = frame->FindZone(zoneName)) {
                zone->SetHintable(false);
            }
        }
    }
    // The number comes from a name in the data: one that names no difference of the tray, or one
    // found already, counts nothing.
    if (difference < 1 || static_cast<size_t>(difference) > m_CurrentTrayPosition.size() ||
        m_CurrentTrayPosition[static_cast<size_t>(difference - 1)]) {
        return;
    }
    m_CurrentTrayPosition[static_cast<size_t>(difference - 1)] = true;
    --m_DiffLeft;
    // The tray goes on until only kDifferencesKept are left.
    if (m_DiffLeft != kDifferencesKept) {
        PlaySound(u"Action");
        UpdateCounters();
        return;
    }
    --m_TraysLeft;
    // The counters are refreshed before the next tray resets m_DiffLeft, so the list shows 0
    // differences until the countdown ends and OnUpdate shows the new number.
    UpdateCounters();
    if (m_TraysLeft > 0) {
        // The finished tray is still in m_ChosenTrays, so the draw avoids it. Tray, count and
        // flags change together here, which lets a save made during the countdown resume on the
        // new tray.
        m_CurrentTray = DrawTray();
        m_DiffLeft = static_cast<int32_t>(m_CurrentTrayPosition.size());
        std::fill(m_CurrentTrayPosition.begin(), m_CurrentTrayPosition.end(), false);
        m_ChosenTrays.push_back(m_CurrentTray);
    }
    // Started after the last tray too, because the popup must move on for OnPopupFrame to reach
    // the win.
    m_TrayStep.Begin(kCountdownFrames);
    PlaySound(u"ui_19_goal_completed");
}

void Bakery2::OnUpdate(const WeakHandle& handle)
{
    LocationPanel::OnUpdate(handle);
    if (handle != GetHandle()) {
        return;
    }
    // A countdown lost with a reload runs out at once.
    if (m_TrayStep.Step(GetOwnerPopup())) {
        UpdateCounters();
    }
    if (m_MissCount > 0) {
        // Each update counts as a sixtieth of a second. When the time runs out, the misses
        // gathered so far are forgotten.
        m_MissTimer = std::max(m_MissTimer - 1.0f / 60.0f, 0.0f);
        if (m_MissTimer == 0.0f) {
            m_MissCount = 0;
        }
    }
    // Plays one sound for the misses since the last update, however many there were.
    if (m_WrongClickPending) {
        PlaySound(u"ui_60_wrong_action_puzzles");
        m_WrongClickPending = false;
    }
    // Armed again last, so a release counts as a miss only if an update has passed since the last
    // check box change.
    m_MissArmed = true;
}

void Bakery2::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    LocationPanel::OnMouseUp(handle, button);
    if (!m_MissArmed) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    GetMouseLocalPosition(x, y);
    CheckMiss(x, y);
}

void Bakery2::CheckMiss(float x, float y)
{
    // The distance is taken from the previous click before that position is overwritten. Ignored
    // clicks move it as well, so a series of close clicks never adds up to a new miss.
    const float distance = std::hypot(x - m_LastMissX, y - m_LastMissY);
    m_LastMissX = x;
    m_LastMissY = y;
    // The first miss always counts. After it, a click counts only if it is farther than
    // kMissDistance from the last one and the timer still runs, so repeated clicks on one spot are
    // not punished.
    if (m_MissCount != 0 && !(distance > kMissDistance && m_MissTimer > 0.0f)) {
        return;
    }
    m_MissTimer = kMissSeconds;
    // The miss that reaches kMissesForPenalty starts the count again and brings the penalty
    // instead of the wrong-click sound.
    if (++m_MissCount >= kMissesForPenalty) {
        m_MissCount = 0;
        if (IPuzzleBoard* board = GetPuzzleBoard()) {
            board->ApplyMissClickPenalty();
        }
    } else {
        m_WrongClickPending = true;
    }
}

void Bakery2::OnRemoved(const WeakHandle& handle)
{
    LocationPanel::OnRemoved(handle);
    // The panel took the tray's place as its event handler, so it hands the tray its own removal.
    if (Container* tray = GetTrayContainer(); tray && handle == tray->GetHandle()) {
        tray->OnRemoved(handle);
        // Dropped after the tray has handled its removal, so later clicks find no tray.
        m_TrayContainer = WeakHandle();
    }
}

} // namespace Petalwick
