/*
 * Drives a lock whose keyboard buttons turn numbered wheels. A click's name picks the wheel, its
 * value changes at once in m_Wheels, and its movie then plays the turn. When wheels are watched,
 * the end of a turn is passed to OnWheelStopped, where a derived close-up can react. The keyboard
 * must be found first, because the wheel lookups go through it.
 */
#include "game/scenes/CombinationCloseUp.h"

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/scene/Button.h"
#include "engine/scene/Container.h"
#include "game/scenes/CloseUpAction.h"
#include "game/scenes/CloseUpNames.h"
#include "game/scenes/Popup.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

// The wheels run from the settings' lowest digit up to 9.
CombinationCloseUp::CombinationCloseUp(const Settings& settings, std::vector<int32_t> combination)
    : m_Settings(settings), m_Combination(std::move(combination)), m_Wheels(settings.m_Wheels, settings.m_Low, 9)
{
}

void CombinationCloseUp::Init(const String& name)
{
    Panel::Init(name);
    if (auto* movie = InstanceAs<KavellEngine::Instance_Movie>(GetHandle())) {
        movie->SetEventHandler(this);
    }
}

void CombinationCloseUp::OnReady(const WeakHandle& handle)
{
    Panel::OnReady(handle);
    // Ready notices for other handles stop here, so they do not reset the wheels.
    if (handle != GetHandle()) {
        return;
    }
    m_Keyboard = FindDescendant(String(m_Settings.m_Keyboard));
    if (KavellEngine::Container* keyboard = GetKeyboard()) {
        keyboard->SetButtonListener(this);
        keyboard->SetModal(false);
    }
    // A derived class must set the flag before this point, or the wheels' stops are not reported
    // here.
    if (m_WatchesWheels) {
        for (int32_t wheel = 1; wheel <= m_Wheels.GetCount(); ++wheel) {
            if (KavellEngine::Instance_Movie* movie = FindWheel(wheel)) {
                movie->SetEventHandler(this);
            }
        }
    }
    // Puts the values at 1 without touching the movies' frames.
    m_Wheels.SetAll(1);
}

void CombinationCloseUp::OnButtonClicked(KavellEngine::Button* button)
{
    if (!button) {
        return;
    }
    const String& name = button->GetName();
    const std::u16string_view prefix = m_Settings.m_ButtonPrefix;
    if (!prefix.empty() && !KavellEngine::StartsWith(name.View(), prefix)) {
        return;
    }
    int32_t wheel = 0;
    // The name needs three parts ending in an existing wheel's number: with three wheels, "_4" at
    // the end is ignored.
    if (!ParseIndexedName(name, 3, 1, m_Wheels.GetCount(), wheel)) {
        return;
    }
    KavellEngine::Instance_Movie* movie = FindWheel(wheel);
    // A click while the wheel still turns is lost, so a value changes once per finished turn.
    if (!movie || movie->GetPlaying()) {
        return;
    }
    // The value is already the new one while the movie is still turning, so code that waits for
    // the visible turn should use OnWheelStopped.
    m_Wheels.Turn(wheel);
    const uint32_t frames = movie->GetNumFrames();
    // Steps one frame on before playing, wrapping at the end: of ten frames, 9 leads to 0. A movie
    // reporting no frames gets 0 instead of a division by zero.
    movie->SetFrame(frames > 0 ? (movie->GetFrame() + 1) % frames : 0);
    movie->SetFrameMultiplier(m_Settings.m_TurnSpeed);
    movie->SetPlaying(true);
    // The action is counted for the idle hints just for locks that have a turn sound.
    if (m_Settings.m_TurnSound) {
        PlayGameSound(m_Settings.m_TurnSound);
        NotifyCloseUpAction();
    }
}

void CombinationCloseUp::OnTimelineStop(const WeakHandle& handle)
{
    // The close-up is its own event handler too, so its own timeline's stop has to be told apart
    // from a wheel's.
    if (!m_WatchesWheels || handle == GetHandle()) {
        return;
    }
    if (auto* movie = InstanceAs<KavellEngine::Instance_Movie>(handle)) {
        OnWheelStopped(movie->GetName());
    }
}

KavellEngine::Container* CombinationCloseUp::GetKeyboard() const
{
    return InstanceAs<KavellEngine::Container>(m_Keyboard);
}

KavellEngine::Instance_Movie* CombinationCloseUp::FindWheel(int32_t wheel) const
{
    // Gives null when the keyboard is gone or holds no such wheel.
    KavellEngine::Container* keyboard = GetKeyboard();
    return keyboard ? InstanceAs<KavellEngine::Instance_Movie>(
                          keyboard->FindDescendant(KavellEngine::Format(u"number_%d", wheel)))
                    : nullptr;
}

Popup* CombinationCloseUp::GetPopup() const
{
    return KavellEngine::ReflectedCast<Popup>(GetParent());
}

} // namespace Petalwick
