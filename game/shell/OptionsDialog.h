#pragma once

#include "engine/scene/Screen.h"

namespace KavellEngine {
class CheckBox;
class ISlider;
}

namespace Petalwick {

// "OptionsDialog": full screen, relaxed mode, tutorial balloons and the message bar as check
// boxes, and the music and effects volumes as sliders that are heard at once while they move.
// OK keeps the settings; any other button puts both volumes back as they were when the dialog
// was made and leaves the rest alone. The current profile holds everything.
class OptionsDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(OptionsDialog)

    void Init(const KavellEngine::String& name) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnShow() override;
    void Update() override;
    void Close(int32_t result) override;

    double GetSavedMusicVolume() const { return m_SavedMusicVolume; }
    double GetSavedEffectsVolume() const { return m_SavedEffectsVolume; }
    bool IsLive() const { return !m_LiveUpdateSuspended; }

private:
    enum CheckBoxIndex { kFullScreen, kRelaxed, kTutorialBalloons, kMessageBar, kCheckBoxCount };
    enum SliderIndex { kMusic, kEffects, kSliderCount };

    KavellEngine::CheckBox* FoundCheckBox(int index) const;
    KavellEngine::ISlider* FoundSlider(int index) const;
    // The first widget the definition lacks, or null when it has them all.
    const char16_t* FindWidgets();
    bool IsChecked(int index) const;
    // The sliders' volumes into the profile and the sound classes.
    void ApplySliderVolumes();
    void ApplyVolumes(double music, double effects);
    void ApplySettings();

    KavellEngine::WeakHandle m_CheckBoxes[kCheckBoxCount];
    KavellEngine::WeakHandle m_Sliders[kSliderCount];
    double m_SavedMusicVolume = 0.0;
    double m_SavedEffectsVolume = 0.0;
    bool m_LiveUpdateSuspended = true;
};

} // namespace Petalwick
