/*
 * Runs volume ramps on sound channels. The public calls find or start a channel, turn the relative
 * volumes into channel volumes and queue a ramp in one of two lists; Update then moves each ramp
 * by one step and drops those that are done. A channel has at most one ramp: a second request in
 * the same direction is ignored, and one in the opposite direction turns the running ramp round or
 * removes it.
 */
#include "engine/render/SoundFadeList.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Audio.h"

namespace KavellEngine {

namespace {

// Ramps count updates, not elapsed time, so their real length depends on how often Update is
// called.
constexpr float kUpdatesPerSecond = 60.0f;

bool IsDefault(float value)
{
    return value == -1.0f;
}

float StepFor(float from, float to, float duration)
{
    // From 0 to 1 in 1.5 s gives 1/90 per update. A duration of 0 gives the whole distance, so the
    // next update finishes the ramp.
    return duration > 0.0f ? (to - from) / (duration * kUpdatesPerSecond) : to - from;
}

// A float sum of n steps can fall a rounding short of the target after exactly n updates.
bool Reached(float current, float target, float step)
{
    // With a step of 0.01 and a target of 1, a volume of 0.99999 already counts as reached. The
    // sign of the step tells which side to compare.
    const float slack = std::abs(step) * 0.001f;
    return step >= 0.0f ? current >= target - slack : current <= target + slack;
}

} // namespace

SoundFadeList::FadeList::iterator SoundFadeList::FindFade(FadeList& list, const SoundHandle& handle)
{
    return std::find_if(list.begin(), list.end(), [&](const Fade& fade) { return fade.handle == handle; });
}

void SoundFadeList::RemoveFirst(FadeList& list, const SoundHandle& handle)
{
    const auto found = FindFade(list, handle);
    if (found != list.end()) {
        list.erase(found);
    }
}

void SoundFadeList::FadeInSound(const String& name, float duration, float from, float to, bool restart, bool force,
                                bool loop)
{
    Audio* audio = Audio::Get();
    if (!audio) {
        return;
    }
    // Must be asked before PlaySound, which would make the answer true for a sound started just
    // now.
    const bool alreadyPlaying = audio->IsSoundPlaying(name);
    const SoundHandle handle = alreadyPlaying ? audio->FindChannel(name) : audio->PlaySound(name, loop);
    AddFadeIn(name, duration, from, to, restart, force, alreadyPlaying, handle);
}

void SoundFadeList::AddFadeIn(const String& name, float duration, float from, float to, bool restart, bool force,
                              bool alreadyPlaying, SoundHandle handle)
{
    Audio* audio = Audio::Get();
    if (!audio || !handle.IsValid() || FindFade(m_FadeIns, handle) != m_FadeIns.end()) {
        return;
    }
    const float defaultVolume = audio->GetSoundVolume(name);
    const float present = handle.GetVolume();
    if (IsDefault(duration)) {
        duration = 1.5f;
    }
    // A sound already heard ramps from its present volume unless forced, which avoids a jump.
    if (IsDefault(from) || (alreadyPlaying && !force)) {
        from = present;
    } else {
        from *= defaultVolume;
    }
    // From here on both ends are channel volumes: with a default volume of 0.8, a relative 0.5 has
    // become 0.4.
    to = (IsDefault(to) ? 1.0f : to) * defaultVolume;

    const auto fadingOut = FindFade(m_FadeOuts, handle);
    if (fadingOut != m_FadeOuts.end()) {
        // The running fade-out is reused with its own pace, so this call's duration and start
        // volume do not count. One falling from 0.8 to 0 in 30 updates and caught at 0.4 climbs
        // back to 0.8 in 15.
        fadingOut->target = to;
        if (fadingOut->current < to) {
            // Copied before the erase, which invalidates the iterator.
            Fade turned = *fadingOut;
            turned.step = -turned.step;
            m_FadeOuts.erase(fadingOut);
            m_FadeIns.push_back(turned);
        } else {
            m_FadeOuts.erase(fadingOut);
        }
        return;
    }

    if (alreadyPlaying) {
        if (present >= to && !force) {
            return;
        }
        if (restart) {
            handle.SetPosition(0);
        } else {
            // An earlier fade-out may have left the channel paused.
            handle.Resume();
        }
        if (force) {
            handle.SetVolume(from);
        }
    } else {
        handle.SetVolume(from);
    }
    // Only a rising ramp is queued. Otherwise the channel just keeps the volume it has by now.
    if (duration >= 0.0f && from >= 0.0f && from < to) {
        m_FadeIns.push_back(Fade{handle, name, StepFor(from, to, duration), from, to, false});
    }
}

void SoundFadeList::FadeOutSound(const String& name, float duration, float from, float to, bool stop,
                                 bool startIfNeeded)
{
    Audio* audio = Audio::Get();
    if (!audio) {
        return;
    }
    SoundHandle handle;
    if (audio->IsSoundPlaying(name)) {
        handle = audio->FindChannel(name);
    } else if (startIfNeeded) {
        handle = audio->PlaySound(name, false);
    } else {
        return;
    }
    AddFadeOut(name, duration, from, to, stop, handle);
}

void SoundFadeList::AddFadeOut(const String& name, float duration, float from, float to, bool stop,
                               SoundHandle handle)
{
    Audio* audio = Audio::Get();
    if (!audio || !handle.IsValid() || FindFade(m_FadeOuts, handle) != m_FadeOuts.end()) {
        return;
    }
    const float defaultVolume = audio->GetSoundVolume(name);
    const float present = handle.GetVolume();
    if (IsDefault(duration)) {
        duration = 0.5f;
    }
    // Unlike in a fade-in, a given start volume is used even though the sound is playing. It is
    // not set here: the first update applies it with one step already taken.
    from = IsDefault(from) ? present : from * defaultVolume;
    to = (IsDefault(to) ? 0.0f : to) * defaultVolume;

    const auto fadingIn = FindFade(m_FadeIns, handle);
    if (fadingIn != m_FadeIns.end()) {
        fadingIn->target = to;
        if (fadingIn->current > to) {
            Fade turned = *fadingIn;
            turned.step = -turned.step;
            // The fade-in was queued without an end action, so the choice between stop and pause
            // comes from this call.
            turned.stop = stop;
            m_FadeIns.erase(fadingIn);
            m_FadeOuts.push_back(turned);
        } else {
            m_FadeIns.erase(fadingIn);
        }
        return;
    }
    if (duration >= 0.0f && from >= 0.0f && to >= 0.0f && from > to) {
        m_FadeOuts.push_back(Fade{handle, name, StepFor(from, to, duration), from, to, stop});
    }
}

void SoundFadeList::Update()
{
    // Finished ramps are collected and erased after the loop, because erasing inside it would
    // invalidate the iteration.
    std::vector<SoundHandle> finished;
    for (Fade& fade : m_FadeIns) {
        if (!fade.handle.IsValid() || !fade.handle.IsPlaying()) {
            finished.push_back(fade.handle);
            continue;
        }
        fade.current += fade.step;
        if (Reached(fade.current, fade.target, fade.step)) {
            // Landing exactly on the target removes the rounding error or overshoot of the last
            // step.
            fade.current = fade.target;
            finished.push_back(fade.handle);
        }
        fade.handle.SetVolume(fade.current);
    }
    for (const SoundHandle& handle : finished) {
        RemoveFirst(m_FadeIns, handle);
    }

    finished.clear();
    for (Fade& fade : m_FadeOuts) {
        if (!fade.handle.IsValid() || !fade.handle.IsPlaying()) {
            finished.push_back(fade.handle);
            continue;
        }
        fade.current += fade.step;
        const bool done = Reached(fade.current, fade.target, fade.step);
        if (done) {
            fade.current = fade.target;
            finished.push_back(fade.handle);
        }
        // Stopping releases the handle, after which the volume change does nothing.
        SoundHandle channel = fade.handle;
        // Stop acts on the local copy, so the list entry still equals the handle noted in
        // `finished`, by which RemoveFirst finds it.
        if (done) {
            if (fade.stop) {
                channel.Stop();
            } else {
                channel.Pause();
            }
        }
        channel.SetVolume(fade.current);
    }
    for (const SoundHandle& handle : finished) {
        RemoveFirst(m_FadeOuts, handle);
    }
}

} // namespace KavellEngine
