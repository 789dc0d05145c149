#pragma once

#include <cstdint>

namespace KavellEngine {

class Console;
class HandlePool;

// What the instances need of the user interface that owns their tree: the pool their handles
// live in, the count of live instances and the console their debug lines go to.
class IInstanceTreeHost {
public:
    virtual HandlePool& GetInstancePool() = 0;
    // +1 when an instance takes a handle, -1 when it gives it back.
    virtual void AdjustLiveInstanceCount(int32_t delta) = 0;
    virtual Console& GetConsole() = 0;

protected:
    ~IInstanceTreeHost() = default;
};

} // namespace KavellEngine
