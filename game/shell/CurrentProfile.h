#pragma once

#include <cstddef>

namespace KavellEngine {
class IProfile;
}

namespace Petalwick {

class Locations;
class ProfileInfo;

// Where the game keeps its records in a profile's record list.
constexpr size_t kLocationsRecordIndex = 0;
constexpr size_t kProfileInfoRecordIndex = 1;

// The game's records of a profile; null when the list does not hold them there.
Locations* GetProfileLocations(KavellEngine::IProfile* profile);
ProfileInfo* GetProfileInfo(KavellEngine::IProfile* profile);

// The same for the current profile; null without a profile manager or a current profile.
Locations* GetCurrentProfileLocations();
ProfileInfo* GetCurrentProfileInfo();

} // namespace Petalwick
