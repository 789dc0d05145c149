#pragma once

#include <memory>

#include "platform/window/WindowSystem.h"

namespace Platform {

// The window system over SDL2. Without a display it still answers: no window can be made,
// there are no monitors and message boxes go to the standard error stream.
class SdlWindowSystem final : public WindowSystem {
public:
    SdlWindowSystem();
    ~SdlWindowSystem() override;
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    // Whether SDL's video subsystem could be started.
    bool HasDisplay() const;

    std::unique_ptr<Window> CreateWindow(const WindowDesc& desc) override;
    bool PollEvent(WindowEvent& event) override;
    void PostQuit(int exitCode) override;
    std::vector<MonitorInfo> GetMonitors() const override;
    void ReleaseCursorClip() override;
    bool IsKeyDown(uint16_t key) const override;
    bool IsCapsLockOn() const override;
    MessageBoxResult ShowMessageBox(const std::string& caption, const std::string& text) override;

    struct State;

protected:
    void ApplyCursorVisible(bool visible) override;

private:
    std::unique_ptr<State> m_State;
};

} // namespace Platform
