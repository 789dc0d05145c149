#pragma once

#include <string>
#include <vector>

#include "engine/core/Reflection.h"

// A small class tree shaped like the engine's instances and widgets, registered from a source
// file of its own as the engine's and the game's classes are.
namespace ReflectionProbe {

class ProbeNode : public KavellEngine::RObject {
    KAVELL_DECLARE_INSTANCE_CLASS(ProbeNode)
};

class ProbeMovie : public ProbeNode {
    KAVELL_DECLARE_INSTANCE_CLASS(ProbeMovie)
};

class ProbeComponent : public ProbeMovie {
    KAVELL_DECLARE_INSTANCE_CLASS(ProbeComponent)
};

class ProbeCheckBox : public ProbeComponent {
    KAVELL_DECLARE_INSTANCE_CLASS(ProbeCheckBox)
};

class ProbeContainer : public ProbeComponent {
    KAVELL_DECLARE_INSTANCE_CLASS(ProbeContainer)
};

class ProbeNugget : public KavellEngine::RObject {
    KAVELL_DECLARE_CLASS(ProbeNugget)
};

// The script bindings that ran, in order.
std::vector<std::string>& LuaRegistrationLog();

} // namespace ReflectionProbe
