// The hint: two dice fly from the side panel to an item the list wants and hearts rise over it;
// lucky dice found in scenes earn new charges. A charge is spent when the flight starts.
#include "game/scenes/Board.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/Popup.h"
#include "game/scenes/PopupActiveZone.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LevelInfo.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::Point2;
using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

// Where the dice leave the side panel, in board coordinates.
constexpr Point2 kHintStart{90.0f, 156.0f};
// The dice land this far either side of the target's centre.
constexpr float kHintSpread = 10.0f;
constexpr float kSpriteSpeed = 1.2f;
// The dice cross 1280 units in 2 s.
const float kHintFlightUnits = std::sqrt(1638400.0f);
// Together with the 1280 units this sets the speed at 640 units a second: a target 320 units away
// is reached in half a second.
constexpr float kHintFlightSeconds = 2.0f;
// The hearts rise a little above and left of where the target stands.
constexpr float kHeartsOffsetX = -10.0f;
constexpr float kHeartsOffsetY = -40.0f;
constexpr int32_t kDiceForCharge = 5;
// Dice stop adding charges at this count. It doesn't limit the board.playhint command, which sets
// its own number.
constexpr int32_t kMaxHints = 5;
constexpr int32_t kMaxSparkleGap = 10;

float Distance(Point2 a, Point2 b)
{
    return std::hypot(b.x - a.x, b.y - a.y);
}

// The sprite behind a weak handle may be gone; it is then skipped, and the flight runs on without
// it.
void PlaceSprite(const WeakHandle& handle, Point2 at)
{
    if (auto* sprite = handle.GetAs<Instance_Base>()) {
        sprite->SetPosition(at.x, at.y);
    }
}

} // namespace

// The pending state is tested as well as the current one, so a second request made before the
// change of state takes effect can't spend another charge.
bool Board::CanStartHint() const
{
    const LevelInfo* level = GetLevel();
    return m_Scene && level && level->m_Hints != 0 && GetState() != kHintFlight && GetPendingState() != kHintFlight;
}

// Lowers both counters together and stops each at zero. EnterHintFlight raises both again when the
// flight finds no target.
void Board::SpendHintCharge()
{
    if (LevelInfo* level = GetLevel()) {
        level->m_Hints = std::max(0, level->m_Hints - 1);
        level->m_HintsBeforeDiceAward = std::max(0, level->m_HintsBeforeDiceAward - 1);
    }
}

// Picks an unfound entry, then a visible item that fits it, and only then spends the charge. When
// the scene's own search is off or its list is finished, the puzzle is asked instead.
void Board::PlayHint()
{
    if (!CanStartHint()) {
        return;
    }
    Puzzle* puzzle = Puzzle::Of(*m_Scene);
    // No charge is spent here. The puzzle comes back through StartPuzzleHint with a zone, and the
    // charge is taken there.
    const auto hintInPuzzle = [puzzle] {
        if (puzzle && puzzle->IsSnfEnabled()) {
            puzzle->PlayHint();
        }
    };
    if (m_Scene->m_IsSNFDisabled) {
        hintInPuzzle();
        return;
    }
    std::vector<const FindListEntry*> unfound;
    for (const std::unique_ptr<FindListEntry>& entry : m_Scene->m_FindList) {
        if (entry && !entry->m_Found) {
            unfound.push_back(entry.get());
        }
    }
    if (unfound.empty()) {
        hintInPuzzle();
        return;
    }
    // An ordered list hints at its first unfound entry, the others at a random one. The list isn't
    // empty at this point, so size() - 1 can't wrap around.
    const FindListEntry* wanted = m_Scene->m_OrderMode == 1
                                      ? unfound.front()
                                      : unfound[KavellEngine::RandomInt(static_cast<uint32_t>(unfound.size() - 1))];
    std::vector<Item*> candidates;
    for (const std::unique_ptr<Item>& item : m_Items) {
        const auto* movie = item->GetInstance().GetAs<Instance_Base>();
        // The item must be on screen and active. A group entry matches the item's group and a
        // single entry its name, so any member of a wanted group will do.
        if (movie && movie->GetVisible() && item->IsActive() &&
            (wanted->m_IsGroup ? item->GetGroup() : item->GetName()) == wanted->m_Name) {
            candidates.push_back(item.get());
        }
    }
    // With nothing to point at, the hint ends silently before the charge is spent.
    if (candidates.empty()) {
        return;
    }
    SpendHintCharge();
    // Must be set before the change of state, because EnterHintFlight works out the path from it.
    m_HintTarget = candidates[KavellEngine::RandomInt(static_cast<uint32_t>(candidates.size() - 1))];
    PlaySound(u"start_hint");
    ChangeState(kHintFlight);
}

void Board::StartPuzzleHint(PopupActiveZone& zone)
{
    // The puzzle chose the zone and sounds the hint itself; the board spends the charge and flies.
    if (!CanStartHint()) {
        return;
    }
    SpendHintCharge();
    // An item target is looked at before a zone, so one left here would send the dice to the wrong
    // place.
    m_HintTarget = nullptr;
    m_PuzzleHintZone = &zone;
    ChangeState(kHintFlight);
}

// Goes from the parent's coordinates to global ones, then into the board's own; both calls change
// x and y in place. An instance without a parent is taken to be in global coordinates already.
Point2 Board::PositionOnBoard(Instance_Base& instance)
{
    float x = instance.GetX();
    float y = instance.GetY();
    if (Instance_Base* parent = instance.GetParent()) {
        parent->LocalToGlobal(x, y);
    }
    GlobalToLocal(x, y);
    return {x, y};
}

// Null for an index out of range or a sprite that isn't flying. The pointer leads into the board's
// own storage and is good only until LeaveHintFlight resets the path.
const BezierPath* Board::GetHintPath(size_t sprite) const
{
    return sprite < m_HintPaths.size() && m_HintPaths[sprite] ? &*m_HintPaths[sprite] : nullptr;
}

// Gives the two landing points, one for each die, or false when there is nothing visible to fly
// to. An item inside a popup is tried first, then an item in the scene, then the puzzle's zone.
bool Board::FindHintTargets(Point2& first, Point2& second)
{
    const Puzzle* puzzle = Puzzle::Of(*m_Scene);
    Instance_Base* target = nullptr;
    if (m_HintTarget && m_HintTarget->IsInPopup()) {
        // A find inside a popup: the zone that shows it, or while its popup is shut the zone that
        // opens the popup.
        PopupActiveZone* zone = puzzle ? puzzle->FindZoneForItem(m_HintTarget->GetZoneId()) : nullptr;
        const Popup* popup = zone ? zone->GetPopup() : nullptr;
        if (popup && !popup->GetVisible()) {
            // A popup can only have come from a zone the puzzle found, so the puzzle isn't null
            // here.
            zone = puzzle->FindZoneOpening(*popup);
        }
        // Remembered so that HintEndPoint raises the hearts over the same zone the dice flew to.
        m_HintZone = zone;
        target = zone ? zone->GetPicture().GetAs<Instance_Base>() : nullptr;
    } else if (m_HintTarget) {
        target = m_HintTarget->GetInstance().GetAs<Instance_Base>();
    } else if (auto* view = m_PuzzleHintZone ? m_PuzzleHintZone->GetPicture().GetAs<Instance_Base>() : nullptr) {
        float left = 0.0f;
        float top = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        // The bounds are averaged to get the centre: edges at 100 and 140 give 120, so the dice
        // land at 130 and 110 if the board's coordinates match the global ones.
        view->GetBounds(left, top, right, bottom);
        float x = (left + right) / 2.0f;
        float y = (top + bottom) / 2.0f;
        GlobalToLocal(x, y);
        first = {x + kHintSpread, y};
        second = {first.x - 2.0f * kHintSpread, first.y};
        return true;
    }
    if (!target) {
        return false;
    }
    const Point2 at = PositionOnBoard(*target);
    // The position is taken as the top left corner, so half the size leads to the centre: x 200
    // with width 60 gives 230, and the dice land at 240 and 220.
    const float middleX = at.x + target->GetWidth() / 2.0f;
    const float middleY = at.y + target->GetHeight() / 2.0f;
    first = {middleX + kHintSpread, middleY};
    second = {middleX - kHintSpread, middleY};
    return true;
}

void Board::EnterHintFlight()
{
    Point2 first;
    Point2 second;
    LevelInfo* level = GetLevel();
    // StepHintFlight indexes a sprite for each path without checking, so too few sprites must stop
    // the flight here.
    if (m_HintSprites.size() < m_HintPaths.size() || !FindHintTargets(first, second)) {
        // Nothing to fly to: the charge comes back and the scene goes on.
        if (level) {
            ++level->m_Hints;
            ++level->m_HintsBeforeDiceAward;
        }
        ChangeState(kPlaying);
        return;
    }
    // Both dice use the first one's time, so they arrive together though their distances differ a
    // little. A distance of 640 gives 640 / 1280 * 2 = 1 second.
    const float duration = Distance(kHintStart, first) / kHintFlightUnits * kHintFlightSeconds;
    m_HintPaths[0].emplace().StartLine(kHintStart, first, duration);
    m_HintPaths[1].emplace().StartLine(kHintStart, second, duration);
    for (const WeakHandle& handle : m_HintSprites) {
        if (auto* sprite = handle.GetAs<Instance_Movie>()) {
            sprite->SetPosition(kHintStart.x, kHintStart.y);
            sprite->SetFrameMultiplier(kSpriteSpeed);
            sprite->SetPlaying(true);
            sprite->SetVisible(true);
            sprite->MoveToFront();
        }
    }
    SpawnShownEffect(*this, u"kvr3_hint_ui", kHintStart.x, kHintStart.y);
    if (GamePanel* panel = GetPanel(); panel && level) {
        panel->SetHintCount(level->m_Hints);
        if (level->m_Hints <= 0) {
            panel->EnableHintButton(false);
        }
    }
    m_HintFrames = 0;
}

void Board::StepHintFlight()
{
    // Without both paths there is nothing to advance, so the board goes back to play.
    if (!m_HintPaths[0] || !m_HintPaths[1]) {
        ChangeState(kPlaying);
        return;
    }
    // The sparkles behind the dice come at a changing pace.
    const int32_t gap = 1 + static_cast<int32_t>(KavellEngine::RandomInt(kMaxSparkleGap));
    ++m_HintFrames;
    Point2 first;
    Point2 second;
    const bool firstRuns = m_HintPaths[0]->Advance(first);
    PlaceSprite(m_HintSprites[0], first);
    if (m_HintFrames % gap == 0) {
        SpawnShownEffect(*this, u"kvr3_hint", first.x, first.y);
    }
    const bool secondRuns = m_HintPaths[1]->Advance(second);
    PlaceSprite(m_HintSprites[1], second);
    // Half a gap is added so the dice seldom sparkle together: with a gap of 6, the first sparkles
    // on frame 6 and the second on frame 9.
    if ((gap / 2 + m_HintFrames) % gap == 0) {
        SpawnShownEffect(*this, u"kvr3_hint", second.x, second.y);
    }
    if (firstRuns || secondRuns) {
        return;
    }
    for (const WeakHandle& handle : m_HintSprites) {
        if (auto* sprite = handle.GetAs<Instance_Base>()) {
            sprite->SetVisible(false);
        }
    }
    // Found before the state changes, because LeaveHintFlight clears the targets it depends on.
    const Point2 end = HintEndPoint(first);
    const WeakHandle hearts =
        SpawnShownEffect(*this, u"kvr3_hearts_hint", end.x + kHeartsOffsetX, end.y + kHeartsOffsetY);
    if (auto* effect = hearts.GetAs<KavellEngine::Instance_Effect>()) {
        // When the hearts end, OnEffectDeath gets the call and may show the balloon about lucky
        // dice.
        effect->SetDeathHandler(this);
    }
    ChangeState(kPlaying);
}

// Prefers the item itself, then the zone. If neither can be reached any more, the hearts rise
// where the first die stopped.
Point2 Board::HintEndPoint(Point2 lastPoint)
{
    if (m_HintTarget && !m_HintTarget->IsInPopup()) {
        if (auto* movie = m_HintTarget->GetInstance().GetAs<Instance_Base>()) {
            return PositionOnBoard(*movie);
        }
    }
    const PopupActiveZone* zone = m_HintZone ? m_HintZone : m_PuzzleHintZone;
    if (auto* view = zone ? zone->GetPicture().GetAs<Instance_Base>() : nullptr) {
        return PositionOnBoard(*view);
    }
    return lastPoint;
}

void Board::LeaveHintFlight()
{
    PlaySound(u"finish_hint");
    m_HintTarget = nullptr;
    // HintEndPoint prefers this zone to the puzzle's, so a leftover here would put the next puzzle
    // hint's hearts in the wrong place.
    m_HintZone = nullptr;
    m_PuzzleHintZone = nullptr;
    for (std::optional<BezierPath>& path : m_HintPaths) {
        path.reset();
    }
    // A flight cut short by a pause leaves no dice hanging over the scene.
    for (const WeakHandle& handle : m_HintSprites) {
        if (auto* sprite = handle.GetAs<Instance_Base>()) {
            sprite->SetVisible(false);
        }
    }
}

void Board::OnEffectDeath(KavellEngine::Instance_Effect& effect)
{
    // Other effects may report here too, so the name is checked by its beginning. The balloon is
    // offered only while the scene still has dice to find.
    if (KavellEngine::StartsWith(effect.GetName().View(), u"kvr3_hearts_hint") && m_Scene && m_Scene->HasDiceLeft()) {
        ShowBalloonOnce(String(u"Game_AboutLuckyDicesBalloon"), -1, -1, 20);
    }
}

void Board::OnLuckyDiceFound(const String& instanceName)
{
    ProfileInfo* info = GetProfile();
    if (!info) {
        return;
    }
    const int32_t found = ++info->m_BluebirdsFound;
    if (FindListEntry* entry = m_Scene ? FindEntryById(m_Scene->m_BluebirdList, instanceName) : nullptr) {
        entry->MarkOneFound(nullptr, 0.0f);
    }
    GamePanel* panel = GetPanel();
    // The count is kept in the profile, not the scene: finds 5, 10 and 15 earn a charge, and the
    // ones between only play their sound and offer the balloon.
    if (found % kDiceForCharge != 0) {
        PlaySound(u"ui_04_bluebird_found");
        ShowBalloonOnce(String(u"Game_AboutLuckyDicesBalloon"), 160, 134, 20);
    } else {
        PlaySound(u"ui_34_new_charge_added_to_hint_counter");
        if (LevelInfo* level = GetLevel()) {
            // Takes the number of charges before the award: with 2 it becomes 2 while the hints
            // rise to 3. At 5 charges the hints stay at 5, though the sound and the balloon still
            // come.
            level->m_HintsBeforeDiceAward = std::max(0, level->m_Hints);
            if (level->m_Hints < kMaxHints) {
                ++level->m_Hints;
            }
            if (panel) {
                panel->SetHintCount(level->m_Hints);
            }
        }
        SpawnShownEffect(*this, u"kvr3_hint_ui", kHintStart.x, kHintStart.y);
        ShowBalloonOnce(String(u"Game_HintEarnedBalloon"), 160, 134, 40);
    }
    ResetIdleTimer();
    m_GlintTimer = kGlintSeconds;
    if (panel) {
        panel->UpdateDiceCounter();
    }
}

} // namespace Petalwick
