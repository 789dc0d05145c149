/*
 * Runs the message over a won scene, from its set-up to the click that leaves for the map. Setup
 * ties it to the board and picks picture and hearts by scene name. After that m_FrameCount governs
 * the clicks: OnUpdate raises it, and OnMouseDown reads it and then shuts it off.
 */
#include "game/scenes/SceneCompleteMessage.h"

#include "game/scenes/Board.h"
#include "game/scenes/GamePanel.h"
#include "game/scenes/bindings/SceneBindings.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Game.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(SceneCompleteMessage, KavellEngine::Screen, u"SceneCompleteMessage",
                                &RegisterSceneCompleteMessageScript)

namespace {

// The backdrop leaves the side panel uncovered, and only stops the clicks.
constexpr int32_t kBackdropLeft = 180;
constexpr int32_t kBlankBackground = 1;
constexpr float kHeartsX = 602.0f;
constexpr float kHeartsY = 384.0f;
// A charm bracelet is whole with its seventh charm.
constexpr size_t kCharmsOfBracelet = 7;

bool ShowsNoHearts(const String& sceneName)
{
    return sceneName == u"reception_site_scene_24" || sceneName == u"reception_site_scene_26";
}

} // namespace

// The charm rule comes first and needs both parts: a scene name ending in "charm" with 7 charms
// gives the bracelet's picture, with 6 the scene's own name.
String CompleteMessageLabel(const String& sceneName, size_t charms)
{
    if (KavellEngine::EndsWith(sceneName.View(), u"charm") && charms == kCharmsOfBracelet) {
        return String(u"reception_crisis_scene_1");
    }
    if (sceneName == u"reception_site_scene_26") {
        return String(u"reception_site_scene_24");
    }
    return sceneName;
}

void SceneCompleteMessage::Init(const String& name)
{
    Screen::Init(name);
    m_Listener = nullptr;
    m_FrameCount = 0;
}

void SceneCompleteMessage::SetListener(Board* board)
{
    m_Listener = board;
    SetButtonListener(board);
}

// Without a scene the message is still placed and listening, but gets neither label nor hearts.
void SceneCompleteMessage::Setup(Board& board)
{
    SetListener(&board);
    MoveTo(0, 0);
    SetBackgroundOrigin(kBackdropLeft, 0);
    SetBackgroundStyle(kBlankBackground);
    SetPlaying(true);
    const SceneInfo* scene = board.GetScene();
    if (!scene) {
        return;
    }
    // A missing profile counts as 0 charms, so the bracelet's picture is not chosen.
    const ProfileInfo* info = GetCurrentProfileInfo();
    const String label = CompleteMessageLabel(scene->m_Name, info ? info->m_CharmsMap.size() : 0);
    // A scene whose label the picture lacks falls back to the first frame.
    if (auto* picture = ChildAs<Instance_Movie>(this, u"label"); picture && !picture->GotoLabel(label)) {
        picture->SetFrame(0);
    }
    if (!ShowsNoHearts(scene->m_Name)) {
        SpawnShownEffect(*this, u"kvr3_hearts_end_lvl_1", kHeartsX, kHeartsY);
    }
}

// The name test keeps the ready event of another instance from closing the screen.
void SceneCompleteMessage::OnReady(const WeakHandle& handle)
{
    Screen::OnReady(handle);
    const auto* instance = handle.GetAs<Instance_Base>();
    const Game* game = Game::Get();
    // Without a scene there is nothing to tell the player.
    if (instance && instance->GetName() == GetScreenName() && (!game || !game->GetBoard())) {
        CloseCancel();
    }
}

void SceneCompleteMessage::OnUpdate(const WeakHandle& handle)
{
    Screen::OnUpdate(handle);
    // The backdrop passes its steps here too; the screen's own count once.
    if (handle == GetHandle() && m_FrameCount >= 0) {
        ++m_FrameCount;
    }
}

void SceneCompleteMessage::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    Screen::OnMouseDown(handle, button);
    // This also holds for -1, and OnUpdate does not count up from there, so after one accepted
    // click all later ones are ignored until Init sets the count back to 0.
    if (m_FrameCount <= kIgnoredFrames) {
        return;
    }
    m_FrameCount = -1;
    if (GamePanel* panel = m_Listener ? m_Listener->GetPanel() : nullptr) {
        panel->OnMapButton();
    }
}

} // namespace Petalwick
