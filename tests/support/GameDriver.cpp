/*
 * Runs the game inside a test process on a simulated system and window, where time moves as Step
 * adds to the fake counter. The constructor sets up folders, environment and title; SeedStore may
 * then write a store, and Start brings up the engine. Input afterwards goes through the test
 * window's events, which Pump hands to the render window, while Step pumps, advances the counter
 * and ticks. m_Running governs this: a Quit event met in Pump shuts the engine down, after which
 * stepping stops and GetGame returns null. Instances are looked up by dotted path in the live
 * interface tree.
 */
#include "tests/support/GameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <limits>
#include <mutex>

#include <unistd.h>

#include "engine/core/AppInfo.h"
#include "engine/runtime/DefaultEngineServices.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/ProfileMgr.h"
#include "engine/core/XmlCache.h"
#include "engine/core/Logger.h"
#include "engine/runtime/RenderWindow.h"
#include "engine/core/SaveStore.h"
#include "engine/core/TextConvert.h"
#include "engine/render/Audio.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "engine/scene/UserInterface.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/Board.h"
#include "game/scenes/ISpyPanel.h"
#include "game/scenes/Item.h"
#include "game/shell/Game.h"
#include "game/shell/LevelList.h"
#include "game/shell/Locations.h"
#include "game/shell/LocationsReader.h"
#include "game/shell/MapScreen.h"
#include "game/shell/ProfileInfo.h"
#include "platform/window/KeyCodes.h"

namespace KavellTest {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;

namespace {

// The engine's own subsystems, with the sound rendered silently on the engine's clock.
class SilentSoundServices : public KavellEngine::EngineServiceFactory {
public:
    std::unique_ptr<KavellEngine::IAudioService> CreateAudio(KavellEngine::EngineManager& engine) override
    {
        // The output is chosen before the service is handed to the engine, so it is in place when
        // the engine first uses it. A service that is not an Audio passes through unchanged.
        std::unique_ptr<KavellEngine::IAudioService> audio = EngineServiceFactory::CreateAudio(engine);
        if (auto* manager = dynamic_cast<KavellEngine::Audio*>(audio.get())) {
            manager->SetOutputWhenEnabled(Platform::Audio::Output::NoSound);
        }
        return audio;
    }
};

// The fixed step is a sixtieth of the counter's frequency; a step is due once a little more
// than that has passed.
constexpr uint64_t kFrequency = 1000000;
// In whole numbers 1000000 / 60 is 16666, just short of the true 16666.67, so one is added: 16667
// ticks exceed one step and 33334 exceed two, and neither comes near a further step.
constexpr uint64_t kStepTicks = kFrequency / 60 + 1;

} // namespace

// The game the engine runs, watched: the log line of a failed start is kept before the engine
// takes its logger down.
class GameDriver::ObservedGame : public KavellEngine::IKavellGame {
public:
    // Both references point into the GameDriver that owns this object; the failure text is its
    // m_StartFailure, which stays empty if the engine fails without the game's Initialize
    // returning false.
    ObservedGame(Petalwick::KavellGameInstance& game, std::string& failure) : m_Game(game), m_Failure(failure) {}

    bool Initialize() override
    {
        const bool started = m_Game.Initialize();
        if (!started) {
            const KavellEngine::Logger* logger = KavellEngine::Logger::Get();
            m_Failure = logger ? logger->GetLastLine().ToUtf8() : std::string();
        }
        return started;
    }
    bool OnCloseRequest() override { return m_Game.OnCloseRequest(); }
    void OnActivate() override { m_Game.OnActivate(); }
    void OnDeactivate() override { m_Game.OnDeactivate(); }
    void AppendSettingsReport(KavellEngine::StringList& names, KavellEngine::StringList& values) override
    {
        m_Game.AppendSettingsReport(names, values);
    }
    void Shutdown() override { m_Game.Shutdown(); }
    void Update() override { m_Game.Update(); }
    void OnDeviceRestored() override { m_Game.OnDeviceRestored(); }

private:
    Petalwick::KavellGameInstance& m_Game;
    std::string& m_Failure;
};

// The order matters: the environment names the user folders before anything looks them up,
// PrepareDataFolder chooses m_DataFolder before it becomes the working folder, and the title gets
// its suffix before it serves as the application name.
GameDriver::GameDriver(const std::filesystem::path& userFolder, const std::vector<std::string>& leaveOut,
                       const std::vector<DataEntry>& extra)
    : m_UserFolder(userFolder)
{
    std::filesystem::create_directories(m_UserFolder);
    Platform::TestSystem& system = m_System.system;
    system.frequency = kFrequency;
    // The clock starts at one second, not at zero; within the driver only Step moves it on.
    system.counter = kFrequency;
    system.environment["HOME"] = m_UserFolder.string();
    system.environment["XDG_DATA_HOME"] = (m_UserFolder / "data").string();
    system.environment["XDG_STATE_HOME"] = (m_UserFolder / "state").string();
    system.displayName = "Test Player";
    PrepareDataFolder(leaveOut, extra);

    Petalwick::FillGameInitParams(m_Params);
    // The single-instance guard is per title: every test process keeps its own. The title is
    // also the key of the store's cipher, so the store is read back with the same title.
    m_Params.title = m_Params.title + String::FromAscii(" (test " + std::to_string(::getpid()) + ")");
    m_Params.workingFolder = KavellEngine::Utf8ToWide(m_DataFolder.string());
    // The user folders are named after the application, which the engine names at its start:
    // the store is written and read there before and after the engine runs too.
    KavellEngine::SetApplicationName(m_Params.title);
    m_Observed = std::make_unique<ObservedGame>(m_Instance, m_StartFailure);
}

GameDriver::~GameDriver()
{
    if (m_Running) {
        Shutdown();
    }
    // The engine goes first, by hand: m_StartFailure is declared last and would otherwise be
    // destroyed before it, while the ObservedGame given to the engine still refers to that string.
    m_Engine.reset();
}

namespace {

// Links the entries of a folder of the sample into the test's data folder, but for those left out
// or replaced; a folder that holds such an entry further down is made and filled the same way.
void LinkEntries(const std::filesystem::path& from, const std::filesystem::path& to, const std::string& prefix,
                 const std::vector<std::string>& changed, bool foldersOfTheirOwn)
{
    std::filesystem::create_directories(to);
    for (const auto& entry : std::filesystem::directory_iterator(from)) {
        const std::string relative = prefix + entry.path().filename().string();
        // An exact match is skipped whether it is left out or replaced; for a replacement,
        // PrepareDataFolder puts its own link at the free name afterwards.
        if (std::find(changed.begin(), changed.end(), relative) != changed.end()) {
            continue;
        }
        // The added slash keeps "input" from matching a change under "input2/". For the change
        // "effects/effects/found2.xml", both "effects" and "effects/effects" count as holding it,
        // so both become real folders and the file itself is skipped in the third one.
        const bool holdsChange = std::any_of(changed.begin(), changed.end(), [&relative](const std::string& path) {
            return path.rfind(relative + "/", 0) == 0;
        });
        // The recursive call passes false, so only the top level gets real folders regardless;
        // deeper down a folder without a change is linked whole.
        if (entry.is_directory() && (holdsChange || foldersOfTheirOwn)) {
            LinkEntries(entry.path(), to / entry.path().filename(), relative + "/", changed, false);
        } else {
            std::filesystem::create_symlink(entry.path(), to / entry.path().filename());
        }
    }
}

} // namespace

void GameDriver::PrepareDataFolder(const std::vector<std::string>& leaveOut, const std::vector<DataEntry>& extra)
{
    const std::filesystem::path sample(KAVELL_SAMPLE_DATA);
    // Without changes the sample itself is the data folder and nothing is linked.
    if (leaveOut.empty() && extra.empty()) {
        m_DataFolder = sample;
        return;
    }
    // The package folders are folders of their own holding links, so that a name that climbs out
    // of one ("..\\file") arrives in this folder and not in the sample's.
    m_DataFolder = m_UserFolder / "game";
    // Replaced paths join those left out, because create_symlink throws when the name is already
    // taken.
    std::vector<std::string> changed = leaveOut;
    for (const DataEntry& entry : extra) {
        changed.push_back(entry.path);
    }
    LinkEntries(sample, m_DataFolder, std::string(), changed, true);
    for (const DataEntry& entry : extra) {
        const std::filesystem::path target = m_DataFolder / entry.path;
        std::filesystem::create_directories(target.parent_path());
        // A relative link target would be resolved from the folder holding the link and not from
        // the test's working directory, hence the absolute path.
        std::filesystem::create_symlink(std::filesystem::absolute(entry.source), target);
    }
}

bool GameDriver::Start()
{
    m_Engine = std::make_unique<KavellEngine::EngineManager>(std::make_unique<SilentSoundServices>());
    // The engine is given the watching wrapper and not m_Instance, so a failed start leaves its
    // log line in m_StartFailure. The wrapper stays owned by the driver and has to live as long as
    // the engine may call it.
    m_Running = m_Engine->Initialize(m_Params, m_Observed.get());
    if (m_Running) {
        // The window of a program just started has the focus; the mouse reaches it only then.
        SetFocus(true);
    }
    return m_Running;
}

void GameDriver::Pump()
{
    // Events are taken one at a time until none wait. A Quit ends the loop at once, leaving later
    // events unread, since Shutdown has then taken the engine down.
    Platform::WindowEvent event;
    while (m_Running && m_Windows.system.PollEvent(event)) {
        if (event.type == Platform::WindowEventType::Quit) {
            Shutdown();
            return;
        }
        // The engine's main lock is held for one event at a time and released before the next is
        // polled, so handling does not overlap work done elsewhere under that lock.
        std::lock_guard<std::recursive_mutex> hold(m_Engine->GetMainLock());
        if (KavellEngine::RenderWindow* window = m_Engine->GetRenderWindow()) {
            window->HandleEvent(event);
        }
    }
}

// Two steps a tick where it can, as the engine's loop catches up when frames are slow: the
// steps are the same, and only every other one is drawn.
void GameDriver::Step(int steps)
{
    while (steps > 0 && m_Running) {
        // Waiting input is delivered before the clock moves, so the coming tick sees it. That
        // input may include a Quit, hence the second look at m_Running before the engine is
        // touched.
        Pump();
        if (!m_Running) {
            return;
        }
        const int now = steps >= 2 ? 2 : 1;
        m_System.system.counter += kStepTicks * static_cast<uint64_t>(now);
        m_Engine->Tick(true);
        // A resource loaded during a step drops the time still owed, so the second step of a
        // tick may not run: it runs in the next tick. A tick that runs none (the engine holds the
        // game) lets the time pass as the engine wants.
        const int ran = m_Engine->GetStepCount();
        // Only steps that ran are counted off: if a load cuts the first tick of Step(5) to one
        // step, the count goes 5, 4, 2, 0. A tick that ran none counts as the steps asked for, or
        // the loop would not end while the engine holds the game.
        steps -= ran > 0 ? ran : now;
    }
    // Events raised by the last tick are handled before the caller looks at the result.
    Pump();
}

bool GameDriver::StepUntil(const std::function<bool()>& condition, int limit)
{
    // The condition is tested before each step and once more after the last, so a limit of 3 means
    // up to three steps and four tests, and a limit of 0 still tests once.
    for (int i = 0; i < limit; ++i) {
        if (condition()) {
            return true;
        }
        Step();
    }
    return condition();
}

void GameDriver::MoveMouse(int x, int y)
{
    if (Platform::TestWindow* window = Window()) {
        window->UserMoveMouse({x, y});
        Pump();
    }
}

void GameDriver::Click(int x, int y, int button)
{
    Platform::TestWindow* window = Window();
    if (!window) {
        return;
    }
    // The move comes first so that the button goes down at the new position. Press and release are
    // each pumped but no step runs between them; Press is the one to use when the game must step
    // with the button held.
    MoveMouse(x, y);
    window->UserButton(button, true);
    Pump();
    window->UserButton(button, false);
    Pump();
}

void GameDriver::Drag(int fromX, int fromY, int toX, int toY)
{
    // Two steps run with the button down: one inside Press at the starting point, one after the
    // move. Without the second, the release would come before any step had seen the new position.
    Press(fromX, fromY);
    MoveMouse(toX, toY);
    Step();
    Release();
}

void GameDriver::Press(int x, int y)
{
    Platform::TestWindow* window = Window();
    if (!window) {
        return;
    }
    MoveMouse(x, y);
    window->UserButton(0, true);
    Pump();
    Step();
}

void GameDriver::Release()
{
    if (Platform::TestWindow* window = Window()) {
        window->UserButton(0, false);
        Pump();
    }
}

// On failure the four outputs keep their former values, so callers must test the result before
// using them.
bool GameDriver::FindBounds(const std::string& path, float& left, float& top, float& right, float& bottom) const
{
    Instance_Base* instance = Find(path);
    if (!instance) {
        return false;
    }
    instance->GetBounds(left, top, right, bottom);
    return true;
}

bool GameDriver::FindCentre(const std::string& path, int& x, int& y) const
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    if (!FindBounds(path, left, top, right, bottom)) {
        return false;
    }
    // The cast drops the fraction: bounds from 10 to 25 have their middle at 17.5, which gives 17.
    x = static_cast<int>((left + right) / 2);
    y = static_cast<int>((top + bottom) / 2);
    return true;
}

bool GameDriver::FindTopLeft(const std::string& path, int& x, int& y) const
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    if (!FindBounds(path, left, top, right, bottom)) {
        return false;
    }
    x = static_cast<int>(left);
    y = static_cast<int>(top);
    return true;
}

bool GameDriver::ClickCentre(const std::string& path)
{
    int x = 0;
    int y = 0;
    if (!FindCentre(path, x, y)) {
        return false;
    }
    Click(x, y);
    return true;
}

bool GameDriver::MoveMouseToCentre(const std::string& path)
{
    int x = 0;
    int y = 0;
    if (!FindCentre(path, x, y)) {
        return false;
    }
    MoveMouse(x, y);
    return true;
}

// Works in two passes: gather the visible images under the instance, topmost first, then click in
// the first image that has a pixel at least half opaque. Later images are tried only when those
// above have no pixels or none opaque enough.
bool GameDriver::ClickOpaque(const std::string& path)
{
    Instance_Base* instance = Find(path);
    std::vector<KavellEngine::Instance_Image*> images;
    std::function<void(Instance_Base*)> collect = [&](Instance_Base* node) {
        if (auto* image = dynamic_cast<KavellEngine::Instance_Image*>(node); image && image->GetVisible()) {
            images.push_back(image);
        } else if (auto* movie = dynamic_cast<Instance_Movie*>(node); movie && movie->GetVisible()) {
            const auto& order = movie->GetDrawOrder();
            // The draw order runs from bottom to top, so walking it backwards puts the topmost
            // image first. A hidden movie is not entered, which leaves out its whole subtree.
            for (auto it = order.rbegin(); it != order.rend(); ++it) {
                collect(*it);
            }
        }
    };
    if (instance) {
        collect(instance);
    }
    for (KavellEngine::Instance_Image* image : images) {
        uint32_t width = 0;
        uint32_t height = 0;
        const std::unique_ptr<uint32_t[]> pixels = image->GetPixels(width, height);
        if (!pixels) {
            continue;
        }
        int64_t best = std::numeric_limits<int64_t>::max();
        int bestX = -1;
        int bestY = -1;
        for (uint32_t y = 0; y < height; ++y) {
            for (uint32_t x = 0; x < width; ++x) {
                // The top byte is the alpha; a pixel counts as opaque from 0x80 up.
                if ((pixels[static_cast<size_t>(y) * width + x] >> 24) < 0x80) {
                    continue;
                }
                // Distances are measured in half pixels so that the centre stays a whole number.
                // In an image 4 wide, x = 1 gives 3 - 4 = -1 and x = 2 gives 1; on such a tie the
                // pixel scanned first is kept, as only a smaller distance replaces it.
                const int64_t dx = 2 * int64_t(x) + 1 - int64_t(width);
                const int64_t dy = 2 * int64_t(y) + 1 - int64_t(height);
                if (dx * dx + dy * dy < best) {
                    best = dx * dx + dy * dy;
                    bestX = static_cast<int>(x);
                    bestY = static_cast<int>(y);
                }
            }
        }
        if (bestX >= 0) {
            // The half moves from the pixel's corner to its middle, so that the conversion to
            // screen coordinates and the cast to whole numbers do not slip into a neighbouring
            // pixel at 1:1.
            float x = static_cast<float>(bestX) + 0.5f;
            float y = static_cast<float>(bestY) + 0.5f;
            image->LocalToGlobal(x, y);
            Click(static_cast<int>(x), static_cast<int>(y));
            return true;
        }
    }
    return false;
}

void GameDriver::Type(const std::string& text)
{
    Platform::TestWindow* window = Window();
    if (!window) {
        return;
    }
    for (const char ch : text) {
        const bool capital = std::isupper(static_cast<unsigned char>(ch)) != 0;
        // Key codes carry no case: "a" and "A" both send 65, and only the Shift held around the
        // key tells them apart. The cast to unsigned char is needed because toupper is undefined
        // for negative values.
        const auto key = static_cast<uint16_t>(std::toupper(static_cast<unsigned char>(ch)));
        if (capital) {
            window->UserKey(Platform::Key::Shift, true);
        }
        window->UserKey(key, true);
        // The press is handled here, while the releases that follow wait for the Pump inside Step.
        Pump();
        window->UserKey(key, false);
        if (capital) {
            window->UserKey(Platform::Key::Shift, false);
        }
        // Keys come a frame apart at the least.
        Step();
    }
}

void GameDriver::PressKey(uint16_t key)
{
    if (Platform::TestWindow* window = Window()) {
        window->UserKey(key, true);
        Pump();
        window->UserKey(key, false);
        Pump();
    }
}

void GameDriver::SetFocus(bool focused)
{
    if (Platform::TestWindow* window = Window()) {
        window->UserFocus(focused);
        Pump();
    }
}

void GameDriver::Close()
{
    if (Platform::TestWindow* window = Window(); window && m_Running) {
        window->UserClose();
        Pump();
    }
}

void GameDriver::Shutdown()
{
    // Cleared before the engine goes down, so that GetGame already returns null and the destructor
    // does not shut down a second time. The engine object itself stays until the destructor or
    // another Start.
    m_Running = false;
    m_Engine->SavePrefsAndShutdown();
}

bool GameDriver::StartOnMap()
{
    // The 120 steps are two seconds of game time. A failed Start ends the expression there, so no
    // step runs without a running engine.
    return Start() && StepUntil([this] { return MapRuns(); }, 120);
}

bool GameDriver::MapRuns() const
{
    return GameState() == Petalwick::Game::kMap && MapState() == Petalwick::MapScreen::kRunning;
}

bool GameDriver::IsScreenOpen(const std::string& path) const
{
    // An absent instance and one that is not a Screen both cast to null and count as not open.
    const auto* screen = dynamic_cast<const KavellEngine::Screen*>(Find(path));
    return screen && screen->GetScreenState() == KavellEngine::Screen::kOpen;
}

void GameDriver::Console(const std::string& line)
{
    if (KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get()) {
        ui->GetConsole().Execute(KavellEngine::Utf8ToWide(line));
    }
}

// The pointer belongs to the interface tree and can go with a later step, as a closed screen does
// in AnswerScreen, so look it up again after stepping and do not keep it.
Instance_Base* GameDriver::Find(const std::string& path) const
{
    const KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    if (!ui || !ui->GetRoot()) {
        return nullptr;
    }
    return ui->GetRoot()->FindChildByPath(KavellEngine::Utf8ToWide(path)).GetAs<Instance_Base>();
}

Instance_Movie* GameDriver::FindMovie(const std::string& path) const
{
    return dynamic_cast<Instance_Movie*>(Find(path));
}

Petalwick::Game* GameDriver::GetGame() const
{
    // The check of m_Running guards the lookups built on this one: GetMap, GetBoard and the state
    // queries turn its null into null or -1.
    return m_Running ? Petalwick::Game::Get() : nullptr;
}

Petalwick::MapScreen* GameDriver::GetMap() const
{
    const Petalwick::Game* game = GetGame();
    return game ? game->GetMapScreen() : nullptr;
}

int GameDriver::GameState() const
{
    const Petalwick::Game* game = GetGame();
    return game ? game->GetState() : -1;
}

int GameDriver::MapState() const
{
    const Petalwick::MapScreen* map = GetMap();
    return map ? map->GetState() : -1;
}

Petalwick::Board* GameDriver::GetBoard() const
{
    const Petalwick::Game* game = GetGame();
    // Gives null both when no scene runs and when the game holds an ISceneBoard that is not a
    // Board.
    return game ? dynamic_cast<Petalwick::Board*>(game->GetBoard()) : nullptr;
}

int GameDriver::BoardState() const
{
    const Petalwick::Board* board = GetBoard();
    return board ? board->GetState() : -1;
}

bool GameDriver::BoardPlays() const
{
    const Petalwick::Board* board = GetBoard();
    // The pending state must agree as well, or a scene about to leave play would still count.
    // GetGame is not null here, because the board was reached through it.
    return board && board->GetState() == Petalwick::Board::kPlaying && board->GetPendingState() == Petalwick::Board::kPlaying &&
           !GetGame()->GetLoadingOverlay();
}

bool GameDriver::EnterScene(const std::string& view, int limit)
{
    // The view "lobby" becomes the path "_dialogs.MapScreen.locations.lobby.bg". Nothing is
    // clicked unless the map is running.
    if (!MapRuns() || !ClickCentre("_dialogs.MapScreen.locations." + view + ".bg")) {
        return false;
    }
    // The letter before the scene is answered with its one button.
    for (int step = 0; step < limit && !BoardPlays(); ++step) {
        // The letter is looked up afresh on each pass, since it may appear late or not at all, and
        // its button is clicked only once it has finished opening.
        if (const auto* letter = dynamic_cast<const KavellEngine::Screen*>(Find("_dialogs.letter_welcome"));
            letter && letter->GetScreenState() == KavellEngine::Screen::kOpen) {
            ClickCentre("_dialogs.letter_welcome.map_letter_OK_bttn");
        }
        Step();
    }
    return BoardPlays();
}

std::vector<GameDriver::ListRow> GameDriver::FindListRows() const
{
    std::vector<ListRow> rows;
    const Petalwick::Board* board = GetBoard();
    const auto* panel = board ? dynamic_cast<const Petalwick::ISpyPanel*>(board->GetPanel()) : nullptr;
    const auto* list = panel ? dynamic_cast<const Instance_Movie*>(panel->GetList().GetAs<Instance_Base>()) : nullptr;
    // Row n of the panel's data is paired with the child "findList" followed by n, so both must
    // keep the same order. A missing panel or list leaves the result empty.
    for (size_t index = 0; list && index < panel->GetRows().size(); ++index) {
        const auto* row = dynamic_cast<const Instance_Movie*>(
            list->FindChildByPath(String::FromAscii("findList" + std::to_string(index))).GetAs<Instance_Base>());
        const auto* text = row ? dynamic_cast<const KavellEngine::Instance_Text*>(
                                     row->FindChildByPath(String(u"text")).GetAs<Instance_Base>())
                               : nullptr;
        // The first row without a movie or text ends the walk, so the result may be shorter than
        // the panel's data but has no gaps.
        if (!text) {
            break;
        }
        rows.push_back({text->GetTextString().ToUtf8(), panel->GetRows()[index].found, row->GetFrame(), text->GetColour()});
    }
    return rows;
}

std::vector<std::vector<std::string>> GameDriver::WantedItems() const
{
    std::vector<std::vector<std::string>> wanted;
    const Petalwick::Board* board = GetBoard();
    const Petalwick::SceneInfo* scene = board ? board->GetScene() : nullptr;
    if (!scene) {
        return wanted;
    }
    for (const auto& entry : scene->m_FindList) {
        if (!entry || entry->m_Found) {
            continue;
        }
        std::vector<std::string> items;
        for (const auto& item : board->GetItems()) {
            // A group entry takes items by their group, any other by the item's own name, so one
            // group entry may list several instances.
            const String& key = entry->m_IsGroup ? item->GetGroup() : item->GetName();
            if (item->IsActive() && !item->IsGoneOrGoing() && key == entry->m_Name) {
                items.push_back(item->GetInstanceName().ToUtf8());
            }
        }
        // Added even when empty, to keep one place for each unfound entry; an empty place means no
        // active item fits it at the moment.
        wanted.push_back(items);
    }
    return wanted;
}

bool GameDriver::ClickItem(const std::string& instanceName)
{
    const Petalwick::Board* board = GetBoard();
    return board && ClickOpaque(board->GetName().ToUtf8() + "." + instanceName);
}

bool GameDriver::AnswerScreen(const std::string& screen, int limit)
{
    const std::string path = "_dialogs." + screen;
    // The limit applies to each of the two waits, for opening and for going, so the default of 120
    // allows up to 240 steps in all.
    if (!StepUntil([&] { return IsScreenOpen(path); }, limit) || !ClickCentre(path + ".okButton")) {
        return false;
    }
    return StepUntil([&] { return Find(path) == nullptr; }, limit);
}

std::string GameDriver::ShownNumber(const Instance_Base* number)
{
    const auto* movie = dynamic_cast<const Instance_Movie*>(number);
    std::string shown;
    // Slots are read from "digit_0" upwards until one is missing. A null or non-movie argument
    // skips the loop and gives an empty string.
    for (int slot = 0; movie; ++slot) {
        const auto* digit = dynamic_cast<const Instance_Movie*>(
            movie->FindChildByPath(String::FromAscii("digit_" + std::to_string(slot))).GetAs<Instance_Base>());
        if (!digit) {
            break;
        }
        auto shows = [digit](const char16_t* part) {
            const auto* mark = digit->FindChildByPath(String(part)).GetAs<Instance_Base>();
            return mark && mark->GetVisible();
        };
        if (shows(u"minus")) {
            shown += '-';
        }
        // The frame is the digit itself, so frame 7 shows '7', and it must lie between 0 and 9.
        // Slots at frames 1, 2, 5 and 0 with the first one's "point" showing read "1,250".
        shown += digit->GetVisible() ? static_cast<char>('0' + digit->GetFrame()) : ' ';
        if (shows(u"point")) {
            shown += ',';
        }
    }
    return shown;
}

GameDriver::Frame GameDriver::Capture() const
{
    Frame frame;
    const Platform::TestWindow* window = Window();
    // Without a window or a frame the result stays 0 x 0 with no pixels, which the caller must
    // check before using At.
    if (!window || window->lastFrame.empty()) {
        return frame;
    }
    frame.width = window->lastFrameSize.width;
    frame.height = window->lastFrameSize.height;
    frame.pixels.reserve(window->lastFrame.size());
    for (uint32_t pixel : window->lastFrame) {
        // The top byte is dropped so that colours compare as plain RGB: 0xFF123456 becomes
        // 0x123456.
        frame.pixels.push_back(pixel & 0x00FFFFFF);
    }
    return frame;
}

std::filesystem::path GameDriver::StorePath() const
{
    // Has to agree with the constructor, which sets the data home to the "data" folder and adds
    // the suffix to the title.
    return m_UserFolder / "data" / "Kavell Games" / m_Params.title.ToUtf8() / "kvr3.save";
}

// The engine's own store while it runs: a store is a singleton, and a second one would take its
// place.
template <typename Use>
auto WithStore(const String& title, Use use)
{
    if (KavellEngine::SaveStore* running = KavellEngine::SaveStore::Get()) {
        return use(*running);
    }
    // This store lives only until the return, so the result of `use` must not point into it. Both
    // returns must also have the same type, as the function's type is deduced from them.
    KavellEngine::SaveStore store(title);
    return use(store);
}

std::unique_ptr<KavellEngine::XmlNode> GameDriver::ReadStore() const
{
    return WithStore(m_Params.title, [](KavellEngine::SaveStore& store) {
        return store.LoadXml(String(u"kvr3.save"), KavellEngine::SaveFolder::SavedGames);
    });
}

void GameDriver::WriteStore(const std::string& xml) const
{
    KavellEngine::XmlNode root;
    // Text that does not parse is reported as a test failure and the store on disk is left as it
    // was.
    if (!root.Parse(xml, false)) {
        ADD_FAILURE() << "the store to write does not parse";
        return;
    }
    EXPECT_TRUE(WithStore(m_Params.title, [&root](KavellEngine::SaveStore& store) {
        return store.SaveXml(root, String(u"kvr3.save"), KavellEngine::SaveFolder::SavedGames, true);
    }));
}

// Builds the profiles with the game's own classes and writes them through its profile manager. The
// ASSERT macros return from the function at the first failure, which works only because it returns
// void.
void GameDriver::SeedStore(const std::vector<SeedProfile>& profiles, const std::string& current) const
{
    if (m_Running) {
        ADD_FAILURE() << "the store is seeded before the game starts";
        return;
    }
    // The sample's levels and locations, read as the map reads them.
    KavellEngine::FileManager files;
    // The source must be in place before the two loaders below run, since they are given only the
    // cache. It reads from m_DataFolder, so entries left out or replaced for this test count here
    // too.
    files.AddSource(std::make_unique<KavellEngine::FSLooseFiles>(KavellEngine::Utf8ToWide((m_DataFolder / "input").string() + "/"),
                                                                 String(u"System")));
    KavellEngine::XmlCache cache;
    Petalwick::LevelList levels;
    Petalwick::Locations locations;
    ASSERT_TRUE(Petalwick::LoadLevelList(levels, cache));
    ASSERT_TRUE(Petalwick::LoadLocations(locations, cache, nullptr));

    KavellEngine::SaveStore store(m_Params.title);
    KavellEngine::IProfileMgr manager(String(Petalwick::Game::kStoreFile), false, Petalwick::Game::kStoreVersion);
    for (const SeedProfile& seed : profiles) {
        manager.CreateProfile(KavellEngine::Utf8ToWide(seed.name));
        // Relies on the new profile being the current one straight after CreateProfile.
        KavellEngine::IProfile* profile = manager.GetCurrentProfile();
        // Each player gets a copy of the locations, because Activate works on it; sharing one
        // would carry the first player's level over to the next.
        auto own = locations.Clone();
        auto info = std::make_unique<Petalwick::ProfileInfo>();
        for (const auto& level : levels.m_Levels) {
            info->m_LevelsInfo.push_back(level->m_InitialInfo.Clone());
            // Every level contributes its initial record, but only the one with the player's
            // number is activated. A number that matches none leaves the locations as loaded,
            // while m_CurrentLevelNumber still takes it.
            if (level->m_Number == seed.level) {
                level->Activate(own.get());
            }
        }
        info->m_CurrentLevelNumber = seed.level;
        info->m_WasDosier = seed.readOpeningLetter;
        info->m_Relaxed = seed.relaxed;
        info->m_Credits = info->m_BeginCredits = seed.credits;
        info->m_TutorialBalloonsEnable = seed.tutorialBalloons;
        profile->m_ProfileInfos.push_back(std::move(own));
        profile->m_ProfileInfos.push_back(std::move(info));
    }
    // Chosen after the loop, in which the current profile follows the one last created.
    manager.SelectProfile(KavellEngine::Utf8ToWide(current));
    // Written as it is: a save would record the display mode of an engine that does not exist.
    const std::vector<KavellEngine::IProfile*> made = manager.GetProfiles();
    // Paired by position, so the manager has to list the profiles in the order they were created;
    // the double bound covers lists of different length.
    for (size_t i = 0; i < made.size() && i < profiles.size(); ++i) {
        made[i]->m_PrefersFullscreen = profiles[i].prefersFullscreen;
    }
    KavellEngine::XmlNode unused;
    ASSERT_TRUE(manager.Write(unused));
}

} // namespace KavellTest
