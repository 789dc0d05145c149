/*
 * Declares a stateless forwarder apart from one counter: effects are passed as instances, and
 * emitters as weak handles that may die between calls.
 */
#pragma once

#include <cstdint>

#include "engine/scene/IParticleEffects.h"

namespace KavellEngine {

// The movies' way to the effect library (effect instances) and the emitter library (emitters),
// whichever of the two exist.
class EngineParticleEffects final : public IParticleEffects {
public:
    Instance_Base* CreateEffectInstance(const String& effectName) override;
    void SetEffectOwner(Instance_Base& effect) override;
    // A true result means the effect is over; a waiting one gives false.
    bool UpdateEffectInstance(Instance_Base& effect, float seconds) override;
    void StepEffectInstance(Instance_Base& effect, float seconds) override;
    void SetEffectTarget(Instance_Base& effect, float x, float y) override;
    void SetEffectWaiting(Instance_Base& effect, bool waiting) override;
    void StartEffectAfterDelay(Instance_Base& effect, float seconds) override;
    // Increments before returning, so the first number is 1; after 4294967295 it wraps to 0.
    uint32_t NextEffectNumber() override { return ++m_EffectNumber; }

    // Gives an invalid handle when the emitter cannot be loaded or found.
    WeakHandle CreateEmitter(const String& emitterName, Instance_Movie& movie, float x, float y) override;
    void UpdateEmitter(const WeakHandle& emitter, float seconds) override;
    void DrawEmitter(const WeakHandle& emitter, const Matrix3& parentMatrix, float opacity) override;
    void DestroyEmitter(const WeakHandle& emitter) override;

private:
    uint32_t m_EffectNumber = 0;
};

} // namespace KavellEngine
