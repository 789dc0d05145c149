/*
 * Plays named sounds and sound files over one sound system, and keeps track of the channels that
 * still play. CreateSystem has to come before LoadConfig, because classes and sounds are made in
 * the system. Both play methods end in Start, which lists the channel and gives it a pool slot, so
 * callers hold a handle rather than the channel. A channel leaves through its end callback, or
 * through Start or Update once the system stops answering for it. ReleaseSystem empties all of
 * this together, as groups and channels mean nothing without their system.
 */
#include "engine/render/Audio.h"

#include <algorithm>

#include "engine/core/Console.h"
#include "engine/core/Format.h"
#include "engine/core/Logger.h"
#include "engine/core/StringUtil.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceSound.h"
#include "engine/render/SoundFadeList.h"

namespace KavellEngine {

using Platform::Audio::Channel;
using Platform::Audio::ChannelGroup;
using Platform::Audio::Result;
using Platform::Audio::SoundSystem;

namespace {

// The pool stores plain pointers, so the channel's opaque value is kept as one. It serves as a
// key: FindChannelHandle and FindByPointer are later given the same value to get the slot back.
void* AsSlotObject(Channel channel)
{
    return const_cast<void*>(channel.ToOpaque());
}

} // namespace

Audio::Audio(ResourceManager* resources, Console* console)
    : m_Resources(resources), m_Console(console), m_FadeList(std::make_unique<SoundFadeList>())
{
    if (console) {
        // The numbers match what OnCommand reads after the command's name: a class and a volume
        // here, one argument for each of the others.
        console->RegisterFunction(u"audio.setclassvolume", 2, this);
        console->RegisterFunction(u"audio.getclassvolume", 1, this);
        console->RegisterFunction(u"audio.playsound", 1, this);
        console->RegisterFunction(u"audio.setenabled", 1, this);
    }
}

Audio::~Audio()
{
    // Cleared first, so that a channel ending while the system is taken down no longer reaches the
    // handler. The fades go next, while the system and the channel pool still exist.
    m_CallbackHandler = nullptr;
    m_FadeList.reset();
    ReleaseSystem();
}

void Audio::SetEnabled(bool enabled)
{
    // Without this test, setting the same value again would tear down a running system and cut off
    // its sounds.
    if (enabled == m_Enabled) {
        return;
    }
    m_Enabled = enabled;
    // With no system yet, only the flag changes, and the next CreateSystem picks its output by it.
    if (m_System) {
        ReleaseSystem();
        CreateSystem(m_ChannelCount);
    }
}

bool Audio::CreateSystem(int channelCount)
{
    if (m_System) {
        ReleaseSystem();
    }
    // Kept even when creation fails, since SetEnabled rebuilds the system with the same count.
    m_ChannelCount = channelCount;
    const auto output = m_Enabled ? m_OutputWhenEnabled : Platform::Audio::Output::NoSound;
    std::unique_ptr<SoundSystem> system = SoundSystem::Create(output, channelCount);
    // Only a failed device falls back to the silent output. A silent system still accepts sounds
    // and channels, so callers need no separate path for a machine without a sound device.
    if (!system && output == Platform::Audio::Output::Device) {
        KAVELL_NOTICE(u"No sound device could be opened: the game runs without sound.");
        system = SoundSystem::Create(Platform::Audio::Output::NoSound, channelCount);
    }
    if (!system) {
        KAVELL_LOG(kLogError, u"The sound system could not be created with %d channels", channelCount);
        return false;
    }
    m_System = std::move(system);
    m_DefaultGroup = m_System->CreateChannelGroup(WideToAnsi(kDefaultClass));
    // The default group is also listed by name, so class volume calls and a Sound's class
    // attribute can reach it like any other class.
    m_Classes[kDefaultClass] = m_DefaultGroup;
    m_DefaultGroup->SetVolume(1.0f);
    return true;
}

void Audio::ReleaseSystem()
{
    // Each entry in m_Sounds stands for one resource made by CreateSoundResource, including those
    // added by PlaySoundFile, so the ids must be released before the map is cleared.
    if (m_Resources) {
        for (const auto& [name, record] : m_Sounds) {
            m_Resources->Release(record.resourceId);
        }
    }
    m_System.reset();
    // This pointer and those in m_Classes and the sound records came from the system, so none may
    // outlive it here.
    m_DefaultGroup = nullptr;
    m_Sounds.clear();
    m_Classes.clear();
    m_LiveChannels.clear();
    // A new system numbers its channels afresh: a handle kept from this one must not reach them.
    m_ChannelPool.Init();
}

bool Audio::LoadConfig()
{
    XmlCache* cache = XmlCache::Get();
    const XmlNode* root = cache ? cache->Get(kConfigFile) : nullptr;
    if (!root) {
        KAVELL_LOG(kLogError, u"%s is missing or does not parse; the game runs without sound", kConfigFile);
        ReleaseSystem();
        return false;
    }
    if (!m_System || !m_Resources) {
        return false;
    }
    // Classes are read in a pass of their own, before any sound, so a Sound may name a class whose
    // ClassDef stands further down in the file.
    for (const auto& child : root->GetChildren()) {
        if (child->GetName() != u"ClassDef") {
            continue;
        }
        const String* name = child->FindAttribute(u"name");
        if (!name) {
            KAVELL_LOG(kLogError, u"%s: a ClassDef without a name ends the reading", kConfigFile);
            return false;
        }
        ChannelGroup* group = m_System->CreateChannelGroup(WideToAnsi(name->View()));
        group->SetVolume(1.0f);
        m_Classes[*name] = group;
    }
    for (const auto& child : root->GetChildren()) {
        if (child->GetName() != u"Sound") {
            continue;
        }
        const String* name = child->FindAttribute(u"name");
        const String* source = child->FindAttribute(u"source");
        if (!name || !source) {
            KAVELL_LOG(kLogError, u"%s: a Sound without a name or a source ends the reading", kConfigFile);
            return false;
        }
        // Entries stay in m_Sounds between calls, so reading the same configuration again needs a
        // CreateSystem or ReleaseSystem first; otherwise its first sound already counts as a
        // duplicate.
        if (m_Sounds.contains(*name)) {
            KAVELL_LOG(kLogError, u"%s: the sound \"%s\" is listed twice; the reading ends", kConfigFile, *name);
            return false;
        }
        const String* streaming = child->FindAttribute(u"streaming");
        // Streaming is off when the attribute is absent or "0", and on for "1" or any greater
        // number.
        const bool streamed = streaming && ParseInt(streaming->View()) > 0;
        const String* volumeText = child->FindAttribute(u"defaultvolume");
        // A missing or empty attribute means full volume, 1.0, while an explicit "0" is kept as 0.
        const float volume = volumeText && !volumeText->IsEmpty() ? ParseFloat(volumeText->View()) : 1.0f;
        const uint32_t id = m_Resources->CreateSoundResource(*source, streamed, m_System);
        // An id of 0 means that no resource was made, so it must not be stored in a record.
        if (id == 0) {
            KAVELL_LOG(kLogError, u"%s: the sound \"%s\" could not be made from \"%s\"", kConfigFile, *name, *source);
            return false;
        }
        const String* className = child->FindAttribute(u"class");
        ChannelGroup* group = m_DefaultGroup;
        if (className && !className->IsEmpty()) {
            group = m_Classes[*className];
        }
        m_Sounds[*name] = SoundRecord{id, volume, group};
    }
    return true;
}

void Audio::SetClassVolume(const String& className, float volume)
{
    if (ChannelGroup* group = m_Classes[className]) {
        group->SetVolume(volume);
    }
}

float Audio::GetClassVolume(const String& className) const
{
    const auto found = m_Classes.find(className);
    // The entry itself can be null, because indexing the map with an unknown name, as
    // SetClassVolume does, adds one.
    return found != m_Classes.end() && found->second ? found->second->GetVolume() : 0.0f;
}

bool Audio::IsSoundPlaying(const String& name)
{
    SoundHandle handle = FindChannel(name);
    return handle.IsValid() && handle.IsPlaying();
}

std::shared_ptr<Platform::Audio::Sound> Audio::FetchSound(uint32_t resourceId)
{
    ResourceBase* resource = m_Resources ? m_Resources->GetResource(resourceId, false) : nullptr;
    // The kind is checked before the cast below, because the manager hands out resources of other
    // kinds through the same base pointer.
    if (!resource || resource->GetKind() != ResourceKind::Sound) {
        return nullptr;
    }
    return static_cast<ResourceSound*>(resource)->GetSound();
}

SoundHandle Audio::FindChannel(const String& name)
{
    const auto found = m_Sounds.find(name);
    if (found == m_Sounds.end() || !m_System) {
        return SoundHandle();
    }
    const std::shared_ptr<Platform::Audio::Sound> sound = FetchSound(found->second.resourceId);
    if (!sound) {
        return SoundHandle();
    }
    for (Channel channel : m_LiveChannels) {
        std::shared_ptr<Platform::Audio::Sound> current;
        // Channels are matched by the sound object they play, not by name. New channels are added
        // at the end of the list, so the first match is the earliest started.
        if (m_System->GetCurrentSound(channel, current) == Result::Ok && current == sound) {
            return SoundHandle(m_ChannelPool.FindChannelHandle(channel.ToOpaque()));
        }
    }
    return SoundHandle();
}

float Audio::GetSoundVolume(const String& name) const
{
    const auto found = m_Sounds.find(name);
    return found == m_Sounds.end() ? 0.0f : found->second.defaultVolume;
}

SoundHandle Audio::PlaySound(const String& name, bool loop)
{
    const auto found = m_Sounds.find(name);
    if (found == m_Sounds.end()) {
        return SoundHandle();
    }
    return Start(found->second.resourceId, loop, found->second.defaultVolume, found->second.group);
}

SoundHandle Audio::PlaySoundFile(const String& path)
{
    if (!m_System || !m_Resources) {
        return SoundHandle();
    }
    uint32_t id = 0;
    // The path doubles as a name in m_Sounds: playing a file again reuses its resource, and
    // ReleaseSystem finds it to release it.
    const auto found = m_Sounds.find(path);
    if (found != m_Sounds.end()) {
        id = found->second.resourceId;
    } else {
        id = m_Resources->CreateSoundResource(path, false, m_System);
        if (id == 0) {
            return SoundHandle();
        }
        m_Sounds[path] = SoundRecord{id, 0.0f, nullptr};
    }
    return Start(id, false, 1.0f, m_DefaultGroup);
}

SoundHandle Audio::Start(uint32_t resourceId, bool loop, float volume, ChannelGroup* group)
{
    if (!m_System) {
        return SoundHandle();
    }
    const std::shared_ptr<Platform::Audio::Sound> sound = FetchSound(resourceId);
    if (!sound) {
        return SoundHandle();
    }
    Channel channel;
    // Started paused, so that looping, position and the end callback are set before the channel
    // runs.
    if (m_System->PlaySound(sound, true, channel) != Result::Ok) {
        return SoundHandle();
    }
    m_LiveChannels.push_back(channel);
    m_System->SetLooping(channel, loop);
    m_System->SetPosition(channel, 0);
    m_System->SetEndCallback(channel, [this](Channel ended) { RemoveChannel(ended); });
    m_System->SetPaused(channel, false);
    m_System->SetVolume(channel, volume);
    m_System->SetChannelGroup(channel, group);
    const SoundHandle handle(m_ChannelPool.Allocate(AsSlotObject(channel), kSlotSoundChannel));

    // Channels the system no longer knows, or took for this one, are dropped; the one just
    // started stays.
    for (size_t index = 0; index + 1 < m_LiveChannels.size();) {
        bool playing = false;
        const Result state = m_System->IsPlaying(m_LiveChannels[index], playing);
        if (state == Result::InvalidHandle || state == Result::ChannelStolen) {
            ReleaseChannelSlot(m_LiveChannels[index]);
            // The index stays, because the next entry moves into this place. With five channels,
            // indexes 0 to 3 are tested; erasing index 1 leaves four, and the old index 2 is
            // tested next as 1.
            m_LiveChannels.erase(m_LiveChannels.begin() + static_cast<std::ptrdiff_t>(index));
        } else {
            ++index;
        }
    }
    return handle;
}

// Frees the slot without telling the callback handler, unlike RemoveChannel. A channel whose slot
// is already gone is left alone, so a repeated call does no harm.
void Audio::ReleaseChannelSlot(Channel channel)
{
    const WeakHandle handle = m_ChannelPool.FindChannelHandle(channel.ToOpaque());
    if (handle.IsValid()) {
        handle.Release(m_ChannelPool);
    }
}

void Audio::RemoveChannel(Channel channel)
{
    const WeakHandle handle = m_ChannelPool.FindByPointer(channel.ToOpaque());
    // No slot means that the channel was already dealt with, so the handler is not told twice.
    if (!handle.IsValid()) {
        return;
    }
    // The handler is called before the release, because afterwards the handle would no longer lead
    // to the channel.
    if (m_CallbackHandler) {
        m_CallbackHandler->OnChannelEnded(handle);
    }
    handle.Release(m_ChannelPool);
    const auto found = std::find(m_LiveChannels.rbegin(), m_LiveChannels.rend(), channel);
    if (found != m_LiveChannels.rend()) {
        // A reverse iterator's base lies one element further on, hence the step: in a list A, B, C
        // with B found, next gives A, whose base is B.
        m_LiveChannels.erase(std::next(found).base());
    }
}

void Audio::Update()
{
    if (m_System) {
        m_System->Update();
        for (size_t index = 0; index < m_LiveChannels.size();) {
            const Channel channel = m_LiveChannels[index];
            bool playing = false;
            // Any failure drops the channel here, while Start drops one only when its handle is
            // invalid or was stolen. A channel that answers Ok stays, even if it reports that it
            // is not playing.
            if (m_System->IsPlaying(channel, playing) != Result::Ok) {
                ReleaseChannelSlot(channel);
                m_LiveChannels.erase(m_LiveChannels.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            // Stamps the sound's resource as used.
            std::shared_ptr<Platform::Audio::Sound> sound;
            // The user data is read as a pointer to the resource's id; a sound that carries none
            // is passed over.
            if (m_System->GetCurrentSound(channel, sound) == Result::Ok && sound && sound->GetUserData() &&
                m_Resources) {
                m_Resources->GetResource(*static_cast<const uint32_t*>(sound->GetUserData()), false);
            }
            ++index;
        }
    }
    // Fades advance even while there is no system.
    if (m_FadeList) {
        m_FadeList->Update();
    }
}

void Audio::SetPaused(bool paused)
{
    if (!m_System) {
        return;
    }
    for (Channel channel : m_LiveChannels) {
        m_System->SetPaused(channel, paused);
    }
}

void Audio::SetMuted(bool muted)
{
    if (muted == m_Muted) {
        return;
    }
    // Stored before the system is looked at, so IsMuted gives the requested state even when there
    // is none.
    m_Muted = muted;
    if (!m_System) {
        return;
    }
    for (Channel channel : m_LiveChannels) {
        m_System->SetMute(channel, muted);
    }
}

void Audio::OnCommand(const StringList& args)
{
    const String& command = ConsoleArg(args, 0);
    auto reply = [this](const String& line) {
        if (m_Console) {
            m_Console->Print(line);
        }
    };
    if (command == u"audio.setclassvolume") {
        // Looked up with find, so a mistyped class gets a reply instead of a new entry in the map.
        const auto found = m_Classes.find(ConsoleArg(args, 1));
        if (found == m_Classes.end()) {
            reply(u"Class name doesn't exist");
        } else if (found->second) {
            found->second->SetVolume(ParseFloat(ConsoleArg(args, 2).View()));
        }
    } else if (command == u"audio.getclassvolume") {
        const auto found = m_Classes.find(ConsoleArg(args, 1));
        if (found == m_Classes.end()) {
            reply(u"Class name doesn't exist");
        } else {
            const float volume = found->second ? found->second->GetVolume() : 0.0f;
            reply(Format(u"Class %s at %f", found->first, static_cast<double>(volume)));
        }
    } else if (command == u"audio.playsound") {
        // PlaySound returns an empty handle for an unknown name without a message, so the name is
        // checked here to give the console an answer.
        if (!m_Sounds.contains(ConsoleArg(args, 1))) {
            reply(u"Sound name doesn't exist");
        } else {
            PlaySound(ConsoleArg(args, 1), false);
        }
    } else if (command == u"audio.setenabled") {
        // "0" disables sound and any other number enables it.
        SetEnabled(ParseUInt(ConsoleArg(args, 1).View()) != 0);
    }
}

} // namespace KavellEngine
