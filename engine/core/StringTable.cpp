/*
 * Fills a map of texts by id from the entries of a cached XML document and answers lookups from
 * it. Load passes each text through TrimLines before storing it, so Lookup returns either a
 * finished text or an empty one.
 */
#include "engine/core/StringTable.h"

#include "engine/core/StringUtil.h"
#include "engine/core/XmlCache.h"

namespace KavellEngine {

StringTable::StringTable() = default;
StringTable::~StringTable() = default;

String StringTable::TrimLines(const String& text)
{
    StringList lines;
    // No trimming at this step: it would skip line feeds as white space and so swallow the inner
    // empty lines.
    SplitString(Trim(text.View()), lines, u'\n', false);
    for (String& line : lines) {
        line = Trim(line.View());
    }
    return JoinLines(lines);
}

bool StringTable::Load()
{
    XmlCache* cache = XmlCache::Get();
    const XmlNode* root = cache ? cache->Get(String(kFileName), true) : nullptr;
    if (!root) {
        return true;
    }
    std::vector<const XmlNode*> entries;
    root->SelectNodes(String(u"/Entry"), entries);
    for (const XmlNode* entry : entries) {
        String id;
        String text;
        if (!entry->GetAttribute(id, String(u"id"))) {
            return false;
        }
        entry->GetTextAt(text, String(u"Text"));
        if (text.IsEmpty()) {
            return false;
        }
        // A repeated id replaces the earlier text.
        m_Texts[ParseUInt(id.View())] = TrimLines(text);
    }
    return true;
}

String StringTable::Lookup(uint32_t id) const
{
    const auto it = m_Texts.find(id);
    return it == m_Texts.end() ? String() : it->second;
}

} // namespace KavellEngine
