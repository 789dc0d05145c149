#include "engine/render/JpegDecoder.h"

// libjpeg's header needs the standard definitions before it.
#include <cstdio>

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <vector>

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

// Runs libjpeg from the header to the last scanline, into `pixels` (rows of R, G, B). Nothing
// in this frame needs destroying, so an error may jump back into it.
bool Decompress(jpeg_decompress_struct& info, JpegErrors& errors, MemorySource& source, std::vector<uint8_t>& pixels)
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
    if (!jpeg_start_decompress(&info) || info.output_components != 3) {
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(info.output_width) * 3;
    pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + rowBytes * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) {
            return false;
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

    std::vector<uint8_t> pixels;
    const bool decompressed = Decompress(info, errors, source, pixels);
    const uint32_t width = info.output_width;
    const uint32_t height = info.output_height;
    jpeg_destroy_decompress(&info);
    if (!decompressed || !CreateImageTexture(texture, width, height)) {
        return false;
    }

    TextureLock lock(texture);
    if (!lock.IsLocked()) {
        texture.ReleaseTexture();
        return false;
    }
    const uint8_t* rgb = pixels.data();
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* texel = lock.Row(y);
        for (uint32_t x = 0; x < width; ++x, rgb += 3, texel += 4) {
            texel[0] = rgb[2];
            texel[1] = rgb[1];
            texel[2] = rgb[0];
            texel[3] = 0xFF;
        }
    }
    if (!lock.Unlock()) {
        texture.ReleaseTexture();
        return false;
    }
    texture.SetImageSize(width, height);
    return true;
}

} // namespace KavellEngine
