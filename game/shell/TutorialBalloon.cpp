#include "game/shell/TutorialBalloon.h"

#include <vector>

#include "engine/core/Logger.h"
#include "engine/scene/Button.h"
#include "engine/scene/CheckBox.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/bindings/ShellBindings.h"

namespace KavellEngine {

using Petalwick::ChildAs;
using Petalwick::InstanceAs;

KAVELL_IMPLEMENT_INSTANCE_CLASS(TutorialBalloon, Screen, u"TutorialBalloon", &Petalwick::RegisterTutorialBalloonScript)

namespace {

constexpr int32_t kLeftButton = 0;
// The backdrop that only stops the clicks: a balloon leaves the scene in view.
constexpr int32_t kBlankBackground = 1;

} // namespace

void TutorialBalloon::Init(const String& name)
{
    Screen::Init(name);
    SetBackgroundStyle(kBlankBackground);
    m_Countdown = kStepsBeforeClose;
    m_MayClose = false;
    m_Pressed = false;
    m_DoNotShow = WeakHandle();
    m_CheckBox = WeakHandle();
}

void TutorialBalloon::Update()
{
    Screen::Update();
    // The wait begins once the opening delay is over.
    if (GetOpenDelay() == -1 && !m_MayClose && --m_Countdown < 0) {
        m_MayClose = true;
    }
}

void TutorialBalloon::OnShow()
{
    auto* doNotShow = ChildAs<Container>(this, u"do_not_show");
    if (!doNotShow) {
        return;
    }
    m_DoNotShow = doNotShow->GetHandle();
    // The box's own children take the pointer.
    doNotShow->SetModal(false);
    auto* box = ChildAs<CheckBox>(doNotShow, u"cb");
    const Petalwick::ProfileInfo* info = Petalwick::GetCurrentProfileInfo();
    if (!box || !info) {
        return;
    }
    m_CheckBox = box->GetHandle();
    box->SetChecked(!info->m_TutorialBalloonsEnable);
    box->SetCheckBoxListener(this);
    // A click on the box is not also a click on the balloon.
    box->SetEatingMouse(true);
}

void TutorialBalloon::OnCheckBoxChanged(CheckBox* checkBox)
{
    Petalwick::ProfileInfo* info = Petalwick::GetCurrentProfileInfo();
    if (checkBox && info) {
        info->m_TutorialBalloonsEnable = !checkBox->GetChecked();
    }
}

void TutorialBalloon::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Screen::OnMouseDown(handle, button);
    m_Pressed = true;
}

void TutorialBalloon::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    Screen::OnMouseUp(handle, button);
    if (!m_MayClose || !m_Pressed) {
        return;
    }
    // A release over one of the balloon's buttons is that button's own click.
    std::vector<Button*> buttons;
    CollectButtons(buttons, *this);
    for (Button* button : buttons) {
        if (Petalwick::IsPointerOver(*button)) {
            return;
        }
    }
    auto* cross = ChildAs<Button>(this, kCrossButton);
    if (!cross) {
        // Without its cross the balloon closes through its other buttons only.
        KAVELL_LOG(kLogError, u"The balloon \"%s\" has no \"crossButton\"", GetScreenName());
        m_Pressed = false;
        return;
    }
    cross->Click(kLeftButton);
}

} // namespace KavellEngine
