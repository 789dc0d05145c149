/*
 * Runs a popup from its first placing through opening and closing, with timeline frames as its
 * states. Opening, a running animation and a timeline stop all change frames through GotoFrame,
 * which queues nested requests and passes them one by one to EnterFrame, where the index, the
 * timeline and m_CurrentFrame move together. Puzzle, board and panel may be null, and the steps
 * that concern them are then skipped. The wish to animate is stored apart from the timeline's
 * playing state, so that ResumeAnimation can repeat it.
 */
#include "game/scenes/Popup.h"

#include <cmath>
#include <deque>

#include "engine/core/Logger.h"
#include "engine/render/Audio.h"
#include "engine/scene/Button.h"
#include "engine/scene/UserInterface.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/PopupCondition.h"
#include "game/scenes/PopupFrame.h"
#include "game/scenes/PopupPanel.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/bindings/PopupBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Popup, KavellEngine::Panel, u"Popup", &RegisterPopupScript)

namespace {

const String kBorderName(u"frame");
const String kCross(u"cross");

void PlayPopupSound(const char16_t* name)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(name), false);
    }
}

void DisplaySize(float& width, float& height)
{
    // These sizes stand in while there is no user interface to ask.
    width = 1024.0f;
    height = 768.0f;
    if (const KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get()) {
        width = static_cast<float>(ui->GetScreenWidth());
        height = static_cast<float>(ui->GetScreenHeight());
    }
}

} // namespace

Popup::Popup() = default;

// Defined here, where PopupFrame is a complete type, because destroying the frames' unique_ptrs
// needs its destructor.
Popup::~Popup() = default;

void Popup::Init(const String& name)
{
    Panel::Init(name);
    SetEventHandler(this);
}

void Popup::MoveToFloor(float x, float y)
{
    MoveTo(std::floor(x), std::floor(y));
}

void Popup::CenterWithSize(float x, float y, float w, float h)
{
    float width = 0.0f;
    float height = 0.0f;
    DisplaySize(width, height);
    // The popup is centred in the area right of x and below y. With a display 1024 wide, x 222 and
    // w 400, the left edge is 222 + 401 - 200 = 423.
    MoveToFloor(x + (width - x) * 0.5f - w * 0.5f, y + (height - y) * 0.5f - h * 0.5f);
}

void Popup::Center(float x, float y)
{
    CenterWithSize(x, y, GetWidth(), GetHeight());
}

void Popup::Place()
{
    // A position counts only when both coordinates are set. Otherwise the popup is centred, by the
    // size from its settings if both parts are set, else by its actual size.
    if (IsSetValue(m_X) && IsSetValue(m_Y)) {
        MoveToFloor(m_X, m_Y);
    } else if (!IsSetValue(m_Width) || !IsSetValue(m_Height)) {
        Center(kCentreLeft, 0.0f);
    } else {
        CenterWithSize(kCentreLeft, 0.0f, m_Width, m_Height);
    }
}

KavellEngine::Panel* Popup::FindBorder() const
{
    if (auto* border = dynamic_cast<KavellEngine::Panel*>(GetComponent(kBorderName))) {
        return border;
    }
    return InstanceAs<KavellEngine::Panel>(FindDescendant(kBorderName));
}

void Popup::OnReady(const WeakHandle& handle)
{
    Panel::OnReady(handle);
    if (handle != GetHandle()) {
        return;
    }
    Place();
    Close();
    m_Ready = true;
}

void Popup::Initialize()
{
    // An existing border component is kept where it is; only one made here gets the border
    // position.
    if (!dynamic_cast<KavellEngine::Panel*>(GetComponent(kBorderName))) {
        const String definition = m_BorderDefinition.IsEmpty() ? String(kDefaultBorder) : m_BorderDefinition;
        if (auto* border = InstanceAs<KavellEngine::Panel>(
                CreateChild(definition, kBorderName, KavellEngine::Panel::StaticClass()))) {
            border->MoveTo(m_BorderX, m_BorderY);
        }
    }
    Place();
    GotoFrame(m_FrameIndex);
    MoveToFront();
    Close();
}

void Popup::Open()
{
    m_Armed = true;
    m_Pressed = false;
    // The frame is entered before the popup becomes visible, so its state is in place when it
    // appears.
    GotoFrame(m_FrameIndex);
    SetVisible(true);
    SetInputEnabled(true);
    // The popup comes to the front before the board and the puzzle raise their panels; the other
    // way round it could cover them.
    MoveToFront();
    if (m_Board) {
        m_Board->RaisePanel();
        m_Board->ArmMissCounting();
    }
    if (m_Puzzle) {
        m_Puzzle->RaiseScenePopupPanel();
    }
    ShowOwnPanel(String(u"OnPopupActivate"));
    // The border's handle is kept between openings and looked up again only when it is no longer
    // valid.
    if (!m_Border.IsValid()) {
        if (KavellEngine::Panel* border = FindBorder()) {
            m_Border = border->GetHandle();
        }
    }
    if (auto* border = InstanceAs<KavellEngine::Panel>(m_Border)) {
        // The border must not keep the mouse from the popup it surrounds; as its button listener,
        // the popup hears of the cross.
        border->SetModal(false);
        border->SetEatingMouse(false);
        border->SetButtonListener(this);
    }
    if (m_CurrentFrame) {
        m_CurrentFrame->Activate();
    }
    SendMessage(String(u"OnActivate"));
    m_Open = true;
    PlayPopupSound(u"Popup_open");
}

// Also runs on a popup that was never opened, as OnReady and Initialize do to start it hidden.
void Popup::Close()
{
    m_Armed = true;
    SetVisible(false);
    SetInputEnabled(false);
    HideOwnPanel();
    // Another popup closing must not forget the one that is open.
    if (m_Puzzle && m_Puzzle->GetCurrentPopup() == this) {
        m_Puzzle->SetCurrentPopup(nullptr);
    }
    m_Open = false;
}

void Popup::OnButtonClicked(KavellEngine::Button* button)
{
    if (!button || button->GetName() != kCross) {
        return;
    }
    if (m_Armed) {
        PlayPopupSound(u"Popup_close");
    }
    Close();
    if (m_Puzzle) {
        m_Puzzle->RaiseScenePopupPanel();
    }
    if (m_Board) {
        m_Board->UpdatePanelHelpButtons();
    }
}

void Popup::GotoFrame(int32_t index)
{
    // A call made while a frame is being entered is only noted; the loop of the outer call picks
    // it up, so one frame is fully entered before the next begins.
    if (m_InFrameChange) {
        m_AskedFrames.push_back(index);
        return;
    }
    m_InFrameChange = true;
    // If frame 2 asks for 5 and 6, and 5 asks for 9, the order of entry is 2, 5, 9, 6.
    std::deque<int32_t> pending{index};
    int changes = 0;
    while (!pending.empty()) {
        // The first requested frame counts too, so at most 64 are taken up and the rest of the
        // queue is dropped.
        if (++changes > kMaxFrameChanges) {
            KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame,
                       u"Popup \"%s\": its frames' actions change frames in a cycle; stopped after %d changes", m_Id,
                       kMaxFrameChanges);
            break;
        }
        const int32_t next = pending.front();
        pending.pop_front();
        EnterFrame(next);
        // What the entered frame asked for comes before what was asked for earlier, in the
        // order in which nested changes would have run.
        pending.insert(pending.begin(), m_AskedFrames.begin(), m_AskedFrames.end());
        m_AskedFrames.clear();
    }
    m_AskedFrames.clear();
    m_InFrameChange = false;
}

void Popup::EnterFrame(int32_t index)
{
    // An index outside the list changes nothing, so GotoNextFrame on the last frame stays there.
    if (index < 0 || static_cast<size_t>(index) >= m_Frames.size()) {
        return;
    }
    PopupFrame* frame = m_Frames[static_cast<size_t>(index)].get();
    // Entering the current frame again runs Enter without a Leave before it.
    if (m_CurrentFrame && m_CurrentFrame->GetNumber() != frame->GetNumber()) {
        m_CurrentFrame->Leave();
    }
    // Index, timeline and current frame are set before Enter, so that the frame's actions see the
    // new state: GotoNextFrame asked for by frame 2 means 3. With the index already moved, a
    // change notice for this frame finds nothing beyond it in OnFrameChanged.
    m_FrameIndex = index;
    SetFrame(static_cast<uint32_t>(index));
    m_CurrentFrame = frame;
    frame->Enter();
    if (KavellEngine::Panel* border = FindBorder()) {
        border->MoveToFront();
    }
    PopupPanel* panel = GetPanel();
    // A lent panel is not told, since only its owner notifies it.
    if (panel && m_OwnsPanel && frame->SendsChangeFrame()) {
        panel->OnPopupFrame(index);
    }
}

void Popup::StartAnimation(bool backwards, float speed)
{
    // The request is stored along with speed and direction, so that ResumeAnimation can start the
    // same run again. StopAnimation withdraws it, after which resuming does nothing.
    m_AnimationRequested = true;
    m_AnimationSpeed = speed;
    m_Backwards = backwards;
    SetFrameMultiplier(speed);
    SetReverse(backwards);
    SetPlaying(true);
}

void Popup::ResumeAnimation()
{
    if (m_AnimationRequested) {
        StartAnimation(m_Backwards, m_AnimationSpeed);
    }
}

void Popup::StopAnimation()
{
    SetPlaying(false);
    m_AnimationSpeed = 0.0f;
    m_AnimationRequested = false;
}

void Popup::OnFrameChanged(const WeakHandle& handle)
{
    if (handle != GetHandle() || !m_Armed || !m_AnimationRequested || !GetPlaying()) {
        return;
    }
    const auto frame = static_cast<int64_t>(GetFrame());
    // Only a frame further along in the playing direction is entered. Playing forwards from index
    // 2, frame 3 counts, while 2 itself or a jump back to 0 does not.
    const bool beyond = m_Backwards ? frame < m_FrameIndex : frame > m_FrameIndex;
    if (beyond && frame < static_cast<int64_t>(GetNumFrames())) {
        GotoFrame(static_cast<int32_t>(frame));
    }
}

void Popup::OnTimelineStop(const WeakHandle& handle)
{
    if (handle == GetHandle()) {
        // The frame where the timeline stopped is entered even if it is the current one, so its
        // Enter can run again.
        GotoFrame(static_cast<int32_t>(GetFrame()));
    }
}

void Popup::OnUpdate(const WeakHandle& handle)
{
    // Frames are updated only while the board is playing or a hint is flying.
    if (handle == GetHandle() && m_Board && m_Board->IsPlayingOrFlyingHint() && m_CurrentFrame) {
        m_CurrentFrame->Update();
    }
}

void Popup::Glint()
{
    if (m_Disabled || !m_CurrentFrame) {
        return;
    }
    for (const std::unique_ptr<PopupActiveZone>& zone : m_CurrentFrame->GetZones()) {
        if (!zone->IsDisabled() && zone->IsGlowable()) {
            zone->Glint();
        }
    }
}

void Popup::CheckCompletion(bool withBoardCheck)
{
    if (PopupPanel* panel = GetPanel()) {
        // The panel checks first, so that whatever it completes is already in place when the board
        // looks for a win. A lent panel is asked too.
        panel->CheckCompletion(*this);
    }
    if (withBoardCheck && m_Board) {
        m_Board->CheckWin();
    }
}

void Popup::TestWinConditions()
{
    if (m_CurrentFrame) {
        m_CurrentFrame->TestWinConditions();
    }
}

void Popup::TestEventConditions()
{
    if (m_CurrentFrame) {
        m_CurrentFrame->TestEventConditions();
    }
}

PopupCondition* Popup::FindCondition(const String& id) const
{
    // Frames are searched in order, so of two conditions with the same id the one in the earlier
    // frame is found.
    for (const std::unique_ptr<PopupFrame>& frame : m_Frames) {
        if (PopupCondition* condition = frame->FindCondition(id)) {
            return condition;
        }
    }
    return nullptr;
}

bool Popup::MayPause() const
{
    return m_Id != u"perfectmatch_popup" && m_Id != u"twentyone_popup";
}

void Popup::LeaveFrame()
{
    if (m_CurrentFrame) {
        // m_CurrentFrame stays set, so a later change to a frame with another number calls Leave
        // on this one again.
        m_CurrentFrame->Leave();
    }
    HideChildEffects(String(u"found2"));
}

} // namespace Petalwick
