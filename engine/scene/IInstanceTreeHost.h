#pragma once

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/String.h"

namespace KavellEngine {

class Console;
class DefinitionLibrary;
class HandlePool;
class IInstanceScripts;
class IParticleEffects;
class RInstanceClass;

// What the instances need of the user interface that owns their tree: the pool their handles
// live in, the count of live instances, the console their debug lines go to, the definitions
// they are made from and the subsystems they call on. Absent subsystems are null.
class IInstanceTreeHost {
public:
    virtual HandlePool& GetInstancePool() = 0;
    // +1 when an instance takes a handle, -1 when it gives it back.
    virtual void AdjustLiveInstanceCount(int32_t delta) = 0;
    virtual Console& GetConsole() = 0;
    virtual DefinitionLibrary* GetDefinitionLibrary() { return nullptr; }
    // The class of empty children and of movies whose definition names none; null: Instance_Movie.
    virtual RInstanceClass* GetDefaultMovieClass() { return nullptr; }
    virtual IInstanceScripts* GetScripts() { return nullptr; }
    virtual IParticleEffects* GetParticleEffects() { return nullptr; }
    // The logical screen, for culling.
    virtual void GetScreenSize(uint32_t& width, uint32_t& height) const
    {
        width = 800;
        height = 600;
    }
    // The mouse in client pixels.
    virtual int32_t GetMouseX() const { return 0; }
    virtual int32_t GetMouseY() const { return 0; }
    // Movies that receive key input.
    virtual void AddGlobalHandler(const WeakHandle&) {}
    virtual void SetIsBookmarked(const WeakHandle&, bool) {}
    // Plays a sound once; an empty handle when nothing plays.
    virtual WeakHandle PlaySound(const String&) { return WeakHandle(); }

protected:
    ~IInstanceTreeHost() = default;
};

} // namespace KavellEngine
