/*
 * Forwards a movie's requests to particle effects, addressed by instance, and to emitters,
 * addressed by weak handle. Creating either one loads its file on first use. The later calls look
 * their target up anew and quietly do nothing when the instance is of another class or the handle
 * no longer resolves.
 */
#include "engine/effects/EngineParticleEffects.h"

#include "engine/effects/EffectLibrary.h"
#include "engine/effects/EmitterLibrary.h"
#include "engine/effects/Instance_Effect.h"
#include "engine/scene/Instance_Movie.h"

namespace KavellEngine {

Instance_Base* EngineParticleEffects::CreateEffectInstance(const String& effectName)
{
    EffectLibrary* library = EffectLibrary::Get();
    // The file is read only when the name is not loaded yet; a failed load is tried again at the
    // next request.
    if (!library || (!library->HasEffect(effectName) && !library->LoadEffect(effectName))) {
        return nullptr;
    }
    std::unique_ptr<ParticleEffect> effect = library->CreateEffect(effectName);
    if (!effect) {
        return nullptr;
    }
    // Returned as a bare pointer, so ownership passes to the caller.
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

// True only when the effect has finished, telling the caller to remove it. A waiting effect, or an
// instance that is not an effect, gives false.
bool EngineParticleEffects::UpdateEffectInstance(Instance_Base& effect, float seconds)
{
    auto* instance = ReflectedCast<Instance_Effect>(&effect);
    if (!instance || instance->UpdateEffect(seconds)) {
        return false;
    }
    if (EffectDeathEventHandler* handler = instance->GetDeathHandler()) {
        // Called before returning, while the instance still exists, so the handler can inspect it.
        handler->OnEffectDeath(*instance);
    }
    return true;
}

// Advances the effect without reporting its end: no death handler is called.
void EngineParticleEffects::StepEffectInstance(Instance_Base& effect, float seconds)
{
    if (auto* instance = ReflectedCast<Instance_Effect>(&effect)) {
        instance->UpdateEffect(seconds);
    }
}

void EngineParticleEffects::SetEffectTarget(Instance_Base& effect, float x, float y)
{
    if (auto* instance = ReflectedCast<Instance_Effect>(&effect)) {
        instance->SetTargetPosition(x, y);
    }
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

WeakHandle EngineParticleEffects::CreateEmitter(const String& emitterName, Instance_Movie& movie, float x, float y)
{
    EmitterLibrary* library = EmitterLibrary::Get();
    // The same string serves as the file name for loading and as the key for Instantiate, so the
    // file's Name attribute has to match it apart from case.
    if (!library || (!library->HasEmitter(emitterName) && !library->LoadEmitter(emitterName))) {
        return WeakHandle();
    }
    const WeakHandle emitter = library->Instantiate(emitterName);
    if (emitter.IsValid()) {
        movie.AddParticleEmitter(emitter);
        // A new emitter starts at (0, 0), so it is placed before its first update.
        Emitter::SetPosition(emitter, x, y);
    }
    return emitter;
}

void EngineParticleEffects::UpdateEmitter(const WeakHandle& emitter, float seconds)
{
    EmitterLibrary* library = EmitterLibrary::Get();
    if (Emitter* live = library ? library->GetEmitter(emitter) : nullptr) {
        // This may delete the emitter when it finishes. The handle then stops resolving, and later
        // calls with it do nothing.
        live->Update(seconds);
    }
}

void EngineParticleEffects::DrawEmitter(const WeakHandle& emitter, const Matrix3& parentMatrix, float opacity)
{
    EmitterLibrary* library = EmitterLibrary::Get();
    if (const Emitter* live = library ? library->GetEmitter(emitter) : nullptr) {
        live->Draw(parentMatrix, opacity);
    }
}

void EngineParticleEffects::DestroyEmitter(const WeakHandle& emitter)
{
    EmitterLibrary* library = EmitterLibrary::Get();
    if (Emitter* live = library ? library->GetEmitter(emitter) : nullptr) {
        live->Destroy();
    }
}

} // namespace KavellEngine
