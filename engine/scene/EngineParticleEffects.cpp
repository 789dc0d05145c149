/*
 * Connects movies to particle effects: a new Instance_Effect receives its effect from the shared
 * library, and later calls take that instance as an Instance_Base and cast it back. An instance of
 * another class fails the cast and is left alone, so callers need not check the kind first.
 */
#include "engine/scene/EngineParticleEffects.h"

#include "engine/render/effects/EffectLibrary.h"
#include "engine/scene/Instance_Effect.h"

namespace KavellEngine {

Instance_Base* EngineParticleEffects::CreateEffectInstance(const String& effectName)
{
    EffectLibrary* library = EffectLibrary::Get();
    // Loading is tried only when the library does not have the effect yet, so repeated creation by
    // one name does not load it again.
    if (!library || (!library->HasEffect(effectName) && !library->LoadEffect(effectName))) {
        return nullptr;
    }
    std::unique_ptr<ParticleEffect> effect = library->CreateEffect(effectName);
    if (!effect) {
        return nullptr;
    }
    // The instance leaves as a raw pointer and nothing here keeps it, so the caller must take it
    // over. It has no name or handle yet.
    auto* instance = new Instance_Effect();
    instance->SetEffect(std::move(effect));
    return instance;
}

void EngineParticleEffects::SetEffectOwner(Instance_Base& effect)
{
    if (auto* instance = ReflectedCast<Instance_Effect>(&effect)) {
        instance->SetEffectOwner();
    }
}

bool EngineParticleEffects::UpdateEffectInstance(Instance_Base& effect, float seconds)
{
    auto* instance = ReflectedCast<Instance_Effect>(&effect);
    // UpdateEffect returns true while the effect goes on, the reverse of this method's result, so
    // true here means finished.
    if (!instance || instance->UpdateEffect(seconds)) {
        return false;
    }
    if (EffectDeathEventHandler* handler = instance->GetDeathHandler()) {
        handler->OnEffectDeath(*instance);
    }
    // A finished effect gives true even when it has no death handler to tell.
    return true;
}

void EngineParticleEffects::SetEffectWaiting(Instance_Base& effect, bool waiting)
{
    if (auto* instance = ReflectedCast<Instance_Effect>(&effect)) {
        instance->SetWaiting(waiting);
    }
}

void EngineParticleEffects::StartEffectAfterDelay(Instance_Base& effect, float seconds)
{
    if (auto* instance = ReflectedCast<Instance_Effect>(&effect)) {
        instance->StartAfterDelay(seconds);
    }
}

WeakHandle EngineParticleEffects::CreateEmitter(const String&, Instance_Movie&, float, float)
{
    return WeakHandle();
}

void EngineParticleEffects::UpdateEmitter(const WeakHandle&, float) {}

void EngineParticleEffects::DrawEmitter(const WeakHandle&, const Matrix3&, float) {}

void EngineParticleEffects::DestroyEmitter(const WeakHandle&) {}

} // namespace KavellEngine
