#pragma once

#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/Instance_Base.h"

namespace Petalwick {

// The pointer on the screen as the instance's user interface last saw it.
inline void GetMouseGlobalPosition(const KavellEngine::Instance_Base& instance, float& x, float& y)
{
    const KavellEngine::IInstanceTreeHost* host = instance.GetHost();
    x = host ? static_cast<float>(host->GetMouseX()) : 0.0f;
    y = host ? static_cast<float>(host->GetMouseY()) : 0.0f;
}

// Whether the instance, or a picture inside it, lies under the pointer.
inline bool IsUnderMouse(KavellEngine::Instance_Base& instance)
{
    float x = 0.0f;
    float y = 0.0f;
    GetMouseGlobalPosition(instance, x, y);
    return instance.HitTestPoint(x, y, nullptr).IsValid();
}

} // namespace Petalwick
