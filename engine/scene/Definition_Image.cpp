/*
 * Reads an image definition from XML and makes instances of it. Load stores the file name and the
 * optional region; CreateInstance asks the resource manager for the texture and derives the
 * instance's size, quad and texture rectangle from both. Without a manager or a texture the
 * instance is still made, but these three are not set.
 */
#include "engine/scene/Definition_Image.h"

#include <memory>

#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceTexture.h"
#include "engine/scene/Instance_Image.h"

namespace KavellEngine {

Definition_Image::Definition_Image() : Definition_Base(kImage) {}

Instance_Base* Definition_Image::CreateInstance(const String& instanceName, RInstanceClass*)
{
    auto image = std::make_unique<Instance_Image>();
    image->Init(instanceName);
    image->SetSourceName(GetName());
    image->SetSourceIndex(int32_t(GetIndex()));

    ResourceManager* resources = ResourceManager::Get();
    // Id 0 stands for no texture, and it also keeps the lookup below from using a null manager.
    const uint32_t textureId = resources ? resources->CreateTextureResource(m_Src, true) : 0;
    image->SetTextureId(textureId);
    if (const auto* texture = dynamic_cast<ResourceTexture*>(textureId ? resources->GetResource(textureId, false) : nullptr)) {
        uint32_t textureWidth = 0;
        uint32_t textureHeight = 0;
        texture->GetTextureSize(textureWidth, textureHeight);
        // A texture that failed to load has no size: its image keeps an empty texture rectangle.
        const float toU = textureWidth ? 1.0f / float(textureWidth) : 0.0f;
        const float toV = textureHeight ? 1.0f / float(textureHeight) : 0.0f;
        if (HasSubRect()) {
            const ImageBounds& b = m_Bounds;
            image->SetImageSize(b.logicalWidth, b.logicalHeight);
            image->SetQuadMatrix(QuadBatch::MakeRectMatrix(float(b.regionWidth), float(b.regionHeight),
                                                           float(b.offsetX), float(b.offsetY)));
            // Pixels become fractions of the texture: a region of 50 x 30 at (100, 20) in a 200 x
            // 100 texture spans 0.5 to 0.75 across and 0.2 to 0.5 down. The sums are made in 64
            // bits because two large values of the file could wrap in 32.
            image->SetUvRect({float(b.textureX) * toU, float(b.textureY) * toV,
                              float(uint64_t(b.textureX) + b.regionWidth) * toU,
                              float(uint64_t(b.textureY) + b.regionHeight) * toV});
        } else {
            uint32_t width = 0;
            uint32_t height = 0;
            texture->GetImageSize(width, height);
            image->SetImageSize(width, height);
            image->SetQuadMatrix(QuadBatch::MakeRectMatrix(float(width), float(height), 0.0f, 0.0f));
            image->SetUvRect({0.0f, 0.0f, float(width) * toU, float(height) * toV});
        }
    }
    ApplyNuggetsOnCreated(GetNuggets(), image.get());
    return image.release();
}

bool Definition_Image::Load(const XmlNode& element)
{
    if (!element.GetAttribute(m_Src, String(u"src"))) {
        return false;
    }
    // The reset keeps a second Load without "bi" from showing the region of the first.
    m_Bounds = ImageBounds();
    String bi;
    if (!element.GetAttribute(bi, String(u"bi"))) {
        return true;
    }
    // Blanks before and between the numbers are skipped, but a blank after the last one makes
    // an empty ninth part.
    StringList parts;
    if (SplitString(bi, parts, u' ', true) != 8) {
        return false;
    }
    // The attribute's order is not the member order of ImageBounds, so this table maps one to the
    // other. "100 80 50 30 100 20 5 6" is a 50 x 30 region at (5, 6) of a 100 x 80 frame. Its
    // eight pointers match the count checked above.
    uint32_t* const inAttributeOrder[] = {
        &m_Bounds.logicalWidth, &m_Bounds.logicalHeight, &m_Bounds.regionWidth, &m_Bounds.regionHeight,
        &m_Bounds.textureX, &m_Bounds.textureY, &m_Bounds.offsetX, &m_Bounds.offsetY,
    };
    for (size_t i = 0; i < parts.size(); ++i) {
        *inAttributeOrder[i] = ParseUInt(parts[i].View());
    }
    return true;
}

} // namespace KavellEngine
