/*
 * Runs the button of one shop item: its picture, name, price and mark, and the popup a click
 * opens. The button's name is the key to both the shop status and the panel's entry. SetTarget
 * stores the scene objects by stage, and GetTarget picks the one the next purchase concerns from
 * the current status. Refresh redraws the button when it is ready and again on the first update,
 * while OnButtonClicked hands the purchase over to a popup.
 */
#include "game/minigames/BaIItemButton.h"

#include "engine/core/TextReference.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "engine/scene/ScreenMgr.h"
#include "game/minigames/BaIBigPreview.h"
#include "game/minigames/BaIUpgradeAppend.h"
#include "game/minigames/BuildAnItemPannel.h"
#include "game/minigames/BuyPopup.h"
#include "game/minigames/ShopStatus.h"
#include "game/minigames/FirstChildMovie.h"
#include "game/minigames/bindings/ShopBindings.h"
#include "game/scenes/Board.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BaIItemButton, KavellEngine::Container, u"BaIItemButton", &RegisterBaIItemButtonScript)

namespace {

constexpr char16_t kBuyPopup[] = u"Buy_Popup_BaI";
constexpr char16_t kBuildPopup[] = u"BaI_Popup_BaI";
// The frames of "create_buy": the first purchase, and an upgrade.
constexpr uint32_t kBuyFrame = 1;
constexpr uint32_t kUpgradeFrame = 2;

} // namespace

void BaIItemButton::Init(const String& name)
{
    Container::Init(name);
    // Targets set before Init are lost here, so SetTarget has to be called after it.
    m_Targets = {};
    m_RefreshPending = true;
}

BuildAnItemPannel* BaIItemButton::GetShopPanel() const
{
    // The panel may be any number of levels up. Without one, Refresh blanks the name and price,
    // and a click does nothing.
    for (Instance_Base* parent = GetParent(); parent; parent = parent->GetParent()) {
        if (auto* panel = dynamic_cast<BuildAnItemPannel*>(parent)) {
            return panel;
        }
    }
    return nullptr;
}

WeakHandle BaIItemButton::GetTarget() const
{
    const ShopInfo::BuyStatus status = GetShopStatus(GetName());
    // A second number other than -1 selects the first slot, whatever the first number is.
    if (status.m_num2 != -1) {
        return m_Targets[0];
    }
    // Keeps m_num1 + 1 inside the array: -1 gives slot 0 and 0 gives slot 1, while kTargets - 1
    // has no next slot and yields an empty handle.
    if (status.m_num1 >= kTargets - 1 || status.m_num1 < -1) {
        return WeakHandle();
    }
    return m_Targets[static_cast<size_t>(status.m_num1 + 1)];
}

const WeakHandle& BaIItemButton::GetTargetAt(int32_t number) const
{
    // The function returns a reference, so the empty handle for numbers out of range must outlive
    // the call.
    static const WeakHandle kNone;
    return number >= 0 && number < kTargets ? m_Targets[static_cast<size_t>(number)] : kNone;
}

void BaIItemButton::SetTarget(const WeakHandle& target, int32_t number)
{
    // A number out of range is ignored without notice.
    if (number >= 0 && number < kTargets) {
        m_Targets[static_cast<size_t>(number)] = target;
    }
}

// The frame concerns the picture alone; name, price and mark follow the stored status. A frame the
// picture does not have leaves it as it is.
void BaIItemButton::Refresh(int32_t frame)
{
    const ShopInfo::BuyStatus status = GetShopStatus(GetName());
    const BuildAnItemPannel* panel = GetShopPanel();
    const BuildAnItemEntry* entry = panel ? panel->FindEntry(GetName()) : nullptr;
    if (Instance_Movie* picture = FirstChildMovie(ChildAs<Instance_Movie>(this, u"BaI_Small_Preview"));
        picture && frame >= 0 && static_cast<uint32_t>(frame) < picture->GetNumFrames()) {
        picture->SetFrame(static_cast<uint32_t>(frame));
    }
    if (auto* name = ChildAs<KavellEngine::Instance_Text>(this, u"Item name")) {
        name->SetTextString(entry ? entry->itemName : String());
    }
    const bool configurable = IsConfigurableKey(GetName());
    if (auto* cost = ChildAs<KavellEngine::Instance_Text>(this, u"Cost")) {
        // A configurable item, an unknown entry or a stage with no next cost gives no price, and
        // the empty text then clears any price shown earlier.
        const std::optional<int32_t> price =
            configurable || !entry ? std::nullopt : entry->NextStageCost(status.m_num1);
        String shown;
        if (price) {
            KavellEngine::ResolveTextFormat(shown, String(u"|S|BAI|$%d|"), *price);
        }
        cost->SetTextString(shown);
    }
    if (configurable) {
        return;
    }
    if (auto* mark = ChildAs<Instance_Movie>(ChildAs<Instance_Movie>(this, u"CreateBtn"), u"create_buy")) {
        const bool nothingBought = !status.IsValid();
        // A static entry at stage 0 still shows the buy frame, unless its current target is a
        // BaIUpgradeReplace. Any other valid status shows the upgrade frame.
        const bool staticBase = entry && entry->isStatic && status.m_num1 == 0 &&
                                !InstanceAs<BaIUpgradeReplace>(GetTarget());
        mark->SetFrame(nothingBought || staticBase ? kBuyFrame : kUpgradeFrame);
    }
}

void BaIItemButton::OnReady(const WeakHandle& handle)
{
    Container::OnReady(handle);
    if (handle != GetHandle()) {
        return;
    }
    Refresh(GetShopStatus(GetName()).m_num1);
}

void BaIItemButton::OnUpdate(const WeakHandle& handle)
{
    if (handle != GetHandle() || !m_RefreshPending) {
        return;
    }
    m_RefreshPending = false;
    // OnReady passes the current stage, this the one after it: with m_num1 at -1 the picture is
    // first left alone and then set to frame 0. The flag makes this happen once after each Init.
    Refresh(GetShopStatus(GetName()).m_num1 + 1);
}

void BaIItemButton::OnButtonClicked(KavellEngine::Button* button)
{
    BuildAnItemPannel* panel = GetShopPanel();
    if (!button || button->GetName() != u"CreateBtn" || !panel || !panel->IsUnderStripWindow()) {
        return;
    }
    const WeakHandle target = GetTarget();
    const auto* object = target.GetAs<Instance_Base>();
    // The target must lie directly on a Board, which the popup needs; with no target, or one
    // placed elsewhere, the click ends here.
    auto* board = object ? dynamic_cast<Board*>(object->GetParent()) : nullptr;
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    if (!board || !screens) {
        return;
    }
    const bool configurable = InstanceAs<BaIBigPreview>(target) != nullptr;
    auto* popup = InstanceAs<BuyPopup>(screens->GetScreenInstance(String(configurable ? kBuildPopup : kBuyPopup)));
    if (!popup) {
        return;
    }
    popup->SetCentringOrigin(BuyPopup::kSceneCentreOrigin, 0);
    // For a configurable item the popup is given the object in the scene, for others this button,
    // whose name is the shop key.
    popup->Setup(configurable ? target : GetHandle(), board);
}

} // namespace Petalwick
