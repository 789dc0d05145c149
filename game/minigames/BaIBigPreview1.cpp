/*
 * Sets an option view's timeline frame from what is chosen or bought. ShowBoughtLevel climbs from
 * the view to its item, takes the status from a popup around the item or else from the shop status
 * under the item's name, and uses the number of its own track as the frame. It runs when the view
 * is ready, once more on the first update, and when the surrounding item asks for it.
 */
#include "game/minigames/BaIBigPreview1.h"

#include "engine/core/StringUtil.h"
#include "game/minigames/BuildAnItemPopup.h"
#include "game/minigames/ShopStatus.h"
#include "game/minigames/bindings/ShopBindings.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BaIBigPreview1, KavellEngine::Component, u"BaIBigPreview1", &RegisterBaIBigPreview1Script)
KAVELL_IMPLEMENT_INSTANCE_CLASS(BaIBigPreview2, BaIBigPreview1, u"BaIBigPreview2", &RegisterBaIBigPreview2Script)

void BaIBigPreview1::Init(const String& name)
{
    Component::Init(name);
    SetEventHandler(this);
}

void BaIBigPreview1::ShowBoughtLevel()
{
    Instance_Base* parent = GetParent();
    if (!parent) {
        return;
    }
    // A view lies in its item, or in a part of it one level further down.
    Instance_Base* owner =
        KavellEngine::StartsWith(parent->GetName().View(), u"Big_Preview") ? parent : parent->GetParent();
    if (!owner) {
        return;
    }
    // The popup is looked for exactly two levels above the item; any other object there, or none,
    // makes the cast null and selects the shop status.
    Instance_Base* holder = owner->GetParent() ? owner->GetParent()->GetParent() : nullptr;
    const auto* popup = dynamic_cast<const BuildAnItemPopup*>(holder);
    const ShopInfo::BuyStatus status = popup ? popup->GetOwnStatus() : GetShopStatus(owner->GetName());
    int32_t option = 0;
    if (status.IsValid()) {
        // With m_num1 = 2 and m_num2 = 0, a track 1 view shows frame 2 and a track 2 view frame 0.
        // An invalid status keeps option 0.
        option = GetTrack() == 1 ? status.m_num1 : status.m_num2;
    }
    // A saved option outside the view's frames shows the first one.
    if (option < 0 || static_cast<uint32_t>(option) >= GetNumFrames()) {
        option = 0;
    }
    SetFrame(static_cast<uint32_t>(option));
}

void BaIBigPreview1::OnReady(const WeakHandle& handle)
{
    if (!HandleReady(handle)) {
        return;
    }
    ShowBoughtLevel();
}

void BaIBigPreview1::OnUpdate(const WeakHandle& handle)
{
    if (handle == GetHandle() && m_RefreshPending) {
        // Cleared for good, since Init does not set it again.
        m_RefreshPending = false;
        ShowBoughtLevel();
    }
}

} // namespace Petalwick
