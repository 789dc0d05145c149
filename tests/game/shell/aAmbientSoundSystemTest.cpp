/*
 * Runs ambient sound systems, each built from a small ini text, against the real audio manager
 * with silent output and a test clock. Make writes the ini file and builds the system from it, and
 * Step moves the clock, the system and the audio manager forward together. The tests follow the
 * playing, wait and elapsed values of each sound and the volume and validity of its channel. Since
 * one step is 1/60 s, times in the ini texts turn into step counts, such as 30 steps for a delay
 * of 0.5; limits one step apart leave room for rounding.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Random.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/render/Audio.h"
#include "engine/render/ResourceManager.h"
#include "game/shell/aAmbientSoundSystem.h"
#include "platform/system/TestSystem.h"
#include "tests/support/TempFolder.h"
#include "tests/support/VorbisEncoder.h"

using namespace KavellEngine;
using Petalwick::aAmbientSoundSystem;
using Petalwick::AmbientSound;

namespace {

constexpr int kRate = 44100;
constexpr float kStep = 1.0f / 60;

// The names chirp and owl share one file, so a test can tell them apart only by name. The default
// volume of wind does not show in the channel volumes the tests read: an ini volume of 0.8 is
// expected back as 0.8.
const char* const kConfig = R"(<Audio>
  <ClassDef name="Ambient"/>
  <Sound name="wind" source="Audio\wind.ogg" class="Ambient" defaultvolume="0.5"/>
  <Sound name="chirp" source="Audio\chirp.ogg" class="Ambient"/>
  <Sound name="owl" source="Audio\chirp.ogg" class="Ambient"/>
</Audio>)";

// Ambient systems playing through the audio manager on the loopback output, stepped like the
// game steps them: the system, then the audio manager, once per 1/60 s of the test clock.
class aAmbientSoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Repeats the same random draws from this thread's generator in each run.
        GetThreadRandom().Seed(77);
        std::filesystem::create_directories(temp.Path() / "input");
        ASSERT_TRUE(files.AddSource(
            std::make_unique<FSLooseFiles>(Utf8ToWide(temp.Slash() + "input\\"), String(u"System"))));
        PutTone("Audio/wind.ogg", 2.0);
        PutTone("Audio/chirp.ogg", 0.2);
        // The tones and this configuration have to be in place before LoadConfig runs below.
        temp.Write("input/Audio/Audio.xml", kConfig);
        audio = std::make_unique<Audio>(&resources, nullptr);
        audio->SetOutputWhenEnabled(Platform::Audio::Output::NoSound);
        audio->SetEnabled(false);
        ASSERT_TRUE(audio->CreateSystem(16));
        ASSERT_TRUE(audio->LoadConfig());
    }

    void PutTone(const std::string& path, double seconds) const
    {
        // Generator and encoder get the same channel count and rate, which keeps the length in
        // seconds true. The tests rely on 2 s for wind and 0.2 s for chirp.
        temp.Write("input/" + path,
                   KavellTest::EncodeVorbis(KavellTest::MakeTone(seconds, 441.0, 0.5f, 1, kRate), 1, kRate));
    }
    std::unique_ptr<aAmbientSoundSystem> Make(const std::string& text)
    {
        // Each call overwrites the same file, and the system is built from it straight away.
        temp.Write("input/Ambient/test.ini", text);
        return std::make_unique<aAmbientSoundSystem>("Ambient\\test.ini");
    }
    void Step(aAmbientSoundSystem& system, int steps = 1)
    {
        for (int i = 0; i < steps; ++i) {
            // The system is told the step length while the audio manager goes by the clock, so
            // both must advance by the same amount or fades and sound ends would drift apart.
            clock->AdvanceSeconds(1.0 / 60);
            system.Update(kStep);
            audio->Update();
        }
    }
    // The volume of the sound's channel; -1 when it has none.
    static float Volume(const aAmbientSoundSystem& system, size_t sound = 0)
    {
        SoundHandle channel = system.GetSounds()[sound].channel;
        return channel.GetVolume();
    }

    // Members are destroyed in reverse order, so the audio manager goes before the resource
    // manager it points to, and the files and folder go after both. Systems local to a test are
    // gone before any of them.
    Platform::ScopedTestSystem clock;
    KavellTest::TempFolder temp;
    FileManager files;
    XmlCache cache;
    ResourceManager resources;
    std::unique_ptr<Audio> audio;
};

TEST_F(aAmbientSoundSystemTest, ReadsOneSoundPerSectionWithItsKeysAndDefaults)
{
    auto system = Make("[wind]\nloop=2\nplaytime=5\nfade=0.25\nvolume=0.2/0.4, 0.8\npan=-1\npause=3\ndelay=1/2\n"
                       "[chirp]\nloop=0\nplaytime=5\nfade=2\n"
                       "[owl]\nvolume=\n"
                       "[wind]\nloop=1\n");
    // A repeated section name makes a further sound and is not merged into the first, so there are
    // four.
    ASSERT_EQ(system->GetSounds().size(), 4u);
    const AmbientSound& wind = system->GetSounds()[0];
    EXPECT_EQ(wind.name, String(u"wind"));
    EXPECT_TRUE(wind.loop);
    // A single value becomes a range with equal ends, here 5 to 5.
    EXPECT_EQ(wind.playtime.GetRanges(), (std::vector<std::pair<float, float>>{{5.0f, 5.0f}}));
    EXPECT_FLOAT_EQ(wind.fade, 0.25f);
    // A slash joins the two ends of a range and a comma separates alternatives, so "0.2/0.4, 0.8"
    // gives 0.2 to 0.4 and 0.8 to 0.8.
    EXPECT_EQ(wind.volume.GetRanges(), (std::vector<std::pair<float, float>>{{0.2f, 0.4f}, {0.8f, 0.8f}}));
    EXPECT_EQ(wind.pan.GetRanges(), (std::vector<std::pair<float, float>>{{-1.0f, -1.0f}}));
    EXPECT_EQ(wind.pause.GetRanges(), (std::vector<std::pair<float, float>>{{3.0f, 3.0f}}));
    EXPECT_EQ(wind.delay.GetRanges(), (std::vector<std::pair<float, float>>{{1.0f, 2.0f}}));
    EXPECT_FALSE(system->IsActive());
    EXPECT_FALSE(wind.playing);

    // A one-shot ignores playtime and fade; absent and empty keys give the defaults.
    const AmbientSound& chirp = system->GetSounds()[1];
    EXPECT_FALSE(chirp.loop);
    EXPECT_TRUE(chirp.playtime.GetRanges().empty());
    EXPECT_FLOAT_EQ(chirp.fade, 0.1f);
    const AmbientSound& owl = system->GetSounds()[2];
    EXPECT_FALSE(owl.loop);
    EXPECT_TRUE(owl.volume.GetRanges().empty());
    // With no range to choose from, Pick returns the default of the key: 1 for volume and 0 for
    // pan, pause and delay.
    EXPECT_FLOAT_EQ(owl.volume.Pick(), 1.0f);
    EXPECT_FLOAT_EQ(owl.pan.Pick(), 0.0f);
    EXPECT_FLOAT_EQ(owl.pause.Pick(), 0.0f);
    EXPECT_FLOAT_EQ(owl.delay.Pick(), 0.0f);

    // The ranged keys of a repeated section name come from its first section; loop and fade
    // from the section itself.
    const AmbientSound& second = system->GetSounds()[3];
    EXPECT_TRUE(second.loop);
    // The fade tells the two wind sections apart: the first sets 0.25, and this one has the
    // default 0.1.
    EXPECT_FLOAT_EQ(second.fade, 0.1f);
    // No volume range is expected here and the play time picks -1, although the first wind section
    // sets both keys.
    EXPECT_TRUE(second.volume.GetRanges().empty());
    EXPECT_FLOAT_EQ(second.playtime.Pick(), -1.0f);
}

TEST_F(aAmbientSoundSystemTest, ALoopFadesInHoldsFadesOutAndStopsOnTime)
{
    // The play time covers only the full level, with a fade on either side: 0.1 s up, 5 s held and
    // 0.1 s down, 5.2 s in all.
    auto system = Make("[wind]\nloop=1\nplaytime=5\nfade=0.1\nvolume=0.8\npause=1\n");
    system->Start();
    Step(*system);
    const AmbientSound& wind = system->GetSounds()[0];
    ASSERT_TRUE(wind.playing);
    ASSERT_TRUE(wind.channel.IsValid());
    EXPECT_FLOAT_EQ(Volume(*system), 0.0f); // silent at its start
    // A copy of the handle is kept because the next play gets a new channel, and the old one has
    // to be checked after its end.
    SoundHandle first = wind.channel;

    // Three steps are 0.05 s, half of the fade, so the level is half of 0.8.
    Step(*system, 3);
    EXPECT_NEAR(Volume(*system), 0.8f * 0.5f, 1e-4f);
    Step(*system, 3); // 0.1 s
    EXPECT_NEAR(Volume(*system), 0.8f, 1e-4f);
    Step(*system, 300); // 5.1 s
    EXPECT_NEAR(Volume(*system), 0.8f, 1e-3f);
    Step(*system, 3); // half way down
    EXPECT_NEAR(Volume(*system), 0.4f, 1e-3f);
    // About 5.183 s have passed, leaving a sixth of the fade: 0.8 / 6 is about 0.133, still
    // audible and under the limit.
    Step(*system, 2);
    EXPECT_TRUE(first.IsValid());
    EXPECT_LT(Volume(*system), 0.15f);
    Step(*system, 2); // past 5.2 s: stopped, waiting for its pause
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(wind.playing);
    EXPECT_EQ(audio->GetLiveChannelCount(), 0u);

    // The pause counts from the end of the play.
    int waited = 0;
    // The pause of 1 s should take about 60 steps; the limit of 100 ends the loop if the sound
    // never comes back.
    while (!wind.playing && waited < 100) {
        Step(*system);
        ++waited;
    }
    EXPECT_GE(waited, 59);
    EXPECT_LE(waited, 61);
    EXPECT_TRUE(wind.playing);
    EXPECT_TRUE(wind.channel.IsValid());
    EXPECT_NE(wind.channel, first);
}

TEST_F(aAmbientSoundSystemTest, ALoopWithoutPlayTimeHoldsItsLevelUntilTheSystemStops)
{
    auto system = Make("[wind]\nloop=1\nfade=0.5\nvolume=0.6\n");
    system->Start();
    // The first step starts the sound at level 0, so 16 steps are 15 steps of fade: 0.25 s of 0.5
    // s, or half the level.
    Step(*system, 16);
    EXPECT_NEAR(Volume(*system), 0.6f * 0.5f, 1e-3f);
    Step(*system, 600); // well beyond the two seconds of the tone, which loops
    EXPECT_NEAR(Volume(*system), 0.6f, 1e-5f);
    EXPECT_TRUE(audio->FindChannel(u"wind").IsValid());

    SoundHandle channel = system->GetSounds()[0].channel;
    // Stop ends the channel at once, without a fade: the handle is invalid before another step is
    // made.
    system->Stop();
    EXPECT_FALSE(system->IsActive());
    EXPECT_FALSE(channel.IsValid());
    EXPECT_FALSE(system->GetSounds()[0].playing);
    Step(*system, 120); // an inactive system does nothing
    EXPECT_EQ(audio->GetLiveChannelCount(), 0u);
    // Stopping a system that is already stopped is allowed and changes nothing.
    system->Stop();
    EXPECT_FALSE(system->IsActive());
}

TEST_F(aAmbientSoundSystemTest, AOneShotWaitsItsDelayPlaysToItsEndAndWaitsItsPause)
{
    auto system = Make("[chirp]\ndelay=0.5\npause=1\nvolume=0.3\npan=0.5\n");
    system->Start();
    const AmbientSound& chirp = system->GetSounds()[0];
    // The delay of 0.5 s is 30 steps, so after 29 the sound must still be waiting.
    Step(*system, 29);
    EXPECT_FALSE(chirp.playing);
    EXPECT_EQ(audio->GetLiveChannelCount(), 0u);

    int started = -1;
    int ended = -1;
    int restarted = -1;
    // The step number equals the steps made since Start, as 29 came before. The loop ends at the
    // second start or after 199 steps, and a start that never came stays -1 and fails the checks
    // below.
    for (int step = 30; step < 200 && restarted < 0; ++step) {
        const bool wasPlaying = chirp.playing;
        Step(*system);
        if (!wasPlaying && chirp.playing) {
            if (started < 0) {
                started = step;
                // A one-shot has its full volume from the first step, with no fade in.
                EXPECT_NEAR(Volume(*system), 0.3f, 1e-6f);
            } else {
                restarted = step;
            }
        } else if (wasPlaying && !chirp.playing) {
            ended = step;
        }
    }
    EXPECT_GE(started, 30);
    EXPECT_LE(started, 31);
    // The tone lasts 0.2 s; the next play follows a second after its end.
    EXPECT_GE(ended - started, 12);
    EXPECT_LE(ended - started, 16);
    EXPECT_GE(restarted - ended, 60);
    EXPECT_LE(restarted - ended, 61);
}

TEST_F(aAmbientSoundSystemTest, StartOnAnActiveSystemChangesNothingAndStartAfterStopRearms)
{
    auto system = Make("[wind]\nloop=1\ndelay=1\n");
    system->Start();
    Step(*system, 61);
    const AmbientSound& wind = system->GetSounds()[0];
    ASSERT_TRUE(wind.playing);
    const SoundHandle channel = wind.channel;
    // A second Start must neither restart the sound nor draw a new delay for it; the same channel
    // plays on.
    system->Start();
    EXPECT_TRUE(wind.playing);
    EXPECT_EQ(wind.channel, channel);
    EXPECT_TRUE(channel.IsValid());

    system->Stop();
    system->Start();
    EXPECT_FALSE(wind.playing);
    // Start after Stop puts the sound back before its delay: the wait is the full 1 s again and no
    // time has elapsed.
    EXPECT_FLOAT_EQ(wind.wait, 1.0f);
    EXPECT_FLOAT_EQ(wind.elapsed, 0.0f);
    Step(*system, 59);
    EXPECT_FALSE(wind.playing);
    Step(*system, 2);
    EXPECT_TRUE(wind.playing);
}

TEST_F(aAmbientSoundSystemTest, ASoundThatCannotPlayCountsAsEndedAndWaitsAgain)
{
    // The first name is not in the audio configuration, so no channel can be opened for it.
    auto system = Make("[nosuchsound]\npause=0.5\n[chirp]\n");
    system->Start();
    Step(*system);
    const AmbientSound& missing = system->GetSounds()[0];
    // The failed start still counts as playing, but with an invalid handle. The next step sees no
    // live channel, treats the play as ended and sets the pause as the new wait, so the sound is
    // not retried at every step.
    EXPECT_TRUE(missing.playing);
    EXPECT_FALSE(missing.channel.IsValid());
    Step(*system);
    EXPECT_FALSE(missing.playing);
    EXPECT_FLOAT_EQ(missing.wait, 0.5f);
    // The other sound is not held up.
    EXPECT_TRUE(system->GetSounds()[1].playing);
    EXPECT_TRUE(audio->FindChannel(u"chirp").IsValid());
}

TEST_F(aAmbientSoundSystemTest, ANameListChoosesOneNameForTheLifeOfTheSystem)
{
    std::set<std::string> chosen;
    // If both names are equally likely, 16 systems would all choose the same one with a chance of
    // only 2 in 65536, so both are expected in the set.
    for (int i = 0; i < 16; ++i) {
        // Names between bars are alternatives, of which the system takes one when it is built,
        // before Start.
        auto system = Make("[|chirp|owl]\nloop=1\n");
        const String name = system->GetSounds()[0].name;
        chosen.insert(name.ToUtf8());
        system->Start();
        Step(*system, 2);
        EXPECT_TRUE(audio->FindChannel(name).IsValid());
        system->Stop();
        system->Start();
        Step(*system, 2);
        // A restart keeps the chosen name; only a new system chooses again.
        EXPECT_EQ(system->GetSounds()[0].name, name);
        EXPECT_TRUE(audio->FindChannel(name).IsValid());
    }
    EXPECT_EQ(chosen, (std::set<std::string>{"chirp", "owl"}));
}

TEST_F(aAmbientSoundSystemTest, AMissingFileGivesASilentSystemAndTheDestructorStopsTheSounds)
{
    aAmbientSoundSystem empty("Ambient\\missing.ini");
    EXPECT_TRUE(empty.GetSounds().empty());
    // A system without sounds can still be started and stepped; it just opens no channels.
    empty.Start();
    Step(empty, 10);
    EXPECT_EQ(audio->GetLiveChannelCount(), 0u);

    auto system = Make("[wind]\nloop=1\n[chirp]\nloop=1\n");
    system->Start();
    Step(*system, 2);
    EXPECT_EQ(audio->GetLiveChannelCount(), 2u);
    // The handles are copied out because the list of sounds is destroyed with the system, and they
    // must show afterwards that its channels have ended.
    const SoundHandle wind = system->GetSounds()[0].channel;
    const SoundHandle chirp = system->GetSounds()[1].channel;
    system.reset();
    EXPECT_FALSE(wind.IsValid());
    EXPECT_FALSE(chirp.IsValid());
    audio->Update();
    EXPECT_EQ(audio->GetLiveChannelCount(), 0u);
}

} // namespace
