/*
 * Shows the splash screens listed in an XML file one after another, each a picture or video under
 * a coloured overlay that fades away and later returns. RunSplashScreens builds the instances for
 * one entry, registers a SplashHandler on them and pumps window events and engine ticks. The
 * handler's OnUpdate steps through fade in, showing and fade out, and input can send it to the
 * fade out early. It ends by setting the done flag it shares with the pump. A quit event stops the
 * whole sequence and is reported as true.
 */
#include "engine/runtime/SplashScreens.h"

#include <algorithm>

#include "engine/core/FileManager.h"
#include "engine/core/StringUtil.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "engine/render/Audio.h"
#include "engine/render/TheoraVideo.h"
#include "engine/runtime/EngineManager.h"
#include "engine/runtime/RenderWindow.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/IInstanceEventHandler.h"
#include "engine/scene/InputEvents.h"
#include "engine/scene/Instance_Image.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "platform/window/WindowSystem.h"

namespace KavellEngine {

namespace {

// The fixed step, as the engine's float constant widened.
constexpr double kStep = static_cast<double>(1.0f / 60.0f);
// In seconds of the fade in: input up to this point is ignored.
constexpr double kEarliestSkip = static_cast<double>(0.1f);

const char16_t* const kSplashName = u"SplashScreen";
const char16_t* const kFadingName = u"SplashScreenFading";

SplashRecord ReadSplash(const XmlNode& element)
{
    SplashRecord record;
    element.GetAttribute(record.src, String(u"src"));
    String value;
    // A missing or empty attribute leaves the record's default in place; the same holds for the
    // wait time and the colour.
    if (element.GetAttribute(value, String(u"fadetime")) && !value.IsEmpty()) {
        record.fadeTime = ParseFloat(value.View());
    }
    if (element.GetAttribute(value, String(u"waittime")) && !value.IsEmpty()) {
        record.waitTime = ParseFloat(value.View());
    }
    if (element.GetAttribute(value, String(u"color")) && !value.IsEmpty()) {
        record.colour = ParseUInt(value.View());
    }
    element.GetAttribute(record.sound, String(u"sound"));
    // The two flags lean opposite ways: only the exact text "true" makes a video, and only the
    // exact text "false" forbids skipping. A value such as "0" therefore gives a skippable
    // picture.
    record.isVideo = element.GetAttribute(value, String(u"isVideo")) && value == u"true";
    record.isSkippable = !(element.GetAttribute(value, String(u"isSkipable")) && value == u"false");
    return record;
}

// Window messages, or a tick when none waits, until the splash is done; true on a quit.
bool PumpUntil(EngineManager& engine, const bool& done)
{
    Platform::WindowSystem& windowing = Platform::Windowing();
    // The flag is the caller's variable, passed by reference; the handler sets it while
    // engine.Tick runs, so it must be read again each round.
    while (!done) {
        Platform::WindowEvent event;
        if (windowing.PollEvent(event)) {
            // The quit is not passed to the window. It leaves the loop at once, even in the middle
            // of a fade, and the caller does the cleaning up.
            if (event.type == Platform::WindowEventType::Quit) {
                return true;
            }
            if (RenderWindow* window = engine.GetRenderWindow()) {
                window->HandleEvent(event);
            }
            continue;
        }
        engine.Tick(false);
    }
    return false;
}

} // namespace

// Either instance may be null and then gets an empty handle. The instances are held weakly, so one
// that is destroyed early reads as null later. The done flag is held by reference and must outlive
// the handler.
SplashHandler::SplashHandler(const SplashRecord& record, Instance_Image* overlay, Instance_Image* splash, bool& done)
    : m_FadeTime(record.fadeTime),
      m_WaitTime(record.waitTime),
      m_Done(done),
      m_IsVideo(record.isVideo),
      m_IsSkippable(record.isSkippable),
      m_Overlay(overlay ? overlay->GetHandle() : WeakHandle()),
      m_Splash(splash ? splash->GetHandle() : WeakHandle())
{
    if (!record.sound.IsEmpty()) {
        if (Audio* audio = Audio::Get()) {
            m_Sound = audio->PlaySoundFile(record.sound);
        }
    }
}

// Advances by one fixed step per call, whatever time has really passed. The timer climbs from 0 to
// the fade time during the fade in and runs back during the fade out, with the opacity at 1 -
// timer / fade time both ways. With a fade time of 0.5, a timer of 0.1 gives 0.8.
void SplashHandler::OnUpdate(const WeakHandle&)
{
    switch (m_State) {
    case kFadingIn:
        m_Timer += kStep;
        // With a fade time of 0 the first step already fails this test, so the division is never
        // reached.
        if (m_Timer < m_FadeTime) {
            SetOverlayOpacity(1.0 - m_Timer / m_FadeTime);
        } else {
            m_Timer = 0.0;
            m_State = kShowing;
            SetOverlayOpacity(0.0);
        }
        break;
    case kShowing:
        // The step is added inside the condition, so only pictures count waiting time. A video
        // shows for as long as its source is open, and one that never opened goes straight to the
        // fade out.
        if (m_IsVideo ? !VideoPlays() : (m_Timer += kStep) >= m_WaitTime) {
            m_Timer = m_FadeTime;
            m_State = kFadingOut;
        }
        break;
    case kFadingOut:
        m_Timer -= kStep;
        // The splash ends on the first step below zero, one after the overlay is closed at most.
        // With a fade time of 0 that is the very first step, 0 - 1/60.
        if (m_Timer >= 0.0) {
            SetOverlayOpacity(m_FadeTime > 0.0 ? 1.0 - m_Timer / m_FadeTime : 1.0);
            if (m_Sound.IsValid()) {
                // The sound fades with the picture: halfway through, volume and overlay opacity
                // are both 0.5.
                const double volume = m_FadeTime > 0.0 ? m_Timer / m_FadeTime : 0.0;
                m_Sound.SetVolume(static_cast<float>(std::clamp(volume, 0.0, 1.0)));
            }
        } else {
            m_Done = true;
            if (m_Sound.IsValid()) {
                m_Sound.Stop();
            }
        }
        break;
    default:
        break;
    }
}

void SplashHandler::OnEvent(Event_Base* event)
{
    // Mouse up is left out because the release of a click that skipped one splash could otherwise
    // skip the next as well.
    if (!m_IsSkippable || event->type == Event_Base::kMouseUp) {
        return;
    }
    // The timer is kept, not set to the full fade time. With a fade time of 1, a skip at 0.3 finds
    // the overlay at 0.7 and needs only 0.3 seconds to close it.
    if (m_State == kFadingIn && m_Timer > kEarliestSkip) {
        // Both fades show 1 - timer / fade time: the fade out starts from the present opacity.
        m_State = kFadingOut;
    } else if (m_State == kShowing) {
        m_Timer = m_FadeTime;
        m_State = kFadingOut;
    }
}

void SplashHandler::SetOverlayOpacity(double opacity)
{
    if (Instance_Base* overlay = m_Overlay.GetAs<Instance_Base>()) {
        overlay->SetOpacity(static_cast<float>(opacity));
    }
}

bool SplashHandler::VideoPlays() const
{
    const auto* image = dynamic_cast<const Instance_Image*>(m_Splash.GetAs<Instance_Base>());
    return image && image->GetVideoSource() && image->GetVideoSource()->IsOpen();
}

bool SplashScreens::RunSplashScreens(EngineManager& engine)
{
    XmlCache* cache = XmlCache::Get();
    FileManager* files = FileManager::Get();
    UserInterface* ui = UserInterface::Get();
    const XmlNode* root = cache ? cache->Get(String(u"..\\SplashScreens.xml")) : nullptr;
    // Without the list or the user interface there is nothing to show, and false lets the start go
    // on as if all splashes had run.
    if (!root || !files || !ui || !ui->GetRoot() || !ui->GetDefinitionLibrary()) {
        return false;
    }
    DefinitionLibrary& library = *ui->GetDefinitionLibrary();
    const auto screenWidth = static_cast<float>(engine.GetScreenWidth());
    const auto screenHeight = static_cast<float>(engine.GetScreenHeight());
    for (const auto& element : root->GetChildren()) {
        if (element->GetName() != u"Splash") {
            continue;
        }
        const SplashRecord record = ReadSplash(*element);
        if (record.src.IsEmpty() || !files->Exists(record.src)) {
            continue;
        }
        if (IRenderService* renderer = engine.GetRenderer()) {
            renderer->SetClearColour(0xFF000000);
        }
        AddImageDefinition(library, String(kSplashName), record.isVideo ? String(u"..\\for_video.png") : record.src);
        AddImageDefinition(library, String(kFadingName), String(u"..\\for_fading.png"));
        auto* container = dynamic_cast<Instance_Movie*>(
            ui->GetRoot()->CreateEmptyChild(String(u"SplashScreenContainer"), nullptr).GetAs<Instance_Base>());
        if (!container) {
            RemoveDefinition(String(kSplashName), library);
            RemoveDefinition(String(kFadingName), library);
            continue;
        }
        auto* splash = dynamic_cast<Instance_Image*>(
            container->CreateChild(String(kSplashName), String(kSplashName), nullptr).GetAs<Instance_Base>());
        auto* overlay = dynamic_cast<Instance_Image*>(
            container->CreateChild(String(kFadingName), String(kFadingName), nullptr).GetAs<Instance_Base>());
        auto centre = [&](Instance_Image* image) {
            if (image) {
                // Half of the space left over: an image 800 wide on a screen 1280 wide starts at
                // 240. A larger image starts at a negative position and overhangs equally on both
                // sides.
                image->SetPosition((screenWidth - static_cast<float>(image->GetImageWidth())) * 0.5f,
                                   (screenHeight - static_cast<float>(image->GetImageHeight())) * 0.5f);
            }
        };
        if (overlay) {
            overlay->SetColor(record.colour);
        }
        centre(overlay);
        if (!record.isVideo) {
            centre(splash);
        } else if (splash) {
            AttachVideoToInstance(*splash, record.src, String());
            IImageSource* video = splash->GetVideoSource();
            // A video shorter than the strip the scale leaves out is shown unscaled.
            if (video && video->Open(false) && video->Height() > 8) {
                // The height is scaled as if the video were 8 rows shorter, so those rows fall
                // outside the screen: 488 rows on a screen 720 high give 720 / 480 = 1.5. The test
                // above also keeps the divisor above zero.
                splash->SetScale(screenWidth / static_cast<float>(video->Width()),
                                 screenHeight / static_cast<float>(video->Height() - 8));
            }
        }
        bool done = false;
        // The handler lives on the stack for this entry only, while the container and the user
        // interface keep its address, so both must let go of it before the loop body ends.
        SplashHandler handler(record, overlay, splash, done);
        container->SetEventHandler(&handler);
        ui->AddEventListener(&handler);
        const bool quit = PumpUntil(engine, done);
        // The cleanup comes before the quit test so that a quit leaves no listener or definition
        // behind. The instances go first, then the definitions they were made from.
        container->RemoveFromParent(true);
        ui->RemoveEventListener(&handler);
        RemoveDefinition(String(kSplashName), library);
        RemoveDefinition(String(kFadingName), library);
        if (quit) {
            return true;
        }
    }
    return false;
}

} // namespace KavellEngine
