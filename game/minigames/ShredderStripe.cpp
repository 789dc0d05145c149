/*
 * Turns mouse events on one paper stripe into calls on the owning ShredderGame, which decides what
 * they mean. Until SetOwner has been called, those events are dropped.
 */
#include "game/minigames/ShredderStripe.h"

#include "engine/core/StringUtil.h"
#include "game/minigames/ShredderGame.h"
#include "game/minigames/bindings/MinigameBindings.h"

namespace Petalwick {

using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ShredderStripe, KavellEngine::Component, u"ShredderStripe", &RegisterShredderStripeScript)

namespace {

constexpr size_t kNamePrefixLength = 7; // "stripe_"
constexpr int32_t kLeftButton = 0;

} // namespace

void ShredderStripe::Init(const KavellEngine::String& name)
{
    Component::Init(name);
    m_StripeState = kNormal;
    SetEventHandler(this);
}

int32_t ShredderStripe::GetHome() const
{
    // "stripe_3" loses its first seven characters and gives 3, so renaming a stripe changes its
    // home.
    return KavellEngine::ParseInt(GetName().Mid(kNamePrefixLength).View());
}

void ShredderStripe::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    // Presses of other buttons, or events carrying another instance's handle, are ignored.
    if (handle == GetHandle() && button == kLeftButton && m_Owner) {
        m_Owner->OnStripeClicked(*this);
    }
}

void ShredderStripe::OnMouseLeave(const WeakHandle& handle)
{
    if (handle == GetHandle() && m_Owner) {
        m_Owner->OnStripeLeft(*this);
    }
}

} // namespace Petalwick
