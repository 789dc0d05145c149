/*
 * Carries the renderer's questions and notices to the running engine through one small object. The
 * object holds no state but a reference to the engine. The user interface, game, timer and
 * resource manager are looked up again at each use, so a change in the engine shows at the next
 * call. Where the part asked for is null, the call does nothing or falls back to a value of the
 * engine itself.
 */
#include "engine/runtime/EngineRenderHost.h"

#include "engine/core/ClientDll.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/FrameTimer.h"
#include "engine/render/ResourceManager.h"
#include "engine/runtime/EngineManager.h"

namespace KavellEngine {

namespace {

class EngineRenderHost final : public IRenderHost {
public:
    explicit EngineRenderHost(EngineManager& engine) : m_Engine(engine) {}

    int GetScreenWidth() const override
    {
        // The user interface decides the size while there is one; until then the engine's own
        // screen size is the answer.
        const IUserInterfaceService* ui = m_Engine.GetUserInterface();
        return ui ? ui->GetScreenWidth() : m_Engine.GetScreenWidth();
    }
    int GetScreenHeight() const override
    {
        const IUserInterfaceService* ui = m_Engine.GetUserInterface();
        return ui ? ui->GetScreenHeight() : m_Engine.GetScreenHeight();
    }
    void DrawUserInterface() override
    {
        if (IUserInterfaceService* ui = m_Engine.GetUserInterface()) {
            ui->Draw();
        }
    }
    // The client library hears of frames only once the game is there (not during the splash
    // screens).
    void OnFramePresented() override
    {
        if (m_Engine.GetGame()) {
            m_Engine.GetClient().FramePresented();
        }
    }
    bool IsSessionLocked() const override { return m_Engine.IsSessionLocked(); }
    void SetMonitorSize(int width, int height) override { m_Engine.SetMonitorSize(width, height); }
    void ApplyFullscreenStyle() override { m_Engine.ApplyFullscreenStyle(); }
    void ResetStepBase() override
    {
        if (FrameTimer* timer = m_Engine.GetFrameTimer()) {
            timer->ResetStepBase();
        }
    }
    void DropDeviceTextures() override
    {
        if (ResourceManager* resources = ResourceManager::Get()) {
            resources->ReleaseDeviceTextures();
        }
    }
    // The namespace must be spelled out: the bare name would find this method again and recurse
    // without end.
    std::vector<SoftwareDeviceEntry> LoadSoftwareDeviceList() override { return KavellEngine::LoadSoftwareDeviceList(); }

private:
    // Not owned: the engine has to outlive the host.
    EngineManager& m_Engine;
};

} // namespace

std::unique_ptr<IRenderHost> MakeEngineRenderHost(EngineManager& engine)
{
    return std::make_unique<EngineRenderHost>(engine);
}

} // namespace KavellEngine
