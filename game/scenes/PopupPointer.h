#pragma once

#include <cstdint>
#include <vector>

namespace KavellEngine {
class Instance_Base;
}

namespace Petalwick {

// An instance's bounds in global coordinates, edges included.
struct GlobalBox {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    bool Contains(float x, float y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    float CentreX() const { return (left + right) * 0.5f; }
    float CentreY() const { return (top + bottom) * 0.5f; }
};
GlobalBox BoxOf(KavellEngine::Instance_Base& instance);

// The pointer in the coordinates of the interface's root; false without a user interface.
bool PointerInRoot(float& x, float& y);

// Whether the mask (32-bit pixels, alpha in the fourth byte) has a pixel of alpha above 60 in
// the window of columns [x - 3, x + 3) and rows [y - 3, y + 3) around the point rounded half up,
// the window clipped to the mask. A pointer just inside an edge still finds the edge's pixels.
bool MaskHasOpaqueAround(const std::vector<uint32_t>& mask, uint32_t width, uint32_t height, float x, float y);

} // namespace Petalwick
