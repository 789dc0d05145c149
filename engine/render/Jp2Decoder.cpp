/*
 * Turns JPEG 2000 bytes in memory into a texture of four-byte texels by way of OpenJPEG. The first
 * bytes choose the codec; the library then pulls its input through callbacks on a memory reader,
 * first for the header, whose size is tested against the limit, and then for the image itself. The
 * decoded components, which may differ in size, precision and sign, are sampled texel by texel
 * into the locked texture. The reader has to outlive the stream that points to it, and a session
 * object frees the library's handles on every way out.
 */
#include "engine/render/Jp2Decoder.h"

#include <openjpeg.h>

#include <algorithm>
#include <cstring>
#include <thread>

namespace KavellEngine {

namespace {

constexpr uint8_t kJp2Signature[12] = {0x00, 0x00, 0x00, 0x0C, 0x6A, 0x50, 0x20, 0x20, 0x0D, 0x0A, 0x87, 0x0A};
constexpr uint8_t kCodestreamStart[4] = {0xFF, 0x4F, 0xFF, 0x51};
constexpr uint32_t kMaxComponents = 4;

bool StartsWith(const uint8_t* data, size_t size, const uint8_t* prefix, size_t length)
{
    // The size is tested first, so that input shorter than the prefix is not compared past its
    // end.
    return size >= length && std::memcmp(data, prefix, length) == 0;
}

// The decoder's input: a whole file held in memory with a read position.
class Jp2MemoryReader {
public:
    // The bytes are borrowed, not copied, so they must stay in place for as long as the reader is
    // used.
    Jp2MemoryReader(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    // A stream for the decoder that reads through this reader; null when none can be made.
    opj_stream_t* CreateStream()
    {
        opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_TRUE);
        if (!stream) {
            return nullptr;
        }
        // The stream keeps this reader's address, so the reader may not move or die before the
        // stream. No free function is given, because the stream does not own the reader.
        opj_stream_set_user_data(stream, this, nullptr);
        opj_stream_set_user_data_length(stream, m_Size);
        opj_stream_set_read_function(stream, &Jp2MemoryReader::ReadCallback);
        opj_stream_set_skip_function(stream, &Jp2MemoryReader::SkipCallback);
        opj_stream_set_seek_function(stream, &Jp2MemoryReader::SeekCallback);
        return stream;
    }

    // Positions from 0 to the size are taken; others are refused and the position kept.
    bool Seek(int64_t offset, int origin)
    {
        int64_t base = 0;
        switch (origin) {
        case 0: base = 0; break;
        case 1: base = static_cast<int64_t>(m_Position); break;
        case 2: base = static_cast<int64_t>(m_Size); break;
        default: return false;
        }
        // The offset is compared with the distance to each end before anything is added, so a huge
        // offset cannot overflow. With size 100 and position 30, origin 1 takes offsets from -30
        // to 70.
        if (offset < -base || offset > static_cast<int64_t>(m_Size) - base) {
            return false;
        }
        m_Position = static_cast<size_t>(base + offset);
        return true;
    }
    int64_t Tell() const { return static_cast<int64_t>(m_Position); }
    int64_t Size() const { return static_cast<int64_t>(m_Size); }
    // Copies up to `count` bytes, as the decoder's streams do: it reads in large blocks and
    // takes a short read as the end of the file.
    size_t Read(void* buffer, size_t count)
    {
        // Seek and Read both keep the position within the size, so this subtraction cannot wrap.
        const size_t copied = std::min(count, m_Size - m_Position);
        if (copied > 0) {
            std::memcpy(buffer, m_Data + m_Position, copied);
        }
        m_Position += copied;
        return copied;
    }

private:
    static OPJ_SIZE_T ReadCallback(void* buffer, OPJ_SIZE_T count, void* user)
    {
        Jp2MemoryReader* reader = static_cast<Jp2MemoryReader*>(user);
        const size_t copied = reader->Read(buffer, count);
        // OpenJPEG knows the end of its input by -1, not by 0; a request for no bytes still
        // answers 0.
        return copied == 0 && count > 0 ? static_cast<OPJ_SIZE_T>(-1) : copied;
    }
    // Skips at most to either end and says how far it went; -1 when already at the end.
    static OPJ_OFF_T SkipCallback(OPJ_OFF_T count, void* user)
    {
        Jp2MemoryReader* reader = static_cast<Jp2MemoryReader*>(user);
        const int64_t from = reader->Tell();
        const int64_t size = reader->Size();
        if (count > 0 && from == size) {
            return -1;
        }
        // With 100 bytes and the position at 90, a skip of 30 stops at 100 and returns 10, while a
        // skip of -95 stops at 0 and returns -90.
        const int64_t target = count >= 0 ? (count > size - from ? size : from + count) : (count < -from ? 0 : from + count);
        reader->Seek(target, 0);
        return target - from;
    }
    static OPJ_BOOL SeekCallback(OPJ_OFF_T position, void* user)
    {
        return static_cast<Jp2MemoryReader*>(user)->Seek(position, 0) ? OPJ_TRUE : OPJ_FALSE;
    }

    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
};

// Everything the decoder hands out, released in the right order whatever happens.
struct Jp2Session {
    // Handles still null are passed over, so a session that got only part of the way can be
    // dropped at any point. The image needs its own release, since destroying the codec does not
    // free it.
    ~Jp2Session()
    {
        if (image) {
            opj_image_destroy(image);
        }
        if (codec) {
            opj_destroy_codec(codec);
        }
        if (stream) {
            opj_stream_destroy(stream);
        }
    }

    opj_stream_t* stream = nullptr;
    opj_codec_t* codec = nullptr;
    opj_image_t* image = nullptr;
};

bool IsUsableComponent(const opj_image_comp_t& component)
{
    // The sampler relies on these limits: a precision of at least 1 keeps its divisor above zero,
    // and sides above zero keep the last column and row from wrapping.
    return component.data && component.w > 0 && component.h > 0 && component.prec >= 1 && component.prec <= 31;
}

// A component's sample for the image texel (x, y), scaled to 8 bits. Components may be
// subsampled, so their samples are spread over the image's texels.
class ComponentSampler {
public:
    ComponentSampler(const opj_image_comp_t& component, uint32_t imageWidth, uint32_t imageHeight)
        : m_Component(component), m_ImageWidth(imageWidth), m_ImageHeight(imageHeight)
    {
        // Signed samples lie around zero, so half the range is added: at 8 bits, -128 to 127
        // becomes 0 to 255.
        m_Offset = component.sgnd ? int64_t(1) << (component.prec - 1) : 0;
        m_Max = (int64_t(1) << component.prec) - 1;
    }

    uint8_t operator()(uint32_t x, uint32_t y) const
    {
        // The product is taken in 64 bits so that it cannot overflow. For a component 50 wide in
        // an image 100 wide, texels 0 and 1 both read column 0 and texel 99 reads column 49.
        const uint64_t column = std::min<uint64_t>(uint64_t(x) * m_Component.w / m_ImageWidth, m_Component.w - 1);
        const uint64_t row = std::min<uint64_t>(uint64_t(y) * m_Component.h / m_ImageHeight, m_Component.h - 1);
        const int64_t value = std::clamp<int64_t>(m_Component.data[row * m_Component.w + column] + m_Offset, 0, m_Max);
        // Half the maximum is added to round to the nearest value: a 10-bit 512 gives (130560 +
        // 511) / 1023 = 128, where plain division would give 127.
        return static_cast<uint8_t>((value * 255 + m_Max / 2) / m_Max);
    }

private:
    const opj_image_comp_t& m_Component;
    uint32_t m_ImageWidth;
    uint32_t m_ImageHeight;
    int64_t m_Offset = 0;
    int64_t m_Max = 1;
};

bool CopyTexels(const opj_image_t& image, uint32_t width, uint32_t height, IImageTexture& texture)
{
    const uint32_t count = image.numcomps;
    if (!image.comps || count == 0 || count > kMaxComponents) {
        return false;
    }
    // Every component is checked before the texture is created and before a sampler is built on
    // it.
    for (uint32_t i = 0; i < count; ++i) {
        if (!IsUsableComponent(image.comps[i])) {
            return false;
        }
    }
    // With fewer than three components all three colour samplers read component 0, which gives
    // grey. Alpha is the last component when there are two or four; otherwise its sampler is built
    // but not called.
    const bool colour = count >= 3;
    const ComponentSampler red(image.comps[0], width, height);
    const ComponentSampler green(image.comps[colour ? 1 : 0], width, height);
    const ComponentSampler blue(image.comps[colour ? 2 : 0], width, height);
    const bool hasAlpha = count == 2 || count == 4;
    const ComponentSampler alpha(image.comps[count - 1], width, height);

    if (!CreateImageTexture(texture, width, height)) {
        return false;
    }
    uint32_t textureWidth = 0;
    uint32_t textureHeight = 0;
    texture.GetTextureSize(textureWidth, textureHeight);
    TextureLock lock(texture);
    if (!lock.IsLocked()) {
        texture.ReleaseTexture();
        return false;
    }
    // The texture may be taller or wider than the image, so the fill covers whole rows by pitch
    // and the texture's own height. It has to come before the copy, which overwrites the image's
    // part.
    std::memset(lock.Row(0), 0xFF, static_cast<size_t>(lock.Texels().pitch) * textureHeight);
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* texel = lock.Row(y);
        for (uint32_t x = 0; x < width; ++x, texel += 4) {
            texel[0] = blue(x, y);
            texel[1] = green(x, y);
            texel[2] = red(x, y);
            texel[3] = hasAlpha ? alpha(x, y) : 0xFF;
        }
    }
    if (!lock.Unlock()) {
        texture.ReleaseTexture();
        return false;
    }
    texture.SetImageSize(width, height);
    return true;
}

} // namespace

bool DecodeJp2Data(const uint8_t* data, size_t size, IImageTexture& texture)
{
    if (!data) {
        return false;
    }
    OPJ_CODEC_FORMAT format = OPJ_CODEC_UNKNOWN;
    if (StartsWith(data, size, kJp2Signature, sizeof kJp2Signature)) {
        format = OPJ_CODEC_JP2;
    } else if (StartsWith(data, size, kCodestreamStart, sizeof kCodestreamStart)) {
        format = OPJ_CODEC_J2K;
    } else {
        return false;
    }

    // The reader is declared before the session, so it is destroyed after it, and the stream never
    // outlives what it reads from.
    Jp2MemoryReader reader(data, size);
    Jp2Session session;
    session.stream = reader.CreateStream();
    session.codec = opj_create_decompress(format);
    if (!session.stream || !session.codec) {
        return false;
    }
    opj_dparameters_t parameters;
    opj_set_default_decoder_parameters(&parameters);
    if (!opj_setup_decoder(session.codec, &parameters)) {
        return false;
    }
    // A codestream cut short is an error, not an image decoded as far as it goes.
    opj_decoder_set_strict_mode(session.codec, OPJ_TRUE);
    // The count may be 0 when the system cannot tell, which leaves decoding on one thread.
    // OpenJPEG wants the thread count after the decoder's setup and before the header is read.
    const unsigned threads = std::thread::hardware_concurrency();
    if (threads > 1 && opj_has_thread_support()) {
        opj_codec_set_threads(session.codec, static_cast<int>(std::min(threads, 8u)));
    }

    if (!opj_read_header(session.stream, session.codec, &session.image) || !session.image) {
        return false;
    }
    const opj_image_t& header = *session.image;
    // The image area need not begin at 0: x0 = 10 and x1 = 110 make it 100 wide. The order of the
    // edges is tested first because the unsigned subtraction below would wrap.
    if (header.x1 <= header.x0 || header.y1 <= header.y0 || header.numcomps == 0 || header.numcomps > kMaxComponents) {
        return false;
    }
    const uint32_t width = header.x1 - header.x0;
    const uint32_t height = header.y1 - header.y0;
    if (width > kMaxImageSide || height > kMaxImageSide) {
        return false;
    }
    if (!opj_decode(session.codec, session.stream, session.image) || !opj_end_decompress(session.codec, session.stream)) {
        return false;
    }
    return CopyTexels(*session.image, width, height, texture);
}

} // namespace KavellEngine
