#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/window/WindowSystem.h"

namespace Platform {

class TestWindowSystem;

// A window without a display. Its fields record what the engine asked of it; the User...
// operations act as the player would, changing the state and queueing the events the real
// window would send.
class TestWindow final : public Window {
public:
    TestWindow(TestWindowSystem& system, const WindowDesc& desc);
    ~TestWindow() override;
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    void SetTitle(const std::string& text) override { title = text; }
    std::string GetTitle() const override { return title; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    bool IsMinimized() const override { return minimized; }
    bool IsActive() const override { return active; }
    void Raise() override;
    WindowStyle GetStyle() const override { return style; }
    void SetStyle(WindowStyle newStyle) override;
    FrameBorders GetFrameBorders() const override;
    IntRect GetWindowRect() const override;
    IntSize GetClientSize() const override;
    IntPoint GetClientOrigin() const override;
    void SetPosition(IntPoint screenTopLeft) override { position = screenTopLeft; }
    void SetClientSize(IntSize size) override { clientSize = size; }
    IntRect GetNormalRect() const override;
    void SetNormalRect(const IntRect& workspaceRect) override;
    void SetFullscreen(bool on, MonitorId monitor) override;
    bool IsFullscreen() const override { return fullscreen; }
    void SetCapture() override;
    void ReleaseCapture() override { captured = false; }
    bool HasCapture() const override { return captured; }
    void TrackMouseLeave() override { trackingLeave = true; }
    bool IsTrackingMouseLeave() const override { return trackingLeave; }
    IntPoint GetCursorPosition() const override;
    void Invalidate() override;
    void PostClose() override;
    bool PresentFrame(const uint32_t* pixels, IntSize size, size_t pitch) override;

    void UserMoveMouse(IntPoint client);
    void UserButton(int button, bool down);
    void UserLeave();
    void UserKey(uint16_t key, bool down);
    void UserType(const std::u16string& text);
    void UserAltEnter();
    void UserMinimize();
    void UserRestore();
    void UserFocus(bool focused);
    void UserClose();

    std::string title;
    IntPoint position; // outer top-left while windowed, screen coordinates
    IntSize clientSize;
    WindowStyle style = WindowStyle::Framed;
    FrameBorders frame{3, 23, 3, 3}; // what a framed window has around its client area
    int styleChanges = 0;
    bool visible = false;
    bool minimized = false;
    bool active = false;
    int raises = 0;
    bool fullscreen = false;
    MonitorId fullscreenMonitor = 0;
    bool captured = false;
    int captureRequests = 0;
    bool trackingLeave = false;
    int invalidations = 0;
    bool presentSucceeds = true;
    int presentCount = 0;
    IntSize lastFrameSize;
    std::vector<uint32_t> lastFrame; // rows packed, lastFrameSize.width pixels apart

private:
    uint32_t HeldFlags() const;

    TestWindowSystem& m_System;
    uint32_t m_Buttons = 0;
};

// A window system without a display: the test sets the monitors, the keys held and the cursor,
// fills the event queue (directly or through a TestWindow's User... operations), and reads what
// the engine asked.
class TestWindowSystem final : public WindowSystem {
public:
    TestWindowSystem();

    std::unique_ptr<Window> CreateWindow(const WindowDesc& desc) override;
    bool PollEvent(WindowEvent& event) override;
    void PostQuit(int exitCode) override { m_QuitCode = exitCode; }
    std::vector<MonitorInfo> GetMonitors() const override { return monitors; }
    void ReleaseCursorClip() override { ++cursorClipReleases; }
    bool IsKeyDown(uint16_t key) const override;
    bool IsCapsLockOn() const override { return capsLock; }
    MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text) override;

    void Queue(const WindowEvent& event) { m_Events.push_back(event); }
    size_t PendingEvents() const { return m_Events.size(); }
    // The window made last that still exists; null when there is none.
    TestWindow* LastWindow() const { return windows.empty() ? nullptr : windows.back(); }

    struct MessageBoxRecord {
        std::string caption;
        std::string text;
    };

    std::vector<MonitorInfo> monitors; // one 1280 x 1024 monitor at first
    std::set<uint16_t> keysDown;
    bool capsLock = false;
    IntPoint cursorScreenPosition;
    bool cursorVisible = true;
    int cursorClipReleases = 0;
    bool failWindowCreation = false;
    std::vector<MessageBoxRecord> messageBoxes;
    std::vector<TestWindow*> windows; // live windows in the order they were made

protected:
    void ApplyCursorVisible(bool visible) override { cursorVisible = visible; }

private:
    friend class TestWindow;
    void Forget(TestWindow* window);

    std::deque<WindowEvent> m_Events;
    std::optional<int> m_QuitCode;
};

// Installs a test window system for the lifetime of the scope.
class ScopedTestWindowSystem {
public:
    ScopedTestWindowSystem() { SetWindowing(&system); }
    ~ScopedTestWindowSystem() { SetWindowing(nullptr); }
    ScopedTestWindowSystem(const ScopedTestWindowSystem&) = delete;
    ScopedTestWindowSystem& operator=(const ScopedTestWindowSystem&) = delete;

    TestWindowSystem* operator->() { return &system; }
    TestWindowSystem system;
};

} // namespace Platform
