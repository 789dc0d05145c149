/*
 * Locates instances and the pointer for popups and tests alpha masks near a point. Bounds come
 * from the instance itself, the pointer from the interface's root movie, and the mask test scans a
 * small window of pixels. The functions share no state.
 */
#include "game/scenes/PopupPointer.h"

#include <algorithm>

#include "engine/scene/Instance_Movie.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

GlobalBox BoxOf(KavellEngine::Instance_Base& instance)
{
    GlobalBox box;
    instance.GetBounds(box.left, box.top, box.right, box.bottom);
    return box;
}

bool PointerInRoot(float& x, float& y)
{
    KavellEngine::Instance_Movie* root = UiRoot();
    if (!root) {
        return false;
    }
    root->GetMouseLocalPosition(x, y);
    return true;
}

bool MaskHasOpaqueAround(const std::vector<uint32_t>& mask, uint32_t width, uint32_t height, float x, float y)
{
    // A mask too short for its stated size counts as having no opaque pixel, so the indexing below
    // stays within the vector.
    if (mask.size() < static_cast<size_t>(width) * height) {
        return false;
    }
    const auto rounded = [](float value) { return static_cast<int64_t>(value + 0.5f); };
    const int64_t px = rounded(x);
    const int64_t py = rounded(y);
    const int64_t window = PopupActiveZone::kAlphaWindow;
    // With a window of 3, x = 1.2 rounds to 1 and gives columns 0 to 3. A point far outside leaves
    // an empty range, and the answer is false.
    const int64_t left = std::max<int64_t>(px - window, 0);
    const int64_t right = std::min<int64_t>(px + window, width);
    const int64_t top = std::max<int64_t>(py - window, 0);
    const int64_t bottom = std::min<int64_t>(py + window, height);
    for (int64_t row = top; row < bottom; ++row) {
        for (int64_t column = left; column < right; ++column) {
            const uint32_t pixel = mask[static_cast<size_t>(row) * width + static_cast<size_t>(column)];
            if ((pixel >> 24) > PopupActiveZone::kAlphaThreshold) {
                return true;
            }
        }
    }
    return false;
}

} // namespace Petalwick
