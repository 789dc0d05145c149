/*
 * Exposes Instance_Effect to Lua through luabind. Nine methods are bound straight from the class,
 * while the two that take a template name pass through small wrappers that convert the script's
 * text first.
 */
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "engine/effects/Instance_Effect.h"
#include "engine/effects/bindings/EffectBindings.h"
#include "engine/scene/bindings/ScriptInstanceRef.h"

namespace KavellEngine {

namespace {

// The instance comes first in the parameter list, so luabind can bind this free function as a
// method and scripts call it with a colon.
bool SelectAutoEmitParticle(Instance_Effect& self, const std::string& templateName)
{
    return self.SelectAutoEmitParticle(FromScriptText(templateName));
}

bool DestroyAutoEmitParticle(Instance_Effect& self, const std::string& templateName)
{
    return self.DestroyAutoEmitParticle(FromScriptText(templateName));
}

} // namespace

void RegisterInstanceEffectScript(lua_State* state)
{
    using Self = Instance_Effect;
    // A module without a name puts the class in Lua's global table. Unqualified function names
    // below mean the wrappers above; those with Self:: are the class's own members.
    luabind::module(state)[BindInstanceClass<Self, Instance_Base>("Instance_Effect")
                               .def(luabind::constructor<>())
                               .def("SetTargetPosition", &Self::SetTargetPosition)
                               .def("SetTargetX", &Self::SetTargetX)
                               .def("SetTargetY", &Self::SetTargetY)
                               .def("GetTargetX", &Self::GetTargetX)
                               .def("GetTargetY", &Self::GetTargetY)
                               .def("GetLiveParticleCount", &Self::GetLiveParticleCount)
                               .def("SelectRootParticle", &Self::SelectRootParticle)
                               .def("SelectAutoEmitParticle", &SelectAutoEmitParticle)
                               .def("DestroyAutoEmitParticle", &DestroyAutoEmitParticle)
                               .def("SetSelectedParticlePosition", &Self::SetSelectedParticlePosition)
                               .def("SetSelectedParticleVelocity", &Self::SetSelectedParticleVelocity)];
}

} // namespace KavellEngine
