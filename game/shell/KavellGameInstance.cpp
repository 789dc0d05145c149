/*
 * Starts the game on top of the engine and passes the engine's events on to the Game object.
 * Initialize checks the engine's parts, loads the first package, lays the background and creates
 * the Game, then loads the resource packages behind its loading display. The later callbacks test
 * m_Game first, so they do nothing before the Game exists or after Shutdown has deleted it.
 */
#include "game/shell/KavellGameInstance.h"

#include "engine/runtime/EngineManager.h"
#include "engine/core/ProfileMgr.h"
#include "engine/render/RenderManager.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/Game.h"

namespace Petalwick {

using KavellEngine::EngineManager;
using KavellEngine::String;

void FillGameInitParams(KavellEngine::SKavellGameInitParams& params)
{
    params.title = String(u"Petalwick - Glimmerton");
    params.iconId = 101;
    params.width = 1024;
    params.height = 768;
    params.backgroundColour = 0xffffff;
}

// The constructor and destructor are defined here, where Game is a complete type; the header only
// declares it, and the unique_ptr member needs the full class to delete it.
KavellGameInstance::KavellGameInstance() = default;

KavellGameInstance::~KavellGameInstance() = default;

bool KavellGameInstance::Initialize()
{
    EngineManager* engine = EngineManager::Get();
    KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    if (!engine || !ui || !ui->GetRoot() || !ui->GetDefinitionLibrary()) {
        return false;
    }
    if (KavellEngine::RenderManager* renderer = KavellEngine::RenderManager::Get()) {
        renderer->SetClearColour(0xffffffff);
        renderer->SetClearEachFrame(true);
    }
    // A package that does not load is named by the package loader, in the log and in the line a
    // failed start prints.
    if (!engine->LoadPackage(String(u"data"), String(u"input"), true, false)) {
        return false;
    }
    // Lies behind every screen.
    KavellEngine::AddImageDefinition(*ui->GetDefinitionLibrary(), String(u"Background_color"),
                                     String(u"..\\for_fading.png"));
    // The definition must be in the library before a child can be created from it by name.
    const KavellEngine::WeakHandle background =
        ui->GetRoot()->CreateChild(String(u"Background_color"), String(u"Background_color"), nullptr);
    if (auto* instance = background.GetAs<KavellEngine::Instance_Base>()) {
        instance->MoveToBack();
    }

    // The Game comes before the resource packages because it shows the loading display while they
    // load. Until they are in, m_Game is already set though the start can still fail.
    m_Game = std::make_unique<Game>();
    m_Game->ShowLoading(true);
    if (!LoadResourcePackages()) {
        // Deleted while the engine it uses still stands.
        m_Game.reset();
        return false;
    }
    ui->GetRoot()->CreateChild(String(u"UIMarker"), String(u"UIMarker"), nullptr);
    m_Game->ShowLoading(false);
    return true;
}

bool KavellGameInstance::LoadResourcePackages()
{
    // Used without a null test: Initialize, the caller, has already checked the engine.
    EngineManager* engine = EngineManager::Get();
    for (const char16_t* name : kResourcePackages) {
        const String package(name);
        if (!engine->LoadPackage(package, package, true, false)) {
            return false;
        }
    }
    return true;
}

bool KavellGameInstance::OnCloseRequest()
{
    if (m_Game) {
        // Whatever the save does, the request is granted.
        m_Game->GetProfileMgr()->Save();
    }
    return true;
}

void KavellGameInstance::OnActivate()
{
    if (m_Game) {
        m_Game->Resume();
    }
}

void KavellGameInstance::OnDeactivate()
{
    if (m_Game) {
        m_Game->Pause();
    }
}

void KavellGameInstance::AppendSettingsReport(KavellEngine::StringList&, KavellEngine::StringList&) {}

void KavellGameInstance::Shutdown()
{
    m_Game.reset();
}

void KavellGameInstance::Update()
{
    // A paused game takes no steps, so its state stands still between OnDeactivate and OnActivate
    // unless something else resumes it.
    if (m_Game && !m_Game->IsPaused()) {
        m_Game->Update();
    }
}

void KavellGameInstance::OnDeviceRestored()
{
    if (m_Game) {
        m_Game->OnDeviceRestored();
    }
}

} // namespace Petalwick
