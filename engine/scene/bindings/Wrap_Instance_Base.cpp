#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/bindings/InstanceBindings.h"
#include "engine/scene/bindings/ScriptInstanceRef.h"

namespace KavellEngine {

namespace {

std::string GetName(const Instance_Base& self)
{
    return ToScriptText(self.GetName());
}

std::string GetFullName(const Instance_Base& self)
{
    return ToScriptText(self.GetFullName());
}

luabind::object GetParent(const Instance_Base& self)
{
    return ScriptObjectOf(self.GetParent());
}

// The point comes in the fields "fX" and "fY"; "bHitHollowSpaces" lets childless movies hit by
// their box. Without both numbers nothing is hit.
luabind::object HitTest(Instance_Base& self, const luabind::object& point)
{
    lua_State* state = LuaMgr::Get() ? LuaMgr::Get()->GetState() : nullptr;
    if (!state) {
        return luabind::object();
    }
    luabind::object hits = luabind::newtable(state);
    if (luabind::type(point) != LUA_TTABLE) {
        return hits;
    }
    const luabind::object fieldX = luabind::rawget(point, "fX");
    const luabind::object fieldY = luabind::rawget(point, "fY");
    if (luabind::type(fieldX) != LUA_TNUMBER || luabind::type(fieldY) != LUA_TNUMBER) {
        return hits;
    }
    const luabind::object hollowField = luabind::rawget(point, "bHitHollowSpaces");
    const bool hollow = luabind::type(hollowField) == LUA_TBOOLEAN && luabind::object_cast<bool>(hollowField);
    float x = luabind::object_cast<float>(fieldX);
    float y = luabind::object_cast<float>(fieldY);
    if (Instance_Base* parent = self.GetParent()) {
        if (!parent->GlobalToLocal(x, y)) {
            return hits;
        }
        parent->SetHitMark(false);
    }
    HitList list;
    self.CollectHits(x, y, hollow, false, &list);
    int index = 1;
    for (const WeakHandle& hit : list) {
        luabind::object object = ScriptObjectOf(hit);
        if (object.is_valid() && luabind::type(object) != LUA_TNIL) {
            hits[index++] = object;
        }
    }
    return hits;
}

// Two objects of one instance are equal; a dead object equals only itself, which the
// interpreter decides before asking.
bool Equals(const luabind::object& left, const luabind::object& right)
{
    try {
        const Instance_Base* a = luabind::object_cast<Instance_Base*>(left);
        const Instance_Base* b = luabind::object_cast<Instance_Base*>(right);
        return a && b && a->GetHandle() == b->GetHandle();
    } catch (const std::exception&) {
        return false;
    }
}

template <class T>
void PushReference(lua_State* state, T& instance)
{
    luabind::object(state, ScriptInstanceRef<T>(instance)).push(state);
}

} // namespace

void RegisterInstanceBaseScript(lua_State* state)
{
    using luabind::class_;
    using Self = Instance_Base;
    luabind::module(state)[class_<Self>("Instance_Base")
                               .def(luabind::constructor<>())
                               .def("GetName", &GetName)
                               .def("GetFullName", &GetFullName)
                               .def("GetParent", &GetParent)
                               .def("GetX", &Self::GetX)
                               .def("GetY", &Self::GetY)
                               .def("SetX", &Self::SetX)
                               .def("SetY", &Self::SetY)
                               .def("SetPosition", &Self::SetPosition)
                               .def("GetScaleX", &Self::GetScaleX)
                               .def("GetScaleY", &Self::GetScaleY)
                               .def("SetScaleX", &Self::SetScaleX)
                               .def("SetScaleY", &Self::SetScaleY)
                               .def("SetScale", &Self::SetScale)
                               .def("SetRotation", &Self::SetRotation)
                               .def("SetRegistrationPoint", &Self::SetRegistrationPoint)
                               .def("GetOpacity", &Self::GetOpacity)
                               .def("SetOpacity", &Self::SetOpacity)
                               .def("GetVisible", &Self::GetVisible)
                               .def("SetVisible", &Self::SetVisible)
                               .def("SetInputEnabled", &Self::SetInputEnabled)
                               .def("GetWidth", &Self::GetWidth)
                               .def("GetHeight", &Self::GetHeight)
                               .def("GlobalToLocalX", &Self::GlobalToLocalX)
                               .def("GlobalToLocalY", &Self::GlobalToLocalY)
                               .def("LocalToGlobalX", &Self::LocalToGlobalX)
                               .def("LocalToGlobalY", &Self::LocalToGlobalY)
                               .def("HitTest", &HitTest)
                               .def("MoveToBack", &Self::MoveToBack)
                               .def("MoveToFront", &Self::MoveToFront)
                               .def("SetIsBookmarked", &Self::SetIsBookmarked)
                               .def("ToggleMaskBase", &Self::ToggleMaskBase)
                               .def("ToggleMaskIn", &Self::ToggleMaskIn)
                               .def("ToggleMaskOut", &Self::ToggleMaskOut)
                               .def("ToggleMaskClear", &Self::ToggleMaskClear)
                               .def("SetMaterial", &Self::SetMaterial)
                               .def("SetColor", &Self::SetColor)
                               .def("SetAllowFiltering", &Self::SetAllowFiltering)
                               .def("SetDropShadow", &Self::SetDropShadow)
                               .def("__eq", &Equals)
                               .property("p_fX", &Self::GetX, &Self::SetX)
                               .property("p_fY", &Self::GetY, &Self::SetY)];
}

void RegisterInstanceImageScript(lua_State* state)
{
    RegisterPlainInstanceScript<Instance_Image, Instance_Base>(state, "Instance_Image");
}

void PushInstanceScriptObject(lua_State* state, Instance_Base& instance)
{
    if (auto* movie = dynamic_cast<Instance_Movie*>(&instance)) {
        PushReference(state, *movie);
    } else if (auto* text = dynamic_cast<Instance_Text*>(&instance)) {
        PushReference(state, *text);
    } else if (auto* image = dynamic_cast<Instance_Image*>(&instance)) {
        PushReference(state, *image);
    } else {
        PushReference(state, instance);
    }
}

} // namespace KavellEngine
