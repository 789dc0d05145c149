/*
 * Loads and saves one adventure item, ties it to its picture on the board and joins it with other
 * items. Read fills the fields from XML, and CreateView then uses the view path, state and kind to
 * find the picture and decide whether it shows. CreateView also stores the board, through which
 * Combine, SendViewHome and GetArtSuffix reach the scene, so before it they have no scene to work
 * with. Cells and drag views are kept as weak handles and looked up again at each use, because the
 * item does not own them.
 */
#include "game/scenes/PuzzleItem.h"

#include <iterator>

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCell.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/ItemView.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Format;
using KavellEngine::Instance_Base;
using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

namespace {

// Index = kind; kind 0 has no word.
constexpr const char16_t* kKindWords[] = {nullptr, u"esc", u"act", u"use", u"lgc", u"stc", u"get", u"drg"};
// The position is the PuzzleItemState value, so the order must follow the enum: in_used stands at
// 4, which is kInUsed.
constexpr const char16_t* kStateWords[] = {u"in_scene", u"in_popup", u"in_inventory", u"in_group", u"in_used", u"in_none"};

const String kItem(u"ITEM");
const String kMessage(u"MESSAGE");
const String kId(u"id");
const String kType(u"type");
const String kPopupId(u"popup_id");
const String kView(u"view");
const String kState(u"state");
const String kUseLeft(u"use_left");
const String kText1(u"text1");
const String kText2(u"text2");

// Null entries are skipped, so no word can yield kind 0. On failure index keeps its old value;
// "use" sets it to 3.
template <size_t Count>
bool FindWord(const char16_t* const (&words)[Count], const String& word, int32_t& index)
{
    for (size_t i = 0; i < Count; ++i) {
        if (words[i] && word == words[i]) {
            index = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

// Out of range gives null, and so does kind 0, whose entry is null itself. Callers therefore need
// a single null check for both cases.
template <size_t Count>
const char16_t* WordAt(const char16_t* const (&words)[Count], int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < Count ? words[index] : nullptr;
}

} // namespace

bool ParsePuzzleItemKind(const String& word, int32_t& kind)
{
    return FindWord(kKindWords, word, kind);
}

bool ParsePuzzleItemState(const String& word, int32_t& state)
{
    return FindWord(kStateWords, word, state);
}

const char16_t* PuzzleItemKindWord(int32_t kind)
{
    return WordAt(kKindWords, kind);
}

const char16_t* PuzzleItemStateWord(int32_t state)
{
    return WordAt(kStateWords, state);
}

PuzzleItem::PuzzleItem(const String& id) : m_Id(id) {}

ItemView* PuzzleItem::GetDragView() const
{
    return InstanceAs<ItemView>(m_DragView);
}

ItemCell* PuzzleItem::GetInventoryCell() const
{
    return InstanceAs<ItemCell>(m_InventoryView);
}

// Null drops the link. Only a weak handle is kept, so the item never keeps a cell alive.
void PuzzleItem::SetInventoryCell(ItemCell* cell)
{
    m_InventoryView = cell ? cell->GetHandle() : WeakHandle();
}

// A cell that has a view wins even when the item also has a drag view. A cell without a view
// counts as no cell, and the choice then falls to the board.
void PuzzleItem::SendViewHome()
{
    const ItemCell* cell = GetInventoryCell();
    if (ItemView* view = cell ? cell->GetView() : nullptr) {
        view->ResetPosition();
    } else if (m_Board && HasDragView()) {
        m_Board->ReturnHeldItem(this, false);
    } else if (m_Board) {
        m_Board->ClearHeldItem();
    }
}

String PuzzleItem::GetArtSuffix() const
{
    const SceneInfo* scene = m_Board ? m_Board->GetScene() : nullptr;
    KavellEngine::StringList parts;
    if (scene) {
        KavellEngine::SplitString(scene->GetPackage(), parts, u'_', false);
    }
    return parts.empty() ? String() : parts.back();
}

// The definition takes the last part of the view path, while the instance name repeats the whole
// path. With view "room.key" and suffix "night" the definition is "key_night" and the name
// "room.key_room.key_night"; without a suffix they are "key" and "room.key_room.key".
void PuzzleItem::MakeDragView(KavellEngine::Instance_Movie& boardMovie)
{
    KavellEngine::StringList names;
    KavellEngine::SplitString(m_View, names, u'.', false);
    const String last = names.empty() ? m_View : names.back();
    const String suffix = GetArtSuffix();
    const String definition = suffix.IsEmpty() ? last : Format(u"%s_%s", last, suffix);
    const String name = suffix.IsEmpty() ? Format(u"%s_%s", m_View, m_View) : Format(u"%s_%s_%s", m_View, m_View, suffix);
    auto* view = InstanceAs<ItemView>(boardMovie.CreateChild(definition, name, ItemView::StaticClass()));
    // Without a view m_DragView stays unset, so HasDragView goes on answering false.
    if (!view) {
        return;
    }
    m_DragView = view->GetHandle();
    view->SetBoard(m_Board);
    view->SetItem(this);
    view->Attach(view->GetHandle());
    view->MoveToBack();
}

// The view lets go of the item and the board before it leaves its parent, since it holds both by
// plain pointer. The handle is reset at the end, so a second call finds nothing to remove.
void PuzzleItem::RemoveDragView()
{
    if (ItemView* view = GetDragView()) {
        view->SetItem(nullptr);
        view->SetBoard(nullptr);
        view->RemoveFromParent(true);
    }
    m_DragView = WeakHandle();
}

// Stops at the first attribute that fails, and what was read before it stays: a bad state word
// leaves the new kind and view in place. After false the item should not be used as loaded.
bool PuzzleItem::Read(const XmlNode& element)
{
    String word;
    if (!element.GetAttribute(word, kType) || !ParsePuzzleItemKind(word, m_Kind)) {
        return false;
    }
    // Other kinds do not need popup_id, and it is not read for them.
    if (m_Kind == kItemActivator && !element.GetAttribute(m_PopupId, kPopupId)) {
        return false;
    }
    if (!element.GetAttribute(m_View, kView)) {
        return false;
    }
    if (!element.GetAttribute(word, kState) || !ParsePuzzleItemState(word, m_State)) {
        return false;
    }
    // An element without use_left stands for a single use; a written 0 stays 0.
    m_UsesLeft = element.FindAttribute(kUseLeft) ? element.GetAttributeInt(kUseLeft) : 1;
    // The message is optional and so is either of its texts, so these results do not affect the
    // return value.
    if (const XmlNode* message = element.FindChild(kMessage.View())) {
        message->GetAttribute(m_MessageText1, kText1);
        message->GetAttribute(m_MessageText2, kText2);
    }
    return true;
}

void PuzzleItem::WriteUsesLeft(XmlNode& element) const
{
    element.SetAttribute(kUseLeft, Format(u"%d", m_UsesLeft));
}

void PuzzleItem::Write(XmlNode& parent) const
{
    XmlNode* element = AppendNamedChild(kItem, parent);
    element->SetAttribute(kId, m_Id);
    // An item that went through PuzzlePanel::AddItem is saved as "use", because the panel changed
    // its kind on the way in.
    if (const char16_t* kind = PuzzleItemKindWord(m_Kind)) {
        element->SetAttribute(kType, String(kind));
    }
    if (m_Kind == kItemActivator) {
        element->SetAttribute(kPopupId, m_PopupId);
    }
    element->SetAttribute(kView, m_View);
    if (const char16_t* state = PuzzleItemStateWord(m_State)) {
        element->SetAttribute(kState, String(state));
    }
    WriteUsesLeft(*element);
    // The child is left out when both texts are empty; with only one text set, both attributes are
    // written.
    if (!m_MessageText1.IsEmpty() || !m_MessageText2.IsEmpty()) {
        XmlNode* message = AppendNamedChild(kMessage, *element);
        message->SetAttribute(kText1, m_MessageText1);
        message->SetAttribute(kText2, m_MessageText2);
    }
}

bool PuzzleItem::CreateView(IPuzzleBoard& board)
{
    m_Board = &board;
    m_OnScene = true;
    // Both links start empty, so a cell has to be given the item after this call, as Combine does
    // with a new combination.
    m_InventoryView = WeakHandle();
    m_DragView = WeakHandle();
    KavellEngine::Instance_Movie& boardMovie = board.GetBoardMovie();
    KavellEngine::StringList names;
    KavellEngine::SplitString(m_View, names, u'.', false);
    // Without path parts to follow, an item in the scene is looked up by its id; in any other
    // state the view is used as it stands.
    if (m_View.IsEmpty() || names.empty()) {
        m_Instance = boardMovie.FindChildByPath(m_State == kInScene ? m_Id : m_View);
    } else {
        // Goes down one level per part: "room.shelf.key" finds room below the board, then shelf in
        // it, then key. The walk ends at the first missing part, and m_Instance is then invalid.
        WeakHandle found = boardMovie.FindChildByPath(names.front());
        for (auto name = std::next(names.begin()); name != names.end() && found.IsValid(); ++name) {
            found = found.FindChild(*name);
        }
        m_Instance = found;
    }
    // The drag view does not depend on the picture: it is made even when the search above found
    // none.
    if (m_Kind == kItemDraggable) {
        MakeDragView(boardMovie);
    }
    // A get item shows only in its popup; an item carried, combined or used has left the scene,
    // and a scene entered again must not offer it a second time.
    const bool leftScene = m_State == kInInventory || m_State == kInGroup || m_State == kInUsed;
    auto* picture = m_Instance.GetAs<Instance_Base>();
    if (picture && (m_Kind == kItemGet || leftScene)) {
        picture->SetVisible(false);
        m_OnScene = false;
    }
    return picture != nullptr;
}

bool PuzzleItem::OnClicked()
{
    if (m_Kind == kItemUsable) {
        if (auto* picture = m_Instance.GetAs<Instance_Base>()) {
            picture->SetVisible(false);
        }
        // Cleared even when the picture is gone, so IsOnScene does not depend on it.
        m_OnScene = false;
    }
    return true;
}

// Both items must belong to definitions with the same id. Every refusal comes before the first
// change, so after false both items and their cells are as they were.
bool PuzzleItem::Combine(PuzzleItem& target)
{
    SceneInfo* scene = m_Board ? m_Board->GetScene() : nullptr;
    Puzzle* puzzle = scene ? Puzzle::Of(*scene) : nullptr;
    const ItemCombinationDefinition* definition = puzzle ? puzzle->FindDefinitionFor(*this) : nullptr;
    if (!definition) {
        return false;
    }
    // The combination shows in the cell this item showed in.
    ItemCell* mine = GetInventoryCell();
    // The target is already a combination: this item joins it, and the combination moves to this
    // item's cell. Its old cell is emptied first so that it does not show in two places, unless
    // both are the same cell.
    if (auto* combination = dynamic_cast<ItemCombination*>(&target)) {
        const ItemCombinationDefinition* targetDefinition = combination->GetDefinition();
        if (!targetDefinition || targetDefinition->GetId() != definition->GetId()) {
            return false;
        }
        combination->Accepts(*this);
        if (ItemCell* theirs = combination->GetInventoryCell(); theirs && theirs != mine) {
            theirs->SetItem(nullptr);
        }
        if (mine) {
            mine->SetItem(combination);
        }
        combination->RefreshPicture();
        return true;
    }
    const ItemCombinationDefinition* targetDefinition = puzzle->FindDefinitionFor(target);
    if (!targetDefinition || targetDefinition->GetId() != definition->GetId()) {
        return false;
    }
    // Two plain items make a new combination, named after the dropped one: "key" gives
    // "key_group". Its number of uses comes from the definition, not from the two parts.
    auto made = std::make_unique<ItemCombination>(*puzzle, m_Id + u"_group");
    made->CreateView(*m_Board);
    made->SetDefinition(definition);
    made->SetUsesLeft(definition->GetUsesLeft());
    made->SetState(kInInventory);
    // Only the target's cell is emptied; this item's cell gets the combination in its place.
    if (ItemCell* theirs = target.GetInventoryCell()) {
        theirs->SetItem(nullptr);
    }
    made->Accepts(*this);
    made->Accepts(target);
    if (mine) {
        mine->SetItem(made.get());
    }
    made->RefreshPicture();
    // The puzzle takes ownership last. The cell holds only a plain pointer to the combination, and
    // made must not be used after the move.
    puzzle->AddItem(std::move(made));
    return true;
}

} // namespace Petalwick
