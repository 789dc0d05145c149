/*
 * Checks how member values and lists of records are written to XML nodes and read back. Small
 * probe classes, registered by name below, stand for the kinds of class a "type" attribute may
 * name: one that can be created as a record and several that cannot. The tests build a node tree,
 * compare its exact text, then read from that tree or from a parsed copy. Scalar readers take the
 * member's own element, while list readers take the owner and look the member up themselves.
 * Reading appends to lists, and an absent scalar leaves its variable as it was.
 */
#include <gtest/gtest.h>

#include "engine/core/SerialMembers.h"

using namespace KavellEngine;

namespace SerialProbe {

// A saved record as the game's records are: a reflected class created by name.
class ProbeRecord : public SerialXMLClass {
    KAVELL_DECLARE_INSTANCE_CLASS(ProbeRecord)

    ProbeRecord() = default;
    ProbeRecord(String name, int32_t count) : m_Name(std::move(name)), m_Count(count) {}

    bool Write(XmlNode& element) override
    {
        // Argument order differs between the writers: the string writer takes the name first, the
        // int writer the value first. The order of the calls fixes the order of the child elements
        // in the expected texts.
        WriteStringMember(u"m_Name", m_Name, &element);
        WriteIntMember(m_Count, u"m_Count", &element);
        return true;
    }
    bool Read(const XmlNode& element) override
    {
        // FindChild may find nothing. The readers then leave the member untouched, so a record
        // read from an empty element keeps its defaults, and Read still returns true.
        ReadStringMember(m_Name, u"m_Name", element.FindChild(u"m_Name"));
        ReadIntMember(m_Count, u"m_Count", element.FindChild(u"m_Count"));
        return true;
    }

    String m_Name;
    // The default of -1 lets a test tell a count that was never read from one read as 0.
    int32_t m_Count = -1;
};

// Registered below with the base class macro, so its name is known but no object can be created
// from it.
class AbstractRecord : public SerialXMLClass {
    KAVELL_DECLARE_INSTANCE_CLASS(AbstractRecord)
};

// Created by name, but no record.
class NotARecord : public RObject {
    KAVELL_DECLARE_INSTANCE_CLASS(NotARecord)
};

// A record whose class record is a plain one.
class PlainClassRecord : public SerialXMLClass {
    KAVELL_DECLARE_CLASS(PlainClassRecord)
};

// The quoted names are what appears in "type" attributes and must match exactly when a list is
// read. The macros used here decide which of the probes can be created by name.
KAVELL_IMPLEMENT_INSTANCE_CLASS(ProbeRecord, KavellEngine::RObject, u"ProbeRecord", nullptr)
KAVELL_IMPLEMENT_INSTANCE_BASE_CLASS(AbstractRecord, KavellEngine::RObject, u"AbstractRecord", nullptr)
KAVELL_IMPLEMENT_INSTANCE_CLASS(NotARecord, KavellEngine::RObject, u"NotARecord", nullptr)
KAVELL_IMPLEMENT_CLASS(PlainClassRecord, KavellEngine::RObject)

} // namespace SerialProbe

using SerialProbe::ProbeRecord;

namespace {

std::string Text(const XmlNode& node)
{
    String text;
    node.ToString(text);
    return text.ToUtf8();
}

// A parse error is recorded but does not stop the test, and the node is returned either way. The
// returned node is the document's outermost element itself, so callers look up members directly on
// it.
std::unique_ptr<XmlNode> ParseXml(const char* xml)
{
    auto root = std::make_unique<XmlNode>();
    EXPECT_TRUE(root->Parse(xml, false)) << xml;
    return root;
}

// Gives null both for an empty entry and for a record of another class, so a non-null result
// proves the entry's class. The list keeps ownership.
const ProbeRecord* AsProbe(const std::unique_ptr<SerialXMLClass>& entry)
{
    return dynamic_cast<const ProbeRecord*>(entry.get());
}

} // namespace

TEST(SerialMembers, ScalarMembersAreWrittenTypeFirstAndReadBack)
{
    XmlNode record(String(u"Record"));
    // An empty string still gets an element, with a type but no "value". Reading that element back
    // yields an empty string.
    EXPECT_NE(WriteStringMember(u"m_Empty", String(), &record), nullptr);
    WriteStringMember(u"m_Name", u"Ann & <Bo>", &record);
    WriteIntMember(-42, u"m_Int", &record);
    WriteUIntMember(u"m_UInt", 4294967295u, &record);
    WriteFloatMember(0.1234567f, u"m_Float", &record);
    WriteDoubleMember(2.5, u"m_Double", &record);
    WriteBoolMember(u"m_Bool", true, &record);
    // The unsigned 4294967295 is written as "-1", the same 32 bits taken as signed, and reads back
    // whole. Floating values are written with six decimals, so 0.1234567 becomes 0.123457 and the
    // lost digit does not come back.
    EXPECT_EQ(Text(record), "<Record>\n"
                            "    <m_Empty type=\"String\"/>\n"
                            "    <m_Name type=\"String\" value=\"Ann &amp; &lt;Bo&gt;\"/>\n"
                            "    <m_Int type=\"int\" value=\"-42\"/>\n"
                            "    <m_UInt type=\"uint\" value=\"-1\"/>\n"
                            "    <m_Float type=\"float\" value=\"0.123457\"/>\n"
                            "    <m_Double type=\"double\" value=\"2.500000\"/>\n"
                            "    <m_Bool type=\"bool\" value=\"1\"/>\n"
                            "</Record>\n");

    const std::unique_ptr<XmlNode> back = ParseXml(Text(record).c_str());
    // Starts with text in it, so the check below proves that reading an element without "value"
    // clears the string.
    String empty(u"before");
    String name;
    int32_t i = 0;
    uint32_t u = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    ReadStringMember(empty, u"m_Empty", back->FindChild(u"m_Empty"));
    ReadStringMember(name, u"m_Name", back->FindChild(u"m_Name"));
    ReadIntMember(i, u"m_Int", back->FindChild(u"m_Int"));
    ReadUIntMember(u, u"m_UInt", back->FindChild(u"m_UInt"));
    ReadFloatMember(f, u"m_Float", back->FindChild(u"m_Float"));
    ReadDoubleMember(d, u"m_Double", back->FindChild(u"m_Double"));
    ReadBoolMember(b, u"m_Bool", back->FindChild(u"m_Bool"));
    EXPECT_EQ(empty, u"");
    EXPECT_EQ(name, u"Ann & <Bo>");
    EXPECT_EQ(i, -42);
    EXPECT_EQ(u, 4294967295u);
    EXPECT_EQ(f, 0.123457f);
    EXPECT_EQ(d, 2.5);
    EXPECT_TRUE(b);

    // Without a parent the writers create nothing and return null.
    EXPECT_EQ(WriteIntMember(1, u"m_Int", nullptr), nullptr);
    EXPECT_EQ(WriteStringMember(u"m_Name", u"x", nullptr), nullptr);
    EXPECT_EQ(WriteIntVectorMember({1}, u"m_List", nullptr), nullptr);
    EXPECT_EQ(WriteTypedObjectVectorMember(SerialXMLVector(), u"m_List", nullptr), nullptr);
}

TEST(SerialMembers, ValueTextsReadWithCRules)
{
    struct Case { const char* value; int32_t asInt; uint32_t asUInt; bool asBool; double asDouble; };
    // Integers follow the C prefixes: "0x10" is 16 and "010" is octal 8. The double reader takes
    // "010" as 10 and stops "0x10" at the x, giving 0. Flags go by the number too, so the word
    // "true" has no digits, counts as 0 and reads as false. Reading stops at the first character
    // that does not fit: "1.5e2" is 1 as an integer but 150 as a double.
    const Case cases[] = {
        {"0x10", 16, 16, true, 0.0},
        {"010", 8, 8, true, 10.0},
        {"-1", -1, 4294967295u, true, -1.0},
        {"true", 0, 0, false, 0.0},
        {"false", 0, 0, false, 0.0},
        {" 7 apples", 7, 7, true, 7.0},
        {"1.5e2", 1, 1, true, 150.0},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<XmlNode> element = ParseXml((std::string("<m_X value=\"") + c.value + "\"/>").c_str());
        // The numbers start at 99, which no case expects, so a reader that leaves its variable
        // alone is noticed.
        int32_t i = 99;
        uint32_t u = 99;
        bool b = true;
        double d = 99;
        ReadIntMember(i, u"m_X", element.get());
        ReadUIntMember(u, u"m_X", element.get());
        ReadBoolMember(b, u"m_X", element.get());
        ReadDoubleMember(d, u"m_X", element.get());
        EXPECT_EQ(i, c.asInt) << c.value;
        EXPECT_EQ(u, c.asUInt) << c.value;
        EXPECT_EQ(b, c.asBool) << c.value;
        EXPECT_EQ(d, c.asDouble) << c.value;
    }

    // No "value", or no element: numbers, flags and strings keep what they held, but a string
    // element without "value" is the empty string.
    const std::unique_ptr<XmlNode> bare = ParseXml("<m_X type=\"int\"/>");
    int32_t i = 5;
    bool b = true;
    float f = 1.5f;
    String s(u"kept");
    ReadIntMember(i, u"m_X", bare.get());
    ReadBoolMember(b, u"m_X", bare.get());
    ReadFloatMember(f, u"m_X", nullptr);
    ReadStringMember(s, u"m_X", nullptr);
    EXPECT_EQ(i, 5);
    EXPECT_TRUE(b);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(s, u"kept");
    ReadStringMember(s, u"m_X", bare.get());
    EXPECT_EQ(s, u"");
}

TEST(SerialMembers, ValueListsAppendOneEntryPerChild)
{
    XmlNode record(String(u"Record"));
    // A list becomes one element named after the member, with a child for each value named by that
    // name plus its index from 0.
    WriteIntVectorMember({3, -1, 0x7fffffff}, u"m_Levels", &record);
    WriteBoolVectorMember({true, false}, u"m_Flags", &record);
    EXPECT_EQ(Text(record), "<Record>\n"
                            "    <m_Levels>\n"
                            "        <m_Levels0 type=\"int\" value=\"3\"/>\n"
                            "        <m_Levels1 type=\"int\" value=\"-1\"/>\n"
                            "        <m_Levels2 type=\"int\" value=\"2147483647\"/>\n"
                            "    </m_Levels>\n"
                            "    <m_Flags>\n"
                            "        <m_Flags0 type=\"bool\" value=\"1\"/>\n"
                            "        <m_Flags1 type=\"bool\" value=\"0\"/>\n"
                            "    </m_Flags>\n"
                            "</Record>\n");

    // The list already holds 9, and the result below keeps it in front: reading adds to the list
    // and does not clear it. A caller that wants just the saved values must start with an empty
    // list.
    std::vector<int32_t> levels{9};
    std::vector<bool> flags;
    ReadIntVectorMember(levels, u"m_Levels", &record);
    ReadBoolVectorMember(flags, u"m_Flags", &record);
    EXPECT_EQ(levels, (std::vector<int32_t>{9, 3, -1, 0x7fffffff}));
    EXPECT_EQ(flags, (std::vector<bool>{true, false}));

    // Children are taken in order whatever their names; the member is found ignoring case.
    const std::unique_ptr<XmlNode> other = ParseXml("<r><M_LEVELS><a value=\"1\"/><zz value=\"0x2\"/><q/></M_LEVELS></r>");
    std::vector<int32_t> read;
    ReadIntVectorMember(read, u"m_Levels", other.get());
    // "0x2" follows the same number rules as a single member and gives 2. The child without
    // "value" still adds an entry, which is 0, so later entries keep their positions.
    EXPECT_EQ(read, (std::vector<int32_t>{1, 2, 0}));
    ReadIntVectorMember(read, u"m_Missing", other.get());
    // A member that is not found adds nothing and leaves the three earlier entries in place.
    EXPECT_EQ(read.size(), 3u);
}

TEST(SerialMembers, TypedListsKeepClassesAndNullEntries)
{
    SerialXMLVector records;
    records.push_back(std::make_unique<ProbeRecord>(u"first", 1));
    records.push_back(nullptr);
    records.push_back(std::make_unique<ProbeRecord>(String(), 3));
    XmlNode owner(String(u"Owner"));
    // Each child carries the class name as its "type", from which the reader picks the class to
    // create. A null entry is written as type "NULL", so the positions of the others do not shift.
    WriteTypedObjectVectorMember(records, u"m_Infos", &owner);
    EXPECT_EQ(Text(owner), "<Owner>\n"
                           "    <m_Infos>\n"
                           "        <m_Infos0 type=\"ProbeRecord\">\n"
                           "            <m_Name type=\"String\" value=\"first\"/>\n"
                           "            <m_Count type=\"int\" value=\"1\"/>\n"
                           "        </m_Infos0>\n"
                           "        <m_Infos1 type=\"NULL\"/>\n"
                           "        <m_Infos2 type=\"ProbeRecord\">\n"
                           "            <m_Name type=\"String\"/>\n"
                           "            <m_Count type=\"int\" value=\"3\"/>\n"
                           "        </m_Infos2>\n"
                           "    </m_Infos>\n"
                           "</Owner>\n");

    SerialXMLVector back;
    // The member name is matched ignoring case, unlike the class names in "type".
    ReadTypedObjectVectorMember(back, u"M_INFOS", &owner);
    ASSERT_EQ(back.size(), 3u);
    ASSERT_NE(AsProbe(back[0]), nullptr);
    EXPECT_EQ(AsProbe(back[0])->m_Name, u"first");
    EXPECT_EQ(AsProbe(back[0])->m_Count, 1);
    EXPECT_EQ(back[1], nullptr);
    ASSERT_NE(AsProbe(back[2]), nullptr);
    EXPECT_EQ(AsProbe(back[2])->m_Name, u"");
    EXPECT_EQ(AsProbe(back[2])->m_Count, 3);

    // Read again into the same list: appended.
    ReadTypedObjectVectorMember(back, u"m_Infos", &owner);
    // Three entries were there and three more are read, hence six.
    EXPECT_EQ(back.size(), 6u);
}

TEST(SerialMembers, ATypeThatCannotBeCreatedEndsTheTypedList)
{
    // The last two names differ from usable ones just in case: "probeRecord" is not ProbeRecord,
    // and "null" is not the "NULL" marker. Both end the list like an unknown class does.
    const char* const stoppers[] = {"Unregistered", "AbstractRecord", "NotARecord", "PlainClassRecord", "RObject",
                                    "probeRecord", "null"};
    for (const char* stopper : stoppers) {
        const std::string xml = std::string("<r><m_Infos>"
                                            "<a type=\"ProbeRecord\"><m_Count value=\"1\"/></a>"
                                            "<b type=\"NULL\"/>"
                                            "<c type=\"") + stopper + "\"><m_Count value=\"3\"/></c>"
                                            "<d type=\"ProbeRecord\"><m_Count value=\"4\"/></d>"
                                            "</m_Infos></r>";
        const std::unique_ptr<XmlNode> owner = ParseXml(xml.c_str());
        SerialXMLVector back;
        ReadTypedObjectVectorMember(back, u"m_Infos", owner.get());
        // Entries a and b are kept, c cannot be created, and d is never reached although its type
        // is good. The list therefore holds two entries, not three with a gap.
        ASSERT_EQ(back.size(), 2u) << stopper;
        ASSERT_NE(AsProbe(back[0]), nullptr) << stopper;
        EXPECT_EQ(AsProbe(back[0])->m_Count, 1);
        EXPECT_EQ(back[1], nullptr);
    }
}

TEST(SerialMembers, EntriesWithoutATypeKeepTheirPlaceThroughASaveAndALoad)
{
    const std::unique_ptr<XmlNode> owner = ParseXml("<r><m_Infos>"
                                                    "<a><m_Count value=\"7\"/></a>"
                                                    "<b type=\"ProbeRecord\"><m_Count value=\"2\"/></b>"
                                                    "</m_Infos></r>");
    SerialXMLVector first;
    ReadTypedObjectVectorMember(first, u"m_Infos", owner.get());
    ASSERT_EQ(first.size(), 2u);
    ASSERT_NE(first[0], nullptr);
    // typeid compares the exact class, which a dynamic_cast to the base would not, and it throws
    // on a null pointer, so the null check has to come first. The count of 7 in the source element
    // is lost, as the base class has nowhere to put it.
    EXPECT_EQ(typeid(*first[0]), typeid(SerialXMLClass)); // reads nothing
    ASSERT_NE(AsProbe(first[1]), nullptr);

    // A record of the base class has no class that could be created again: no type is written.
    XmlNode saved(String(u"r"));
    WriteTypedObjectVectorMember(first, u"m_Infos", &saved);
    // With no "type" written, the second load treats this entry as the first load did. It becomes
    // a base record again at index 0, and the ProbeRecord stays at index 1.
    EXPECT_EQ(saved.FindChild(u"m_Infos")->GetChildren()[0]->FindAttribute(String(u"type")), nullptr);
    SerialXMLVector second;
    ReadTypedObjectVectorMember(second, u"m_Infos", &saved);
    ASSERT_EQ(second.size(), 2u);
    ASSERT_NE(AsProbe(second[1]), nullptr);
    EXPECT_EQ(AsProbe(second[1])->m_Count, 2);
}

TEST(SerialMembers, UntypedListsReadEveryChildAsTheOneRecordClass)
{
    std::vector<std::unique_ptr<ProbeRecord>> records;
    records.push_back(std::make_unique<ProbeRecord>(u"a", 1));
    records.push_back(nullptr);
    XmlNode owner(String(u"Owner"));
    // No "type" is written here, because the reader takes the class from the list's element type.
    // A null entry becomes an empty element, which looks the same as a record without content.
    WriteObjectVectorMember(records, u"m_Records", &owner);
    EXPECT_EQ(Text(owner), "<Owner>\n"
                           "    <m_Records>\n"
                           "        <m_Records0>\n"
                           "            <m_Name type=\"String\" value=\"a\"/>\n"
                           "            <m_Count type=\"int\" value=\"1\"/>\n"
                           "        </m_Records0>\n"
                           "        <m_Records1/>\n"
                           "    </m_Records>\n"
                           "</Owner>\n");

    std::vector<std::unique_ptr<ProbeRecord>> back;
    ReadObjectVectorMember(back, u"m_records", &owner);
    // Both children become records, so the null saved at index 1 comes back as an object. Lists
    // that must keep null entries need the typed form.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0]->m_Name, u"a");
    EXPECT_EQ(back[0]->m_Count, 1);
    EXPECT_EQ(back[1]->m_Count, -1); // the empty child gives a record with its defaults
}

TEST(SerialMembers, WriteObjectAndTypeNamesTheClass)
{
    ProbeRecord record(u"solo", 5);
    XmlNode element(String(u"Embedded"));
    String type;
    EXPECT_TRUE(WriteObjectAndType(record, type, element));
    EXPECT_EQ(type, u"ProbeRecord");
    // The two children are the record's name and count, written straight into the given element
    // without a wrapper around them.
    EXPECT_EQ(element.GetChildren().size(), 2u);

    SerialXMLClass bare;
    // The base class writes nothing of its own and reports failure, yet the type text is still
    // replaced, here by "RObject". Callers must go by the returned flag, not by whether a name was
    // filled in.
    EXPECT_FALSE(WriteObjectAndType(bare, type, element));
    EXPECT_EQ(type, u"RObject");
    EXPECT_FALSE(bare.Read(element));
}
