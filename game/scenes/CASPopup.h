#pragma once

#include <cstdint>

#include "engine/scene/StateMachine.h"
#include "game/scenes/Popup.h"

namespace Petalwick {

// A short branching choice laid over the scene (a CAS_POPUP of the puzzle): its frames are the
// pages, a "choice_<page>" button turns to a page and a "cas_end_<location>_<variant>" button
// ends it with the money that choice earns or costs. It fades in after a pause, and while it is
// open the profile marks the scene as its CAS scene, which holds off hints, drags and clicks.
class CASPopup : public Popup, public KavellEngine::StateMachine {
    KAVELL_DECLARE_INSTANCE_CLASS(CASPopup)

    enum CASState : int32_t {
        kInitial = 0,
        kFadingIn = 1,
        kShown = 2,
        kClosed = 4,
    };
    static constexpr float kFadeStep = 0.1f;
    // Frames before the fade-in starts.
    static constexpr int32_t kFadeDelay = 60;

    // The money an end button earns (or costs, below 0); wins is set for the one that wins the
    // scene instead. A location or variant outside the table earns nothing.
    static int32_t EndReward(const KavellEngine::String& location, const KavellEngine::String& variant, bool& wins);

    void Init(const KavellEngine::String& name) override;
    void Initialize() override;
    void Open() override;
    virtual void Close();

    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;
    void OnButtonClicked(KavellEngine::Button* button) override;

    int32_t GetFadeDelay() const { return m_FadeDelay; }

protected:
    const char16_t* GetElementName() const override { return u"CAS_POPUP"; }

    // StateMachine
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t) override {}
    void OnUpdateState(int32_t state) override;

private:
    // The page's "cas" panel reports its buttons to the popup.
    void BindChoices();
    void TurnToPage(const KavellEngine::String& number);
    void End(const KavellEngine::StringList& parts);

    float m_FadeStep = kFadeStep;
    int32_t m_FadeDelay = -1;
};

} // namespace Petalwick
