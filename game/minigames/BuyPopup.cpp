/*
 * Shows a shop item with its texts and price, and sells its next stage for the profile's money.
 * Setup and OnReady may come in either order; the later one runs Prepare, which sets m_Price and
 * the buttons. A click on either buy button closes the popup with OK, and Buy then checks the
 * price again, stores the raised stage, takes the money and has the panel rebuild its strip. The
 * target and the board are weak handles looked up at each use, so either may be gone by then.
 */
#include "game/minigames/BuyPopup.h"

#include "engine/core/Logger.h"
#include "engine/core/TextReference.h"
#include "engine/render/Audio.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Text.h"
#include "game/minigames/BaIItemButton.h"
#include "game/minigames/BaIUpgradeAppend.h"
#include "game/minigames/BuildAnItemPannel.h"
#include "game/minigames/ReceptionMusic.h"
#include "game/minigames/ShopStatus.h"
#include "game/minigames/FirstChildMovie.h"
#include "game/minigames/bindings/ShopBindings.h"
#include "game/scenes/Board.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Button;
using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BuyPopup, KavellEngine::Screen, u"BuyPopup", &RegisterBuyPopupScript)

namespace {

constexpr int32_t kOkResult = 1;
constexpr char16_t kBuySound[] = u"ui_24_item_or_new_upgrade_appears_in_scene";
// The scene the honeymoon leads to once it is bought.
constexpr char16_t kHoneymoonScene[] = u"santarini_scene_1";

} // namespace

void BuyPopup::Init(const String& name)
{
    Screen::Init(name);
    // A target left from an earlier use would let OnReady prepare the popup for the wrong item
    // before Setup is called.
    m_Target = WeakHandle();
    m_Board = WeakHandle();
    m_Price.reset();
    m_FirstUpdate = true;
    m_ReadySeen = false;
}

void BuyPopup::Setup(const WeakHandle& target, Board* board)
{
    m_Target = target;
    // Without a board there is no panel, so no price-list entry, no price and no sale.
    m_Board = board ? board->GetHandle() : WeakHandle();
    // Before the ready event the target is only kept; OnReady prepares the popup later. A further
    // Setup after it prepares the popup anew for the new target.
    if (m_ReadySeen) {
        Prepare();
    }
}

String BuyPopup::GetKey() const
{
    const auto* target = m_Target.GetAs<Instance_Base>();
    return target ? target->GetName() : String();
}

Board* BuyPopup::GetBoard() const
{
    return InstanceAs<Board>(m_Board);
}

BuildAnItemPannel* BuyPopup::GetShopPanel() const
{
    const Board* board = GetBoard();
    // A board with another kind of panel gives null, and callers have to expect that.
    return board ? dynamic_cast<BuildAnItemPannel*>(board->GetPanel()) : nullptr;
}

const BuildAnItemEntry* BuyPopup::GetEntry() const
{
    const BuildAnItemPannel* panel = GetShopPanel();
    return panel ? panel->FindEntry(GetKey()) : nullptr;
}

bool BuyPopup::CanPay(const std::optional<int32_t>& price) const
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    // Money equal to the price is enough: 300 pays 300 but not 301. A negative price is refused,
    // since taking it would add money.
    return price && *price >= 0 && info && info->m_Credits >= *price;
}

void BuyPopup::ShowText(const char16_t* path, const String& text)
{
    if (auto* shown = ChildAs<KavellEngine::Instance_Text>(this, path)) {
        shown->SetTextString(text);
    }
}

void BuyPopup::ShowItem()
{
    const String key = GetKey();
    // The preview's frame labels are the shop keys. This comes before the entry is looked up, so
    // the picture does not depend on the price list.
    if (auto* picture = ChildAs<Instance_Movie>(this, u"BaI_Big_Preview")) {
        picture->GotoLabel(key);
    }
    const BuildAnItemEntry* entry = GetEntry();
    if (!entry) {
        return;
    }
    ShowText(u"Item name", entry->popupText.IsEmpty() ? entry->itemName : entry->popupText);
    ShowText(u"Item description", entry->itemDescription);
}

void BuyPopup::OnReady(const WeakHandle& handle)
{
    Screen::OnReady(handle);
    // Only the popup's own event counts; another instance's event must not start Prepare early.
    if (handle != GetHandle()) {
        return;
    }
    m_ReadySeen = true;
    if (m_Target.IsValid()) {
        Prepare();
    }
}

void BuyPopup::Prepare()
{
    ShowItem();
    const BuildAnItemEntry* entry = GetEntry();
    // m_num1 is the stage held now and Buy adds one to it, so the price asked for below is that of
    // the stage after it.
    const ShopInfo::BuyStatus status = GetShopStatus(GetKey());
    // The price comes from the list whether or not the popup shows it: a popup without its
    // "Cost" text sells nothing for free.
    m_Price = entry ? entry->NextStageCost(status.m_num1) : std::nullopt;
    String shown;
    if (m_Price) {
        KavellEngine::ResolveTextFormat(shown, String(u"|S|BAI|Cost: $%d|"), *m_Price);
    }
    ShowText(u"Cost", shown);
    // Has to follow the setting of m_Price, which decides whether the offered button is enabled.
    OfferButton();
}

void BuyPopup::OfferButton()
{
    const String key = GetKey();
    if (IsConfigurableKey(key)) {
        return;
    }
    const BuildAnItemEntry* entry = GetEntry();
    const ShopInfo::BuyStatus status = GetShopStatus(key);
    const auto* button = InstanceAs<BaIItemButton>(m_Target);
    const WeakHandle next = button ? button->GetTarget() : WeakHandle();
    // A static item can hold stage 0 and still count as a first purchase, provided its target
    // exists and is not a BaIUpgradeReplace. With a replacing target, or from stage 1 on, the same
    // item is offered as an upgrade.
    const bool firstPurchase = !status.IsValid() || (entry && entry->isStatic && status.m_num1 == 0 &&
                                                     next.IsValid() && !InstanceAs<BaIUpgradeReplace>(next));
    const bool payable = CanPay(m_Price);
    // The two flags are opposites, so at most one button shows. The hidden one is disabled as
    // well, and the shown one is enabled only when the money suffices.
    for (const auto& [name, offered] : {std::pair{u"BuyButton", firstPurchase}, std::pair{u"UpgradeButton", !firstPurchase}}) {
        if (auto* choice = ChildAs<Button>(this, name)) {
            choice->SetVisible(offered);
            choice->SetEnabled(offered && payable);
        }
    }
}

void BuyPopup::Update()
{
    Screen::Update();
    if (!m_FirstUpdate) {
        return;
    }
    m_FirstUpdate = false;
    if (Instance_Movie* item = FirstChildMovie(ChildAs<Instance_Movie>(this, u"BaI_Big_Preview"))) {
        // Shows the stage for sale, not the one held: at m_num1 = 0 the picture goes to frame 1.
        // If the movie has a single frame, 1 is out of range and the picture stays as it is.
        const int32_t frame = GetShopStatus(GetKey()).m_num1 + 1;
        if (frame >= 0 && static_cast<uint32_t>(frame) < item->GetNumFrames()) {
            item->SetFrame(static_cast<uint32_t>(frame));
        }
    }
}

void BuyPopup::OnButtonClicked(Button* button)
{
    // Both buttons lead to the same purchase; Buy goes by the stored stage and not by which one
    // was clicked.
    if (button && (button->GetName() == u"BuyButton" || button->GetName() == u"UpgradeButton")) {
        if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
            audio->PlaySound(String(kBuySound), false);
        }
        CloseOk();
        return;
    }
    Screen::OnButtonClicked(button);
}

void BuyPopup::Close(int32_t result)
{
    if (result == kOkResult) {
        Buy();
    }
}

void BuyPopup::TakeMoney(int32_t price)
{
    ProfileInfo* info = GetCurrentProfileInfo();
    if (!info) {
        return;
    }
    // Nothing here checks that the money suffices. Both callers pass CanPay first, which keeps the
    // balance from going below zero; 500 less a price of 200 leaves 300 for the panel to show.
    info->m_Credits -= price;
    if (BuildAnItemPannel* panel = GetShopPanel()) {
        panel->SetMoney(info->m_Credits);
    }
}

void BuyPopup::Buy()
{
    const String key = GetKey();
    // The button's state is only a hint: the purchase itself checks the price and the money.
    if (!CanPay(m_Price)) {
        KAVELL_LOG(KavellEngine::kLogGame, u"The shop does not sell \"%s\": %s", key,
                   String(m_Price ? u"the money does not pay its price" : u"it has no price"));
        return;
    }
    // This is a copy, so the raised stage has to be written back. That happens before the scene
    // objects and the strip are updated, so that they can find the new stage.
    ShopInfo::BuyStatus status = GetShopStatus(key);
    ++status.m_num1;
    SetShopStatus(key, status);
    if (const auto* button = InstanceAs<BaIItemButton>(m_Target)) {
        // One button may stand for several objects. Slots that are empty or hold another type fail
        // the cast and are passed over.
        for (int32_t number = 0; number < BaIItemButton::kTargets; ++number) {
            if (auto* object = InstanceAs<BaIUpgradeAppend>(button->GetTargetAt(number))) {
                object->UpdateVisibility(true);
            }
        }
    }
    TakeMoney(*m_Price);
    if (key == u"Music") {
        PlayRandomReceptionTrack();
    } else if (key == u"Honeymoon") {
        if (ProfileInfo* info = GetCurrentProfileInfo()) {
            info->SetHoneymoonSceneName(String(kHoneymoonScene));
        }
    }
    if (BuildAnItemPannel* panel = GetShopPanel()) {
        panel->SetDone(true);
        // The rebuild comes last, when stage and money have both changed. Code that needs the
        // clicked button through m_Target belongs above it.
        panel->RefreshItemButtons(false);
    }
}

} // namespace Petalwick
