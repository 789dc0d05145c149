/*
 * Runs the credits as a small state machine. OnReady collects the pages and starts the first wait,
 * then each update of the dialog's own movie moves the current phase one step on. The counter
 * times the waits, while a fade keeps its progress in the page's own opacity.
 */
#include "game/shell/CreditsDialog.h"

#include <string>

#include "engine/scene/Instance_Base.h"
#include "game/shell/DialogSupport.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(CreditsDialog, KavellEngine::Screen, u"CreditsDialog", &RegisterCreditsDialogScript)

namespace {

constexpr int32_t kLeftButton = 0;
// Fifty steps of 0.02 fall just short of 1 in float arithmetic; a fade counts as done this close
// to its end, so that it takes the steps it is meant to.
constexpr float kOpacityTolerance = 1.0e-4f;

} // namespace

void CreditsDialog::Init(const String& name)
{
    Screen::Init(name);
    m_Pages.clear();
    m_CurrentPage = kNoPage;
    m_Phase = kIdle;
    m_Counter = -1;
}

void CreditsDialog::OnReady(const WeakHandle& handle)
{
    // The origin takes effect when the screen opens, so it is set before the base call; MoveTo
    // then replaces only the vertical place.
    SetDialogCentringOrigin(*this);
    Screen::OnReady(handle);
    MoveTo(static_cast<int32_t>(GetX()), kTop);
    // Calls for other handles end here, so the page list is built only for the dialog itself.
    if (handle != GetHandle()) {
        return;
    }
    m_Pages.clear();
    for (int32_t number = 0;; ++number) {
        const WeakHandle page = FindChildByPath(String(u"credits") + String::FromAscii(std::to_string(number)));
        if (!page.IsValid()) {
            break;
        }
        page.GetAs<Instance_Base>()->SetOpacity(0.0f);
        m_Pages.push_back(page);
    }
    // Without pages there is nothing to show: the dialog stays idle.
    if (m_Pages.empty()) {
        return;
    }
    m_CurrentPage = 0;
    m_Phase = kFirstWait;
    m_Counter = kFirstWaitSteps;
}

Instance_Base* CreditsDialog::CurrentPage() const
{
    if (m_CurrentPage < 0 || static_cast<size_t>(m_CurrentPage) >= m_Pages.size()) {
        return nullptr;
    }
    return m_Pages[static_cast<size_t>(m_CurrentPage)].GetAs<Instance_Base>();
}

void CreditsDialog::OnUpdate(const WeakHandle& handle)
{
    Screen::OnUpdate(handle);
    if (handle == GetHandle() && m_CurrentPage != kNoPage) {
        StepShow();
    }
}

void CreditsDialog::StepShow()
{
    Instance_Base* page = CurrentPage();
    switch (m_Phase) {
    case kFirstWait:
    case kHolding:
        // The phase changes when the counter passes below 0, so a count of 120 lasts 121 steps.
        if (--m_Counter < 0) {
            m_Phase = m_Phase == kFirstWait ? kFadingIn : kFadingOut;
        }
        break;
    case kFadingIn: {
        // A page that has gone counts as fully shown, so its fade ends at once and the show goes
        // on.
        const float opacity = (page ? page->GetOpacity() : 1.0f) + kFadeInStep;
        if (opacity >= 1.0f - kOpacityTolerance) {
            if (page) {
                page->SetOpacity(1.0f);
            }
            m_Phase = kHolding;
            m_Counter = kHoldSteps;
        } else if (page) {
            page->SetOpacity(opacity);
        }
        break;
    }
    case kFadingOut: {
        // From 1 down in steps of 0.015 the fade takes 67 steps: 66 still leave 0.01.
        const float opacity = (page ? page->GetOpacity() : 0.0f) - kFadeOutStep;
        if (opacity <= kOpacityTolerance) {
            if (page) {
                page->SetOpacity(0.0f);
            }
            m_Phase = kFadingIn;
            // The last page wraps round to the first: of three pages, 2 is followed by 0.
            m_CurrentPage = (m_CurrentPage + 1) % static_cast<int32_t>(m_Pages.size());
        } else if (page) {
            page->SetOpacity(opacity);
        }
        break;
    }
    default:
        break;
    }
}

void CreditsDialog::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    Screen::OnMouseUp(handle, button);
    if (button == kLeftButton && m_Phase == kHolding) {
        // The next step takes the counter to -1 and starts the fade out.
        m_Counter = 0;
    }
}

} // namespace Petalwick
