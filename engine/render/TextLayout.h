#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H

#include "engine/render/FontManager.h"

namespace KavellEngine {

// One text laid out in a box with a FreeType face at its current size: glyph runs with kerning,
// lines broken at line-break characters and, with word wrap, at break positions within the box
// width; aligned per line and as a block. Line y is the baseline, upwards from the box's bottom.
class TextLayout {
public:
    struct Glyph {
        char16_t ch = 0;
        FT_UInt index = 0;
        FT_Glyph glyph = nullptr;
        int x = 0;
        int y = 0;
        double exactX = 0.0;
    };

    struct Line {
        std::vector<Glyph> glyphs;
        int x = 0;
        int y = 0;
    };

    struct Rect {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    TextLayout(FT_Face face, const char16_t* text, size_t length, uint32_t flags, int boxWidth, int boxHeight,
               const FontOptions& options);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    int LineWidth(const Line& line) const;
    // Top above bottom; (0, 0, 0, 0) without lines.
    Rect BoundingRect() const;

    const std::vector<Line>& GetLines() const { return m_Lines; }
    int GetShiftX() const { return m_ShiftX; }
    int GetShiftY() const { return m_ShiftY; }

private:
    void BuildGlyphRuns(const char16_t* text, size_t length);
    void WrapAndAlign();
    void BreakLine(size_t lineIndex);
    void PlaceVertically();
    void ApplyAlignmentOffsets();

    FT_Face m_Face;
    int m_BoxWidth;
    int m_BoxHeight;
    FontOptions m_Options;
    uint32_t m_Flags;
    std::vector<Line> m_Lines;
    int m_ShiftX = 0;
    int m_ShiftY = 0;
};

// The C library's wide white-space test in the "C" locale.
bool IsLayoutWhiteSpace(char16_t ch);

} // namespace KavellEngine
