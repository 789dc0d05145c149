#pragma once

#include <string>

namespace Platform {

using FatalCallback = void (*)();

// Routes the crash signals (SIGSEGV, SIGBUS, SIGILL, SIGFPE) of the whole process to a handler
// that runs on an alternate stack of the calling thread, so that a stack overflow there is
// reported too. On a crash the handler writes the crash text to standard error, then runs the
// callback, then ends the process with the signal's default action. A second crash while it
// runs ends the process at once. False when the handler could not be installed.
bool InstallCrashSignalHandler(FatalCallback onCrash);
// The line the crash handler writes (UTF-8). It may be replaced at any time; the handler only
// reads what was published whole.
void SetCrashText(const std::string& text);

// SIGABRT runs the handler, which must not return and may only do what a signal handler may.
bool InstallAbortHandler(FatalCallback handler);

// A call of a pure virtual function runs the handler, which must not return. Without one, the
// call is reported on standard error and ends in std::terminate, as the C++ run time does.
void SetPureCallHandler(FatalCallback handler);

} // namespace Platform
