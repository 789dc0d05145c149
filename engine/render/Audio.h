#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/core/EngineServices.h"
#include "engine/core/Handle.h"
#include "engine/core/IConsoleHandler.h"
#include "engine/core/ProfileMgr.h"
#include "engine/core/Singleton.h"
#include "engine/render/SoundHandle.h"
#include "platform/audio/SoundSystem.h"

namespace KavellEngine {

class Console;
class ResourceManager;
class SoundFadeList;

// Told when a channel that the audio manager started has finished.
class IAudioCallbackHandler {
public:
    virtual ~IAudioCallbackHandler() = default;
    // The channel's handle is valid during the call only.
    virtual void OnChannelEnded(const WeakHandle& channel) = 0;
};

// The engine's only way to make sound: owns the sound system, the named sounds and sound
// classes of "Audio\Audio.xml", the channels that still play and their handles, and the fades.
class Audio : public IConsoleHandler,
              public IAudioService,
              public ISoundClassVolumes,
              public Singleton<Audio> {
public:
    static constexpr char16_t kConfigFile[] = u"Audio\\Audio.xml";
    static constexpr char16_t kDefaultClass[] = u"default";

    // Registers the "audio" console commands when a console is given.
    Audio(ResourceManager* resources, Console* console);
    ~Audio() override;
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_Enabled; }
    bool CreateSystem(int channelCount) override;
    // False for a missing or unreadable file, which also takes the sound system away, and for
    // the first bad class or sound, which ends the reading (what was read before stays).
    bool LoadConfig() override;
    void ReleaseSystem();

    void SetClassVolume(const String& className, float volume) override;
    // 0 for a class the configuration does not name.
    float GetClassVolume(const String& className) const;
    bool IsSoundPlaying(const String& name);
    // The earliest started live channel of the named sound; empty when none.
    SoundHandle FindChannel(const String& name);
    // The sound's default volume; 0 for an unknown name.
    float GetSoundVolume(const String& name) const;
    SoundHandle PlaySound(const String& name, bool loop);
    WeakHandle PlaySoundByName(const String& name, bool loop) override { return PlaySound(name, loop).GetWeakHandle(); }
    // A file by its path, at volume 1, once.
    SoundHandle PlaySoundFile(const String& path);
    void Update() override;
    void SetPaused(bool paused);
    void SetMuted(bool muted) override;
    bool IsMuted() const { return m_Muted; }

    // The output an enabled system opens: the sound device, unless a test keeps it silent.
    void SetOutputWhenEnabled(Platform::Audio::Output output) { m_OutputWhenEnabled = output; }
    void SetCallbackHandler(IAudioCallbackHandler* handler) { m_CallbackHandler = handler; }
    // The "audio" console commands.
    void OnCommand(const StringList& args) override;

    // Null while there is no system.
    Platform::Audio::SoundSystem* GetSystem() const { return m_System.get(); }
    HandlePool& GetChannelPool() { return m_ChannelPool; }
    SoundFadeList* GetFadeList() const { return m_FadeList.get(); }
    size_t GetLiveChannelCount() const { return m_LiveChannels.size(); }
    bool HasSound(const String& name) const { return m_Sounds.contains(name); }
    bool HasClass(const String& name) const { return m_Classes.contains(name); }

private:
    struct SoundRecord {
        uint32_t resourceId = 0;
        float defaultVolume = 1.0f;
        Platform::Audio::ChannelGroup* group = nullptr;
    };

    // The sound of a record's resource, loaded when needed; null when it cannot be had.
    std::shared_ptr<Platform::Audio::Sound> FetchSound(uint32_t resourceId);
    SoundHandle Start(uint32_t resourceId, bool loop, float volume, Platform::Audio::ChannelGroup* group);
    void RemoveChannel(Platform::Audio::Channel channel);
    void ReleaseChannelSlot(Platform::Audio::Channel channel);

    bool m_Enabled = false;
    Platform::Audio::Output m_OutputWhenEnabled = Platform::Audio::Output::Device;
    ResourceManager* m_Resources;
    int m_ChannelCount = 0;
    std::vector<Platform::Audio::Channel> m_LiveChannels;
    // Shared so that sound resources can tell when the system they were made for has gone.
    std::shared_ptr<Platform::Audio::SoundSystem> m_System;
    std::map<String, SoundRecord> m_Sounds;
    std::map<String, Platform::Audio::ChannelGroup*> m_Classes;
    Platform::Audio::ChannelGroup* m_DefaultGroup = nullptr;
    HandlePool m_ChannelPool;
    IAudioCallbackHandler* m_CallbackHandler = nullptr;
    bool m_Muted = false;
    Console* m_Console;
    std::unique_ptr<SoundFadeList> m_FadeList;
};

} // namespace KavellEngine
