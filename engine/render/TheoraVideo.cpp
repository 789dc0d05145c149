/*
 * Plays Ogg Theora files as 32-bit pixel frames, paced by the system's millisecond ticks. Open
 * reads the headers and sets up the decoder; after that each Update that finds a frame due pulls
 * one packet from file pieces through Ogg pages, decodes it, converts the planes into the frame
 * buffer and hands that to the image target. For a video with separate transparency, two such
 * players run without a target, and a third object merges their frame buffers. Decoder state lives
 * only while the file is open, and looping builds it anew.
 */
#include "engine/render/TheoraVideo.h"

#include <theora/theora.h>

#include <algorithm>
#include <cstring>

#include "engine/core/FileManager.h"
#include "engine/core/FileStream.h"
#include "engine/core/Logger.h"
#include "engine/render/ImageTexture.h"
#include "platform/system/System.h"

namespace KavellEngine {

namespace {

constexpr uint32_t kPieceSize = 8192;
// In milliseconds: the furthest a due tick may lie ahead, and also the longest frame period.
constexpr int32_t kMaxDueAhead = 1000;
// A Theora stream starts with three header packets: identification, comment and setup.
constexpr int kHeaderCount = 3;

uint8_t ClampByte(int value)
{
    // Sums of brightness and colour leave the byte range: level 239 plus 220 from a table is 459
    // and becomes 255.
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// The colour tables of the conversion, in 16.16 fixed point.
struct ColourTables {
    int a[256];
    int b[256];
    int c[256];
    int d[256];

    ColourTables()
    {
        // Each constant is -128 times the factor plus 32768, a half in 16.16, so the shift rounds
        // to nearest and the neutral chroma 128 gives 0. For 255, a is (-14487936 + 28927965) >>
        // 16 = 220.
        for (int i = 0; i < 256; ++i) {
            a[i] = (-14487936 + 113443 * i) >> 16;
            b[i] = (-2785792 + 22020 * i) >> 16;
            c[i] = (-5822464 + 45744 * i) >> 16;
            d[i] = (-14496256 + 113508 * i) >> 16;
        }
    }
};

} // namespace

// The Ogg and Theora states of one open file; each part is cleared only when it was set up.
struct aTheoraVideo::Decoder {
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    ogg_page page{};
    ogg_packet packet{};
    theora_info info{};
    theora_comment comment{};
    theora_state state{};
    yuv_buffer yuv{};
    bool hasStream = false;
    bool hasState = false;
    // Set by the first packet with data that decodes; until then no planes are asked for.
    bool hasFrame = false;

    Decoder()
    {
        ogg_sync_init(&sync);
        theora_info_init(&info);
        theora_comment_init(&comment);
    }
    ~Decoder()
    {
        // The Theora state keeps a pointer to info, so it is cleared while info still stands.
        if (hasState) {
            theora_clear(&state);
        }
        if (hasStream) {
            ogg_stream_clear(&stream);
        }
        theora_comment_clear(&comment);
        theora_info_clear(&info);
        ogg_sync_clear(&sync);
    }
    // The Ogg and Theora states own raw memory that the destructor frees; a copy would free it
    // twice.
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

aTheoraVideo::aTheoraVideo(const String& path, IFrameTarget* image, bool alphaOnly)
    : m_AlphaOnly(alphaOnly), m_Path(path), m_Image(image)
{
}

aTheoraVideo::~aTheoraVideo()
{
    Close();
}

// Libogg lends the buffer and must be told how many bytes were filled before it can find pages in
// them. Callers take a count of 0 as the end of the file.
uint32_t aTheoraVideo::ReadPiece()
{
    char* buffer = ogg_sync_buffer(&m_Decoder->sync, kPieceSize);
    const uint32_t count = m_Stream->Read(buffer, kPieceSize);
    ogg_sync_wrote(&m_Decoder->sync, static_cast<long>(count));
    return count;
}

// Starts from a fresh Decoder and expects the stream at its beginning. Open calls it for a new
// file, and DecodeNextFrame after seeking back for a loop.
bool aTheoraVideo::ReadHeaders()
{
    m_Decoder = std::make_unique<Decoder>();
    Decoder& d = *m_Decoder;
    int headers = 0;

    // The pages that begin streams come first; the first that is not one belongs to a stream.
    bool beginning = true;
    while (beginning) {
        if (ReadPiece() == 0) {
            return false;
        }
        while (ogg_sync_pageout(&d.sync, &d.page) > 0) {
            if (!ogg_page_bos(&d.page)) {
                if (!d.hasStream) {
                    return false;
                }
                // A page with another stream's serial number is refused by ogg_stream_pagein, so
                // pages of sound, for example, can be offered here and do no harm.
                ogg_stream_pagein(&d.stream, &d.page);
                beginning = false;
                break;
            }
            // Each beginning page gets a trial stream, since only its first packet tells whether
            // it is Theora. The first Theora stream is kept; the others are cleared.
            ogg_stream_state test{};
            ogg_stream_init(&test, ogg_page_serialno(&d.page));
            ogg_stream_pagein(&test, &d.page);
            ogg_packet packet{};
            const bool isTheora = ogg_stream_packetout(&test, &packet) > 0 && !d.hasStream &&
                                  theora_decode_header(&d.info, &d.comment, &packet) >= 0;
            if (isTheora) {
                // The copied struct takes over the buffers test points to, so test must not be
                // cleared on this path; the Decoder's destructor frees them through hasStream.
                std::memcpy(&d.stream, &test, sizeof(test));
                d.hasStream = true;
                headers = 1;
            } else {
                ogg_stream_clear(&test);
            }
        }
    }
    while (headers < kHeaderCount) {
        int result = 0;
        // Packets at hand are used up before another page is taken, and pages at hand before more
        // of the file is read. A result of 0 asks for more data; a negative one marks a gap, which
        // no header may have.
        while (headers < kHeaderCount && (result = ogg_stream_packetout(&d.stream, &d.packet)) != 0) {
            if (result < 0 || theora_decode_header(&d.info, &d.comment, &d.packet) < 0) {
                return false;
            }
            ++headers;
        }
        if (headers >= kHeaderCount) {
            break;
        }
        if (ogg_sync_pageout(&d.sync, &d.page) > 0) {
            ogg_stream_pagein(&d.stream, &d.page);
        } else if (ReadPiece() == 0) {
            return false;
        }
    }
    // A frame rate of 0 would make the pacing divide by zero.
    if (d.info.fps_numerator == 0 || d.info.fps_denominator == 0 || d.info.frame_width == 0 ||
        d.info.frame_height == 0) {
        return false;
    }
    // The decoder allocates its frames from the header's numbers: a frame no texture could show
    // is refused before it asks for gigabytes.
    if (d.info.width > kMaxImageSide || d.info.height > kMaxImageSide) {
        KAVELL_LOG(kLogError | kLogResources, u"Video %s refused: its frames of %u x %u pixels are larger than %u", m_Path,
                   d.info.width, d.info.height, kMaxImageSide);
        return false;
    }
    if (theora_decode_init(&d.state, &d.info) != 0) {
        return false;
    }
    d.hasState = true;
    return true;
}

bool aTheoraVideo::Open(bool loop)
{
    Close();
    FileManager* files = FileManager::Get();
    m_Stream = files ? files->OpenStream(m_Path) : nullptr;
    if (m_Stream && !ReadHeaders()) {
        m_Decoder.reset();
        m_Stream.reset();
    }
    if (m_Stream) {
        const size_t pixels = static_cast<size_t>(Width()) * static_cast<size_t>(Height());
        // Opening again at the same pixel count keeps the old pixels; otherwise the buffer starts
        // at zero.
        if (m_FrameBuffer.size() != pixels) {
            m_FrameBuffer.assign(pixels, 0);
        }
        // Alpha-only frames replace just the top byte of each pixel, so the image's present
        // colours must be in the buffer first. Only the overlap is copied: a 100 x 50 image under
        // a 64 x 64 video gives 64 columns of 50 rows.
        if (m_AlphaOnly && m_Image) {
            uint32_t width = 0;
            uint32_t height = 0;
            if (std::unique_ptr<uint32_t[]> present = m_Image->GetPixels(width, height)) {
                const auto columns = std::min<size_t>(width, static_cast<size_t>(Width()));
                const auto rows = std::min<size_t>(height, static_cast<size_t>(Height()));
                for (size_t y = 0; y < rows; ++y) {
                    std::copy_n(present.get() + y * width, columns, m_FrameBuffer.data() + y * static_cast<size_t>(Width()));
                }
            }
        }
        m_Loop = loop;
        // Seconds per frame: 25 frames in 1 second give 0.04.
        m_FrameDuration = static_cast<float>(m_Decoder->info.fps_denominator) /
                          static_cast<float>(m_Decoder->info.fps_numerator);
    }
    m_FramesDelivered = 0;
    m_DueTick = 0;
    return m_Stream != nullptr;
}

// The frame buffer is left alone, but Width and Height are 0 from here on, as they read the
// decoder's header.
void aTheoraVideo::Close()
{
    if (m_Stream) {
        m_Decoder.reset();
        m_Stream.reset();
    }
}

bool aTheoraVideo::IsOpen() const
{
    return m_Stream != nullptr;
}

int aTheoraVideo::Width() const
{
    // The visible picture's width; info.width is the coded size, padded to a multiple of 16.
    return m_Decoder ? static_cast<int>(m_Decoder->info.frame_width) : 0;
}

int aTheoraVideo::Height() const
{
    return m_Decoder ? static_cast<int>(m_Decoder->info.frame_height) : 0;
}

// Takes the next packet, refilling pages and file pieces as needed. False means the file has
// ended, or could not be restarted, and is closed; a packet that fails to decode still gives true.
bool aTheoraVideo::DecodeNextFrame()
{
    // A file that ends before its first frame would otherwise restart for ever.
    bool restartedWithoutFrame = false;
    while (ogg_stream_packetout(&m_Decoder->stream, &m_Decoder->packet) <= 0) {
        // Pages already in the sync buffer come first: a short file is read whole with its
        // headers, and its frames would be lost otherwise.
        if (ogg_sync_pageout(&m_Decoder->sync, &m_Decoder->page) > 0) {
            ogg_stream_pagein(&m_Decoder->stream, &m_Decoder->page);
            continue;
        }
        if (ReadPiece() > 0) {
            continue;
        }
        // The order matters: the stream must be back at its start before ReadHeaders runs, and
        // that call replaces the whole Decoder, so hasFrame starts false again.
        if (!m_Loop || restartedWithoutFrame || !m_Stream->Seek(0, IReadStream::SeekOrigin::Begin) || !ReadHeaders()) {
            Close();
            return false;
        }
        restartedWithoutFrame = true;
    }
    // Until a frame has decoded, the decoder's picture is not made: its planes must not be read.
    // A packet that fails to decode leaves the last picture shown.
    const bool decoded = theora_decode_packetin(&m_Decoder->state, &m_Decoder->packet) == 0;
    // An empty packet stands for a repeat of the last frame, so it cannot provide the first one.
    m_Decoder->hasFrame = m_Decoder->hasFrame || (decoded && m_Decoder->packet.bytes > 0);
    if (decoded && m_Decoder->hasFrame && theora_decode_YUVout(&m_Decoder->state, &m_Decoder->yuv) == 0) {
        ConvertPicture();
    }
    return true;
}

void aTheoraVideo::ConvertPicture()
{
    static const ColourTables tables;
    const yuv_buffer& yuv = m_Decoder->yuv;
    const theora_info& info = m_Decoder->info;
    const int width = Width();
    const int height = Height();
    const int offsetX = static_cast<int>(info.offset_x);
    const int offsetY = static_cast<int>(info.offset_y);
    // Files keep one chroma sample per 2 x 2 pixels (4:2:0), per 2 x 1 (4:2:2) or per pixel
    // (4:4:4); the planes' own sizes tell which.
    const int shiftX = yuv.uv_width < yuv.y_width ? 1 : 0;
    // A shift of 1 halves the coordinate, a shift of 0 keeps it.
    const int shiftY = yuv.uv_height < yuv.y_height ? 1 : 0;
    // The picture must lie inside the decoded planes.
    if (offsetX + width > yuv.y_width || offsetY + height > yuv.y_height ||
        (offsetX + width + shiftX) >> shiftX > yuv.uv_width || (offsetY + height + shiftY) >> shiftY > yuv.uv_height) {
        // The chroma limits are rounded up for an odd edge: 5 pixels at shift 1 need (5 + 1) >> 1
        // = 3 samples. On a mismatch the frame buffer keeps its last picture.
        return;
    }
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, which may differ from the plane's width, and the picture's
        // offset skips the padding.
        const uint8_t* luma = yuv.y + static_cast<ptrdiff_t>(offsetY + y) * yuv.y_stride + offsetX;
        const ptrdiff_t chromaRow = static_cast<ptrdiff_t>((offsetY + y) >> shiftY) * yuv.uv_stride;
        uint32_t* out = m_FrameBuffer.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) {
            // Video black is 16, so 16 and below become 0, and 235 gives 219.
            const int level = std::max(luma[x] - 16, 0);
            if (m_GreyMode) {
                if (m_AlphaOnly) {
                    out[x] = (out[x] & 0x00FFFFFFu) | static_cast<uint32_t>(level) << 24;
                } else {
                    // The multiplication repeats the level in all three colour bytes: 0x50 becomes
                    // 0x505050.
                    out[x] = 0xFF000000u | static_cast<uint32_t>(level) * 0x010101u;
                }
                continue;
            }
            // The offset is added before the shift, so the sample matches the pixel's place in the
            // plane: at shift 1, plane columns 4 and 5 share sample 2.
            const int chromaX = (offsetX + x) >> shiftX;
            const int u = yuv.u[chromaRow + chromaX];
            const int v = yuv.v[chromaRow + chromaX];
            const uint8_t blue = ClampByte(level + tables.d[u]);
            const uint8_t green = ClampByte(level - (tables.c[v] + tables.b[u]));
            const uint8_t red = ClampByte(level + tables.a[v]);
            // With luma 116, u 128 and v 255 the level is 100: red is 100 + 220, clamped to 255,
            // green is 100 - 89 = 11 and blue stays 100, giving 0xFFFF0B64.
            out[x] = 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | blue;
        }
    }
}

bool aTheoraVideo::Update()
{
    if (m_Paused || !IsOpen()) {
        return false;
    }
    const uint32_t now = Platform::System().TickCount();
    // The unsigned difference read as signed survives the tick counter's wrap: due at 5 with now
    // at 0xFFFFFFFB is 10 ahead.
    const auto ahead = static_cast<int32_t>(m_DueTick - now);
    if (ahead > 0) {
        // A due tick this far off is no real schedule, for instance the 0 set by Open when the
        // counter is past its middle. It is moved to now, so the next call finds a frame due.
        if (ahead > kMaxDueAhead) {
            m_DueTick = now;
        }
        return false;
    }
    // A header may name any rate. Due ticks more than a second ahead are pulled back to now, so
    // a longer period would make the frames race instead: rarer frames come once a second.
    const auto period = static_cast<uint32_t>(std::clamp(m_FrameDuration * 1000.0f, 1.0f, static_cast<float>(kMaxDueAhead)));
    // Moves to the first due tick after now and keeps the rhythm: with period 40, due 1000 and now
    // 1095 it adds 40 * (2 + 1), giving 1120. Missed periods are stepped over, yet just one packet
    // is decoded.
    m_DueTick += period * ((now - m_DueTick) / period + 1);
    DecodeNextFrame();
    if (m_Image) {
        m_Image->SetPixels(m_FrameBuffer.data(), static_cast<uint32_t>(Width()), static_cast<uint32_t>(Height()));
    }
    ++m_FramesDelivered;
    return true;
}

aTheoraAVideo::aTheoraAVideo(const String& colourPath, const String& alphaPath, IFrameTarget* image)
    : m_Colour(std::make_unique<aTheoraVideo>(colourPath, nullptr, false)),
      m_Alpha(std::make_unique<aTheoraVideo>(alphaPath, nullptr, false)),
      m_Image(image)
{
    // Grey mode puts the brightness in every colour byte, so Update can take the transparency from
    // the lowest one.
    m_Alpha->SetGreyMode(true);
}

aTheoraAVideo::~aTheoraAVideo() = default;

bool aTheoraAVideo::Open(bool loop)
{
    const bool colour = m_Colour->Open(loop);
    const bool alpha = m_Alpha->Open(loop);
    // The alpha levels are read pixel by pixel over the colour frame.
    if (!colour || !alpha || m_Colour->Width() != m_Alpha->Width() || m_Colour->Height() != m_Alpha->Height()) {
        // Either part may have opened, so both are closed.
        Close();
        return false;
    }
    m_FrameBuffer.assign(static_cast<size_t>(m_Colour->Width()) * static_cast<size_t>(m_Colour->Height()), 0);
    m_FramesDelivered = 0;
    return true;
}

void aTheoraAVideo::Close()
{
    m_Colour->Close();
    m_Alpha->Close();
}

bool aTheoraAVideo::IsOpen() const
{
    return m_Colour->IsOpen();
}

int aTheoraAVideo::Width() const
{
    return m_Colour->Width();
}

int aTheoraAVideo::Height() const
{
    return m_Colour->Height();
}

void aTheoraAVideo::SetPaused(bool paused)
{
    IImageSource::SetPaused(paused);
    // Each part tests its own pause flag in Update, so the pair's state is passed on to both.
    m_Colour->SetPaused(paused);
    m_Alpha->SetPaused(paused);
}

bool aTheoraAVideo::Update()
{
    if (m_Paused || !m_Colour->Update() || !m_Alpha->Update()) {
        return false;
    }
    const std::vector<uint32_t>& colour = m_Colour->GetFrameBuffer();
    const std::vector<uint32_t>& alpha = m_Alpha->GetFrameBuffer();
    // The smallest of the three buffers bounds the loop, so no index runs past any of them.
    const size_t pixels = std::min({m_FrameBuffer.size(), colour.size(), alpha.size()});
    for (size_t i = 0; i < pixels; ++i) {
        // Colour 0xFF204060 with alpha pixel 0xFF808080 gives 0x80204060.
        m_FrameBuffer[i] = (colour[i] & 0x00FFFFFFu) | (alpha[i] & 0xFFu) << 24;
    }
    if (m_Image) {
        m_Image->SetPixels(m_FrameBuffer.data(), static_cast<uint32_t>(Width()), static_cast<uint32_t>(Height()));
    }
    ++m_FramesDelivered;
    return true;
}

// Chooses the player from the file names given; nothing is opened until the caller calls Open.
std::unique_ptr<IImageSource> CreateTheoraVideo(const String& colourFile, const String& alphaFile, IFrameTarget* image)
{
    if (!colourFile.IsEmpty() && !alphaFile.IsEmpty()) {
        return std::make_unique<aTheoraAVideo>(colourFile, alphaFile, image);
    }
    if (!alphaFile.IsEmpty()) {
        // A lone alpha video drives only the image's transparency and keeps its colours.
        auto video = std::make_unique<aTheoraVideo>(alphaFile, image, true);
        video->SetGreyMode(true);
        return video;
    }
    return std::make_unique<aTheoraVideo>(colourFile, image, false);
}

} // namespace KavellEngine
