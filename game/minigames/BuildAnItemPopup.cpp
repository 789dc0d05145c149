/*
 * Lets the player set one option on each of two tracks of a shop item, prices that choice against
 * what the profile already holds, and on OK stores it and takes the money. Prepare loads the
 * stored choice into m_OwnStatus, and UpdateOptions then redraws the previews and works out
 * m_Price from the two options passed to it. Close stores m_OwnStatus but charges m_Price, so a
 * change to the choice has to be followed by UpdateOptions before OK.
 */
#include "game/minigames/BuildAnItemPopup.h"

#include <algorithm>

#include "engine/core/Logger.h"
#include "engine/core/TextReference.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "game/minigames/BaIBigPreview.h"
#include "game/minigames/BaIBigPreview1.h"
#include "game/minigames/BaIOptions.h"
#include "game/minigames/BuildAnItemEntry.h"
#include "game/minigames/BuildAnItemPannel.h"
#include "game/minigames/ShopStatus.h"
#include "game/minigames/FirstChildMovie.h"
#include "game/minigames/bindings/ShopBindings.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BuildAnItemPopup, BuyPopup, u"BuildAnItemPopup", &RegisterBuildAnItemPopupScript)

namespace {

constexpr int32_t kOkResult = 1;

// A price that is not there makes the sum unknown.
std::optional<int32_t> Sum(std::optional<int32_t> first, std::optional<int32_t> second)
{
    // No price is not the same as a price of 0: 200 and 0 give 200, while 200 and no price give no
    // price, which CanPay refuses.
    if (!first || !second) {
        return std::nullopt;
    }
    return *first + *second;
}

} // namespace

void BuildAnItemPopup::Init(const String& name)
{
    BuyPopup::Init(name);
    // A popup that is initialised again must not keep the earlier choice: LoadOptions fetches the
    // profile's status only while this one is not valid.
    m_OwnStatus = ShopInfo::BuyStatus();
}

String BuildAnItemPopup::GetKey() const
{
    // Uses the source name where the base uses the instance name, so objects made from one
    // definition share a price-list entry and a stored status.
    const auto* target = m_Target.GetAs<Instance_Base>();
    return target ? target->GetSourceName() : String();
}

BaIOptions* BuildAnItemPopup::GetOptions(int32_t track) const
{
    // The names run one behind the tracks: the box whose name ends in 1 belongs to track 2. A
    // number other than 1 also ends up there.
    return ChildAs<BaIOptions>(this, track == 1 ? u"BaIOption" : u"BaIOption1");
}

// Replaces the base's version without calling it, so the price comes from UpdateOptions and not
// from the next stage's cost. The limits are written after LoadOptions because that call may
// replace m_OwnStatus as a whole and would drop limits set earlier.
void BuildAnItemPopup::Prepare()
{
    ShowItem();
    for (int32_t track : {1, 2}) {
        if (BaIOptions* options = GetOptions(track)) {
            options->Bind();
        }
    }
    LoadOptions();
    const BuildAnItemEntry* entry = GetEntry();
    const ProfileInfo* info = GetCurrentProfileInfo();
    const int32_t level = info ? info->m_CurrentLevelNumber : 0;
    for (int32_t track : {1, 2}) {
        const BaIOptions* options = GetOptions(track);
        const Instance_Movie* view = options ? options->GetOptionView() : nullptr;
        const int32_t frames = view ? static_cast<int32_t>(view->GetNumFrames()) : 0;
        // The smaller count wins: a view of 5 frames with 3 upgrades unlocked gives a limit of 3.
        // A missing box, view or entry gives 0.
        const int32_t limit = std::min(frames, entry ? entry->UnlockedUpgradeCount(track, level) : 0);
        (track == 1 ? m_OwnStatus.m_Limit1 : m_OwnStatus.m_Limit2) = limit;
    }
    String money;
    KavellEngine::ResolveTextFormat(money, String(u"|S|BAI|Your money: $%d|"), info ? info->m_Credits : 0);
    ShowText(u"Your money", money);
}

void BuildAnItemPopup::LoadOptions()
{
    // A valid choice survives a further call, so the player's options are not reset by it.
    if (!m_OwnStatus.IsValid()) {
        m_OwnStatus = GetShopStatus(GetKey());
    }
    if (!m_OwnStatus.IsValid()) {
        // Only the popup's copy gets the zeros. The profile stays without a purchase until OK, so
        // UpdateOptions still adds the item's own price.
        m_OwnStatus = ShopInfo::BuyStatus(0, 0, 0, 0);
    }
    // Also for an item never bought, so that its first price and the button's state are shown.
    UpdateOptions(m_OwnStatus.m_num1, m_OwnStatus.m_num2);
}

void BuildAnItemPopup::ShowOptionCost(int32_t track, int32_t option, int32_t bought)
{
    const BaIOptions* options = GetOptions(track);
    auto* cost = options ? ChildAs<KavellEngine::Instance_Text>(options, u"Cost") : nullptr;
    if (!cost) {
        return;
    }
    String shown;
    // Tested before the list is asked, so the option already held never shows a price, even if the
    // list gives it one.
    if (option == bought) {
        KavellEngine::ResolveText(shown, String(u"|S|BAI|Current|"));
    } else if (const BuildAnItemEntry* entry = GetEntry()) {
        if (const std::optional<int32_t> price = entry->UpgradeCost(track, option)) {
            KavellEngine::ResolveTextFormat(shown, String(u"|S|BAI|Cost: $%d|"), *price);
        }
    }
    // Set even when empty, or an option without a price would keep showing the price of the one
    // before it.
    cost->SetTextString(shown);
}

// Does not write the options into m_OwnStatus; the caller has to keep the two in step.
void BuildAnItemPopup::UpdateOptions(int32_t option1, int32_t option2)
{
    for (const auto& [track, option] : {std::pair{1, option1}, std::pair{2, option2}}) {
        const BaIOptions* options = GetOptions(track);
        // A negative option leaves the view as it is, since the cast would turn -1 into frame
        // 4294967295.
        if (Instance_Movie* view = options ? options->GetOptionView() : nullptr; view && option >= 0) {
            view->SetFrame(static_cast<uint32_t>(option));
        }
    }
    Instance_Movie* item = FirstChildMovie(ChildAs<Instance_Movie>(this, u"BaI_Big_Preview"));
    auto* top = item ? InstanceAs<Instance_Movie>(item->FindChildByPath(String(u"TOP_Big"))) : nullptr;
    auto* bottom = item ? InstanceAs<Instance_Movie>(item->FindChildByPath(String(u"BOTTOM_Big"))) : nullptr;
    // The parts cross the track order: the top one follows track 2, the bottom one track 1.
    if (auto* view = dynamic_cast<BaIBigPreview2*>(top); view && option2 >= 0) {
        view->SetFrame(static_cast<uint32_t>(option2));
    }
    if (auto* view = dynamic_cast<BaIBigPreview1*>(bottom); view && option1 >= 0) {
        view->SetFrame(static_cast<uint32_t>(option1));
    } else if (!bottom && top && dynamic_cast<BaIBigPreview1*>(FirstChildMovie(top))) {
        // The inner view shows the choice at the next update.
        m_FirstUpdate = true;
    }
    // Read from the profile again and not from m_OwnStatus, because the prices depend on what was
    // bought, not on what is being chosen.
    const ShopInfo::BuyStatus stored = GetShopStatus(GetKey());
    ShowOptionCost(1, option1, stored.m_num1);
    ShowOptionCost(2, option2, stored.m_num2);
    const BuildAnItemEntry* entry = GetEntry();
    if (!entry) {
        m_Price.reset();
    } else {
        // The item's own price on the first purchase, and each option changed; an option the
        // list gives no price leaves the whole without one.
        const std::optional<int32_t> base = stored.IsValid() ? std::optional<int32_t>(0) : entry->BaseCost();
        // With options 1 and 0 stored and 2 and 0 chosen, and option 2 of track 1 listed at 150,
        // the price is 0 + 150 + 0 = 150. A step down to a lower option is priced from the list
        // too; nothing is given back.
        const std::optional<int32_t> first =
            option1 == stored.m_num1 ? std::optional<int32_t>(0) : entry->UpgradeCost(1, option1);
        const std::optional<int32_t> second =
            option2 == stored.m_num2 ? std::optional<int32_t>(0) : entry->UpgradeCost(2, option2);
        m_Price = Sum(Sum(base, first), second);
    }
    if (ChildAs<KavellEngine::Instance_Text>(this, u"Cost")) {
        String shown;
        if (m_Price) {
            KavellEngine::ResolveTextFormat(shown, String(u"|S|BAI|Cost: $%d|"), *m_Price);
        }
        ShowText(u"Cost", shown);
    }
    if (auto* buy = ChildAs<KavellEngine::Button>(this, u"BuyButton")) {
        buy->SetEnabled(CanPay(m_Price));
    }
}

void BuildAnItemPopup::Update()
{
    // Calls the screen's update and not BuyPopup's, which would move the preview to a frame
    // counted from the bought stage. m_FirstUpdate serves here as a request that UpdateOptions can
    // raise again.
    Screen::Update();
    if (!m_FirstUpdate) {
        return;
    }
    m_FirstUpdate = false;
    Instance_Movie* item = FirstChildMovie(ChildAs<Instance_Movie>(this, u"BaI_Big_Preview"));
    auto* top = item ? InstanceAs<Instance_Movie>(item->FindChildByPath(String(u"TOP_Big"))) : nullptr;
    if (auto* view = dynamic_cast<BaIBigPreview1*>(FirstChildMovie(top))) {
        view->ShowBoughtLevel();
    }
}

void BuildAnItemPopup::Close(int32_t result)
{
    if (result != kOkResult) {
        return;
    }
    const String key = GetKey();
    // Checked again here, whatever state the button is in. An unchanged choice on a bought item is
    // priced 0 and passes.
    if (!CanPay(m_Price)) {
        KAVELL_LOG(KavellEngine::kLogGame, u"The shop does not sell \"%s\" so: %s", key,
                   String(m_Price ? u"the money does not pay its price" : u"it has no price"));
        return;
    }
    SetShopStatus(key, m_OwnStatus);
    if (auto* object = InstanceAs<BaIBigPreview>(m_Target)) {
        object->Refresh(false);
    }
    // CanPay is false for an empty price, so m_Price holds a value here.
    TakeMoney(*m_Price);
    if (BuildAnItemPannel* panel = GetShopPanel()) {
        panel->SetDone(true);
    }
}

} // namespace Petalwick
