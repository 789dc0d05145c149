#pragma once

#include <cstdint>

#include "platform/device/GfxTypes.h"
#include "platform/device/Surface.h"

namespace Platform::Gfx {

// Everything about the device's state that decides the colour of a pixel.
struct PixelState {
    Surface* target = nullptr;
    Surface* depth = nullptr;         // null: no depth buffer
    const Surface* texture = nullptr; // stage 0's texture; null samples opaque white
    TextureOp colorOp = TextureOp::Modulate;
    TextureArg colorArg1 = TextureArg::Texture;
    TextureArg colorArg2 = TextureArg::Current;
    TextureOp alphaOp = TextureOp::SelectArg1;
    TextureArg alphaArg1 = TextureArg::Texture;
    TextureArg alphaArg2 = TextureArg::Current;
    uint32_t textureFactor = 0xFFFFFFFF;
    Filter minFilter = Filter::Point;
    Filter magFilter = Filter::Point;
    bool alphaTest = false;
    Cmp alphaFunc = Cmp::Always;
    uint32_t alphaRef = 0;
    bool depthTest = false;
    bool depthWrite = false;
    Cmp depthFunc = Cmp::LessEqual;
    bool blend = false;
    Blend srcBlend = Blend::One;
    Blend destBlend = Blend::Zero;
};

// The interpolated values at the centre of a span's first pixel and their change per pixel to
// the right. Texture coordinates are in texels (u times the texture's width).
struct SpanParams {
    float s = 0, dsdx = 0;
    float t = 0, dtdx = 0;
    float z = 0, dzdx = 0;
    bool flatColor = true;
    uint32_t color = 0xFFFFFFFF;
    float a = 0, dadx = 0, r = 0, drdx = 0, g = 0, dgdx = 0, b = 0, dbdx = 0; // 0 to 255
    bool linear = false; // bilinear filtering for this primitive
};

// Shades and writes runs of pixels for one draw call's state.
class SpanRenderer {
public:
    explicit SpanRenderer(const PixelState& state);

    bool UsesTexture() const { return m_UsesTexture; }
    const PixelState& State() const { return m_State; }
    // Writes `count` pixels from (x, y) rightwards; the run must lie inside the target.
    void Draw(int x, int y, int count, const SpanParams& params);

    static uint16_t DepthValue(float z);

private:
    enum class Combine { Modulate, Texture, Diffuse, General };
    enum class Write { Replace, Alpha, Additive, Keep, General };

    const uint32_t* Texels(const SpanParams& params, int first, int count);
    const uint32_t* Diffuse(const SpanParams& params, int first, int count);
    const uint32_t* Fragments(const SpanParams& params, int first, int count);
    bool AlphaTest(const uint32_t* fragments, int count);
    bool DepthTest(int x, int y, const SpanParams& params, int first, int count, bool allPass);
    // Writes a chunk of fragments to the target at (x, y).
    void WriteSpan(int x, int y, const uint32_t* fragments, int count, bool allPass);
    void Store(uint32_t* dest, const uint32_t* fragments, int count, bool allPass);

    static constexpr int kChunk = 1024;

    PixelState m_State;
    bool m_UsesTexture = false;
    bool m_NeedsAlphaTest = false;
    bool m_ForceOpaque = false;
    Combine m_Combine = Combine::General;
    Write m_Write = Write::General;

    uint32_t m_Texels[kChunk];
    uint32_t m_Diffuse[kChunk];
    uint32_t m_Fragments[kChunk];
    uint8_t m_Pass[kChunk];
};

} // namespace Platform::Gfx
