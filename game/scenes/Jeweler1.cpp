#include "game/scenes/Jeweler1.h"

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Container.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/Game.h"
#include "game/shell/GameSound.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::CheckBox;
using KavellEngine::Container;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Jeweler1, PopupPanel, u"Jeweler1", &RegisterJeweler1Script)

namespace {

const String kLevel(u"m_Level");
const String kCurrentTray(u"m_CurrentTray");
const String kTrayCount(u"m_TrayCount");

// The tray's pieces. A tray made by the frame just entered holds pieces that join it only once
// they are ready, so they are taken from its children rather than from what has joined.
std::vector<CheckBox*> TrayPieces(const Container& tray)
{
    std::vector<CheckBox*> pieces;
    for (KavellEngine::Instance_Base* child : tray.GetChildren()) {
        if (auto* piece = dynamic_cast<CheckBox*>(child)) {
            pieces.push_back(piece);
        }
    }
    return pieces;
}

bool IsChecked(const WeakHandle& handle)
{
    const auto* box = InstanceAs<CheckBox>(handle);
    return box && box->GetChecked();
}

} // namespace

void Jeweler1::ReadMembers(const XmlNode& element)
{
    KavellEngine::ReadIntMember(m_Progress.m_Level, kLevel, Member(element, u"m_Level"));
    KavellEngine::ReadIntMember(m_Progress.m_CurrentTray, kCurrentTray, Member(element, u"m_CurrentTray"));
    KavellEngine::ReadIntMember(m_Progress.m_TrayCount, kTrayCount, Member(element, u"m_TrayCount"));
    // The tray number names the component to bind and the counter shows what is left: a state
    // that names no tray of the puzzle starts again at the first.
    if (!m_Progress.IsValid()) {
        KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame,
                   u"Jeweler1 \"%s\": tray %d of %d is no tray of the puzzle; it starts at the first", m_PanelName,
                   m_Progress.m_CurrentTray, m_Progress.m_TrayCount);
        m_Progress.m_CurrentTray = 1;
        if (m_Progress.m_TrayCount < 1) {
            m_Progress.m_TrayCount = 1;
        }
    }
}

void Jeweler1::WriteMembers(XmlNode& element) const
{
    KavellEngine::WriteIntMember(m_Progress.m_Level, kLevel, &element);
    KavellEngine::WriteIntMember(m_Progress.m_CurrentTray, kCurrentTray, &element);
    KavellEngine::WriteIntMember(m_Progress.m_TrayCount, kTrayCount, &element);
}

void Jeweler1::OnPopupFrame(int32_t index)
{
    m_CurrentFrame = index;
    BindTray();
    m_Ticks.Clear();
    UntickTray();
    RefreshCounter();
    Popup* popup = GetOwnerPopup();
    if (auto* message = popup ? InstanceAs<Container>(popup->FindDescendant(String(u"you_win_message"))) : nullptr) {
        message->SetButtonListener(this);
    }
}

void Jeweler1::BindTray()
{
    m_Tray = WeakHandle();
    m_First = WeakHandle();
    m_Second = WeakHandle();
    Popup* popup = GetOwnerPopup();
    auto* tray = popup ? InstanceAs<Container>(
                             popup->FindDescendant(KavellEngine::Format(u"tray_%d", m_Progress.m_CurrentTray)))
                       : nullptr;
    if (!tray) {
        return;
    }
    m_Tray = tray->GetHandle();
    m_First = tray->FindDescendant(String(kFirstOfPair));
    m_Second = tray->FindDescendant(String(kSecondOfPair));
    for (CheckBox* piece : TrayPieces(*tray)) {
        piece->SetCheckBoxListener(this);
        piece->SetState(0);
    }
    // The hint points at the tray's right pair through zones of the pair's names.
    PopupFrame* frame = popup->GetCurrentFrame();
    for (const WeakHandle& handle : {m_First, m_Second}) {
        if (auto* box = InstanceAs<CheckBox>(handle); frame && box) {
            AddTrayHintZone(*frame, *box);
        }
    }
}

void Jeweler1::UntickTray() const
{
    Container* tray = GetTray();
    if (!tray) {
        return;
    }
    for (CheckBox* piece : TrayPieces(*tray)) {
        piece->SetChecked(false);
    }
}

void Jeweler1::OnCheckBoxChanged(CheckBox* checkBox)
{
    Container* tray = GetTray();
    if (!checkBox || !tray) {
        return;
    }
    if (Game* game = Game::Get(); game && game->GetBoard()) {
        game->GetBoard()->ResetIdleTimer();
    }
    switch (m_Ticks.Change(checkBox->GetChecked(), IsChecked(m_First) && IsChecked(m_Second))) {
    case TrayTicks::Outcome::RightPair: {
        UntickTray();
        PlayGameSound(u"correct_match");
        // The next frame binds its tray as it is entered, so the number moves on first. The
        // frame change may delete this tray with the piece still handling its click, so it waits
        // for the panel's next step.
        ++m_Progress.m_CurrentTray;
        m_TrayStep.Begin(0);
        RefreshCounter();
        break;
    }
    case TrayTicks::Outcome::WrongPair:
        UntickTray();
        PlayGameSound(u"wrong_match");
        break;
    case TrayTicks::Outcome::OneTicked:
        PlayGameSound(u"jewl_on_click");
        break;
    case TrayTicks::Outcome::Unticked:
        break;
    }
}

void Jeweler1::OnUpdate(const WeakHandle& handle)
{
    LocationPanel::OnUpdate(handle);
    if (handle == GetHandle()) {
        m_TrayStep.Step(GetOwnerPopup());
    }
}

void Jeweler1::OnButtonClicked(KavellEngine::Button* button)
{
    Popup* popup = GetOwnerPopup();
    if (!button || !popup) {
        return;
    }
    Puzzle* puzzle = popup->GetPuzzle();
    IPuzzleBoard* board = popup->GetBoard();
    popup->Close();
    AdvanceScenePopup(puzzle, u"Trays_spopup");
    if (board) {
        board->WinScene();
    }
}

void Jeweler1::RefreshCounter() const
{
    SetCounterText(ChildAs<Instance_Movie>(GetListMovie(), u"matches"), m_Progress.TraysLeft());
}

Container* Jeweler1::GetTray() const
{
    return InstanceAs<Container>(m_Tray);
}

} // namespace Petalwick
