#pragma once

#include <cstdint>
#include <vector>

namespace KavellEngine {

class Instance_Base;

// Draws the instance alone, scaled from `sourceWidth` x `sourceHeight` to `width` x `height`, into
// an off-screen target on transparent white, and copies the result into `pixels` (A8R8G8B8,
// rows of `width`), which is resized to fit. False, with `pixels` untouched, when there is no
// device, a size is not positive, or the device cannot make, draw or read the target; the
// frame's target, depth surface and vertex stream are restored in every case.
bool RenderInstanceToPixels(Instance_Base& instance, uint32_t width, uint32_t height, float sourceWidth,
                            float sourceHeight, std::vector<uint32_t>& pixels);

} // namespace KavellEngine
