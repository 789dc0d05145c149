// From 10 to 10,000 soft 64 x 64 sprites drawn one to one and blended: by the device in one
// draw, as the quad batch sends them, and by SDL's software renderer one copy each.
#include <benchmark/benchmark.h>

#include "bench/BenchDevice.h"
#include "bench/BenchSdl.h"

using namespace KavellBench;

namespace {

constexpr int kSize = 64;

// The quads are placed and loaded once before the loop, so an iteration is a single draw call over
// all of them.
void DeviceSprites(benchmark::State& state)
{
    const int count = int(state.range(0));
    BenchDevice device;
    auto texture = device.Ready() ? device.MakeTexture(RoundSprite(kSize)) : nullptr;
    if (!texture) {
        state.SkipWithError("no device");
        return;
    }
    std::vector<Quad> quads;
    for (const Place& place : Places(count, kSize, BenchDevice::kWidth, BenchDevice::kHeight)) {
        quads.push_back(PlacedQuad(float(place.x), float(place.y), kSize, kSize, 1, 1));
    }
    device.SetQuads(quads);
    for (auto _ : state) {
        device.DrawQuads(texture.Get(), 0, uint32_t(count), Blending::Alpha, false);
        benchmark::ClobberMemory();
    }
    // Items are sprites, so the rate shows how the cost of one sprite changes as the count grows
    // from 10 to 10,000.
    state.SetItemsProcessed(state.iterations() * count);
}

void SdlSprites(benchmark::State& state)
{
    const int count = int(state.range(0));
    SdlTarget target;
    // The sprite is drawn at its own size, so the nearest filter is enough, matching the
    // unfiltered device draw.
    SDL_Texture* texture = target.Ready() ? target.MakeTexture(RoundSprite(kSize), SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest)
                                          : nullptr;
    if (!texture) {
        state.SkipWithError("no SDL software renderer");
        return;
    }
    // The places are worked out before the loop; building each rectangle and issuing its copy are
    // part of the timed work.
    const std::vector<Place> places = Places(count, kSize, SdlTarget::kWidth, SdlTarget::kHeight);
    for (auto _ : state) {
        for (const Place& place : places) {
            const SDL_Rect rect{place.x, place.y, kSize, kSize};
            SDL_RenderCopy(target.Renderer(), texture, nullptr, &rect);
        }
        target.Finish();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Shared by both renderers, so that each is run with the same four counts and reported in the same
// unit.
void Counts(benchmark::internal::Benchmark* bench)
{
    bench->Arg(10)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(DeviceSprites)->Name("Sprites64/Device")->Apply(Counts);
BENCHMARK(SdlSprites)->Name("Sprites64/Sdl")->Apply(Counts);
