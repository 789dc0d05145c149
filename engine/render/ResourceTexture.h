#pragma once

#include "engine/render/ResourceBase.h"
#include "platform/device/RefCounted.h"
#include "platform/device/Surface.h"

namespace KavellEngine {

// A texture resource: a device texture (null while not loaded) holding an image in its top-left
// corner.
class ResourceTexture : public ResourceBase {
public:
    using ResourceBase::ResourceBase;

    // The size of the texture as allocated.
    virtual void GetTextureSize(uint32_t& width, uint32_t& height) const = 0;
    // The size of the image inside it.
    virtual void GetImageSize(uint32_t& width, uint32_t& height) const { GetTextureSize(width, height); }

    Platform::Gfx::Texture* GetDeviceTexture() const { return m_DeviceTexture.Get(); }

protected:
    Platform::Gfx::Ref<Platform::Gfx::Texture> m_DeviceTexture;
    uint32_t m_ImageWidth = 0;
    uint32_t m_ImageHeight = 0;
};

// The texture resource of that id, loaded if it is not (its device texture stays null when the
// load fails); null for id 0, an unknown id or another kind of resource.
const ResourceTexture* FindTextureResource(uint32_t textureId);
// Its device texture; null as well for a texture that cannot be had.
Platform::Gfx::Texture* FindDeviceTexture(uint32_t textureId);

// A texture decoded from an image file when it is first used, dropped when it goes stale or the
// device goes, and decoded again on its next use.
class ResourceTextureD3D final : public ResourceTexture {
public:
    // `imageFile` as given by the caller; `useCache`: the decoded image is kept in the image cache.
    ResourceTextureD3D(const String& name, const String& imageFile, bool useCache);

    size_t GetMemorySize() const override;
    bool IsLoaded() const override { return static_cast<bool>(m_DeviceTexture); }
    bool IsOnDemand() const override { return true; }
    void Unload() override { ReleaseDeviceTexture(); }
    bool Load() override;
    bool ReleaseDeviceTexture() override;
    void GetTextureSize(uint32_t& width, uint32_t& height) const override;
    void GetImageSize(uint32_t& width, uint32_t& height) const override;

    const String& GetImageFile() const { return m_ImageFile; }
    bool UsesCache() const { return m_UseCache; }

private:
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    String m_ImageFile;
    bool m_UseCache;
};

// A texture made at run time by its creator (text textures); the resource owns it from creation
// on and keeps it until it is deleted.
class ResourceTextureD3DDyn final : public ResourceTexture {
public:
    ResourceTextureD3DDyn(const String& name, Platform::Gfx::Ref<Platform::Gfx::Texture> texture, uint32_t width,
                          uint32_t height);

    size_t GetMemorySize() const override { return static_cast<size_t>(m_ImageWidth) * m_ImageHeight * 4; }
    bool Load() override { return true; }
    void GetTextureSize(uint32_t& width, uint32_t& height) const override;
};

} // namespace KavellEngine
