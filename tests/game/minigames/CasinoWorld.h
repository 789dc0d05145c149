#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/TimerManager.h"
#include "game/scenes/MinigamePopup.h"
#include "tests/game/scenes/PuzzleFixture.h"

namespace PetalwickTest {

// Builds definition libraries for tests: movies with library entries on every frame, and the
// widget class each definition makes.
class LibraryText {
public:
    // A movie of `length` frames; its entries are added with Entry before the next Movie.
    LibraryText& Movie(const std::string& name, int length, const std::string& className = std::string());
    // The entry lives on the frames from `create` up to before `death`.
    LibraryText& Entry(const std::string& instance, const std::string& definition, int x = 0, int y = 0, int create = 0,
                       int death = 16);
    // The entry posed at one point on each frame from frame 0, the last point holding to the end.
    LibraryText& Route(const std::string& instance, const std::string& definition,
                       const std::vector<std::pair<int, int>>& points);
    // A text instance of the open movie, empty until the game writes it.
    LibraryText& Text(const std::string& instance, int x = 0, int y = 0);
    std::string Library() const;
    std::string Meta() const;

private:
    std::string m_Definitions;
    std::string m_Open;
    std::string m_Meta;
    int m_Depth = 0;
};

// The repair machine's definitions: the switches, the progress bar and the two digits of the
// target in the machine "Machine".
void AddRepairMachine(LibraryText& text);

// The casino's games in a scene's mini-game popup over a recording board, with the engine's
// timers on a clock the test steps: one step is 1/60 s of game time and a pass of the tree.
class CasinoWorld : public PuzzleWorld {
public:
    class SteppedClock : public KavellEngine::IGameClock {
    public:
        int64_t GetGameTime() const override { return time; }
        int64_t GetFrequency() const override { return 60000; }
        int64_t time = 0;
    };

    // The library of the game's definitions goes in beside the adventure layer's.
    void SetUpCasino(const LibraryText& library);
    // A mini-game popup of the board made from the definition, ready and told nothing yet.
    Petalwick::MinigamePopup* MakePopup(const std::string& definition, const std::string& name);
    void StepGame(int steps = 1);
    void StepSeconds(float seconds) { StepGame(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // The digits a number movie shows, spaces trimmed.
    static std::string Shown(const KavellEngine::Instance_Base* number);
    // The board's calls that open dialogs and balloons, taken; or only those of dialogs.
    std::vector<std::string> TakeScreens(bool dialogsOnly = false);

    SteppedClock clock;
    KavellEngine::TimerManager timers{clock};
};

} // namespace PetalwickTest
