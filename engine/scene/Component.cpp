/*
 * Gives widgets their shared enabled state, visual state and event filter. HandleReady ties them
 * together: it joins the parent container, shows the first state and routes the events of
 * "_bounds" to the component. SetState is virtual, so SetEnabled and HandleReady reach a widget's
 * own way of showing a state.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Container.h"
#include "engine/scene/bindings/InstanceBindings.h"

namespace KavellEngine {

KAVELL_IMPLEMENT_INSTANCE_CLASS(Component, Instance_Movie, u"Component", &RegisterComponentScript)

namespace {

const char16_t* const kBoundsName = u"_bounds";

} // namespace

Instance_Base* Component::FindDirectChild(const char16_t* name) const
{
    for (Instance_Base* child : GetChildren()) {
        if (child->GetName() == name) {
            return child;
        }
    }
    return nullptr;
}

void Component::SetEnabled(bool enabled)
{
    // Recorded even when nothing changes. A caller that wants another value to restore must set it
    // after this call.
    m_EnabledToRestore = enabled;
    if (enabled == m_Enabled) {
        return;
    }
    m_Enabled = enabled;
    SetInputEnabled(enabled);
    Instance_Base* mask = FindDirectChild(u"disable_mask");
    int32_t state = kStateNormal;
    if (enabled) {
        if (mask) {
            mask->SetVisible(false);
        }
        float x = 0.0f;
        float y = 0.0f;
        GetMouseLocalPosition(x, y);
        // The mouse may already be over the widget, with no new enter event to come. The right and
        // bottom edges lie outside.
        if (x >= 0.0f && y >= 0.0f && x < GetWidth() && y < GetHeight()) {
            state = kStateOver;
        }
    } else if (mask) {
        mask->SetVisible(true);
    } else {
        // Without a mask child the pressed frame serves as the disabled look.
        state = kStatePressed;
    }
    SetState(state);
}

void Component::SetState(int32_t state)
{
    m_VisualState = state;
    // The state is kept even when the timeline has no frame for it; the old frame then stays.
    if (state >= 0 && GetNumFrames() > static_cast<uint32_t>(state)) {
        SetFrame(static_cast<uint32_t>(state));
    }
}

bool Component::AcceptsEvent(const WeakHandle& handle)
{
    // Without a "_bounds" child the filter lets everything through, even when bounds are to be
    // used.
    if (!m_UseBounds || !FindDirectChild(kBoundsName)) {
        return true;
    }
    const Instance_Base* instance = handle.GetAs<Instance_Base>();
    return instance && instance->GetName() == kBoundsName;
}

WeakHandle Component::GetBoundsHandle(bool ownWhenNone)
{
    if (const Instance_Base* bounds = FindDirectChild(kBoundsName)) {
        return bounds->GetHandle();
    }
    return ownWhenNone ? GetHandle() : WeakHandle();
}

Container* Component::GetParentContainer() const
{
    return dynamic_cast<Container*>(GetParent());
}

bool Component::HandleReady(const WeakHandle& handle)
{
    // "_bounds" passes its own ready event here too once the component handles it.
    if (handle != GetHandle()) {
        return false;
    }
    m_ParentContainer = GetParentContainer();
    if (m_ParentContainer) {
        m_ParentContainer->AddComponent(this);
    }
    SetState(kStateNormal);
    if (m_Enabled) {
        // SetEnabled returns early when the value is unchanged, so the flag is cleared first to
        // make it apply input, mask and state.
        m_Enabled = false;
        SetEnabled(true);
    }
    if (auto* bounds = dynamic_cast<Instance_Movie*>(FindDirectChild(kBoundsName))) {
        bounds->SetEventHandler(this);
    }
    return true;
}

void Component::OnReady(const WeakHandle& handle)
{
    HandleReady(handle);
}

void Component::OnRemoved(const WeakHandle& handle)
{
    if (handle != GetHandle()) {
        return;
    }
    m_ParentContainer = GetParentContainer();
    if (m_ParentContainer) {
        // The container keeps plain pointers, so a removed component has to leave its lists.
        m_ParentContainer->RemoveComponent(this);
    }
}

} // namespace KavellEngine
