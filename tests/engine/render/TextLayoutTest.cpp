#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/FontManager.h"
#include "engine/render/FreeTypeFont.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/FontTestSupport.h"

using namespace KavellEngine;

namespace {

// DejaVu Sans at 16 pixels: lines 19 pixels high, 15 of them above the baseline; spaced by
// 19 x 1.07; "a", "b", "d", "e", "g", "h" advance 10 pixels, "c" 9.
class TextLayoutTest : public FontTesting::FontDataTest {
protected:
    static constexpr int kSize = 16;
    static constexpr int kLineHeight = 19;
    static constexpr int kAscent = 15;

    void SetUp() override
    {
        FontTesting::FontDataTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        ASSERT_TRUE(FontTesting::CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf"));
        fonts = std::make_unique<FontManager>();
        face = fonts->GetFace(FontDescriptor{String(u"DejaVu Sans"), kSize, false, false}, false, options);
        ASSERT_NE(face, nullptr);
        FT_Set_Char_Size(face, 0, kSize * 64, 72, 72);
    }

    std::unique_ptr<TextLayout> Layout(std::u16string_view text, uint32_t flags, int width, int height)
    {
        return std::make_unique<TextLayout>(face, text.data(), text.size(), flags, width, height, options);
    }

    static std::u16string LineText(const TextLayout::Line& line)
    {
        std::u16string text;
        for (const TextLayout::Glyph& glyph : line.glyphs) {
            text.push_back(glyph.ch);
        }
        return text;
    }

    static std::vector<std::u16string> Lines(const TextLayout& layout)
    {
        std::vector<std::u16string> lines;
        for (const TextLayout::Line& line : layout.GetLines()) {
            lines.push_back(LineText(line));
        }
        return lines;
    }

    std::unique_ptr<FontManager> fonts;
    FT_Face face = nullptr;
    FontOptions options;
};

using LineList = std::vector<std::u16string>;

} // namespace

TEST_F(TextLayoutTest, LineBreakCharactersStartLinesUnlessSingleLine)
{
    struct Case {
        std::u16string text;
        uint32_t flags;
        LineList lines;
    };
    const Case cases[] = {
        {u"a\r\nb", 0, {u"a", u"b"}},
        {u"a\nb", 0, {u"a", u"b"}},
        {u"a\rb", 0, {u"a", u"b"}},
        // With a carriage return in the text, line feeds are ignored everywhere.
        {u"a\nb\rc", 0, {u"ab", u"c"}},
        {u"a\r\nb", 0x20, {u"ab"}},
        {u"a\nb", 0x20, {u"ab"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(*Layout(c.text, c.flags, 100, 100)), c.lines) << int(c.text.size()) << " " << c.flags;
    }
}

TEST_F(TextLayoutTest, LinesStepDownFromTheBoxTopAndEmptyLinesKeepTheirPlace)
{
    const auto layout = Layout(u"a\r\n\r\nb", 0, 100, 100);
    ASSERT_EQ(Lines(*layout), (LineList{u"a", u"b"}));
    const int first = 100 - kAscent;
    const int second = int(first - kLineHeight * 1.07);
    EXPECT_EQ(layout->GetLines()[0].y, first);
    EXPECT_EQ(layout->GetLines()[1].y, int(second - kLineHeight * 1.07));
    // A height multiplier of 0 spaces lines by the face's line height.
    options.heightMultiplier = 0.0;
    EXPECT_EQ(Layout(u"a\nb", 0, 100, 100)->GetLines()[1].y, first - kLineHeight);
}

TEST_F(TextLayoutTest, GlyphsAdvanceByTheirWidths)
{
    const auto layout = Layout(u"abc", 0, 0, 0);
    ASSERT_EQ(layout->GetLines().size(), 1u);
    const auto& glyphs = layout->GetLines()[0].glyphs;
    EXPECT_EQ(glyphs[0].x, 0);
    EXPECT_EQ(glyphs[1].x, 10);
    EXPECT_EQ(glyphs[2].x, 20);
    EXPECT_EQ(layout->LineWidth(layout->GetLines()[0]), 29);
}

TEST_F(TextLayoutTest, WordWrapBreaksAtBreakPositionsInsideTheBox)
{
    struct Case {
        std::u16string text;
        int width;
        LineList lines;
    };
    const Case cases[] = {
        // The space at the break is dropped.
        {u"ab cd", 30, {u"ab", u"cd"}},
        {u"ab   cd", 45, {u"ab", u"cd"}},
        // The only break position lies outside the box: cut inside the spaces, at the last
        // glyph that starts inside it.
        {u"ab   cd", 30, {u"ab  ", u" cd"}},
        {u"ab cd ef", 60, {u"ab cd", u"ef"}},
        // No break position: cut before the last glyph that starts inside the box.
        {u"abcdefgh", 30, {u"abc", u"def", u"gh"}},
        // Not even the second glyph starts inside the box: one glyph per line.
        {u"abc", 5, {u"a", u"b", u"c"}},
        // A line that fits is not broken.
        {u"ab cd", 49, {u"ab cd"}},
        // Leading white space back to the second glyph is kept.
        {u"a   bcd", 40, {u"a   ", u"bcd"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(*Layout(c.text, 0x10, c.width, 100)), c.lines)
            << std::string(c.text.begin(), c.text.end()) << " in " << c.width;
    }
    // Without the flag nothing wraps.
    EXPECT_EQ(Lines(*Layout(u"ab cd", 0, 30, 100)), (LineList{u"ab cd"}));
    // A broken line's glyphs start again at 0.
    const auto wrapped = Layout(u"ab cd", 0x10, 30, 100);
    EXPECT_EQ(wrapped->GetLines()[1].glyphs[0].x, 0);
    EXPECT_EQ(wrapped->GetLines()[1].glyphs[1].x, 9);
}

TEST_F(TextLayoutTest, HorizontalAlignmentPerLine)
{
    // "abc" is 29 wide, "ab" 20.
    struct Case {
        uint32_t flags;
        int firstX;
        int secondX;
        int shiftX;
    };
    const Case cases[] = {
        {0x0, 0, 0, options.offsetLeftAlign.x},
        {0x1, (100 - 29) / 2, (100 - 20) / 2, options.offsetCenterAlign.x},
        {0x2, 100 - 29, 100 - 20, options.offsetRightAlign.x},
    };
    for (const Case& c : cases) {
        const auto layout = Layout(u"abc\nab", c.flags, 100, 100);
        ASSERT_EQ(layout->GetLines().size(), 2u);
        EXPECT_EQ(layout->GetLines()[0].x, c.firstX) << c.flags;
        EXPECT_EQ(layout->GetLines()[1].x, c.secondX) << c.flags;
        EXPECT_EQ(layout->GetShiftX(), c.shiftX) << c.flags;
    }
    // A single line wider than the box is not aligned.
    EXPECT_EQ(Layout(u"abcdefgh", 0x21, 30, 100)->GetLines()[0].x, 0);
    EXPECT_EQ(Layout(u"abc", 0x21, 31, 100)->GetLines()[0].x, 1);
}

TEST_F(TextLayoutTest, VerticalAlignmentShiftsTheBlock)
{
    struct Case {
        uint32_t flags;
        int shiftY;
    };
    const int offsetY = options.offsetLeftAlign.y;
    const Case cases[] = {
        {0x0, offsetY},
        {0x4, -((100 - 2 * kLineHeight) / 2)},
        {0x8, 2 * kLineHeight - 100 - offsetY},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Layout(u"a\nb", c.flags, 50, 100)->GetShiftY(), c.shiftY) << c.flags;
    }
}

TEST_F(TextLayoutTest, BoundingRectCoversTheLinesAndTheLeftOffset)
{
    const auto empty = Layout(u"", 0, 0, 0);
    EXPECT_TRUE(empty->GetLines().empty());
    EXPECT_EQ(empty->BoundingRect().right, 0);

    const auto two = Layout(u"abc\nab", 0, 0, 0);
    const TextLayout::Rect rect = two->BoundingRect();
    // Top at the box top (0), shifted by the left offset (2, -3); the bottom grows by 3 more.
    EXPECT_EQ(rect.left, 2);
    EXPECT_EQ(rect.right, 2 + 29 + 2);
    EXPECT_EQ(rect.top, -3);
    EXPECT_EQ(rect.bottom, int(-kAscent - kLineHeight * 1.07) + kAscent - kLineHeight - 3 - 3);
}

TEST_F(TextLayoutTest, FontsMeasureWithAndWithoutWrapping)
{
    FreeTypeFont font(FontDescriptor{String(u"DejaVu Sans"), kSize, false, false}, false);
    ASSERT_TRUE(font.IsValid());
    EXPECT_EQ(font.Measure(String(u"abc")), (TextExtent{29 + 2, kLineHeight + 3}));
    EXPECT_EQ(font.Measure(String(u"")), (TextExtent{0, 0}));
    const int lineStep = int(kLineHeight * 1.07);
    EXPECT_EQ(font.Measure(String(u"ab cd\nab")), (TextExtent{44 + 2, lineStep + kLineHeight + 3}));
    // Wrapped in a box 1000000 high the baselines are 999985, 999964 and 999943 (each step
    // truncated), so the lines span 42 pixels plus one line and the offset.
    EXPECT_EQ(font.MeasureWrapped(String(u"ab cd\nab"), 30), (TextExtent{20 + 2, 42 + kLineHeight + 3}));
    // Zero offsets measure the bare lines.
    FreeTypeFont bare(FontDescriptor{String(u"DejaVu Sans"), kSize, false, false}, true);
    EXPECT_EQ(bare.Measure(String(u"abc")), (TextExtent{29, kLineHeight}));
}
