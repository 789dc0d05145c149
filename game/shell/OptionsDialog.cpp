/*
 * Carries the options between the widgets and the current profile, the engine and the audio. Init
 * takes a snapshot of both volumes, OnReady finds the widgets and OnShow fills them, then lets
 * Update push the slider values out on every step. Close stops that flow first, then either
 * applies the widgets or puts the snapshot back. The suspend flag keeps this order: sliders that
 * are not yet filled, or no longer wanted, never reach the profile.
 */
#include "game/shell/OptionsDialog.h"

#include "engine/core/Logger.h"
#include "engine/core/Profile.h"
#include "engine/core/ProfileMgr.h"
#include "engine/render/Audio.h"
#include "engine/runtime/EngineManager.h"
#include "engine/scene/CheckBox.h"
#include "engine/scene/Slider.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/DialogSupport.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::CheckBox;
using KavellEngine::IProfile;
using KavellEngine::ISlider;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(OptionsDialog, KavellEngine::Screen, u"OptionsDialog", &RegisterOptionsDialogScript)

namespace {

// The order must match CheckBoxIndex, since the same index picks the name, the handle and the
// value shown in OnShow.
constexpr const char16_t* kCheckBoxNames[] = {u"_UI_FullScreen", u"_UI_Relaxed", u"_UI_TutorialBalloons",
                                              u"_UI_MessageBar"};
// Matches SliderIndex in the same way, music before effects.
constexpr const char16_t* kSliderNames[] = {u"musicSlider", u"effectsSlider"};
// The sliders hold 0 to 100, the profile and the sound classes 0 to 1.
constexpr double kSliderScale = 100.0;

IProfile* CurrentProfile()
{
    const Game* game = Game::Get();
    const KavellEngine::IProfileMgr* profiles = game ? game->GetProfileMgr() : nullptr;
    return profiles ? profiles->GetCurrentProfile() : nullptr;
}

KavellEngine::EngineManager* Engine()
{
    return KavellEngine::EngineManager::Get();
}

} // namespace

void OptionsDialog::Init(const String& name)
{
    Screen::Init(name);
    const IProfile* profile = CurrentProfile();
    // The live update overwrites the profile's volumes while the dialog is open, so this copy is
    // what a cancel goes back to.
    m_SavedMusicVolume = profile ? profile->m_MusicVolume : IProfile::kDefaultVolume;
    m_SavedEffectsVolume = profile ? profile->m_EffectsVolume : IProfile::kDefaultVolume;
    m_LiveUpdateSuspended = true;
}

CheckBox* OptionsDialog::FoundCheckBox(int index) const
{
    return InstanceAs<CheckBox>(m_CheckBoxes[index]);
}

ISlider* OptionsDialog::FoundSlider(int index) const
{
    return InstanceAs<ISlider>(m_Sliders[index]);
}

bool OptionsDialog::IsChecked(int index) const
{
    const CheckBox* checkBox = FoundCheckBox(index);
    // A check box that is not found reads as unchecked.
    return checkBox && checkBox->GetChecked();
}

// Goes on after a miss, so every widget that exists still gets its handle; the name returned is
// the first one missing, check boxes before sliders.
const char16_t* OptionsDialog::FindWidgets()
{
    const char16_t* missing = nullptr;
    for (int i = 0; i < kCheckBoxCount; ++i) {
        const CheckBox* checkBox = ChildAs<CheckBox>(this, kCheckBoxNames[i]);
        m_CheckBoxes[i] = checkBox ? checkBox->GetHandle() : WeakHandle();
        if (!checkBox && !missing) {
            missing = kCheckBoxNames[i];
        }
    }
    for (int i = 0; i < kSliderCount; ++i) {
        const ISlider* slider = ChildAs<ISlider>(this, kSliderNames[i]);
        m_Sliders[i] = slider ? slider->GetHandle() : WeakHandle();
        if (!slider && !missing) {
            missing = kSliderNames[i];
        }
    }
    return missing;
}

void OptionsDialog::OnReady(const WeakHandle& handle)
{
    // The set-up below is for the dialog's own ready event; those of other instances go straight
    // to the base class.
    if (handle != GetHandle()) {
        Screen::OnReady(handle);
        return;
    }
    SetDialogCentringOrigin(*this);
    const char16_t* missing = FindWidgets();
    // The base class handles the event before either of the closings below can begin.
    Screen::OnReady(handle);
    if (!CurrentProfile()) {
        KAVELL_LOG(KavellEngine::kLogError, u"The options dialog closes: there is no current profile to hold them");
        CloseCancel();
    } else if (missing) {
        CloseForMissingWidget(*this, missing);
    }
}

void OptionsDialog::OnShow()
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    const KavellEngine::EngineManager* engine = Engine();
    // In the order of CheckBoxIndex. The message bar box shows the opposite of the lock flag:
    // locked messages leave it unchecked, and ApplySettings turns it round again. Without a
    // profile record the last three are unchecked.
    const bool shown[] = {engine && engine->IsFullscreen(), info && info->m_Relaxed,
                          info && info->m_TutorialBalloonsEnable, info && !info->m_LockMessages};
    for (int i = 0; i < kCheckBoxCount; ++i) {
        if (CheckBox* checkBox = FoundCheckBox(i)) {
            checkBox->SetChecked(shown[i]);
        }
    }
    const double volumes[] = {m_SavedMusicVolume, m_SavedEffectsVolume};
    for (int i = 0; i < kSliderCount; ++i) {
        if (ISlider* slider = FoundSlider(i)) {
            // A stored volume of 0.5 puts the slider at 50, and ApplySliderVolumes divides that
            // back to 0.5.
            slider->SetValue(static_cast<float>(volumes[i] * kSliderScale));
        }
    }
    // Comes last: an update let through before the sliders are filled would store their old
    // positions as the volumes.
    m_LiveUpdateSuspended = false;
}

void OptionsDialog::Update()
{
    if (!m_LiveUpdateSuspended) {
        ApplySliderVolumes();
    }
    Screen::Update();
}

void OptionsDialog::ApplyVolumes(double music, double effects)
{
    if (IProfile* profile = CurrentProfile()) {
        profile->m_MusicVolume = music;
        profile->m_EffectsVolume = effects;
    }
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->SetClassVolume(String(u"Music"), static_cast<float>(music));
        audio->SetClassVolume(String(u"Effects"), static_cast<float>(effects));
    }
}

void OptionsDialog::ApplySliderVolumes()
{
    const ISlider* music = FoundSlider(kMusic);
    const ISlider* effects = FoundSlider(kEffects);
    // Both sliders are needed: with one missing, neither volume is changed.
    if (!music || !effects || !CurrentProfile()) {
        return;
    }
    ApplyVolumes(music->GetValue() / kSliderScale, effects->GetValue() / kSliderScale);
}

void OptionsDialog::ApplySettings()
{
    const bool fullScreen = IsChecked(kFullScreen);
    // The engine is asked to switch only when the mode really differs, so OK with nothing changed
    // causes no switch.
    if (KavellEngine::EngineManager* engine = Engine(); engine && engine->IsFullscreen() != fullScreen) {
        engine->SetFullscreen(fullScreen);
    }
    if (ProfileInfo* info = GetCurrentProfileInfo()) {
        // Stored before the game is told to refresh, so the refresh comes when the new value is in
        // place.
        info->m_Relaxed = IsChecked(kRelaxed);
        if (Game* game = Game::Get()) {
            game->RefreshRelaxedMode();
        }
        info->m_LockMessages = !IsChecked(kMessageBar);
        info->m_TutorialBalloonsEnable = IsChecked(kTutorialBalloons);
    }
    if (IProfile* profile = CurrentProfile()) {
        profile->m_PrefersFullscreen = fullScreen;
    }
    ApplySliderVolumes();
}

void OptionsDialog::Close(int32_t result)
{
    // Set before the volumes are restored, or a later update would write the slider positions over
    // them again.
    m_LiveUpdateSuspended = true;
    if (result == 1) {
        ApplySettings();
    } else if (CurrentProfile()) {
        // Opened at 0.8 and dragged to 30, the profile already holds 0.3; cancelling writes 0.8
        // back to it and to the sound class.
        ApplyVolumes(m_SavedMusicVolume, m_SavedEffectsVolume);
    }
    Screen::Close(result);
}

} // namespace Petalwick
