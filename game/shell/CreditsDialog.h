#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Screen.h"

namespace Petalwick {

// "CreditsDialog": a slide show of its page movies "credits0", "credits1", ... that runs while
// the dialog is open. After a first wait each page fades in, holds, and fades out for the next;
// after the last the first comes again. A click during the hold moves on.
class CreditsDialog : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(CreditsDialog)

    enum Phase : int32_t { kFadingIn = 0, kFirstWait = 1, kHolding = 2, kFadingOut = 3, kIdle = 4 };
    static constexpr int32_t kNoPage = -1;
    static constexpr int32_t kTop = 122;
    static constexpr int32_t kFirstWaitSteps = 120;
    static constexpr int32_t kHoldSteps = 800;
    static constexpr float kFadeInStep = 0.02f;
    static constexpr float kFadeOutStep = 0.015f;

    void Init(const KavellEngine::String& name) override;
    // One step of the show in every fixed step of the game. The screen manager steps its screens
    // twice in each fixed step, so the show runs on the movie's own per-step update instead.
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;

    int32_t GetCurrentPage() const { return m_CurrentPage; }
    int32_t GetPhase() const { return m_Phase; }
    int32_t GetCounter() const { return m_Counter; }
    size_t GetPageCount() const { return m_Pages.size(); }

private:
    KavellEngine::Instance_Base* CurrentPage() const;
    void StepShow();

    std::vector<KavellEngine::WeakHandle> m_Pages;
    int32_t m_CurrentPage = kNoPage;
    int32_t m_Phase = kIdle;
    int32_t m_Counter = -1;
};

} // namespace Petalwick
