/*
 * Makes small image files in memory for tests. PNG, JPEG and JPEG 2000 go through libpng, libjpeg
 * and OpenJPEG, whose output lands in memory instead of a file, while BMP and TGA are put together
 * byte by byte. For PNG and JPEG, the step that can fail by longjmp sits in a helper of its own
 * that returns false, and the public function around it owns the library objects and releases them
 * on either outcome. The OpenJPEG path uses return values instead and writes through callbacks
 * that share one growing buffer and a position.
 */
#include "tests/support/ImageEncoders.h"

#include <png.h>

#include <cstdio>

#include <jpeglib.h>
#include <openjpeg.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

namespace KavellTest {

namespace {

// Low byte first, whatever the host's byte order: 0x1234 becomes 34 12. Bits above the sixteenth
// are dropped.
void PutLe16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void PutLe32(std::string& out, uint32_t value)
{
    PutLe16(out, value & 0xFFFF);
    PutLe16(out, value >> 16);
}

// The I/O pointer is the output string that EncodePng registered with png_set_write_fn.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// Has to exist although it does nothing: given a null flush function, libpng falls back to one
// that treats the I/O pointer as a FILE.
void FlushNothing(png_structp) {}

bool WritePng(png_structp png, png_infop info, uint32_t width, uint32_t height, int colourType, int bitDepth,
              png_bytepp rows, bool interlaced)
{
    // No error handler was given to libpng, so its default one jumps back here on a fatal error.
    // Nothing is released at this point; the caller does that.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_IHDR(png, info, width, height, bitDepth, colourType, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[256];
        for (int i = 0; i < 256; ++i) {
            // Gives each index its own colour: entry 10 is red 10, green 245, blue 5.
            palette[i] = {static_cast<png_byte>(i), static_cast<png_byte>(255 - i), static_cast<png_byte>(i / 2)};
        }
        // The palette is as long as the bit depth can address: 16 entries at depth 4, 256 at depth
        // 8.
        png_set_PLTE(png, info, palette, 1 << std::min(bitDepth, 8));
    }
    png_set_rows(png, info, rows);
    // Writes the header, the rows and the end of the file in one call, so everything must be set
    // on the info struct before it.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

// The manager must stay the first member: libjpeg hands back only a pointer to it, and
// OnJpegEncodeError casts that to the whole struct to reach the jump buffer.
struct JpegEncodeErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Replaces libjpeg's default handler, which ends the process. An error_exit handler must not
// return, hence the jump into CompressJpeg.
void OnJpegEncodeError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegEncodeErrors*>(info->err)->jump, 1);
}

bool CompressJpeg(jpeg_compress_struct& info, JpegEncodeErrors& errors, uint32_t width, uint32_t height, JpegKind kind,
                  const std::vector<uint8_t>& samples, int quality, bool progressive, unsigned char** buffer,
                  unsigned long* size)
{
    // Set before the first libjpeg call, because creating the compressor can already raise an
    // error.
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = width;
    info.image_height = height;
    info.input_components = kind == JpegKind::Colour ? 3 : kind == JpegKind::Grey ? 1 : 4;
    info.in_color_space = kind == JpegKind::Colour ? JCS_RGB : kind == JpegKind::Grey ? JCS_GRAYSCALE : JCS_CMYK;
    // Reads in_color_space, so the colour space has to be set first. It also resets the other
    // settings, so quality and progression come after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    if (progressive) {
        jpeg_simple_progression(&info);
    }
    jpeg_start_compress(&info, TRUE);
    const size_t rowBytes = static_cast<size_t>(width) * info.input_components;
    // jpeg_write_scanlines advances next_scanline itself, which is what ends the loop. The samples
    // must hold width x components bytes for every row, as no length is checked here.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPLE*>(samples.data() + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return true;
}

// The position is kept apart from the size because the encoder may seek back and overwrite bytes
// it wrote earlier.
struct Jp2Output {
    std::string bytes;
    size_t position = 0;
};

OPJ_SIZE_T WriteJp2(void* buffer, OPJ_SIZE_T count, void* user)
{
    Jp2Output* out = static_cast<Jp2Output*>(user);
    // Grows only when the write passes the end. With 20 bytes held, 8 bytes written at position 4
    // replace bytes 4 to 11 and the size stays 20.
    if (out->bytes.size() < out->position + count) {
        out->bytes.resize(out->position + count);
    }
    std::memcpy(out->bytes.data() + out->position, buffer, count);
    out->position += count;
    return count;
}

OPJ_OFF_T SkipJp2(OPJ_OFF_T count, void* user)
{
    Jp2Output* out = static_cast<Jp2Output*>(user);
    out->position += static_cast<size_t>(count);
    if (out->bytes.size() < out->position) {
        // Skipped bytes read as zero until something is written over them.
        out->bytes.resize(out->position);
    }
    return count;
}

OPJ_BOOL SeekJp2(OPJ_OFF_T position, void* user)
{
    Jp2Output* out = static_cast<Jp2Output*>(user);
    out->position = static_cast<size_t>(position);
    if (out->bytes.size() < out->position) {
        out->bytes.resize(out->position);
    }
    return OPJ_TRUE;
}

} // namespace

std::vector<uint8_t> PatternSamples(uint32_t width, uint32_t height, uint32_t channels, uint32_t seed)
{
    std::vector<uint8_t> samples(static_cast<size_t>(width) * height * channels);
    size_t i = 0;
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            for (uint32_t c = 0; c < channels; ++c) {
                // Wraps modulo 256. With seed 1, the pixel at x 1, y 0 has 3 + 17 = 20 in channel
                // 0 and 4 + 61 + 17 = 82 in channel 1.
                samples[i++] = static_cast<uint8_t>(x * (3 + c) + y * (7 + 2 * c) + c * 61 + seed * 17);
            }
        }
    }
    return samples;
}

// Turns 8-bit samples into the 32-bit ones that EncodeJp2 takes, values unchanged.
std::vector<int32_t> Widened(const std::vector<uint8_t>& samples)
{
    return std::vector<int32_t>(samples.begin(), samples.end());
}

std::string EncodePng(uint32_t width, uint32_t height, int colourType, int bitDepth, const std::vector<uint8_t>& rows,
                      bool interlaced)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        // Covers both failures, as libpng accepts a null struct or a null info here.
        png_destroy_write_struct(&png, nullptr);
        return out;
    }
    png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
    // The row length comes from the data, not from width and depth, so the rows must be of equal
    // length and exactly `height` in number. The test avoids a division by zero.
    const size_t rowBytes = height > 0 ? rows.size() / height : 0;
    std::vector<png_bytep> rowPointers(height);
    for (uint32_t y = 0; y < height; ++y) {
        rowPointers[y] = const_cast<png_bytep>(rows.data() + rowBytes * y);
    }
    if (!WritePng(png, info, width, height, colourType, bitDepth, rowPointers.data(), interlaced)) {
        // Bytes appended before the error would otherwise be returned as a truncated file.
        out.clear();
    }
    png_destroy_write_struct(&png, &info);
    return out;
}

std::string EncodeJpeg(uint32_t width, uint32_t height, JpegKind kind, const std::vector<uint8_t>& samples, int quality,
                       bool progressive)
{
    jpeg_compress_struct info{};
    JpegEncodeErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    // Must follow jpeg_std_error, which fills in every handler and would overwrite this one.
    errors.manager.error_exit = OnJpegEncodeError;
    // Starting from null and 0 makes jpeg_mem_dest allocate the buffer with malloc. Destroying the
    // compressor does not free it, so that is done below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool written = CompressJpeg(info, errors, width, height, kind, samples, quality, progressive, &buffer, &size);
    jpeg_destroy_compress(&info);
    std::string out;
    if (written && buffer) {
        out.assign(reinterpret_cast<const char*>(buffer), size);
    }
    std::free(buffer);
    return out;
}

std::string EncodeJp2(uint32_t width, uint32_t height, uint32_t components, const std::vector<int32_t>& samples,
                      Jp2Container container, uint32_t precision)
{
    std::vector<opj_image_cmptparm_t> parameters(components);
    for (opj_image_cmptparm_t& component : parameters) {
        component = {};
        component.dx = 1;
        component.dy = 1;
        component.w = width;
        component.h = height;
        component.prec = precision;
        component.sgnd = 0;
    }
    opj_image_t* image = opj_image_create(components, parameters.data(), components >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    if (!image) {
        return std::string();
    }
    image->x0 = 0;
    image->y0 = 0;
    image->x1 = width;
    image->y1 = height;
    const size_t pixels = static_cast<size_t>(width) * height;
    for (uint32_t c = 0; c < components; ++c) {
        for (size_t i = 0; i < pixels; ++i) {
            // Interleaved samples are split into one plane per component: with 3 components,
            // component 1 of pixel 2 comes from index 7.
            image->comps[c].data[i] = samples[i * components + c];
        }
    }
    if (components == 2 || components == 4) {
        image->comps[components - 1].alpha = 1;
    }

    opj_cparameters_t settings;
    opj_set_default_encoder_parameters(&settings);
    settings.tcp_numlayers = 1;
    // A rate of 0 puts no limit on the single layer's size, so no data is discarded to meet one.
    settings.tcp_rates[0] = 0;
    settings.cp_disto_alloc = 1;
    // The multiple component transform works on the first three components, so it needs at least
    // three.
    settings.tcp_mct = components >= 3 ? 1 : 0;
    int resolutions = 1;
    // Each further resolution halves the image, so levels are added only while the shorter side
    // stays at least one pixel, up to 6. A shorter side of 5 gives 3, and one of 1 gives 1.
    while (resolutions < 6 && (std::min(width, height) >> resolutions) > 0) {
        ++resolutions;
    }
    settings.numresolution = resolutions;

    Jp2Output out;
    opj_codec_t* codec = opj_create_compress(container == Jp2Container::Jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_stream_t* stream = opj_stream_create(OPJ_J2K_STREAM_CHUNK_SIZE, OPJ_FALSE);
    bool written = codec && stream;
    if (written) {
        opj_stream_set_user_data(stream, &out, nullptr);
        opj_stream_set_write_function(stream, WriteJp2);
        opj_stream_set_skip_function(stream, SkipJp2);
        opj_stream_set_seek_function(stream, SeekJp2);
        // The calls must run in this order, and the first that fails stops the rest.
        written = opj_setup_encoder(codec, &settings, image) && opj_start_compress(codec, image, stream) &&
                  opj_encode(codec, stream) && opj_end_compress(codec, stream);
    }
    if (stream) {
        opj_stream_destroy(stream);
    }
    if (codec) {
        opj_destroy_codec(codec);
    }
    opj_image_destroy(image);
    return written ? out.bytes : std::string();
}

std::string BuildBmp(int32_t width, int32_t height, uint16_t bitCount, const std::vector<uint8_t>& storedRows)
{
    const uint32_t rows = static_cast<uint32_t>(height < 0 ? -height : height);
    const size_t rowBytes = static_cast<size_t>(width) * bitCount / 8;
    // Rounds up to a multiple of 4: five 24-bit pixels take 15 bytes, so the stride is 16 with one
    // byte of padding.
    const size_t stride = (rowBytes + 3) & ~size_t(3);
    const uint32_t paletteBytes = bitCount == 8 ? 256 * 4 : 0;
    // The file header takes 14 bytes and the info header 40. With a palette the pixels start at
    // 1078.
    const uint32_t pixelStart = 54 + paletteBytes;
    std::string out = "BM";
    PutLe32(out, static_cast<uint32_t>(pixelStart + stride * rows));
    PutLe32(out, 0);
    PutLe32(out, pixelStart);
    PutLe32(out, 40);
    PutLe32(out, static_cast<uint32_t>(width));
    // A negative height keeps its sign in the file, which in BMP means rows stored from the top
    // down; only the row count uses its absolute value.
    PutLe32(out, static_cast<uint32_t>(height));
    PutLe16(out, 1);
    PutLe16(out, bitCount);
    PutLe32(out, 0);
    PutLe32(out, static_cast<uint32_t>(stride * rows));
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, bitCount == 8 ? 256 : 0);
    PutLe32(out, 0);
    for (uint32_t i = 0; i < paletteBytes / 4; ++i) {
        out += static_cast<char>(i);
        out += static_cast<char>(i);
        out += static_cast<char>(i);
        out += '\0';
    }
    for (uint32_t y = 0; y < rows; ++y) {
        out.append(reinterpret_cast<const char*>(storedRows.data() + rowBytes * y), rowBytes);
        out.append(stride - rowBytes, '\0');
    }
    return out;
}

// The width and height fields are 16 bits wide, so larger values lose their upper bits.
std::string BuildTga(uint32_t width, uint32_t height, uint8_t depth, uint8_t idLength, const std::vector<uint8_t>& texels,
                     uint8_t descriptor)
{
    std::string out;
    out += static_cast<char>(idLength);
    out += '\0';
    out += '\2';
    // The empty colour map description, followed by an origin of 0, 0.
    out.append(5, '\0');
    PutLe16(out, 0);
    PutLe16(out, 0);
    PutLe16(out, width);
    PutLe16(out, height);
    out += static_cast<char>(depth);
    out += static_cast<char>(descriptor);
    // Filler for the image ID; a reader that does not skip it would take these bytes for texels.
    out.append(idLength, 'I');
    out.append(reinterpret_cast<const char*>(texels.data()), texels.size());
    return out;
}

} // namespace KavellTest
