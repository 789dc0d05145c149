/*
 * Owns an SDL software renderer that draws into a surface in memory, and makes textures for it.
 */
#include "bench/BenchSdl.h"

namespace KavellBench {

SdlTarget::SdlTarget()
{
    m_Target = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    m_Renderer = m_Target ? SDL_CreateSoftwareRenderer(m_Target) : nullptr;
    if (m_Renderer) {
        SDL_SetRenderDrawColor(m_Renderer, 255, 255, 255, 255);
        SDL_RenderClear(m_Renderer);
        // SDL queues render commands; flushing here keeps the clear out of the first measured
        // draw.
        SDL_RenderFlush(m_Renderer);
    }
}

SdlTarget::~SdlTarget()
{
    // The renderer draws into the surface, so it has to go first.
    if (m_Renderer) {
        SDL_DestroyRenderer(m_Renderer); // with its textures
    }
    if (m_Target) {
        SDL_FreeSurface(m_Target);
    }
}

SDL_Texture* SdlTarget::MakeTexture(const Picture& picture, SDL_BlendMode blend, SDL_ScaleMode scale)
{
    SDL_Texture* texture = SDL_CreateTexture(m_Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                             picture.width, picture.height);
    if (texture) {
        // The pitch is in bytes: four for each pixel, with no gap between rows.
        SDL_UpdateTexture(texture, nullptr, picture.pixels.data(), picture.width * 4);
        SDL_SetTextureBlendMode(texture, blend);
        SDL_SetTextureScaleMode(texture, scale);
    }
    return texture;
}

} // namespace KavellBench
