#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Singleton.h"
#include "engine/core/String.h"

namespace Platform {
class Window;
}

namespace KavellEngine {

class Console;
class IKavellGame;
class IInstanceScripts;
class IParticleEffects;

// The subsystems the engine manager creates, starts, steps and deletes, as the manager sees
// them. Each is one object whose lifetime the manager controls in its fixed orders.

class IScriptService {
public:
    virtual ~IScriptService() = default;
    virtual bool Initialize() = 0;
    virtual void RegisterConsoleFunctions(Console& console) = 0;
    // The script channel the instance tree calls; null when scripts cannot reach instances.
    virtual IInstanceScripts* GetInstanceScripts() { return nullptr; }
};

class IUserInterfaceService {
public:
    virtual ~IUserInterfaceService() = default;
    virtual bool Initialize() = 0;
    virtual Console& GetConsole() = 0;
    virtual void SetScreenSize(int width, int height) = 0;
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    // One fixed step of the instance tree, and the pending particle effect of the UI.
    virtual void UpdateTree() = 0;
    virtual void SpawnPendingEffect() = 0;
    // Draws the whole tree into the frame the renderer has begun.
    virtual void Draw() = 0;
    // Input from the window, in client pixels and the engine's key codes.
    virtual void OnMouseMove(int x, int y) = 0;
    virtual void OnMouseDown(int button, uint32_t flags) = 0;
    virtual void OnMouseUp(int button, uint32_t flags) = 0;
    virtual void OnMouseLeave() = 0;
    virtual void OnKeyDown(uint16_t key) = 0;
    virtual void OnKeyUp(uint16_t key) = 0;
    virtual void OnChar(char16_t character) = 0;
    // Whether the UI holds the button (0 left, 1 right, 2 middle) as pressed.
    virtual bool IsButtonHeld(int button) const = 0;
    // The effects that movies spawn, once the effect libraries exist.
    virtual void SetParticleEffects(IParticleEffects*) {}
};

class IScreenService {
public:
    virtual ~IScreenService() = default;
    virtual void Update() = 0;
};

class IResourceService {
public:
    virtual ~IResourceService() = default;
};

// The render manager: owner of the device and its state machine.
class IRenderService {
public:
    enum DeviceState : uint32_t {
        None = 0,
        Running = 0x1000,
        OutOfVideoMemory = 0x101,
        Recreate = 0x102,
        Lost = 0x104,
        DriverError = 0x110,
        ResetFailed = 0x120,
    };
    static constexpr uint32_t kRecoveryBit = 0x100;

    virtual ~IRenderService() = default;
    virtual void SetClearColour(uint32_t argb) = 0;
    virtual void SetSoftwareDevice(bool on) = 0;
    virtual void SetAutoDetectSoftware(bool on) = 0;
    virtual bool Initialize(Platform::Window& window, bool fullscreen) = 0;
    virtual uint32_t GetDeviceState() const = 0;
    virtual void RenderFrame() = 0;
    virtual void PresentOnly() = 0;
    virtual void CheckMonitorChange() = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    virtual bool IsWindowed() const = 0;
    virtual bool IsSwitchingMode() const = 0;
    virtual bool IsSoftwareDevice() const = 0;
    virtual bool IsForcedSoftware() const = 0;
    virtual bool IsBackBuffer16Bit() const = 0;
    virtual void RequestRedraw() = 0;
    virtual bool TopHardwareCursorActive() const = 0;
};

class IAudioService {
public:
    virtual ~IAudioService() = default;
    virtual void SetEnabled(bool enabled) = 0;
    virtual bool IsEnabled() const = 0;
    virtual bool CreateSystem(int channelCount) = 0;
    virtual void SetMuted(bool muted) = 0;
    virtual void Update() = 0;
    // Reads the sound classes and named sounds of the audio configuration.
    virtual bool LoadConfig() { return false; }
    // Plays a sound of the audio configuration by name; an empty handle when nothing plays.
    virtual WeakHandle PlaySoundByName(const String&, bool) { return WeakHandle(); }
};

class IEffectLibraryService {
public:
    virtual ~IEffectLibraryService() = default;
    // What the instance tree uses of the effects; null for a library that offers none.
    virtual IParticleEffects* GetParticleEffects() { return nullptr; }
};

// The running engine as the layers below its manager see it: the size of the screen it was
// started with, the game, the services it owns, and its settings and requests. The engine
// manager is the one implementation, published while it exists.
class IEngineHost : public Singleton<IEngineHost> {
public:
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    virtual IKavellGame* GetGame() const = 0;
    virtual IAudioService* GetAudio() const = 0;
    virtual IRenderService* GetRenderer() const = 0;
    // The system cursor shows in place of a custom one.
    virtual bool UsesSystemCursor() const = 0;
    // Asks the window to close; the game then decides.
    virtual void RequestQuit() = 0;

protected:
    IEngineHost() = default;
    virtual ~IEngineHost() = default;
};

} // namespace KavellEngine
