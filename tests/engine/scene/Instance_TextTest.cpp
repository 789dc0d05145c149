/*
 * Checks text instances on three levels: the quads they leave in the render batch, the font
 * references they hold in the text renderer, and the pixels of a finished frame. Most drawing
 * tests call Draw directly and read the quads back before flushing, since a flush empties the
 * batch and lets the next Draw be counted from zero. The font tests watch reference counts and
 * expect a font index to give null once its last holder is gone. The last test renders a whole
 * frame and scans the back buffer, which is where orientation and glyph placement show.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/StringTable.h"
#include "engine/core/XmlCache.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Instance_Text.h"
#include "tests/engine/render/FontTestSupport.h"
#include "tests/engine/scene/ImageSceneFixture.h"

using namespace KavellEngine;

namespace {

// Opaque magenta, with alpha in the top byte as in the vertex colours.
constexpr uint32_t kMissingTextureColour = 0xFFFF00FF;

// Text instances drawn through the render manager's batch on the software device, with DejaVu
// Sans as the game's only font and a string table.
class Instance_TextTest : public ImageSceneTesting::ImageSceneTest {
protected:
    void SetUp() override
    {
        // The font and the string table are written before the base SetUp runs. GTEST_SKIP returns
        // from here, so on a machine without the font the base SetUp does not run, though
        // GoogleTest still calls TearDown.
        if (!FontTesting::CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf")) {
            GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
        }
        temp.Write("input/StringTable.xml",
                   R"(<StringTable><Entry id="7"><Text>Welcome</Text></Entry></StringTable>)");
        ImageSceneTest::SetUp();
        ASSERT_TRUE(strings.Load());
        text = TextRenderer::Get();
        ASSERT_NE(text, nullptr);
    }

    // The instance comes back without a font. Tests that need glyphs must call SetFont themselves;
    // the others rely on its absence.
    std::unique_ptr<Instance_Text> MakeText(const char16_t* content = u"T", uint32_t width = 32, uint32_t height = 24)
    {
        auto instance = std::make_unique<Instance_Text>();
        instance->Init(String(u"caption"));
        instance->SetTextString(String(content));
        instance->SetBoxSize(width, height);
        return instance;
    }

    // The quads the draw left in the batch: colour and top-left corner of each.
    struct HeldQuad {
        uint32_t colour;
        float left;
        float top;
    };
    // Call this between Draw and Flush. Each group of four vertices is one quad, so 20 vertices
    // give 5 entries. The colour is read from the first vertex and the corner from the fourth,
    // which ties this to the batch's vertex order. Writing the bound as i + 3 avoids unsigned
    // underflow on an empty batch and skips an incomplete group.
    std::vector<HeldQuad> HeldQuads() const
    {
        std::vector<HeldQuad> quads;
        const std::vector<Platform::Gfx::ScreenVertex> vertices = HeldVertices();
        for (size_t i = 0; i + 3 < vertices.size(); i += 4) {
            quads.push_back({vertices[i].diffuse, vertices[i + 3].x, vertices[i + 3].y});
        }
        return quads;
    }

    XmlCache xml;
    StringTable strings;
    TextRenderer* text = nullptr;
};

} // namespace

TEST_F(Instance_TextTest, ColourNeverSetDrawsOpaqueWhiteAndASetColourTakesTheOpacity)
{
    auto caption = MakeText();
    ASSERT_TRUE(caption->SetFont(String(u"DejaVu Sans"), 16, false, false));
    caption->SetOpacity(0.5f);
    caption->Draw(kIdentityMatrix3, 1.0f);
    ASSERT_EQ(HeldQuads().size(), 1u);
    // The opacity of 0.5 leaves no trace here, because no colour has been set yet.
    EXPECT_EQ(HeldQuads()[0].colour, 0xFFFFFFFFu);
    batch->Flush();

    caption->SetColorComponents(255, 0, 0);
    EXPECT_EQ(caption->GetColour(), 0xFF0000u);
    caption->Draw(kIdentityMatrix3, 1.0f);
    ASSERT_EQ(HeldQuads().size(), 1u);
    // Half of 255 is 127.5, cut down to 127, or 0x7F.
    EXPECT_EQ(HeldQuads()[0].colour, 0x7FFF0000u);
    batch->Flush();

    // The inherited colour operation keeps the low 24 bits.
    caption->SetColor(0xAB123456);
    caption->Draw(kIdentityMatrix3, 0.5f);
    // The instance's opacity and Draw's own factor multiply: 0.5 * 0.5 * 255 = 63.75, cut down to
    // 0x3F. The 0xAB passed in the top byte is dropped.
    EXPECT_EQ(HeldQuads()[0].colour, 0x3F123456u);
}

TEST_F(Instance_TextTest, TextsAreResolvedAndAnUnchangedTextChangesNothing)
{
    auto caption = MakeText(u"");
    // A bar and a number look up the string table, where entry 7 is "Welcome". The longer form
    // below carries its text inline in the last field, and its leading spaces are tolerated.
    caption->SetTextString(String(u"|7"));
    EXPECT_EQ(caption->GetTextString(), u"Welcome");
    caption->SetTextString(String(u"  |S|label|Hello|"));
    EXPECT_EQ(caption->GetTextString(), u"Hello");

    // The same text as last asked is not resolved again, so the stored text stays.
    caption->SetTextString(String(u"Plain"));
    const String stored = caption->GetTextString();
    caption->SetTextString(String(u"Plain"));
    // This compares the buffers' addresses, not their characters. Holding the copy in stored keeps
    // the old buffer alive, so a newly built string could not land at the same address.
    EXPECT_EQ(caption->GetTextString().CStr(), stored.CStr());
}

TEST_F(Instance_TextTest, SetFontKeepsTheOldFontWhenTheRequestFails)
{
    auto caption = MakeText();
    // The same face and size succeed below with both flags false. After this failure the index is
    // still -1, the value for no font.
    EXPECT_FALSE(caption->SetFont(String(u"DejaVu Sans"), 12, true, false));
    EXPECT_EQ(caption->GetFontIndex(), -1);
    ASSERT_TRUE(caption->SetFont(String(u"DejaVu Sans"), 12, false, false));
    const int index = caption->GetFontIndex();
    // An empty face, too small a size and an unknown face. Only the first element names std::pair,
    // which is enough to deduce the list's type.
    for (const auto& [face, size] : {std::pair{u"", 12u}, {u"DejaVu Sans", 3u}, {u"No Such Face", 12u}}) {
        EXPECT_FALSE(caption->SetFont(String(face), size, false, false));
        EXPECT_EQ(caption->GetFontIndex(), index);
    }
    // A count of one shows that the failed requests left no reference behind.
    EXPECT_EQ(text->GetReferenceCount(index), 1);

    // A new font releases the old one.
    ASSERT_TRUE(caption->SetFont(String(u"DejaVu Sans"), 20, false, false));
    EXPECT_EQ(text->GetFont(index), nullptr);
    const int bigger = caption->GetFontIndex();
    EXPECT_EQ(text->GetReferenceCount(bigger), 1);
    caption.reset();
    EXPECT_EQ(text->GetFont(bigger), nullptr);
}

TEST_F(Instance_TextTest, MeasuresWrappedAtTheBoxWidthAndNothingWithoutAFont)
{
    auto caption = MakeText(u"ab cd", 30, 40);
    // Starting at 99 proves that both outputs are written, even when there is no font to measure
    // with.
    uint32_t width = 99;
    uint32_t height = 99;
    caption->GetTextSize(width, height);
    EXPECT_EQ(width, 0u);
    EXPECT_EQ(height, 0u);

    ASSERT_TRUE(caption->SetFont(String(u"DejaVu Sans"), 16, false, false));
    caption->GetTextSize(width, height);
    const TextExtent wrapped = text->MeasureTextWrapped(caption->GetFontIndex(), String(u"ab cd"), 30);
    EXPECT_EQ(width, uint32_t(wrapped.width));
    EXPECT_EQ(height, uint32_t(wrapped.height));
    // Two lines of 19 pixels with baselines 21 apart (999985 and 999964), and the offset of 3.
    EXPECT_EQ(height, 19u + 21u + 3u);
}

TEST_F(Instance_TextTest, WithoutAFontTheBoxDrawsAsTheMissingTexture)
{
    auto caption = MakeText();
    caption->SetPosition(4, 6);
    // A missing font still yields one quad at the box position, whereas a hidden instance yields
    // none.
    caption->Draw(kIdentityMatrix3, 1.0f);
    ASSERT_EQ(HeldQuads().size(), 1u);
    EXPECT_EQ(HeldQuads()[0].colour, kMissingTextureColour);
    EXPECT_FLOAT_EQ(HeldQuads()[0].left, 4.0f);
    EXPECT_FLOAT_EQ(HeldQuads()[0].top, 6.0f);

    batch->Flush();
    caption->SetVisible(false);
    caption->Draw(kIdentityMatrix3, 1.0f);
    EXPECT_TRUE(HeldQuads().empty());
}

TEST_F(Instance_TextTest, QuadShadowDrawsFourCopiesAroundTheText)
{
    auto caption = MakeText();
    ASSERT_TRUE(caption->SetFont(String(u"DejaVu Sans"), 16, false, false));
    caption->SetPosition(10, 10);
    caption->SetQuadDropShadow(2.0f, 0x80000000);
    EXPECT_TRUE(caption->GetQuadShadow());
    caption->Draw(kIdentityMatrix3, 0.5f);
    const std::vector<HeldQuad> quads = HeldQuads();
    ASSERT_EQ(quads.size(), 5u);
    // The distance of 2 is added to and taken from 10 on both axes. The copies come before the
    // text in the batch, so the text is painted over them.
    const float expected[4][2] = {{12, 12}, {8, 12}, {12, 8}, {8, 8}};
    for (size_t i = 0; i < 4; ++i) {
        // Unlike the plain drop shadow, these copies follow the opacity: 0x80 is 128, and half of
        // that is 64, or 0x40.
        EXPECT_EQ(quads[i].colour, 0x40000000u) << i;
        EXPECT_FLOAT_EQ(quads[i].left, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(quads[i].top, expected[i][1]) << i;
    }
    // A colour never set shows no opacity.
    EXPECT_EQ(quads[4].colour, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(quads[4].left, 10.0f);
    batch->Flush();

    // A distance of zero switches the quad shadow off, leaving just the text's quad.
    caption->SetQuadDropShadow(0.0f, 0x80000000);
    EXPECT_FALSE(caption->GetQuadShadow());
    caption->Draw(kIdentityMatrix3, 1.0f);
    EXPECT_EQ(HeldQuads().size(), 1u);
    batch->Flush();

    // A plain drop shadow is one copy in its own colour, whatever the opacity.
    caption->SetDropShadow(3.0f, -1.0f, 0x80000000);
    caption->Draw(kIdentityMatrix3, 0.5f);
    ASSERT_EQ(HeldQuads().size(), 2u);
    EXPECT_EQ(HeldQuads()[0].colour, 0x80000000u);
    EXPECT_FLOAT_EQ(HeldQuads()[0].left, 13.0f);
    EXPECT_FLOAT_EQ(HeldQuads()[0].top, 9.0f);
}

TEST_F(Instance_TextTest, SnapsToWholePixelsUnlessFilteredAndTransformed)
{
    auto caption = MakeText();
    caption->SetPosition(10.7f, 5.4f);
    // No font is set, so the missing-texture quad shows the position. Snapping cuts 10.7 down to
    // 10 where rounding would give 11.
    caption->Draw(kIdentityMatrix3, 1.0f);
    EXPECT_FLOAT_EQ(HeldQuads()[0].left, 10.0f);
    EXPECT_FLOAT_EQ(HeldQuads()[0].top, 5.0f);
    batch->Flush();

    caption->SetScale(2.0f, 2.0f);
    // Filtering is on unless switched off, so scaling alone is enough to keep the fraction.
    caption->Draw(kIdentityMatrix3, 1.0f);
    EXPECT_FLOAT_EQ(HeldQuads()[0].left, 10.7f);
    batch->Flush();

    caption->SetAllowFiltering(false);
    caption->Draw(kIdentityMatrix3, 1.0f);
    EXPECT_FLOAT_EQ(HeldQuads()[0].left, 10.0f);
}

TEST_F(Instance_TextTest, CopiesHoldReferencesOfTheirOwn)
{
    auto original = MakeText(u"copied");
    ASSERT_TRUE(original->SetFont(String(u"DejaVu Sans"), 16, false, false));
    original->SetColorComponents(1, 2, 3);
    original->SetAlignment(0x11);
    original->SetQuadDropShadow(1.0f, 0xFF000000);
    const int index = original->GetFontIndex();

    auto copy = MakeText(u"other");
    // A different size gives the copy a font of its own, so CopyFrom has one to release as well as
    // one to acquire.
    ASSERT_TRUE(copy->SetFont(String(u"DejaVu Sans"), 20, false, false));
    const int replaced = copy->GetFontIndex();
    copy->CopyFrom(*original);
    EXPECT_EQ(copy->GetFontIndex(), index);
    EXPECT_EQ(copy->GetTextString(), u"copied");
    EXPECT_EQ(copy->GetColour(), 0x010203u);
    EXPECT_EQ(copy->GetAlignment(), 0x11u);
    EXPECT_EQ(copy->GetBoxWidth(), 32u);
    EXPECT_TRUE(copy->GetQuadShadow());
    EXPECT_EQ(text->GetReferenceCount(index), 2);
    EXPECT_EQ(text->GetFont(replaced), nullptr);

    // Copying from itself changes no count.
    copy->CopyFrom(*copy);
    EXPECT_EQ(text->GetReferenceCount(index), 2);

    original.reset();
    // The font outlives the original because the copy's reference still holds it.
    EXPECT_EQ(text->GetReferenceCount(index), 1);
    copy.reset();
    EXPECT_EQ(text->GetFont(index), nullptr);
}

TEST_F(Instance_TextTest, DrawsTheTextUprightInItsColour)
{
    auto caption = MakeText(u"T", 32, 24);
    ASSERT_TRUE(caption->SetFont(String(u"DejaVu Sans"), 16, false, false));
    caption->SetColorComponents(255, 0, 0);
    caption->SetPosition(8, 4);
    // The lambda captures caption by reference, so the frame has to be rendered while caption is
    // in scope.
    renderHost->draw = [&] { caption->Draw(kIdentityMatrix3, 1.0f); };
    renderer->RenderFrame();
    const std::vector<uint32_t> pixels = BackBuffer();

    const uint32_t background = ImageSceneTesting::kBackground & 0xFFFFFF;
    int top = -1;
    int bottom = -1;
    int left = ImageSceneTesting::kScreenWidth;
    std::vector<int> widths(ImageSceneTesting::kScreenHeight, 0);
    for (int y = 0; y < ImageSceneTesting::kScreenHeight; ++y) {
        for (int x = 0; x < ImageSceneTesting::kScreenWidth; ++x) {
            const uint32_t pixel = pixels[size_t(y * ImageSceneTesting::kScreenWidth + x)];
            if (pixel == background) {
                continue;
            }
            // Red over the background: only red grows, green and blue only shrink.
            EXPECT_GE(pixel >> 16 & 0xFF, background >> 16 & 0xFF);
            EXPECT_LE(pixel >> 8 & 0xFF, background >> 8 & 0xFF);
            ++widths[size_t(y)];
            // Rows are scanned downwards, so the first changed row fixes top and the latest one
            // overwrites bottom.
            top = top < 0 ? y : top;
            bottom = y;
            left = std::min(left, x);
        }
    }
    // The texture's rows run up from the box bottom: the baseline sits on row 24 - 15 - 3 = 6
    // and the glyph's 12 rows above it, rows 7 to 18, are screen rows 4 + 23 - 18 to 4 + 23 - 7.
    EXPECT_EQ(top, 4 + 5);
    EXPECT_EQ(bottom, 4 + 16);
    // The pen starts at the left offset, 2; the bar reaches one pixel left of it.
    EXPECT_EQ(left, 8 + 1);
    // The bar of the T on top, its stem below.
    EXPECT_GT(widths[size_t(top)], 3 * widths[size_t(bottom)]);
    // Full coverage draws pure red.
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), 0xFF0000u), pixels.end());
}
