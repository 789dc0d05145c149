// Frames of the 1024 x 768 logical screen drawn by the render manager through the quad batch:
// 200 soft 64 x 64 sprites, from one texture (one draw) or from two taken in turn (200 draws).
// Each frame clears, draws, flushes and presents to a test window.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/render/BlendModes.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "platform/device/Graphics.h"
#include "platform/window/TestWindowSystem.h"

using namespace KavellEngine;
namespace Gfx = Platform::Gfx;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuads = 200;
constexpr uint32_t kSpriteSize = 64;

// Gives the renderer a fixed logical screen and passes its drawing call on to `draw`; the other
// hooks do nothing or return a neutral answer.
class BenchRenderHost final : public IRenderHost {
public:
    int GetScreenWidth() const override { return kWidth; }
    int GetScreenHeight() const override { return kHeight; }
    void DrawUserInterface() override { draw(); }
    void OnFramePresented() override {}
    bool IsSessionLocked() const override { return false; }
    void SetMonitorSize(int, int) override {}
    void ApplyFullscreenStyle() override {}
    void ResetStepBase() override {}
    void DropDeviceTextures() override {}
    std::vector<SoftwareDeviceEntry> LoadSoftwareDeviceList() override { return {}; }

    // Starts as a function that does nothing, because calling an empty std::function throws.
    std::function<void()> draw = [] {};
};

// Makes a round sprite of one colour, fading towards its rim, and returns the resource number that
// AddQuad takes as its texture.
uint32_t SpriteTexture(Gfx::Device& device, ResourceManager& resources, uint32_t colour)
{
    Gfx::Ref<Gfx::Texture> texture;
    device.CreateTexture(kSpriteSize, kSpriteSize, 1, 0, Gfx::Format::A8R8G8B8, Gfx::Pool::Managed, texture.Receive());
    Gfx::LockedRect locked;
    texture->LockRect(0, locked, nullptr, 0);
    for (uint32_t y = 0; y < kSpriteSize; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(locked.pitch) * y);
        for (uint32_t x = 0; x < kSpriteSize; ++x) {
            // The casts come before the subtraction because unsigned values would wrap left of the
            // centre. At x = y = 32 the distance is 2 and alpha is 255 * 4094 / 4096 = 254; at x =
            // 0, y = 32 it is 3970 and alpha is 7.
            const int dx = int(2 * x) - int(kSpriteSize) + 1, dy = int(2 * y) - int(kSpriteSize) + 1;
            const int distance = dx * dx + dy * dy, limit = int(kSpriteSize * kSpriteSize);
            const uint32_t alpha = distance >= limit ? 0 : uint32_t(255 * (limit - distance) / limit);
            // `colour` must leave its top byte zero, or it would mix with the alpha.
            row[x] = alpha << 24 | colour;
        }
    }
    texture->UnlockRect(0);
    return resources.CreateDynamicTextureResource(texture, kSpriteSize, kSpriteSize);
}

void DrawSprites(benchmark::State& state, int textureCount)
{
    Platform::ScopedTestWindowSystem windows;
    Gfx::ScopedTestGraphics graphics;
    auto window = windows->CreateWindow({"bench", {kWidth, kHeight}, {0, 0}, Platform::WindowStyle::Framed});
    ResourceManager resources;
    auto ownedHost = std::make_unique<BenchRenderHost>();
    // Ownership moves to the renderer on the next line, so this plain pointer is kept to set
    // `draw` later.
    BenchRenderHost* host = ownedHost.get();
    RenderManager renderer(std::move(ownedHost));
    renderer.SetQuadBatchFactory([](RenderManager& owner) { return std::make_unique<QuadBatch>(owner); });
    if (!renderer.Initialize(*window, false)) {
        state.SkipWithError("no device");
        return;
    }
    auto* batch = dynamic_cast<QuadBatch*>(renderer.GetQuadBatch());
    const uint32_t textures[2] = {SpriteTexture(*renderer.GetDevice(), resources, 0xFFC040),
                                  SpriteTexture(*renderer.GetDevice(), resources, 0x40C0FF)};
    // Captures locals by reference, so it may run just while they live, as it does in the loop
    // below.
    host->draw = [&] {
        for (int i = 0; i < kQuads; ++i) {
            // The steps scatter the sprites while the remainders, by 960 across and 704 down, keep
            // them whole on the screen. Sprite 10 lands at (970 % 960, 610 % 704) = (10, 610).
            const float x = float((i * 97) % (kWidth - int(kSpriteSize)));
            const float y = float((i * 61) % (kHeight - int(kSpriteSize)));
            batch->AddQuad(QuadBatch::MakeRectMatrix(float(kSpriteSize), float(kSpriteSize), x, y), UvRect{},
                           textures[i % textureCount], 0xFFFFFFFF, Material::Alpha, 0, 0);
        }
    };
    for (auto _ : state) {
        renderer.RequestRedraw();
        renderer.RenderFrame();
    }
    // Reports sprites per second, at 200 for each frame.
    state.SetItemsProcessed(state.iterations() * kQuads);
}

void BM_QuadBatch200SpritesOneTexture(benchmark::State& state)
{
    DrawSprites(state, 1);
}
void BM_QuadBatch200SpritesTwoTextures(benchmark::State& state)
{
    DrawSprites(state, 2);
}

} // namespace

// These names hold neither "/Device" nor "/Engine", so the reporter lists their times without a
// ratio.
BENCHMARK(BM_QuadBatch200SpritesOneTexture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuadBatch200SpritesTwoTextures)->Unit(benchmark::kMicrosecond);
