/*
 * Keeps the player profiles and the global records in one XML store among the saved games, with
 * one profile as the current one. Construction loads the store, and later changes of profile go
 * through Save, while volumes and display mode are passed to two optional interfaces. m_Profiles
 * owns the profiles and m_CurrentProfile points into it. Each write first copies a readable store
 * to a second name, which Load falls back on, and an unreadable store must be moved aside before
 * it is replaced.
 */
#include "engine/core/ProfileMgr.h"

#include <algorithm>

#include "engine/core/AppInfo.h"
#include "engine/core/Logger.h"
#include "engine/core/SaveStore.h"
#include "engine/core/SerialMembers.h"

namespace KavellEngine {

IProfileMgr::IProfileMgr(const String& fileName, bool createDefault, int32_t version, IDisplayModeControl* display,
                         ISoundClassVolumes* volumes)
    : m_FileName(fileName), m_CreateDefault(createDefault), m_Version(version), m_Display(display), m_Volumes(volumes)
{
    // A successful Load has already chosen a current profile. Without a store and without
    // m_CreateDefault there is none, and Save then returns false.
    if (!Load() && m_CreateDefault) {
        SelectOrCreateCurrent(String());
    }
}

IProfileMgr::~IProfileMgr() = default;

// Write and Read ignore the element they are given and work on the store file.
bool IProfileMgr::Write(XmlNode&)
{
    return WriteStore();
}

bool IProfileMgr::Read(const XmlNode&)
{
    return Load();
}

bool IProfileMgr::Load()
{
    SaveStore* store = SaveStore::Get();
    if (!store) {
        return false;
    }
    std::unique_ptr<XmlNode> root = store->LoadXml(m_FileName, SaveFolder::SavedGames);
    if (!root) {
        // Tells a missing store, the normal first start, from one that is there but cannot be
        // read.
        if (!store->Exists(m_FileName, SaveFolder::SavedGames)) {
            return false;
        }
        // Set before the move, so that after a failed move the flag stays and WriteStore tries
        // again before it replaces anything.
        m_UnreadableStoreInPlace = true;
        KeepUnreadableStoreAside();
        root = store->LoadXml(PreviousStoreName(), SaveFolder::SavedGames);
        if (!root) {
            return false;
        }
        KAVELL_LOG(kLogWarning, u"The profile store %s fails its check; its previous good state %s is read instead",
                   m_FileName, PreviousStoreName());
    }

    uint32_t version = 0;
    ReadUIntMember(version, u"version", root->FindChild(u"version"));
    String currentName;
    // A store of another version adds nothing: the name stays empty, and with no profiles held a
    // new one is created, even without m_CreateDefault.
    if (version == static_cast<uint32_t>(m_Version)) {
        ReadStringMember(currentName, u"currentProfile", root->FindChild(u"currentProfile"));
        ReadProfileVectorMember(m_Profiles, u"m_Profiles", root.get());
        ReadTypedObjectVectorMember(m_GlobalInfos, u"m_GlobalInfos", root.get());
    }
    // Has to follow the reading of the lists, because the name is looked up in m_Profiles.
    SelectOrCreateCurrent(currentName);
    return true;
}

bool IProfileMgr::KeepUnreadableStoreAside()
{
    if (!m_UnreadableStoreInPlace) {
        return true;
    }
    SaveStore* store = SaveStore::Get();
    const String keptAs = store ? store->KeepAside(m_FileName, SaveFolder::SavedGames) : String();
    if (keptAs.IsEmpty()) {
        KAVELL_LOG(kLogError, u"The profile store %s cannot be read and cannot be moved aside; it is not replaced",
                   m_FileName);
        return false;
    }
    KAVELL_LOG(kLogWarning, u"The profile store %s cannot be read; it is kept as %s", m_FileName, keptAs);
    m_UnreadableStoreInPlace = false;
    return true;
}

bool IProfileMgr::WriteStore()
{
    SaveStore* store = SaveStore::Get();
    if (!store || !KeepUnreadableStoreAside()) {
        return false;
    }
    XmlNode root(String(u"Root"));
    WriteUIntMember(u"version", static_cast<uint32_t>(m_Version), &root);
    WriteStringMember(u"currentProfile", m_CurrentProfile ? m_CurrentProfile->m_Name : String(), &root);
    WriteObjectVectorMember(m_Profiles, u"m_Profiles", &root);
    WriteTypedObjectVectorMember(m_GlobalInfos, u"m_GlobalInfos", &root);
    // Must come before SaveXml, while the file still holds the state to be kept.
    KeepPreviousStore(*store);
    return store->SaveXml(root, m_FileName, SaveFolder::SavedGames, true);
}

void IProfileMgr::KeepPreviousStore(SaveStore& store)
{
    Stream_Base current;
    // Only a store that parses is copied, so a damaged one never replaces the last good state.
    if (!store.ReadFile(m_FileName, SaveFolder::SavedGames, current) || !store.ParseStored(current)) {
        return;
    }
    // The parse has used the stream, so it goes back to the start before the copy. A failed copy
    // is only logged and the save goes on.
    current.Seek(0, Stream_Base::Begin);
    if (!store.WriteFile(PreviousStoreName(), SaveFolder::SavedGames, current)) {
        KAVELL_LOG(kLogWarning, u"The previous state of the profile store %s could not be kept", m_FileName);
    }
}

bool IProfileMgr::Save()
{
    if (!m_CurrentProfile) {
        return false;
    }
    // The display mode is taken over at save time, and counts as windowed without a display
    // interface. The volumes are written as the profile holds them.
    m_CurrentProfile->m_PrefersFullscreen = IsEngineFullscreen();
    return WriteStore();
}

void IProfileMgr::CreateProfile(const String& name)
{
    // Saves while the old profile is still current, so that it records the present display mode.
    // The new one takes that mode in AddProfile and needs only its volumes applied.
    Save();
    m_CurrentProfile = AddProfile(name);
    ApplyVolumes(*m_CurrentProfile);
}

void IProfileMgr::SelectProfile(const String& name)
{
    IProfile* profile = FindProfile(name);
    if (!profile) {
        return;
    }
    // Must precede the switch: afterwards Save would overwrite the chosen profile's fullscreen
    // preference with the present mode before it could be applied.
    Save();
    m_CurrentProfile = profile;
    ApplyVolumes(*profile);
    ApplyFullscreenPreference(*profile);
}

void IProfileMgr::DeleteProfile(const String& name)
{
    IProfile* profile = FindProfile(name);
    // Refusing the current profile keeps m_CurrentProfile from pointing at a destroyed object.
    if (!profile || profile == m_CurrentProfile) {
        return;
    }
    // Compares addresses, not names, so another profile of the same name stays.
    std::erase_if(m_Profiles, [profile](const std::unique_ptr<IProfile>& entry) { return entry.get() == profile; });
    Save();
}

void IProfileMgr::SelectOrCreateCurrent(const String& name)
{
    // A profile that is already current wins over the name. Otherwise the named one is taken, then
    // the first in the list, then a new one called after the user, so m_CurrentProfile is set from
    // here on.
    if (!m_CurrentProfile) {
        if (IProfile* named = FindProfile(name)) {
            m_CurrentProfile = named;
        } else if (!m_Profiles.empty()) {
            m_CurrentProfile = m_Profiles.front().get();
        } else {
            m_CurrentProfile = AddProfile(GetUserDisplayName());
        }
    }
    ApplyFullscreenPreference(*m_CurrentProfile);
    ApplyVolumes(*m_CurrentProfile);
}

void IProfileMgr::ApplyFullscreenPreference(const IProfile& profile)
{
    // Asks for the mode first, so the display is switched only on a real change.
    if (m_Display && profile.m_PrefersFullscreen != m_Display->IsFullscreen()) {
        m_Display->SetFullscreen(profile.m_PrefersFullscreen);
    }
}

std::vector<IProfile*> IProfileMgr::GetProfiles() const
{
    // The pointers stay owned by m_Profiles and end with the deletion of their profile.
    std::vector<IProfile*> profiles;
    for (const std::unique_ptr<IProfile>& profile : m_Profiles) {
        profiles.push_back(profile.get());
    }
    return profiles;
}

bool IProfileMgr::IsEngineFullscreen() const
{
    return m_Display && m_Display->IsFullscreen();
}

void IProfileMgr::ApplyVolumes(const IProfile& profile)
{
    if (!m_Volumes) {
        return;
    }
    m_Volumes->SetClassVolume(u"Music", static_cast<float>(profile.m_MusicVolume));
    m_Volumes->SetClassVolume(u"Effects", static_cast<float>(profile.m_EffectsVolume));
    m_Volumes->SetClassVolume(u"Ambient", static_cast<float>(profile.m_AmbientVolume));
}

IProfile* IProfileMgr::AddProfile(const String& name)
{
    auto profile = std::make_unique<IProfile>(name);
    profile->m_PrefersFullscreen = IsEngineFullscreen();
    // Growth of the vector moves the owning pointers, not the profiles, so m_CurrentProfile stays
    // valid.
    m_Profiles.push_back(std::move(profile));
    return m_Profiles.back().get();
}

IProfile* IProfileMgr::FindProfile(const String& name) const
{
    // With duplicate names, which AddProfile does not prevent, the first one is found.
    for (const std::unique_ptr<IProfile>& profile : m_Profiles) {
        if (profile->m_Name == name) {
            return profile.get();
        }
    }
    return nullptr;
}

} // namespace KavellEngine
