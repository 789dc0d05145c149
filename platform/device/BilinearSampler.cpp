/*
 * Filters runs of 32-bit texels bilinearly in 32.32 fixed point. SampleBilinearSpan turns a
 * floating-point run into one or more fixed-point runs, cut where a coordinate passes the reach
 * limit. SampleBilinear then finds the stretch of pixels whose four texels all lie inside the
 * texture; with SSE2 that stretch is drawn two pixels at a time, and the edges and an odd last
 * pixel go through the clamping scalar code. Both ways must give the same bytes, so a change of
 * weights or rounding in one has to be made in the other. Nothing is kept between calls.
 */
#include "platform/device/BilinearSampler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::Gfx::Kernels {

namespace {

constexpr double kOne = 4294967296.0; // 1.0 in 32.32

// C++ division drops the fraction, so an inexact quotient of operands with opposite signs comes
// out one too high. For -7 / 2 it gives -3 with remainder -1, and the result is corrected to -4.
// The denominator must not be zero.
int64_t FloorDiv(int64_t numerator, int64_t denominator)
{
    const int64_t quotient = numerator / denominator;
    return (numerator % denominator != 0 && (numerator < 0) != (denominator < 0)) ? quotient - 1 : quotient;
}

int64_t CeilDiv(int64_t numerator, int64_t denominator)
{
    // The ceiling is the negated floor of the negated value: for 7 / 2, FloorDiv(-7, 2) is -4, so
    // the result is 4.
    return -FloorDiv(-numerator, denominator);
}

// The filtered texel at one fixed-point position, with every index clamped to the texture.
uint32_t SampleOne(const TexelGrid& texture, int64_t s, int64_t t)
{
    // The shift rounds down for negative positions too. A position of -0.25 gives x = -1 and a
    // fraction of 192 / 256; both columns then clamp to 0, so the edge texel comes out unblended.
    const int64_t x = s >> 32;
    const int64_t y = t >> 32;
    const uint32_t fu = uint32_t(s >> 24) & 0xFF;
    const uint32_t fv = uint32_t(t >> 24) & 0xFF;
    const int64_t right = texture.width - 1;
    const int64_t bottom = texture.height - 1;
    // The two columns are clamped separately. At or beyond the right edge both become the last
    // column, and the fraction no longer matters.
    const int xa = int(std::clamp<int64_t>(x, 0, right));
    const int xb = int(std::clamp<int64_t>(x + 1, 0, right));
    const uint32_t* upper = texture.texels + size_t(std::clamp<int64_t>(y, 0, bottom)) * size_t(texture.width);
    const uint32_t* lower = texture.texels + size_t(std::clamp<int64_t>(y + 1, 0, bottom)) * size_t(texture.width);
    const uint32_t c00 = upper[xa], c10 = upper[xb], c01 = lower[xa], c11 = lower[xb];
    // The four weights always add up to 65536, so four equal texels come back unchanged and the
    // largest channel sum, 255 * 65536 plus the rounding half, fits in 32 bits.
    const uint32_t w00 = (256 - fu) * (256 - fv), w10 = fu * (256 - fv), w01 = (256 - fu) * fv, w11 = fu * fv;
    uint32_t texel = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = ((c00 >> shift) & 0xFF) * w00 + ((c10 >> shift) & 0xFF) * w10 +
                             ((c01 >> shift) & 0xFF) * w01 + ((c11 >> shift) & 0xFF) * w11;
        // Adding half before the shift rounds to nearest, once for both directions. Channels 10
        // and 11 at fu = 128, fv = 0 sum to 688128; with 32768 added that is 720896, which shifts
        // down to 11.
        texel |= ((sum + 32768) >> 16) << shift;
    }
    return texel;
}

// Narrows [first, end) to the pixels where value + k step lies in [0, limit].
void KeepWithin(int64_t value, int64_t step, int64_t limit, int& first, int& end)
{
    // A constant coordinate is either right for every pixel or for none, and dividing by the step
    // is impossible. An empty result is always expressed as end == first.
    if (step == 0) {
        if (value < 0 || value > limit) {
            end = first;
        }
        return;
    }
    // A negative step reaches the limit first and zero last, so the two bounds trade places. With
    // value 5, step -2 and limit 4, low is 1 and high is 2: those pixels sit at 3 and 1, while
    // pixel 0 is above the limit and pixel 3 below zero.
    int64_t low = step > 0 ? CeilDiv(-value, step) : CeilDiv(limit - value, step);
    int64_t high = step > 0 ? FloorDiv(limit - value, step) : FloorDiv(-value, step);
    // The bounds are cut to the current range while still 64 bits wide, because a small step can
    // put them far outside an int.
    low = std::max<int64_t>(low, first);
    high = std::min<int64_t>(high, int64_t(end) - 1);
    if (low > high) {
        end = first;
        return;
    }
    first = int(low);
    end = int(high) + 1;
}

#if defined(__SSE2__)

// The multiplication repeats a 16-bit value in four lanes, first in the low half and second in the
// high half. A value above 16 bits would spill into the next lane.
inline __m128i Spread(uint32_t first, uint32_t second)
{
    return _mm_set_epi64x(int64_t(second) * 0x0001000100010001, int64_t(first) * 0x0001000100010001);
}

// Two pixels from their texel pairs (left and right texel of the upper and of the lower row,
// 64 bits each) and their fractions, spread over each pixel's four 16-bit lanes. The sums are
// the scalar form's: (256 - fv) (c00 (256 - fu) + c10 fu) + fv (c01 (256 - fu) + c11 fu).
inline __m128i FilterTwo(__m128i upper0, __m128i upper1, __m128i lower0, __m128i lower1, __m128i fu, __m128i fv)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i whole = _mm_set1_epi16(256);
    // Interleaving puts both left texels in the low half and both right texels in the high half,
    // so one unpack to 16 bits gives the factors for fuLeft and the other those for fu.
    const __m128i upperPairs = _mm_unpacklo_epi32(upper0, upper1); // c00 d00 c10 d10
    const __m128i lowerPairs = _mm_unpacklo_epi32(lower0, lower1);
    const __m128i fuLeft = _mm_sub_epi16(whole, fu);
    // A channel blended horizontally is at most 255 * 256 = 65280, which still fits an unsigned
    // 16-bit lane, so the low half of the product is enough here.
    const __m128i upper = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(upperPairs, zero), fuLeft),
                                        _mm_mullo_epi16(_mm_unpackhi_epi8(upperPairs, zero), fu));
    const __m128i lower = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(lowerPairs, zero), fuLeft),
                                        _mm_mullo_epi16(_mm_unpackhi_epi8(lowerPairs, zero), fu));
    const __m128i fvUpper = _mm_sub_epi16(whole, fv);
    // The vertical product needs up to 24 bits. Its low and high halves are computed separately
    // and interleaved into 32-bit sums below; the high half must be the unsigned multiply, since
    // lanes can exceed 32767.
    const __m128i upperLow = _mm_mullo_epi16(upper, fvUpper), upperHigh = _mm_mulhi_epu16(upper, fvUpper);
    const __m128i lowerLow = _mm_mullo_epi16(lower, fv), lowerHigh = _mm_mulhi_epu16(lower, fv);
    const __m128i half = _mm_set1_epi32(32768);
    __m128i first = _mm_add_epi32(_mm_unpacklo_epi16(upperLow, upperHigh), _mm_unpacklo_epi16(lowerLow, lowerHigh));
    __m128i second = _mm_add_epi32(_mm_unpackhi_epi16(upperLow, upperHigh), _mm_unpackhi_epi16(lowerLow, lowerHigh));
    first = _mm_srli_epi32(_mm_add_epi32(first, half), 16);
    second = _mm_srli_epi32(_mm_add_epi32(second, half), 16);
    // After the shift each channel is at most 255, so neither saturating pack changes a value. The
    // two finished pixels are in the low 64 bits, the part callers store.
    const __m128i words = _mm_packs_epi32(first, second);
    return _mm_packus_epi16(words, words);
}

// Reads the texel and its right neighbour, at any alignment. The neighbour must exist in the row.
inline __m128i Pair(const uint32_t* texel)
{
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texel));
}

// Two texels of the upper and the lower row blended with the vertical weights, 16 bits a channel.
inline __m128i BlendRows(__m128i upper, __m128i lower, __m128i fvUpper, __m128i fvLower)
{
    const __m128i zero = _mm_setzero_si128();
    // The two weights must add up to 256, which keeps each channel within 65280 and leaves the
    // horizontal blend to the caller.
    return _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(upper, zero), fvUpper),
                         _mm_mullo_epi16(_mm_unpacklo_epi8(lower, zero), fvLower));
}

// A level run that moves at most one texel a pixel, two pixels at a time: each column of the
// two rows is blended once with the run's one vertical weight, and each pixel then blends two
// columns. The sums are those of the scalar form, taken in another order.
int SampleLevelStretched(const TexelGrid& texture, const FixedRun& run, uint32_t* out, int count)
{
    constexpr int kBlock = 256;
    // Four 16-bit channels for each column a block of pixels can reach, and one spare.
    alignas(16) uint16_t columns[(kBlock + 3) * 4];
    const uint32_t* upper = texture.texels + size_t(run.t >> 32) * size_t(texture.width);
    // The row below exists because the caller passes only runs whose t lies under the last row.
    const uint32_t* lower = upper + texture.width;
    const auto fv = short(uint32_t(run.t >> 24) & 0xFF);
    const __m128i fvLower = _mm_set1_epi16(fv), fvUpper = _mm_set1_epi16(short(256 - fv));
    const __m128i whole = _mm_set1_epi16(256);
    const __m128i half = _mm_set1_epi32(32768);
    int64_t s = run.s;
    int i = 0;
    while (i + 2 <= count) {
        // Blocks keep the column buffer at a fixed size. The count is rounded down to even, so an
        // odd last pixel is left to the caller.
        const int n = std::min(kBlock, (count - i) & ~1);
        const int64_t last = s + run.dsdx * (n - 1);
        // The step may be negative, so either end can be the leftmost. At one texel a pixel, 256
        // pixels starting at 10.0 end at 265.0, so columns 10 to 266 are blended: 257, within the
        // buffer.
        const int64_t from = std::min(s, last) >> 32;
        const int64_t to = (std::max(s, last) >> 32) + 1;
        int64_t x = from;
        for (; x + 1 <= to; x += 2) {
            // x - from is even here, so the destination stays on the 16-byte boundary that the
            // aligned store demands.
            _mm_store_si128(reinterpret_cast<__m128i*>(columns + (x - from) * 4),
                            BlendRows(Pair(upper + x), Pair(lower + x), fvUpper, fvLower));
        }
        // With an odd number of columns the last is loaded alone, since a pair would read one
        // texel beyond the last column needed, possibly past the end of the texels.
        if (x == to) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(columns + (x - from) * 4),
                             BlendRows(_mm_cvtsi32_si128(int(upper[x])), _mm_cvtsi32_si128(int(lower[x])), fvUpper,
                                       fvLower));
        }
        for (int k = 0; k < n; k += 2) {
            const int64_t s1 = s + run.dsdx;
            // One load takes a pixel's left and right column together. It is unaligned because the
            // pixel may begin at an odd column.
            const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + ((s >> 32) - from) * 4));
            const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(columns + ((s1 >> 32) - from) * 4));
            const __m128i fu = Spread(uint32_t(s >> 24) & 0xFF, uint32_t(s1 >> 24) & 0xFF);
            const __m128i fuLeft = _mm_sub_epi16(whole, fu);
            const __m128i left = _mm_unpacklo_epi64(first, second), right = _mm_unpackhi_epi64(first, second);
            const __m128i leftLow = _mm_mullo_epi16(left, fuLeft), leftHigh = _mm_mulhi_epu16(left, fuLeft);
            const __m128i rightLow = _mm_mullo_epi16(right, fu), rightHigh = _mm_mulhi_epu16(right, fu);
            __m128i pixel0 = _mm_add_epi32(_mm_unpacklo_epi16(leftLow, leftHigh), _mm_unpacklo_epi16(rightLow, rightHigh));
            __m128i pixel1 = _mm_add_epi32(_mm_unpackhi_epi16(leftLow, leftHigh), _mm_unpackhi_epi16(rightLow, rightHigh));
            pixel0 = _mm_srli_epi32(_mm_add_epi32(pixel0, half), 16);
            pixel1 = _mm_srli_epi32(_mm_add_epi32(pixel1, half), 16);
            const __m128i words = _mm_packs_epi32(pixel0, pixel1);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i + k), _mm_packus_epi16(words, words));
            s = s1 + run.dsdx;
        }
        i += n;
    }
    return i;
}

// Pixels whose four texels all lie inside the texture, two at a time; returns how many it drew.
int SampleInside(const TexelGrid& texture, const FixedRun& run, uint32_t* out, int count)
{
    const size_t pitch = size_t(texture.width);
    int64_t s = run.s;
    int64_t t = run.t;
    int i = 0;
    // The stretched form holds only for steps of at most one texel either way; a larger step would
    // need more columns than its buffer has.
    if (run.dtdx == 0 && run.dsdx <= (int64_t(1) << 32) && run.dsdx >= -(int64_t(1) << 32)) {
        return SampleLevelStretched(texture, run, out, count);
    }
    if (run.dtdx == 0) {
        // One pair of rows and one vertical weight for the whole run.
        const uint32_t* upper = texture.texels + size_t(t >> 32) * pitch;
        const uint32_t* lower = upper + pitch;
        const uint32_t fv = uint32_t(t >> 24) & 0xFF;
        const __m128i fvs = _mm_set1_epi16(short(fv));
        for (; i + 2 <= count; i += 2) {
            const int64_t s1 = s + run.dsdx;
            const size_t x0 = size_t(s >> 32), x1 = size_t(s1 >> 32);
            const __m128i fus = Spread(uint32_t(s >> 24) & 0xFF, uint32_t(s1 >> 24) & 0xFF);
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                             FilterTwo(Pair(upper + x0), Pair(upper + x1), Pair(lower + x0), Pair(lower + x1), fus, fvs));
            s = s1 + run.dsdx;
        }
        return i;
    }
    // When t moves, each pixel needs its own pair of rows and its own vertical weight.
    for (; i + 2 <= count; i += 2) {
        const int64_t s1 = s + run.dsdx, t1 = t + run.dtdx;
        const uint32_t* upper0 = texture.texels + size_t(t >> 32) * pitch + size_t(s >> 32);
        const uint32_t* upper1 = texture.texels + size_t(t1 >> 32) * pitch + size_t(s1 >> 32);
        const __m128i fus = Spread(uint32_t(s >> 24) & 0xFF, uint32_t(s1 >> 24) & 0xFF);
        const __m128i fvs = Spread(uint32_t(t >> 24) & 0xFF, uint32_t(t1 >> 24) & 0xFF);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                         FilterTwo(Pair(upper0), Pair(upper1), Pair(upper0 + pitch), Pair(upper1 + pitch), fus, fvs));
        s = s1 + run.dsdx;
        t = t1 + run.dtdx;
    }
    return i;
}

#endif

// The fixed-point form of one coordinate, held within reach; NaN takes the low edge.
int64_t Fixed(double coordinate)
{
    if (!(coordinate > -kFixedRunReach)) {
        coordinate = -kFixedRunReach;
    }
    // Rounding down, not toward zero, keeps positions evenly spaced across zero. The reach is
    // 2^24, so the result stays within 2^56 in size.
    return int64_t(std::floor(std::min(coordinate, kFixedRunReach) * kOne));
}

// The first and one past the last pixel of a run where value + k step lies within reach.
void WithinReach(double value, double step, int count, int& first, int& end)
{
    first = 0;
    end = count;
    if (step == 0.0) {
        if (!(std::fabs(value) <= kFixedRunReach)) {
            end = 0;
        }
        return;
    }
    double low = (-kFixedRunReach - value) / step;
    double high = (kFixedRunReach - value) / step;
    // A falling coordinate meets the upper limit first, so the solutions for the two limits swap
    // roles.
    if (step < 0.0) {
        std::swap(low, high);
    }
    // Clamping happens in double because the quotients may be too large for an int. From 16777214
    // with step 1 and 10 pixels, high is 2 and end becomes 3. If one step jumps over the whole
    // reachable zone the range is empty, but first still marks the crossing.
    first = int(std::clamp(std::ceil(low), 0.0, double(count)));
    end = int(std::clamp(std::floor(high) + 1.0, double(first), double(count)));
}

} // namespace

void SampleBilinearScalar(const TexelGrid& texture, const FixedRun& run, uint32_t* out, int count)
{
    for (int i = 0; i < count; ++i) {
        // Positions are computed from the start of the run; in integers this equals the repeated
        // additions of the vector loops exactly.
        out[i] = SampleOne(texture, run.s + run.dsdx * i, run.t + run.dtdx * i);
    }
}

void SampleBilinear(const TexelGrid& texture, const FixedRun& run, uint32_t* out, int count)
{
#if defined(__SSE2__)
    // The pixels whose texels need no clamping, found once for the run.
    int first = 0;
    int end = count;
    // A texture one texel wide or high has no second column or row to load, so the whole run is
    // left to the scalar form.
    if (texture.width < 2 || texture.height < 2) {
        end = 0;
    }
    // The limit lies just under the last column, so that x + 1 is still a column. With width 4 the
    // highest position accepted is just below 3.0, reading columns 2 and 3.
    KeepWithin(run.s, run.dsdx, (int64_t(texture.width - 1) << 32) - 1, first, end);
    KeepWithin(run.t, run.dtdx, (int64_t(texture.height - 1) << 32) - 1, first, end);
    if (first >= end) {
        SampleBilinearScalar(texture, run, out, count);
        return;
    }
    SampleBilinearScalar(texture, run, out, first);
    const FixedRun inside{run.s + run.dsdx * first, run.dsdx, run.t + run.dtdx * first, run.dtdx};
    const int drawn = first + SampleInside(texture, inside, out + first, end - first);
    // The rest begins at the first pixel not yet drawn: a possible odd one from the inside
    // stretch, then those past it.
    const FixedRun rest{run.s + run.dsdx * drawn, run.dsdx, run.t + run.dtdx * drawn, run.dtdx};
    SampleBilinearScalar(texture, rest, out + drawn, count - drawn);
#else
    SampleBilinearScalar(texture, run, out, count);
#endif
}

void SampleBilinearSpan(const TexelGrid& texture, double s, double dsdx, double t, double dtdx, uint32_t* out,
                        int count)
{
    // This moves texel centres from half to whole values, as FixedRun expects: the centre of texel
    // 3 goes from 3.5 to 3.0, with no fraction.
    s -= 0.5;
    t -= 0.5;
    // Infinite or NaN values cannot be cut into runs or rounded to a fixed step, so each pixel is
    // converted by itself and held within reach by Fixed.
    if (!std::isfinite(s) || !std::isfinite(dsdx) || !std::isfinite(t) || !std::isfinite(dtdx)) {
        for (int i = 0; i < count; ++i) {
            out[i] = SampleOne(texture, Fixed(s + dsdx * i), Fixed(t + dtdx * i));
        }
        return;
    }
    const double sLast = s + dsdx * (count - 1);
    const double tLast = t + dtdx * (count - 1);
    if (std::max({std::fabs(s), std::fabs(sLast), std::fabs(t), std::fabs(tLast)}) <= kFixedRunReach) {
        // Within reach at both ends, and so all along: the steps are within reach too.
        const bool moves = count > 1;
        const FixedRun run{Fixed(s), moves ? int64_t(std::llround(dsdx * kOne)) : 0, Fixed(t),
                           moves ? int64_t(std::llround(dtdx * kOne)) : 0};
        SampleBilinear(texture, run, out, count);
        return;
    }
    int sFirst, sEnd, tFirst, tEnd;
    WithinReach(s, dsdx, count, sFirst, sEnd);
    WithinReach(t, dtdx, count, tFirst, tEnd);
    // Between neighbouring sorted cuts each coordinate is wholly within reach or wholly beyond it
    // on one side. For 10 pixels with s in reach over [2, 10) and t over [0, 6), the pieces are
    // [0, 2), [2, 6) and [6, 10); empty ones are skipped.
    int cuts[] = {0, sFirst, sEnd, tFirst, tEnd, count};
    std::sort(std::begin(cuts), std::end(cuts));
    for (int piece = 0; piece + 1 < 6; ++piece) {
        const int first = cuts[piece];
        const int length = cuts[piece + 1] - first;
        if (length <= 0) {
            continue;
        }
        // A coordinate out of reach stands still for the piece: Fixed holds its start at the
        // limit, and a zero step keeps it there.
        const bool sMoves = first >= sFirst && first < sEnd && length > 1;
        const bool tMoves = first >= tFirst && first < tEnd && length > 1;
        const FixedRun run{Fixed(s + dsdx * first), sMoves ? int64_t(std::llround(dsdx * kOne)) : 0,
                           Fixed(t + dtdx * first), tMoves ? int64_t(std::llround(dtdx * kOne)) : 0};
        SampleBilinear(texture, run, out + first, length);
    }
}

} // namespace Platform::Gfx::Kernels
