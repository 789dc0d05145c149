/*
 * Stores a profile as XML members named after its fields and reads them back, singly or as a list
 * of profiles. Read looks the members up by name, so a name changed in Write must change in Read
 * as well.
 */
#include "engine/core/Profile.h"

#include "engine/core/SerialMembers.h"

namespace KavellEngine {

bool IProfile::Write(XmlNode& element)
{
    WriteStringMember(u"m_Name", m_Name, &element);
    WriteBoolMember(u"m_PrefersFullscreen", m_PrefersFullscreen, &element);
    WriteDoubleMember(m_MusicVolume, u"m_MusicVolume", &element);
    WriteDoubleMember(m_AmbientVolume, u"m_AmbientVolume", &element);
    WriteDoubleMember(m_EffectsVolume, u"m_EffectsVolume", &element);
    WriteTypedObjectVectorMember(m_ProfileInfos, u"m_ProfileInfos", &element);
    return true;
}

bool IProfile::Read(const XmlNode& element)
{
    ReadStringMember(m_Name, u"m_Name", element.FindChild(u"m_Name"));
    ReadBoolMember(m_PrefersFullscreen, u"m_PrefersFullscreen", element.FindChild(u"m_PrefersFullscreen"));
    ReadDoubleMember(m_MusicVolume, u"m_MusicVolume", element.FindChild(u"m_MusicVolume"));
    ReadDoubleMember(m_AmbientVolume, u"m_AmbientVolume", element.FindChild(u"m_AmbientVolume"));
    ReadDoubleMember(m_EffectsVolume, u"m_EffectsVolume", element.FindChild(u"m_EffectsVolume"));
    // The list reader gets the profile's own element and the member name, not the found child as
    // the single values do. Since it appends, Read belongs on a fresh profile.
    ReadTypedObjectVectorMember(m_ProfileInfos, u"m_ProfileInfos", &element);
    return true;
}

void ReadProfileVectorMember(ProfileVector& out, const String& name, const XmlNode* parent)
{
    ReadObjectVectorMember(out, name, parent);
}

} // namespace KavellEngine
