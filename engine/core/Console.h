#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>

#include "engine/core/IConsoleHandler.h"

namespace KavellEngine {

// What the console reaches outside itself: quitting, running script text and asking for a
// redraw. The engine provides it.
class IConsoleHost {
public:
    virtual ~IConsoleHost() = default;
    virtual void RequestQuit() = 0;
    virtual void RunScript(const String& text) = 0;
    virtual void RequestRedraw() = 0;
};

// The debug command interpreter: commands registered under dotted names, a print buffer of
// output lines, and the built-in commands "?", "echo" and "exit".
class Console : public IConsoleHandler {
public:
    // The print buffer keeps the newest lines only.
    static constexpr size_t kPrintBufferLimit = 1000;

    explicit Console(IConsoleHost* host);
    ~Console() override;

    bool RegisterFunction(const String& name, int parameterCount, IConsoleHandler* handler);
    void UnregisterFunction(const String& name);
    void Execute(const String& line);
    void OnCommand(const StringList& args) override;
    void Print(const String& line);

    const std::deque<String>& GetPrintBuffer() const { return m_PrintBuffer; }

private:
    struct Function {
        String name;
        int parameterCount = 0;
        IConsoleHandler* handler = nullptr;
    };
    struct Namespace {
        String name;
        std::map<String, std::unique_ptr<Namespace>> children;
        std::map<String, Function> functions;
    };

    static bool SplitName(const String& name, StringList& parts);
    Namespace& WalkCreating(const StringList& parts);
    void PrintFunctionList();

    IConsoleHost* m_Host;
    std::deque<String> m_PrintBuffer;
    Namespace m_Root;
};

} // namespace KavellEngine
