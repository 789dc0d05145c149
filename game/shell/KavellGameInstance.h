#pragma once

#include "engine/core/IKavellGame.h"

namespace Petalwick {

// The game as the engine sees it. It loads the game's data package; until the game's own screens
// exist the engine runs with an empty scene and the close box always ends the program.
class KavellGameInstance : public KavellEngine::IKavellGame {
public:
    bool Initialize() override;
    bool OnCloseRequest() override;
    void OnActivate() override;
    void OnDeactivate() override;
    void AppendSettingsReport(KavellEngine::StringList& names, KavellEngine::StringList& values) override;
    void Shutdown() override;
    void Update() override;
    void OnDeviceRestored() override;
};

} // namespace Petalwick
