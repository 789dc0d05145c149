#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Audio {

// An Ogg Vorbis decoder over bytes in memory. The bytes are shared, not copied, so every stream
// of one sound decodes the same buffer on its own.
class VorbisMemoryDecoder {
public:
    ~VorbisMemoryDecoder();
    VorbisMemoryDecoder(const VorbisMemoryDecoder&) = delete;
    VorbisMemoryDecoder& operator=(const VorbisMemoryDecoder&) = delete;

    // Null when the bytes are not Ogg Vorbis, or are a chain whose sections differ in channel
    // count or rate.
    static std::unique_ptr<VorbisMemoryDecoder> Open(std::shared_ptr<const std::vector<uint8_t>> bytes);

    int GetChannelCount() const { return m_Channels; }
    int GetSampleRate() const { return m_Rate; }
    uint64_t GetLengthFrames() const { return m_LengthFrames; }

    // Appends up to maxFrames interleaved 16-bit frames; fewer only at the end of the data (or on
    // a decoding error, which ends the data for good: no later read or seek gives anything).
    // Returns the frames appended.
    size_t Read(std::vector<int16_t>& out, size_t maxFrames);
    bool Seek(uint64_t frame);

    struct State;

private:
    explicit VorbisMemoryDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> m_State;
    int m_Channels = 0;
    int m_Rate = 0;
    uint64_t m_LengthFrames = 0;
    bool m_Failed = false;
};

} // namespace Platform::Audio
