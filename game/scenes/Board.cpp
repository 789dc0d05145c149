/*
 * Runs one scene from the making of its side panel to its win and closing, and hands over to the
 * map or to the scene's escape scene. SetScene builds the panel and loads the ambient sound,
 * WinScene records the result, and CloseScene undoes what the board put on screen. Leaving goes
 * through RequestSwitch, which holds the change back while the board is stepping, and MakeSwitch
 * then has the Game close this board and, for an escape, open the next. m_Closing is set at the
 * start of closing and turns away late wins and switches.
 */
#include "game/scenes/Board.h"

#include <algorithm>

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/ProfileMgr.h"
#include "engine/render/Audio.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/Item.h"
#include "game/scenes/LightSpot.h"
#include "game/scenes/Popup.h"
#include "game/scenes/Puzzle.h"
#include "game/scenes/SceneCompleteMessage.h"
#include "game/scenes/bindings/SceneBindings.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/HighScores.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/MapScreen.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/aAmbientSoundSystem.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(Board, KavellEngine::Panel, u"Board", &RegisterBoardScript)

namespace {

// The commands and how many words each needs.
struct BoardCommand {
    const char16_t* name;
    int parameters;
};
// Both the constructor and UnregisterCommands walk this table, so a command added here is
// registered and given up without further changes.
constexpr BoardCommand kCommands[] = {
    {u"board.winscene", 0}, {u"board.playhint", 0}, {u"board.reconfigurateItemList", 0},
    {u"board.addtime", 1},  {u"board.addcredits", 1}, {u"board.changeGown", 0},
};

// Which side panel a scene type gets: its definition (also its instance name) and its class.
struct PanelChoice {
    const char16_t* definition;
    const char* className;
};

KavellEngine::Console* FindConsole()
{
    KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    return ui ? &ui->GetConsole() : nullptr;
}

void SaveProfiles()
{
    if (KavellEngine::IProfileMgr* profiles = KavellEngine::IProfileMgr::Get()) {
        profiles->Save();
    }
}

} // namespace

Board::Board()
{
    if (KavellEngine::Console* console = FindConsole()) {
        // A board that takes over from another finds the commands free: the other gave them up
        // when it closed.
        m_CommandsRegistered = true;
        for (const BoardCommand& command : kCommands) {
            // RegisterFunction stands left of the && so that it is called for each command even
            // after one was refused; the flag stays true only if all were accepted.
            m_CommandsRegistered = console->RegisterFunction(String(command.name), command.parameters, this) &&
                                   m_CommandsRegistered;
        }
    }
}

// CloseScene normally gives the commands up first; the call here covers a board destroyed without
// being closed, and does nothing the second time.
Board::~Board()
{
    UnregisterCommands();
    DeleteAmbients();
}

void Board::UnregisterCommands()
{
    if (!m_CommandsRegistered) {
        return;
    }
    m_CommandsRegistered = false;
    if (KavellEngine::Console* console = FindConsole()) {
        for (const BoardCommand& command : kCommands) {
            console->UnregisterFunction(String(command.name));
        }
    }
}

void Board::Init(const String& name)
{
    Panel::Init(name);
    SetEventHandler(this);
    ChangeState(kPopupsLoading);
}

GamePanel* Board::GetPanel() const
{
    return InstanceAs<GamePanel>(m_Panel);
}

Instance_Movie* Board::GetParticleLayer() const
{
    return InstanceAs<Instance_Movie>(m_ParticleLayer);
}

ProfileInfo* Board::GetProfile() const
{
    return GetCurrentProfileInfo();
}

LevelInfo* Board::GetLevel() const
{
    const ProfileInfo* info = GetProfile();
    return info ? info->GetCurrentLevelInfo() : nullptr;
}

bool Board::IsCASScene() const
{
    const ProfileInfo* info = GetProfile();
    return info && info->IsCASScene(m_Scene);
}

// Answers false unless the scene, its puzzle and the popup all exist and the popup is open, so
// callers need no checks of their own.
bool Board::IsCasinoGameOpen(const char16_t* popupId) const
{
    // The table games are played only in the casino's second scene.
    if (!m_Scene || !KavellEngine::StartsWith(m_Scene->GetName().View(), u"casino_scene_2")) {
        return false;
    }
    const Puzzle* puzzle = Puzzle::Of(*m_Scene);
    const Popup* popup = puzzle ? puzzle->FindPopup(String(popupId)) : nullptr;
    return popup && popup->IsOpen();
}

bool Board::IsTwentyOneGameOpen() const
{
    return IsCasinoGameOpen(u"twentyone_popup");
}

bool Board::IsPerfectMatchGameOpen() const
{
    return IsCasinoGameOpen(u"perfectmatch_popup");
}

void Board::PlaySound(const char16_t* name) const
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(name), false);
    }
}

// The panel comes first because a scene without one cannot run: on failure this returns before any
// state change, though m_Scene and m_EntryMode are already set. The ambient sound is only loaded
// here, not started, and a scene whose sound cannot be loaded still opens.
bool Board::SetScene(SceneInfo& scene, int32_t entryMode)
{
    m_Scene = &scene;
    m_EntryMode = entryMode;
    if (!CreatePanel()) {
        return false;
    }
    SetVisible(false);
    SetInputEnabled(false);
    if (GamePanel* panel = GetPanel()) {
        panel->SetVisible(false);
        panel->SetInputEnabled(false);
    }
    if (!m_Scene->m_AmbientFile.IsEmpty()) {
        LoadSceneAmbient(m_Scene->m_AmbientFile, false);
    }
    m_FindListCopies.clear();
    ChangeState(kStart);
    return true;
}

// The scene type picks the definition and the class, and the class is looked up by name at run
// time. An unknown class leaves the handle empty and ends in the same error as an instance that is
// not a GamePanel.
bool Board::CreatePanel()
{
    PanelChoice choice{};
    switch (m_Scene->m_Type) {
    case 0:
        choice = KavellEngine::StartsWith(m_Scene->m_Name.View(), u"conservatory_scene")
                     ? PanelChoice{u"ISpyPanel_img_text", "ISpyPanelImgText"}
                     : PanelChoice{u"ISpyPanel", "ISpyPanel"};
        break;
    case 1:
        choice = {u"ISpyPanel_esc", "PuzzlePanel"};
        break;
    case 2:
        if (Game* game = Game::Get()) {
            game->LoadLibraryOnce(String(u"Buildanitem_BaI"));
        }
        choice = {u"Hud_BaI", "BuildAnItemPannel"};
        break;
    default:
        KAVELL_LOG(KavellEngine::kLogError, u"The scene \"%s\" is of the type %d, which has no side panel",
                   m_Scene->m_Name, m_Scene->m_Type);
        return false;
    }
    // Every scene needs its panel before it can be set up.
    const String definition(choice.definition);
    KavellEngine::RInstanceClass* panelClass =
        KavellEngine::CastToRInstanceClass(KavellEngine::RClass::FindByName(choice.className));
    const WeakHandle made = panelClass ? CreateChild(definition, definition, panelClass) : WeakHandle();
    auto* panel = InstanceAs<GamePanel>(made);
    if (!panel) {
        // An instance of the wrong class was still added as a child, so it is taken out again
        // before giving up.
        if (auto* other = made.GetAs<Instance_Base>()) {
            other->RemoveFromParent(true);
        }
        KAVELL_LOG(KavellEngine::kLogError, u"The scene \"%s\" has no side panel: \"%s\" makes no %S", m_Scene->m_Name,
                   definition, choice.className);
        return false;
    }
    panel->SetBoard(this);
    m_Panel = made;
    return true;
}

// With keepState true the profiles are not saved and the map is not set running, which suits a
// change between a scene and its escape scene, where another board follows at once.
void Board::CloseScene(bool keepState)
{
    m_Closing = true;
    UnregisterCommands();
    if (auto* message = InstanceAs<SceneCompleteMessage>(m_CompleteMessage)) {
        // The listener is cleared before the message closes, so that closing it does not call back
        // into a board that is shutting down.
        message->SetListener(nullptr);
        message->CloseCancel();
    }
    CloseGameScreens();
    RemoveRootEffects();
    if (!keepState) {
        SaveProfiles();
    }
    ReleasePuzzle();
    SetVisible(false);
    SetInputEnabled(false);
    if (GamePanel* panel = GetPanel()) {
        panel->SetVisible(false);
        panel->SetInputEnabled(false);
    }
    StopAmbient(String());
    if (!keepState && m_MapScreen) {
        m_MapScreen->ChangeState(MapScreen::kRunning);
    }
}

// Walks a list of its own from the last screen to the first, so closing a screen does not disturb
// the loop. Screens whose names match none of the three patterns stay open.
void Board::CloseGameScreens()
{
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    if (!screens) {
        return;
    }
    std::vector<KavellEngine::Screen*> open = screens->GetOpenScreens();
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        const std::u16string_view name = (*it)->GetScreenName().View();
        if (KavellEngine::StartsWith(name, u"Game_") || KavellEngine::StartsWith(name, u"Casino_") ||
            KavellEngine::EndsWith(name, u"_phone_popup")) {
            (*it)->CloseCancel();
        }
    }
}

void Board::RemoveRootEffects()
{
    Instance_Movie* root = UiRoot();
    if (!root) {
        return;
    }
    // Over a copy: removing one must not make the walk step over its neighbour.
    const KavellEngine::InstancePointerList children = root->GetChildren();
    for (Instance_Base* child : children) {
        if (dynamic_cast<KavellEngine::Instance_Effect*>(child)) {
            root->RemoveChild(child);
        }
    }
}

void Board::WinScene()
{
    // A board on its way out, a scene lost, or one already won takes no second win.
    if (m_Closing || !m_Scene || GetState() == kLost || GetPendingState() == kLost || IsWonOrWinning()) {
        return;
    }
    ProfileInfo* info = GetProfile();
    if (info && m_Scene->m_Name == u"hotel_lobby_scene_2") {
        info->SetTransmitedInfo(String(u"TI_IsKeyForBridesRoomTaken"), true);
    }
    ChangeState(kWon);
    if (GamePanel* panel = GetPanel()) {
        panel->EnablePanicButton(false);
        panel->LockHintButton();
    }
    if (info) {
        const bool honeymoon = m_Scene->m_Name == u"honey_moon_scene_1" || m_Scene->m_Name == u"santarini_scene_1";
        // Written on each win, not just set: winning any other scene clears the flag left by a
        // honeymoon scene.
        info->m_HoneymoonSceneComplete = honeymoon;
        KavellEngine::IProfileMgr* profiles = KavellEngine::IProfileMgr::Get();
        KavellEngine::IProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
        HighScores* scores = profiles ? HighScores::Find(*profiles) : nullptr;
        if (honeymoon && profile && scores) {
            scores->AddEntry(profile->GetName(), static_cast<uint32_t>(info->GetTotalRealTime()));
        }
    }
    // Winning a scene also completes its escape scene, whether or not the player finished that
    // one.
    if (SceneInfo* escape = m_Scene->GetEscape()) {
        escape->m_Status = kSceneCompleted;
    }
    m_Scene->m_Status = kSceneCompleted;
    // The next visit reads the puzzle file again; this board goes on running the puzzle it has.
    m_Scene->ForgetPuzzle();
    // This has to come after the status changes, because outside a step the switch is made at once
    // and closes this board. An escape scene also leaves without the level's finishing sound.
    if (m_Scene->m_IsEscape) {
        ReturnFromEscapeScene();
        return;
    }
    PlaySound(u"ui_27_level_finished");
}

// Adds in 64 bits and then clamps, so a sum can neither wrap nor fall below zero: 30 credits with
// an amount of -50 give 0, and 2147483600 with 100 give 2147483647. A negative amount is therefore
// a valid way to spend.
void Board::AddCredits(int32_t amount, bool withEffect, bool refreshPanel)
{
    ProfileInfo* info = GetProfile();
    if (!info) {
        return;
    }
    const int64_t credits = int64_t(info->m_Credits) + amount;
    info->m_Credits = static_cast<int32_t>(std::clamp<int64_t>(credits, 0, INT32_MAX));
    if (withEffect) {
        SpawnShownEffect(*this, u"kvr3_get_money_1", 100.0f, 84.0f);
        PlaySound(u"ui_15_free_play_coupoun_found");
        ShowBalloonOnce(String(u"Game_AboutPointsBalloon"), 150, 80, 40);
    }
    GamePanel* panel = GetPanel();
    if (refreshPanel && panel) {
        panel->UpdateMoney();
    }
}

// A switch closes the board, which must not happen in the middle of its own step, so during a step
// the request is only stored. The first request wins: while one is stored, later ones are dropped.
void Board::RequestSwitch(Switch change)
{
    if (m_Closing || m_PendingSwitch != Switch::kNone) {
        return;
    }
    if (m_Stepping) {
        m_PendingSwitch = change;
        return;
    }
    MakeSwitch(change);
}

void Board::MakeSwitch(Switch change)
{
    Game* game = Game::Get();
    if (!game) {
        return;
    }
    switch (change) {
    case Switch::kToMap:
        game->CloseBoard(false);
        break;
    case Switch::kIntoEscape:
        SwitchToEscape();
        break;
    case Switch::kBackFromEscape:
        SwitchBackFromEscape();
        break;
    // The progress is reset before the board closes, so the map comes back to a level already set
    // to its start.
    case Switch::kRestart:
        if (m_MapScreen) {
            m_MapScreen->ResetLevelProgress();
        }
        game->CloseBoard(false);
        break;
    case Switch::kNone:
        break;
    }
}

void Board::GotoEscapeScene()
{
    RequestSwitch(Switch::kIntoEscape);
}

void Board::ReturnFromEscapeScene()
{
    RequestSwitch(Switch::kBackFromEscape);
}

void Board::RestartLevel()
{
    RequestSwitch(Switch::kRestart);
}

// Relies on MakeSwitch having found a Game. The map and the escape scene are fetched before
// CloseBoard, while this board still holds its scene.
void Board::SwitchToEscape()
{
    Game* game = Game::Get();
    SceneInfo* escape = m_Scene ? m_Scene->GetEscape() : nullptr;
    if (!escape) {
        return;
    }
    MapScreen* map = m_MapScreen;
    game->CloseBoard(true);
    const int32_t status = escape->m_Status;
    // The status is set before OpenBoard so that the new board already finds the scene entered.
    // The profiles are saved only after it has opened, so a failed entry is not written by this
    // method.
    escape->m_Status = kSceneEscapeEntered;
    if (!game->OpenBoard(*escape, map, kIntoEscape)) {
        // The player stays where they were in the scene's record, and goes back to the map.
        escape->m_Status = status;
        game->CloseBoard(false);
        return;
    }
    SaveProfiles();
    PlaySound(u"ui_51_triggeritem_clicked");
}

// Here m_Scene is the escape scene itself, and the scene that owns it is looked up in the map's
// current level. If there is no owner, or its board does not open, the player ends up on the map.
void Board::SwitchBackFromEscape()
{
    Game* game = Game::Get();
    SceneInfo* escape = m_Scene;
    MapScreen* map = m_MapScreen;
    game->CloseBoard(true);
    SceneInfo* owner = escape && map ? map->FindSceneInCurrentLevel(*escape) : nullptr;
    if (!owner || !game->OpenBoard(*owner, map, kBackFromEscape)) {
        game->CloseBoard(false);
    }
}

// Returns true only when a new sound was added. A name already loaded gives false and is left as
// it is, even with startNow, so it has to be started through StartAmbient. The name "rain" would
// read Ambient\rain.ini.
bool Board::LoadSceneAmbient(const String& name, bool startNow)
{
    if (name.IsEmpty() || m_Ambients.contains(name)) {
        return false;
    }
    // The name comes from the scene's data and the save; it must stay inside the data folder.
    if (!KavellEngine::IsContainedRelativePath(name.View())) {
        KAVELL_LOG(KavellEngine::kLogError, u"The ambient sound \"%s\" is not a name inside the data folder", name);
        return false;
    }
    const String file = String(u"Ambient\\") + name + String(u".ini");
    KavellEngine::FileManager* files = KavellEngine::FileManager::Get();
    if (!files || !files->Exists(file)) {
        return false;
    }
    auto ambient = std::make_unique<aAmbientSoundSystem>(file.ToUtf8());
    if (startNow) {
        ambient->Start();
    }
    m_Ambients[name] = std::move(ambient);
    return true;
}

// An empty name stands for all loaded sounds, here and in StopAmbient; a name that is not loaded
// does nothing.
void Board::StartAmbient(const String& name)
{
    for (auto& [key, ambient] : m_Ambients) {
        if (name.IsEmpty() || key == name) {
            ambient->Start();
        }
    }
}

void Board::StopAmbient(const String& name)
{
    for (auto& [key, ambient] : m_Ambients) {
        if (name.IsEmpty() || key == name) {
            ambient->Stop();
        }
    }
}

// Unlike StopAmbient, this drops the sound altogether, so LoadSceneAmbient can load the same name
// afresh. An empty name has no special meaning here.
void Board::RemoveAmbient(const String& name)
{
    const auto found = m_Ambients.find(name);
    if (found != m_Ambients.end()) {
        found->second->Stop();
        m_Ambients.erase(found);
    }
}

// Advances each sound by one fixed step whatever the real time passed, so it belongs in the
// board's step and should run once in each.
void Board::UpdateAmbients()
{
    for (auto& [key, ambient] : m_Ambients) {
        ambient->Update(kStepSeconds);
    }
}

void Board::DeleteAmbients()
{
    for (auto& [key, ambient] : m_Ambients) {
        ambient->Stop();
    }
    m_Ambients.clear();
}

// The item stays owned by m_Items, so the pointer is good only while the item remains there. With
// equal names the first one is returned.
Item* Board::FindItemByInstanceName(const String& name) const
{
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (item->GetInstanceName() == name) {
            return item.get();
        }
    }
    return nullptr;
}

// Items outside popups are passed over even if their zone id matches.
Item* Board::FindItemByZoneId(const String& id) const
{
    for (const std::unique_ptr<Item>& item : m_Items) {
        if (item->IsInPopup() && item->GetZoneId() == id) {
            return item.get();
        }
    }
    return nullptr;
}

void Board::SetPopupsPaused(bool paused)
{
    if (Puzzle* puzzle = GetPuzzle()) {
        puzzle->SetPopupsPaused(paused);
    }
}

// Does nothing until CreatePanel has made the panel.
void Board::UpdateRelaxedMode()
{
    if (GamePanel* panel = GetPanel()) {
        panel->UpdateRelaxedMode();
    }
}

} // namespace Petalwick
