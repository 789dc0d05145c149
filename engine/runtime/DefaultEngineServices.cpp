/*
 * Supplies the concrete services that the engine manager runs on, one factory method for each,
 * with ownership passing to the caller. The manager calls these methods in turn while it starts,
 * and the order matters: the user interface asks the manager for its scripts, and the audio asks
 * it for the user interface. Most of the methods only construct an object; the user interface and
 * the renderer are also wired up before they are returned.
 */
#include "engine/runtime/DefaultEngineServices.h"

#include "engine/effects/EffectLibrary.h"
#include "engine/effects/EmitterLibrary.h"
#include "engine/render/Audio.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderCanvas.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/runtime/EngineManager.h"
#include "engine/runtime/EngineRenderHost.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/runtime/SplashScreens.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"

namespace KavellEngine {

std::unique_ptr<IScriptService> EngineServiceFactory::CreateScripts(EngineManager&)
{
    return std::make_unique<LuaMgr>();
}

// The scripts exist before the user interface, which makes the root's script object as it
// starts, so they are handed over here.
std::unique_ptr<IUserInterfaceService> EngineServiceFactory::CreateUserInterface(EngineManager& engine)
{
    auto userInterface = std::make_unique<UserInterface>(&engine, engine.GetInitParams().rootClass);
    // With no scripts the interface is still returned, only without script instances.
    if (IScriptService* scripts = engine.GetScripts()) {
        userInterface->SetScripts(scripts->GetInstanceScripts());
    }
    return userInterface;
}

std::unique_ptr<IScreenService> EngineServiceFactory::CreateScreens(EngineManager&)
{
    return std::make_unique<_ScreenMgr>();
}

std::unique_ptr<IResourceService> EngineServiceFactory::CreateResources(EngineManager&)
{
    return std::make_unique<ResourceManager>();
}

std::unique_ptr<IRenderService> EngineServiceFactory::CreateRenderer(EngineManager& engine)
{
    auto renderer = std::make_unique<RenderManager>(MakeEngineRenderHost(engine));
    // The two callbacks supply the quad batch and the canvas manager for a given render manager.
    // They are set here because the manager calls Initialize as soon as it has the renderer and
    // its settings.
    renderer->SetQuadBatchFactory([](RenderManager& owner) { return std::make_unique<QuadBatch>(owner); });
    renderer->SetCanvasManagerFactory(
        [](RenderManager& owner) { return std::make_unique<CRenderCanvasManager>(owner); });
    return renderer;
}

std::unique_ptr<IAudioService> EngineServiceFactory::CreateAudio(EngineManager& engine)
{
    // The console is optional: with no user interface the audio gets a null pointer. The resource
    // manager is fetched through its singleton, so CreateResources has to come first, as it does
    // in the manager's start.
    IUserInterfaceService* ui = engine.GetUserInterface();
    return std::make_unique<Audio>(ResourceManager::Get(), ui ? &ui->GetConsole() : nullptr);
}

std::unique_ptr<IEffectLibraryService> EngineServiceFactory::CreateEmitterLibrary(EngineManager&)
{
    return std::make_unique<EmitterLibrary>();
}

std::unique_ptr<IEffectLibraryService> EngineServiceFactory::CreateEffectLibrary(EngineManager&)
{
    return std::make_unique<EffectLibrary>();
}

std::unique_ptr<ISplashService> EngineServiceFactory::CreateSplash(EngineManager&)
{
    return std::make_unique<SplashScreens>();
}

} // namespace KavellEngine
