// The set-up of a scene: the puzzle, the items of the scene's item file, the hint and coupon
// sprites, the lucky dice and coupons kept for this visit and the find list.
#include "game/scenes/Board.h"

#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "game/scenes/ActivatingItem.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

// ReadSceneItems cuts this ending off item names, and RemoveFoundItems looks for it in the id of a
// found entry.
constexpr char16_t kDictionarySuffix[] = u"_dictionary";
// Length of the prefixes KindOfId knows, "act_" and the like; ReadSceneItems drops as many
// characters from the name of an activating item.
constexpr size_t kKindPrefixLength = 4;
// A scene keeps at most three lucky dice and one coupon.
constexpr size_t kMaxLuckyDice = 3;
constexpr size_t kMaxCoupons = 1;
constexpr float kCouponSpriteScale = 0.3f;

// The kind of item an id makes by its prefix; -1 for none (the element is skipped).
int32_t KindOfId(std::u16string_view id, bool& activating)
{
    struct Prefix {
        const char16_t* text;
        int32_t kind;
    };
    static constexpr Prefix kPrefixes[] = {
        {u"act_", Item::kActKind},   {u"use_", Item::kUseKind}, {u"lgc_", Item::kLogicKind},
        {u"stc_", Item::kStaticKind}, {u"get_", Item::kGetKind}, {u"hpp_", Item::kGetKind},
    };
    // The flag, not the kind, tells the two item classes apart: "get_" and "hpp_" ids share
    // kGetKind with ids that have no known prefix, but only the former are activating.
    activating = false;
    if (KavellEngine::StartsWith(id, u"esc_")) {
        return -1;
    }
    for (const Prefix& prefix : kPrefixes) {
        if (KavellEngine::StartsWith(id, prefix.text)) {
            activating = true;
            return prefix.kind;
        }
    }
    return Item::kGetKind;
}

} // namespace

// Called from the kStart step once the side panel is ready. The kPopupsLoading step then polls
// IsPuzzleReady and runs SetUpScene when it holds.
void Board::StartPuzzleLoad()
{
    m_ParticleLayer = CreateEmptyChild(String(u"Particles"), nullptr);
    // A puzzle that does not load leaves the scene without its adventure layer, and says why.
    m_Scene->LoadPuzzle(*this);
    ChangeState(kPopupsLoading);
}

bool Board::IsPuzzleReady() const
{
    const Puzzle* puzzle = GetPuzzle();
    // A scene without a puzzle counts as ready; otherwise it would wait in kPopupsLoading for
    // good.
    return !puzzle || puzzle->ArePopupsReady();
}

// The order matters: the items must exist before dice and coupons are picked from them, and found
// items are taken away before CheckWin decides whether the scene starts in play.
void Board::SetUpScene()
{
    LoadSceneItems();
    CreateSprites();
    if (m_Scene->m_DicesAllow) {
        // The list belongs to the scene's data and not to the board, so a list that is already
        // filled keeps its earlier choice and only an empty one is drawn.
        if (m_Scene->m_BluebirdList.empty()) {
            ChooseLuckyDice();
        }
        // Needed right after a draw too, as it clears the dice that were not picked: with five in
        // the scene and three drawn, two are removed here.
        RemoveUnlistedSpecialItems(&Item::IsLuckyDice, m_Scene->m_BluebirdList);
    } else {
        HideLuckyDice();
    }
    if (m_Scene->m_CouponsAllow) {
        if (m_Scene->m_CouponsList.empty()) {
            ChooseCoupons();
        }
        RemoveUnlistedSpecialItems(&Item::IsCoupon, m_Scene->m_CouponsList);
    } else {
        HideCoupons();
    }
    // Read before BuildFindList runs, because the same list is tested again further down to decide
    // whether earlier finds must be cleared.
    const bool firstVisit = m_Scene->m_FindList.empty();
    if (firstVisit) {
        BuildFindList();
        PrepareEntryNames(m_Scene->m_EncryptMode);
    }
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (!item->IsGoneOrGoing()) {
            item->SetActive(true);
        }
    }
    // Comes after the activation loop, so that items found on an earlier visit are removed last
    // and not switched on again by it.
    if (!firstVisit) {
        RemoveFoundItems();
    }
    SetVisible(true);
    SetInputEnabled(true);
    GamePanel* panel = GetPanel();
    if (panel) {
        panel->SetVisible(true);
        panel->SetInputEnabled(true);
    }
    StartAmbient(String());
    m_SceneSetUp = true;
    RestoreInventory();
    if (panel) {
        panel->SetupForScene();
    }
    // Runs before play is chosen, so a scene with nothing left to find can go straight to its win.
    CheckWin();
    // Both the current and the pending state are tested: a win that CheckWin has just requested,
    // or a pause, must not be replaced by kPlaying.
    const bool stopped = GetState() == kWon || GetPendingState() == kWon || GetState() == kPaused ||
                         GetPendingState() == kPaused;
    if (!stopped) {
        ChangeState(kPlaying);
    }
    if (Game* game = Game::Get()) {
        game->ShowLoading(false);
    }
}

void Board::LoadSceneItems()
{
    // The package comes from the scene's data and the save: its item file must stay inside the
    // data folder.
    if (!KavellEngine::IsContainedRelativePath(m_Scene->m_Package.View())) {
        KAVELL_LOG(KavellEngine::kLogError, u"The scene \"%s\" has no items: \"%s\" is not a name inside the data folder",
                   m_Scene->m_Name, m_Scene->m_Package);
        // Only the items are given up: SetUpScene carries on with what the board already has.
        return;
    }
    KavellEngine::XmlCache* cache = KavellEngine::XmlCache::Get();
    const KavellEngine::XmlNode* root =
        cache ? cache->Get(String(u"Levels\\") + m_Scene->m_Package + String(u".xml")) : nullptr;
    if (root) {
        ReadSceneItems(*root);
    }
}

// Returns null for an id that makes no item, such as one starting with "esc_"; the caller has to
// skip it.
std::unique_ptr<Item> Board::MakeItem(const String& id)
{
    bool activating = false;
    const int32_t kind = KindOfId(id.View(), activating);
    if (kind < 0) {
        return nullptr;
    }
    if (activating) {
        return std::make_unique<ActivatingItem>(*this, kind);
    }
    return std::make_unique<Item>(*this);
}

void Board::ReadSceneItems(const KavellEngine::XmlNode& root)
{
    for (const std::unique_ptr<KavellEngine::XmlNode>& element : root.GetChildren()) {
        if (element->GetName() != u"Item") {
            continue;
        }
        String id;
        String name;
        String difficulty;
        // A missing required attribute ends the whole reading. Items made so far stay, later
        // elements are not looked at and CreatePopupItems is not reached.
        if (!element->GetAttribute(id, String(u"id")) || !element->GetAttribute(name, String(u"name")) ||
            !element->GetAttribute(difficulty, String(u"difficulty"))) {
            KAVELL_LOG(KavellEngine::kLogError, u"The items of the scene \"%s\" stop at an Item without id, name or "
                       u"difficulty", m_Scene ? m_Scene->m_Name : String());
            return;
        }
        // The dictionary of a translated scene is found under the word it names.
        if (KavellEngine::EndsWith(name.View(), kDictionarySuffix)) {
            // std::size counts the closing zero, hence the minus one. With "french_dictionary" the
            // 11 characters of the suffix come off 17 and leave "french".
            name = String(name.View().substr(0, name.View().size() - (std::size(kDictionarySuffix) - 1)));
        }
        String group;
        String plural;
        // Group and plural are optional, so the results of these two reads are not checked.
        element->GetAttribute(group, String(u"group"));
        element->GetAttribute(plural, String(u"plural"));
        // The id doubles as the path of the movie in the scene. An element whose movie is not
        // there is skipped and the reading goes on.
        auto* movie = InstanceAs<Instance_Movie>(FindChildByPath(id));
        if (!movie) {
            continue;
        }
        std::unique_ptr<Item> item = MakeItem(id);
        if (!item) {
            continue;
        }
        const bool activating = dynamic_cast<ActivatingItem*>(item.get()) != nullptr;
        item->Attach(movie->GetHandle(), true);
        // The name of an activating item carries the kind prefix as well: "act_lamp" becomes
        // "lamp". The cut is made by length alone, and std::min keeps substr from throwing on a
        // name shorter than four characters, which ends up empty.
        item->SetName(activating ? String(name.View().substr(std::min(name.View().size(), kKindPrefixLength))) : name);
        item->SetDifficulty(KavellEngine::ParseUInt(difficulty.View()));
        item->SetGroup(group);
        item->SetPlural(plural);
        movie->SetInputEnabled(true);
        if (item->IsPhone()) {
            // The phone waits hidden until the scene makes it ring.
            item->Deactivate();
        }
        m_Items.push_back(std::move(item));
    }
    CreatePopupItems();
}

// Starts both lists afresh and keeps the sprites hidden until they are needed. A sprite that
// cannot be made is left out, so the lists may be shorter than the names given here.
void Board::CreateSprites()
{
    m_HintSprites.clear();
    m_CouponSprites.clear();
    for (const char16_t* name : {u"dice1", u"dice2"}) {
        const WeakHandle sprite = CreateChild(String(u"dice_hint_anim"), String(name), nullptr);
        if (auto* instance = sprite.GetAs<Instance_Base>()) {
            instance->SetVisible(false);
            m_HintSprites.push_back(sprite);
        }
    }
    for (const char16_t* name : {u"coupon_fly_1", u"coupon_fly_2", u"coupon_fly_3"}) {
        const WeakHandle sprite = CreateChild(String(u"coupon_fly"), String(name), nullptr);
        if (auto* instance = sprite.GetAs<Instance_Base>()) {
            instance->SetScale(kCouponSpriteScale, kCouponSpriteScale);
            instance->SetVisible(false);
            m_CouponSprites.push_back(sprite);
        }
    }
}

// Draws up to keep items at random, without repeats, and appends an entry for each to the list.
// The member function pointer selects the sort of item, so dice and coupons share the code.
void Board::ChooseSpecialItems(bool (Item::*isKind)() const, FindList& list, size_t keep)
{
    std::vector<Item*> candidates;
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (((*item).*isKind)()) {
            candidates.push_back(item.get());
        }
    }
    const size_t count = std::min(keep, candidates.size());
    for (size_t chosen = 0; chosen < count; ++chosen) {
        // The loop is not entered without candidates, so the subtraction cannot wrap below zero.
        // Five candidates and keep 3 give the bounds 4, 3 and 2.
        const size_t index = KavellEngine::RandomInt(static_cast<uint32_t>(candidates.size() - 1));
        Item* item = candidates[index];
        item->SetActive(true);
        const String name = item->GetInstanceName();
        // The entry carries the instance name because RemoveUnlistedSpecialItems finds the item
        // again by comparing that name with m_ID.
        list.push_back(std::make_unique<FindListEntry>(name, String(), name, false));
        // Taking the item out of the candidates is what prevents a second draw of it.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// Keeps the items of one sort that have an unfound entry in the list and removes the rest. An
// entry already found counts as unlisted, so its item does not come back on a later visit.
void Board::RemoveUnlistedSpecialItems(bool (Item::*isKind)() const, const FindList& list)
{
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (!((*item).*isKind)()) {
            continue;
        }
        const String name = item->GetInstanceName();
        const bool wanted = std::any_of(list.begin(), list.end(), [&name](const auto& entry) {
            return entry && !entry->m_Found && entry->m_ID == name;
        });
        if (wanted) {
            item->SetActive(true);
        } else {
            item->Remove();
        }
    }
}

void Board::ChooseLuckyDice()
{
    ChooseSpecialItems(&Item::IsLuckyDice, m_Scene->m_BluebirdList, kMaxLuckyDice);
}

void Board::ChooseCoupons()
{
    ChooseSpecialItems(&Item::IsCoupon, m_Scene->m_CouponsList, kMaxCoupons);
}

void Board::HideLuckyDice()
{
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (item->IsLuckyDice()) {
            item->Remove();
        }
    }
}

void Board::HideCoupons()
{
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (item->IsCoupon()) {
            item->Remove();
        }
    }
}

// Works in two passes: first from the found entries to their items, then from the grouped items to
// their own tokens, which catches single members of a group that is not complete.
void Board::RemoveFoundItems()
{
    for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
        if (!entry || !entry->m_Found) {
            continue;
        }
        for (const std::unique_ptr<Item>& item : m_Items) {
            // A group entry removes all items that share its group, any other entry those that
            // bear its name.
            if ((entry->m_IsGroup ? item->GetGroup() : item->GetName()) == entry->m_Name) {
                item->Remove();
            }
        }
        // With the dictionary found in this mode, the translated names have served their purpose
        // and are cleared again on return.
        if (m_Scene->m_EncryptMode == 1 && KavellEngine::EndsWith(entry->m_ID.View(), kDictionarySuffix)) {
            ClearTranslatedNames();
        }
    }
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (item->GetGroup().IsEmpty()) {
            continue;
        }
        // Tokens go by instance name, since the members of a group need to be told apart. An item
        // without a token stays unless the scene hides its inactive items.
        if (const FindListEntry* token = m_Scene->FindTokenByName(item->GetInstanceName())) {
            if (token->m_Found) {
                item->Remove();
            }
        } else if (m_Scene->m_HideInactiveItems) {
            item->Remove();
        }
    }
}

} // namespace Petalwick
