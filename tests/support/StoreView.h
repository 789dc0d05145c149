#pragma once

#include <string>
#include <vector>

#include "engine/core/XmlNode.h"

namespace KavellTest {

// What the game's profile store holds, read from its document as the engine writes it.
class StoreView {
public:
    // The document may be null: then every answer is empty.
    explicit StoreView(const KavellEngine::XmlNode* root) : m_Root(root) {}

    bool Exists() const { return m_Root != nullptr; }
    std::string CurrentProfile() const;
    std::vector<std::string> ProfileNames() const;
    // A member of the profile itself ("m_PrefersFullscreen"), or of its game record
    // ("m_CurrentLevelNumber"); empty when either is missing.
    std::string ProfileMember(const std::string& profile, const std::string& member) const;
    std::string RecordMember(const std::string& profile, const std::string& member) const;
    // A member of a scene in the profile's copy of the locations, or of its escape scene; empty
    // when there is no scene of that name.
    std::string SceneMember(const std::string& profile, const std::string& scene, const std::string& member) const;

private:
    const KavellEngine::XmlNode* FindProfile(const std::string& name) const;

    const KavellEngine::XmlNode* m_Root;
};

} // namespace KavellTest
