/*
 * Checks how TextRenderer shares fonts between equal requests and caches the textures it draws
 * text into. The first fixture makes its own renderer without a scene, so those tests see only the
 * font table: indexes, reference counts, free slots and measuring. The second takes the text
 * renderer that the scene's render manager owns and reads texels back from the software device.
 * There each lookup goes through a font index to that font's own cache, keyed by flags, text and
 * box size. Device state and the system clock decide whether entries are made, kept or dropped.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/TextRenderer.h"
#include "tests/engine/render/FontTestSupport.h"
#include "tests/engine/scene/ImageSceneFixture.h"

using namespace KavellEngine;
using FontTesting::CopyDejaVu;

namespace {

FontDescriptor Request(const char16_t* name, int size, bool bold = false)
{
    return FontDescriptor{String(name), size, bold, false};
}

class TextRendererTest : public FontTesting::FontDataTest {
protected:
    void SetUp() override
    {
        FontTesting::FontDataTest::SetUp();
        // A skip in the base set-up only returns from that function, so it has to be asked for
        // here before the copy is tried.
        if (!IsSkipped()) {
            ASSERT_TRUE(CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf"));
        }
    }
};

} // namespace

// Size 3 is refused and size 4 accepted. Only the regular face was copied in, so the bold request
// finds no match. Refused requests take no slot, which is why the first font that succeeds still
// gets index 0.
TEST_F(TextRendererTest, RefusesEmptyNamesSmallSizesAndMissingFaces)
{
    TextRenderer text;
    EXPECT_EQ(TextRenderer::Get(), &text);
    EXPECT_EQ(text.AcquireFont(Request(u"", 12), false, false), -1);
    EXPECT_EQ(text.AcquireFont(Request(u"DejaVu Sans", 3), false, false), -1);
    EXPECT_EQ(text.AcquireFont(Request(u"No Such Face", 12), false, false), -1);
    EXPECT_EQ(text.AcquireFont(Request(u"DejaVu Sans", 12, true), false, false), -1);
    EXPECT_EQ(text.GetTableSize(), 0u);
    EXPECT_EQ(text.AcquireFont(Request(u"DejaVu Sans", 4), false, false), 0);
    // Index -1 measures nothing and has no texture.
    EXPECT_EQ(text.MeasureText(-1, String(u"abc")), (TextExtent{0, 0}));
    EXPECT_EQ(text.GetTextTexture(0, -1, String(u"abc"), 10, 10).resourceId, 0u);
}

// Names are compared without regard to case, while another size makes another font. Two requests
// for size 12 give slot 0 two references, so the first release keeps the font and the second drops
// it. The table stays at two slots because slot 1 is still in use and its index must not move.
TEST_F(TextRendererTest, EqualRequestsShareAFontUntilTheLastRelease)
{
    TextRenderer text;
    const int first = text.AcquireFont(Request(u"DejaVu Sans", 12), false, false);
    const int same = text.AcquireFont(Request(u"dejavu SANS", 12), false, false);
    const int other = text.AcquireFont(Request(u"DejaVu Sans", 14), false, false);
    ASSERT_EQ(first, 0);
    EXPECT_EQ(same, 0);
    EXPECT_EQ(other, 1);
    EXPECT_EQ(text.GetReferenceCount(0), 2);

    text.ReleaseFont(0);
    EXPECT_NE(text.GetFont(0), nullptr);
    text.ReleaseFont(0);
    EXPECT_EQ(text.GetFont(0), nullptr);
    EXPECT_EQ(text.GetTableSize(), 2u);
    // Indexes that hold nothing are ignored.
    text.ReleaseFont(0);
    text.ReleaseFont(-1);
    text.ReleaseFont(7);
    EXPECT_EQ(text.GetReferenceCount(1), 1);

    // A new font takes the first free slot; releasing the last slot shrinks the table.
    EXPECT_EQ(text.AcquireFont(Request(u"DejaVu Sans", 20), false, false), 0);
    // Slot 0 now holds the size 20 font, so only the emptied slot at the end is cut off.
    text.ReleaseFont(1);
    EXPECT_EQ(text.GetTableSize(), 1u);
}

TEST_F(TextRendererTest, SystemFontsComeFromTheInstalledFamilies)
{
    TextRenderer text;
    const int index = text.AcquireFont(Request(u"DejaVu Sans Mono", 12), true, true);
    ASSERT_NE(index, -1);
    // A monospaced face; with zero offsets lines are spaced by exactly their height.
    EXPECT_EQ(text.MeasureText(index, String(u"iii")).width, text.MeasureText(index, String(u"WWW")).width);
    const TextExtent one = text.MeasureText(index, String(u"i"));
    EXPECT_GT(one.height, 0);
    EXPECT_EQ(text.MeasureText(index, String(u"i\ni")).height, 2 * one.height);
    EXPECT_EQ(text.AcquireFont(Request(u"No Such Family Anywhere", 12), true, true), -1);
    // The game's face of the same name is a different font.
    EXPECT_NE(text.AcquireFont(Request(u"DejaVu Sans Mono", 12), false, false), index);
}

namespace {

// Text textures on the software device.
class TextTextureTest : public ImageSceneTesting::ImageSceneTest {
protected:
    void SetUp() override
    {
        // The font file is in place before the base set-up runs. Where the font is not installed
        // the test is skipped, not failed.
        if (!CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf")) {
            GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
        }
        ImageSceneTest::SetUp();
        text = renderer->GetTextRenderer();
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(TextRenderer::Get(), text);
        font = text->AcquireFont(FontDescriptor{String(u"DejaVu Sans"), 16, false, false}, false, false);
        ASSERT_NE(font, -1);
    }

    // Counts the entries of this one font, as each font keeps its own cache.
    size_t CacheSize() const { return text->GetFont(font)->GetTextCacheSize(); }

    TextRenderer* text = nullptr;
    int font = -1;
};

} // namespace

TEST_F(TextTextureTest, TheSameBoxGivesTheSameTextureAndOtherKeysOthers)
{
    const TextTexture first = text->GetTextTexture(0, font, String(u"Hello"), 100, 20);
    ASSERT_NE(first.resourceId, 0u);
    const TextTexture again = text->GetTextTexture(0, font, String(u"Hello"), 100, 20);
    EXPECT_EQ(again.resourceId, first.resourceId);
    EXPECT_EQ(CacheSize(), 1u);

    // Contradicting flag pairs mean neither.
    EXPECT_EQ(text->GetTextTexture(0x33, font, String(u"Hello"), 100, 20).resourceId, first.resourceId);
    // 0x33 sets centre (0x1) with right (0x2) and word wrap (0x10) with single line (0x20); 0xC
    // sets both vertical alignments, 0x4 and 0x8. Each pair cancels out, leaving flags 0 and so
    // the first entry's key.
    EXPECT_EQ(text->GetTextTexture(0xC, font, String(u"Hello"), 100, 20).resourceId, first.resourceId);

    const uint32_t centred = text->GetTextTexture(0x1, font, String(u"Hello"), 100, 20).resourceId;
    const uint32_t taller = text->GetTextTexture(0, font, String(u"Hello"), 100, 21).resourceId;
    const uint32_t otherText = text->GetTextTexture(0, font, String(u"Hello!"), 100, 20).resourceId;
    // The first texture plus the three new keys; the contradicting flags above added no entry.
    EXPECT_EQ(CacheSize(), 4u);
    for (uint32_t id : {centred, taller, otherText}) {
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, first.resourceId);
    }
}

TEST_F(TextTextureTest, TexturesArePowersOfTwoAndCoordinatesCoverTheBox)
{
    const TextTexture box = text->GetTextTexture(0, font, String(u"Hello"), 100, 20);
    ASSERT_NE(DeviceTexture(box.resourceId), nullptr);
    // Each side is rounded up by itself: 100 to 128 and 20 to 32.
    EXPECT_EQ(DeviceTexture(box.resourceId)->Level0().Width(), 128u);
    EXPECT_EQ(DeviceTexture(box.resourceId)->Level0().Height(), 32u);
    // The coordinates span exactly 100 by 20 texels, shifted by half a texel: U runs from 0.5 to
    // 100.5, V from -0.5 to 19.5. The top has the larger V because row 0 is the bottom of the
    // text.
    EXPECT_FLOAT_EQ(box.leftU, 0.5f / 128);
    EXPECT_FLOAT_EQ(box.rightU, 100.5f / 128);
    EXPECT_FLOAT_EQ(box.topV, 19.5f / 32);
    EXPECT_FLOAT_EQ(box.bottomV, -0.5f / 32);

    // An odd width is drawn one wider, while the key and the coordinates keep it.
    const TextTexture odd = text->GetTextTexture(0x2, font, String(u"Hello"), 99, 20);
    const TextTexture even = text->GetTextTexture(0x2, font, String(u"Hello"), 100, 20);
    EXPECT_NE(odd.resourceId, even.resourceId);
    EXPECT_FLOAT_EQ(odd.rightU, 99.5f / 128);
    // Aligned right in a box 99 wide, the text would sit one pixel further left, so equal texels
    // show that both were laid out 100 wide.
    EXPECT_EQ(Texels(odd.resourceId), Texels(even.resourceId));
}

TEST_F(TextTextureTest, TextIsWhiteWithCoverageAlphaAndRowZeroAtTheBottom)
{
    const TextTexture box = text->GetTextTexture(0, font, String(u"T"), 32, 32);
    const std::vector<uint32_t> texels = Texels(box.resourceId);
    ASSERT_EQ(texels.size(), 32u * 32u);
    // Both start outside the texture, so a texture without ink fails the row checks below.
    int topRow = -1;
    int bottomRow = 32;
    bool partial = false;
    for (int row = 0; row < 32; ++row) {
        for (int column = 0; column < 32; ++column) {
            const uint32_t texel = texels[size_t(row * 32 + column)];
            // Texels the glyph's bitmap covers become white, inked or not.
            if (texel >> 24 == 0) {
                EXPECT_TRUE(texel == 0 || texel == 0xFFFFFF) << std::hex << texel;
                continue;
            }
            EXPECT_EQ(texel & 0xFFFFFF, 0xFFFFFFu);
            partial = partial || (texel >> 24) < 255;
            topRow = std::max(topRow, row);
            bottomRow = std::min(bottomRow, row);
        }
    }
    // The baseline is 15 pixels below the box top, moved down 3 by the left offset, at texture
    // row 32 - 15 - 3 = 14; the glyph's 12 rows stand on it.
    EXPECT_EQ(bottomRow, 15);
    // Twelve rows counted from 15 end at row 26.
    EXPECT_EQ(topRow, 26);
    EXPECT_TRUE(partial);
    // The bar of the T is in the top row: wider than the stem below it.
    const auto inked = [&](int row) {
        return std::count_if(texels.begin() + row * 32, texels.begin() + row * 32 + 32,
                             [](uint32_t texel) { return texel >> 24 != 0; });
    };
    EXPECT_GT(inked(topRow), 3 * inked(bottomRow));
}

TEST_F(TextTextureTest, DeviceLossDropsTheTexturesAndNoneAreMadeUntilItRuns)
{
    const uint32_t id = text->GetTextTexture(0, font, String(u"Hello"), 100, 20).resourceId;
    ASSERT_NE(resources.GetResource(id, true), nullptr);
    renderer->ReleaseDeviceObjects();
    EXPECT_EQ(CacheSize(), 0u);
    EXPECT_EQ(resources.GetResource(id, true), nullptr);

    renderer->SetDeviceState(IRenderService::Lost);
    // The refused lookup must leave no entry behind, or the same request would go on finding an
    // empty texture once the device runs again.
    EXPECT_EQ(text->GetTextTexture(0, font, String(u"Hello"), 100, 20).resourceId, 0u);
    EXPECT_EQ(CacheSize(), 0u);
    renderer->SetDeviceState(IRenderService::Running);
    EXPECT_NE(text->GetTextTexture(0, font, String(u"Hello"), 100, 20).resourceId, 0u);
}

// An entry goes once it has been unused for more than 5000 ms. At exactly 5000 ms "old" stays; 10
// ms later it goes, while "kept" was used again at the 5 second mark and survives. Expiry happens
// during lookups, and two are made before each count, so the test does not require the first one
// to remove the entry.
TEST_F(TextTextureTest, UnusedEntriesGoAfterFiveSeconds)
{
    const uint32_t old = text->GetTextTexture(0, font, String(u"old"), 40, 20).resourceId;
    text->GetTextTexture(0, font, String(u"kept"), 40, 20);
    system->AdvanceSeconds(5.0);
    // Used within the last 5000 ms: nothing goes.
    text->GetTextTexture(0, font, String(u"kept"), 40, 20);
    text->GetTextTexture(0, font, String(u"kept"), 40, 20);
    EXPECT_EQ(CacheSize(), 2u);
    system->AdvanceSeconds(0.01);
    for (int lookup = 0; lookup < 2; ++lookup) {
        text->GetTextTexture(0, font, String(u"kept"), 40, 20);
    }
    EXPECT_EQ(CacheSize(), 1u);
    // Dropping the entry also frees its texture resource.
    EXPECT_EQ(resources.GetResource(old, true), nullptr);
}

TEST_F(TextTextureTest, TheRenderManagerOwnsTheTextRenderer)
{
    const uint32_t id = text->GetTextTexture(0, font, String(u"Hello"), 100, 20).resourceId;
    // Destroys the text renderer as well, so the text pointer must not be used after this.
    renderer.reset();
    EXPECT_EQ(TextRenderer::Get(), nullptr);
    EXPECT_EQ(resources.GetResource(id, true), nullptr);
}
