#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "engine/core/Singleton.h"
#include "engine/core/String.h"

namespace KavellEngine {

class IOtfFont;
class XmlNode;

// How FreeType renders a face and how its laid-out text is placed.
struct FontOptions {
    struct Offset {
        int x = 0;
        int y = 0;
    };

    uint32_t loadFlags = 0;
    double gamma = 1.1;
    double heightMultiplier = 1.07;
    Offset offsetLeftAlign{2, -3};
    Offset offsetCenterAlign{0, -3};
    Offset offsetRightAlign{-3, -3};
};

// A font request. Equal requests share one font.
struct FontDescriptor {
    String name;
    int size = 0;
    bool bold = false;
    bool italic = false;

    bool operator==(const FontDescriptor& other) const;
};

// The font files of the game (and the system files that "fonts\fonts.xml" names), held in memory
// and opened with FreeType for the whole run, and the aliases and rendering options of that file.
class FontManager : public Singleton<FontManager> {
public:
    struct FontStyle {
        String name;
        bool bold = false;
        bool italic = false;
    };

    struct FontFace {
        String family;
        bool bold = false;
        bool italic = false;
        FT_Face face = nullptr;
        String path;
        std::vector<uint8_t> bytes;
        // The pair-kerning reader of an OpenType face without a kerning table; null otherwise.
        std::unique_ptr<IOtfFont> kerning;
    };

    // Reads "fonts\fonts.xml" and loads every font file it names and every font file of the
    // "fonts" folders of the file sources.
    FontManager();
    ~FontManager();
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    // The face already loaded from that path (ignoring case), else the file "fonts\" + path read
    // through the file manager; null when it is missing or FreeType refuses it.
    FT_Face LoadFontFile(const String& path);
    // The same for the installed system font file of that name.
    FT_Face LoadSystemFontFile(const String& fileName);
    // The face of an installed font of that family and style, loaded once; null when the system
    // has no such family.
    FT_Face LoadSystemFamily(const String& family, bool bold, bool italic);

    // The loaded face that serves the request after the aliases, and its rendering options; a
    // null face and zeroed options when there is none. Without a matching render entry the
    // global options are used, with their line spacing and offsets zeroed when `zeroOffsets`.
    FT_Face GetFace(const FontDescriptor& descriptor, bool zeroOffsets, FontOptions& options) const;

    const std::vector<std::unique_ptr<FontFace>>& GetFaces() const { return m_Faces; }
    const FontOptions& GetGlobalOptions() const { return m_GlobalOptions; }

private:
    FT_Face LoadFace(const String& path, std::vector<uint8_t> bytes);
    FT_Face FindLoaded(const String& path) const;
    void AddFace(FT_Face face, const String& path, std::vector<uint8_t> bytes);
    void ReadFontsFile(const XmlNode& root);
    void ReadAliasesAndRenders(const XmlNode& root);
    void ScanFontFolders();

    FT_Library m_Library = nullptr;
    std::vector<std::unique_ptr<FontFace>> m_Faces;
    std::vector<std::pair<FontStyle, FontStyle>> m_Aliases;
    std::vector<std::pair<FontDescriptor, FontOptions>> m_Renders;
    FontOptions m_GlobalOptions;
};

// The options attributes of an "options" or "render" element over the given defaults.
FontOptions ReadFontOptions(const XmlNode& node, const FontOptions& defaults);

} // namespace KavellEngine
