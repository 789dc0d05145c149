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
    std::vector<std::string> names;
    if (const XmlNode* profiles = Child(m_Root, "m_Profiles")) {
        for (const auto& profile : profiles->GetChildren()) {
            names.push_back(Value(Child(profile.get(), "m_Name")));
        }
    }
    return names;
}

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

std::string StoreView::RecordMember(const std::string& profile, const std::string& member) const
{
    // The game keeps its record of the player second in the profile's list.
    return Value(Child(Child(Child(FindProfile(profile), "m_ProfileInfos"), "m_ProfileInfos1"), member));
}

} // namespace KavellTest
