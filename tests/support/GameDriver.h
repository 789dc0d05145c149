#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/EngineManager.h"
#include "engine/core/XmlNode.h"
#include "game/shell/KavellGameInstance.h"
#include "platform/system/TestSystem.h"
#include "platform/window/TestWindowSystem.h"

namespace KavellEngine {
class Instance_Base;
class Instance_Movie;
}

namespace Petalwick {
class Board;
class Game;
class Item;
class MapScreen;
}

namespace KavellTest {

// The real game (KavellGameInstance and the engine with its own subsystems) on the test window
// backend, over the sample data built with the tests, playing into a user folder of the test's
// own: the profile store is written and read on disk as a player's would be. The driver steps
// the fixed 1/60 s clock itself, one step and one frame a tick, and acts as the player: it
// moves and clicks the mouse on instances, types and presses keys, and closes the window.
class GameDriver {
public:
    // A frame as the window last showed it, 1024 x 768 pixels 0xRRGGBB.
    struct Frame {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
    };

    // A file or folder of the test's own, linked into the data folder at a path relative to it
    // ("input/levels.xml", "my_package"), in place of what the sample has there.
    struct DataEntry {
        std::string path;
        std::filesystem::path source;
    };

    // The user folder holds the saved games and the local data. The data folder is the built
    // sample unless given; `leaveOut` names entries of it (package folders, files, or paths
    // below them such as "effects/effects/found2.xml") that the game is to run without, and
    // `extra` adds or replaces entries.
    explicit GameDriver(const std::filesystem::path& userFolder, const std::vector<std::string>& leaveOut = {},
                        const std::vector<DataEntry>& extra = {});
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // The engine's start-up with the game; false when it failed (the program then exits with 1).
    bool Start();
    bool IsRunning() const { return m_Running; }
    // The game's last log line of a failed start, kept before the engine took its logger down.
    const std::string& GetStartFailure() const { return m_StartFailure; }

    // Fixed steps on the game clock, each followed by a frame.
    void Step(int steps = 1);
    // Steps until the condition holds, at most `limit` steps; false when it never did.
    bool StepUntil(const std::function<bool()>& condition, int limit);
    // Hands the window's waiting events to the engine, as the message pump does, without a step.
    void Pump();

    // The player's hand. Positions are in the logical screen, which the window shows 1:1.
    void MoveMouse(int x, int y);
    void Click(int x, int y, int button = 0);
    // Presses at one point, moves to the other with a step on the way (widgets follow a drag in
    // their steps) and lets go there.
    void Drag(int fromX, int fromY, int toX, int toY);
    // The two halves of a drag, for a hand that stops on its way: the left button pressed at a
    // point, with a step, and let go wherever the pointer then is.
    void Press(int x, int y);
    void Release();
    // At the centre of the named instance's bounds; false when it is not there.
    bool ClickCentre(const std::string& path);
    bool MoveMouseToCentre(const std::string& path);
    // Where the instance at path begins on screen, for pixel checks relative to it.
    bool FindTopLeft(const std::string& path, int& x, int& y) const;
    // At a pixel of the instance's topmost image that is opaque, the one nearest the image's
    // centre; false when there is none.
    bool ClickOpaque(const std::string& path);
    // As typed on the keyboard, a step after each key, Shift held for capitals: letters, digits
    // and spaces.
    void Type(const std::string& text);
    void PressKey(uint16_t key);
    void SetFocus(bool focused);
    // The player closes the window; the engine then shuts down as after its message pump.
    void Close();

    // Start() and the steps until the map runs (a current profile in the store goes straight
    // there); false when either does not happen.
    bool StartOnMap();
    bool MapRuns() const;
    // The screen at that path has finished opening.
    bool IsScreenOpen(const std::string& path) const;
    // A line of the debug console, as typed there.
    void Console(const std::string& line);

    // An instance by its dotted path from the root ("_dialogs.MapScreen.hud"); null when absent.
    KavellEngine::Instance_Base* Find(const std::string& path) const;
    KavellEngine::Instance_Movie* FindMovie(const std::string& path) const;
    Petalwick::Game* GetGame() const;
    Petalwick::MapScreen* GetMap() const;
    // -1 while there is no game or no map.
    int GameState() const;
    int MapState() const;

    // The running scene, its state (-1 without one) and whether it plays.
    Petalwick::Board* GetBoard() const;
    int BoardState() const;
    bool BoardPlays() const;
    // Clicks the location's view on the map ("lobby"), answers the letter that comes before its
    // scene, and steps until the scene plays; false when it never does.
    bool EnterScene(const std::string& view, int limit = 600);
    // A row of the scene's find list as its panel shows it.
    struct ListRow {
        std::string text;
        bool found = false;
        // The frame of the row's movie: 1 once found.
        uint32_t frame = 0;
        uint32_t colour = 0;
    };
    std::vector<ListRow> FindListRows() const;
    // The items the list still wants, entry by entry in list order: for each unfound entry the
    // instance names of the scene's active items it would take.
    std::vector<std::vector<std::string>> WantedItems() const;
    // Clicks an opaque pixel of the scene's item of that instance name; false when it has none.
    bool ClickItem(const std::string& instanceName);
    // Clicks "okButton" of the open screen of that name and steps until it has gone.
    bool AnswerScreen(const std::string& screen, int limit = 120);

    // What a number of digit movies shows, slot by slot: the digit of each slot shown, a space
    // for a hidden one, a "," after a digit whose separator shows and a "-" before one whose
    // minus shows.
    static std::string ShownNumber(const KavellEngine::Instance_Base* number);

    Frame Capture() const;
    // The profile store as it is on disk, or null when there is none or it cannot be read.
    std::unique_ptr<KavellEngine::XmlNode> ReadStore() const;
    std::filesystem::path StorePath() const;
    // Writes a store for the next start from its document text.
    void WriteStore(const std::string& xml) const;

    // A player as a store of the sample game holds one: at a level that is under way, with the
    // records the game gives a profile.
    struct SeedProfile {
        std::string name;
        int32_t level = 1;
        bool readOpeningLetter = true;
        bool relaxed = false;
        int32_t credits = 100;
        bool prefersFullscreen = false;
        bool tutorialBalloons = true;
    };
    // Writes a store of these players, the named one current, before the game starts.
    void SeedStore(const std::vector<SeedProfile>& profiles, const std::string& current) const;

    Platform::TestSystem& System() { return m_System.system; }
    Platform::TestWindowSystem& Windows() { return m_Windows.system; }
    Platform::TestWindow* Window() const { return m_Windows.system.LastWindow(); }
    KavellEngine::EngineManager& Engine() { return *m_Engine; }
    Petalwick::KavellGameInstance& GameInstance() { return m_Instance; }
    const KavellEngine::String& Title() const { return m_Params.title; }

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 768;

private:
    bool FindBounds(const std::string& path, float& left, float& top, float& right, float& bottom) const;
    bool FindCentre(const std::string& path, int& x, int& y) const;
    class ObservedGame;

    void PrepareDataFolder(const std::vector<std::string>& leaveOut, const std::vector<DataEntry>& extra);
    void Shutdown();

    std::filesystem::path m_UserFolder;
    std::filesystem::path m_DataFolder;
    Platform::ScopedTestSystem m_System;
    Platform::ScopedTestWindowSystem m_Windows;
    KavellEngine::SKavellGameInitParams m_Params;
    Petalwick::KavellGameInstance m_Instance;
    std::unique_ptr<ObservedGame> m_Observed;
    std::unique_ptr<KavellEngine::EngineManager> m_Engine;
    bool m_Running = false;
    std::string m_StartFailure;
};

} // namespace KavellTest
