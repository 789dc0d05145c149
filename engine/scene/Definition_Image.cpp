#include "engine/scene/Definition_Image.h"

#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/DefinitionLibrary.h"

namespace KavellEngine {

Definition_Image::Definition_Image() : Definition_Base(kImage) {}

Instance_Base* Definition_Image::CreateInstance(const String&, RInstanceClass*)
{
    return nullptr;
}

bool Definition_Image::Load(const XmlNode& element)
{
    if (!element.GetAttribute(m_Src, String(u"src"))) {
        return false;
    }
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
