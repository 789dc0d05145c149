#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/IConsoleHandler.h"
#include "engine/scene/Container.h"
#include "engine/scene/StateMachine.h"
#include "game/minigames/DealRecord.h"
#include "game/minigames/PerfectMatchFile.h"
#include "game/scenes/ICasinoGame.h"

namespace Petalwick {

class ConCard;

// The casino's concentration game, the child "ConBoard" of its mini-game popup: a level of
// "perfectmatch.xml" dealt face down, two cards opened at a time, equal faces removed. A joker
// completes its pair with the twin of the other card, turned up by itself; a paid peek shows
// every face-down card for two seconds. When the last card goes the level's bonus is paid.
class ConBoard : public KavellEngine::Container,
                 public KavellEngine::StateMachine,
                 public KavellEngine::IConsoleHandler,
                 public ICasinoGame {
    KAVELL_DECLARE_INSTANCE_CLASS(ConBoard)

    enum BoardState : int32_t {
        kWaitingForCards = 0,
        kRevealed = 1,
        kBusy = 2,
        kPlaying = 4,
        kPaused = 5,
        kWon = 6,
        kLost = 7,
        kRestart = 8,
        kPeek = 9,
        kMix = 10,
        kFadeIn = 11,
    };
    static constexpr char16_t kInstanceName[] = u"ConBoard";
    static constexpr char16_t kFileName[] = u"perfectmatch.xml";
    static constexpr float kGap = 5.0f;
    static constexpr float kPeekSeconds = 2.0f;
    static constexpr float kHelpBalloonSeconds = 30.0f;
    static constexpr int32_t kHelpBalloonAttempts = 10;

    ConBoard();
    ~ConBoard() override;

    virtual void Pause() { ChangeState(kPaused); }
    virtual void Resume() { ChangeState(GetPreviousState()); }
    virtual void Idle() {}
    virtual void PeekFaceDownCards();

    // The level to deal, the cost of a peek and the bonus of a finished level, which the popup's
    // panel gives before the table is set up.
    void SetLevel(uint32_t level, int32_t peekCost, int32_t bonus);
    void SetUp();
    void Activate();
    // The dialog that asks for the peek's cost shows that cost, once each set-up.
    void UpdateCostText();
    void BuySneakPeek();
    void ShowHint();
    void SolvePair();
    // Adds to the player's money with the scene's money effect.
    void ChangeCredits(int32_t amount);
    int32_t GetBonus() const { return m_Bonus; }

    bool IsLoaded() const { return m_Loaded; }
    bool IsWon() const { return m_Won; }
    DealRecord* GetDeal() const { return m_Deal.get(); }
    const std::vector<std::unique_ptr<ConCard>>& GetCards() const { return m_Cards; }
    ConCard* GetFirstCard() const { return m_FirstCard; }
    void SetFirstCard(ConCard* card) { m_FirstCard = card; }
    int32_t GetAttempts() const { return m_Attempts; }
    void AddAttempt() { ++m_Attempts; }
    // Matched cards with a mixer among them shuffle the table once they have gone.
    void StartMix(int32_t cards);
    bool IsMixPending() const { return m_MixPending; }
    void CountMixedCard();
    void AddClockBonus() { ++m_ClockBonus; }
    // Play goes back to where it was before a hint or a solve took over the table.
    void ReturnFromBusy();
    // Names the card movies apart, also those made again after a restart.
    int32_t NextCardNumber() { return m_CardNumber++; }
    void ShowBalloonOnce(const char16_t* name, int32_t x, int32_t y) const;

    // ICasinoGame: the finished level pays its bonus and ends the game; the cost of a peek, once
    // agreed to, buys it.
    bool OnDialogAnswered(const KavellEngine::String& dialog, bool ok) override;
    // ICasinoGame, the scene's panic: the game's popup closes without the bonus.
    void GiveUp() override;

    // Container
    void OnMessage(const KavellEngine::String& message, KavellEngine::Container* sender) override;
    void OnButtonClicked(KavellEngine::Button* button) override;
    // IInstanceEventHandler
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnUpdate(const KavellEngine::WeakHandle& handle) override;
    // IConsoleHandler: the "concentration." commands.
    void OnCommand(const KavellEngine::StringList& args) override;

protected:
    void OnEnterState(int32_t state) override;
    void OnExitState(int32_t state) override;
    void OnUpdateState(int32_t state) override;

private:
    // The level, cost and bonus of the popup's panel; true when they differ from those held.
    bool TakeHostSettings();
    // The end screen of a lost table, which deals it again.
    void ShowScoreDialog();
    void BuildDeck();
    void LayOutCards();
    void DeleteCards();
    void Tick();
    void UpdateSneakPeekBalloon();
    void SetWhitePlane(bool shown, float opacity) const;
    void CardsTo(int32_t fromState, int32_t toState) const;
    bool FindHintPair(ConCard*& first, ConCard*& second) const;
    void SetSceneTimeOff(bool off);

    std::vector<CardType> m_CardTypes;
    std::vector<LevelRecord> m_Levels;
    LevelRecord m_Level;
    bool m_Loaded = false;
    bool m_CommandsRegistered = false;
    bool m_Won = false;
    bool m_WinTaken = false;
    std::unique_ptr<DealRecord> m_Deal;
    std::vector<std::unique_ptr<ConCard>> m_Cards;
    ConCard* m_FirstCard = nullptr;
    KavellEngine::WeakHandle m_WhitePlane;
    KavellEngine::WeakHandle m_PeekButton;
    uint32_t m_LevelNumber = 3;
    int32_t m_PeekCost = 0;
    int32_t m_Bonus = 0;
    bool m_CostTextDone = false;
    int32_t m_MixCountdown = 0;
    bool m_MixPending = false;
    int32_t m_ClockBonus = 0;
    float m_WhitePlaneTimer = 0.0f;
    bool m_SkipWhitePlane = false;
    int32_t m_Attempts = 0;
    float m_HelpBalloonTimer = kHelpBalloonSeconds;
    int32_t m_CardNumber = 0;
};

} // namespace Petalwick
