// The whole frame of the sample scene, half a second in: drawn by the render manager on the
// software device (clear, the user interface through the quad batch, present to a test window),
// and the same quads replayed through SDL's software renderer. The replay takes the quads from
// the batch just before it is flushed and draws each as a turned, scaled copy with the quad's
// colour, blend mode and filter; it has no present.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "bench/BenchSdl.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/render/BlendModes.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/effects/EffectLibrary.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "platform/device/Graphics.h"
#include "platform/window/TestWindowSystem.h"

using namespace KavellEngine;
namespace Gfx = Platform::Gfx;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// Update steps run before the first frame; 30 of them make the half second, at 60 steps a second.
constexpr int kStepsIn = 30;

// Gives the render manager a fixed screen size and ignores its other requests. What gets drawn is
// the replaceable draw function, which starts as a no-op so that it can be called before the scene
// sets it.
class FrameHost final : public IRenderHost {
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

    std::function<void()> draw = [] {};
};

// One quad of the batch as an SDL copy.
struct Copy {
    // Once the scene is gone this pointer serves only as a map key; the replay must not read
    // through it.
    const Gfx::Texture* texture;
    SDL_Rect source;
    SDL_FRect dest;
    double degrees;
    SDL_RendererFlip flip;
    // Alpha in the top byte, then red, green and blue, as the replay unpacks it.
    uint32_t colour;
    SDL_BlendMode blend;
    bool linear;
};

// The sample's user interface with the scene in it, drawn by a render manager on the device.
class SampleScene {
public:
    // Builds the scene step by step, and m_Ready is set only at the very end, so any early return
    // leaves the scene reported as not ready. Files come first because the definitions are read
    // through the cache, and the definitions are loaded before the scene is created from them.
    SampleScene()
    {
        if (!m_Files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input/"),
                                                              String(u"System"))) ||
            !m_Ui.Initialize()) {
            return;
        }
        m_Ui.SetScreenSize(kWidth, kHeight);
        m_Ui.SetParticleEffects(m_Effects.GetParticleEffects());
        if (!LoadDefinitionLibraries(*m_Ui.GetDefinitionLibrary(), m_Cache, m_Cache.Get(String(u"libraries.xml")),
                                     m_Cache.Get(String(u"libraries_meta.xml")), true)) {
            return;
        }
        m_Window = m_Windows->CreateWindow({"bench", {kWidth, kHeight}, {0, 0}, Platform::WindowStyle::Framed});
        auto host = std::make_unique<FrameHost>();
        // The render manager takes ownership of the host below. This borrowed pointer stays valid
        // only as long as m_Renderer lives, and is kept so that CaptureCopies can swap the draw
        // function.
        m_Host = host.get();
        m_Host->draw = [this] { m_Ui.Draw(); };
        m_Renderer = std::make_unique<RenderManager>(std::move(host));
        m_Renderer->SetQuadBatchFactory([](RenderManager& owner) { return std::make_unique<QuadBatch>(owner); });
        m_Renderer->SetClearColour(0xFFFFFFFF);
        if (!m_Renderer->Initialize(*m_Window, false) ||
            !m_Ui.GetRoot()->CreateChild(String(u"sample_scene"), String(u"scene"), nullptr).IsValid()) {
            m_Renderer.reset();
            return;
        }
        // Time moves only here. Frame never updates the tree, so the timed frames and the captured
        // one show the same moment.
        for (int step = 0; step < kStepsIn; ++step) {
            m_Ui.UpdateTree();
        }
        Frame(); // loads the textures
        m_Ready = true;
    }

    bool Ready() const { return m_Ready; }

    void Frame()
    {
        // Nothing in the scene changes between frames, so each one is requested explicitly.
        m_Renderer->RequestRedraw();
        m_Renderer->RenderFrame();
    }

    // The quads of one frame, as the batch holds them before its flush.
    std::vector<Copy> CaptureCopies()
    {
        std::vector<Copy> copies;
        // Runs one ordinary frame with a draw function that reads the batch right after the
        // interface has filled it and before control returns to the render manager. The function
        // refers to the local list, so the normal one must be put back before this method returns.
        m_Host->draw = [&] {
            m_Ui.Draw();
            if (const QuadBatch* batch = m_Renderer->GetTypedQuadBatch()) {
                Capture(*batch, copies);
            }
        };
        Frame();
        m_Host->draw = [this] { m_Ui.Draw(); };
        return copies;
    }

private:
    static void Capture(const QuadBatch& batch, std::vector<Copy>& copies)
    {
        // One pointer walks the vertices of all segments in turn, which relies on segments being
        // stored in vertex order with four vertices to a quad. The step sits in the loop header so
        // that quads skipped for having no texture still advance it.
        const Gfx::ScreenVertex* vertex = batch.GetVertices();
        for (const QuadBatch::Segment& segment : batch.GetSegments()) {
            const Gfx::Texture* texture = segment.state.texture;
            const uint32_t mode = segment.state.material & Material::ModeMask;
            // Modes other than NoBlend and Additive are replayed as ordinary alpha blending.
            const SDL_BlendMode blend = mode == Material::NoBlend    ? SDL_BLENDMODE_NONE
                                        : mode == Material::Additive ? SDL_BLENDMODE_ADD
                                                                     : SDL_BLENDMODE_BLEND;
            for (uint32_t quad = 0; quad < segment.vertexCount / 4; ++quad, vertex += 4) {
                if (!texture) {
                    continue;
                }
                // Corners: left-bottom, right-bottom, right-top, left-top.
                const Gfx::ScreenVertex& lb = vertex[0];
                const Gfx::ScreenVertex& rb = vertex[1];
                const Gfx::ScreenVertex& lt = vertex[3];
                // Side lengths are measured along the edges, so a turn does not alter them: an
                // edge running 3 across and 4 down is 5 long.
                const float across = std::hypot(rb.x - lb.x, rb.y - lb.y);
                const float down = std::hypot(lb.x - lt.x, lb.y - lt.y);
                // The centre is the middle of a diagonal, moved by half a pixel because vertices
                // count from pixel centres and SDL from pixel edges. A quad from -0.5 to 63.5 has
                // its middle at 31.5, becomes 32, and so starts at 0 with width 64.
                const float cx = (vertex[0].x + vertex[2].x) * 0.5f + 0.5f;
                const float cy = (vertex[0].y + vertex[2].y) * 0.5f + 0.5f;
                // The cross product of the bottom and left edges is positive for a plain or turned
                // quad and negative for a mirrored one. A single vertical flip is enough for both
                // directions: a quad mirrored left to right gets an angle of 180 degrees, and that
                // turn plus a vertical flip equals a horizontal flip.
                const bool mirrored = (rb.x - lb.x) * (lb.y - lt.y) - (rb.y - lb.y) * (lb.x - lt.x) < 0;
                const Gfx::Surface& level = texture->Level0();
                const auto w = float(level.Width()), h = float(level.Height());
                // Rounded rather than cut off, so that a coordinate landing at 63.99 texels gives
                // 64 and not 63.
                const SDL_Rect source{int(std::lround(lt.u * w)), int(std::lround(lt.v * h)),
                                      int(std::lround((rb.u - lt.u) * w)), int(std::lround((rb.v - lt.v) * h))};
                // The rectangle is the unturned quad around its centre, which is also the point
                // SDL turns it about. The left-bottom corner's colour stands for the whole quad,
                // as SDL tints a copy with one colour.
                copies.push_back({texture, source, {cx - across * 0.5f, cy - down * 0.5f, across, down},
                                  std::atan2(rb.y - lb.y, rb.x - lb.x) * 180.0 / std::numbers::pi,
                                  mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE, lb.diffuse, blend,
                                  segment.state.filter != 0});
            }
        }
    }

    // Members are destroyed from the bottom up: the renderer goes before the window and the
    // interface it draws, and the test window system and graphics go last.
    Platform::ScopedTestWindowSystem m_Windows;
    Gfx::ScopedTestGraphics m_Graphics;
    FileManager m_Files;
    XmlCache m_Cache;
    ResourceManager m_Resources;
    EffectLibrary m_Effects;
    UserInterface m_Ui{nullptr, nullptr};
    std::unique_ptr<Platform::Window> m_Window;
    FrameHost* m_Host = nullptr;
    std::unique_ptr<RenderManager> m_Renderer;
    bool m_Ready = false;
};

void SampleFrame_Device(benchmark::State& state)
{
    SampleScene scene;
    if (!scene.Ready()) {
        state.SkipWithError("the sample scene could not be set up");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
        benchmark::ClobberMemory();
    }
}

// Captures one frame's quads and texture pixels, then times only their replay. The scene lives in
// an inner block, so it is torn down before the SDL target is made, and the pixels therefore have
// to be copied out while its textures still exist.
void SampleFrame_Sdl(benchmark::State& state)
{
    std::vector<Copy> copies;
    std::map<const Gfx::Texture*, KavellBench::Picture> pictures;
    {
        SampleScene scene;
        if (!scene.Ready()) {
            state.SkipWithError("the sample scene could not be set up");
            return;
        }
        copies = scene.CaptureCopies();
        for (const Copy& copy : copies) {
            const Gfx::Surface& level = copy.texture->Level0();
            // Quads that share a texture share one picture; it is simply filled again with the
            // same pixels.
            KavellBench::Picture& picture = pictures[copy.texture];
            picture.width = int(level.Width());
            picture.height = int(level.Height());
            picture.pixels.resize(size_t(picture.width) * size_t(picture.height));
            for (int y = 0; y < picture.height; ++y) {
                std::copy_n(level.ColorRow(uint32_t(y)), picture.width, picture.pixels.data() + size_t(y) * size_t(picture.width));
            }
        }
    }
    KavellBench::SdlTarget target;
    std::map<const Gfx::Texture*, SDL_Texture*> textures;
    for (const auto& [texture, picture] : pictures) {
        // The blend mode and filter given here are only starting values, as the replay sets both
        // before each copy.
        textures[texture] = target.MakeTexture(picture, SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest);
    }
    SDL_Renderer* renderer = target.Renderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        for (const Copy& copy : copies) {
            SDL_Texture* texture = textures[copy.texture];
            // Blend, filter and tint are state of the SDL texture, and two quads may use one
            // texture with different settings, so all of them are set for each copy. A colour of
            // 0x80FF4020 gives red 255, green 64, blue 32 and alpha 128.
            SDL_SetTextureBlendMode(texture, copy.blend);
            SDL_SetTextureScaleMode(texture, copy.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
            SDL_SetTextureColorMod(texture, uint8_t(copy.colour >> 16), uint8_t(copy.colour >> 8), uint8_t(copy.colour));
            SDL_SetTextureAlphaMod(texture, uint8_t(copy.colour >> 24));
            SDL_RenderCopyExF(renderer, texture, &copy.source, &copy.dest, copy.degrees, nullptr, copy.flip);
        }
        target.Finish();
        benchmark::ClobberMemory();
    }
    // The number of quads in one replayed frame, shown beside the time so that it can be read as a
    // cost per quad.
    state.counters["quads"] = double(copies.size());
}

} // namespace

BENCHMARK(SampleFrame_Device)->Name("SampleFrame/Device")->Unit(benchmark::kMillisecond);
BENCHMARK(SampleFrame_Sdl)->Name("SampleFrame/Sdl")->Unit(benchmark::kMillisecond);
