/*
 * Draws a location's state on the map and turns mouse events of its background into clicks.
 * OnReady looks up the child movies, SetLocation ties the view to a location and picks its first
 * icon, and Refresh redraws it from the current profile's progress. The mouse handlers share
 * m_Active and m_Pressed: a press must begin on the background before a release there reaches
 * Location::OnClick. The background's frame is a state from 0 to 2, idle, hovered or pressed, plus
 * the crisis offset.
 */
#include "game/shell/LocationView.h"

#include "engine/render/Audio.h"
#include "engine/scene/BitmapNumber.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/Location.h"
#include "game/shell/LocationsReader.h"
#include "game/shell/MapScreen.h"
#include "game/shell/bindings/ShellBindings.h"

namespace Petalwick {

using KavellEngine::Instance_Base;
using KavellEngine::Instance_Movie;
using KavellEngine::String;
using KavellEngine::WeakHandle;

KAVELL_IMPLEMENT_INSTANCE_CLASS(LocationView, KavellEngine::Instance_Movie, u"LocationView", &RegisterLocationViewScript)

namespace {

constexpr int32_t kLeftButton = 0;

// Shows or hides the child, and plays it with the speed given or stops it.
void ShowAndPlay(Instance_Movie* parent, const char16_t* name, bool show, float speed)
{
    auto* child = ChildAs<Instance_Movie>(parent, name);
    if (!child) {
        return;
    }
    child->SetVisible(show);
    child->SetPlaying(show);
    // The speed matters only for a child that plays, so a hidden one keeps its old value.
    if (show) {
        child->SetFrameMultiplier(speed);
    }
}

void SetChildVisible(Instance_Movie* parent, const char16_t* name, bool visible)
{
    if (auto* child = ChildAs<Instance_Base>(parent, name)) {
        child->SetVisible(visible);
    }
}

void PlayEffect(const char16_t* sound)
{
    if (KavellEngine::Audio* audio = KavellEngine::Audio::Get()) {
        audio->PlaySound(String(sound), false);
    }
}

} // namespace

void LocationView::Init(const String& name)
{
    Instance_Movie::Init(name);
    // The view handles its own events to receive OnReady, and starts hidden and without input
    // until SetActive(true).
    SetEventHandler(this);
    SetActive(false);
}

void LocationView::OnReady(const WeakHandle& handle)
{
    // This object is also the handler of the background, so ready events of other instances are
    // turned away here.
    if (handle != GetHandle()) {
        return;
    }
    m_Names = FindChildByPath(String(u"names"));
    m_Circle = FindChildByPath(String(u"circle"));
    m_Background = FindChildByPath(String(u"bg"));
    if (auto* background = InstanceAs<Instance_Movie>(m_Background)) {
        background->SetEventHandler(this);
    }
}

// Null only unties the view and leaves the picture as it was. Otherwise the label named by
// m_ViewName selects the caption, and the circle gets an icon.
void LocationView::SetLocation(Location* location)
{
    m_Location = location;
    if (!location) {
        return;
    }
    if (auto* names = InstanceAs<Instance_Movie>(m_Names)) {
        names->GotoLabel(location->m_ViewName);
    }
    auto* circle = InstanceAs<Instance_Movie>(m_Circle);
    if (!circle) {
        return;
    }
    const MapScreen* map = location->GetMapScreen();
    const SceneInfo* scene = location->GetProfileScene();
    // The scene's icon needs a map, a scene in play in the profile and an active location. If one
    // of them is missing, the circle shows the lock.
    if (map && scene && map->IsLocationActive(*location)) {
        circle->SetFrame(static_cast<uint32_t>(scene->m_CircleIcon));
    } else {
        circle->SetFrame(kIconLock);
    }
}

void LocationView::SetActive(bool active)
{
    m_Active = active;
    SetVisible(active);
    SetInputEnabled(active);
    if (auto* glare = ChildAs<Instance_Movie>(this, u"glare")) {
        // The glare is rewound in both cases, so it starts from its first frame each time the view
        // is lit.
        glare->SetFrame(0);
        glare->SetPlaying(active);
        if (active) {
            glare->SetFrameMultiplier(0.5f);
        }
    }
}

SceneInfo* LocationView::ShownScene() const
{
    SceneInfo* scene = m_Location ? m_Location->GetProfileScene() : nullptr;
    SceneInfo* escape = scene ? scene->GetEscape() : nullptr;
    // An entered escape scene takes the place of its parent, so its icon and item counts are the
    // ones drawn.
    return escape && escape->m_Status == kSceneEscapeEntered ? escape : scene;
}

uint32_t LocationView::CrisisOffset() const
{
    const SceneInfo* scene = m_Location ? m_Location->GetProfileScene() : nullptr;
    return scene && IsCrisisSceneName(scene->m_Name) ? kCrisisFrameOffset : 0;
}

// With no scene to show, the last picture stays. Otherwise the background returns to its idle
// frame, whether or not the mouse is over it.
void LocationView::Refresh()
{
    const SceneInfo* scene = ShownScene();
    auto* circle = InstanceAs<Instance_Movie>(m_Circle);
    if (!scene) {
        return;
    }
    const bool crisis = IsCrisisSceneName(scene->m_Name);
    if (circle) {
        circle->SetFrame(static_cast<uint32_t>(scene->m_CircleIcon));
        if (scene->m_CircleIcon == kIconSnf) {
            auto* found = ChildAs<KavellEngine::BitmapNumber>(circle, u"number_1");
            auto* total = ChildAs<KavellEngine::BitmapNumber>(circle, u"number_2");
            if (found) {
                found->SetAlignment(KavellEngine::BitmapNumber::kAlignRight);
                // m_ItemsToWin is what remains, so the number shown is the difference: 12 items at
                // the start with 5 left gives 7 found of 12.
                found->SetValue(static_cast<int32_t>(scene->m_InitialItemsToWin - scene->m_ItemsToWin));
            }
            if (total) {
                total->SetValue(static_cast<int32_t>(scene->m_InitialItemsToWin));
            }
        } else if (scene->m_CircleIcon == kIconLetter) {
            // The letter frame holds both icons, and exactly one of them is shown and played.
            ShowAndPlay(circle, u"icon_crisis", crisis, 0.5f);
            ShowAndPlay(circle, u"icon", !crisis, 0.5f);
        }
    }
    ShowBackground(crisis ? kCrisisFrameOffset : 0);
    ShowAndPlay(this, u"crisis_anim", crisis, 0.9f);
    auto* names = InstanceAs<Instance_Movie>(m_Names);
    SetChildVisible(names, u"name", !crisis);
    SetChildVisible(names, u"name_crisis", crisis);
}

void LocationView::ShowBackground(uint32_t frame)
{
    if (auto* background = InstanceAs<Instance_Movie>(m_Background)) {
        background->SetFrame(frame);
    }
}

bool LocationView::IsFromBackground(const WeakHandle& handle) const
{
    // The validity test keeps an empty handle from matching before the background has been found.
    return m_Background.IsValid() && handle == m_Background;
}

void LocationView::OnMouseDown(const WeakHandle& handle, int32_t button)
{
    if (IsFromBackground(handle) && button == kLeftButton && m_Active) {
        m_Pressed = true;
        // The pressed frame is 2, or 2 + 3 = 5 for a crisis scene.
        ShowBackground(2 + CrisisOffset());
    }
}

void LocationView::OnMouseUp(const WeakHandle& handle, int32_t button)
{
    if (!IsFromBackground(handle) || button != kLeftButton || !m_Active || !m_Pressed) {
        return;
    }
    // The press ends and the hover frame is set before OnClick, because the click may open a
    // letter or hide the whole map.
    m_Pressed = false;
    ShowBackground(1 + CrisisOffset());
    if (m_Location) {
        m_Location->OnClick();
    }
}

// Neither the handle nor m_Active is checked, so a press is also forgotten when the view was
// switched off in the meantime.
void LocationView::OnMouseUpOutside(const WeakHandle&, int32_t button)
{
    if (button == kLeftButton) {
        m_Pressed = false;
        ShowBackground(CrisisOffset());
    }
}

void LocationView::OnMouseEnter(const WeakHandle& handle)
{
    if (IsFromBackground(handle) && m_Active) {
        // Coming back with the button still held shows the pressed frame again: 2 instead of 1, or
        // 5 instead of 4 in a crisis.
        ShowBackground((m_Pressed ? 2 : 1) + CrisisOffset());
        PlayEffect(u"ui_53_unlocked_location_on_mouse_over");
    }
}

// m_Pressed is kept, so dragging out and back in before the release still makes a click.
void LocationView::OnMouseLeave(const WeakHandle& handle)
{
    if (IsFromBackground(handle) && m_Active) {
        ShowBackground(CrisisOffset());
    }
}

} // namespace Petalwick
