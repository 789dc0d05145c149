#pragma once

#include "engine/core/StringUtil.h"

namespace KavellEngine {

// An owner of console commands. args[0] is the command as typed (for a command without
// parameters, the whole line); the parameters follow.
class IConsoleHandler {
public:
    virtual ~IConsoleHandler() = default;
    virtual void OnCommand(const StringList& args) = 0;
};

// A parameter of a command line, or the empty String when the line has fewer words.
inline const String& ConsoleArg(const StringList& args, size_t index)
{
    static const String empty;
    return index < args.size() ? args[index] : empty;
}

} // namespace KavellEngine
