#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

namespace Platform {

struct MonitorInfo {
    MonitorId id = 0;
    IntRect area;     // screen coordinates
    IntRect workArea; // the area without task bars and panels
    bool primary = false;
    friend bool operator==(const MonitorInfo&, const MonitorInfo&) = default;
};

enum class MessageBoxResult {
    Ok,        // shown and dismissed
    NoDisplay, // no display to show it on: the text went to the standard error stream
};

// The windows, the event pump and the input state. The real backend is in use unless a test
// installs its own.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // A new hidden window; null when none can be made, and GetLastError says why.
    virtual std::unique_ptr<Window> CreateWindow(const WindowDesc& desc) = 0;
    const std::string& GetLastError() const { return m_LastError; }

    // Takes the next waiting event of any window; false when none waits.
    virtual bool PollEvent(WindowEvent& event) = 0;
    // Makes PollEvent deliver a Quit event once every event waiting before it has been taken.
    virtual void PostQuit(int exitCode) = 0;

    // Every monitor, the primary one first.
    virtual std::vector<MonitorInfo> GetMonitors() const = 0;
    std::optional<MonitorInfo> GetMonitorInfo(MonitorId monitor) const;
    // The monitor that holds most of the rectangle, or the one nearest to it; 0 without monitors.
    MonitorId MonitorFromRect(const IntRect& screenRect) const;
    MonitorId MonitorFromWindow(const Window& window) const;
    // Screen position of the workspace origin: the top-left of the primary monitor's work area.
    IntPoint GetWorkspaceOrigin() const;

    // The cursor display counter: ShowCursor(true) adds one, ShowCursor(false) takes one away,
    // and the cursor shows while the counter is 0 or more. Returns the new counter.
    int ShowCursor(bool show);
    int GetCursorCounter() const { return m_CursorCounter; }
    // Lets the cursor leave whatever rectangle it was confined to.
    virtual void ReleaseCursorClip() = 0;

    // Whether the key (a Platform::Key code; Shift, Control and Menu cover both sides) is held
    // now, and whether Caps Lock is on.
    virtual bool IsKeyDown(uint16_t key) const = 0;
    virtual bool IsCapsLockOn() const = 0;

    // A message box with an OK button, owned by no window; texts are UTF-8.
    virtual MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text) = 0;

protected:
    virtual void ApplyCursorVisible(bool visible) = 0;
    void SetLastError(std::string text) { m_LastError = std::move(text); }

private:
    int m_CursorCounter = 0;
    std::string m_LastError;
};

WindowSystem& Windowing();
// Installs the window system the program uses; null puts the real backend back.
void SetWindowing(WindowSystem* windowSystem);

} // namespace Platform
