/*
 * Lays text out in a box as lines of positioned glyphs. The constructor does all the work in a
 * fixed order: characters become glyph runs, wide lines are wrapped and aligned, then the lines
 * are stacked and the whole block is shifted. Wrapping must come before stacking because it adds
 * lines. Heights grow upwards, so the first line has the largest y. The layout owns its FreeType
 * glyphs and frees them in the destructor or when wrapping drops them.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/render/OtfKerning.h"
#include "platform/text/LineBreaks.h"

namespace KavellEngine {

namespace {

constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;

double AdvanceOf(const TextLayout::Glyph& glyph)
{
    // A glyph's advance is in 16.16 fixed point: 786432 is 12 pixels.
    return glyph.glyph ? double(glyph.glyph->advance.x) / 65536.0 : 0.0;
}

void ReleaseGlyphs(std::vector<TextLayout::Glyph>& glyphs, size_t from, size_t to)
{
    for (size_t i = from; i < to; ++i) {
        FT_Done_Glyph(glyphs[i].glyph);
        // Clearing the pointer keeps a released glyph from being released again.
        glyphs[i].glyph = nullptr;
    }
}

} // namespace

bool IsLayoutWhiteSpace(char16_t ch)
{
    return ch == u' ' || (ch >= 9 && ch <= 13);
}

TextLayout::TextLayout(FT_Face face, const char16_t* text, size_t length, uint32_t flags, int boxWidth,
                       int boxHeight, const FontOptions& options)
    : m_Face(face), m_BoxWidth(boxWidth), m_BoxHeight(boxHeight), m_Options(options), m_Flags(flags)
{
    m_Lines.emplace_back();
    if (!m_Face) {
        // With no lines, BoundingRect returns an empty rectangle before it would read the missing
        // face.
        m_Lines.clear();
        return;
    }
    BuildGlyphRuns(text, length);
    WrapAndAlign();
    PlaceVertically();
    ApplyAlignmentOffsets();
    // Empty lines go only now, so that blank lines have taken up their height. BoundingRect reads
    // the first glyph of each line and needs them gone.
    std::erase_if(m_Lines, [](const Line& line) { return line.glyphs.empty(); });
}

TextLayout::~TextLayout()
{
    for (Line& line : m_Lines) {
        ReleaseGlyphs(line.glyphs, 0, line.glyphs.size());
    }
}

void TextLayout::BuildGlyphRuns(const char16_t* text, size_t length)
{
    const std::u16string_view view(text, length);
    // Once the text holds a carriage return, line feeds are ignored, so "a\r\nb" makes two lines
    // and not three.
    const bool hasCarriageReturn = view.find(kCarriageReturn) != std::u16string_view::npos;
    // The face's generic data must be null or point to an IOtfFont, since the cast checks nothing.
    const auto* reader = static_cast<const IOtfFont*>(m_Face->generic.data);
    const bool hasKerningTable = FT_HAS_KERNING(m_Face);
    FT_Pos previousRightDelta = 0;

    for (char16_t ch : view) {
        if (ch == kLineFeed && hasCarriageReturn) {
            continue;
        }
        if (ch == kLineFeed || ch == kCarriageReturn) {
            if (!(m_Flags & TextAlign::SingleLine)) {
                m_Lines.emplace_back();
                previousRightDelta = 0;
            }
            continue;
        }
        Glyph glyph;
        glyph.ch = ch;
        glyph.index = FT_Get_Char_Index(m_Face, ch);
        // A character whose glyph cannot be loaded or copied is left out and takes no space.
        if (FT_Load_Glyph(m_Face, glyph.index, static_cast<FT_Int32>(m_Options.loadFlags)) != 0 ||
            FT_Get_Glyph(m_Face->glyph, &glyph.glyph) != 0) {
            continue;
        }
        std::vector<Glyph>& glyphs = m_Lines.back().glyphs;
        if (!glyphs.empty()) {
            const Glyph& previous = glyphs.back();
            double x = previous.exactX + AdvanceOf(previous);
            if (hasKerningTable) {
                FT_Vector kerning{};
                if (FT_Get_Kerning(m_Face, previous.index, glyph.index, FT_KERNING_DEFAULT, &kerning) == 0) {
                    x += double(kerning.x) / 64.0;
                }
            } else if (reader) {
                OtfValueRecord first;
                if (reader->GetGpos().GetPairAdjustment(previous.index, glyph.index, &first, nullptr)) {
                    // Font units times the 16.16 scale give 1/64 pixels. At 20 pixels for 1000
                    // units the scale is about 83886, so an adjustment of -100 moves the glyph 2
                    // pixels left.
                    x += double(first.xAdvance) * double(m_Face->size->metrics.x_scale) / 65536.0 / 64.0;
                }
            }
            // Hinting shifts glyph edges, and FreeType reports the shifts in 1/64 pixels. A
            // previous right delta of 32 and a left delta of -32 pull the glyph 1 pixel closer.
            x -= double(previousRightDelta - m_Face->glyph->lsb_delta) / 64.0;
            previousRightDelta = m_Face->glyph->rsb_delta;
            // The next glyph builds on the exact position, so truncation does not add up: with
            // advances of 7.6 the third glyph stands at 15, not 14.
            glyph.exactX = x;
            glyph.x = static_cast<int>(x);
        }
        glyphs.push_back(glyph);
    }
}

int TextLayout::LineWidth(const Line& line) const
{
    if (line.glyphs.empty()) {
        return 0;
    }
    const Glyph& first = line.glyphs.front();
    const Glyph& last = line.glyphs.back();
    // Only the difference of exact positions counts, so this also holds for a wrapped line, whose
    // exact positions BreakLine leaves unshifted.
    return static_cast<int>(std::ceil(last.exactX - first.exactX + AdvanceOf(last)));
}

void TextLayout::WrapAndAlign()
{
    // The size is read anew each time: BreakLine inserts the remainder right after this line, and
    // the next pass may break that again. Each break leaves at least one glyph behind, so this
    // ends.
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        int width = LineWidth(m_Lines[i]);
        if ((m_Flags & TextAlign::WordWrap) && width > m_BoxWidth && m_Lines[i].glyphs.size() > 1) {
            BreakLine(i);
            width = LineWidth(m_Lines[i]);
        }
        if ((m_Flags & TextAlign::SingleLine) && width > m_BoxWidth) {
            // A single line too wide for the box stays at its left edge, whatever its alignment,
            // so its beginning is shown.
            continue;
        }
        if (m_Flags & TextAlign::Centre) {
            m_Lines[i].x += (m_BoxWidth - width) / 2;
        } else if (m_Flags & TextAlign::Right) {
            m_Lines[i].x += m_BoxWidth - width;
        }
    }
}

void TextLayout::BreakLine(size_t lineIndex)
{
    std::vector<Glyph>& glyphs = m_Lines[lineIndex].glyphs;
    const size_t count = glyphs.size();
    std::u16string characters;
    characters.reserve(count);
    for (const Glyph& glyph : glyphs) {
        characters.push_back(glyph.ch);
    }
    std::vector<Platform::Text::BreakAttributes> attributes = Platform::Text::FindLineBreaks(characters);
    for (size_t i = 0; i < count; ++i) {
        attributes[i].whiteSpace = attributes[i].whiteSpace || IsLayoutWhiteSpace(characters[i]);
    }

    size_t fallback = 0;
    size_t breakAt = 0;
    // Searches backwards for the last break position whose glyph starts inside the box. With
    // starts at 0, 30, 60, 90 and 120, a box of 100 and a break allowed at index 2, the fallback
    // becomes 3 and the break 2.
    for (size_t i = count - 1; i >= 1; --i) {
        if (glyphs[i].x > m_BoxWidth) {
            continue;
        }
        if (fallback == 0) {
            fallback = i;
        }
        if (attributes[i].softBreak) {
            breakAt = i;
            break;
        }
    }
    size_t keptEnd = breakAt;
    if (breakAt != 0) {
        size_t start = breakAt;
        // White space before the break belongs to neither line: "ab cd" broken at index 3 keeps
        // two glyphs and drops the space.
        while (start > 1 && attributes[start - 1].whiteSpace) {
            --start;
        }
        // A line that is white space back to its second glyph keeps that white space.
        keptEnd = start == 1 ? breakAt : start;
    } else {
        // Without a break position the line is cut at the last glyph that starts inside the box,
        // and after its first glyph when no other does, so that every line keeps a glyph.
        breakAt = keptEnd = fallback != 0 ? fallback : 1;
    }

    Line next;
    const int shift = glyphs[breakAt].x;
    next.glyphs.assign(glyphs.begin() + static_cast<std::ptrdiff_t>(breakAt), glyphs.end());
    for (Glyph& glyph : next.glyphs) {
        glyph.x -= shift;
    }
    // Only the dropped white space is released. The glyphs from the break on now belong to the new
    // line, so the resize must discard their old entries without freeing them.
    ReleaseGlyphs(glyphs, keptEnd, breakAt);
    glyphs.resize(keptEnd);
    // Comes last because inserting may move the lines and leave `glyphs` dangling.
    m_Lines.insert(m_Lines.begin() + static_cast<std::ptrdiff_t>(lineIndex) + 1, std::move(next));
}

void TextLayout::PlaceVertically()
{
    const FT_Size_Metrics& metrics = m_Face->size->metrics;
    const double multiplier = m_Options.heightMultiplier != 0.0 ? m_Options.heightMultiplier : 1.0;
    const int lineHeight = static_cast<int>(metrics.height >> 6);
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        if (i == 0) {
            // The descender is negative in FreeType: with a height of 20, a descender of -5 and a
            // box of 100, the first baseline is at 85 and the next at 65.
            m_Lines[i].y = m_BoxHeight - static_cast<int>((metrics.height + metrics.descender) >> 6);
        } else {
            m_Lines[i].y = static_cast<int>(m_Lines[i - 1].y - double(metrics.height) / 64.0 * multiplier);
        }
    }
    const int lineCount = static_cast<int>(m_Lines.size());
    if (m_Flags & TextAlign::VerticalCentre) {
        // A negative shift moves the block down: two lines of 20 in a box of 100 move by -30 when
        // centred and by -60 at the bottom.
        m_ShiftY += -((m_BoxHeight - lineCount * lineHeight) / 2);
    } else if (m_Flags & TextAlign::Bottom) {
        m_ShiftY += lineCount * lineHeight - m_BoxHeight;
    }
}

void TextLayout::ApplyAlignmentOffsets()
{
    const FontOptions::Offset& offset = (m_Flags & TextAlign::Centre)  ? m_Options.offsetCenterAlign
                                        : (m_Flags & TextAlign::Right) ? m_Options.offsetRightAlign
                                                                       : m_Options.offsetLeftAlign;
    m_ShiftX += offset.x;
    // Vertically centred text takes only the horizontal offset.
    if (m_Flags & TextAlign::VerticalCentre) {
        return;
    }
    m_ShiftY += (m_Flags & TextAlign::Bottom) ? -offset.y : offset.y;
}

TextLayout::Rect TextLayout::BoundingRect() const
{
    if (m_Lines.empty()) {
        return {};
    }
    const FT_Size_Metrics& metrics = m_Face->size->metrics;
    const int ascent = static_cast<int>((metrics.height + metrics.descender) >> 6);
    const int lineHeight = static_cast<int>(metrics.height >> 6);
    Rect bounds;
    for (size_t i = 0; i < m_Lines.size(); ++i) {
        const Line& line = m_Lines[i];
        Rect rect;
        rect.left = line.glyphs.front().x + line.x;
        rect.right = rect.left + LineWidth(line);
        // Going back up by the ascent gives the line's top: a baseline at 85 with an ascent of 15
        // gives 100, the top of the box.
        rect.top = line.glyphs.front().y + line.y + ascent;
        rect.bottom = rect.top - lineHeight;
        if (i == 0) {
            // The first line sets the bounds, as starting from zeros would stretch them to the
            // origin.
            bounds = rect;
        } else {
            bounds.left = std::min(bounds.left, rect.left);
            bounds.bottom = std::min(bounds.bottom, rect.bottom);
            bounds.right = std::max(bounds.right, rect.right);
            bounds.top = std::max(bounds.top, rect.top);
        }
    }
    bounds.left += m_ShiftX;
    bounds.right += m_ShiftX;
    bounds.top += m_ShiftY;
    bounds.bottom += m_ShiftY;
    // The left-alignment offset is read here whatever the alignment, and it only widens the
    // bounds: a positive x moves the right edge out, a negative y the bottom edge down.
    if (m_Options.offsetLeftAlign.x > 0) {
        bounds.right += m_Options.offsetLeftAlign.x;
    }
    if (m_Options.offsetLeftAlign.y < 0) {
        bounds.bottom += m_Options.offsetLeftAlign.y;
    }
    return bounds;
}

} // namespace KavellEngine
