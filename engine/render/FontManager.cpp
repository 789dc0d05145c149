/*
 * Loads font files into memory, opens them with FreeType and picks the face and rendering options
 * for a font request. Construction runs in a fixed order: the global options and the files listed
 * in the fonts file, then the folder scan, then the aliases and render entries, which take the
 * global options as their defaults. The load functions look for an already held path before they
 * read bytes, and their new faces go through LoadFace and AddFace into one list. GetFace walks
 * that list from the front, so of two faces with the same family and style the one loaded first
 * serves the request.
 */
#include "engine/render/FontManager.h"

#include <utility>

#include "engine/core/FileManager.h"
#include "engine/core/PathUtil.h"
#include "engine/core/StringUtil.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlCache.h"
#include "engine/core/XmlNode.h"
#include "engine/render/OtfKerning.h"
#include "platform/fs/FileSystem.h"
#include "platform/text/SystemFonts.h"

namespace KavellEngine {

namespace {

// These values equal FreeType's FT_LOAD_ flags. The two targets lie in a field of their own, so
// the mask takes out the antialiasing choice without the hinting bits.
constexpr uint32_t kLoadTargetLight = 0x10000;
constexpr uint32_t kLoadTargetMono = 0x20000;
constexpr uint32_t kLoadTargetMask = kLoadTargetLight | kLoadTargetMono;
constexpr uint32_t kLoadNoHinting = 0x2;
constexpr uint32_t kLoadNoAutoHint = 0x8000;
constexpr uint32_t kLoadForceAutoHint = 0x20;
constexpr uint32_t kLoadNoBitmap = 0x8;

const String kFontsFile(u"fonts\\fonts.xml");
const String kFontsFolder(u"fonts\\");

// Compares a lowered copy, so "Arial.TTF" passes. Collections pass only where the caller allows
// them.
bool HasFontExtension(const String& name, bool allowCollections)
{
    const String lower = name.ToLower();
    return EndsWith(lower.View(), u".ttf") || EndsWith(lower.View(), u".otf") ||
           (allowCollections && EndsWith(lower.View(), u".ttc"));
}

bool NamedNoCase(const XmlNode& node, std::u16string_view name)
{
    return EqualsNoCase(node.GetName().View(), name);
}

// Fails without an element or a name, and the alias is then dropped. A missing bold or italic
// reads as false, so an alias for the bold face has to say so on both sides.
bool ReadStyle(const XmlNode* node, FontManager::FontStyle& style)
{
    if (!node || !node->GetAttribute(style.name, String(u"name"))) {
        return false;
    }
    style.bold = node->GetAttributeBool(String(u"bold"), false);
    style.italic = node->GetAttributeBool(String(u"italic"), false);
    return true;
}

// Leaves the size out, because a face serves every size. Bold and italic must match exactly: a
// regular face never stands in for a bold request.
bool SameStyle(const String& name, bool bold, bool italic, const FontDescriptor& descriptor)
{
    return EqualsNoCase(name.View(), descriptor.name.View()) && bold == descriptor.bold &&
           italic == descriptor.italic;
}

} // namespace

bool FontDescriptor::operator==(const FontDescriptor& other) const
{
    return EqualsNoCase(name.View(), other.name.View()) && size == other.size && bold == other.bold &&
           italic == other.italic;
}

FontOptions ReadFontOptions(const XmlNode& node, const FontOptions& defaults)
{
    FontOptions options = defaults;
    // Only the target bits are inherited here. The hinting bits are added again one by one below,
    // so an element can also switch off a bit that the defaults have set.
    uint32_t flags = defaults.loadFlags & kLoadTargetMask;
    String antialias;
    // A missing or empty attribute keeps the inherited target. A value other than "light" and
    // "none" selects normal antialiasing, whose target bits are 0.
    if (node.GetAttribute(antialias, String(u"antialias")) && !antialias.IsEmpty()) {
        if (EqualsNoCase(antialias.View(), u"light")) {
            flags = kLoadTargetLight;
        } else if (EqualsNoCase(antialias.View(), u"none")) {
            flags = kLoadTargetMono;
        } else {
            flags = 0;
        }
    }
    if (node.GetAttributeBool(String(u"disableHinting"), (defaults.loadFlags & kLoadNoHinting) != 0)) {
        flags |= kLoadNoHinting;
    }
    if (node.GetAttributeBool(String(u"disableAutoHinting"), (defaults.loadFlags & kLoadNoAutoHint) != 0)) {
        flags |= kLoadNoAutoHint;
    }
    if (node.GetAttributeBool(String(u"forceAutoHinting"), (defaults.loadFlags & kLoadForceAutoHint) != 0)) {
        flags |= kLoadForceAutoHint;
    }
    // Embedded bitmaps are refused whatever the element says, so glyphs load as outlines.
    options.loadFlags = flags | kLoadNoBitmap;
    options.gamma = node.GetAttributeDouble(String(u"gamma"), defaults.gamma);
    options.heightMultiplier = node.GetAttributeDouble(String(u"heightMultiplier"), defaults.heightMultiplier);
    const auto readOffset = [&node](const char16_t* name, const FontOptions::Offset& fallback) {
        const XmlPoint point = node.GetAttributePoint(String(name), fallback.x, fallback.y);
        return FontOptions::Offset{point.x, point.y};
    };
    options.offsetLeftAlign = readOffset(u"offsetLeftAlign", defaults.offsetLeftAlign);
    options.offsetCenterAlign = readOffset(u"offsetCenterAlign", defaults.offsetCenterAlign);
    options.offsetRightAlign = readOffset(u"offsetRightAlign", defaults.offsetRightAlign);
    return options;
}

FontManager::FontManager()
{
    // Without the library no face can be opened. The null pointer makes the load functions and
    // GetFace return null.
    if (FT_Init_FreeType(&m_Library) != 0) {
        m_Library = nullptr;
        return;
    }
    // Owns the document when there is no XML cache. It has to live to the end of the constructor,
    // because `root` points into it and is read again after the folder scan.
    std::unique_ptr<XmlNode> uncached;
    const XmlNode* root = nullptr;
    if (XmlCache* cache = XmlCache::Get()) {
        root = cache->Get(kFontsFile);
    } else {
        uncached = XmlCache::LoadDocument(kFontsFile, false);
        root = uncached.get();
    }
    if (root) {
        ReadFontsFile(*root);
    }
    // Runs after the listed files, so those come first in the face list. A file found by both
    // steps under the same path is loaded once.
    ScanFontFolders();
    if (root) {
        ReadAliasesAndRenders(*root);
    }
}

FontManager::~FontManager()
{
    // FreeType closes the faces as it shuts down; their bytes must outlive that.
    if (m_Library) {
        FT_Done_FreeType(m_Library);
    }
    m_Faces.clear();
    m_Aliases.clear();
    m_Renders.clear();
}

void FontManager::ReadFontsFile(const XmlNode& root)
{
    if (const XmlNode* options = root.FindChild(u"options")) {
        // Starts from the built-in defaults. The render entries inherit the result, so it has to
        // be set before they are read.
        m_GlobalOptions = ReadFontOptions(*options, FontOptions{});
    }
    for (const auto& child : root.GetChildren()) {
        if (!NamedNoCase(*child, u"file")) {
            continue;
        }
        String source;
        child->GetAttribute(source, String(u"src"));
        if (source.IsEmpty()) {
            continue;
        }
        if (!child->GetAttributeBool(String(u"system"), false)) {
            // A file of the game is tried whatever its extension; FreeType decides whether it is a
            // font. A system file needs a known extension, and there a collection is allowed too.
            LoadFontFile(source);
        } else if (HasFontExtension(source, true)) {
            LoadSystemFontFile(source);
        }
    }
}

void FontManager::ScanFontFolders()
{
    FileManager* files = FileManager::Get();
    if (!files) {
        return;
    }
    StringList names;
    files->ListFiles(String(u"fonts/*"), names);
    for (const String& name : names) {
        // Collections in the folder are skipped; one is loaded only when the fonts file names it.
        if (HasFontExtension(name, false)) {
            LoadFontFile(name);
        }
    }
}

void FontManager::ReadAliasesAndRenders(const XmlNode& root)
{
    for (const auto& child : root.GetChildren()) {
        if (!NamedNoCase(*child, u"alias")) {
            continue;
        }
        FontStyle from;
        FontStyle to;
        if (ReadStyle(child->FindChild(u"from"), from) && ReadStyle(child->FindChild(u"to"), to)) {
            m_Aliases.emplace_back(std::move(from), std::move(to));
        }
    }
    // Entries keep their order in the file, which matters because GetFace takes the first one that
    // matches.
    for (const auto& child : root.GetChildren()) {
        if (!NamedNoCase(*child, u"render")) {
            continue;
        }
        FontDescriptor descriptor;
        child->GetAttribute(descriptor.name, String(u"name"));
        descriptor.size = child->GetAttributeInt(String(u"size"));
        descriptor.bold = child->GetAttributeBool(String(u"bold"), false);
        descriptor.italic = child->GetAttributeBool(String(u"italic"), false);
        m_Renders.emplace_back(std::move(descriptor), ReadFontOptions(*child, m_GlobalOptions));
    }
}

FT_Face FontManager::FindLoaded(const String& path) const
{
    for (const auto& entry : m_Faces) {
        if (EqualsNoCase(entry->path.View(), path.View())) {
            return entry->face;
        }
    }
    return nullptr;
}

FT_Face FontManager::LoadFontFile(const String& path)
{
    // The key is the path as given, without the folder. System files loaded by name share these
    // keys, so whichever file of a name came first is returned for both.
    if (FT_Face loaded = FindLoaded(path)) {
        return loaded;
    }
    FileManager* files = FileManager::Get();
    // A name from the fonts file stays inside the fonts folder.
    if (!m_Library || !files || !IsContainedRelativePath(path.View())) {
        return nullptr;
    }
    const FileSource file = files->GetFile(kFontsFolder + path);
    if (!file.IsFound()) {
        return nullptr;
    }
    // The bytes are copied because FreeType reads from them as long as the face is open, while
    // `file` ends with this function.
    return LoadFace(path, std::vector<uint8_t>(file.GetData(), file.GetData() + file.GetSize()));
}

FT_Face FontManager::LoadSystemFontFile(const String& fileName)
{
    if (FT_Face loaded = FindLoaded(fileName)) {
        return loaded;
    }
    if (!m_Library) {
        return nullptr;
    }
    const std::string found = Platform::Text::FindSystemFontFile(fileName.ToUtf8());
    if (found.empty()) {
        return nullptr;
    }
    std::optional<std::vector<uint8_t>> bytes = Platform::Fs::ReadWholeFile(found);
    if (!bytes) {
        return nullptr;
    }
    return LoadFace(fileName, std::move(*bytes));
}

// The system is asked on every call, since the path it finds is the key of the loaded face. The
// new face joins the common list, so GetFace can find it later under the family name stored in the
// font itself.
FT_Face FontManager::LoadSystemFamily(const String& family, bool bold, bool italic)
{
    if (!m_Library) {
        return nullptr;
    }
    const std::string found = Platform::Text::FindSystemFontFamily(family.ToUtf8(), bold, italic);
    if (found.empty()) {
        return nullptr;
    }
    // Kept under its full path, apart from the game's own file names.
    const String path = Utf8ToWide(found);
    if (FT_Face loaded = FindLoaded(path)) {
        return loaded;
    }
    std::optional<std::vector<uint8_t>> bytes = Platform::Fs::ReadWholeFile(found);
    return bytes ? LoadFace(path, std::move(*bytes)) : nullptr;
}

// Opens the first face in the bytes, so a collection gives only its face 0. On failure nothing is
// added and the bytes are freed.
FT_Face FontManager::LoadFace(const String& path, std::vector<uint8_t> bytes)
{
    if (bytes.empty()) {
        return nullptr;
    }
    FT_Open_Args args{};
    // FreeType does not copy memory it is given, so the buffer must outlive the face. AddFace
    // takes it over for that reason.
    args.flags = FT_OPEN_MEMORY;
    args.memory_base = bytes.data();
    args.memory_size = static_cast<FT_Long>(bytes.size());
    FT_Face face = nullptr;
    if (FT_Open_Face(m_Library, &args, 0, &face) != 0) {
        return nullptr;
    }
    AddFace(face, path, std::move(bytes));
    return face;
}

void FontManager::AddFace(FT_Face face, const String& path, std::vector<uint8_t> bytes)
{
    auto entry = std::make_unique<FontFace>();
    // A font without a family name gets an empty one and can still be found by its path.
    entry->family = face->family_name ? AnsiToWide(face->family_name) : String();
    entry->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    entry->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    entry->face = face;
    entry->path = path;
    // The vector's buffer does not move with the vector, so the face keeps reading it.
    entry->bytes = std::move(bytes);
    // OpenType faces without a kerning table of their own are kerned from their GPOS pairs.
    const std::u16string_view name = path.View();
    // The length test comes first because size() - 4 would wrap on a shorter path and make substr
    // throw.
    const bool isOtf = name.size() >= 4 && EqualsNoCase(name.substr(name.size() - 4), u".otf");
    if (isOtf && !FT_HAS_KERNING(face) && !FT_IS_FIXED_WIDTH(face)) {
        entry->kerning = ReadOtfKerning(entry->bytes.data(), entry->bytes.size());
    }
    // A borrowed pointer, null when there is no reader. The entry owns the reader, and it stays at
    // its address when the face list grows.
    face->generic.data = entry->kerning.get();
    m_Faces.push_back(std::move(entry));
}

FT_Face FontManager::GetFace(const FontDescriptor& descriptor, bool zeroOffsets, FontOptions& options) const
{
    // Cleared first, so that both null returns leave zeroed options behind.
    options = FontOptions{0, 0.0, 0.0, {0, 0}, {0, 0}, {0, 0}};
    if (!m_Library) {
        return nullptr;
    }
    FontDescriptor request = descriptor;
    // One alias is applied at most. With A to B and B to C in the file, a request for A ends at B.
    // The size of the request stays.
    for (const auto& [from, to] : m_Aliases) {
        if (SameStyle(from.name, from.bold, from.italic, request)) {
            request.name = to.name;
            request.bold = to.bold;
            request.italic = to.italic;
            break;
        }
    }
    FT_Face face = nullptr;
    for (const auto& entry : m_Faces) {
        if (SameStyle(entry->family, entry->bold, entry->italic, request)) {
            face = entry->face;
            break;
        }
    }
    if (!face) {
        return nullptr;
    }
    // Matched against the name after the alias, so an entry has to name the target. A size of 0 on
    // either side fits any size: an entry of size 0 listed before one of size 12 also serves a
    // request for 12.
    for (const auto& [render, renderOptions] : m_Renders) {
        if (SameStyle(render.name, render.bold, render.italic, request) &&
            (render.size == request.size || render.size == 0 || request.size == 0)) {
            options = renderOptions;
            return face;
        }
    }
    options = m_GlobalOptions;
    // Affects only the global fallback; a matching render entry keeps its own spacing and offsets.
    // Gamma and load flags stay as they are.
    if (zeroOffsets) {
        options.heightMultiplier = 0.0;
        options.offsetLeftAlign = {0, 0};
        options.offsetCenterAlign = {0, 0};
        options.offsetRightAlign = {0, 0};
    }
    return face;
}

} // namespace KavellEngine
