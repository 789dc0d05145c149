/*
 * Runs a puzzle of paper stripes that are put in order by swapping two at a time. The host gives
 * the saved order and state before the game is ready; SetUp then builds the list of stripes from
 * left to right, which all later steps index. Clicks only record picks, and the next update
 * performs the swap, lays the stripes out again, tests for the solution and reports the progress
 * to the host. Hovering is worked out from the pointer's position on each update while the game is
 * being played.
 */
#include "game/minigames/ShredderGame.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/ShredderOrder.h"
#include "game/minigames/ShredderPP.h"
#include "game/minigames/ShredderStripe.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/ShredderStripeOrder.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"
#include "platform/system/System.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(ShredderGame, KavellEngine::Container, u"ShredderGame", &RegisterShredderGameScript)

namespace {

constexpr float kGap = 1.0f;

} // namespace

void ShredderGame::SetSavedState(const std::vector<int32_t>& order, int32_t state)
{
    // An incomplete order is stored as empty, which SetUp takes as the sign to make a fresh one.
    m_SavedOrder = IsCompleteStripeOrder(order) ? order : std::vector<int32_t>();
    m_State = state;
}

ShredderStripe* ShredderGame::GetStripe(int32_t displayIndex) const
{
    if (displayIndex < 0 || displayIndex >= static_cast<int32_t>(m_Stripes.size())) {
        return nullptr;
    }
    return InstanceAs<ShredderStripe>(m_Stripes[static_cast<size_t>(displayIndex)]);
}

ShredderStripe* ShredderGame::GetHovered() const
{
    return InstanceAs<ShredderStripe>(m_Hovered);
}

std::vector<int32_t> ShredderGame::GetOrder() const
{
    // Lists the home index of the stripe at each place, so a solved order reads 0, 1, 2 and so on;
    // a missing stripe gives -1.
    std::vector<int32_t> order;
    for (int32_t i = 0; i < static_cast<int32_t>(m_Stripes.size()); ++i) {
        const ShredderStripe* stripe = GetStripe(i);
        order.push_back(stripe ? stripe->GetHome() : -1);
    }
    return order;
}

int32_t ShredderGame::DisplayIndexOf(const ShredderStripe* stripe) const
{
    for (int32_t i = 0; i < static_cast<int32_t>(m_Stripes.size()); ++i) {
        if (stripe && GetStripe(i) == stripe) {
            return i;
        }
    }
    return -1;
}

void ShredderGame::SetStripeState(ShredderStripe& stripe, int32_t state)
{
    // The state and the look change together here. Stripes at rest lie below the cover, while
    // hovered and picked ones are raised to just below the clear mask. A stripe in place looks
    // like a normal one and differs only in how it reacts.
    stripe.StoreStripeState(state);
    switch (state) {
    case ShredderStripe::kNormal:
    case ShredderStripe::kInPlace:
        stripe.SetFrame(0);
        stripe.MoveBelow(m_Cover);
        break;
    case ShredderStripe::kHovered:
        stripe.SetFrame(1);
        stripe.MoveBelow(m_MaskClear);
        break;
    case ShredderStripe::kPicked:
        stripe.SetFrame(2);
        stripe.MoveBelow(m_MaskClear);
        break;
    default:
        break;
    }
}

bool ShredderGame::IsInPlace(int32_t displayIndex) const
{
    const ShredderStripe* stripe = GetStripe(displayIndex);
    return stripe && stripe->GetHome() == displayIndex;
}

// Places the stripes after from, up to to, side by side; the one at from is the anchor and does
// not move. With the left stripe at 100 and 20 wide, the next one stands at 121. Widths are
// measured for all stripes, since Hover needs them too.
void ShredderGame::LayOut(int32_t from, int32_t to)
{
    m_Widths.assign(m_Stripes.size(), 0.0f);
    for (int32_t i = 0; i < static_cast<int32_t>(m_Stripes.size()); ++i) {
        ShredderStripe* stripe = GetStripe(i);
        if (!stripe || stripe->GetChildren().empty()) {
            continue;
        }
        const uint32_t frame = stripe->GetFrame();
        // Measured on frame 0 so that a hover or pick picture cannot change the spacing; the frame
        // shown before is put back afterwards.
        stripe->SetFrame(0);
        m_Widths[static_cast<size_t>(i)] = stripe->GetChildren().front()->GetWidth();
        stripe->SetFrame(frame);
    }
    for (int32_t k = std::max(from, 0) + 1; k <= to && k < static_cast<int32_t>(m_Stripes.size()); ++k) {
        ShredderStripe* left = GetStripe(k - 1);
        ShredderStripe* stripe = GetStripe(k);
        if (left && stripe) {
            stripe->SetPosition(left->GetX() + m_Widths[static_cast<size_t>(k - 1)] + kGap, left->GetY());
        }
    }
}

void ShredderGame::OnReady(const WeakHandle& handle)
{
    Container::OnReady(handle);
    if (handle == GetHandle()) {
        SetUp();
    }
}

void ShredderGame::SetUp()
{
    KavellEngine::CrtSeed(Platform::System().TickCount());
    // The solved frame needs no stripes, so the list stays empty and updates do nothing.
    if (m_State == kSolved) {
        SetFrame(kSolvedFrame);
        return;
    }
    m_Cover = FindChildByPath(String(u"cover"));
    m_MaskClear = FindChildByPath(String(u"mask_clear"));
    const bool fresh = m_SavedOrder.empty();
    if (fresh) {
        m_State = kPlaying;
    }
    const std::vector<int32_t> order = fresh ? MakeFreshStripeOrder() : m_SavedOrder;
    // The stripes keep the places the art gives them; the order says which stands where.
    std::vector<WeakHandle> homes;
    for (int32_t i = 0; i < kShredderStripeCount; ++i) {
        homes.push_back(FindChildByPath(KavellEngine::Format(u"stripe_%d", i)));
    }
    m_Stripes.clear();
    for (int32_t i = 0; i < kShredderStripeCount; ++i) {
        // The order maps places to stripes: if it begins 2, 0, then stripe_2 stands first and
        // stripe_0 second.
        m_Stripes.push_back(homes[static_cast<size_t>(order[static_cast<size_t>(i)])]);
        if (ShredderStripe* stripe = GetStripe(i)) {
            stripe->SetOwner(this);
            stripe->StoreStripeState(ShredderStripe::kNormal);
        }
    }
    LayOut(0, kShredderStripeCount - 1);
    // Stripes of a restored game that already stand at home are locked again, as they were when
    // the swap put them there.
    if (!fresh) {
        for (int32_t i = 0; i < kShredderStripeCount; ++i) {
            if (ShredderStripe* stripe = GetStripe(i); stripe && IsInPlace(i)) {
                SetStripeState(*stripe, ShredderStripe::kInPlace);
            }
        }
    }
}

void ShredderGame::OnUpdate(const WeakHandle& handle)
{
    if (handle != GetHandle()) {
        return;
    }
    // The swap comes before hovering, so the pointer is tested against the new layout, and a swap
    // that solves the puzzle ends hovering in the same update.
    if (m_SwapPending) {
        SwapPicks();
    }
    if (m_State == kPlaying) {
        Hover();
    }
}

void ShredderGame::Hover()
{
    float x = 0.0f;
    float y = 0.0f;
    GetMouseLocalPosition(x, y);
    ShredderStripe* hovered = nullptr;
    if (y >= kHoverTop && y <= kHoverBottom) {
        for (int32_t i = 0; i < static_cast<int32_t>(m_Stripes.size()); ++i) {
            ShredderStripe* stripe = GetStripe(i);
            // Both edges count, but the gap between stripes belongs to neither: with stripes from
            // 100 to 120 and from 121 on, a pointer at 120.5 hovers nothing.
            if (stripe && stripe->GetX() <= x && x <= stripe->GetX() + m_Widths[static_cast<size_t>(i)] &&
                stripe->GetStripeState() != ShredderStripe::kPicked) {
                hovered = stripe;
                break;
            }
        }
    }
    // Checked after the search, so a stripe in place still takes the pointer but is never
    // highlighted.
    if (hovered && hovered->GetStripeState() == ShredderStripe::kInPlace) {
        hovered = nullptr;
    }
    m_Hovered = hovered ? hovered->GetHandle() : WeakHandle();
    if (hovered) {
        SetStripeState(*hovered, ShredderStripe::kHovered);
    }
    // Whichever stripe was highlighted before returns to normal, which leaves at most one hovered.
    for (int32_t i = 0; i < static_cast<int32_t>(m_Stripes.size()); ++i) {
        ShredderStripe* stripe = GetStripe(i);
        if (stripe && stripe != hovered && stripe->GetStripeState() == ShredderStripe::kHovered) {
            SetStripeState(*stripe, ShredderStripe::kNormal);
        }
    }
}

void ShredderGame::OnStripeLeft(ShredderStripe& stripe)
{
    // A picked stripe is no longer the hovered one, so the pointer leaving it does not undo the
    // pick.
    if (GetHovered() == &stripe) {
        m_Hovered = WeakHandle();
        SetStripeState(stripe, ShredderStripe::kNormal);
    }
}

// The first click picks a stripe, a click on the same one puts it back, and a click on another
// completes the pair. Stripes in place are locked and cannot be picked.
void ShredderGame::OnStripeClicked(ShredderStripe& stripe)
{
    if (stripe.GetStripeState() == ShredderStripe::kInPlace) {
        return;
    }
    if (GetHovered() == &stripe) {
        m_Hovered = WeakHandle();
    }
    ShredderStripe* first = InstanceAs<ShredderStripe>(m_FirstPick);
    if (!first) {
        PlayGameSound(u"player_clicks_on_paper_strip");
        m_FirstPick = stripe.GetHandle();
        SetStripeState(stripe, ShredderStripe::kPicked);
    } else if (first == &stripe) {
        PlayGameSound(u"player_clicks_on_paper_strip");
        SetStripeState(stripe, ShredderStripe::kNormal);
        m_FirstPick = WeakHandle();
    } else {
        m_SecondPick = stripe.GetHandle();
        SetStripeState(stripe, ShredderStripe::kPicked);
        PlayGameSound(u"strip_sets_on_place");
        // Only noted here; the stripes change places on the next update.
        m_SwapPending = true;
    }
}

void ShredderGame::SwapPicks()
{
    m_SwapPending = false;
    const int32_t first = DisplayIndexOf(InstanceAs<ShredderStripe>(m_FirstPick));
    const int32_t second = DisplayIndexOf(InstanceAs<ShredderStripe>(m_SecondPick));
    // The picks are dropped even when the swap is refused, so the next click starts a new pair.
    m_FirstPick = WeakHandle();
    m_SecondPick = WeakHandle();
    if (m_State == kSolved || first < 0 || second < 0 || first == second) {
        return;
    }
    const int32_t lo = std::min(first, second);
    const int32_t hi = std::max(first, second);
    ShredderStripe* left = GetStripe(lo);
    ShredderStripe* right = GetStripe(hi);
    // The right stripe takes the left one's position because LayOut keeps the stripe at lo as its
    // anchor and places the others from there.
    right->SetPosition(left->GetX(), left->GetY());
    std::swap(m_Stripes[static_cast<size_t>(lo)], m_Stripes[static_cast<size_t>(hi)]);
    for (int32_t index : {lo, hi}) {
        ShredderStripe* stripe = GetStripe(index);
        SetStripeState(*stripe, IsInPlace(index) ? ShredderStripe::kInPlace : ShredderStripe::kNormal);
    }
    // The stripes between the two may shift when the widths differ, but those beyond hi stay: the
    // same widths fill the same span. With lo 2 and hi 5, places 3, 4 and 5 are set again.
    LayOut(lo, hi);
    const bool allInPlace = std::all_of(m_Stripes.begin(), m_Stripes.end(), [](const WeakHandle& handle) {
        const ShredderStripe* stripe = InstanceAs<ShredderStripe>(handle);
        return stripe && stripe->GetStripeState() == ShredderStripe::kInPlace;
    });
    // Taken before the solved page replaces the stripes.
    const std::vector<int32_t> order = GetOrder();
    if (allInPlace) {
        OnSolved();
    }
    // Reported after the test, so the host receives the solved state together with the final
    // order.
    if (ShredderPP* host = GameHost<ShredderPP>(*this)) {
        host->SetGameProgress(order, m_State);
    }
}

void ShredderGame::OnSolved()
{
    m_State = kSolved;
    SetFrame(kSolvedFrame);
    ChangeGameMessage(*this, String(u"It seemed impossible, but the paper was pieced back together,"),
                      String(u"revealing the image of the computer's password."), String(u"shredder_popup"));
    // The zone that opens the shredder has nothing more to show.
    Puzzle* puzzle = GamePuzzle(*this);
    // If the puzzle or the zone is not found, the game still counts as solved.
    if (PopupActiveZone* zone = puzzle ? puzzle->FindActiveZone(String(u"click_to_show_shredder_popup"), true) : nullptr) {
        zone->SetGlowable(false);
    }
}

} // namespace Petalwick
