/*
 * Plays the room's three games in turn: twenty-one, the matching cards and the slot machine. Each
 * play opens its popup from a zone in the room, reads the live game objects to choose a move, acts
 * through clicks or drags, and succeeds only once the popup has closed. Every loop and wait has a
 * limit, so a stuck game returns false and does not hang. The room itself is checked for the win
 * after all three.
 */
#include "tests/game/scenes/plays/CasinoScene2_1Play.h"

#include <array>
#include <vector>

#include "game/minigames/CardStack.h"
#include "game/minigames/ConBoard.h"
#include "game/minigames/ConCard.h"
#include "game/minigames/DealRecord.h"
#include "game/minigames/SlotMachine.h"
#include "game/minigames/TwentyOneBoard.h"
#include "game/minigames/TwentyOneCard.h"
#include "game/minigames/TwentyOneRules.h"
#include "game/scenes/Board.h"
#include "game/scenes/Popup.h"
#include "tests/support/GameDriver.h"

namespace KavellTest {

namespace {

using KavellEngine::Instance_Base;

constexpr const char* kRoom = "casino";

struct Point {
    int x = 0;
    int y = 0;
};

// The middle is cut to whole pixels: bounds from 10 to 25 give 17.
Point Centre(Instance_Base& instance)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    instance.GetBounds(left, top, right, bottom);
    return {static_cast<int>((left + right) / 2), static_cast<int>((top + bottom) / 2)};
}

// Looks the popup up afresh on each call, and a popup that can't be found counts as closed. The
// waits for a game to end rely on that.
bool IsOpen(GameDriver& game, const char* popup)
{
    const auto* opened = dynamic_cast<Petalwick::Popup*>(game.Find(std::string(kRoom) + "." + popup));
    return opened && opened->IsOpen();
}

// Clicks the game's zone on the table and waits for its popup.
bool OpenGame(GameDriver& game, const char* zone, const char* popup)
{
    return game.ClickCentre(std::string(kRoom) + "." + zone) &&
           game.StepUntil([&] { return IsOpen(game, popup); }, 10);
}

// The value of the stack with the card on it.
int32_t ValueWith(const Petalwick::GameStack& stack, const Petalwick::Card& card)
{
    // The value is worked out on a copy of the ranks, so trying a card on several stacks changes
    // none of them.
    std::vector<int32_t> ranks;
    for (const Petalwick::Card* placed : stack.GetCards()) {
        ranks.push_back(placed->GetRank());
    }
    ranks.push_back(card.GetRank());
    return Petalwick::TwentyOneValue(ranks);
}

// Where the dealt card goes: the stack it makes 21 or a charlie on, else the stack it keeps
// highest at 21 or below, else the discard pile while it has room; -1 for the pile, -2 for none.
int ChooseStack(Petalwick::TwentyOneBoard& table, const Petalwick::Card& card)
{
    // Starts at "nowhere", with a value below any a stack can make, so the first acceptable stack
    // replaces both.
    int best = -2;
    int32_t bestValue = -1;
    for (size_t i = 0; i < Petalwick::TwentyOneBoard::kGameStacks; ++i) {
        Petalwick::GameStack& stack = table.GetGameStack(i);
        if (stack.IsFull()) {
            continue;
        }
        // The card is tried on the stack before anything moves; a stack it would push past the
        // target is ruled out.
        const int32_t value = ValueWith(stack, card);
        if (value > Petalwick::kTwentyOneTarget) {
            continue;
        }
        const bool scores = value == Petalwick::kTwentyOneTarget || stack.GetCards().size() + 1 == Petalwick::kCharlieCards;
        // A scoring stack ends the search at once, even if an earlier one was already noted as
        // best.
        if (scores) {
            return static_cast<int>(i);
        }
        // Low cards wait on the pile rather than spoil a stack near 21.
        if (value > bestValue && (value <= 16 || table.GetDepot().IsFull())) {
            // With room on the pile, stacks that would make 12, 15 and 18 give 15, as 18 is above
            // 16. With the pile full, 18 is taken. On equal values the earlier stack stays.
            best = static_cast<int>(i);
            bestValue = value;
        }
    }
    // The pile comes last, after every stack has refused the card. If it is full as well, best is
    // still -2 and the caller has no move.
    if (best == -2 && !table.GetDepot().IsFull()) {
        return -1;
    }
    return best;
}

} // namespace

bool PlayCasinoTwentyOne(GameDriver& game)
{
    if (!OpenGame(game, "Table_spopup.twentyone_active_zone", "twentyone_popup")) {
        return false;
    }
    auto* table = dynamic_cast<Petalwick::TwentyOneBoard*>(game.Find(std::string(kRoom) + ".twentyone_popup.TwentyOneMinigame"));
    if (!table || !game.StepUntil([&] { return table->GetState() == Petalwick::TwentyOneBoard::kPlaying; }, 10)) {
        return false;
    }
    // The limit counts waits as well as moves. The popup is tested before the table is read, so no
    // round begins on a closed game.
    for (int moves = 0; moves < 400 && IsOpen(game, "twentyone_popup"); ++moves) {
        if (table->GetState() != Petalwick::TwentyOneBoard::kPlaying) {
            // A finished deal waits two seconds for its dialog; a won one pays and closes the table.
            game.Step(130);
            for (const char* dialog : {"Casino_TwentyOneWinLevelDialog", "Casino_TwentyOneNoMoreMovesDialog",
                                       "Casino_TwentyOneLoseLevelDialog"}) {
                // Which of the three dialogs appears depends on how the deal ended, so each is
                // answered only if open. If none is open yet, the next round looks again.
                if (game.IsScreenOpen(std::string("_dialogs.") + dialog)) {
                    game.AnswerScreen(dialog);
                }
            }
            game.Step(5);
            continue;
        }
        // The card to place is read anew each round, because the last drag may have changed the
        // top of the stack.
        Petalwick::Card* card = table->GetInitialStack().GetTop();
        if (!card || !card->GetMovie()) {
            return false;
        }
        const int choice = ChooseStack(*table, *card);
        Petalwick::CardStack* target = nullptr;
        if (choice >= 0) {
            target = &table->GetGameStack(static_cast<size_t>(choice));
        } else if (choice == -1) {
            target = &table->GetDepot();
        } else {
            // Nothing takes the card: the deal is stuck and ends by itself.
            game.Step(5);
            continue;
        }
        Petalwick::Card* top = target->GetTop();
        const Point from = Centre(*card->GetMovie());
        // A drop aims at the target's top card when it has one. An empty stack has no card to aim
        // at, so its frame is used.
        const Point to = top && top->GetMovie() ? Centre(*top->GetMovie()) : Centre(*target->GetFrame());
        game.Drag(from.x, from.y, to.x, to.y);
        game.Step(3);
    }
    // Leaving the loop is not success in itself: running out of rounds with the popup still open
    // returns false.
    return !IsOpen(game, "twentyone_popup");
}

bool PlayCasinoPerfectMatch(GameDriver& game)
{
    if (!OpenGame(game, "PerfectMatch_spopup.perfectmatch_active_zone_1", "perfectmatch_popup")) {
        return false;
    }
    auto* table = dynamic_cast<Petalwick::ConBoard*>(game.Find(std::string(kRoom) + ".perfectmatch_popup.ConBoard"));
    if (!table || !game.StepUntil([&] { return table->GetState() == Petalwick::ConBoard::kPlaying; }, 30)) {
        return false;
    }
    const auto faceDown = [&](const Petalwick::ConCard& card) {
        return card.GetState() == Petalwick::ConCard::kFaceDown;
    };
    const auto click = [&](Petalwick::ConCard& card) {
        // Aims at the card's back, the side showing on the face-down cards that are chosen below.
        const Point at = Centre(*card.GetBack());
        game.Click(at.x, at.y);
        game.Step(2);
    };
    // The joker first, with any other card: their twin turns up by itself and all three go.
    for (const auto& joker : table->GetCards()) {
        if (joker->GetKind() != Petalwick::CardType::kJoker || !faceDown(*joker)) {
            continue;
        }
        for (const auto& other : table->GetCards()) {
            // The partner must be face down and not a joker itself, so it has a twin to turn up.
            if (other.get() != joker.get() && other->GetKind() != Petalwick::CardType::kJoker && faceDown(*other)) {
                click(*joker);
                click(*other);
                game.Step(90);
                break;
            }
        }
        // Only the first face-down joker is played here, whether or not a partner was found for
        // it.
        break;
    }
    // Then pairs of equal faces.
    for (int pairs = 0; pairs < 20 && table->GetDeal() && table->GetDeal()->cardsLeft > 0; ++pairs) {
        Petalwick::ConCard* first = nullptr;
        Petalwick::ConCard* second = nullptr;
        for (const auto& card : table->GetCards()) {
            if (!faceDown(*card)) {
                continue;
            }
            if (!first) {
                // The first face-down card sets the face to look for, and the next one with that
                // face completes the pair. Faces A, B, A, B pick the first and third cards.
                first = card.get();
            } else if (!second && card->GetFace() == first->GetFace()) {
                second = card.get();
            }
        }
        if (!first || !second) {
            // No pair is ready, so the table gets time to settle and the cards are read again
            // without a click.
            game.Step(60);
            continue;
        }
        click(*first);
        click(*second);
        game.Step(90);
    }
    // The finish dialog has to be answered before the popup is expected to close.
    if (!game.AnswerScreen("Casino_PerfectMatchFinishDialog", 200)) {
        return false;
    }
    return game.StepUntil([&] { return !IsOpen(game, "perfectmatch_popup"); }, 10);
}

bool PlayCasinoSlotMachine(GameDriver& game)
{
    if (!OpenGame(game, "SlotMachine_spopup.slotmachine_active_zone", "slotmachine_popup")) {
        return false;
    }
    const std::string machinePath = std::string(kRoom) + ".slotmachine_popup.slot_machine";
    auto* machine = dynamic_cast<Petalwick::SlotMachine*>(game.Find(machinePath));
    // The comma puts one step between the bet and the spin; the test then takes the result of the
    // second click.
    if (!machine || !game.ClickCentre(machinePath + ".bets.bet1") || (game.Step(), !game.ClickCentre(machinePath + ".SpinBtn"))) {
        return false;
    }
    // One step passes before the wait, so that the machine's state from before the spin is not
    // taken for its end.
    game.Step();
    if (!game.StepUntil([&] { return !machine->IsSpinning(); }, 6 * 60)) {
        return false;
    }
    // The spin's outcome is not read: won or lost, cashing out is what has to close the popup.
    return game.ClickCentre(machinePath + ".SM_cash_out_button") &&
           game.StepUntil([&] { return !IsOpen(game, "slotmachine_popup"); }, 10);
}

bool PlayCasinoScene2_1(GameDriver& game)
{
    Petalwick::Board* board = game.GetBoard();
    if (!board || !game.StepUntil([&] { return board->IsInputReady(); }, 60)) {
        return false;
    }
    // Order matters, as each game must have closed its popup before the next one's zone is
    // clicked. The first failure skips the rest.
    if (!PlayCasinoTwentyOne(game) || !PlayCasinoPerfectMatch(game) || !PlayCasinoSlotMachine(game)) {
        return false;
    }
    return game.StepUntil([&] { return board->IsWonOrWinning(); }, 10);
}

} // namespace KavellTest
