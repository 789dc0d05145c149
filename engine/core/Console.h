#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <memory>

#include "engine/core/ConsoleOverlay.h"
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
    // The overlay instance is shown; and what the canvas has under the mouse: kind 1 selects
    // the page of the 1-based index `value` (0 none), kind 2 steps forward (value non-zero) or
    // back. False when no area is hit.
    virtual bool IsOverlayVisible(const WeakHandle& overlay) const = 0;
    virtual bool HitOverlayArea(const WeakHandle& overlay, int& kind, int& value) = 0;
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

    // The debug overlay. No instance is set in this system, so it stays hidden.
    void SetOverlayInstance(const WeakHandle& instance) { m_OverlayInstance = instance; }
    bool IsOverlayShown() const;
    bool OnOverlayMouseDown(int button, uint32_t flags, int extra);
    void AddOverlayPage(IConsoleOverlay* page, const WeakHandle& instance);
    int GetCurrentPage() const { return m_CurrentPage; }
    void SelectOverlayPage(int page);
    void StepOverlayPage(bool forward);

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

    struct OverlayPage {
        IConsoleOverlay* overlay = nullptr;
        WeakHandle instance;
    };
    void DeactivateCurrentPage();
    void ActivateCurrentPage();

    IConsoleHost* m_Host;
    WeakHandle m_OverlayInstance;
    std::deque<String> m_PrintBuffer;
    Namespace m_Root;
    CConsoleOverlayPrintBuffer m_PrintBufferPage{*this};
    std::vector<OverlayPage> m_Pages;
    int m_CurrentPage = 0;
};

} // namespace KavellEngine
