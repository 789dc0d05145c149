#pragma once

#include <cstdint>

#include "engine/scene/Screen.h"

namespace Petalwick {

// A message screen: a letter the map shows before a scene, or one a scene shows. Once it has
// been up for a while a click anywhere on it answers it as its only button would.
class Letter : public KavellEngine::Screen {
    KAVELL_DECLARE_INSTANCE_CLASS(Letter)

    // Steps after the opening delay before a click anywhere answers the letter.
    static constexpr int32_t kStepsBeforeReady = 160;

    void Init(const KavellEngine::String& name) override;
    // The owner hears every button of the letter.
    virtual void SetListener(KavellEngine::ButtonListener* owner);
    void Update() override;

    bool IsReady() const { return m_Ready; }
    KavellEngine::ButtonListener* GetOwner() const { return m_Owner; }

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;

protected:
    KavellEngine::ButtonListener* m_Owner = nullptr;
    KavellEngine::WeakHandle m_ContinueMark;
    int32_t m_Countdown = kStepsBeforeReady;
    bool m_Ready = false;
    bool m_Pressed = false;
};

} // namespace Petalwick
