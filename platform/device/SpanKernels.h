#pragma once

#include <cstddef>
#include <cstdint>

// The rasterizer's inner loops over runs of pixels. Each has a vector form (SSE2) and the
// scalar form it must match byte for byte; the scalar forms are public so tests can compare.
namespace Platform::Gfx::Kernels {

// out = colour x source, channel by channel.
void ModulateConstant(const uint32_t* source, uint32_t color, uint32_t* out, int count);
void ModulateConstantScalar(const uint32_t* source, uint32_t color, uint32_t* out, int count);

// dest = source over dest by the source's alpha, with the bits of `opaque` set: 0xFF000000 on a
// target without alpha, whose unused byte always reads as opaque, 0 otherwise.
void BlendAlpha(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque);
void BlendAlphaScalar(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque);

// dest = dest + source x source alpha, saturated, with the bits of `opaque` set.
void BlendAdditive(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque);
void BlendAdditiveScalar(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque);

// dest = source over a destination of one colour, with the bits of `opaque` set; dest is only
// written, for a row whose clear is still to be made.
void BlendAlphaOver(const uint32_t* source, uint32_t background, uint32_t* dest, int count, uint32_t opaque);
void BlendAlphaOverScalar(const uint32_t* source, uint32_t background, uint32_t* dest, int count, uint32_t opaque);

// dest = value, for clearing.
void Fill(uint32_t* dest, uint32_t value, size_t count);
void Fill(uint16_t* dest, uint16_t value, size_t count);

// dest = source with its alpha set to 255, for targets without alpha.
void CopyOpaque(const uint32_t* source, uint32_t* dest, int count);
void CopyOpaqueScalar(const uint32_t* source, uint32_t* dest, int count);

} // namespace Platform::Gfx::Kernels
