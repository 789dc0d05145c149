#pragma once

#include <cstdint>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/scene/IParticleEffects.h"
#include "engine/scene/Instance_Base.h"

namespace KavellTest {

using namespace KavellEngine;

// An effect instance of the fake particle system: covers the whole plane, is never culled and
// finishes after a set number of running steps.
class FakeEffect : public Instance_Base {
    KAVELL_DECLARE_INSTANCE_CLASS(FakeEffect)

    void Init(const String& name) override
    {
        Instance_Base::Init(name);
        m_Kind = kKindEffect;
    }
    bool IsCullable() override { return false; }
    void UpdateBounds() override
    {
        m_Corners[0] = {-1000000, -1000000};
        m_Corners[1] = {-1000000, 1000000};
        m_Corners[2] = {1000000, -1000000};
        m_Corners[3] = {1000000, 1000000};
    }
    String effect;
    bool waiting = false;
    float delay = 0;
    int stepsRun = 0;
    int stepsToFinish = 1000;
    std::pair<float, float> target{-1.0f, -1.0f};
};

// The particle system of the tests: effects named "missing" cannot be made; the others count
// the steps they run and the deaths reported, and keep the target they were given.
class FakeEffects : public IParticleEffects {
public:
    Instance_Base* CreateEffectInstance(const String& effectName) override
    {
        if (effectName == u"missing") {
            return nullptr;
        }
        auto* effect = new FakeEffect();
        effect->effect = effectName;
        effect->stepsToFinish = stepsToFinish;
        return effect;
    }
    bool UpdateEffectInstance(Instance_Base& instance, float seconds) override
    {
        StepEffectInstance(instance, seconds);
        auto& effect = static_cast<FakeEffect&>(instance);
        const bool finished = effect.stepsRun >= effect.stepsToFinish;
        deathsReported += finished ? 1 : 0;
        return finished;
    }
    void StepEffectInstance(Instance_Base& instance, float) override
    {
        auto& effect = static_cast<FakeEffect&>(instance);
        if (!effect.waiting) {
            ++effect.stepsRun;
        }
    }
    void SetEffectTarget(Instance_Base& effect, float x, float y) override
    {
        static_cast<FakeEffect&>(effect).target = {x, y};
    }
    void SetEffectWaiting(Instance_Base& effect, bool waiting) override { static_cast<FakeEffect&>(effect).waiting = waiting; }
    void StartEffectAfterDelay(Instance_Base& effect, float seconds) override { static_cast<FakeEffect&>(effect).delay = seconds; }
    uint32_t NextEffectNumber() override { return ++m_Number; }
    // An emitter is a slot of the fake's own pool; "missing" cannot be loaded.
    WeakHandle CreateEmitter(const String& emitterName, Instance_Movie&, float, float) override
    {
        return emitterName == u"missing" ? WeakHandle() : emitters.Allocate(this, 0);
    }
    void UpdateEmitter(const WeakHandle&, float) override {}
    void DrawEmitter(const WeakHandle&, const Matrix3&, float) override {}
    void DestroyEmitter(const WeakHandle&) override {}

    int stepsToFinish = 1000; // of the effects made from now on
    int deathsReported = 0;
    HandlePool emitters;

private:
    uint32_t m_Number = 0;
};

// The fake effect a handle holds; null for anything else.
FakeEffect* AsEffect(const WeakHandle& handle);


} // namespace KavellTest
