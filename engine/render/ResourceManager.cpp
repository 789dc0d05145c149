/*
 * Owns resources by id, finds them by name and shares them through a reference count. New
 * resources pass through Register, which gives them an id; GetResource then loads on-demand data
 * at its first real use and stamps the frame from which UnloadStale measures. An entry goes once
 * its count is 0 and it is not persistent, whether Release or ClearPersistent brings that about.
 * m_Names and m_OnDemand refer to entries of m_Resources, so they must be updated together with
 * it.
 */
#include "engine/render/ResourceManager.h"

#include <algorithm>

#include "engine/core/FileManager.h"
#include "engine/core/Format.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/StringUtil.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ResourceRenderHost.h"
#include "engine/render/ResourceTexture.h"

namespace KavellEngine {

ResourceManager::~ResourceManager()
{
    ReleaseAll();
}

uint32_t ResourceManager::CurrentFrame() const
{
    return m_RenderHost ? m_RenderHost->GetFrameCounter() : 0;
}

bool ResourceManager::MatchesPersistentPrefix(const String& name) const
{
    return std::any_of(m_PersistentPrefixes.begin(), m_PersistentPrefixes.end(),
                       [&](const String& prefix) { return StartsWith(name.View(), prefix.View()); });
}

// Takes ownership only on success; on failure the caller's pointer keeps the resource and id stays
// 0, the value FindByName also uses for no match.
bool ResourceManager::Register(std::unique_ptr<ResourceBase>& resource, uint32_t& id)
{
    id = 0;
    if (!resource) {
        return false;
    }
    // A second resource of one name would leave the first unreachable by name, and the release
    // of either would drop the name of the other.
    if (m_Names.contains(resource->GetName())) {
        return false;
    }
    resource->m_Manager = this;
    if (!resource->IsOnDemand() && !resource->Load()) {
        return false;
    }
    ResourceBase* registered = resource.get();
    if (registered->IsOnDemand()) {
        m_OnDemand.push_back(registered);
    }
    id = m_NextId++;
    registered->m_Id = id;
    m_Resources.emplace(id, std::move(resource));
    m_Names.emplace(registered->GetName(), id);
    // Has to follow the insertion, as SetPersistent finds the resource by id; through GetResource
    // it also loads a matching on-demand resource right away.
    if (MatchesPersistentPrefix(registered->GetName())) {
        SetPersistent(id);
    }
    return true;
}

ResourceBase* ResourceManager::GetResource(uint32_t id, bool peek)
{
    const auto found = m_Resources.find(id);
    if (found == m_Resources.end()) {
        return nullptr;
    }
    ResourceBase* resource = found->second.get();
    if (resource->IsOnDemand() && !resource->IsLoaded()) {
        if (peek) {
            return resource;
        }
        resource->Load();
        // A slow decode must not count as game time to catch up on.
        if (FrameTimer* timer = FrameTimer::Get()) {
            timer->ResetStepBase();
        }
    }
    if (!peek) {
        resource->m_LastUsedFrame = CurrentFrame();
    }
    return resource;
}

void ResourceManager::Release(uint32_t id)
{
    const auto found = m_Resources.find(id);
    if (found == m_Resources.end()) {
        return;
    }
    ResourceBase* resource = found->second.get();
    // The test for 0 comes before the decrement so that the unsigned count cannot wrap. A
    // persistent resource with count 1 drops to 0 and stays; a further Release leaves it at 0, and
    // ClearPersistent then removes it.
    if ((resource->m_RefCount == 0 || --resource->m_RefCount == 0) && !resource->m_Persistent) {
        m_Names.erase(resource->GetName());
        std::erase(m_OnDemand, resource);
        m_Resources.erase(found);
    }
}

bool ResourceManager::SetPersistent(uint32_t id)
{
    ResourceBase* resource = GetResource(id, false);
    if (!resource) {
        return false;
    }
    resource->m_Persistent = true;
    return true;
}

void ResourceManager::ClearPersistent(uint32_t id)
{
    const auto found = m_Resources.find(id);
    if (found == m_Resources.end() || !found->second->m_Persistent) {
        return;
    }
    ResourceBase* resource = found->second.get();
    resource->m_Persistent = false;
    if (resource->m_RefCount == 0) {
        m_Names.erase(resource->GetName());
        std::erase(m_OnDemand, resource);
        m_Resources.erase(found);
    }
}

void ResourceManager::AddPersistentPrefix(const String& prefix)
{
    if (std::find(m_PersistentPrefixes.begin(), m_PersistentPrefixes.end(), prefix) != m_PersistentPrefixes.end()) {
        return;
    }
    m_PersistentPrefixes.push_back(prefix);
    // The ids are gathered first because SetPersistent can run a resource's Load, which is kept
    // out of the walk over the map.
    std::vector<uint32_t> matching;
    for (const auto& [id, resource] : m_Resources) {
        if (StartsWith(resource->GetName().View(), prefix.View())) {
            matching.push_back(id);
        }
    }
    for (uint32_t id : matching) {
        SetPersistent(id);
    }
}

void ResourceManager::UnloadStale()
{
    const uint32_t now = CurrentFrame();
    for (ResourceBase* resource : m_OnDemand) {
        // With a delay of 35 and a last use in frame 100, the resource stays through frame 135 and
        // can unload from frame 136 on. Unsigned subtraction keeps the distance right when the
        // frame counter wraps, and a delay of -1 becomes the largest uint32_t, which no distance
        // exceeds.
        const uint32_t unused = now - resource->m_LastUsedFrame;
        if (unused > static_cast<uint32_t>(resource->UnloadDelayFrames()) && resource->IsLoaded() &&
            !resource->m_Persistent) {
            resource->Unload();
        }
    }
}

uint32_t ResourceManager::FindByName(const String& name) const
{
    const auto found = m_Names.find(name);
    return found == m_Names.end() ? 0 : found->second;
}

void ResourceManager::ReleaseAll()
{
    m_OnDemand.clear();
    m_Names.clear();
    // In id order, and each one out of the map before it goes.
    while (!m_Resources.empty()) {
        // Reference counts and persistence do not matter here. A destructor that looks itself up
        // in the manager no longer finds its own entry.
        auto node = m_Resources.extract(m_Resources.begin());
        node.mapped().reset();
    }
}

void ResourceManager::ReleaseDeviceTextures()
{
    for (const auto& [id, resource] : m_Resources) {
        resource->ReleaseDeviceTexture();
    }
}

uint32_t ResourceManager::CreateTextureResource(const String& imageName, bool wantCache)
{
    const String name = imageName + u"_dximg";
    if (const uint32_t existing = FindByName(name)) {
        // Peeking leaves an unloaded image unloaded and its use stamp unchanged; the added
        // reference needs its own Release.
        ++GetResource(existing, true)->m_RefCount;
        return existing;
    }
    bool useCache = false;
    if (wantCache) {
        const FileManager* files = FileManager::Get();
        useCache = files && files->Exists(ImageBaseName(imageName.ToLower()) + u".jp2");
    }
    std::unique_ptr<ResourceBase> resource = std::make_unique<ResourceTextureD3D>(name, imageName, useCache);
    uint32_t id = 0;
    Register(resource, id);
    return id;
}

uint32_t ResourceManager::CreateDynamicTextureResource(Platform::Gfx::Ref<Platform::Gfx::Texture> texture,
                                                       uint32_t width, uint32_t height)
{
    // The counter moves on even if Register fails, so the next call gets another name: 4 gives
    // dyn_4_dxtex, then comes dyn_5_dxtex.
    const String name = Format(u"dyn_%d_dxtex", m_DynamicTextureCount++);
    std::unique_ptr<ResourceBase> resource =
        std::make_unique<ResourceTextureD3DDyn>(name, std::move(texture), width, height);
    uint32_t id = 0;
    Register(resource, id);
    return id;
}

} // namespace KavellEngine
