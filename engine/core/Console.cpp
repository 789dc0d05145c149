/*
 * Interprets debug command lines. Registration files a handler under a dotted name in a tree
 * rooted at m_Root; Execute walks that tree, splits the line to the function's parameter count and
 * hands the words to the handler. Output goes through Print into a bounded buffer, which the
 * overlay's first page reads. The overlay half keeps a 1-based page index, with 0 for none, and
 * turns clicks into page changes or passes them to the current page. Quitting, running script and
 * redrawing are left to the host, which may be null.
 */
#include "engine/core/Console.h"

#include "engine/core/Format.h"

namespace KavellEngine {

Console::Console(IConsoleHost* host) : m_Host(host)
{
    // The console is the handler of its own built-ins, so they pass the same lookup and parameter
    // check as other commands and arrive in OnCommand.
    RegisterFunction(String(u"exit"), 0, this);
    RegisterFunction(String(u"echo"), 1, this);
    RegisterFunction(String(u"?"), 0, this);
    Print(String(u"Use \"?\" to print a list of registered functions"));
    // The page is a member of the console; m_Pages holds a plain pointer to it and owns nothing.
    AddOverlayPage(&m_PrintBufferPage, WeakHandle());
}

Console::~Console() = default;

// Splits a dotted name into its parts; false when a part is empty or there is none.
bool Console::SplitName(const String& name, StringList& parts)
{
    SplitString(name, parts, u'.', true);
    if (parts.empty()) {
        return false;
    }
    for (const String& part : parts) {
        if (part.IsEmpty()) {
            return false;
        }
    }
    return true;
}

// Stops one part early: for "a.b.c" it finds or creates a, then b inside it, and returns b,
// leaving "c" to the caller as the function's key. A name without a dot gives the root.
Console::Namespace& Console::WalkCreating(const StringList& parts)
{
    Namespace* node = &m_Root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        std::unique_ptr<Namespace>& child = node->children[parts[i]];
        if (!child) {
            child = std::make_unique<Namespace>();
            child->name = parts[i];
        }
        node = child.get();
    }
    return *node;
}

// Fails on an empty name or part, a null handler, or a name already taken, in which case the first
// registration stays. The handler is not owned, so it must stay alive for as long as it is
// registered.
bool Console::RegisterFunction(const String& name, int parameterCount, IConsoleHandler* handler)
{
    StringList parts;
    if (name.IsEmpty() || !handler || !SplitName(name, parts)) {
        return false;
    }
    Namespace& node = WalkCreating(parts);
    const String& last = parts.back();
    if (node.functions.count(last)) {
        return false;
    }
    node.functions[last] = Function{last, parameterCount < 0 ? 0 : parameterCount, handler};
    return true;
}

void Console::UnregisterFunction(const String& name)
{
    StringList parts;
    if (name.IsEmpty() || !SplitName(name, parts)) {
        return;
    }
    WalkCreating(parts).functions.erase(parts.back());
}

void Console::Execute(const String& line)
{
    StringList words;
    SplitString(line, words, u' ', true, 2);
    if (words.empty()) {
        return;
    }
    // A line such as "/run()" skips the command lookup: the host gets "run()" as script text.
    // Without a host the line is dropped.
    if (line.At(0) == u'/') {
        if (m_Host) {
            m_Host->RunScript(line.Mid(1));
        }
        return;
    }

    const String& command = words[0];
    StringList parts;
    SplitString(command, parts, u'.', true);
    // Looks up with find instead of WalkCreating, so a mistyped name adds no namespaces to the
    // tree.
    const Namespace* node = &m_Root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        const auto child = node->children.find(parts[i]);
        if (child == node->children.end()) {
            Print(Format(u"Couldn't find namespace for function %s", command));
            return;
        }
        node = child->second.get();
    }

    const auto function = parts.empty() ? node->functions.end() : node->functions.find(parts.back());
    if (function == node->functions.end()) {
        Print(Format(u"Function \"%s\" wasn't found", command));
    } else {
        const Function& found = function->second;
        StringList args;
        // The command word takes the first entry, hence the + 1: echo has one parameter and needs
        // two entries, so a bare "echo" gets the parameter count message.
        SplitString(line, args, u' ', true, found.parameterCount + 1);
        if (args.size() < static_cast<size_t>(found.parameterCount) + 1) {
            Print(Format(u"Invalid Param Count - Function \"%s\" uses %d parameters", command, found.parameterCount));
        } else {
            found.handler->OnCommand(args);
        }
    }
    if (m_Host) {
        m_Host->RequestRedraw();
    }
}

void Console::OnCommand(const StringList& args)
{
    const String& command = ConsoleArg(args, 0);
    if (command == u"echo") {
        if (args.size() > 1) {
            Print(args[1]);
        }
    } else if (command == u"?") {
        PrintFunctionList();
    } else if (command == u"exit") {
        if (m_Host) {
            m_Host->RequestQuit();
        }
    }
}

// Covers the root and the namespaces directly below it: "f" and "a.f" are listed, "a.b.f" is not.
void Console::PrintFunctionList()
{
    String list;
    for (const auto& [name, function] : m_Root.functions) {
        list += Format(u"%s ( %d arg(s) )\n", name, function.parameterCount).View();
    }
    for (const auto& [space, child] : m_Root.children) {
        for (const auto& [name, function] : child->functions) {
            list += Format(u"%s.%s ( %d arg(s) )\n", space, name, function.parameterCount).View();
        }
    }
    const String text = Format(u"Console functions:\n-----------------------------------\n%s\n\n", list);
    StringList lines;
    SplitString(text, lines, u'\n', true);
    for (const String& line : lines) {
        Print(line);
    }
}

void Console::Print(const String& line)
{
    m_PrintBuffer.push_back(line);
    // Drops the oldest lines from the front, so the newest line stays at the back, where the
    // overlay page starts reading.
    while (m_PrintBuffer.size() > kPrintBufferLimit) {
        m_PrintBuffer.pop_front();
    }
}

bool Console::IsOverlayShown() const
{
    return m_Host && m_OverlayInstance.IsValid() && m_Host->IsOverlayVisible(m_OverlayInstance);
}

void Console::AddOverlayPage(IConsoleOverlay* page, const WeakHandle& instance)
{
    if (page) {
        m_Pages.push_back({page, instance});
    }
}

void Console::DeactivateCurrentPage()
{
    if (m_CurrentPage >= 1 && m_CurrentPage <= static_cast<int>(m_Pages.size())) {
        const OverlayPage& page = m_Pages[m_CurrentPage - 1];
        page.overlay->OnDeactivate(page.instance);
    }
}

void Console::ActivateCurrentPage()
{
    if (m_CurrentPage >= 1 && m_CurrentPage <= static_cast<int>(m_Pages.size())) {
        const OverlayPage& page = m_Pages[m_CurrentPage - 1];
        if (page.instance.IsValid()) {
            page.overlay->OnActivate(page.instance);
        }
    }
}

void Console::SelectOverlayPage(int page)
{
    // Both helpers read m_CurrentPage, so the old page must be told before the index changes and
    // the new one after.
    DeactivateCurrentPage();
    // A page number beyond the list (from a stale hit area) selects none.
    m_CurrentPage = (page >= 0 && page <= static_cast<int>(m_Pages.size())) ? page : 0;
    ActivateCurrentPage();
}

void Console::StepOverlayPage(bool forward)
{
    DeactivateCurrentPage();
    const int count = static_cast<int>(m_Pages.size());
    if (forward) {
        // The cycle passes through 0, the state without a page: with two pages, forward goes 0, 1,
        // 2, 0 and back goes 0, 2, 1, 0.
        m_CurrentPage = m_CurrentPage >= count ? 0 : m_CurrentPage + 1;
    } else {
        m_CurrentPage = m_CurrentPage <= 0 ? count : m_CurrentPage - 1;
    }
    ActivateCurrentPage();
}

bool Console::OnOverlayMouseDown(int button, uint32_t flags, int extra)
{
    if (!IsOverlayShown()) {
        return false;
    }
    int kind = 0;
    int value = 0;
    // IsOverlayShown has already established that m_Host is set. A click outside the canvas areas
    // belongs to the current page, if there is one.
    if (!m_Host->HitOverlayArea(m_OverlayInstance, kind, value)) {
        if (m_CurrentPage < 1 || m_CurrentPage > static_cast<int>(m_Pages.size())) {
            return false;
        }
        const OverlayPage& page = m_Pages[m_CurrentPage - 1];
        return page.overlay->OnMouseDown(page.instance, button, flags, extra);
    }
    if (kind == 1) {
        SelectOverlayPage(value);
    } else if (kind == 2) {
        StepOverlayPage(value != 0);
    }
    // A hit area consumes the click even when its kind is neither 1 nor 2.
    return true;
}

} // namespace KavellEngine
