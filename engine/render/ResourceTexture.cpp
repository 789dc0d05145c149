/*
 * Finds texture resources by id and implements two kinds of them: one that decodes its image file
 * on demand and one that is handed a finished texture. A lookup also counts as a use: it goes
 * through GetResource without peeking, so it may run Load, and it stamps the frame by which stale
 * textures are judged.
 */
#include "engine/render/ResourceTexture.h"

#include "engine/render/DeviceImageTexture.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/ResourceManager.h"

#include <utility>

namespace KavellEngine {

const ResourceTexture* FindTextureResource(uint32_t textureId)
{
    ResourceManager* resources = ResourceManager::Get();
    if (!resources || textureId == 0) {
        return nullptr;
    }
    // The cast turns an unknown id and a resource of another kind, such as a sound, into null.
    return dynamic_cast<ResourceTexture*>(resources->GetResource(textureId, false));
}

Platform::Gfx::Texture* FindDeviceTexture(uint32_t textureId)
{
    const ResourceTexture* texture = FindTextureResource(textureId);
    return texture ? texture->GetDeviceTexture() : nullptr;
}

ResourceTextureD3D::ResourceTextureD3D(const String& name, const String& imageFile, bool useCache)
    : ResourceTexture(ResourceKind::FileTexture, name), m_ImageFile(imageFile), m_UseCache(useCache)
{
}

size_t ResourceTextureD3D::GetMemorySize() const
{
    // Counts four bytes a pixel, so 512 by 256 gives 524288. The sizes outlive the device texture,
    // so the figure stays the same after a release.
    return static_cast<size_t>(m_TextureWidth) * m_TextureHeight * 4;
}

bool ResourceTextureD3D::Load()
{
    DeviceImageTexture image(GetManager() ? GetManager()->GetRenderHost() : nullptr);
    const bool loaded = LoadTexture(m_ImageFile, m_UseCache, image);
    // A decode whose alpha mask failed still leaves the opaque image to show.
    if (image.HasTexture()) {
        // The sizes are read while the image still holds its texture.
        image.GetTextureSize(m_TextureWidth, m_TextureHeight);
        image.GetImageSize(m_ImageWidth, m_ImageHeight);
        m_DeviceTexture = image.DetachTexture();
    }
    return loaded;
}

bool ResourceTextureD3D::ReleaseDeviceTexture()
{
    m_DeviceTexture = nullptr;
    return true;
}

void ResourceTextureD3D::GetTextureSize(uint32_t& width, uint32_t& height) const
{
    width = m_TextureWidth;
    height = m_TextureHeight;
}

void ResourceTextureD3D::GetImageSize(uint32_t& width, uint32_t& height) const
{
    width = m_ImageWidth;
    height = m_ImageHeight;
}

ResourceTextureD3DDyn::ResourceTextureD3DDyn(const String& name, Platform::Gfx::Ref<Platform::Gfx::Texture> texture,
                                             uint32_t width, uint32_t height)
    : ResourceTexture(ResourceKind::DynamicTexture, name)
{
    m_DeviceTexture = std::move(texture);
    m_ImageWidth = width;
    m_ImageHeight = height;
}

void ResourceTextureD3DDyn::GetTextureSize(uint32_t& width, uint32_t& height) const
{
    // The creator gives one size only, so texture and image size are the same here.
    width = m_ImageWidth;
    height = m_ImageHeight;
}

} // namespace KavellEngine
