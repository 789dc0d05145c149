#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Petalwick {

// The reader of the INI-like options files that describe ambient sound. The text is 8-bit and
// is kept as it stands. Lines are cut at runs of CR and LF; leading spaces are skipped; ";"
// starts a comment line; "[name]" opens a section (names may repeat, every section stays);
// `#include "file"` loads another file at that point; any other line is "key value", "key=value"
// or "key = value", the value ending at a ";". Key lines count only after a section has been
// opened in the current top-level load.
class aOptionsFile {
public:
    static constexpr size_t kMaxLineBytes = 1023;
    // Deeper includes are refused, so that no chain of files can exhaust the stack.
    static constexpr size_t kMaxIncludeDepth = 16;
    // Files that include others several times grow exponentially with the depth: a load reads
    // at most this many lines with all its includes, and the rest is left out with a log line.
    static constexpr size_t kMaxLoadedLines = 16384;

    using Entry = std::pair<std::string, std::string>;
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };

    // Reads the file through the file manager and appends its sections. The path (UTF-8) must
    // stay inside the data folders. A top-level load starts with no section opened; a nested
    // one (an include) goes on with the section of the file that included it. False when the
    // path is refused or no file of that name exists; what could be read stays.
    bool Load(const std::string& path, bool topLevel);

    // The value of the key in the first section of exactly that name; empty when either is
    // missing.
    std::string GetValue(const std::string& sectionName, const std::string& key) const;
    // Appends the tokens of GetValue, cut at every run of commas and blanks.
    void GetValueList(const std::string& sectionName, const std::string& key, std::vector<std::string>& out) const;

    // The current section: false, empty and empty when the cursor stands at the end.
    bool HasKey(const std::string& key) const;
    std::string GetCurrentValue(const std::string& key) const;
    std::string GetCurrentSectionName() const;

    void MoveToFirstSection() { m_Current = 0; }
    void MoveToNextSection()
    {
        if (m_Current < m_Sections.size()) {
            ++m_Current;
        }
    }
    bool IsAtEnd() const { return m_Current >= m_Sections.size(); }

    const std::vector<Section>& GetSections() const { return m_Sections; }

private:
    void ParseLine(std::string_view line);
    const Section* FindSection(const std::string& name) const;
    const Section* CurrentSection() const { return IsAtEnd() ? nullptr : &m_Sections[m_Current]; }

    std::vector<Section> m_Sections;
    size_t m_Current = 0;
    bool m_SectionOpened = false;
    // The files being loaded, outermost first, to refuse an include of a file already open.
    std::vector<std::string> m_OpenFiles;
    // What the outermost load may still read, and whether it has stopped for that.
    size_t m_LinesLeft = 0;
    bool m_LinesCut = false;
};

} // namespace Petalwick
