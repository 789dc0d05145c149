/*
 * Encodes a packed pixel buffer with libpng into a ".part" file next to the target, then renames
 * it over the target once it has closed without error. A libpng failure jumps back into the row
 * writer, which frees its structs and returns false. The caller then removes the partial file and
 * reports a message.
 */
#include "tools/samplegen/PngWriter.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <filesystem>

namespace SampleGen {

namespace {

void OnPngError(png_structp png, png_const_charp)
{
    // libpng requires an error handler not to return; this resumes at the setjmp in WriteRows.
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Holds no object with a destructor, since libpng leaves it by longjmp on an error.
bool WriteRows(FILE* file, int width, int height, int colourType, png_bytepp rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 at first and 1 after a later libpng error, so both failures share this
    // cleanup.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_compression_level(png, 6);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, colourType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

bool WritePng(const std::string& path, int width, int height, int channels, const std::vector<uint8_t>& pixels, std::string& error)
{
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    const size_t stride = static_cast<size_t>(width) * static_cast<size_t>(channels);
    for (size_t y = 0; y < rows.size(); ++y) {
        // Rows lie back to back without padding: at width 5 with 3 channels, row 2 starts at byte
        // 30.
        rows[y] = const_cast<png_bytep>(pixels.data() + y * stride);
    }
    const std::string temporary = path + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot write " + temporary;
        return false;
    }
    const int colourType = channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
    const bool written = WriteRows(file, width, height, colourType, rows.data());
    // Buffered bytes may reach the disk only here, so a failed close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    std::error_code failure;
    if (!written || !closed) {
        std::filesystem::remove(temporary, failure);
        error = "cannot encode " + path;
        return false;
    }
    std::filesystem::rename(temporary, path, failure);
    if (failure) {
        std::filesystem::remove(temporary, failure);
        error = "cannot replace " + path;
        return false;
    }
    return true;
}

} // namespace SampleGen
