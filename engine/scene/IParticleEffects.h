#pragma once

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/String.h"

namespace KavellEngine {

class Instance_Base;
class Instance_Movie;

// What movies need of the particle effects and emitters, which live in a subsystem of their own.
// Effect instances are children of kind effect; emitters are attached to a movie by handle.
class IParticleEffects {
public:
    virtual ~IParticleEffects() = default;

    // A new, uninitialised effect instance holding a fresh copy of the named effect, which is
    // loaded first when needed; null when it cannot be.
    virtual Instance_Base* CreateEffectInstance(const String& effectName) = 0;
    // Makes the instance, now in the tree with a handle, the owner of its effect.
    virtual void SetEffectOwner(Instance_Base&) {}
    // One step of an effect instance; true when it has finished and its death handler was told.
    virtual bool UpdateEffectInstance(Instance_Base& effect, float seconds) = 0;
    // One step of the effect alone: an effect that finishes in it is told of and removed by its
    // movie's next update, like any other.
    virtual void StepEffectInstance(Instance_Base& effect, float seconds) = 0;
    // The point the effect's particles are drawn towards; the instance itself stays where it is.
    virtual void SetEffectTarget(Instance_Base& effect, float x, float y) = 0;
    // A waiting effect does not run until it is started.
    virtual void SetEffectWaiting(Instance_Base& effect, bool waiting) = 0;
    virtual void StartEffectAfterDelay(Instance_Base& effect, float seconds) = 0;
    // The number of a generated effect instance name: 1, 2, ... for the whole program.
    virtual uint32_t NextEffectNumber() = 0;

    // A live emitter attached to the movie (which lists it through AddParticleEmitter), loading it
    // first when needed; an empty handle when it cannot be loaded.
    virtual WeakHandle CreateEmitter(const String& emitterName, Instance_Movie& movie, float x, float y) = 0;
    virtual void UpdateEmitter(const WeakHandle& emitter, float seconds) = 0;
    virtual void DrawEmitter(const WeakHandle& emitter, const Matrix3& parentMatrix, float opacity) = 0;
    virtual void DestroyEmitter(const WeakHandle& emitter) = 0;
};

} // namespace KavellEngine
