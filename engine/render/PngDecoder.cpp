/*
 * Decodes an in-memory PNG through libpng into a texture that the caller supplies. DecodePngImage
 * checks the signature and sets up libpng; DecodeInto then reads the header, creates the texture
 * at that size and has the rows written straight into its locked memory. A libpng error jumps back
 * to the setjmp of ReadPngHeader or ReadPngRows, which then reports false. A failure after the
 * texture was created releases it again.
 */
#include "engine/render/PngDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace KavellEngine {

namespace {

struct PngInput {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count)
{
    PngInput* input = static_cast<PngInput*>(png_get_io_ptr(png));
    // The position never passes the size, so this subtraction cannot wrap, whereas position +
    // count could overflow for a huge count.
    if (count > input->size - input->position) {
        png_error(png, "unexpected end of file");
    }
    std::memcpy(out, input->data + input->position, count);
    input->position += count;
}

// libpng reports through these; the decoder's result is the only report the engine makes.
void OnPngError(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// The header, checked before any image data is decoded.
bool ReadPngHeader(png_structp png, png_infop info, uint32_t& width, uint32_t& height)
{
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
    png_read_info(png, info);
    const int colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) != 8 || (colourType != PNG_COLOR_TYPE_RGB && colourType != PNG_COLOR_TYPE_RGB_ALPHA)) {
        return false;
    }
    png_set_bgr(png);
    if (colourType == PNG_COLOR_TYPE_RGB) {
        // Each 3-byte pixel gains an opaque fourth byte, so a row 100 pixels wide takes 400 bytes,
        // as the check below demands.
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    return png_get_rowbytes(png, info) == static_cast<size_t>(width) * 4;
}

// Decodes every row straight into the rows given.
bool ReadPngRows(png_structp png, png_bytepp rows)
{
    // The jump target is set anew because the one from ReadPngHeader died when that function
    // returned. The row vector belongs to the caller, so a jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    png_read_end(png, nullptr);
    return true;
}

bool DecodeInto(png_structp png, png_infop info, IImageTexture& texture)
{
    uint32_t width = 0;
    uint32_t height = 0;
    if (!ReadPngHeader(png, info, width, height) || !CreateImageTexture(texture, width, height)) {
        return false;
    }
    bool decoded = false;
    {
        TextureLock lock(texture);
        if (lock.IsLocked()) {
            std::vector<png_bytep> rows(height);
            for (uint32_t y = 0; y < height; ++y) {
                rows[y] = lock.Row(y);
            }
            decoded = ReadPngRows(png, rows.data());
            // Unlock stands first so that it runs even after a failed decode; the texture is
            // unlocked before ReleaseTexture.
            decoded = lock.Unlock() && decoded;
        }
    }
    if (!decoded) {
        texture.ReleaseTexture();
        return false;
    }
    texture.SetImageSize(width, height);
    return true;
}

} // namespace

bool DecodePngImage(const uint8_t* data, size_t size, IImageTexture& texture)
{
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
        return false;
    }
    PngInput input{data, size, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (!png) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    bool decoded = false;
    if (info) {
        png_set_read_fn(png, &input, ReadPngBytes);
        decoded = DecodeInto(png, info, texture);
    }
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    return decoded;
}

} // namespace KavellEngine
