// Frames of the 1024 x 768 logical screen drawn by the software device, against the same quads
// drawn by SDL2's software renderer into an SDL surface. Neither is presented.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cstring>
#include <vector>

#include "platform/device/Device.h"
#include "platform/device/Graphics.h"
#include "platform/window/TestWindowSystem.h"

using namespace Platform;
using namespace Platform::Gfx;

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kSprites = 200;
constexpr int kSpriteSize = 64;

enum Part : unsigned { Opaque = 1, Overlay = 2, Sprites = 4, All = 7 };

// The pictures: an opaque background, a full-screen overlay whose alpha changes across it,
// and a soft round sprite with transparent corners.
std::vector<uint32_t> Background()
{
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels[size_t(y) * kWidth + x] = 0xFF000000u | uint32_t(x / 4) << 16 | uint32_t(y / 3) << 8 | uint32_t((x ^ y) & 0xFF);
        }
    }
    return pixels;
}

std::vector<uint32_t> OverlayPixels()
{
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            pixels[size_t(y) * kWidth + x] = uint32_t((x + y) * 255 / (kWidth + kHeight)) << 24 | 0x00336699u;
        }
    }
    return pixels;
}

std::vector<uint32_t> SpritePixels()
{
    std::vector<uint32_t> pixels(size_t(kSpriteSize) * kSpriteSize);
    for (int y = 0; y < kSpriteSize; ++y) {
        for (int x = 0; x < kSpriteSize; ++x) {
            const int dx = 2 * x - kSpriteSize + 1, dy = 2 * y - kSpriteSize + 1;
            const int distance = dx * dx + dy * dy;
            const int limit = kSpriteSize * kSpriteSize;
            const uint32_t alpha = distance >= limit ? 0 : uint32_t(255 * (limit - distance) / limit);
            pixels[size_t(y) * kSpriteSize + x] = alpha << 24 | 0x00FFC040u;
        }
    }
    return pixels;
}

struct SpritePlace {
    int x, y;
};

std::vector<SpritePlace> SpritePlaces()
{
    std::vector<SpritePlace> places;
    uint32_t seed = 1;
    for (int i = 0; i < kSprites; ++i) {
        seed = seed * 214013u + 2531011u;
        const int x = int((seed >> 16) % (kWidth - kSpriteSize));
        seed = seed * 214013u + 2531011u;
        const int y = int((seed >> 16) % (kHeight - kSpriteSize));
        places.push_back({x, y});
    }
    return places;
}

class DeviceScene {
public:
    explicit DeviceScene(unsigned parts) : m_Parts(parts)
    {
        m_Window = m_Windows->CreateWindow({"bench", {kWidth, kHeight}, {0, 0}, WindowStyle::Framed});
        m_Graphics = Ref<Graphics>::Adopt(CreateGraphics(kInterfaceVersion));
        PresentParameters params;
        params.backBufferWidth = kWidth;
        params.backBufferHeight = kHeight;
        params.backBufferFormat = Format::X8R8G8B8;
        params.windowed = true;
        params.enableAutoDepthStencil = true;
        params.autoDepthStencilFormat = Format::D16;
        m_Graphics->CreateDevice(0, DeviceType::Hal, m_Window.get(), Create::SoftwareVertexProcessing, params,
                                 m_Device.Receive());
        m_Background = MakeTexture(1024, 1024, Background(), kWidth, kHeight);
        m_Overlay = MakeTexture(1024, 1024, OverlayPixels(), kWidth, kHeight);
        m_Sprite = MakeTexture(kSpriteSize, kSpriteSize, SpritePixels(), kSpriteSize, kSpriteSize);

        // The quads as the batch lays them out, with the half-pixel offset.
        std::vector<ScreenVertex> vertices;
        const auto quad = [&](float x, float y, float w, float h, float u1, float v1) {
            const float l = x - 0.5f, t = y - 0.5f, r = x + w - 0.5f, b = y + h - 0.5f;
            vertices.push_back({l, b, 0.51f, 0.5f, 0xFFFFFFFF, 0, v1});
            vertices.push_back({r, b, 0.51f, 0.5f, 0xFFFFFFFF, u1, v1});
            vertices.push_back({r, t, 0.51f, 0.5f, 0xFFFFFFFF, u1, 0});
            vertices.push_back({l, t, 0.51f, 0.5f, 0xFFFFFFFF, 0, 0});
        };
        quad(0, 0, kWidth, kHeight, 1, 0.75f);
        quad(0, 0, kWidth, kHeight, 1, 0.75f);
        for (const SpritePlace& place : SpritePlaces()) {
            quad(float(place.x), float(place.y), kSpriteSize, kSpriteSize, 1, 1);
        }
        std::vector<uint16_t> indices;
        for (uint16_t i = 0; i < vertices.size() / 4; ++i) {
            for (uint16_t k : {0, 1, 2, 0, 2, 3}) {
                indices.push_back(uint16_t(4 * i + k));
            }
        }
        m_Device->CreateVertexBuffer(uint32_t(vertices.size() * sizeof(ScreenVertex)), Usage::Dynamic | Usage::WriteOnly,
                                     Fvf::ScreenVertex, Pool::Default, m_Vertices.Receive());
        m_Device->CreateIndexBuffer(uint32_t(indices.size() * 2), Usage::WriteOnly, Format::Index16, Pool::Managed,
                                    m_Indices.Receive());
        uint8_t* data = nullptr;
        m_Vertices->Lock(0, 0, &data, Lock::Discard);
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(ScreenVertex));
        m_Vertices->Unlock();
        m_Indices->Lock(0, 0, &data, 0);
        std::memcpy(data, indices.data(), indices.size() * 2);
        m_Indices->Unlock();

        Device& d = *m_Device;
        d.SetRenderState(RenderState::CullMode, Cull::None);
        d.SetRenderState(RenderState::ZEnable, 0u);
        d.SetRenderState(RenderState::AlphaRef, 1u);
        d.SetRenderState(RenderState::AlphaFunc, Cmp::GreaterEqual);
        d.SetRenderState(RenderState::SrcBlend, Blend::SrcAlpha);
        d.SetRenderState(RenderState::DestBlend, Blend::InvSrcAlpha);
        d.SetTextureStageState(0, TextureStageState::ColorArg2, TextureArg::Diffuse);
        d.SetTextureStageState(0, TextureStageState::AlphaOp, TextureOp::Modulate);
        d.SetTextureStageState(0, TextureStageState::AlphaArg2, TextureArg::Diffuse);
        d.SetVertexShader(Fvf::ScreenVertex);
        d.SetStreamSource(0, m_Vertices.Get(), sizeof(ScreenVertex));
        d.SetIndices(m_Indices.Get(), 0);
    }

    bool Ready() const { return bool(m_Device); }

    void Frame()
    {
        Device& d = *m_Device;
        d.BeginScene();
        d.Clear(0, nullptr, ClearFlag::Target | ClearFlag::ZBuffer, 0xFFFFFFFF, 1.0f, 0);
        if (m_Parts & Opaque) {
            Segment(false, m_Background.Get(), 0, 1);
        }
        if (m_Parts & Overlay) {
            Segment(true, m_Overlay.Get(), 1, 1);
        }
        if (m_Parts & Sprites) {
            Segment(true, m_Sprite.Get(), 2, kSprites);
        }
        d.EndScene();
    }

private:
    Ref<Texture> MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, int imageWidth,
                             int imageHeight)
    {
        Ref<Texture> texture;
        m_Device->CreateTexture(width, height, 1, 0, Format::A8R8G8B8, Pool::Managed, texture.Receive());
        LockedRect locked;
        texture->LockRect(0, locked, nullptr, 0);
        for (int y = 0; y < imageHeight; ++y) {
            std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(locked.pitch) * y, pixels.data() + size_t(y) * imageWidth,
                        size_t(imageWidth) * 4);
        }
        texture->UnlockRect(0);
        return texture;
    }

    void Segment(bool blended, Texture* texture, uint32_t firstQuad, uint32_t quads)
    {
        Device& d = *m_Device;
        d.SetRenderState(RenderState::AlphaTestEnable, uint32_t(blended));
        d.SetRenderState(RenderState::AlphaBlendEnable, uint32_t(blended));
        d.SetTexture(0, texture);
        d.DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, (firstQuad + quads) * 4, firstQuad * 6, quads * 2);
    }

    ScopedTestWindowSystem m_Windows;
    ScopedTestGraphics m_Environment;
    std::unique_ptr<Window> m_Window;
    Ref<Graphics> m_Graphics;
    Ref<Device> m_Device;
    Ref<Texture> m_Background, m_Overlay, m_Sprite;
    Ref<VertexBuffer> m_Vertices;
    Ref<IndexBuffer> m_Indices;
    unsigned m_Parts;
};

class SdlScene {
public:
    explicit SdlScene(unsigned parts) : m_Parts(parts)
    {
        m_Target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
        m_Renderer = m_Target ? SDL_CreateSoftwareRenderer(m_Target) : nullptr;
        if (!m_Renderer) {
            return;
        }
        m_Background = MakeTexture(kWidth, kHeight, Background(), SDL_BLENDMODE_NONE);
        m_Overlay = MakeTexture(kWidth, kHeight, OverlayPixels(), SDL_BLENDMODE_BLEND);
        m_Sprite = MakeTexture(kSpriteSize, kSpriteSize, SpritePixels(), SDL_BLENDMODE_BLEND);
        m_Places = SpritePlaces();
    }

    ~SdlScene()
    {
        for (SDL_Texture* texture : {m_Background, m_Overlay, m_Sprite}) {
            if (texture) SDL_DestroyTexture(texture);
        }
        if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
        if (m_Target) SDL_FreeSurface(m_Target);
    }

    bool Ready() const { return m_Renderer && m_Background && m_Overlay && m_Sprite; }

    void Frame()
    {
        SDL_SetRenderDrawColor(m_Renderer, 255, 255, 255, 255);
        SDL_RenderClear(m_Renderer);
        const SDL_Rect screen{0, 0, kWidth, kHeight};
        if (m_Parts & Opaque) {
            SDL_RenderCopy(m_Renderer, m_Background, nullptr, &screen);
        }
        if (m_Parts & Overlay) {
            SDL_RenderCopy(m_Renderer, m_Overlay, nullptr, &screen);
        }
        if (m_Parts & Sprites) {
            for (const SpritePlace& place : m_Places) {
                const SDL_Rect rect{place.x, place.y, kSpriteSize, kSpriteSize};
                SDL_RenderCopy(m_Renderer, m_Sprite, nullptr, &rect);
            }
        }
        SDL_RenderFlush(m_Renderer);
    }

private:
    SDL_Texture* MakeTexture(int width, int height, const std::vector<uint32_t>& pixels, SDL_BlendMode blend)
    {
        SDL_Texture* texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        if (texture) {
            SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
            SDL_SetTextureBlendMode(texture, blend);
        }
        return texture;
    }

    unsigned m_Parts;
    SDL_Surface* m_Target = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
    SDL_Texture* m_Background = nullptr;
    SDL_Texture* m_Overlay = nullptr;
    SDL_Texture* m_Sprite = nullptr;
    std::vector<SpritePlace> m_Places;
};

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
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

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
