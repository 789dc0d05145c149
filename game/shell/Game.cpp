/*
 * Runs the shell around the scenes: it owns the music and profile managers, drives the states, and
 * puts the loading and pause overlays on the UI root. OpenBoard makes a scene's board as a child
 * of that root and CloseBoard takes it away again and returns to the map. The board is held as a
 * plain pointer that is valid only between the two, while overlays and the map are held by weak
 * handles and looked up at each use. The game is also the event handler of the root and the
 * overlays, so keys and clicks there arrive here.
 */
#include "game/shell/Game.h"

#include "engine/runtime/EngineManager.h"
#include "engine/core/Logger.h"
#include "engine/core/ProfileMgr.h"
#include "engine/render/Audio.h"
#include "engine/render/ResourceManager.h"
#include "engine/scene/Button.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/HighScores.h"
#include "game/shell/Hud.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/MainMenuDialog.h"
#include "game/shell/MapScreen.h"
#include "game/shell/MusicMgr.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::UserInterface;
using KavellEngine::WeakHandle;

namespace {

constexpr char16_t kLoadingOverlay[] = u"loading_anim1";
constexpr char16_t kPauseOverlay[] = u"paused_anim1";
constexpr uint16_t kKeyEscape = 27;
constexpr uint16_t kKeySpace = 32;

} // namespace

// The first state is entered last, when the handler, the music and the profiles are in place for
// it to use.
Game::Game()
{
    if (Instance_Movie* root = UiRoot()) {
        root->SetEventHandler(this);
        UserInterface::Get()->AddGlobalHandler(root->GetHandle());
    }
    if (KavellEngine::ResourceManager* resources = KavellEngine::ResourceManager::Get()) {
        resources->AddPersistentPrefix(String(u"particles_particles"));
    }
    m_MusicMgr = std::make_unique<MusicMgr>();
    m_ProfileMgr = std::make_unique<KavellEngine::IProfileMgr>(String(kStoreFile), false, kStoreVersion,
                                                               KavellEngine::EngineManager::Get(),
                                                               KavellEngine::Audio::Get());
    HighScores::CreateWhenMissing(*m_ProfileMgr);
    ChangeState(kStart);
}

Game::~Game()
{
    // The tree outlives the game: nothing in it may call the game once it is gone.
    ShowLoading(false);
    if (Instance_Movie* overlay = GetPauseOverlay()) {
        overlay->RemoveFromParent(true);
    }
    // The handler is cleared only while it is still this game, so one that has been set since is
    // left alone.
    if (Instance_Movie* root = UiRoot(); root && root->GetEventHandler() == this) {
        root->SetEventHandler(nullptr);
    }
    m_ProfileMgr.reset();
    m_MusicMgr.reset();
}

void Game::Update()
{
    if (KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get()) {
        screens->Update();
    }
    StateMachine::Update();
    // ShowLoading starts the overlay forwards, so this removes it only after it has been turned
    // round and has played back to frame 0.
    Instance_Movie* loading = GetLoadingOverlay();
    if (loading && loading->GetReverse() && loading->GetFrame() == 0) {
        loading->RemoveFromParent(true);
        m_LoadingOverlay = WeakHandle();
    }
}

Instance_Movie* Game::GetLoadingOverlay() const
{
    return InstanceAs<Instance_Movie>(m_LoadingOverlay);
}

Instance_Movie* Game::GetPauseOverlay() const
{
    return InstanceAs<Instance_Movie>(m_PauseOverlay);
}

WeakHandle Game::CreateOverlay(const char16_t* name)
{
    Instance_Movie* root = UiRoot();
    if (!root) {
        return WeakHandle();
    }
    const WeakHandle made = root->CreateChild(String(name), String(name), nullptr);
    // When no new child is made, one already there under the same name is used, so asking for an
    // overlay twice still gives a usable handle.
    return made.IsValid() ? made : root->FindChildByPath(String(name));
}

void Game::RemoveRootChild(const char16_t* name, bool clearHandlers)
{
    Instance_Movie* root = UiRoot();
    if (Instance_Base* child = root ? root->FindChildByPath(String(name)).GetAs<Instance_Base>() : nullptr) {
        child->RemoveFromParent(clearHandlers);
    }
}

// Hiding drops the overlay at once, without playing it backwards. Showing renders a frame before
// it returns, so call it ahead of the slow work, not after it.
void Game::ShowLoading(bool show)
{
    if (!show) {
        if (Instance_Movie* loading = GetLoadingOverlay()) {
            loading->RemoveFromParent(true);
        }
        m_LoadingOverlay = WeakHandle();
        return;
    }
    m_LoadingOverlay = CreateOverlay(kLoadingOverlay);
    Instance_Movie* loading = GetLoadingOverlay();
    if (!loading) {
        return;
    }
    loading->MoveToFront();
    loading->SetFrame(0);
    loading->SetReverse(false);
    loading->SetPlayingRecursive(true);
    loading->SetEatingMouse(true);
    loading->SetEventHandler(this);
    // Jumps to the last frame, 19 of 20 for example, so that the one frame rendered below shows
    // the finished picture. Playing backwards later starts from there.
    if (const uint32_t frames = loading->GetNumFrames(); frames > 0) {
        loading->SetFrame(frames - 1);
    }
    // The picture must be up before the blocking work that follows.
    if (KavellEngine::EngineManager* engine = KavellEngine::EngineManager::Get()) {
        if (KavellEngine::IRenderService* renderer = engine->GetRenderer()) {
            renderer->RenderFrame();
        }
    }
}

// Stops the movies under the root and the sound, with the pause overlay on top to take the mouse.
// A second call does nothing, so one Resume is enough to end the pause.
void Game::Pause()
{
    if (m_Paused) {
        return;
    }
    // The dragged item is let go while the board still runs, before its movies are paused.
    if (m_Board) {
        m_Board->DropDraggedItem();
    }
    m_PauseOverlay = CreateOverlay(kPauseOverlay);
    Instance_Movie* overlay = GetPauseOverlay();
    if (overlay) {
        overlay->SetPlayingRecursive(true);
        overlay->SetEatingMouse(true);
        overlay->SetEventHandler(this);
    }
    if (Instance_Movie* root = UiRoot()) {
        for (Instance_Base* child : root->GetChildren()) {
            auto* movie = dynamic_cast<Instance_Movie*>(child);
            // The overlay is a child of the root too and has to keep playing, so it is passed
            // over.
            if (movie && movie != overlay) {
                movie->SetPausedRecursive(true);
            }
        }
    }
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->SetPaused(true);
    }
    m_Paused = true;
}

void Game::Resume()
{
    if (!m_Paused) {
        return;
    }
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->SetPaused(false);
    }
    m_Paused = false;
    if (Instance_Movie* overlay = GetPauseOverlay()) {
        overlay->RemoveFromParent(true);
    }
    m_PauseOverlay = WeakHandle();
    if (Instance_Movie* root = UiRoot()) {
        for (Instance_Base* child : root->GetChildren()) {
            if (auto* movie = dynamic_cast<Instance_Movie*>(child)) {
                movie->SetPausedRecursive(false);
            }
        }
    }
    // A board that a dialog paused stays paused.
    if (m_Board && m_Board->IsInPausedState()) {
        m_Board->SetPopupsPaused(true);
    }
}

void Game::OnKeyDown(const WeakHandle&, uint16_t key)
{
    // Escape and space work only in a scene, and either of them both starts and ends the pause.
    if (GetState() != kScene || (key != kKeyEscape && key != kKeySpace)) {
        return;
    }
    if (m_Paused) {
        Resume();
    } else {
        Pause();
    }
}

void Game::OnMouseDown(const WeakHandle&, int32_t)
{
    // The click that ends a pause is not used up: it goes on to the test below, which stops it in
    // every state but kIntro.
    if (m_Paused) {
        Resume();
    }
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    if (GetState() != kIntro || (screens && screens->IsScreenOpen(String(u"letter_dosier")))) {
        return;
    }
    // During the intro a click skips a video that is playing; when none is playing it starts the
    // second one. That one is noted only if it did start, so after a failure the next click tries
    // again.
    if (IsIntroVideoPlaying()) {
        SkipIntro();
        return;
    }
    m_StepCounter = 0;
    if (StartIntroVideo(String(u"..\\part_2_q3.ogv"))) {
        m_SecondIntroVideo = true;
    }
}

void Game::OnButtonClicked(KavellEngine::Button* button)
{
    // Clicks from other buttons are ignored; this one closes the letter, if it is open.
    if (!button || button->GetName() != u"dosier_letter_OK_bttn") {
        return;
    }
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    if (KavellEngine::Screen* letter = screens ? screens->FindScreen(String(u"letter_dosier")) : nullptr) {
        letter->CloseCancel();
    }
}

bool Game::LoadLibraryOnce(const String& package)
{
    // Only packages that loaded are remembered, so a failed load is tried again the next time its
    // scene is opened.
    if (m_LoadedPackages.contains(package)) {
        return true;
    }
    KavellEngine::EngineManager* engine = KavellEngine::EngineManager::Get();
    if (!engine || !engine->LoadPackage(package, package, true, false)) {
        return false;
    }
    m_LoadedPackages[package] = true;
    return true;
}

// Loads the scene's package, makes its board under the root and gives it the scene. Each failure
// is logged and returns false, and a child made on the way is removed again, so m_Board is set
// only to a board that accepted its scene.
bool Game::OpenBoard(SceneInfo& scene, MapScreen* map, int32_t entryMode)
{
    Instance_Movie* root = UiRoot();
    if (!root) {
        return false;
    }
    const auto refuse = [&scene](const char16_t* why) {
        KAVELL_LOG(KavellEngine::kLogError, u"The scene \"%s\" cannot start: %s \"%s\"", scene.m_Name, why,
                   scene.m_Package);
        return false;
    };
    if (!LoadLibraryOnce(scene.m_Package)) {
        return refuse(u"its package does not load:");
    }
    KavellEngine::RInstanceClass* boardClass =
        KavellEngine::CastToRInstanceClass(KavellEngine::RClass::FindByName(ISceneBoard::kClassName));
    // The package name serves both as the definition to build from and as the name of the new
    // child.
    const WeakHandle made = boardClass ? root->CreateChild(scene.m_Package, scene.m_Package, boardClass) : WeakHandle();
    auto* instance = made.GetAs<Instance_Base>();
    auto* board = dynamic_cast<ISceneBoard*>(instance);
    if (!board) {
        if (instance) {
            instance->RemoveFromParent(true);
        }
        return refuse(instance ? u"its definition makes no board:" : u"there is no definition of its board:");
    }
    // The map is handed over first, so the board already has it while SetScene runs.
    board->SetMapScreen(map);
    if (!board->SetScene(scene, entryMode)) {
        instance->RemoveFromParent(true);
        return refuse(u"its board cannot play it, in the package");
    }
    m_Board = board;
    return true;
}

void Game::NotifyGoodAction()
{
    if (m_Board) {
        m_Board->OnUsefulClick();
    }
}

// With keepState the board is closed and removed but the state is not changed, and the loading
// overlay stays up for the caller to deal with. Otherwise the game goes to the map and its music.
void Game::CloseBoard(bool keepState)
{
    // Comes first because it renders a frame: the overlay covers the board before it is taken
    // apart.
    ShowLoading(true);
    if (m_Board) {
        m_Board->CloseScene(keepState);
        m_Board->GetBoardMovie().RemoveFromParent(false);
        // The pointer does not own the board, so it is cleared together with the removal of its
        // movie; the other methods take null to mean that no scene runs.
        m_Board = nullptr;
    }
    if (keepState) {
        return;
    }
    // Entering the map takes the loading overlay down again.
    ChangeState(kMap);
    m_MusicMgr->FadeInMainTheme();
    m_MusicMgr->FadeOutReceptionTracks();
    if (KavellEngine::ResourceManager* resources = KavellEngine::ResourceManager::Get()) {
        // Unloading waits until the board has left the tree and the map has been entered.
        resources->UnloadStale();
    }
}

void Game::RefreshRelaxedMode()
{
    if (m_Board) {
        m_Board->UpdateRelaxedMode();
    }
    MapScreen* map = GetMapScreen();
    if (Hud* hud = map ? map->GetHud() : nullptr) {
        // The clock belongs to the map's HUD, so it is refreshed even when no board is open.
        hud->RefreshClock();
    }
}

void Game::ShowDossierLetter()
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    MapScreen* map = GetMapScreen();
    // The letter comes up only on level 1 and until the profile notes it as shown; that note is
    // not made here.
    if (map && info && info->m_CurrentLevelNumber == 1 && !info->m_WasDosier) {
        map->ShowScreen(String(u"letter_dosier"));
    }
}

void Game::OpenMainMenu(bool fromScene)
{
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    auto* menu = screens ? InstanceAs<MainMenuDialog>(screens->GetScreenInstance(String(u"MainMenuDialog"))) : nullptr;
    if (!menu) {
        return;
    }
    menu->SetOpenedFromScene(fromScene);
    // From a scene the menu is centred beside the scene's panel.
    menu->SetCentringOrigin(fromScene ? 200 : 0, 0);
    // The board is paused only once the menu is there, so a menu that cannot be made does not
    // leave the scene stopped.
    if (fromScene && m_Board) {
        m_Board->Pause();
    }
}

MapScreen* Game::GetMapScreen() const
{
    return InstanceAs<MapScreen>(m_MapScreen);
}

void Game::SetMapScreen(MapScreen* map)
{
    // Passing null forgets the map, and GetMapScreen then finds none.
    m_MapScreen = map ? map->GetHandle() : WeakHandle();
}

} // namespace Petalwick
