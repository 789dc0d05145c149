#pragma once

#include <memory>

#include "engine/render/RenderFrameParts.h"

namespace KavellEngine {

class EngineManager;

// The render manager's host in the running engine: its user interface, timer, game and settings.
std::unique_ptr<IRenderHost> MakeEngineRenderHost(EngineManager& engine);

} // namespace KavellEngine
