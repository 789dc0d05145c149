/*
 * Sets up a device on a test window and draws textured quads with it for the benchmarks. The
 * constructor fixes the render states that stay the same between draws; a caller then makes
 * textures, hands over its quads and draws ranges of them. SetQuads has to come before DrawQuads,
 * because it creates and binds the buffers, while the draw sets just the texture, filter and
 * blending. These methods use the device without testing it, so Ready must have returned true
 * first.
 */
#include "bench/BenchDevice.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <numbers>

using namespace Platform;
using namespace Platform::Gfx;

namespace KavellBench {

Quad PlacedQuad(float left, float top, float width, float height, float u1, float v1, float degrees)
{
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    const float cx = left + width * 0.5f, cy = top + height * 0.5f;
    const float dx[4] = {-0.5f, 0.5f, 0.5f, -0.5f};
    const float dy[4] = {0.5f, 0.5f, -0.5f, -0.5f};
    Quad quad{};
    for (int i = 0; i < 4; ++i) {
        const float px = dx[i] * width, py = dy[i] * height;
        // Each corner is turned about the centre, then moved there. Unturned, a 1024 x 768 quad at
        // (0, 0) has its left-bottom corner at (512 - 512 - 0.5, 384 + 384 - 0.5) = (-0.5, 767.5)
        // and its right-top corner at (1023.5, -0.5).
        quad.x[size_t(i)] = cx + px * c - py * s - 0.5f;
        quad.y[size_t(i)] = cy + px * s + py * c - 0.5f;
    }
    quad.u = {0.0f, u1, u1, 0.0f};
    quad.v = {v1, v1, 0.0f, 0.0f};
    return quad;
}

BenchDevice::BenchDevice()
{
    m_Window = m_Windows->CreateWindow({"bench", {kWidth, kHeight}, {0, 0}, WindowStyle::Framed});
    m_Graphics = Ref<Graphics>::Adopt(CreateGraphics(kInterfaceVersion));
    PresentParameters params;
    params.backBufferWidth = kWidth;
    params.backBufferHeight = kHeight;
    params.backBufferFormat = Format::X8R8G8B8;
    params.windowed = true;
    params.enableAutoDepthStencil = true;
    params.autoDepthStencilFormat = Format::D16;
    if (!m_Graphics || Failed(m_Graphics->CreateDevice(0, DeviceType::Hal, m_Window.get(), Create::SoftwareVertexProcessing,
                                                       params, m_Device.Receive()))) {
        // Ready tests this pointer, so callers see a missing graphics object and a refused device
        // alike.
        m_Device = nullptr;
        return;
    }
    Device& d = *m_Device;
    d.SetRenderState(RenderState::CullMode, Cull::None);
    d.SetRenderState(RenderState::Lighting, 0u);
    d.SetRenderState(RenderState::ZEnable, 0u);
    d.SetRenderState(RenderState::ZWriteEnable, 0u);
    // With the alpha test on, pixels of alpha 0 are dropped and those of alpha 1 and up go on to
    // the blend.
    d.SetRenderState(RenderState::AlphaRef, 1u);
    d.SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
    d.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
    d.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
    d.SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
    d.SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
    d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
    d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
    d.SetVertexShader(Fvf::ScreenVertex);
}

Ref<Texture> BenchDevice::MakeTexture(const Picture& picture)
{
    // A 1024 x 768 picture gets a 1024 x 1024 texture, so a quad that shows just the picture needs
    // v1 = 768 / 1024 = 0.75.
    const uint32_t width = std::bit_ceil(uint32_t(picture.width));
    const uint32_t height = std::bit_ceil(uint32_t(picture.height));
    Ref<Texture> texture;
    if (Failed(m_Device->CreateTexture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Receive()))) {
        return {};
    }
    LockedRect locked;
    texture->LockRect(0, locked, nullptr, 0);
    for (uint32_t y = 0; y < height; ++y) {
        // The pitch counts bytes and may exceed width * 4, so each row is found through it.
        // Clearing the full row first leaves transparent texels right of the picture and below it.
        auto* row = static_cast<uint8_t*>(locked.bits) + size_t(locked.pitch) * y;
        std::memset(row, 0, size_t(width) * 4);
        if (y < uint32_t(picture.height)) {
            std::memcpy(row, picture.pixels.data() + size_t(y) * size_t(picture.width), size_t(picture.width) * 4);
        }
    }
    texture->UnlockRect(0);
    return texture;
}

void BenchDevice::SetQuads(const std::vector<Quad>& quads)
{
    std::vector<ScreenVertex> vertices;
    std::vector<uint16_t> indices;
    for (const Quad& quad : quads) {
        // Indices are 16 bits wide, which limits one call to 65536 / 4 = 16384 quads; beyond that,
        // they would wrap to the first vertices.
        const auto first = uint16_t(vertices.size());
        for (size_t i = 0; i < 4; ++i) {
            vertices.push_back({quad.x[i], quad.y[i], 0.51f, 0.5f, quad.colour, quad.u[i], quad.v[i]});
        }
        // Two triangles share the diagonal from left-bottom to right-top. The second quad's
        // indices are 4, 5, 6, 4, 6, 7.
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(uint16_t(first + k));
        }
    }
    m_Vertices = nullptr;
    m_Indices = nullptr;
    m_Device->CreateVertexBuffer(uint32_t(vertices.size() * sizeof(ScreenVertex)), Usage::Dynamic | Usage::WriteOnly,
                                 Fvf::ScreenVertex, Pool::Default, m_Vertices.Receive());
    m_Device->CreateIndexBuffer(uint32_t(indices.size() * 2), Usage::WriteOnly, Format::Index16, Pool::Managed,
                                m_Indices.Receive());
    uint8_t* data = nullptr;
    m_Vertices->Lock(0, 0, &data, Lock::Discard);
    std::memcpy(data, vertices.data(), vertices.size() * sizeof(ScreenVertex));
    m_Vertices->Unlock();
    m_Indices->Lock(0, 0, &data, 0);
    std::memcpy(data, indices.data(), indices.size() * 2);
    m_Indices->Unlock();
    m_Device->SetStreamSource(0, m_Vertices.Get(), sizeof(ScreenVertex));
    m_Device->SetIndices(m_Indices.Get(), 0);
}

void BenchDevice::DrawQuads(Texture* texture, uint32_t first, uint32_t count, Blending blending, bool linear)
{
    Device& d = *m_Device;
    const bool blended = blending == Blending::Alpha;
    d.SetRenderState(RenderState::AlphaTestEnable, uint32_t(blended));
    d.SetRenderState(RenderState::AlphaBlendEnable, uint32_t(blended));
    d.SetTextureStageState(0, TextureStageState::MagFilter, linear ? Filter::Linear : Filter::Point);
    d.SetTextureStageState(0, TextureStageState::MinFilter, linear ? Filter::Linear : Filter::Point);
    d.SetTexture(0, texture);
    // The indices count from the start of the buffer, so the vertex range begins at 0 and must
    // reach the end of the last quad drawn. For first = 2 and count = 3 that is 20 vertices, start
    // index 12 and 6 triangles.
    d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, (first + count) * 4, first * 6, count * 2);
}

} // namespace KavellBench
