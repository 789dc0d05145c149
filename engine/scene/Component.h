#pragma once

#include <cstdint>

#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/WidgetListeners.h"

namespace KavellEngine {

class Container;

// The base of the widgets: a movie that is its own event handler, with an enabled state, a
// visual state shown as a timeline frame, an optional "_bounds" child that alone takes the mouse
// and a focus flag. Components join the container that is their parent movie when they are ready.
class Component : public Instance_Movie, public IInstanceEventHandler, public FocusListener {
    KAVELL_DECLARE_INSTANCE_CLASS(Component)

    enum VisualState : int32_t { kStateNormal = 0, kStateOver = 1, kStatePressed = 2 };

    virtual void SetEnabled(bool enabled);
    virtual void SetState(int32_t state);
    // A click made by code; nothing for a plain component.
    virtual void Click(int32_t) {}
    virtual void OnMessage(const String&, Container*) {}
    // Whether an event that reached the instance of that handle counts: with "_bounds" in use,
    // only events on "_bounds" do.
    virtual bool AcceptsEvent(const WeakHandle& handle);
    virtual void SetUseBounds(bool use) { m_UseBounds = use; }
    virtual bool GetUseBounds() const { return m_UseBounds; }
    // The "_bounds" child; without one the component's own handle when asked for, else empty.
    virtual WeakHandle GetBoundsHandle(bool ownWhenNone);
    virtual Container* GetParentContainer() const;

    bool GetEnabled() const { return m_Enabled; }
    bool GetEnabledToRestore() const { return m_EnabledToRestore; }
    void SetEnabledToRestore(bool enabled) { m_EnabledToRestore = enabled; }
    bool GetFocused() const { return m_Focused; }
    int32_t GetVisualState() const { return m_VisualState; }

    // IInstanceEventHandler
    bool EatsMouse(const WeakHandle&) override { return false; }
    void OnReady(const WeakHandle& handle) override;
    void OnRemoved(const WeakHandle& handle) override;

    // FocusListener
    void OnFocusChanged(bool focused) override { m_Focused = focused; }

protected:
    // The ready handling every widget shares; false when the event came from another instance
    // the component handles (its "_bounds").
    bool HandleReady(const WeakHandle& handle);
    // Plays a sound event of the widget's definition.
    void PlaySound(const char16_t* eventName) { PlaySoundEvent(String(eventName)); }
    Instance_Base* FindDirectChild(const char16_t* name) const;

    bool m_Enabled = true;
    bool m_EnabledToRestore = true;
    bool m_Focused = false;
    Container* m_ParentContainer = nullptr;
    int32_t m_VisualState = kStateNormal;
    bool m_UseBounds = true;
};

} // namespace KavellEngine
