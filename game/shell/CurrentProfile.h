#pragma once

#include <cstddef>

namespace KavellEngine {
class IProfile;
}

namespace Petalwick {

class ProfileInfo;

// Where the game keeps its records in a profile's record list.
constexpr size_t kLocationsRecordIndex = 0;
constexpr size_t kProfileInfoRecordIndex = 1;

// The game's records of a profile; null when the list does not hold them there.
ProfileInfo* GetProfileInfo(KavellEngine::IProfile* profile);

// The same for the current profile; null without a profile manager or a current profile.
ProfileInfo* GetCurrentProfileInfo();

} // namespace Petalwick
