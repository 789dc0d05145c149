/*
 * Answers two questions through Fontconfig: which installed file has a given name, and which file
 * serves a family and style. Each query loads its own configuration, builds a pattern, asks the
 * library, and copies the path into a std::string before the owning pointers release the
 * Fontconfig objects. An empty string also stands for a failure inside the library, so a caller
 * cannot tell a missing font from a configuration that did not load.
 */
#include "platform/text/SystemFonts.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <memory>

namespace Platform::Text {

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;
using ConfigPtr = std::unique_ptr<FcConfig, ConfigDeleter>;

// A configuration of our own for each question, so that nothing of the library's stays loaded
// between the few questions the engine asks at start-up.
ConfigPtr LoadConfiguration()
{
    return ConfigPtr(FcInitLoadConfigAndFonts());
}

char LowerAscii(char ch)
{
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

std::string_view FileNameOf(std::string_view path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string StringProperty(FcPattern* pattern, const char* property)
{
    // The string stays owned by the pattern, so the result is a copy. Index 0 asks for the first
    // value only.
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, property, 0, &value) != FcResultMatch || !value) {
        return {};
    }
    return reinterpret_cast<const char*>(value);
}

} // namespace

std::string FindSystemFontFile(std::string_view fileName)
{
    // Installed paths are compared by their last part alone, so a name holding a slash could not
    // match; a backslash is refused as well.
    if (fileName.empty() || fileName.find('/') != std::string_view::npos ||
        fileName.find('\\') != std::string_view::npos) {
        return {};
    }
    const ConfigPtr config = LoadConfiguration();
    PatternPtr pattern(FcPatternCreate());
    // The empty pattern matches every font, and the object set limits each listed entry to its
    // file path.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(FC_FILE, nullptr));
    if (!config || !pattern || !objects) {
        return {};
    }
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontList(config.get(), pattern.get(), objects.get()));
    if (!fonts) {
        return {};
    }
    // The listing's order is the configuration's; the first path in byte order makes the answer
    // independent of it.
    std::string found;
    for (int i = 0; i < fonts->nfont; ++i) {
        const std::string path = StringProperty(fonts->fonts[i], FC_FILE);
        // With /a/X.ttf and /b/x.ttf both installed, asking for x.ttf gives /a/X.ttf, which sorts
        // first.
        if (EqualsIgnoringCase(FileNameOf(path), fileName) && (found.empty() || path < found)) {
            found = path;
        }
    }
    return found;
}

std::string FindSystemFontFamily(std::string_view family, bool bold, bool italic)
{
    if (family.empty()) {
        return {};
    }
    const ConfigPtr config = LoadConfiguration();
    // The view need not end in a null character, which c_str() supplies.
    const std::string name(family);
    PatternPtr pattern(FcPatternCreate());
    if (!config || !pattern) {
        return {};
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // FcFontMatch expects both substitutions to have run: the first applies the configuration's
    // rules, the second fills in properties still unset.
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    PatternPtr match(FcFontMatch(config.get(), pattern.get(), &result));
    if (!match || result != FcResultMatch) {
        return {};
    }
    // Matching always offers some font; only one of the asked family serves the request.
    FcChar8* matchedFamily = nullptr;
    // A font can carry several family names, for instance in different languages, so each is tried
    // until an index has no value.
    for (int i = 0; FcPatternGetString(match.get(), FC_FAMILY, i, &matchedFamily) == FcResultMatch; ++i) {
        if (matchedFamily && EqualsIgnoringCase(reinterpret_cast<const char*>(matchedFamily), family)) {
            return StringProperty(match.get(), FC_FILE);
        }
    }
    return {};
}

} // namespace Platform::Text
