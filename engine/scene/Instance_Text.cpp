#include "engine/scene/Instance_Text.h"

#include "engine/core/StringUtil.h"
#include "engine/core/TextReference.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Instance_Text, Instance_Base, u"Text", nullptr)

void Instance_Text::Init(const String& name)
{
    Instance_Base::Init(name);
    m_Colour = kUnsetColour;
    m_FontIndex = -1;
    m_Alignment = 0;
    m_Kind = kKindText;
    m_InputEnabled = false;
}

void Instance_Text::UpdateBounds()
{
    const auto width = static_cast<float>(m_BoxWidth);
    const auto height = static_cast<float>(m_BoxHeight);
    m_Corners[0] = {0.0f, 0.0f};
    m_Corners[1] = {0.0f, height};
    m_Corners[2] = {width, 0.0f};
    m_Corners[3] = {width, height};
}

void Instance_Text::CopyFrom(const Instance_Base& other)
{
    Instance_Base::CopyFrom(other);
    const auto* text = ReflectedCast<Instance_Text>(&other);
    if (!text) {
        return;
    }
    m_Colour = text->m_Colour;
    m_Alignment = text->m_Alignment;
    m_Text = text->m_Text;
    m_BoxWidth = text->m_BoxWidth;
    m_BoxHeight = text->m_BoxHeight;
    m_FontIndex = text->m_FontIndex;
    m_QuadShadow = text->m_QuadShadow;
}

void Instance_Text::SetColorComponents(uint32_t red, uint32_t green, uint32_t blue)
{
    m_Colour = red << 16 | green << 8 | blue;
}

bool Instance_Text::SetFont(const String&, uint32_t, bool, bool)
{
    // No font can be acquired without the text renderer; the previous font stays.
    return false;
}

void Instance_Text::SetTextString(const String& text)
{
    if (text == m_Text) {
        return;
    }
    String resolved;
    ResolveText(resolved, text);
    size_t start = 0;
    while (start < resolved.Length() && IsWhiteSpace(resolved[start])) {
        ++start;
    }
    m_Text = resolved.Mid(start);
}

void Instance_Text::GetTextSize(uint32_t& width, uint32_t& height) const
{
    // Measuring needs a font.
    width = 0;
    height = 0;
}

void Instance_Text::SetBoxSize(uint32_t width, uint32_t height)
{
    m_BoxWidth = width;
    m_BoxHeight = height;
    InvalidateTransform(false);
}

void Instance_Text::SetQuadDropShadow(float offset, uint32_t colour)
{
    m_QuadShadow = offset != 0.0f;
    SetDropShadow(offset, offset, colour);
}

} // namespace KavellEngine
