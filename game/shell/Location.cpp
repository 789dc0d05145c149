/*
 * Holds a location's ordered scenes, moves them to and from XML, and answers or changes progress
 * by scene name. Progress lives in each scene's status: SetActiveScene opens a scene,
 * CompleteScene finishes it, and GetCurrentScene picks the one now in play. Map definitions and
 * profile copies run the same code and are matched by m_Number, which is how GetProfileScene gets
 * from one to the other. Reading, adding and cloning all set the owner of the scenes they bring
 * in.
 */
#include "game/shell/Location.h"

#include "engine/core/SerialMembers.h"
#include "game/shell/CurrentProfile.h"
#include "game/shell/Locations.h"
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kScenes(u"m_Scenes");

// Recursion follows m_EscapeInfo to its end, so a scene, its escape scene and any escape nested
// deeper get the same owner.
void SetOwnerOfSceneAndEscape(SceneInfo& scene, Location* owner)
{
    scene.SetOwner(owner);
    if (scene.m_EscapeInfo) {
        SetOwnerOfSceneAndEscape(*scene.m_EscapeInfo, owner);
    }
}

} // namespace

Location::Location(const String& title, uint32_t number, const String& viewName)
    : m_Title(title), m_Number(number), m_ViewName(viewName)
{
}

bool Location::Write(XmlNode& element)
{
    KavellEngine::WriteStringMember(u"m_Title", m_Title, &element);
    KavellEngine::WriteUIntMember(u"m_Number", m_Number, &element);
    KavellEngine::WriteStringMember(u"m_ViewName", m_ViewName, &element);
    KavellEngine::WriteObjectVectorMember(m_Scenes, kScenes, &element);
    return true;
}

bool Location::Read(const XmlNode& element)
{
    KavellEngine::ReadStringMember(m_Title, u"m_Title", Member(element, u"m_Title"));
    KavellEngine::ReadUIntMember(m_Number, u"m_Number", Member(element, u"m_Number"));
    KavellEngine::ReadStringMember(m_ViewName, u"m_ViewName", Member(element, u"m_ViewName"));
    KavellEngine::ReadObjectVectorMember(m_Scenes, kScenes, &element);
    // The scenes read did not pass through AddScene, so their owner is set here. Scenes that were
    // in the list before get the same owner again.
    for (const std::unique_ptr<SceneInfo>& scene : m_Scenes) {
        SetOwnerOfSceneAndEscape(*scene, this);
    }
    return true;
}

SceneInfo* Location::AddScene(std::unique_ptr<SceneInfo> scene)
{
    if (!scene) {
        return nullptr;
    }
    SetOwnerOfSceneAndEscape(*scene, this);
    m_Scenes.push_back(std::move(scene));
    return m_Scenes.back().get();
}

SceneInfo* Location::FindScene(const String& name) const
{
    for (const std::unique_ptr<SceneInfo>& scene : m_Scenes) {
        if (scene->m_Name == name) {
            return scene.get();
        }
    }
    return nullptr;
}

bool Location::IsSceneComplete(const String& name) const
{
    const SceneInfo* scene = FindScene(name);
    if (!scene) {
        return false;
    }
    // The escape scene has a veto: a completed scene whose escape is merely available still counts
    // as not complete.
    if (const SceneInfo* escape = scene->GetEscape(); escape && escape->m_Status != kSceneCompleted) {
        return false;
    }
    return scene->m_Status == kSceneCompleted;
}

void Location::CompleteScene(const String& name)
{
    // No stop at the first match, so duplicates of a name are all completed, while IsSceneComplete
    // looks at the first one alone.
    for (const std::unique_ptr<SceneInfo>& scene : m_Scenes) {
        if (scene->m_Name == name) {
            scene->m_Status = kSceneCompleted;
            if (SceneInfo* escape = scene->GetEscape()) {
                escape->m_Status = kSceneCompleted;
            }
        }
    }
}

// With A completed, B available and C not available, activating C leaves A as it is, closes B and
// opens C. A name that no scene bears still closes the available ones.
void Location::SetActiveScene(const String& name)
{
    for (const std::unique_ptr<SceneInfo>& scene : m_Scenes) {
        if (scene->m_Name == name) {
            if (scene->m_Status == kSceneNotAvailable) {
                scene->m_Status = kSceneAvailable;
            }
        } else if (scene->m_Status == kSceneAvailable) {
            scene->m_Status = kSceneNotAvailable;
        }
    }
}

SceneInfo* Location::FindParentOfEscape(const SceneInfo& escape) const
{
    for (const std::unique_ptr<SceneInfo>& scene : m_Scenes) {
        // Names are compared, not addresses, so an escape scene taken from another copy of the
        // location also finds its parent.
        if (const SceneInfo* own = scene->GetEscape(); own && own->m_Name == escape.m_Name) {
            return scene.get();
        }
    }
    return nullptr;
}

SceneInfo* Location::GetCurrentScene() const
{
    for (const std::unique_ptr<SceneInfo>& scene : m_Scenes) {
        if (scene->m_Status == kSceneAvailable || scene->m_Status == kSceneEscapeEntered) {
            return scene.get();
        }
    }
    return nullptr;
}

SceneInfo* Location::GetProfileScene() const
{
    // Without a current profile, or when its copy lacks this number, the result is null, just as
    // when no scene is in play.
    const Locations* locations = GetCurrentProfileLocations();
    const Location* copy = locations ? locations->FindByNumber(m_Number) : nullptr;
    return copy ? copy->GetCurrentScene() : nullptr;
}

std::unique_ptr<Location> Location::Clone() const
{
    // Going through AddScene makes the new location the owner of the cloned scenes. The map screen
    // and the view are not carried over.
    auto copy = std::make_unique<Location>(m_Title, m_Number, m_ViewName);
    for (const std::unique_ptr<SceneInfo>& scene : m_Scenes) {
        copy->AddScene(scene->Clone());
    }
    return copy;
}

} // namespace Petalwick
