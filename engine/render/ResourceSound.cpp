/*
 * Turns a sound file into a sound of the sound system and shares such resources by name.
 * CreateSoundResource only registers a new resource; Load reads the file and makes the sound
 * later, on demand. The sound system is held weakly, so a resource does not keep it alive, and
 * Load fails once it has gone.
 */
#include "engine/render/ResourceSound.h"

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/render/ResourceManager.h"
#include "platform/audio/SoundSystem.h"

namespace KavellEngine {

ResourceSound::ResourceSound(const String& source, bool streamed, std::weak_ptr<Platform::Audio::SoundSystem> system)
    : ResourceBase(ResourceKind::Sound, source + kNameSuffix), m_Streamed(streamed), m_System(std::move(system)),
      m_Source(source)
{
}

ResourceSound::~ResourceSound()
{
    Unload();
}

void ResourceSound::Unload()
{
    // A channel may still hold the sound; it must not lead back to this resource any more.
    if (m_Sound) {
        m_Sound->SetUserData(nullptr);
        m_Sound.reset();
    }
}

bool ResourceSound::Load()
{
    // Dropping the old sound first means that a failed load leaves the resource unloaded.
    Unload();
    FileManager* files = FileManager::Get();
    std::shared_ptr<Platform::Audio::SoundSystem> system = m_System.lock();
    if (!files || !system) {
        return false;
    }
    m_FileData = files->GetFile(m_Source);
    if (!m_FileData.IsFound()) {
        return false;
    }
    std::shared_ptr<Platform::Audio::Sound> sound;
    if (system->CreateSound(m_FileData.GetData(), m_FileData.GetSize(), m_Streamed, sound) !=
        Platform::Audio::Result::Ok) {
        KAVELL_LOG(kLogError | kLogAudio,
                   u"The sound %s is refused: it is no Ogg Vorbis of one or two channels in one format throughout",
                   m_Source);
        return false;
    }
    m_UserDataId = GetId();
    // The sound is given the address of this member, not a copy of the id, which is why Unload
    // clears it before the resource goes.
    sound->SetUserData(&m_UserDataId);
    m_Sound = std::move(sound);
    return true;
}

void ResourceSound::AdoptSystemIfGone(const std::weak_ptr<Platform::Audio::SoundSystem>& system)
{
    if (m_System.expired()) {
        m_System = system;
    }
}

uint32_t ResourceManager::CreateSoundResource(const String& source, bool streamed,
                                              const std::weak_ptr<Platform::Audio::SoundSystem>& system)
{
    const String name = source + ResourceSound::kNameSuffix;
    if (const uint32_t existing = FindByName(name)) {
        // Peeking neither loads the sound nor stamps a use, so sharing an id reads no file.
        ResourceBase* resource = GetResource(existing, true);
        ++resource->m_RefCount;
        if (resource->GetKind() == ResourceKind::Sound) {
            static_cast<ResourceSound*>(resource)->AdoptSystemIfGone(system);
        }
        return existing;
    }
    std::unique_ptr<ResourceBase> resource = std::make_unique<ResourceSound>(source, streamed, system);
    uint32_t id = 0;
    // When this fails the id is 0 and `resource` still owns the object, which is deleted on
    // return.
    Register(resource, id);
    return id;
}

} // namespace KavellEngine
