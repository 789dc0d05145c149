#include "platform/audio/VorbisMemory.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace Platform::Audio {

struct VorbisMemoryDecoder::State {
    std::shared_ptr<const std::vector<uint8_t>> bytes;
    size_t position = 0;
    OggVorbis_File file{};
    bool open = false;
};

namespace {

size_t ReadBytes(void* target, size_t size, size_t count, void* source)
{
    auto& state = *static_cast<VorbisMemoryDecoder::State*>(source);
    if (size == 0) {
        return 0;
    }
    const size_t left = state.bytes->size() - state.position;
    const size_t items = std::min(count, left / size);
    std::memcpy(target, state.bytes->data() + state.position, items * size);
    state.position += items * size;
    return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence)
{
    auto& state = *static_cast<VorbisMemoryDecoder::State*>(source);
    const auto size = static_cast<ogg_int64_t>(state.bytes->size());
    ogg_int64_t target = offset;
    if (whence == SEEK_CUR) {
        target += static_cast<ogg_int64_t>(state.position);
    } else if (whence == SEEK_END) {
        target += size;
    }
    if (target < 0 || target > size) {
        return -1;
    }
    state.position = static_cast<size_t>(target);
    return 0;
}

long TellBytes(void* source)
{
    return static_cast<long>(static_cast<VorbisMemoryDecoder::State*>(source)->position);
}

// The sections of a chained file are played as one stream of the first section's format; a
// section of another channel count or rate would play at the wrong speed or not at all.
bool HasOneFormat(OggVorbis_File& file, const vorbis_info& first)
{
    for (long link = 1; link < ov_streams(&file); ++link) {
        const vorbis_info* info = ov_info(&file, static_cast<int>(link));
        if (!info || info->channels != first.channels || info->rate != first.rate) {
            return false;
        }
    }
    return true;
}

} // namespace

VorbisMemoryDecoder::VorbisMemoryDecoder(std::unique_ptr<State> state) : m_State(std::move(state)) {}

VorbisMemoryDecoder::~VorbisMemoryDecoder()
{
    if (m_State->open) {
        ov_clear(&m_State->file);
    }
}

std::unique_ptr<VorbisMemoryDecoder> VorbisMemoryDecoder::Open(std::shared_ptr<const std::vector<uint8_t>> bytes)
{
    if (!bytes || bytes->empty()) {
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->bytes = std::move(bytes);
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    if (ov_open_callbacks(state.get(), &state->file, nullptr, 0, callbacks) != 0) {
        return nullptr;
    }
    state->open = true;
    const vorbis_info* info = ov_info(&state->file, 0);
    const ogg_int64_t total = ov_pcm_total(&state->file, -1);
    // Opening a chain leaves vorbisfile in its second section: go back to the first.
    if (!info || total < 0 || !HasOneFormat(state->file, *info) ||
        (ov_streams(&state->file) > 1 && ov_pcm_seek(&state->file, 0) != 0)) {
        ov_clear(&state->file);
        return nullptr;
    }
    std::unique_ptr<VorbisMemoryDecoder> decoder(new VorbisMemoryDecoder(std::move(state)));
    decoder->m_Channels = info->channels;
    decoder->m_Rate = static_cast<int>(info->rate);
    decoder->m_LengthFrames = static_cast<uint64_t>(total);
    return decoder;
}

size_t VorbisMemoryDecoder::Read(std::vector<int16_t>& out, size_t maxFrames)
{
    // The length comes from the file's own granule positions and may claim billions of frames:
    // the output grows by what really decodes, a piece at a time.
    constexpr size_t kPieceBytes = 1 << 16;
    const size_t channels = static_cast<size_t>(m_Channels);
    const size_t frameBytes = channels * sizeof(int16_t);
    size_t frames = 0;
    while (!m_Failed && frames < maxFrames) {
        const size_t at = out.size();
        const size_t wanted = std::min(maxFrames - frames, kPieceBytes / frameBytes) * frameBytes;
        out.resize(at + wanted / sizeof(int16_t));
        int section = 0;
        const long n = ov_read(&m_State->file, reinterpret_cast<char*>(out.data() + at), static_cast<int>(wanted), 0, 2, 1,
                               &section);
        const size_t got = n > 0 ? static_cast<size_t>(n) / frameBytes : 0;
        out.resize(at + got * channels);
        frames += got;
        if (n == OV_HOLE) {
            continue;
        }
        // A section whose codebooks failed to set up is left half made by libvorbis: asked
        // again, it divides by zero. A decoding error ends the data for good.
        if (n < 0) {
            m_Failed = true;
        }
        if (n <= 0) {
            break;
        }
    }
    return frames;
}

bool VorbisMemoryDecoder::Seek(uint64_t frame)
{
    if (m_Failed || ov_pcm_seek(&m_State->file, static_cast<ogg_int64_t>(std::min(frame, m_LengthFrames))) != 0) {
        m_Failed = true;
        return false;
    }
    return true;
}

} // namespace Platform::Audio
