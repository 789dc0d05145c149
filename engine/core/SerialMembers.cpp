/*
 * Turns numbers, flags, strings, lists and nested records into XML elements and reads them back.
 * Each scalar writer gets its value and type text from a Format function and passes both to
 * AppendMember, which builds the element. The scalar readers look only at the value and ignore the
 * saved type; the typed record list alone uses the type, to choose the class to create. Lists are
 * elements of their own, filled by the scalar writers or by the records themselves. They are read
 * back by position, so the order of children matters and their names do not.
 */
#include "engine/core/SerialMembers.h"

#include "engine/core/Format.h"
#include "engine/core/StringUtil.h"
#include "engine/core/TextConvert.h"

namespace KavellEngine {

namespace {

// Writers and readers share these texts, so changing one leaves members saved earlier without a
// match.
const String kValue(u"value");
const String kType(u"type");
// Compared before the class lookup, so a typed list can't hold a class of this name.
const String kNullType(u"NULL");

XmlNode* AppendMember(const String& name, const String& valueText, const String& typeText, XmlNode* parent)
{
    if (!parent) {
        return nullptr;
    }
    // The element gets its attributes first, because ownership then moves to the parent and the
    // caller receives only a plain pointer to it.
    auto element = std::make_unique<XmlNode>(name);
    if (!valueText.IsEmpty()) {
        element->SetAttribute(kValue, valueText);
    }
    element->SetAttribute(kType, typeText);
    return parent->AppendChild(std::move(element));
}

const String* FindValue(const XmlNode* element)
{
    // Null stands for a missing element as well as a missing attribute, so number and flag readers
    // need one test to keep the caller's default.
    return element ? element->FindAttribute(kValue) : nullptr;
}

// The class whose factory a typed list asks for an entry of that type; null when there is none.
const RInstanceClass* FindRecordClass(const String& typeName)
{
    // Class names are narrow text, so this reverses the Utf8ToWide conversion made when the type
    // was written.
    return CastToRInstanceClass(RClass::FindByName(WideToUtf8(typeName.View())));
}

} // namespace

void FormatIntValue(int32_t value, String& valueText, String& typeText)
{
    valueText = Format(u"%d", value);
    typeText = u"int";
}

void FormatUIntValue(uint32_t value, String& valueText, String& typeText)
{
    // The cast keeps the bits and changes only the reading of them: 3000000000 is written as
    // "-1294967296".
    valueText = Format(u"%d", static_cast<int32_t>(value));
    typeText = u"uint";
}

void FormatFloatValue(float value, String& valueText, String& typeText)
{
    valueText = Format(u"%f", static_cast<double>(value));
    typeText = u"float";
}

void FormatDoubleValue(double value, String& valueText, String& typeText)
{
    valueText = Format(u"%f", value);
    typeText = u"double";
}

void FormatBoolValue(bool value, String& valueText, String& typeText)
{
    // A digit rather than a word, because ReadBoolValue parses the text as a number.
    valueText = Format(u"%d", value ? 1 : 0);
    typeText = u"bool";
}

void FormatStringValue(const String& value, String& valueText, String& typeText)
{
    valueText = value;
    typeText = u"String";
}

int32_t ReadIntValue(const String& text)
{
    // Base 0 turns on the prefix detection: "0x10" gives 16 and "010" gives 8. FormatIntValue
    // writes plain decimals without leading zeros, so its own output is not affected.
    return ParseLong(text.View(), 0);
}

bool ReadBoolValue(const String& text)
{
    return ReadIntValue(text) != 0;
}

XmlNode* WriteIntMember(int32_t value, const String& name, XmlNode* parent)
{
    String valueText;
    String typeText;
    FormatIntValue(value, valueText, typeText);
    return AppendMember(name, valueText, typeText, parent);
}

XmlNode* WriteUIntMember(const String& name, uint32_t value, XmlNode* parent)
{
    String valueText;
    String typeText;
    FormatUIntValue(value, valueText, typeText);
    return AppendMember(name, valueText, typeText, parent);
}

XmlNode* WriteFloatMember(float value, const String& name, XmlNode* parent)
{
    String valueText;
    String typeText;
    FormatFloatValue(value, valueText, typeText);
    return AppendMember(name, valueText, typeText, parent);
}

XmlNode* WriteDoubleMember(double value, const String& name, XmlNode* parent)
{
    String valueText;
    String typeText;
    FormatDoubleValue(value, valueText, typeText);
    return AppendMember(name, valueText, typeText, parent);
}

XmlNode* WriteBoolMember(const String& name, bool value, XmlNode* parent)
{
    String valueText;
    String typeText;
    FormatBoolValue(value, valueText, typeText);
    return AppendMember(name, valueText, typeText, parent);
}

XmlNode* WriteStringMember(const String& name, const String& value, XmlNode* parent)
{
    String valueText;
    String typeText;
    FormatStringValue(value, valueText, typeText);
    return AppendMember(name, valueText, typeText, parent);
}

XmlNode* WriteIndexedBoolMember(const String& name, int index, bool value, XmlNode* parent)
{
    // Must build the same name as ListEntryName: "m_Flags" with index 2 gives "m_Flags2".
    return WriteBoolMember(Format(u"%s%d", name, index), value, parent);
}

XmlNode* WriteIntVectorMember(const std::vector<int32_t>& values, const String& name, XmlNode* parent)
{
    if (!parent) {
        return nullptr;
    }
    // The list element is created even for an empty vector, which reads back as a list that adds
    // nothing.
    XmlNode* list = AppendNamedChild(name, *parent);
    for (size_t i = 0; i < values.size(); ++i) {
        WriteIntMember(values[i], ListEntryName(name, i), list);
    }
    return list;
}

XmlNode* WriteBoolVectorMember(const std::vector<bool>& values, const String& name, XmlNode* parent)
{
    if (!parent) {
        return nullptr;
    }
    XmlNode* list = AppendNamedChild(name, *parent);
    for (size_t i = 0; i < values.size(); ++i) {
        WriteIndexedBoolMember(name, static_cast<int>(i), values[i], list);
    }
    return list;
}

// The name goes unused in the scalar readers, since the caller has already looked up the element.
void ReadIntMember(int32_t& out, const String&, const XmlNode* element)
{
    if (const String* value = FindValue(element)) {
        out = ReadIntValue(*value);
    }
}

void ReadUIntMember(uint32_t& out, const String&, const XmlNode* element)
{
    if (const String* value = FindValue(element)) {
        out = ParseULong(value->View(), 0);
    }
}

void ReadFloatMember(float& out, const String&, const XmlNode* element)
{
    if (const String* value = FindValue(element)) {
        // Parsed in double precision and then narrowed, so both floating-point readers accept the
        // same text.
        out = static_cast<float>(ParseDouble(value->View()));
    }
}

void ReadDoubleMember(double& out, const String&, const XmlNode* element)
{
    if (const String* value = FindValue(element)) {
        out = ParseDouble(value->View());
    }
}

void ReadBoolMember(bool& out, const String&, const XmlNode* element)
{
    if (const String* value = FindValue(element)) {
        out = ReadBoolValue(*value);
    }
}

void ReadStringMember(String& out, const String&, const XmlNode* element)
{
    if (element) {
        element->GetAttribute(out, kValue);
    }
}

void ReadIntVectorMember(std::vector<int32_t>& out, const String& name, const XmlNode* parent)
{
    const XmlNode* list = parent ? parent->FindChild(name) : nullptr;
    if (!list) {
        return;
    }
    for (const std::unique_ptr<XmlNode>& child : list->GetChildren()) {
        // Starts from 0 for each child, so one without a value still takes its place: children
        // holding 5, nothing and 7 append 5, 0 and 7.
        int32_t value = 0;
        ReadIntMember(value, name, child.get());
        out.push_back(value);
    }
}

void ReadBoolVectorMember(std::vector<bool>& out, const String& name, const XmlNode* parent)
{
    const XmlNode* list = parent ? parent->FindChild(name) : nullptr;
    if (!list) {
        return;
    }
    for (const std::unique_ptr<XmlNode>& child : list->GetChildren()) {
        // A child without a value counts as false and keeps the later flags at their index.
        bool value = false;
        ReadBoolMember(value, name, child.get());
        out.push_back(value);
    }
}

bool WriteObjectAndType(SerialXMLClass& record, String& typeText, XmlNode& element)
{
    const bool written = record.Write(element);
    // Set even when the record reports that it wrote nothing, so the caller must look at the
    // result and not at the type text.
    typeText = Utf8ToWide(record.GetClass()->GetName());
    return written;
}

String ListEntryName(const String& name, size_t index)
{
    return Format(u"%s%d", name, static_cast<int>(index));
}

XmlNode* SerialMembersDetail::WriteObjectVectorEntry(SerialXMLClass* entry, const String& childName, bool typed,
                                                     XmlNode& list)
{
    // The child is added before the entry is examined, so a null entry still occupies its index.
    XmlNode* child = AppendNamedChild(childName, list);
    if (!entry) {
        if (typed) {
            child->SetAttribute(kType, kNullType);
        }
        return child;
    }
    entry->Write(*child);
    // The result of Write is not consulted: an entry that writes nothing keeps its child and, if
    // its class qualifies, its type.
    if (typed && CastToRInstanceClass(entry->GetClass())) {
        child->SetAttribute(kType, Utf8ToWide(entry->GetClass()->GetName()));
    }
    return child;
}

void ReadTypedObjectVectorMember(SerialXMLVector& out, const String& name, const XmlNode* parent)
{
    const XmlNode* list = parent ? parent->FindChild(name) : nullptr;
    if (!list) {
        return;
    }
    for (const std::unique_ptr<XmlNode>& child : list->GetChildren()) {
        const String* type = child->FindAttribute(kType);
        if (!type) {
            // Keeps the slot filled, so later entries stay at the index they were saved with.
            auto record = std::make_unique<SerialXMLClass>();
            record->Read(*child);
            out.push_back(std::move(record));
            continue;
        }
        if (*type == kNullType) {
            out.push_back(nullptr);
            continue;
        }
        const RInstanceClass* recordClass = FindRecordClass(*type);
        // Held as a plain object first, because the named class may turn out not to be a record.
        std::unique_ptr<RObject> object(recordClass ? recordClass->CreateObject() : nullptr);
        // Until the release below, both pointers hold the same object, so nothing that could leave
        // the scope may come between. If the cast gives null, the first pointer is still the sole
        // owner and deletes the object on return.
        std::unique_ptr<SerialXMLClass> record(dynamic_cast<SerialXMLClass*>(object.get()));
        if (!record) {
            // An unknown or abstract class, or one that is no record: nothing more is read.
            return;
        }
        object.release();
        // The record is constructed before it reads, so members absent from the child keep their
        // constructor values. Entries appended before an early return stay in the list.
        record->Read(*child);
        out.push_back(std::move(record));
    }
}

} // namespace KavellEngine
