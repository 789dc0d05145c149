/*
 * Shows the stages of a shop item by the stage bought, and covers one that comes into view by a
 * purchase with a masked grid of sparkles. Key and stage are cut from the instance name, which
 * must be read before UpdateVisibility asks for the shop status. Both classes pass their decision
 * to ApplyVisibility and differ only in which stages they show. The temporary layers live until
 * the count of running effects, raised while spawning and lowered in OnEffectDeath, is back at
 * zero.
 */
#include "game/minigames/BaIUpgradeAppend.h"

#include "engine/core/Format.h"
#include "engine/render/Audio.h"
#include "engine/render/BlendModes.h"
#include "game/minigames/ShopStatus.h"
#include "game/minigames/bindings/ShopBindings.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(BaIUpgradeAppend, KavellEngine::Component, u"BaIUpgradeAppend",
                                &RegisterBaIUpgradeAppendScript)
KAVELL_IMPLEMENT_INSTANCE_CLASS(BaIUpgradeReplace, BaIUpgradeAppend, u"BaIUpgradeReplace",
                                &RegisterBaIUpgradeReplaceScript)

namespace {

constexpr char16_t kStageMark[] = u"_upgrade";
constexpr char16_t kAppearEffect[] = u"kvr3_cards_3";
constexpr char16_t kAppearSound[] = u"ui_24_item_or_new_upgrade_appears_in_scene";
// The grid covers the scene right of the panel.
constexpr float kGridWidth = 854.0f;
constexpr float kGridLeft = 160.0f;
constexpr float kGridHeight = 768.0f;

} // namespace

void BaIUpgradeAppend::Init(const String& name)
{
    Component::Init(name);
    SetEventHandler(this);
    ReadName();
}

void BaIUpgradeAppend::ReadName()
{
    const std::u16string_view name = GetName().View();
    const size_t mark = name.find(kStageMark);
    // Without the mark there is neither key nor stage; both are reset so that no earlier name
    // lingers.
    if (mark == std::u16string_view::npos) {
        m_ShopKey = String();
        m_Stage = 0;
        return;
    }
    m_ShopKey = String(name.substr(0, mark));
    // In "Arch_upgrade1" the mark is found at 4, which gives the key "Arch"; the digit is at 4 + 8
    // = 12 and gives stage 1. Only one digit is read, and a missing or other character means stage
    // 0.
    const size_t digit = mark + std::char_traits<char16_t>::length(kStageMark);
    m_Stage = digit < name.size() && name[digit] >= u'0' && name[digit] <= u'9' ? name[digit] - u'0' : 0;
}

int32_t BaIUpgradeAppend::BoughtStage() const
{
    return GetShopStatus(m_ShopKey).m_num1;
}

void BaIUpgradeAppend::OnReady(const WeakHandle& handle)
{
    if (!HandleReady(handle)) {
        return;
    }
    ReadName();
    if (const auto* parent = dynamic_cast<Instance_Movie*>(GetParent())) {
        m_Sibling = parent->FindChildByPath(GetName() + String(u"_1"));
    }
    // No effect here: stages bought earlier are simply there when the scene opens.
    UpdateVisibility(false);
}

void BaIUpgradeAppend::ApplyVisibility(bool visible, bool withEffect)
{
    // The old visibility must be tested before SetVisible below, or the effect would never play; a
    // stage already in view does not play it again.
    if (visible && !GetVisible() && withEffect) {
        PlayAppearEffect();
    }
    SetVisible(visible);
    if (auto* sibling = m_Sibling.GetAs<Instance_Base>()) {
        sibling->SetVisible(visible);
    }
}

bool BaIUpgradeAppend::UpdateVisibility(bool withEffect)
{
    // With stage 1 bought, stages 0 and 1 show and stage 2 stays hidden; with -1 none of them
    // shows.
    const bool visible = BoughtStage() >= m_Stage;
    ApplyVisibility(visible, withEffect);
    return visible;
}

bool BaIUpgradeReplace::UpdateVisibility(bool withEffect)
{
    const int32_t bought = BoughtStage();
    ApplyVisibility(bought == GetStage(), withEffect);
    // The result differs from the visibility: with stage 2 bought, stage 1 is hidden but still
    // reports true, so the panel does not offer it for sale again.
    return bought >= GetStage();
}

void BaIUpgradeAppend::PlayAppearEffect()
{
    auto* parent = dynamic_cast<Instance_Movie*>(GetParent());
    if (!parent) {
        return;
    }
    // The sparkles draw only where a copy of the object writes the mask, and the mask is
    // cleared behind them.
    const WeakHandle mask = parent->CloneChild(GetHandle(), GetName() + String(u"_mask_todel"));
    if (auto* copy = mask.GetAs<Instance_Base>()) {
        copy->SetMaterial(KavellEngine::Material::MaskLayer);
    }
    const WeakHandle effects = parent->CreateEmptyChild(GetName() + String(u"_effects_todel"), nullptr);
    auto* layer = InstanceAs<Instance_Movie>(effects);
    if (layer) {
        layer->SetMaterial(KavellEngine::Material::MaskedIn);
        for (int32_t column = 0; column < kEffectColumns; ++column) {
            for (int32_t row = 0; row < kEffectRows; ++row) {
                // Effects sit at the cell centres: column 0 is at 0.5 * 854 / 8 + 160 = 213.375
                // and column 7 at 960.625.
                const float x = (static_cast<float>(column) + 0.5f) * kGridWidth / static_cast<float>(kEffectColumns) + kGridLeft;
                const float y = (static_cast<float>(row) + 0.5f) * kGridHeight / static_cast<float>(kEffectRows);
                const WeakHandle spawned = layer->SpawnParticleEffect(
                    String(kAppearEffect), KavellEngine::Format(u"%s_%d_%d", GetName(), column, row), x, y);
                if (auto* effect = InstanceAs<KavellEngine::Instance_Effect>(spawned)) {
                    // Only effects that really spawned are counted, each with this object as its
                    // death handler, so the count can come back to zero.
                    effect->SetDeathHandler(this);
                    ++m_RunningEffects;
                }
            }
        }
    }
    m_MaskClear = parent->CreateEmptyChild(GetName() + String(u"_clear_todel"), nullptr);
    m_Mask = mask;
    if (auto* clear = m_MaskClear.GetAs<Instance_Base>()) {
        clear->SetMaterial(KavellEngine::Material::MaskClear);
        // Each layer is moved to just above the object, so the last one moved ends lowest: the
        // mask copy, then the sparkles, then the clearing layer. Another order would draw the
        // sparkles without their mask.
        clear->MoveAbove(GetHandle());
    }
    if (layer) {
        layer->MoveAbove(GetHandle());
    }
    if (auto* copy = mask.GetAs<Instance_Base>()) {
        copy->MoveAbove(GetHandle());
    }
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(kAppearSound), false);
    }
    // Without a single sparkle the layers go at once.
    if (m_RunningEffects == 0) {
        for (const WeakHandle* part : std::initializer_list<const WeakHandle*>{&effects, &m_Mask, &m_MaskClear}) {
            if (auto* instance = part->GetAs<Instance_Base>()) {
                instance->RemoveFromParent(true);
            }
        }
    }
}

void BaIUpgradeAppend::OnEffectDeath(KavellEngine::Instance_Effect& effect)
{
    if (--m_RunningEffects > 0) {
        return;
    }
    m_RunningEffects = 0;
    // The sparkle layer's handle is not kept in a member, so it is reached through the last
    // effect's parent.
    if (Instance_Base* layer = effect.GetParent()) {
        layer->RemoveFromParent(true);
    }
    for (const WeakHandle* part : std::initializer_list<const WeakHandle*>{&m_Mask, &m_MaskClear}) {
        if (auto* instance = part->GetAs<Instance_Base>()) {
            instance->RemoveFromParent(true);
        }
    }
}

} // namespace Petalwick
