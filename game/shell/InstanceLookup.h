#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Reflection.h"
#include "engine/scene/Instance_Base.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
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

// The screen an instance belongs to: the first screen among its ancestors, or null.
inline KavellEngine::Screen* ScreenOf(const KavellEngine::Instance_Base& instance)
{
    for (KavellEngine::Instance_Base* parent = instance.GetParent(); parent; parent = parent->GetParent()) {
        if (auto* screen = dynamic_cast<KavellEngine::Screen*>(parent)) {
            return screen;
        }
    }
    return nullptr;
}

// Whether the pointer is inside the instance's bounds, right and bottom edges excluded.
inline bool IsPointerOver(KavellEngine::Instance_Base& instance)
{
    const KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    if (!ui) {
        return false;
    }
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    instance.GetBounds(left, top, right, bottom);
    const auto x = static_cast<float>(ui->GetMouseX());
    const auto y = static_cast<float>(ui->GetMouseY());
    return x >= left && x < right && y >= top && y < bottom;
}

// A particle effect spawned on the movie only to be seen. An effect covers the whole plane in hit
// tests, so while it lives one that took input would hand every click anywhere to the movie it
// sits in, in front of that movie's own popups and buttons.
inline KavellEngine::WeakHandle SpawnShownEffect(KavellEngine::Instance_Movie& movie, const char16_t* effect, float x,
                                                 float y)
{
    const KavellEngine::WeakHandle spawned = movie.SpawnParticleEffect(KavellEngine::String(effect), KavellEngine::String(), x, y);
    if (auto* instance = spawned.GetAs<KavellEngine::Instance_Base>()) {
        instance->SetInputEnabled(false);
    }
    return spawned;
}

// The command word of a console line: for a command without parameters the whole line comes.
inline KavellEngine::String ConsoleCommandWord(const KavellEngine::String& line)
{
    KavellEngine::StringList words;
    KavellEngine::SplitString(line, words, u' ', true, 2);
    return words.empty() ? KavellEngine::String() : words.front();
}

} // namespace Petalwick
