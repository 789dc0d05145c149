/*
 * Answers from the movie's own flag by default; a handle that does not lead to an Instance_Movie
 * gives false.
 */
#include "engine/scene/IInstanceEventHandler.h"

#include "engine/scene/Instance_Movie.h"

namespace KavellEngine {

bool IInstanceEventHandler::EatsMouse(const WeakHandle& movie)
{
    const auto* instance = ReflectedCast<Instance_Movie>(movie.GetAs<Instance_Base>());
    return instance && instance->GetEatsMouse();
}

} // namespace KavellEngine
