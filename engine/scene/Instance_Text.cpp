/*
 * Lays out and draws a string inside a box, using a font held by index in the shared text
 * renderer. Setting a font, copying and destruction all pass through ReleaseFont, which keeps the
 * reference count balanced. Text is resolved when it is set, while layout is requested from the
 * renderer when the text is measured or drawn. Drawing combines the parent's matrix and opacity
 * with the instance's own, asks for the texture of the box, then adds the shadow quads and the
 * text quad to the batch in that order.
 */
#include "engine/scene/Instance_Text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StringUtil.h"
#include "engine/core/TextReference.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderManager.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Instance_Text, Instance_Base, u"Text", &RegisterInstanceTextScript)

namespace {

// Deviations up to this size count as none, so a scale of 1.0005 left by rounding does not switch
// filtering on.
constexpr float kFilterTolerance = 0.001f;

// The linear part differs from the identity, so the text is rotated, scaled or sheared.
bool IsTransformed(const Matrix3& matrix)
{
    return std::fabs(matrix[0] - 1.0f) > kFilterTolerance || std::fabs(matrix[1]) > kFilterTolerance ||
           std::fabs(matrix[3]) > kFilterTolerance || std::fabs(matrix[4] - 1.0f) > kFilterTolerance;
}

} // namespace

Instance_Text::~Instance_Text()
{
    ReleaseFont();
}

// Clearing the index makes a second call harmless. If the renderer no longer exists, the index is
// simply forgotten.
void Instance_Text::ReleaseFont()
{
    if (m_FontIndex != TextRenderer::kNoFont) {
        if (TextRenderer* text = TextRenderer::Get()) {
            text->ReleaseFont(m_FontIndex);
        }
    }
    m_FontIndex = TextRenderer::kNoFont;
}

// The string, the box size and the quad shadow flag are not reset here and keep their values.
void Instance_Text::Init(const String& name)
{
    Instance_Base::Init(name);
    m_Colour = kUnsetColour;
    ReleaseFont();
    m_Alignment = 0;
    m_Kind = kKindText;
    m_InputEnabled = false;
}

// The corners run down the left edge and then down the right one, not around the box.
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
    // Copying onto itself must stop here, because the release below would drop the very font that
    // is to be copied.
    if (text == this) {
        return;
    }
    ReleaseFont();
    m_Colour = text->m_Colour;
    m_Alignment = text->m_Alignment;
    m_Text = text->m_Text;
    m_BoxWidth = text->m_BoxWidth;
    m_BoxHeight = text->m_BoxHeight;
    m_QuadShadow = text->m_QuadShadow;
    // The copy holds a reference of its own, so each instance releases only what it holds.
    TextRenderer* renderer = TextRenderer::Get();
    // If no reference can be added, the copy stays without a font, its old one being released
    // already.
    if (renderer && renderer->AddReference(text->m_FontIndex)) {
        m_FontIndex = text->m_FontIndex;
    }
}

// Each component must lie within 0 to 255, as nothing masks it and a larger one would spill into
// its neighbour. 255, 128, 0 gives 0xFF8000.
void Instance_Text::SetColorComponents(uint32_t red, uint32_t green, uint32_t blue)
{
    m_Colour = red << 16 | green << 8 | blue;
}

bool Instance_Text::SetFont(const String& face, uint32_t size, bool bold, bool italic)
{
    TextRenderer* renderer = TextRenderer::Get();
    if (!renderer) {
        return false;
    }
    const FontDescriptor descriptor{face, static_cast<int>(std::min<uint32_t>(size, INT32_MAX)), bold, italic};
    // The new font is acquired before the old one is released. A failure therefore leaves the old
    // one in place, and choosing the same font again never drops its last reference in between.
    const int index = renderer->AcquireFont(descriptor, false, false);
    if (index == TextRenderer::kNoFont) {
        return false;
    }
    ReleaseFont();
    m_FontIndex = index;
    return true;
}

void Instance_Text::SetTextString(const String& text)
{
    // The raw input is compared with the stored, already resolved text, so a reference that
    // resolves to something else is resolved again on each call.
    if (text == m_Text) {
        return;
    }
    String resolved;
    ResolveText(resolved, text);
    // Leading white space is cut after resolving, so it also goes when it came from the resolved
    // text. Trailing white space stays.
    size_t start = 0;
    while (start < resolved.Length() && IsWhiteSpace(resolved[start])) {
        ++start;
    }
    m_Text = resolved.Mid(start);
}

void Instance_Text::GetTextSize(uint32_t& width, uint32_t& height) const
{
    width = 0;
    height = 0;
    const TextRenderer* renderer = TextRenderer::Get();
    if (!renderer || m_FontIndex == TextRenderer::kNoFont) {
        return;
    }
    // Lines wrap at the box width, but the box height does not limit the result. Both outputs were
    // zeroed first, so an early return still leaves them defined.
    const TextExtent extent =
        renderer->MeasureTextWrapped(m_FontIndex, m_Text, static_cast<int>(std::min<uint32_t>(m_BoxWidth, INT32_MAX)));
    width = static_cast<uint32_t>(std::max(extent.width, 0));
    height = static_cast<uint32_t>(std::max(extent.height, 0));
}

void Instance_Text::Draw(const Matrix3& parentMatrix, float parentOpacity)
{
    if (!m_Visible) {
        return;
    }
    // Clamped so the alpha byte below is always a byte.
    const float opacity = std::clamp(m_Opacity * parentOpacity, 0.0f, 1.0f);
    Matrix3 world;
    Matrix3Multiply(parentMatrix, GetLocalMatrix(), world);
    const bool filtered = m_AllowFiltering && IsTransformed(world);
    // Unfiltered text is moved to whole pixels: a position of (10.7, 5.2) becomes (10, 5).
    // Filtered text keeps its fraction.
    if (!filtered) {
        world[6] = std::trunc(world[6]);
        world[7] = std::trunc(world[7]);
    }
    const float width = static_cast<float>(m_BoxWidth);
    const float height = static_cast<float>(m_BoxHeight);
    Matrix3 quad;
    Matrix3Multiply(world, QuadBatch::MakeRectMatrix(width, height, 0.0f, 0.0f), quad);

    RenderManager* renderManager = RenderManager::Get();
    QuadBatch* batch = renderManager ? renderManager->GetTypedQuadBatch() : nullptr;
    TextRenderer* renderer = TextRenderer::Get();
    if (!batch) {
        return;
    }
    TextTexture texture;
    if (renderer) {
        texture = renderer->GetTextTexture(m_Alignment, m_FontIndex, m_Text, static_cast<int>(m_BoxWidth),
                                           static_cast<int>(m_BoxHeight));
    }
    const UvRect uv{texture.leftU, texture.topV, texture.rightU, texture.bottomV};
    const uint8_t filter = filtered ? 1 : 0;
    // Text textures put texel centres on pixel centres through their coordinates.
    constexpr uint8_t kNoPixelOffset = 0;

    if (m_ShadowX != 0.0f || m_ShadowY != 0.0f) {
        if (m_QuadShadow) {
            // The four copies fade with the text: a shadow alpha of 128 at opacity 0.5 becomes 64.
            const auto alpha = static_cast<uint32_t>(float(m_ShadowColor >> 24) * opacity);
            const uint32_t colour = alpha << 24 | (m_ShadowColor & 0xFFFFFF);
            const float dx = std::fabs(m_ShadowX);
            const float dy = std::fabs(m_ShadowY);
            for (const auto& [sx, sy] : {std::pair{dx, dy}, {-dx, dy}, {dx, -dy}, {-dx, -dy}}) {
                Matrix3 shadow = quad;
                // The offset is added to the finished matrix, so it does not turn or scale with
                // the text.
                shadow[6] += sx;
                shadow[7] += sy;
                batch->AddQuad(shadow, uv, texture.resourceId, colour, m_Material, filter, kNoPixelOffset);
            }
        } else {
            Matrix3 shadow = quad;
            shadow[6] += m_ShadowX;
            shadow[7] += m_ShadowY;
            batch->AddQuad(shadow, uv, texture.resourceId, m_ShadowColor, m_Material, filter, kNoPixelOffset);
        }
    }
    // At opacity 0.5 the alpha is 127, so colour 0xFF8000 is drawn as 0x7FFF8000. The OR relies on
    // a set colour having an empty top byte.
    const uint32_t colour = static_cast<uint32_t>(opacity * 255.0f) << 24 | m_Colour;
    batch->AddQuad(quad, uv, texture.resourceId, colour, m_Material, filter, kNoPixelOffset);
}

void Instance_Text::SetBoxSize(uint32_t width, uint32_t height)
{
    m_BoxWidth = width;
    m_BoxHeight = height;
    // The corners are computed from the box size, so a new size has to invalidate them.
    InvalidateTransform(false);
}

void Instance_Text::SetQuadDropShadow(float offset, uint32_t colour)
{
    // The flag merely picks the style; Draw decides from the offsets whether there is a shadow at
    // all.
    m_QuadShadow = offset != 0.0f;
    SetDropShadow(offset, offset, colour);
}

} // namespace KavellEngine
