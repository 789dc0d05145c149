// The states of the game object: the start, the intro and its fade, the choice of a profile,
// the map, the scene and the rebuilding of the photo album.
#include "game/shell/Game.h"

#include "engine/core/ProfileMgr.h"
#include "engine/render/Audio.h"
#include "engine/render/TheoraVideo.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/MapScreen.h"
#include "game/shell/MusicMgr.h"
#include "game/shell/PhotoAlbum.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Image;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::UserInterface;
using KavellEngine::WeakHandle;

namespace {

constexpr char16_t kSplashContainer[] = u"SplashScreenContainer";
// The start state registers an image definition under this name, and FindIntroImage passes the
// same name when it creates the child, so both uses have to change together.
constexpr char16_t kSplashImage[] = u"SplashScreen";
constexpr char16_t kFolderAnim[] = u"FolderAnim";
constexpr char16_t kFirstIntroVideo[] = u"..\\part_1_q3.ogv";
// Steps of the folder's fade between the videos, and of the intro's fade-out.
constexpr int32_t kFolderFadeSteps = 30;
constexpr int32_t kIntroFadeOutSteps = 60;
// The music volume of a new profile, heard before any profile exists.
constexpr float kNewProfileMusicVolume = 0.5f;

// False also when the game object or its profile manager is missing, so callers treat that like
// having no profile chosen yet.
bool IsProfileCurrent()
{
    const KavellEngine::IProfileMgr* profiles = Game::Get() ? Game::Get()->GetProfileMgr() : nullptr;
    return profiles && profiles->GetCurrentProfile();
}

void RemoveChild(Instance_Movie* parent, const char16_t* name, bool clearHandlers)
{
    if (Instance_Base* child = parent ? parent->FindChildByPath(String(name)).GetAs<Instance_Base>() : nullptr) {
        child->RemoveFromParent(clearHandlers);
    }
}

// The album rebuild uses this to see whether a closed album has really left the tree, so it looks
// for the instance itself and not for the screen manager's entry.
bool IsAlbumUnderRoot()
{
    const Instance_Movie* root = UiRoot();
    return root && root->FindDescendant(String(PhotoAlbum::kScreenName)).IsValid();
}

void StartMovieFromFirstFrame(Instance_Movie* movie)
{
    if (movie) {
        movie->SetFrame(0);
        movie->SetPlaying(true);
    }
}

} // namespace

void Game::OnEnterState(int32_t state)
{
    switch (state) {
    case kStart:
        if (UserInterface* ui = UserInterface::Get(); ui && ui->GetDefinitionLibrary()) {
            // FindIntroImage needs this definition to create the splash image, so it is added
            // here, before the start state can lead on to the intro.
            KavellEngine::AddImageDefinition(*ui->GetDefinitionLibrary(), String(kSplashImage),
                                             String(u"..\\for_video.png"));
        }
        break;
    case kProfileChoice:
        // With a profile already current no dialog is opened, and the next update of this state
        // goes straight on to the map. EnterMap relies on that when it passes through here.
        if (!IsProfileCurrent()) {
            MapScreen* map = GetMapScreen();
            ShowScreenByName(map, String(u"Menu_ProfileDialog"), -1, -1, 200);
            if (map) {
                StartMovieFromFirstFrame(ChildAs<Instance_Movie>(map, u"Logo_on_map"));
                map->SetHudVisible(false);
            }
        }
        break;
    case kIntro:
        EnterIntro();
        break;
    case kMap:
        RemoveChild(UiRoot(), kFolderAnim, false);
        EnterMap();
        break;
    case kIntroFadeOut:
        EnterIntroFadeOut();
        break;
    case kAlbumRebuild:
        EnterAlbumRebuild();
        break;
    default:
        break;
    }
}

void Game::OnExitState(int32_t state)
{
    if (state == kProfileChoice) {
        RemoveChild(UiRoot(), u"Intro_dialog_bg", false);
    } else if (state == kAlbumRebuild) {
        LeaveAlbumRebuild();
    }
}

void Game::OnUpdateState(int32_t state)
{
    switch (state) {
    case kStart:
        // The start state waits, step after step, until the screen manager has its dialogs,
        // because the profile choice and the map both work through screens. A profile that is
        // already current skips the intro altogether.
        if (KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get(); screens && screens->GetDialogs()) {
            ChangeState(IsProfileCurrent() ? kMap : kIntro);
        }
        break;
    case kProfileChoice:
        if (IsProfileCurrent()) {
            ChangeState(kMap);
        }
        break;
    case kIntro:
        UpdateIntro();
        break;
    case kMap:
        if (MapScreen* map = GetMapScreen()) {
            map->Update();
        }
        break;
    case kScene:
        if (m_Board) {
            m_Board->Update();
        }
        break;
    case kIntroFadeOut:
        UpdateIntroFadeOut();
        break;
    case kAlbumRebuild:
        UpdateAlbumRebuild();
        break;
    default:
        break;
    }
}

MapScreen* Game::ObtainMapScreen()
{
    if (MapScreen* map = GetMapScreen()) {
        return map;
    }
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    // The result is stored even when it is null. GetMapScreen is asked first, so a screen that
    // already exists is handed back and no second one is requested.
    MapScreen* map = screens ? InstanceAs<MapScreen>(screens->GetScreenInstance(String(u"MapScreen"))) : nullptr;
    SetMapScreen(map);
    return map;
}

Instance_Image* Game::FindIntroImage()
{
    Instance_Movie* root = UiRoot();
    if (!root) {
        return nullptr;
    }
    auto* container = ChildAs<Instance_Movie>(root, kSplashContainer);
    // An existing container is only searched. If it has lost its image the answer is null, and the
    // image is not created again inside it.
    if (container) {
        return ChildAs<Instance_Image>(container, kSplashImage);
    }
    container = InstanceAs<Instance_Movie>(root->CreateEmptyChild(String(kSplashContainer), nullptr));
    if (!container) {
        return nullptr;
    }
    return InstanceAs<Instance_Image>(container->CreateChild(String(kSplashImage), String(kSplashImage), nullptr));
}

bool Game::StartIntroVideo(const String& file)
{
    auto* image = InstanceAs<Instance_Image>(m_IntroImage);
    if (!image) {
        return false;
    }
    KavellEngine::AttachVideoToInstance(*image, file, String());
    KavellEngine::IImageSource* video = image->GetVideoSource();
    // The video is opened before its size is read for the scaling below. True means that it
    // opened, even if it has no picture to scale.
    if (!video || !video->Open(false)) {
        return false;
    }
    // The video fills the logical screen. One without a picture cannot be scaled; the intro
    // then goes on as if it had ended.
    const UserInterface* ui = UserInterface::Get();
    if (ui && video->Width() > 0 && video->Height() > 0) {
        // Each axis gets its own factor, so the picture fills the screen even when the proportions
        // differ. A 512 by 384 video on a 1024 by 768 screen is scaled by 2 both ways; a 512 by
        // 256 one by 2 across and 3 down.
        image->SetScale(static_cast<float>(ui->GetScreenWidth()) / static_cast<float>(video->Width()),
                        static_cast<float>(ui->GetScreenHeight()) / static_cast<float>(video->Height()));
    }
    return true;
}

bool Game::IsIntroVideoPlaying() const
{
    const auto* image = InstanceAs<Instance_Image>(m_IntroImage);
    const KavellEngine::IImageSource* video = image ? image->GetVideoSource() : nullptr;
    return video && video->IsOpen();
}

void Game::SkipIntro()
{
    auto* image = InstanceAs<Instance_Image>(m_IntroImage);
    if (KavellEngine::IImageSource* video = image ? image->GetVideoSource() : nullptr) {
        // Closing the source makes IsIntroVideoPlaying answer false from here on. The counter
        // cleared below gets its real starting value, 60, from EnterIntroFadeOut.
        video->Close();
    }
    m_StepCounter = 0;
    ChangeState(kIntroFadeOut);
}

void Game::EnterIntro()
{
    Instance_Image* image = FindIntroImage();
    // Only a weak handle is kept, because the image goes away with its container at the end of the
    // fade-out, while this member lives on. The handle has to be set before StartIntroVideo, which
    // finds the image through it.
    m_IntroImage = image ? image->GetHandle() : WeakHandle();
    // The result is not needed: when the video does not open, UpdateIntro sees nothing playing and
    // begins the folder's fade on its first step.
    StartIntroVideo(String(kFirstIntroVideo));

    if (Instance_Movie* root = UiRoot()) {
        m_FolderAnim = root->FindChildByPath(String(kFolderAnim));
        if (!m_FolderAnim.IsValid()) {
            m_FolderAnim = root->CreateChild(String(kFolderAnim), String(kFolderAnim), nullptr);
        }
    }
    // A folder found under the root may still carry an earlier opacity, so it is set to invisible
    // in either case. It goes to the front because it has to cover the splash image as it fades
    // in.
    if (auto* folder = InstanceAs<Instance_Base>(m_FolderAnim)) {
        folder->SetOpacity(0.0f);
        folder->MoveToFront();
    }
    m_SecondIntroVideo = false;
    // A current profile keeps the volume that is already set. Otherwise the default is applied
    // before the theme starts, so that its first notes are already at that level.
    if (!IsProfileCurrent()) {
        if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
            audio->SetClassVolume(String(u"Music"), kNewProfileMusicVolume);
        }
    }
    m_MusicMgr->FadeInMainTheme();
    m_StepCounter = 0;
}

void Game::UpdateIntro()
{
    const bool playing = IsIntroVideoPlaying();
    // The counter stands still while the first video is open, so the folder's fade begins at 0
    // whenever the video ends.
    if (playing && !m_SecondIntroVideo) {
        return;
    }
    // The limit is included, which makes 31 steps: counter 0 gives opacity 0, 15 gives 0.5 and 30
    // gives exactly 1. The counter then rests at 31, so neither the fade nor the creation of the
    // map is repeated.
    if (m_StepCounter <= kFolderFadeSteps) {
        const float fraction = static_cast<float>(m_StepCounter) / kFolderFadeSteps;
        if (auto* folder = InstanceAs<Instance_Base>(m_FolderAnim)) {
            folder->SetOpacity(m_SecondIntroVideo ? 1.0f - fraction : fraction);
        }
        // The map is made while the folder covers the screen, hidden until the intro ends.
        if (m_StepCounter == kFolderFadeSteps && !GetMapScreen()) {
            if (MapScreen* map = ObtainMapScreen()) {
                map->SetVisible(false);
                map->SetEnabled(false);
            }
        }
        ++m_StepCounter;
    }
    if (m_StepCounter > kFolderFadeSteps && m_SecondIntroVideo && !playing) {
        ChangeState(kIntroFadeOut);
    }
}

void Game::EnterIntroFadeOut()
{
    Instance_Movie* root = UiRoot();
    RemoveChild(root, kFolderAnim, false);
    // A map made during the intro was hidden and disabled there and is switched on again here.
    // After an early skip there may be none yet, so it is made now, without its HUD.
    if (MapScreen* map = GetMapScreen()) {
        map->SetVisible(true);
        map->SetEnabled(true);
    } else if ((map = ObtainMapScreen())) {
        map->SetHudVisible(false);
    }
    // This follows the map's creation, so that the splash image lies over the map and uncovers it
    // while fading.
    if (auto* container = ChildAs<Instance_Movie>(root, kSplashContainer)) {
        container->MoveToFront();
    }
    m_StepCounter = kIntroFadeOutSteps;
}

void Game::UpdateIntroFadeOut()
{
    MapScreen* map = GetMapScreen();
    // Repeated on every step, so the HUD stays hidden under the fading image for as long as there
    // is no current profile.
    if (map && !GetCurrentProfileInfo()) {
        map->SetHudVisible(false);
    }
    Instance_Movie* root = UiRoot();
    auto* container = ChildAs<Instance_Movie>(root, kSplashContainer);
    if (container) {
        container->MoveToFront();
    }
    // Entered with 60, the first update sets opacity 59/60 and the sixtieth sets 0. The
    // sixty-first finds 0 in "before", removes the container and moves on, so the image has been
    // fully transparent for one step before it goes.
    const int32_t before = m_StepCounter--;
    if (container) {
        container->SetOpacity(static_cast<float>(m_StepCounter) / kIntroFadeOutSteps);
    }
    if (before == 0) {
        if (container) {
            container->RemoveFromParent(true);
        }
        ChangeState(kProfileChoice);
    }
}

void Game::EnterMap()
{
    MapScreen* map = GetMapScreen();
    // From the start state with a profile current, the path is map, profile choice, map: the first
    // visit only makes the screen, and the second finds it and does the full setup below.
    if (!map) {
        // The profile choice decides how to go on: at once to the map when a profile is current.
        if ((map = ObtainMapScreen())) {
            map->SetHudVisible(false);
        }
        ChangeState(kProfileChoice);
        return;
    }
    map->SetVisible(true);
    map->SetEnabled(true);
    map->StartNewProfile();
    ShowDossierLetter();
    map->BindViews();
    map->ChangeState(MapScreen::kEntering);
    m_MusicMgr->FadeInMainTheme();
    m_MusicMgr->FadeOutIntroMusic();
    StartMovieFromFirstFrame(ChildAs<Instance_Movie>(map, u"Logo_on_map"));
    ShowLoading(false);
}

void Game::OnDeviceRestored()
{
    // An album the player is already closing stays closed.
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    const bool albumOpen = screens && screens->FindScreen(String(PhotoAlbum::kScreenName));
    // The rebuild goes back to GetPreviousState, so it must be entered from the state that is to
    // continue afterwards, not from itself. Both album tests have to hold: known to the screen
    // manager and still in the tree.
    if (GetState() != kAlbumRebuild && albumOpen && IsAlbumUnderRoot()) {
        ChangeState(kAlbumRebuild);
    }
}

void Game::EnterAlbumRebuild()
{
    // The album is closed here, but the state is left only once it is out of the tree. If it has
    // already gone, there is nothing to wait for.
    if (IsAlbumUnderRoot()) {
        KavellEngine::HideAlbumScreen();
    } else {
        ChangeState(GetPreviousState());
    }
}

void Game::UpdateAlbumRebuild()
{
    // Until the old album is gone this check is all that runs, since the map and the board are
    // updated only in their own states. Leaving the state triggers LeaveAlbumRebuild, which opens
    // the new album.
    if (!IsAlbumUnderRoot()) {
        ChangeState(GetPreviousState());
    }
}

void Game::LeaveAlbumRebuild()
{
    // Only a scene opens the album; without one there is nothing to show it over.
    if (m_Board) {
        m_Board->ShowScreen(String(PhotoAlbum::kScreenName), true);
    }
}

} // namespace Petalwick
