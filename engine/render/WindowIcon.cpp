#include "engine/render/WindowIcon.h"

#include <cstring>

#include "engine/render/DecodedImage.h"
#include "engine/render/ImageDecoder.h"

namespace KavellEngine {

String WindowIconFileName(int iconId)
{
    return String::FromAscii("icons\\" + std::to_string(iconId) + ".png");
}

bool LoadWindowIcon(int iconId, WindowIconImage& icon)
{
    DecodedImage image;
    if (iconId <= 0 || !DecodeImageFile(WindowIconFileName(iconId), image)) {
        return false;
    }
    icon.width = static_cast<int>(image.GetWidth());
    icon.height = static_cast<int>(image.GetHeight());
    icon.pixels.resize(static_cast<size_t>(icon.width) * static_cast<size_t>(icon.height));
    // The decoded texture is a power of two wide; the icon keeps only the image's own pixels.
    for (int y = 0; y < icon.height; ++y) {
        std::memcpy(&icon.pixels[static_cast<size_t>(y) * static_cast<size_t>(icon.width)],
                    image.GetTexels() + static_cast<size_t>(y) * image.GetPitch(), static_cast<size_t>(icon.width) * 4);
    }
    return true;
}

} // namespace KavellEngine
