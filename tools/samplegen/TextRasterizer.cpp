/*
 * Turns a text layer into one 8-bit coverage mask placed in image pixels. Open loads both faces
 * and has to succeed before Render can use them; a null face makes Render fail with a message.
 * Render decodes the text, moves a pen along the baseline while copying the glyph bitmaps, then
 * shifts the run by alignment and capital height and merges the copies inside their common
 * bounding box. The faces are kept between calls, so each Render sets the pixel size again.
 */
#include "tools/samplegen/TextRasterizer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace SampleGen {

namespace {

// Code points of UTF-8 text; a broken sequence gives U+FFFD.
std::vector<char32_t> DecodeUtf8(const std::string& text)
{
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // A byte that cannot lead a sequence, or a sequence cut off by the end of the text, costs
        // one byte, and decoding resumes at the next.
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: C3 A9 has one extra byte, so 0xC3 & 0x1F
        // gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? lead : (lead & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<size_t>(k)]) & 0x3F);
        }
        out.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// A glyph's own copy of its bitmap, since FreeType reuses the face's glyph slot on the next load.
// Offsets are whole pixels from the text's start on the baseline, with y growing downwards.
struct PlacedGlyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;
};

} // namespace

TextRasterizer::~TextRasterizer()
{
    // Faces go before the library, because FT_Done_FreeType also destroys the faces it still owns.
    // The checks cover an Open that failed partway.
    if (m_Regular) FT_Done_Face(m_Regular);
    if (m_Bold) FT_Done_Face(m_Bold);
    if (m_Library) FT_Done_FreeType(m_Library);
}

bool TextRasterizer::Open(const std::string& regularFile, const std::string& boldFile, std::string& error)
{
    if (FT_Init_FreeType(&m_Library) != 0) {
        m_Library = nullptr;
        error = "FreeType does not start";
        return false;
    }
    if (FT_New_Face(m_Library, regularFile.c_str(), 0, &m_Regular) != 0) {
        m_Regular = nullptr;
        error = "cannot open the font " + regularFile;
        return false;
    }
    if (FT_New_Face(m_Library, boldFile.c_str(), 0, &m_Bold) != 0) {
        m_Bold = nullptr;
        error = "cannot open the font " + boldFile;
        return false;
    }
    return true;
}

bool TextRasterizer::Render(const Layer& layer, TextMask& mask, std::string& error)
{
    FT_Face face = layer.bold ? m_Bold : m_Regular;
    const int size = static_cast<int>(std::lround(layer.Number("size")));
    if (!face || size < 1 || FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
        error = "cannot set the text size " + std::to_string(size);
        return false;
    }
    if (FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) != 0) {
        error = "the font has no capital H";
        return false;
    }
    // In 1/64 pixel, and read now because the next glyph load overwrites the slot.
    const long capHeight = face->glyph->metrics.horiBearingY;

    // Pen positions in 1/64 pixel from the text's start on its baseline.
    std::vector<PlacedGlyph> glyphs;
    long pen = 0;
    FT_UInt previous = 0;
    for (const char32_t code : DecodeUtf8(layer.text)) {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // Glyph index 0 means a missing character, or no predecessor at the start, so there is no
        // pair to kern.
        if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
            FT_Vector kerning;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0) {
                pen += kerning.x;
            }
        }
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0 || FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
            error = "cannot draw a character of '" + layer.text + "'";
            return false;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        PlacedGlyph glyph;
        // Adding 32 before the shift rounds to the nearest pixel: a pen at 100 (1.56 pixels) gives
        // 132 >> 6 = 2. The pen itself stays unrounded, so errors do not build up along the text.
        glyph.left = static_cast<int>((pen + 32) >> 6) + face->glyph->bitmap_left;
        glyph.top = -face->glyph->bitmap_top;
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        for (int row = 0; row < glyph.height; ++row) {
            // Rows in the bitmap are pitch bytes apart, which can exceed the width; only the
            // visible bytes are copied.
            const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            glyph.coverage.insert(glyph.coverage.end(), source, source + glyph.width);
        }
        glyphs.push_back(std::move(glyph));
        pen += face->glyph->advance.x;
        previous = index;
    }

    const int advance = static_cast<int>((pen + 32) >> 6);
    const int startX = static_cast<int>(std::lround(layer.Number("x"))) -
                       (layer.align == Layer::kCenter ? advance / 2 : layer.align == Layer::kRight ? advance : 0);
    // Dividing by 128 turns 1/64 pixels into pixels and halves them: capitals 1024 units (16
    // pixels) high with y = 50 put the baseline at 58.
    const int baseline = static_cast<int>(std::lround(layer.Number("y") + static_cast<float>(capHeight) / 128.0f));

    int left = INT_MAX;
    int top = INT_MAX;
    int right = INT_MIN;
    int bottom = INT_MIN;
    for (const PlacedGlyph& glyph : glyphs) {
        if (glyph.width == 0 || glyph.height == 0) {
            continue;
        }
        left = std::min(left, glyph.left);
        top = std::min(top, glyph.top);
        right = std::max(right, glyph.left + glyph.width);
        bottom = std::max(bottom, glyph.top + glyph.height);
    }
    // The limits keep their starting values when the text is empty or holds only blank glyphs such
    // as spaces.
    if (left > right) {
        error = "the text '" + layer.text + "' draws nothing";
        return false;
    }
    mask.left = startX + left;
    mask.top = baseline + top;
    mask.width = right - left;
    mask.height = bottom - top;
    mask.coverage.assign(static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height), 0);
    for (const PlacedGlyph& glyph : glyphs) {
        for (int row = 0; row < glyph.height; ++row) {
            for (int column = 0; column < glyph.width; ++column) {
                const size_t at = static_cast<size_t>(glyph.top - top + row) * static_cast<size_t>(mask.width) +
                                  static_cast<size_t>(glyph.left - left + column);
                const uint8_t value = glyph.coverage[static_cast<size_t>(row) * static_cast<size_t>(glyph.width) + static_cast<size_t>(column)];
                // Neighbouring glyph boxes may overlap; taking the larger value keeps one glyph's
                // empty pixels from erasing another's and cannot overflow.
                mask.coverage[at] = std::max(mask.coverage[at], value);
            }
        }
    }
    return true;
}

} // namespace SampleGen
