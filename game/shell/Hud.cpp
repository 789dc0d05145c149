/*
 * Shows the current profile's figures and the current level's time on a panel, and turns two of
 * its buttons into calls to the game shell. OnReady looks up the children once and keeps them as
 * weak handles, which are resolved anew at each use, so an instance that is gone is skipped.
 * RefreshAll sets the two counters and then calls RefreshClock, which picks the clock's frame and,
 * for a timed profile, runs SetUpClock before ShowTime. That order matters, because ShowTime
 * writes through the digit handles that SetUpClock finds.
 */
#include "game/shell/Hud.h"

#include <cmath>

#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Button.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileDialog.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::BitmapNumber;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Hud, KavellEngine::Panel, u"Hud", &RegisterHudScript)

namespace {

// The largest time two digits of minutes and two of seconds can show, 5999 seconds.
constexpr int32_t kMostSecondsShown = 99 * 60 + 59;

WeakHandle ChildHandle(const Instance_Movie* movie, const char16_t* name)
{
    return movie ? movie->FindChildByPath(String(name)) : WeakHandle();
}

void ShowInstance(const WeakHandle& handle, bool visible)
{
    if (auto* instance = handle.GetAs<KavellEngine::Instance_Base>()) {
        instance->SetVisible(visible);
    }
}

} // namespace

int32_t Hud::ShownSeconds(float timeLeft)
{
    // Both limits are tested before the conversion, since turning a float that is not finite or
    // does not fit into an integer is undefined. Fractions are cut off: 59.9 shows as 59, and 7000
    // as 5999.
    if (!std::isfinite(timeLeft) || timeLeft <= 0.0f) {
        return 0;
    }
    return timeLeft >= static_cast<float>(kMostSecondsShown) ? kMostSecondsShown : static_cast<int32_t>(timeLeft);
}

Instance_Movie* Hud::GetClock() const
{
    return InstanceAs<Instance_Movie>(m_Clock);
}

BitmapNumber* Hud::Number(const WeakHandle& handle) const
{
    return InstanceAs<BitmapNumber>(handle);
}

void Hud::OnReady(const WeakHandle& handle)
{
    Panel::OnReady(handle);
    if (handle != GetHandle()) {
        return;
    }
    m_Clock = ChildHandle(this, u"clock");
    // The clock and both counters start hidden; the counters appear only with RefreshAll, once
    // there is a profile to read.
    ShowInstance(m_Clock, false);
    m_Points = ChildHandle(this, u"points");
    if (BitmapNumber* points = Number(m_Points)) {
        points->EnableThousandsSeparators();
    }
    ShowInstance(m_Points, false);
    m_Dieces = ChildHandle(this, u"dieces");
    ShowInstance(m_Dieces, false);
    if (GetCurrentProfileInfo()) {
        RefreshClock();
    } else {
        // Without a profile the clock is still shown and its digits aligned, but no time is set.
        SetUpClock();
    }
}

void Hud::OnFrameChanged(const WeakHandle& handle)
{
    if (handle == GetHandle() && GetFrame() == 0) {
        m_Clock = ChildHandle(this, u"clock");
        RefreshAll();
    }
}

void Hud::RefreshAll()
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    if (!info) {
        return;
    }
    if (BitmapNumber* points = Number(m_Points)) {
        points->SetVisible(true);
        points->SetValue(info->m_Credits);
    }
    if (BitmapNumber* dieces = Number(m_Dieces)) {
        dieces->SetVisible(true);
        dieces->SetValue(info->m_BluebirdsFound);
    }
    RefreshClock();
}

void Hud::RefreshClock()
{
    Instance_Movie* clock = GetClock();
    if (!clock) {
        return;
    }
    clock->SetVisible(true);
    const ProfileInfo* info = GetCurrentProfileInfo();
    if (info && info->m_Relaxed) {
        // The relaxed frame needs no digits, so their handles are left as they were.
        clock->SetFrame(kRelaxedClock);
        return;
    }
    // The frame is set before SetUpClock looks for the digits, so that they are sought in the
    // timed look and not in the relaxed one.
    clock->SetFrame(kTimedClock);
    SetUpClock();
    ShowTime();
}

void Hud::SetUpClock()
{
    Instance_Movie* clock = GetClock();
    if (!clock) {
        return;
    }
    clock->SetVisible(true);
    m_Minutes = ChildHandle(clock, u"minutes");
    m_Seconds = ChildHandle(clock, u"seconds");
    if (BitmapNumber* minutes = Number(m_Minutes)) {
        minutes->SetAlignment(BitmapNumber::kAlignRight);
    }
    if (BitmapNumber* seconds = Number(m_Seconds)) {
        seconds->SetAlignment(BitmapNumber::kAlignRight);
        seconds->EnableLeadingZeros();
    }
}

void Hud::ShowTime()
{
    BitmapNumber* minutes = Number(m_Minutes);
    BitmapNumber* seconds = Number(m_Seconds);
    if (!minutes || !seconds) {
        return;
    }
    const ProfileInfo* info = GetCurrentProfileInfo();
    const LevelInfo* level = info ? info->GetCurrentLevelInfo() : nullptr;
    const int32_t time = level ? ShownSeconds(level->m_TimeLeft) : 0;
    // A time of 125 seconds gives 2 and 5; the seconds show as "05" through the leading zeros that
    // SetUpClock turned on.
    minutes->SetValue(time / 60);
    seconds->SetValue(time % 60);
}

void Hud::OnButtonClicked(KavellEngine::Button* button)
{
    if (!button) {
        return;
    }
    if (button->GetName() == u"mainMenu") {
        if (Game* game = Game::Get()) {
            game->OpenMainMenu(false);
        }
    } else if (button->GetName() == u"newPlayer") {
        ProfileDialog::ShowListPage();
    }
}

} // namespace Petalwick
