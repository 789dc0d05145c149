#pragma once

#include "engine/render/SoundHandle.h"
#include "engine/runtime/EngineServiceFactory.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/InputEvents.h"

namespace KavellEngine {

class Instance_Image;

// One entry of the splash list.
struct SplashRecord {
    String src;
    float fadeTime = 0.5f;
    float waitTime = 2.0f;
    uint32_t colour = 0xffffff;
    String sound;
    bool isVideo = false;
    bool isSkippable = true;
};

// Drives one splash from its container's steps: fade in, show, fade out; a press or a key
// skips a splash that allows it.
class SplashHandler final : public IInstanceEventHandler, public IEventListener {
public:
    enum State { kFadingIn = 0, kShowing = 1, kFadingOut = 2 };

    SplashHandler(const SplashRecord& record, Instance_Image* overlay, Instance_Image* splash, bool& done);

    void OnUpdate(const WeakHandle& movie) override;
    void OnEvent(Event_Base* event) override;

    int GetState() const { return m_State; }
    double GetTimer() const { return m_Timer; }
    // The splash's own sound, played once from its start; empty without one.
    const SoundHandle& GetSound() const { return m_Sound; }

private:
    void SetOverlayOpacity(double opacity);
    bool VideoPlays() const;

    double m_FadeTime;
    double m_WaitTime;
    double m_Timer = 0.0;
    bool& m_Done;
    bool m_IsVideo;
    bool m_IsSkippable;
    WeakHandle m_Overlay;
    WeakHandle m_Splash;
    SoundHandle m_Sound;
    int m_State = kFadingIn;
};

// The splash screens of "..\SplashScreens.xml", shown one after the other before the game
// starts: an image or a video faded in and out under a coloured overlay. A click or a key skips
// a splash that allows it.
class SplashScreens : public ISplashService {
public:
    // True when the player asked to quit meanwhile.
    bool RunSplashScreens(EngineManager& engine) override;
};

} // namespace KavellEngine
