#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "engine/core/ConsoleLineQueue.h"
#include "engine/core/EngineServices.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/IDisplayModeControl.h"
#include "engine/core/IKavellGame.h"
#include "engine/core/Singleton.h"
#include "engine/core/SystemPrefs.h"
#include "engine/runtime/EngineServiceFactory.h"

namespace Platform {
class SingleInstanceGuard;
}

namespace KavellEngine {

class ClientDll;
class ClientInputForwarder;
class FileManager;
class FrameTimer;
class Logger;
class RenderWindow;
class SaveStore;
class StringTable;
class TimerManager;
class XmlCache;

// Brings the engine up, owns every engine singleton while the program runs, runs the message
// pump and the fixed-step loop, and takes everything down again in a fixed order. It is the
// display-mode control the profiles switch through.
class EngineManager : public Singleton<EngineManager>, public IEngineHost, public IDisplayModeControl {
public:
    using Singleton<EngineManager>::Get;

    explicit EngineManager(std::unique_ptr<EngineServiceFactory> services = nullptr);
    ~EngineManager() override;

    bool Initialize(const SKavellGameInitParams& params, IKavellGame* game);
    void Run();
    void SavePrefsAndShutdown();
    void Shutdown();
    // One pass of the loop; the splash screens pass false, so the game and the screens wait.
    void Tick(bool runGame);
    // Asks the window to close; the game then decides (OnCloseRequest).
    void RequestQuit() override;
    void ReportSettings(StringList& names, StringList& values);
    // Makes a resource package available: its archive "<name>.dat" and its loose folder become
    // file sources named after it, and its definition libraries are loaded into the user
    // interface's library. With sourcesOnly only the sources are added.
    bool LoadPackage(const String& name, const String& folder, bool checkReferences, bool sourcesOnly);
    // Says what went wrong (also into the log). While the engine starts, the first note is what
    // the failed start prints, so a part that fails deep down (a package of the game's start)
    // is named however its callers pass the failure on.
    void NoteStartupFailure(const String& what);

    void OnActivate();
    void OnDeactivate();
    void SetFullscreen(bool on) override;
    void ApplyFullscreenStyle();

    // Lines from any thread, run by the next tick.
    void QueueConsoleLine(const String& line) { m_ConsoleQueue.Push(line); }
    // The lock every tick and every window message holds.
    std::recursive_mutex& GetMainLock() { return m_MainLock; }

    const SKavellGameInitParams& GetInitParams() const { return m_Params; }
    int GetScreenWidth() const override { return m_Params.width; }
    int GetScreenHeight() const override { return m_Params.height; }
    const String& GetApplicationName() const { return m_ApplicationName; }
    SystemPrefs& GetPreferences() { return m_Preferences; }
    bool IsFullscreen() const override { return m_Preferences.fullscreen; }
    bool IsInitialised() const { return m_Initialised; }
    bool IsInSplash() const { return m_InSplash; }
    bool IsActive() const { return m_Active; }
    bool IsSessionLocked() const { return m_SessionLocked; }
    void SetSessionLocked(bool locked) { m_SessionLocked = locked; }
    bool UsesSystemCursor() const override { return m_UseSystemCursor; }
    bool PausesOnLostFocus() const { return m_PauseOnLostFocus; }
    int GetAudioChannelCount() const { return m_AudioChannelCount; }
    int GetStepCount() const { return m_StepCount; }
    IKavellGame* GetGame() const override { return m_Game; }

    SaveStore* GetSaveStore() const { return m_SaveStore.get(); }
    RenderWindow* GetRenderWindow() const { return m_RenderWindow.get(); }
    FrameTimer* GetFrameTimer() const { return m_FrameTimer.get(); }
    IScriptService* GetScripts() const { return m_Scripts.get(); }
    IUserInterfaceService* GetUserInterface() const { return m_UserInterface.get(); }
    IRenderService* GetRenderer() const override { return m_Renderer.get(); }
    IAudioService* GetAudio() const override { return m_Audio.get(); }
    // The companion library's entry points; their defaults do nothing without the library.
    ClientDll& GetClient() { return *m_Client; }

    // The size of the monitor that holds the window, and the window's position before it went
    // full screen.
    void SetMonitorSize(int width, int height);
    int GetMonitorWidth() const { return m_MonitorWidth; }
    int GetMonitorHeight() const { return m_MonitorHeight; }
    void RememberWindowedPosition();

private:
    bool Fail(const String& step);
    bool InitializeLocked(IKavellGame* game, bool& quitRequested);
    void ReadEngineSettings();
    bool IsRenderRecovering() const;
    void SetWindowIcon();

    std::unique_ptr<EngineServiceFactory> m_Factory;

    std::unique_ptr<IUserInterfaceService> m_UserInterface;
    std::unique_ptr<IScreenService> m_Screens;
    std::unique_ptr<IResourceService> m_Resources;
    std::unique_ptr<IRenderService> m_Renderer;
    std::unique_ptr<XmlCache> m_XmlCache;
    std::unique_ptr<IAudioService> m_Audio;
    std::unique_ptr<ClientDll> m_Client;
    std::unique_ptr<ClientInputForwarder> m_ClientForwarder;
    bool m_ClientActive = false;
    std::unique_ptr<FileManager> m_FileManager;
    IKavellGame* m_Game = nullptr;
    std::unique_ptr<FrameTimer> m_FrameTimer;
    std::unique_ptr<TimerManager> m_TimerManager;
    std::unique_ptr<IScriptService> m_Scripts;
    std::unique_ptr<Logger> m_Logger;
    std::unique_ptr<SaveStore> m_SaveStore;
    std::unique_ptr<IEffectLibraryService> m_EmitterLibrary;
    std::unique_ptr<IEffectLibraryService> m_EffectLibrary;
    std::unique_ptr<StringTable> m_StringTable;
    std::unique_ptr<RenderWindow> m_RenderWindow;
    std::unique_ptr<Platform::SingleInstanceGuard> m_SingleInstance;

    bool m_PauseOnLostFocus = false;
    bool m_UseSystemCursor = false;
    int m_AudioChannelCount = 16;
    bool m_SessionLocked = false;
    bool m_GameInitialising = false;
    bool m_Initialised = false;
    bool m_InSplash = false;
    int m_WindowedX = 0;
    int m_WindowedY = 0;
    int m_MonitorWidth = 0;
    int m_MonitorHeight = 0;
    String m_ApplicationName;
    String m_StartupFailure;
    bool m_Active = false;
    bool m_ForcedFullscreen = false;
    std::recursive_mutex m_MainLock;
    SKavellGameInitParams m_Params;
    ConsoleLineQueue m_ConsoleQueue;
    int m_StepCount = 0;
    SystemPrefs m_Preferences;
    EngineSettings m_Settings;
};

} // namespace KavellEngine
