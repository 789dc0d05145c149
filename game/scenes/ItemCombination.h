#pragma once

#include <vector>

#include "game/scenes/PuzzleItem.h"

namespace Petalwick {

class Puzzle;

// What items combine into (an ITEM_COMBINATION_DEFINITION element): the items it is made of,
// each with the name of its child in the combination's picture, and the messages of a whole and
// of an unfinished combination.
class ItemCombinationDefinition {
public:
    explicit ItemCombinationDefinition(Puzzle& puzzle) : m_Puzzle(&puzzle) {}

    // False for a missing id, type or view, a type outside its table, or a part that is no
    // item read before or has no view.
    bool Read(const KavellEngine::XmlNode& element);
    void Write(KavellEngine::XmlNode& parent) const;

    bool HasPart(const KavellEngine::String& itemId) const;
    const std::vector<PuzzleItem*>& GetParts() const { return m_Parts; }
    const KavellEngine::String& GetId() const { return m_Id; }
    const KavellEngine::String& GetView() const { return m_View; }
    int32_t GetKind() const { return m_Kind; }
    int32_t GetUsesLeft() const { return m_UsesLeft; }
    // MESSAGE1 belongs to a combination of every part, MESSAGE2 to one still missing some.
    const KavellEngine::String& GetCompleteText1() const { return m_CompleteText1; }
    const KavellEngine::String& GetCompleteText2() const { return m_CompleteText2; }
    const KavellEngine::String& GetPartialText1() const { return m_PartialText1; }
    const KavellEngine::String& GetPartialText2() const { return m_PartialText2; }

private:
    // Items of the puzzle; not owned.
    std::vector<PuzzleItem*> m_Parts;
    Puzzle* m_Puzzle = nullptr;
    int32_t m_Kind = kItemNone;
    KavellEngine::String m_Id;
    KavellEngine::String m_View;
    int32_t m_UsesLeft = 1;
    KavellEngine::String m_CompleteText1;
    KavellEngine::String m_CompleteText2;
    KavellEngine::String m_PartialText1;
    KavellEngine::String m_PartialText2;
};

// Items put together in the inventory (an ITEM_COMBINATION element, or made in play): it
// absorbs the parts of one definition and is used as one usable item.
class ItemCombination : public PuzzleItem {
public:
    ItemCombination(Puzzle& puzzle, const KavellEngine::String& id);

    int32_t GetKind() const override { return kItemUsable; }
    // False for a missing id, def_id or state, a definition or part item that names nothing, a
    // state outside its table or a part without id.
    bool Read(const KavellEngine::XmlNode& element) override;
    bool CreateView(IPuzzleBoard& board) override;
    void Write(KavellEngine::XmlNode& parent) const override;
    bool HitTest(float, float) const override { return false; }
    bool IsOnScene() const override { return false; }
    KavellEngine::String GetView() const override;
    bool Combine(PuzzleItem& target) override { return Accepts(target); }
    KavellEngine::String GetUseId() const override;

    // Absorbs an item of its definition, or every part of a combination of the same definition
    // (which is then removed from the puzzle and deleted); false for anything else.
    bool Accepts(PuzzleItem& item);
    // Shows in the inventory cell's picture the child of every part absorbed.
    void RefreshPicture();
    // Holds every part of its definition.
    bool IsComplete() const;

    bool HasPart(const KavellEngine::String& itemId) const;
    const std::vector<PuzzleItem*>& GetParts() const { return m_Parts; }
    const ItemCombinationDefinition* GetDefinition() const { return m_Definition; }
    void SetDefinition(const ItemCombinationDefinition* definition) { m_Definition = definition; }

private:
    bool Absorb(PuzzleItem& item);

    // Items of the puzzle; not owned.
    std::vector<PuzzleItem*> m_Parts;
    size_t m_PartCount = 0;
    Puzzle* m_Puzzle = nullptr;
    const ItemCombinationDefinition* m_Definition = nullptr;
};

} // namespace Petalwick
