/*
 * Checks the end-of-scene label movies that a generator program builds from a plain text
 * description, and how the running game uses them. Three tests run the generator into a temporary
 * folder: they compare its file with the one in the built data, load its XML through the engine's
 * library loader to read the timeline, or expect it to refuse bad input. The last test needs no
 * generator run: it starts the game, gathers the label names the scenes ask for, wins one scene to
 * open the message, and measures the text on each frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/SceneCompleteMessage.h"
#include "game/shell/Location.h"
#include "game/shell/Locations.h"
#include "game/shell/MapScreen.h"
#include "game/shell/SceneInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;

namespace {

// Relative on purpose: the same path is joined to the temporary output folder and to the built
// data folder, so both sides of the comparison name the same file.
constexpr const char* kLabelsFile = "ispypanel/library/scene_labels.xml";
constexpr const char* kMessage = "_dialogs.scene_complete_message";

int RunLabelGenerator(const std::string& description, const std::filesystem::path& output)
{
    return KavellTest::RunProgram(KAVELL_SAMPLELABELS, {description, output.string()});
}

// Reads in binary mode, so line ends stay as they are and a comparison is byte for byte. A file
// that cannot be opened reads as an empty string instead of failing.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SampleLabels, TheGeneratorWritesWhatTheBuildHolds)
{
    KavellTest::TempFolder temp;
    ASSERT_EQ(RunLabelGenerator(std::string(KAVELL_SAMPLE_SOURCE) + "/labels.txt", temp.Path()), 0);
    const std::string written = ReadText(temp.Path() / kLabelsFile);
    // Two missing files would both read as empty and compare equal, so an empty result is ruled
    // out first.
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(written, ReadText(std::filesystem::path(KAVELL_SAMPLE_DATA) / kLabelsFile));
}

// Each scene of the list is a labelled frame that stops and shows its text, in the order of the
// lines; characters XML gives a meaning come back as they were written.
TEST(SampleLabels, EachSceneIsAFrameOfItsOwnThatShowsItsText)
{
    KavellTest::TempFolder temp;
    // The first scene's text holds all five characters that XML escapes, with extra spaces before
    // it and after it that must be dropped. The comment line and the blank line must not take up a
    // frame.
    temp.Write("labels.txt", "# a comment\n"
                             "movie lib/end.xml end_label\n"
                             "scene first   Tom & Jerry's \"<best>\" day!   \n"
                             "\n"
                             "scene second_2 Done.\n"
                             "scene third Three words here\n");
    ASSERT_EQ(RunLabelGenerator(temp.Slash() + "labels.txt", temp.Path() / "out"), 0);
    KavellEngine::XmlNode root;
    ASSERT_TRUE(root.Parse(ReadText(temp.Path() / "out/lib/end.xml"), false));
    KavellEngine::DefinitionLibrary library;
    ASSERT_TRUE(KavellEngine::LoadLibraryFile(library, root));
    // The cast gives null both when the name is not found and when it belongs to another kind of
    // definition, so the one check below covers both.
    const auto* movie =
        dynamic_cast<const KavellEngine::Definition_Movie*>(KavellEngine::FindDefinition(String(u"end_label"), -1, library));
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->GetLength(), 3u);
    // Frames count from 0 and only scene lines advance them, so three scene lines give frames 0, 1
    // and 2 in spite of the blank line between the first two.
    const std::map<uint32_t, String> labels = {{0, String(u"first")}, {1, String(u"second_2")}, {2, String(u"third")}};
    EXPECT_EQ(movie->GetLabels(), labels);
    const char16_t* texts[] = {u"Tom & Jerry's \"<best>\" day!", u"Done.", u"Three words here"};
    // Stops the test on a wrong count, because the loop below indexes three entries.
    ASSERT_EQ(movie->GetEntries().size(), 3u);
    for (uint32_t i = 0; i < 3; ++i) {
        const KavellEngine::TimelineEntry& entry = movie->GetEntries()[i];
        EXPECT_EQ(entry.kind, KavellEngine::TimelineEntry::kText) << i;
        EXPECT_EQ(entry.instanceName, labels.at(i)) << i;
        EXPECT_EQ(entry.definitionOrText, String(texts[i])) << i;
        // A text lives for exactly one frame: the second is created on frame 1 and gone on frame
        // 2, so no two texts show together.
        EXPECT_EQ(entry.createFrame, i);
        EXPECT_EQ(entry.deathFrame, i + 1);
    }
}

// Several cases put the mistake after lines that are correct by themselves, so a generator that
// wrote while it was still reading would leave a file behind. The whole description has to be
// checked before the first write.
TEST(SampleLabels, TheGeneratorRefusesAMistakenDescriptionAndWritesNothing)
{
    const struct {
        const char* what;
        std::string description;
    } cases[] = {
        {"a path out of the folder", "movie ../escape.xml m\nscene a A.\n"},
        {"an absolute path", "movie /tmp/escape.xml m\nscene a A.\n"},
        {"a scene before any movie", "scene a A.\nmovie a.xml m\n"},
        {"a scene without a text", "movie a.xml m\nscene a\n"},
        {"a scene named twice", "movie a.xml m\nscene a A.\nscene a B.\n"},
        {"a scene name that is no instance name", "movie a.xml m\nscene a.b A.\n"},
        {"a movie without scenes", "movie a.xml m\n"},
        {"a movie without a name", "movie a.xml\nscene a A.\n"},
        {"one file written twice", "movie a.xml m\nscene a A.\nmovie a.xml n\nscene b B.\n"},
        {"an unknown line", "movie a.xml m\nscene a A.\nlabel b B.\n"},
    };
    for (const auto& c : cases) {
        KavellTest::TempFolder temp;
        temp.Write("labels.txt", c.description);
        EXPECT_EQ(RunLabelGenerator(temp.Slash() + "labels.txt", temp.Path() / "out"), 1) << c.what;
        // The output folder is not made beforehand, so its absence afterwards shows that not even
        // an empty folder was created.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "out")) << c.what;
        // Joining an absolute path to a folder with std::filesystem gives the absolute path alone,
        // so a file written that way would land here and not under the output folder.
        EXPECT_FALSE(std::filesystem::exists("/tmp/escape.xml")) << c.what;
        // From the output folder "out", "../escape.xml" leads to the temporary folder itself.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "escape.xml")) << c.what;
    }
}

// Every scene of the sample that ends with the message shows a label of its own, and every
// label's text stands on one line in its box on the card: a longer one wraps, and its second line
// falls below the box and out of sight.
TEST(SampleLabels, EverySceneEndsWithALabelOfItsOwnThatFitsTheCard)
{
    KavellTest::TempFolder user;
    KavellTest::GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .tutorialBalloons = false}}, "Ann");
    ASSERT_TRUE(game.StartOnMap());
    // A set, so a label name that several scenes share is looked up once.
    std::set<String> scenes;
    for (const auto& location : game.GetMap()->GetLocations().m_Locations) {
        for (const auto& scene : location->m_Scenes) {
            // A scene may carry an escape scene with a message of its own. Either pointer is
            // tested before use, since a scene without one gives null.
            for (const Petalwick::SceneInfo* info : {scene.get(), scene->GetEscape()}) {
                if (info && info->m_CompleteMessageType == 1) {
                    // The name comes from the game's own function, so the test keeps in step with
                    // how the game picks a label.
                    scenes.insert(Petalwick::CompleteMessageLabel(info->m_Name, 0));
                }
            }
        }
    }
    // With no names collected, the loop over them below would pass without checking anything.
    ASSERT_FALSE(scenes.empty());
    ASSERT_TRUE(game.EnterScene("lobby"));
    game.Console("board.winscene");
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen(kMessage); }, 60));
    KavellEngine::Instance_Movie* label = game.FindMovie(std::string(kMessage) + ".label");
    ASSERT_NE(label, nullptr);
    for (const String& scene : scenes) {
        // Frame 0 is a valid answer, so only a negative result counts as not found. The loop goes
        // on after a failure and reports every scene that lacks a label.
        EXPECT_GE(label->FindFrameFromLabel(scene), 0) << scene.ToUtf8() << " has no end-of-scene label";
    }
    // Goes through the frames of the movie and not the collected names, so a label that no scene
    // asks for is measured too.
    const uint32_t frames = label->FindDefinition()->GetLength();
    for (uint32_t frame = 0; frame < frames; ++frame) {
        // The frame must be set before the lookup: each text exists only on its own frame and
        // cannot be found from another.
        label->SetFrame(frame);
        const String name = label->GetLabelOnFrame(frame);
        // The text's instance bears the same name as the frame's label, so the label serves as the
        // path to it. A dot would split that path in two, as in "lines.lines5", which is why the
        // generator must refuse a scene name such as "a.b".
        const auto* text = dynamic_cast<const KavellEngine::Instance_Text*>(
            label->FindChildByPath(name).GetAs<KavellEngine::Instance_Base>());
        ASSERT_NE(text, nullptr) << name.ToUtf8();
        uint32_t width = 0;
        uint32_t height = 0;
        text->GetTextSize(width, height);
        // A text without width would pass the height check, so an empty label is caught here.
        EXPECT_GT(width, 0u) << name.ToUtf8();
        EXPECT_LE(height, text->GetBoxHeight()) << name.ToUtf8() << ": \"" << text->GetTextString().ToUtf8() << "\" takes more than one line";
    }
}
