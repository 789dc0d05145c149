#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/window/Geometry.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace Platform {

// Shows frames in an SDL window. A frame shown 1:1 is copied into the window's own surface. A
// frame scaled to the window (full screen) goes through an accelerated renderer's streaming
// texture; when the renderer on offer draws on the processor (SDL's software renderer, OpenGL
// on a software rasteriser, where one present costs more than the whole frame), it is stretched
// into the surface instead. Bars round a scaled frame are black.
class SdlFramePresenter {
public:
    explicit SdlFramePresenter(SDL_Window* window);
    ~SdlFramePresenter();
    SdlFramePresenter(const SdlFramePresenter&) = delete;
    SdlFramePresenter& operator=(const SdlFramePresenter&) = delete;

    // 32-bit pixels, bytes B, G, R and an unused fourth, `pitch` bytes apart.
    bool Present(const uint32_t* pixels, IntSize size, size_t pitch);
    // A point of the client area as a pixel of the frame shown last.
    IntPoint ClientToFrame(IntPoint client) const;

private:
    IntSize ClientSize() const;
    bool PresentThroughSurface(SDL_Surface* frame);
    bool PresentThroughRenderer(const uint32_t* pixels, IntSize size, size_t pitch);

    SDL_Window* m_Window;
    SDL_Renderer* m_Renderer = nullptr; // kept only when it is accelerated
    SDL_Texture* m_Texture = nullptr;
    IntSize m_TextureSize;
    IntSize m_FrameSize;
};

} // namespace Platform
