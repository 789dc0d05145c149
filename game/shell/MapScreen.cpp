/*
 * Runs the map: it loads the levels and locations, supplies every profile with its records and
 * moves the current profile from level to level. The constructor reads the data and fills in the
 * profiles, OnReady finds the HUD and binds the views, and the states lead through kEntering to
 * kRunning, where EnterRunning settles a finished level before it refreshes the screen. The map's
 * own Locations hold the views and serve as the template for new profiles, while levels are
 * activated, completed and reset on the current profile's copy. Level changes meet in GoToLevel.
 */
#include "game/shell/MapScreen.h"

#include <algorithm>
#include <utility>

#include "engine/core/Logger.h"
#include "engine/core/ProfileMgr.h"
#include "engine/core/XmlCache.h"
#include "engine/render/Audio.h"
#include "engine/scene/Button.h"
#include "engine/effects/Instance_Effect.h"
#include "engine/scene/Screen.h"
#include "engine/scene/ScreenMgr.h"
#include "engine/scene/UserInterface.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/Hud.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LocationView.h"
#include "game/shell/Locations.h"
#include "game/shell/ProfileInfo.h"
#include "game/shell/aAmbientSoundSystem.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(MapScreen, KavellEngine::Panel, u"MapScreen", &RegisterMapScreenScript)

namespace {

const String kWinLevel(u"map.winlevel");
const String kGoToLevel(u"map.gotolevel");
const String kChangeHoneymoon(u"map.changeHoneymoon");
const String kHoneymoonScene(u"honey_moon_scene_1");
const String kSantariniScene(u"santarini_scene_1");
const String kAirport(u"Airport");
const String kFireworks(u"kvr3_firework_end_1");
// A fixed step handed to the ambient sound on each update; it is not measured, so the sound's
// clock follows the number of updates.
constexpr float kStepSeconds = 1.0f / 60.0f;
// The map's animations run at 8 of their frames a second.
constexpr float kAnimationSpeed = 8.0f / 60.0f;
constexpr const char16_t* kAnimations[] = {u"Line_animation", u"Line_2_animation", u"Glow_animation",
                                           u"Dots_animation", u"Sign_Casino_animation", u"Advertising_animation"};
constexpr const char16_t* kHudParts[] = {u"clock", u"points", u"dieces", u"mapIconBone", u"mapIconPoint"};
constexpr const char16_t* kClockParts[] = {u"minutes", u"colun", u"seconds"};

// Looked up afresh by the constructor and the destructor, since the user interface may be absent
// at either time.
KavellEngine::Console* FindConsole()
{
    KavellEngine::UserInterface* ui = KavellEngine::UserInterface::Get();
    return ui ? &ui->GetConsole() : nullptr;
}

} // namespace

MapScreen::MapScreen()
    : m_Locations(std::make_unique<Locations>()), m_Ambient(std::make_unique<aAmbientSoundSystem>("Ambient\\map.ini"))
{
    if (KavellEngine::XmlCache* cache = KavellEngine::XmlCache::Get()) {
        // What fails to read is left out; the map goes on with what it has.
        LoadLocationTranslations(m_Translations, *cache);
        LoadLevelList(m_Levels, *cache);
        LoadLocations(*m_Locations, *cache, KavellEngine::IProfileMgr::Get());
    }
    for (const std::unique_ptr<Location>& location : m_Locations->m_Locations) {
        // The locations get their way back to the map before the profiles are filled in and before
        // any view is bound.
        location->SetMapScreen(this);
    }
    // Must follow the loading, because new profile records are cloned from the locations and
    // levels read above. LoadLocations has only topped up profiles that already had locations.
    InitProfiles();
    if (KavellEngine::Console* console = FindConsole()) {
        console->RegisterFunction(kWinLevel, 0, this);
        // The one command registered with 1; OnCommand takes the level number from argument 1.
        console->RegisterFunction(kGoToLevel, 1, this);
        console->RegisterFunction(kChangeHoneymoon, 0, this);
    }
}

MapScreen::~MapScreen()
{
    // The console was given this object as the receiver, so the commands must be withdrawn before
    // it is gone, or a later command would reach a destroyed map.
    if (KavellEngine::Console* console = FindConsole()) {
        console->UnregisterFunction(kWinLevel);
        console->UnregisterFunction(kGoToLevel);
        console->UnregisterFunction(kChangeHoneymoon);
    }
}

void MapScreen::Init(const String& name)
{
    Panel::Init(name);
    SetEventHandler(this);
    ChangeState(kBuilt);
}

Hud* MapScreen::GetHud() const
{
    // Resolved from the weak handle on each call, so the result is null before OnReady has found
    // the HUD and callers have to test it.
    return InstanceAs<Hud>(m_Hud);
}

void MapScreen::SetInput(bool on)
{
    SetEnabled(on);
    SetInputEnabled(on);
}

void MapScreen::OnReady(const WeakHandle& handle)
{
    Panel::OnReady(handle);
    const auto* instance = handle.GetAs<Instance_Base>();
    // Goes on only when the handle stands for the map itself.
    if (!instance || instance->GetName() != u"MapScreen") {
        return;
    }
    if (Hud* hud = ChildAs<Hud>(this, u"hud")) {
        m_Hud = hud->GetHandle();
        hud->SetMap(this);
    }
    const Game* game = Game::Get();
    // Without a profile, or during the intro, no level is started here; ReloadProfiles can do that
    // later. StartNewProfile acts only on level 0, so the separate BindViews serves profiles that
    // are further on.
    if (GetCurrentProfileInfo() && game && game->GetState() != Game::kIntro) {
        StartNewProfile();
        BindViews();
    }
    ChangeState(kReady);
}

void MapScreen::Update()
{
    StateMachine::Update();
    UpdateEndOfGame();
}

// Called on every update, with m_EndCelebrated keeping the celebration to a single run. Once the
// current profile no longer counts as finished, for instance after a switch to another one, the
// flag, the HUD frame and the fireworks are put back so that the celebration can play again.
void MapScreen::UpdateEndOfGame()
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    Hud* hud = GetHud();
    if (!hud) {
        return;
    }
    if (info && info->m_CurrentLevelNumber == kLastLevel && info->m_HoneymoonSceneComplete) {
        if (!m_EndCelebrated) {
            m_EndCelebrated = true;
            m_Fireworks = SpawnParticleEffect(kFireworks, kFireworks, 512.0f, 384.0f);
            // The map stays without input until EnterRunning turns it on again.
            SetInput(false);
            ShowScreenByName(this, String(u"Game_YouWonDialog"), -1, -1, 80);
        }
        hud->SetFrame(1);
        return;
    }
    m_EndCelebrated = false;
    if (hud->GetFrame() > 0) {
        hud->SetFrame(0);
    }
    // The handle may be empty or its effect already gone, in which case there is nothing to
    // remove.
    if (auto* fireworks = m_Fireworks.GetAs<Instance_Base>()) {
        fireworks->RemoveFromParent(true);
    }
    m_Fireworks = WeakHandle();
}

void MapScreen::OnEnterState(int32_t state)
{
    if (state == kEntering) {
        for (const char16_t* name : kAnimations) {
            if (auto* animation = ChildAs<Instance_Movie>(this, name)) {
                animation->SetPlaying(true);
                // At 8/60, about 0.133 of a frame per step, a new frame is due roughly every 7.5
                // steps.
                animation->SetFrameMultiplier(kAnimationSpeed);
            }
        }
        // kEntering is only a passage: it starts the animations and asks for kRunning straight
        // away.
        ChangeState(kRunning);
    } else if (state == kRunning) {
        EnterRunning();
    }
}

void MapScreen::OnExitState(int32_t state)
{
    if (state == kRunning) {
        // Pairs with the Start in EnterRunning.
        m_Ambient->Stop();
    }
}

void MapScreen::OnUpdateState(int32_t state)
{
    if (state == kRunning) {
        m_Ambient->Update(kStepSeconds);
    }
}

// The order matters. Completing a level can make the next one current, so that comes before the
// views are judged by the current level. The active flags are set before RefreshActiveViews, which
// passes over inactive views. Input is given back and the loading display taken down only after
// the views and the HUD are up to date.
void MapScreen::EnterRunning()
{
    CheckLevelCompletion();
    UpdateLocationViews();
    RefreshActiveViews();
    SetHudVisible(true);
    if (Hud* hud = GetHud()) {
        hud->RefreshAll();
    }
    SetInput(true);
    m_Ambient->Start();
    if (Game* game = Game::Get()) {
        game->ShowLoading(false);
    }
}

void MapScreen::CheckLevelCompletion()
{
    const LevelDefinition* level = FindCurrentLevel(m_Levels);
    ProfileInfo* info = GetCurrentProfileInfo();
    if (!level || !info || !level->IsComplete(GetProfileLocations())) {
        return;
    }
    const LevelInfo& levelTemplate = level->m_InitialInfo;
    // Adds initial time less time left, both from the level definition's own info: 300 and 120
    // would add 180. This happens before AdvanceLevel, while the finished level is still the
    // current one.
    info->m_OverallTime += static_cast<int32_t>(levelTemplate.m_InitialTime - levelTemplate.m_TimeLeft);
    AdvanceLevel();
}

// Makes a level current for the profile, activates it in the profile's locations and rebinds the
// views. It refuses only numbers above kLastLevel; whether a level is defined at all is checked by
// AdvanceLevel and OnCommand before they call.
void MapScreen::GoToLevel(int32_t level)
{
    ProfileInfo* info = GetCurrentProfileInfo();
    if (!info || level > kLastLevel) {
        return;
    }
    // Stored before the lookup, because FindCurrentLevel is given no number and has to go by what
    // is current.
    info->m_CurrentLevelNumber = level;
    LevelDefinition* definition = FindCurrentLevel(m_Levels);
    if (definition) {
        if (level == kLastLevel) {
            // The last level's scene at the airport depends on the profile's choice, so it is put
            // in place before the level is activated.
            definition->SetEntryScene(kAirport, info->m_HoneymoonSceneName);
        }
        definition->Activate(GetProfileLocations());
    }
    BindViews();
    // Remembers the credits the level began with, which ResetLevelProgress gives back.
    info->m_BeginCredits = info->m_Credits;
}

void MapScreen::AdvanceLevel()
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    if (!info || info->m_CurrentLevelNumber >= kLastLevel) {
        return;
    }
    // Past the last level the data defines there would be no view to light and no way on.
    const int32_t next = info->m_CurrentLevelNumber + 1;
    const bool defined = std::any_of(m_Levels.m_Levels.begin(), m_Levels.m_Levels.end(),
                                     [next](const auto& level) { return level->m_Number == next; });
    if (!defined) {
        return;
    }
    // Played only after the next level is known to exist, so that the sound does not announce a
    // step that is not taken.
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(u"ui_28_level_unlocks"), false);
    }
    GoToLevel(next);
}

void MapScreen::StartNewProfile()
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    // Level 0 marks a profile that has not started. GoToLevel moves it to 1, so a second call does
    // nothing.
    if (info && info->m_CurrentLevelNumber == 0) {
        GoToLevel(1);
        ChangeState(kRunning);
    }
}

void MapScreen::ResetLevelProgress()
{
    ProfileInfo* info = GetCurrentProfileInfo();
    if (!info) {
        return;
    }
    // Must come before GoToLevel, which saves m_Credits as the new starting amount. For a level
    // begun with 500 credits and now at 350, the other order would make 350 the starting amount
    // and lose the 150.
    info->m_Credits = info->m_BeginCredits;
    const LevelDefinition* level = FindCurrentLevel(m_Levels);
    if (level) {
        level->Reset(GetProfileLocations(), m_Locations.get());
    }
    GoToLevel(info->m_CurrentLevelNumber);
    if (!level) {
        return;
    }
    // These marks are kept in the profile info and not in its locations, so resetting the scenes
    // is followed by setting them by hand. The first two are cleared, while the instruction to
    // visit the room is set as already given.
    if (level->HasAllScenes({String(u"hotel_lobby_scene_2"), String(u"brides_room_scene_2")})) {
        info->SetTransmitedInfo(String(u"TI_IsKeyForBridesRoomTaken"), false);
        info->SetTransmitedInfo(String(u"TI_IsNumberOfBridesRoomShown"), false);
        info->SetTransmitedInfo(String(u"TI_IsWasInstructionToVisitBridesRoom"), true);
    }
    if (level->HasAllScenes({String(u"souvenir_shop_scene_charm")})) {
        info->m_CharmsMap.clear();
    }
}

// Returns the scene that holds the given escape, not the escape itself. Only the locations the
// current level lists are searched, in the profile's copy, and the first owner found is the
// answer; an entry whose title has no location is passed over.
SceneInfo* MapScreen::FindSceneInCurrentLevel(const SceneInfo& escape) const
{
    const LevelDefinition* level = FindCurrentLevel(m_Levels);
    const Locations* profileLocations = GetProfileLocations();
    if (!level || !profileLocations) {
        return nullptr;
    }
    for (const LevelEntry& entry : level->m_Entries) {
        const Location* location = profileLocations->FindByTitle(entry.m_LocationTitle);
        if (SceneInfo* owner = location ? location->FindParentOfEscape(escape) : nullptr) {
            return owner;
        }
    }
    return nullptr;
}

// The argument may be the map's own location, so the profile's copy is found by title and judged
// instead. It is active when the current level uses it and it still has a current scene.
bool MapScreen::IsLocationActive(const Location& location) const
{
    const Locations* profileLocations = GetProfileLocations();
    const Location* copy = profileLocations ? profileLocations->FindByTitle(location.m_Title) : nullptr;
    const LevelDefinition* level = FindCurrentLevel(m_Levels);
    return copy && level && level->UsesLocation(*copy) && copy->GetCurrentScene();
}

Locations* MapScreen::GetProfileLocations() const
{
    return GetCurrentProfileLocations();
}

int32_t MapScreen::GetCurrentLevelNumber() const
{
    const ProfileInfo* info = GetCurrentProfileInfo();
    // Without a profile the answer is -1, which keeps it apart from the 0 of a profile that has
    // not started.
    return info ? info->m_CurrentLevelNumber : -1;
}

void MapScreen::InitProfiles()
{
    KavellEngine::IProfileMgr* profiles = KavellEngine::IProfileMgr::Get();
    if (!profiles) {
        return;
    }
    for (KavellEngine::IProfile* profile : profiles->GetProfiles()) {
        KavellEngine::SerialXMLVector& records = profile->m_ProfileInfos;
        // The qualified name is needed: inside the class the plain name finds the member function
        // without parameters, which hides the free one.
        if (!Petalwick::GetProfileLocations(profile)) {
            records.insert(records.begin(), m_Locations->Clone());
        }
        if (!GetProfileInfo(profile)) {
            auto info = std::make_unique<ProfileInfo>();
            for (const std::unique_ptr<LevelDefinition>& level : m_Levels.m_Levels) {
                // Each profile gets its own clones of the levels' initial info, in the order of
                // the level list.
                info->m_LevelsInfo.push_back(level->m_InitialInfo.Clone());
            }
            if (Game* game = Game::Get()) {
                // The game's flag is used up by the first profile that lacks an info record. It is
                // cleared at once, so further new profiles in the same loop are not marked as
                // relaxed.
                info->m_Relaxed = game->GetFlag() != 0;
                game->SetFlag(0);
            }
            // The locations go in at the front first, so that inserting them does not push this
            // new record off its index.
            records.insert(records.begin() + static_cast<ptrdiff_t>(kProfileInfoRecordIndex), std::move(info));
        }
    }
}

void MapScreen::ReloadProfiles(bool startLevel)
{
    InitProfiles();
    if (startLevel) {
        StartNewProfile();
        // Asked for after StartNewProfile, so that a new profile and one already under way both
        // pass through kEntering, which starts the animations.
        ChangeState(kEntering);
    }
}

void MapScreen::BindViews()
{
    m_Locations->BindViews(*this);
}

void MapScreen::UpdateLocationViews()
{
    for (const std::unique_ptr<Location>& location : m_Locations->m_Locations) {
        if (LocationView* view = location->GetView()) {
            view->SetActive(IsLocationActive(*location));
        }
    }
}

void MapScreen::RefreshActiveViews()
{
    for (const std::unique_ptr<Location>& location : m_Locations->m_Locations) {
        if (LocationView* view = location->GetView(); view && view->IsActive()) {
            view->Refresh();
        }
    }
}

void MapScreen::SetHudVisible(bool visible)
{
    auto* hud = ChildAs<Instance_Movie>(this, u"hud");
    if (!hud) {
        return;
    }
    // The parts are switched one by one, so the HUD itself and its other children stay as they
    // are.
    for (const char16_t* part : kHudParts) {
        if (auto* instance = ChildAs<Instance_Base>(hud, part)) {
            instance->SetVisible(visible);
        }
    }
    if (auto* clock = ChildAs<Instance_Movie>(hud, u"clock")) {
        for (const char16_t* part : kClockParts) {
            if (auto* instance = ChildAs<Instance_Base>(clock, part)) {
                instance->SetVisible(visible);
            }
        }
    }
}

void MapScreen::ShowBalloonOnce(const String& name, int32_t x, int32_t y, int32_t openDelay)
{
    ProfileInfo* info = GetCurrentProfileInfo();
    if (!info || !info->m_TutorialBalloonsEnable || info->IsTutorialShown(name)) {
        return;
    }
    // Marked as shown before it opens, and the mark stays even if the screen is not found. While
    // balloons are turned off the code does not get this far, so they can still appear once
    // enabled.
    info->SetTutorialShown(name, true);
    ShowScreenByName(this, name, x, y, openDelay);
}

void MapScreen::ShowScreen(const String& name)
{
    ShowScreenByName(this, name, -1, -1, -1);
}

void MapScreen::OnMouseDown(const WeakHandle&, int32_t)
{
    m_PressedOnMap = true;
}

void MapScreen::OnMouseUp(const WeakHandle&, int32_t)
{
    // Cleared on every release, so one press on the map leads to at most one attempt to show the
    // balloon.
    const bool pressedOnMap = std::exchange(m_PressedOnMap, false);
    const ProfileInfo* info = GetCurrentProfileInfo();
    // m_WasDosier is set when the player closes the "letter_dosier" screen, so on level 1 the
    // balloon waits until that has been read.
    if (pressedOnMap && info && info->m_CurrentLevelNumber == 1 && GetState() == kRunning && info->m_WasDosier) {
        ShowBalloonOnce(String(u"Map_LobbyIntroduceBalloon"), 580, 360, 40);
    }
}

void MapScreen::OnButtonClicked(KavellEngine::Button* button)
{
    if (!button) {
        return;
    }
    const String& name = button->GetName();
    // Tested before the screen is looked up, because a waiting location has to be opened even if
    // the button belongs to no screen.
    if (name == u"map_letter_OK_bttn" || name == u"like_reception_Done_bttn" || name == u"reception_crisis_OK_bttn") {
        OnLetterButton(*button);
        return;
    }
    KavellEngine::Screen* screen = ScreenOf(*button);
    if (!screen) {
        return;
    }
    const String& screenName = screen->GetScreenName();
    if (screenName == u"Map_EndOfBetaDialog" || screenName == u"Map_LobbyIntroduceBalloon" ||
        screenName == u"Game_YouWonDialog") {
        screen->CloseCancel();
    } else if (screenName == u"letter_dosier") {
        screen->CloseCancel();
        if (ProfileInfo* info = GetCurrentProfileInfo()) {
            info->m_WasDosier = true;
        }
    }
}

void MapScreen::OnLetterButton(KavellEngine::Button& button)
{
    if (button.GetName() == u"reception_crisis_OK_bttn") {
        if (ProfileInfo* info = GetCurrentProfileInfo()) {
            // The sum is kept from going below zero: 250 becomes 850, while -700 would give -100
            // and becomes 0.
            info->m_Credits = std::max(0, info->m_Credits + 600);
        }
    }
    if (KavellEngine::Screen* screen = ScreenOf(button)) {
        screen->CloseCancel();
    }
    Location* location = m_WaitingLocation;
    // Cleared before the location is clicked, so that another letter button cannot open the same
    // location a second time.
    m_WaitingLocation = nullptr;
    if (SceneInfo* scene = location ? location->GetProfileScene() : nullptr) {
        // The letter flag is dropped and the icon changed in the profile's scene first, so that
        // the click finds a scene with no letter left to show.
        scene->m_NeedToShowLetter = false;
        scene->m_CircleIcon = scene->m_CircleAfterLetterIcon;
        location->OnClick();
    }
}

void MapScreen::OnCommand(const KavellEngine::StringList& args)
{
    const String command = ConsoleCommandWord(KavellEngine::ConsoleArg(args, 0));
    ProfileInfo* info = GetCurrentProfileInfo();
    if (command == kWinLevel) {
        if (const LevelDefinition* level = FindCurrentLevel(m_Levels)) {
            // Only completes the level; the move to the next one is left to CheckLevelCompletion
            // when kRunning is entered.
            level->Complete(GetProfileLocations());
        }
        ChangeState(kRunning);
    } else if (command == kGoToLevel) {
        const int32_t level = KavellEngine::ParseInt(KavellEngine::ConsoleArg(args, 1).View());
        const bool defined = std::any_of(m_Levels.m_Levels.begin(), m_Levels.m_Levels.end(),
                                         [level](const auto& entry) { return entry->m_Number == level; });
        // GoToLevel would accept 0, negative or undefined numbers, so they are turned away here.
        if (level < 1 || level > kLastLevel || !defined) {
            return;
        }
        GoToLevel(level);
        ChangeState(kRunning);
    } else if (command == kChangeHoneymoon && info) {
        // A toggle between two scenes in which any name other than the first, including one not
        // yet set, leads to the first.
        info->m_HoneymoonSceneName = info->m_HoneymoonSceneName == kHoneymoonScene ? kSantariniScene : kHoneymoonScene;
        // On the last level the entry was already filled in by GoToLevel, so it has to be replaced
        // and activated again. On earlier levels the new name is picked up on arrival there.
        if (info->m_CurrentLevelNumber == kLastLevel) {
            if (LevelDefinition* level = FindCurrentLevel(m_Levels)) {
                level->SetEntryScene(kAirport, info->m_HoneymoonSceneName);
                level->Activate(GetProfileLocations());
            }
            RefreshActiveViews();
        }
    }
}

// Opens a screen by name for the map and returns its handle, which may not resolve to a screen;
// callers that need it have to check.
WeakHandle ShowScreenByName(MapScreen* map, const String& name, int32_t x, int32_t y, int32_t openDelay)
{
    KavellEngine::_ScreenMgr* screens = KavellEngine::_ScreenMgr::Get();
    const WeakHandle handle = screens ? screens->GetScreenInstance(name) : WeakHandle();
    auto* screen = InstanceAs<KavellEngine::Screen>(handle);
    if (!screen) {
        return handle;
    }
    // This is how clicks in the opened screen come to the map's OnButtonClicked.
    screen->SetButtonListener(map);
    screen->SetOpenDelay(openDelay);
    // Only balloons are moved, and only with both coordinates given, -1 meaning none.
    // "Map_LobbyIntroduceBalloon" with 580 and 360 is placed there, while "Game_YouWonDialog"
    // keeps its own position.
    if (!KavellEngine::EndsWith(name.View(), u"Dialog") && KavellEngine::EndsWith(name.View(), u"Balloon") && x != -1 &&
        y != -1) {
        screen->MoveTo(x, y);
    }
    return handle;
}

} // namespace Petalwick
