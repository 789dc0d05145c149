/*
 * Gives Lua the movie class: creating, listing and deleting children, spawning particles, and
 * controlling the timeline by frame or label. Arguments pass from script text to the engine's
 * strings, the movie does the work, and new children come back as script objects. Methods that
 * need no conversion are bound directly to the class. Instance_Base must already be registered,
 * since the movie names it as its base.
 */
#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/object.hpp>

#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/bindings/InstanceBindings.h"
#include "engine/scene/bindings/ScriptInstanceRef.h"

namespace KavellEngine {

namespace {

// Gives null when the name leads to no instance class, including when it names a class of another
// kind.
RInstanceClass* FindInstanceClass(const std::string& name)
{
    return CastToRInstanceClass(RClass::FindByName(name));
}

luabind::object CreateInstance(Instance_Movie& self, const std::string& definition, const std::string& name)
{
    return ScriptObjectOf(self.CreateChild(FromScriptText(definition), FromScriptText(name), nullptr));
}

// The class lookup happens here, before the child is created. If it finds nothing, CreateChild
// receives a null class and the call is the same as CreateInstance with that definition and name.
luabind::object CreateInstanceCustom(Instance_Movie& self, const std::string& definition, const std::string& name,
                                     const std::string& className)
{
    return ScriptObjectOf(
        self.CreateChild(FromScriptText(definition), FromScriptText(name), FindInstanceClass(className)));
}

luabind::object CreateEmptyInstance(Instance_Movie& self, const std::string& name)
{
    return ScriptObjectOf(self.CreateEmptyChild(FromScriptText(name), nullptr));
}

// Unlike CreateInstanceCustom, this hands the class name on as text and leaves the lookup to the
// movie, so an unknown name is dealt with there.
luabind::object CreateEmptyInstanceCustom(Instance_Movie& self, const std::string& name, const std::string& className)
{
    return ScriptObjectOf(self.CreateEmptyChildOfClass(FromScriptText(name), FromScriptText(className)));
}

// luabind turns a nil argument into a null pointer, so a script can get here without a source; it
// then receives an empty object and nothing is cloned. The source is passed on as a handle, not as
// a pointer.
luabind::object CreateCloneInstance(Instance_Movie& self, Instance_Base* source, const std::string& name)
{
    return source ? ScriptObjectOf(self.CloneChild(source->GetHandle(), FromScriptText(name))) : luabind::object();
}

luabind::object CreateParticleEffect(Instance_Movie& self, const std::string& effect, const std::string& name, float x,
                                     float y)
{
    return ScriptObjectOf(self.SpawnParticleEffect(FromScriptText(effect), FromScriptText(name), x, y));
}

// Returns the weak handle itself, not a script object as CreateParticleEffect does, so scripts
// cannot use the two results interchangeably.
WeakHandle CreateParticleEmitter(Instance_Movie& self, const std::string& emitter, float x, float y)
{
    return self.CreateParticleEmitter(FromScriptText(emitter), x, y);
}

// The children in creation order.
luabind::object GetChildren(const Instance_Movie& self)
{
    lua_State* state = LuaScriptState::Get() ? LuaScriptState::Get()->GetState() : nullptr;
    if (!state) {
        return luabind::object();
    }
    // The table is a snapshot: children added or removed later do not change it, so a script may
    // delete children while it walks the result.
    luabind::object children = luabind::newtable(state);
    int index = 1;
    for (const Instance_Base* child : self.GetChildren()) {
        luabind::object object = ScriptObjectOf(child);
        // Children without a script object are skipped without using up an index, which keeps the
        // keys running from 1 without gaps.
        if (luabind::type(object) != LUA_TNIL) {
            children[index++] = object;
        }
    }
    return children;
}

// Removal goes through the parent, by name, so a movie without a parent, such as a root, is left
// alone, as is one whose parent is not a container. Nothing may use self after the removal,
// because the movie may be gone by then.
void DeleteSelf(Instance_Movie& self)
{
    if (Instance_Base* parent = self.GetParent()) {
        if (IInstanceContainer* container = parent->AsContainer()) {
            container->RemoveChildByName(self.GetName());
        }
    }
}

// The host gets a handle rather than a reference to the movie. A movie that belongs to no host is
// not registered, and the script is not told.
void AddAsGlobalHandler(Instance_Movie& self)
{
    if (IInstanceTreeHost* host = self.GetHost()) {
        host->AddGlobalHandler(self.GetMovieHandle());
    }
}

// The first form fills a String object, so only a caller that passes one gets it.
bool GetFrameLabelInto(const Instance_Movie& self, String& label)
{
    return self.GetFrameLabel(label);
}

std::string GetFrameLabel(const Instance_Movie& self)
{
    return ToScriptText(self.GetFrameLabel());
}

// Negative frames are caught before the cast to unsigned, where -1 would become 4294967295. They
// give an empty string.
std::string GetLabelOnFrame(const Instance_Movie& self, int frame)
{
    return frame < 0 ? std::string() : ToScriptText(self.GetLabelOnFrame(static_cast<uint32_t>(frame)));
}

int FindFrameFromLabel(const Instance_Movie& self, const std::string& label)
{
    return self.FindFrameFromLabel(FromScriptText(label));
}

// Moves the timeline, whereas FindFrameFromLabel only looks the label up; the result is what
// GotoLabel reports.
bool SetFrameFromLabel(Instance_Movie& self, const std::string& label)
{
    return self.GotoLabel(FromScriptText(label));
}

std::string GetSourceName(const Instance_Movie& self)
{
    return ToScriptText(self.GetSourceName());
}

} // namespace

// GetFrameLabel is bound twice, and luabind picks the form by the arguments: with a String object
// it fills that object and returns a bool, with none it returns the text. Two pairs of names share
// one function each: CreateParticleEffectNoReload does the same as CreateParticleEffect, and
// DeleteAllParticleEmitters the same as DeleteAllParticles. A change to either function therefore
// shows under both of its names.
void RegisterInstanceMovieScript(lua_State* state)
{
    using Self = Instance_Movie;
    luabind::module(state)[BindInstanceClass<Self, Instance_Base>("Instance_Movie")
                               .def(luabind::constructor<>())
                               .def("CreateInstance", &CreateInstance)
                               .def("CreateInstanceCustom", &CreateInstanceCustom)
                               .def("CreateEmptyInstance", &CreateEmptyInstance)
                               .def("CreateEmptyInstanceCustom", &CreateEmptyInstanceCustom)
                               .def("CreateCloneInstance", &CreateCloneInstance)
                               .def("GetChildren", &GetChildren)
                               .def("DeleteSelf", &DeleteSelf)
                               .def("CreateParticleEmitter", &CreateParticleEmitter)
                               .def("CreateParticleEffect", &CreateParticleEffect)
                               .def("CreateParticleEffectNoReload", &CreateParticleEffect)
                               .def("DeleteAllParticles", &Self::DeleteAllParticles)
                               .def("DeleteAllParticleEmitters", &Self::DeleteAllParticles)
                               .def("AddAsGlobalHandler", &AddAsGlobalHandler)
                               .def("GetNumFrames", &Self::GetNumFrames)
                               .def("GetFrame", &Self::GetFrame)
                               .def("SetFrame", &Self::SetFrame)
                               .def("GetFrameLabel", &GetFrameLabelInto)
                               .def("GetFrameLabel", &GetFrameLabel)
                               .def("GetLabelOnFrame", &GetLabelOnFrame)
                               .def("FindFrameFromLabel", &FindFrameFromLabel)
                               .def("SetFrameFromLabel", &SetFrameFromLabel)
                               .def("GetSourceName", &GetSourceName)
                               .def("SetFrameMultiplier", &Self::SetFrameMultiplier)
                               .def("GetPlaying", &Self::GetPlaying)
                               .def("SetPlaying", &Self::SetPlaying)
                               .def("SetPlayingRecursive", &Self::SetPlayingRecursive)
                               .def("SetPaused", &Self::SetPaused)
                               .def("SetPausedRecursive", &Self::SetPausedRecursive)
                               .def("SetReverse", &Self::SetReverse)
                               .def("SetReverseRecursive", &Self::SetReverseRecursive)
                               .def("SetFrozen", &Self::SetFrozen)
                               .def("SetOnUpdateEnabled", &Self::SetOnUpdateEnabled)
                               .def("GetOnUpdateEnabled", &Self::GetOnUpdateEnabled)
                               .def("SetEatingMouse", &Self::SetEatingMouse)];
}

} // namespace KavellEngine
