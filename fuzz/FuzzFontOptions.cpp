// Feeds arbitrary bytes to the font manager as "fonts\fonts.xml": its files, options, aliases and
// render entries, with one real font file beside it, then asks for the faces and options of a
// few requests. Seeds: the fonts files of tests/fixtures and sample/.
//   bash tools/fuzz.sh fuzz_font_options

#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/XmlCache.h"
#include "engine/render/FontManager.h"
#include "fuzz/FuzzFiles.h"

using namespace KavellEngine;

namespace {

std::vector<uint8_t> g_Font;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
    g_Font.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KavellFuzz::FuzzFileManager files;
    files.Put(u"fonts/fonts.xml", data, size);
    files.Put(u"fonts/sans.ttf", g_Font.data(), g_Font.size());
    XmlCache cache;
    FontManager fonts;
    fonts.LoadFontFile(String(u"sans.ttf"));
    for (const char16_t* name : {u"Sans", u"DejaVu Sans", u"Title", u"sans.ttf", u""}) {
        for (const int size : {0, 12, 40}) {
            for (const bool bold : {false, true}) {
                FontOptions options;
                fonts.GetFace({String(name), size, bold, false}, false, options);
                fonts.GetFace({String(name), size, bold, true}, true, options);
            }
        }
    }
    return 0;
}
