#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace KavellEngine {

// The engine's text: UTF-16 code units with an explicit length. Copies share one buffer; the
// first change to a shared value gives that copy a buffer of its own.
class String {
public:
    static constexpr size_t npos = std::u16string::npos;

    String() = default;
    String(const char16_t* text);
    String(const char16_t* text, size_t length);
    String(std::u16string_view text);
    explicit String(std::u16string&& text);
    explicit String(char16_t ch, size_t count = 1);

    // Plain ASCII literals in code ("Music", "%d"); anything beyond 7 bits goes through Utf8ToWide.
    static String FromAscii(std::string_view ascii);

    size_t Length() const { return m_Text ? m_Text->size() : 0; }
    bool IsEmpty() const { return Length() == 0; }
    const char16_t* CStr() const;
    std::u16string_view View() const { return m_Text ? std::u16string_view(*m_Text) : std::u16string_view(); }
    const std::u16string& Str() const;
    operator std::u16string_view() const { return View(); }
    char16_t operator[](size_t index) const { return (*m_Text)[index]; }
    char16_t At(size_t index) const { return index < Length() ? (*m_Text)[index] : u'\0'; }

    String Left(size_t count) const;
    String Right(size_t count) const;
    String Mid(size_t start, size_t count = npos) const;
    size_t Find(char16_t ch, size_t start = 0) const;
    size_t Find(std::u16string_view text, size_t start = 0) const;
    size_t ReverseFind(char16_t ch) const;

    String& operator+=(std::u16string_view text);
    String& operator+=(char16_t ch);
    void Append(std::u16string_view text) { *this += text; }
    void Clear() { m_Text.reset(); }
    void Truncate(size_t length);
    void SetAt(size_t index, char16_t ch);

    // Case mapping as the C runtime does it in the "C" locale the program runs in: only the
    // letters A to Z change.
    String& MakeLower();
    String& MakeUpper();
    String ToLower() const { String copy(*this); copy.MakeLower(); return copy; }
    String ToUpper() const { String copy(*this); copy.MakeUpper(); return copy; }

    std::string ToUtf8() const;

    friend bool operator==(const String& a, const String& b) { return a.View() == b.View(); }
    friend bool operator==(const String& a, std::u16string_view b) { return a.View() == b; }
    friend bool operator==(const String& a, const char16_t* b) { return a.View() == std::u16string_view(b); }
    friend auto operator<=>(const String& a, const String& b) { return a.View() <=> b.View(); }

private:
    std::u16string& Mutable();

    std::shared_ptr<std::u16string> m_Text;
};

String operator+(const String& a, std::u16string_view b);
String operator+(const String& a, const String& b);
String operator+(std::u16string_view a, const String& b);
String operator+(const String& a, char16_t b);
String operator+(const String& a, const char16_t* b);
String operator+(const char16_t* a, const String& b);

char16_t ToLowerChar(char16_t ch);
char16_t ToUpperChar(char16_t ch);

} // namespace KavellEngine

template <>
struct std::hash<KavellEngine::String> {
    size_t operator()(const KavellEngine::String& text) const noexcept
    {
        return std::hash<std::u16string_view>()(text.View());
    }
};
