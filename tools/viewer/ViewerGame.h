#pragma once

#include "engine/core/IKavellGame.h"
#include "engine/runtime/EngineManager.h"

namespace KavellViewer {

// The game of the viewer: on start it loads one package and places one of its movies under the
// user interface's root, where the engine's loop plays it. What keeps it from starting goes to
// the engine, which says it when the start fails.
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

private:
    bool Fail(const KavellEngine::String& why);

    KavellEngine::EngineManager& m_Engine;
    KavellEngine::String m_Movie;
    KavellEngine::String m_Package;
    KavellEngine::String m_PackageFolder;
};

} // namespace KavellViewer
