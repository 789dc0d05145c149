/*
 * Turns key presses and typed UTF-8 into UTF-16 units. System keys are ruled out before a control
 * character is chosen, and malformed bytes become replacement characters instead of stopping the
 * conversion.
 */
#include "platform/window/KeyText.h"

#include "platform/window/KeyCodes.h"

namespace Platform {

std::optional<char16_t> ControlCharacterForKey(uint16_t key, bool control, bool alt)
{
    if (IsSystemKey(key, control, alt)) {
        return std::nullopt;
    }
    switch (key) {
    case Key::Back:
    case Key::Tab:
    case Key::Return:
    case Key::Escape:
        // These key codes equal the ASCII control characters, so the code itself is the result:
        // 0x0D for Return.
        return static_cast<char16_t>(key);
    default:
        break;
    }
    // Ctrl+C gives 0x43 - 0x41 + 1 = 3. Alt has to be tested here because Ctrl+Alt passes the
    // system-key check above.
    if (control && !alt && key >= Key::Letter('A') && key <= Key::Letter('Z')) {
        return static_cast<char16_t>(key - Key::Letter('A') + 1);
    }
    return std::nullopt;
}

bool IsSystemKey(uint16_t key, bool control, bool alt)
{
    if (key == Key::Menu || key == Key::LeftMenu || key == Key::RightMenu || key == Key::Function(10)) {
        return true;
    }
    return alt && !control;
}

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character starting at text[index] and moves index past it.
char32_t DecodeOne(std::string_view text, size_t& index)
{
    const auto byte = [&](size_t at) { return static_cast<unsigned char>(text[at]); };
    const unsigned char lead = byte(index++);
    if (lead < 0x80) {
        return lead;
    }
    int length = 0;
    char32_t value = 0;
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 1;
        value = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 2;
        value = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 3;
        value = lead & 0x07;
        minimum = 0x10000;
    } else {
        return kReplacement;
    }
    for (int i = 0; i < length; ++i) {
        // The offending byte is not consumed, so it starts the next character: C3 41 gives U+FFFD
        // and then A.
        if (index >= text.size() || (byte(index) & 0xC0) != 0x80) {
            return kReplacement;
        }
        value = (value << 6) | (byte(index++) & 0x3F);
    }
    // Rejects overlong forms, values past the end of Unicode and encoded surrogates. C0 80 decodes
    // to 0, below its minimum of 0x80.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return kReplacement;
    }
    return value;
}

} // namespace

std::u16string Utf8ToUtf16Units(std::string_view text)
{
    std::u16string units;
    size_t index = 0;
    while (index < text.size()) {
        const char32_t character = DecodeOne(text, index);
        // U+1F600 leaves the offset 0xF600, which splits into 0xD83D and 0xDE00.
        if (character >= 0x10000) {
            const char32_t offset = character - 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (offset >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(character));
        }
    }
    return units;
}

} // namespace Platform
