#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SerialXMLClass.h"
#include "game/shell/SceneInfo.h"

namespace Petalwick {

// A place on the map and the scenes that can be played there, one at a time. The map keeps the
// definitions; each profile a copy whose scene states are its progress.
class Location : public KavellEngine::SerialXMLClass {
public:
    // For profile copies and for reading: no title, view or scenes.
    Location() = default;
    Location(const KavellEngine::String& title, uint32_t number, const KavellEngine::String& viewName);

    bool Write(KavellEngine::XmlNode& element) override;
    // The scenes read are appended and owned by this location.
    bool Read(const KavellEngine::XmlNode& element) override;

    // The location owns the scene from now on.
    SceneInfo* AddScene(std::unique_ptr<SceneInfo> scene);

    // The first scene of exactly that name, or null.
    SceneInfo* FindScene(const KavellEngine::String& name) const;
    // The first scene of that name is completed, and so is its escape scene if it has one.
    bool IsSceneComplete(const KavellEngine::String& name) const;
    // Every scene of that name, and its escape scene, is completed.
    void CompleteScene(const KavellEngine::String& name);
    // The scenes of that name that are not available become available; every other available
    // scene stops being so. Completed scenes and entered escape scenes keep their state.
    void SetActiveScene(const KavellEngine::String& name);
    // The first scene whose escape scene bears the given scene's name, or null.
    SceneInfo* FindParentOfEscape(const SceneInfo& escape) const;
    // The first scene that is available or whose escape scene was entered, or null.
    SceneInfo* GetCurrentScene() const;
    // The current scene of this location in the current profile's copy, or null.
    SceneInfo* GetProfileScene() const;

    // A copy with a copy of every scene.
    std::unique_ptr<Location> Clone() const;

    KavellEngine::String m_Title;
    uint32_t m_Number = 0;
    KavellEngine::String m_ViewName;
    std::vector<std::unique_ptr<SceneInfo>> m_Scenes;
};

} // namespace Petalwick
