#pragma once

#include <memory>

#include "engine/core/String.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

namespace KavellEngine {

class EngineManager;

// The game's one window: turns window events into calls on the user interface, the engine and
// the renderer, places the window on a monitor at start and remembers its position in
// "Window.prefs".
class RenderWindow {
public:
    static constexpr const char16_t* kPrefsFile = u"Window.prefs";

    explicit RenderWindow(EngineManager& engine);
    ~RenderWindow();

    // Makes the window (hidden) and places it: the stored position, or centred on the primary
    // monitor's work area when there is none or Shift is held.
    bool Create();
    Platform::Window& GetWindow() { return *m_Window; }

    void HandleEvent(const Platform::WindowEvent& event);

    // Sizes the client area to the screen, shows the window and records the monitor's size.
    void ShowAtClientSize();
    // True when the monitor is not wider or not taller than the whole window.
    bool MonitorForcesFullscreen() const;
    bool FitsOnScreen(int width, int height) const;
    void ResizeClient(int width, int height);
    void Show();
    void Hide();
    void SetFullscreenStyle(bool on);
    Platform::IntSize GetMonitorSize() const;

    // The first position: centred in the first usable monitor's work area (at least 800 x 600,
    // the primary monitor first), in workspace coordinates. False when no monitor is usable.
    bool ChooseMonitorPosition(int& x, int& y) const;

    int GetCaptureCount() const { return m_CaptureCount; }
    bool HasFocus() const { return m_Focus; }

private:
    void OnCreate();
    void KeepOnWorkArea();
    void OnClose();
    void OnSize(Platform::SizeKind kind);
    void OnActivateApp(bool active);
    void OnPaint();
    void OnMouseMove(const Platform::WindowEvent& event);
    void OnMouseLeave();
    void OnButtonDown(int button, uint32_t flags);
    void OnButtonUp(int button, uint32_t flags);
    void ReleaseAllCapture();
    void SaveWindowPrefs();

    EngineManager& m_Engine;
    std::unique_ptr<Platform::Window> m_Window;
    bool m_CtrlClick = false;
    int m_CaptureCount = 0;
    bool m_Focus = false;
};

} // namespace KavellEngine
