#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

// One alpha byte per pixel of an image of the definition, rows of `width` bytes.
struct ImageAlphaMask {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> alpha;
};

// An image file, or the region of one that an image occupies.
class Definition_Image : public Definition_Base {
public:
    Definition_Image();

    // A new Instance_Image showing the image, with the definition's nuggets applied.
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

    // Shared by every image of the definition; null until a pixel hit test first needs it.
    const ImageAlphaMask* GetAlphaMask() const { return m_AlphaMask.get(); }
    void SetAlphaMask(std::unique_ptr<ImageAlphaMask> mask) { m_AlphaMask = std::move(mask); }

private:
    String m_Src;
    ImageBounds m_Bounds;
    std::unique_ptr<ImageAlphaMask> m_AlphaMask;
};

} // namespace KavellEngine
