#pragma once

#include <memory>

#include "engine/core/FileSource.h"
#include "engine/render/ResourceBase.h"

namespace Platform::Audio {
class Sound;
class SoundSystem;
} // namespace Platform::Audio

namespace KavellEngine {

// A sound file read whole through the file manager and made into a sound of the sound system,
// decoded at once or streamed. Loaded at its first use and never unloaded for going unused.
class ResourceSound final : public ResourceBase {
public:
    static constexpr char16_t kNameSuffix[] = u"_sound";

    ResourceSound(const String& source, bool streamed, std::weak_ptr<Platform::Audio::SoundSystem> system);
    ~ResourceSound() override;

    size_t GetMemorySize() const override { return 0; }
    bool IsLoaded() const override { return static_cast<bool>(m_Sound); }
    int UnloadDelayFrames() const override { return -1; }
    bool IsOnDemand() const override { return true; }
    void Unload() override;
    bool Load() override;

    bool IsStreamed() const { return m_Streamed; }
    const String& GetSource() const { return m_Source; }
    const std::shared_ptr<Platform::Audio::Sound>& GetSound() const { return m_Sound; }

    // A resource made for a system that has gone since is loaded into the new one.
    void AdoptSystemIfGone(const std::weak_ptr<Platform::Audio::SoundSystem>& system);

private:
    bool m_Streamed;
    std::weak_ptr<Platform::Audio::SoundSystem> m_System;
    std::shared_ptr<Platform::Audio::Sound> m_Sound;
    String m_Source;
    FileSource m_FileData;
    // What the sound's user data points to, so that a playing sound leads back to its resource.
    uint32_t m_UserDataId = 0;
};

} // namespace KavellEngine
