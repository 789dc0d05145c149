/*
 * Makes power-of-two textures for images: 300 x 200 gets 512 x 256.
 */
#include "engine/render/ImageTexture.h"

#include <bit>

namespace KavellEngine {

uint32_t TextureSideFor(uint32_t imageSide)
{
    return imageSide <= 1 ? 1 : std::bit_ceil(imageSide);
}

bool CreateImageTexture(IImageTexture& texture, uint32_t imageWidth, uint32_t imageHeight)
{
    // Checked before rounding, because std::bit_ceil is undefined when its result does not fit the
    // type.
    if (imageWidth > kMaxImageSide || imageHeight > kMaxImageSide) {
        return false;
    }
    return texture.CreateTexture(TextureSideFor(imageWidth), TextureSideFor(imageHeight));
}

} // namespace KavellEngine
