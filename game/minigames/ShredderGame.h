#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/Container.h"

namespace Petalwick {

class ShredderStripe;

// The shredder puzzle: the five stripes "stripe_0" to "stripe_4" of a shredded page stand side
// by side, a pixel apart, in a shuffled order; the player picks two at a time to swap them, and
// a stripe that reaches its home locks. The picture lies behind "cover"; hovered and picked
// stripes are lifted just below "mask_clear". Frame 1 of the game is the solved page.
class ShredderGame : public KavellEngine::Container {
    KAVELL_DECLARE_INSTANCE_CLASS(ShredderGame)

    enum GameState : int32_t { kNotTold = 0, kPlaying = 1, kSolved = 2 };
    static constexpr uint32_t kSolvedFrame = 1;
    // The band of the game, in its own pixels, in which the pointer hovers stripes.
    static constexpr float kHoverTop = 2.0f;
    static constexpr float kHoverBottom = 570.0f;

    // What the game starts from, before it is ready: stripe numbers in display order (empty for
    // a fresh puzzle) and its state. An order that does not hold each stripe once starts fresh.
    void SetSavedState(const std::vector<int32_t>& order, int32_t state);
    // The stripe numbers in display order.
    std::vector<int32_t> GetOrder() const;
    int32_t GetGameState() const { return m_State; }
    ShredderStripe* GetStripe(int32_t displayIndex) const;
    ShredderStripe* GetHovered() const;

    void SetStripeState(ShredderStripe& stripe, int32_t state);
    bool IsInPlace(int32_t displayIndex) const;
    // Measures every stripe, then places stripes from+1 to `to` each a pixel after its left
    // neighbour.
    void LayOut(int32_t from, int32_t to);
    // A stripe told of a left press on it, or of the pointer leaving it.
    void OnStripeClicked(ShredderStripe& stripe);
    void OnStripeLeft(ShredderStripe& stripe);

    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

private:
    void SetUp();
    void Hover();
    void SwapPicks();
    void OnSolved();
    int32_t DisplayIndexOf(const ShredderStripe* stripe) const;

    std::vector<KavellEngine::WeakHandle> m_Stripes;
    KavellEngine::WeakHandle m_FirstPick;
    KavellEngine::WeakHandle m_SecondPick;
    bool m_SwapPending = false;
    std::vector<int32_t> m_SavedOrder;
    std::vector<float> m_Widths;
    KavellEngine::WeakHandle m_Hovered;
    KavellEngine::WeakHandle m_Cover;
    KavellEngine::WeakHandle m_MaskClear;
    int32_t m_State = kNotTold;
};

} // namespace Petalwick
