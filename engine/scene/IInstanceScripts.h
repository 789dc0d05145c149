#pragma once

#include <cstdint>

#include "engine/core/String.h"

namespace KavellEngine {

class Instance_Base;

// The script channel of the instances: each instance has a script object, and the engine calls
// functions of fixed names on it when the object has them. The script manager provides it; without
// one no script object exists and no call is made.
class IInstanceScripts {
public:
    virtual ~IInstanceScripts() = default;
    // Makes the instance's object as the field of its name in the parent's object, or as the
    // global of its name without a parent.
    virtual void CreateInstanceObject(Instance_Base& instance, Instance_Base* parent) = 0;
    // Each call is skipped when the object has no function of that name.
    virtual void CallFunction(Instance_Base& instance, const char* function) = 0;
    virtual void CallFunction(Instance_Base& instance, const char* function, const String& argument) = 0;
    virtual void CallFunction(Instance_Base& instance, const char* function, int32_t argument) = 0;
    // The instance is going away: its object leaves the parent's object, and calls on copies that
    // scripts kept fail from now on.
    virtual void ReleaseInstanceObject(Instance_Base&) {}
    // Script text from a console line that begins with "/".
    virtual bool DoString(const String&) { return false; }
};

} // namespace KavellEngine
