/*
 * Finds the game's own records in a profile by their fixed place in its record list, either for a
 * given profile or for the current one. The profile keeps ownership of the records, so callers get
 * plain pointers that must not be deleted.
 */
#include "game/shell/CurrentProfile.h"

#include "engine/core/ProfileMgr.h"
#include "game/shell/Locations.h"
#include "game/shell/ProfileInfo.h"

namespace Petalwick {

namespace {

template <typename Record>
Record* RecordAt(KavellEngine::IProfile* profile, size_t index)
{
    // A null profile is allowed, which lets the current-profile functions pass on what they found
    // unchecked.
    if (!profile || index >= profile->m_ProfileInfos.size()) {
        return nullptr;
    }
    return KavellEngine::ReflectedCast<Record>(profile->m_ProfileInfos[index].get());
}

KavellEngine::IProfile* CurrentProfile()
{
    const KavellEngine::IProfileMgr* manager = KavellEngine::IProfileMgr::Get();
    return manager ? manager->GetCurrentProfile() : nullptr;
}

} // namespace

Locations* GetProfileLocations(KavellEngine::IProfile* profile)
{
    return RecordAt<Locations>(profile, kLocationsRecordIndex);
}

ProfileInfo* GetProfileInfo(KavellEngine::IProfile* profile)
{
    return RecordAt<ProfileInfo>(profile, kProfileInfoRecordIndex);
}

Locations* GetCurrentProfileLocations()
{
    return GetProfileLocations(CurrentProfile());
}

ProfileInfo* GetCurrentProfileInfo()
{
    return GetProfileInfo(CurrentProfile());
}

} // namespace Petalwick
