#pragma once

#include <memory>
#include <vector>

#include "engine/core/SerialXMLClass.h"

namespace KavellEngine {

// A player's profile: the name, the volumes of the sound classes, the display mode, and the
// game's own records for the player, which the game keeps at fixed places in m_ProfileInfos.
class IProfile : public SerialXMLClass {
public:
    static constexpr double kDefaultVolume = 0.5;

    IProfile() = default;
    explicit IProfile(const String& name) : m_Name(name) {}

    // Writes m_Name, m_PrefersFullscreen, the three volumes and m_ProfileInfos (a typed list).
    bool Write(XmlNode& element) override;
    // Reads the same members; the records are appended to m_ProfileInfos.
    bool Read(const XmlNode& element) override;

    String GetName() const { return m_Name; }

    String m_Name;
    double m_MusicVolume = kDefaultVolume;
    double m_AmbientVolume = kDefaultVolume;
    double m_EffectsVolume = kDefaultVolume;
    bool m_PrefersFullscreen = false;
    SerialXMLVector m_ProfileInfos;
};

using ProfileVector = std::vector<std::unique_ptr<IProfile>>;

// Every child of the member's element becomes a new profile read from it, whatever the child
// is called.
void ReadProfileVectorMember(ProfileVector& out, const String& name, const XmlNode* parent);

} // namespace KavellEngine
