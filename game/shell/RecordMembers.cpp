/*
 * Stores string-keyed maps as XML and reads them back. The typed functions differ only in the
 * lambda that writes or reads one value; the two templates walk the map and handle the key
 * attribute. The key always travels in that attribute, because the element name may have fallen
 * back to the member name.
 */
#include "game/shell/RecordMembers.h"

namespace Petalwick {

using KavellEngine::String;
using KavellEngine::XmlNode;

namespace {

const String kKey(u"key");

bool IsNameStart(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
}

bool IsNameChar(char16_t c)
{
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

// Returns the map's element, or null without a parent. An empty map still gets its element, and
// entries follow the sorted key order of std::map.
template <typename Value, typename WriteEntry>
XmlNode* WriteMap(const std::map<String, Value>& values, const String& name, XmlNode* parent, WriteEntry writeEntry)
{
    if (!parent) {
        return nullptr;
    }
    XmlNode* map = KavellEngine::AppendNamedChild(name, *parent);
    for (const auto& [key, value] : values) {
        // An entry the writer returns no element for has nowhere to put its key and is passed
        // over.
        if (XmlNode* entry = writeEntry(MapEntryElementName(key, name), value, map)) {
            entry->SetAttribute(kKey, key);
        }
    }
    return map;
}

// Merges into out: keys the element lacks keep their values, and with a key given twice the later
// entry wins. A missing record or map element changes nothing.
template <typename Value, typename ReadEntry>
void ReadMap(std::map<String, Value>& out, const String& name, const XmlNode* record, ReadEntry readEntry)
{
    const XmlNode* map = record ? record->FindChild(name) : nullptr;
    if (!map) {
        return;
    }
    for (const std::unique_ptr<XmlNode>& child : map->GetChildren()) {
        const String* key = child->FindAttribute(kKey);
        if (!key) {
            continue;
        }
        // Starts from the value already held, or from false or 0 for a new key, so a reader that
        // leaves the value alone keeps it.
        Value value = out.count(*key) ? out[*key] : Value();
        readEntry(value, child.get());
        // Runs whatever the reader did, so a key that was read is present afterwards.
        out[*key] = value;
    }
}

} // namespace

// With member name "m_Category", the key "red_2" stays as it is, while "2_red", "red hat" and the
// empty key give "m_Category". Letters outside ASCII and colons also lead to the member name.
String MapEntryElementName(const String& key, const String& memberName)
{
    const std::u16string_view text = key.View();
    if (text.empty() || !IsNameStart(text[0])) {
        return memberName;
    }
    for (char16_t c : text) {
        if (!IsNameChar(c)) {
            return memberName;
        }
    }
    return key;
}

// For entries whose content the caller fills in through the returned element.
XmlNode* AppendMapEntry(const String& key, const String& memberName, XmlNode& map)
{
    XmlNode* entry = KavellEngine::AppendNamedChild(MapEntryElementName(key, memberName), map);
    entry->SetAttribute(kKey, key);
    return entry;
}

XmlNode* WriteBoolMapMember(const std::map<String, bool>& values, const String& name, XmlNode* parent)
{
    return WriteMap(values, name, parent, [](const String& entryName, bool value, XmlNode* map) {
        return KavellEngine::WriteBoolMember(entryName, value, map);
    });
}

XmlNode* WriteIntMapMember(const std::map<String, int32_t>& values, const String& name, XmlNode* parent)
{
    return WriteMap(values, name, parent, [](const String& entryName, int32_t value, XmlNode* map) {
        return KavellEngine::WriteIntMember(value, entryName, map);
    });
}

XmlNode* WriteUIntMapMember(const std::map<String, uint32_t>& values, const String& name, XmlNode* parent)
{
    return WriteMap(values, name, parent, [](const String& entryName, uint32_t value, XmlNode* map) {
        return KavellEngine::WriteUIntMember(entryName, value, map);
    });
}

void ReadBoolMapMember(std::map<String, bool>& out, const String& name, const XmlNode* record)
{
    ReadMap(out, name, record, [&name](bool& value, const XmlNode* entry) {
        KavellEngine::ReadBoolMember(value, name, entry);
    });
}

void ReadIntMapMember(std::map<String, int32_t>& out, const String& name, const XmlNode* record)
{
    ReadMap(out, name, record, [&name](int32_t& value, const XmlNode* entry) {
        KavellEngine::ReadIntMember(value, name, entry);
    });
}

void ReadUIntMapMember(std::map<String, uint32_t>& out, const String& name, const XmlNode* record)
{
    ReadMap(out, name, record, [&name](uint32_t& value, const XmlNode* entry) {
        KavellEngine::ReadUIntMember(value, name, entry);
    });
}

} // namespace Petalwick
