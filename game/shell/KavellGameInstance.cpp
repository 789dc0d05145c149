#include "game/shell/KavellGameInstance.h"

namespace Petalwick {

bool KavellGameInstance::Initialize()
{
    return true;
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
