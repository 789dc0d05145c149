/*
 * Translates the coordinates, colours and button ids of an overlay page into calls on a render
 * canvas. Nothing is stored here: shapes, texts and hit rectangles all go to the canvas, which
 * must outlive this object. AddButton and HitButton belong together, as the second reads back what
 * the first has put into the canvas.
 */
#include "engine/runtime/RenderCanvasOverlay.h"

#include "engine/render/RenderCanvas.h"

namespace KavellEngine {

void RenderCanvasOverlay::Clear()
{
    m_Canvas.Reset();
}

void RenderCanvasOverlay::FillRect(int left, int top, int right, int bottom, uint32_t argb)
{
    m_Canvas.DrawRect(Point2{float(left), float(top)}, Point2{float(right), float(bottom)}, argb, true);
}

void RenderCanvasOverlay::DrawText(int x, int y, int size, uint32_t argb, const String& text)
{
    m_Canvas.DrawTextString({float(x), float(y)}, size, argb, text);
}

void RenderCanvasOverlay::OutlineRect(float left, float top, float right, float bottom, uint32_t argb)
{
    m_Canvas.DrawRect(Point2{left, top}, Point2{right, bottom}, argb, false);
}

void RenderCanvasOverlay::FillTriangle(float x1, float y1, float x2, float y2, float x3, float y3, uint32_t argb)
{
    m_Canvas.DrawTriangle({x1, y1}, {x2, y2}, {x3, y3}, argb, true);
}

void RenderCanvasOverlay::DrawTexture(float left, float top, float right, float bottom, uint32_t textureId,
                                      const float uv[4])
{
    const UvRect region{uv[0], uv[1], uv[2], uv[3]};
    // The region is a local passed by address, so the pointer is good only for the length of this
    // call.
    m_Canvas.DrawTexturedRect(Point2{left, top}, Point2{right, bottom}, 0xFFFFFFFFu, textureId, &region);
}

void RenderCanvasOverlay::AddButton(float left, float top, float right, float bottom, int group, int id)
{
    // HitButton's casts undo this widening: an id of -1 travels as 0xFFFFFFFFFFFFFFFF and comes
    // back as -1.
    m_Canvas.AddHitRect({left, top}, {right, bottom}, static_cast<uint64_t>(group), static_cast<uint64_t>(id));
}

bool RenderCanvasOverlay::HitButton(float x, float y, int& group, int& id) const
{
    uint64_t tag = 0;
    uint64_t value = 0;
    // On a miss the caller's group and id keep their old values.
    if (!m_Canvas.HitTest({x, y}, &tag, &value)) {
        return false;
    }
    group = static_cast<int>(tag);
    id = static_cast<int>(value);
    return true;
}

} // namespace KavellEngine
