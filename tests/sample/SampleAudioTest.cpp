/*
 * Plays the sounds of the sample's configuration through the audio system and measures the
 * rendered mix, then runs the tone generator as a separate program. The first test steps a
 * simulated clock and looks for a peak above silence; the second compares the written bytes of one
 * sound across two runs and with the sample data, and feeds the generator faulty descriptions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/FSLooseFiles.h"
#include "engine/core/FileManager.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/render/Audio.h"
#include "engine/render/ResourceManager.h"
#include "platform/system/TestSystem.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"


using namespace KavellEngine;

namespace {

// Returns what RunProgram reports; the tests take 0 for success and any other value for a refusal.
int RunToneGenerator(const std::string& description, const std::filesystem::path& output)
{
    return KavellTest::RunProgram(KAVELL_SAMPLETONES, {description, output.string()});
}

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened reads as an empty
// string.
std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

TEST(SampleAudio, EverySoundOfTheConfigurationPlaysAndIsHeard)
{
    Platform::ScopedTestSystem clock;
    FileManager files;
    ASSERT_TRUE(files.AddSource(
        std::make_unique<FSLooseFiles>(Utf8ToWide(std::string(KAVELL_SAMPLE_DATA) + "/input/"), String(u"System"))));
    XmlCache cache;
    ResourceManager resources;
    Audio audio(&resources, nullptr);
    ASSERT_TRUE(audio.CreateSystem(8));
    ASSERT_TRUE(audio.LoadConfig());
    for (const char16_t* cls : {u"Music", u"Effects", u"Ambient"}) {
        EXPECT_TRUE(audio.HasClass(cls)) << String(cls).ToUtf8();
    }
    // Must be on before the first sound plays, since the mix taken below is what proves that it
    // was heard.
    audio.GetSystem()->SetKeepRendered(true);
    for (const char16_t* name : {u"ui_01_button_over", u"ui_02_button_click", u"ui_03_checkbox_click", u"amb_garden",
                                 u"amb_bird", u"music_theme"}) {
        SCOPED_TRACE(String(name).ToUtf8());
        SoundHandle handle = audio.PlaySound(name, true);
        ASSERT_TRUE(handle.IsValid());
        // Six steps of 1/60 s render a tenth of a second of each sound.
        for (int step = 0; step < 6; ++step) {
            clock->AdvanceSeconds(1.0 / 60);
            audio.Update();
        }
        const std::vector<float> mix = audio.GetSystem()->TakeRendered();
        float peak = 0;
        for (float sample : mix) {
            // The absolute value counts both directions of the wave: samples of -0.4 and 0.2 give
            // a peak of 0.4.
            peak = std::max(peak, std::abs(sample));
        }
        EXPECT_GT(peak, 0.01f);
        // Stopped before the next name is played, so that a loud sound cannot lift the peak of a
        // silent one after it.
        handle.Stop();
    }
}

TEST(SampleAudio, TheToneGeneratorWritesTheSameBytesAndRefusesMistakes)
{
    KavellTest::TempFolder temp;
    const std::string description = std::string(KAVELL_SAMPLE_SOURCE) + "/sounds.txt";
    ASSERT_EQ(RunToneGenerator(description, temp.Path() / "first"), 0);
    ASSERT_EQ(RunToneGenerator(description, temp.Path() / "second"), 0);
    const std::filesystem::path click = "input/Audio/ui_02_button_click.ogg";
    // Two absent files would both read as empty and compare equal, so the content is checked
    // first.
    EXPECT_FALSE(ReadAll(temp.Path() / "first" / click).empty());
    EXPECT_EQ(ReadAll(temp.Path() / "first" / click), ReadAll(temp.Path() / "second" / click));
    EXPECT_EQ(ReadAll(temp.Path() / "first" / click), ReadAll(std::filesystem::path(KAVELL_SAMPLE_DATA) / click));

    // Each line has one mistake: a path that leaves the folder, an absolute path, a zero, a number
    // left out, a volume of 2 and an unknown keyword.
    for (const char* bad : {"tone ../escape.ogg 1 440\n", "tone /tmp/escape.ogg 1 440\n", "tone a.ogg 0 440\n",
                            "tone a.ogg 1\n", "tone a.ogg 1 440 volume=2\n", "beep a.ogg 1 440\n"}) {
        SCOPED_TRACE(bad);
        temp.Write("bad.txt", bad);
        EXPECT_NE(RunToneGenerator((temp.Path() / "bad.txt").string(), temp.Path() / "bad"), 0);
        // Not even the output folder may appear, so a description has to be refused before
        // anything is written.
        EXPECT_FALSE(std::filesystem::exists(temp.Path() / "bad"));
    }
}
