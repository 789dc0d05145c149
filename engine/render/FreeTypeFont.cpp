/*
 * Measures texts and draws them into 32-bit textures with one FreeType face at one pixel size.
 * Both paths set the face's size, let TextLayout place the glyphs and then read the result:
 * measuring takes the bounding rectangle, drawing turns each glyph into a bitmap and merges its
 * coverage into the alpha of white texels. The font manager hands the same face to fonts of
 * different sizes, so the size has to be set again before each layout. Without a face, measuring
 * gives 0 x 0 and drawing fails.
 */
#include "engine/render/FreeTypeFont.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextLayout.h"
#include "platform/device/Surface.h"

namespace KavellEngine {

namespace {

constexpr int kSubPixelSnapBelow = 26;
constexpr int kMeasureBoxHeight = 1000000;
constexpr uint32_t kLoadTargetLight = 0x10000;
constexpr uint32_t kLoadTargetMono = 0x20000;

// Follows the target bits of the load flags. Light is tested first and wins if both are set.
FT_Render_Mode RenderModeFor(uint32_t loadFlags)
{
    if (loadFlags & kLoadTargetLight) {
        return FT_RENDER_MODE_LIGHT;
    }
    if (loadFlags & kLoadTargetMono) {
        return FT_RENDER_MODE_MONO;
    }
    return FT_RENDER_MODE_NORMAL;
}

// Gives 0 to 255 for either bitmap kind. A mono bitmap holds eight pixels a byte, highest bit
// first: column 10 is byte 1, mask 0x20. The row is cast to a signed type because the pitch may be
// negative.
uint8_t CoverageAt(const FT_Bitmap& bitmap, unsigned row, unsigned column)
{
    const unsigned char* bits = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
        return (bits[column >> 3] & (0x80 >> (column & 7))) ? 255 : 0;
    }
    return bits[column];
}

} // namespace

FreeTypeFont::FreeTypeFont(const FontDescriptor& descriptor, bool zeroOffsets) : m_PixelSize(descriptor.size)
{
    // Without a font manager the face stays null and IsValid reports false.
    if (const FontManager* fonts = FontManager::Get()) {
        m_Face = fonts->GetFace(descriptor, zeroOffsets, m_Options);
    }
}

FreeTypeFont::FreeTypeFont(FT_Face face, int pixelSize, const FontOptions& options)
    : m_Face(face), m_PixelSize(pixelSize), m_Options(options)
{
}

void FreeTypeFont::SetSize()
{
    // The size is in 64ths of a point, and at 72 dpi a point is a pixel: 20 pixels give 1280. The
    // lower bound of 64 keeps a size of 0 or less at one pixel.
    FT_Set_Char_Size(m_Face, 0, std::max<FT_F26Dot6>(FT_F26Dot6(m_PixelSize) * 64, 64), 72, 72);
}

TextExtent FreeTypeFont::MeasureIn(const String& text, uint32_t flags, int boxWidth, int boxHeight)
{
    if (!m_Face) {
        return {};
    }
    SetSize();
    const TextLayout layout(m_Face, text.CStr(), text.Length(), flags, boxWidth, boxHeight, m_Options);
    const TextLayout::Rect bounds = layout.BoundingRect();
    // Y grows upwards in the layout, so the height is top minus bottom.
    return {bounds.right - bounds.left, bounds.top - bounds.bottom};
}

TextExtent FreeTypeFont::Measure(const String& text)
{
    return MeasureIn(text, 0, 0, 0);
}

TextExtent FreeTypeFont::MeasureWrapped(const String& text, int boxWidth)
{
    return MeasureIn(text, TextAlign::WordWrap, boxWidth, kMeasureBoxHeight);
}

std::array<uint8_t, 256> FreeTypeFont::CoverageTable(double gamma)
{
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        // The cast cuts off the fraction. With gamma 1.1, entry 128 becomes 136, while 0 and 255
        // stay. The gamma must not be 0.
        table[static_cast<size_t>(i)] = static_cast<uint8_t>(std::pow(i / 255.0, 1.0 / gamma) * 255.0);
    }
    return table;
}

// At 12 pixels a fraction of 0.1 becomes 0.25 and 0.6 becomes 0.75, while 0 and 0.5 stay. From 26
// pixels on, the exact fraction is used.
double FreeTypeFont::SubPixelOrigin(double fraction, int pixelSize)
{
    if (pixelSize >= kSubPixelSnapBelow || fraction == 0.0 || fraction == 0.5) {
        return fraction;
    }
    return fraction < 0.5 ? 0.25 : 0.75;
}

bool FreeTypeFont::RenderToBitmap(const String& text, size_t length, int width, int height, uint32_t flags,
                                  Platform::Gfx::Texture& texture)
{
    if (!m_Face) {
        return false;
    }
    Platform::Gfx::SurfaceDesc desc;
    Platform::Gfx::LockedRect locked;
    if (Platform::Gfx::Failed(texture.GetLevelDesc(0, desc)) ||
        Platform::Gfx::Failed(texture.LockRect(0, locked, nullptr, 0))) {
        return false;
    }
    auto* bits = static_cast<uint8_t*>(locked.bits);
    // The whole level is cleared, not just the text box, because the texture may be larger and
    // drawing below merges with the alpha already there.
    for (uint32_t row = 0; row < desc.height; ++row) {
        std::fill_n(reinterpret_cast<uint32_t*>(bits + static_cast<std::ptrdiff_t>(row) * locked.pitch), desc.width,
                    0u);
    }
    const int drawWidth = std::min<int>(width, static_cast<int>(desc.width));
    const int drawHeight = std::min<int>(height, static_cast<int>(desc.height));

    // A gamma of 0 would divide by zero in the table, so it means the global gamma, or the
    // built-in default without a font manager.
    const std::array<uint8_t, 256> coverage = CoverageTable(m_Options.gamma != 0.0 ? m_Options.gamma
                                              : FontManager::Get() ? FontManager::Get()->GetGlobalOptions().gamma
                                                                   : FontOptions{}.gamma);
    SetSize();
    const TextLayout layout(m_Face, text.CStr(), std::min(length, text.Length()), flags, width, height, m_Options);
    const FT_Render_Mode mode = RenderModeFor(m_Options.loadFlags);

    for (const TextLayout::Line& line : layout.GetLines()) {
        for (const TextLayout::Glyph& glyph : line.glyphs) {
            // Glyph index 0 is the font's missing-glyph symbol; such characters leave a gap
            // instead of a box.
            if (IsLayoutWhiteSpace(glyph.ch) || glyph.index == 0) {
                continue;
            }
            const int penX = glyph.x + line.x + layout.GetShiftX();
            const int penY = glyph.y + line.y + layout.GetShiftY();
            const double fraction = glyph.exactX - std::trunc(glyph.exactX);
            FT_Vector origin{static_cast<FT_Pos>(SubPixelOrigin(fraction, m_PixelSize) * 64.0), 0};
            FT_Glyph converted = glyph.glyph;
            // The last argument keeps the source glyph alive, since it belongs to the layout. The
            // result is a new glyph, unless the source was a bitmap already.
            if (FT_Glyph_To_Bitmap(&converted, mode, &origin, 0) != 0) {
                continue;
            }
            const auto* bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(converted);
            const FT_Bitmap& bitmap = bitmapGlyph->bitmap;
            for (unsigned r = 0; r < bitmap.rows; ++r) {
                // Texture rows run upwards from the bottom of the text: with top 10 and pen y 5,
                // bitmap row 0 lands in row 15 and row 3 in row 12.
                const int textureRow = bitmapGlyph->top + penY - static_cast<int>(r);
                if (textureRow < 0 || textureRow >= drawHeight) {
                    continue;
                }
                auto* texels = reinterpret_cast<uint32_t*>(bits + static_cast<std::ptrdiff_t>(textureRow) * locked.pitch);
                for (unsigned c = 0; c < bitmap.width; ++c) {
                    const int textureColumn = bitmapGlyph->left + penX + static_cast<int>(c);
                    if (textureColumn < 0 || textureColumn >= drawWidth) {
                        continue;
                    }
                    // The larger alpha wins, so a glyph whose bitmap overlaps its neighbour does
                    // not erase the neighbour's edge.
                    const uint32_t alpha = std::max<uint32_t>(texels[textureColumn] >> 24,
                                                              coverage[CoverageAt(bitmap, r, c)]);
                    texels[textureColumn] = alpha << 24 | 0x00FFFFFFu;
                }
            }
            // Frees only a glyph made by the conversion; freeing the layout's own would release it
            // twice.
            if (converted != glyph.glyph) {
                FT_Done_Glyph(converted);
            }
        }
    }
    texture.UnlockRect(0);
    return true;
}

} // namespace KavellEngine
