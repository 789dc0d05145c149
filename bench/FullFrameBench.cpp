// The device against the plainest loops that could make the same 1024 x 768 frame: a clear
// that is presented (fill and copy), a full-screen opaque quad (copy) and a full-screen blended
// quad (a straight SSE2 blend of the picture onto the frame).
#include <benchmark/benchmark.h>

#include <emmintrin.h>

#include <cstring>

#include "bench/BenchDevice.h"

using namespace KavellBench;
using namespace Platform::Gfx;

namespace {

constexpr int kWidth = BenchDevice::kWidth;
constexpr int kHeight = BenchDevice::kHeight;
constexpr size_t kPixels = size_t(kWidth) * kHeight;
constexpr uint32_t kClearColour = 0xFF203040;

// Stores four pixels a step and leaves a remainder of up to three untouched. The frame's 786432
// pixels divide by four, so none are left over.
void FillFrame(uint32_t* dest, uint32_t value, size_t count)
{
    const __m128i values = _mm_set1_epi32(int(value));
    for (size_t i = 0; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), values);
    }
}

// dest = source over dest, rounded as the device rounds, four pixels at a time.
void BlendFrame(const uint32_t* source, uint32_t* dest, size_t count)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    // Adding 128, multiplying by 257 and keeping the high 16 bits divides by 255 with rounding.
    // For source 200, alpha 128 and dest 100, the sum is 25600 + 12700 = 38300, and (38300 + 128)
    // * 257 >> 16 = 150. The largest sum, 255 * 255 + 128 = 65153, still fits an unsigned 16-bit
    // lane.
    const __m128i scale = _mm_set1_epi16(257);
    const auto blend = [&](__m128i s, __m128i d) {
        // Copies each pixel's alpha over its four channels: the first shuffle serves the low
        // pixel, the second the high one.
        __m128i a = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_shufflehi_epi16(a, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(full, a)));
        return _mm_mulhi_epu16(_mm_add_epi16(sum, half), scale);
    };
    for (size_t i = 0; i + 4 <= count; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i));
        // Bytes are widened to 16 bits to make room for the products, two pixels to a register,
        // and packed back afterwards.
        const __m128i low = blend(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i high = blend(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i), _mm_packus_epi16(low, high));
    }
}

enum class Work { Clear, Opaque, Blend };

void DeviceFrame(benchmark::State& state, Work work)
{
    BenchDevice device;
    const Picture picture = work == Work::Opaque ? OpaquePicture(kWidth, kHeight) : FadingPicture(kWidth, kHeight);
    auto texture = device.Ready() ? device.MakeTexture(picture) : nullptr;
    if (!texture) {
        state.SkipWithError("no device");
        return;
    }
    // The texture is 1024 rows high and the picture fills the top 768, hence v1 = 0.75.
    device.SetQuads({PlacedQuad(0, 0, kWidth, kHeight, 1, float(kHeight) / 1024.0f)});
    Device& d = device.Get();
    for (auto _ : state) {
        switch (work) {
        // Presenting belongs to this case alone; the two quad cases time the draw by itself.
        case Work::Clear:
            d.BeginScene();
            d.Clear(0, nullptr, ClearFlag::Target, kClearColour, 1.0f, 0);
            d.EndScene();
            d.Present(nullptr, nullptr, nullptr, nullptr);
            break;
        case Work::Opaque: device.DrawQuads(texture.Get(), 0, 1, Blending::Opaque, false); break;
        case Work::Blend: device.DrawQuads(texture.Get(), 0, 1, Blending::Alpha, false); break;
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kPixels * 4));
}

void FloorFrame(benchmark::State& state, Work work)
{
    const Picture picture = work == Work::Opaque ? OpaquePicture(kWidth, kHeight) : FadingPicture(kWidth, kHeight);
    // Both vectors are filled as they are built, so the first touch of their memory falls outside
    // the timed loop.
    std::vector<uint32_t> frame(kPixels, 0xFF000000u);
    std::vector<uint32_t> shown(kPixels);
    for (auto _ : state) {
        switch (work) {
        case Work::Clear:
            FillFrame(frame.data(), kClearColour, kPixels);
            std::memcpy(shown.data(), frame.data(), kPixels * 4);
            break;
        case Work::Opaque: std::memcpy(frame.data(), picture.pixels.data(), kPixels * 4); break;
        // Each pass blends onto the result of the last one. The loop does not branch on pixel
        // values, so the changing frame does not change the work.
        case Work::Blend: BlendFrame(picture.pixels.data(), frame.data(), kPixels); break;
        }
        // Makes the compiler treat the buffers as read, so that it cannot drop the writes being
        // timed.
        benchmark::DoNotOptimize(frame.data());
        benchmark::DoNotOptimize(shown.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kPixels * 4));
}

} // namespace

// The two names of a pair must agree apart from "/Device" and "/Floor", because the reporter finds
// the peer by swapping that part. A name without a match gets no row in the ratio table.
BENCHMARK_CAPTURE(DeviceFrame, clear, Work::Clear)->Name("FullFrame/ClearAndPresent/Device")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FloorFrame, clear, Work::Clear)->Name("FullFrame/ClearAndPresent/Floor")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DeviceFrame, opaque, Work::Opaque)->Name("FullFrame/OpaqueQuad/Device")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FloorFrame, opaque, Work::Opaque)->Name("FullFrame/OpaqueQuad/Floor")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DeviceFrame, blend, Work::Blend)->Name("FullFrame/BlendedQuad/Device")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FloorFrame, blend, Work::Blend)->Name("FullFrame/BlendedQuad/Floor")->Unit(benchmark::kMicrosecond);
