#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

// The picture of a window icon: rows of 32-bit pixels (bytes B, G, R, A), width apart.
struct WindowIconImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The data file of the icon with that resource id: "icons\<id>.png". Windows keeps icons among
// the program's resources; here they are an image of the program's data.
String WindowIconFileName(int iconId);

// Decodes the icon's image through the file manager; false when it is missing or not an image.
bool LoadWindowIcon(int iconId, WindowIconImage& icon);

} // namespace KavellEngine
