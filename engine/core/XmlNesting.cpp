#include "engine/core/XmlNesting.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace KavellEngine {

namespace {

// Each reader takes the position and gives the position after what it read, or null where the
// parser would fail and stop. Positions never pass the terminating zero.

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The parser counts every byte from 127 up as a letter.
bool IsLetter(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 127 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool IsNameChar(char c)
{
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ':';
}

bool StartsWith(const char* p, std::string_view prefix)
{
    return std::strncmp(p, prefix.data(), prefix.size()) == 0;
}

bool StartsWithNoCase(const char* p, std::string_view prefix)
{
    for (size_t i = 0; i < prefix.size(); ++i) {
        const char c = p[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) {
            return false;
        }
    }
    return true;
}

// White space, and the byte-order marks the parser skips with it.
const char* SkipSpace(const char* p)
{
    while (*p) {
        if (StartsWith(p, "\xEF\xBB\xBF") || StartsWith(p, "\xEF\xBF\xBE") || StartsWith(p, "\xEF\xBF\xBF")) {
            p += 3;
        } else if (IsSpace(*p)) {
            ++p;
        } else {
            break;
        }
    }
    return p;
}

const char* ReadName(const char* p)
{
    if (!IsLetter(*p) && *p != '_') {
        return nullptr;
    }
    while (IsNameChar(*p)) {
        ++p;
    }
    return p;
}

// A numeric reference runs to the next ";" wherever it is, and only the digits between that ";"
// and the nearest "x" (or "#") before it are checked: the parser skips whatever else it spans.
const char* ReadEntity(const char* p)
{
    if (p[1] == '#' && p[2]) {
        const bool hex = p[2] == 'x';
        if (hex && !p[3]) {
            return nullptr;
        }
        const char* semicolon = std::strchr(p + (hex ? 3 : 2), ';');
        if (!semicolon) {
            return nullptr;
        }
        for (const char* q = semicolon - 1; *q != (hex ? 'x' : '#'); --q) {
            const bool digit = (*q >= '0' && *q <= '9') || (hex && ((*q >= 'a' && *q <= 'f') || (*q >= 'A' && *q <= 'F')));
            if (!digit) {
                return nullptr;
            }
        }
        return semicolon + 1;
    }
    for (std::string_view named : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"}) {
        if (StartsWith(p, named)) {
            return p + named.size();
        }
    }
    return p + 1;
}

// One character as the parser steps over it: a whole UTF-8 sequence, or an entity.
const char* ReadChar(const char* p)
{
    const auto lead = static_cast<unsigned char>(*p);
    const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 1;
    if (length == 1) {
        return *p == '&' ? ReadEntity(p) : p + 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!p[i]) {
            return nullptr;
        }
    }
    return p + length;
}

// Characters up to the end mark and past it; null at the end of the text or right after the mark.
const char* ReadTextTo(const char* p, std::string_view end)
{
    while (p && *p && !StartsWith(p, end)) {
        p = ReadChar(p);
    }
    if (!p || !*p) {
        return nullptr;
    }
    p += end.size();
    return *p ? p : nullptr;
}

const char* ReadAttribute(const char* p)
{
    p = SkipSpace(p);
    if (!*p || !(p = ReadName(p)) || !*p) {
        return nullptr;
    }
    p = SkipSpace(p);
    if (*p != '=') {
        return nullptr;
    }
    p = SkipSpace(p + 1);
    if (!*p) {
        return nullptr;
    }
    if (*p == '\'' || *p == '"') {
        return ReadTextTo(p + 1, std::string_view(p, 1));
    }
    while (*p && !IsSpace(*p) && *p != '/' && *p != '>') {
        if (*p == '\'' || *p == '"') {
            return nullptr;
        }
        ++p;
    }
    return p;
}

const char* ReadDeclaration(const char* p)
{
    p += 5;
    while (p && *p) {
        if (*p == '>') {
            return p + 1;
        }
        p = SkipSpace(p);
        if (*p && (StartsWithNoCase(p, "version") || StartsWithNoCase(p, "encoding") || StartsWithNoCase(p, "standalone"))) {
            p = ReadAttribute(p);
        } else {
            while (*p && *p != '>' && !IsSpace(*p)) {
                ++p;
            }
        }
    }
    return nullptr;
}

const char* SkipPast(const char* p, std::string_view end)
{
    while (*p && !StartsWith(p, end)) {
        ++p;
    }
    return *p ? p + end.size() : p;
}

struct StartTag {
    std::string_view name;
    bool empty = false;
};

// The parser skips white space and byte-order marks between "<" and the name.
const char* ReadStartTag(const char* p, StartTag& tag)
{
    const char* nameStart = SkipSpace(p + 1);
    p = ReadName(nameStart);
    if (!p || !*p) {
        return nullptr;
    }
    tag.name = std::string_view(nameStart, static_cast<size_t>(p - nameStart));
    while (*p) {
        p = SkipSpace(p);
        if (!*p) {
            return nullptr;
        }
        if (*p == '/') {
            tag.empty = true;
            return p[1] == '>' ? p + 2 : nullptr;
        }
        if (*p == '>') {
            tag.empty = false;
            return p + 1;
        }
        p = ReadAttribute(p);
        if (!p || !*p) {
            return nullptr;
        }
    }
    return nullptr;
}

} // namespace

size_t MeasureXmlNesting(const char* text, size_t limit)
{
    std::vector<std::string_view> open;
    size_t deepest = 0;
    const char* p = SkipSpace(text);
    while (p) {
        if (!open.empty()) {
            p = SkipSpace(p);
            if (!*p) {
                break;
            }
            if (*p != '<') {
                p = ReadTextTo(p, "<");
                p = p ? p - 1 : nullptr;
                continue;
            }
            if (StartsWith(p, "</")) {
                const std::string_view name = open.back();
                open.pop_back();
                if (!StartsWith(p + 2, name)) {
                    break;
                }
                p = SkipSpace(p + 2 + name.size());
                p = *p == '>' ? p + 1 : nullptr;
                continue;
            }
        } else {
            p = SkipSpace(p);
            if (*p != '<') {
                break;
            }
        }
        if (StartsWithNoCase(p, "<?xml")) {
            p = ReadDeclaration(p);
        } else if (StartsWith(p, "<!--")) {
            p = SkipPast(p + 4, "-->");
        } else if (StartsWith(p, "<![CDATA[")) {
            p += 9;
            while (*p && !StartsWith(p, "]]>")) {
                ++p;
            }
            p = ReadTextTo(p, "]]>");
        } else if (IsLetter(p[1]) || p[1] == '_') {
            StartTag tag;
            p = ReadStartTag(p, tag);
            if (p && !tag.empty) {
                open.push_back(tag.name);
                deepest = std::max(deepest, open.size());
                if (deepest > limit) {
                    break;
                }
            }
        } else {
            p = SkipPast(p + 1, ">");
        }
    }
    return deepest;
}

} // namespace KavellEngine
