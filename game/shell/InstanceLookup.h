#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Instance_Base.h"
#include "engine/scene/Instance_Movie.h"

namespace Petalwick {

// The instance behind the handle when it is of the class T, else null.
template <typename T>
T* InstanceAs(const KavellEngine::WeakHandle& handle)
{
    return KavellEngine::ReflectedCast<T>(handle.GetAs<KavellEngine::Instance_Base>());
}

// The descendant at the dotted path below the movie when it is of the class T, else null.
template <typename T>
T* ChildAs(const KavellEngine::Instance_Movie* movie, const char16_t* path)
{
    return movie ? InstanceAs<T>(movie->FindChildByPath(KavellEngine::String(path))) : nullptr;
}

} // namespace Petalwick
