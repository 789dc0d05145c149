#pragma once

#include <array>
#include <cstdint>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/render/Font.h"
#include "engine/render/FontManager.h"

namespace KavellEngine {

// A face of the font manager at one pixel size, with the rendering options that serve it.
class FreeTypeFont final : public Font {
public:
    // The face and options that the font manager gives for the request.
    FreeTypeFont(const FontDescriptor& descriptor, bool zeroOffsets);
    // A face the caller found, with the global options.
    FreeTypeFont(FT_Face face, int pixelSize, const FontOptions& options);

    bool IsValid() const override { return m_Face != nullptr; }
    TextExtent Measure(const String& text) override;
    TextExtent MeasureWrapped(const String& text, int boxWidth) override;
    bool RenderToBitmap(const String& text, size_t length, int width, int height, uint32_t flags,
                        Platform::Gfx::Texture& texture) override;

    const FontOptions& GetOptions() const { return m_Options; }

    // Coverage to alpha: entry i is (i / 255) ^ (1 / gamma) x 255.
    static std::array<uint8_t, 256> CoverageTable(double gamma);
    // The sub-pixel origin of a glyph whose pen x has this fraction: below 26 pixels it is
    // snapped to quarters.
    static double SubPixelOrigin(double fraction, int pixelSize);

private:
    void SetSize();
    TextExtent MeasureIn(const String& text, uint32_t flags, int boxWidth, int boxHeight);

    FT_Face m_Face = nullptr;
    int m_PixelSize = 0;
    FontOptions m_Options;
};

} // namespace KavellEngine
