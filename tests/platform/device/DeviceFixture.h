/*
 * Gives the device tests a ready device on a test window, helpers to draw with it and read it
 * back, and floating-point arithmetic for expected values. SetUp builds the device and its
 * starting states; a test then makes textures, picks states with ApplyBlendMode, draws, and
 * compares what BackBufferPixels returns. Device states last from one call to the next, so a draw
 * depends on the calls before it. Helpers that return a value report failures with EXPECT, since
 * googletest's ASSERT needs a void function.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/Graphics.h"
#include "platform/window/TestWindowSystem.h"

namespace DeviceTesting {

using namespace Platform;
using namespace Platform::Gfx;

// Edges are in screen pixels, with pixel centres at whole coordinates, so -0.5 to 3.5 covers
// pixels 0 to 3. The defaults show the whole texture in opaque white. The depth of 0.51 lies
// between a mask drawn at 0.4 and the cleared 1.0, which is what lets the masked modes tell the
// two apart.
struct Quad {
    float left, top, right, bottom;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    uint32_t color = 0xFFFFFFFF;
    float z = 0.51f;
};

// A device on a test window with a back buffer of the given size and a 16-bit depth buffer,
// set up the way the renderer sets it up before a frame.
class DeviceTest : public ::testing::Test {
protected:
    void MakeDevice(uint32_t width, uint32_t height, Format format = Format::X8R8G8B8)
    {
        window = windows->CreateWindow({"test", {int(width), int(height)}, {0, 0}, WindowStyle::Framed});
        graphics = Ref<Graphics>::Adopt(CreateGraphics(kInterfaceVersion));
        // A failed ASSERT leaves this method alone; it does not by itself end a test body that
        // calls it.
        ASSERT_TRUE(graphics);
        params.backBufferWidth = width;
        params.backBufferHeight = height;
        params.backBufferFormat = format;
        params.swapEffect = SwapEffect::Flip;
        params.windowed = true;
        params.enableAutoDepthStencil = true;
        params.autoDepthStencilFormat = Format::D16;
        ASSERT_EQ(graphics->CreateDevice(0, DeviceType::Hal, window.get(), Create::SoftwareVertexProcessing, params,
                                         device.Receive()),
                  Result::Ok);
        // The renderer's default states and the quad batch's.
        device->SetRenderState(RenderState::CullMode, Cull::None);
        device->SetRenderState(RenderState::Lighting, 0u);
        device->SetRenderState(RenderState::ZEnable, 0u);
        // Together with the next two states this refuses alpha 0 and lets 1 to 255 through.
        // ApplyBlendMode switches the test on and off but does not touch the reference or the
        // comparison.
        device->SetRenderState(RenderState::AlphaTestEnable, 1u);
        device->SetRenderState(RenderState::AlphaRef, 1u);
        device->SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
        device->SetRenderState(RenderState::ZFunc, Cmp::Greater);
        device->SetRenderState(RenderState::ZWriteEnable, 0u);
        // The vertices carry finished screen positions, so no transform has to be set.
        device->SetVertexShader(Fvf::ScreenVertex);
        // Opaque black and the farthest depth, which the 16-bit buffer holds as 65535.
        ASSERT_EQ(device->Clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer, 0xFF000000, 1.0f, 0), Result::Ok);
    }

    // A test class that needs another size or format overrides this and calls MakeDevice itself.
    void SetUp() override { MakeDevice(16, 16); }

    // Takes the texels row by row from the top, without padding; the vector must hold at least
    // width * height of them. The copy moves 4 bytes per texel, so `format` has to be a 32-bit
    // one.
    Ref<Texture> MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels,
                             Format format = Format::A8R8G8B8)
    {
        Ref<Texture> texture;
        EXPECT_EQ(device->CreateTexture(width, height, 1, 0, format, Pool::Managed, texture.Receive()), Result::Ok);
        LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, locked, nullptr, 0), Result::Ok);
        // Goes row by row because the pitch of the locked texture may be larger than width * 4.
        for (uint32_t y = 0; y < height; ++y) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(locked.pitch) * y, texels.data() + size_t(y) * width,
                        width * 4);
        }
        EXPECT_EQ(texture->UnlockRect(0), Result::Ok);
        return texture;
    }

    // The pixels of any colour surface, read back as the engine reads render targets.
    std::vector<uint32_t> ReadBack(Surface* surface)
    {
        // The surface is copied to an image surface of the same size and format, and that copy is
        // the one locked. The copy counts as a read of the source, which DeferredClearTest relies
        // on to bring out a pending clear.
        Ref<Surface> copy;
        EXPECT_EQ(device->CreateImageSurface(surface->Width(), surface->Height(), surface->GetFormat(), copy.Receive()),
                  Result::Ok);
        EXPECT_EQ(device->CopyRects(surface, nullptr, 0, copy.Get(), nullptr), Result::Ok);
        LockedRect locked;
        EXPECT_EQ(copy->LockRect(locked, nullptr, Lock::ReadOnly), Result::Ok);
        // The result has no row padding: pixel (x, y) is at y * width + x. As in MakeTexture, 4
        // bytes per pixel are assumed.
        std::vector<uint32_t> pixels(size_t(surface->Width()) * surface->Height());
        for (uint32_t y = 0; y < surface->Height(); ++y) {
            std::memcpy(pixels.data() + size_t(y) * surface->Width(),
                        static_cast<uint8_t*>(locked.bits) + size_t(locked.pitch) * y, surface->Width() * 4);
        }
        copy->UnlockRect();
        return pixels;
    }

    // Reads the whole back buffer anew at each call, so a vector kept from before a draw still
    // holds the older pixels.
    std::vector<uint32_t> BackBufferPixels()
    {
        Ref<Surface> back;
        EXPECT_EQ(device->GetBackBuffer(0, BackBufferType::Mono, back.Receive()), Result::Ok);
        return ReadBack(back.Get());
    }

    Surface& DepthSurface()
    {
        Ref<Surface> depth;
        EXPECT_EQ(device->GetDepthStencilSurface(depth.Receive()), Result::Ok);
        return *depth; // the device keeps its own reference
    }

    // Quads as the quad batch sends them: four corners (left-bottom, right-bottom, right-top,
    // left-top) and the indices 0 1 2 0 2 3 per quad, from a vertex and an index buffer.
    Result DrawQuads(const std::vector<Quad>& quads)
    {
        std::vector<ScreenVertex> vertices;
        std::vector<uint16_t> indices;
        for (const Quad& q : quads) {
            // Indices are 16 bits wide, which limits one call to 65536 vertices, or 16384 quads.
            // The second quad has base 4 and gets the indices 4 5 6 4 6 7.
            const uint16_t base = static_cast<uint16_t>(vertices.size());
            // The bottom corners take v1 and the top ones v0, so the first row of the texture ends
            // up at the top of the quad. The constant 0.5 is the same at all corners and so brings
            // in no perspective.
            vertices.push_back({q.left, q.bottom, q.z, 0.5f, q.color, q.u0, q.v1});
            vertices.push_back({q.right, q.bottom, q.z, 0.5f, q.color, q.u1, q.v1});
            vertices.push_back({q.right, q.top, q.z, 0.5f, q.color, q.u1, q.v0});
            vertices.push_back({q.left, q.top, q.z, 0.5f, q.color, q.u0, q.v0});
            for (uint16_t index : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(static_cast<uint16_t>(base + index));
            }
        }
        Ref<VertexBuffer> vertexBuffer;
        Ref<IndexBuffer> indexBuffer;
        EXPECT_EQ(device->CreateVertexBuffer(uint32_t(vertices.size() * sizeof(ScreenVertex)),
                                             Usage::Dynamic | Usage::WriteOnly, Fvf::ScreenVertex, Pool::Default,
                                             vertexBuffer.Receive()),
                  Result::Ok);
        EXPECT_EQ(device->CreateIndexBuffer(uint32_t(indices.size() * 2), Usage::WriteOnly, Format::Index16, Pool::Managed,
                                            indexBuffer.Receive()),
                  Result::Ok);
        uint8_t* data = nullptr;
        // Offset and size of 0 lock the whole buffer.
        EXPECT_EQ(vertexBuffer->Lock(0, 0, &data, Lock::Discard), Result::Ok);
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(ScreenVertex));
        vertexBuffer->Unlock();
        EXPECT_EQ(indexBuffer->Lock(0, 0, &data, 0), Result::Ok);
        std::memcpy(data, indices.data(), indices.size() * 2);
        indexBuffer->Unlock();
        device->SetStreamSource(0, vertexBuffer.Get(), sizeof(ScreenVertex));
        device->SetIndices(indexBuffer.Get(), 0);
        // Two triangles per quad. The result goes back to the caller unchecked, so a test has to
        // compare it with Result::Ok itself.
        return device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, uint32_t(vertices.size()), 0,
                                            uint32_t(quads.size() * 2));
    }

    // Draws straight from the array, without vertex or index buffers. The order of the corners
    // matters under flat shading, where the first one gives the colour.
    Result DrawTriangle(ScreenVertex a, ScreenVertex b, ScreenVertex c)
    {
        const ScreenVertex vertices[] = {a, b, c};
        return device->DrawPrimitiveUP(PrimitiveType::TriangleList, 1, vertices, sizeof(ScreenVertex));
    }

    // The device states of a material word, as the quad batch sets them for each segment.
    void ApplyBlendMode(uint32_t material, bool filter, bool textured)
    {
        // The low 16 bits choose the mode and two higher bits the masking: 0x10001 is mode 1
        // masked in, 0x40001 the same mode masked out.
        const uint32_t mode = material & 0xFFFF;
        const bool maskedIn = (material & 0x10000) != 0;
        const bool maskedOut = (material & 0x40000) != 0;
        // Without a mask flag the depth test is off. With one, a quad at 0.51 passes Greater over
        // a mask at 0.4, or Less over the cleared 1.0; if both flags are set, Less wins. Depth
        // writes stay off so that the mask outlasts the quads drawn against it.
        const auto depthByFlags = [&] {
            device->SetRenderState(RenderState::ZEnable, uint32_t(maskedIn || maskedOut));
            device->SetRenderState(RenderState::ZWriteEnable, 0u);
            device->SetRenderState(RenderState::ZFunc, maskedOut ? Cmp::Less : Cmp::Greater);
        };
        // Sets both arguments and both operations anew, which also undoes what mode 5 or
        // colorStage left in the stage.
        const auto texturedStage = [&](bool linear) {
            device->SetTextureStageState(0, TextureStageState::MagFilter, linear ? Filter::Linear : Filter::Point);
            device->SetTextureStageState(0, TextureStageState::MinFilter, linear ? Filter::Linear : Filter::Point);
            device->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::Texture);
            device->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
            device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::Modulate);
            device->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::Texture);
            device->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
            device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
        };
        // The operation ignores the first argument, so that one and the filters can keep their old
        // values.
        const auto colorStage = [&] {
            device->SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
            device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg2);
            device->SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
            device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg2);
        };
        const auto blend = [&](bool test, bool on, Blend source, Blend dest) {
            device->SetRenderState(RenderState::AlphaTestEnable, uint32_t(test));
            device->SetRenderState(RenderState::AlphaBlendEnable, uint32_t(on));
            device->SetRenderState(RenderState::SrcBlend, source);
            device->SetRenderState(RenderState::DestBlend, dest);
        };
        switch (mode) {
        // Blending is off, so the source and destination factors are left as they were.
        case 0:
            device->SetRenderState(RenderState::AlphaTestEnable, 0u);
            device->SetRenderState(RenderState::AlphaBlendEnable, 0u);
            depthByFlags();
            textured ? texturedStage(filter) : colorStage();
            break;
        case 1:
        case 2:
            // The modes differ in the destination factor alone: mode 1 fades the destination by
            // the inverse alpha, mode 2 keeps it whole and adds to it.
            blend(true, true, Blend::SrcAlpha, mode == 1 ? Blend::InvSrcAlpha : Blend::One);
            depthByFlags();
            textured ? texturedStage(filter) : colorStage();
            break;
        // Draws the plain vertex colour even when `textured` is true.
        case 3:
            blend(true, true, Blend::SrcAlpha, Blend::InvSrcAlpha);
            depthByFlags();
            colorStage();
            break;
        // Factors zero and one keep the destination colour, so depth is all that changes. The
        // alpha test stays on to keep transparent texels out of the mask, and depth has to be
        // enabled for the write to happen, hence Always as the comparison. Sampling is by point
        // whatever `filter` says.
        case 4:
            blend(true, true, Blend::Zero, Blend::One);
            device->SetRenderState(RenderState::ZEnable, 1u);
            device->SetRenderState(RenderState::ZWriteEnable, 1u);
            device->SetRenderState(RenderState::ZFunc, Cmp::Always);
            textured ? texturedStage(false) : colorStage();
            break;
        case 5:
            blend(false, true, Blend::SrcAlpha, Blend::InvSrcAlpha);
            device->SetRenderState(RenderState::ZEnable, 0u);
            device->SetRenderState(RenderState::ZWriteEnable, 0u);
            device->SetRenderState(RenderState::ZFunc, maskedOut ? Cmp::Less : Cmp::Greater);
            // Has to come before the lines below, which replace its first arguments and
            // operations. Fragments then take the constant factor in place of texture and diffuse:
            // with alpha 32 over a red of 32 this gives (255 * 32 + 32 * 223) / 255 = 60.
            texturedStage(filter);
            device->SetTextureStageState(0, TextureStageState::ColorArg1, TextureArg::TextureFactor);
            device->SetTextureStageState(0, TextureStageState::ColorOp, TextureOp::SelectArg1);
            device->SetTextureStageState(0, TextureStageState::AlphaArg1, TextureArg::TextureFactor);
            device->SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::SelectArg1);
            device->SetRenderState(RenderState::TextureFactor, 0x20FFFFFFu);
            break;
        // Other mode values change nothing, so the states of the call before stay in force.
        default:
            break;
        }
    }

    // Members are destroyed in reverse order, so the device goes first, then the graphics object
    // and the window, and the two test environments last. Moving a declaration changes that order.
    ScopedTestWindowSystem windows;
    ScopedTestGraphics environment;
    std::unique_ptr<Window> window;
    Ref<Graphics> graphics;
    PresentParameters params;
    Ref<Device> device;
};

// Reference arithmetic in floating point, independent of the device's integer forms.
inline uint32_t RoundedByte(double value)
{
    // Halves round up and the top is capped: 159.375 gives 159, 127.5 gives 128, and 300 gives
    // 255. Values are expected to be zero or more.
    return static_cast<uint32_t>(std::min(255.0, std::floor(value + 0.5)));
}

// The parts are not masked, so each must lie in 0 to 255, or it would spill into the channel
// above. Argb(255, 96, 96, 96) is 0xFF606060.
inline uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

} // namespace DeviceTesting
