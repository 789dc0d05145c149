#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Image files made in code with the encoders of the same libraries the engine decodes with, so
// that tests need no binary fixtures. Every function returns the whole file's bytes; an encoder
// failure returns an empty string.
namespace KavellTest {

// Deterministic samples, `channels` per pixel, that differ from pixel to pixel and channel to
// channel.
std::vector<uint8_t> PatternSamples(uint32_t width, uint32_t height, uint32_t channels, uint32_t seed = 1);

// `rows` holds each row as PNG stores it (16-bit samples big-endian), rows tightly packed.
std::string EncodePng(uint32_t width, uint32_t height, int colourType, int bitDepth, const std::vector<uint8_t>& rows,
                      bool interlaced = false);

enum class JpegKind { Colour, Grey, Cmyk };
// `samples`: 3, 1 or 4 per pixel for the three kinds.
std::string EncodeJpeg(uint32_t width, uint32_t height, JpegKind kind, const std::vector<uint8_t>& samples,
                       int quality = 95, bool progressive = false);

enum class Jp2Container { Jp2, Codestream };
// Lossless. `samples`: `components` per pixel of `precision` bits, unsigned. With 2 or 4
// components the last is marked as alpha.
std::string EncodeJp2(uint32_t width, uint32_t height, uint32_t components, const std::vector<int32_t>& samples,
                      Jp2Container container, uint32_t precision = 8);
std::vector<int32_t> Widened(const std::vector<uint8_t>& samples);

// An uncompressed BMP. `storedRows` holds the rows in file order (the bottom row of the picture
// first), width x bitCount / 8 bytes each; the builder pads them to multiples of 4. 8-bit files
// get a grey palette.
std::string BuildBmp(int32_t width, int32_t height, uint16_t bitCount, const std::vector<uint8_t>& storedRows);

// An 18-byte TGA header with image type 2, an image ID of `idLength` bytes and the texels.
std::string BuildTga(uint32_t width, uint32_t height, uint8_t depth, uint8_t idLength, const std::vector<uint8_t>& texels,
                     uint8_t descriptor = 8);

} // namespace KavellTest
