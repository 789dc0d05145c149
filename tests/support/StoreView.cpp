/*
 * Looks up values in a saved store held as an XML tree, where a member is a child element and its
 * content is the "value" attribute. Lookups are chains of Child calls ending in Value, and both
 * accept null, so a missing step anywhere in a chain comes out as an empty string. Tests therefore
 * cannot tell a missing member from an empty one by the result.
 */
#include "tests/support/StoreView.h"

#include "engine/core/TextConvert.h"

namespace KavellTest {

using KavellEngine::XmlNode;

namespace {

std::string Value(const XmlNode* member)
{
    KavellEngine::String value;
    if (member) {
        member->GetAttribute(value, KavellEngine::String(u"value"));
    }
    return value.ToUtf8();
}

const XmlNode* Child(const XmlNode* node, const std::string& name)
{
    return node ? node->FindChild(KavellEngine::Utf8ToWide(name).View()) : nullptr;
}

} // namespace

std::string StoreView::CurrentProfile() const
{
    return Value(Child(m_Root, "currentProfile"));
}

std::vector<std::string> StoreView::ProfileNames() const
{
    // Names keep the order of the tree, and a profile without a name adds an empty string.
    std::vector<std::string> names;
    if (const XmlNode* profiles = Child(m_Root, "m_Profiles")) {
        for (const auto& profile : profiles->GetChildren()) {
            names.push_back(Value(Child(profile.get(), "m_Name")));
        }
    }
    return names;
}

// The first profile with the name wins. The node still belongs to the tree, so the pointer must
// not outlive it.
const XmlNode* StoreView::FindProfile(const std::string& name) const
{
    if (const XmlNode* profiles = Child(m_Root, "m_Profiles")) {
        for (const auto& profile : profiles->GetChildren()) {
            if (Value(Child(profile.get(), "m_Name")) == name) {
                return profile.get();
            }
        }
    }
    return nullptr;
}

std::string StoreView::ProfileMember(const std::string& profile, const std::string& member) const
{
    return Value(Child(FindProfile(profile), member));
}

// Descends from the profile through its list of infos to the record, then to the member.
std::string StoreView::RecordMember(const std::string& profile, const std::string& member) const
{
    // The game keeps its record of the player second in the profile's list.
    return Value(Child(Child(Child(FindProfile(profile), "m_ProfileInfos"), "m_ProfileInfos1"), member));
}

namespace {

// The scene of that name among the scenes of a scene list element, or among their escape scenes.
const XmlNode* FindScene(const XmlNode* scenes, const std::string& name)
{
    // A location without a scene list arrives here as null.
    if (!scenes) {
        return nullptr;
    }
    for (const auto& scene : scenes->GetChildren()) {
        if (Value(Child(scene.get(), "m_Name")) == name) {
            return scene.get();
        }
        // A scene's own name is tried before that of its escape scene. A match on the latter
        // returns the escape element, so members are then read from there and not from the scene
        // around it.
        if (const XmlNode* escape = Child(scene.get(), "m_EscapeInfo"); escape && Value(Child(escape, "m_Name")) == name) {
            return escape;
        }
    }
    return nullptr;
}

} // namespace

std::string StoreView::SceneMember(const std::string& profile, const std::string& scene, const std::string& member) const
{
    // The game keeps its locations first in the profile's list.
    const XmlNode* list = Child(Child(Child(FindProfile(profile), "m_ProfileInfos"), "m_ProfileInfos0"), "m_Locations");
    // The loop below dereferences the list, so the null that Child passes along has to stop here.
    if (!list) {
        return std::string();
    }
    for (const auto& location : list->GetChildren()) {
        // The first location that holds the scene decides the result; later ones are not searched,
        // even if the member is missing from it.
        if (const XmlNode* found = FindScene(Child(location.get(), "m_Scenes"), scene)) {
            return Value(Child(found, member));
        }
    }
    return std::string();
}

} // namespace KavellTest
