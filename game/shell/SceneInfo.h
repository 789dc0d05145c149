#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/SerialXMLClass.h"
#include "game/shell/FindListEntry.h"
#include "game/shell/IScenePuzzle.h"

namespace Petalwick {

class Location;

// Scene status values.
enum SceneStatus : int32_t {
    kSceneAvailable = 0,
    kSceneEscapeEntered = 1,
    kSceneNotAvailable = 2,
    kSceneCompleted = 3,
};

using FindList = std::vector<std::unique_ptr<FindListEntry>>;

// The first entry of the list with that identifier (the instance name it was made for), or null.
FindListEntry* FindEntryById(const FindList& list, const KavellEngine::String& id);

// One scene: its definition from "locations.xml" and its progress. The map keeps the definitions,
// each profile a copy of its own that play changes and the profile store keeps. An escape scene is
// owned by the scene it is entered from.
class SceneInfo : public KavellEngine::SerialXMLClass {
public:
    // For reading a stored scene.
    SceneInfo() = default;
    SceneInfo(const KavellEngine::String& name, const KavellEngine::String& package, uint32_t number);

    bool Write(KavellEngine::XmlNode& element) override;
    bool Read(const KavellEngine::XmlNode& element) override;

    const KavellEngine::String& GetName() const { return m_Name; }
    const KavellEngine::String& GetPackage() const { return m_Package; }
    const KavellEngine::String& GetAmbientFile() const { return m_AmbientFile; }
    void SetAmbientFile(const KavellEngine::String& file) { m_AmbientFile = file; }
    const KavellEngine::String& GetLetter() const { return m_Letter; }
    void SetLetter(const KavellEngine::String& letter) { m_Letter = letter; }
    void SetCategory(const KavellEngine::String& key, uint32_t count) { m_Category[key] = count; }
    Location* GetOwner() const { return m_Owner; }
    void SetOwner(Location* owner) { m_Owner = owner; }
    SceneInfo* GetEscape() const { return m_HasEscape ? m_EscapeInfo.get() : nullptr; }
    // The scene owns the escape scene and marks it as one.
    void SetEscape(std::unique_ptr<SceneInfo> escape);

    // The first entry of that identifier, or null.
    FindListEntry* FindListEntryByName(const KavellEngine::String& id) const;
    FindListEntry* FindTokenByName(const KavellEngine::String& id) const;
    // Removes the first find-list entry of that item name.
    void RemoveFromFindList(const KavellEngine::String& itemName);
    // Whether the first entry whose identifier ends with "_dictionary" is found; true without one.
    bool IsDictionaryFound() const;
    // Shuffles a find list of two entries or more until its first entry is another item than the
    // given one; a bounded number of tries, since a list of that item alone can never get there.
    // When the tries run out another item, if there is one, is moved to the top.
    void ShuffleFindList(const KavellEngine::String& itemName);
    // One item less to find, never below 0; the running board's idle help and glint wait anew.
    void DecrementItemsToWin();
    bool HasCouponsLeft() const;
    bool HasDiceLeft() const;
    bool IsCasinoScene() const;

    // A profile's copy of a definition: every member but the four lists and the puzzle, with the
    // escape scene copied in turn. The copy has no owner until a location takes it.
    std::unique_ptr<SceneInfo> Clone() const;
    // Resets a profile's copy to the definition for a level restart: the lists are emptied, the
    // puzzle is let go (the next visit reads the puzzle file again) and the escape scene is reset
    // in turn.
    void CopyFrom(const SceneInfo& definition);

    // The scene's puzzle for a board that starts the scene: a scene without one makes one and
    // reads its puzzle file; a scene with one continues from the state saved in it. False when
    // it did not load, and the scene is then played without it.
    bool LoadPuzzle(KavellEngine::Instance_Movie& board);
    // The puzzle in use, or null.
    IScenePuzzle* GetPuzzle() const { return m_Puzzle; }
    // A won scene starts its puzzle afresh at the next visit. The puzzle object stays until then,
    // since the board that won may still be running it.
    void ForgetPuzzle() { m_Puzzle = nullptr; }

    static constexpr int kMaxShuffleAttempts = 64;

    KavellEngine::String m_Name;
    KavellEngine::String m_Package;
    uint32_t m_Number = 0;
    int32_t m_Status = kSceneNotAvailable;
    int32_t m_BttnType = 0;
    int32_t m_WinProgress = 0;
    int32_t m_CircleIcon = 4;
    int32_t m_CircleAfterLetterIcon = 4;
    int32_t m_OrderMode = 0;
    int32_t m_EncryptMode = 0;
    int32_t m_Type = 0;
    int32_t m_CompleteMessageType = 1;
    uint32_t m_Items = 0;
    uint32_t m_ItemsToWin = 999;
    uint32_t m_InitialItemsToWin = 999;
    uint32_t m_Easy = 0;
    uint32_t m_Hard = 0;
    uint32_t m_Normal = 0;
    uint32_t m_Special = 0;
    std::map<KavellEngine::String, uint32_t> m_Category;
    FindList m_FindList;
    FindList m_FindListTokens;
    FindList m_BluebirdList;
    FindList m_CouponsList;
    IScenePuzzle* m_Puzzle = nullptr;
    bool m_HideInactiveItems = false;
    bool m_IsEscape = false;
    bool m_HasEscape = false;
    std::unique_ptr<SceneInfo> m_EscapeInfo;
    bool m_HintAllow = false;
    bool m_DicesAllow = true;
    bool m_CouponsAllow = true;
    bool m_HasSNFItemsInPopup = false;
    bool m_IsSNFDisabled = false;
    bool m_IsSNFCouponsDisabled = false;
    bool m_IsSNFDiecesDisabled = false;
    KavellEngine::String m_AmbientFile;
    bool m_TimeOff = false;
    bool m_NeedToShowLetter = false;
    KavellEngine::String m_Letter;
    int32_t m_MaxInventory = 0;

private:
    void CopyScalarsFrom(const SceneInfo& other);
    // A new puzzle in use, owned by the scene.
    IScenePuzzle* MakePuzzle();

    Location* m_Owner = nullptr;
    // The puzzle the scene owns; m_Puzzle is the one in use, or null once it was let go.
    std::unique_ptr<IScenePuzzle> m_OwnedPuzzle;
};

} // namespace Petalwick
