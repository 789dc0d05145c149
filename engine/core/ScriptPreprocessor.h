#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace KavellEngine {

// One macro of the script preprocessor.
struct ScriptMacro {
    std::string name;
    // As written, from the first non-blank character after the name or the parameter list up to
    // the end of the line or a "--" comment.
    std::string body;
    // The last parameter was written "#name" and takes all remaining arguments.
    bool variadic = false;
    std::vector<std::string> parameters;
    // No argument list: the name was followed by a blank or the end of the line.
    bool objectLike = true;
};

// A note or failure of a run, where it was met: the file name and the 1-based line.
struct ScriptDiagnostic {
    std::string text;
    std::string file;
    int line = 0;
};

// A C-like preprocessor that knows Lua's lexical rules: #include, #define (with or without
// parameters), #undef, #ifdef, #ifndef, #else, #endif, #warning and #error, macro expansion with
// __FILE__ and __LINE__, and comments stripped. The output keeps one line for every source line,
// so Lua's line numbers stay right. Texts are 8-bit; a zero byte ends a text. One object serves
// one run: each Process call starts from an empty macro map.
class ScriptPreprocessor {
public:
    static constexpr int kMaxIncludeDepth = 10;
    static constexpr int kMaxExpansionPasses = 11;
    // A macro that names itself several times multiplies the text on every pass: a run whose
    // text grows beyond this (far beyond any script) fails instead of filling the memory.
    static constexpr size_t kMaxExpandedSize = 4 * 1024 * 1024;

    // A file below the script folder, read through the file manager. Include paths that leave
    // the script folder are refused.
    bool ProcessFile(const std::string& path, std::string& output);
    bool ProcessString(const std::string& text, std::string& output);

    // The diagnostics of the run in order: notes of processing that went on (a redefinition, an
    // #undef of an unknown name, #warning texts) and, last, the reason of a failure.
    const std::vector<ScriptDiagnostic>& GetMessages() const { return m_Messages; }

    // Reads a script file as ProcessFile and #include do; false when it is not delivered.
    static bool ReadScriptFile(const std::string& path, std::string& text);

private:
    enum class TokenKind {
        End,
        LineFeed,
        LineComment,
        BlockComment,
        Identifier,
        Number,
        String,
        LongString,
        Punctuation,
        Unreadable,
    };
    struct Token {
        TokenKind kind = TokenKind::End;
        std::string_view blanks;
        std::string_view text;
    };
    class Reader {
    public:
        explicit Reader(std::string_view text) : m_Text(text) {}
        Token Next();
        Token Peek() const;
        bool AtEnd() const { return m_Position >= m_Text.size(); }
        std::string_view Rest() const { return m_Text.substr(m_Position); }

    private:
        std::string_view m_Text;
        size_t m_Position = 0;
    };

    void Reset(const std::string& fileName);
    bool Process(std::string_view text, int depth, std::string& output);
    bool FlushBlock(std::string& block, int blockLine, int depth, std::string& output);
    bool Directive(std::string_view text, int depth);
    bool Define(std::string_view text);
    bool Include(std::string_view text, int depth);
    bool ExpandMacros(const std::string& text, int pass, std::string& output);
    bool ExpandCall(const ScriptMacro& macro, Reader& reader, std::string& output);
    bool Fail(const std::string& reason);
    void Note(const std::string& message) { m_Messages.push_back({message, m_FileName, m_Line + 1}); }
    void UpdateEmitting();

    std::string m_FileName;
    int m_Line = 0;
    int m_Depth = 0;
    std::vector<std::string> m_FileStack;
    std::vector<int> m_LineStack;
    unsigned m_Condition = 0;
    std::vector<unsigned> m_ConditionStack;
    bool m_Emitting = true;
    std::map<std::string, ScriptMacro> m_Macros;
    std::vector<ScriptDiagnostic> m_Messages;
};

} // namespace KavellEngine
