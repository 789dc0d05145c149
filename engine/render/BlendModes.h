#pragma once

#include <cstdint>

namespace KavellEngine {

class IRenderManagerContext;

// The material word every instance holds: the blend mode in the low 16 bits, flags above.
namespace Material {
constexpr uint32_t NoBlend = 0;
constexpr uint32_t Alpha = 1;
constexpr uint32_t Additive = 2;
constexpr uint32_t NoTexture = 3;
constexpr uint32_t MaskLayer = 4;
constexpr uint32_t Debug = 5;

constexpr uint32_t ModeMask = 0xFFFF;
constexpr uint32_t MaskedIn = 0x10000;
constexpr uint32_t MaskClear = 0x20000;
constexpr uint32_t MaskedOut = 0x40000;
constexpr uint32_t DoNotInherit = 0x80000;

// The translucent white a Debug quad is filled with.
constexpr uint32_t DebugFill = 0x20FFFFFF;
} // namespace Material

// The blend mode a material word draws with. Modes above Debug have no states of their own; a
// script may still set them, and they draw as Alpha, the instances' default, so the content
// stays visible.
uint32_t EffectiveBlendMode(uint32_t material);

// Depth of a quad's vertices: mask layers and debug fills lie in front of ordinary quads, so
// the masked-in test (greater) passes for ordinary quads only where a mask layer wrote.
constexpr float kQuadDepth = 0.51f;
constexpr float kMaskDepth = 0.4f;
float QuadDepth(uint32_t material);

// Sets the device states of a material word's blend mode and mask flags through the cache.
// `filter` non-zero samples bilinearly; `textured` modulates the texture by the vertex colour,
// otherwise the vertex colour alone is drawn.
void ApplyBlendMode(IRenderManagerContext& context, uint32_t material, uint8_t filter, bool textured);

} // namespace KavellEngine
