#pragma once

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/window/WindowSystem.h"

namespace Platform {

class TestWindowSystem;

// A window without a display. Its fields are the system's window and record what the engine
// asked of it; the User... operations act as the player would, changing the state and queueing
// the events the real window would send. Like a real system it keeps nothing of its windowed
// placement while it covers a monitor: the return is the shared window layer's to make.
class TestWindow final : public Window {
public:
    TestWindow(TestWindowSystem& system, const WindowDesc& desc);
    ~TestWindow() override;
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    void SetTitle(const std::string& text) override { title = text; }
    std::string GetTitle() const override { return title; }
    void SetIcon(const uint32_t* pixels, IntSize size) override;
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool IsVisible() const override { return visible; }
    bool IsMinimized() const override { return minimized; }
    bool IsActive() const override { return active; }
    void Raise() override;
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
    IntSize iconSize;
    std::vector<uint32_t> icon; // rows packed, iconSize.width pixels apart
    // The system's window; a test may change it as the user or the desktop would.
    IntPoint position; // outer top-left, screen coordinates
    IntSize clientSize;
    bool framed = true;              // the system draws a frame round the client area
    FrameBorders frame{3, 23, 3, 3}; // the frame it draws
    bool frameKnown = true;          // false: it cannot tell the frame yet (a frame being made)
    bool fullscreen = false;         // covers fullscreenMonitor's area
    MonitorId fullscreenMonitor = 0;
    bool visible = false;
    bool minimized = false;
    bool active = false;
    int raises = 0;
    bool captured = false;
    int captureRequests = 0;
    bool trackingLeave = false;
    int invalidations = 0;
    bool presentSucceeds = true;
    int presentCount = 0;
    IntSize lastFrameSize;
    std::vector<uint32_t> lastFrame; // rows packed, lastFrameSize.width pixels apart

protected:
    void ApplyFramed(bool on) override { framed = on; }
    void ApplyClientPlacement(IntPoint origin, IntSize size) override;
    void ApplyFullscreen(MonitorId monitor, const IntRect& monitorArea) override;
    void ApplyWindowed(IntPoint origin, IntSize size, bool withFrame) override;
    IntPoint SystemClientOrigin() const override;
    IntSize SystemClientSize() const override { return clientSize; }
    std::optional<FrameBorders> SystemFrameBorders() const override;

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
