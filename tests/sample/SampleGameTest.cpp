/*
 * Starts the game on its map with a seeded player and holds the data it loaded against what the
 * code and the package descriptions name. The fixture can also load the packages of the scenes at
 * once, after which the tests walk the definition library for images, balloons and boards. The
 * drawn images are found by parsing the generator's descriptions along with their includes. A last
 * test needs no game: it runs the video generator as a separate program and compares its output
 * byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/effects/EffectLibrary.h"
#include "engine/render/Audio.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/ImageDecoder.h"
#include "engine/render/TheoraVideo.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Definition_Image.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/Nuggets.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/Game.h"
#include "game/shell/Location.h"
#include "game/shell/Locations.h"
#include "game/shell/MapScreen.h"
#include "game/shell/MusicMgr.h"
#include "game/shell/TutorialBalloon.h"
#include "tests/support/GameDriver.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;

namespace {

// Reads in binary; a file that cannot be opened gives an empty string, which callers must tell
// apart from a real match.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The files a description draws, with those of the descriptions it includes under the folder
// each include names.
void AddDrawnImages(const std::filesystem::path& description, const std::string& prefix, std::set<std::string>& files)
{
    // Only image and include lines matter here. A layer line such as "fill paint=#ffffff" also has
    // two words but matches neither keyword and falls through.
    std::istringstream in(ReadAll(description));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        std::string file;
        std::string into;
        std::string folder;
        if (!(words >> keyword >> file)) {
            continue;
        }
        if (keyword == "image") {
            files.insert(prefix + file);
        } else if (keyword == "include" && words >> into >> folder) {
            // The included file is found beside the including one, while its pictures are named
            // under the folder of the include. With an empty prefix, "include room.txt in a" turns
            // the image wall.png into a/wall.png, and deeper includes lengthen the prefix further.
            AddDrawnImages(description.parent_path() / file, prefix + folder + "/", files);
        }
    }
}

// The files the image descriptions of the game's packages draw, relative to the data folder.
std::set<std::string> DrawnPackageImages()
{
    std::set<std::string> files;
    // Not recursive: a description in a subfolder of art counts only when another one includes it.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(KAVELL_SAMPLE_SOURCE) + "/art")) {
        if (entry.is_regular_file()) {
            AddDrawnImages(entry.path(), std::string(), files);
        }
    }
    return files;
}

int RunGenerator(const std::string& program, const std::string& description, const std::filesystem::path& output)
{
    return KavellTest::RunProgram(program, {description, output.string()});
}

class SampleGameTest : public ::testing::Test {
protected:
    // The tests reach the library, the audio, the effects and the XML cache through their static
    // Get functions, so the game has to be running before a test body starts. The assertion stops
    // the test when it is not.
    void SetUp() override
    {
        game.SeedStore({{.name = "Ann"}}, "Ann");
        ASSERT_TRUE(game.StartOnMap());
    }

    // The scene packages load when one of their scenes is first entered; here every one the
    // sample has loads at once. The names of those it does not have yet are returned.
    std::vector<std::string> LoadScenePackages()
    {
        std::vector<std::string> missing;
        // Called for each scene of each location and for its escape scene where there is one. A
        // missing package is listed once for each failed call, so a name can occur more than once
        // in the result.
        const auto load = [&](const Petalwick::SceneInfo& scene) {
            if (!game.GetGame()->LoadLibraryOnce(scene.m_Package)) {
                missing.push_back(scene.m_Package.ToUtf8());
            }
            // A shop scene brings the shop's own package.
            if (scene.m_Type == 2 && !game.GetGame()->LoadLibraryOnce(String(u"Buildanitem_BaI"))) {
                missing.push_back("Buildanitem_BaI");
            }
        };
        for (const auto& location : game.GetMap()->GetLocations().m_Locations) {
            for (const auto& scene : location->m_Scenes) {
                load(*scene);
                // The escape scene is not among the location's scenes but hangs on one of them, so
                // it has to be loaded separately; null means there is none.
                if (const Petalwick::SceneInfo* escape = scene->GetEscape()) {
                    load(*escape);
                }
            }
        }
        return missing;
    }

    // Must stay declared before game, whose initializer takes its path; being destroyed after
    // game, the folder also outlasts everything the game does in it.
    KavellTest::TempFolder user;
    GameDriver game{user.Path()};
};

} // namespace

// Every image a definition of the game's packages shows is drawn by the generator and decodes,
// and every picture drawn for a package is used; the window icon and the two pictures the game
// makes definitions of itself lie in the data folder.
TEST_F(SampleGameTest, EveryImageOfThePackagesIsDrawnAndUsed)
{
    // The list of missing packages is not looked at here; the test of the scene boards reports it.
    // The images of the packages that did load are checked all the same.
    LoadScenePackages();
    const std::set<std::string> drawn = DrawnPackageImages();
    std::set<std::string> used;
    const KavellEngine::DefinitionLibrary& library = *KavellEngine::UserInterface::Get()->GetDefinitionLibrary();
    for (const auto& [name, definitions] : library.GetDefinitions()) {
        const auto* image = dynamic_cast<const KavellEngine::Definition_Image*>(definitions.back().get());
        if (!image) {
            continue;
        }
        SCOPED_TRACE(name.ToUtf8());
        KavellEngine::DecodedImage decoded;
        EXPECT_TRUE(KavellEngine::DecodeImageFile(image->GetSrc(), decoded)) << image->GetSrc().ToUtf8();
        std::string src = image->GetSrc().ToUtf8();
        // The file as the package that holds it names it, or beside the packages.
        for (const std::string& file : drawn) {
            // Two forms count as a match. Either the part of src after its last backslash is the
            // drawn name, where a src without a backslash is taken whole because npos + 1 is 0. Or
            // the drawn name ends with src right after a slash: "images/door.png" has 15
            // characters and matches "lobby/images/door.png" of 21, with the slash at index 5.
            // Demanding the slash keeps "door.png" from matching "big_door.png".
            if (file == src.substr(src.rfind('\\') + 1) ||
                (file.size() > src.size() && file.compare(file.size() - src.size(), src.size(), src) == 0 &&
                 file[file.size() - src.size() - 1] == '/')) {
                // There is no break, since src does not say which package it belongs to: all drawn
                // files that end in it count as used.
                used.insert(file);
            }
        }
    }
    for (const std::string& file : drawn) {
        // Pictures under input/ are left out of this check, because they need not be shown by a
        // definition.
        if (file.rfind("input/", 0) != 0) {
            EXPECT_EQ(used.count(file), 1u) << file << " is drawn but no definition shows it";
        }
    }
    EXPECT_TRUE(std::filesystem::exists(std::string(KAVELL_SAMPLE_DATA) + "/input/icons/101.png"));
}

// What the game's code asks the data for by name is there: screens and movies, sounds and the
// map's effects.
TEST_F(SampleGameTest, EveryNameTheGameLooksUpExists)
{
    // The scene packages are not loaded here, so these names must be present as soon as the game
    // has reached the map.
    const KavellEngine::DefinitionLibrary& library = *KavellEngine::UserInterface::Get()->GetDefinitionLibrary();
    for (const char16_t* name :
         {u"BlackBack", u"BlankBack", u"loading_anim1", u"paused_anim1", u"UIMarker", u"FolderAnim", u"SplashScreen",
          u"Background_color", u"MapScreen", u"Hud", u"Menu_ProfileDialog", u"Menu_ConfirmDeleteDialog",
          u"MainMenuDialog", u"letter_dosier", u"letter_welcome", u"Map_LobbyIntroduceBalloon", u"Game_YouWonDialog",
          u"Logo_on_map", u"Line_animation", u"Line_2_animation", u"Glow_animation", u"Dots_animation",
          u"Sign_Casino_animation", u"Advertising_animation", u"ISpyPanel", u"dice_hint_anim", u"coupon_fly",
          u"Game_OutOfOrderBalloon", u"Game_EnterOrderedLevelBalloon", u"Game_EnterJumbledLevelBalloon",
          u"Game_UseHintBalloon", u"Game_AboutLuckyDicesBalloon", u"Game_AboutCouponsBalloon", u"Game_AboutPointsBalloon",
          u"Game_AboutHintMessagesBalloon", u"Game_DoNothingInPuzzlesBalloon", u"Game_HintEarnedBalloon",
          u"Game_YouLoseDialog", u"Game_YouLoseCrisisDialog", u"Menu_ConfirmQuitDialog", u"OptionsDialog", u"HelpDialog",
          u"CreditsDialog", u"Menu_HighScoresDialog", u"Casino_ExitFromMinigameDialog"}) {
        EXPECT_NE(KavellEngine::FindDefinition(String(name), -1, library), nullptr) << String(name).ToUtf8();
    }
    const KavellEngine::Audio* audio = KavellEngine::Audio::Get();
    std::vector<const char16_t*> sounds = {
        Petalwick::MusicMgr::kMainTheme, Petalwick::MusicMgr::kIntroMusic, u"wedding_march", u"ui_28_level_unlocks",
        u"ui_48_round_finished", u"ui_52_unlocked_location_on_mouse_click", u"ui_53_unlocked_location_on_mouse_over",
        u"ui_59_wedding_crisis_alert", u"enter_crisis", u"Find_item", u"ui_27_level_finished", u"ui_51_triggeritem_clicked",
        u"hex_sets_on_place", u"hex_on_click", u"one_hexion_finished", u"pipe_piece_on_rotate", u"pipe_piece_on_click",
        u"alarm_disabled", u"tangram_shapes_on_click", u"tangram_shape_sets_on_place", u"player_clicks_on_paper_strip",
        u"strip_sets_on_place", u"square_comp_screen_on_click", u"computer_puzzle_solved", u"wrong_password",
        u"start_hint", u"finish_hint", u"ui_04_bluebird_found", u"ui_34_new_charge_added_to_hint_counter",
        u"ui_15_free_play_coupoun_found", u"ui_60_wrong_action_puzzles", u"random_click_penalty"};
    // The reception tracks come from the game's own list, so a track added there is checked
    // without a change here.
    sounds.insert(sounds.end(), Petalwick::MusicMgr::kReceptionTracks.begin(), Petalwick::MusicMgr::kReceptionTracks.end());
    for (const char16_t* sound : sounds) {
        EXPECT_TRUE(audio->HasSound(String(sound))) << String(sound).ToUtf8();
    }
    KavellEngine::EffectLibrary* effects = KavellEngine::EffectLibrary::Get();
    for (const char16_t* effect : {u"kvr3_hearts_map_1", u"kvr3_crisis_blow", u"kvr3_firework_end_1", u"found2", u"kvr3_hint",
                                   u"kvr3_hint_ui", u"kvr3_hearts_hint", u"kvr3_get_money_1", u"kvr3_lost_money_3",
                                   u"kvr3_hearts_end_lvl_1"}) {
        // The effect is actually loaded and not just looked up by name, so one that fails to load
        // is caught too.
        EXPECT_TRUE(effects->LoadEffect(String(effect))) << String(effect).ToUtf8();
    }
}

// Every balloon of the game's packages is a tutorial balloon with the cross that closes it.
TEST_F(SampleGameTest, EveryBalloonHasItsCross)
{
    // Balloons inside the scene packages count as well, so these are loaded before the library is
    // walked.
    LoadScenePackages();
    int balloons = 0;
    const KavellEngine::DefinitionLibrary& library = *KavellEngine::UserInterface::Get()->GetDefinitionLibrary();
    for (const auto& [name, definitions] : library.GetDefinitions()) {
        const auto* movie = dynamic_cast<const KavellEngine::Definition_Movie*>(definitions.back().get());
        // Balloons are recognized by the end of their name and by being movies; an image with such
        // a name is passed over.
        if (!movie || !name.View().ends_with(u"Balloon")) {
            continue;
        }
        SCOPED_TRACE(name.ToUtf8());
        ++balloons;
        const KavellEngine::RInstanceClass* made = nullptr;
        for (const auto& nugget : movie->GetNuggets()) {
            // Keeps the first class that a nugget supplies and asks no further. It stays null when
            // no nugget names one, which fails the check below.
            made = made ? made : nugget->GetMovieClass();
        }
        // Class pointers are compared for identity, so a class derived from the tutorial balloon
        // would not pass.
        EXPECT_EQ(made, KavellEngine::TutorialBalloon::StaticClass());
        const auto& entries = movie->GetEntries();
        EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                                [](const auto& entry) { return entry.instanceName == u"crossButton"; }));
    }
    // A lower bound keeps the test from passing because the loop found few balloons or none.
    EXPECT_GE(balloons, 19);
}

// Every scene's package loads, each with its board named after it and its item file.
TEST_F(SampleGameTest, TheSceneBoardsAndTheirItemFilesAreThere)
{
    // Compared with an empty list rather than tested for emptiness, so that a failure prints the
    // names of the missing packages.
    EXPECT_EQ(LoadScenePackages(), std::vector<std::string>());
    const KavellEngine::DefinitionLibrary& library = *KavellEngine::UserInterface::Get()->GetDefinitionLibrary();
    for (const char16_t* board : {u"lobby", u"bakery", u"lobby_escape", u"office", u"bakery_crisis", u"airport"}) {
        SCOPED_TRACE(String(board).ToUtf8());
        EXPECT_NE(KavellEngine::FindDefinition(String(board), -1, library), nullptr);
        // The item file follows from the name of the board: "lobby" leads to Levels\lobby.xml.
        EXPECT_NE(KavellEngine::XmlCache::Get()->Get(String(u"Levels\\") + String(board) + String(u".xml")), nullptr);
    }
    EXPECT_NE(KavellEngine::FindDefinition(String(u"lobby_phone_popup"), -1, library), nullptr);
}

// The intro's videos are as large as the image they play in, and play through.
TEST_F(SampleGameTest, TheIntroVideosPlayInTheirImage)
{
    for (const char16_t* file : {u"..\\part_1_q3.ogv", u"..\\part_2_q3.ogv"}) {
        SCOPED_TRACE(String(file).ToUtf8());
        KavellEngine::aTheoraVideo video{String(file), nullptr, false};
        // The size is read from the opened video, so a file that does not open ends the test here.
        ASSERT_TRUE(video.Open(false));
        EXPECT_EQ(video.Width(), 256);
        EXPECT_EQ(video.Height(), 192);
    }
}

TEST(SampleVideo, TheVideoGeneratorWritesTheSameBytesAndRefusesMistakes)
{
    KavellTest::TempFolder temp;
    const std::string description = std::string(KAVELL_SAMPLE_SOURCE) + "/videos.txt";
    ASSERT_EQ(RunGenerator(KAVELL_SAMPLEVIDEO, description, temp.Path() / "first"), 0);
    ASSERT_EQ(RunGenerator(KAVELL_SAMPLEVIDEO, description, temp.Path() / "second"), 0);
    for (const char* file : {"part_1_q3.ogv", "part_2_q3.ogv"}) {
        // Checked before the comparisons, since two absent files would read as equal empty
        // strings.
        EXPECT_FALSE(ReadAll(temp.Path() / "first" / file).empty()) << file;
        EXPECT_EQ(ReadAll(temp.Path() / "first" / file), ReadAll(temp.Path() / "second" / file)) << file;
        // The video in the data folder must be what the present description gives, so a changed
        // description without new data fails here.
        EXPECT_EQ(ReadAll(temp.Path() / "first" / file), ReadAll(std::filesystem::path(KAVELL_SAMPLE_DATA) / file)) << file;
    }
    // Among the mistakes are a video without a slide, a slide or a layer before any video, a slide
    // of 0, an unknown kind of layer and a width of 20.
    for (const char* bad : {"video ../escape.ogv 16 16 10\nslide 1\nfill paint=#000000\n", "video a.ogv 20 16 10\nslide 1\n",
                            "video a.ogv 16 16 10\n", "slide 2\n", "video a.ogv 16 16 10\nslide 0\n",
                            "video a.ogv 16 16 10\nslide 1\nsquare x=1\n", "fill paint=#000000\n"}) {
        SCOPED_TRACE(bad);
        temp.Write("bad.txt", bad);
        EXPECT_NE(RunGenerator(KAVELL_SAMPLEVIDEO, (temp.Path() / "bad.txt").string(), temp.Path() / "bad"), 0);
        // Only the video itself is looked for, so a refusal may leave the output folder behind.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "bad" / "a.ogv"));
    }
}
