#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "engine/scene/Container.h"
#include "engine/scene/StateMachine.h"
#include "game/scenes/ICasinoGame.h"

namespace Petalwick {

class Card;
class CardDeck;
class DepotStack;
class GameStack;
class InitialStack;

// Twenty-one, the casino's card solitaire, as the child "TwentyOneMinigame" of its mini-game
// popup. A shuffled deck deals one card at a time; the player drags it onto one of four game
// stacks or onto a discard pile of three. A stack reaching exactly 21 scores, so does a charlie
// (five cards that stay at 21 or below), and a five-card 21 scores twice. Reaching the goal wins
// the level's reward; running out of cards or moves ends the deal, which can be dealt again.
class TwentyOneBoard : public KavellEngine::Container, public KavellEngine::StateMachine, public ICasinoGame {
    KAVELL_DECLARE_INSTANCE_CLASS(TwentyOneBoard)

    enum BoardState : int32_t {
        kSetUp = 0,
        kPlaying = 1,
        kIdle = 2,
        kWon = 3,
        kLost = 4,
        kNoMoreMoves = 5,
        kWaiting = 7,
    };
    static constexpr char16_t kInstanceName[] = u"TwentyOneMinigame";
    static constexpr size_t kGameStacks = 4;
    static constexpr float kEndWaitSeconds = 2.0f;

    TwentyOneBoard();
    ~TwentyOneBoard() override;

    virtual void OnPlayingStep() {}
    virtual void OnCardPicked(Card& card);
    virtual void OnCardDropped();
    // ICasinoGame, the scene's panic: while a deal is played the game ends without its reward.
    void GiveUp() override;
    virtual void NewRound();
    virtual void Restart();
    virtual void PlaceOnGameStack();
    virtual void CheckEnd();
    virtual void DrawNext();
    virtual bool IsStuck();
    virtual bool DepotHasRoom() const;
    virtual bool CanPlaceCurrentCard();
    virtual void ReturnPickedCard();
    virtual void UpdateStackEffects();

    // The level's goal of combos and its reward, given by the popup's panel when the game starts.
    void SetLevel(int32_t goal, int32_t reward);
    int32_t GetGoal() const { return m_Goal; }
    int32_t GetReward() const { return m_Reward; }
    int32_t GetCombos() const { return m_Combos; }
    Card* GetPickedCard() const { return m_Picked; }
    CardDeck& GetDeck() { return *m_Deck; }
    InitialStack& GetInitialStack() { return *m_Initial; }
    DepotStack& GetDepot() { return *m_Depot; }
    GameStack& GetGameStack(size_t index) { return *m_GameStacks[index]; }

    // ICasinoGame: the won level pays its reward and ends the game, a lost or stuck deal is dealt
    // again, and cashing out ends the game.
    bool OnDialogAnswered(const KavellEngine::String& dialog, bool ok) override;

    // Container
    void OnMessage(const KavellEngine::String& message, KavellEngine::Container* sender) override;
    // IInstanceEventHandler, for the table's own movie only.
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

private:
    void SetUp();
    void Start();
    void WaitThen(float seconds, int32_t state);
    void AddCombo();
    void ShowCombos();
    void EndWith(const char16_t* sound, const char16_t* dialog);
    void SetSceneTimeOff(bool off);
    void SetPanicEnabled(bool enabled);
    void PlaySound(const char16_t* name) const;
    void ShowHelpBalloon(const char16_t* name, int32_t x, int32_t y) const;

    std::unique_ptr<CardDeck> m_Deck;
    std::unique_ptr<InitialStack> m_Initial;
    std::unique_ptr<DepotStack> m_Depot;
    std::array<std::unique_ptr<GameStack>, kGameStacks> m_GameStacks;
    Card* m_Picked = nullptr;
    int32_t m_Combos = 0;
    KavellEngine::WeakHandle m_ComboCounter;
    float m_ComboCounterX = 0.0f;
    int32_t m_Goal = 0;
    int32_t m_Reward = 0;
    float m_WaitTimer = 0.0f;
    int32_t m_StateAfterWait = kIdle;
};

} // namespace Petalwick
