// One 600 x 600 blended quad with a fading alpha, drawn by the device and by SDL's software
// renderer: one to one with point sampling, turned by 10 degrees and scaled by 1.25 with
// bilinear filtering. Neither clears or presents, so only the quad is timed.
#include <benchmark/benchmark.h>

#include "bench/BenchDevice.h"
#include "bench/BenchSdl.h"

using namespace KavellBench;

namespace {

constexpr int kSide = 600;

enum class Pose { OneToOne, Turned, Scaled };

struct Placement {
    float left, top, side, degrees;
};

// Both 600-pixel poses are centred on the 1024 x 768 screen: (1024 - 600) / 2 = 212 and (768 -
// 600) / 2 = 84. The scaled side is 750, so its corner moves to (1024 - 750) / 2 = 137 and (768 -
// 750) / 2 = 9, which still keeps the whole quad on screen.
Placement PlacementOf(Pose pose)
{
    switch (pose) {
    case Pose::Turned: return {212, 84, kSide, 10};
    case Pose::Scaled: return {137, 9, kSide * 1.25f, 0};
    case Pose::OneToOne:
    default: return {212, 84, kSide, 0};
    }
}

void DeviceQuad(benchmark::State& state, Pose pose)
{
    BenchDevice device;
    const Picture picture = FadingPicture(kSide, kSide);
    // Ready is asked before the texture is made, so the one null check below covers a missing
    // device and a failed texture alike.
    auto texture = device.Ready() ? device.MakeTexture(picture) : nullptr;
    if (!texture) {
        state.SkipWithError("no device");
        return;
    }
    const Placement at = PlacementOf(pose);
    // Texture coordinates stop at 600 / 1024 = 0.586, counted on a texture 1024 texels a side, so
    // that the quad spans just the picture.
    const float extent = float(kSide) / 1024.0f;
    device.SetQuads({PlacedQuad(at.left, at.top, at.side, at.side, extent, extent, at.degrees)});
    const bool linear = pose != Pose::OneToOne;
    for (auto _ : state) {
        device.DrawQuads(texture.Get(), 0, 1, Blending::Alpha, linear);
        benchmark::ClobberMemory();
    }
    // Items are destination pixels, which makes rates comparable between poses: 360,000 per draw
    // at side 600 and 562,500 at side 750.
    state.SetItemsProcessed(state.iterations() * int64_t(at.side * at.side));
}

void SdlQuad(benchmark::State& state, Pose pose)
{
    SdlTarget target;
    const Picture picture = FadingPicture(kSide, kSide);
    const bool linear = pose != Pose::OneToOne;
    SDL_Texture* texture = target.Ready() ? target.MakeTexture(picture, SDL_BLENDMODE_BLEND,
                                                               linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest)
                                          : nullptr;
    if (!texture) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    const Placement at = PlacementOf(pose);
    const SDL_Rect rect{int(at.left), int(at.top), int(at.side), int(at.side)};
    for (auto _ : state) {
        // Poses without a turn take the plain copy, so they are not charged for SDL's rotating
        // call.
        if (at.degrees != 0) {
            SDL_RenderCopyEx(target.Renderer(), texture, nullptr, &rect, at.degrees, nullptr, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopy(target.Renderer(), texture, nullptr, &rect);
        }
        // Finish stays inside the loop, so its cost counts towards each SDL iteration.
        target.Finish();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(at.side * at.side));
}

} // namespace

BENCHMARK_CAPTURE(DeviceQuad, point, Pose::OneToOne)->Name("Quad600/Point1to1/Device")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlQuad, point, Pose::OneToOne)->Name("Quad600/Point1to1/Sdl")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DeviceQuad, turned, Pose::Turned)->Name("Quad600/Turned10Bilinear/Device")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlQuad, turned, Pose::Turned)->Name("Quad600/Turned10Bilinear/Sdl")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DeviceQuad, scaled, Pose::Scaled)->Name("Quad600/Scaled125Bilinear/Device")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SdlQuad, scaled, Pose::Scaled)->Name("Quad600/Scaled125Bilinear/Sdl")->Unit(benchmark::kMicrosecond);
