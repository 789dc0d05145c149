#pragma once

#include <cstddef>

namespace KavellEngine {

// Documents nested deeper than this are refused before they are parsed: the parser descends
// one call per element and a deep enough document would overflow the stack.
inline constexpr size_t kMaxXmlNesting = 256;

// How deep the parser would nest elements while it reads this text (well-formed UTF-8 up to its
// terminating zero), counted without recursion, up to `limit` + 1. It follows the parser's own
// rules (start tags and their attributes, end tags, texts with their entities, comments, CDATA,
// declarations and unknown tags) and stops where the parser would fail, so it never counts less
// than the parser would descend.
size_t MeasureXmlNesting(const char* text, size_t limit);

} // namespace KavellEngine
