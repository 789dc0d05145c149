#pragma once

#include <cstdint>

#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/StateMachine.h"

namespace Petalwick {

class Location;
class SceneInfo;

// The clickable picture of a location on the map: lit while the current level has a scene
// there, with the icon of the waiting scene, the count of items found and the crisis look. Its
// background "bg" takes the mouse; a click opens the location's scene.
class LocationView : public KavellEngine::Instance_Movie,
                     public KavellEngine::StateMachine,
                     public KavellEngine::IInstanceEventHandler {
    KAVELL_DECLARE_INSTANCE_CLASS(LocationView)

    // Frames of "circle": the icon of the scene waiting.
    enum CircleIcon : int32_t { kIconSnf = 0, kIconCasino = 1, kIconCrisis = 2, kIconPuzzle = 3, kIconLock = 4,
                                kIconBaI = 5, kIconLetter = 6 };
    // "bg" shows the crisis variant of each of its three states this many frames further on.
    static constexpr uint32_t kCrisisFrameOffset = 3;

    void Init(const KavellEngine::String& name) override;

    void SetLocation(Location* location);
    Location* GetLocation() const { return m_Location; }
    void SetActive(bool active);
    bool IsActive() const { return m_Active; }
    // Shows the scene of the current profile at the location: its icon, items found, crisis look.
    void Refresh();

    // IInstanceEventHandler: the mouse events come from "bg".
    bool EatsMouse(const KavellEngine::WeakHandle&) override { return true; }
    void OnReady(const KavellEngine::WeakHandle& handle) override;
    void OnMouseDown(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseEnter(const KavellEngine::WeakHandle& handle) override;
    void OnMouseLeave(const KavellEngine::WeakHandle& handle) override;
    void OnMouseUp(const KavellEngine::WeakHandle& handle, int32_t button) override;
    void OnMouseUpOutside(const KavellEngine::WeakHandle& handle, int32_t button) override;

protected:
    // The state machine is not used.
    void OnEnterState(int32_t) override {}
    void OnExitState(int32_t) override {}
    void OnUpdateState(int32_t) override {}

private:
    // The scene the view shows: the location's scene in the current profile, or its escape
    // scene once the player has entered it.
    SceneInfo* ShownScene() const;
    uint32_t CrisisOffset() const;
    void ShowBackground(uint32_t frame);
    bool IsFromBackground(const KavellEngine::WeakHandle& handle) const;

    Location* m_Location = nullptr;
    KavellEngine::WeakHandle m_Names;
    KavellEngine::WeakHandle m_Circle;
    KavellEngine::WeakHandle m_Background;
    bool m_Active = false;
    bool m_Pressed = false;
};

} // namespace Petalwick
