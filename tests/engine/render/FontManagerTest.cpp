/*
 * Tests how a font manager collects faces and turns a request for a name, size and style into a
 * FreeType face with its rendering options. Each test first puts font files and a fonts.xml into
 * the temporary data folder and then makes the manager, because the faces and global options are
 * expected to be there once it is built. A request passes through the aliases, then the loaded
 * faces, and the render entries or the defaults fill in the options. The last test covers the
 * coverage table and sub-pixel origins, which need no font file.
 */
#include <gtest/gtest.h>

#include "engine/render/FontManager.h"
#include "engine/render/FreeTypeFont.h"
#include "tests/engine/render/FontTestSupport.h"

using namespace KavellEngine;
using FontTesting::CopyDejaVu;

namespace {

class FontManagerTest : public FontTesting::FontDataTest {};

FontDescriptor Request(const char16_t* name, int size, bool bold = false, bool italic = false)
{
    return FontDescriptor{String(name), size, bold, italic};
}

} // namespace

TEST_F(FontManagerTest, WithoutFontsFileOrFolderNoRequestFindsAFace)
{
    FontManager fonts;
    EXPECT_TRUE(fonts.GetFaces().empty());
    FontOptions options;
    EXPECT_EQ(fonts.GetFace(Request(u"DejaVu Sans", 12), false, options), nullptr);
    // A lookup that finds no face leaves the options at zero; the defaults, such as gamma 1.1, are
    // filled in only when a face is found.
    EXPECT_EQ(options.gamma, 0.0);
    EXPECT_EQ(options.offsetLeftAlign.y, 0);
    EXPECT_FALSE(FreeTypeFont(Request(u"DejaVu Sans", 12), false).IsValid());
}

TEST_F(FontManagerTest, LoadsListedAndFolderFilesOnceAndSkipsCollectionsInTheScan)
{
    ASSERT_TRUE(CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf"));
    ASSERT_TRUE(CopyDejaVu(temp, "DejaVuSans-Bold.ttf", "Bold.TTF"));
    // This is a valid font under a collection's extension, so only the extension can keep it out
    // of the folder scan. broken.ttf is the opposite case: the right extension with content that
    // cannot be opened.
    ASSERT_TRUE(CopyDejaVu(temp, "DejaVuSans-Oblique.ttf", "Oblique.ttc"));
    temp.Write("input/fonts/broken.ttf", "not a font at all");
    WriteFontsXml(R"(<file src="DejaVuSans.ttf"/><file src="missing.ttf"/>)");

    FontManager fonts;
    // DejaVuSans.ttf is both listed and in the folder but counts once. Listed files come first
    // with their spelling kept, while the scanned Bold.TTF is recorded in lower case.
    ASSERT_EQ(fonts.GetFaces().size(), 2u);
    EXPECT_EQ(fonts.GetFaces()[0]->path, u"DejaVuSans.ttf");
    EXPECT_EQ(fonts.GetFaces()[0]->family, u"DejaVu Sans");
    EXPECT_FALSE(fonts.GetFaces()[0]->bold);
    EXPECT_EQ(fonts.GetFaces()[1]->path, u"bold.ttf");
    EXPECT_TRUE(fonts.GetFaces()[1]->bold);
    // A second load of a path, in any case, is the face already open.
    EXPECT_EQ(fonts.LoadFontFile(String(u"DEJAVUSANS.TTF")), fonts.GetFaces()[0]->face);
    EXPECT_EQ(fonts.LoadFontFile(String(u"broken.ttf")), nullptr);
    // Names that would leave the fonts folder are refused.
    std::filesystem::copy_file(FontTesting::DejaVuSansFile(), temp.Path() / "input" / "outside.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    // A real font lies at this place, so the null result comes from the name and not from a
    // missing file.
    EXPECT_EQ(fonts.LoadFontFile(String(u"..\\outside.ttf")), nullptr);
    EXPECT_EQ(fonts.LoadFontFile(String(u"../outside.ttf")), nullptr);
    EXPECT_EQ(fonts.GetFaces().size(), 2u);

    FontOptions options;
    // The family name matches in any case, but the style has to match exactly: with only a regular
    // and a bold face loaded, the italic request below gets nothing.
    EXPECT_EQ(fonts.GetFace(Request(u"dejavu sans", 20, true), false, options), fonts.GetFaces()[1]->face);
    EXPECT_EQ(fonts.GetFace(Request(u"DejaVu Sans", 20, false, true), false, options), nullptr);
}

TEST_F(FontManagerTest, SystemFilesAreTakenOnlyWithAFontExtension)
{
    if (FontTesting::DejaVuSansFile("DejaVuSans-Bold.ttf").empty()) {
        GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    }
    temp.Write("input/DejaVuSans.txt", "");
    // The flag is written in three ways, yet one face remains: the second entry has no font
    // extension and the third names a font that is not found.
    WriteFontsXml(R"(<file src="DejaVuSans-Bold.ttf" system="true"/>)"
                  R"(<file src="DejaVuSans.txt" system="yes"/><file src="NoSuchFont.ttf" system="1"/>)");
    FontManager fonts;
    ASSERT_EQ(fonts.GetFaces().size(), 1u);
    EXPECT_EQ(fonts.GetFaces()[0]->path, u"DejaVuSans-Bold.ttf");
    EXPECT_TRUE(fonts.GetFaces()[0]->bold);
}

TEST_F(FontManagerTest, AliasesMatchNameAndStyleAndApplyOnce)
{
    ASSERT_TRUE(CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf"));
    ASSERT_TRUE(CopyDejaVu(temp, "DejaVuSans-Bold.ttf", "DejaVuSans-Bold.ttf"));
    // Element names match in any case, as FROM and TO show. The entry without a target is dropped,
    // and the second one for Body is never reached.
    WriteFontsXml(R"(<alias><from name="Title"/><to name="DejaVu Sans" bold="true"/></alias>)"
                  R"(<alias><FROM name="Body"/><TO name="Title"/></alias>)"
                  R"(<alias><from name="Broken"/></alias>)"
                  R"(<alias><from name="Body"/><to name="Nothing"/></alias>)");
    FontManager fonts;
    const FT_Face regular = fonts.LoadFontFile(String(u"DejaVuSans.ttf"));
    const FT_Face bold = fonts.LoadFontFile(String(u"DejaVuSans-Bold.ttf"));
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);

    FontOptions options;
    // The alias changes the style as well as the name, so a regular request ends at the bold face.
    EXPECT_EQ(fonts.GetFace(Request(u"title", 12), false, options), bold);
    // The alias is written for the regular style: a bold request is not redirected.
    EXPECT_EQ(fonts.GetFace(Request(u"Title", 12, true), false, options), nullptr);
    // Only the first matching alias applies, and only once: Body becomes Title, not DejaVu Sans.
    EXPECT_EQ(fonts.GetFace(Request(u"Body", 12), false, options), nullptr);
    EXPECT_EQ(fonts.GetFace(Request(u"Broken", 12), false, options), nullptr);
}

TEST_F(FontManagerTest, RenderEntriesAndGlobalOptions)
{
    ASSERT_TRUE(CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf"));
    WriteFontsXml(R"(<Options gamma="1.5" antialias="light" disableAutoHinting="true" offsetLeftAlign="1,2"/>)"
                  R"(<render name="DejaVu Sans" size="12" antialias="none" disableHinting="yes"/>)"
                  R"(<render name="DejaVu Sans" bold="false" heightMultiplier="2" antialias="unknown"/>)"
                  R"(<render name="DejaVu Sans" italic="true" gamma="3"/>)");
    FontManager fonts;
    // In FreeType's load flags 0x10000 is the light target, 0x8000 turns the auto-hinter off and
    // 0x8 ignores embedded bitmaps.
    EXPECT_EQ(fonts.GetGlobalOptions().loadFlags, 0x10000u | 0x8000u | 0x8u);
    EXPECT_EQ(fonts.GetGlobalOptions().gamma, 1.5);
    // Attributes that the Options element leaves out keep their built-in values, here 1.07 and the
    // right offset of -3.
    EXPECT_EQ(fonts.GetGlobalOptions().heightMultiplier, 1.07);
    EXPECT_EQ(fonts.GetGlobalOptions().offsetLeftAlign.x, 1);
    EXPECT_EQ(fonts.GetGlobalOptions().offsetLeftAlign.y, 2);
    EXPECT_EQ(fonts.GetGlobalOptions().offsetRightAlign.x, -3);

    FontOptions options;
    ASSERT_NE(fonts.GetFace(Request(u"DejaVu Sans", 12), true, options), nullptr);
    // The entry for size 12 replaces the light target with the monochrome one, 0x20000, and adds
    // 0x2 for no hinting. What it does not set, such as 0x8000 and the gamma, comes from the
    // global options.
    EXPECT_EQ(options.loadFlags, 0x20000u | 0x8000u | 0x2u | 0x8u);
    EXPECT_EQ(options.gamma, 1.5);
    EXPECT_EQ(options.offsetLeftAlign.x, 1);

    // Size 0 serves every size; an unknown anti-aliasing text means normal.
    for (int size : {13, 40}) {
        ASSERT_NE(fonts.GetFace(Request(u"DejaVu Sans", size), true, options), nullptr);
        // The normal target is 0 in FreeType, so the light bit disappears and only the two
        // inherited flags stay.
        EXPECT_EQ(options.loadFlags, 0x8000u | 0x8u) << size;
        EXPECT_EQ(options.heightMultiplier, 2.0) << size;
        EXPECT_EQ(options.offsetLeftAlign.y, 2) << size;
    }
}

TEST_F(FontManagerTest, WithoutARenderEntryZeroOffsetsClearSpacingAndOffsets)
{
    ASSERT_TRUE(CopyDejaVu(temp, "DejaVuSans.ttf", "DejaVuSans.ttf"));
    FontManager fonts;
    FontOptions options;
    ASSERT_NE(fonts.GetFace(Request(u"DejaVu Sans", 12), false, options), nullptr);
    EXPECT_EQ(options.loadFlags, 0u);
    EXPECT_EQ(options.gamma, 1.1);
    EXPECT_EQ(options.heightMultiplier, 1.07);
    EXPECT_EQ(options.offsetLeftAlign.x, 2);
    EXPECT_EQ(options.offsetLeftAlign.y, -3);
    EXPECT_EQ(options.offsetCenterAlign.y, -3);

    // Asking for zero offsets also clears the height multiplier but leaves the gamma alone. In the
    // test above the same flag changes nothing, because a render entry matched there.
    ASSERT_NE(fonts.GetFace(Request(u"DejaVu Sans", 12), true, options), nullptr);
    EXPECT_EQ(options.gamma, 1.1);
    EXPECT_EQ(options.heightMultiplier, 0.0);
    EXPECT_EQ(options.offsetLeftAlign.x, 0);
    EXPECT_EQ(options.offsetRightAlign.x, 0);
    EXPECT_EQ(options.offsetCenterAlign.y, 0);
}

TEST(FreeTypeFontTables, CoverageCurveAndSubPixelOrigins)
{
    const auto identity = FreeTypeFont::CoverageTable(1.0);
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(identity[size_t(i)], i);
    }
    const auto curve = FreeTypeFont::CoverageTable(1.1);
    EXPECT_EQ(curve[0], 0);
    // The curve raises coverage to the power 1 / gamma: 255 * (128 / 255) ^ (1 / 1.1) is about
    // 136.3. Both ends stay fixed at 0 and 255.
    EXPECT_EQ(curve[128], 136);
    EXPECT_EQ(curve[255], 255);

    // At sizes 12 and 25 the origins land on quarters of a pixel; from size 26 on, the checked
    // values come back as they were given.
    EXPECT_DOUBLE_EQ(FreeTypeFont::SubPixelOrigin(0.3, 12), 0.25);
    EXPECT_DOUBLE_EQ(FreeTypeFont::SubPixelOrigin(0.0, 12), 0.0);
    EXPECT_DOUBLE_EQ(FreeTypeFont::SubPixelOrigin(0.5, 12), 0.5);
    EXPECT_DOUBLE_EQ(FreeTypeFont::SubPixelOrigin(0.6, 25), 0.75);
    EXPECT_DOUBLE_EQ(FreeTypeFont::SubPixelOrigin(0.3, 30), 0.3);
    EXPECT_DOUBLE_EQ(FreeTypeFont::SubPixelOrigin(0.3, 26), 0.3);
}
