// Frames of the 1024 x 768 logical screen drawn by the software device, against the same quads
// drawn by SDL2's software renderer into an SDL surface: an opaque background, a full-screen
// overlay with a changing alpha and 200 soft sprites, each frame cleared first. Neither is
// presented.
#include <benchmark/benchmark.h>

#include "bench/BenchDevice.h"
#include "bench/BenchSdl.h"

using namespace KavellBench;
using namespace Platform::Gfx;

namespace {

constexpr int kWidth = BenchDevice::kWidth;
constexpr int kHeight = BenchDevice::kHeight;
constexpr int kSprites = 200;
constexpr int kSpriteSize = 64;

// Bit flags that choose what a frame draws; All is 1 + 2 + 4 = 7. The values travel as the
// benchmark argument and come back as the mask given to the scene.
enum Part : unsigned { Opaque = 1, Overlay = 2, Sprites = 4, All = 7 };

class DeviceScene {
public:
    // Loads the quads in a fixed layout that Frame addresses by index: 0 is the background, 1 the
    // overlay and 2 to 201 the sprites. All of them are loaded whatever the mask says, so changing
    // the order here means changing the first-quad arguments in Frame too.
    explicit DeviceScene(unsigned parts) : m_Parts(parts)
    {
        if (!m_Device.Ready()) {
            return;
        }
        m_Background = m_Device.MakeTexture(OpaquePicture(kWidth, kHeight));
        m_Overlay = m_Device.MakeTexture(FadingPicture(kWidth, kHeight));
        m_Sprite = m_Device.MakeTexture(RoundSprite(kSpriteSize));
        // The screen fills the full width of the texture but only 768 / 1024 = 0.75 of its height.
        const float screenV = float(kHeight) / 1024.0f;
        std::vector<Quad> quads{PlacedQuad(0, 0, kWidth, kHeight, 1, screenV), PlacedQuad(0, 0, kWidth, kHeight, 1, screenV)};
        for (const Place& place : Places(kSprites, kSpriteSize, kWidth, kHeight)) {
            quads.push_back(PlacedQuad(float(place.x), float(place.y), kSpriteSize, kSpriteSize, 1, 1));
        }
        m_Device.SetQuads(quads);
    }

    // Also false when the constructor returned early, since the textures are then still null.
    bool Ready() const { return m_Device.Ready() && m_Background && m_Overlay && m_Sprite; }

    // Draws from back to front, as the blended parts need what lies under them to be there
    // already. The clear runs for every mask, so the single-part timings include it as well.
    void Frame()
    {
        Device& d = m_Device.Get();
        d.BeginScene();
        d.Clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer, 0xFFFFFFFF, 1.0f, 0);
        if (m_Parts & Opaque) {
            m_Device.DrawQuads(m_Background.Get(), 0, 1, Blending::Opaque, false);
        }
        if (m_Parts & Overlay) {
            m_Device.DrawQuads(m_Overlay.Get(), 1, 1, Blending::Alpha, false);
        }
        if (m_Parts & Sprites) {
            m_Device.DrawQuads(m_Sprite.Get(), 2, kSprites, Blending::Alpha, false);
        }
        d.EndScene();
    }

private:
    BenchDevice m_Device;
    // Declared after the device so that the textures are released before it is destroyed.
    Ref<Texture> m_Background, m_Overlay, m_Sprite;
    unsigned m_Parts;
};

class SdlScene {
public:
    explicit SdlScene(unsigned parts) : m_Parts(parts)
    {
        if (!m_Target.Ready()) {
            return;
        }
        // In SDL the blend mode and filter belong to the texture, so they are set once here, where
        // the device scene passes them with each draw.
        m_Background = m_Target.MakeTexture(OpaquePicture(kWidth, kHeight), SDL_BLENDMODE_NONE, SDL_ScaleModeNearest);
        m_Overlay = m_Target.MakeTexture(FadingPicture(kWidth, kHeight), SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest);
        m_Sprite = m_Target.MakeTexture(RoundSprite(kSpriteSize), SDL_BLENDMODE_BLEND, SDL_ScaleModeNearest);
        m_Places = Places(kSprites, kSpriteSize, kWidth, kHeight);
    }

    bool Ready() const { return m_Target.Ready() && m_Background && m_Overlay && m_Sprite; }

    void Frame()
    {
        SDL_Renderer* renderer = m_Target.Renderer();
        // Opaque white, the same clear colour as the device frame uses.
        SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
        SDL_RenderClear(renderer);
        const SDL_Rect screen{0, 0, kWidth, kHeight};
        if (m_Parts & Opaque) {
            SDL_RenderCopy(renderer, m_Background, nullptr, &screen);
        }
        if (m_Parts & Overlay) {
            SDL_RenderCopy(renderer, m_Overlay, nullptr, &screen);
        }
        if (m_Parts & Sprites) {
            // Each sprite is a copy call of its own, while the device scene sends all 200 in one
            // draw.
            for (const Place& place : m_Places) {
                const SDL_Rect rect{place.x, place.y, kSpriteSize, kSpriteSize};
                SDL_RenderCopy(renderer, m_Sprite, nullptr, &rect);
            }
        }
        m_Target.Finish();
    }

private:
    unsigned m_Parts;
    SdlTarget m_Target;
    SDL_Texture* m_Background = nullptr;
    SDL_Texture* m_Overlay = nullptr;
    SDL_Texture* m_Sprite = nullptr;
    std::vector<Place> m_Places;
};

// Works with any type that is built from a part mask and has Ready and Frame. Setting up the
// scene, textures included, happens before the loop and is not timed.
template <class Scene>
void DrawFrames(benchmark::State& state)
{
    Scene scene(static_cast<unsigned>(state.range(0)));
    if (!scene.Ready()) {
        state.SkipWithError("the scene could not be set up");
        return;
    }
    for (auto _ : state) {
        scene.Frame();
        benchmark::ClobberMemory();
    }
}

// Registers four runs for a renderer, the whole frame first and then each part alone; the argument
// shows in the run's name, as in "Frame/Device/parts:7".
void Parts(benchmark::internal::Benchmark* bench)
{
    bench->ArgName("parts")->Arg(All)->Arg(Opaque)->Arg(Overlay)->Arg(Sprites)->Unit(benchmark::kMillisecond);
}

void Frame_Device(benchmark::State& state) { DrawFrames<DeviceScene>(state); }
void Frame_Sdl(benchmark::State& state) { DrawFrames<SdlScene>(state); }

} // namespace

// parts: 7 the whole frame, 1 the opaque quad, 2 the blended full-screen quad, 4 the 200 sprites.
BENCHMARK(Frame_Device)->Name("Frame/Device")->Apply(Parts);
BENCHMARK(Frame_Sdl)->Name("Frame/Sdl")->Apply(Parts);
