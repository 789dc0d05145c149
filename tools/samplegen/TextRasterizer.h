#pragma once

#include <string>

#include "tools/samplegen/Canvas.h"

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace SampleGen {

// Draws labels with the regular and the bold face of one font family through FreeType.
class TextRasterizer {
public:
    TextRasterizer() = default;
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // False with a message when FreeType does not start or a face does not open.
    bool Open(const std::string& regularFile, const std::string& boldFile, std::string& error);
    // The layer's UTF-8 text at its size: "x" is where the text starts, centres or ends (by its
    // alignment), "y" the middle of its capital letters.
    bool Render(const Layer& layer, TextMask& mask, std::string& error);

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Regular = nullptr;
    FT_Face m_Bold = nullptr;
};

} // namespace SampleGen
