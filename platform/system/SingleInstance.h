#pragma once

#include <memory>
#include <string>

namespace Platform {

// One running copy of the program per user and name. The first process holds the name; a later
// one finds it taken and can ask the holder to bring its window forward.
class SingleInstanceGuard {
public:
    virtual ~SingleInstanceGuard() = default;

    // True when this process holds the name.
    virtual bool IsFirst() const = 0;
    // From a later process: asks the holder to raise its window. False when no holder answered.
    virtual bool AskFirstToRaise() = 0;
    // In the holder: true once for each raise request that arrived since the last call. Never
    // blocks, so the message pump can ask every pass.
    virtual bool TakeRaiseRequest() = 0;
};

// Takes the name, or finds that another process holds it. Null when neither can be told (the
// system refused the name).
std::unique_ptr<SingleInstanceGuard> AcquireSingleInstance(const std::string& name);

} // namespace Platform
