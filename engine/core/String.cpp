/*
 * Implements shared text with copy on write. Copying a String shares its buffer, and every change
 * to the characters goes through Mutable, which first makes sure that no other String holds the
 * same buffer. A null buffer and an empty one both mean empty text, and comparisons go by the
 * view, so they are equal. Read access must therefore allow for a null buffer.
 */
#include "engine/core/String.h"

#include "engine/core/TextConvert.h"

namespace KavellEngine {

String::String(const char16_t* text)
{
    if (text && *text) {
        m_Text = std::make_shared<std::u16string>(text);
    }
}

// Unlike the constructor above, takes zero characters inside the range as text instead of stopping
// at the first.
String::String(const char16_t* text, size_t length)
{
    if (text && length) {
        m_Text = std::make_shared<std::u16string>(text, length);
    }
}

String::String(std::u16string_view text)
{
    if (!text.empty()) {
        m_Text = std::make_shared<std::u16string>(text);
    }
}

String::String(std::u16string&& text)
{
    if (!text.empty()) {
        m_Text = std::make_shared<std::u16string>(std::move(text));
    }
}

String::String(char16_t ch, size_t count)
{
    if (count) {
        m_Text = std::make_shared<std::u16string>(count, ch);
    }
}

String String::FromAscii(std::string_view ascii)
{
    std::u16string text(ascii.size(), u'\0');
    for (size_t i = 0; i < ascii.size(); ++i) {
        // The unsigned step prevents sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
        text[i] = static_cast<unsigned char>(ascii[i]);
    }
    return String(std::move(text));
}

const char16_t* String::CStr() const
{
    return m_Text ? m_Text->c_str() : u"";
}

const std::u16string& String::Str() const
{
    // Static because the function returns a reference, which must outlive the call.
    static const std::u16string empty;
    return m_Text ? *m_Text : empty;
}

String String::Left(size_t count) const
{
    return String(View().substr(0, count));
}

String String::Right(size_t count) const
{
    const size_t length = Length();
    // The test also keeps the subtraction from wrapping. For "abcde" and 2 the view starts at 3,
    // giving "de"; a count of 5 or more shares the whole buffer.
    return count >= length ? *this : String(View().substr(length - count));
}

String String::Mid(size_t start, size_t count) const
{
    // substr throws when the start lies past the end, so such a start gives empty text here.
    if (start >= Length()) {
        return String();
    }
    return String(View().substr(start, count));
}

size_t String::Find(char16_t ch, size_t start) const
{
    return View().find(ch, start);
}

size_t String::Find(std::u16string_view text, size_t start) const
{
    return View().find(text, start);
}

size_t String::ReverseFind(char16_t ch) const
{
    return View().rfind(ch);
}

std::u16string& String::Mutable()
{
    if (!m_Text) {
        m_Text = std::make_shared<std::u16string>();
    } else if (m_Text.use_count() > 1) {
        // Other holders keep the old buffer, so references taken from this String before the call
        // may no longer show its text.
        m_Text = std::make_shared<std::u16string>(*m_Text);
    }
    return *m_Text;
}

String& String::operator+=(std::u16string_view text)
{
    if (!text.empty()) {
        // The view may point into our own buffer; copy it before the buffer can move.
        std::u16string piece(text);
        Mutable() += piece;
    }
    return *this;
}

String& String::operator+=(char16_t ch)
{
    Mutable() += ch;
    return *this;
}

void String::Truncate(size_t length)
{
    if (length < Length()) {
        Mutable().resize(length);
    }
}

void String::SetAt(size_t index, char16_t ch)
{
    if (index < Length()) {
        Mutable()[index] = ch;
    }
}

char16_t ToLowerChar(char16_t ch)
{
    return (ch >= u'A' && ch <= u'Z') ? static_cast<char16_t>(ch + 32) : ch;
}

char16_t ToUpperChar(char16_t ch)
{
    return (ch >= u'a' && ch <= u'z') ? static_cast<char16_t>(ch - 32) : ch;
}

String& String::MakeLower()
{
    for (size_t i = 0; i < Length(); ++i) {
        // Searches for a letter that would change before calling Mutable, so text already in lower
        // case stays shared and is not copied.
        if (ToLowerChar((*m_Text)[i]) != (*m_Text)[i]) {
            std::u16string& text = Mutable();
            for (char16_t& ch : text) {
                ch = ToLowerChar(ch);
            }
            break;
        }
    }
    return *this;
}

String& String::MakeUpper()
{
    for (size_t i = 0; i < Length(); ++i) {
        if (ToUpperChar((*m_Text)[i]) != (*m_Text)[i]) {
            std::u16string& text = Mutable();
            for (char16_t& ch : text) {
                ch = ToUpperChar(ch);
            }
            break;
        }
    }
    return *this;
}

std::string String::ToUtf8() const
{
    return WideToUtf8(View());
}

String operator+(const String& a, std::u16string_view b)
{
    // Shares the buffer of a at first; the append then separates them, unless b is empty.
    String result(a);
    result += b;
    return result;
}

String operator+(const String& a, const String& b)
{
    return a + b.View();
}

String operator+(std::u16string_view a, const String& b)
{
    String result(a);
    result += b.View();
    return result;
}

String operator+(const String& a, char16_t b)
{
    String result(a);
    result += b;
    return result;
}

String operator+(const String& a, const char16_t* b)
{
    // The explicit view selects the overload that appends; passing the pointer on would call this
    // operator again. The pointer must not be null.
    return a + std::u16string_view(b);
}

String operator+(const char16_t* a, const String& b)
{
    return std::u16string_view(a) + b;
}

} // namespace KavellEngine
