#pragma once

#include "engine/core/IKavellGame.h"
#include "engine/runtime/EngineManager.h"

namespace KavellViewer {

// The game of the viewer: on start it loads one package and places one of its movies under the
// user interface's root, where the engine's loop plays it. Start-up failures are told on
// standard error.
class ViewerGame : public KavellEngine::IKavellGame {
public:
    ViewerGame(KavellEngine::EngineManager& engine, const KavellEngine::String& movie,
               const KavellEngine::String& package, const KavellEngine::String& packageFolder);

    bool Initialize() override;
    bool OnCloseRequest() override { return true; }
    void OnActivate() override {}
    void OnDeactivate() override {}
    void AppendSettingsReport(KavellEngine::StringList&, KavellEngine::StringList&) override {}
    void Shutdown() override {}
    void Update() override {}
    void OnDeviceRestored() override {}

    // Whether the engine got as far as the game's start, which tells its own failures.
    bool WasStarted() const { return m_Started; }

private:
    bool CheckPackagePaths() const;

    KavellEngine::EngineManager& m_Engine;
    KavellEngine::String m_Movie;
    KavellEngine::String m_Package;
    KavellEngine::String m_PackageFolder;
    bool m_Started = false;
};

} // namespace KavellViewer
