/*
 * Steps one of the two option tracks of the item shown in the enclosing popup, and finds the part
 * of the preview which that track changes. Bind goes up the parents to the popup, copies the big
 * preview's frame and keeps the option view as a weak handle. A click changes the popup's own
 * status in place, then has the popup load its options again.
 */
#include "game/minigames/BaIOptions.h"

#include "engine/render/Audio.h"
#include "engine/scene/Button.h"
#include "game/minigames/BuildAnItemPopup.h"
#include "game/minigames/FirstChildMovie.h"
#include "game/minigames/bindings/ShopBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BaIOptions, KavellEngine::Container, u"BaIOptions", &RegisterBaIOptionsScript)

namespace {

constexpr char16_t kStepSound[] = u"ui_36_on_change_upgrade";

} // namespace

int32_t BaIOptions::GetTrack() const
{
    // Any name other than "BaIOption1" falls to track 1.
    return GetName() == u"BaIOption1" ? 2 : 1;
}

BuildAnItemPopup* BaIOptions::GetPopup() const
{
    for (Instance_Base* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (auto* popup = dynamic_cast<BuildAnItemPopup*>(parent)) {
            return popup;
        }
    }
    return nullptr;
}

void BaIOptions::Bind()
{
    BuildAnItemPopup* popup = GetPopup();
    auto* preview = ChildAs<Instance_Movie>(this, u"BaI_Upgrade_Preview");
    if (!popup || !preview) {
        return;
    }
    if (auto* big = ChildAs<Instance_Movie>(popup, u"BaI_Big_Preview")) {
        big->GotoLabel(popup->GetKey());
        // The label is looked up on the big preview and only the frame number is copied, so both
        // movies must hold their items in the same frame order.
        preview->SetFrame(big->GetFrame());
    }
    const Instance_Movie* item = FirstChildMovie(preview);
    m_OptionView = item ? item->FindChildByPath(String(GetTrack() == 1 ? u"BOTTOM_Big" : u"TOP_Big")) : WeakHandle();
}

Instance_Movie* BaIOptions::GetOptionView() const
{
    return InstanceAs<Instance_Movie>(m_OptionView);
}

void BaIOptions::OnReady(const WeakHandle& handle)
{
    Container::OnReady(handle);
    if (handle == GetHandle()) {
        Bind();
    }
}

void BaIOptions::OnButtonClicked(KavellEngine::Button* button)
{
    BuildAnItemPopup* popup = GetPopup();
    if (!button || !popup) {
        return;
    }
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(kStepSound), false);
    }
    // This has to stay a reference: with a copy, the step below would not reach the popup and
    // LoadOptions would find the old options.
    ShopInfo::BuyStatus& status = popup->GetOwnStatus();
    if (!status.IsValid()) {
        status = ShopInfo::BuyStatus(0, 0, 0, 0);
    }
    status.Step(GetTrack() == 1, button->GetName() == u"RightButton");
    popup->LoadOptions();
}

} // namespace Petalwick
