#include "engine/render/JpegDecoder.h"

// libjpeg's header needs the standard definitions before it.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>

namespace KavellEngine {

namespace {

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// Any error returns to the decoder, which fails; warnings are not shown.
void OnJpegError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void OnJpegMessage(j_common_ptr) {}

// The whole file is one buffer, handed over at the first request; after it there is no more
// data, which suspends the decoder and so fails a file that ends too soon.
struct MemorySource {
    jpeg_source_mgr manager;
    const uint8_t* data;
    size_t size;
    bool handedOver;
};

void InitSource(j_decompress_ptr) {}

void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info)
{
    MemorySource* source = reinterpret_cast<MemorySource*>(info->src);
    if (source->handedOver || source->size == 0) {
        return FALSE;
    }
    source->handedOver = true;
    source->manager.next_input_byte = source->data;
    source->manager.bytes_in_buffer = source->size;
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr& source = *info->src;
    const size_t skipped = std::min(static_cast<size_t>(count), source.bytes_in_buffer);
    source.next_input_byte += skipped;
    source.bytes_in_buffer -= skipped;
}

#if defined(JCS_ALPHA_EXTENSIONS)
// libjpeg-turbo converts to the texture's byte order itself, with an opaque alpha.
constexpr J_COLOR_SPACE kOutputSpace = JCS_EXT_BGRA;
constexpr int kOutputComponents = 4;
#else
constexpr J_COLOR_SPACE kOutputSpace = JCS_RGB;
constexpr int kOutputComponents = 3;
#endif

// Runs libjpeg up to the first scanline: the header of a colour image within the size limit.
// Nothing in this frame needs destroying, so an error may jump back into it; so may the next.
bool StartDecompress(jpeg_decompress_struct& info, JpegErrors& errors, MemorySource& source)
{
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    info.src = &source.manager;
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    if (info.image_width > kMaxImageSide || info.image_height > kMaxImageSide || info.out_color_space != JCS_RGB) {
        return false;
    }
    info.out_color_space = kOutputSpace;
    return jpeg_start_decompress(&info) && info.output_components == kOutputComponents;
}

// Every scanline, straight into the texture's rows.
bool ReadRows(jpeg_decompress_struct& info, JpegErrors& errors, const LockedTexels& texels)
{
    if (setjmp(errors.jump)) {
        return false;
    }
    while (info.output_scanline < info.output_height) {
        const uint32_t y = info.output_scanline;
        JSAMPROW row = texels.Row(y);
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            return false;
        }
        if constexpr (kOutputComponents == 3) {
            // R, G, B become B, G, R, A from the last pixel back, so that no texel is written
            // over samples still to be read.
            for (uint32_t x = info.output_width; x-- > 0;) {
                const uint8_t r = row[3 * x], g = row[3 * x + 1], b = row[3 * x + 2];
                row[4 * x] = b;
                row[4 * x + 1] = g;
                row[4 * x + 2] = r;
                row[4 * x + 3] = 0xFF;
            }
        }
    }
    // Every row is in; what may follow the image no longer matters.
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool DecodeJpegData(const uint8_t* data, size_t size, IImageTexture& texture)
{
    if (!data) {
        return false;
    }
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.output_message = OnJpegMessage;

    MemorySource source{};
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillInputBuffer;
    source.manager.skip_input_data = SkipInputData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    source.data = data;
    source.size = size;

    const bool started = StartDecompress(info, errors, source);
    const uint32_t width = info.output_width;
    const uint32_t height = info.output_height;
    bool decoded = started && CreateImageTexture(texture, width, height);
    if (decoded) {
        TextureLock lock(texture);
        const bool filled = lock.IsLocked() && ReadRows(info, errors, lock.Texels());
        decoded = lock.Unlock() && filled;
        if (!decoded) {
            texture.ReleaseTexture();
        }
    }
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        return false;
    }
    texture.SetImageSize(width, height);
    return true;
}

} // namespace KavellEngine
