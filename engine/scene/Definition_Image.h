#pragma once

#include <cstdint>

#include "engine/scene/Definition_Base.h"

namespace KavellEngine {

// Where an image sits: inside a logical frame of logical width x height pixels, a region of
// region width x height pixels drawn at (offset x, offset y) of the frame, whose pixels are
// stored in the image file at (texture x, texture y).
struct ImageBounds {
    uint32_t textureX = 0;
    uint32_t textureY = 0;
    uint32_t offsetX = 0;
    uint32_t offsetY = 0;
    uint32_t logicalWidth = 0;
    uint32_t logicalHeight = 0;
    uint32_t regionWidth = 0;
    uint32_t regionHeight = 0;
};

// An image file, or the region of one that an image occupies.
class Definition_Image : public Definition_Base {
public:
    Definition_Image();

    // Made by the library's instance factory; null without one.
    Instance_Base* CreateInstance(const String& instanceName, RInstanceClass* instanceClass) override;
    // "src" is required. "bi", when present, holds eight unsigned numbers separated by spaces,
    // in the order logical width, logical height, region width, region height, texture x,
    // texture y, offset x, offset y.
    bool Load(const XmlNode& element) override;

    const String& GetSrc() const { return m_Src; }
    void SetSrc(const String& src) { m_Src = src; }
    const ImageBounds& GetBounds() const { return m_Bounds; }
    // A logical width of 0 means the image is its whole file.
    bool HasSubRect() const { return m_Bounds.logicalWidth != 0; }

private:
    String m_Src;
    ImageBounds m_Bounds;
};

} // namespace KavellEngine
