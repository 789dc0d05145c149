/*
 * Checks the sample package from three sides: what its libraries define, how its scene behaves
 * when played, and what the image generator writes or refuses. The fixture mounts the package
 * folder as a loose file source and loads the definition libraries, from which its tests read
 * definitions, images and frame records. The playback tests build their own tree and step it with
 * fixed updates. The generator tests run the program in temporary folders and compare bytes, also
 * with the pictures of the package. The tests parse the generator's description too, so declared,
 * drawn and used images are held against one another.
 */
#include <gtest/gtest.h>


#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "platform/text/SystemFonts.h"
#include "engine/core/XmlCache.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/ImageDecoder.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Image.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/Nuggets.h"
#include "tests/engine/scene/SceneTestTree.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"


using namespace KavellEngine;

namespace {

// The defaulted comparison lets a single EXPECT_EQ check both dimensions at once.
struct Size {
    uint32_t width = 0;
    uint32_t height = 0;
    bool operator==(const Size&) const = default;
};

// Reads in binary so that pictures compare byte for byte; a file that cannot be opened gives an
// empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The sizes that the "image FILE WIDTH HEIGHT" lines of the committed description declare, by
// file name relative to the package folder "input/".
std::map<std::string, Size> DeclaredImages()
{
    std::map<std::string, Size> images;
    std::istringstream in(ReadFile(std::string(KAVELL_SAMPLE_SOURCE) + "/images.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword, file;
        Size size;
        // The chain stops at the first word that does not fit, so blank lines, layer lines and
        // image lines without two numbers are passed over.
        if (words >> keyword && keyword == "image" && words >> file >> size.width >> size.height) {
            EXPECT_EQ(file.rfind("input/", 0), 0u) << file;
            // Six characters are the length of "input/": "input/images/button.png" is stored as
            // "images/button.png", the form in which the definitions name their source.
            images[file.substr(6)] = size;
        }
    }
    return images;
}

// The generator's exit status, or -1 when it did not run.
int RunGenerator(const std::filesystem::path& output, const std::string& description = std::string(KAVELL_SAMPLE_SOURCE) + "/images.txt")
{
    return KavellTest::RunProgram(KAVELL_SAMPLEGEN, {description, output.string()});
}

// Every file under the folder, by relative path, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder)
{
    // The folder must exist, because the iterator throws otherwise; callers first assert that the
    // generator succeeded. As the map is sorted by path, comparing two results with == checks
    // names and bytes together.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            // The generic form has forward slashes on all platforms, so the keys can be compared
            // with literal paths.
            files[std::filesystem::relative(entry.path(), folder).generic_string()] = ReadFile(entry.path());
        }
    }
    return files;
}

// The sample package as the game loads it: "input/" is its loose folder.
class SampleDataTest : public ::testing::Test {
protected:
    // The folder is mounted before the cache is asked for the two XML files that lie in it. A
    // failed assertion here keeps the test body from running, so the tests can count on a loaded
    // library.
    void SetUp() override
    {
        ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(
            Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input/"), String(u"System"))));
        const XmlNode* libraries = cache.Get(String(u"libraries.xml"));
        const XmlNode* meta = cache.Get(String(u"libraries_meta.xml"));
        ASSERT_NE(libraries, nullptr);
        ASSERT_NE(meta, nullptr);
        ASSERT_TRUE(LoadDefinitionLibraries(library, cache, libraries, meta, true));
    }

    // A missing name and a definition of another type both end in a null cast. The failure is
    // recorded and an empty movie returned, which is static so that the reference outlives the
    // call and the test can go on.
    const Definition_Movie& Movie(const char16_t* name)
    {
        const auto* movie = dynamic_cast<const Definition_Movie*>(FindDefinition(String(name), -1, library));
        if (!movie) {
            ADD_FAILURE() << "no movie " << WideToUtf8(name);
            static const Definition_Movie empty;
            return empty;
        }
        return *movie;
    }

    // Returns the first entry with this instance name. The position written to index is what
    // FindFrameRecord takes to pick the child; it is left untouched when nothing is found, so
    // callers assert on the result before using it. The pointer refers into the movie's own
    // entries.
    const TimelineEntry* Entry(const Definition_Movie& movie, const char16_t* instanceName, size_t* index = nullptr)
    {
        const auto& entries = movie.GetEntries();
        for (size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].instanceName == instanceName) {
                if (index) *index = i;
                return &entries[i];
            }
        }
        ADD_FAILURE() << "no entry " << WideToUtf8(instanceName);
        return nullptr;
    }

    // Members are destroyed in reverse order, so the library goes first and the file manager
    // outlives both the cache and the library.
    FileManager files;
    XmlCache cache;
    DefinitionLibrary library;
};

// Returns the first nugget that is of the wanted type or derived from it, or null when there is
// none. The list keeps ownership.
template <typename Nugget>
const Nugget* FindNugget(const NuggetList& nuggets)
{
    for (const auto& nugget : nuggets) {
        if (const auto* found = dynamic_cast<const Nugget*>(nugget.get())) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

TEST_F(SampleDataTest, ThePackageLoadsAndEveryTimelineChildIsDefined)
{
    EXPECT_TRUE(ValidateDefinitionLibrary(library));
    for (const char16_t* name : {u"sample_scene", u"spinning_star", u"bouncing_ball", u"fading_flower", u"play_button", u"star_orbit"}) {
        EXPECT_NE(dynamic_cast<const Definition_Movie*>(FindDefinition(String(name), -1, library)), nullptr) << WideToUtf8(name);
    }
    // The library keeps a list of definitions for each name, so a list longer than one shows a
    // name that was defined twice.
    for (const auto& [name, definitions] : library.GetDefinitions()) {
        EXPECT_EQ(definitions.size(), 1u) << name.ToUtf8() << " is defined twice";
    }
}

TEST_F(SampleDataTest, EveryImageDecodesAtTheSizeItsDefinitionImplies)
{
    const std::map<std::string, Size> declared = DeclaredImages();
    ASSERT_FALSE(declared.empty());
    // Filled while walking the definitions and held against the declared files afterwards, so the
    // check runs both ways: no definition without a drawn file, no drawn file without a
    // definition.
    std::map<std::string, int> uses;
    for (const auto& [name, definitions] : library.GetDefinitions()) {
        const auto* image = dynamic_cast<const Definition_Image*>(definitions.back().get());
        if (!image) {
            continue;
        }
        const std::string src = image->GetSrc().ToUtf8();
        SCOPED_TRACE(name.ToUtf8() + " (" + src + ")");
        ASSERT_TRUE(files.Exists(image->GetSrc()));
        ASSERT_EQ(declared.count(src), 1u) << "not drawn by the generator";
        ++uses[src];

        DecodedImage decoded;
        ASSERT_TRUE(DecodeImageFile(image->GetSrc(), decoded));
        EXPECT_EQ((Size{decoded.GetWidth(), decoded.GetHeight()}), declared.at(src));
        // A definition may show a part of its picture. The part must lie inside the decoded
        // texture and, moved by its offset, inside the logical size: a region 50 wide at offset 7
        // needs a logical width of at least 57.
        if (image->HasSubRect()) {
            const ImageBounds& b = image->GetBounds();
            EXPECT_LE(b.textureX + b.regionWidth, decoded.GetWidth());
            EXPECT_LE(b.textureY + b.regionHeight, decoded.GetHeight());
            EXPECT_LE(b.offsetX + b.regionWidth, b.logicalWidth);
            EXPECT_LE(b.offsetY + b.regionHeight, b.logicalHeight);
        }
    }
    for (const auto& [file, size] : declared) {
        // On a map, count tells whether the key is there and not how often it was used, so a sheet
        // shared by several definitions passes as well.
        EXPECT_EQ(uses.count(file), 1u) << file << " is drawn but no definition uses it";
    }

    // The backdrop fills the logical screen.
    DecodedImage backdrop;
    ASSERT_TRUE(DecodeImageFile(static_cast<const Definition_Image*>(FindDefinition(String(u"backdrop"), -1, library))->GetSrc(), backdrop));
    EXPECT_EQ((Size{backdrop.GetWidth(), backdrop.GetHeight()}), (Size{1024, 768}));
}

TEST_F(SampleDataTest, SpritesAreTransparentAroundWhatTheyShow)
{
    DecodedImage button;
    ASSERT_TRUE(DecodeImageFile(String(u"images/button.png"), button));
    // The top byte of a texel is its alpha, from 0 for clear to 255 for opaque: 0x40ffffff >> 24
    // is 64.
    EXPECT_EQ(button.GetTexel(0, 0) >> 24, 0u);
    EXPECT_EQ(button.GetTexel(159, 55) >> 24, 0u);
    EXPECT_EQ(button.GetTexel(80, 40) >> 24, 255u);
    // The shadow under the button is partly transparent.
    const uint32_t shadow = button.GetTexel(80, 53) >> 24;
    EXPECT_GT(shadow, 0u);
    EXPECT_LT(shadow, 255u);

    DecodedImage icons;
    ASSERT_TRUE(DecodeImageFile(String(u"images/icons.png"), icons));
    // The ring's hole shows through, and the trimmed margins of the gem and the ring are empty.
    EXPECT_EQ(icons.GetTexel(96, 32) >> 24, 0u);
    EXPECT_EQ(icons.GetTexel(100, 8) >> 24, 255u);
    // Columns 67 and 124 lie on either side of the ring's hole at 96. Each column is read over 64
    // rows, so a single stray pixel in a margin is found.
    for (const uint32_t x : {7u, 56u, 67u, 124u}) {
        for (uint32_t y = 0; y < 64; ++y) {
            EXPECT_EQ(icons.GetTexel(x, y) >> 24, 0u) << x << ", " << y;
        }
    }
}

TEST_F(SampleDataTest, TheMoviesAnimateWhatTheirNamesSay)
{
    size_t starIndex = 0;
    const Definition_Movie& spinning = Movie(u"spinning_star");
    EXPECT_EQ(spinning.GetLength(), 60u);
    EXPECT_EQ(spinning.GetFps(), 30u);
    ASSERT_NE(Entry(spinning, u"star", &starIndex), nullptr);
    // Starts below zero so that the rotation of 0 on the first frame passes the strict comparison.
    float previous = -1.0f;
    for (uint32_t frame = 0; frame < 60; ++frame) {
        const FrameRecord* pose = spinning.FindFrameRecord(starIndex, frame);
        ASSERT_NE(pose, nullptr);
        EXPECT_GT(pose->rotation, previous) << frame;
        // Half a turn takes 30 frames: frame 15 stands at pi/2 and frame 59 at 59/30 pi, one step
        // short of the full turn, so the movie can begin again without showing the same pose
        // twice. The angle must keep rising and may not wrap at pi.
        EXPECT_NEAR(pose->rotation, frame * std::numbers::pi_v<float> / 30.0f, 1e-3f) << frame;
        EXPECT_NEAR(pose->scaleX, 1.0f, 1e-3f);
        previous = pose->rotation;
    }

    size_t ballIndex = 0;
    const Definition_Movie& bouncing = Movie(u"bouncing_ball");
    ASSERT_NE(Entry(bouncing, u"ball", &ballIndex), nullptr);
    float highest = 0.0f;
    for (uint32_t frame = 0; frame < bouncing.GetLength(); ++frame) {
        // The y axis points down, so the highest point is the smallest y. Starting from 0, a ball
        // that never rises leaves 0 here and fails the check below.
        highest = std::min(highest, bouncing.FindFrameRecord(ballIndex, frame)->y);
    }
    EXPECT_LT(highest, -100.0f);
    // Squashed on the ground for two frames.
    EXPECT_EQ(bouncing.FindFrameRecord(ballIndex, 1)->scaleY, 0.8f);
    // Frames count from 0: the squash still holds on frame 1 and is gone on frame 2.
    EXPECT_EQ(bouncing.FindFrameRecord(ballIndex, 2)->scaleY, 1.0f);

    size_t flowerIndex = 0;
    const Definition_Movie& fading = Movie(u"fading_flower");
    ASSERT_NE(Entry(fading, u"flower", &flowerIndex), nullptr);
    // The flower is opaque on its first and last frames and clear in between, so the fade joins up
    // with itself when the movie repeats.
    EXPECT_EQ(fading.FindFrameRecord(flowerIndex, 0)->opacity, 1.0f);
    EXPECT_EQ(fading.FindFrameRecord(flowerIndex, 50)->opacity, 0.0f);
    EXPECT_EQ(fading.FindFrameRecord(flowerIndex, fading.GetLength() - 1)->opacity, 1.0f);

    // The button grows in once, then its last frame loops back to the label "loop".
    const Definition_Movie& button = Movie(u"play_button");
    ASSERT_NE(button.FindLabel(0), nullptr);
    EXPECT_EQ(*button.FindLabel(0), u"intro");
    // The last frame is GetLength() - 1, since frames count from 0.
    const TimelineEvent* loop = button.FindEvent(button.GetLength() - 1);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->action, TimelineEvent::kGotoAndPlay);
    // The event holds its target as a frame number, so the label is looked up at that frame to
    // show that the jump lands on "loop" and not on "intro".
    ASSERT_NE(button.FindLabel(loop->targetFrame), nullptr);
    EXPECT_EQ(*button.FindLabel(loop->targetFrame), u"loop");

    // Movies placed on movies: the orbit holds the spinning star, the scene holds the orbit.
    const TimelineEntry* orbiter = Entry(Movie(u"star_orbit"), u"orbiter");
    ASSERT_NE(orbiter, nullptr);
    EXPECT_EQ(orbiter->definitionOrText, u"spinning_star");
    const Definition_Movie& scene = Movie(u"sample_scene");
    const TimelineEntry* orbit = Entry(scene, u"orbit");
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->definitionOrText, u"star_orbit");
    const TimelineEntry* caption = Entry(scene, u"caption");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->kind, TimelineEntry::kText);
    const TimelineEvent* stop = scene.FindEvent(scene.GetLength() - 1);
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->action, TimelineEvent::kStop);
}

TEST_F(SampleDataTest, TheMetaFileAttachesItsNuggets)
{
    // The hit test hangs on the definition itself, so it is sought in the definition's own
    // nuggets.
    const auto* hit = FindNugget<RHitTestTypeNugget>(FindDefinition(String(u"button"), -1, library)->GetNuggets());
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->GetHitTestType(), RHitTestTypeNugget::kHitNonAlpha);
    EXPECT_EQ(hit->GetThreshold(), 64);
    EXPECT_NE(FindNugget<RHitTestTypeNugget>(FindDefinition(String(u"icon_ring"), -1, library)->GetNuggets()), nullptr);

    // Here the nugget belongs to one placement of a child on the timeline, so it is looked up on
    // the entry and not on the definition that the entry shows.
    const TimelineEntry* glow = Entry(Movie(u"spinning_star"), u"glow");
    ASSERT_NE(glow, nullptr);
    const auto* material = FindNugget<RMaterialNugget>(glow->nuggets);
    ASSERT_NE(material, nullptr);
    // The value joins the material number and a flag in one word; the comparison is exact, so it
    // fails if either is missing or a further bit is set.
    EXPECT_EQ(material->GetMaterial(), 2u | RMaterialNugget::kNotInherited); // additive
}

TEST(SamplePlayback, TheScenePlaysItsNestedMoviesAndStops)
{
    FileManager files;
    XmlCache cache;
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(
        Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input/"), String(u"System"))));
    // Declared after the file manager and the cache, so the tree is destroyed before them.
    KavellTest::SceneTestTree tree;
    tree.withScripts = false;
    ASSERT_TRUE(LoadDefinitionLibraries(tree.library, cache, cache.Get(String(u"libraries.xml")),
                                        cache.Get(String(u"libraries_meta.xml")), true));
    Instance_Movie* scene = tree.Get(tree.root->CreateChild(String(u"sample_scene"), String(u"scene"), nullptr));
    ASSERT_NE(scene, nullptr);
    // Every movie starts itself with the "play" action of its first frame.
    EXPECT_TRUE(scene->GetPlaying());

    // Three seconds of fixed steps: the 31-frame scene has stopped on its last frame.
    for (int step = 0; step < 180; ++step) {
        tree.root->Update();
    }
    EXPECT_FALSE(scene->GetPlaying());
    // Frame 30 is the last of 31, so the scene neither stopped early nor ran back to its start.
    EXPECT_EQ(scene->GetFrame(), 30u);
    for (const char16_t* path : {u"scene.star", u"scene.small_star", u"scene.ball", u"scene.flower", u"scene.orbit",
                                 u"scene.orbit.orbiter", u"scene.play"}) {
        EXPECT_NE(tree.Child(path), nullptr) << WideToUtf8(path);
    }
    const Instance_Movie* orbiter = tree.Child(u"scene.orbit.orbiter");
    ASSERT_NE(orbiter, nullptr);
    // The scene has stopped, yet the movie nested two levels below it must go on playing by
    // itself.
    EXPECT_TRUE(orbiter->GetPlaying());
    const uint32_t orbiterFrame = orbiter->GetFrame();
    tree.root->Update();
    tree.root->Update();
    // Sixty updates make a second and the spinning star has 30 frames per second, so two updates
    // move it by exactly one frame, wherever in the frame it stood. The modulo covers the step
    // from frame 59 back to 0.
    EXPECT_EQ(orbiter->GetFrame(), (orbiterFrame + 1) % 60);

    // The button grew in once and keeps pulsing inside its loop.
    const Instance_Movie* button = tree.Child(u"scene.play");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetPlaying());
    // The frame is checked after each update, because a jump back into the intro would last only a
    // few steps and could be missed at the end. ASSERT leaves the test at the first bad frame.
    for (int step = 0; step < 120; ++step) {
        tree.root->Update();
        ASSERT_GE(button->GetFrame(), 15u);
    }
    // The scene is taken out while the tree lives, and one more update runs the tree without it.
    // The pointers orbiter and button lead into the removed scene and are not used from here on.
    scene->RemoveFromParent(false);
    tree.root->Update();
}

TEST(SamplePlayback, TheCaptionIsSetInItsFace)
{
    FileManager files;
    XmlCache cache;
    ASSERT_TRUE(files.AddSource(std::make_unique<FSLooseFiles>(
        Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input/"), String(u"System"))));
    // The measured width depends on the face, so the test is skipped where the font is absent
    // instead of measuring another one.
    if (Platform::Text::FindSystemFontFile("DejaVuSans.ttf").empty()) {
        GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
    }
    TextRenderer text;
    KavellTest::SceneTestTree tree;
    tree.withScripts = false;
    ASSERT_TRUE(LoadDefinitionLibraries(tree.library, cache, cache.Get(String(u"libraries.xml")),
                                        cache.Get(String(u"libraries_meta.xml")), true));
    ASSERT_TRUE(tree.root->CreateChild(String(u"sample_scene"), String(u"scene"), nullptr).IsValid());
    const auto* caption = tree.Get<Instance_Text>(tree.root->FindChildByPath(String(u"scene.caption")));
    ASSERT_NE(caption, nullptr);
    // The value -1 counts as no face found.
    EXPECT_NE(caption->GetFontIndex(), -1);
    uint32_t width = 0;
    uint32_t height = 0;
    caption->GetTextSize(width, height);
    // One line of 20-pixel text inside the 480-pixel box.
    EXPECT_GT(width, 200u);
    EXPECT_LE(width, 480u);
    // Two lines of 20 pixels need 40, so a smaller height shows that the caption did not wrap.
    EXPECT_LT(height, 2 * 20u);
}

TEST(SampleGenerator, DrawsTheSameBytesOnEveryRun)
{
    KavellTest::TempFolder temp;
    ASSERT_EQ(RunGenerator(temp.Path() / "first"), 0);
    ASSERT_EQ(RunGenerator(temp.Path() / "second"), 0);
    const std::map<std::string, std::string> first = FilesUnder(temp.Path() / "first");
    // Equal counts show that the generator wrote nothing beyond what the description declares.
    ASSERT_EQ(first.size(), DeclaredImages().size());
    // Comparing inside EXPECT_TRUE keeps the bytes of whole pictures out of the failure message.
    EXPECT_TRUE(first == FilesUnder(temp.Path() / "second"));
    // The build drew the same.
    for (const auto& [file, bytes] : first) {
        EXPECT_TRUE(bytes == ReadFile(std::filesystem::path(KAVELL_SAMPLE_DATA) / file)) << file;
    }
}

TEST(SampleGenerator, RefusesAMistakenDescriptionAndWritesNothing)
{
    // The first member only labels a failure; the second is the faulty description. The includes
    // refer to files written in the loop below: room.txt is correct, nested.txt holds an include
    // of its own, broken.txt has a circle without cy and r, and absent.txt is never written. The
    // case that draws a/wall.png itself collides with wall.png of room.txt included into a.
    const struct {
        const char* what;
        const char* description;
    } cases[] = {
        {"a path out of the folder", "image ../escape.png 4 4\nfill paint=#ffffff\n"},
        {"an absolute path", "image /tmp/escape.png 4 4\nfill paint=#ffffff\n"},
        {"a layer before any image", "fill paint=#ffffff\nimage a.png 4 4\n"},
        {"a missing key", "image a.png 4 4\ncircle cx=2 cy=2 paint=#ffffff\n"},
        {"an unknown key", "image a.png 4 4\ncircle cx=2 cy=2 r=1 size=3 paint=#ffffff\n"},
        {"a short colour", "image a.png 4 4\ncircle cx=2 cy=2 r=1 paint=#fff\n"},
        {"a layer that draws nothing", "image a.png 4 4\ncircle cx=2 cy=2 r=1\n"},
        {"an unclosed quote", "image a.png 40 20\ntext x=1 y=10 size=8 text=\"open paint=#ffffff\n"},
        {"the same file twice", "image a.png 4 4\nfill paint=#ffffff\nimage a.png 4 4\nfill paint=#000000\n"},
        {"a polygon corner without its y", "image a.png 4 4\npolygon x0=0 y0=0 x1=4 y1=0 x2=4 y2=4 x3=0 paint=#ffffff\n"},
        {"a polygon corner after a gap", "image a.png 4 4\npolygon x0=0 y0=0 x1=4 y1=0 x2=4 y2=4 x4=0 y4=4 paint=#ffffff\n"},
        {"an include out of the folder", "include ../room.txt in a\n"},
        {"an absolute include", "include /etc/passwd in a\n"},
        {"an include into a folder out of the output", "include room.txt in ../a\n"},
        {"a missing include", "include absent.txt in a\n"},
        {"an include without its folder", "include room.txt\n"},
        {"a layer right after an include", "include room.txt in a\nfill paint=#ffffff\n"},
        {"an include inside an included file", "include nested.txt in a\n"},
        {"an image an include also draws", "image a/wall.png 4 4\nfill paint=#ffffff\ninclude room.txt in a\n"},
        {"a mistake in an included file", "include broken.txt in a\n"},
    };
    for (const auto& c : cases) {
        // A new folder for each case keeps the leftovers of one from deciding the checks of the
        // next.
        KavellTest::TempFolder temp;
        temp.Write("room.txt", "image wall.png 4 4\nfill paint=#204060\n");
        temp.Write("nested.txt", "include room.txt in b\n");
        temp.Write("broken.txt", "image wall.png 4 4\ncircle cx=2 paint=#ffffff\n");
        temp.Write("images.txt", c.description);
        // Exactly 1 is expected, which tells a refusal from the -1 of a program that did not run.
        EXPECT_EQ(RunGenerator(temp.Path() / "out", temp.Slash() + "images.txt"), 1) << c.what;
        // The folder must be absent even when the mistake comes late, as with the same file named
        // twice, so the whole description has to be checked before the first write.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "out")) << c.what;
        EXPECT_FALSE(std::filesystem::exists("/tmp/escape.png")) << c.what;
        // Relative to the output folder "out", "../escape.png" would land here, and the include
        // into "../a" would make the folder checked below.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "escape.png")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "a")) << c.what;
    }
}

// A description included into two folders draws the same pictures into both, under its own
// names; the layers of the including description stay its own.
TEST(SampleGenerator, AnIncludedDescriptionIsDrawnIntoEachFolderThatIncludesIt)
{
    KavellTest::TempFolder temp;
    temp.Write("parts/room.txt", "image wall.png 8 4\nfill paint=#204060\nimage sub/door.png 4 4\n"
                                 "circle cx=2 cy=2 r=2 paint=#f0a000\n");
    temp.Write("images.txt", "include parts/room.txt in first\nimage first/own.png 4 4\nfill paint=#ffffff\n"
                             "include parts/room.txt in second/images\n");
    ASSERT_EQ(RunGenerator(temp.Path() / "out", temp.Slash() + "images.txt"), 0);
    const std::map<std::string, std::string> drawn = FilesUnder(temp.Path() / "out");
    std::vector<std::string> names;
    for (const auto& [file, bytes] : drawn) {
        names.push_back(file);
    }
    // The expected names stand in the sorted order of the map, not in the order in which they are
    // drawn.
    EXPECT_EQ(names, (std::vector<std::string>{"first/own.png", "first/sub/door.png", "first/wall.png",
                                               "second/images/sub/door.png", "second/images/wall.png"}));
    // The comparison above lets the test go on after a failure, and at throws for a name that is
    // absent, so the count is checked first.
    if (names.size() == 5) {
        EXPECT_TRUE(drawn.at("first/wall.png") == drawn.at("second/images/wall.png"));
        EXPECT_TRUE(drawn.at("first/sub/door.png") == drawn.at("second/images/sub/door.png"));
        // A picture of the including description must differ from the included one, which shows
        // that the layers were not mixed up.
        EXPECT_FALSE(drawn.at("first/wall.png") == drawn.at("first/own.png"));
    }
}
