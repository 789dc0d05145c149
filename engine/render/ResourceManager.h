#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Singleton.h"
#include "engine/core/String.h"
#include "engine/render/ResourceBase.h"
#include "platform/device/RefCounted.h"
#include "platform/device/Surface.h"

namespace Platform::Audio {
class SoundSystem;
}

namespace KavellEngine {

class IResourceRenderHost;

// Owns the engine's textures and sounds. Hands out ids from 1 (0 is no resource), finds them by
// name, counts references, loads on-demand resources at their first use, stamps each use with
// the presented-frame count and unloads what has gone unused, except persistent resources.
class ResourceManager : public IResourceService, public Singleton<ResourceManager> {
public:
    ResourceManager() = default;
    ~ResourceManager() override;

    // The render manager, through which textures reach the device and uses are stamped; null
    // while there is none (frame 0, no device).
    void SetRenderHost(IResourceRenderHost* host) { m_RenderHost = host; }
    IResourceRenderHost* GetRenderHost() const { return m_RenderHost; }

    // Takes the resource over. A resource that is not on demand is loaded now; when that fails
    // the result is false, `id` is 0 and the caller keeps (and deletes) the resource.
    bool Register(std::unique_ptr<ResourceBase>& resource, uint32_t& id);
    // Null for an unknown id. Without `peek` an on-demand resource that is not loaded is loaded
    // (it stays unloaded when that fails) and the use is stamped with the current frame.
    ResourceBase* GetResource(uint32_t id, bool peek);
    // Drops one reference; the last one deletes the resource unless it is persistent.
    void Release(uint32_t id);
    // Loads the resource now and keeps it loaded and registered from then on.
    bool SetPersistent(uint32_t id);
    // Ends the keeping: a resource no one refers to any more is deleted now.
    void ClearPersistent(uint32_t id);
    // Every resource whose name starts with the prefix, now or later, becomes persistent.
    void AddPersistentPrefix(const String& prefix);
    // Unloads the on-demand resources unused for more than their delay in frames.
    void UnloadStale();
    bool HasName(const String& name) const { return m_Names.contains(name); }
    // 0 when no resource has the name.
    uint32_t FindByName(const String& name) const;
    // Deletes every resource and forgets every name.
    void ReleaseAll();
    // The device is going: textures made from files drop their device textures, to be loaded
    // again at their next use.
    void ReleaseDeviceTextures();

    // The texture of an image file, shared by name; with `wantCache`, images that also exist as
    // JPEG 2000 are kept in the decoded-image cache. 0 when it cannot be registered.
    uint32_t CreateTextureResource(const String& imageName, bool wantCache);
    // Takes over a texture made at run time; 0 when it cannot be registered.
    uint32_t CreateDynamicTextureResource(Platform::Gfx::Ref<Platform::Gfx::Texture> texture, uint32_t width,
                                          uint32_t height);

    // The sound of a file, shared by name (the source and "_sound"): a second request takes one
    // more reference and keeps the first one's streaming choice. 0 when it cannot be registered.
    uint32_t CreateSoundResource(const String& source, bool streamed,
                                 const std::weak_ptr<Platform::Audio::SoundSystem>& system);

    size_t GetResourceCount() const { return m_Resources.size(); }

private:
    uint32_t CurrentFrame() const;
    bool MatchesPersistentPrefix(const String& name) const;

    uint32_t m_NextId = 1;
    std::map<uint32_t, std::unique_ptr<ResourceBase>> m_Resources;
    std::vector<String> m_PersistentPrefixes;
    std::vector<ResourceBase*> m_OnDemand;
    IResourceRenderHost* m_RenderHost = nullptr;
    std::map<String, uint32_t> m_Names;
    int m_DynamicTextureCount = 0;
};

} // namespace KavellEngine
