#pragma once

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/String.h"

namespace KavellEngine {

// Where an overlay page draws: the render canvas of the overlay instance.
class IOverlayCanvas {
public:
    virtual ~IOverlayCanvas() = default;
    virtual void Clear() = 0;
    virtual void FillRect(int left, int top, int right, int bottom, uint32_t argb) = 0;
    virtual void DrawText(int x, int y, int size, uint32_t argb, const String& text) = 0;
    virtual void OutlineRect(float left, float top, float right, float bottom, uint32_t argb) = 0;
    virtual void FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t argb) = 0;
    // The texture's region {left, top, right, bottom} drawn into the rectangle.
    virtual void DrawTexture(float left, float top, float right, float bottom, uint32_t textureId, const float uv[4]) = 0;
    // A clickable area the canvas remembers by group and id until it is cleared.
    virtual void AddButton(float left, float top, float right, float bottom, int group, int id) = 0;
    virtual bool HitButton(float x, float y, int& group, int& id) const = 0;
};

struct OverlayRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// A page of the console's debug overlay.
class IConsoleOverlay {
public:
    virtual ~IConsoleOverlay() = default;
    virtual String GetName() const = 0;
    virtual void Draw(IOverlayCanvas& canvas, const WeakHandle& instance, const OverlayRect& rect) = 0;
    virtual bool OnMouseDown(const WeakHandle& instance, int button, uint32_t flags, int extra) = 0;
    virtual bool OnKeyDown(const WeakHandle& instance, uint16_t key) = 0;
    virtual void OnActivate(const WeakHandle& instance) = 0;
    virtual void OnDeactivate(const WeakHandle& instance) = 0;
};

class Console;

// The "Log" page: the newest print-buffer lines over a half-transparent black field.
class CConsoleOverlayPrintBuffer : public IConsoleOverlay {
public:
    static constexpr int kMaxLines = 25;

    explicit CConsoleOverlayPrintBuffer(const Console& console) : m_Console(console) {}

    String GetName() const override { return String(u"Log"); }
    void Draw(IOverlayCanvas& canvas, const WeakHandle& instance, const OverlayRect& rect) override;
    bool OnMouseDown(const WeakHandle&, int, uint32_t, int) override { return false; }
    bool OnKeyDown(const WeakHandle&, uint16_t) override { return false; }
    void OnActivate(const WeakHandle&) override {}
    void OnDeactivate(const WeakHandle&) override {}

private:
    const Console& m_Console;
};

} // namespace KavellEngine
