#pragma once

#include "engine/core/ConsoleOverlay.h"

namespace KavellEngine {

class IRenderCanvas;

// An overlay page's canvas over the render canvas of the overlay instance: rectangles and
// triangles as shapes, texts in the debug font, buttons as hit rectangles tagged by group.
class RenderCanvasOverlay final : public IOverlayCanvas {
public:
    explicit RenderCanvasOverlay(IRenderCanvas& canvas) : m_Canvas(canvas) {}

    void Clear() override;
    void FillRect(int left, int top, int right, int bottom, uint32_t argb) override;
    void DrawText(int x, int y, int size, uint32_t argb, const String& text) override;
    void OutlineRect(float left, float top, float right, float bottom, uint32_t argb) override;
    void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t argb) override;
    void DrawTexture(float left, float top, float right, float bottom, uint32_t textureId, const float uv[4]) override;
    void AddButton(float left, float top, float right, float bottom, int group, int id) override;
    bool HitButton(float x, float y, int& group, int& id) const override;

private:
    IRenderCanvas& m_Canvas;
};

} // namespace KavellEngine
