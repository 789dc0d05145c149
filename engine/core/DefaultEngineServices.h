/*
 * Declares minimal user interface and audio services that remember what they are told and answer
 * from it. The user interface owns the debug console and is also its host, so a console command
 * such as "exit" travels from the console through the private host methods to the engine manager.
 */
#pragma once

#include "engine/core/Console.h"
#include "engine/core/EngineServices.h"

namespace KavellEngine {

// The stand-ins the engine runs with until the scene graph, audio, scripts and effects exist:
// they keep the state the engine manager asks for.

class BasicUserInterface : public IUserInterfaceService, private IConsoleHost {
public:
    // The console receives this object while it is still being built. That works because the
    // Console constructor stores the host pointer without calling it; a host call added there
    // would run before the members declared after m_Console are set.
    explicit BasicUserInterface(EngineManager& engine) : m_Engine(engine), m_Console(this) {}

    bool Initialize() override { return true; }
    Console& GetConsole() override { return m_Console; }
    void SetScreenSize(int width, int height) override { m_Width = width; m_Height = height; }
    int GetScreenWidth() const override { return m_Width; }
    int GetScreenHeight() const override { return m_Height; }
    void UpdateTree() override {}
    void SpawnPendingEffect() override {}
    // No tree yet: the frame shows the renderer's clear colour.
    void Draw() override {}
    void OnMouseMove(int, int) override {}
    void OnMouseDown(int button, uint32_t) override { SetHeld(button, true); }
    void OnMouseUp(int button, uint32_t) override { SetHeld(button, false); }
    void OnMouseLeave() override {}
    void OnKeyDown(uint16_t) override {}
    void OnKeyUp(uint16_t) override {}
    void OnChar(char16_t) override {}
    // The range check comes first, so a button such as -1 or 3 reads as not held instead of
    // indexing outside the array.
    bool IsButtonHeld(int button) const override { return button >= 0 && button < 3 && m_Held[button]; }

private:
    void SetHeld(int button, bool held)
    {
        // Buttons outside 0 to 2 are ignored, by the same range as in IsButtonHeld.
        if (button >= 0 && button < 3) m_Held[button] = held;
    }
    void RequestQuit() override;
    void RunScript(const String&) override {}
    void RequestRedraw() override;
    // With this answer Console::IsOverlayShown is false whatever instance is set, so overlay
    // clicks are not consumed.
    bool IsOverlayVisible(const WeakHandle&) const override { return false; }
    bool HitOverlayArea(const WeakHandle&, int&, int&) override { return false; }

    EngineManager& m_Engine;
    Console m_Console;
    int m_Width = 0;
    int m_Height = 0;
    bool m_Held[3] = {};
};

// Keeps the enabled and muted flags independently of each other; creating the system succeeds for
// any channel count, so start-up can go on without sound.
class SilentAudio : public IAudioService {
public:
    void SetEnabled(bool enabled) override { m_Enabled = enabled; }
    bool IsEnabled() const override { return m_Enabled; }
    bool CreateSystem(int) override { return true; }
    void SetMuted(bool muted) override { m_Muted = muted; }
    void Update() override {}
    bool IsMuted() const { return m_Muted; }

private:
    bool m_Enabled = true;
    bool m_Muted = false;
};

} // namespace KavellEngine
