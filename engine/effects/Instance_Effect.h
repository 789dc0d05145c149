#pragma once

#include <memory>

#include "engine/core/TimerManager.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/scene/Instance_Base.h"

namespace KavellEngine {

class Instance_Effect;

// Told once when an effect has no live particle left, just before its movie removes it.
class EffectDeathEventHandler {
public:
    virtual ~EffectDeathEventHandler() = default;
    virtual void OnEffectDeath(Instance_Effect& effect) = 0;
};

// One live particle effect in the instance tree: stepped by its parent movie, drawn with the
// instance's transform, opacity and material, and held back while waiting.
class Instance_Effect : public Instance_Base, public ITimerListener {
    KAVELL_DECLARE_INSTANCE_CLASS(Instance_Effect)

    Instance_Effect() = default;
    ~Instance_Effect() override;

    void Init(const String& name) override;
    bool IsCullable() override { return false; }
    // The whole plane.
    void UpdateBounds() override;
    void Draw(const Matrix3& parentMatrix, float parentOpacity) override;
    // A fresh copy of the source's effect, with new roots and none of its particles.
    void CopyFrom(const Instance_Base& other) override;

    // ITimerListener
    void OnTimer(WeakHandle timer) override;

    void SetEffect(std::unique_ptr<ParticleEffect> effect)
    {
        m_SelectedParticle = {};
        m_Effect = std::move(effect);
    }
    ParticleEffect* GetEffect() const { return m_Effect.get(); }
    // Makes this instance the owner its effect's screen and target frames measure from.
    void SetEffectOwner();
    // True while waiting or while particles live.
    bool UpdateEffect(float dt);
    // Waits until a timer of that many seconds fires; a delay below the timers' shortest period
    // makes no timer, so the effect waits until something else starts it.
    void StartAfterDelay(float seconds);
    bool IsWaiting() const { return m_Waiting; }
    void SetWaiting(bool waiting) { m_Waiting = waiting; }
    EffectDeathEventHandler* GetDeathHandler() const { return m_DeathHandler; }
    void SetDeathHandler(EffectDeathEventHandler* handler) { m_DeathHandler = handler; }

    // Script methods.
    void SetTargetPosition(float x, float y);
    void SetTargetX(float x);
    void SetTargetY(float y);
    float GetTargetX() const;
    float GetTargetY() const;
    uint32_t GetLiveParticleCount() const;
    bool SelectRootParticle();
    bool SelectAutoEmitParticle(const String& templateName);
    bool DestroyAutoEmitParticle(const String& templateName);
    // With relative set, x and y first lose the translation of this instance's local matrix.
    void SetSelectedParticlePosition(float x, float y, bool relative);
    void SetSelectedParticleVelocity(float vx, float vy);

private:
    bool SelectRootOf(const EffectTemplate* effectTemplate);

    WeakHandle m_StartTimer;
    std::unique_ptr<ParticleEffect> m_Effect;
    ParticleRef m_SelectedParticle;
    EffectDeathEventHandler* m_DeathHandler = nullptr;
    bool m_Waiting = false;
};

} // namespace KavellEngine
