#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SerialXMLClass.h"
#include "game/shell/Location.h"

namespace Petalwick {

class MapScreen;

// Every location of the map: the map's definitions, or a profile's copy at the first place of
// its record list.
class Locations : public KavellEngine::SerialXMLClass {
    KAVELL_DECLARE_INSTANCE_CLASS(Locations)

    bool Write(KavellEngine::XmlNode& element) override;
    // The locations read are appended.
    bool Read(const KavellEngine::XmlNode& element) override;

    // Exact comparisons; null when none matches.
    Location* FindByTitle(const KavellEngine::String& title) const;
    Location* FindByNumber(uint32_t number) const;
    // Takes the location unless one of the same number is there already; null then.
    Location* AddLocation(std::unique_ptr<Location> location);
    // Adds a copy of the location unless one of the same number is there already.
    Location* AddLocationClone(const Location& location);

    // A copy with a copy of every location.
    std::unique_ptr<Locations> Clone() const;

    // Each location takes as its view the child of the map's "locations" named after its view,
    // when that child is a location view; the others keep none.
    void BindViews(MapScreen& map);

    std::vector<std::unique_ptr<Location>> m_Locations;
};

} // namespace Petalwick
