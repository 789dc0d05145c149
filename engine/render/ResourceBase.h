#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/String.h"

namespace KavellEngine {

class ResourceManager;

enum class ResourceKind : uint32_t { FileTexture = 1, DynamicTexture = 2, Sound = 3 };

// A shared, reference-counted resource, owned by the resource manager and known by its id and
// its name. On-demand resources are loaded at their first use and may be unloaded when they
// have not been used for UnloadDelayFrames presented frames.
class ResourceBase {
public:
    ResourceBase(ResourceKind kind, const String& name) : m_Kind(kind), m_Name(name) {}
    virtual ~ResourceBase() = default;
    ResourceBase(const ResourceBase&) = delete;
    ResourceBase& operator=(const ResourceBase&) = delete;

    virtual size_t GetMemorySize() const = 0;
    virtual bool IsLoaded() const { return true; }
    // Frames without use after which an on-demand resource is unloaded; -1 never.
    virtual int UnloadDelayFrames() const { return 35; }
    virtual bool IsOnDemand() const { return false; }
    virtual void Unload() {}
    virtual bool Load() { return false; }
    // Drops what the resource holds on the device; true when it had such a thing to drop.
    virtual bool ReleaseDeviceTexture() { return false; }

    uint32_t GetRefCount() const { return m_RefCount; }
    uint32_t GetId() const { return m_Id; }
    uint32_t GetLastUsedFrame() const { return m_LastUsedFrame; }
    bool IsPersistent() const { return m_Persistent; }
    ResourceKind GetKind() const { return m_Kind; }
    const String& GetName() const { return m_Name; }
    ResourceManager* GetManager() const { return m_Manager; }

private:
    friend class ResourceManager;

    uint32_t m_RefCount = 1;
    uint32_t m_Id = 0;
    uint32_t m_LastUsedFrame = 0;
    bool m_Persistent = false;
    ResourceKind m_Kind;
    String m_Name;
    ResourceManager* m_Manager = nullptr;
};

} // namespace KavellEngine
