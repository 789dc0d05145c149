/*
 * Supplies the simplest working set of engine subsystems. EngineServiceFactory creates each one
 * and passes ownership to the caller; most do nothing, while the user interface forwards console
 * requests to the engine and the renderer fills a memory frame with one colour and presents it to
 * the window. The renderer must be initialised before it draws.
 */
#include "engine/core/DefaultEngineServices.h"

#include "engine/core/EngineManager.h"
#include "engine/render/ResourceManager.h"
#include "platform/window/Window.h"

namespace KavellEngine {

namespace {

class NoScripts : public IScriptService {
public:
    bool Initialize() override { return true; }
    void RegisterConsoleFunctions(Console&) override {}
};

class NoScreens : public IScreenService {
public:
    void Update() override {}
};

// One class serves both the emitter and the effect library; it inherits the null
// GetParticleEffects, which tells callers that no effects are offered.
class NoEffects : public IEffectLibraryService {};

} // namespace

void BasicUserInterface::RequestQuit()
{
    m_Engine.RequestQuit();
}

void BasicUserInterface::RequestRedraw()
{
    // The engine may have no renderer at this moment; the request is then dropped.
    if (IRenderService* renderer = m_Engine.GetRenderer()) {
        renderer->RequestRedraw();
    }
}

bool BackgroundRenderer::Initialize(Platform::Window& window, bool fullscreen)
{
    // The window is kept as a plain pointer and must outlive its use in PresentOnly.
    m_Window = &window;
    m_Windowed = !fullscreen;
    const Platform::IntSize size = window.GetClientSize();
    // A client area without width or height still gives a frame of at least one pixel, so the
    // buffer is never empty.
    m_Width = size.width > 0 ? size.width : 1;
    m_Height = size.height > 0 ? size.height : 1;
    // Widening the first factor makes the product a size_t, so a large frame does not overflow
    // int.
    m_Frame.assign(static_cast<size_t>(m_Width) * m_Height, m_ClearColour);
    m_State = Running;
    return true;
}

void BackgroundRenderer::RenderFrame()
{
    if (m_State != Running) {
        return;
    }
    std::fill(m_Frame.begin(), m_Frame.end(), m_ClearColour);
    PresentOnly();
}

void BackgroundRenderer::PresentOnly()
{
    // Checked here as well because PresentOnly can be called without RenderFrame, to show the last
    // frame again. The row pitch is four bytes per pixel, 3200 for a width of 800. The counter
    // rises only when the window accepts the frame.
    if (m_State == Running && m_Window &&
        m_Window->PresentFrame(m_Frame.data(), {m_Width, m_Height}, static_cast<size_t>(m_Width) * 4)) {
        ++m_FrameCounter;
    }
}

std::unique_ptr<IScriptService> EngineServiceFactory::CreateScripts(EngineManager&)
{
    return std::make_unique<NoScripts>();
}

std::unique_ptr<IUserInterfaceService> EngineServiceFactory::CreateUserInterface(EngineManager& engine)
{
    return std::make_unique<BasicUserInterface>(engine);
}

std::unique_ptr<IScreenService> EngineServiceFactory::CreateScreens(EngineManager&)
{
    return std::make_unique<NoScreens>();
}

std::unique_ptr<IResourceService> EngineServiceFactory::CreateResources(EngineManager&)
{
    return std::make_unique<ResourceManager>();
}

std::unique_ptr<IRenderService> EngineServiceFactory::CreateRenderer(EngineManager&)
{
    return std::make_unique<BackgroundRenderer>();
}

std::unique_ptr<IAudioService> EngineServiceFactory::CreateAudio(EngineManager&)
{
    return std::make_unique<SilentAudio>();
}

std::unique_ptr<IEffectLibraryService> EngineServiceFactory::CreateEmitterLibrary(EngineManager&)
{
    return std::make_unique<NoEffects>();
}

std::unique_ptr<IEffectLibraryService> EngineServiceFactory::CreateEffectLibrary(EngineManager&)
{
    return std::make_unique<NoEffects>();
}

// The splash screens come with the resource packages; until then there are none to run.
std::unique_ptr<ISplashService> EngineServiceFactory::CreateSplash(EngineManager&)
{
    return nullptr;
}

} // namespace KavellEngine
