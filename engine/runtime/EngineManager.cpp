/*
 * Starts the engine step by step, pumps window events and fixed steps on one loop, and keeps
 * window, renderer and preferences in agreement about full screen. The steps of InitializeLocked
 * depend on the ones before them, and a failing step goes through Fail, which reports the cause
 * and tears down whatever exists by then. After that Run alternates between handling events and
 * Tick, both under the main lock, which is recursive because start, ticks and shutdown nest.
 * Services may be absent during start and shutdown, so the code tests most of the pointers before
 * use.
 */
#include "engine/runtime/EngineManager.h"

#include "engine/core/AppInfo.h"
#include "engine/core/ClientDll.h"
#include "engine/core/CommandLine.h"
#include "engine/core/Console.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/FSCompressedSource.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FatalErrors.h"
#include "engine/core/FileManager.h"
#include "engine/core/FrameTimer.h"
#include "engine/core/Logger.h"
#include "engine/core/SaveStore.h"
#include "engine/core/StringTable.h"
#include "engine/core/TextReference.h"
#include "engine/core/TimerManager.h"
#include "engine/core/XmlCache.h"
#include "engine/render/WindowIcon.h"
#include "engine/runtime/ClientInputForwarder.h"
#include "engine/runtime/RenderWindow.h"
#include "engine/scene/UserInterface.h"
#include "platform/fs/FileSystem.h"
#include "platform/system/SingleInstance.h"
#include "platform/system/System.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/WindowSystem.h"

namespace KavellEngine {

// A null factory means the default one. The client object exists from the start, loaded or not,
// because GetClient, ReportSettings and Shutdown use it without a null test.
EngineManager::EngineManager(std::unique_ptr<EngineServiceFactory> services)
    : m_Factory(services ? std::move(services) : std::make_unique<EngineServiceFactory>()),
      m_Client(std::make_unique<ClientDll>())
{
}

EngineManager::~EngineManager()
{
    // This may be a second shutdown after an explicit one: the pointers are then empty already and
    // the client is no longer loaded, so little is left to do.
    Shutdown();
}

void EngineManager::NoteStartupFailure(const String& what)
{
    KAVELL_LOG(kLogError, u"%s", what);
    if (!m_Initialised && m_StartupFailure.IsEmpty()) {
        m_StartupFailure = what;
    }
}

// A start that fails says why, once, in one line on standard error and in the log: what a part
// noted on its way down (the first note is the cause, later ones its consequences), else the
// step that failed.
bool EngineManager::Fail(const String& step)
{
    // Until the string table has resolved the title into the application name, the raw title has
    // to serve.
    const String& name = m_ApplicationName.IsEmpty() ? m_Params.title : m_ApplicationName;
    KAVELL_NOTICE(u"%s did not start: %s", name, m_StartupFailure.IsEmpty() ? step : m_StartupFailure);
    // Cleared after printing, so that another attempt does not report the cause of this one.
    // Shutdown comes last because it destroys the logger.
    m_StartupFailure.Clear();
    Shutdown();
    return false;
}

bool EngineManager::Initialize(const SKavellGameInitParams& params, IKavellGame* game)
{
    m_Params = params;
    // The lock is held for the whole start. Splash screens that tick on this thread can take it
    // again because it is recursive, while other threads wait.
    std::unique_lock<std::recursive_mutex> hold(m_MainLock);
    bool quitRequested = false;
    if (!InitializeLocked(game, quitRequested)) {
        return false;
    }
    // From here on NoteStartupFailure only logs and no longer records a cause.
    m_Initialised = true;
    hold.unlock();

    StringList names;
    StringList values;
    ReportSettings(names, values);
    // A quit during the splash screens also returns false, but it is no failure: nothing is
    // printed, and the settings have been reported before the engine goes down.
    if (quitRequested) {
        Shutdown();
        return false;
    }
    return true;
}

bool EngineManager::InitializeLocked(IKavellGame* game, bool& quitRequested)
{
    // Without a given folder, the program's own folder is used. For the module path /opt/game/run
    // the last slash is at index 9, so Left(9) gives /opt/game. A path with no slash gives an
    // empty string, and the current folder stays as it is.
    String folder = m_Params.workingFolder;
    if (folder.IsEmpty()) {
        const String modulePath = GetModulePath();
        const size_t slash = modulePath.ReverseFind(u'/');
        folder = slash == String::npos ? String() : modulePath.Left(slash);
    }
    if (!folder.IsEmpty()) {
        Platform::Fs::SetCurrentFolder(folder.ToUtf8());
    }

    m_Logger = std::make_unique<Logger>();
    // There are no terminal-service sessions here: the session check always passes.
    InstallExitHandlers();
    // An active client library handles crashes itself; otherwise the engine's own crash handler
    // stands, its message going to the window system's message box.
    const FileVersion version = GetFileVersion();
    const String modulePath = GetModulePath();
    const size_t programFolderEnd = modulePath.ReverseFind(u'/');
    // Here the slash is kept by the + 1, so the same path gives /opt/game/. Without a slash no
    // load is tried and the client stays inactive.
    if (programFolderEnd != String::npos) {
        m_ClientActive = m_Client->Load(modulePath.Left(programFolderEnd + 1).ToUtf8(),
                                        ClientStartupRecord::Make(version.build, version.revision));
    }
    if (!m_ClientActive) {
        SetFatalMessagePresenter([](const String& text, const String& caption) {
            Platform::Windowing().ShowMessageBox(caption.ToUtf8(), text.ToUtf8());
        });
        SetCrashPreHook([] { Platform::Windowing().ReleaseCursorClip(); });
        InstallCrashHandler();
    }

    m_XmlCache = std::make_unique<XmlCache>();
    m_FileManager = std::make_unique<FileManager>();
    // The archive and the loose folder share the name System. LoadPackage looks sources up by
    // name, so it would add none for a package that is also called System.
    m_FileManager->AddSource(std::make_unique<FSCompressedSource>(String(u"data.dat"), String(u"System")));
    m_FileManager->AddSource(std::make_unique<FSLooseFiles>(String(u"input\\"), String(u"System")));

    m_StringTable = std::make_unique<StringTable>();
    if (!m_StringTable->Load()) {
        return Fail(u"StringTable.xml has an entry without an id or without a text");
    }
    // The name is resolved once the string table is loaded and before its first uses, since the
    // instance lock and the save store are both named after it.
    ResolveText(m_ApplicationName, m_Params.title);
    SetApplicationName(m_ApplicationName);
    RefreshCrashMessage();

    // There are three outcomes: no lock object is an error, a lock that is not the first asks the
    // running copy to raise its window, and the first one goes on. This comes before the
    // preferences, the window and the devices, so a second copy stops before it reaches them. The
    // running copy picks the request up in Run.
    m_SingleInstance = Platform::AcquireSingleInstance("Kavell_" + m_ApplicationName.ToUtf8() + "_Singleton");
    if (!m_SingleInstance) {
        return Fail(u"the lock that keeps a second copy from starting could not be made");
    }
    if (!m_SingleInstance->IsFirst()) {
        m_SingleInstance->AskFirstToRaise();
        return Fail(u"it is running already; that window was brought to the front");
    }

    ReadEngineSettings();
    m_SaveStore = std::make_unique<SaveStore>(m_ApplicationName);
    LoadSystemPrefs(m_Preferences);
    Platform::WindowSystem& windowing = Platform::Windowing();
    // The Shift and Control keys held at this moment are weighed together with the stored
    // preference, so the result may differ from what was saved.
    m_Preferences.fullscreen = ChooseStartupFullscreen(
        m_Preferences.fullscreen,
        {windowing.IsKeyDown(Platform::Key::Shift), windowing.IsKeyDown(Platform::Key::Control)});

    m_Scripts = m_Factory->CreateScripts(*this);
    if (!m_Scripts || !m_Scripts->Initialize()) {
        return Fail(u"the Lua scripts could not be started");
    }
    m_UserInterface = m_Factory->CreateUserInterface(*this);
    if (!m_UserInterface || !m_UserInterface->Initialize()) {
        return Fail(u"the user interface could not be made");
    }
    // Script and log commands need a console to register with, so this waits until the user
    // interface is up.
    m_Scripts->RegisterConsoleFunctions(m_UserInterface->GetConsole());
    m_Logger->RegisterConsoleFunctions(m_UserInterface->GetConsole());
    m_UserInterface->SetScreenSize(m_Params.width, m_Params.height);
    m_Screens = m_Factory->CreateScreens(*this);

    m_RenderWindow = std::make_unique<RenderWindow>(*this);
    if (!m_RenderWindow->Create()) {
        return Fail(Format(u"the window could not be opened: %S", Platform::Windowing().GetLastError()));
    }
    m_RenderWindow->ShowAtClientSize();
    // A forced full screen also sets the flag that makes SetFullscreen refuse every later switch.
    if (m_RenderWindow->MonitorForcesFullscreen()) {
        m_ForcedFullscreen = true;
        m_Preferences.fullscreen = true;
        m_RenderWindow->ResizeClient(m_Params.width, m_Params.height);
    }
    // Taken before the full-screen style is applied below, so that a later return to a window has
    // a position to go back to.
    RememberWindowedPosition();
    SetWindowIcon();

    m_FrameTimer = std::make_unique<FrameTimer>();
    if (!m_FrameTimer->Init()) {
        return Fail(u"the frame clock could not be started");
    }
    m_FrameTimer->SetSlowLimits(m_Settings.slowThresholdFps, m_Settings.slowAlertSeconds);

    m_Resources = m_Factory->CreateResources(*this);
    // This overrules both the preference and the monitor check above, and it comes before the
    // renderer is initialised with the final choice.
    if (!m_Params.fullScreenAllowed) {
        m_ForcedFullscreen = false;
        m_Preferences.fullscreen = false;
    }

    m_Renderer = m_Factory->CreateRenderer(*this);
    if (!m_Renderer) {
        return Fail(u"the renderer could not be made");
    }
    // The low 24 bits are kept and the top byte is forced to 0xFF: 0x12345678 becomes 0xFF345678.
    const uint32_t rgb = m_Params.backgroundColour & 0xFFFFFF;
    m_Renderer->SetClearColour(0xFF000000u | rgb);
    m_Renderer->SetSoftwareDevice(m_Preferences.softwareDevice);
    m_Renderer->SetAutoDetectSoftware(m_Preferences.autoDetectSoftware);
    if (!m_Renderer->Initialize(m_RenderWindow->GetWindow(), m_Preferences.fullscreen)) {
        return Fail(u"no display device could draw the game");
    }
    m_RenderWindow->Show();
    // Set by hand rather than through OnActivate. Otherwise, with pause on lost focus switched on,
    // the splash screens' ticks would take the paused branch until an activation arrived.
    m_Active = true;
    if (m_Preferences.fullscreen) {
        m_RenderWindow->SetFullscreenStyle(true);
        m_RenderWindow->ResizeClient(m_Params.width, m_Params.height);
    }

    m_Audio = m_Factory->CreateAudio(*this);
    if (!m_Audio) {
        return Fail(u"the sound manager could not be made");
    }
    m_Audio->SetEnabled(m_Preferences.audioEnabled);
    // A sound system that cannot be created ends the start, even when the preferences have audio
    // switched off.
    if (!m_Audio->CreateSystem(m_AudioChannelCount)) {
        return Fail(Format(u"the sound system could not be made with %d channels (AudioChannelCount in engine.xml)",
                           m_AudioChannelCount));
    }
    // The timer manager keeps using the frame timer passed here, so the timer has to exist first
    // and be destroyed later.
    m_TimerManager = std::make_unique<TimerManager>(*m_FrameTimer);
    m_EmitterLibrary = m_Factory->CreateEmitterLibrary(*this);
    m_EffectLibrary = m_Factory->CreateEffectLibrary(*this);
    if (m_UserInterface && m_EffectLibrary) {
        m_UserInterface->SetParticleEffects(m_EffectLibrary->GetParticleEffects());
    }

    if (!CommandLine::Has(u"-nosplash")) {
        if (std::unique_ptr<ISplashService> splash = m_Factory->CreateSplash(*this)) {
            // While this flag is set, OnActivate leaves out its redraw and the game's own
            // callback. A factory that returns no splash service simply skips this stage.
            m_InSplash = true;
            quitRequested = splash->RunSplashScreens(*this);
            m_InSplash = false;
        }
    }

    if (!quitRequested) {
        // The pointer is set before the game initialises, so GetGame already works during the
        // game's own start. A null game counts as a failed start. On failure Shutdown drops the
        // pointer without calling the game's Shutdown.
        m_Game = game;
        m_GameInitialising = true;
        const bool started = game && game->Initialize();
        m_GameInitialising = false;
        if (!started) {
            return Fail(u"the game could not start");
        }
    }
    if (m_ClientActive) {
        // Listeners are added through the concrete UserInterface, so another implementation of the
        // service gets no forwarder. The clock callback reads the timer at each call and answers 0
        // when there is none.
        if (auto* ui = dynamic_cast<UserInterface*>(m_UserInterface.get())) {
            m_ClientForwarder = std::make_unique<ClientInputForwarder>(
                *m_Client, [this] { return m_FrameTimer ? m_FrameTimer->GetGameTimeSeconds() : 0.0; });
            ui->AddEventListener(m_ClientForwarder.get());
        }
    }
    return true;
}

// A missing icon is no reason to stop: the window manager then shows its own.
void EngineManager::SetWindowIcon()
{
    // An id of 0 means that no icon was asked for, so nothing is logged.
    if (m_Params.iconId == 0 || !m_RenderWindow) {
        return;
    }
    WindowIconImage icon;
    if (!LoadWindowIcon(m_Params.iconId, icon)) {
        KAVELL_LOG(kLogWarning, u"The window icon %s is missing or is no PNG image", WindowIconFileName(m_Params.iconId));
        return;
    }
    m_RenderWindow->GetWindow().SetIcon(icon.pixels.data(), {icon.width, icon.height});
}

void EngineManager::ReadEngineSettings()
{
    m_Settings = LoadEngineSettings();
    m_PauseOnLostFocus = m_Settings.pauseOnLostFocus;
    m_UseSystemCursor = m_Settings.useSystemCursor;
    m_AudioChannelCount = static_cast<int>(m_Settings.audioChannelCount);
}

void EngineManager::SavePrefsAndShutdown()
{
    // What the running services report replaces the loaded preferences, so changes made during
    // play are saved. A missing service leaves its preference untouched.
    if (m_Audio) {
        m_Preferences.audioEnabled = m_Audio->IsEnabled();
    }
    if (m_Renderer) {
        m_Preferences.fullscreen = !m_Renderer->IsWindowed();
        m_Preferences.softwareDevice = m_Renderer->IsSoftwareDevice();
    }
    // Stored as false, so a later start that loads these preferences does not ask the renderer to
    // detect again but uses the saved device choice.
    m_Preferences.autoDetectSoftware = false;
    if (m_SaveStore) {
        SaveSystemPrefs(m_Preferences);
    }
    StringList names;
    StringList values;
    // Reported before the game shuts down, because the game adds its own entries to the report.
    ReportSettings(names, values);
    if (m_Game) {
        m_Game->Shutdown();
    }
    Shutdown();
}

void EngineManager::Shutdown()
{
    // Fail calls this while Initialize still holds the lock on the same thread, which only a
    // recursive mutex allows.
    std::lock_guard<std::recursive_mutex> hold(m_MainLock);
    m_StringTable.reset();
    // The user interface goes before its suppliers: the scripts gave it its script instances, the
    // effect library its particle effects. It also goes before the client forwarder, which it
    // holds as a listener by plain pointer.
    m_UserInterface.reset();
    m_Scripts.reset();
    m_Screens.reset();
    m_EmitterLibrary.reset();
    m_EffectLibrary.reset();
    m_TimerManager.reset(); // it reads the frame timer's clock
    m_FrameTimer.reset();
    m_Renderer.reset();
    m_Audio.reset();
    m_Resources.reset();
    m_XmlCache.reset();
    m_FileManager.reset();
    m_SaveStore.reset();
    // The client library hears of the end once the engine's objects are gone, and only once.
    m_ClientForwarder.reset();
    // A fresh, unloaded object takes the place of the used one, so GetClient stays valid and a
    // second Shutdown skips this block.
    if (m_Client->IsLoaded()) {
        m_Client->Shutdown();
        m_Client = std::make_unique<ClientDll>();
        m_ClientActive = false;
    }
    // The window outlives the renderer, which was initialised with it.
    if (m_RenderWindow) {
        m_RenderWindow->Hide();
        m_RenderWindow.reset();
    }
    m_Game = nullptr;
    m_Logger.reset();
    // Class records are kept: the game object, deleted after this, may still ask for its class.
    m_SingleInstance.reset();
    m_Initialised = false;
    m_Active = false;
}

// Both lists grow in step, so a name and its value share an index. Entries are appended to
// whatever the caller passed in. Without a renderer the three device entries read 0.
void EngineManager::ReportSettings(StringList& names, StringList& values)
{
    auto add = [&](const char16_t* name, bool value) {
        names.emplace_back(name);
        values.emplace_back(value ? u"1" : u"0");
    };
    add(u"FullScreen", m_Preferences.fullscreen);
    add(u"SoftwareMode", m_Renderer && m_Renderer->IsSoftwareDevice());
    add(u"ForcedSoftware", m_Renderer && m_Renderer->IsForcedSoftware());
    add(u"16Bit", m_Renderer && m_Renderer->IsBackBuffer16Bit());
    if (m_Game) {
        m_Game->AppendSettingsReport(names, values);
    }
    m_Client->ReportOptions(names, values, m_FrameTimer ? m_FrameTimer->GetGameTimeSeconds() : 0.0);
}

void EngineManager::RequestQuit()
{
    if (m_RenderWindow) {
        m_RenderWindow->GetWindow().PostClose();
    }
}

void EngineManager::Run()
{
    Platform::WindowSystem& windowing = Platform::Windowing();
    for (;;) {
        Platform::WindowEvent event;
        // The continue below empties the event queue before the next tick. A quit event only ends
        // the loop; shutting down is left to the caller.
        if (windowing.PollEvent(event)) {
            if (event.type == Platform::WindowEventType::Quit) {
                break;
            }
            std::lock_guard<std::recursive_mutex> hold(m_MainLock);
            if (m_RenderWindow) {
                m_RenderWindow->HandleEvent(event);
            }
            continue;
        }
        if (m_SingleInstance && m_SingleInstance->TakeRaiseRequest() && m_RenderWindow) {
            m_RenderWindow->GetWindow().Raise();
        }
        Tick(true);
    }
}

bool EngineManager::IsRenderRecovering() const
{
    // This tests a bit rather than comparing with one state, so every device state that carries
    // the bit counts as recovering. No renderer counts as not recovering.
    return m_Renderer && (m_Renderer->GetDeviceState() & IRenderService::kRecoveryBit);
}

void EngineManager::Tick(bool runGame)
{
    std::unique_lock<std::recursive_mutex> hold(m_MainLock);
    Platform::SystemServices& clock = Platform::System();
    if (m_SessionLocked) {
        // The lock is released before each sleep in this method, so that other threads can take it
        // while the loop idles.
        hold.unlock();
        clock.Sleep(200);
        return;
    }
    // A recovering device keeps the step loop below from running, and with no steps no frame is
    // drawn there. This call therefore keeps a device that is not running serviced, even when the
    // window is minimised.
    if (m_Renderer && m_Renderer->GetDeviceState() != IRenderService::Running) {
        m_Renderer->RenderFrame();
    }
    const bool minimised = m_RenderWindow && m_RenderWindow->GetWindow().IsMinimized();
    // A paused tick mutes the sound and returns before the console queue and the steps, so queued
    // lines wait until the pause ends. Window events are still handled, since Run polls them
    // separately.
    if (minimised || (m_PauseOnLostFocus && !m_Active)) {
        if (m_Audio) {
            m_Audio->SetMuted(true);
        }
        hold.unlock();
        clock.Sleep(1);
        return;
    }
    if (m_Audio) {
        m_Audio->SetMuted(false);
    }
    if (!m_FrameTimer) {
        return;
    }
    // A step found due after the last tick's second step (or while the device recovered) is
    // already on the game clock: it runs now instead of being lost.
    if (!m_FrameTimer->IsStepDue()) {
        m_FrameTimer->TickTest();
    }
    if (m_UserInterface) {
        m_ConsoleQueue.RunAll(m_UserInterface->GetConsole());
    }

    m_StepCount = 0;
    // At most two steps run for each drawn frame, so a slow machine catches up gradually instead
    // of getting stuck in updates. With one or two steps done, a single frame follows. The device
    // is checked again before each step, because it may start recovering between them.
    while (m_FrameTimer->IsStepDue() && !IsRenderRecovering() && m_StepCount < 2) {
        ++m_StepCount;
        // Timers go first, then the interface tree, the game and the screens, so the game sees the
        // timers and the tree already updated for this step.
        if (m_TimerManager) m_TimerManager->Update();
        if (m_UserInterface) {
            m_UserInterface->UpdateTree();
            m_UserInterface->SpawnPendingEffect();
        }
        if (runGame) {
            if (m_Game) m_Game->Update();
            if (m_Screens) m_Screens->Update();
        }
        if (m_Audio) m_Audio->Update();
        m_FrameTimer->TickTest();
    }
    if (m_StepCount > 0) {
        m_FrameTimer->MeasureFrame();
        if (m_Renderer) {
            m_Renderer->RenderFrame();
        }
        return;
    }
    // No step was due, so the thread gives up the processor for a moment instead of spinning.
    hold.unlock();
    clock.Sleep(1);
}

void EngineManager::SetMonitorSize(int width, int height)
{
    m_MonitorWidth = width;
    m_MonitorHeight = height;
}

void EngineManager::RememberWindowedPosition()
{
    // Call this only while the window is still windowed, since the stored corner is where
    // SetFullscreen(false) puts it back.
    if (m_RenderWindow) {
        const Platform::IntRect rect = m_RenderWindow->GetWindow().GetWindowRect();
        m_WindowedX = rect.left;
        m_WindowedY = rect.top;
    }
}

void EngineManager::OnActivate()
{
    m_SessionLocked = false;
    // The full return to play needs a real change from inactive, an existing device and no splash
    // screen. In other cases only the two flags change.
    if (!m_Active && m_Renderer && m_Renderer->GetDeviceState() != IRenderService::None && !m_InSplash) {
        if (m_Renderer->IsWindowed() && m_RenderWindow) {
            const Platform::IntSize monitor = m_RenderWindow->GetMonitorSize();
            if (m_Renderer->GetDeviceState() != IRenderService::Running) {
                SetMonitorSize(monitor.width, monitor.height);
            }
            // A window that no longer fits the monitor goes full screen instead, for example 1024
            // by 768 on a screen of 800 by 600.
            if (!m_RenderWindow->FitsOnScreen(monitor.width, monitor.height)) {
                SetFullscreen(true);
            }
        }
        // The cursor may have moved while another window was active, so the interface is told
        // where it is now.
        if (m_RenderWindow && m_UserInterface) {
            const Platform::IntPoint cursor = m_RenderWindow->GetWindow().GetCursorPosition();
            m_UserInterface->OnMouseMove(cursor.x, cursor.y);
        }
        m_Renderer->RequestRedraw();
        m_Renderer->RenderFrame();
        // If the first frame leaves the device in another state than running, it gets one more
        // attempt at once. Later ticks go on from there.
        if (m_Renderer->GetDeviceState() != IRenderService::Running) {
            m_Renderer->RenderFrame();
        }
        if (m_FrameTimer) {
            m_FrameTimer->ResetStepBase();
        }
        if (m_Game) {
            m_Game->OnActivate();
        }
    }
    m_Active = true;
}

void EngineManager::OnDeactivate()
{
    if (m_Active) {
        Platform::Windowing().ReleaseCursorClip();
        if (m_Renderer && m_Renderer->GetDeviceState() != IRenderService::None && m_Game) {
            m_Game->OnDeactivate();
        }
        if (m_UserInterface) {
            // The release of a held button may go to another window and never arrive here, so each
            // one still held is released now. Otherwise the interface would go on treating it as
            // pressed.
            for (int button : {0, 1, 2}) {
                if (m_UserInterface->IsButtonHeld(button)) {
                    m_UserInterface->OnMouseUp(button, 0);
                }
            }
        }
    }
    m_Active = false;
}

void EngineManager::SetFullscreen(bool on)
{
    // The preference doubles as the record of the current mode, so asking for the mode already in
    // use does nothing.
    if (!m_RenderWindow || m_ForcedFullscreen || on == m_Preferences.fullscreen) {
        return;
    }
    // Leaving full screen is refused when the window would not fit the last recorded monitor size.
    if (!on && !m_RenderWindow->FitsOnScreen(m_MonitorWidth, m_MonitorHeight)) {
        return;
    }
    // Recorded before the window and device change, so a nested call asking for the same mode
    // returns at the first check.
    m_Preferences.fullscreen = on;
    if (!on) {
        // The window returns first, so that the device's reset finds it windowed already.
        m_RenderWindow->SetFullscreenStyle(false);
        if (m_Renderer && !m_Renderer->IsWindowed()) {
            m_Renderer->SetFullscreen(false);
        }
        m_RenderWindow->GetWindow().SetPosition({m_WindowedX, m_WindowedY});
        m_RenderWindow->ResizeClient(m_Params.width, m_Params.height);
        Platform::Windowing().ReleaseCursorClip();
    } else {
        // The position has to be read before the style changes, or the full-screen corner would
        // replace the windowed one.
        RememberWindowedPosition();
        m_RenderWindow->SetFullscreenStyle(true);
        if (m_Renderer) {
            m_Renderer->SetFullscreen(true);
        }
        m_RenderWindow->ResizeClient(m_Params.width, m_Params.height);
    }
    if (m_FrameTimer) {
        m_FrameTimer->ResetStepBase();
    }
}

void EngineManager::ApplyFullscreenStyle()
{
    // Unlike SetFullscreen, this checks neither the forced flag nor the current mode and leaves
    // the renderer alone. It brings only the preference, the window and the step base into line.
    m_Preferences.fullscreen = true;
    RememberWindowedPosition();
    if (m_RenderWindow) {
        m_RenderWindow->SetFullscreenStyle(true);
        m_RenderWindow->ResizeClient(m_Params.width, m_Params.height);
    }
    if (m_FrameTimer) {
        m_FrameTimer->ResetStepBase();
    }
}

} // namespace KavellEngine
