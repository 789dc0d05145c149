/*
 * Runs the twenty-one table as a state machine, with the cards calling back when a drag starts or
 * ends. A pick brings the next card from the deck to the initial stack; a drop tries the depot,
 * then the game stacks, and otherwise gives the card back. A card that stays leads to CheckEnd,
 * which may schedule an end state through kWaiting. End states open a dialog, and OnDialogAnswered
 * pays, closes or deals again. SetUp has to come first, since it creates the deck and stacks that
 * play relies on.
 */
#include "game/minigames/TwentyOneBoard.h"

#include "engine/scene/BitmapNumber.h"
#include "game/minigames/CardDeck.h"
#include "game/minigames/CardStack.h"
#include "game/minigames/CasinoHost.h"
#include "game/minigames/GamePopup.h"
#include "game/minigames/TwentyOneCard.h"
#include "game/minigames/TwentyOnePanel.h"
#include "game/minigames/TwentyOneRules.h"
#include "game/minigames/bindings/MinigameBindings.h"
#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/shell/GameSound.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(TwentyOneBoard, KavellEngine::Container, u"TwentyOneBoard",
                                &RegisterTwentyOneBoardScript)

namespace {

// The wait timer drops by this fixed amount at each update in kWaiting, whatever time has really
// passed, so a kEndWaitSeconds of 2.0 lasts about 120 updates.
constexpr float kStepSeconds = 1.0f / 60.0f;

} // namespace

TwentyOneBoard::TwentyOneBoard() = default;

TwentyOneBoard::~TwentyOneBoard() = default;

void TwentyOneBoard::OnReady(const WeakHandle& handle)
{
    if (handle == GetHandle() && GetName() == kInstanceName) {
        ChangeState(kSetUp);
        // The state machine enters a state on its next update; the table is laid out at once.
        if (!m_Deck) {
            SetUp();
        }
    }
    Container::OnReady(handle);
}

void TwentyOneBoard::OnUpdate(const WeakHandle& handle)
{
    if (handle == GetHandle() && GetName() == kInstanceName) {
        // Stepping for the table's own handle alone matters because waits count updates: extra
        // steps would shorten them.
        StateMachine::Update();
    }
}

// The deck and the initial stack must exist before DrawNext uses them. A non-null m_Deck then
// marks the table as built for OnReady, OnEnterState and Start. The first card is dealt here, so
// Start only resets the score and begins play.
void TwentyOneBoard::SetUp()
{
    SetEventHandler(this);
    m_Deck = std::make_unique<CardDeck>(*this);
    m_Deck->Build();
    m_Initial = std::make_unique<InitialStack>(*this);
    m_Depot = std::make_unique<DepotStack>(*this);
    for (size_t i = 0; i < kGameStacks; ++i) {
        m_GameStacks[i] = std::make_unique<GameStack>(*this, static_cast<int32_t>(i));
    }
    m_Picked = nullptr;
    DrawNext();
    m_Combos = 0;
    m_ComboCounter = FindDescendant(String(u"TO_combo_to_win_counter"));
    if (auto* counter = InstanceAs<KavellEngine::BitmapNumber>(m_ComboCounter)) {
        counter->SetAlignment(KavellEngine::BitmapNumber::kAlignRight);
        // Kept from before the first number is shown, so that each redraw is given the same
        // starting point.
        m_ComboCounterX = counter->GetX();
    }
    ShowAlignedNumber(m_ComboCounter, m_ComboCounterX, 0);
    ChangeState(kIdle);
}

void TwentyOneBoard::SetLevel(int32_t goal, int32_t reward)
{
    m_Goal = goal;
    m_Reward = reward;
}

void TwentyOneBoard::OnMessage(const String& message, KavellEngine::Container*)
{
    if (message == u"OnActivate") {
        Start();
    }
}

// Ignored until SetUp has made the deck. Without a TwentyOnePanel as host, goal and reward keep
// their last values, both 0 at first. The zero wait still passes through kWaiting, whose first
// update takes the timer below zero and asks for kPlaying.
void TwentyOneBoard::Start()
{
    if (!m_Deck) {
        return;
    }
    m_Combos = 0;
    if (const TwentyOnePanel* settings = GameHost<TwentyOnePanel>(*this)) {
        SetLevel(settings->m_LevelFinishGoal, settings->m_LevelFinishBonus);
    }
    ShowCombos();
    RemoveCasinoLogicEffects(*this);
    WaitThen(0.0f, kPlaying);
}

// There is one timer and one target, so a second call replaces the ending chosen by the first.
void TwentyOneBoard::WaitThen(float seconds, int32_t state)
{
    m_WaitTimer = seconds;
    m_StateAfterWait = state;
    ChangeState(kWaiting);
}

void TwentyOneBoard::OnEnterState(int32_t state)
{
    switch (state) {
    case kSetUp:
        if (!m_Deck) {
            SetUp();
        }
        break;
    case kPlaying:
        // Entering play undoes what an ending did: the panic button, disabled on leaving kPlaying,
        // comes back, and the scene time stopped by EndWith runs again.
        SetPanicEnabled(true);
        ShowHelpBalloon(u"Casino_TwentyOneGoalHelpBalloon", 430, 350);
        SetSceneTimeOff(false);
        break;
    case kWon:
        EndWith(u"Casino_reward_happens", u"Casino_TwentyOneWinLevelDialog");
        break;
    case kLost:
        EndWith(u"Casino_player_loses_game", u"Casino_TwentyOneLoseLevelDialog");
        break;
    case kNoMoreMoves:
        EndWith(u"TwentyOne_round_finished", u"Casino_TwentyOneNoMoreMovesDialog");
        break;
    default:
        break;
    }
}

void TwentyOneBoard::OnExitState(int32_t state)
{
    if (state == kPlaying) {
        SetPanicEnabled(false);
    }
}

void TwentyOneBoard::OnUpdateState(int32_t state)
{
    if (state == kPlaying) {
        OnPlayingStep();
        UpdateStackEffects();
    } else if (state == kWaiting) {
        m_WaitTimer -= kStepSeconds;
        if (m_WaitTimer <= 0.0f) {
            m_WaitTimer = 0.0f;
            ChangeState(m_StateAfterWait);
        }
    }
}

void TwentyOneBoard::EndWith(const char16_t* sound, const char16_t* dialog)
{
    PlaySound(sound);
    SetSceneTimeOff(true);
    if (IPuzzleBoard* board = GetHostBoard(*this)) {
        board->ShowDialog(String(dialog), false);
    }
}

void TwentyOneBoard::UpdateStackEffects()
{
    for (auto& stack : m_GameStacks) {
        stack->UpdateEffects();
    }
}

// Return is tried only on an empty initial stack; if a card already lies there, or Return refuses,
// the drawn card goes back to the deck. This matters after a failed drop: the card given back
// joins the one drawn when it was picked, so the next pick must not deal a third.
void TwentyOneBoard::DrawNext()
{
    Card* card = m_Deck->Draw();
    if (!card) {
        return;
    }
    if (!m_Initial->IsEmpty() || !m_Initial->Return(*card)) {
        m_Deck->PutBack(*card);
        m_Deck->UpdateLook();
    }
}

void TwentyOneBoard::OnCardPicked(Card& card)
{
    if (GetState() != kPlaying) {
        PlaySound(u"TwentyOne_wrong_action");
        return;
    }
    if (m_Picked) {
        return;
    }
    PlaySound(u"TwentyOne_card_on_click");
    // Pop comes before DrawNext, which adds a card only to an empty stack. The held card is
    // whatever lay on top; the pressed card is used only if the stack had none.
    Card* top = m_Initial->Pop();
    DrawNext();
    m_Picked = top ? top : &card;
    if (KavellEngine::Instance_Movie* movie = m_Picked->GetMovie()) {
        movie->MoveToFront();
    }
}

void TwentyOneBoard::OnCardDropped()
{
    if (GetState() != kPlaying || !m_Picked) {
        return;
    }
    Card& card = *m_Picked;
    if (m_Depot->Drop(card)) {
        PlaySound(u"TwentyOne_card_moves_to_reversy_pile");
        card.SetDraggable(false);
        m_Picked = nullptr;
        CheckEnd();
        card.SetFadeoutShown(true);
        card.SetHighlightShown(false);
        return;
    }
    PlaceOnGameStack();
    // PlaceOnGameStack clears m_Picked when the card stays, so this acts only after a miss or a
    // total over 21.
    ReturnPickedCard();
    if (m_Combos < m_Goal) {
        // Below the goal, the stack hint comes first; once the profile has it as shown, later
        // drops ask for the depot hint.
        ProfileInfo* profile = GetHostBoard(*this) ? GetHostBoard(*this)->GetProfile() : nullptr;
        if (profile && profile->IsTutorialShown(String(u"Casino_TwentyOneCardStackHelpBalloon"))) {
            ShowHelpBalloon(u"Casino_TwentyOneDepotHelpBalloon", 430, 320);
        } else {
            ShowHelpBalloon(u"Casino_TwentyOneCardStackHelpBalloon", 175, 300);
        }
    } else if (GetState() == kPlaying && GetPendingState() == kPlaying) {
        // Reached only if CheckEnd has not scheduled an ending. A state change waits for the next
        // update, so GetState still says kPlaying by then and the pending state alone tells.
        WaitThen(kEndWaitSeconds, kWon);
    }
}

void TwentyOneBoard::PlaceOnGameStack()
{
    Card& card = *m_Picked;
    GameStack* stack = nullptr;
    for (auto& candidate : m_GameStacks) {
        // Drop adds the card when it accepts it, so the first taker ends the search and the value
        // read below includes the new card.
        if (candidate->Drop(card)) {
            stack = candidate.get();
            break;
        }
    }
    if (!stack) {
        return;
    }
    const int32_t value = stack->Value();
    if (value > kTwentyOneTarget) {
        PlaySound(u"TwentyOne_wrong_action");
        // A total over 21, say 17 plus 6 for 23, takes the card off again but leaves m_Picked set,
        // so that ReturnPickedCard can give it back.
        stack->Pop();
        if (KavellEngine::Instance_Movie* movie = card.GetMovie()) {
            movie->MoveToFront();
        }
        return;
    }
    // Counted before Clear empties the stack. A 21 that is also a charlie adds two combos, taking
    // 3 to 5; either one alone adds one.
    const bool charlie = stack->GetCards().size() >= kCharlieCards;
    if (value == kTwentyOneTarget) {
        PlaySound(u"TwentyOne_21_completed");
        AddCombo();
        if (charlie) {
            PlaySound(u"TwentyOne_charlie_completed");
            stack->QueueEffect(u"kvr3_charlie");
            AddCombo();
        }
        card.SetDraggable(false);
        card.SetHighlightShown(false);
        m_Picked = nullptr;
        stack->Clear();
        stack->SpawnOnFrame(u"kvr3_cards_3", 53.0f, 73.0f);
        stack->QueueEffect(u"kvr3_21");
    } else {
        PlaySound(u"TwentyOne_card_sets_on_place");
        if (charlie) {
            PlaySound(u"TwentyOne_charlie_completed");
            stack->Clear();
            stack->SpawnOnFrame(u"kvr3_cards_3", 53.0f, 73.0f);
            stack->QueueEffect(u"kvr3_charlie");
            AddCombo();
        }
        card.SetDraggable(false);
        card.SetHighlightShown(false);
        m_Picked = nullptr;
        // The value is read again because a charlie has just cleared the stack, and the earlier
        // total would no longer match.
        stack->ShowValue(stack->Value());
    }
    CheckEnd();
}

void TwentyOneBoard::ReturnPickedCard()
{
    if (m_Picked && m_Initial->Return(*m_Picked)) {
        PlaySound(u"TwentyOne_wrong_action");
        m_Picked->SetHighlightShown(false);
        m_Picked = nullptr;
    }
}

void TwentyOneBoard::AddCombo()
{
    ++m_Combos;
    ShowCombos();
}

void TwentyOneBoard::ShowCombos()
{
    // Shows the combos still needed: a goal of 5 with 2 made gives 3.
    ShowAlignedNumber(m_ComboCounter, m_ComboCounterX, m_Goal - m_Combos);
}

// An empty draw list alone does not end the deal, since the initial stack may still hold the last
// card. A stuck table counts as won if the goal is met.
void TwentyOneBoard::CheckEnd()
{
    if (m_Deck->GetDrawList().empty() && m_Initial->IsEmpty()) {
        WaitThen(kEndWaitSeconds, kLost);
    } else if (IsStuck()) {
        WaitThen(kEndWaitSeconds, m_Combos >= m_Goal ? kWon : kNoMoreMoves);
    }
}

bool TwentyOneBoard::IsStuck()
{
    return !DepotHasRoom() && !CanPlaceCurrentCard();
}

bool TwentyOneBoard::DepotHasRoom() const
{
    return !m_Depot->IsFull();
}

bool TwentyOneBoard::CanPlaceCurrentCard()
{
    Card* current = m_Initial->GetTop();
    if (!current) {
        return false;
    }
    for (auto& stack : m_GameStacks) {
        if (stack->IsFull()) {
            continue;
        }
        // A trial: the card is popped again before any return, so the stacks keep their contents.
        // A stack at 14 has room for a 7, making 21, but not for an 8.
        stack->Push(*current);
        const bool fits = stack->Value() <= kTwentyOneTarget;
        stack->Pop();
        if (fits) {
            return true;
        }
    }
    return false;
}

// The held card goes back first, so that clearing the initial stack covers it. That stack must be
// empty before DrawNext, or the new card would return to the deck. m_Picked is reset even if the
// return was refused; left set, it would make OnCardPicked ignore later picks.
void TwentyOneBoard::NewRound()
{
    ReturnPickedCard();
    m_Initial->Clear();
    m_Depot->Clear();
    for (auto& stack : m_GameStacks) {
        stack->Clear();
    }
    m_Deck->TakeBackUsed();
    m_Deck->Shuffle();
    m_Deck->UpdateLook();
    DrawNext();
    m_Picked = nullptr;
}

void TwentyOneBoard::Restart()
{
    m_Combos = 0;
    ShowCombos();
    NewRound();
    WaitThen(0.0f, kPlaying);
}

// Returns true for the four dialogs it knows, even when the answer is not ok and nothing happens;
// false means the dialog is not one of them.
bool TwentyOneBoard::OnDialogAnswered(const String& dialog, bool ok)
{
    if (dialog == u"Casino_TwentyOneWinLevelDialog") {
        if (ok) {
            ChangeHostCredits(*this, m_Reward, true);
            CloseMinigamePopup(*this);
        }
    } else if (dialog == u"Casino_TwentyOneCashOutDialog") {
        if (ok) {
            CloseMinigamePopup(*this);
        }
    } else if (dialog == u"Casino_TwentyOneNoMoreMovesDialog" || dialog == u"Casino_TwentyOneLoseLevelDialog") {
        if (ok) {
            Restart();
        }
    } else {
        return false;
    }
    return true;
}

// Once a wait or an end state has been entered, the call does nothing, so a result already reached
// stands.
void TwentyOneBoard::GiveUp()
{
    if (GetState() == kPlaying) {
        ChangeState(kIdle);
        CloseMinigamePopup(*this);
    }
}

void TwentyOneBoard::SetSceneTimeOff(bool off)
{
    IPuzzleBoard* board = GetHostBoard(*this);
    if (SceneInfo* scene = board ? board->GetScene() : nullptr) {
        scene->m_TimeOff = off;
    }
}

void TwentyOneBoard::SetPanicEnabled(bool enabled)
{
    IPuzzleBoard* host = GetHostBoard(*this);
    auto* board = host ? dynamic_cast<Board*>(&host->GetBoardMovie()) : nullptr;
    if (GamePanel* panel = board ? board->GetPanel() : nullptr) {
        panel->EnablePanicButton(enabled);
    }
}

void TwentyOneBoard::PlaySound(const char16_t* name) const
{
    PlayGameSound(name);
}

void TwentyOneBoard::ShowHelpBalloon(const char16_t* name, int32_t x, int32_t y) const
{
    if (IPuzzleBoard* board = GetHostBoard(*this)) {
        board->ShowBalloonOnce(String(name), x, y, 40);
    }
}

} // namespace Petalwick
