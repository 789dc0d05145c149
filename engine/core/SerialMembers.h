#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/SerialXMLClass.h"

namespace KavellEngine {

// The member format of saved records. A scalar member is an element named after the member
// ("m_Credits") with the attributes "value" (left out when its text is empty, which only an
// empty string gives) and "type" ("int", "uint", "float", "double", "bool", "String"). A list
// is an element named after the member whose children are named after the member and the index
// ("m_Credits0", "m_Credits1", ...).
//
// Writers append to the parent and return the new element; without a parent they write
// nothing and return null. Readers take the member's element as the caller found it with
// XmlNode::FindChild (list readers the record's element); a missing element, or for numbers and
// flags a missing "value", leaves the destination as it is. List readers append.

// The value text and the type text of a member.
void FormatIntValue(int32_t value, String& valueText, String& typeText);
// Written as a signed number: from 2^31 up the text is negative, and reads back unchanged.
void FormatUIntValue(uint32_t value, String& valueText, String& typeText);
// Six decimals.
void FormatFloatValue(float value, String& valueText, String& typeText);
void FormatDoubleValue(double value, String& valueText, String& typeText);
void FormatBoolValue(bool value, String& valueText, String& typeText);
void FormatStringValue(const String& value, String& valueText, String& typeText);

// C base detection ("0x" hexadecimal, leading 0 octal); a flag is any number but 0, so the
// words "true" and "false" both read as false.
int32_t ReadIntValue(const String& text);
bool ReadBoolValue(const String& text);

XmlNode* WriteIntMember(int32_t value, const String& name, XmlNode* parent);
XmlNode* WriteUIntMember(const String& name, uint32_t value, XmlNode* parent);
XmlNode* WriteFloatMember(float value, const String& name, XmlNode* parent);
XmlNode* WriteDoubleMember(double value, const String& name, XmlNode* parent);
XmlNode* WriteBoolMember(const String& name, bool value, XmlNode* parent);
XmlNode* WriteStringMember(const String& name, const String& value, XmlNode* parent);
// The entry of a bool list: a bool member named after the list and the index.
XmlNode* WriteIndexedBoolMember(const String& name, int index, bool value, XmlNode* parent);
XmlNode* WriteIntVectorMember(const std::vector<int32_t>& values, const String& name, XmlNode* parent);
XmlNode* WriteBoolVectorMember(const std::vector<bool>& values, const String& name, XmlNode* parent);

void ReadIntMember(int32_t& out, const String& name, const XmlNode* element);
void ReadUIntMember(uint32_t& out, const String& name, const XmlNode* element);
void ReadFloatMember(float& out, const String& name, const XmlNode* element);
void ReadDoubleMember(double& out, const String& name, const XmlNode* element);
void ReadBoolMember(bool& out, const String& name, const XmlNode* element);
// An element without "value" gives the empty string.
void ReadStringMember(String& out, const String& name, const XmlNode* element);
// One entry per child of the member's element, in order, whatever the children are called.
void ReadIntVectorMember(std::vector<int32_t>& out, const String& name, const XmlNode* parent);
void ReadBoolVectorMember(std::vector<bool>& out, const String& name, const XmlNode* parent);

// Writes the record into the element; the type text becomes the name of its class.
bool WriteObjectAndType(SerialXMLClass& record, String& typeText, XmlNode& element);

// One child per entry, into which the entry writes itself. Typed lists name each entry's class
// in "type" and mark a null entry with type="NULL"; untyped ones, used where every entry has the
// same class, leave a null entry's child empty.
template <typename Record>
XmlNode* WriteObjectVectorMember(const std::vector<std::unique_ptr<Record>>& records, const String& name, XmlNode* parent);
template <typename Record>
XmlNode* WriteTypedObjectVectorMember(const std::vector<std::unique_ptr<Record>>& records, const String& name,
                                      XmlNode* parent);

// Reads a typed list: a child without "type" becomes a record of the base class (which reads
// nothing), type="NULL" a null entry, and any other type a new record of that class read from
// the child. A type that names no record class that can be created ends the list there: that
// child and every later one are left out.
void ReadTypedObjectVectorMember(SerialXMLVector& out, const String& name, const XmlNode* parent);

// Reads an untyped list: every child of the member's element becomes a new Record read from it.
template <typename Record>
void ReadObjectVectorMember(std::vector<std::unique_ptr<Record>>& out, const String& name, const XmlNode* parent);

// The child name of a list entry: the member name and the index.
String ListEntryName(const String& name, size_t index);

namespace SerialMembersDetail {

// A typed entry names its class only when a typed list can create that class again by name;
// any other entry is written without a type and reads back as a record of the base class, so
// that it does not end the list when it is read.
XmlNode* WriteObjectVectorEntry(SerialXMLClass* entry, const String& childName, bool typed, XmlNode& list);

template <typename Record>
XmlNode* WriteObjectVector(const std::vector<std::unique_ptr<Record>>& records, const String& name, bool typed,
                           XmlNode* parent)
{
    if (!parent) {
        return nullptr;
    }
    XmlNode* list = AppendNamedChild(name, *parent);
    for (size_t i = 0; i < records.size(); ++i) {
        WriteObjectVectorEntry(records[i].get(), ListEntryName(name, i), typed, *list);
    }
    return list;
}

} // namespace SerialMembersDetail

template <typename Record>
XmlNode* WriteObjectVectorMember(const std::vector<std::unique_ptr<Record>>& records, const String& name, XmlNode* parent)
{
    return SerialMembersDetail::WriteObjectVector(records, name, false, parent);
}

template <typename Record>
XmlNode* WriteTypedObjectVectorMember(const std::vector<std::unique_ptr<Record>>& records, const String& name,
                                      XmlNode* parent)
{
    return SerialMembersDetail::WriteObjectVector(records, name, true, parent);
}

template <typename Record>
void ReadObjectVectorMember(std::vector<std::unique_ptr<Record>>& out, const String& name, const XmlNode* parent)
{
    const XmlNode* list = parent ? parent->FindChild(name) : nullptr;
    if (!list) {
        return;
    }
    for (const std::unique_ptr<XmlNode>& child : list->GetChildren()) {
        auto record = std::make_unique<Record>();
        record->Read(*child);
        out.push_back(std::move(record));
    }
}

} // namespace KavellEngine
