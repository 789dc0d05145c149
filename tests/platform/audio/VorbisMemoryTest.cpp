#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/SoundSystem.h"
#include "platform/audio/VorbisMemory.h"
#include "platform/system/TestSystem.h"
#include "tests/support/OggEdit.h"
#include "tests/support/VorbisEncoder.h"

using namespace Platform::Audio;
using KavellTest::EncodeVorbis;
using KavellTest::MakeTone;

namespace {

// A chained file: sections of their own serials, one after the other.
std::shared_ptr<const std::vector<uint8_t>> Chain(const std::vector<std::string>& sections)
{
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    for (const std::string& section : sections) {
        bytes->insert(bytes->end(), section.begin(), section.end());
    }
    return bytes;
}

std::string Section(double seconds, int channels, int rate, int serial)
{
    return EncodeVorbis(MakeTone(seconds, 441.0, 0.5f, channels, rate), channels, rate, serial);
}

} // namespace

TEST(VorbisMemoryDecoder, AChainOfOneFormatPlaysAsOneSound)
{
    const auto decoder = VorbisMemoryDecoder::Open(Chain({Section(0.1, 2, 44100, 1), Section(0.2, 2, 44100, 2)}));
    ASSERT_TRUE(decoder);
    EXPECT_EQ(decoder->GetChannelCount(), 2);
    EXPECT_EQ(decoder->GetSampleRate(), 44100);
    EXPECT_EQ(decoder->GetLengthFrames(), 4410u + 8820u);
    std::vector<int16_t> pcm;
    EXPECT_EQ(decoder->Read(pcm, 20000), 4410u + 8820u);
}

TEST(VorbisMemoryDecoder, AChainWhoseSectionsChangeFormatIsRefused)
{
    const struct {
        const char* what;
        int channels;
        int rate;
    } changes[] = {{"mono after stereo", 1, 44100}, {"half the rate", 2, 22050}};
    for (const auto& change : changes) {
        EXPECT_FALSE(VorbisMemoryDecoder::Open(Chain({Section(0.1, 2, 44100, 1), Section(0.1, change.channels, change.rate, 2)})))
            << change.what;
        // A change further down the chain counts as well.
        EXPECT_FALSE(VorbisMemoryDecoder::Open(Chain({Section(0.1, 2, 44100, 1), Section(0.1, 2, 44100, 2),
                                                      Section(0.1, change.channels, change.rate, 3)})))
            << change.what;
    }
}

// A damaged file whose codebooks fail to set up: libvorbis reports it once, and divides by zero
// when it is asked to decode again. The error ends the data for good, as a sample and as a
// looping stream.
TEST(VorbisMemoryDecoder, ADecodingErrorEndsTheDataForGood)
{
    std::ifstream in(std::string(KAVELL_TEST_FIXTURES) + "/sounds/broken-codebook.ogg", std::ios::binary);
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes->empty());
    const auto decoder = VorbisMemoryDecoder::Open(bytes);
    ASSERT_TRUE(decoder);
    // The first section decodes; the second fails, and after that nothing is decoded again.
    std::vector<int16_t> pcm;
    const size_t first = decoder->Read(pcm, 1 << 20);
    EXPECT_GT(first, 0u);
    EXPECT_LT(first, decoder->GetLengthFrames());
    EXPECT_EQ(decoder->Read(pcm, 4096), 0u);
    EXPECT_FALSE(decoder->Seek(0));
    EXPECT_EQ(decoder->Read(pcm, 4096), 0u);
    EXPECT_EQ(pcm.size(), first * 2);
}

// The length is the granule position of the stream's last page: a damaged file may claim four
// billion frames. The decoder and a sample take only what really decodes.
TEST(VorbisMemoryDecoder, ALengthTheFileDoesNotHoldMakesNoRoomForIt)
{
    const std::string claimed = KavellTest::WithClaimedLength(Section(0.1, 2, 44100, 1), 4000000000);
    const auto decoder = VorbisMemoryDecoder::Open(Chain({claimed}));
    ASSERT_TRUE(decoder);
    EXPECT_GT(decoder->GetLengthFrames(), 3000000000u);
    std::vector<int16_t> pcm;
    const size_t frames = decoder->Read(pcm, decoder->GetLengthFrames());
    // The tone and the copy of its last page: thousands of frames, not billions.
    EXPECT_GT(frames, 4000u);
    EXPECT_LT(frames, 20000u);
    EXPECT_EQ(pcm.size(), frames * 2);

    Platform::ScopedTestSystem clock;
    const auto system = SoundSystem::Create(Output::NoSound, 2);
    ASSERT_TRUE(system);
    std::shared_ptr<Sound> sample;
    ASSERT_EQ(system->CreateSound(claimed.data(), claimed.size(), false, sample), Result::Ok);
    EXPECT_EQ(sample->GetLengthFrames(), frames);
}
