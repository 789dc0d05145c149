/*
 * Helpers for names and paths, and one for sizes. WildcardMatch settles the trivial patterns and
 * shortens the name, then MatchFrom eats name and pattern from the front and calls itself only for
 * the text after a star.
 */
#include "engine/core/PathUtil.h"

#include <bit>

namespace KavellEngine {

namespace {

bool SameCharacter(char16_t a, char16_t b, bool caseSensitive)
{
    return caseSensitive ? a == b : ToLowerChar(a) == ToLowerChar(b);
}

bool MatchFrom(std::u16string_view name, std::u16string_view pattern, bool caseSensitive)
{
    while (!pattern.empty()) {
        if (pattern[0] == u'*' || pattern[0] == u'?') {
            // A run of wildcards is handled as one: each '?' takes a character and any star frees
            // the rest, so "*?" and "?*" both need at least one character.
            bool sawStar = false;
            while (!pattern.empty() && (pattern[0] == u'*' || pattern[0] == u'?')) {
                if (pattern[0] == u'?') {
                    if (name.empty()) {
                        return false;
                    }
                    name.remove_prefix(1);
                } else {
                    sawStar = true;
                }
                pattern.remove_prefix(1);
            }
            if (!sawStar) {
                continue;
            }
            if (pattern.empty()) {
                return true;
            }
            const char16_t literal = pattern[0];
            // Tries each place where the literal after the star occurs. For "ab.ab" and "*ab" the
            // first 'a' fails because ".ab" is left over, and the second one matches.
            for (size_t k = 0; k < name.size(); ++k) {
                if (SameCharacter(name[k], literal, caseSensitive) &&
                    MatchFrom(name.substr(k + 1), pattern.substr(1), caseSensitive)) {
                    return true;
                }
            }
            return false;
        }
        if (name.empty() || !SameCharacter(name[0], pattern[0], caseSensitive)) {
            return false;
        }
        name.remove_prefix(1);
        pattern.remove_prefix(1);
    }
    return name.empty();
}

} // namespace

bool WildcardMatch(std::u16string_view name, std::u16string_view pattern, bool caseSensitive, int length)
{
    if (pattern.empty() || pattern == u"*") {
        return true;
    }
    if (length >= 0 && static_cast<size_t>(length) < name.size()) {
        name = name.substr(0, static_cast<size_t>(length));
    }
    return MatchFrom(name, pattern, caseSensitive);
}

String AddDatExtension(const String& name)
{
    // A dot anywhere counts, also in a folder part: "a.b/ui" stays as it is.
    return name.Find(u'.') == String::npos ? name + u".dat" : name;
}

void NextPowerOfTwo(uint32_t& value)
{
    // Zero is set apart because its 32 leading zeros would give -1, and so 1 instead of 2. For 5
    // the highest bit is 2 and the result 8.
    const int highest = value == 0 ? 0 : 31 - std::countl_zero(value);
    value = highest >= 31 ? 0x80000000u : (1u << (highest + 1));
}

bool IsContainedRelativePath(std::u16string_view path)
{
    if (path.empty() || path.front() == u'/' || path.front() == u'\\' || path.find(u':') != std::u16string_view::npos) {
        return false;
    }
    while (true) {
        const size_t separator = path.find_first_of(u"/\\");
        // Compares whole parts, so "a..b" passes while "a/../b" fails at its second part. Without
        // a further separator the substring is the rest, so the last part is checked too.
        if (path.substr(0, separator) == u"..") {
            return false;
        }
        if (separator == std::u16string_view::npos) {
            return true;
        }
        path.remove_prefix(separator + 1);
    }
}

} // namespace KavellEngine
