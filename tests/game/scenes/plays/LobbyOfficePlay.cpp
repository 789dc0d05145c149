/*
 * Wins the office with mouse input, working out the moves from the state and targets that the game
 * itself holds. The corner plays share one shape: OpenOfficePopup brings up the popup, the moves
 * are read from the live mini-game object, the game has to count itself solved, and
 * CloseOfficePopup clears the way for the next corner. The computer differs, since it ends on the
 * won board and clicks no cross. A failed step ends the play at once, which can leave a popup
 * open.
 */
#include "tests/game/scenes/plays/LobbyOfficePlay.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Format.h"
#include "engine/scene/Instance_Base.h"
#include "engine/scene/Instance_Movie.h"
#include "game/minigames/HexiomGame.h"
#include "game/minigames/LobbyGame.h"
#include "game/minigames/LobbyPattern.h"
#include "game/minigames/PipesPP.h"
#include "game/minigames/ShredderGame.h"
#include "game/minigames/TangramGeometry.h"
#include "game/minigames/TangramPP.h"
#include "game/minigames/Tangrams.h"
#include "game/scenes/Board.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"

namespace KavellTest {

using KavellEngine::Format;
using KavellEngine::String;
using namespace Petalwick;

namespace {

constexpr char kOffice[] = "office.";

std::string In(const std::string& path)
{
    return kOffice + path;
}

// Null both when the path finds nothing and when the instance is of another class, so one check by
// the caller covers both.
template <typename T>
T* Get(GameDriver& game, const std::string& path)
{
    return dynamic_cast<T*>(game.Find(In(path)));
}

// The first piece taken up shows how the lock is played, once, when the player wants balloons.
bool AnswerTangramBalloon(GameDriver& game)
{
    // With no profile, with balloons turned off or with this one already shown, there is nothing
    // to wait for, and the answer counts as given. Without this test the wait below would run out
    // its 120 steps and fail the play.
    ProfileInfo* info = GetCurrentProfileInfo();
    const String balloon(u"Game_TangramsBalloon");
    if (!info || !info->m_TutorialBalloonsEnable || info->IsTutorialShown(balloon)) {
        return true;
    }
    return game.StepUntil([&] { return game.IsScreenOpen("_dialogs.Game_TangramsBalloon"); }, 120) &&
           game.AnswerScreen("Game_TangramsBalloon");
}

} // namespace

bool AnswerBalloons(GameDriver& game)
{
    const KavellEngine::Instance_Movie* dialogs = game.FindMovie("_dialogs");
    if (!dialogs) {
        return true;
    }
    // The names are gathered first and answered afterwards, so the children of _dialogs are not
    // being walked while screens are answered.
    std::vector<std::string> balloons;
    for (const KavellEngine::Instance_Base* screen : dialogs->GetChildren()) {
        if (screen->GetName().ToUtf8().find("Balloon") != std::string::npos) {
            balloons.push_back(screen->GetName().ToUtf8());
        }
    }
    for (const std::string& balloon : balloons) {
        if (!game.AnswerScreen(balloon)) {
            return false;
        }
    }
    return true;
}

bool EnterLobbyOffice(GameDriver& game)
{
    if (!game.ClickCentre("_dialogs.MapScreen.locations.lobby.bg") ||
        !game.StepUntil([&] { return game.BoardPlays() && game.GetBoard()->GetScene()->m_Name == u"lobby_office"; }, 600)) {
        return false;
    }
    // Popups take presses once the scene has settled.
    game.Step(10);
    return game.GetBoard()->GetPuzzle() != nullptr;
}

Popup* OpenOfficePopup(GameDriver& game, const std::string& zone, const char16_t* popup)
{
    Puzzle* puzzle = game.GetBoard() ? game.GetBoard()->GetPuzzle() : nullptr;
    // The popup is looked up before the click, so the wait has an object to watch, and an unknown
    // popup name fails without anything being clicked.
    Popup* opened = puzzle ? puzzle->FindPopup(String(popup)) : nullptr;
    if (!opened || !game.ClickCentre(In("office_spopup." + zone)) ||
        !game.StepUntil([&] { return opened->IsOpen() && opened->GetVisible(); }, 120)) {
        return nullptr;
    }
    // Popups take presses once they have settled; the first message they show may come with
    // the balloon that explains messages.
    game.Step(10);
    return AnswerBalloons(game) ? opened : nullptr;
}

bool CloseOfficePopup(GameDriver& game, const std::string& popup)
{
    if (!game.ClickCentre(In(popup + ".frame.cross"))) {
        return false;
    }
    game.Step(2);
    return !game.Find(In(popup))->GetVisible();
}

void ScreenCentre(KavellEngine::Instance_Base& instance, int& x, int& y)
{
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    instance.GetBounds(left, top, right, bottom);
    // The cast drops the fraction: bounds from 10 to 21 give 15.
    x = static_cast<int>((left + right) / 2);
    y = static_cast<int>((top + bottom) / 2);
}

// Tries the orders in lexicographic sequence on copies of the board and returns the first that
// solves it. The sequence starts with the identity, so a board already solved gets the order that
// needs no swaps. The work grows with the factorial of the cell count, which only small boards can
// bear.
std::vector<int32_t> HexiomSolvingOrder(const HexiomBoard& board)
{
    std::vector<int32_t> order(static_cast<size_t>(board.GetCellCount()));
    std::iota(order.begin(), order.end(), 0);
    do {
        HexiomBoard tried = board;
        std::vector<int32_t> at(order.size());
        std::iota(at.begin(), at.end(), 0);
        // Swaps that bring each cell's wanted contents into it, as the player makes them.
        for (size_t k = 0; k < order.size(); ++k) {
            // at[c] is the starting cell of what now lies in cell c, so this finds where the
            // wanted contents have got to. For the order {2, 0, 1}: cell 0 wants 2 and swaps with
            // cell 2, giving {2, 1, 0}; cell 1 wants 0, now in cell 2, and swaps, giving {2, 0,
            // 1}; cell 2 is then right.
            const auto from = static_cast<size_t>(std::find(at.begin(), at.end(), order[k]) - at.begin());
            if (from != k) {
                tried.Swap(static_cast<int32_t>(k), static_cast<int32_t>(from));
                std::swap(at[k], at[from]);
            }
        }
        if (tried.IsSolved()) {
            return order;
        }
    } while (std::next_permutation(order.begin(), order.end()));
    return {};
}

bool SolveHexiomBoard(GameDriver& game, HexiomGame& board)
{
    const std::vector<int32_t> order = HexiomSolvingOrder(board.GetBoard());
    if (order.empty()) {
        return false;
    }
    // Repeats the bookkeeping of HexiomSolvingOrder, this time with a drag for each swap. The two
    // loops have to make the same swaps in the same sequence, or the order found there no longer
    // solves the board here.
    std::vector<int32_t> at(order.size());
    std::iota(at.begin(), at.end(), 0);
    for (size_t k = 0; k < order.size(); ++k) {
        const auto from = static_cast<size_t>(std::find(at.begin(), at.end(), order[k]) - at.begin());
        if (from == k) {
            continue;
        }
        // Tiles are named by the cell they stand for, not by the contents that began there: from
        // is a current cell, so hex names have to keep to their cells after each swap.
        auto* fromTile = board.FindChildByPath(Format(u"hex%d", int32_t(from))).GetAs<KavellEngine::Instance_Base>();
        auto* toTile = board.FindChildByPath(Format(u"hex%d", int32_t(k))).GetAs<KavellEngine::Instance_Base>();
        if (!fromTile || !toTile) {
            return false;
        }
        int fromX = 0;
        int fromY = 0;
        int toX = 0;
        int toY = 0;
        ScreenCentre(*fromTile, fromX, fromY);
        ScreenCentre(*toTile, toX, toY);
        game.Drag(fromX, fromY, toX, toY);
        game.Step();
        std::swap(at[k], at[from]);
    }
    // Read from the game's own board, not from the tracking in at, so a drag that did not take
    // effect shows up here.
    return board.GetBoard().IsSolved();
}

bool PlayOfficeElevator(GameDriver& game)
{
    if (!OpenOfficePopup(game, "elevator", u"hexiom_popup")) {
        return false;
    }
    // The boards are solved one after another in the same popup, and the first that fails ends the
    // play.
    for (const char* name : {"game1", "game2", "game3"}) {
        auto* board = Get<HexiomGame>(game, std::string("hexiom_popup.") + name);
        if (!board || !SolveHexiomBoard(game, *board)) {
            return false;
        }
    }
    return CloseOfficePopup(game, "hexiom_popup");
}

bool PlayOfficeSafe(GameDriver& game)
{
    Popup* safe = OpenOfficePopup(game, "safe", u"pipes_popup");
    auto* host = safe ? dynamic_cast<PipesPP*>(safe->GetPanel()) : nullptr;
    if (!host) {
        return false;
    }
    // Stops as soon as the game reports the win, so pieces after that point are left as they
    // stand.
    for (int32_t piece = 0; piece < kPipePieceCount && !host->WasWon(); ++piece) {
        // The button's name is made of row and column in rows of five: piece 7 is pipe_1_2.
        const std::string button = Format(u"pipes_popup.safe_alarm_logic.pipe_%d_%d", piece / 5, piece % 5).ToUtf8();
        // A piece comes back to any state of its group within four turns.
        for (int turns = 0; turns < 4 && host->GetPositions()[size_t(piece)] != PipesTarget()[size_t(piece)]; ++turns) {
            if (!game.ClickCentre(In(button))) {
                return false;
            }
        }
    }
    return host->WasWon() && CloseOfficePopup(game, "pipes_popup");
}

void DragTangramPieceHome(GameDriver& game, Tangrams& board, int32_t piece)
{
    const TangramPiece& player = board.GetPlayerPieces()[size_t(piece)];
    const TangramPiece& target = board.GetTargetPieces()[size_t(piece)];
    // The piece is pressed at its middle, in the board's pixels, and moved a grid unit per
    // 10 pixels.
    const TangramPoint middle = Centroid(player.m_Points.data(), player.m_PointCount);
    // Grid units become board pixels, which LocalToGlobal then turns into screen pixels in place.
    // At 10 pixels a unit, a piece at 3 whose middle lies 2 further in is pressed at board pixel
    // 50.
    float x = float(player.m_X + middle.x) * Tangrams::kPixelsPerUnit;
    float y = float(player.m_Y + middle.y) * Tangrams::kPixelsPerUnit;
    board.LocalToGlobal(x, y);
    // The way to go is the difference of the two origins: 4 units are a drag of 40 pixels. It is
    // not passed through LocalToGlobal, so it relies on a board pixel being as large as a screen
    // pixel.
    const int dx = (target.m_X - player.m_X) * int(Tangrams::kPixelsPerUnit);
    const int dy = (target.m_Y - player.m_Y) * int(Tangrams::kPixelsPerUnit);
    game.Drag(int(x), int(y), int(x) + dx, int(y) + dy);
    game.Step(2);
}

bool PlayOfficeTangram(GameDriver& game)
{
    Popup* lock = OpenOfficePopup(game, "archive", u"tangram_popup");
    auto* host = lock ? dynamic_cast<TangramPP*>(lock->GetPanel()) : nullptr;
    auto* board = Get<Tangrams>(game, "tangram_popup.logic");
    if (!host || !board) {
        return false;
    }
    // The pictures are numbered from 1, while the board's own pieces, dragged below, count from 0.
    // All are taken up before the first is dragged, as DragTangramPieceHome needs a piece that has
    // been taken up.
    for (int32_t piece = 1; piece <= Tangrams::kPieceCount; ++piece) {
        if (!game.ClickOpaque(In(Format(u"tangram_popup.tangram_piece_%d", piece).ToUtf8()))) {
            return false;
        }
        game.Step(2);
    }
    if (!AnswerTangramBalloon(game)) {
        return false;
    }
    for (int32_t i = 0; i < Tangrams::kPieceCount; ++i) {
        DragTangramPieceHome(game, *board, i);
    }
    return host->WasWon() && CloseOfficePopup(game, "tangram_popup");
}

bool PlayOfficeShredder(GameDriver& game)
{
    if (!OpenOfficePopup(game, "click_to_show_shredder_popup", u"shredder_popup") ||
        !game.ClickCentre(In("shredder_popup.bin"))) {
        return false;
    }
    game.Step(3);
    auto* page = Get<ShredderGame>(game, "shredder_popup.shredder.shredder_game_logic");
    if (!page) {
        return false;
    }
    // Each swap brings the stripe that belongs at the first place out of place home.
    for (int swaps = 0; swaps < 5 && page->GetGameState() == ShredderGame::kPlaying; ++swaps) {
        int32_t place = 0;
        while (place < 5 && page->IsInPlace(place)) {
            ++place;
        }
        // A copy taken before the clicks, so both stripe numbers come from the same state of the
        // page. If the order starts 2, 1, 0, place 0 is the first one wrong, and the clicks go to
        // stripe_2, which lies there, and then stripe_0, which belongs there. Each round settles
        // at least one place, so five rounds are enough for up to six stripes.
        const std::vector<int32_t> order = page->GetOrder();
        for (int32_t stripe : {order[static_cast<size_t>(place)], place}) {
            if (!game.ClickCentre(In(Format(u"shredder_popup.shredder.shredder_game_logic.stripe_%d", stripe).ToUtf8()))) {
                return false;
            }
        }
        game.Step();
    }
    return page->GetGameState() == ShredderGame::kSolved && CloseOfficePopup(game, "shredder_popup");
}

bool PlayOfficeComputer(GameDriver& game)
{
    auto* screen = OpenOfficePopup(game, "screen", u"computer_popup") ? Get<LobbyGame>(game, "computer_popup.screen") : nullptr;
    if (!screen) {
        return false;
    }
    // The clicks are counted from the first look, so the squares have to be untouched when this
    // starts. A square that wants look 3 gets three clicks, and one that wants look 0 gets none.
    for (int32_t square = 0; square < kLobbySquareCount; ++square) {
        // Squares come back to their first look after four clicks; the page's heart shows a look
        // for each.
        for (int32_t look = 0; look < LobbyPasswordLooks()[static_cast<size_t>(square)]; ++look) {
            if (!game.ClickCentre(In(Format(u"computer_popup.screen.cell_%02d", square).ToUtf8()))) {
                return false;
            }
        }
    }
    // The order matters: the login comes after the last square, IsSolved is read once it is
    // clicked, and only then is the answer's button pressed.
    if (!game.ClickCentre(In("computer_popup.screen.login_bttn")) || !screen->IsSolved() ||
        !game.ClickCentre(In("computer_popup.screen.lobby_dialog.ok_bttn"))) {
        return false;
    }
    return game.GetBoard() && game.GetBoard()->IsWonOrWinning();
}

bool PlayLobbyOffice(GameDriver& game)
{
    // The computer has to come last because it wins the scene, and the other corners need the
    // office still playing.
    return PlayOfficeElevator(game) && PlayOfficeSafe(game) && PlayOfficeTangram(game) && PlayOfficeShredder(game) &&
           PlayOfficeComputer(game);
}

} // namespace KavellTest
