#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace KavellEngine {
class Instance_Base;
class Instance_Movie;
}

namespace Petalwick {

// A picture's pixels, 0xAARRGGBB, row after row.
struct LightBuffer {
    std::vector<uint32_t> pixels;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Gives the target the colours of the source under a rectangle of the target's size whose
// top-left corner lies at (left, top) in the source's pixels; the source's column 0 stands at
// screen x sourceScreenX. Only pixels that lie inside both pictures and on the 1024 x 768 screen
// are copied, and the target keeps its own alpha.
void CopyLightColours(const LightBuffer& source, LightBuffer& target, int32_t left, int32_t top, int32_t sourceScreenX);

// The lit circle that follows the pointer over a dark room: the movie "Light_spot" shows, through
// the picture under it, the colours of the lit room "bathroom_bg_light" beneath the circle, and
// the particles' picture "Light_spot_for_particles" follows it. The room's picture stands at the
// right edge of the screen.
class LightSpot {
public:
    static constexpr int32_t kScreenWidth = 1024;
    static constexpr int32_t kScreenHeight = 768;

    // Finds its parts among the board's descendants and copies the two pictures; false when the
    // room or the spot's picture is missing.
    bool Prepare(KavellEngine::Instance_Movie& board);
    // The spot was centred on the pointer: the particles' picture and the colours follow it.
    void Follow(KavellEngine::Instance_Base& spot, int32_t cursorX, int32_t cursorY);

private:
    KavellEngine::WeakHandle m_Room;
    KavellEngine::WeakHandle m_SpotPicture;
    KavellEngine::WeakHandle m_ParticlePicture;
    LightBuffer m_RoomPixels;
    LightBuffer m_SpotPixels;
};

} // namespace Petalwick
