// Coupons: a found coupon pays at once and three coupon sprites fly from it to the money
// counter, which shows the new amount when they arrive.
#include "game/scenes/Board.h"

#include <cmath>

#include "engine/core/Random.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::Point2;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

// The money counter on the side panel, in board coordinates.
constexpr Point2 kMoneyCounter{100.0f, 84.0f};
// Units the coupons cross in a second.
constexpr float kCouponUnitsPerSecond = 640.0f;
constexpr float kSpriteSpeed = 1.2f;
constexpr float kSparkleOffset = 20.0f;
constexpr uint32_t kMaxSparkleGap = 10;
// Where the second and third coupon fly beside the first.
constexpr Point2 kSpriteOffsets[] = {{0.0f, 0.0f}, {20.0f, 0.0f}, {5.0f, 20.0f}};

// What a coupon pays, told by the first letter of its movie's name.
int32_t CouponReward(const String& instanceName)
{
    const std::u16string_view name = instanceName.View();
    if (KavellEngine::StartsWith(name, u"A_")) {
        return 50;
    }
    if (KavellEngine::StartsWith(name, u"B_")) {
        return 100;
    }
    if (KavellEngine::StartsWith(name, u"C_")) {
        return 250;
    }
    return 0;
}

} // namespace

void Board::OnCouponFound(Item& item, const String& instanceName)
{
    if (FindListEntry* entry = m_Scene ? FindEntryById(m_Scene->m_CouponsList, instanceName) : nullptr) {
        entry->MarkOneFound(nullptr, 0.0f);
    }
    ResetIdleTimer();
    m_GlintTimer = kGlintSeconds;
    AddCredits(CouponReward(instanceName), false, false);
    if (auto* movie = item.GetInstance().GetAs<Instance_Base>()) {
        const Point2 at = PositionOnBoard(*movie);
        StartCouponFlight(at.x, at.y);
    }
}

void Board::StartCouponFlight(float x, float y)
{
    const Point2 from{x, y};
    const float duration = std::hypot(kMoneyCounter.x - x, kMoneyCounter.y - y) / kCouponUnitsPerSecond;
    m_CouponPath.emplace().StartLine(from, kMoneyCounter, duration);
    for (size_t index = 0; index < m_CouponSprites.size() && index < std::size(kSpriteOffsets); ++index) {
        if (auto* sprite = m_CouponSprites[index].GetAs<Instance_Movie>()) {
            sprite->SetPosition(x + kSpriteOffsets[index].x, y + kSpriteOffsets[index].y);
            sprite->SetFrameMultiplier(kSpriteSpeed);
            sprite->SetPlaying(true);
            sprite->SetVisible(true);
            sprite->MoveToFront();
        }
    }
    m_CouponFrames = 0;
}

void Board::UpdateCouponFlight()
{
    if (!m_CouponPath || GetState() == kPaused) {
        return;
    }
    const uint32_t gap = KavellEngine::RandomInt(kMaxSparkleGap) + 1;
    ++m_CouponFrames;
    Point2 at;
    const bool running = m_CouponPath->Advance(at);
    if (static_cast<uint32_t>(m_CouponFrames) % gap == 0) {
        SpawnShownEffect(*this, u"kvr3_hint", at.x + kSparkleOffset, at.y + kSparkleOffset);
    }
    for (size_t index = 0; index < m_CouponSprites.size() && index < std::size(kSpriteOffsets); ++index) {
        if (auto* sprite = m_CouponSprites[index].GetAs<Instance_Base>()) {
            sprite->SetPosition(at.x + kSpriteOffsets[index].x, at.y + kSpriteOffsets[index].y);
        }
    }
    if (running) {
        return;
    }
    for (const WeakHandle& handle : m_CouponSprites) {
        if (auto* sprite = handle.GetAs<Instance_Base>()) {
            sprite->SetVisible(false);
        }
    }
    m_CouponPath.reset();
    SpawnShownEffect(*this, u"kvr3_get_money_1", kMoneyCounter.x, kMoneyCounter.y);
    PlaySound(u"ui_15_free_play_coupoun_found");
    ShowBalloonOnce(String(u"Game_AboutPointsBalloon"), 150, 80, 40);
    if (GamePanel* panel = GetPanel()) {
        panel->UpdateMoney();
    }
}

} // namespace Petalwick
