// The way from a click on a location's view into its scene.
#include "game/shell/Location.h"

#include "engine/core/Logger.h"
#include "engine/render/Audio.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/Game.h"
#include "game/shell/ISceneBoard.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LocationView.h"
#include "game/shell/LocationsReader.h"
#include "game/shell/MapScreen.h"
#include "game/shell/MusicMgr.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::WeakHandle;

namespace {

constexpr char16_t kHeartsEffect[] = u"kvr3_hearts_map_1";
constexpr char16_t kCrisisEffect[] = u"kvr3_crisis_blow";

void PlayEffect(const char16_t* sound)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(sound), false);
    }
}

} // namespace

LocationView* Location::GetView() const
{
    return InstanceAs<LocationView>(m_View);
}

void Location::SetView(LocationView* view)
{
    // A null view stores an empty handle, which drops the earlier binding.
    m_View = view ? view->GetHandle() : WeakHandle();
}

// Works on the scene of the current profile's copy, not on the definition's own. A click ends in
// one of three ways: the letter opens and the map stays in its running state, the effect starts
// and the scene waits for its end, or the scene is entered directly.
void Location::OnClick()
{
    Game* game = Game::Get();
    // Profile copies have no map screen and stop here. Clicks during the loading overlay, or while
    // the map is in another state such as kEnteringScene, are dropped.
    if (!m_MapScreen || m_MapScreen->GetState() != MapScreen::kRunning || !game || game->GetLoadingOverlay()) {
        return;
    }
    SceneInfo* scene = GetProfileScene();
    if (!scene) {
        return;
    }
    PlayEffect(u"ui_52_unlocked_location_on_mouse_click");
    MusicMgr* music = game->GetMusicMgr();
    const bool crisis = IsCrisisSceneName(scene->m_Name);
    if (scene->m_NeedToShowLetter) {
        KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
        auto* letter = screens ? InstanceAs<KavellEngine::Screen>(screens->GetScreenInstance(scene->m_Letter)) : nullptr;
        if (letter) {
            // The map's handling of the letter's buttons enters the scene afterwards.
            m_MapScreen->SetLocationWaitingForLetter(this);
            letter->SetModal(true);
            letter->SetBackgroundStyle(1);
            letter->SetButtonListener(m_MapScreen);
            if (crisis) {
                music->FadeOutMainTheme(0.2f);
                PlayEffect(u"ui_59_wedding_crisis_alert");
            }
            return;
        }
        // Without its letter the scene is still played.
        KAVELL_LOG(KavellEngine::kLogError, u"The letter \"%s\" of the scene \"%s\" cannot be shown", scene->m_Letter,
                   scene->m_Name);
    }
    // OnEffectDeath receives nothing but the effect, so the scene is remembered here. It is a
    // plain pointer into the profile's copy, which must outlive the effect.
    m_ChosenScene = scene;
    music->FadeOutMainTheme(1.0f);
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    if (LocationView* view = GetView()) {
        view->GetBounds(left, top, right, bottom);
    }
    // The effect is centred on the view and raised by 10: bounds of 100 to 180 across and 40 to
    // 100 down give the point (140, 60). Without a view the bounds stay zero and the point is (0,
    // -10).
    const String effect(crisis ? kCrisisEffect : kHeartsEffect);
    const WeakHandle spawned =
        m_MapScreen->SpawnParticleEffect(effect, String(), (left + right) / 2.0f, (top + bottom) / 2.0f - 10.0f);
    if (auto* instance = InstanceAs<KavellEngine::Instance_Effect>(spawned)) {
        instance->SetDeathHandler(this);
    } else {
        // Without its effect the scene is entered at once.
        EnterScene(*scene);
        return;
    }
    PlayEffect(crisis ? u"enter_crisis" : u"ui_48_round_finished");
    // Leaving kRunning makes OnClick ignore further clicks while the effect plays.
    m_MapScreen->ChangeState(MapScreen::kEnteringScene);
}

void Location::OnEffectDeath(KavellEngine::Instance_Effect& effect)
{
    const String& name = effect.GetName();
    // Names are matched by their beginning, so one that continues after the effect's name also
    // counts.
    if ((KavellEngine::StartsWith(name.View(), kHeartsEffect) || KavellEngine::StartsWith(name.View(), kCrisisEffect)) &&
        m_ChosenScene) {
        SceneInfo* scene = m_ChosenScene;
        // Cleared before entering, so that another effect ending later does not enter the scene a
        // second time.
        m_ChosenScene = nullptr;
        EnterScene(*scene);
    }
}

void Location::EnterScene(SceneInfo& chosen)
{
    Game* game = Game::Get();
    KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    if (!game || !ui || !ui->GetRoot()) {
        return;
    }
    // The overlay goes up before the map is hidden and the board is built, so it covers the
    // change.
    game->ShowLoading(true);
    game->ChangeState(Game::kScene);
    if (m_MapScreen) {
        m_MapScreen->SetVisible(false);
        m_MapScreen->SetEnabled(false);
        m_MapScreen->SetInputEnabled(false);
    }
    // The escape scene's own status decides: if it is kSceneEscapeEntered the board is built for
    // the escape, in any other state for the chosen scene.
    SceneInfo* escape = chosen.GetEscape();
    SceneInfo& scene = escape && escape->m_Status == kSceneEscapeEntered ? *escape : chosen;
    // A scene that cannot be built must not leave the player on the loading screen: the map
    // comes back, running, without the overlay.
    if (!game->OpenBoard(scene, m_MapScreen, ISceneBoard::kFromMap)) {
        game->CloseBoard(false);
    }
}

} // namespace Petalwick
