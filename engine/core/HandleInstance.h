#pragma once

#include <cstdint>

#include "engine/core/Handle.h"

namespace KavellEngine {

// What the handle casts and child lookups need of a display instance; the instance tree's base
// class provides it and passes itself when it takes a slot in the user interface's pool.
class IHandleInstance {
public:
    // The kind tag (InstanceKind).
    virtual int32_t GetKind() const = 0;
    // The child at the dotted path; asked only of movies.
    virtual WeakHandle FindChildByPath(const String& path) const = 0;

protected:
    ~IHandleInstance() = default;
};

} // namespace KavellEngine
