/*
 * Turns XML text into a tree of nodes, answers queries on it and writes it back as text. Parse
 * repairs malformed UTF-8, checks the nesting, lets TinyXML build its own document and copies that
 * into nodes through FillFromElement, so nothing of the parser outlives the call. The typed
 * attribute getters all go through FindAttribute, where null means absent and an empty string
 * means present. WriteTo recurses over the same tree and chooses the form of each tag by m_Empty,
 * which AppendChild and SetText clear.
 */
#include "engine/core/XmlNode.h"

#include <tinyxml.h>

#include "engine/core/Logger.h"
#include "engine/core/StringUtil.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlNesting.h"

namespace KavellEngine {

namespace {

String FromUtf8(const char* text)
{
    return text ? Utf8ToWide(std::string_view(text)) : String();
}

// Copies one element and, by recursion, those below it; the nesting check in Parse bounds the
// depth. Child nodes that are neither elements nor text, such as comments, are passed over. The
// node is added to and not cleared first, so it should be a fresh one.
bool FillFromElement(XmlNode& node, const TiXmlElement& element)
{
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* childElement = child->ToElement()) {
            auto childNode = std::make_unique<XmlNode>();
            if (!FillFromElement(*childNode, *childElement)) {
                return false;
            }
            node.AppendChild(std::move(childNode));
        } else if (const TiXmlText* text = child->ToText()) {
            // Text pieces are joined and their place among the children is lost: "<a>x<b/>y</a>"
            // gives the text "xy" and one child.
            node.SetText(node.GetText() + FromUtf8(text->Value()));
        }
    }
    node.SetName(FromUtf8(element.Value()));
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute; attribute = attribute->Next()) {
        node.SetAttribute(FromUtf8(attribute->Name()), FromUtf8(attribute->Value()));
    }
    return true;
}

// XML 1.0 allows TAB, LF, CR, U+0020 to U+D7FF, U+E000 to U+FFFD and, as surrogate pairs, the
// planes above. Anything else cannot be read back and is left out.
template <typename Escape>
void AppendEscaped(std::u16string& buffer, std::u16string_view text, Escape escape)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        if (ch >= 0xD800 && ch <= 0xDBFF) {
            // A high surrogate is kept only together with the low one after it, and the increment
            // steps over that second half: D83D DE00 is copied as two units, while D83D before a
            // letter is dropped and the letter stays.
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                buffer += ch;
                buffer += text[++i];
            }
            continue;
        }
        if ((ch < 0x20 && ch != u'\t' && ch != u'\n' && ch != u'\r') || (ch >= 0xDC00 && ch <= 0xDFFF) ||
            ch == 0xFFFE || ch == 0xFFFF) {
            continue;
        }
        if (const char16_t* entity = escape(ch)) {
            buffer += entity;
        } else {
            buffer += ch;
        }
    }
}

// In attribute values white space other than the blank is written as a character reference,
// since a reader normalises it to blanks otherwise.
const char16_t* AttributeEntity(char16_t ch)
{
    switch (ch) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'"': return u"&quot;";
    case u'\t': return u"&#x9;";
    case u'\n': return u"&#xA;";
    case u'\r': return u"&#xD;";
    default: return nullptr;
    }
}

// ">" is escaped so that "]]>" cannot appear; a CR would be read as a line end otherwise.
const char16_t* TextEntity(char16_t ch)
{
    switch (ch) {
    case u'&': return u"&amp;";
    case u'<': return u"&lt;";
    case u'>': return u"&gt;";
    case u'\r': return u"&#xD;";
    default: return nullptr;
    }
}

void Indent(std::u16string& buffer, int depth)
{
    buffer.append(static_cast<size_t>(depth) * 4, u' ');
}

} // namespace

bool XmlNode::Parse(std::string_view utf8, bool keepWhiteSpace)
{
    if (keepWhiteSpace) {
        TiXmlBase::SetCondenseWhiteSpace(false);
    }
    // The parser reads up to a terminating zero. It is told the text is UTF-8, so that character
    // references above 127 become UTF-8 too. It steps over a multi-byte character by its lead
    // byte alone, which would take it past the end of a malformed text: malformed sequences
    // become U+FFFD first.
    const std::string text = IsWellFormedUtf8(utf8) ? std::string(utf8) : WideToUtf8(Utf8ToWide(utf8).View());
    // The measuring needs the repaired text, and it has to come before the parse, whose recursion
    // it limits. Exactly 256 levels still pass; the count stops at 257, which is enough to refuse.
    if (MeasureXmlNesting(text.c_str(), kMaxXmlNesting) > kMaxXmlNesting) {
        KAVELL_LOG(kLogError | kLogXml, u"XML document refused: its elements nest deeper than %u levels",
                   static_cast<uint32_t>(kMaxXmlNesting));
        return false;
    }
    TiXmlDocument document;
    document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
    const TiXmlElement* root = document.RootElement();
    // On failure this node has not been touched yet; it is filled only after the whole document
    // has parsed.
    if (document.Error() || !root) {
        return false;
    }
    return FillFromElement(*this, *root);
}

const XmlNode* XmlNode::FirstChildNamed(std::u16string_view name) const
{
    // Compares the exact name, unlike FindChild, which ignores case; the path functions build on
    // this one.
    for (const std::unique_ptr<XmlNode>& child : m_Children) {
        if (child->m_Name.View() == name) {
            return child.get();
        }
    }
    return nullptr;
}

const XmlNode* XmlNode::SelectNode(const String& path) const
{
    StringList parts;
    SplitString(path, parts, u'/', true);
    const XmlNode* node = this;
    for (const String& part : parts) {
        node = node->FirstChildNamed(part.View());
        if (!node) {
            return nullptr;
        }
    }
    return node;
}

XmlNode* XmlNode::SelectNode(const String& path)
{
    // The cast only gives back the access the caller already had, since this overload is called on
    // a node that is not const.
    return const_cast<XmlNode*>(static_cast<const XmlNode*>(this)->SelectNode(path));
}

void XmlNode::SelectNodes(const String& path, std::vector<const XmlNode*>& out) const
{
    // Cleared before anything can fail, so a path that leads nowhere gives an empty list and not
    // the results of an earlier call. The pointers listed stay owned by the tree.
    out.clear();
    StringList parts;
    SplitString(path, parts, u'/', true);
    // An empty path lists nothing here, whereas SelectNode gives the node itself; the parts.back()
    // below relies on this check.
    if (parts.empty()) {
        return;
    }
    const XmlNode* node = this;
    // For "a/b/c" this walks to the first "a" and the first "b" in it, and the loop below lists
    // each "c" there. A second "a" is not searched.
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        node = node->FirstChildNamed(parts[i].View());
        if (!node) {
            return;
        }
    }
    for (const std::unique_ptr<XmlNode>& child : node->m_Children) {
        if (child->m_Name == parts.back()) {
            out.push_back(child.get());
        }
    }
}

const XmlNode* XmlNode::FindChild(std::u16string_view name) const
{
    for (const std::unique_ptr<XmlNode>& child : m_Children) {
        if (EqualsNoCase(child->m_Name.View(), name)) {
            return child.get();
        }
    }
    return nullptr;
}

XmlNode* XmlNode::FindChild(std::u16string_view name)
{
    return const_cast<XmlNode*>(static_cast<const XmlNode*>(this)->FindChild(name));
}

void XmlNode::GetTextAt(String& out, const String& path) const
{
    const XmlNode* node = SelectNode(path);
    // A missing node and a node without text both give an empty string; use SelectNode where the
    // difference matters.
    out = node ? node->m_Text : String();
}

const String* XmlNode::FindAttribute(const String& name) const
{
    const auto it = m_Attributes.find(name);
    // The pointer leads into the map: setting other attributes leaves it valid, and setting the
    // same one changes the string it points to.
    return it == m_Attributes.end() ? nullptr : &it->second;
}

bool XmlNode::GetAttribute(String& out, const String& name) const
{
    const String* value = FindAttribute(name);
    // The output is overwritten even when the attribute is absent, so a default placed in it
    // beforehand is lost; GetAttributeOr is for that.
    out = value ? *value : String();
    return value != nullptr;
}

void XmlNode::GetAttributeOr(String& out, const String& name, const String& fallback) const
{
    const String* value = FindAttribute(name);
    out = value ? *value : fallback;
}

int32_t XmlNode::GetAttributeInt(const String& name) const
{
    const String* value = FindAttribute(name);
    // Base 0 lets the prefix choose the base, so "0x1F" is 31 and "010" is 8, not 10.
    return value ? ParseLong(value->View(), 0) : 0;
}

uint32_t XmlNode::GetAttributeUInt(const String& name) const
{
    const String* value = FindAttribute(name);
    return value ? ParseULong(value->View(), 0) : 0;
}

double XmlNode::GetAttributeDouble(const String& name, double fallback) const
{
    const String* value = FindAttribute(name);
    return value ? ParseDouble(value->View()) : fallback;
}

float XmlNode::GetAttributeFloat(const String& name, float fallback) const
{
    // The fallback goes through double and back, which leaves a float value unchanged.
    return static_cast<float>(GetAttributeDouble(name, fallback));
}

bool XmlNode::GetAttributeBool(const String& name, bool fallback) const
{
    const String* value = FindAttribute(name);
    if (!value) {
        return fallback;
    }
    for (const char16_t* word : {u"true", u"t", u"yes", u"y", u"1"}) {
        if (EqualsNoCase(value->View(), word)) {
            return true;
        }
    }
    return false;
}

XmlPoint XmlNode::GetAttributePoint(const String& name, int32_t fallbackX, int32_t fallbackY) const
{
    const String* value = FindAttribute(name);
    if (!value) {
        return {fallbackX, fallbackY};
    }
    const std::u16string_view text = value->View();
    size_t end = 0;
    XmlPoint point;
    point.x = ParseLong(text, 10, &end);
    // For "10,20" the first number ends at 2 and the second starts at 3. For "10" alone, 3 is cut
    // to the length 2, which leaves an empty rest; substr would throw for a start past the end.
    const size_t second = std::min(end + 1, text.size());
    point.y = ParseLong(text.substr(second), 10);
    return point;
}

XmlNode* XmlNode::AppendChild(std::unique_ptr<XmlNode> child)
{
    m_Empty = false;
    // The child must not be null, as searches and writing dereference each entry. The returned
    // pointer stays valid when the vector grows, because only the owning pointers move.
    m_Children.push_back(std::move(child));
    return m_Children.back().get();
}

void XmlNode::SetText(const String& text)
{
    m_Text = text;
    // This holds for an empty text too: the element is then written as "<a></a>" and not as
    // "<a/>".
    m_Empty = false;
}

void XmlNode::WriteTo(std::u16string& buffer, int depth) const
{
    Indent(buffer, depth);
    buffer += u'<';
    buffer += m_Name.View();
    for (const auto& [name, value] : m_Attributes) {
        buffer += u' ';
        buffer += name.View();
        buffer += u"=\"";
        AppendEscaped(buffer, value.View(), AttributeEntity);
        buffer += u'"';
    }
    // Attributes do not count as content: a node that has only those is still written as one
    // self-closing tag.
    if (m_Empty) {
        buffer += u"/>\n";
        return;
    }
    buffer += u'>';
    // A node with children writes them and not its text. Without children the text follows the tag
    // directly, since a line break or indent there would become part of it when read back.
    if (!m_Children.empty()) {
        buffer += u'\n';
        for (const std::unique_ptr<XmlNode>& child : m_Children) {
            child->WriteTo(buffer, depth + 1);
        }
        Indent(buffer, depth);
    } else {
        AppendEscaped(buffer, m_Text.View(), TextEntity);
    }
    buffer += u"</";
    buffer += m_Name.View();
    buffer += u">\n";
}

void XmlNode::ToString(String& out) const
{
    std::u16string buffer;
    WriteTo(buffer, 0);
    out = String(std::move(buffer));
}

XmlNode* AppendNamedChild(const String& name, XmlNode& parent)
{
    // The parent owns the new node; the returned pointer is for filling it in.
    return parent.AppendChild(std::make_unique<XmlNode>(name));
}

} // namespace KavellEngine
