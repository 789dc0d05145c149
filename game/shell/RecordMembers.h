#pragma once

#include <cstdint>
#include <map>

#include "engine/core/SerialMembers.h"

namespace Petalwick {

// Map members of the game records: the member's element holds one member element per entry,
// carrying the attribute "key" with the entry's key. Readers take the key from "key" whatever the
// element is called, skip entries without one, and add to or replace what the map holds.
KavellEngine::XmlNode* WriteBoolMapMember(const std::map<KavellEngine::String, bool>& values,
                                          const KavellEngine::String& name, KavellEngine::XmlNode* parent);
KavellEngine::XmlNode* WriteIntMapMember(const std::map<KavellEngine::String, int32_t>& values,
                                         const KavellEngine::String& name, KavellEngine::XmlNode* parent);
KavellEngine::XmlNode* WriteUIntMapMember(const std::map<KavellEngine::String, uint32_t>& values,
                                          const KavellEngine::String& name, KavellEngine::XmlNode* parent);
void ReadBoolMapMember(std::map<KavellEngine::String, bool>& out, const KavellEngine::String& name,
                       const KavellEngine::XmlNode* record);
void ReadIntMapMember(std::map<KavellEngine::String, int32_t>& out, const KavellEngine::String& name,
                      const KavellEngine::XmlNode* record);
void ReadUIntMapMember(std::map<KavellEngine::String, uint32_t>& out, const KavellEngine::String& name,
                       const KavellEngine::XmlNode* record);

// The element name of a map entry: the key itself when it is a plain XML name, else the member
// name, so that a key from data with blanks or markup cannot make the saved file unreadable.
KavellEngine::String MapEntryElementName(const KavellEngine::String& key, const KavellEngine::String& memberName);

// Appends an entry element of that key to the map's element and returns it.
KavellEngine::XmlNode* AppendMapEntry(const KavellEngine::String& key, const KavellEngine::String& memberName,
                                      KavellEngine::XmlNode& map);

// A record's member element as the readers take it.
inline const KavellEngine::XmlNode* Member(const KavellEngine::XmlNode& record, const char16_t* name)
{
    return record.FindChild(name);
}

} // namespace Petalwick
