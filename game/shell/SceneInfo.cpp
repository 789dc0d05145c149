/*
 * Holds a scene's definition and progress, saves and restores both as XML, and resets a played
 * copy from its definition. The escape scene is a nested SceneInfo, so writing, reading, cloning
 * and resetting recurse into it, and m_HasEscape is brought back in line with m_EscapeInfo after
 * each step that may separate them. The puzzle has two pointers: m_OwnedPuzzle keeps the object
 * alive, while m_Puzzle says whether it is in use. Letting a puzzle go clears only the second, and
 * LoadPuzzle chooses between a fresh start and a saved state by it.
 */
#include "game/shell/SceneInfo.h"

#include <algorithm>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/SerialMembers.h"
#include "engine/core/StringUtil.h"
#include "game/shell/CrtShuffle.h"
#include "game/shell/Game.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/RecordMembers.h"
#include "platform/system/System.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kCategory(u"m_Category");
const String kFindList(u"m_FindList");
const String kFindListTokens(u"m_FindListTokens");
const String kBluebirdList(u"m_BluebirdList");
const String kCouponsList(u"m_CouponsList");
const String kPuzzle(u"m_Puzzle");
const String kEscapeInfo(u"m_EscapeInfo");

// Null entries don't count, and an empty list has nothing unfound.
bool HasUnfound(const FindList& list)
{
    return std::any_of(list.begin(), list.end(), [](const auto& entry) { return entry && !entry->m_Found; });
}

} // namespace

// The list keeps ownership; the returned pointer is good only until the entry is erased or the
// list cleared.
FindListEntry* FindEntryById(const FindList& list, const String& id)
{
    for (const std::unique_ptr<FindListEntry>& entry : list) {
        if (entry && entry->m_ID == id) {
            return entry.get();
        }
    }
    return nullptr;
}

SceneInfo::SceneInfo(const String& name, const String& package, uint32_t number)
    : m_Name(name), m_Package(package), m_Number(number)
{
}

// Element names are the contract with Read, so a renamed string here has to change there too. The
// owner isn't written; whoever loads a scene has to set it again.
bool SceneInfo::Write(XmlNode& element)
{
    using namespace KavellEngine;
    WriteStringMember(u"m_Name", m_Name, &element);
    WriteStringMember(u"m_Package", m_Package, &element);
    WriteUIntMember(u"m_Number", m_Number, &element);
    WriteIntMember(m_Status, u"m_Status", &element);
    WriteIntMember(m_BttnType, u"m_BttnType", &element);
    WriteIntMember(m_WinProgress, u"m_WinProgress", &element);
    WriteIntMember(m_CircleIcon, u"m_CircleIcon", &element);
    WriteIntMember(m_CircleAfterLetterIcon, u"m_CircleAfterLetterIcon", &element);
    WriteIntMember(m_OrderMode, u"m_OrderMode", &element);
    WriteIntMember(m_EncryptMode, u"m_EncryptMode", &element);
    WriteIntMember(m_Type, u"m_Type", &element);
    WriteIntMember(m_CompleteMessageType, u"m_CompleteMessageType", &element);
    WriteUIntMember(u"m_Items", m_Items, &element);
    WriteUIntMember(u"m_ItemsToWin", m_ItemsToWin, &element);
    WriteUIntMember(u"m_InitialItemsToWin", m_InitialItemsToWin, &element);
    WriteUIntMember(u"m_Easy", m_Easy, &element);
    WriteUIntMember(u"m_Hard", m_Hard, &element);
    WriteUIntMember(u"m_Normal", m_Normal, &element);
    WriteUIntMember(u"m_Special", m_Special, &element);
    WriteUIntMapMember(m_Category, kCategory, &element);
    WriteObjectVectorMember(m_FindList, kFindList, &element);
    WriteObjectVectorMember(m_FindListTokens, kFindListTokens, &element);
    WriteObjectVectorMember(m_BluebirdList, kBluebirdList, &element);
    WriteObjectVectorMember(m_CouponsList, kCouponsList, &element);
    // The element is appended even without a puzzle in use, and then stays empty.
    XmlNode* puzzle = AppendNamedChild(kPuzzle, element);
    if (m_Puzzle) {
        m_Puzzle->Write(*puzzle);
    }
    WriteBoolMember(u"m_HideInactiveItems", m_HideInactiveItems, &element);
    WriteBoolMember(u"m_IsEscape", m_IsEscape, &element);
    WriteBoolMember(u"m_HasEscape", m_HasEscape, &element);
    // Both conditions are needed: the flag can be set without an object, and an object can remain
    // behind a cleared flag.
    if (m_HasEscape && m_EscapeInfo) {
        // The escape scene writes its full set of members inside its own element, so equal member
        // names don't meet those of this scene.
        m_EscapeInfo->Write(*AppendNamedChild(kEscapeInfo, element));
    }
    WriteBoolMember(u"m_HintAllow", m_HintAllow, &element);
    WriteBoolMember(u"m_DicesAllow", m_DicesAllow, &element);
    WriteBoolMember(u"m_CouponsAllow", m_CouponsAllow, &element);
    WriteBoolMember(u"m_HasSNFItemsInPopup", m_HasSNFItemsInPopup, &element);
    WriteBoolMember(u"m_IsSNFDisabled", m_IsSNFDisabled, &element);
    WriteBoolMember(u"m_IsSNFCouponsDisabled", m_IsSNFCouponsDisabled, &element);
    WriteBoolMember(u"m_IsSNFDiecesDisabled", m_IsSNFDiecesDisabled, &element);
    WriteStringMember(u"m_AmbientFile", m_AmbientFile, &element);
    WriteBoolMember(u"m_TimeOff", m_TimeOff, &element);
    WriteBoolMember(u"m_NeedToShowLetter", m_NeedToShowLetter, &element);
    WriteStringMember(u"m_Letter", m_Letter, &element);
    WriteIntMember(m_MaxInventory, u"m_MaxInventory", &element);
    return true;
}

// Meant for a newly made scene: the category map merges with what is already there instead of
// being replaced.
bool SceneInfo::Read(const XmlNode& element)
{
    using namespace KavellEngine;
    ReadStringMember(m_Name, u"m_Name", Member(element, u"m_Name"));
    ReadStringMember(m_Package, u"m_Package", Member(element, u"m_Package"));
    ReadUIntMember(m_Number, u"m_Number", Member(element, u"m_Number"));
    ReadIntMember(m_Status, u"m_Status", Member(element, u"m_Status"));
    ReadIntMember(m_BttnType, u"m_BttnType", Member(element, u"m_BttnType"));
    ReadIntMember(m_WinProgress, u"m_WinProgress", Member(element, u"m_WinProgress"));
    ReadIntMember(m_CircleIcon, u"m_CircleIcon", Member(element, u"m_CircleIcon"));
    ReadIntMember(m_CircleAfterLetterIcon, u"m_CircleAfterLetterIcon", Member(element, u"m_CircleAfterLetterIcon"));
    ReadIntMember(m_OrderMode, u"m_OrderMode", Member(element, u"m_OrderMode"));
    ReadIntMember(m_EncryptMode, u"m_EncryptMode", Member(element, u"m_EncryptMode"));
    ReadIntMember(m_Type, u"m_Type", Member(element, u"m_Type"));
    ReadIntMember(m_CompleteMessageType, u"m_CompleteMessageType", Member(element, u"m_CompleteMessageType"));
    ReadUIntMember(m_Items, u"m_Items", Member(element, u"m_Items"));
    ReadUIntMember(m_ItemsToWin, u"m_ItemsToWin", Member(element, u"m_ItemsToWin"));
    ReadUIntMember(m_InitialItemsToWin, u"m_InitialItemsToWin", Member(element, u"m_InitialItemsToWin"));
    ReadUIntMember(m_Easy, u"m_Easy", Member(element, u"m_Easy"));
    ReadUIntMember(m_Hard, u"m_Hard", Member(element, u"m_Hard"));
    ReadUIntMember(m_Normal, u"m_Normal", Member(element, u"m_Normal"));
    ReadUIntMember(m_Special, u"m_Special", Member(element, u"m_Special"));
    ReadUIntMapMember(m_Category, kCategory, &element);
    ReadObjectVectorMember(m_FindList, kFindList, &element);
    ReadObjectVectorMember(m_FindListTokens, kFindListTokens, &element);
    ReadObjectVectorMember(m_BluebirdList, kBluebirdList, &element);
    ReadObjectVectorMember(m_CouponsList, kCouponsList, &element);
    // The puzzle object has to exist before its state can be read into it. As a result m_Puzzle is
    // set after reading whenever the puzzle class can be created, even if the element is missing,
    // and LoadPuzzle then takes its saved-state branch.
    if (IScenePuzzle* puzzle = MakePuzzle()) {
        if (const XmlNode* state = element.FindChild(kPuzzle.View())) {
            puzzle->Read(*state);
        }
    }
    ReadBoolMember(m_HideInactiveItems, u"m_HideInactiveItems", Member(element, u"m_HideInactiveItems"));
    ReadBoolMember(m_IsEscape, u"m_IsEscape", Member(element, u"m_IsEscape"));
    ReadBoolMember(m_HasEscape, u"m_HasEscape", Member(element, u"m_HasEscape"));
    if (m_HasEscape) {
        if (const XmlNode* escape = element.FindChild(kEscapeInfo.View())) {
            // Read into a separate object first, so an escape scene held before is replaced only
            // once the new one is complete. The new one has no owner yet.
            auto info = std::make_unique<SceneInfo>();
            info->Read(*escape);
            m_EscapeInfo = std::move(info);
        }
        // A scene marked as having an escape scene whose element is lost has none.
        m_HasEscape = m_EscapeInfo != nullptr;
    }
    ReadBoolMember(m_HintAllow, u"m_HintAllow", Member(element, u"m_HintAllow"));
    ReadBoolMember(m_DicesAllow, u"m_DicesAllow", Member(element, u"m_DicesAllow"));
    ReadBoolMember(m_CouponsAllow, u"m_CouponsAllow", Member(element, u"m_CouponsAllow"));
    ReadBoolMember(m_HasSNFItemsInPopup, u"m_HasSNFItemsInPopup", Member(element, u"m_HasSNFItemsInPopup"));
    ReadBoolMember(m_IsSNFDisabled, u"m_IsSNFDisabled", Member(element, u"m_IsSNFDisabled"));
    ReadBoolMember(m_IsSNFCouponsDisabled, u"m_IsSNFCouponsDisabled", Member(element, u"m_IsSNFCouponsDisabled"));
    ReadBoolMember(m_IsSNFDiecesDisabled, u"m_IsSNFDiecesDisabled", Member(element, u"m_IsSNFDiecesDisabled"));
    ReadStringMember(m_AmbientFile, u"m_AmbientFile", Member(element, u"m_AmbientFile"));
    ReadBoolMember(m_TimeOff, u"m_TimeOff", Member(element, u"m_TimeOff"));
    ReadBoolMember(m_NeedToShowLetter, u"m_NeedToShowLetter", Member(element, u"m_NeedToShowLetter"));
    ReadStringMember(m_Letter, u"m_Letter", Member(element, u"m_Letter"));
    ReadIntMember(m_MaxInventory, u"m_MaxInventory", Member(element, u"m_MaxInventory"));
    return true;
}

// Passing null removes the escape scene. The owner is copied at this moment, so a later SetOwner
// on this scene doesn't reach the escape scene.
void SceneInfo::SetEscape(std::unique_ptr<SceneInfo> escape)
{
    m_EscapeInfo = std::move(escape);
    m_HasEscape = m_EscapeInfo != nullptr;
    if (m_EscapeInfo) {
        m_EscapeInfo->m_IsEscape = true;
        m_EscapeInfo->m_Owner = m_Owner;
    }
}

FindListEntry* SceneInfo::FindListEntryByName(const String& id) const
{
    return FindEntryById(m_FindList, id);
}

FindListEntry* SceneInfo::FindTokenByName(const String& id) const
{
    return FindEntryById(m_FindListTokens, id);
}

// Compares m_Name, whereas the lookups above compare m_ID. Erasing destroys the entry, so pointers
// to it must not be kept.
void SceneInfo::RemoveFromFindList(const String& itemName)
{
    const auto found = std::find_if(m_FindList.begin(), m_FindList.end(),
                                    [&itemName](const auto& entry) { return entry && entry->m_Name == itemName; });
    if (found != m_FindList.end()) {
        m_FindList.erase(found);
    }
}

// The first matching entry decides alone; a second one that is still unfound doesn't change the
// answer.
bool SceneInfo::IsDictionaryFound() const
{
    for (const std::unique_ptr<FindListEntry>& entry : m_FindList) {
        if (entry && KavellEngine::EndsWith(entry->m_ID.View(), u"_dictionary")) {
            return entry->m_Found;
        }
    }
    return true;
}

// With fewer than two entries no other item could come first, and an empty name means there is
// nothing to avoid, so the order is left as it is.
void SceneInfo::ShuffleFindList(const String& itemName)
{
    if (m_FindList.size() < 2 || itemName.IsEmpty()) {
        return;
    }
    // Seeded from the tick count so that the order differs between calls made at different ticks.
    KavellEngine::CrtSeed(Platform::System().TickCount());
    // The predicate marks the entry that may not end up first; a null entry never matches it.
    CrtShuffleUntilFirstIsNot(
        m_FindList, [&itemName](const auto& entry) { return entry && entry->m_ID == itemName; }, kMaxShuffleAttempts);
}

// At 0 it returns before touching the board, so the timers restart only when the count really
// drops. Going from 1 to 0 still restarts them.
void SceneInfo::DecrementItemsToWin()
{
    // The count is unsigned: without this check 0 would wrap to 4294967295 and the scene could not
    // be won by counting down.
    if (m_ItemsToWin == 0) {
        return;
    }
    --m_ItemsToWin;
    const Game* game = Game::Get();
    // Both the game and its board may be absent; the count is lowered all the same.
    if (ISceneBoard* board = game ? game->GetBoard() : nullptr) {
        board->ResetIdleTimer();
        board->SetGlintTimer(ISceneBoard::kGlintSeconds);
    }
}

// Disallowed coupons count as none left, even if the list still has unfound entries.
bool SceneInfo::HasCouponsLeft() const
{
    return m_CouponsAllow && HasUnfound(m_CouponsList);
}

// The dice are the entries of m_BluebirdList, gated by m_DicesAllow.
bool SceneInfo::HasDiceLeft() const
{
    return m_DicesAllow && HasUnfound(m_BluebirdList);
}

// The trailing underscore is part of the prefix: "casino_scene_1" matches, "casino_scene" doesn't.
bool SceneInfo::IsCasinoScene() const
{
    return KavellEngine::StartsWith(m_Name.View(), u"casino_scene_");
}

// Also copies the category map. It leaves out the four lists, the puzzle, the owner and
// m_EscapeInfo, yet it does copy m_HasEscape, so callers must settle the escape scene and set that
// flag again afterwards. A new plain member has to be added here as well as in Write and Read, or
// a clone and a restart will miss it.
void SceneInfo::CopyScalarsFrom(const SceneInfo& other)
{
    m_Name = other.m_Name;
    m_Package = other.m_Package;
    m_Number = other.m_Number;
    m_Status = other.m_Status;
    m_BttnType = other.m_BttnType;
    m_WinProgress = other.m_WinProgress;
    m_CircleIcon = other.m_CircleIcon;
    m_CircleAfterLetterIcon = other.m_CircleAfterLetterIcon;
    m_OrderMode = other.m_OrderMode;
    m_EncryptMode = other.m_EncryptMode;
    m_Type = other.m_Type;
    m_CompleteMessageType = other.m_CompleteMessageType;
    m_Items = other.m_Items;
    m_ItemsToWin = other.m_ItemsToWin;
    m_InitialItemsToWin = other.m_InitialItemsToWin;
    m_Easy = other.m_Easy;
    m_Hard = other.m_Hard;
    m_Normal = other.m_Normal;
    m_Special = other.m_Special;
    m_Category = other.m_Category;
    m_HideInactiveItems = other.m_HideInactiveItems;
    m_IsEscape = other.m_IsEscape;
    m_HasEscape = other.m_HasEscape;
    m_HintAllow = other.m_HintAllow;
    m_DicesAllow = other.m_DicesAllow;
    m_CouponsAllow = other.m_CouponsAllow;
    m_HasSNFItemsInPopup = other.m_HasSNFItemsInPopup;
    m_IsSNFDisabled = other.m_IsSNFDisabled;
    m_IsSNFCouponsDisabled = other.m_IsSNFCouponsDisabled;
    m_IsSNFDiecesDisabled = other.m_IsSNFDiecesDisabled;
    m_AmbientFile = other.m_AmbientFile;
    m_TimeOff = other.m_TimeOff;
    m_NeedToShowLetter = other.m_NeedToShowLetter;
    m_Letter = other.m_Letter;
    m_MaxInventory = other.m_MaxInventory;
}

// Progress members such as m_Status and m_ItemsToWin are copied as they stand, so the clone is
// only as fresh as its source.
std::unique_ptr<SceneInfo> SceneInfo::Clone() const
{
    auto copy = std::make_unique<SceneInfo>();
    copy->CopyScalarsFrom(*this);
    if (m_HasEscape && m_EscapeInfo) {
        copy->m_EscapeInfo = m_EscapeInfo->Clone();
    }
    // Corrects the flag copied above when the source has it set but holds no escape scene.
    copy->m_HasEscape = copy->m_EscapeInfo != nullptr;
    return copy;
}

// Keeps this scene's owner and, where possible, the escape object itself. Entries of the four
// lists are destroyed, so pointers into them end here.
void SceneInfo::CopyFrom(const SceneInfo& definition)
{
    CopyScalarsFrom(definition);
    m_FindList.clear();
    m_FindListTokens.clear();
    m_BluebirdList.clear();
    m_CouponsList.clear();
    // Only the pointer in use is cleared. The object stays in m_OwnedPuzzle until MakePuzzle
    // replaces it, for a board that may still be running it.
    m_Puzzle = nullptr;
    const SceneInfo* escapeDefinition = definition.GetEscape();
    if (!escapeDefinition) {
        m_EscapeInfo.reset();
    } else if (m_EscapeInfo) {
        // Reset in place, so pointers to the existing escape scene remain valid.
        m_EscapeInfo->CopyFrom(*escapeDefinition);
    } else {
        m_EscapeInfo = escapeDefinition->Clone();
    }
    m_HasEscape = m_EscapeInfo != nullptr;
    // A cloned escape scene comes without an owner, so it takes this scene's.
    if (m_EscapeInfo) {
        m_EscapeInfo->m_Owner = m_Owner;
    }
}

// Creates the puzzle through the class registry by name, so this code needs only the interface.
// Returns null, with the former puzzle untouched, when the class isn't registered or the object
// isn't an IScenePuzzle.
IScenePuzzle* SceneInfo::MakePuzzle()
{
    const KavellEngine::RClass* record = KavellEngine::RClass::FindByName(IScenePuzzle::kClassName);
    KavellEngine::RObject* made = record ? record->CreateObject() : nullptr;
    auto* puzzle = dynamic_cast<IScenePuzzle*>(made);
    if (!puzzle) {
        // An object of the wrong type has no owner yet and would leak.
        KavellEngine::RObject::Delete(made);
        return nullptr;
    }
    // Destroys the puzzle owned before, including one let go by ForgetPuzzle or CopyFrom, so no
    // board may still be using it at this point.
    m_OwnedPuzzle.reset(puzzle);
    m_Puzzle = puzzle;
    return puzzle;
}

// In both branches the board is bound before Load runs. When Load fails, m_Puzzle stays set, so
// the next call goes through the saved-state branch.
bool SceneInfo::LoadPuzzle(KavellEngine::Instance_Movie& board)
{
    if (!m_Puzzle) {
        if (!MakePuzzle()) {
            return false;
        }
        m_Puzzle->BindBoard(board);
        // Null stands for no saved state, which makes the puzzle start from its file.
        return m_Puzzle->Load(nullptr);
    }
    // The puzzle may still hold what an earlier visit left in it, so it is cleared before it is
    // tied to the new board. The saved state is parsed only after that.
    m_Puzzle->Clear();
    m_Puzzle->BindBoard(board);
    return m_Puzzle->Load(m_Puzzle->ParseSavedState());
}

} // namespace Petalwick
