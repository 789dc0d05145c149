/*
 * Keeps the list of locations, finds them by title or number, copies them and connects them to
 * their views on the map. AddLocation and AddLocationClone keep numbers unique, which matters
 * because a profile's copy is found by number. The list owns its locations, and the pointers
 * handed out stay valid as long as the location remains in it.
 */
#include "game/shell/Locations.h"

#include "engine/core/SerialMembers.h"
#include "game/shell/InstanceLookup.h"
#include "game/shell/LocationView.h"
#include "game/shell/MapScreen.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kLocations(u"m_Locations");

} // namespace

KAVELL_IMPLEMENT_INSTANCE_CLASS(Locations, KavellEngine::RObject, u"", nullptr)

bool Locations::Write(XmlNode& element)
{
    KavellEngine::WriteObjectVectorMember(m_Locations, kLocations, &element);
    return true;
}

bool Locations::Read(const XmlNode& element)
{
    // Reading fills the list directly, without AddLocation's check for duplicate numbers.
    KavellEngine::ReadObjectVectorMember(m_Locations, kLocations, &element);
    return true;
}

Location* Locations::FindByTitle(const String& title) const
{
    for (const std::unique_ptr<Location>& location : m_Locations) {
        if (location->m_Title == title) {
            return location.get();
        }
    }
    return nullptr;
}

Location* Locations::FindByNumber(uint32_t number) const
{
    for (const std::unique_ptr<Location>& location : m_Locations) {
        if (location->m_Number == number) {
            return location.get();
        }
    }
    return nullptr;
}

Location* Locations::AddLocation(std::unique_ptr<Location> location)
{
    // The location was passed by value, so a refused one is destroyed when this returns.
    if (!location || FindByNumber(location->m_Number)) {
        return nullptr;
    }
    m_Locations.push_back(std::move(location));
    return m_Locations.back().get();
}

Location* Locations::AddLocationClone(const Location& location)
{
    // Checked before cloning to spare a deep copy that AddLocation would refuse.
    if (FindByNumber(location.m_Number)) {
        return nullptr;
    }
    return AddLocation(location.Clone());
}

std::unique_ptr<Locations> Locations::Clone() const
{
    auto copy = std::make_unique<Locations>();
    for (const std::unique_ptr<Location>& location : m_Locations) {
        copy->m_Locations.push_back(location->Clone());
    }
    return copy;
}

void Locations::BindViews(MapScreen& map)
{
    const auto* views = ChildAs<KavellEngine::Instance_Movie>(&map, u"locations");
    for (const std::unique_ptr<Location>& location : m_Locations) {
        LocationView* view = views ? InstanceAs<LocationView>(views->FindChildByPath(location->m_ViewName)) : nullptr;
        // Null is passed on as well, so a location whose child is missing loses an earlier view.
        location->SetView(view);
        if (view) {
            // The link now runs both ways. SetLocation asks the location for its map screen, so
            // that must be set beforehand, or the circle shows the lock.
            view->SetLocation(location.get());
        }
    }
}

} // namespace Petalwick
