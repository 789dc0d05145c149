/*
 * Gives rendering code a host of constant size, never locked and with an empty software device
 * list, so the one behaviour a test supplies is the callback that DrawUserInterface runs.
 */
#pragma once

#include <functional>
#include <vector>

#include "engine/render/RenderFrameParts.h"

namespace KavellTest {

// A render host of a fixed screen size whose user interface is whatever the test draws.
class DrawingRenderHost final : public KavellEngine::IRenderHost {
public:
    DrawingRenderHost(int width, int height, std::function<void()> drawing = {})
        : draw(std::move(drawing)), m_Width(width), m_Height(height)
    {
    }

    int GetScreenWidth() const override { return m_Width; }
    int GetScreenHeight() const override { return m_Height; }
    void DrawUserInterface() override
    {
        // Calling an empty std::function throws std::bad_function_call, so a host built without a
        // drawing skips the call and draws nothing.
        if (draw) {
            draw();
        }
    }
    void OnFramePresented() override {}
    bool IsSessionLocked() const override { return false; }
    void SetMonitorSize(int, int) override {}
    void ApplyFullscreenStyle() override {}
    void ResetStepBase() override {}
    void DropDeviceTextures() override {}
    std::vector<KavellEngine::SoftwareDeviceEntry> LoadSoftwareDeviceList() override { return {}; }

    std::function<void()> draw;

private:
    int m_Width;
    int m_Height;
};

} // namespace KavellTest
