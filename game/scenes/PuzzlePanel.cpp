/*
 * Runs the inventory of a puzzle scene's side panel: it stores taken items in cells, counts down
 * their uses, and shows balloons and messages about them. OnReady collects the cells and
 * SetupForScene applies the scene's limit; each sets a flag, and Update waits for both. The limit
 * counts places from the front of m_Cells, so adding an item, checking for room and disabling
 * cells all have to use the same capacity. The cells point to items without owning them, and the
 * board comes from GetPuzzleBoard, which may give null.
 */
#include "game/scenes/PuzzlePanel.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "game/scenes/Board.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCell.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/ItemView.h"
#include "game/scenes/PopupPointer.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/PuzzleItem.h"
#include "game/scenes/bindings/InventoryBindings.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(PuzzlePanel, GamePanel, u"PuzzlePanel", &RegisterPuzzlePanelScript)

namespace {

// The balloon that tells of combining waits for two items that belong to combinations.
constexpr int32_t kCombinableForBalloon = 2;
constexpr int32_t kBalloonDelay = 40;

} // namespace

// A board that was given wins over the panel's own. The cast gives null when there is no board or
// it is not a puzzle board, so callers check the result.
IPuzzleBoard* PuzzlePanel::GetPuzzleBoard() const
{
    return m_PuzzleBoard ? m_PuzzleBoard : dynamic_cast<IPuzzleBoard*>(m_Board);
}

// A drag can start in a cell or from an item's own view on the board. Holding an item is not
// enough for the second case: its view must be moving with the pointer.
bool PuzzlePanel::IsDragging() const
{
    const bool fromCell = std::any_of(m_Cells.begin(), m_Cells.end(), [](const ItemCell* cell) {
        const ItemView* view = cell->GetView();
        return view && view->IsDragging();
    });
    const IPuzzleBoard* board = GetPuzzleBoard();
    const PuzzleItem* held = board ? board->GetHeldItem() : nullptr;
    const ItemView* carried = held ? held->GetDragView() : nullptr;
    return fromCell || (carried && carried->IsDragging());
}

// The validity test keeps an invalid handle from matching a background that was never found.
// During a drag the base class is not asked either.
bool PuzzlePanel::EatsMouse(const WeakHandle& handle)
{
    return !IsDragging() && ((m_MouseEater.IsValid() && handle == m_MouseEater) || GamePanel::EatsMouse(handle));
}

void PuzzlePanel::OnReady(const WeakHandle& handle)
{
    GamePanel::OnReady(handle);
    // Ready events of other instances end here after the base class has seen them; the setup below
    // is for the panel itself.
    if (handle != GetHandle()) {
        return;
    }
    if (auto* eater = ChildAs<Instance_Movie>(this, u"for_mouse_eat")) {
        eater->SetEatingMouse(true);
        eater->SetEventHandler(this);
        m_MouseEater = eater->GetHandle();
    }
    BindWidgets();
    m_Ready = true;
    // Cleared first so that another ready event does not list the cells twice.
    m_Cells.clear();
    // The cells the definition has; a missing one leaves its place out.
    const auto* list = InstanceAs<Instance_Movie>(GetList());
    // Names count from 1 and the list from 0. If cell_3 is missing, cell_4 takes index 2, so an
    // index does not always match the number in the name.
    for (int32_t number = 1; list && number <= kCells; ++number) {
        if (auto* cell = InstanceAs<ItemCell>(list->FindChildByPath(KavellEngine::Format(u"cell_%d", number)))) {
            cell->SetPanel(this);
            m_Cells.push_back(cell);
        }
    }
    PlayTopAnimation();
}

void PuzzlePanel::ShowSecondFrame()
{
    SetFrame(1);
}

// Only a scene with a puzzle sets a limit, otherwise all six cells count. The clamp turns 9 into 6
// and -1 into 0, which also keeps the callers' casts to size_t from wrapping.
int32_t PuzzlePanel::GetCapacity() const
{
    const IPuzzleBoard* board = GetPuzzleBoard();
    const SceneInfo* scene = board ? board->GetScene() : nullptr;
    const bool hasPuzzle = scene && Puzzle::Of(*scene);
    return hasPuzzle ? std::clamp<int32_t>(scene->m_MaxInventory, 0, kCells) : kCells;
}

// Only disables and never enables: with a capacity of 4 and six cells, indexes 4 and 5 are
// switched off. Raising the limit again takes SetInteractive(true), which enables the cells first.
void PuzzlePanel::ApplyCapacity()
{
    const int32_t capacity = GetCapacity();
    for (size_t index = static_cast<size_t>(capacity); index < m_Cells.size(); ++index) {
        m_Cells[index]->SetEnabled(false);
    }
}

void PuzzlePanel::SetupForScene()
{
    ApplyCapacity();
    UpdateHelpButtons();
    UpdateRelaxedMode();
    m_SetUp = true;
}

void PuzzlePanel::SetInteractive(bool interactive)
{
    GamePanel::SetInteractive(interactive);
    // Every cell is switched first, including those beyond the limit, so ApplyCapacity must follow
    // to disable these again.
    for (ItemCell* cell : m_Cells) {
        cell->SetEnabled(interactive);
    }
    ApplyCapacity();
}

void PuzzlePanel::Update()
{
    if (!m_Ready || !m_SetUp) {
        return;
    }
    GamePanel::Update();
    UpdateTime();
}

bool PuzzlePanel::HasRoom() const
{
    // The smaller number keeps the end of the search inside the vector when fewer cells were found
    // than the scene allows: five cells and a limit of 6 give 5.
    const size_t usable = std::min(m_Cells.size(), static_cast<size_t>(GetCapacity()));
    return std::any_of(m_Cells.begin(), m_Cells.begin() + static_cast<std::ptrdiff_t>(usable),
                       [](const ItemCell* cell) { return !cell->GetItem(); });
}

void PuzzlePanel::AddItem(PuzzleItem* item)
{
    if (!item) {
        return;
    }
    // Only the cells the scene allows take items, so a full inventory leaves the item as it was.
    const size_t usable = std::min(m_Cells.size(), static_cast<size_t>(GetCapacity()));
    // The search ends at the limit and not at m_Cells.end(), so "not found" has to be compared
    // with that same position. A limit of 0 gives an empty range and nothing is taken.
    const auto free = std::find_if(m_Cells.begin(), m_Cells.begin() + static_cast<std::ptrdiff_t>(usable),
                                   [](const ItemCell* cell) { return !cell->GetItem(); });
    if (free == m_Cells.begin() + static_cast<std::ptrdiff_t>(usable)) {
        return;
    }
    (*free)->SetItem(item);
    // Changed only once a cell has taken the item, so a refused item keeps its state and kind. The
    // new state is what makes PuzzleItem::CreateView hide the picture later.
    item->SetState(kInInventory);
    item->SetKind(kItemUsable);
    OfferItemBalloons();
}

void PuzzlePanel::OfferItemBalloons()
{
    IPuzzleBoard* board = GetPuzzleBoard();
    const SceneInfo* scene = board ? board->GetScene() : nullptr;
    const Puzzle* puzzle = scene ? Puzzle::Of(*scene) : nullptr;
    if (!board) {
        return;
    }
    // Counts cells whose item is a combination or belongs to a definition. One such item beside an
    // unrelated one gives 1, which is below the threshold; without a puzzle the count is 0.
    const auto combinable = std::count_if(m_Cells.begin(), m_Cells.end(), [puzzle](const ItemCell* cell) {
        const PuzzleItem* item = cell->GetItem();
        if (!item || !puzzle) {
            return false;
        }
        return dynamic_cast<const ItemCombination*>(item) || puzzle->FindDefinitionFor(*item);
    });
    if (combinable >= kCombinableForBalloon) {
        board->ShowBalloonOnce(String(u"Game_CombinedItemsBalloon"), -1, -1, kBalloonDelay);
    } else {
        board->ShowBalloonOnce(String(u"Game_FirstItemCollectedBalloon"), 140, 200, kBalloonDelay);
    }
}

// The use is spent before the search, so it counts even when no cell holds the item. Cells are
// matched by item id, not by pointer.
void PuzzlePanel::RemoveItem(PuzzleItem* item)
{
    if (!item) {
        return;
    }
    item->SetUsesLeft(item->GetUsesLeft() - 1);
    const auto held = std::find_if(m_Cells.begin(), m_Cells.end(), [item](const ItemCell* cell) {
        return cell->GetItem() && cell->GetItem()->GetId() == item->GetId();
    });
    if (held == m_Cells.end()) {
        return;
    }
    (*held)->SetItem(nullptr);
    // The cell was emptied above, so the item's own place is free again when AddItem searches. An
    // item with 3 uses goes back with 2, possibly into an earlier cell; one with 1 use drops to 0
    // and is marked used.
    if (item->GetUsesLeft() > 0) {
        AddItem(item);
    } else {
        item->SetState(kInUsed);
    }
}

bool PuzzlePanel::ShowItemUnderPointer()
{
    float x = 0.0f;
    float y = 0.0f;
    if (!PointerInRoot(x, y)) {
        return false;
    }
    for (ItemCell* cell : m_Cells) {
        const PuzzleItem* item = cell->GetItem();
        if (!item || !BoxOf(*cell).Contains(x, y)) {
            continue;
        }
        const auto* combination = dynamic_cast<const ItemCombination*>(item);
        const ItemCombinationDefinition* definition = combination ? combination->GetDefinition() : nullptr;
        bool shown = false;
        // A plain item brings its own texts, a combination those of its definition. With three
        // parts defined, two collected show the partial texts and three the complete ones; a
        // combination without a definition shows nothing.
        if (!combination) {
            shown = ShowMessage(item->GetMessageText1(), item->GetMessageText2(), false);
        } else if (definition && combination->GetParts().size() == definition->GetParts().size()) {
            shown = ShowMessage(definition->GetCompleteText1(), definition->GetCompleteText2(), false);
        } else if (definition) {
            shown = ShowMessage(definition->GetPartialText1(), definition->GetPartialText2(), false);
        }
        // When no message came up, the remaining cells are still tried.
        if (shown) {
            return true;
        }
    }
    return false;
}

// A message from the inventory replaces the base class's work for this tick; otherwise the base
// gets the flag unchanged.
void PuzzlePanel::PlayingTick(bool alreadyShown)
{
    if (!alreadyShown && ShowItemUnderPointer()) {
        return;
    }
    GamePanel::PlayingTick(alreadyShown);
}

void PuzzlePanel::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    GamePanel::OnMouseDown(handle, button);
    // A click anywhere on the panel slides an open message bar out.
    auto* bar = ChildAs<Instance_Movie>(this, u"messages");
    // Only a bar that stands still past frame 0 is sent back; one still moving or already at frame
    // 0 is left alone.
    if (bar && !bar->GetPlaying() && bar->GetFrame() != 0) {
        bar->SetReverse(true);
        bar->SetPlaying(true);
    }
}

void PuzzlePanel::OnMapButton()
{
    // While one of these two games is open the button only shows a screen, and the board stays
    // open.
    if (m_Board && (m_Board->IsTwentyOneGameOpen() || m_Board->IsPerfectMatchGameOpen())) {
        m_Board->ShowScreen(String(u"Casino_MapButtonPressedAtMinigameDialog"), true);
        return;
    }
    if (Game* game = Game::Get()) {
        game->CloseBoard(false);
    }
}

} // namespace Petalwick
