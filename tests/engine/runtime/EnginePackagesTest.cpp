#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/runtime/EngineManager.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/UserInterface.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;

namespace {

// An engine that is never started: the package loader needs only the file manager, the XML
// cache and the user interface, all made here in a working folder of the test's own.
class EnginePackagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Previous = std::filesystem::current_path();
        std::filesystem::current_path(m_Folder.Path());
        m_Folder.Write("input/libraries.xml", "<libraries><library file='system.xml'/></libraries>");
        m_Folder.Write("input/system.xml", "<l><Definition type='image' name='SystemOnly' src='s.png'/></l>");
        m_Folder.Write("pack/libraries.xml", "<libraries><library file='lib/defs.xml'/></libraries>");
        m_Folder.Write("pack/lib/defs.xml", "<l><Definition type='image' name='Packed' src='p.png'/></l>");
        m_Folder.Write("pack/libraries_meta.xml",
                       "<m><Definition name='Packed'><Nuggets><MaterialNugget/></Nuggets></Definition></m>");
        files.AddSource(std::make_unique<FSLooseFiles>(String(u"input\\"), String(u"System")));
        ASSERT_TRUE(ui.Initialize());
    }
    void TearDown() override { std::filesystem::current_path(m_Previous); }

    Definition_Base* Find(const char16_t* name, int32_t index = -1)
    {
        return FindDefinition(String(name), index, *ui.GetDefinitionLibrary());
    }

    KavellTest::TempFolder m_Folder;
    std::filesystem::path m_Previous;
    FileManager files;
    XmlCache cache;
    UserInterface ui{nullptr, nullptr};
    EngineManager engine;
};

} // namespace

TEST_F(EnginePackagesTest, APackageAddsItsSourcesAndLoadsItsLibraries)
{
    ASSERT_TRUE(engine.LoadPackage(String(u"pack"), String(u"pack"), true, false));
    EXPECT_TRUE(files.HasSource(String(u"pack")));
    ASSERT_NE(Find(u"Packed"), nullptr);
    EXPECT_EQ(Find(u"Packed")->GetNuggets().size(), 1u);
    EXPECT_EQ(Find(u"SystemOnly"), nullptr);
    // The restriction is gone afterwards.
    EXPECT_TRUE(files.GetFile(String(u"system.xml")).IsFound());

    // Loading again reloads the libraries from the sources already there.
    ASSERT_TRUE(engine.LoadPackage(String(u"pack"), String(u"pack"), true, false));
    EXPECT_NE(Find(u"Packed", 1), nullptr);
    EXPECT_TRUE(engine.LoadPackage(String(u"pack"), String(u"elsewhere"), true, true));
}

TEST_F(EnginePackagesTest, APackageWithoutFilesOrWithAnUnsafeNameFails)
{
    // No source of that name: another package's libraries are not read in its place.
    EXPECT_FALSE(engine.LoadPackage(String(u"absent"), String(u"absent"), true, false));
    EXPECT_EQ(Find(u"SystemOnly"), nullptr);
    for (const char16_t* name : {u"../pack", u"/tmp/pack", u"c:pack", u""}) {
        EXPECT_FALSE(engine.LoadPackage(String(name), String(u"pack"), true, false)) << String(name).ToUtf8();
        EXPECT_FALSE(engine.LoadPackage(String(u"pack"), String(name), true, false)) << String(name).ToUtf8();
    }
    EXPECT_FALSE(files.HasSource(String(u"pack")));
}

// A package that fails leaves nothing behind: the next one loads, and none of the failed one's
// definitions can stand in for anything.
TEST_F(EnginePackagesTest, APackageThatFailsDoesNotFailTheNextOne)
{
    const char* placesMissing = "<l><Definition type='image' name='Desk' src='d.png'/>"
                                "<Definition type='movie' name='Office' length='1' fps='30'>"
                                "<Instance type='library' instancename='c' definition='Missing' depth='0' create='0' "
                                "death='1' regx='0' regy='0'><Frame transform='1 0 0 1 0 0'/></Instance>"
                                "</Definition></l>";
    const struct {
        const char* why;
        const char* secondFile;
    } broken[] = {
        {"a movie places a name no library defines", placesMissing},
        {"a later library file is refused", "<l><Definition type='sound' name='Beep' src='b.ogg'/></l>"},
        {"a later library file is not well-formed", "<l><Definition"},
    };
    for (int32_t round = 0; round < static_cast<int32_t>(std::size(broken)); ++round) {
        const auto& c = broken[round];
        SCOPED_TRACE(c.why);
        // A fresh pair of packages each round; each good one adds one more definition of Cakes.
        const std::string office = "office" + std::to_string(round);
        const std::string bakery = "bakery" + std::to_string(round);
        m_Folder.Write(office + "/libraries.xml",
                       "<libraries><library file='first.xml'/><library file='second.xml'/></libraries>");
        m_Folder.Write(office + "/first.xml", "<l><Definition type='image' name='Chair' src='c.png'/></l>");
        m_Folder.Write(office + "/second.xml", c.secondFile);
        m_Folder.Write(bakery + "/libraries.xml", "<libraries><library file='cakes.xml'/></libraries>");
        m_Folder.Write(bakery + "/cakes.xml", "<l><Definition type='movie' name='Cakes' length='1' fps='30'/></l>");

        EXPECT_FALSE(engine.LoadPackage(Utf8ToWide(office), Utf8ToWide(office), true, false));
        EXPECT_EQ(Find(u"Chair"), nullptr);
        EXPECT_EQ(Find(u"Desk"), nullptr);
        EXPECT_EQ(Find(u"Office"), nullptr);
        EXPECT_TRUE(engine.LoadPackage(Utf8ToWide(bakery), Utf8ToWide(bakery), true, false));
        EXPECT_NE(Find(u"Cakes", round), nullptr);
    }
}

// A movie named like an image it places means itself by that name, so its package fails whole;
// the failure names the name and the files of both, whether the image comes from another file
// of the package or from the movie's own file.
TEST_F(EnginePackagesTest, AMovieNamedLikeAnImageFailsItsPackageNamingTheClash)
{
    Logger logger;
    const char* movie = "<Definition type='movie' name='Tray' length='1' fps='30'>"
                        "<Instance type='library' instancename='picture' definition='Tray' depth='0' create='0' "
                        "death='1' regx='0' regy='0'><Frame transform='1 0 0 1 0 0'/></Instance></Definition>";
    const std::string image = "<Definition type='image' name='Tray' src='tray.png'/>";
    const struct {
        const char* package;
        std::string libraries;
        std::string imageFile;
        std::string movieFile;
    } cases[] = {
        {"trays", "<libraries><library file='lib/images.xml'/><library file='lib/movies.xml'/></libraries>",
         "lib/images.xml", "lib/movies.xml"},
        {"onefile", "<libraries><library file='lib/both.xml'/></libraries>", "lib/both.xml", "lib/both.xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.package);
        const std::string package(c.package);
        m_Folder.Write(package + "/libraries.xml", c.libraries);
        if (c.imageFile == c.movieFile) {
            m_Folder.Write(package + "/" + c.movieFile, "<l>" + image + movie + "</l>");
        } else {
            m_Folder.Write(package + "/" + c.imageFile, "<l>" + image + "</l>");
            m_Folder.Write(package + "/" + c.movieFile, std::string("<l>") + movie + "</l>");
        }
        EXPECT_FALSE(engine.LoadPackage(Utf8ToWide(package), Utf8ToWide(package), true, false));
        const std::string logged = logger.GetLastLine().ToUtf8();
        EXPECT_NE(logged.find("the package \"" + package + "\" did not load"), std::string::npos) << logged;
        EXPECT_NE(logged.find("Movie definition Tray of " + c.movieFile + " shares its name with the image definition of " +
                              c.imageFile),
                  std::string::npos)
            << logged;
        // The package leaves nothing behind.
        EXPECT_EQ(Find(u"Tray"), nullptr);
    }
}
