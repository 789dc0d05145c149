/*
 * Turns script text with C-like directives into Lua text with the macros expanded. The two entry
 * points reset the run's state and hand the text to Process, which joins it into logical lines,
 * gathers plain lines into a block and passes directives to Directive. A pending block goes
 * through FlushBlock before each directive, so its macros expand with the definitions in force at
 * that point. Included files run through the same Process but leave only macros and conditions
 * behind, no output. A failure records its diagnostic in Fail and travels up as false through
 * every caller, which ends the run.
 */
#include "engine/core/ScriptPreprocessor.h"

#include <algorithm>

#include "engine/core/FileManager.h"
#include "engine/core/PathUtil.h"
#include "engine/core/TextConvert.h"

namespace KavellEngine {

namespace {

// Bits of one #ifdef or #ifndef level. m_Condition holds the innermost level and m_ConditionStack
// the levels around it, beginning with the 0 that stands for no condition.
constexpr unsigned kSkipping = 0x1;
constexpr unsigned kElseSeen = 0x2;
constexpr const char* kTooLarge = "Maximum expanded size.";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Only ASCII letters count. Outside strings and comments, a byte above them, such as part of a
// UTF-8 character, ends up in Reader::Next as one-byte punctuation and is copied unchanged.
bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}

// The text up to its first zero byte.
std::string_view UpToZero(std::string_view text)
{
    // Without a zero byte find gives npos, which min turns into the full size.
    return text.substr(0, std::min(text.find('\0'), text.size()));
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Used wherever text with line feeds is taken out or collapsed, so that m_Line and the output can
// be moved on by the same number of lines.
int CountLineFeeds(std::string_view text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// The end of a bracketed long string or comment that opens with "[[" at `open`, counting nested
// pairs; npos when it never closes.
size_t FindLongBracketEnd(std::string_view text, size_t open)
{
    // In "[[a[[b]]c]]" the depth runs 1, 2, 1, 0 and the result is 11, the position just after the
    // last bracket.
    int depth = 0;
    for (size_t i = open; i + 1 < text.size(); ++i) {
        if (text[i] == '[' && text[i + 1] == '[') {
            ++depth;
            // Both brackets of a pair are consumed together, so a third one cannot form a second
            // pair with the middle one: "[[a]]]" ends at 5 and leaves one "]" over.
            ++i;
        } else if (text[i] == ']' && text[i + 1] == ']') {
            ++i;
            if (--depth == 0) {
                return i + 1;
            }
        }
    }
    return std::string_view::npos;
}

} // namespace

// ---- Tokens ----

ScriptPreprocessor::Token ScriptPreprocessor::Reader::Peek() const
{
    // Next moves only the copy, so this reader stays in front of the token.
    Reader copy = *this;
    return copy.Next();
}

// Splits off one token and moves past it. The blanks in front are delivered separately in the
// token, so callers can copy, replace or drop them. Both views point into the reader's text and
// are valid only while that text lives. At the end of the text each further call gives End again.
ScriptPreprocessor::Token ScriptPreprocessor::Reader::Next()
{
    const std::string_view text = m_Text;
    size_t pos = m_Position;
    const size_t blankStart = pos;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    Token token;
    token.blanks = text.substr(blankStart, pos - blankStart);
    const size_t start = pos;
    // Every return goes through here, which keeps m_Position equal to the end of the token just
    // delivered.
    auto finish = [&](TokenKind kind, size_t end) {
        token.kind = kind;
        token.text = text.substr(start, end - start);
        m_Position = end;
        return token;
    };
    if (pos >= text.size()) {
        return finish(TokenKind::End, pos);
    }
    const char c = text[pos];
    const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
    if (c == '\n') {
        return finish(TokenKind::LineFeed, pos + 1);
    }
    if (c == '-' && next == '-') {
        // The second "-" has been seen, so pos + 2 is at most the text's size and substr cannot
        // throw; near the end it gives a shorter view that does not match.
        if (text.substr(pos + 2, 2) == "[[") {
            const size_t end = FindLongBracketEnd(text, pos + 2);
            return end == std::string_view::npos ? finish(TokenKind::Unreadable, text.size())
                                                 : finish(TokenKind::BlockComment, end);
        }
        // The line feed stays outside the comment and comes as the next token, so callers count
        // lines in one place.
        return finish(TokenKind::LineComment, std::min(text.find('\n', pos), text.size()));
    }
    if (IsIdentifierStart(c)) {
        size_t end = pos + 1;
        while (end < text.size() && IsIdentifierChar(text[end])) ++end;
        return finish(TokenKind::Identifier, end);
    }
    // A number may start with its point, as in ".5": the first digit loop then takes nothing and
    // the point is consumed below.
    if (IsDigit(c) || (c == '.' && IsDigit(next))) {
        size_t end = pos;
        while (end < text.size() && IsDigit(text[end])) ++end;
        // "1..2" is the number 1 and the concatenation.
        if (end < text.size() && text[end] == '.' && !(end + 1 < text.size() && text[end + 1] == '.')) {
            ++end;
            while (end < text.size() && IsDigit(text[end])) ++end;
            // A letter straight after the point or its decimals makes the number unreadable, as in
            // "3.x", except for "e" and "E", which open an exponent: "3.e5" is one number.
            if (end < text.size() && (IsIdentifierStart(text[end]) && text[end] != 'e' && text[end] != 'E')) {
                return finish(TokenKind::Unreadable, end + 1);
            }
        }
        if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
            ++end;
            if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
            // An exponent needs at least one digit after its optional sign, so "1e" and "1e+" are
            // unreadable.
            if (end >= text.size() || !IsDigit(text[end])) {
                return finish(TokenKind::Unreadable, end);
            }
            while (end < text.size() && IsDigit(text[end])) ++end;
        }
        return finish(TokenKind::Number, end);
    }
    if (c == '"' || c == '\'') {
        for (size_t end = pos + 1; end < text.size(); ++end) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not close the string and an escaped line feed does not break it.
            if (text[end] == '\\') {
                ++end;
            } else if (text[end] == '\n') {
                break;
            } else if (text[end] == c) {
                return finish(TokenKind::String, end + 1);
            }
        }
        return finish(TokenKind::Unreadable, text.size());
    }
    if (c == '[' && next == '[') {
        const size_t end = FindLongBracketEnd(text, pos);
        return end == std::string_view::npos ? finish(TokenKind::Unreadable, text.size())
                                             : finish(TokenKind::LongString, end);
    }
    // The first match wins, so "..." has to stand before "..", or it would be read as ".." and
    // ".". "##" is one token here, which is how ExpandCall tells joining from quoting with a
    // single "#".
    static constexpr std::string_view kLongPunctuation[] = {"...", "##", "..", "==", "~=", "<=", ">="};
    for (std::string_view punctuation : kLongPunctuation) {
        if (text.substr(pos, punctuation.size()) == punctuation) {
            return finish(TokenKind::Punctuation, pos + punctuation.size());
        }
    }
    return finish(TokenKind::Punctuation, pos + 1);
}

// ---- Runs ----

void ScriptPreprocessor::Reset(const std::string& fileName)
{
    m_FileName = fileName;
    m_Line = 0;
    m_Depth = 0;
    m_FileStack.clear();
    m_LineStack.clear();
    m_Condition = 0;
    m_ConditionStack.clear();
    m_Emitting = true;
    m_Macros.clear();
    m_Messages.clear();
}

bool ScriptPreprocessor::ReadScriptFile(const std::string& path, std::string& text)
{
    FileManager* files = FileManager::Get();
    // The path is checked as given, before the folder is put in front of it. A path "a/b.lua" is
    // then looked up as "\script\a\b.lua".
    if (!files || !IsContainedRelativePath(AnsiToWide(path).View())) {
        return false;
    }
    std::string relative = "\\script\\" + path;
    std::replace(relative.begin(), relative.end(), '/', '\\');
    const FileSource file = files->GetFile(AnsiToWide(relative));
    if (!file.IsFound()) {
        return false;
    }
    // The bytes are copied, so the text does not depend on the file object, which ends with this
    // function. On every false return the text is left as it was.
    text.assign(reinterpret_cast<const char*>(file.GetData()), file.GetSize());
    return true;
}

// The output is replaced only when the whole run succeeds; after a failure it still holds what the
// caller had in it.
bool ScriptPreprocessor::ProcessFile(const std::string& path, std::string& output)
{
    Reset(path);
    std::string text;
    if (!ReadScriptFile(path, text)) {
        return Fail("Cannot read the script file '" + path + "'.");
    }
    std::string result;
    if (!Process(text, 0, result)) {
        return false;
    }
    output = std::move(result);
    return true;
}

// There is no path to report, so diagnostics and __FILE__ carry "[string]" as the file name.
bool ScriptPreprocessor::ProcessString(const std::string& text, std::string& output)
{
    Reset("[string]");
    std::string result;
    if (!Process(text, 0, result)) {
        return false;
    }
    output = std::move(result);
    return true;
}

// Returns false so that callers can write "return Fail(...)". The note takes its place from
// m_FileName and m_Line, which must still point at the cause when this is called.
bool ScriptPreprocessor::Fail(const std::string& reason)
{
    Note(reason);
    return false;
}

// Text is kept only when neither the innermost level nor one around it is skipping. An #else
// inside a skipped region may clear its own bit, but the outer bit still holds the text back. Must
// follow each change to m_Condition or the stack.
void ScriptPreprocessor::UpdateEmitting()
{
    m_Emitting = !(m_Condition & kSkipping) &&
                 std::none_of(m_ConditionStack.begin(), m_ConditionStack.end(),
                              [](unsigned condition) { return (condition & kSkipping) != 0; });
}

// Works through one text, the script itself at depth 0 or an include at a greater depth. m_Line
// counts the physical lines already finished, so it is 0-based while diagnostics add one.
bool ScriptPreprocessor::Process(std::string_view source, int depth, std::string& output)
{
    // Includes may nest ten deep; the eleventh level fails here, which also stops a file that
    // includes itself.
    if (depth > kMaxIncludeDepth) {
        return Fail("Maximum include level.");
    }
    const std::string_view text = UpToZero(source);
    size_t pos = 0;
    std::string block;
    int blockLine = m_Line;
    while (true) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        // Blanks at the start of a line have been skipped by now, so an indented "#" still opens a
        // directive and plain lines lose their indentation. A last line of blanks alone adds
        // nothing.
        if (pos >= text.size()) {
            break;
        }
        // One logical line: backslash continuations joined, the line end dropped.
        std::string line;
        int physicalLines = 1;
        while (pos < text.size()) {
            const char c = text[pos];
            // LF, CR and CR LF each end one line.
            if (c == '\n' || c == '\r') {
                pos += (c == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n') ? 2 : 1;
                break;
            }
            if (c == '\\') {
                size_t after = pos + 1;
                while (after < text.size() && IsBlank(text[after])) ++after;
                // A backslash continues the line only when nothing but blanks stands between it
                // and the line end; otherwise it is kept as an ordinary character, as Lua escapes
                // need.
                if (after < text.size() && (text[after] == '\n' || text[after] == '\r')) {
                    after += (text[after] == '\r' && after + 1 < text.size() && text[after + 1] == '\n') ? 2 : 1;
                    pos = after;
                    ++physicalLines;
                    continue;
                }
            }
            line += c;
            ++pos;
        }
        if (!line.empty() && line.front() == '#') {
            // The text gathered so far must be expanded before the directive runs, or a #define or
            // #undef would act on lines above it.
            if (!block.empty() && !FlushBlock(block, blockLine, depth, output)) {
                return false;
            }
            // The directive leaves empty lines in its place, one for each physical line: a #define
            // continued over three lines gives three line feeds.
            if (depth == 0) {
                output.append(static_cast<size_t>(physicalLines), '\n');
            }
            std::string_view directive(line);
            directive.remove_prefix(1);
            while (!directive.empty() && IsBlank(directive.front())) directive.remove_prefix(1);
            if (!Directive(directive, depth)) {
                return false;
            }
            // Raised only after Directive has returned, so that its diagnostics name the first
            // line of the directive.
            m_Line += physicalLines;
            blockLine = m_Line;
        } else {
            // Skipped lines reach the block as bare line feeds and keep their place in the count.
            // Inside an include the text is kept even while skipping, so FlushBlock checks it
            // there too.
            if (m_Emitting || depth > 0) {
                block += line;
            }
            // The line feeds of joined lines follow after the joined text: "a \" and "b" become "a
            // b" and two line feeds.
            block.append(static_cast<size_t>(physicalLines), '\n');
            m_Line += physicalLines;
        }
    }
    if (!block.empty() && !FlushBlock(block, blockLine, depth, output)) {
        return false;
    }
    // Only the outermost text has to close its conditions. The stack is shared with includes, so a
    // level opened in one is still open when its includer goes on.
    if (depth == 0 && !m_ConditionStack.empty()) {
        return Fail("Unexpected end of file, expected #endif.");
    }
    return true;
}

// Expands a finished block into the output, or for an include checks that it holds nothing to
// output. Empties the block for the next lines.
bool ScriptPreprocessor::FlushBlock(std::string& block, int blockLine, int depth, std::string& output)
{
    const int consumed = m_Line;
    // m_Line already stands behind the block. It goes back to the block's first line so that
    // diagnostics and __LINE__ count from there, and is put forward again at the end.
    m_Line = blockLine;
    if (depth > 0) {
        // An include may hold only directives, comments and blanks, as its text would have no
        // lines of its own in the output.
        Reader reader(block);
        for (Token token = reader.Next(); token.kind != TokenKind::End; token = reader.Next()) {
            switch (token.kind) {
            case TokenKind::LineFeed: ++m_Line; break;
            case TokenKind::LineComment: break;
            case TokenKind::BlockComment: m_Line += CountLineFeeds(token.text); break;
            case TokenKind::Unreadable: return Fail("Unexpected symbols.");
            default: return Fail("Plain text in includes.");
            }
        }
    } else {
        std::string expanded;
        if (!ExpandMacros(block, 0, expanded)) {
            return false;
        }
        // Each expansion is limited by itself in ExpandMacros; this also limits the sum of all
        // blocks.
        if (output.size() + expanded.size() > kMaxExpandedSize) {
            return Fail(kTooLarge);
        }
        output += expanded;
    }
    block.clear();
    m_Line = consumed;
    return true;
}

// ---- Directives ----

bool ScriptPreprocessor::Directive(std::string_view text, int depth)
{
    size_t nameEnd = 0;
    while (nameEnd < text.size() && IsIdentifierChar(text[nameEnd])) ++nameEnd;
    const std::string_view name = text.substr(0, nameEnd);
    const std::string_view rest = text.substr(nameEnd);
    auto firstIdentifier = [](std::string_view words) {
        Reader reader(words);
        const Token token = reader.Next();
        return token.kind == TokenKind::Identifier ? std::string(token.text) : std::string();
    };
    auto quotedText = [](std::string_view words) {
        Reader reader(words);
        const Token token = reader.Next();
        return token.kind == TokenKind::String ? std::string(token.text.substr(1, token.text.size() - 2))
                                               : std::string();
    };

    if (name == "ifdef" || name == "ifndef") {
        const std::string macro = firstIdentifier(rest);
        const bool defined = !macro.empty() && m_Macros.count(macro) != 0;
        m_ConditionStack.push_back(m_Condition);
        // #ifdef of a defined name and #ifndef of an undefined one both compare equal and give 0,
        // text kept. A missing name counts as undefined.
        m_Condition = (defined == (name == "ifdef")) ? 0 : kSkipping;
        UpdateEmitting();
        return true;
    }
    if (name == "else") {
        if (m_ConditionStack.empty()) {
            return Fail("#else without corresponding #if<...>.");
        }
        if (m_Condition & kElseSeen) {
            return Fail("#else after #else.");
        }
        // Sets the else bit and flips the skip bit: 0 becomes 3, so the second half is skipped,
        // and 1 becomes 2, so it is kept.
        m_Condition = (m_Condition | kElseSeen) ^ kSkipping;
        UpdateEmitting();
        return true;
    }
    if (name == "endif") {
        if (m_ConditionStack.empty()) {
            return Fail("#endif without corresponding #if<...>.");
        }
        // Brings back the state of the enclosing level, including whether its #else has been seen.
        m_Condition = m_ConditionStack.back();
        m_ConditionStack.pop_back();
        UpdateEmitting();
        return true;
    }
    // The conditionals above are followed even in skipped text, because a nested #endif would
    // otherwise close the wrong level. The directives below have no effect there.
    if (!m_Emitting) {
        return true;
    }
    if (name == "define") {
        return Define(rest);
    }
    if (name == "undef") {
        const std::string macro = firstIdentifier(rest);
        if (m_Macros.erase(macro) == 0) {
            Note("Macro '" + macro + "' not defined, #undef ignored.");
        }
        return true;
    }
    if (name == "warning") {
        Note(quotedText(rest));
        return true;
    }
    if (name == "error") {
        return Fail(quotedText(rest));
    }
    if (name == "include") {
        return Include(rest, depth);
    }
    return true;
}

bool ScriptPreprocessor::Define(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    size_t nameEnd = pos;
    if (nameEnd < text.size() && IsIdentifierStart(text[nameEnd])) {
        while (nameEnd < text.size() && IsIdentifierChar(text[nameEnd])) ++nameEnd;
    }
    if (nameEnd == pos) {
        return Fail("Expected identifier.");
    }
    ScriptMacro macro;
    macro.name = std::string(text.substr(pos, nameEnd - pos));
    pos = nameEnd;
    // The bracket must touch the name: "A(x)" has a parameter, while "A (x)" is a plain macro with
    // the body "(x)".
    if (pos < text.size() && text[pos] == '(') {
        macro.objectLike = false;
        Reader reader(text.substr(pos + 1));
        Token token = reader.Next();
        if (!(token.kind == TokenKind::Punctuation && token.text == ")")) {
            while (true) {
                bool variadic = false;
                // After "#name" only ")" is accepted, so a variadic parameter is always the last
                // and a variadic macro has at least one parameter. ExpandCall relies on this when
                // it subtracts one from the count.
                if (token.kind == TokenKind::Punctuation && token.text == "#") {
                    variadic = true;
                    token = reader.Next();
                }
                if (token.kind != TokenKind::Identifier) {
                    return Fail("Expected identifier.");
                }
                macro.parameters.emplace_back(token.text);
                macro.variadic = variadic;
                token = reader.Next();
                if (token.kind == TokenKind::Punctuation && token.text == ")" ) {
                    break;
                }
                if (variadic || !(token.kind == TokenKind::Punctuation && token.text == ",")) {
                    return Fail("Expected ')'.");
                }
                token = reader.Next();
            }
        }
        text = reader.Rest();
        pos = 0;
    } else if (pos < text.size() && !IsBlank(text[pos])) {
        return Fail("Expected '(' or ' '.");
    }
    while (pos < text.size() && IsBlank(text[pos])) ++pos;
    const std::string_view body = text.substr(pos);
    Reader reader(body);
    size_t bodyEnd = body.size();
    // The whole body is read once here, so unreadable text is reported at the #define and not at
    // each use.
    for (Token token = reader.Next(); token.kind != TokenKind::End; token = reader.Next()) {
        if (token.kind == TokenKind::Unreadable) {
            return Fail("Unexpected symbols.");
        }
        if (token.kind == TokenKind::BlockComment) {
            return Fail("Unexpected multiline comment.");
        }
        if (token.kind == TokenKind::LineComment) {
            // The token is a view into the body, so the distance of the pointers is its offset.
            // Blanks before the comment stay: "1 -- x" gives the body "1 ".
            bodyEnd = static_cast<size_t>(token.text.data() - body.data());
            break;
        }
    }
    macro.body = std::string(body.substr(0, bodyEnd));
    if (m_Macros.count(macro.name)) {
        Note("Macro '" + macro.name + "' redefinition.");
    }
    // std::move is only a cast; the name is still intact when it serves as the key, and the move
    // itself happens in the assignment. A later definition replaces the earlier one.
    m_Macros[macro.name] = std::move(macro);
    return true;
}

bool ScriptPreprocessor::Include(std::string_view text, int depth)
{
    Reader reader(text);
    const Token token = reader.Next();
    if (token.kind != TokenKind::String) {
        return Fail("Expected a quoted path after #include.");
    }
    const std::string path(token.text.substr(1, token.text.size() - 2));
    std::string included;
    if (!ReadScriptFile(path, included)) {
        return Fail("Cannot read the included file '" + path + "'.");
    }
    // The includer's name and line are put aside so that diagnostics inside the include name the
    // included file, counted from its own first line.
    m_FileStack.push_back(m_FileName);
    m_LineStack.push_back(m_Line);
    m_FileName = path;
    m_Line = 0;
    std::string dropped;
    // Macros and conditions are members and so outlast the call. At this depth Process adds
    // nothing to its output, and the string stays empty.
    const bool processed = Process(included, depth + 1, dropped);
    if (!processed) {
        return false;
    }
    m_FileName = m_FileStack.back();
    m_Line = m_LineStack.back();
    m_FileStack.pop_back();
    m_LineStack.pop_back();
    return true;
}

// ---- Macro expansion ----

bool ScriptPreprocessor::ExpandMacros(const std::string& text, int pass, std::string& output)
{
    // Passes 0 to 10 may run, and the last must find nothing to replace. A chain of ten macros,
    // each naming the next, still resolves; a macro that names itself ends here.
    if (pass >= kMaxExpansionPasses) {
        return Fail("Maximum macro-inside-macro level.");
    }
    const int firstLine = m_Line;
    std::string result;
    bool expanded = false;
    Reader reader(text);
    for (Token token = reader.Next(); token.kind != TokenKind::End; token = reader.Next()) {
        if (result.size() > kMaxExpandedSize) {
            return Fail(kTooLarge);
        }
        switch (token.kind) {
        case TokenKind::LineFeed:
            result += token.blanks;
            result += '\n';
            ++m_Line;
            break;
        case TokenKind::LineComment:
        case TokenKind::BlockComment:
            // One blank takes the place of the blanks before a comment, and a block comment's line
            // feeds are kept behind it.
            if (!token.blanks.empty()) {
                result += ' ';
            }
            if (token.kind == TokenKind::BlockComment) {
                const int lines = CountLineFeeds(token.text);
                result.append(static_cast<size_t>(lines), '\n');
                m_Line += lines;
            }
            break;
        case TokenKind::Unreadable:
            return Fail("Unexpected symbols.");
        case TokenKind::Identifier: {
            result += token.blanks;
            // The two built-in names are tested before the macro map, so a #define of either does
            // not change what it expands to.
            if (token.text == "__FILE__") {
                result += "\"" + m_FileName + "\"";
                break;
            }
            if (token.text == "__LINE__") {
                result += std::to_string(m_Line + 1);
                break;
            }
            const auto macro = m_Macros.find(std::string(token.text));
            if (macro == m_Macros.end()) {
                result += token.text;
            } else if (macro->second.objectLike) {
                result += macro->second.body;
                expanded = true;
            } else {
                // The reader is shared, so the call's arguments are consumed there and this loop
                // goes on behind the closing bracket.
                if (!ExpandCall(macro->second, reader, result)) {
                    return false;
                }
                expanded = true;
            }
            break;
        }
        default:
            result += token.blanks;
            result += token.text;
            break;
        }
    }
    if (result.size() > kMaxExpandedSize) {
        return Fail(kTooLarge);
    }
    if (expanded) {
        // The next pass reads the same lines again and has to count them from the same start.
        m_Line = firstLine;
        return ExpandMacros(result, pass + 1, output);
    }
    output = std::move(result);
    return true;
}

// Reads the bracketed arguments after a macro's name and writes the body with the parameters
// replaced. Arguments are inserted as they stand; macros inside them are expanded by the next
// pass.
bool ScriptPreprocessor::ExpandCall(const ScriptMacro& macro, Reader& reader, std::string& output)
{
    const Token open = reader.Next();
    if (!(open.kind == TokenKind::Punctuation && open.text == "(")) {
        return Fail("Expected '('.");
    }
    std::vector<std::string> arguments;
    std::string argument;
    std::string brackets;
    int linesSpanned = 0;
    while (true) {
        const Token token = reader.Next();
        if (token.kind == TokenKind::End) {
            return Fail("Unexpected end of line.");
        }
        if (token.kind == TokenKind::Unreadable) {
            return Fail("Unexpected symbols.");
        }
        if (token.kind == TokenKind::LineFeed) {
            // Arguments are put on one line; the line feeds taken out are counted and added back
            // after the expansion.
            argument += ' ';
            ++linesSpanned;
            ++m_Line;
            continue;
        }
        if (token.kind == TokenKind::LineComment || token.kind == TokenKind::BlockComment) {
            const int lines = CountLineFeeds(token.text);
            linesSpanned += lines;
            m_Line += lines;
            argument += ' ';
            continue;
        }
        if (token.kind == TokenKind::Punctuation) {
            // Commas inside round or curly brackets do not separate arguments: "F(a, f(b, c), {d,
            // e})" has three. The string holds the open brackets, so each closing one must match
            // the last opened.
            if (token.text == "(" || token.text == "{") {
                brackets += token.text.front();
            } else if (token.text == ")") {
                if (brackets.empty()) {
                    arguments.emplace_back(TrimBlanks(argument));
                    break;
                }
                if (brackets.back() != '(') {
                    return Fail("Unexpected ')'.");
                }
                brackets.pop_back();
            } else if (token.text == "}") {
                if (brackets.empty() || brackets.back() != '{') {
                    return Fail("Unexpected '}'.");
                }
                brackets.pop_back();
            } else if (token.text == "," && brackets.empty()) {
                arguments.emplace_back(TrimBlanks(argument));
                argument.clear();
                continue;
            }
        }
        argument += token.blanks;
        argument += token.text;
    }
    // An empty last argument does not count, so "F()" has none and "F(a,)" has one.
    if (!arguments.empty() && arguments.back().empty()) {
        arguments.pop_back();
    }
    const size_t parameterCount = macro.parameters.size();
    // The variadic parameter may receive nothing, so one argument fewer than the parameters is
    // enough.
    const bool countFits = macro.variadic ? arguments.size() + 1 >= parameterCount : arguments.size() == parameterCount;
    if (!countFits) {
        return Fail("Macro <" + macro.name + "> used with wrong number of arguments.");
    }
    if (macro.variadic) {
        std::string rest;
        // For the parameters "(x, #rest)" and the call "M(1, 2, 3)" the loop starts at index 1 and
        // gives "2,3". Afterwards there is exactly one argument for each parameter.
        for (size_t i = parameterCount - 1; i < arguments.size(); ++i) {
            rest += (i + 1 == parameterCount ? "" : ",") + arguments[i];
        }
        arguments.resize(parameterCount - 1);
        arguments.push_back(rest);
    }
    auto argumentOf = [&](std::string_view name) -> const std::string* {
        for (size_t i = 0; i < parameterCount; ++i) {
            if (macro.parameters[i] == name) {
                return &arguments[i];
            }
        }
        return nullptr;
    };

    Reader body(macro.body);
    std::string heldComma;
    bool holdingComma = false;
    bool joinNext = false;
    // Writes a held comma first, then the blanks unless "##" asked to join, then the text.
    auto emit = [&](std::string_view blanks, std::string_view text) {
        if (holdingComma) {
            output += heldComma;
            holdingComma = false;
        }
        if (!joinNext) {
            output += blanks;
        }
        joinNext = false;
        output += text;
    };
    for (Token token = body.Next(); token.kind != TokenKind::End; token = body.Next()) {
        // Every token adds one argument at most, each no longer than the text it came from.
        if (output.size() > kMaxExpandedSize) {
            return Fail(kTooLarge);
        }
        if (token.kind == TokenKind::Identifier) {
            if (const std::string* value = argumentOf(token.text)) {
                // A comma directly before an empty argument is dropped, which lets a variadic
                // parameter be left out: the body "print(x, rest)" called with 1 alone gives
                // "print(1 )".
                if (holdingComma && value->empty()) {
                    holdingComma = false;
                }
                emit(token.blanks, *value);
            } else {
                emit(token.blanks, token.text);
            }
        } else if (token.kind == TokenKind::Punctuation && token.text == "#") {
            const Token name = body.Next();
            if (name.kind != TokenKind::Identifier) {
                return Fail("Expected identifier.");
            }
            // A parameter is quoted with its argument, any other name as itself.
            const std::string* value = argumentOf(name.text);
            emit(token.blanks, "\"" + (value ? *value : std::string(name.text)) + "\"");
        } else if (token.kind == TokenKind::Punctuation && token.text == "##") {
            // The blanks on both sides vanish: those before "##" are never written and joinNext
            // suppresses those of the next token, so "a ## b" becomes "ab".
            joinNext = true;
        } else if (token.kind == TokenKind::Punctuation && token.text == ",") {
            if (holdingComma) {
                return Fail("Expected identifier.");
            }
            // The comma waits until the next token shows whether it is needed. Only one can wait,
            // so two in a row fail.
            heldComma = std::string(joinNext ? std::string_view() : token.blanks) + ",";
            joinNext = false;
            holdingComma = true;
        } else {
            emit(token.blanks, token.text);
        }
    }
    if (holdingComma) {
        output += heldComma;
    }
    // Adds back the line feeds met while reading the arguments, so the text after the call stays
    // on its source line.
    output.append(static_cast<size_t>(linesSpanned), '\n');
    return true;
}

} // namespace KavellEngine
