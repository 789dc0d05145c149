#pragma once

#include <cstdint>
#include <map>

#include "engine/core/Singleton.h"
#include "engine/core/String.h"

namespace KavellEngine {

// The game's display texts by number, from "StringTable.xml": Entry elements under the root,
// each with an "id" (decimal or "0x" hexadecimal) and a Text child. Indentation inside the XML
// does not reach the screen: every line of a text is trimmed, while its line breaks and inner
// empty lines stay.
class StringTable : public Singleton<StringTable> {
public:
    static constexpr const char16_t* kFileName = u"StringTable.xml";

    StringTable();
    ~StringTable();

    // A missing or unparsable file leaves the table empty and is not a failure; an Entry without
    // an id or without text is, and the entries before it stay.
    bool Load();
    // The empty string for an unknown id.
    String Lookup(uint32_t id) const;

    // The treatment a text gets before it is stored.
    static String TrimLines(const String& text);

private:
    std::map<uint32_t, String> m_Texts;
};

} // namespace KavellEngine
