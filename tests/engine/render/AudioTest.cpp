/*
 * Tests the audio manager from its XML configuration through playing, handles, class volumes and
 * console commands to fades and splash sounds. The fixture writes generated Vorbis tones and the
 * configuration into a temporary folder, then creates a system of 16 channels that renders without
 * a device. Time moves only when Step advances the test clock and calls Update, so durations are
 * counted in updates of 1/60 second. Most tests call LoadConfig first, because named sounds and
 * classes exist only after it. What is heard is measured from the rendered mix, the rest through
 * handles and counters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Console.h"
#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/render/Audio.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceSound.h"
#include "engine/render/SoundFadeList.h"
#include "engine/runtime/SplashScreens.h"
#include "platform/system/TestSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VorbisEncoder.h"

using namespace KavellEngine;

namespace {

// Used both to encode the tones and to size the window that Loudness measures.
constexpr int kRate = 44100;

// The last entries are there to go wrong or collide: "stray" shares the source of "tone" but names
// an undefined class, the source of "ghost" is never written, and "junk" points to a file of plain
// text.
const char* const kConfig = R"(<Audio>
  <ClassDef name="Music"/>
  <ClassDef name="Effects"/>
  <Sound name="click" source="Audio\click.ogg" class="Effects" defaultvolume="0.5"/>
  <Sound name="theme" source="Audio\theme.ogg" class="Music" streaming="1" defaultvolume="0.8"/>
  <Sound name="tone" source="Audio\tone.ogg"/>
  <Sound name="stray" source="Audio\tone.ogg" class="Nowhere" streaming="1"/>
  <Sound name="ghost" source="Audio\missing.ogg"/>
  <Sound name="junk" source="Audio\junk.ogg"/>
</Audio>)";

// Notes the validity at the moment of the call as well as the handle, because a handle looked at
// after the update has already gone invalid.
class RecordingHandler : public IAudioCallbackHandler {
public:
    void OnChannelEnded(const WeakHandle& channel) override
    {
        ended.push_back(channel);
        validDuringCall.push_back(channel.IsValid());
    }
    std::vector<WeakHandle> ended;
    std::vector<bool> validDuringCall;
};

// The audio manager on the loopback output, with its files in a loose "input" folder and a
// clock the test steps once per update.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(temp.Path() / "input");
        ASSERT_TRUE(files.AddSource(
            std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "input\\"), String(u"System"))));
        PutTone("Audio/click.ogg", 0.3);
        PutTone("Audio/theme.ogg", 2.0);
        PutTone("Audio/tone.ogg", 3.0);
        temp.Write("input/Audio/junk.ogg", "not a sound file");
        PutConfig(kConfig);
        // The system is created here but the configuration is not loaded, so a test can replace
        // the file or play by path first.
        audio = std::make_unique<Audio>(&resources, &console);
        audio->SetOutputWhenEnabled(Platform::Audio::Output::NoSound);
        audio->SetEnabled(false);
        ASSERT_TRUE(audio->CreateSystem(16));
    }

    // Writes a mono tone of 441 Hz; the length is what tests rely on when they count updates to
    // the end of a sound.
    void PutTone(const std::string& path, double seconds) const
    {
        temp.Write("input/" + path,
                   KavellTest::EncodeVorbis(KavellTest::MakeTone(seconds, 441.0, 0.5f, 1, kRate), 1, kRate));
    }
    void PutConfig(const std::string& text)
    {
        temp.Write("input/Audio/Audio.xml", text);
        // Without this a later LoadConfig could get the document parsed from the previous text.
        cache.Unload(Audio::kConfigFile);
    }

    void Step(int updates = 1)
    {
        for (int i = 0; i < updates; ++i) {
            // The clock moves before the update, so each update sees 1/60 second gone by.
            clock->AdvanceSeconds(1.0 / 60);
            audio->Update();
        }
    }

    // The left side's loudness over the last tenth of a second rendered since the last call.
    double Loudness()
    {
        // Taking the mix empties it, so each call measures only what was rendered after the
        // previous one. The samples are interleaved left and right, hence two per frame.
        const std::vector<float> mix = audio->GetSystem()->TakeRendered();
        const size_t frames = mix.size() / 2;
        // Tests step 12 updates, 0.2 seconds, before measuring; using only the last 0.1 second
        // leaves out the moment in which a change takes hold. A shorter mix is used whole.
        const size_t count = std::min<size_t>(frames, kRate / 10);
        double sum = 0;
        for (size_t i = frames - count; i < frames; ++i) {
            sum += double(mix[i * 2]) * mix[i * 2];
        }
        // With nothing rendered the result is 0 instead of a division by zero.
        return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }

    // Needs at least one printed line, as back() on an empty buffer is undefined.
    String LastReply() const { return console.GetPrintBuffer().back(); }

    Platform::ScopedTestSystem clock;
    KavellTest::TempFolder temp;
    FileManager files;
    XmlCache cache;
    ResourceManager resources;
    Console console{nullptr};
    // Declared last so that it is destroyed first, while the resources and the console it was
    // given still exist.
    std::unique_ptr<Audio> audio;
};

TEST_F(AudioTest, ReadsClassesAndSoundsFromTheConfiguration)
{
    ASSERT_TRUE(audio->LoadConfig());
    EXPECT_TRUE(audio->HasClass(u"default"));
    EXPECT_TRUE(audio->HasClass(u"Music"));
    EXPECT_TRUE(audio->HasClass(u"Effects"));
    EXPECT_FLOAT_EQ(audio->GetSoundVolume(u"click"), 0.5f);
    EXPECT_FLOAT_EQ(audio->GetSoundVolume(u"tone"), 1.0f);
    EXPECT_FLOAT_EQ(audio->GetSoundVolume(u"nothing"), 0.0f);

    // Two entries of one source share a resource; the first one's streaming choice holds.
    const uint32_t tone = resources.FindByName(u"Audio\\tone.ogg_sound");
    ASSERT_NE(tone, 0u);
    auto* shared = static_cast<ResourceSound*>(resources.GetResource(tone, true));
    // One reference each from "tone" and "stray".
    EXPECT_EQ(shared->GetRefCount(), 2u);
    EXPECT_FALSE(shared->IsStreamed());
    EXPECT_FALSE(shared->IsLoaded()); // loaded at its first play
    auto* theme = static_cast<ResourceSound*>(resources.GetResource(resources.FindByName(u"Audio\\theme.ogg_sound"), true));
    EXPECT_TRUE(theme->IsStreamed());

    SoundHandle handle = audio->PlaySound(u"theme", false);
    ASSERT_TRUE(handle.IsValid());
    EXPECT_TRUE(theme->IsLoaded());
    // A play without a volume of its own starts at the defaultvolume of the entry.
    EXPECT_FLOAT_EQ(handle.GetVolume(), 0.8f);
    // A class no ClassDef names plays in no group.
    EXPECT_TRUE(audio->PlaySound(u"stray", false).IsValid());
}

// A chain whose second section is stereo would play at the first section's format.
TEST_F(AudioTest, AChainedFileThatChangesFormatIsRefusedWithALogLine)
{
    Logger logger;
    // Two complete streams are joined end to end, one channel in the first and two in the second.
    temp.Write("input/Audio/chain.ogg",
               KavellTest::EncodeVorbis(KavellTest::MakeTone(0.2, 441.0, 0.5f, 1, kRate), 1, kRate, 1) +
                   KavellTest::EncodeVorbis(KavellTest::MakeTone(0.2, 441.0, 0.5f, 2, kRate), 2, kRate, 2));
    EXPECT_FALSE(audio->PlaySoundFile(u"Audio\\chain.ogg").IsValid());
    EXPECT_NE(logger.GetLastLine().ToUtf8().find("The sound Audio\\chain.ogg is refused"), std::string::npos)
        << logger.GetLastLine().ToUtf8();
}

// Beyond the channel count a sound still plays: it takes the oldest channel, whose handle goes
// invalid as the manager drops it from its list.
TEST_F(AudioTest, ASoundBeyondTheChannelCountTakesTheOldestChannel)
{
    ASSERT_TRUE(audio->LoadConfig());
    std::vector<SoundHandle> handles;
    // Fills the 16 channels made in SetUp. No update runs in this test, so none of them can end by
    // itself and free a channel.
    for (int i = 0; i < 16; ++i) {
        handles.push_back(audio->PlaySound(u"tone", false));
        ASSERT_TRUE(handles.back().IsValid()) << i;
    }
    SoundHandle seventeenth = audio->PlaySound(u"tone", true);
    ASSERT_TRUE(seventeenth.IsValid());
    EXPECT_TRUE(seventeenth.IsPlaying());
    EXPECT_FALSE(handles[0].IsValid()) << "the oldest was taken";
    EXPECT_FALSE(handles[0].IsPlaying());
    EXPECT_TRUE(handles[1].IsPlaying());
    EXPECT_EQ(audio->GetLiveChannelCount(), 16u);
    // The next oldest goes now: handles[0] was already taken, so the eighteenth sound replaces
    // handles[1].
    SoundHandle eighteenth = audio->PlaySound(u"click", false);
    EXPECT_TRUE(eighteenth.IsPlaying());
    EXPECT_FALSE(handles[1].IsValid());
    EXPECT_EQ(audio->GetLiveChannelCount(), 16u);
}

TEST_F(AudioTest, ConsoleCommandsReplyWithTheirTexts)
{
    ASSERT_TRUE(audio->LoadConfig());
    console.Execute(u"audio.getclassvolume default");
    EXPECT_EQ(LastReply(), u"Class default at 1.000000");
    console.Execute(u"audio.setclassvolume Music 0.25");
    console.Execute(u"audio.getclassvolume Music");
    EXPECT_EQ(LastReply(), u"Class Music at 0.250000");
    console.Execute(u"audio.getclassvolume Nothing");
    EXPECT_EQ(LastReply(), u"Class name doesn't exist");
    console.Execute(u"audio.setclassvolume Nothing 1");
    EXPECT_EQ(LastReply(), u"Class name doesn't exist");
    console.Execute(u"audio.playsound nothing");
    EXPECT_EQ(LastReply(), u"Sound name doesn't exist");
    console.Execute(u"audio.playsound click");
    // The failed request for "nothing" before it took no channel.
    EXPECT_EQ(audio->GetLiveChannelCount(), 1u);
    EXPECT_TRUE(audio->IsSoundPlaying(u"click"));

    // The number is also read in hexadecimal form.
    console.Execute(u"audio.setenabled 0x1");
    EXPECT_TRUE(audio->IsEnabled());
    ASSERT_NE(audio->GetSystem(), nullptr);
    console.Execute(u"audio.setenabled 0");
    EXPECT_FALSE(audio->IsEnabled());
    // Switching the output drops the loaded classes, so even "Music" is unknown until the
    // configuration is loaded again.
    console.Execute(u"audio.getclassvolume Music");
    EXPECT_EQ(LastReply(), u"Class name doesn't exist");
}

// Entries are read in document order and the first bad one ends the reading. LoadConfig then
// returns false, but the system stays and the entries already read can be played.
TEST_F(AudioTest, BadConfigurationsEndTheReadingAndKeepWhatCameBefore)
{
    struct Case {
        const char* what;
        const char* xml;
        bool keepsTone;
        bool keepsMusic;
    };
    const Case cases[] = {
        {"a sound without a source",
         R"(<A><ClassDef name="Music"/><Sound name="tone" source="Audio\tone.ogg"/><Sound name="x"/></A>)", true, true},
        {"a sound without a name", R"(<A><Sound name="tone" source="Audio\tone.ogg"/><Sound source="a.ogg"/></A>)",
         true, false},
        {"a second sound of one name",
         R"(<A><Sound name="tone" source="Audio\tone.ogg"/><Sound name="tone" source="Audio\click.ogg"/></A>)", true,
         false},
        {"a class without a name", R"(<A><ClassDef name="Music"/><ClassDef/><Sound name="tone" source="Audio\tone.ogg"/></A>)",
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The new manager is constructed before the assignment destroys the previous one, so the
        // two exist side by side for a moment.
        audio = std::make_unique<Audio>(&resources, nullptr);
        ASSERT_TRUE(audio->CreateSystem(8));
        PutConfig(c.xml);
        EXPECT_FALSE(audio->LoadConfig());
        EXPECT_NE(audio->GetSystem(), nullptr);
        EXPECT_EQ(audio->HasSound(u"tone"), c.keepsTone);
        EXPECT_EQ(audio->PlaySound(u"tone", false).IsValid(), c.keepsTone);
        EXPECT_EQ(audio->HasClass(u"Music"), c.keepsMusic);
    }
    audio.reset();
    // Once the last manager is gone nothing else holds the sounds, so a remaining resource would
    // mean a leaked reference.
    EXPECT_EQ(resources.GetResourceCount(), 0u);
}

// Unlike a bad entry, a document that cannot be read at all also takes the system away. Playing
// and updating must then still work as calls that do nothing.
TEST_F(AudioTest, MissingOrBrokenConfigurationLeavesNoSound)
{
    for (const char* bytes : {"", "<Audio><Sound name=\"tone\" "}) {
        SCOPED_TRACE(bytes);
        audio = std::make_unique<Audio>(&resources, nullptr);
        ASSERT_TRUE(audio->CreateSystem(8));
        // One round writes a document that breaks off inside a tag, the other deletes the file;
        // both unload the cached copy so that LoadConfig meets the new state.
        if (*bytes) {
            PutConfig(bytes);
        } else {
            std::filesystem::remove(temp.Path() / "input/Audio/Audio.xml");
            cache.Unload(Audio::kConfigFile);
        }
        EXPECT_FALSE(audio->LoadConfig());
        EXPECT_EQ(audio->GetSystem(), nullptr);
        EXPECT_FALSE(audio->PlaySound(u"tone", false).IsValid());
        EXPECT_FALSE(audio->PlaySoundFile(u"Audio\\tone.ogg").IsValid());
        audio->Update();
    }
}

TEST_F(AudioTest, UnknownAndUnloadableSoundsGiveEmptyHandles)
{
    ASSERT_TRUE(audio->LoadConfig());
    // "ghost" comes twice because a second try after a failed load must fail the same way and not
    // find a half-loaded resource.
    for (const char16_t* name : {u"nothing", u"ghost", u"junk", u"ghost"}) {
        SoundHandle handle = audio->PlaySound(name, true);
        EXPECT_FALSE(handle.IsValid());
        EXPECT_EQ(handle.GetWeakHandle(), WeakHandle());
    }
    EXPECT_EQ(audio->GetLiveChannelCount(), 0u);
    EXPECT_FALSE(audio->IsSoundPlaying(u"ghost"));

    SoundHandle empty;
    // An empty handle reports -1, which cannot be mistaken for a silent channel at 0. The calls
    // below must pass without effect.
    EXPECT_FLOAT_EQ(empty.GetVolume(), -1.0f);
    EXPECT_FALSE(empty.IsPlaying());
    empty.Pause();
    empty.Resume();
    empty.SetVolume(0.5f);
    empty.SetPan(1.0f);
    empty.Stop();
}

TEST_F(AudioTest, AnEndedChannelIsReportedOnceWithAHandleValidOnlyDuringTheCall)
{
    ASSERT_TRUE(audio->LoadConfig());
    RecordingHandler handler;
    audio->SetCallbackHandler(&handler);
    SoundHandle handle = audio->PlaySound(u"click", false);
    ASSERT_TRUE(handle.IsValid());
    // 15 updates are 0.25 seconds, still within the 0.3 seconds of the sound.
    Step(15);
    EXPECT_TRUE(handler.ended.empty());
    EXPECT_TRUE(handle.IsPlaying());
    Step(10); // past the 0.3 s of the sound
    ASSERT_EQ(handler.ended.size(), 1u);
    EXPECT_TRUE(handler.validDuringCall[0]);
    // The two handles still compare equal after the channel is gone; only IsValid tells that it is
    // dead.
    EXPECT_EQ(handler.ended[0], handle.GetWeakHandle());
    EXPECT_FALSE(handler.ended[0].IsValid());
    EXPECT_FALSE(handle.IsPlaying());
    EXPECT_EQ(audio->GetLiveChannelCount(), 0u);
    Step(30);
    EXPECT_EQ(handler.ended.size(), 1u);

    // A stopped channel loses its handle at once and is not reported.
    SoundHandle stopped = audio->PlaySound(u"tone", false);
    // A copy refers to the same channel, so stopping through one handle must invalidate the other
    // as well.
    SoundHandle copy = stopped;
    stopped.Stop();
    EXPECT_FALSE(copy.IsPlaying());
    EXPECT_FALSE(copy.IsValid());
    Step(2);
    EXPECT_EQ(handler.ended.size(), 1u);
    EXPECT_EQ(audio->GetLiveChannelCount(), 0u);
    // The handler is local and is destroyed before the fixture's manager, which must not keep a
    // pointer to it.
    audio->SetCallbackHandler(nullptr);
}

TEST_F(AudioTest, TheSameLoopingSoundTwiceGivesTwoChannels)
{
    ASSERT_TRUE(audio->LoadConfig());
    SoundHandle first = audio->PlaySound(u"click", true);
    SoundHandle second = audio->PlaySound(u"click", true);
    ASSERT_TRUE(first.IsValid());
    ASSERT_TRUE(second.IsValid());
    EXPECT_NE(first, second);
    // With two channels of one sound the lookup gives the one started first, and moves on to the
    // second when that is stopped.
    EXPECT_EQ(audio->FindChannel(u"click"), first);
    Step(60); // looping: well past the sound's length
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_TRUE(second.IsPlaying());
    first.Stop();
    EXPECT_EQ(audio->FindChannel(u"click"), second);
    EXPECT_FALSE(audio->FindChannel(u"tone").IsValid());
    second.Stop();
    EXPECT_FALSE(audio->IsSoundPlaying(u"click"));
}

TEST_F(AudioTest, MuteClassVolumeAndPauseReachTheMix)
{
    ASSERT_TRUE(audio->LoadConfig());
    // Must come before the first Step, since Loudness has nothing to measure unless the system
    // keeps what it renders.
    audio->GetSystem()->SetKeepRendered(true);
    SoundHandle tone = audio->PlaySound(u"tone", true);
    Step(12);
    // The reference for the ratios below, taken with one channel at full volume.
    const double full = Loudness();
    EXPECT_GT(full, 0.1);

    audio->SetMuted(true);
    Step(12);
    EXPECT_LT(Loudness(), 1e-4);
    // A channel started while muted is audible.
    SoundHandle late = audio->PlaySound(u"tone", true);
    Step(12);
    EXPECT_GT(Loudness(), 0.1);
    // Stopped before measuring again, otherwise its share would spoil the comparison with the
    // single channel.
    late.Stop();
    audio->SetMuted(false);
    Step(12);
    EXPECT_NEAR(Loudness() / full, 1.0, 0.05);
    audio->SetMuted(true);
    Step(12);
    EXPECT_LT(Loudness(), 1e-4);
    audio->SetMuted(false);

    // "tone" plays in the default class.
    static_cast<ISoundClassVolumes&>(*audio).SetClassVolume(u"default", 0.5f);
    Step(12);
    EXPECT_NEAR(Loudness() / full, 0.5, 0.05);
    // The name is remembered although no ClassDef made it.
    audio->SetClassVolume(u"unknown", 0.0f); // entered with no group: no effect
    EXPECT_TRUE(audio->HasClass(u"unknown"));

    audio->SetPaused(true);
    Step(12);
    EXPECT_LT(Loudness(), 1e-4);
    // A pause of the whole manager silences the mix but does not end the channel or its handle.
    EXPECT_TRUE(tone.IsPlaying());
    audio->SetPaused(false);
    Step(12);
    // The default class is still at 0.5, so the limit is half of the 0.1 required at full volume.
    EXPECT_GT(Loudness(), 0.05);
}

TEST_F(AudioTest, DisablingAndEnablingForgetsTheNamedSounds)
{
    ASSERT_TRUE(audio->LoadConfig());
    SoundHandle old = audio->PlaySound(u"tone", true);
    // Changing the setting there and back replaces the system, so channels, names and resources of
    // the old one are gone although the flag ends where it began.
    audio->SetEnabled(true);
    audio->SetEnabled(false);
    ASSERT_NE(audio->GetSystem(), nullptr);
    EXPECT_FALSE(audio->HasSound(u"tone"));
    EXPECT_FALSE(audio->PlaySound(u"tone", false).IsValid());
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_EQ(resources.GetResourceCount(), 0u);
    ASSERT_TRUE(audio->LoadConfig());
    SoundHandle fresh = audio->PlaySound(u"tone", false);
    EXPECT_TRUE(fresh.IsValid());
    // The new system's first channel is numbered like the old one; the old handle stays dead.
    EXPECT_FALSE(old.IsValid());
    // Must not reach the new channel that carries the same number.
    old.Stop();
    EXPECT_TRUE(fresh.IsPlaying());
}

TEST_F(AudioTest, PlaysAFileByItsPath)
{
    ASSERT_TRUE(audio->LoadConfig());
    SoundHandle handle = audio->PlaySoundFile(u"Audio\\click.ogg");
    ASSERT_TRUE(handle.IsValid());
    // A file played by path starts at 1.0, not at the 0.5 that "click" has for the same source.
    EXPECT_FLOAT_EQ(handle.GetVolume(), 1.0f);
    // The path becomes a known name, yet it has no default volume, so asking for one gives 0.
    EXPECT_TRUE(audio->HasSound(u"Audio\\click.ogg"));
    EXPECT_FLOAT_EQ(audio->GetSoundVolume(u"Audio\\click.ogg"), 0.0f);
    EXPECT_TRUE(audio->PlaySoundFile(u"Audio\\click.ogg").IsValid());
    EXPECT_FALSE(audio->PlaySoundFile(u"Audio\\none.ogg").IsValid());
}

TEST_F(AudioTest, ASplashSoundFollowsTheFadeOutAndStopsAtItsEnd)
{
    SplashRecord record;
    record.fadeTime = 0.5f;
    record.waitTime = 0.1f;
    record.sound = u"Audio\\tone.ogg";
    // Handed to the handler, which sets it at the end of the splash.
    bool done = false;
    SplashHandler handler(record, nullptr, nullptr, done);
    SoundHandle sound = handler.GetSound();
    ASSERT_TRUE(sound.IsValid());
    EXPECT_FLOAT_EQ(sound.GetVolume(), 1.0f);
    int steps = 0;
    // The counter only keeps a handler that never changes state from hanging the test; it runs on
    // into the second loop, which stops at 200 in total.
    while (handler.GetState() != SplashHandler::kFadingOut && steps++ < 100) {
        handler.OnUpdate(WeakHandle());
    }
    // 15 updates of 1/60 second are 0.25 seconds, half of the fade time of 0.5, so the sound has
    // come down from 1.0 to about 0.5.
    for (int i = 0; i < 15; ++i) {
        handler.OnUpdate(WeakHandle());
    }
    EXPECT_NEAR(sound.GetVolume(), 0.5f, 0.02f);
    while (!done && steps++ < 200) {
        handler.OnUpdate(WeakHandle());
    }
    EXPECT_TRUE(done);
    EXPECT_FALSE(sound.IsValid());
}

// ---- Fades ----

TEST_F(AudioTest, FadeInRaisesTheVolumeStepByStepToTheDefault)
{
    ASSERT_TRUE(audio->LoadConfig());
    SoundFadeList& fades = *audio->GetFadeList();
    EXPECT_EQ(SoundFadeList::Get(), &fades);
    // The target 1.0 is scaled by the default volume 0.8 of the sound. Over 1.5 seconds, or 90
    // updates, that is 0.8 / 90 per update.
    fades.FadeIn(u"theme", 1.5f, 0.0f, 1.0f, true);
    SoundHandle theme = audio->FindChannel(u"theme");
    ASSERT_TRUE(theme.IsValid());
    EXPECT_FLOAT_EQ(theme.GetVolume(), 0.0f);
    Step();
    EXPECT_NEAR(theme.GetVolume(), 0.8f / 90, 1e-6);
    // This makes 89 updates, one short of the end; the next one reaches 0.8 and removes the fade.
    Step(88);
    EXPECT_LT(theme.GetVolume(), 0.8f);
    EXPECT_EQ(fades.GetFadeInCount(), 1u);
    Step();
    EXPECT_FLOAT_EQ(theme.GetVolume(), 0.8f);
    EXPECT_EQ(fades.GetFadeInCount(), 0u);

    // Already at its target: nothing to do.
    fades.FadeIn(u"theme", 1.5f, 0.0f, 1.0f, true);
    EXPECT_EQ(fades.GetFadeInCount(), 0u);

    // Defaults of a sound that does not play: started at its default volume, no fade.
    fades.FadeIn(u"click", -1, -1, -1, false);
    EXPECT_FLOAT_EQ(audio->FindChannel(u"click").GetVolume(), 0.5f);
    EXPECT_EQ(fades.GetFadeInCount(), 0u);
    fades.FadeIn(u"nothing", 1, 0, 1, false);
    EXPECT_EQ(fades.GetFadeInCount(), 0u);
}

TEST_F(AudioTest, FadeOutsKeepTheFirstAndTurnARunningFadeIn)
{
    ASSERT_TRUE(audio->LoadConfig());
    SoundFadeList& fades = *audio->GetFadeList();
    fades.FadeIn(u"tone", 1.0f, 0.0f, 1.0f, true);
    SoundHandle tone = audio->FindChannel(u"tone");
    // 30 updates are half of the one-second fade, so the volume stands at 0.5.
    Step(30);
    const float halfway = tone.GetVolume();
    EXPECT_NEAR(halfway, 0.5f, 1e-4);

    // The fade-in turns around where it is.
    fades.FadeOutSound(u"tone", 1.0f, -1, -1, true, false);
    EXPECT_EQ(fades.GetFadeInCount(), 0u);
    EXPECT_EQ(fades.GetFadeOutCount(), 1u);
    Step();
    // The speed comes from the full range over one second, 1/60 per update, and not from the
    // remaining half. From 0.5 it therefore takes 30 updates to reach silence.
    EXPECT_NEAR(tone.GetVolume(), halfway - 1.0f / 60, 1e-4);
    // A second fade-out is ignored while one runs. Had its 0.1 seconds replaced the first, the
    // tone would have ended well before the 28 updates below.
    fades.FadeOutSound(u"tone", 0.1f, -1, -1, true, false);
    EXPECT_EQ(fades.GetFadeOutCount(), 1u);
    Step(28);
    EXPECT_TRUE(tone.IsPlaying());
    // The 30th update since the turn, the one that reaches silence.
    Step();
    // Stopped at silence, its handle released.
    EXPECT_FALSE(tone.IsValid());
    EXPECT_EQ(fades.GetFadeOutCount(), 0u);
    EXPECT_FALSE(audio->IsSoundPlaying(u"tone"));

    // Nothing plays and nothing is to be started: nothing happens.
    fades.FadeOutSound(u"tone", 1.0f, -1, -1, true, false);
    EXPECT_EQ(fades.GetFadeOutCount(), 0u);
}

TEST_F(AudioTest, AFadeOutWithoutStopPausesAndAFadeInResumes)
{
    ASSERT_TRUE(audio->LoadConfig());
    SoundFadeList& fades = *audio->GetFadeList();
    SoundHandle tone = audio->PlaySound(u"tone", true);
    // A time of 0 still waits for the next update, which then sets the end volume at once.
    fades.FadeOutSound(u"tone", 0.0f, -1, -1, false, false);
    Step();
    EXPECT_FLOAT_EQ(tone.GetVolume(), 0.0f);
    EXPECT_TRUE(tone.IsValid());
    bool paused = false;
    // The handle has no query for pausing, so the test unpacks the channel from its weak handle
    // and asks the system.
    audio->GetSystem()->GetPaused(Platform::Audio::Channel::FromOpaque(tone.GetWeakHandle().Get()), paused);
    EXPECT_TRUE(paused);

    // A paused channel counts as playing: the fade-in finds it and resumes it.
    EXPECT_TRUE(audio->IsSoundPlaying(u"tone"));
    // The channel is resumed within the call, before an update; only the volume waits for the Step
    // below.
    fades.FadeInSound(u"tone", 0.0f, 0.0f, 1.0f, false, true, true);
    audio->GetSystem()->GetPaused(Platform::Audio::Channel::FromOpaque(tone.GetWeakHandle().Get()), paused);
    EXPECT_FALSE(paused);
    Step();
    EXPECT_FLOAT_EQ(tone.GetVolume(), 1.0f);
    EXPECT_EQ(fades.GetFadeInCount(), 0u);

    // Fades that would not move the volume add nothing.
    fades.FadeOutSound(u"tone", 1.0f, 0.0f, 0.5f, true, false);
    fades.FadeOutSound(u"tone", -2.0f, 1.0f, 0.0f, true, false);
    EXPECT_EQ(fades.GetFadeOutCount(), 0u);
}

} // namespace
