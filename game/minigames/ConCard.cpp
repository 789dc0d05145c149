/*
 * Runs one card of the table from dealing to removal. Placing builds its movies, a glide then
 * keeps it following its motion, and each tick updates the current state. A press turns the card
 * up; the board remembers the first card opened, and the deal's busy flag closes the table once a
 * second is chosen. When both have turned up, the second card makes the comparison and sends the
 * cards either back down or out through the matched and removed states. The state is also written
 * to the deal's slot, so a card placed again continues where it stood.
 */
#include "game/minigames/ConCard.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/scene/Definition_Movie.h"
#include "engine/scene/Instance_Movie.h"
#include "game/minigames/ConBoard.h"
#include "game/minigames/DealRecord.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

// Timers advance by this fixed amount per tick, not by measured time, so the durations hold at
// sixty ticks a second: a flip of 0.35 seconds takes about 21 ticks.
constexpr float kStepSeconds = 1.0f / 60.0f;

// The point at u of the quartic curve through the five keyframes.
float Quartic(const std::array<float, 5>& points, float u)
{
    // The curve meets the first and last points exactly; the three between only pull on it. At u =
    // 0.5 the weights are 1, 4, 6, 4 and 1 sixteenths, so the flip's widths 1, 0, -0.3, 0, 1 give
    // 0.2 / 16 = 0.0125, a card seen almost edge-on, while its height swells to about 1.09.
    const float v = 1.0f - u;
    return v * v * v * v * points[0] + 4.0f * v * v * v * u * points[1] + 6.0f * v * v * u * u * points[2] +
           4.0f * v * u * u * u * points[3] + u * u * u * u * points[4];
}

// The handles are weak, so a movie that has already gone is passed over.
void SetVisibleIfAlive(const WeakHandle& handle, bool visible)
{
    if (auto* instance = handle.GetAs<KavellEngine::Instance_Base>()) {
        instance->SetVisible(visible);
    }
}

} // namespace

ConCard::ConCard(ConBoard& board, size_t slotIndex) : m_Board(board), m_SlotIndex(slotIndex) {}

ConCard::~ConCard()
{
    // The card's movies go with it, so none is left calling a card that is gone.
    if (auto* motion = GetMovie()) {
        motion->RemoveFromParent(true);
    }
}

// Needs a deal on the board and an index within its slots; neither is checked here.
CardSlot& ConCard::GetSlot() const
{
    return m_Board.GetDeal()->slots[m_SlotIndex];
}

int32_t ConCard::GetKind() const
{
    return GetSlot().kind;
}

uint32_t ConCard::GetFace() const
{
    return GetSlot().frame;
}

KavellEngine::Instance_Movie* ConCard::GetMovie() const
{
    return InstanceAs<KavellEngine::Instance_Movie>(m_Motion);
}

KavellEngine::Instance_Movie* ConCard::GetFront() const
{
    return InstanceAs<KavellEngine::Instance_Movie>(m_Front);
}

KavellEngine::Instance_Movie* ConCard::GetBack() const
{
    return InstanceAs<KavellEngine::Instance_Movie>(m_Back);
}

void ConCard::Place(uint32_t motion, float originX, float originY, float slotX, float slotY, uint32_t index,
                    uint32_t count)
{
    // The slot's position is written first because PlaceOnFrame reads it back further down.
    CardSlot& slot = GetSlot();
    slot.x = slotX;
    slot.y = slotY;
    m_OriginX = originX;
    m_OriginY = originY;
    const int32_t number = m_Board.NextCardNumber();
    m_Motion = m_Board.CreateChild(KavellEngine::Format(u"ConCardMotion%d", motion),
                                   KavellEngine::Format(u"card_%d", number), nullptr);
    KavellEngine::Instance_Movie* movie = GetMovie();
    if (!movie) {
        return;
    }
    // The face must be found before PlaceOnFrame is called: its timeline index picks the track of
    // poses the card travels along.
    m_Front = movie->FindDescendant(String(u"card"));
    if (auto* front = GetFront()) {
        // The motion's poses of the face are the card's route: the whole card travels them, so the
        // face itself keeps its place and its scale within the card.
        front->SetTimelineLock(KavellEngine::Instance_Base::kLockPosition | KavellEngine::Instance_Base::kLockScale);
        front->SetPosition(0.0f, 0.0f);
        front->SetFrame(slot.frame);
        front->SetEventHandler(this);
    }
    const uint64_t frames = movie->GetNumFrames();
    // Spreads the group evenly over the motion: with 120 frames and 4 cards they start on frames
    // 0, 30, 60 and 90. An empty group starts on frame 0 instead of dividing by zero.
    const auto start = static_cast<uint32_t>(count > 0 ? frames * index / count : 0);
    movie->SetFrame(start);
    // Recorded as already seen, so Move does not take the starting frame for a new one.
    m_MotionFrame = static_cast<int32_t>(start);
    const KavellEngine::Point2 place = PlaceOnFrame(start);
    movie->SetPosition(place.x, place.y);
    m_Back = movie->CreateChild(String(u"Tinkerer_ConCardBack"), KavellEngine::Format(u"cardback%d", number), nullptr);
    m_Highlight = movie->CreateChild(String(u"Tinkerer_ConCardBack_Hi"), KavellEngine::Format(u"cardbackhigh%d", number),
                                     nullptr);
    if (auto* back = GetBack()) {
        back->SetEventHandler(this);
    }
    SetVisibleIfAlive(m_Highlight, false);
    // Both sides stay hidden until a later state decides which one shows.
    ShowFaces(false, false);
}

KavellEngine::Point2 ConCard::PlaceOnFrame(uint32_t frame) const
{
    const CardSlot& slot = GetSlot();
    KavellEngine::Point2 place{m_OriginX + slot.x, m_OriginY + slot.y};
    const KavellEngine::Instance_Movie* movie = GetMovie();
    const KavellEngine::Instance_Movie* front = GetFront();
    const KavellEngine::Definition_Movie* motion = movie ? movie->FindDefinition() : nullptr;
    // Without a motion, a face or a track for it, the card simply stands at its group's origin
    // plus its slot.
    if (motion && front && front->GetTimelineIndex() >= 0) {
        if (const KavellEngine::FrameRecord* pose =
                motion->FindFrameRecord(static_cast<size_t>(front->GetTimelineIndex()), frame)) {
            place.x += pose->x;
            place.y += pose->y;
        }
    }
    return place;
}

void ConCard::OnMotionFrame(uint32_t frame)
{
    KavellEngine::Instance_Movie* movie = GetMovie();
    m_MotionFrame = static_cast<int32_t>(frame);
    const KavellEngine::Definition_Movie* motion = movie ? movie->FindDefinition() : nullptr;
    if (!motion) {
        return;
    }
    const float framesPerSecond = static_cast<float>(motion->GetFps()) * movie->GetFrameMultiplier();
    // The glide lasts as long as one frame at the slowed speed: a motion of 24 frames a second at
    // a quarter speed gives 1 / 6 second. A speed of zero gives a duration of zero, not a division
    // by zero.
    const float duration = framesPerSecond > 0.0f ? 1.0f / framesPerSecond : 0.0f;
    // Starting from the current position, not from the previous frame's place, avoids a jump when
    // a new frame comes before the last glide has finished.
    m_MotionPath.StartLine({movie->GetX(), movie->GetY()}, PlaceOnFrame(frame), duration);
}

void ConCard::Move()
{
    KavellEngine::Instance_Movie* movie = GetMovie();
    if (!movie) {
        return;
    }
    // The motion plays by itself, wrapping from its last frame to its first; the card follows.
    const int32_t frame = movie->GetAppliedFrame();
    // A negative frame number is ignored, and a repeated one leaves the running glide alone.
    if (frame >= 0 && frame != m_MotionFrame) {
        OnMotionFrame(static_cast<uint32_t>(frame));
    }
    if (m_MotionPath.IsRunning()) {
        // The last step lands on the path's end, so the card arrives where the frame shows it.
        KavellEngine::Point2 point;
        m_MotionPath.Advance(point);
        movie->SetPosition(point.x, point.y);
    }
}

void ConCard::ShowFaces(bool front, bool back) const
{
    SetVisibleIfAlive(m_Front, front);
    SetVisibleIfAlive(m_Back, back);
}

void ConCard::SetChildrenInput(bool enabled) const
{
    for (const WeakHandle& child : {m_Front, m_Back, m_Highlight}) {
        if (auto* instance = child.GetAs<KavellEngine::Instance_Base>()) {
            instance->SetInputEnabled(enabled);
        }
    }
}

void ConCard::ApplyScale(float scaleX, float scaleY) const
{
    for (const WeakHandle& child : {m_Front, m_Back, m_Highlight}) {
        if (auto* instance = child.GetAs<KavellEngine::Instance_Base>()) {
            instance->SetScale(scaleX, scaleY);
        }
    }
}

void ConCard::OnEnterState(int32_t state)
{
    // States before kFaceDown are not stored. Entering kPlaced therefore leaves the slot's
    // lastState intact, and it can be read below to restore the card.
    if (m_Board.GetDeal() && state >= kFaceDown) {
        CardSlot& slot = GetSlot();
        slot.state = state;
        slot.lastState = state;
    }
    switch (state) {
    case kPlaced:
        if (KavellEngine::Instance_Movie* movie = GetMovie()) {
            const KavellEngine::Point2 place = PlaceOnFrame(movie->GetFrame());
            movie->SetPosition(place.x, place.y);
            // Drops a glide left from an earlier placing, which would pull the card away from the
            // position just set.
            m_MotionPath = BezierPath();
            m_MotionFrame = static_cast<int32_t>(movie->GetFrame());
            movie->SetFrameMultiplier(kMotionSpeed);
            movie->SetPlaying(true);
        }
        if (KavellEngine::Instance_Movie* front = GetFront()) {
            // The face fills its place on the table, whatever the size of its picture.
            front->SetScale(1.0f, 1.0f);
            const float width = front->GetWidth();
            const float height = front->GetHeight();
            // Measured at scale one, so the quotient is the full scale: a picture 160 wide gets 80
            // / 160 = 0.5. An empty picture keeps scale one.
            m_ScaleX = width > 0.0f ? kSlotSize / width : 1.0f;
            m_ScaleY = height > 0.0f ? kSlotSize / height : 1.0f;
            ApplyScale(m_ScaleX, m_ScaleY);
        }
        // A fresh slot, with a state below kFaceDown, is raised to it, while a removed card goes
        // straight back to kRemoved. This comes after the scales are set, because a restored turn
        // builds its curve from them.
        ChangeState(std::max(GetSlot().lastState, static_cast<int32_t>(kFaceDown)));
        break;
    case kFaceDown:
        ShowFaces(false, true);
        break;
    case kTurningUp:
    case kTurningDown:
        // Both directions use the same curve, starting and ending at the resting scale; they
        // differ in which side shows after the middle.
        m_FlipTimer = 0.0f;
        m_FlipX = {m_ScaleX, 0.0f, -0.3f, 0.0f, m_ScaleX};
        m_FlipY = {m_ScaleY, 1.1f * m_ScaleY, 1.1f * m_ScaleY, 1.1f * m_ScaleY, m_ScaleY};
        break;
    case kFaceUp:
        ShowFaces(true, false);
        m_FaceUpTimer = kFaceUpSeconds;
        break;
    case kMatched:
        SetVisibleIfAlive(m_Front, true);
        SetChildrenInput(false);
        // Counted in ticks, not seconds. Starting from zero, the first update in kMatched already
        // removes the card.
        m_RemovalTimer = 0.0f;
        break;
    case kRemoved:
        ShowFaces(false, false);
        SetVisibleIfAlive(m_Highlight, false);
        SetChildrenInput(false);
        // Placed again when its popup opens anew, the card was taken off the table and counted
        // before: it only hides again.
        if (GetPreviousState() != kPlaced) {
            TakeOffTable();
        }
        break;
    case kJokerHold:
        SetVisibleIfAlive(m_Front, true);
        break;
    default:
        break;
    }
}

// The order matters: the deal's count goes down before RemoveLastCard looks at it, so a single
// card left over is noticed as soon as the one before it leaves.
void ConCard::TakeOffTable()
{
    if (m_Clock) {
        m_Board.AddClockBonus();
    }
    if (const KavellEngine::Instance_Movie* movie = GetMovie()) {
        m_Board.SpawnParticleEffect(String(u"kvr3_pm_done"), String(), movie->GetX(), movie->GetY());
    }
    // Cards that go while the table is waiting for cards or being shuffled are not counted off the
    // deal.
    if (m_Board.GetState() != ConBoard::kWaitingForCards && m_Board.GetState() != ConBoard::kMix) {
        m_Board.GetDeal()->RemoveCard();
    }
    if (m_Board.IsMixPending()) {
        m_Board.CountMixedCard();
    }
    RemoveLastCard();
}

void ConCard::OnExitState(int32_t state)
{
    if (state == kFaceDown) {
        SetVisibleIfAlive(m_Highlight, false);
    } else if (state == kMatched) {
        // After a match the table stays closed until a matched card leaves this state; a failed
        // pair reopens it in TryMatch instead.
        m_Board.GetDeal()->busy = false;
    }
}

void ConCard::OnUpdateState(int32_t state)
{
    switch (state) {
    case kTurningUp:
    case kTurningDown:
        UpdateFlip(state == kTurningUp);
        break;
    case kFaceUp: {
        m_FaceUpTimer -= kStepSeconds;
        ConCard* first = m_Board.GetFirstCard();
        // Just the second card gets past this test, since the first is excluded by comparison with
        // itself. It also waits for a first card that is still turning. A joker's twin does not
        // pass either, because the first card is then in kJokerHold, not kFaceUp.
        if (first && first != this && first->GetState() == kFaceUp && m_Board.GetDeal()->busy && m_FaceUpTimer <= 0.0f) {
            TryMatch(*first);
        }
        break;
    }
    case kMatched:
        m_RemovalTimer -= 1.0f;
        if (m_RemovalTimer <= 0.0f) {
            ChangeState(kRemoved);
        }
        break;
    case kJokerHold:
        // Of the two cards on hold, the one that found the twin has m_Partner and releases all
        // three together. The other waits passively. The twin's own timer keeps it in view for a
        // moment before it goes.
        if (m_Partner && m_Partner->GetState() == kFaceUp && m_Partner->GetFaceUpTimer() <= 0.0f) {
            ConCard* first = m_Board.GetFirstCard();
            m_Partner->ChangeState(kMatched);
            if (first && first != this) {
                first->ChangeState(kMatched);
            }
            ChangeState(kMatched);
            m_Board.SetFirstCard(nullptr);
            m_Partner = nullptr;
        }
        break;
    default:
        break;
    }
}

void ConCard::UpdateFlip(bool turningUp)
{
    m_FlipTimer += kStepSeconds;
    if (m_FlipTimer < kFlipSeconds) {
        const float u = m_FlipTimer / kFlipSeconds;
        ApplyScale(Quartic(m_FlipX, u), Quartic(m_FlipY, u));
        // The new face shows from the middle of the turn.
        if (m_FlipTimer >= kFlipSeconds * 0.5f) {
            ShowFaces(turningUp, !turningUp);
        }
        return;
    }
    // Sets the exact resting scale, as the last step of the curve falls short of its end.
    ApplyScale(m_ScaleX, m_ScaleY);
    ChangeState(turningUp ? kFaceUp : kFaceDown);
}

void ConCard::TryMatch(ConCard& first)
{
    DealRecord& deal = *m_Board.GetDeal();
    // A mixer outranks a clock: a pair holding both shuffles the table and earns no clock bonus.
    const bool mixer = GetKind() == CardType::kMixer || first.GetKind() == CardType::kMixer;
    const bool clock = !mixer && (GetKind() == CardType::kClock || first.GetKind() == CardType::kClock);
    int32_t matched = 0;
    // Equal faces are tested first, so two jokers with the same face match as an ordinary pair and
    // need no twin.
    if (GetFace() == first.GetFace()) {
        m_Board.SetFirstCard(nullptr);
        PlayGameSound(u"PerfectMatch_on_correct_match");
        m_Board.AddAttempt();
        first.ChangeState(kMatched);
        ChangeState(kMatched);
        matched = 2;
    } else if (GetKind() == CardType::kJoker || first.GetKind() == CardType::kJoker) {
        // The twin sought is that of the card which is not the joker.
        const uint32_t face = GetKind() == CardType::kJoker ? first.GetFace() : GetFace();
        for (const auto& card : m_Board.GetCards()) {
            // The twin must still lie face down. If none does, m_Partner stays null and the joker
            // counts as a wrong match like any other card.
            if (card.get() != this && card->GetState() == kFaceDown && card->GetFace() == face) {
                m_Partner = card.get();
                break;
            }
        }
        if (m_Partner) {
            m_Partner->ChangeState(kTurningUp);
            ChangeState(kJokerHold);
            first.ChangeState(kJokerHold);
            PlayGameSound(u"PerfectMatch_on_correct_match");
            matched = 3;
        }
    }
    if (matched != 0) {
        if (mixer) {
            // The board is told how many cards will go, 2 for a pair or 3 with a joker, and
            // TakeOffTable reports each one as it leaves.
            m_Board.StartMix(matched);
        } else if (clock) {
            // Marked on this card alone, so a match adds one clock bonus however many cards leave
            // with it.
            m_Clock = true;
        }
        return;
    }
    first.ChangeState(kTurningDown);
    // Reopens the table at once, so another card can be pressed while these two are still turning
    // back.
    deal.busy = false;
    m_Board.SetFirstCard(nullptr);
    PlayGameSound(u"PerfectMatch_on_wrong_match");
    m_Board.AddAttempt();
    ChangeState(kTurningDown);
}

void ConCard::RemoveLastCard()
{
    DealRecord* deal = m_Board.GetDeal();
    if (!deal || m_Board.GetState() == ConBoard::kWaitingForCards || deal->cardsLeft != 1) {
        return;
    }
    for (const auto& card : m_Board.GetCards()) {
        if (!card->IsRemoved() && card->GetState() != kMatched && card->GetMovie()) {
            // The leftover card goes by way of kMatched, so it leaves with the same effect and
            // counting as a paired one. The count is then no longer 1, which ends the chain of
            // calls from TakeOffTable.
            card->ChangeState(kMatched);
            return;
        }
    }
    deal->RemoveCard();
}

// No board state but the shuffle refuses a press; one made during a hint or a solve gets through
// and ends it in OnMouseDown.
bool ConCard::AcceptsPointer() const
{
    const KavellEngine::Instance_Base* board = &m_Board;
    return board->GetVisible() && m_Board.GetState() != ConBoard::kMix;
}

void ConCard::OnMouseDown(const WeakHandle&, int32_t button)
{
    DealRecord* deal = m_Board.GetDeal();
    if (button != 0 || !deal || !AcceptsPointer()) {
        return;
    }
    m_Board.ReturnFromBusy();
    if (GetState() == kFaceDown && !deal->busy) {
        // The first press claims the pair, the second sets busy, and a third finds the table
        // closed. The second may come while the first card is still turning up.
        if (!m_Board.GetFirstCard()) {
            m_Board.SetFirstCard(this);
        } else {
            deal->busy = true;
        }
        if (GetKind() == CardType::kJoker) {
            PlayGameSound(u"PerfectMatch_special_card_opened");
            m_Board.ShowBalloonOnce(u"Casino_PerfectMatchJokerHelpBalloon", 430, 300);
        } else {
            PlayGameSound(u"ui_62_pm_on_click");
        }
        ChangeState(kTurningUp);
    } else if (GetState() == kFaceUp && !deal->busy) {
        PlayGameSound(u"ui_62_pm_on_click");
        m_Board.SetFirstCard(nullptr);
        ChangeState(kTurningDown);
    }
}

void ConCard::OnMouseUp(const WeakHandle&, int32_t)
{
    RemoveLastCard();
}

void ConCard::OnMouseEnter(const WeakHandle&)
{
    // Just a face-down card lights up, as that is the one a press can open.
    if (GetState() == kFaceDown) {
        SetVisibleIfAlive(m_Highlight, true);
    }
}

void ConCard::OnMouseLeave(const WeakHandle&)
{
    // Hidden whatever the state, since the card may have turned while the pointer was over it.
    SetVisibleIfAlive(m_Highlight, false);
}

} // namespace Petalwick
