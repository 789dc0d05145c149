/*
 * Looks up installed fonts by file name and by family, using one well-known font package as the
 * reference. The tests that need its files skip themselves when the main one is absent; the test
 * of refused names runs everywhere. A failed lookup gives an empty string.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/text/SystemFonts.h"

namespace Text = Platform::Text;

namespace {

constexpr const char* kDebianDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

} // namespace

TEST(SystemFonts, FindsAnInstalledFileByNameIgnoringCase)
{
    if (!std::filesystem::exists(kDebianDejaVuSans)) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    EXPECT_EQ(Text::FindSystemFontFile("DejaVuSans.ttf"), kDebianDejaVuSans);
    EXPECT_EQ(Text::FindSystemFontFile("dejavusans.TTF"), kDebianDejaVuSans);
}

TEST(SystemFonts, RefusesMissingNamesAndPaths)
{
    EXPECT_EQ(Text::FindSystemFontFile(""), "");
    EXPECT_EQ(Text::FindSystemFontFile("NoSuchFontAnywhere.ttf"), "");
    // Only a bare file name is looked for, never a path.
    EXPECT_EQ(Text::FindSystemFontFile("dejavu/DejaVuSans.ttf"), "");
    EXPECT_EQ(Text::FindSystemFontFile("..\\DejaVuSans.ttf"), "");
}

TEST(SystemFonts, FindsAFamilyInItsStyleAndNotASubstitute)
{
    if (!std::filesystem::exists(kDebianDejaVuSans)) {
        GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
    // The first flag asks for bold and the second for a slanted face, as the file names expected
    // below show.
    EXPECT_EQ(Text::FindSystemFontFamily("DejaVu Sans", false, false), kDebianDejaVuSans);
    EXPECT_EQ(std::filesystem::path(Text::FindSystemFontFamily("dejavu sans", true, false)).filename(),
              "DejaVuSans-Bold.ttf");
    EXPECT_EQ(std::filesystem::path(Text::FindSystemFontFamily("DejaVu Sans Mono", false, true)).filename(),
              "DejaVuSansMono-Oblique.ttf");
    // An unknown family must give nothing, although font matching commonly answers with the
    // nearest family it has.
    EXPECT_EQ(Text::FindSystemFontFamily("No Such Family Anywhere", false, false), "");
    EXPECT_EQ(Text::FindSystemFontFamily("", false, false), "");
}
