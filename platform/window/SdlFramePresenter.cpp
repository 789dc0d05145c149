/*
 * Puts finished pixel frames on an SDL window, letterboxed, by one of two paths. Present records
 * the frame's size, tries the window surface when the sizes match or there is no renderer, and
 * otherwise, or when the surface fails, uses the renderer's streaming texture. ClientToFrame
 * undoes the scaling with the recorded size, so mouse positions match the frame passed in last.
 */
#include "platform/window/SdlFramePresenter.h"

#include <SDL.h>

#include <cstring>
#include <string_view>

#include "platform/window/FramePlacement.h"

namespace Platform {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;

// Whether the renderer draws on a graphics processor. OpenGL names its rasteriser; Mesa's
// software ones say so.
bool IsAccelerated(SDL_Renderer* renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0) {
        return false;
    }
    // Only the OpenGL renderers are asked for a rasteriser name; others are judged by SDL's flag
    // alone. Six characters also match opengles and opengles2.
    if (std::strncmp(info.name, "opengl", 6) != 0) {
        return true;
    }
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    // Without a name nothing points to software rendering, so SDL's flag stands.
    if (!name) {
        return true;
    }
    const std::string_view rasteriser(reinterpret_cast<const char*>(name));
    for (std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"}) {
        if (rasteriser.find(software) != std::string_view::npos) {
            return false;
        }
    }
    return true;
}

SDL_Rect ToSdl(const IntRect& rect)
{
    return {rect.left, rect.top, rect.Width(), rect.Height()};
}

// Paints what the frame leaves of the surface black.
void FillBars(SDL_Surface* surface, const IntRect& placed)
{
    const Uint32 black = SDL_MapRGB(surface->format, 0, 0, 0);
    // The top and bottom bars span the full width and the side bars only the frame's height, so no
    // pixel is filled twice and the frame's own area stays untouched.
    const SDL_Rect bars[] = {
        {0, 0, surface->w, placed.top},
        {0, placed.bottom, surface->w, surface->h - placed.bottom},
        {0, placed.top, placed.left, placed.Height()},
        {placed.right, placed.top, surface->w - placed.right, placed.Height()},
    };
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) {
            SDL_FillRect(surface, &bar, black);
        }
    }
}

} // namespace

SdlFramePresenter::SdlFramePresenter(SDL_Window* window) : m_Window(window)
{
    // Made now: SDL may make the native window anew for its renderer, which would undo a later
    // move. One that draws on the processor is of no use and goes at once. A full-screen frame
    // waits for the display, as full-screen presents always did; windowed frames are paced by
    // the fixed step.
    m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (m_Renderer && !IsAccelerated(m_Renderer)) {
        SDL_DestroyRenderer(m_Renderer);
        m_Renderer = nullptr;
    }
}

SdlFramePresenter::~SdlFramePresenter()
{
    // The texture belongs to the renderer, so it goes first.
    if (m_Texture) SDL_DestroyTexture(m_Texture);
    if (m_Renderer) SDL_DestroyRenderer(m_Renderer);
}

IntSize SdlFramePresenter::ClientSize() const
{
    IntSize size;
    SDL_GetWindowSize(m_Window, &size.width, &size.height);
    return size;
}

IntPoint SdlFramePresenter::ClientToFrame(IntPoint client) const
{
    // Before the first Present the frame size is zero, and the point comes back unchanged.
    return AreaToFramePixel(client, LetterboxFrame(ClientSize(), m_FrameSize), m_FrameSize);
}

bool SdlFramePresenter::Present(const uint32_t* pixels, IntSize size, size_t pitch)
{
    // Recorded before either path runs, so it changes even when presenting fails.
    m_FrameSize = size;
    if (!m_Renderer || ClientSize() == size) {
        // The surface wraps the caller's pixels without copying them. The const_cast only
        // satisfies SDL's signature: the frame is read, not written.
        SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), size.width, size.height,
                                                                32, static_cast<int>(pitch), SDL_PIXELFORMAT_RGB888);
        const bool shown = frame && PresentThroughSurface(frame);
        SDL_FreeSurface(frame);
        if (shown) {
            return true;
        }
    }
    // A window without a surface of its own (some video drivers offer none) still has the
    // renderer, whatever it costs.
    return PresentThroughRenderer(pixels, size, pitch);
}

bool SdlFramePresenter::PresentThroughSurface(SDL_Surface* frame)
{
    SDL_Surface* target = SDL_GetWindowSurface(m_Window);
    if (!target) {
        return false;
    }
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    const IntRect placed = LetterboxFrame({target->w, target->h}, {frame->w, frame->h});
    SDL_Rect dest = ToSdl(placed);
    FillBars(target, placed);
    int result = 0;
    if (placed.Width() == frame->w && placed.Height() == frame->h) {
        result = SDL_BlitSurface(frame, nullptr, target, &dest);
    } else if (target->format->format == frame->format->format) {
        result = SDL_SoftStretchLinear(frame, nullptr, target, &dest);
    } else {
        result = SDL_BlitScaled(frame, nullptr, target, &dest);
    }
    return result == 0 && SDL_UpdateWindowSurface(m_Window) == 0;
}

bool SdlFramePresenter::PresentThroughRenderer(const uint32_t* pixels, IntSize size, size_t pitch)
{
    // There is no renderer here when the constructor kept none and the surface failed as well. The
    // one made now skips the acceleration test, and once it exists later scaled frames come here
    // directly.
    if (!m_Renderer) {
        m_Renderer = SDL_CreateRenderer(m_Window, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!m_Renderer) {
            return false;
        }
    }
    // The texture is reused while the frame size stays the same. A failed creation leaves it null,
    // so the next call tries again. Blend and scale modes belong to the texture and are set with
    // each new one.
    if (!m_Texture || m_TextureSize != size) {
        if (m_Texture) {
            SDL_DestroyTexture(m_Texture);
        }
        m_Texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.width,
                                      size.height);
        if (!m_Texture) {
            return false;
        }
        m_TextureSize = size;
        SDL_SetTextureBlendMode(m_Texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(m_Texture, SDL_ScaleModeLinear);
    }
    if (SDL_UpdateTexture(m_Texture, nullptr, pixels, static_cast<int>(pitch)) != 0) {
        return false;
    }
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(m_Renderer, &width, &height);
    const SDL_Rect dest = ToSdl(LetterboxFrame({width, height}, size));
    SDL_SetRenderDrawColor(m_Renderer, 0, 0, 0, 255);
    // The clear paints the bars; the frame is then copied over its own part.
    SDL_RenderClear(m_Renderer);
    SDL_RenderCopy(m_Renderer, m_Texture, nullptr, &dest);
    SDL_RenderPresent(m_Renderer);
    return true;
}

} // namespace Platform
