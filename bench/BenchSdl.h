#pragma once

#include <SDL2/SDL.h>

#include "bench/BenchPictures.h"

namespace KavellBench {

// SDL's software renderer drawing into a 1024 x 768 ARGB8888 surface: the peer the device is
// measured against. Nothing is presented.
class SdlTarget {
public:
    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

    SdlTarget();
    ~SdlTarget();
    SdlTarget(const SdlTarget&) = delete;
    SdlTarget& operator=(const SdlTarget&) = delete;

    bool Ready() const { return m_Renderer != nullptr; }
    SDL_Renderer* Renderer() const { return m_Renderer; }

    // A static texture of the picture, owned by the renderer; null when SDL refuses it.
    SDL_Texture* MakeTexture(const Picture& picture, SDL_BlendMode blend, SDL_ScaleMode scale);
    // Draws every queued command.
    void Finish() { SDL_RenderFlush(m_Renderer); }

private:
    SDL_Surface* m_Target = nullptr;
    SDL_Renderer* m_Renderer = nullptr;
};

} // namespace KavellBench
