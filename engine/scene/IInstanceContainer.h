#pragma once

#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

class Instance_Base;

using InstancePointerList = std::vector<Instance_Base*>;

// What a child needs of the movie that holds it: its drawing order (first drawn first) and the
// removal of a child by name; and, of a movie itself, the clearing of its subtree's handlers.
class IInstanceContainer {
public:
    virtual InstancePointerList& GetDrawOrder() = 0;
    virtual void RemoveChildByName(const String& name) = 0;
    virtual void ClearEventHandlersRecursive() = 0;

protected:
    ~IInstanceContainer() = default;
};

} // namespace KavellEngine
