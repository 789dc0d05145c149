/*
 * Drives a phone on which two codes are typed in turn. OnPopupFrame must run first, as it finds
 * the keypad, screen and labels and makes this panel the keypad's listener. Each click then passes
 * through OnButtonClicked into m_Code, which judges the digits and moves the stage on, while the
 * display follows. Reaching the last stage does not win by itself: a later "c" or another call of
 * CheckCompletion does. Only the stage and m_WasWin are saved.
 */
#include "game/scenes/YourRoom2.h"

#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Button.h"
#include "engine/scene/Container.h"
#include "game/scenes/CloseUpAction.h"
#include "game/scenes/CloseUpNames.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/Popup.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::XmlNode;

KAVELL_IMPLEMENT_INSTANCE_CLASS(YourRoom2, PopupPanel, u"YourRoom2", &RegisterYourRoom2Script)

namespace {

const String kStage(u"m_Stage");
const String kWasWin(u"m_WasWin");

} // namespace

void YourRoom2::Reset()
{
    m_Code.SetStage(0);
    m_WasWin = false;
}

void YourRoom2::ReadMembers(const XmlNode& element)
{
    int32_t stage = 0;
    KavellEngine::ReadIntMember(stage, kStage, Member(element, u"m_Stage"));
    KavellEngine::ReadBoolMember(m_WasWin, kWasWin, Member(element, u"m_WasWin"));
    // A refused stage resets everything, so a win read from the same save is dropped along with
    // it.
    if (!m_Code.SetStage(stage)) {
        KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame,
                   u"YourRoom2 \"%s\": a saved stage %d is none of the phone's; it starts afresh", m_PanelName, stage);
        Reset();
    }
}

void YourRoom2::WriteMembers(XmlNode& element) const
{
    // The digits typed so far are not written, so a save made halfway through a code keeps just
    // the stage.
    KavellEngine::WriteIntMember(m_Code.GetStage(), kStage, &element);
    KavellEngine::WriteBoolMember(kWasWin, m_WasWin, &element);
}

void YourRoom2::OnPanelReady()
{
    m_Code.Clear();
}

void YourRoom2::CheckCompletion(Popup& popup)
{
    IPuzzleBoard* board = popup.GetBoard();
    if (!board || !board->IsSceneSetUp() || m_WasWin || m_Code.GetStage() < TwoStageCode::kDone) {
        return;
    }
    // The keys are disabled only if the keypad still resolves; the win below goes ahead either
    // way.
    if (auto* keyboard = InstanceAs<KavellEngine::Container>(m_Keyboard)) {
        std::vector<KavellEngine::Button*> keys;
        KavellEngine::CollectButtons(keys, *keyboard);
        for (KavellEngine::Button* key : keys) {
            key->SetEnabled(false);
        }
    }
    // Set before WinScene, so a completion check made during it cannot win the scene twice.
    m_WasWin = true;
    board->WinScene();
}

void YourRoom2::OnPopupFrame(int32_t index)
{
    // After a win the new frame's keypad gets no listener and the handles keep their old values.
    if (m_WasWin) {
        return;
    }
    m_CurrentFrame = index;
    Popup* popup = GetOwnerPopup();
    auto* logic = popup ? InstanceAs<Instance_Movie>(popup->FindDescendant(String(u"logic"))) : nullptr;
    if (!logic) {
        return;
    }
    auto* keyboard = InstanceAs<KavellEngine::Container>(logic->FindDescendant(String(u"keyboard")));
    // A frame without a keypad clears the handle, so CheckCompletion does not reach for one from
    // an earlier frame.
    m_Keyboard = keyboard ? keyboard->GetHandle() : KavellEngine::WeakHandle();
    if (keyboard) {
        keyboard->SetButtonListener(this);
    }
    m_Screen = logic->FindDescendant(String(u"screen"));
    Instance_Movie* screen = GetScreen();
    m_Labels = screen ? screen->FindDescendant(String(u"labels")) : KavellEngine::WeakHandle();
    ShowStage();
}

void YourRoom2::OnButtonClicked(KavellEngine::Button* button)
{
    if (m_WasWin || !button) {
        return;
    }
    // The click sounds before the name is parsed, so a button that is no key is heard too but
    // changes nothing.
    PlayGameSound(u"phone_button_on_click");
    String name;
    if (!ParseKeyName(button->GetName(), name)) {
        return;
    }
    NotifyCloseUpAction();
    const std::u16string_view key = name.View();
    if (key == u"c") {
        Popup* popup = GetOwnerPopup();
        // With both codes entered, "c" asks for the win instead of clearing. Without a popup it
        // falls back to clearing.
        if (m_Code.GetStage() >= TwoStageCode::kDone && popup) {
            CheckCompletion(*popup);
        } else {
            m_Code.Clear();
            ClearDisplay();
        }
        return;
    }
    int32_t digit = 0;
    if (!ParseDigit(key, digit)) {
        return;
    }
    // Place and stage are read before Type, which can change both. With two digits already typed,
    // the new one belongs to place 3 and shows on "numbers_3".
    const int32_t place = m_Code.GetEntry().GetTyped() + 1;
    const int32_t stage = m_Code.GetStage();
    const bool moved = m_Code.Type(digit);
    if (!m_Code.TypeAccepted()) {
        return;
    }
    Instance_Movie* screen = GetScreen();
    if (auto* shown = screen ? InstanceAs<Instance_Movie>(screen->FindDescendant(KavellEngine::Format(u"numbers_%d", place)))
                             : nullptr) {
        // Frame 0 is what ClearDisplay shows, so digits start one later: 0 is on frame 1 and 7 on
        // frame 8.
        shown->SetFrame(static_cast<uint32_t>(digit + 1));
    }
    if (!moved) {
        return;
    }
    // This is the stage before the digit was typed, so the sound marks the end of the second code,
    // not the first.
    if (stage == 1) {
        PlayGameSound(u"player_entered_correct_code");
    }
    ShowStage();
    ClearDisplay();
}

void YourRoom2::ClearDisplay()
{
    Instance_Movie* screen = GetScreen();
    // The bound is the second code's length, so the places of the shorter first code are cleared
    // as well.
    for (int32_t place = 1; screen && place <= TwoStageCode::kSecondLength; ++place) {
        if (auto* shown = InstanceAs<Instance_Movie>(screen->FindDescendant(KavellEngine::Format(u"numbers_%d", place)))) {
            shown->SetFrame(0);
        }
    }
}

void YourRoom2::ShowStage() const
{
    if (auto* labels = InstanceAs<Instance_Movie>(m_Labels)) {
        // The stage number is itself the frame of the labels, so their frames must follow the
        // order of the stages.
        labels->SetFrame(static_cast<uint32_t>(m_Code.GetStage()));
    }
}

Instance_Movie* YourRoom2::GetScreen() const
{
    return InstanceAs<Instance_Movie>(m_Screen);
}

} // namespace Petalwick
