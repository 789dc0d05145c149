/*
 * Runs the map's ambience for eight simulated seconds and checks that its looping sound reaches
 * its level, that its other sound is heard at some point and that stopping ends the loop's
 * channel. The clock is stepped by hand and the audio has no output, so neither real time nor a
 * sound device is involved.
 */
#include <gtest/gtest.h>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/Random.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/render/Audio.h"
#include "engine/render/ResourceManager.h"
#include "game/shell/aAmbientSoundSystem.h"
#include "platform/system/TestSystem.h"

using namespace KavellEngine;

TEST(SampleAmbient, TheMapsAmbientFileNamesSoundsOfTheSampleAndPlaysThem)
{
    // A fixed seed makes the random draws of this thread repeat from run to run.
    GetThreadRandom().Seed(5);
    Platform::ScopedTestSystem clock;
    FileManager files;
    ASSERT_TRUE(files.AddSource(
        std::make_unique<FSLooseFiles>(Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input/"), String(u"System"))));
    XmlCache cache;
    ResourceManager resources;
    Audio audio(&resources, nullptr);
    audio.SetOutputWhenEnabled(Platform::Audio::Output::NoSound);
    audio.SetEnabled(false);
    ASSERT_TRUE(audio.CreateSystem(8));
    ASSERT_TRUE(audio.LoadConfig());

    Petalwick::aAmbientSoundSystem map("Ambient\\map.ini");
    ASSERT_EQ(map.GetSounds().size(), 2u);
    const Petalwick::AmbientSound& garden = map.GetSounds()[0];
    const Petalwick::AmbientSound& bird = map.GetSounds()[1];
    EXPECT_EQ(garden.name, String(u"amb_garden"));
    EXPECT_TRUE(garden.loop);
    EXPECT_EQ(bird.name, String(u"amb_bird"));
    EXPECT_FALSE(bird.loop);

    // Within the first eight seconds the loop has risen to its level and the bird has called.
    map.Start();
    bool birdCalled = false;
    // 480 steps of 1/60 s make the eight seconds; the clock and the map advance by the same step.
    for (int step = 0; step < 8 * 60; ++step) {
        clock->AdvanceSeconds(1.0 / 60);
        map.Update(1.0f / 60);
        audio.Update();
        // Gathered on each step, because a sound that does not loop may be over again before the
        // last one.
        birdCalled = birdCalled || audio.FindChannel(u"amb_bird").IsValid();
    }
    EXPECT_TRUE(birdCalled);
    // Copied before Stop, so the last check asks about the channel itself, whatever Stop leaves in
    // garden.
    SoundHandle channel = garden.channel;
    ASSERT_TRUE(channel.IsValid());
    EXPECT_NEAR(channel.GetVolume(), 0.6f, 1e-5f);
    map.Stop();
    EXPECT_FALSE(channel.IsValid());
}
