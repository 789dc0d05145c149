#include "game/shell/KavellGameInstance.h"

#include "engine/runtime/EngineManager.h"

namespace Petalwick {

bool KavellGameInstance::Initialize()
{
    KavellEngine::EngineManager* engine = KavellEngine::EngineManager::Get();
    return engine && engine->LoadPackage(KavellEngine::String(u"data"), KavellEngine::String(u"input"), true, false);
}

bool KavellGameInstance::OnCloseRequest()
{
    return true;
}

void KavellGameInstance::OnActivate() {}

void KavellGameInstance::OnDeactivate() {}

void KavellGameInstance::AppendSettingsReport(KavellEngine::StringList&, KavellEngine::StringList&) {}

void KavellGameInstance::Shutdown() {}

void KavellGameInstance::Update() {}

void KavellGameInstance::OnDeviceRestored() {}

} // namespace Petalwick
