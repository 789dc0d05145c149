/*
 * Parses INI-like text into a flat list of sections and answers lookups in it. Load cuts the text
 * into lines and hands them to ParseLine, which calls Load again for an include, so the two
 * recurse over one section list. m_OpenFiles follows that recursion and bounds it, while one line
 * budget covers the whole tree of includes. Lookups go either by section name, which finds the
 * first match, or through a cursor, which also reaches repeated sections.
 */
#include "game/shell/aOptionsFile.h"

#include <algorithm>

#include "engine/core/FileManager.h"
#include "engine/core/Logger.h"
#include "engine/core/PathUtil.h"
#include "engine/core/TextConvert.h"

using namespace KavellEngine;

namespace Petalwick {

namespace {

constexpr std::string_view kInclude = "#include";

bool IsLineBreak(char ch)
{
    return ch == '\r' || ch == '\n';
}

bool IsTokenSeparator(char ch)
{
    return ch == ',' || ch == ' ';
}

// Data paths name the same file whatever their case and separators.
std::string FileKey(const std::string& path)
{
    std::string key = path;
    for (char& ch : key) {
        if (ch == '/') {
            ch = '\\';
        } else if (ch >= 'A' && ch <= 'Z') {
            ch = static_cast<char>(ch - 'A' + 'a');
        }
    }
    return key;
}

// The quoted name after the word: at least one character other than a quote must follow the
// word, and the name runs from the next quote to the following one or the end of the line.
std::string IncludeName(std::string_view line)
{
    const std::string_view rest = line.substr(kInclude.size());
    if (rest.empty() || rest[0] == '"') {
        return {};
    }
    const size_t open = rest.find('"', 1);
    if (open == std::string_view::npos) {
        return {};
    }
    const std::string_view name = rest.substr(open + 1);
    // Without a closing quote, find gives npos and substr takes the rest of the line.
    return std::string(name.substr(0, name.find('"')));
}

} // namespace

bool aOptionsFile::Load(const std::string& path, bool topLevel)
{
    if (topLevel) {
        // Sections of earlier loads stay in the list, but key lines cannot join them until this
        // load opens one of its own.
        m_SectionOpened = false;
    }
    const String widePath = Utf8ToWide(path);
    // Includes come through here too, so the names inside a file are held to the same rule as the
    // caller's path.
    if (!IsContainedRelativePath(widePath.View())) {
        KAVELL_LOG(kLogError | kLogGame, u"Options file refused, its path leaves the data folders: %S", path.c_str());
        return false;
    }
    const std::string key = FileKey(path);
    // Only the chain of open files is searched: a file may be included twice in turn, but not from
    // within itself.
    if (std::find(m_OpenFiles.begin(), m_OpenFiles.end(), key) != m_OpenFiles.end()) {
        KAVELL_LOG(kLogError | kLogGame, u"Options file %S is already being read; the include is ignored", path.c_str());
        return false;
    }
    if (m_OpenFiles.size() >= kMaxIncludeDepth) {
        KAVELL_LOG(kLogError | kLogGame, u"Options file %S is included too deeply; the include is ignored", path.c_str());
        return false;
    }
    FileManager* files = FileManager::Get();
    const FileSource file = files ? files->GetFile(widePath) : FileSource();
    if (!file.IsFound()) {
        KAVELL_LOG(kLogGame, u"Options file not found: %S", path.c_str());
        return false;
    }

    // An include arrives with its parent still in m_OpenFiles and so draws on the parent's
    // remaining budget instead of a new one.
    if (m_OpenFiles.empty()) {
        m_LinesLeft = kMaxLoadedLines;
        m_LinesCut = false;
    }
    m_OpenFiles.push_back(key);
    const std::string_view text(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    size_t position = 0;
    int lineNumber = 0;
    // Testing m_LinesCut here also stops the including files once a nested load has used up the
    // budget.
    while (position < text.size() && !m_LinesCut) {
        if (m_LinesLeft == 0) {
            KAVELL_LOG(kLogError | kLogGame, u"Options file %S: the load passes %d lines with its includes; the rest is not read",
                       path.c_str(), static_cast<int>(kMaxLoadedLines));
            m_LinesCut = true;
            break;
        }
        --m_LinesLeft;
        size_t end = position;
        while (end < text.size() && !IsLineBreak(text[end])) {
            ++end;
        }
        std::string_view line = text.substr(position, end - position);
        ++lineNumber;
        if (line.size() > kMaxLineBytes) {
            KAVELL_LOG(kLogWarning | kLogGame, u"Options file %S, line %d: cut to %d bytes", path.c_str(), lineNumber,
                       static_cast<int>(kMaxLineBytes));
            line = line.substr(0, kMaxLineBytes);
        }
        if (!line.empty()) {
            ParseLine(line);
        }
        position = end;
        // A CR LF pair and any blank lines after it are passed in one go, so they cost no budget
        // and do not raise lineNumber.
        while (position < text.size() && IsLineBreak(text[position])) {
            ++position;
        }
    }
    m_OpenFiles.pop_back();
    // Each completed load, nested ones included, puts the cursor back on the first section.
    m_Current = 0;
    return true;
}

void aOptionsFile::ParseLine(std::string_view line)
{
    // For a line of spaces alone the search gives npos; min turns that into the line's size and
    // leaves it empty.
    line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
    if (line.empty() || line[0] == ';') {
        return;
    }
    // Tested ahead of the section check below, so an include also works before the first section.
    if (line.starts_with(kInclude)) {
        const std::string name = IncludeName(line);
        if (!name.empty()) {
            Load(name, false);
        }
        return;
    }
    if (line[0] == '[') {
        const std::string_view name = line.substr(1);
        // A name without its closing bracket runs to the end of the line.
        m_Sections.push_back(Section{std::string(name.substr(0, name.find(']'))), {}});
        m_SectionOpened = true;
        return;
    }
    if (!m_SectionOpened || m_Sections.empty()) {
        return;
    }
    // For "volume = 0.5 ; loud" keyEnd is 6, the key is "volume" and the value becomes "0.5 ". The
    // trailing blank stays; GetValueList drops it as a separator.
    const size_t keyEnd = std::min(line.find_first_of(" ="), line.size());
    const std::string_view key = line.substr(0, keyEnd);
    std::string_view value = line.substr(keyEnd);
    value.remove_prefix(std::min(value.find_first_not_of(" ="), value.size()));
    value = value.substr(0, value.find(';'));
    // A key with nothing after it is stored with an empty value, so HasKey still finds it.
    m_Sections.back().entries.emplace_back(std::string(key), std::string(value));
}

const aOptionsFile::Section* aOptionsFile::FindSection(const std::string& name) const
{
    for (const Section& section : m_Sections) {
        if (section.name == name) {
            return &section;
        }
    }
    return nullptr;
}

namespace {

const std::string* FindEntry(const aOptionsFile::Section& section, const std::string& key)
{
    // When a key is repeated in a section, its first entry wins.
    for (const aOptionsFile::Entry& entry : section.entries) {
        if (entry.first == key) {
            return &entry.second;
        }
    }
    return nullptr;
}

} // namespace

std::string aOptionsFile::GetValue(const std::string& sectionName, const std::string& key) const
{
    const Section* section = FindSection(sectionName);
    if (!section) {
        return {};
    }
    const std::string* value = FindEntry(*section, key);
    if (!value) {
        KAVELL_LOG(kLogGame, u"aOptionsFile. Cannot find key: [%S].%S", sectionName.c_str(), key.c_str());
        return {};
    }
    return *value;
}

void aOptionsFile::GetValueList(const std::string& sectionName, const std::string& key, std::vector<std::string>& out) const
{
    const std::string value = GetValue(sectionName, key);
    size_t position = 0;
    while (position < value.size()) {
        while (position < value.size() && IsTokenSeparator(value[position])) {
            ++position;
        }
        const size_t start = position;
        while (position < value.size() && !IsTokenSeparator(value[position])) {
            ++position;
        }
        // A value that ends in separators reaches this point with no token, and nothing is added
        // for it.
        if (position > start) {
            out.push_back(value.substr(start, position - start));
        }
    }
}

bool aOptionsFile::HasKey(const std::string& key) const
{
    const Section* section = CurrentSection();
    return section && FindEntry(*section, key);
}

std::string aOptionsFile::GetCurrentValue(const std::string& key) const
{
    const Section* section = CurrentSection();
    const std::string* value = section ? FindEntry(*section, key) : nullptr;
    // A missing key gives an empty string without the log line that GetValue writes.
    return value ? *value : std::string();
}

std::string aOptionsFile::GetCurrentSectionName() const
{
    const Section* section = CurrentSection();
    return section ? section->name : std::string();
}

} // namespace Petalwick
