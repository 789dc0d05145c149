#include "tests/engine/core/ReflectionTestClasses.h"

namespace ReflectionProbe {

std::vector<std::string>& LuaRegistrationLog()
{
    static std::vector<std::string> log;
    return log;
}

namespace {

void RegisterNode(lua_State*) { LuaRegistrationLog().push_back("ProbeNode"); }
void RegisterMovie(lua_State*) { LuaRegistrationLog().push_back("ProbeMovie"); }
void RegisterCheckBox(lua_State*) { LuaRegistrationLog().push_back("ProbeCheckBox"); }
void RegisterContainer(lua_State*) { LuaRegistrationLog().push_back("ProbeContainer"); }

} // namespace

// Children come first in this file, so their static registrations run before their parents'
// and must register the parents themselves.
KAVELL_IMPLEMENT_INSTANCE_CLASS(ProbeCheckBox, ProbeComponent, u"CheckBox", &RegisterCheckBox)
KAVELL_IMPLEMENT_INSTANCE_CLASS(ProbeContainer, ProbeComponent, u"Container", &RegisterContainer)
KAVELL_IMPLEMENT_INSTANCE_CLASS(ProbeComponent, ProbeMovie, u"Component", nullptr)
KAVELL_IMPLEMENT_INSTANCE_CLASS(ProbeMovie, ProbeNode, u"Movie", &RegisterMovie)
KAVELL_IMPLEMENT_INSTANCE_BASE_CLASS(ProbeNode, KavellEngine::RObject, u"Base", &RegisterNode)
KAVELL_IMPLEMENT_CLASS(ProbeNugget, KavellEngine::RObject)

} // namespace ReflectionProbe
