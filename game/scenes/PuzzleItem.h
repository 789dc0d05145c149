#pragma once

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/String.h"

namespace KavellEngine {
class Instance_Movie;
class XmlNode;
}

namespace Petalwick {

class IPuzzleBoard;
class ItemCell;
class ItemView;

// Kinds of the adventure layer's items (the attribute type).
enum PuzzleItemKind : int32_t {
    kItemNone = 0,
    kItemEscape = 1,
    kItemActivator = 2,
    kItemUsable = 3,
    kItemLogic = 4,
    kItemStatic = 5,
    kItemGet = 6,
    kItemDraggable = 7,
};

// Where an item is (the attribute state).
enum PuzzleItemState : int32_t {
    kInScene = 0,
    kInPopup = 1,
    kInInventory = 2,
    kInGroup = 3,
    kInUsed = 4,
    kInNone = 5,
};

// The words of the two tables; false or null for a word or a value outside them.
bool ParsePuzzleItemKind(const KavellEngine::String& word, int32_t& kind);
bool ParsePuzzleItemState(const KavellEngine::String& word, int32_t& state);
const char16_t* PuzzleItemKindWord(int32_t kind);
const char16_t* PuzzleItemStateWord(int32_t state);

// An item of a scene's adventure layer (an ITEM element): clicked in the scene, picked up into
// the inventory, used in popups or combined with other items. Its picture is a descendant of
// the board named by its dotted view path.
class PuzzleItem {
public:
    explicit PuzzleItem(const KavellEngine::String& id);
    virtual ~PuzzleItem() = default;
    PuzzleItem(const PuzzleItem&) = delete;
    PuzzleItem& operator=(const PuzzleItem&) = delete;

    virtual int32_t GetKind() const { return m_Kind; }
    void SetKind(int32_t kind) { m_Kind = kind; }
    // False for a missing type, view or state, a word outside its table, or an act item
    // without popup_id.
    virtual bool Read(const KavellEngine::XmlNode& element);
    // Finds the picture below the board; false when there is none.
    virtual bool CreateView(IPuzzleBoard& board);
    virtual void Write(KavellEngine::XmlNode& parent) const;
    // A click reached the item: a usable item leaves the scene. Always true.
    virtual bool OnClicked();
    virtual bool HitTest(float, float) const { return true; }
    virtual bool IsOnScene() const { return m_OnScene; }
    virtual KavellEngine::String GetView() const { return m_View; }
    // This item dropped on the target; true when they combined.
    virtual bool Combine(PuzzleItem& target);

    // The id a use zone asks for: a combination answers with its definition's.
    virtual KavellEngine::String GetUseId() const { return m_Id; }
    // The board view of a draggable item, made with the item's picture.
    bool HasDragView() const { return m_DragView.IsValid(); }
    ItemView* GetDragView() const;
    // The inventory cell that shows the item, or null.
    ItemCell* GetInventoryCell() const;
    void SetInventoryCell(ItemCell* cell);
    // The item's picture in its cell goes back there; an item with its own view on the board is
    // returned by the board, which gives the zone it was taken from its picture back; without
    // either the board simply lets go of it.
    void SendViewHome();
    // The last "_"-separated part of the scene's package, which names the art of the item's
    // pictures; empty when the package has none.
    KavellEngine::String GetArtSuffix() const;
    // A draggable item's view on the board goes with the item.
    void RemoveDragView();

    const KavellEngine::String& GetId() const { return m_Id; }
    int32_t GetState() const { return m_State; }
    void SetState(int32_t state) { m_State = state; }
    const KavellEngine::String& GetPopupId() const { return m_PopupId; }
    const KavellEngine::String& GetGroupView() const { return m_GroupView; }
    void SetGroupView(const KavellEngine::String& view) { m_GroupView = view; }
    const KavellEngine::WeakHandle& GetInstance() const { return m_Instance; }
    const KavellEngine::String& GetMessageText1() const { return m_MessageText1; }
    const KavellEngine::String& GetMessageText2() const { return m_MessageText2; }
    int32_t GetUsesLeft() const { return m_UsesLeft; }
    void SetUsesLeft(int32_t uses) { m_UsesLeft = uses; }
    IPuzzleBoard* GetBoard() const { return m_Board; }

protected:
    void WriteUsesLeft(KavellEngine::XmlNode& element) const;
    void MakeDragView(KavellEngine::Instance_Movie& boardMovie);

    bool m_OnScene = false;
    KavellEngine::WeakHandle m_Instance;
    int32_t m_State = kInScene;
    KavellEngine::String m_View;
    KavellEngine::String m_GroupView;
    KavellEngine::String m_Id;
    int32_t m_Kind = kItemNone;
    KavellEngine::String m_PopupId;
    KavellEngine::String m_MessageText1;
    KavellEngine::String m_MessageText2;
    IPuzzleBoard* m_Board = nullptr;
    // The inventory cell that shows the item, and a draggable item's own view on the board.
    KavellEngine::WeakHandle m_InventoryView;
    KavellEngine::WeakHandle m_DragView;
    int32_t m_UsesLeft = 1;
};

} // namespace Petalwick
