/*
 * Builds the shop's strip of buy buttons from the objects on the board, scrolls it and decides
 * where the done button leads. OnReady binds the strip, mask and slider, loads the price list, and
 * then RefreshItemButtons walks the board's children twice, configurable objects first and upgrade
 * stages second. Each candidate is weighed against its price entry, its shop status and the
 * profile's level. The refresh also sets m_Done, which OnDoneButton reads to choose between a
 * confirmation and the map button. Update only moves the strip, so a changed status needs another
 * refresh to alter the buttons.
 */
#include "game/minigames/BuildAnItemPannel.h"

#include <algorithm>
#include <vector>

#include "engine/scene/BitmapNumber.h"
#include "engine/scene/Button.h"
#include "engine/scene/Slider.h"
#include "engine/scene/UserInterface.h"
#include "game/minigames/BaIBigPreview.h"
#include "game/minigames/BaIItemButton.h"
#include "game/minigames/BaIUpgradeAppend.h"
#include "game/minigames/ReceptionMusic.h"
#include "game/minigames/ShopStatus.h"
#include "game/minigames/bindings/ShopBindings.h"
#include "game/scenes/Board.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Button;
using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BuildAnItemPannel, GamePanel, u"BuildAnItemPannel", &RegisterBuildAnItemPannelScript)

namespace {

constexpr char16_t kUpgradeButton[] = u"ItemButton_BaI";
constexpr char16_t kConfigurableButton[] = u"ItemButton_create_BaI";
// The instance name of an upgrade object ends with "_upgrade" and the stage's digit.
constexpr size_t kStageSuffixLength = 9;
constexpr float kMoneyPanelLift = 17.0f;
// Frames of the strip: with buttons, empty, and showing only what was bought.
constexpr uint32_t kStripEmptyFrame = 1;
constexpr uint32_t kStripDisplayFrame = 2;
constexpr float kStripScrollMargin = 20.0f;
constexpr int32_t kEmptyBalloonX = 150;
constexpr int32_t kEmptyBalloonY = 80;
constexpr int32_t kEmptyBalloonDelay = 180;

bool IsSceneNamed(const Board* board, std::initializer_list<const char16_t*> names)
{
    const SceneInfo* scene = board ? board->GetScene() : nullptr;
    return scene && std::any_of(names.begin(), names.end(), [scene](const char16_t* name) { return scene->m_Name == name; });
}

void ShowAndEnable(Button* button, bool on)
{
    // Callers pass the result of a child lookup directly, so a missing button is simply skipped.
    if (button) {
        button->SetVisible(on);
        button->SetEnabled(on);
    }
}

} // namespace

void BuildAnItemPannel::Init(const String& name)
{
    GamePanel::Init(name);
    m_Done = false;
    m_Items.clear();
}

int32_t BuildAnItemPannel::CurrentLevel() const
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    // Without a profile the level is 0, which leaves only entries of level 0 or lower on offer.
    return info ? info->m_CurrentLevelNumber : 0;
}

const BuildAnItemEntry* BuildAnItemPannel::FindEntry(const String& key) const
{
    const auto found = m_Items.find(key);
    // The pointer leads into m_Items and is good only until LoadItems clears the table.
    return found == m_Items.end() ? nullptr : &found->second;
}

Instance_Movie* BuildAnItemPannel::FindItemButton(const String& key) const
{
    const auto* strip = InstanceAs<Instance_Movie>(m_ItemButtons);
    // Works because the buttons are created with the shop key as their instance name.
    return strip ? InstanceAs<Instance_Movie>(strip->FindChildByPath(key)) : nullptr;
}

bool BuildAnItemPannel::IsUnderStripWindow() const
{
    auto* mask = m_Mask.GetAs<Instance_Base>();
    const KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    // Tests the mouse position against the mask, so a button scrolled out of the window can be
    // told from one in view. Without a mask or a user interface the answer is false.
    return mask && ui &&
           mask->HitTestPoint(static_cast<float>(ui->GetMouseX()), static_cast<float>(ui->GetMouseY()), nullptr)
               .IsValid();
}

bool BuildAnItemPannel::IsDisplayOnlyScene() const
{
    return IsSceneNamed(m_Board, {u"reception_site_scene_29", u"reception_site_scene_27", u"reception_site_scene_26"});
}

void BuildAnItemPannel::UpdateRelaxedMode()
{
    if (Instance_Movie* top = GetTop()) {
        if (auto* time = ChildAs<Instance_Base>(top, u"time_panel")) {
            time->SetVisible(false);
        }
        if (auto* pause = ChildAs<Instance_Base>(top, u"pause_bttn")) {
            pause->SetVisible(false);
            pause->SetInputEnabled(false);
        }
        if (auto* relaxed = ChildAs<Instance_Movie>(top, u"care_free")) {
            relaxed->SetVisible(true);
            relaxed->SetFrame(1);
        }
    }
}

void BuildAnItemPannel::OnMapButton()
{
    if (Game* game = Game::Get()) {
        game->CloseBoard(false);
    }
}

void BuildAnItemPannel::LoadItems()
{
    LoadBuildAnItemFile(m_Items);
}

void BuildAnItemPannel::OnReady(const WeakHandle& handle)
{
    GamePanel::OnReady(handle);
    if (handle != GetHandle()) {
        return;
    }
    BindWidgets();
    UpdateRelaxedMode();
    m_Done = false;
    if (auto* money = ChildAs<Instance_Movie>(GetTop(), u"money_panel")) {
        money->SetY(money->GetY() - kMoneyPanelLift);
        if (auto* number = ChildAs<KavellEngine::BitmapNumber>(money, u"money")) {
            number->EnableThousandsSeparators();
            number->SetAlignment(KavellEngine::BitmapNumber::kAlignRight);
        }
    }
    UpdateMoney();
    m_ItemButtons = FindChildByPath(String(u"ItemButtons"));
    m_Mask = FindChildByPath(String(u"Mask"));
    m_Slider = FindChildByPath(String(u"Slider"));
    // The prices must be in place before the strip is built: with an empty table FindEntry finds
    // nothing and no button is made.
    LoadItems();
    // The reception's last scenes show the fireworks bought.
    if (IsDisplayOnlyScene() && GetShopStatus(String(u"FireWorks")).IsValid()) {
        for (const char16_t* name : {u"_particles", u"particles_fog"}) {
            if (auto* particles = ChildAs<Instance_Movie>(m_Board, name)) {
                particles->SetFrame(1);
            }
        }
    }
    RefreshItemButtons(false);
    if (const auto* strip = m_ItemButtons.GetAs<Instance_Base>()) {
        // Update measures each shift from this resting place and not from the current position, so
        // shifts do not add up from frame to frame.
        m_StripRestY = strip->GetY();
    }
    PlayReceptionMusicIfBought();
    m_Ready = true;
    // The map button stays out of reach until ShowMapButton swaps it with the done button.
    ShowAndEnable(ChildAs<Button>(this, u"map_bttn"), false);
}

void BuildAnItemPannel::RefreshItemButtons(bool displayOnly)
{
    auto* strip = InstanceAs<Instance_Movie>(m_ItemButtons);
    if (!strip || !m_Board) {
        return;
    }
    // Removing a child changes the strip's own list, so the loop runs over a copy. The old buttons
    // have to go first, because AddUpgradeButton takes up any button it finds under the same name.
    const std::vector<Instance_Base*> old(strip->GetChildren().begin(), strip->GetChildren().end());
    for (auto it = old.rbegin(); it != old.rend(); ++it) {
        if (dynamic_cast<Instance_Movie*>(*it)) {
            (*it)->RemoveFromParent(true);
        }
    }
    // When items are only shown, no button is made and created stays 0; the steps below then hide
    // the slider, ask for the balloon and set m_Done.
    const bool onlyShown = displayOnly || IsDisplayOnlyScene();
    if (onlyShown) {
        strip->SetFrame(kStripDisplayFrame);
    }
    int32_t created = 0;
    int32_t createdUpgrades = 0;
    // A purchase may change the board's children (the sparkles' layers): walk a copy.
    std::vector<WeakHandle> children;
    m_Board->GetChildHandles(children, false);
    // Pass 0 takes the configurable objects and pass 1 the upgrade stages, so the configurable
    // ones stand first in the strip.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (const WeakHandle& handle : children) {
            Instance_Base* child = handle.GetAs<Instance_Base>();
            // The handle is resolved anew in each pass, since a child may have gone in the
            // meantime. The running count goes in as the position of the next button.
            if (child && AddItemButton(pass, *child, created, !onlyShown)) {
                ++created;
                // Adds 0 in the first pass and 1 in the second, so only buttons for upgrades are
                // counted.
                createdUpgrades += pass;
            }
        }
    }
    if (auto* slider = m_Slider.GetAs<Instance_Base>()) {
        slider->SetVisible(created > kButtonsWithoutSlider);
    }
    if (created == 0) {
        m_Board->ShowBalloonOnce(String(u"Game_EmptyReceptionBalloon"), kEmptyBalloonX, kEmptyBalloonY,
                                 kEmptyBalloonDelay);
        // Only frame 0 gives way to the empty frame; the display frame set above is kept.
        if (strip->GetFrame() == 0) {
            strip->SetFrame(kStripEmptyFrame);
        }
    }
    // Configurable items still on offer do not count here: the shop is done once no upgrade button
    // was made.
    if (createdUpgrades == 0) {
        m_Done = true;
    }
}

bool BuildAnItemPannel::AddItemButton(int32_t pass, Instance_Base& child, int32_t index, bool mayCreate)
{
    // The appear effect's layers are children of the board too, and its mask is a copy of a stage
    // object. Without this test such a copy could be taken for a stage of its own.
    if (KavellEngine::EndsWith(child.GetName().View(), u"_todel")) {
        return false;
    }
    if (pass == 1) {
        return AddUpgradeButton(child, index, mayCreate);
    }
    auto* object = dynamic_cast<BaIBigPreview*>(&child);
    if (!object) {
        return false;
    }
    const String& key = object->GetName();
    const BuildAnItemEntry* entry = FindEntry(key);
    const ShopInfo::BuyStatus status = GetShopStatus(key);
    // An item the list does not price is not for sale, unless it is already there.
    const bool offered = entry && (entry->priced || entry->isStatic || status.IsValid()) &&
                         entry->level <= CurrentLevel() && mayCreate;
    bool created = false;
    auto* strip = InstanceAs<Instance_Movie>(m_ItemButtons);
    if (offered && strip) {
        // A static item costs no purchase: once it is offered, it gets a status of its own and
        // counts as there from then on.
        if (entry->isStatic && !status.IsValid()) {
            SetShopStatus(key, ShopInfo::BuyStatus(0, 0, 0, 0));
        }
        auto* button = InstanceAs<BaIItemButton>(strip->CreateChild(String(kConfigurableButton), key, nullptr));
        if (button) {
            created = true;
            // Buttons stand one spacing apart by the number made so far: index 0 at 0, index 2 at
            // twice kButtonSpacing.
            button->SetPosition(-1.0f, static_cast<float>(index) * kButtonSpacing);
            button->SetTarget(object->GetHandle(), 0);
            if (auto* small = ChildAs<Instance_Movie>(button, u"BaI_Small_Preview")) {
                small->GotoLabel(String(u"small_") + key);
            }
        }
    }
    // Reached by items that are not offered as well, and only after a static item's status has
    // been stored.
    object->Refresh(!mayCreate);
    return created;
}

bool BuildAnItemPannel::AddUpgradeButton(Instance_Base& child, int32_t index, bool mayCreate)
{
    auto* object = dynamic_cast<BaIUpgradeAppend*>(&child);
    if (!object) {
        return false;
    }
    const String& key = object->GetShopKey();
    const BuildAnItemEntry* keyEntry = FindEntry(key);
    // Must come before UpdateVisibility, which goes by the stored status.
    if (!GetShopStatus(key).IsValid() && keyEntry && keyEntry->isStatic) {
        SetShopStatus(key, ShopInfo::BuyStatus(0, -1, 0, 0));
    }
    // Runs before the mayCreate test so that bought stages show even where nothing is sold. True
    // means the stage is already bought and needs no button.
    if (object->UpdateVisibility(false)) {
        return false;
    }
    const std::u16string_view name = object->GetName().View();
    // The length test also keeps the subtraction below from wrapping round on a name shorter than
    // the suffix.
    if (name.size() < kStageSuffixLength || !mayCreate) {
        return false;
    }
    // "Arch_upgrade1" has 13 characters; without the last 9 it leaves "Arch", the key of the price
    // list and the button's name.
    const String buttonName(name.substr(0, name.size() - kStageSuffixLength));
    const BuildAnItemEntry* entry = FindEntry(buttonName);
    // Stage N above 0 is judged by track1[N - 1]: stage 2 needs two upgrades in the track and
    // takes the level and price of index 1. Stage 0 goes by the item's own level and price.
    const int32_t stage = object->GetStage();
    const int32_t level = CurrentLevel();
    // A stage is sold from its level on, and only at a price the list gives.
    const bool reached =
        entry && (stage > 0 ? static_cast<size_t>(stage) <= entry->track1.size() &&
                                  entry->track1[static_cast<size_t>(stage - 1)].level <= level &&
                                  entry->UpgradeCost(1, stage - 1).has_value()
                            : entry->level <= level && entry->BaseCost().has_value());
    auto* strip = InstanceAs<Instance_Movie>(m_ItemButtons);
    if (!reached || !strip) {
        return false;
    }
    bool created = false;
    // All stages of an item share one button. The first stage on sale creates it and the later
    // ones only add their targets, returning false so that neither the count nor the position
    // moves on.
    auto* button = InstanceAs<BaIItemButton>(strip->FindChildByPath(buttonName));
    if (!button) {
        button = InstanceAs<BaIItemButton>(strip->CreateChild(String(kUpgradeButton), buttonName, nullptr));
        if (!button) {
            return false;
        }
        created = true;
        button->SetPosition(-1.0f, static_cast<float>(index) * kButtonSpacing);
    }
    button->SetTarget(object->GetHandle(), stage);
    // Links the object back to its button, so each can be reached from the other.
    object->SetItemButton(button->GetHandle());
    if (auto* small = ChildAs<Instance_Movie>(button, u"BaI_Small_Preview")) {
        small->GotoLabel(String(u"small_") + buttonName);
    }
    return created;
}

void BuildAnItemPannel::Update()
{
    GamePanel::Update();
    auto* strip = m_ItemButtons.GetAs<Instance_Base>();
    auto* mask = m_Mask.GetAs<Instance_Base>();
    // Before OnReady has bound the handles there is nothing to move.
    if (!strip || !mask) {
        return;
    }
    const auto* slider = InstanceAs<KavellEngine::ISlider>(m_Slider);
    const float maskHeight = mask->GetHeight();
    const float stripHeight = strip->GetHeight();
    if (maskHeight < stripHeight && slider) {
        // The slider's value is a percentage of the overhang plus a margin. With a mask of 400, a
        // strip of 700 and the slider at 50, the shift is 50 * (400 - 700 - 20) / 100 = -160; at
        // 100 it is -320, which leaves 20 free below the last button.
        strip->SetY(m_StripRestY + slider->GetValue() * ((maskHeight - stripHeight) - kStripScrollMargin) / 100.0f);
    } else {
        strip->SetY(m_StripRestY);
    }
}

void BuildAnItemPannel::ShowMapButton()
{
    if (m_Board) {
        m_Board->WinScene();
    }
    ShowAndEnable(ChildAs<Button>(this, u"map_bttn"), true);
    ShowAndEnable(ChildAs<Button>(this, u"done_bttn"), false);
}

void BuildAnItemPannel::PlayReceptionMusicIfBought()
{
    // The namespace is needed: the bare name would find this method again and recurse without end.
    Petalwick::PlayReceptionMusicIfBought();
}

void BuildAnItemPannel::OnButtonClicked(Button* button)
{
    if (button && button->GetName() == u"done_bttn") {
        OnDoneButton();
        return;
    }
    OnPanelButton(button);
}

void BuildAnItemPannel::OnDoneButton()
{
    Game* game = Game::Get();
    if (!m_Board || !game) {
        return;
    }
    // These two scenes are tested before m_Done, so they close without any question about items
    // left to buy.
    if (IsSceneNamed(m_Board, {u"reception_site_scene_29"})) {
        game->CloseBoard(false);
    } else if (IsSceneNamed(m_Board, {u"reception_site_scene_27"})) {
        m_Board->WinScene();
        game->CloseBoard(false);
    } else if (!m_Done) {
        // Upgrade buttons were still made at the last refresh, so the player is asked first.
        m_Board->ShowScreen(String(u"Game_ConfirmReceptionDialog"), false);
    } else if (IsSceneNamed(m_Board, {u"reception_site_scene_24"})) {
        m_Board->ShowScreen(String(u"Game_ConfirmReceptionEnd"), false);
    } else if (!IsSceneNamed(m_Board, {u"reception_site_scene_26"})) {
        // In scene 26 the button does nothing once m_Done is set; every other scene that gets here
        // is won and offers the map button.
        ShowMapButton();
    }
}

} // namespace Petalwick
