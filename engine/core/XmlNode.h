#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/String.h"

namespace KavellEngine {

struct XmlPoint {
    int32_t x = 0;
    int32_t y = 0;
};

// One XML element with UTF-16 name, text and attributes, and its owned child elements. Every
// XML file is parsed into such a tree; every XML file the engine writes is built as one.
class XmlNode {
public:
    using Attributes = std::map<String, String>;
    using Children = std::vector<std::unique_ptr<XmlNode>>;

    XmlNode() = default;
    explicit XmlNode(String name) : m_Name(std::move(name)) {}
    XmlNode(const XmlNode&) = delete;
    XmlNode& operator=(const XmlNode&) = delete;

    // Fills this node from the document's root element. Keeping white space turns the parser's
    // process-wide condensing off, and nothing turns it back on: from the first parse that asks
    // for it, every later parse keeps white space too. A document nested deeper than
    // kMaxXmlNesting is refused with a log line.
    bool Parse(std::string_view utf8, bool keepWhiteSpace);

    // Parts separated by "/" (blanks around them and empty parts before the first ignored), each
    // the first child of exactly that name; an empty path gives this node.
    const XmlNode* SelectNode(const String& path) const;
    XmlNode* SelectNode(const String& path);
    // Follows the path but its last part as SelectNode does, then lists every child named by the
    // last part.
    void SelectNodes(const String& path, std::vector<const XmlNode*>& out) const;
    // The first direct child whose name equals the name ignoring case.
    const XmlNode* FindChild(std::u16string_view name) const;
    XmlNode* FindChild(std::u16string_view name);
    void GetTextAt(String& out, const String& path) const;

    const String* FindAttribute(const String& name) const;
    bool GetAttribute(String& out, const String& name) const;
    void GetAttributeOr(String& out, const String& name, const String& fallback) const;
    // A present attribute is always converted, whatever its text; only an absent one gives the
    // default. Integers read with C base detection, doubles with C decimal rules.
    int32_t GetAttributeInt(const String& name) const;
    uint32_t GetAttributeUInt(const String& name) const;
    double GetAttributeDouble(const String& name, double fallback) const;
    float GetAttributeFloat(const String& name, float fallback) const;
    // "true", "t", "yes", "y" and "1" in any case are true; every other text is false.
    bool GetAttributeBool(const String& name, bool fallback) const;
    // Two decimal integers with exactly one separator character between them ("10,20").
    XmlPoint GetAttributePoint(const String& name, int32_t fallbackX, int32_t fallbackY) const;

    void SetAttribute(const String& name, const String& value) { m_Attributes[name] = value; }
    // This node takes ownership of the child and is no longer empty; returns the child.
    XmlNode* AppendChild(std::unique_ptr<XmlNode> child);

    // The tree as text: 4 spaces per level, attributes in name order, LF after every tag, an
    // empty element as one self-closing tag, no declaration. Characters XML 1.0 does not allow
    // are left out and the others escaped, so the result always parses back.
    void ToString(String& out) const;
    void WriteTo(std::u16string& buffer, int depth) const;

    const String& GetName() const { return m_Name; }
    void SetName(const String& name) { m_Name = name; }
    const String& GetText() const { return m_Text; }
    // Setting the text makes the element non-empty.
    void SetText(const String& text);
    const Attributes& GetAttributes() const { return m_Attributes; }
    const Children& GetChildren() const { return m_Children; }
    bool IsEmpty() const { return m_Empty; }
    const String& GetFileName() const { return m_FileName; }
    void SetFileName(const String& fileName) { m_FileName = fileName; }

private:
    const XmlNode* FirstChildNamed(std::u16string_view name) const;

    Children m_Children;
    String m_Name;
    String m_Text;
    Attributes m_Attributes;
    bool m_Empty = true;
    String m_FileName;
};

// A new child of that name appended to the parent.
XmlNode* AppendNamedChild(const String& name, XmlNode& parent);

} // namespace KavellEngine
