#pragma once

#include <memory>

#include "engine/scene/IInstanceEventHandler.h"

namespace KavellEngine {

// Makes a movie draggable with the left button without changing its class: it becomes the movie's
// event handler and passes every event on to the handler it replaced. The classes that contain
// it set its fields and may override the three drag operations.
class DraggableMovie : public IInstanceEventHandler {
public:
    ~DraggableMovie() override;

    // Takes over the movie's events; nothing for a dead handle. A handler the movie owned is
    // taken over with them, so it outlives the change of handler.
    void Attach(const WeakHandle& movie);
    // Moves the movie there and makes it the home of the next drag.
    void SetPosition(float x, float y);

    virtual void OnDrop();
    // Back to where the movie was at Attach, ending a drag without a drop.
    virtual void ResetPosition();
    virtual void OnDragStart() {}

    bool EatsMouse(const WeakHandle& movie) override;
    void OnFrameChanged(const WeakHandle& movie) override;
    void OnChar(const WeakHandle& movie, char16_t character) override;
    void OnKeyDown(const WeakHandle& movie, uint16_t key) override;
    void OnKeyUp(const WeakHandle& movie, uint16_t key) override;
    void OnFrameLabel(const WeakHandle& movie, const String& label) override;
    void OnReady(const WeakHandle& movie) override;
    void OnMouseDown(const WeakHandle& movie, int32_t button) override;
    void OnMouseEnter(const WeakHandle& movie) override;
    void OnMouseLeave(const WeakHandle& movie) override;
    void OnMouseUp(const WeakHandle& movie, int32_t button) override;
    void OnMouseUpOutside(const WeakHandle& movie, int32_t button) override;
    void OnMouseOver(const WeakHandle& movie) override;
    void OnUpdate(const WeakHandle& movie) override;
    void OnTimelineStop(const WeakHandle& movie) override;
    void OnRemoved(const WeakHandle& movie) override;
    void OnCreate(const WeakHandle& movie) override;

    bool IsDragging() const { return m_Dragging; }
    float GetHomeX() const { return m_HomeX; }
    float GetHomeY() const { return m_HomeY; }
    void SetForwardPress(bool forward) { m_ForwardPress = forward; }
    void SetDragEnabled(bool enabled) { m_DragEnabled = enabled; }
    bool GetDragEnabled() const { return m_DragEnabled; }

protected:
    float m_AttachX = 0.0f;
    float m_AttachY = 0.0f;
    float m_HomeX = 0.0f;
    float m_HomeY = 0.0f;
    bool m_Dragging = false;
    WeakHandle m_Movie;
    float m_GrabX = 0.0f;
    float m_GrabY = 0.0f;
    IInstanceEventHandler* m_Listener = nullptr;
    bool m_ForwardPress = true;
    bool m_DragEnabled = true;

private:
    std::unique_ptr<IInstanceEventHandler> m_OwnedListener;

    // The release of a drag, inside the movie or outside it.
    bool EndDrag(int32_t button);
};

} // namespace KavellEngine
