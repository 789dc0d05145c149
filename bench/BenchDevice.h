#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/BenchPictures.h"
#include "platform/device/Device.h"
#include "platform/device/Graphics.h"
#include "platform/window/TestWindowSystem.h"

namespace KavellBench {

// A quad as the quad batch sends it: corners left-bottom, right-bottom, right-top, left-top.
struct Quad {
    std::array<float, 4> x, y, u, v;
    uint32_t colour = 0xFFFFFFFF;
};

// A quad with the texture coordinates [0, u1] x [0, v1] at (left, top), `width` x `height`,
// turned by `degrees` clockwise about its centre, with the quad batch's half-pixel offset.
Quad PlacedQuad(float left, float top, float width, float height, float u1, float v1, float degrees = 0.0f);

enum class Blending { Opaque, Alpha };

// The software device on a test window with a 1024 x 768 X8R8G8B8 back buffer and a depth
// buffer, in the states the quad batch draws images with.
class BenchDevice {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    BenchDevice();

    bool Ready() const { return bool(m_Device); }
    Platform::Gfx::Device& Get() { return *m_Device; }

    // A texture of the next power-of-two size with the picture at its top left and transparent
    // texels around it, as the engine makes image textures.
    Platform::Gfx::Ref<Platform::Gfx::Texture> MakeTexture(const Picture& picture);
    // Puts the quads into the vertex and index buffers that DrawQuads draws from.
    void SetQuads(const std::vector<Quad>& quads);
    // Draws `count` quads of the buffers from `first` on, in one call as the batch does.
    void DrawQuads(Platform::Gfx::Texture* texture, uint32_t first, uint32_t count, Blending blending, bool linear);

private:
    Platform::ScopedTestWindowSystem m_Windows;
    Platform::Gfx::ScopedTestGraphics m_Environment;
    std::unique_ptr<Platform::Window> m_Window;
    Platform::Gfx::Ref<Platform::Gfx::Graphics> m_Graphics;
    Platform::Gfx::Ref<Platform::Gfx::Device> m_Device;
    Platform::Gfx::Ref<Platform::Gfx::VertexBuffer> m_Vertices;
    Platform::Gfx::Ref<Platform::Gfx::IndexBuffer> m_Indices;
};

} // namespace KavellBench
