/*
 * Ties registration to lifetime: construction adds the object to the current render manager and
 * destruction removes it, each skipped when none exists.
 */
#include "engine/render/RenderEventSubscriber.h"

#include "engine/render/RenderManager.h"

namespace KavellEngine {

RenderEventSubscriber::RenderEventSubscriber()
{
    if (RenderManager* renderer = RenderManager::Get()) {
        renderer->AddSubscriber(this);
    }
}

RenderEventSubscriber::~RenderEventSubscriber()
{
    if (RenderManager* renderer = RenderManager::Get()) {
        renderer->RemoveSubscriber(this);
    }
}

} // namespace KavellEngine
