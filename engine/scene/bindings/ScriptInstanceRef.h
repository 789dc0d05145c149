#pragma once

#include <stdexcept>

#include <luabind/luabind.hpp>

#include "engine/core/Handle.h"
#include "engine/core/TextConvert.h"
#include "engine/scene/Instance_Base.h"
#include "engine/scene/bindings/LuaInstanceObjects.h"

namespace KavellEngine {

// What an instance's script object holds: the instance's handle, checked on every use, so a
// script that kept the object cannot reach a deleted instance. The binding layer asks for the
// pointer through get_pointer; a dead handle throws, which becomes a script error.
template <class T>
class ScriptInstanceRef {
public:
    explicit ScriptInstanceRef(const T& instance) : m_Handle(instance.GetHandle()) {}

    T* Get() const
    {
        auto* instance = m_Handle.GetAs<Instance_Base>();
        if (!instance || instance->IsDeleted()) {
            throw std::runtime_error("the instance of this script object has been deleted");
        }
        return static_cast<T*>(instance);
    }

private:
    WeakHandle m_Handle;
};

template <class T>
T* get_pointer(const ScriptInstanceRef<T>& reference)
{
    return reference.Get();
}

// The script object of an instance, or nil.
inline luabind::object ScriptObjectOf(const Instance_Base* instance)
{
    LuaInstanceObjects* manager = LuaInstanceObjects::Get();
    return manager ? manager->GetInstanceObject(instance) : luabind::object();
}

inline luabind::object ScriptObjectOf(const WeakHandle& handle)
{
    return ScriptObjectOf(handle.GetAs<Instance_Base>());
}

// Script texts of the engine's own names are narrow in Windows-1252.
inline std::string ToScriptText(const String& text)
{
    return WideToAnsi(text.View());
}

inline String FromScriptText(const std::string& text)
{
    return AnsiToWide(text);
}

// Pushes a new script object of the script class of T for the instance, which is a T.
template <class T>
void PushInstanceAs(lua_State* state, RObject& instance)
{
    luabind::object(state, ScriptInstanceRef<T>(static_cast<T&>(instance))).push(state);
}

// The script class of the instance class T, to be given its methods and registered in a module;
// from now on the engine pushes instances of T, and of classes below T that bind nothing of
// their own, as this class:
//     luabind::module(state)[BindInstanceClass<Board, Panel>("Board")
//                                .def(luabind::constructor<>())
//                                .def("AddCredits", &Board::AddCredits)];
template <class T, class... Bases>
luabind::class_<T, Bases...> BindInstanceClass(const char* name)
{
    T::StaticClass()->SetScriptObjectPush(&PushInstanceAs<T>);
    return luabind::class_<T, Bases...>(name);
}

// A script class with a base and a default constructor and no methods of its own, for the
// instance classes that add none.
template <class T, class Base>
void RegisterPlainInstanceScript(lua_State* state, const char* name)
{
    luabind::module(state)[BindInstanceClass<T, Base>(name).def(luabind::constructor<>())];
}

} // namespace KavellEngine
