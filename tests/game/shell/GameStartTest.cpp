#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <vector>

#include "engine/runtime/EngineManager.h"
#include "engine/core/FileManager.h"
#include "engine/core/ProfileMgr.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/scenes/Board.h"
#include "game/shell/Game.h"
#include "game/shell/MapScreen.h"
#include "game/shell/SceneInfo.h"
#include "tests/support/GameDriver.h"
#include "tests/support/StoreView.h"
#include "tests/support/TempFolder.h"

extern char** environ;

using KavellEngine::String;
using KavellTest::GameDriver;
using KavellTest::StoreView;
using Petalwick::Game;
using Petalwick::MapScreen;

namespace {

// The states the game passed through, each once in the order it entered them.
class StateTrail {
public:
    explicit StateTrail(GameDriver& game) : m_Game(game) { Note(); }
    // Notes the state; true when it is the one waited for.
    bool Reached(int state)
    {
        Note();
        return m_Game.GameState() == state;
    }
    void Note()
    {
        const int state = m_Game.GameState();
        if (states.empty() || states.back() != state) {
            states.push_back(state);
        }
    }
    std::vector<int> states;

private:
    GameDriver& m_Game;
};

} // namespace

// The player's first start: the intro (skipped with a click), its fade, the first-profile page
// (cancel disabled; relaxed mode chosen there), a name and OK, and the map at level 1 with the
// opening letter; the profile is on disk at once and again when the window closes, and the next
// start opens the map straight away.
TEST(GameStartTest, AFirstStartMakesTheFirstProfileAndTheNextStartOpensTheMap)
{
    KavellTest::TempFolder user;
    {
        GameDriver game(user.Path());
        ASSERT_TRUE(game.Start());
        StateTrail trail(game);
        ASSERT_TRUE(game.StepUntil([&] { return trail.Reached(Game::kIntro); }, 10));
        game.Step(10);
        game.Click(512, 384);
        ASSERT_TRUE(game.StepUntil([&] { return trail.Reached(Game::kProfileChoice); }, 100));
        ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_ProfileDialog"); }, 400));
        EXPECT_EQ(trail.states, (std::vector<int>{Game::kStart, Game::kIntro, Game::kIntroFadeOut, Game::kProfileChoice}));
        EXPECT_FALSE(StoreView(game.ReadStore().get()).Exists());

        const auto* cancel = dynamic_cast<KavellEngine::Component*>(game.Find("_dialogs.Menu_ProfileDialog.cancelButton"));
        ASSERT_NE(cancel, nullptr);
        EXPECT_FALSE(cancel->GetEnabled());
        ASSERT_TRUE(game.ClickOpaque("_dialogs.Menu_ProfileDialog._UI_Relaxed"));
        game.Type("Rosalind");
        ASSERT_TRUE(game.ClickCentre("_dialogs.Menu_ProfileDialog.okButton"));
        EXPECT_EQ(game.GameState(), Game::kMap);
        {
            const auto store = game.ReadStore();
            const StoreView view(store.get());
            EXPECT_EQ(view.CurrentProfile(), "Rosalind");
            EXPECT_EQ(view.RecordMember("Rosalind", "m_CurrentLevelNumber"), "1");
            EXPECT_EQ(view.RecordMember("Rosalind", "m_Relaxed"), "1");
        }
        ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns() && game.IsScreenOpen("_dialogs.letter_dosier"); }, 100));
        ASSERT_TRUE(game.ClickCentre("_dialogs.letter_dosier.dosier_letter_OK_bttn"));
        ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.letter_dosier"); }, 60));
        game.Close();
        EXPECT_FALSE(game.IsRunning());
        const auto store = game.ReadStore();
        EXPECT_EQ(StoreView(store.get()).RecordMember("Rosalind", "m_WasDosier"), "1");
    }
    GameDriver again(user.Path());
    ASSERT_TRUE(again.Start());
    StateTrail trail(again);
    ASSERT_TRUE(again.StepUntil([&] { trail.Note(); return again.MapRuns(); }, 60));
    EXPECT_EQ(trail.states.front(), Game::kStart);
    EXPECT_EQ(trail.states.back(), Game::kMap);
    EXPECT_EQ(std::count(trail.states.begin(), trail.states.end(), Game::kIntro), 0);
    again.Step(30);
    EXPECT_EQ(again.Find("_dialogs.letter_dosier"), nullptr);
    EXPECT_EQ(again.Find("_dialogs.Menu_ProfileDialog"), nullptr);
}

// A start with a current profile goes to the map; the HUD's "Players" opens the list of
// profiles, and a new profile made there plays the intro for it before the map comes back.
TEST(GameStartTest, AStoredProfileStartsOnTheMapAndANewPlayerSeesTheIntroFirst)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann"}}, "Ann");
    ASSERT_TRUE(game.Start());
    StateTrail trail(game);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 60));
    EXPECT_EQ(std::count(trail.states.begin(), trail.states.end(), Game::kIntro), 0);

    ASSERT_TRUE(game.ClickCentre("_dialogs.MapScreen.hud.newPlayer"));
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_ProfileDialog"); }, 60));
    EXPECT_EQ(game.FindMovie("_dialogs.Menu_ProfileDialog")->GetFrame(), 0u);
    ASSERT_TRUE(game.ClickCentre("_dialogs.Menu_ProfileDialog.radio2"));
    game.Type("Bramble");
    trail.states = {game.GameState()};
    ASSERT_TRUE(game.ClickCentre("_dialogs.Menu_ProfileDialog.okButton"));
    ASSERT_TRUE(game.StepUntil([&] { return trail.Reached(Game::kIntro); }, 10));
    game.Click(512, 384);
    ASSERT_TRUE(game.StepUntil([&] { trail.Note(); return game.MapRuns(); }, 200));
    EXPECT_EQ(trail.states, (std::vector<int>{Game::kMap, Game::kIntro, Game::kIntroFadeOut, Game::kProfileChoice, Game::kMap}));
    const auto store = game.ReadStore();
    const StoreView view(store.get());
    EXPECT_EQ(view.ProfileNames(), (std::vector<std::string>{"Ann", "Bramble"}));
    EXPECT_EQ(view.CurrentProfile(), "Bramble");
}

// A first level whose lobby scene is the storeroom, a puzzle scene: the new player's Play still
// leads to the map with the opening letter, and the lobby's view enters the storeroom.
TEST(GameStartTest, ANewPlayersFirstLevelMayBeginInAPuzzleScene)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path(), {},
                    {{"input/levels.xml", std::string(KAVELL_TEST_FIXTURES) + "/game/storeroom_first_levels.xml"}});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.StepUntil([&] { return game.GameState() == Game::kIntro; }, 10));
    game.Step(10);
    game.Click(512, 384);
    ASSERT_TRUE(game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Menu_ProfileDialog"); }, 500));
    game.Type("Rosalind");
    ASSERT_TRUE(game.ClickCentre("_dialogs.Menu_ProfileDialog.okButton"));
    EXPECT_EQ(game.GameState(), Game::kMap);
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns() && game.IsScreenOpen("_dialogs.letter_dosier"); }, 100));
    ASSERT_TRUE(game.ClickCentre("_dialogs.letter_dosier.dosier_letter_OK_bttn"));
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.letter_dosier"); }, 60));
    ASSERT_TRUE(game.EnterScene("lobby"));
    EXPECT_EQ(game.GetBoard()->GetScene()->m_Name, u"lobby_storeroom_1");
}

// Without one of the game's packages the start stops there and says which; the engine shuts
// down and the program exits with 1.
TEST(GameStartTest, AStartWithoutAPackageFailsNamingIt)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path(), {"Hexiom"});
    testing::internal::CaptureStderr();
    EXPECT_FALSE(game.Start());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(game.GetStartFailure().find("\"Hexiom\""), std::string::npos) << game.GetStartFailure();
    EXPECT_NE(said.find("did not start: the package \"Hexiom\" did not load"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(game.GameInstance().GetGame(), nullptr);
    EXPECT_EQ(KavellEngine::EngineManager::Get()->IsInitialised(), false);
}

TEST(GameStartTest, TheProgramExitsWithOneWhenAPackageIsMissing)
{
    KavellTest::TempFolder user;
    // The program reads the data of its own folder: the program beside all of the sample but
    // one package.
    const std::filesystem::path folder = user.Path() / "game";
    std::filesystem::create_directories(folder);
    for (const auto& entry : std::filesystem::directory_iterator(KAVELL_SAMPLE_DATA)) {
        if (entry.path().filename() != "Hexiom") {
            std::filesystem::create_symlink(entry.path(), folder / entry.path().filename());
        }
    }
    std::error_code linkFailed;
    std::filesystem::create_hard_link(KAVELL_PROGRAM, folder / "petalwick", linkFailed);
    if (linkFailed) {
        std::filesystem::copy_file(KAVELL_PROGRAM, folder / "petalwick");
    }
    // Its own user folder, and no display: SDL's invisible window stands in, as asked for here.
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        if (text.rfind("HOME=", 0) != 0 && text.rfind("XDG_", 0) != 0 && text.rfind("DISPLAY=", 0) != 0 &&
            text.rfind("SDL_", 0) != 0) {
            environment.push_back(text);
        }
    }
    environment.push_back("HOME=" + user.Path().string());
    environment.push_back("SDL_VIDEODRIVER=offscreen");
    environment.push_back("ALSOFT_DRIVERS=null");
    // The system's own drivers, opened and never closed by the program, are no leak of it.
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    const std::string program = (folder / "petalwick").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const std::string said = (user.Path() / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string line = user.ReadBack("stderr.txt");
    if (line.find("it is running already") != std::string::npos) {
        GTEST_SKIP() << "the game runs for this user already, so this copy cannot start: " << line;
    }
    EXPECT_NE(line.find("Petalwick - Glimmerton did not start: the package \"Hexiom\" did not load"), std::string::npos)
        << line;
}

// A scene package is loaded once by its exact name; another letter case is another package, and
// one that does not load is not remembered as loaded, so that it is tried again.
TEST(GameStartTest, ALibraryIsLoadedOnceByItsExactName)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann"}}, "Ann");
    ASSERT_TRUE(game.Start());
    Game* running = game.GetGame();
    const KavellEngine::DefinitionLibrary& library = *KavellEngine::UserInterface::Get()->GetDefinitionLibrary();
    auto count = [&library] {
        const auto found = library.GetDefinitions().find(String(u"letter_welcome"));
        return found == library.GetDefinitions().end() ? size_t(0) : found->second.size();
    };
    ASSERT_EQ(count(), 1u);
    EXPECT_TRUE(running->LoadLibraryOnce(String(u"letters")));
    EXPECT_TRUE(running->LoadLibraryOnce(String(u"letters")));
    EXPECT_EQ(count(), 2u);
    EXPECT_TRUE(running->LoadLibraryOnce(String(u"Letters")));
    EXPECT_EQ(count(), 3u);
    EXPECT_FALSE(running->LoadLibraryOnce(String(u"no_such_scene")));
    EXPECT_FALSE(running->IsLibraryLoaded(String(u"no_such_scene")));
    EXPECT_FALSE(running->LoadLibraryOnce(String(u"no_such_scene")));
    EXPECT_FALSE(running->IsLibraryLoaded(String(u"LETTERS")));
}

// The game object goes in the game's shutdown, while the engine still stands.
TEST(GameStartTest, TheGameGoesWithTheShutdownAndClosingWithoutAGameWritesNothing)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(game.Start());
    ASSERT_NE(game.GameInstance().GetGame(), nullptr);
    game.Close();
    EXPECT_FALSE(game.IsRunning());
    EXPECT_EQ(game.GameInstance().GetGame(), nullptr);
    EXPECT_EQ(Game::Get(), nullptr);
    // No profile was made: the close wrote no store.
    EXPECT_FALSE(std::filesystem::exists(game.StorePath()));
    Petalwick::KavellGameInstance idle;
    EXPECT_TRUE(idle.OnCloseRequest());
}

// After the first video the case file waits for a click, which plays the second video; a click
// during that one skips to the fade. While the opening letter is open clicks do nothing.
TEST(GameStartTest, TheCaseFileWaitsForAClickAndTheSecondVideoCanBeSkipped)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.StepUntil([&] { return game.GameState() == Game::kIntro; }, 10));
    const auto* folder = game.Find("FolderAnim");
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return folder->GetOpacity() >= 1.0f; }, 400));
    game.Step(30);
    EXPECT_EQ(game.GameState(), Game::kIntro) << "the case file waits";
    EXPECT_NE(game.GetMap(), nullptr);
    EXPECT_FALSE(game.GetMap()->GetVisible());

    KavellEngine::_ScreenMgr::Get()->GetScreenInstance(String(u"letter_dosier"));
    game.Step(2);
    game.Click(512, 384);
    game.Step(30);
    EXPECT_FLOAT_EQ(folder->GetOpacity(), 1.0f) << "no click reaches the intro under the letter";
    KavellEngine::_ScreenMgr::Get()->HideScreen(String(u"letter_dosier"), 0);
    ASSERT_TRUE(game.StepUntil([&] { return !game.Find("_dialogs.letter_dosier"); }, 60));

    game.Click(512, 384);
    game.Step(10);
    EXPECT_LT(folder->GetOpacity(), 1.0f) << "the second video shows through the case file";
    EXPECT_EQ(game.GameState(), Game::kIntro);
    game.Click(512, 384);
    EXPECT_EQ(game.GameState(), Game::kIntroFadeOut);
    EXPECT_EQ(game.Find("FolderAnim"), nullptr);
}

// Without its first video the intro goes straight to the case file instead of waiting.
TEST(GameStartTest, AnIntroWithoutItsVideoGoesOnToTheCaseFile)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path(), {"part_1_q3.ogv"});
    ASSERT_TRUE(game.Start());
    ASSERT_TRUE(game.StepUntil([&] { return game.GameState() == Game::kIntro; }, 10));
    game.Step(40);
    const auto* folder = game.Find("FolderAnim");
    ASSERT_NE(folder, nullptr);
    EXPECT_FLOAT_EQ(folder->GetOpacity(), 1.0f);
    EXPECT_NE(game.GetMap(), nullptr) << "the map is made while the case file covers the screen";
}

// A profile's full-screen choice switches the display at the start and is saved as it is.
TEST(GameStartTest, AProfilesFullScreenChoiceSwitchesTheDisplayAndIsSaved)
{
    KavellTest::TempFolder user;
    GameDriver game(user.Path());
    game.SeedStore({{.name = "Ann", .prefersFullscreen = true}, {.name = "Bea"}}, "Ann");
    ASSERT_TRUE(game.Start());
    EXPECT_TRUE(game.Window()->fullscreen);
    EXPECT_TRUE(game.Engine().IsFullscreen());
    ASSERT_TRUE(game.StepUntil([&] { return game.MapRuns(); }, 60));
    game.GetGame()->GetProfileMgr()->SelectProfile(String(u"Bea"));
    EXPECT_FALSE(game.Window()->fullscreen);
    game.Close();
    const auto store = game.ReadStore();
    const StoreView view(store.get());
    EXPECT_EQ(view.ProfileMember("Ann", "m_PrefersFullscreen"), "1");
    EXPECT_EQ(view.ProfileMember("Bea", "m_PrefersFullscreen"), "0");
}
