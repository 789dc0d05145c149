/*
 * Plays randomised background sounds described by an options file. The constructor turns each
 * section into one AmbientSound, and Start arms each with a picked delay. Update then drives a
 * small state machine per sound: waiting, playing, waiting again. The fields wait and elapsed
 * serve both states and change meaning when a loop starts, so they are set together.
 */
#include "game/shell/aAmbientSoundSystem.h"

#include "engine/core/Random.h"
#include "engine/core/StringUtil.h"
#include "engine/core/TextConvert.h"
#include "engine/render/Audio.h"
#include "game/shell/aOptionsFile.h"

using namespace KavellEngine;

namespace Petalwick {

namespace {

String ChooseSoundName(const std::string& sectionName)
{
    StringList names;
    SplitString(Utf8ToWide(sectionName), names, u'|', false);
    if (names.empty()) {
        return String();
    }
    // The empty list has returned above, so size - 1 cannot wrap round.
    return names[RandomInt(static_cast<uint32_t>(names.size() - 1))];
}

void ReadRanged(const aOptionsFile& options, const std::string& sectionName, const char* key, float defaultValue,
                RandomValue& out)
{
    std::vector<std::string> tokens;
    // Asking first avoids the log line that GetValue writes for a missing key. An absent key
    // leaves the tokens empty.
    if (options.HasKey(key)) {
        options.GetValueList(sectionName, key, tokens);
    }
    out.Set(tokens, defaultValue);
}

void StopChannel(AmbientSound& sound)
{
    if (sound.channel.IsValid()) {
        sound.channel.Stop();
    }
}

} // namespace

aAmbientSoundSystem::aAmbientSoundSystem(const std::string& path)
{
    aOptionsFile options;
    options.Load(path, true);
    for (options.MoveToFirstSection(); !options.IsAtEnd(); options.MoveToNextSection()) {
        const std::string sectionName = options.GetCurrentSectionName();
        AmbientSound& sound = m_Sounds.emplace_back();
        sound.name = ChooseSoundName(sectionName);
        ReadRanged(options, sectionName, "volume", 1.0f, sound.volume);
        ReadRanged(options, sectionName, "pan", 0.0f, sound.pan);
        ReadRanged(options, sectionName, "pause", 0.0f, sound.pause);
        ReadRanged(options, sectionName, "delay", 0.0f, sound.delay);
        sound.loop = ParseLong(Utf8ToWide(options.GetCurrentValue("loop")).View(), 10) != 0;
        if (sound.loop) {
            ReadRanged(options, sectionName, "playtime", -1.0f, sound.playtime);
            if (options.HasKey("fade")) {
                sound.fade = ParseFloat(Utf8ToWide(options.GetCurrentValue("fade")).View());
            }
        }
    }
}

aAmbientSoundSystem::~aAmbientSoundSystem()
{
    Stop();
}

void aAmbientSoundSystem::Start()
{
    // A second Start while active changes nothing, so running sounds are not cut off.
    if (m_Active) {
        return;
    }
    m_Active = true;
    for (AmbientSound& sound : m_Sounds) {
        StopChannel(sound);
        sound.playing = false;
        sound.wait = sound.delay.Pick();
        sound.elapsed = 0.0f;
    }
}

void aAmbientSoundSystem::Stop()
{
    if (!m_Active) {
        return;
    }
    m_Active = false;
    for (AmbientSound& sound : m_Sounds) {
        StopChannel(sound);
        sound.playing = false;
    }
}

void aAmbientSoundSystem::Update(float elapsedSeconds)
{
    if (!m_Active) {
        return;
    }
    for (AmbientSound& sound : m_Sounds) {
        UpdateSound(sound, elapsedSeconds);
    }
}

void aAmbientSoundSystem::UpdateSound(AmbientSound& sound, float dt)
{
    sound.elapsed += dt;
    if (!sound.playing) {
        if (sound.elapsed >= sound.wait) {
            StartPlay(sound);
        }
        return;
    }
    if (sound.loop) {
        // A loop fades in, holds and fades out. With fade 0.5 and a picked play time of 10, end is
        // 11: the volume rises until 0.5, holds until 10.5 and reaches zero at 11. A negative wait
        // skips both timed branches, so the loop holds its level.
        const float end = sound.wait + 2.0f * sound.fade;
        if (sound.wait >= 0.0f && sound.elapsed >= end) {
            StopChannel(sound);
        } else if (sound.elapsed < sound.fade) {
            sound.channel.SetVolume(sound.level * sound.elapsed / sound.fade);
        } else if (sound.wait >= 0.0f && sound.elapsed >= sound.wait + sound.fade) {
            sound.channel.SetVolume(sound.level * (end - sound.elapsed) / sound.fade);
        } else {
            sound.channel.SetVolume(sound.level);
        }
    }
    // One-shots that ran out and loops stopped above share this way back to waiting.
    if (!sound.channel.IsPlaying()) {
        sound.playing = false;
        sound.wait = sound.pause.Pick();
        sound.elapsed = 0.0f;
    }
}

void aAmbientSoundSystem::StartPlay(AmbientSound& sound)
{
    sound.playing = true;
    sound.level = sound.volume.Pick();
    const float pan = sound.pan.Pick();
    Audio* audio = Audio::Get();
    sound.channel = audio ? audio->PlaySound(sound.name, sound.loop) : SoundHandle();
    // A loop starts silent because UpdateSound raises it from there; a one-shot gets its level now
    // and keeps it.
    sound.channel.SetVolume(sound.loop ? 0.0f : sound.level);
    sound.channel.SetPan(pan);
    // While playing, only loops read wait and elapsed, so a one-shot leaves them alone.
    if (sound.loop) {
        sound.wait = sound.playtime.Pick();
        sound.elapsed = 0.0f;
    }
}

} // namespace Petalwick
