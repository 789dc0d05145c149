#pragma once

#include "engine/render/ImageTexture.h"
#include "platform/device/RefCounted.h"
#include "platform/device/Surface.h"

namespace KavellEngine {

class IResourceRenderHost;

// The texture an image is decoded into, made on the render manager's device: one managed level
// of A8R8G8B8 texels. A device that is out of video memory or lost changes the render manager's
// state.
class DeviceImageTexture final : public IImageTexture {
public:
    explicit DeviceImageTexture(IResourceRenderHost* host) : m_Host(host) {}
    ~DeviceImageTexture() override { ReleaseTexture(); }
    DeviceImageTexture(const DeviceImageTexture&) = delete;
    DeviceImageTexture& operator=(const DeviceImageTexture&) = delete;

    bool CreateTexture(uint32_t width, uint32_t height) override;
    void ReleaseTexture() override;
    bool HasTexture() const override { return static_cast<bool>(m_Texture); }
    bool LockTexture(LockedTexels& texels) override;
    bool UnlockTexture() override;
    void GetTextureSize(uint32_t& width, uint32_t& height) const override;
    void GetImageSize(uint32_t& width, uint32_t& height) const override;
    void SetImageSize(uint32_t width, uint32_t height) override;

    // Hands the texture over to the caller; this object is left without one.
    Platform::Gfx::Ref<Platform::Gfx::Texture> DetachTexture();

private:
    IResourceRenderHost* m_Host;
    Platform::Gfx::Ref<Platform::Gfx::Texture> m_Texture;
    uint32_t m_TextureWidth = 0;
    uint32_t m_TextureHeight = 0;
    uint32_t m_ImageWidth = 0;
    uint32_t m_ImageHeight = 0;
    bool m_Locked = false;
};

} // namespace KavellEngine
