#pragma once

#include <cstdint>

#include "engine/effects/Instance_Effect.h"
#include "engine/scene/Component.h"

namespace Petalwick {

// One stage of an upgrade item of the shop in the scene, named after its shop key, "_upgrade"
// and the stage's digit ("Arch_upgrade1"). It shows once that stage is bought, with the stages
// before it, together with a sibling named like it with "_1" appended; a stage that appears by a
// purchase comes in under a grid of sparkles.
class BaIUpgradeAppend : public KavellEngine::Component, public KavellEngine::EffectDeathEventHandler {
    KAVELL_DECLARE_INSTANCE_CLASS(BaIUpgradeAppend)

    // The sparkles: a grid of effects over the scene, drawn only where the object is.
    static constexpr int32_t kEffectColumns = 8;
    static constexpr int32_t kEffectRows = 7;

    void Init(const KavellEngine::String& name) override;
    void OnMessage(const KavellEngine::String&, KavellEngine::Container*) override {}

    // Shows or hides the object by the stage bought; true when its stage is bought.
    virtual bool UpdateVisibility(bool withEffect);
    virtual void PlayAppearEffect();

    const KavellEngine::String& GetShopKey() const { return m_ShopKey; }
    int32_t GetStage() const { return m_Stage; }
    int32_t GetRunningEffects() const { return m_RunningEffects; }
    // The item button that sells this stage.
    void SetItemButton(const KavellEngine::WeakHandle& button) { m_ItemButton = button; }
    const KavellEngine::WeakHandle& GetItemButton() const { return m_ItemButton; }

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    // EffectDeathEventHandler: the last sparkle takes the effect's layers away.
    void OnEffectDeath(KavellEngine::Instance_Effect& effect) override;

protected:
    // The object and its sibling take the visibility; an object coming into view with the
    // effect asked for plays it first.
    void ApplyVisibility(bool visible, bool withEffect);
    // The stage bought of this object's key.
    int32_t BoughtStage() const;

private:
    // The key and the stage from the instance name, and the sibling.
    void ReadName();

    int32_t m_Stage = 0;
    KavellEngine::String m_ShopKey;
    KavellEngine::WeakHandle m_Sibling;
    KavellEngine::WeakHandle m_ItemButton;
    int32_t m_RunningEffects = 0;
    KavellEngine::WeakHandle m_Mask;
    KavellEngine::WeakHandle m_MaskClear;
};

// A stage that replaces the picture of the stage before it: shown only while it is the stage
// bought.
class BaIUpgradeReplace : public BaIUpgradeAppend {
    KAVELL_DECLARE_INSTANCE_CLASS(BaIUpgradeReplace)

    bool UpdateVisibility(bool withEffect) override;
};

} // namespace Petalwick
