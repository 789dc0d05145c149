/*
 * Reads combinations and their definitions from XML, writes them back, and merges items in play. A
 * definition looks its parts up in the puzzle, and a combination looks up both its definition and
 * its parts, so items must be read first, then definitions, then combinations. Loading and play
 * share one path: Accepts checks that an item belongs to the same definition, Absorb moves it into
 * the group and RefreshPicture shows it. Part lists hold plain pointers, and parts are compared by
 * id.
 */
#include "game/scenes/ItemCombination.h"

#include <algorithm>

#include "engine/core/Format.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCell.h"
#include "game/scenes/ItemView.h"
#include "game/scenes/Puzzle.h"
#include "game/shell/InstanceLookup.h"

namespace Petalwick {

using KavellEngine::Format;
using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kDefinitionElement(u"ITEM_COMBINATION_DEFINITION");
const String kCombinationElement(u"ITEM_COMBINATION");
const String kItem(u"ITEM");
const String kMessage1(u"MESSAGE1");
const String kMessage2(u"MESSAGE2");
const String kId(u"id");
const String kDefId(u"def_id");
const String kType(u"type");
const String kView(u"view");
const String kState(u"state");
const String kUseLeft(u"use_left");
const String kText1(u"text1");
const String kText2(u"text2");

void ReadMessage(const XmlNode& element, const String& name, String& text1, String& text2)
{
    if (const XmlNode* message = element.FindChild(name.View())) {
        message->GetAttribute(text1, kText1);
        message->GetAttribute(text2, kText2);
    }
}

// A message is written when it says something, whatever the other one says.
void WriteMessage(XmlNode& element, const String& name, const String& text1, const String& text2)
{
    if (text1.IsEmpty() && text2.IsEmpty()) {
        return;
    }
    XmlNode* message = AppendNamedChild(name, element);
    message->SetAttribute(kText1, text1);
    message->SetAttribute(kText2, text2);
}

int32_t ReadUsesLeft(const XmlNode& element)
{
    // An explicit use_left of 0 stays 0; only an absent attribute counts as 1.
    return element.FindAttribute(kUseLeft) ? element.GetAttributeInt(kUseLeft) : 1;
}

bool HasItemOfId(const std::vector<PuzzleItem*>& items, const String& id)
{
    return std::any_of(items.begin(), items.end(), [&id](const PuzzleItem* item) { return item->GetId() == id; });
}

} // namespace

bool ItemCombinationDefinition::Read(const XmlNode& element)
{
    String type;
    if (!element.GetAttribute(m_Id, kId) || !element.GetAttribute(type, kType) ||
        !ParsePuzzleItemKind(type, m_Kind) || !element.GetAttribute(m_View, kView)) {
        return false;
    }
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != kItem) {
            continue;
        }
        String id;
        String view;
        PuzzleItem* part = child->GetAttribute(id, kId) ? m_Puzzle->FindItem(id) : nullptr;
        if (!part || !child->GetAttribute(view, kView)) {
            return false;
        }
        // The group view is kept on the item, not here, so an item listed by two definitions has
        // the view of the one read last. Write takes it back from the item.
        part->SetGroupView(view);
        m_Parts.push_back(part);
    }
    m_UsesLeft = ReadUsesLeft(element);
    ReadMessage(element, kMessage1, m_CompleteText1, m_CompleteText2);
    ReadMessage(element, kMessage2, m_PartialText1, m_PartialText2);
    return true;
}

void ItemCombinationDefinition::Write(XmlNode& parent) const
{
    XmlNode* element = AppendNamedChild(kDefinitionElement, parent);
    element->SetAttribute(kId, m_Id);
    if (const char16_t* kind = PuzzleItemKindWord(m_Kind)) {
        element->SetAttribute(kType, String(kind));
    }
    element->SetAttribute(kView, m_View);
    for (const PuzzleItem* part : m_Parts) {
        XmlNode* item = AppendNamedChild(kItem, *element);
        item->SetAttribute(kId, part->GetId());
        item->SetAttribute(kView, part->GetGroupView());
    }
    element->SetAttribute(kUseLeft, Format(u"%d", m_UsesLeft));
    WriteMessage(*element, kMessage1, m_CompleteText1, m_CompleteText2);
    WriteMessage(*element, kMessage2, m_PartialText1, m_PartialText2);
}

bool ItemCombinationDefinition::HasPart(const String& itemId) const
{
    return HasItemOfId(m_Parts, itemId);
}

ItemCombination::ItemCombination(Puzzle& puzzle, const String& id) : PuzzleItem(id), m_Puzzle(&puzzle)
{
    m_Kind = kItemUsable;
}

bool ItemCombination::Read(const XmlNode& element)
{
    String definitionId;
    String state;
    if (!element.GetAttribute(m_Id, kId) || !element.GetAttribute(definitionId, kDefId)) {
        return false;
    }
    // The definition has to be in place before the parts are read, because Accepts refuses
    // everything without one.
    m_Definition = m_Puzzle->FindDefinition(definitionId);
    if (!m_Definition || !element.GetAttribute(state, kState) || !ParsePuzzleItemState(state, m_State)) {
        return false;
    }
    for (const std::unique_ptr<XmlNode>& child : element.GetChildren()) {
        if (child->GetName() != kItem) {
            continue;
        }
        String id;
        PuzzleItem* part = child->GetAttribute(id, kId) ? m_Puzzle->FindItem(id) : nullptr;
        if (!part) {
            return false;
        }
        // An accepted part goes through the same steps as in play: its state becomes kInGroup and
        // a cell holding it is emptied.
        Accepts(*part);
    }
    m_UsesLeft = ReadUsesLeft(element);
    return true;
}

// Builds no view of its own: ItemCell::MakeView makes the picture once the combination is in a
// cell, and passes on the board kept here.
bool ItemCombination::CreateView(IPuzzleBoard& board)
{
    m_Board = &board;
    m_OnScene = m_State == kInInventory;
    return true;
}

void ItemCombination::Write(XmlNode& parent) const
{
    XmlNode* element = AppendNamedChild(kCombinationElement, parent);
    element->SetAttribute(kId, m_Id);
    element->SetAttribute(kDefId, m_Definition ? m_Definition->GetId() : String());
    if (const char16_t* state = PuzzleItemStateWord(m_State)) {
        element->SetAttribute(kState, String(state));
    }
    for (const PuzzleItem* part : m_Parts) {
        AppendNamedChild(kItem, *element)->SetAttribute(kId, part->GetId());
    }
    WriteUsesLeft(*element);
}

String ItemCombination::GetView() const
{
    return m_Definition ? m_Definition->GetView() : String();
}

String ItemCombination::GetUseId() const
{
    // The use id is the definition's, so two combinations of one definition give the same one
    // although their own ids differ.
    return m_Definition ? m_Definition->GetId() : String();
}

bool ItemCombination::HasPart(const String& itemId) const
{
    return HasItemOfId(m_Parts, itemId);
}

bool ItemCombination::IsComplete() const
{
    if (!m_Definition) {
        return false;
    }
    const std::vector<PuzzleItem*>& wanted = m_Definition->GetParts();
    // Walks the wanted parts, not the held ones: with a, b and c wanted and a and c held, b fails
    // and the result is false. A definition with no parts counts as complete.
    return std::all_of(wanted.begin(), wanted.end(), [this](const PuzzleItem* part) { return HasPart(part->GetId()); });
}

// Does no checks of its own, so Accepts must have approved the item. The picture is refreshed
// after the part is in m_Parts, since HasPart decides what shows.
bool ItemCombination::Absorb(PuzzleItem& item)
{
    m_Parts.push_back(&item);
    item.SetState(kInGroup);
    ++m_PartCount;
    if (ItemCell* cell = item.GetInventoryCell()) {
        cell->SetItem(nullptr);
    }
    RefreshPicture();
    return true;
}

bool ItemCombination::Accepts(PuzzleItem& item)
{
    // A combination given itself would otherwise absorb its own parts and then be removed.
    if (&item == this || !m_Definition) {
        return false;
    }
    if (auto* other = dynamic_cast<ItemCombination*>(&item)) {
        if (!other->m_Definition || other->m_Definition->GetId() != m_Definition->GetId()) {
            return false;
        }
        // Walks a copy, so the loop does not depend on what Absorb changes. With a held here and b
        // and c in the other, this one ends with a, b and c.
        for (PuzzleItem* part : std::vector<PuzzleItem*>(other->m_Parts)) {
            Absorb(*part);
        }
        // Nothing may point at the other combination once it goes with `removed`: its cell is
        // emptied and the board lets go of it.
        if (ItemCell* cell = other->GetInventoryCell()) {
            cell->SetItem(nullptr);
        }
        // The other combination has no board if CreateView was not called on it; this one's board
        // serves then.
        IPuzzleBoard* board = other->GetBoard() ? other->GetBoard() : m_Board;
        if (board && board->GetHeldItem() == other) {
            board->ClearHeldItem();
        }
        // What RemoveItem hands back is owned by this local and deleted as the block returns, so
        // after true the caller must not touch a combination it passed in.
        const std::vector<std::unique_ptr<PuzzleItem>> removed = m_Puzzle->RemoveItem(*other);
        RefreshPicture();
        return true;
    }
    const ItemCombinationDefinition* definition = m_Puzzle->FindDefinitionFor(item);
    if (!definition || definition->GetId() != m_Definition->GetId()) {
        return false;
    }
    return Absorb(item);
}

void ItemCombination::RefreshPicture()
{
    const ItemCell* cell = GetInventoryCell();
    ItemView* picture = cell ? cell->GetView() : nullptr;
    if (!picture || !m_Definition) {
        return;
    }
    // Goes over the definition's parts so that missing ones are hidden as well as held ones shown:
    // with a and b held out of a, b and c, the child for c is hidden.
    for (const PuzzleItem* part : m_Definition->GetParts()) {
        if (auto* child = InstanceAs<KavellEngine::Instance_Base>(picture->FindDescendant(part->GetGroupView()))) {
            child->SetVisible(HasPart(part->GetId()));
        }
    }
}

} // namespace Petalwick
