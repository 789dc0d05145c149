/*
 * Inner loops that modulate, blend, copy and fill runs of 32-bit pixels, plus a 16-bit fill. With
 * SSE2, the pixel kernels work on blocks of four or eight and pass the remainder to the matching
 * Scalar function; without it, they consist of the scalar loops alone. Both routes must round
 * alike, or a pixel's colour would depend on its place in the run. The blending kernels OR an
 * opaque mask into the results they compute: 0xFF000000 forces full alpha, and 0 keeps the blended
 * one.
 */
#include "platform/device/SpanKernels.h"

#include "platform/device/PixelMath.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Gfx::Kernels {

using namespace PixelMath;

// Rounds each channel to nearest: 200 times 128 is 25600, which gives 100. A white, fully opaque
// colour returns the source unchanged.
void ModulateConstantScalar(const uint32_t* source, uint32_t color, uint32_t* out, int count)
{
    for (int i = 0; i < count; ++i) {
        out[i] = Modulate(source[i], color);
    }
}

// Also finishes the vector version's remainder, so a count of 0 must do nothing.
void BlendAlphaScalar(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque)
{
    for (int i = 0; i < count; ++i) {
        // The qualifier is needed because this namespace has its own BlendAlpha, which works on
        // whole runs.
        dest[i] = PixelMath::BlendAlpha(source[i], dest[i]) | opaque;
    }
}

void BlendAdditiveScalar(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque)
{
    for (int i = 0; i < count; ++i) {
        dest[i] = PixelMath::BlendAdditive(source[i], dest[i]) | opaque;
    }
}

// Blends over one fixed colour, so the old contents of dest are not read.
void BlendAlphaOverScalar(const uint32_t* source, uint32_t background, uint32_t* dest, int count, uint32_t opaque)
{
    for (int i = 0; i < count; ++i) {
        dest[i] = PixelMath::BlendAlpha(source[i], background) | opaque;
    }
}

void CopyOpaqueScalar(const uint32_t* source, uint32_t* dest, int count)
{
    for (int i = 0; i < count; ++i) {
        dest[i] = source[i] | 0xFF000000u;
    }
}

void Fill(uint16_t* dest, uint16_t value, size_t count)
{
    // memset can repeat only a single byte, so this shortcut needs both halves of the value equal,
    // as in 0x5A5A. The count is in elements and has to be scaled to bytes.
    if ((value >> 8) == (value & 0xFF)) {
        std::memset(dest, value & 0xFF, count * sizeof(uint16_t));
        return;
    }
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i values = _mm_set1_epi16(static_cast<short>(value));
    for (; i + 8 <= count; i += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), values);
    }
#endif
    for (; i < count; ++i) {
        dest[i] = value;
    }
}

#if defined(__SSE2__)

namespace {

// x / 255 rounded, in each 16-bit lane, for x up to 255 * 255.
inline __m128i Div255Lanes(__m128i x)
{
    // Computes (x + 128) * 257 / 65536, which equals PixelMath::Div255 over this range: 20000
    // gives 78 both ways. The largest input, 65025, becomes 65153 after the addition and still
    // fits an unsigned 16-bit lane.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Each pixel's alpha in all four of its 16-bit lanes (two pixels per register).
inline __m128i SpreadAlpha(__m128i pixels)
{
    // Widened pixels lie in memory order blue, green, red, alpha, so alpha is lane 3 of each half.
    // One shuffle handles the low pixel, the other the high one.
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(pixels, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

} // namespace

void ModulateConstant(const uint32_t* source, uint32_t color, uint32_t* out, int count)
{
    const __m128i zero = _mm_setzero_si128();
    // The colour's bytes are widened to 16 bits because a product of two bytes can reach 65025.
    // That still fits the lane, so taking the low half of the product loses nothing.
    const __m128i factor = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(color)), zero);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        // Each block is loaded before it is stored, so out may be the same buffer as source.
        // Unaligned loads and stores let a run start at any pixel.
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i low = Div255Lanes(_mm_mullo_epi16(_mm_unpacklo_epi8(pixels, zero), factor));
        const __m128i high = Div255Lanes(_mm_mullo_epi16(_mm_unpackhi_epi8(pixels, zero), factor));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(low, high));
    }
    ModulateConstantScalar(source + i, color, out + i, count - i);
}

// Four pixels of source over destination: s a + d (255 - a), rounded once.
inline __m128i OverFour(__m128i src, __m128i dst)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i srcLow = _mm_unpacklo_epi8(src, zero);
    const __m128i srcHigh = _mm_unpackhi_epi8(src, zero);
    const __m128i alphaLow = SpreadAlpha(srcLow);
    const __m128i alphaHigh = SpreadAlpha(srcHigh);
    // The two weights add up to 255, so the sum is at most 65025 and cannot wrap. With source 200,
    // alpha 64 and destination 100, it is 12800 + 19100 = 31900, which gives 125.
    const __m128i low = Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(srcLow, alphaLow),
                                                  _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), _mm_sub_epi16(full, alphaLow))));
    const __m128i high = Div255Lanes(_mm_add_epi16(_mm_mullo_epi16(srcHigh, alphaHigh),
                                                   _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), _mm_sub_epi16(full, alphaHigh))));
    return _mm_packus_epi16(low, high);
}

void BlendAlpha(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque)
{
    const __m128i set = _mm_set1_epi32(static_cast<int>(opaque));
    const __m128i ones = _mm_set1_epi8(-1);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i + 4));
        // Runs of fully transparent or fully opaque texels are common: they need no arithmetic,
        // which would give the same bytes. A transparent texel leaves the destination as it is,
        // which on a target without alpha already reads as opaque.
        const __m128i anyAlpha = _mm_srli_epi32(_mm_or_si128(first, second), 24);
        // A lane is zero only if the pixels at that position in both halves have zero alpha, so
        // one comparison covers all eight.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(anyAlpha, _mm_setzero_si128())) == 0xFFFF) {
            continue;
        }
        // The AND leaves 0xFF only where both halves have it. The mask 0x8888 picks the top byte
        // of each pixel, its alpha, so colour bytes do not affect the test.
        if ((_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(first, second), ones)) & 0x8888) == 0x8888) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i + 4), second);
            continue;
        }
        __m128i* out = reinterpret_cast<__m128i*>(dest + i);
        _mm_storeu_si128(out, _mm_or_si128(OverFour(first, _mm_loadu_si128(out)), set));
        _mm_storeu_si128(out + 1, _mm_or_si128(OverFour(second, _mm_loadu_si128(out + 1)), set));
    }
    // At most seven pixels remain here, so one block of four is enough and the scalar loop gets no
    // more than three.
    if (i + 4 <= count) {
        __m128i* out = reinterpret_cast<__m128i*>(dest + i);
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(out, _mm_or_si128(OverFour(src, _mm_loadu_si128(out)), set));
        i += 4;
    }
    BlendAlphaScalar(source + i, dest + i, count - i, opaque);
}

// The source is weighted by its own alpha, the alpha channel included, as in
// PixelMath::BlendAdditive. The byte-wise saturating add then stops at 255, so 200 + 100 gives 255
// and does not carry into the next channel.
void BlendAdditive(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i set = _mm_set1_epi32(static_cast<int>(opaque));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        const __m128i srcLow = _mm_unpacklo_epi8(src, zero);
        const __m128i srcHigh = _mm_unpackhi_epi8(src, zero);
        const __m128i low = Div255Lanes(_mm_mullo_epi16(srcLow, SpreadAlpha(srcLow)));
        const __m128i high = Div255Lanes(_mm_mullo_epi16(srcHigh, SpreadAlpha(srcHigh)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i),
                         _mm_or_si128(_mm_adds_epu8(dst, _mm_packus_epi16(low, high)), set));
    }
    BlendAdditiveScalar(source + i, dest + i, count - i, opaque);
}

void BlendAlphaOver(const uint32_t* source, uint32_t background, uint32_t* dest, int count, uint32_t opaque)
{
    const __m128i set = _mm_set1_epi32(static_cast<int>(opaque));
    const __m128i under = _mm_set1_epi32(static_cast<int>(background));
    // What a fully transparent pixel leaves visible. Blending with alpha 0 would give the same
    // value, since background * 255 / 255 is the background itself.
    const __m128i shown = _mm_or_si128(under, set);
    const __m128i ones = _mm_set1_epi8(-1);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        __m128i result;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(src, 24), _mm_setzero_si128())) == 0xFFFF) {
            result = shown;
        } else if ((_mm_movemask_epi8(_mm_cmpeq_epi8(src, ones)) & 0x8888) == 0x8888) {
            // The source alpha is already 255 here, so forcing it would change nothing.
            result = src;
        } else {
            result = _mm_or_si128(OverFour(src, under), set);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), result);
    }
    BlendAlphaOverScalar(source + i, background, dest + i, count - i, opaque);
}

void Fill(uint32_t* dest, uint32_t value, size_t count)
{
    // Only these two values take the memset route; another value with four equal bytes goes
    // through the loops and gives the same result.
    if (value == 0 || value == 0xFFFFFFFFu) {
        std::memset(dest, value & 0xFF, count * sizeof(uint32_t));
        return;
    }
    const __m128i values = _mm_set1_epi32(static_cast<int>(value));
    size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), values);
    }
    for (; i < count; ++i) {
        dest[i] = value;
    }
}

// Replaces whatever alpha the source had with 255, so 0x00123456 is stored as 0xFF123456.
void CopyOpaque(const uint32_t* source, uint32_t* dest, int count)
{
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_or_si128(pixels, opaque));
    }
    CopyOpaqueScalar(source + i, dest + i, count - i);
}

#else

// This branch must define the same functions as the SSE2 one, so a kernel added or changed there
// needs its counterpart here.
void Fill(uint32_t* dest, uint32_t value, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        dest[i] = value;
    }
}

void CopyOpaque(const uint32_t* source, uint32_t* dest, int count)
{
    CopyOpaqueScalar(source, dest, count);
}

void ModulateConstant(const uint32_t* source, uint32_t color, uint32_t* out, int count)
{
    ModulateConstantScalar(source, color, out, count);
}

void BlendAlpha(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque)
{
    BlendAlphaScalar(source, dest, count, opaque);
}

void BlendAdditive(const uint32_t* source, uint32_t* dest, int count, uint32_t opaque)
{
    BlendAdditiveScalar(source, dest, count, opaque);
}

// As in the SSE2 version, dest is only written, so it need not hold valid pixels beforehand.
void BlendAlphaOver(const uint32_t* source, uint32_t background, uint32_t* dest, int count, uint32_t opaque)
{
    BlendAlphaOverScalar(source, background, dest, count, opaque);
}

#endif

} // namespace Platform::Gfx::Kernels
