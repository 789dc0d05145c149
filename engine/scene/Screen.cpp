/*
 * Runs a screen from creation to closing. When its own instance is ready, Open settles its size,
 * adds a background if modal, places it, starts the state machine and enters it in the manager's
 * open list. From then on Update drives the states: EnterState does what happens once on entry,
 * and UpdateState moves the fade along and picks the next state. Closing goes through the
 * manager's HideScreen, which calls back into Close.
 */
#include "engine/scene/Screen.h"

#include <algorithm>

#include "engine/core/EngineServices.h"
#include "engine/scene/Button.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Screen, Container, u"Screen", &RegisterScreenScript)

namespace {

constexpr const char16_t* kBackgroundName = u"__UIScreenBack";
// Opacity change per update, so a full fade takes about ten updates.
constexpr float kFadeStep = 0.1f;

} // namespace

// Asks the engine host first and the user interface second. With neither, both sizes are zero, and
// a screen 200 wide would be centred at x = -100.
void GetDisplaySize(float& width, float& height)
{
    if (const IEngineHost* engine = IEngineHost::Get()) {
        width = static_cast<float>(engine->GetScreenWidth());
        height = static_cast<float>(engine->GetScreenHeight());
    } else if (const UserInterface* ui = UserInterface::Get()) {
        width = static_cast<float>(ui->GetScreenWidth());
        height = static_cast<float>(ui->GetScreenHeight());
    } else {
        width = 0.0f;
        height = 0.0f;
    }
}

void Screen::Init(const String& name)
{
    Container::Init(name);
    m_OpenDelay = -1;
    m_ScreenName = name;
    m_RequestedX = kNoPosition;
    m_RequestedY = kNoPosition;
    m_Width = 0.0f;
    m_Height = 0.0f;
    m_Modal = true;
    m_CentringX = m_CentringY = 0;
    m_BackgroundX = m_BackgroundY = 0;
    // Hidden until EnterState shows it, by which time Open has placed it.
    SetVisible(false);
    SetEventHandler(this);
    m_BackgroundStyle = 0;
}

void Screen::SetSize(float width, float height)
{
    m_Width = width;
    m_Height = height;
}

void Screen::SetRequestedPosition(int32_t x, int32_t y)
{
    m_RequestedX = x;
    m_RequestedY = y;
}

void Screen::SetCentringOrigin(int32_t x, int32_t y)
{
    m_CentringX = x;
    m_CentringY = y;
}

void Screen::SetBackgroundOrigin(int32_t x, int32_t y)
{
    m_BackgroundX = x;
    m_BackgroundY = y;
}

void Screen::Update()
{
    m_StateMachine.Update();
}

void Screen::Close(int32_t)
{
    // The manager keeps a closing screen only while fading out is its current or pending state.
    // One sent straight to kClosed from the open state is therefore removed at the manager's next
    // update.
    m_StateMachine.ChangeState(m_Modal ? kFadingOut : kClosed);
}

void Screen::OnReady(const WeakHandle& handle)
{
    // The background passes its own events here too.
    const Instance_Base* instance = handle.GetAs<Instance_Base>();
    if (instance && instance->GetName() == m_ScreenName) {
        Open(m_ScreenName, m_Modal);
    }
}

void Screen::OnButtonClicked(Button* button)
{
    // A null button counts as cancel, as does one that is not an OK button.
    if (button && button->IsOkButton()) {
        CloseOk();
    } else {
        CloseCancel();
    }
}

void Screen::CloseOk()
{
    if (_ScreenMgr* screens = _ScreenMgr::Get()) {
        // The result is 1 here and 0 in CloseCancel; HideScreen passes it on to Close.
        screens->HideScreen(m_ScreenName, 1);
    }
    PlaySound(u"dlg_close");
}

void Screen::CloseCancel()
{
    if (_ScreenMgr* screens = _ScreenMgr::Get()) {
        screens->HideScreen(m_ScreenName, 0);
    }
    PlaySound(u"dlg_close");
}

// Needs the dialogs movie: without it the screen is not placed, does not start opening and never
// reaches the open list.
void Screen::Open(const String& name, bool modal)
{
    // A size given through SetSize before this point is kept; the measured one is used only when
    // both values are zero. Measuring comes before the background is added as a child.
    if (m_Width == 0.0f && m_Height == 0.0f) {
        m_Width = GetWidth();
        m_Height = GetHeight();
    }
    _ScreenMgr* screens = _ScreenMgr::Get();
    Instance_Base* dialogs = screens ? screens->GetDialogs() : nullptr;
    if (!dialogs) {
        return;
    }
    m_ScreenName = name;
    m_Modal = modal;
    if (modal) {
        // Starting point of the fade that UpdateState carries up to 1.
        SetOpacity(0.0f);
        const String definition = m_BackgroundStyle == 1 ? String(u"BlankBack") : String(u"BlackBack");
        const WeakHandle handle = CreateChild(definition, String(kBackgroundName), nullptr);
        if (Instance_Base* background = handle.GetAs<Instance_Base>()) {
            m_Background = handle;
            float displayWidth = 0.0f;
            float displayHeight = 0.0f;
            GetDisplaySize(displayWidth, displayHeight);
            const float width = background->GetWidth();
            const float height = background->GetHeight();
            if (width > 0.0f && height > 0.0f) {
                // Covers the display from the background origin to one unit past the edge: with
                // origin 0, a display 800 wide and a background 100 wide, the scale is 801 / 100 =
                // 8.01.
                background->SetScale((displayWidth - static_cast<float>(m_BackgroundX) + 1.0f) / width,
                                     (displayHeight - static_cast<float>(m_BackgroundY) + 1.0f) / height);
            }
            background->SetVisible(true);
            // Only the lowest modal screen darkens what is behind it, so stacked dialogs do not
            // add up. This screen joins the open list further down and so does not find itself
            // here.
            background->SetOpacity(screens->GetTopModalScreen() ? 0.0f : 0.5f);
            if (auto* movie = dynamic_cast<Instance_Movie*>(background)) {
                movie->SetEventHandler(GetEventHandler());
            }
            background->SetAllowFiltering(false);
            background->MoveToBack();
        }
    }
    ApplyPosition();
    // MoveTo stored the final position in these fields. Clearing them lets a later ApplyPosition
    // centre the screen again.
    m_RequestedX = kNoPosition;
    m_RequestedY = kNoPosition;
    m_StateMachine.ChangeState(kOpening);
    if (Instance_Base* stillThere = screens->GetDialogs()) {
        stillThere->MoveToFront();
        screens->AddOpenScreen(this);
    }
}

void Screen::ApplyPosition()
{
    if (m_RequestedX != kNoPosition || m_RequestedY != kNoPosition) {
        MoveTo(m_RequestedX, m_RequestedY);
        return;
    }
    float displayWidth = 0.0f;
    float displayHeight = 0.0f;
    GetDisplaySize(displayWidth, displayHeight);
    const auto ox = static_cast<float>(m_CentringX);
    const auto oy = static_cast<float>(m_CentringY);
    // Centres in the area right of and below the centring origin, and the cast drops the fraction.
    // With oy = 0, a display 600 high and a screen 225 high, y is 300 - 112.5 = 187.5, stored as
    // 187.
    MoveTo(static_cast<int32_t>(ox + (displayWidth - ox) / 2.0f - m_Width / 2.0f),
           static_cast<int32_t>(oy + (displayHeight - oy) / 2.0f - m_Height / 2.0f));
}

void Screen::MoveTo(int32_t x, int32_t y)
{
    SetPosition(static_cast<float>(x), static_cast<float>(y));
    InvalidateTransform(true);
    if (Instance_Base* background = m_Background.GetAs<Instance_Base>()) {
        // The background is a child, so its position is relative to the screen. Subtracting the
        // screen's position holds it still on the display: with the screen at x = 350 and origin
        // 0, the child sits at -350.
        background->SetPosition(static_cast<float>(m_BackgroundX - x), static_cast<float>(m_BackgroundY - y));
    }
    m_RequestedX = x;
    m_RequestedY = y;
}

void Screen::EnterState(int32_t state)
{
    switch (state) {
    // Opening also runs the steps of fading in, so OnShow is called on entry to each of the two
    // states; an override must bear being called twice. The children disabled here get their flags
    // back in kOpen.
    case kOpening:
        DisableChildrenKeepingFlags(false);
        [[fallthrough]];
    case kFadingIn:
        SetVisible(true);
        OnShow();
        break;
    case kOpen:
        PlaySound(u"dlg_open");
        RestoreChildrenEnabled();
        break;
    case kFadingOut:
        SetEnabled(false);
        break;
    case kClosed:
        SetEnabled(false);
        SetVisible(false);
        break;
    default:
        break;
    }
}

void Screen::UpdateState(int32_t state)
{
    const bool hasBackground = m_Background.IsValid();
    switch (state) {
    case kOpening:
        m_StateMachine.ChangeState(kFadingIn);
        break;
    case kFadingIn:
        // Only a screen with a background fades. Without one it goes on to kOpen in this same
        // step.
        if (hasBackground && GetOpacity() < 1.0f) {
            // Holds the fade until the counter reaches -1, so a delay of 2 skips three updates: 2
            // to 1, 1 to 0 and 0 to -1.
            if (m_OpenDelay != -1) {
                --m_OpenDelay;
                return;
            }
            SetOpacity(std::min(1.0f, GetOpacity() + kFadeStep));
        }
        // Tested again after the step above, so the update that reaches full opacity also asks for
        // kOpen.
        if (!hasBackground || GetOpacity() >= 1.0f) {
            m_OpenDelay = -1;
            m_StateMachine.ChangeState(kOpen);
        }
        break;
    case kFadingOut:
        if (hasBackground && GetOpacity() > 0.0f) {
            // The step that reaches zero stays in this state; the next update asks for kClosed.
            SetOpacity(std::max(0.0f, GetOpacity() - kFadeStep));
        } else {
            m_StateMachine.ChangeState(kClosed);
        }
        break;
    default:
        break;
    }
}

} // namespace KavellEngine
