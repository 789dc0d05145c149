#pragma once

#include <memory>

#include "engine/core/EngineServices.h"

namespace KavellEngine {

class EngineManager;

// Runs the splash screens; returns true when the player asked to quit meanwhile.
class ISplashService {
public:
    virtual ~ISplashService() = default;
    virtual bool RunSplashScreens(EngineManager& engine) = 0;
};

// Makes the subsystems. The default factory makes the engine's own; tests make recording ones
// and fail chosen steps.
class EngineServiceFactory {
public:
    virtual ~EngineServiceFactory() = default;
    virtual std::unique_ptr<IScriptService> CreateScripts(EngineManager& engine);
    virtual std::unique_ptr<IUserInterfaceService> CreateUserInterface(EngineManager& engine);
    virtual std::unique_ptr<IScreenService> CreateScreens(EngineManager& engine);
    virtual std::unique_ptr<IResourceService> CreateResources(EngineManager& engine);
    virtual std::unique_ptr<IRenderService> CreateRenderer(EngineManager& engine);
    virtual std::unique_ptr<IAudioService> CreateAudio(EngineManager& engine);
    virtual std::unique_ptr<IEffectLibraryService> CreateEmitterLibrary(EngineManager& engine);
    virtual std::unique_ptr<IEffectLibraryService> CreateEffectLibrary(EngineManager& engine);
    virtual std::unique_ptr<ISplashService> CreateSplash(EngineManager& engine);
};

} // namespace KavellEngine
