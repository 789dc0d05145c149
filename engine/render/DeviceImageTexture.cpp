/*
 * Holds one device texture for an image being decoded and tracks its lock and sizes. The usual
 * path is create, lock, write, unlock and then detach, after which the caller owns the texture.
 * Creation failures that concern the whole device are passed on to the render host.
 */
#include "engine/render/DeviceImageTexture.h"

#include "engine/core/EngineServices.h"
#include "engine/render/ResourceRenderHost.h"
#include "platform/device/Device.h"

#include <utility>

namespace KavellEngine {

using Platform::Gfx::Result;

bool DeviceImageTexture::CreateTexture(uint32_t width, uint32_t height)
{
    ReleaseTexture();
    Platform::Gfx::Device* device = m_Host ? m_Host->GetDevice() : nullptr;
    if (!device) {
        return false;
    }
    const Result result = device->CreateTexture(width, height, 1, 0, Platform::Gfx::Format::A8R8G8B8,
                                                Platform::Gfx::Pool::Managed, m_Texture.Receive());
    if (Platform::Gfx::Failed(result)) {
        m_Texture = nullptr;
        // These two results mean the device itself is in trouble, so the host gets a new state,
        // redraw flags and a request to reset. Other failures affect just this texture and are
        // only returned.
        if (result == Result::OutOfVideoMemory || result == Result::DeviceLost) {
            m_Host->SetDeviceState(result == Result::OutOfVideoMemory ? IRenderService::OutOfVideoMemory
                                                                      : IRenderService::Lost);
            m_Host->SetRedrawFlags();
            m_Host->SetResetDuringFrame(true);
        }
        return false;
    }
    m_TextureWidth = width;
    m_TextureHeight = height;
    return true;
}

void DeviceImageTexture::ReleaseTexture()
{
    // Other references may keep the texture alive after this one is dropped, so it must not be
    // left locked.
    if (m_Texture && m_Locked) {
        m_Texture->UnlockRect(0);
    }
    m_Texture = nullptr;
    m_Locked = false;
    m_TextureWidth = 0;
    m_TextureHeight = 0;
}

bool DeviceImageTexture::LockTexture(LockedTexels& texels)
{
    if (!m_Texture || m_Locked) {
        return false;
    }
    Platform::Gfx::LockedRect locked;
    if (Platform::Gfx::Failed(m_Texture->LockRect(0, locked, nullptr, 0)) || locked.pitch <= 0) {
        return false;
    }
    m_Locked = true;
    texels.bits = static_cast<uint8_t*>(locked.bits);
    // Rows must be stepped by this pitch, as a device may pad them beyond width * 4 bytes.
    texels.pitch = static_cast<uint32_t>(locked.pitch);
    return true;
}

bool DeviceImageTexture::UnlockTexture()
{
    if (!m_Texture || !m_Locked) {
        return false;
    }
    m_Locked = false;
    return Platform::Gfx::Succeeded(m_Texture->UnlockRect(0));
}

void DeviceImageTexture::GetTextureSize(uint32_t& width, uint32_t& height) const
{
    width = m_TextureWidth;
    height = m_TextureHeight;
}

void DeviceImageTexture::GetImageSize(uint32_t& width, uint32_t& height) const
{
    width = m_ImageWidth;
    height = m_ImageHeight;
}

void DeviceImageTexture::SetImageSize(uint32_t width, uint32_t height)
{
    m_ImageWidth = width;
    m_ImageHeight = height;
}

// Read the texture size before calling this, as it is zeroed here; the image size stays. Unlocking
// comes first because the caller receives no record of a pending lock.
Platform::Gfx::Ref<Platform::Gfx::Texture> DeviceImageTexture::DetachTexture()
{
    if (m_Texture && m_Locked) {
        m_Texture->UnlockRect(0);
        m_Locked = false;
    }
    m_TextureWidth = 0;
    m_TextureHeight = 0;
    return std::exchange(m_Texture, nullptr);
}

} // namespace KavellEngine
