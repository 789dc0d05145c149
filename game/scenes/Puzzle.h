#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "game/shell/IScenePuzzle.h"

namespace Petalwick {

class IPuzzleBoard;
class ItemCombinationDefinition;
class MinigamePopup;
class Popup;
class PopupActiveZone;
class PopupCondition;
class PuzzleItem;
class SceneInfo;
class ScenePopup;

// A scene's adventure layer on top of its find list: the popups that open over the scene, the
// items the player clicks, picks up, uses or combines, and what combines with what. Read from
// the scene's puzzle file "Levels\puzzles\<scene>_puzzle.xml", kept in the scene's record and
// saved with the profile, so that a scene entered again continues where it was left.
//
// The popups are children of the board and die with it; the puzzle only lists them, by handle,
// and outlives every board of its scene. The items and definitions are the puzzle's own.
class Puzzle : public IScenePuzzle {
    KAVELL_DECLARE_INSTANCE_CLASS(Puzzle)

    // Frames until a zone under a resting pointer glints again.
    static constexpr int32_t kOverGlowFrames = 120;
    static constexpr char16_t kFileFormat[] = u"Levels\\puzzles\\%s_puzzle.xml";

    Puzzle();
    explicit Puzzle(IPuzzleBoard* board);
    ~Puzzle() override;

    // The puzzle in use of the scene, or null.
    static Puzzle* Of(const SceneInfo& scene);

    // IScenePuzzle
    bool Write(KavellEngine::XmlNode& parent) override;
    bool Read(const KavellEngine::XmlNode& record) override;
    void Clear() override;
    // The board's movie must be an IPuzzleBoard; any other leaves the puzzle without a board.
    void BindBoard(KavellEngine::Instance_Movie& board) override;
    bool Load(std::unique_ptr<KavellEngine::XmlNode> element) override;
    std::unique_ptr<KavellEngine::XmlNode> ParseSavedState() const override;
    void MarkDirty() override { m_Dirty = true; }
    void ReleaseBoard() override;

    void SetBoard(IPuzzleBoard* board);
    // Null once the board's movie is gone.
    IPuzzleBoard* GetBoard() const;
    // Whether the load read its file or state; a failed load leaves an empty puzzle.
    bool IsDirty() const { return m_Dirty; }
    const KavellEngine::String& GetSavedState() const { return m_SavedState; }
    const KavellEngine::String& GetName() const { return m_Name; }
    bool IsSnfEnabled() const { return m_SnfEnabled; }
    void SetSnfEnabled(bool enabled) { m_SnfEnabled = enabled; }

    // The live popups of each list, in list order.
    std::vector<Popup*> GetPopups() const;
    std::vector<ScenePopup*> GetPopupList() const;
    std::vector<MinigamePopup*> GetMinigamePopups() const;
    // The popups, then the scene popups.
    std::vector<Popup*> GetPopupsAndScenePopups() const;
    // Every popup of the three lists.
    std::vector<Popup*> GetAllPopups() const;
    Popup* FindPopup(const KavellEngine::String& id) const;
    ScenePopup* FindScenePopup(const KavellEngine::String& id) const;
    // A popup read from a POPUP element comes back from the save among these.
    MinigamePopup* FindMinigamePopup(const KavellEngine::String& id) const;
    // A popup by id among the popups, then the scene popups.
    Popup* FindAnyPopup(const KavellEngine::String& id) const;
    // Opens the popup of that id unless one is open or it is disabled.
    void OpenPopup(const KavellEngine::String& id);
    Popup* GetCurrentPopup() const;
    void SetCurrentPopup(Popup* popup);

    const std::vector<std::unique_ptr<PuzzleItem>>& GetItems() const { return m_Items; }
    PuzzleItem* FindItem(const KavellEngine::String& id) const;
    PuzzleItem* FindItemForPopup(const Popup& popup) const;
    ItemCombinationDefinition* FindDefinition(const KavellEngine::String& id) const;
    ItemCombinationDefinition* FindDefinitionFor(const PuzzleItem& item) const;
    void AddItem(std::unique_ptr<PuzzleItem> item);
    // Takes the item out of the items and hands it over.
    std::vector<std::unique_ptr<PuzzleItem>> RemoveItem(const PuzzleItem& item);
    void AddItemToInventory(const KavellEngine::String& id);
    // Whether the inventory would take one more item.
    bool HasInventoryRoom() const;
    void PutIntoInventory(PuzzleItem& item);
    PuzzleItem* FindEscapeItem() const;

    // A left click on the scene; true when an item of the puzzle took it.
    bool OnSceneClick();

    PopupActiveZone* FindActiveZone(const KavellEngine::String& id, bool currentFramesOnly) const;
    PopupCondition* FindCondition(const KavellEngine::String& id) const;
    PopupActiveZone* FindZoneOpening(const Popup& popup) const;
    // The zone of the current frames that a board item standing for a zone names.
    PopupActiveZone* FindZoneForItem(const KavellEngine::String& zoneId) const;
    void CollectItemZones(std::vector<PopupActiveZone*>& out, int32_t difficulty) const;
    void CollectHintableZones(std::vector<PopupActiveZone*>& out) const;
    bool HasHintableZones() const;
    void PlayHint();
    bool CanCallCAS() const;

    bool ArePopupsReady() const;
    void InitializePopups();
    void ResumeAnimations();
    void RaiseScenePopupPanel();
    void RaiseSidePanel();
    void TestEventConditions();
    void TestWinConditions();
    void CheckCompletion();
    void SetPopupsPaused(bool paused);
    void LeavePopupFrames();
    virtual void ChangeMessage(const KavellEngine::String& text1, const KavellEngine::String& text2,
                               const KavellEngine::String& target);

    bool IsClickHandled() const { return m_ClickHandled; }
    void SetClickHandled(bool handled) { m_ClickHandled = handled; }
    PopupActiveZone* GetOverGlowZone() const { return m_OverGlowZone; }
    void SetOverGlowZone(PopupActiveZone* zone) { m_OverGlowZone = zone; }
    int32_t GetOverGlowCountdown() const { return m_OverGlowCountdown; }
    void SetOverGlowCountdown(int32_t frames) { m_OverGlowCountdown = frames; }
    // One playing frame of the over-glow countdown: below zero the zone is forgotten.
    void CountDownOverGlow();

private:
    bool LoadElement(const KavellEngine::XmlNode& root);
    bool LoadPopups(const KavellEngine::XmlNode& root, const KavellEngine::String& elementName,
                    KavellEngine::RInstanceClass* popupClass, std::vector<KavellEngine::WeakHandle>& list);
    bool LoadItems(const KavellEngine::XmlNode& root);
    // Builds the save form and keeps its text.
    std::unique_ptr<KavellEngine::XmlNode> BuildSaveForm();
    void Fail(const KavellEngine::String& what);
    void RemoveMadePopups();

    IPuzzleBoard* m_Board = nullptr;
    // The board's movie, to tell a board that is gone from one that is still there.
    KavellEngine::WeakHandle m_BoardMovie;
    std::vector<KavellEngine::WeakHandle> m_Popups;
    std::vector<KavellEngine::WeakHandle> m_ScenePopups;
    std::vector<KavellEngine::WeakHandle> m_MinigamePopups;
    std::vector<std::unique_ptr<PuzzleItem>> m_Items;
    std::vector<std::unique_ptr<ItemCombinationDefinition>> m_Definitions;
    KavellEngine::WeakHandle m_CurrentPopup;
    bool m_Dirty = false;
    // A load filled the popups of the board bound now.
    bool m_Live = false;
    KavellEngine::String m_SavedState;
    KavellEngine::String m_Name;
    bool m_SnfEnabled = true;
    bool m_ClickHandled = false;
    PopupActiveZone* m_OverGlowZone = nullptr;
    int32_t m_OverGlowCountdown = 0;
    // Popups this load made as children of the board; a failed load takes them away again.
    std::vector<KavellEngine::WeakHandle> m_MadePopups;
};

} // namespace Petalwick
