#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Instance_Base.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"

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

// The root of the user interface's tree, or null without a user interface.
inline KavellEngine::Instance_Movie* UiRoot()
{
    KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    return ui ? ui->GetRoot() : nullptr;
}

} // namespace Petalwick
