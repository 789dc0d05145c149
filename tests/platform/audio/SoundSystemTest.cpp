/*
 * Plays encoded tones through a sound system that renders into memory and judges the result by
 * loudness, channel handles and end reports. A tone is encoded and turned into a sound, playing it
 * fills in a channel handle, and stepping the test clock with an update after each step produces
 * the mix that is then measured. No real time passes, so lengths and positions can be compared
 * with the seconds stepped. End callbacks arrive only from an update, so a test that counts them
 * has to run one first.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/SoundSystem.h"
#include "platform/system/TestSystem.h"
#include "tests/support/VorbisEncoder.h"

using namespace Platform::Audio;

namespace {

// Used for the tones and also to turn seconds of the mix into frames, so the mix is taken to have
// this rate.
constexpr int kRate = 44100;

// A loopback system whose mix the test renders by stepping the clock.
class SoundSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The eight channels are a number the stealing test depends on: it fills exactly that
        // many.
        system = SoundSystem::Create(Output::NoSound, 8);
        ASSERT_TRUE(system);
        // Set before anything plays, so that the rendered mix is there to be taken.
        system->SetKeepRendered(true);
    }

    // The encoded bytes are gone when this returns, so a stream too must play from data that the
    // sound keeps. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value; callers may get null.
    std::shared_ptr<Sound> MakeSound(double seconds, bool stream, int channels = 1, float amplitude = 0.5f)
    {
        const std::string file = KavellTest::EncodeVorbis(
            KavellTest::MakeTone(seconds, 441.0, amplitude, channels, kRate), channels, kRate);
        std::shared_ptr<Sound> sound;
        EXPECT_EQ(system->CreateSound(file.data(), file.size(), stream, sound), Result::Ok);
        return sound;
    }

    // Advances the clock in steps of 1/60 s, updating after each, and returns the mix rendered.
    std::vector<float> Run(double seconds)
    {
        // Rounded, since a product such as 0.05 * 60 may fall just below its whole number and a
        // plain cast would then lose a step.
        const int steps = static_cast<int>(std::lround(seconds * 60));
        for (int i = 0; i < steps; ++i) {
            clock->AdvanceSeconds(1.0 / 60);
            system->Update();
        }
        return system->TakeRendered();
    }

    // Root mean square of one stereo side (0 left, 1 right) over the last `seconds` of the mix.
    static double Rms(const std::vector<float>& mix, int side, double seconds)
    {
        // The mix holds two floats per frame, left then right. A mix shorter than the time asked
        // for is measured whole.
        const size_t frames = mix.size() / 2;
        const size_t count = std::min(frames, static_cast<size_t>(seconds * kRate));
        double sum = 0;
        for (size_t i = frames - count; i < frames; ++i) {
            sum += double(mix[i * 2 + static_cast<size_t>(side)]) * mix[i * 2 + static_cast<size_t>(side)];
        }
        // An empty mix gives 0, the same as silence, instead of dividing by zero.
        return count ? std::sqrt(sum / static_cast<double>(count)) : 0.0;
    }

    // Declared before the system so that the test clock is in place first and goes away only after
    // the system has been destroyed.
    Platform::ScopedTestSystem clock;
    std::unique_ptr<SoundSystem> system;
};

TEST_F(SoundSystemTest, SampleEndsAfterItsLengthAndReportsOnlyInsideUpdate)
{
    std::shared_ptr<Sound> sound = MakeSound(0.5, false);
    ASSERT_TRUE(sound);
    EXPECT_FALSE(sound->IsStream());
    EXPECT_NEAR(static_cast<double>(sound->GetLengthFrames()), 0.5 * kRate, 2);

    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, false, channel), Result::Ok);
    std::vector<Channel> ended;
    system->SetEndCallback(channel, [&](Channel c) { ended.push_back(c); });

    std::vector<float> mix = Run(0.4);
    EXPECT_GT(Rms(mix, 0, 0.1), 0.1);
    bool playing = false;
    EXPECT_EQ(system->IsPlaying(channel, playing), Result::Ok);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(ended.empty());

    // The render reaches the end between two updates; the report waits for the update.
    clock->AdvanceSeconds(0.2);
    // 0.4 s played and 0.2 s more pass the 0.5 s length, yet nothing is reported until the update.
    EXPECT_TRUE(ended.empty());
    system->Update();
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], channel);
    // A finished sound answers with an invalid handle, not with Ok and false, but the flag is
    // still written. Callers can rely on either.
    EXPECT_EQ(system->IsPlaying(channel, playing), Result::InvalidHandle);
    EXPECT_FALSE(playing);
    EXPECT_EQ(system->SetVolume(channel, 0.5f), Result::InvalidHandle);

    mix = Run(0.2);
    EXPECT_LT(Rms(mix, 0, 0.2), 1e-4);
    // Further updates do not report the same end again.
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(system->GetPlayingChannelCount(), 0);
}

TEST_F(SoundSystemTest, StopInvalidatesAtOnceAndReportsAtTheNextUpdate)
{
    std::shared_ptr<Sound> sound = MakeSound(1.0, false);
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, false, channel), Result::Ok);
    int ends = 0;
    system->SetEndCallback(channel, [&](Channel) { ++ends; });
    Run(0.1);
    EXPECT_EQ(system->Stop(channel), Result::Ok);
    bool playing = true;
    // The handle is dead as soon as Stop returns, while the callback is still owed. Code that
    // stops a sound must expect its end report later.
    EXPECT_EQ(system->IsPlaying(channel, playing), Result::InvalidHandle);
    EXPECT_EQ(ends, 0);
    system->Update();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(system->Stop(channel), Result::InvalidHandle);

    // The slot is taken again under a new generation: the old handle reaches nothing.
    Channel next;
    ASSERT_EQ(system->PlaySound(sound, false, next), Result::Ok);
    EXPECT_EQ(next.slot, channel.slot);
    EXPECT_NE(next.generation, channel.generation);
    EXPECT_EQ(system->SetVolume(channel, 0.0f), Result::InvalidHandle);
    float volume = 0;
    EXPECT_EQ(system->GetVolume(next, volume), Result::Ok);
    // The new sound starts at full volume, untouched by the call just refused for the old handle
    // on the same slot.
    EXPECT_EQ(volume, 1.0f);
    EXPECT_EQ(Channel::FromOpaque(next.ToOpaque()), next);
    // Both handles share a slot, so the packed form must carry the generation as well.
    EXPECT_NE(next.ToOpaque(), channel.ToOpaque());
}

TEST_F(SoundSystemTest, VolumeMuteGroupAndPauseShapeTheMix)
{
    // Long enough for the whole test: the runs that are not paused add up to 1.4 s, so the tone
    // never ends under a measurement.
    std::shared_ptr<Sound> sound = MakeSound(3.0, false);
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, false, channel), Result::Ok);
    // The reference for the ratios below. Only the last 0.1 s of each run is measured, which
    // leaves out whatever was rendered around the change.
    const double full = Rms(Run(0.2), 0, 0.1);
    EXPECT_GT(full, 0.1);

    system->SetVolume(channel, 0.5f);
    EXPECT_NEAR(Rms(Run(0.2), 0, 0.1) / full, 0.5, 0.02);

    ChannelGroup* group = system->CreateChannelGroup("Music");
    system->SetChannelGroup(channel, group);
    group->SetVolume(0.5f);
    // Channel and group volumes multiply: 0.5 * 0.5 = 0.25 of the reference. Setting the group
    // back to 1 leaves the channel's own 0.5.
    EXPECT_NEAR(Rms(Run(0.2), 0, 0.1) / full, 0.25, 0.02);
    group->SetVolume(1.0f);
    EXPECT_NEAR(Rms(Run(0.2), 0, 0.1) / full, 0.5, 0.02);

    system->SetMute(channel, true);
    EXPECT_LT(Rms(Run(0.2), 0, 0.1), 1e-4);
    system->SetMute(channel, false);
    EXPECT_NEAR(Rms(Run(0.2), 0, 0.1) / full, 0.5, 0.02);

    // A paused channel is silent, keeps its place and still counts as playing.
    uint32_t before = 0;
    system->SetPaused(channel, true);
    // A few steps let the pause take hold before the position is noted.
    Run(0.05);
    system->GetPosition(channel, before);
    EXPECT_LT(Rms(Run(0.5), 0, 0.4), 1e-4);
    uint32_t after = 0;
    system->GetPosition(channel, after);
    EXPECT_EQ(before, after);
    bool playing = false;
    EXPECT_EQ(system->IsPlaying(channel, playing), Result::Ok);
    EXPECT_TRUE(playing);
    system->SetPaused(channel, false);
    EXPECT_GT(Rms(Run(0.2), 0, 0.1), 0.05);
}

TEST_F(SoundSystemTest, PanMovesAMonoSoundToOneSide)
{
    std::shared_ptr<Sound> sound = MakeSound(1.0, false);
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, false, channel), Result::Ok);
    std::vector<float> mix = Run(0.2);
    // With no pan set both sides are equally loud; -1 is fully left.
    EXPECT_NEAR(Rms(mix, 0, 0.1), Rms(mix, 1, 0.1), 1e-3);
    system->SetPan(channel, -1.0f);
    mix = Run(0.2);
    EXPECT_GT(Rms(mix, 0, 0.1), 0.1);
    EXPECT_LT(Rms(mix, 1, 0.1), 0.1 * Rms(mix, 0, 0.1));
}

TEST_F(SoundSystemTest, LoopingSampleKeepsPlayingPastItsLength)
{
    std::shared_ptr<Sound> sound = MakeSound(0.25, false);
    Channel channel;
    // Started paused so that looping and the callback are in place before the first frame is
    // played.
    ASSERT_EQ(system->PlaySound(sound, true, channel), Result::Ok);
    system->SetLooping(channel, true);
    int ends = 0;
    system->SetEndCallback(channel, [&](Channel) { ++ends; });
    EXPECT_LT(Rms(Run(0.2), 0, 0.2), 1e-4); // started paused
    system->SetPaused(channel, false);
    // One second is four times the length, so a tone in the last 0.1 s means the sample has
    // started over, and no pass through it counts as an end.
    std::vector<float> mix = Run(1.0);
    EXPECT_GT(Rms(mix, 0, 0.1), 0.1);
    EXPECT_EQ(ends, 0);
    // Without looping the current pass plays out and then ends. It lasts at most 0.25 s, so 0.5 s
    // is enough.
    system->SetLooping(channel, false);
    Run(0.5);
    EXPECT_EQ(ends, 1);
}

TEST_F(SoundSystemTest, StreamRefillsAcrossItsBuffersAndEnds)
{
    std::shared_ptr<Sound> sound = MakeSound(1.5, true, 2);
    ASSERT_TRUE(sound);
    EXPECT_TRUE(sound->IsStream());
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, false, channel), Result::Ok);
    int ends = 0;
    system->SetEndCallback(channel, [&](Channel) { ++ends; });
    // Long steps of the clock still find the stream fed.
    for (int i = 0; i < 7; ++i) {
        // Seven steps of 0.2 s make 1.4 s, just inside the 1.5 s length, so each step must be
        // heard and none may report the end. The run of 0.3 s afterwards passes it.
        clock->AdvanceSeconds(0.2);
        system->Update();
        EXPECT_GT(Rms(system->TakeRendered(), 1, 0.1), 0.1) << "at step " << i;
    }
    EXPECT_EQ(ends, 0);
    Run(0.3);
    EXPECT_EQ(ends, 1);

    Channel looped;
    // The same stream sound is played a second time after its end, and 4 s take it through its 1.5
    // s more than twice.
    ASSERT_EQ(system->PlaySound(sound, false, looped), Result::Ok);
    system->SetLooping(looped, true);
    std::vector<float> mix = Run(4.0);
    EXPECT_GT(Rms(mix, 0, 0.2), 0.1);
    bool playing = false;
    EXPECT_EQ(system->IsPlaying(looped, playing), Result::Ok);

    // Seeking a stream starts it again from there.
    system->SetPosition(looped, 1000);
    uint32_t position = 0;
    system->GetPosition(looped, position);
    // The clock has not moved since the seek, so the position must already be the new one, give or
    // take a few frames.
    EXPECT_NEAR(position, 1000, 20);
}

TEST_F(SoundSystemTest, AShortLoopingStreamPlaysWithoutGaps)
{
    // Started paused and set to loop before it is heard, as the audio manager does.
    std::shared_ptr<Sound> sound = MakeSound(0.1, true);
    Channel channel;
    ASSERT_EQ(system->PlaySound(sound, true, channel), Result::Ok);
    system->SetLooping(channel, true);
    system->SetPaused(channel, false);
    const std::vector<float> mix = Run(1.0);
    // The size counts floats of both sides, so this asks for at least half a second of mix, about
    // five passes of the 0.1 s stream.
    ASSERT_GE(mix.size(), size_t(kRate));
    // No 10 ms window after the first is silent.
    const size_t window = kRate / 100;
    // Windows are 441 frames long, over four periods of the 441 Hz tone, so the loudness of a
    // window does not hang on where it starts.
    for (size_t start = window; start + window <= mix.size() / 2; start += window) {
        double sum = 0;
        for (size_t i = start; i < start + window; ++i) {
            sum += double(mix[i * 2]) * mix[i * 2];
        }
        ASSERT_GT(std::sqrt(sum / window), 0.05) << "silent at frame " << start;
    }
}

TEST_F(SoundSystemTest, RefusesBadData)
{
    std::shared_ptr<Sound> sound;
    const char junk[] = "RIFF not a vorbis file at all";
    EXPECT_EQ(system->CreateSound(junk, sizeof junk, false, sound), Result::BadData);
    EXPECT_FALSE(sound);
    // No data at all gets the same answer as data of the wrong kind.
    EXPECT_EQ(system->CreateSound(nullptr, 0, true, sound), Result::BadData);
    Channel channel;
    EXPECT_EQ(system->PlaySound(nullptr, false, channel), Result::BadData);
    // A refused play leaves the handle empty, so it cannot be taken for a channel.
    EXPECT_TRUE(channel.IsNone());

}

// Every channel busy: the one started longest ago is taken for the new sound, without an end
// report, and its handle says it was stolen.
TEST_F(SoundSystemTest, ANewSoundTakesTheOldestChannelWhenAllAreBusy)
{
    const std::shared_ptr<Sound> sound = MakeSound(1.0, false);
    std::vector<Channel> channels(8);
    int ends = 0;
    for (Channel& channel : channels) {
        ASSERT_EQ(system->PlaySound(sound, false, channel), Result::Ok);
        system->SetEndCallback(channel, [&ends](Channel) { ++ends; });
    }
    // From here the order of age is 0, 1, 3 to 7 and then slot 2, which the next sound takes over.
    system->Stop(channels[2]); // a slot freed by a stop is free, not stolen
    Channel again;
    ASSERT_EQ(system->PlaySound(sound, false, again), Result::Ok);
    EXPECT_EQ(again.slot, channels[2].slot);
    bool playing = false;
    EXPECT_EQ(system->IsPlaying(channels[2], playing), Result::InvalidHandle);

    Channel ninth;
    ASSERT_EQ(system->PlaySound(sound, false, ninth), Result::Ok);
    EXPECT_EQ(ninth.slot, channels[0].slot) << "the oldest";
    // A stolen handle has its own result, which lets a caller tell it from a sound that ended or
    // was stopped.
    EXPECT_EQ(system->IsPlaying(channels[0], playing), Result::ChannelStolen);
    EXPECT_FALSE(playing);
    EXPECT_EQ(system->SetVolume(channels[0], 0.5f), Result::ChannelStolen);
    EXPECT_EQ(system->IsPlaying(channels[1], playing), Result::Ok);
    EXPECT_EQ(system->IsPlaying(ninth, playing), Result::Ok);
    Channel tenth;
    ASSERT_EQ(system->PlaySound(sound, false, tenth), Result::Ok);
    EXPECT_EQ(tenth.slot, channels[1].slot) << "then the next oldest";
    EXPECT_EQ(system->GetPlayingChannelCount(), 8);

    // The clock never moves in this test, so no sound ends by itself. The two stolen channels had
    // callbacks as well, and those stay uncalled.
    system->Update();
    EXPECT_EQ(ends, 1) << "only the stopped channel reports an end";
}

TEST(SoundSystemCreate, RefusesANonPositiveChannelCount)
{
    // Starts as Ok so that the refusal has to write its own result.
    Result result = Result::Ok;
    EXPECT_FALSE(SoundSystem::Create(Output::NoSound, 0, &result));
    EXPECT_NE(result, Result::Ok);
}

} // namespace
