/*
 * Lets a click beside the button answer a message screen that has exactly one button. Update
 * counts down a delay after opening, OnMouseDown notes a press, and OnMouseUp clicks the button
 * once both conditions hold. Init puts all of this back, so a screen initialised again waits anew.
 */
#include "game/shell/Letter.h"

#include <vector>

#include "engine/scene/Button.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Letter, KavellEngine::Screen, u"Letter", &RegisterLetterScript)

namespace {

constexpr int32_t kLeftButton = 0;
// "click_to_continue" pulses slowly.
constexpr float kContinueMarkSpeed = 0.2f;

} // namespace

void Letter::Init(const String& name)
{
    Screen::Init(name);
    m_Owner = nullptr;
    m_ContinueMark = WeakHandle();
    m_Countdown = kStepsBeforeReady;
    m_Ready = false;
    m_Pressed = false;
}

void Letter::SetListener(KavellEngine::ButtonListener* owner)
{
    m_Owner = owner;
    SetButtonListener(owner);
}

// The countdown is the last part of the condition, so it moves only while the delay is over and
// the letter is not ready. From 160 it passes below 0 on the 161st such step.
void Letter::Update()
{
    Screen::Update();
    // The wait starts once the screen's opening delay is over.
    if (GetOpenDelay() == -1 && !m_Ready && --m_Countdown < 0) {
        m_Ready = true;
    }
}

void Letter::OnReady(const WeakHandle& handle)
{
    const auto* instance = handle.GetAs<KavellEngine::Instance_Base>();
    if (instance && instance->GetName() == GetScreenName()) {
        if (auto* mark = ChildAs<KavellEngine::Instance_Movie>(this, u"click_to_continue")) {
            m_ContinueMark = mark->GetHandle();
            mark->SetFrameMultiplier(kContinueMarkSpeed);
            mark->SetPlaying(true);
        }
    }
    Screen::OnReady(handle);
}

void Letter::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Screen::OnMouseDown(handle, button);
    // Noted so that a release whose press came before this letter does not answer it. The flag
    // stays set until Init.
    m_Pressed = true;
}

void Letter::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    Screen::OnMouseUp(handle, button);
    if (!m_Ready || !m_Pressed) {
        return;
    }
    // A letter of several buttons is answered only through them.
    std::vector<KavellEngine::Button*> buttons;
    KavellEngine::CollectButtons(buttons, *this);
    // With the pointer over the button the click is left to the button itself, which would
    // otherwise be clicked twice.
    if (buttons.size() == 1 && !IsPointerOver(*buttons.front())) {
        buttons.front()->Click(kLeftButton);
    }
}

} // namespace Petalwick
