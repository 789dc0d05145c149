/*
 * Turns clicks on the keypad's buttons into digits for m_Dialer and acts on the result it returns.
 * The popup is found as the parent and the puzzle through the popup; when either is null, the
 * steps that need it are skipped while dialling still goes on. The number display stays hidden
 * until a digit is dialled.
 */
#include "game/scenes/PhoneKeys.h"

#include "engine/core/StringUtil.h"
#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Button.h"
#include "game/scenes/CloseUpAction.h"
#include "game/scenes/CloseUpNames.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/scenes/bindings/CloseUpBindings.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(PhoneKeys, KavellEngine::Panel, u"PhoneKeys", &RegisterPhoneKeysScript)

namespace {

KavellEngine::BitmapNumber* FindNumber(Popup* popup)
{
    return popup ? InstanceAs<KavellEngine::BitmapNumber>(popup->FindDescendant(String(u"Number"))) : nullptr;
}

} // namespace

void PhoneKeys::Init(const String& name)
{
    Panel::Init(name);
    if (auto* movie = InstanceAs<KavellEngine::Instance_Movie>(GetHandle())) {
        movie->SetEventHandler(this);
    }
}

void PhoneKeys::OnReady(const WeakHandle& handle)
{
    Panel::OnReady(handle);
    if (handle == GetHandle()) {
        ShowNumber(false);
    }
}

void PhoneKeys::OnButtonClicked(KavellEngine::Button* button)
{
    PlayGameSound(u"phone_kb_keys_on_click");
    // The key sound has already played, so a button with another name is heard but changes
    // nothing.
    if (!button || !KavellEngine::StartsWith(button->GetName().View(), u"key")) {
        return;
    }
    NotifyCloseUpAction();
    const std::u16string_view name = button->GetName().View();
    if (name == u"key_sharp" || name == u"key_asterisk") {
        // Clear empties only the dialled digits, not the shown ones, so the display has to be
        // hidden as well.
        m_Dialer.Clear();
        ShowNumber(false);
        return;
    }
    int32_t digit = 0;
    // The part after "key" must parse as a digit: "key7" gives "7".
    if (!ParseDigit(name.substr(3), digit)) {
        return;
    }
    const PhoneDialer::Result result = m_Dialer.Dial(digit);
    if (KavellEngine::BitmapNumber* number = FindNumber(GetPopup())) {
        // The display takes GetShown, because Dial empties the dialled digits once a number is
        // complete. After the seventh key of the first number they are gone, while the shown text
        // still has all seven.
        number->SetDigits(String(m_Dialer.GetShown()));
    }
    ShowNumber(true);
    Puzzle* puzzle = GetPopup() ? GetPopup()->GetPuzzle() : nullptr;
    if (result == PhoneDialer::Result::FirstNumber) {
        if (ScenePopup* screen = puzzle ? puzzle->FindScenePopup(String(u"Screen_spopup")) : nullptr) {
            // A fixed frame makes dialling this number again harmless to the screen, whereas the
            // way out below moves on by one frame each time.
            screen->GotoFrame(1);
        }
        PlayGameSound(u"monitor_turns_on");
    } else if (result == PhoneDialer::Result::SecondNumber) {
        if (ScenePopup* wayOut = puzzle ? puzzle->FindScenePopup(String(u"escape_out_spopup")) : nullptr) {
            wayOut->GotoNextFrame();
        }
    }
}

Popup* PhoneKeys::GetPopup() const
{
    return KavellEngine::ReflectedCast<Popup>(GetParent());
}

void PhoneKeys::ShowNumber(bool visible)
{
    if (KavellEngine::BitmapNumber* number = FindNumber(GetPopup())) {
        number->SetVisible(visible);
    }
}

} // namespace Petalwick
