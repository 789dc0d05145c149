// The puzzle file and the puzzle's saved state: one PUZZLE element, read by one reader.
#include "engine/core/FileManager.h"
#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/XmlCache.h"
#include "engine/scene/Instance_Movie.h"
#include "game/scenes/IPuzzleBoard.h"
#include "game/scenes/ItemCombination.h"
#include "game/scenes/MinigamePopup.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/ScenePopup.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;
using KavellEngine::XmlNode;

namespace {

const String kPuzzle(u"PUZZLE");
const String kName(u"name");
const String kSnfEnable(u"puzzle_snf_enable");
const String kId(u"id");
const String kExternal(u"external");
const String kItem(u"ITEM");
const String kDefinition(u"ITEM_COMBINATION_DEFINITION");
const String kCombination(u"ITEM_COMBINATION");
const String kTrue(u"true");
const String kFalse(u"false");

// Looks a popup class up by its registered name, so this code can make such popups without
// including their header.
KavellEngine::RInstanceClass* ClassNamed(const char* name)
{
    return KavellEngine::CastToRInstanceClass(KavellEngine::RClass::FindByName(name));
}

// The elements of that name, in document order.
std::vector<const XmlNode*> ChildrenNamed(const XmlNode& root, const String& name)
{
    std::vector<const XmlNode*> children;
    for (const std::unique_ptr<XmlNode>& child : root.GetChildren()) {
        if (child->GetName() == name) {
            children.push_back(child.get());
        }
    }
    return children;
}

} // namespace

// Forgets what a load built. The popups themselves stay on the board, since only their handles are
// dropped, while items and definitions are destroyed. The saved state, the name and the dirty mark
// are kept.
void Puzzle::Clear()
{
    m_Popups.clear();
    m_ScenePopups.clear();
    m_MinigamePopups.clear();
    m_Definitions.clear();
    for (const std::unique_ptr<PuzzleItem>& item : m_Items) {
        // The drag view is removed while its item still exists to do it; the next step destroys
        // the items.
        item->RemoveDragView();
    }
    m_Items.clear();
    m_CurrentPopup = WeakHandle();
    m_OverGlowZone = nullptr;
    m_ClickHandled = false;
    m_Live = false;
}

// Ends a failed load: logs the reason, takes away the popups this load created and empties the
// puzzle. The step that finds the error calls it and returns false, so the callers above only pass
// the false on.
void Puzzle::Fail(const String& what)
{
    const SceneInfo* scene = m_Board ? m_Board->GetScene() : nullptr;
    KAVELL_LOG(KavellEngine::kLogError | KavellEngine::kLogGame,
               u"The puzzle of scene \"%s\" does not load (%s); the scene is played without it",
               scene ? scene->GetName() : String(), what);
    RemoveMadePopups();
    Clear();
}

void Puzzle::RemoveMadePopups()
{
    for (const WeakHandle& made : m_MadePopups) {
        // A handle that leads to no live popup is passed over. Popups that were already on the
        // board are not in this list and stay there.
        if (auto* popup = InstanceAs<Popup>(made)) {
            popup->RemoveFromParent(true);
        }
    }
    m_MadePopups.clear();
}

// Fills the puzzle from the given element or, when that is null, from the scene's puzzle file. A
// load adds to the lists without emptying them, so a puzzle that was loaded before needs Clear
// first.
bool Puzzle::Load(std::unique_ptr<XmlNode> element)
{
    m_MadePopups.clear();
    IPuzzleBoard* board = GetBoard();
    if (!board) {
        Fail(String(u"it has no board"));
        return false;
    }
    // The root is only borrowed, from the element owned by this call or from the cache, so nothing
    // may keep a pointer to its nodes after the load.
    const XmlNode* root = element.get();
    if (!root) {
        const SceneInfo* scene = board->GetScene();
        // The scene's name becomes part of a path, so it must be a relative one that stays inside
        // its folder. A scene named "garden" reads Levels\puzzles\garden_puzzle.xml.
        if (!scene || !KavellEngine::IsContainedRelativePath(scene->GetName().View())) {
            Fail(String(u"its scene names no file"));
            return false;
        }
        const String fileName = KavellEngine::Format(kFileFormat, scene->GetName());
        const KavellEngine::FileManager* files = KavellEngine::FileManager::Get();
        if (!files || !files->Exists(fileName)) {
            // Many scenes may have no puzzle, so a missing file is a success. The puzzle is not
            // marked live, and ReleaseBoard then saves nothing for it.
            return true;
        }
        KavellEngine::XmlCache* cache = KavellEngine::XmlCache::Get();
        root = cache ? cache->Get(fileName) : nullptr;
        if (!root) {
            Fail(fileName + u" does not parse");
            return false;
        }
    }
    if (root->GetName() != kPuzzle) {
        Fail(String(u"its root is no PUZZLE"));
        return false;
    }
    // Panel messages are switched off before LoadItems creates the item views; the message area is
    // refreshed once after all of them are in place.
    board->SetPanelMessagesEnabled(false);
    if (!LoadElement(*root)) {
        // The step that failed has already called Fail, so nothing is left to report or undo.
        return false;
    }
    board->RefreshPanelMessageArea();
    // The dirty mark makes the next Write build a new save form, and the live mark lets
    // ReleaseBoard do the same.
    m_Dirty = true;
    m_Live = true;
    // The load succeeded, so its popups are no longer up for removal by a later failure.
    m_MadePopups.clear();
    return true;
}

bool Puzzle::LoadElement(const XmlNode& root)
{
    root.GetAttribute(m_Name, kName);
    String snf;
    // A missing attribute means enabled; one that is present enables only with the text "true".
    m_SnfEnabled = !root.GetAttribute(snf, kSnfEnable) || snf == kTrue;
    // The chain stops at the first step that fails. CAS popups join the same list as the plain
    // ones and come after them, and items are read when all popups are there.
    return LoadPopups(root, String(u"POPUP"), Popup::StaticClass(), m_Popups) &&
           LoadPopups(root, String(u"CAS_POPUP"), ClassNamed("CASPopup"), m_Popups) &&
           LoadPopups(root, String(u"SCENE_POPUP"), ScenePopup::StaticClass(), m_ScenePopups) &&
           LoadPopups(root, String(u"MINIGAME_POPUP"), MinigamePopup::StaticClass(), m_MinigamePopups) &&
           LoadItems(root);
}

// Reads the elements of one name into one list. An external popup is created as a child of the
// board under its id; any other must already exist there, with the id as its path.
bool Puzzle::LoadPopups(const XmlNode& root, const String& elementName, KavellEngine::RInstanceClass* popupClass,
                        std::vector<WeakHandle>& list)
{
    KavellEngine::Instance_Movie& boardMovie = m_Board->GetBoardMovie();
    for (const XmlNode* element : ChildrenNamed(root, elementName)) {
        String id;
        String external;
        if (!element->GetAttribute(id, kId) || !element->GetAttribute(external, kExternal)) {
            Fail(elementName + u" without id or external");
            return false;
        }
        // Tested inside the loop, so a class that is not registered matters only to a puzzle that
        // uses such an element.
        if (!popupClass) {
            Fail(elementName + u" \"" + id + u"\": no popup of that kind can be made");
            return false;
        }
        WeakHandle made;
        if (external == kTrue) {
            made = boardMovie.CreateChild(id, id, popupClass);
            // Noted before the checks below, so that Fail can take the new child away if one of
            // them does not hold.
            m_MadePopups.push_back(made);
        } else {
            made = boardMovie.FindChildByPath(id);
        }
        auto* instance = made.GetAs<KavellEngine::Instance_Base>();
        // The class test is what makes the static cast valid, and it also refuses a board child of
        // the right name but another kind.
        Popup* popup = instance && instance->IsKindOf(popupClass) ? static_cast<Popup*>(instance) : nullptr;
        if (!popup) {
            Fail(elementName + u" \"" + id + u"\" is no popup of the board");
            return false;
        }
        // The board, the id and the external mark are set before the settings are read. The puzzle
        // and the list learn of the popup only once that read has succeeded.
        popup->SetBoard(m_Board);
        popup->SetId(id);
        popup->SetExternal(external == kTrue);
        if (!popup->ReadSettings(*element)) {
            Fail(elementName + u" \"" + id + u"\" has settings that do not read");
            return false;
        }
        popup->SetPuzzle(this);
        list.push_back(popup->GetHandle());
    }
    return true;
}

// Reads plain items, then definitions, then combinations. Each one joins its list only after its
// own read succeeded, so Clear finds no half-read entries.
bool Puzzle::LoadItems(const XmlNode& root)
{
    for (const XmlNode* element : ChildrenNamed(root, kItem)) {
        String id;
        if (!element->GetAttribute(id, kId)) {
            Fail(String(u"an ITEM without id"));
            return false;
        }
        auto item = std::make_unique<PuzzleItem>(id);
        if (!item->Read(*element)) {
            Fail(u"ITEM \"" + id + u"\" does not read");
            return false;
        }
        item->CreateView(*m_Board);
        m_Items.push_back(std::move(item));
    }
    for (const XmlNode* element : ChildrenNamed(root, kDefinition)) {
        auto definition = std::make_unique<ItemCombinationDefinition>(*this);
        if (!definition->Read(*element)) {
            Fail(String(u"an ITEM_COMBINATION_DEFINITION does not read"));
            return false;
        }
        m_Definitions.push_back(std::move(definition));
    }
    // Combinations come last and are given the puzzle, so the items and definitions are already
    // there for them to look up.
    for (const XmlNode* element : ChildrenNamed(root, kCombination)) {
        auto combination = std::make_unique<ItemCombination>(*this, String());
        if (!combination->Read(*element)) {
            Fail(String(u"an ITEM_COMBINATION does not read"));
            return false;
        }
        combination->CreateView(*m_Board);
        m_Items.push_back(std::move(combination));
    }
    return true;
}

// Writes the live popups and everything owned in an order that LoadElement can read, keeps the
// text in m_SavedState and returns the element. It must run while the popups exist, because dead
// handles are left out of the form.
std::unique_ptr<XmlNode> Puzzle::BuildSaveForm()
{
    auto element = std::make_unique<XmlNode>(kPuzzle);
    element->SetAttribute(kName, m_Name);
    element->SetAttribute(kSnfEnable, m_SnfEnabled ? kTrue : kFalse);
    for (Popup* popup : GetAllPopups()) {
        popup->WriteSettings(*element);
    }
    for (const std::unique_ptr<PuzzleItem>& item : m_Items) {
        // Combinations share the list with plain items but are held back here, to be written after
        // the definitions.
        if (!dynamic_cast<const ItemCombination*>(item.get())) {
            item->Write(*element);
        }
    }
    for (const std::unique_ptr<ItemCombinationDefinition>& definition : m_Definitions) {
        definition->Write(*element);
    }
    for (const std::unique_ptr<PuzzleItem>& item : m_Items) {
        if (dynamic_cast<const ItemCombination*>(item.get())) {
            item->Write(*element);
        }
    }
    // The kept text lets the puzzle be written again after the board and its popups are gone.
    element->ToString(m_SavedState);
    m_Dirty = false;
    return element;
}

bool Puzzle::Write(XmlNode& parent)
{
    // A dirty puzzle is written from its present state and a clean one from the kept text. With no
    // text, or text that does not parse, nothing is appended and the result is false.
    std::unique_ptr<XmlNode> element = m_Dirty ? BuildSaveForm() : ParseSavedState();
    if (!element) {
        return false;
    }
    parent.AppendChild(std::move(element));
    return true;
}

// Only the text of the PUZZLE element is kept; no popup or item is made here. A record without
// that element returns false and leaves the earlier state as it was.
bool Puzzle::Read(const XmlNode& record)
{
    const XmlNode* element = record.FindChild(kPuzzle.View());
    if (!element) {
        return false;
    }
    element->ToString(m_SavedState);
    return true;
}

// Gives a new element on each call, owned by the caller and fit to be passed to Load. Null means
// that there is no saved state or that it does not parse.
std::unique_ptr<XmlNode> Puzzle::ParseSavedState() const
{
    if (m_SavedState.IsEmpty()) {
        return nullptr;
    }
    auto element = std::make_unique<XmlNode>();
    if (!element->Parse(m_SavedState.ToUtf8(), false)) {
        return nullptr;
    }
    return element;
}

// Must be called while the board and its popups still exist, since their state is gathered here
// for the last time before the links to the board are cut.
void Puzzle::ReleaseBoard()
{
    // Only popups that a load filled hold the scene's state: after a failed load the saved
    // state is all there is, and it stays.
    if (GetBoard() && m_Live) {
        // The returned element is dropped on purpose: the text left in m_SavedState is what the
        // next visit needs.
        BuildSaveForm();
    }
    m_Live = false;
    m_Board = nullptr;
    m_BoardMovie = WeakHandle();
    m_CurrentPopup = WeakHandle();
    // The zone is held by plain pointer and belongs to a popup's frame, so it must be forgotten
    // before the popups go with the board.
    m_OverGlowZone = nullptr;
}

} // namespace Petalwick
