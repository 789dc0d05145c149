#pragma once

#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/String.h"
#include "engine/render/SoundHandle.h"

namespace KavellEngine {

// Moves the volume of playing channels towards a target, one step per audio update (60 a
// second): fade-ins raise a channel, fade-outs lower it and then pause or stop it. Volumes given
// here are relative to the sound's default volume; -1 stands for each operation's default.
class SoundFadeList : public Singleton<SoundFadeList> {
public:
    SoundFadeList() = default;
    // The channels keep playing at their present volume.
    ~SoundFadeList() = default;

    // Plays the sound unless it plays already, then fades it in. Duration -1 is 1.5 s, from -1
    // the channel's present volume, to -1 the full default volume.
    void FadeInSound(const String& name, float duration, float from, float to, bool restart, bool force, bool loop);
    void FadeIn(const String& name, float duration, float from, float to, bool loop)
    {
        FadeInSound(name, duration, from, to, false, false, loop);
    }
    void AddFadeIn(const String& name, float duration, float from, float to, bool restart, bool force,
                   bool alreadyPlaying, SoundHandle handle);

    // Fades the playing sound out (or starts it first when asked) and then stops it, or pauses
    // it. Duration -1 is 0.5 s, from -1 the present volume, to -1 silence.
    void FadeOutSound(const String& name, float duration, float from, float to, bool stop, bool startIfNeeded);
    void AddFadeOut(const String& name, float duration, float from, float to, bool stop, SoundHandle handle);

    void Update();

    size_t GetFadeInCount() const { return m_FadeIns.size(); }
    size_t GetFadeOutCount() const { return m_FadeOuts.size(); }

private:
    struct Fade {
        SoundHandle handle;
        String name;
        float step = 0.0f;
        float current = 0.0f;
        float target = 0.0f;
        bool stop = false;
    };
    using FadeList = std::vector<Fade>;

    static FadeList::iterator FindFade(FadeList& list, const SoundHandle& handle);
    static void RemoveFirst(FadeList& list, const SoundHandle& handle);

    FadeList m_FadeIns;
    FadeList m_FadeOuts;
};

} // namespace KavellEngine
