/*
 * Stands between a movie and its previous event handler, the listener, and turns left presses,
 * updates and releases into a drag. Attach has to come first, since it sets the movie, the
 * listener and the start position. A press stores the distance from the home position to the
 * mouse, updates during the drag place the movie by that distance, and the release makes the place
 * reached the new home.
 */
#include "engine/scene/DraggableMovie.h"

#include <cmath>

#include "engine/scene/IInstanceTreeHost.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"

namespace KavellEngine {

namespace {

constexpr int32_t kLeftButton = 0;

} // namespace

DraggableMovie::~DraggableMovie() = default;

void DraggableMovie::Attach(const WeakHandle& movie)
{
    auto* instance = ReflectedCast<Instance_Movie>(movie.GetAs<Instance_Base>());
    if (!instance) {
        return;
    }
    m_Movie = movie;
    m_Listener = instance->GetEventHandler();
    // Ownership moves here before the movie gets its new handler. A listener the movie did not own
    // is only pointed to, so it has to outlive its use here.
    if (IInstanceEventHandler* owned = instance->ReleaseOwnedEventHandler()) {
        m_OwnedListener.reset(owned);
    }
    instance->SetEventHandler(this);
    m_AttachX = m_HomeX = instance->GetX();
    m_AttachY = m_HomeY = instance->GetY();
    m_GrabX = 0.0f;
    m_GrabY = 0.0f;
}

void DraggableMovie::SetPosition(float x, float y)
{
    if (Instance_Base* movie = m_Movie.GetAs<Instance_Base>()) {
        movie->SetPosition(x, y);
    }
    // The home changes even when the movie is gone. The grab distance does not, so during a drag
    // the next update puts the movie back where the mouse holds it.
    m_HomeX = x;
    m_HomeY = y;
}

void DraggableMovie::OnDrop()
{
    if (const Instance_Base* movie = m_Movie.GetAs<Instance_Base>()) {
        m_HomeX = movie->GetX();
        m_HomeY = movie->GetY();
    }
}

void DraggableMovie::ResetPosition()
{
    if (Instance_Base* movie = m_Movie.GetAs<Instance_Base>()) {
        movie->SetPosition(m_AttachX, m_AttachY);
    }
    m_HomeX = m_AttachX;
    m_HomeY = m_AttachY;
    // Otherwise the next update would pull the movie back to the mouse.
    m_Dragging = false;
}

void DraggableMovie::OnMouseDown(const WeakHandle& movie, int32_t button)
{
    // Other buttons, and presses while dragging is disabled, reach neither the drag nor the
    // listener.
    if (button != kLeftButton || !m_DragEnabled) {
        return;
    }
    m_Dragging = true;
    if (Instance_Base* instance = m_Movie.GetAs<Instance_Base>()) {
        float x = 0.0f;
        float y = 0.0f;
        instance->GetMouseLocalPosition(x, y);
        instance->LocalToGlobal(x, y);
        // With home x 100 and the mouse at 130 the grab is 30; an update with the mouse at 150.5
        // then gives floor(120.5) = 120.
        m_GrabX = x - m_HomeX;
        m_GrabY = y - m_HomeY;
    }
    // The hook runs with the grab already set and before the listener hears of the press.
    OnDragStart();
    if (m_ForwardPress && m_Listener) {
        m_Listener->OnMouseDown(movie, kLeftButton);
    }
}

void DraggableMovie::OnUpdate(const WeakHandle& movie)
{
    if (!m_DragEnabled) {
        return;
    }
    if (m_Dragging) {
        Instance_Base* instance = m_Movie.GetAs<Instance_Base>();
        const UserInterface* ui = UserInterface::Get();
        if (instance && ui && ui->GetRoot()) {
            float x = 0.0f;
            float y = 0.0f;
            ui->GetRoot()->GetMouseLocalPosition(x, y);
            instance->SetPosition(std::floor(x - m_GrabX), std::floor(y - m_GrabY));
        }
    }
    if (m_Listener) {
        m_Listener->OnUpdate(movie);
    }
}

// Tells the caller whether to pass the release on. True implies a listener, so callers use it
// unchecked; a release without a drag is passed on too.
bool DraggableMovie::EndDrag(int32_t button)
{
    if (button != kLeftButton || !m_DragEnabled) {
        return false;
    }
    if (m_Dragging) {
        // m_Dragging is still set here, so an override of OnDrop sees IsDragging return true.
        OnDrop();
    }
    m_Dragging = false;
    return m_Listener != nullptr;
}

void DraggableMovie::OnMouseUp(const WeakHandle& movie, int32_t button)
{
    if (EndDrag(button)) {
        m_Listener->OnMouseUp(movie, kLeftButton);
    }
}

void DraggableMovie::OnMouseUpOutside(const WeakHandle& movie, int32_t button)
{
    if (EndDrag(button)) {
        m_Listener->OnMouseUpOutside(movie, kLeftButton);
    }
}

bool DraggableMovie::EatsMouse(const WeakHandle& movie)
{
    return m_Listener && m_Listener->EatsMouse(movie);
}

// Passed on whatever m_DragEnabled says, as are the events below.
void DraggableMovie::OnFrameChanged(const WeakHandle& movie)
{
    if (m_Listener) m_Listener->OnFrameChanged(movie);
}

void DraggableMovie::OnChar(const WeakHandle& movie, char16_t character)
{
    if (m_Listener) m_Listener->OnChar(movie, character);
}

void DraggableMovie::OnKeyDown(const WeakHandle& movie, uint16_t key)
{
    if (m_Listener) m_Listener->OnKeyDown(movie, key);
}

void DraggableMovie::OnKeyUp(const WeakHandle& movie, uint16_t key)
{
    if (m_Listener) m_Listener->OnKeyUp(movie, key);
}

void DraggableMovie::OnFrameLabel(const WeakHandle& movie, const String& label)
{
    if (m_Listener) m_Listener->OnFrameLabel(movie, label);
}

void DraggableMovie::OnReady(const WeakHandle& movie)
{
    if (m_Listener) m_Listener->OnReady(movie);
}

void DraggableMovie::OnMouseEnter(const WeakHandle& movie)
{
    if (m_Listener) m_Listener->OnMouseEnter(movie);
}

void DraggableMovie::OnMouseLeave(const WeakHandle& movie)
{
    if (m_Listener) m_Listener->OnMouseLeave(movie);
}

void DraggableMovie::OnMouseOver(const WeakHandle& movie)
{
    if (m_Listener) m_Listener->OnMouseOver(movie);
}

void DraggableMovie::OnTimelineStop(const WeakHandle& movie)
{
    if (m_Listener) m_Listener->OnTimelineStop(movie);
}

// The drag state stays as it is; m_Movie is a weak handle that the drag methods look up again at
// each use.
void DraggableMovie::OnRemoved(const WeakHandle& movie)
{
    if (m_Listener) m_Listener->OnRemoved(movie);
}

void DraggableMovie::OnCreate(const WeakHandle& movie)
{
    if (m_Listener) m_Listener->OnCreate(movie);
}

} // namespace KavellEngine
