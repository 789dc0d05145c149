/*
 * Runs the engine's start, main loop and shutdown against a simulated system clock and window
 * system, with services that write their calls to a shared log. The fixture owns the start-up
 * record, the temporary folders and that log; a test makes an engine through a factory,
 * initialises it, feeds it events or clock counts, and compares the order of the entries. Later
 * tests swap in the engine's own renderer, user interface or scripts through derived factories.
 * The log gathers entries from start-up too, so tests empty it with TakeLog before the part they
 * want to compare.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <png.h>

#include <filesystem>
#include <fstream>

#include "engine/core/ClientDll.h"
#include "engine/core/FileManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Logger.h"
#include "engine/core/SaveStore.h"
#include "engine/core/StringTable.h"
#include "engine/core/TimerManager.h"
#include "engine/core/XmlCache.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/runtime/DefaultEngineServices.h"
#include "engine/runtime/EngineManager.h"
#include "engine/runtime/EngineRenderHost.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/runtime/RenderWindow.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "platform/system/SharedLibrary.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/TestSystem.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/TestWindowSystem.h"
#include "tests/support/ImageEncoders.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;
using ::testing::ElementsAre;

namespace {

using Log = std::vector<std::string>;

// Stands in for the game. Each call is logged before its result is returned, so a refused start or
// close still leaves its entry. The log belongs to the fixture and must outlive this object.
class RecordingGame : public IKavellGame {
public:
    explicit RecordingGame(Log& log) : m_Log(log) {}
    bool Initialize() override { m_Log.push_back("game.Initialize"); return initializeResult; }
    bool OnCloseRequest() override { m_Log.push_back("game.OnCloseRequest"); return allowClose; }
    void OnActivate() override { m_Log.push_back("game.OnActivate"); }
    void OnDeactivate() override { m_Log.push_back("game.OnDeactivate"); }
    void AppendSettingsReport(StringList& names, StringList& values) override
    {
        m_Log.push_back("game.AppendSettingsReport");
        // Copies the lists as they stand on arrival and adds nothing, so a test sees exactly what
        // the engine had put in before it asked the game.
        reportNames = names;
        reportValues = values;
    }
    void Shutdown() override { m_Log.push_back("game.Shutdown"); }
    void Update() override { m_Log.push_back("game.Update"); }
    void OnDeviceRestored() override { m_Log.push_back("game.OnDeviceRestored"); }

    bool initializeResult = true;
    bool allowClose = true;
    StringList reportNames;
    StringList reportValues;

private:
    Log& m_Log;
};

// Steps the start-up can be made to fail at.
enum class FailAt { Nothing, Scripts, UserInterface, Renderer, Audio };

// Shared by reference among the recording services. A test can change failAt or deviceState after
// the engine exists, and the services read the new value at their next call.
struct Recording {
    Log log;
    FailAt failAt = FailAt::Nothing;
    uint32_t deviceState = IRenderService::Running;
};

// The real user interface with its entry points logged. UpdateTree, SpawnPendingEffect, mouse
// moves and keys are logged without running the real code, while mouse buttons go through to the
// base class as well.
class RecordingUserInterface : public UserInterface {
public:
    RecordingUserInterface(EngineManager& engine, Recording& recording) : UserInterface(&engine, nullptr), m_Rec(recording) {}
    ~RecordingUserInterface() override { m_Rec.log.push_back("~ui"); }
    // When told to fail, it returns before the base class sets anything up.
    bool Initialize() override { return m_Rec.failAt != FailAt::UserInterface && UserInterface::Initialize(); }
    void UpdateTree() override { m_Rec.log.push_back("ui.UpdateTree"); }
    void SpawnPendingEffect() override { m_Rec.log.push_back("ui.SpawnPendingEffect"); }
    void OnMouseMove(int x, int y) override { m_Rec.log.push_back("ui.Move " + std::to_string(x) + "," + std::to_string(y)); }
    void OnMouseDown(int button, uint32_t flags) override
    {
        // The base class handles the button first, so its capture bookkeeping can be checked along
        // with the log. The entry then holds button and flags: "ui.Down 1 1" is button 1 with
        // flags 1.
        UserInterface::OnMouseDown(button, flags);
        m_Rec.log.push_back("ui.Down " + std::to_string(button) + " " + std::to_string(flags));
    }
    void OnMouseUp(int button, uint32_t flags) override
    {
        UserInterface::OnMouseUp(button, flags);
        m_Rec.log.push_back("ui.Up " + std::to_string(button) + " " + std::to_string(flags));
    }
    void OnKeyDown(uint16_t key) override { m_Rec.log.push_back("ui.KeyDown " + std::to_string(key)); }
    // The character is logged as its number, so "a" becomes "ui.Char 97".
    void OnChar(char16_t ch) override { m_Rec.log.push_back("ui.Char " + std::to_string(int(ch))); }

private:
    Recording& m_Rec;
};

// A renderer without a device. It logs its start, its frames and its end, and keeps the window
// mode so that tests can compare it with the engine's own idea of full screen.
class RecordingRenderer : public IRenderService {
public:
    explicit RecordingRenderer(Recording& recording) : m_Rec(recording) {}
    ~RecordingRenderer() override { m_Rec.log.push_back("~renderer"); }
    void SetClearColour(uint32_t) override {}
    void SetSoftwareDevice(bool on) override { m_SoftwareDevice = on; }
    void SetAutoDetectSoftware(bool) override {}
    bool Initialize(Platform::Window&, bool fullscreen) override
    {
        m_Rec.log.push_back(std::string("renderer.Initialize ") + (fullscreen ? "fullscreen" : "windowed"));
        m_Windowed = !fullscreen;
        return m_Rec.failAt != FailAt::Renderer;
    }
    // Read from the shared recording at each query, so a test can lose the device and bring it
    // back between two ticks.
    uint32_t GetDeviceState() const override { return m_Rec.deviceState; }
    void RenderFrame() override { m_Rec.log.push_back("renderer.RenderFrame"); }
    void PresentOnly() override {}
    void CheckMonitorChange() override {}
    // Mode changes are not logged; tests see them through IsWindowed.
    void SetFullscreen(bool fullscreen) override { m_Windowed = !fullscreen; }
    bool IsWindowed() const override { return m_Windowed; }
    bool IsSwitchingMode() const override { return false; }
    bool IsSoftwareDevice() const override { return m_SoftwareDevice; }
    bool IsForcedSoftware() const override { return false; }
    bool IsBackBuffer16Bit() const override { return false; }
    void RequestRedraw() override {}
    bool TopHardwareCursorActive() const override { return false; }

private:
    Recording& m_Rec;
    bool m_Windowed = true;
    bool m_SoftwareDevice = false;
};

class RecordingAudio : public SilentAudio {
public:
    explicit RecordingAudio(Recording& recording) : m_Rec(recording) {}
    ~RecordingAudio() override { m_Rec.log.push_back("~audio"); }
    bool CreateSystem(int channels) override
    {
        m_Rec.log.push_back("audio.CreateSystem " + std::to_string(channels));
        return m_Rec.failAt != FailAt::Audio;
    }
    void SetMuted(bool muted) override
    {
        // Logs changes only, as repeated calls with the same value would clutter the tick logs.
        // The comparison has to come before the base class call, which stores the new value.
        if (muted != IsMuted()) m_Rec.log.push_back(muted ? "audio.Mute" : "audio.Unmute");
        SilentAudio::SetMuted(muted);
    }
    void Update() override { m_Rec.log.push_back("audio.Update"); }

private:
    Recording& m_Rec;
};

// Initialize writes no entry, so the first line of a normal start is the registration of the
// console functions.
class RecordingScripts : public IScriptService {
public:
    explicit RecordingScripts(Recording& recording) : m_Rec(recording) {}
    ~RecordingScripts() override { m_Rec.log.push_back("~scripts"); }
    bool Initialize() override { return m_Rec.failAt != FailAt::Scripts; }
    void RegisterConsoleFunctions(Console&) override { m_Rec.log.push_back("scripts.RegisterConsoleFunctions"); }

private:
    Recording& m_Rec;
};

// Unlike the other services, this one does not log its destruction, which is why it is absent from
// the shutdown order the tests expect.
class RecordingScreens : public IScreenService {
public:
    explicit RecordingScreens(Recording& recording) : m_Rec(recording) {}
    void Update() override { m_Rec.log.push_back("screens.Update"); }

private:
    Recording& m_Rec;
};

// Hands the same recording to each service it makes, which puts the calls of all of them into one
// log in the order they happened.
class RecordingFactory : public EngineServiceFactory {
public:
    explicit RecordingFactory(Recording& recording) : m_Rec(recording) {}
    std::unique_ptr<IScriptService> CreateScripts(EngineManager&) override { return std::make_unique<RecordingScripts>(m_Rec); }
    std::unique_ptr<IUserInterfaceService> CreateUserInterface(EngineManager& engine) override
    {
        return std::make_unique<RecordingUserInterface>(engine, m_Rec);
    }
    std::unique_ptr<IScreenService> CreateScreens(EngineManager&) override { return std::make_unique<RecordingScreens>(m_Rec); }
    std::unique_ptr<IRenderService> CreateRenderer(EngineManager&) override { return std::make_unique<RecordingRenderer>(m_Rec); }
    std::unique_ptr<IAudioService> CreateAudio(EngineManager&) override { return std::make_unique<RecordingAudio>(m_Rec); }

private:
    Recording& m_Rec;
};

// Sets up a simulated machine with its own home and data folders. An engine made in a test body is
// a local, so it is gone before TearDown and before the members it refers to.
class EngineManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_System->environment["HOME"] = m_Home.Path();
        // At 6000 counts a second and 100 counts a step, the engine runs 60 steps a second.
        m_System->frequency = 6000; // 100 counts a step
        m_System->counter = 1000000;
        std::filesystem::create_directories(m_Data.Path() + "/input");
        std::filesystem::create_directories(m_Home.Path());
        // The title goes into the single-instance name and the state folder. Process id and test
        // name keep it unique, so tests running side by side do not take each other for a first
        // instance.
        m_Params.title = String::FromAscii("Kavell Test " + std::to_string(::getpid()) + " " +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        m_Params.width = 1024;
        m_Params.height = 768;
        m_Params.backgroundColour = 0x336699;
        m_Params.workingFolder = String::FromAscii(m_Data.Path());
        // A start changes the current folder to the data folder. TearDown changes it back before
        // the temporary folder is destroyed with the members.
        m_Previous = std::filesystem::current_path();
    }
    void TearDown() override { std::filesystem::current_path(m_Previous); }

    std::unique_ptr<EngineManager> MakeEngine()
    {
        return std::make_unique<EngineManager>(std::make_unique<RecordingFactory>(m_Rec));
    }
    // The extra count puts the clock just past the step boundary: Advance(5) adds 501 counts, so
    // five steps are due and one count is left over.
    void Advance(int steps, int extra = 1) { m_System->counter += 100 * steps + extra; }
    Log TakeLog()
    {
        Log log;
        // Swapping empties the log but keeps the same object, to which m_Game holds a reference.
        log.swap(m_Rec.log);
        return log;
    }

    // Declaration order matters: the simulated system and windows come first and are destroyed
    // last, m_Root must exist before the two paths built from it, and m_Rec before m_Game, which
    // binds to its log.
    Platform::ScopedTestSystem m_System;
    Platform::ScopedTestWindowSystem m_Windows;
    KavellTest::TempFolder m_Root;
    // Offers Path() as a plain string, so a path can be joined with + throughout the tests.
    struct Sub {
        std::string path;
        const std::string& Path() const { return path; }
    };
    Sub m_Home{m_Root.Path().string() + "/home"};
    Sub m_Data{m_Root.Path().string() + "/data"};
    SKavellGameInitParams m_Params;
    Recording m_Rec;
    RecordingGame m_Game{m_Rec.log};
    std::filesystem::path m_Previous;
};

} // namespace

TEST_F(EngineManagerTest, StartsCentredRunsAndShutsDownInOrder)
{
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    // The start has moved to the working folder given in the record.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(m_Data.Path()));
    Platform::TestWindow* window = m_Windows->LastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->visible);
    EXPECT_EQ(window->clientSize, (Platform::IntSize{1024, 768}));
    // Centred in the work area of the 1280 x 1024 monitor.
    const Platform::IntRect rect = window->GetWindowRect();
    // Both halves are cut to whole pixels separately, as the engine's placement is expected to do;
    // halving the difference instead could be one pixel off for an odd width.
    EXPECT_EQ(rect.left, 1280 / 2 - rect.Width() / 2);
    EXPECT_EQ(rect.top, m_Windows->monitors[0].workArea.Height() / 2 - rect.Height() / 2);
    EXPECT_EQ(window->title, m_Params.title.ToUtf8());
    // The engine's own four entries are in the list, in this order, by the time the game is asked
    // to add to it.
    EXPECT_THAT(m_Game.reportNames, ElementsAre(String(u"FullScreen"), String(u"SoftwareMode"),
                                                String(u"ForcedSoftware"), String(u"16Bit")));
    EXPECT_NE(FileManager::Get(), nullptr);
    EXPECT_NE(TimerManager::Get(), nullptr);
    EXPECT_EQ(TakeLog(), (Log{"scripts.RegisterConsoleFunctions", "renderer.Initialize windowed", "audio.CreateSystem 16",
                              "game.Initialize", "game.AppendSettingsReport"}));

    // The close is queued here and handled inside Run, which returns once the game has agreed to
    // it.
    window->UserClose();
    engine->Run();
    engine->SavePrefsAndShutdown();
    Log log = TakeLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "game.OnCloseRequest");
    // Just the last six entries are compared, since anything logged between the close request and
    // the shutdown does not matter here.
    const Log tail(log.end() - 6, log.end());
    // The game shuts down while the services still exist; then the user interface goes before the
    // scripts, and the renderer before the audio.
    EXPECT_EQ(tail, (Log{"game.AppendSettingsReport", "game.Shutdown", "~ui", "~scripts", "~renderer", "~audio"}));
    EXPECT_EQ(FileManager::Get(), nullptr);
    EXPECT_EQ(Logger::Get(), nullptr);
    EXPECT_EQ(m_Windows->LastWindow(), nullptr);

    // With just HOME set, the state folder falls back to .local/state below it.
    const std::string stateFolder = m_Home.Path() + "/.local/state/Kavell Games/" + m_Params.title.ToUtf8();
    EXPECT_TRUE(std::filesystem::exists(stateFolder + "/System.prefs"));
    EXPECT_TRUE(std::filesystem::exists(stateFolder + "/Window.prefs"));
}

// The window shows the icon of the start-up record's id, an image of the data; without the
// image, or with id 0, it has none and the start goes on.
TEST_F(EngineManagerTest, TheWindowShowsTheIconOfTheRecord)
{
    // Two pixels of red, green, blue, alpha. The second, 00 80 00 40, is expected as 0x40008000:
    // alpha on top, then red, green and blue.
    const std::vector<uint8_t> rows = {0xFF, 0x00, 0x00, 0xFF, 0x00, 0x80, 0x00, 0x40};
    std::filesystem::create_directories(m_Data.Path() + "/input/icons");
    std::ofstream(m_Data.Path() + "/input/icons/7.png", std::ios::binary)
        << KavellTest::EncodePng(2, 1, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
    struct Case {
        int iconId;
        size_t pixels;
    };
    for (const Case& c : {Case{7, 2}, Case{8, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.iconId);
        m_Params.iconId = c.iconId;
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
        const Platform::TestWindow* window = m_Windows->LastWindow();
        // An assertion and not an expectation, because the pixels are indexed right after it.
        ASSERT_EQ(window->icon.size(), c.pixels);
        if (c.pixels) {
            EXPECT_EQ(window->iconSize, (Platform::IntSize{2, 1}));
            // Bytes blue, green, red, alpha: opaque red, then green at a quarter.
            EXPECT_EQ(window->icon[0], 0xFFFF0000u);
            EXPECT_EQ(window->icon[1], 0x40008000u);
        }
        // Ends this engine before the next pass starts another under the same title.
        engine->Shutdown();
    }
}

TEST_F(EngineManagerTest, ReopensWhereTheWindowWasUnlessShiftIsHeld)
{
    {
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
        Platform::TestWindow* window = m_Windows->LastWindow();
        // Moves the window to 40, 30 and keeps its size, so the position alone differs from the
        // centred start.
        window->SetNormalRect({40, 30, 40 + window->GetWindowRect().Width(), 30 + window->GetWindowRect().Height()});
        window->UserClose();
        engine->Run();
        // Writes the position that the next engine reads back. The surrounding block destroys this
        // engine before that one is made.
        engine->SavePrefsAndShutdown();
    }
    {
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
        EXPECT_EQ(m_Windows->LastWindow()->GetNormalRect().left, 40);
        EXPECT_EQ(m_Windows->LastWindow()->GetNormalRect().top, 30);
    }
    // Shift is looked at during the start, so it has to be down before Initialize.
    m_Windows->keysDown.insert(Platform::Key::Shift);
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    EXPECT_NE(m_Windows->LastWindow()->GetNormalRect().left, 40);
}

TEST_F(EngineManagerTest, AltEnterCoversTheMonitorAndTheWayBackPutsTheWindowWhereItWas)
{
    m_Windows->monitors[0].workArea = {0, 0, 1280, 994}; // a panel along the bottom
    {
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
        Platform::TestWindow* window = m_Windows->LastWindow();
        window->position = {150, 90}; // moved by the user
        // Taken before the first trip. The client origin and the position are both checked on the
        // way back, as a frame restored with another size could move one and leave the other.
        const Platform::IntPoint client = window->GetClientOrigin();
        const Platform::WindowEvent altEnter = Platform::WindowEvent::Simple(Platform::WindowEventType::ToggleFullscreen, window);
        // Ten trips, because a small shift on each, such as the width of a border, would add up
        // and could not hide.
        for (int trip = 0; trip < 10; ++trip) {
            engine->GetRenderWindow()->HandleEvent(altEnter);
            ASSERT_TRUE(engine->IsFullscreen());
            EXPECT_FALSE(engine->GetRenderer()->IsWindowed());
            // Full screen covers the whole monitor, including the strip that the work area leaves
            // out for the panel.
            EXPECT_EQ(window->GetWindowRect(), m_Windows->monitors[0].area) << "trip " << trip;
            EXPECT_TRUE(window->fullscreen);
            EXPECT_EQ(window->GetStyle(), Platform::WindowStyle::Popup);
            engine->GetRenderWindow()->HandleEvent(altEnter);
            ASSERT_FALSE(engine->IsFullscreen());
            EXPECT_TRUE(engine->GetRenderer()->IsWindowed());
            EXPECT_FALSE(window->fullscreen);
            EXPECT_TRUE(window->framed);
            EXPECT_EQ(window->GetClientOrigin(), client) << "trip " << trip;
            EXPECT_EQ(window->position, (Platform::IntPoint{150, 90})) << "trip " << trip;
        }
        window->UserClose();
        engine->Run();
        engine->SavePrefsAndShutdown();
    }
    // The position saved is the one the window had before the first trip.
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    EXPECT_EQ(m_Windows->LastWindow()->position, (Platform::IntPoint{150, 90}));
}

TEST_F(EngineManagerTest, ACloseTheGameRefusesKeepsRunning)
{
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    // Set after the start, as the game is asked at the moment of the close.
    m_Game.allowClose = false;
    m_Windows->LastWindow()->UserClose();
    // No quit is posted: pump the queue by hand and see that nothing ends the loop.
    Platform::WindowEvent event;
    // Polling returns false once the queue is empty, so the loop ends without Run, which would
    // wait for a quit that does not come.
    while (m_Windows.system.PollEvent(event)) {
        ASSERT_NE(event.type, Platform::WindowEventType::Quit);
        engine->GetRenderWindow()->HandleEvent(event);
    }
    EXPECT_THAT(m_Rec.log, ::testing::Contains("game.OnCloseRequest"));
    EXPECT_TRUE(m_Windows->LastWindow()->visible);
}

TEST_F(EngineManagerTest, EveryFailedStepShutsDownWhatExists)
{
    // The steps stand in the order in which a start reaches them, so each pass has more to take
    // down than the one before.
    for (FailAt step : {FailAt::Scripts, FailAt::UserInterface, FailAt::Renderer, FailAt::Audio}) {
        m_Rec.failAt = step;
        auto engine = MakeEngine();
        EXPECT_FALSE(engine->Initialize(m_Params, &m_Game)) << int(step);
        // The engine object is still alive here. The globals must have been cleared by the failed
        // Initialize itself and not by the destructor.
        EXPECT_EQ(FileManager::Get(), nullptr);
        EXPECT_EQ(XmlCache::Get(), nullptr);
        EXPECT_EQ(StringTable::Get(), nullptr);
        EXPECT_EQ(Logger::Get(), nullptr);
        EXPECT_EQ(FrameTimer::Get(), nullptr);
        EXPECT_EQ(m_Windows->LastWindow(), nullptr);
        // Emptying the log on each pass keeps the counts below to this one step.
        Log log = TakeLog();
        EXPECT_EQ(std::count(log.begin(), log.end(), "game.Initialize"), 0) << int(step);
        // Expected once even when the scripts themselves fail: the service is made first and
        // initialised afterwards, so there is something to destroy.
        EXPECT_EQ(std::count(log.begin(), log.end(), "~scripts"), 1) << int(step);
    }

    m_Rec.failAt = FailAt::Nothing;
    m_Windows->failWindowCreation = true;
    auto engine = MakeEngine();
    EXPECT_FALSE(engine->Initialize(m_Params, &m_Game));
    EXPECT_EQ(FileManager::Get(), nullptr);
    m_Windows->failWindowCreation = false;

    m_Game.initializeResult = false;
    // Starts the engine that has just failed for want of a window. A failed start has to leave it
    // fit for another; this one gets as far as the game, which refuses, and the window must be
    // gone again.
    EXPECT_FALSE(engine->Initialize(m_Params, &m_Game));
    EXPECT_EQ(m_Windows->LastWindow(), nullptr);
}

namespace {

// A game whose start loads a package, as games do, with the log turned down as far as it goes.
class PackageGame : public RecordingGame {
public:
    PackageGame(Log& log, EngineManager& engine, std::string logFile)
        : RecordingGame(log), m_Engine(engine), m_LogFile(std::move(logFile))
    {
    }
    bool Initialize() override
    {
        // The logger exists by the time the game is initialised. Both commands silence it, so
        // whatever still reaches the file got there despite them.
        Logger* logger = Logger::Get();
        logger->OpenFile(m_LogFile);
        logger->OnCommand({String(u"log.disableall")});
        logger->OnCommand({String(u"log.filteron"), String(u"nothing matches this")});
        // The result of the package load is the result of the game's start, so a package that
        // fails makes the engine's start fail. The base class is not called, so this start leaves
        // no "game.Initialize" entry.
        return m_Engine.LoadPackage(String(u"music"), String(u"musicfolder"), true, false);
    }

private:
    EngineManager& m_Engine;
    std::string m_LogFile;
};

// Reads little-endian two-byte text: the bytes 61 00 become "a". A byte-order mark at the front
// would stay in the result, so callers search the text and do not compare it whole.
std::string ReadUtf16File(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::u16string text;
    // Stops while a full pair is left, so an odd last byte is ignored and an empty or missing file
    // gives an empty string.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        // Without the casts to uint8_t, a byte from 0x80 up could turn negative where char is
        // signed and fill the high half with ones.
        text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    }
    return String(text).ToUtf8();
}

} // namespace

TEST_F(EngineManagerTest, AFailedStartSaysWhatFailedInOneLine)
{
    struct Case {
        FailAt failAt;
        bool noWindow;
        bool gameFails;
        const char* line; // after "<title> did not start: "
    } cases[] = {
        {FailAt::Scripts, false, false, "the Lua scripts could not be started"},
        {FailAt::UserInterface, false, false, "the user interface could not be made"},
        {FailAt::Nothing, true, false, "the window could not be opened: the test asked for no window"},
        {FailAt::Renderer, false, false, "no display device could draw the game"},
        {FailAt::Audio, false, false,
         "the sound system could not be made with 16 channels (AudioChannelCount in engine.xml)"},
        {FailAt::Nothing, false, true, "the game could not start"},
    };
    // Each row sets all three switches, so nothing is carried over from the row before.
    for (const Case& c : cases) {
        m_Rec.failAt = c.failAt;
        m_Windows->failWindowCreation = c.noWindow;
        m_Game.initializeResult = !c.gameFails;
        auto engine = MakeEngine();
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(engine->Initialize(m_Params, &m_Game));
        // Compares the whole output, so a second line or a different wording fails the test just
        // as a missing line does.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), m_Params.title.ToUtf8() + " did not start: " + c.line + "\n");
    }
}

TEST_F(EngineManagerTest, AGameWhosePackageFailsNamesThePackageOnStandardErrorAndInTheLog)
{
    // Lies outside the data folder, and the game opens it during its start, before it loads the
    // package.
    const std::string logFile = m_Root.Path().string() + "/engine.log";
    auto engine = MakeEngine();
    // The game keeps a reference to the engine, so the engine has to be made first and outlive it.
    PackageGame game(m_Rec.log, *engine, logFile);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(engine->Initialize(m_Params, &game));
    const std::string expected = m_Params.title.ToUtf8() +
                                 " did not start: the package \"music\" did not load: neither the archive music.dat nor "
                                 "the folder musicfolder/ holds a readable libraries.xml";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected + "\n");
    // The log must hold the same sentence as standard error, ended by a carriage return and a line
    // feed.
    EXPECT_NE(ReadUtf16File(logFile).find(expected + "\r\n"), std::string::npos) << "despite the log's settings";

    // Later failures of the same start are its consequences: the first note is the one said.
    std::filesystem::create_directories(m_Data.Path() + "/musicfolder");
    // The folder now holds a readable list, so the load gets one step further and fails on the
    // library the list names, which does not exist.
    std::ofstream(m_Data.Path() + "/musicfolder/libraries.xml") << "<Libraries><library file=\"tunes.xml\"/></Libraries>";
    // The first engine still exists here, so this start works only if the failed one gave up its
    // globals and its single-instance claim.
    auto second = MakeEngine();
    PackageGame again(m_Rec.log, *second, logFile);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(second->Initialize(m_Params, &again));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              m_Params.title.ToUtf8() +
                  " did not start: the package \"music\" did not load: the library tunes.xml is missing or is not "
                  "well-formed XML\n");
}

TEST_F(EngineManagerTest, AStringTableThatFailsToLoadStopsTheStart)
{
    // The entry has a text but no id, which must fail the whole table and not just the entry.
    std::ofstream(m_Data.Path() + "/input/StringTable.xml") << "<Strings><Entry><Text>no id</Text></Entry></Strings>";
    auto engine = MakeEngine();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(engine->Initialize(m_Params, &m_Game));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              m_Params.title.ToUtf8() + " did not start: StringTable.xml has an entry without an id or without a text\n");
    // An empty log shows that the start stopped before the script service registered its console
    // functions, the first entry of a normal start.
    EXPECT_TRUE(m_Rec.log.empty());
}

TEST_F(EngineManagerTest, ASecondStartRaisesTheFirstAndFails)
{
    // The test plays the running first instance by claiming the name the engine builds from the
    // title. If that pattern changes, this line has to change with it.
    auto first = Platform::AcquireSingleInstance("Kavell_" + m_Params.title.ToUtf8() + "_Singleton");
    ASSERT_TRUE(first && first->IsFirst());
    auto engine = MakeEngine();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(engine->Initialize(m_Params, &m_Game));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              m_Params.title.ToUtf8() + " did not start: it is running already; that window was brought to the front\n");
    // The refused start leaves a request with the first instance, which takes it here and would
    // bring its window to the front.
    EXPECT_TRUE(first->TakeRaiseRequest());
    EXPECT_EQ(FileManager::Get(), nullptr);
}

// Goes through what decides the mode, in order: a monitor too small for a window, the ban in the
// start-up record, which outranks it, and the keys held during the start.
TEST_F(EngineManagerTest, DisplayModePrecedence)
{
    // A monitor no larger than the window forces full screen.
    m_Windows->monitors = {{1, {0, 0, 1024, 768}, {0, 0, 1024, 738}, true}};
    {
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
        EXPECT_TRUE(engine->IsFullscreen());
        EXPECT_TRUE(m_Windows->LastWindow()->fullscreen);
        engine->SetFullscreen(false); // forced: stays
        EXPECT_TRUE(engine->IsFullscreen());
    }
    // ... unless the start-up record forbids full screen.
    m_Params.fullScreenAllowed = false;
    {
        auto engine = MakeEngine();
        // The monitor is still the small one, so the record alone accounts for the window mode.
        ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
        EXPECT_FALSE(engine->IsFullscreen());
    }
    // Ctrl+Shift asks for full screen on a large monitor.
    m_Params.fullScreenAllowed = true;
    m_Windows->monitors = {{1, {0, 0, 1920, 1080}, {0, 0, 1920, 1050}, true}};
    m_Windows->keysDown = {Platform::Key::Shift, Platform::Key::Control};
    // Throws away the entries of the two engines above, so that index 1 below counts from this
    // start. Index 0 is the registration of the console functions.
    TakeLog();
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    EXPECT_TRUE(engine->IsFullscreen());
    EXPECT_EQ(TakeLog()[1], "renderer.Initialize fullscreen");
    // Full screen chosen by keys can be left again, unlike the forced kind above.
    engine->SetFullscreen(false);
    EXPECT_FALSE(engine->IsFullscreen());
    EXPECT_FALSE(m_Windows->LastWindow()->fullscreen);
}

TEST_F(EngineManagerTest, TickTable)
{
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    TakeLog();

    // Nothing due: no step, no frame.
    engine->Tick(true);
    EXPECT_EQ(TakeLog(), Log{});

    // The order within one step: the tree is updated before the game, the game before the screens,
    // and the audio comes last.
    const Log oneStep{"ui.UpdateTree", "ui.SpawnPendingEffect", "game.Update", "screens.Update", "audio.Update"};
    Advance(1);
    engine->Tick(true);
    // The frame is drawn once, after the steps.
    Log expected = oneStep;
    expected.push_back("renderer.RenderFrame");
    EXPECT_EQ(TakeLog(), expected);

    // Five steps due: two, two, then one; no step is lost.
    Advance(5);
    // Game time moves by whole steps: five steps of 100 counts make 500, and the extra counts from
    // Advance are not in it.
    const int64_t before = engine->GetFrameTimer()->GetGameTime();
    int steps = 0;
    // The clock stands still during these three ticks, so they work off the backlog and nothing
    // new falls due.
    for (int tick = 0; tick < 3; ++tick) {
        engine->Tick(true);
        steps += engine->GetStepCount();
    }
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(engine->GetFrameTimer()->GetGameTime() - before, 500);
    TakeLog();

    // The splash screens' ticks run neither the game nor the screens.
    Advance(1);
    engine->Tick(false);
    EXPECT_EQ(TakeLog(), (Log{"ui.UpdateTree", "ui.SpawnPendingEffect", "audio.Update", "renderer.RenderFrame"}));

    // More than ten seconds behind: the backlog is dropped.
    Advance(700);
    engine->Tick(true);
    EXPECT_EQ(engine->GetStepCount(), 0);
    TakeLog();
}

TEST_F(EngineManagerTest, PausesWhileMinimisedOrInactiveWithPauseOnLostFocus)
{
    // The element's presence turns the setting on here, although its text is 0, as the expectation
    // below shows.
    std::ofstream(m_Data.Path() + "/input/engine.xml") << "<Engine><PauseOnLostFocus>0</PauseOnLostFocus></Engine>";
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    EXPECT_TRUE(engine->PausesOnLostFocus());
    Platform::TestWindow* window = m_Windows->LastWindow();
    TakeLog();

    window->minimized = true;
    // Three steps are due, yet the tick only mutes the sound: no step runs and no frame is drawn
    // while the window is minimised.
    Advance(3);
    engine->Tick(true);
    EXPECT_EQ(TakeLog(), Log{"audio.Mute"});
    // Restored before the deactivation, so the next pause comes from the lost focus alone.
    window->minimized = false;

    engine->OnDeactivate();
    EXPECT_EQ(TakeLog(), Log{"game.OnDeactivate"});
    engine->Tick(true);
    // Still muted from before, and muting is logged on a change only, so this paused tick leaves
    // no entry.
    EXPECT_EQ(TakeLog(), Log{});

    engine->OnActivate();
    Log log = TakeLog();
    EXPECT_EQ(log.back(), "game.OnActivate");
    // Activation restarts the step clock: the paused time is not caught up.
    engine->Tick(true);
    EXPECT_EQ(engine->GetStepCount(), 0);
    // The sound returns with the first tick that is not paused, not with the activation itself.
    EXPECT_EQ(TakeLog(), Log{"audio.Unmute"});
}

TEST_F(EngineManagerTest, RecoveringDeviceRunsNoSteps)
{
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    TakeLog();
    m_Rec.deviceState = IRenderService::Lost;
    Advance(2);
    engine->Tick(true);
    // The frame is still asked for, which gives the renderer its chance to recover, but the two
    // steps that are due wait.
    EXPECT_EQ(TakeLog(), Log{"renderer.RenderFrame"});
    m_Rec.deviceState = IRenderService::Running;
    engine->Tick(true); // the owed step runs now
    // Both steps owed run in this one tick, the most that TickTable also sees in a single tick.
    EXPECT_EQ(engine->GetStepCount(), 2);
}

TEST_F(EngineManagerTest, MouseMessagesReachTheUserInterface)
{
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    Platform::TestWindow* window = m_Windows->LastWindow();
    window->UserFocus(true);
    window->UserMoveMouse({10, 20});
    // Control is down for the press and up for the release, so the flags must be 1 and then 0. The
    // state has to be captured with each event, because the queue is pumped after the keys are
    // cleared.
    m_Windows->keysDown.insert(Platform::Key::Control);
    window->UserButton(Platform::MouseButton::Left, true);
    m_Windows->keysDown.clear();
    window->UserButton(Platform::MouseButton::Left, false);
    window->UserType(u"a");
    TakeLog();
    Platform::WindowEvent event;
    while (m_Windows.system.PollEvent(event)) {
        engine->GetRenderWindow()->HandleEvent(event);
    }
    Log log = TakeLog();
    // The focus change also calls the game; those lines are dropped so that the user interface's
    // entries can be compared alone.
    std::erase_if(log, [](const std::string& line) { return line.rfind("game.", 0) == 0; });
    EXPECT_THAT(log, ElementsAre("ui.Move 10,20", "ui.Down 1 1", "ui.Up 1 0", "ui.Char 97"));
    // Press and release balance, so no capture is left over.
    EXPECT_EQ(engine->GetRenderWindow()->GetCaptureCount(), 0);
}

TEST_F(EngineManagerTest, AStoredPositionOffTheMonitorsIsKeptOnTheWorkArea)
{
    {
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
        Platform::TestWindow* window = m_Windows->LastWindow();
        const Platform::IntRect rect = window->GetWindowRect();
        // Right of the 1280 pixel wide monitor and above its top, with the size unchanged. Each
        // axis is brought back separately: the right edge to the right of the work area, the top
        // edge to its top.
        window->SetNormalRect({3000, -500, 3000 + rect.Width(), -500 + rect.Height()});
        window->UserClose();
        engine->Run();
        engine->SavePrefsAndShutdown();
    }
    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    const Platform::IntRect rect = m_Windows->LastWindow()->GetWindowRect();
    const Platform::IntRect work = m_Windows->monitors[0].workArea;
    EXPECT_EQ(rect.right, work.right);
    EXPECT_EQ(rect.top, work.top);
}

TEST_F(EngineManagerTest, FirstPlacementTable)
{
    // A monitor of 1024 x 768 with a work area of 1024 x 738 centres a larger window at
    // negative coordinates; monitors below 800 x 600 are not used.
    struct Case { std::vector<Platform::MonitorInfo> monitors; bool found; int x; int y; };
    // The frame adds 6 to the width and 26 to the height, so a client of 1024 x 768 makes a window
    // of 1030 x 794. In the first case x is 512 - 515 = -3 and y is 369 - 397 = -28.
    const Case cases[] = {
        {{{1, {0, 0, 1024, 768}, {0, 0, 1024, 738}, true}}, true, 512 - 1030 / 2, 369 - 794 / 2},
        {{{1, {0, 0, 640, 480}, {0, 0, 640, 450}, true}}, false, 0, 0},
        {{{1, {0, 0, 640, 480}, {0, 0, 640, 450}, true}, {2, {640, 0, 1920, 1024}, {640, 0, 1920, 1000}, false}},
         true, 640 - 1030 / 2, 500 - 794 / 2},
    };
    m_Params.width = 1024;
    for (const Case& c : cases) {
        m_Windows->monitors = c.monitors;
        auto engine = MakeEngine();
        ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
        Platform::TestWindow* window = m_Windows->LastWindow();
        // The small monitor forced full screen; measure the framed window it would centre.
        window->SetFullscreen(false, 0);
        window->SetStyle(Platform::WindowStyle::Framed);
        window->SetClientSize({1024, 768});
        // The expected positions are worked out from this size, so a different frame stops the
        // test here and does not show up as a wrong position.
        ASSERT_EQ(window->GetWindowRect().Width(), 1030);
        ASSERT_EQ(window->GetWindowRect().Height(), 794);
        int x = -1;
        int y = -1;
        EXPECT_EQ(engine->GetRenderWindow()->ChooseMonitorPosition(x, y), c.found);
        // With no usable monitor there is no position to compare, so x and y are left unchecked.
        if (c.found) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
}

namespace {

// The recording services with the engine's own renderer.
class RenderingFactory : public RecordingFactory {
public:
    using RecordingFactory::RecordingFactory;
    std::unique_ptr<IRenderService> CreateRenderer(EngineManager& engine) override
    {
        // Naming the base class skips the recording override and gets the engine's own renderer;
        // the other services still come from RecordingFactory.
        return EngineServiceFactory::CreateRenderer(engine);
    }
};

} // namespace

TEST_F(EngineManagerTest, TheClientLibraryHearsOfFramesOnlyWhileTheGameExists)
{
    // Copied into the test's own folder under the file name that the engine and the helper below
    // both open.
    std::filesystem::copy_file(KAVELL_TEST_CLIENT_RELEASE, m_Root.Path() / "KVFBClient.so");
    const std::string folder = m_Root.Path().string() + "/";
    // Opens the library again by the same path. The loader hands back the copy already in the
    // process, so its log is the one the engines' calls went into.
    const auto clientLog = [&] {
        std::unique_ptr<Platform::SharedLibrary> library = Platform::OpenSharedLibrary(folder + "KVFBClient.so");
        auto log = library ? reinterpret_cast<const char* (*)()>(library->Symbol("TestClientLog")) : nullptr;
        // Copied into a string while the library is still open, since the text returned belongs to
        // it. Without the library or the symbol the count is 0.
        const std::string text = log ? log() : "";
        size_t frames = 0;
        for (size_t at = text.find("release frame"); at != std::string::npos; at = text.find("release frame", at + 1)) {
            ++frames;
        }
        return frames;
    };

    auto waiting = MakeEngine(); // no game yet, as during the splash screens
    // The client can be loaded on an engine that has not been initialised, which leaves the
    // missing game as the reason for the silence.
    ASSERT_TRUE(waiting->GetClient().Load(folder, ClientStartupRecord::Make(0, 1)));
    MakeEngineRenderHost(*waiting)->OnFramePresented();
    EXPECT_EQ(clientLog(), 0u);

    auto engine = MakeEngine();
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    ASSERT_TRUE(engine->GetClient().Load(folder, ClientStartupRecord::Make(0, 1)));
    MakeEngineRenderHost(*engine)->OnFramePresented();
    // Two frames were presented in all, and the one without a game is still not counted.
    EXPECT_EQ(clientLog(), 1u);
}

TEST_F(EngineManagerTest, TheDefaultRendererShowsTheBackgroundColourEachFrame)
{
    auto engine = std::make_unique<EngineManager>(std::make_unique<RenderingFactory>(m_Rec));
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    // The cast proves that the real renderer was made and not the recording one, and gives access
    // to members the service interface lacks.
    auto* renderer = dynamic_cast<RenderManager*>(engine->GetRenderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(RenderManager::Get(), renderer);
    EXPECT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    EXPECT_EQ(engine->GetMonitorWidth(), 1280);
    ASSERT_NE(ResourceManager::Get(), nullptr);
    // Resources are created through the same renderer that draws the frames.
    EXPECT_EQ(ResourceManager::Get()->GetRenderHost(), renderer);

    Advance(1);
    engine->Tick(true);
    // One step was due, so one tick drew one frame; the start itself counted none.
    EXPECT_EQ(renderer->GetFrameCounter(), 1u);
    Platform::TestWindow* window = m_Windows->LastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->lastFrameSize, (Platform::IntSize{1024, 768}));
    ASSERT_FALSE(window->lastFrame.empty());
    // Row 384, column 512 is the middle of the 1024 x 768 frame. The mask leaves the colour of the
    // start-up record and drops the top byte.
    EXPECT_EQ(window->lastFrame[1024 * 384 + 512] & 0xFFFFFF, 0x336699u);

    engine->Shutdown();
    EXPECT_EQ(RenderManager::Get(), nullptr);
}

namespace {

// The engine's own renderer and user interface, which the splash screens play through.
class SplashFactory : public RenderingFactory {
public:
    using RenderingFactory::RenderingFactory;
    std::unique_ptr<IUserInterfaceService> CreateUserInterface(EngineManager& engine) override
    {
        // Taken from the base factory, because the recording user interface does not run
        // UpdateTree and so would not advance the splash screens.
        return EngineServiceFactory::CreateUserInterface(engine);
    }
};

// The recording services with the engine's own scripts and user interface.
class ScriptingFactory : public RecordingFactory {
public:
    using RecordingFactory::RecordingFactory;
    std::unique_ptr<IScriptService> CreateScripts(EngineManager& engine) override
    {
        return EngineServiceFactory::CreateScripts(engine);
    }
    std::unique_ptr<IUserInterfaceService> CreateUserInterface(EngineManager& engine) override
    {
        return EngineServiceFactory::CreateUserInterface(engine);
    }
};

} // namespace

TEST_F(EngineManagerTest, SplashScreensRunBeforeTheGameAndAQuitDuringThemEndsTheStart)
{
    // 8 x 8 pixels of four bytes, opaque white.
    const std::vector<uint8_t> white(8 * 8 * 4, 0xFF);
    const std::string png = KavellTest::EncodePng(8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, white);
    // The fading image lies in the data folder itself, while the logo lies in its input folder and
    // is named in the list without it.
    std::ofstream(m_Data.Path() + "/for_fading.png", std::ios::binary) << png;
    std::ofstream(m_Data.Path() + "/input/logo.png", std::ios::binary) << png;
    std::ofstream(m_Data.Path() + "/SplashScreens.xml")
        << "<splashes><Splash src='missing.png'/><Splash src='logo.png' fadetime='0.5' waittime='1'/></splashes>";

    auto engine = std::make_unique<EngineManager>(std::make_unique<SplashFactory>(m_Rec));
    // Time is measured on the simulated clock, which moves on as the splash screens play, so the
    // test does not wait two real seconds.
    const uint64_t before = m_System->counter;
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    // Half a second in, one shown, half a second out: the missing image is skipped.
    const double seconds = double(m_System->counter - before) / double(m_System->frequency);
    // 0.5 + 1 + 0.5 seconds. The tolerance of 0.1 seconds is six steps.
    EXPECT_NEAR(seconds, 2.0, 0.1);
    auto* ui = dynamic_cast<UserInterface*>(engine->GetUserInterface());
    ASSERT_NE(ui, nullptr);
    // Nothing of the splash screens may stay in the tree or in the definition library once the
    // game starts.
    EXPECT_FALSE(ui->GetRoot()->HasChild(String(u"SplashScreenContainer")));
    EXPECT_EQ(FindDefinition(String(u"SplashScreen"), -1, *ui->GetDefinitionLibrary()), nullptr);
    engine->Shutdown();

    auto second = std::make_unique<EngineManager>(std::make_unique<SplashFactory>(m_Rec));
    Platform::WindowEvent quit;
    quit.type = Platform::WindowEventType::Quit;
    // Queued before the start, so the splash screens' loop finds it while pumping events. The
    // files are still in place, so this engine has splash screens to show as well.
    m_Windows.system.Queue(quit);
    EXPECT_FALSE(second->Initialize(m_Params, &m_Game));
}

TEST_F(EngineManagerTest, TheDefaultScriptsReachTheTreeAndTheConsole)
{
    auto engine = std::make_unique<EngineManager>(std::make_unique<ScriptingFactory>(m_Rec));
    ASSERT_TRUE(engine->Initialize(m_Params, &m_Game));
    LuaMgr* lua = LuaMgr::Get();
    ASSERT_NE(lua, nullptr);
    EXPECT_EQ(engine->GetScripts(), lua);

    // The line waits in the queue until a tick takes it, hence the step advanced below. The
    // leading slash marks it as Lua and is not part of what runs.
    engine->QueueConsoleLine(String(u"/rootName = root:GetName()"));
    Advance(1);
    engine->Tick(true);
    // A Lua assert that fails raises an error, which makes DoString return false. It checks both
    // the name set from the console and that GetRoot returns the same object as the global root.
    ASSERT_TRUE(lua->DoString(String(u"assert(rootName == 'root' and GetRoot() == root)")));

    engine->Shutdown();
    EXPECT_EQ(LuaMgr::Get(), nullptr);
}
