#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/IConsoleHandler.h"
#include "engine/core/IDisplayModeControl.h"
#include "engine/core/Profile.h"
#include "engine/core/Singleton.h"

namespace KavellEngine {

class SaveStore;

// The volumes of the sound classes, from 0 to 1.
class ISoundClassVolumes {
public:
    virtual ~ISoundClassVolumes() = default;
    virtual void SetClassVolume(const String& className, float volume) = 0;
};

// Owns every profile and the records shared by all of them, knows the current profile, applies
// its volumes and display mode, and keeps everything in one enciphered store in the saved-games
// folder. Nothing is saved by itself: the game calls Save at its own moments. A store that
// exists but cannot be read is renamed aside before a new one is written, never overwritten.
// Each save first copies the store it replaces, when that one passes its check, to the file
// name + ".previous"; a store that fails its check is read from that copy instead.
class IProfileMgr : public IConsoleHandler, public SerialXMLClass, public Singleton<IProfileMgr> {
public:
    // Loads the store at once. With createDefault, a store that is missing or cannot be read
    // still gives a current profile. Either interface may be null: the engine then counts as
    // windowed and volumes go nowhere.
    IProfileMgr(const String& fileName, bool createDefault, int32_t version, IDisplayModeControl* display = nullptr,
                ISoundClassVolumes* volumes = nullptr);
    // Deletes the profiles and the shared records without saving.
    ~IProfileMgr() override;

    // The manager registers no commands.
    void OnCommand(const StringList&) override {}
    const String& GetFileName() const { return m_FileName; }

    // Writes the whole store; the element is not used.
    bool Write(XmlNode& element) override;
    // Loads the whole store; the element is not used.
    bool Read(const XmlNode& element) override;
    // False when there is no store or it cannot be read. A store of another version is not
    // read at all: a default profile is made and the next save replaces the store.
    bool Load();

    // Records the engine's display mode in the current profile and writes the store; false,
    // and nothing written, without a current profile or when the write fails.
    bool Save();
    // Saves, then makes a new profile with the default volumes and the engine's display mode
    // the current one and applies its volumes. The store is written by the next save.
    void CreateProfile(const String& name);
    // The first profile of exactly that name: saves the one being left, then makes it current
    // and applies its volumes and display mode. An unknown name changes nothing.
    void SelectProfile(const String& name);
    // Deletes the first profile of exactly that name and saves, unless it is the current one.
    void DeleteProfile(const String& name);
    // Without a current profile: the first of that name, else the first, else a new one named
    // after the user. Then the current profile's display mode and volumes are applied.
    void SelectOrCreateCurrent(const String& name);
    void ApplyFullscreenPreference(const IProfile& profile);

    // The profiles in list order; the manager keeps owning them.
    std::vector<IProfile*> GetProfiles() const;
    IProfile* GetCurrentProfile() const { return m_CurrentProfile; }
    SerialXMLVector& GetGlobalInfos() { return m_GlobalInfos; }

private:
    bool WriteStore();
    bool KeepUnreadableStoreAside();
    void KeepPreviousStore(SaveStore& store);
    String PreviousStoreName() const { return m_FileName + u".previous"; }
    bool IsEngineFullscreen() const;
    void ApplyVolumes(const IProfile& profile);
    IProfile* AddProfile(const String& name);
    IProfile* FindProfile(const String& name) const;

    String m_FileName;
    SerialXMLVector m_GlobalInfos;
    ProfileVector m_Profiles;
    IProfile* m_CurrentProfile = nullptr;
    bool m_CreateDefault = false;
    int32_t m_Version = 0;
    IDisplayModeControl* m_Display = nullptr;
    ISoundClassVolumes* m_Volumes = nullptr;
    // Set when the store on disk could not be read and is still in the way of a new one.
    bool m_UnreadableStoreInPlace = false;
};

} // namespace KavellEngine
