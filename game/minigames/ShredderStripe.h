#pragma once

#include <cstdint>

#include "engine/scene/Component.h"

namespace Petalwick {

class ShredderGame;

// One paper stripe of the shredder puzzle, "stripe_<home>" inside the game. Its frames are the
// plain, hovered and picked looks; the game decides its state and where it stands.
class ShredderStripe : public KavellEngine::Component {
    KAVELL_DECLARE_INSTANCE_CLASS(ShredderStripe)

    enum StripeState : int32_t { kNormal = 1, kHovered = 2, kPicked = 3, kInPlace = 4 };

    void Init(const KavellEngine::String& name) override;

    void SetOwner(ShredderGame* owner) { m_Owner = owner; }
    ShredderGame* GetOwner() const { return m_Owner; }
    int32_t GetStripeState() const { return m_StripeState; }
    void StoreStripeState(int32_t state) { m_StripeState = state; }
    // The stripe's home: the number after "stripe_" in its name.
    int32_t GetHome() const;

    // IInstanceEventHandler: the hover search stops at a stripe.
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseLeave(const KavellEngine::WeakHandle& handle) override;

private:
    ShredderGame* m_Owner = nullptr;
    int32_t m_StripeState = kNormal;
};

} // namespace Petalwick
