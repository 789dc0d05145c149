/*
 * Loads definition libraries from fixture packages, inline XML and files written on the spot, and
 * checks what FindDefinition then returns. A package load takes a list of library files, an
 * optional meta file with nuggets and a flag for validation. Definitions of one name from
 * successive loads are kept in order of arrival, where index 0 is the oldest and -1 asks for the
 * latest. Many of the tests concern refusal: a bad definition, path or timeline must leave the
 * library as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Image.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/Instance_Image.h"
#include "tests/engine/core/ReflectionTestClasses.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;

namespace {

// Packages in tests/fixtures/definitions: "first" (two library files and meta nuggets),
// "second" (redefines Logo), "third" (a good file, then a file with a rejected definition).
class DefinitionLibraryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(
            Utf8ToWide(std::string(KAVELL_TEST_FIXTURES) + "/definitions/"), String(u"System"))));
    }

    // Loads a package by its list of library files and its meta file. A missing list fails both
    // the test and the load, while a missing meta file is passed on as null.
    bool LoadPackage(const char* package, bool validate = true)
    {
        const std::string folder = std::string(package) + "/";
        const XmlNode* libraries = cache.Get(String::FromAscii(folder + "libraries.xml"));
        const XmlNode* meta = cache.Get(String::FromAscii(folder + "libraries_meta.xml"));
        EXPECT_NE(libraries, nullptr) << package;
        return libraries && LoadDefinitionLibraries(library, cache, libraries, meta, validate);
    }

    // Gives null both for a name or index the library lacks and for a definition that is no image,
    // so a null result alone doesn't tell the two apart.
    Definition_Image* Image(const char16_t* name, int32_t index = -1)
    {
        return dynamic_cast<Definition_Image*>(FindDefinition(String(name), index, library));
    }

    // Goes straight to LoadLibraryFile, past the list of files, the meta nuggets and the
    // validation.
    bool LoadFile(const char* file)
    {
        const XmlNode* root = cache.Get(String::FromAscii(file));
        EXPECT_NE(root, nullptr) << file;
        return root && LoadLibraryFile(library, *root);
    }

    // Takes the list of library files as text, with no meta file.
    bool LoadXml(const char* xml, bool validate = true)
    {
        XmlNode root;
        EXPECT_TRUE(root.Parse(xml, false));
        return LoadDefinitionLibraries(library, cache, &root, nullptr, validate);
    }

    FileManager files;
    XmlCache cache;
    DefinitionLibrary library;
};

// A null image becomes "(none)", so a missing definition shows up as a failed comparison and not
// as a crash.
std::string Src(const Definition_Image* image)
{
    return image ? image->GetSrc().ToUtf8() : "(none)";
}

} // namespace

TEST_F(DefinitionLibraryTest, APackageLoadsItsFilesAndASecondPackageAddsToANameItRedefines)
{
    ASSERT_TRUE(LoadPackage("first"));
    ASSERT_TRUE(LoadPackage("second"));

    // Logo now has two definitions: index 0 from the first package and index 1 from the second,
    // which is also the latest.
    EXPECT_EQ(Src(Image(u"Logo")), "logo_second.png");
    EXPECT_EQ(Image(u"Logo")->GetIndex(), 1u);
    EXPECT_EQ(Src(Image(u"Logo", 1)), "logo_second.png");
    EXPECT_EQ(Src(Image(u"Logo", 0)), "logo.png");
    EXPECT_EQ(Image(u"Logo", 0)->GetIndex(), 0u);
    EXPECT_EQ(FindDefinition(String(u"Logo"), 2, library), nullptr);
    // -1 asks for the latest, but -2 is no index and finds nothing.
    EXPECT_EQ(FindDefinition(String(u"Logo"), -2, library), nullptr);
    EXPECT_EQ(FindDefinition(String(u"Nothing"), -1, library), nullptr);
    EXPECT_EQ(FindDefinition(String(), -1, library), nullptr);

    // Names compare exactly, the type ignoring case.
    ASSERT_NE(Image(u"logo"), nullptr);
    EXPECT_EQ(Src(Image(u"logo")), "logo_small.png");
    EXPECT_EQ(Image(u"logo")->GetIndex(), 0u);
    EXPECT_EQ(FindDefinition(String(u"LOGO"), -1, library), nullptr);
    EXPECT_EQ(Src(Image(u"Unframed")), "unframed.png");

    // Of two definitions of one name in a file only the later enters.
    EXPECT_EQ(Src(Image(u"Twice")), "second.png");
    // The earlier one takes up no index of its own, so there is nothing at 1.
    EXPECT_EQ(FindDefinition(String(u"Twice"), 1, library), nullptr);

    const auto* button = dynamic_cast<Definition_Movie*>(FindDefinition(String(u"Button"), -1, library));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetKind(), Definition_Base::kMovie);
    EXPECT_EQ(button->GetLibrary(), &library);
    EXPECT_EQ(button->GetName(), u"Button");
}

TEST_F(DefinitionLibraryTest, TheEightNumbersOfBiAreReadInTheirAttributeOrder)
{
    ASSERT_TRUE(LoadPackage("first"));
    const Definition_Image* framed = Image(u"logo");
    ASSERT_NE(framed, nullptr);
    EXPECT_TRUE(framed->HasSubRect());
    const ImageBounds& b = framed->GetBounds();
    // The eight values all differ, so two fields read in the wrong order would show.
    EXPECT_EQ(b.logicalWidth, 100u);
    EXPECT_EQ(b.logicalHeight, 80u);
    EXPECT_EQ(b.regionWidth, 50u);
    EXPECT_EQ(b.regionHeight, 40u);
    EXPECT_EQ(b.textureX, 16u); // 0x10
    EXPECT_EQ(b.textureY, 8u);  // 010 is octal
    EXPECT_EQ(b.offsetX, 5u);
    EXPECT_EQ(b.offsetY, 6u);

    EXPECT_FALSE(Image(u"Logo")->HasSubRect());
    EXPECT_EQ(Image(u"Logo")->GetBounds().regionWidth, 0u);
    // A logical width of 0 is no sub-rectangle, whatever follows.
    EXPECT_FALSE(Image(u"Unframed")->HasSubRect());
}

TEST_F(DefinitionLibraryTest, BiMustHoldExactlyEightParts)
{
    // Spaces before the first number and runs of spaces between numbers are skipped, but a single
    // space after the last number makes the text invalid. An empty attribute is refused, although
    // leaving the attribute out is allowed, as the next test shows.
    const struct {
        const char* bi;
        bool accepted;
    } cases[] = {
        {"1 2 3 4 5 6 7 8", true},
        {"   1 2   3 4 5 6 7 8", true},
        {"1 2 3 4 5 6 7", false},
        {"1 2 3 4 5 6 7 8 9", false},
        {"1 2 3 4 5 6 7 8 ", false},
        {"", false},
    };
    for (const auto& c : cases) {
        XmlNode element;
        ASSERT_TRUE(element.Parse(std::string("<Definition type='image' name='I' src='i.png' bi='") + c.bi + "'/>", true));
        EXPECT_EQ(CreateDefinitionFromXml(element, library) != nullptr, c.accepted) << "'" << c.bi << "'";
    }
}

TEST_F(DefinitionLibraryTest, CreateDefinitionFromXmlNeedsATypeANameAndWhatTheKindRequires)
{
    // An image needs a src, a movie a length and an fps, and both need a name. The type matches
    // ignoring case, as 'Movie' shows, and an unknown type such as 'sound' is refused.
    const struct {
        const char* xml;
        bool accepted;
    } cases[] = {
        {"<Definition type='image' name='A' src='a.png'/>", true},
        {"<Definition type='Movie' name='M' length='1' fps='30'/>", true},
        {"<Definition name='A' src='a.png'/>", false},
        {"<Definition type='image' src='a.png'/>", false},
        {"<Definition type='image' name='A'/>", false},
        {"<Definition type='sound' name='A' src='a.png'/>", false},
        {"<Definition type='movie' name='M' fps='30'/>", false},
        {"<Definition type='movie' name='M' length='1'/>", false},
    };
    for (const auto& c : cases) {
        XmlNode element;
        ASSERT_TRUE(element.Parse(c.xml, false));
        // The caller owns the result. The library passed in becomes the one the definition points
        // back to, but the definition isn't added to it, which the check after the loop confirms.
        std::unique_ptr<Definition_Base> definition = CreateDefinitionFromXml(element, library);
        EXPECT_EQ(definition != nullptr, c.accepted) << c.xml;
        if (definition) {
            EXPECT_EQ(definition->GetLibrary(), &library);
        }
    }
    EXPECT_TRUE(library.GetDefinitions().empty());
}

TEST_F(DefinitionLibraryTest, ARejectedDefinitionDiscardsItsWholeFileAndFailsThePackage)
{
    EXPECT_FALSE(LoadPackage("third"));
    // Nothing of the package enters: neither the rejected file nor the good one before it.
    EXPECT_EQ(Image(u"Kept"), nullptr);
    EXPECT_EQ(FindDefinition(String(u"Fresh"), -1, library), nullptr);
    EXPECT_TRUE(library.GetDefinitions().empty());
    // What an earlier package added stays.
    ASSERT_TRUE(LoadPackage("second"));
    EXPECT_FALSE(LoadPackage("third"));
    EXPECT_EQ(Src(Image(u"Logo")), "logo_second.png");
    EXPECT_EQ(library.GetDefinitions().size(), 1u);
}

TEST_F(DefinitionLibraryTest, LibraryElementsMustNameAReadableFileInsideThePackage)
{
    // The cases are an absent attribute, a missing file, parent folders written with either slash,
    // a leading slash and a drive letter. The last four all point at second/redefine.xml, which
    // loads below by its plain path, so it is the form of the path that is refused.
    for (const char* xml : {
             "<libraries><library/></libraries>",
             "<libraries><library file='first/missing.xml'/></libraries>",
             "<libraries><library file='../definitions/second/redefine.xml'/></libraries>",
             "<libraries><library file='second\\..\\second/redefine.xml'/></libraries>",
             "<libraries><library file='/second/redefine.xml'/></libraries>",
             "<libraries><library file='C:second/redefine.xml'/></libraries>",
         }) {
        EXPECT_FALSE(LoadXml(xml)) << xml;
    }
    EXPECT_TRUE(library.GetDefinitions().empty());
    // An element of another name is passed over and doesn't fail the load.
    EXPECT_TRUE(LoadXml("<libraries><other file='x.xml'/><library file='second/redefine.xml'/></libraries>"));
    EXPECT_EQ(Src(Image(u"Logo")), "logo_second.png");
}

TEST_F(DefinitionLibraryTest, ALibraryFileIsReadAgainOnEveryLoad)
{
    KavellTest::TempFolder temp;
    // Adds the temporary folder as a second source, so that fresh.xml is found in it by its bare
    // name.
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash()), String(u"Temp"))));
    temp.Write("fresh.xml", "<l><Definition type='image' name='F' src='old.png'/></l>");
    ASSERT_TRUE(LoadXml("<libraries><library file='fresh.xml'/></libraries>"));
    temp.Write("fresh.xml", "<l><Definition type='image' name='F' src='new.png'/></l>");
    ASSERT_TRUE(LoadXml("<libraries><library file='fresh.xml'/></libraries>"));
    // Both loads count: the reload puts a second F behind the first. A cached copy of the file
    // would have given old.png twice.
    EXPECT_EQ(Src(Image(u"F", 0)), "old.png");
    EXPECT_EQ(Src(Image(u"F", 1)), "new.png");
}

TEST_F(DefinitionLibraryTest, ValidationNeedsEveryTimelineDefinitionOfTheLatestMovies)
{
    // M places an instance of Missing, a name that no definition has yet.
    const char* file = "<l><Definition type='movie' name='M' length='1' fps='30'>"
                       "<Instance type='library' instancename='c' definition='Missing' depth='0' create='0' "
                       "death='1' regx='0' regy='0'><Frame transform='1 0 0 1 0 0'/></Instance>"
                       "</Definition></l>";
    XmlNode root;
    ASSERT_TRUE(root.Parse(file, false));
    // Loading a file doesn't check that the names in its timelines exist; that is left to
    // validation, so M enters the library.
    ASSERT_TRUE(LoadLibraryFile(library, root));
    EXPECT_FALSE(ValidateDefinitionLibrary(library));
    // With neither a list nor a meta file there is nothing to load, and the last argument alone
    // decides whether the library already held is validated.
    EXPECT_TRUE(LoadDefinitionLibraries(library, cache, nullptr, nullptr, false));
    EXPECT_FALSE(LoadDefinitionLibraries(library, cache, nullptr, nullptr, true));

    ASSERT_TRUE(AddImageDefinition(library, String(u"Missing"), String(u"m.png")));
    EXPECT_TRUE(ValidateDefinitionLibrary(library));

    // Only the latest definition of a name counts: an image now stands in front of the movie.
    ASSERT_TRUE(AddImageDefinition(library, String(u"M"), String(u"m.png")));
    // With Missing gone again, validation would fail if it still looked at the movie behind the
    // image.
    RemoveDefinition(String(u"Missing"), library);
    EXPECT_TRUE(ValidateDefinitionLibrary(library));
}

// A movie makes its timeline's movies as soon as it is made: one that holds itself, directly or
// round a chain of names, or nests too deep would recurse until the stack overflows, and movies
// that each hold the next twice make exponentially many. The file that would bring one in is
// refused whole and the library stays as it was.
TEST_F(DefinitionLibraryTest, MoviesThatContainThemselvesOrNestTooDeepRefuseTheirFile)
{
    // Keeps the last message logged, which the cases below read.
    Logger logger;
    ASSERT_TRUE(LoadFile("nesting/base.xml"));
    // Each case gives the file, part of the message it must log and a name that must not be found
    // afterwards. For the cycle that name is Twig, because base.xml already holds an image named
    // Branch.
    const struct {
        const char* file;
        const char* logged;
        const char16_t* absent;
    } cases[] = {
        {"nesting/self.xml", "Movie definition Mirror contains itself through its timeline", u"Mirror"},
        {"nesting/cycle.xml", "Movie definition Branch contains itself through its timeline", u"Twig"},
        {"nesting/deep.xml", "Movie definition Level0 nests movies more than 64 deep", u"Level0"},
        {"nesting/wide.xml", "Movie definition Wide0 makes more than 65536 instances", u"Wide0"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(LoadFile(c.file)) << c.file;
        EXPECT_NE(logger.GetLastLine().ToUtf8().find(c.logged), std::string::npos) << logger.GetLastLine().ToUtf8();
        EXPECT_EQ(FindDefinition(String(c.absent), -1, library), nullptr) << c.file;
    }
    // The image the cycle would have replaced is the latest Branch again.
    ASSERT_NE(Image(u"Branch"), nullptr);
    // The refused movie was taken out and not just hidden, so the image is the one entry left
    // under its name.
    EXPECT_EQ(library.GetDefinitions().at(String(u"Branch")).size(), 1u);

    // Sixty-four movies deep is allowed, sixty-five are not.
    auto chain = [](int movies) {
        std::string file = "<l>";
        // Each movie holds the next one. The last names a definition that isn't in the file, which
        // ends the chain: with 65 movies, C64 asks for C65.
        for (int i = 0; i < movies; ++i) {
            file += "<Definition type='movie' name='C" + std::to_string(i) + "' length='1' fps='30'><Instance type='library' "
                    "instancename='c' definition='C" + std::to_string(i + 1) + "' depth='0' create='0' death='1' regx='0' "
                    "regy='0'><Frame transform='1 0 0 1 0 0'/></Instance></Definition>";
        }
        return file + "</l>";
    };
    EXPECT_TRUE(LoadXml(chain(64).c_str(), false));
    // A library of its own, so that nothing loaded earlier takes part.
    DefinitionLibrary fresh;
    XmlNode deeper;
    ASSERT_TRUE(deeper.Parse(chain(65), false));
    EXPECT_FALSE(LoadLibraryFile(fresh, deeper));
}

// "-1" read as an unsigned length would make 4294967295 frames; the longest timeline taken keeps
// only the poses its file gives.
TEST_F(DefinitionLibraryTest, TimelinesBeyondAMillionFramesAreRefused)
{
    Logger logger;
    ASSERT_TRUE(LoadFile("nesting/base.xml"));
    EXPECT_FALSE(LoadFile("nesting/endless.xml"));
    EXPECT_NE(logger.GetLastLine().ToUtf8().find("Movie definition Endless refused: its length of 4294967295 frames is beyond 1000000"),
              std::string::npos)
        << logger.GetLastLine().ToUtf8();

    ASSERT_TRUE(LoadFile("nesting/long.xml"));
    const auto* movie = dynamic_cast<const Definition_Movie*>(FindDefinition(String(u"Long"), -1, library));
    ASSERT_NE(movie, nullptr);
    // Exactly a million is still accepted; only more than that breaks the limit.
    EXPECT_EQ(movie->GetLength(), 1000000u);
    // The size counts frames and not stored poses, so it is a million however few poses the file
    // gives.
    EXPECT_EQ(movie->GetEntries()[0].frames.size(), 1000000u);
    EXPECT_FLOAT_EQ(movie->FindFrameRecord(0, 9)->x, 0.0f);
    // The pose changes at record 10 and then holds to the last frame.
    EXPECT_FLOAT_EQ(movie->FindFrameRecord(0, 10)->x, 8.0f);
    EXPECT_FLOAT_EQ(movie->FindFrameRecord(0, 999999)->x, 8.0f);
    EXPECT_EQ(movie->FindFrameRecord(1, 499999), nullptr);
    EXPECT_FLOAT_EQ(movie->FindFrameRecord(1, 999999)->y, 9.0f);
    EXPECT_FLOAT_EQ(movie->FindFrameRecord(1, 999999)->opacity, 0.5f);
}

TEST_F(DefinitionLibraryTest, AddAndRemoveDefinitionsAtRunTime)
{
    EXPECT_FALSE(AddImageDefinition(library, String(), String(u"splash.png")));
    EXPECT_TRUE(library.GetDefinitions().empty());

    ASSERT_TRUE(AddImageDefinition(library, String(u"Splash"), String(u"splash.png")));
    // Using a name again is no error: the second definition goes behind the first and gets index
    // 1.
    ASSERT_TRUE(AddImageDefinition(library, String(u"Splash"), String(u"splash2.png")));
    EXPECT_EQ(Src(Image(u"Splash", 0)), "splash.png");
    EXPECT_EQ(Image(u"Splash")->GetIndex(), 1u);
    EXPECT_EQ(Src(Image(u"Splash")), "splash2.png");
    EXPECT_FALSE(Image(u"Splash")->HasSubRect());
    EXPECT_TRUE(Image(u"Splash")->GetNuggets().empty());

    // Names compare exactly here too, so neither the lower-case spelling nor an empty name removes
    // anything.
    RemoveDefinition(String(u"splash"), library);
    RemoveDefinition(String(), library);
    EXPECT_NE(Image(u"Splash"), nullptr);
    // Removes every definition of the name, not just the latest, so index 0 is gone too and the
    // map is empty.
    RemoveDefinition(String(u"Splash"), library);
    EXPECT_EQ(Image(u"Splash", 0), nullptr);
    EXPECT_TRUE(library.GetDefinitions().empty());
}

TEST_F(DefinitionLibraryTest, MetaNuggetsReachTheLatestDefinitionAndTimelineEntries)
{
    ASSERT_TRUE(LoadPackage("first"));
    auto* button = dynamic_cast<Definition_Movie*>(FindDefinition(String(u"Button"), -1, library));
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->GetNuggets().size(), 4u);
    const auto* sound = dynamic_cast<const RSoundEffectNugget*>(button->GetNuggets()[0].get());
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->GetEventName(), u"Click");
    EXPECT_EQ(sound->GetSoundName(), u"ui_01_click");
    // The first movie class that exists is the override.
    EXPECT_EQ(button->GetClassOverride(), ReflectionProbe::ProbeCheckBox::StaticClass());

    // Entry names match ignoring case; a name no entry has loads nothing.
    const TimelineEntry& icon = button->GetEntries()[0];
    ASSERT_EQ(icon.nuggets.size(), 1u);
    const auto* material = dynamic_cast<const RMaterialNugget*>(icon.nuggets[0].get());
    ASSERT_NE(material, nullptr);
    // The material number and its flags share one value: 2 with the two flags set.
    EXPECT_EQ(material->GetMaterial(), 2u | RMaterialNugget::kMaskedIn | RMaterialNugget::kNotInherited);
    EXPECT_EQ(icon.classOverride, nullptr);
    EXPECT_TRUE(button->GetEntries()[1].nuggets.empty());

    // "RMaterialNugget" (with its R) and a class that is no nugget make nothing.
    const Definition_Image* logo = Image(u"Logo");
    ASSERT_EQ(logo->GetNuggets().size(), 1u);
    const auto* hitTest = dynamic_cast<const RHitTestTypeNugget*>(logo->GetNuggets()[0].get());
    ASSERT_NE(hitTest, nullptr);
    // An image made from this definition reports the same setting as Instance_Image::kHitAlpha,
    // which the last test of the file checks.
    EXPECT_EQ(hitTest->GetHitTestType(), RHitTestTypeNugget::kHitNonAlpha);
    EXPECT_EQ(hitTest->GetThreshold(), 0x20);

    // The second package's Logo came after the meta file: it has no nuggets, and index 0 keeps its own.
    ASSERT_TRUE(LoadPackage("second"));
    EXPECT_TRUE(Image(u"Logo")->GetNuggets().empty());
    EXPECT_EQ(Image(u"Logo", 0)->GetNuggets().size(), 1u);

    // Clears the nuggets of the movie's timeline entries along with its own.
    button->ClearNuggets();
    EXPECT_TRUE(button->GetNuggets().empty());
    EXPECT_TRUE(button->GetEntries()[0].nuggets.empty());
}

TEST_F(DefinitionLibraryTest, ImageDefinitionsMakeImagesWithTheirNuggets)
{
    ASSERT_TRUE(LoadPackage("first"));
    Definition_Base* logo = FindDefinition(String(u"Logo"), -1, library);
    // The caller owns the instance. The class passed in isn't the one that gets made: an image
    // definition makes an Instance_Image all the same.
    const std::unique_ptr<Instance_Base> image(
        logo->CreateInstance(String(u"image"), ReflectionProbe::ProbeMovie::StaticClass()));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetClass(), Instance_Image::StaticClass());
    EXPECT_EQ(image->GetName(), u"image");
    EXPECT_EQ(image->GetSourceName(), u"Logo");
    EXPECT_EQ(image->GetSourceIndex(), int32_t(logo->GetIndex()));
    // The definition's hit-test nugget from the meta file reached the image.
    EXPECT_EQ(static_cast<Instance_Image&>(*image).GetHitTestType(), Instance_Image::kHitAlpha);
    EXPECT_EQ(static_cast<Instance_Image&>(*image).GetAlphaThreshold(), 0x20u);
}
