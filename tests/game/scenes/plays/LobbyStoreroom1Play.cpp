/*
 * Wins the storeroom by taking things into the inventory, using them by drags, answering the guest
 * and leaving through the door. TakeFromCloseUp handles the two things that lie inside close-ups,
 * and Carried gives the path of a thing in its cell. The sequence is fixed, because the later
 * paths name the cell each thing has landed in.
 */
#include "tests/game/scenes/plays/LobbyStoreroom1Play.h"

#include <string>

#include "game/scenes/Board.h"
#include "game/scenes/CASPopup.h"
#include "game/scenes/Puzzle.h"
#include "tests/game/scenes/plays/PuzzleMoves.h"
#include "tests/game/scenes/plays/SceneVisit.h"

namespace KavellTest {

namespace {

constexpr char kCells[] = "lobby_storeroom.ISpyPanel_esc.list.";

// The item's name includes its cell, as in "brass_key_cell_3", so the path holds only while the
// thing lies there.
std::string Carried(const char* item)
{
    return std::string(kCells) + item;
}

bool TakeFromCloseUp(GameDriver& game, const std::string& opener, const char16_t* popup, const std::string& path,
                     const std::string& thing)
{
    if (!OpenCloseUp(game, opener, popup)) {
        return false;
    }
    if (!path.empty() && !game.ClickCentre(path)) {
        return false;
    }
    game.Step(3);
    // The close-up's path joins the opener's board and the popup's name: "lobby_storeroom.toolbox"
    // with toolbox_popup gives "lobby_storeroom.toolbox_popup". An empty path above means that
    // nothing needs opening inside it first.
    const std::string closeUp = opener.substr(0, opener.find('.')) + "." + KavellEngine::String(popup).ToUtf8();
    if (!game.ClickOpaque(closeUp + "." + thing)) {
        return false;
    }
    // The thing flies to its cell.
    game.Step(60);
    return CloseCloseUp(game, closeUp);
}

} // namespace

bool PlayLobbyStoreroom1(GameDriver& game)
{
    if (!game.ClickOpaque("lobby_storeroom.candle") || !game.ClickOpaque("lobby_storeroom.ribbon") ||
        !TakeFromCloseUp(game, "lobby_storeroom.cabinet", u"cabinet_popup", "lobby_storeroom.cabinet_popup.drawer", "key") ||
        !TakeFromCloseUp(game, "lobby_storeroom.toolbox", u"toolbox_popup", "", "rag")) {
        return false;
    }
    // The key opens the door and frees its cell for the oil can.
    DragOnto(game, Carried("brass_key_cell_3"), "lobby_storeroom.storeroom_spopup.keyhole");
    if (!game.ClickOpaque("lobby_storeroom.oil_can")) {
        return false;
    }
    // The rag goes onto cell 3, where the oil can took the key's place, and is called
    // oily_rag_cell_3 from then on.
    DragOnto(game, Carried("rag_cell_4"), Carried("cell_3"));
    if (!OpenCloseUp(game, "lobby_storeroom.toolbox", u"toolbox_popup")) {
        return false;
    }
    DragOnto(game, Carried("oily_rag_cell_3"), "lobby_storeroom.toolbox_popup.wick");
    // The same path as for the wick, so the oily rag has to be back in cell 3 after its first use.
    DragOnto(game, Carried("oily_rag_cell_3"), "lobby_storeroom.toolbox_popup.hinge");
    game.Step();
    // Closed, the close-up lets the guest come with her question.
    if (!game.ClickCentre("lobby_storeroom.toolbox_popup.frame.cross")) {
        return false;
    }
    game.Step(2);
    auto* guest = dynamic_cast<Petalwick::CASPopup*>(game.GetBoard()->GetPuzzle()->FindPopup(KavellEngine::String(u"guest_cas_popup")));
    // The choice is clicked only once the popup has reached its shown state.
    if (!guest || !game.StepUntil([&] { return guest->GetState() == Petalwick::CASPopup::kShown; }, 120) ||
        !game.ClickCentre("lobby_storeroom.guest_cas_popup.cas.choice_2")) {
        return false;
    }
    game.Step(2);
    if (!game.ClickCentre("lobby_storeroom.guest_cas_popup.cas.cas_end_lobby_bb")) {
        return false;
    }
    game.Step(2);
    return game.ClickCentre("lobby_storeroom.storeroom_spopup.door") && game.StepUntil([&] { return SceneWon(game); }, 120);
}

} // namespace KavellTest
