#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/String.h"

namespace KavellEngine {

// Exit codes of the exit handlers. A parent process on Linux sees only their low byte: 0x4D,
// 0x45 and 0x54.
constexpr int kExitCodeOutOfMemory = 0x304D454D;
constexpr int kExitCodePureCall = 0x50555245;
constexpr int kExitCodeAbort = 0x41425254;

// End the process at once with their exit code: without a message, except that running out of
// memory says so in one line on standard error.
[[noreturn]] void ExitOnOutOfMemory();
[[noreturn]] void ExitOnPureCall();
[[noreturn]] void ExitOnAbort();
// A failed operator new, a pure virtual call and abort end the process through the handlers
// above. (Allocations through malloc have no such hook here and report failure as null.)
void InstallExitHandlers();

// Shows a fatal message to the player: the window's message box once the engine has a window.
// Without one, fatal messages go to standard error only.
using FatalMessagePresenter = std::function<void(const String& text, const String& caption)>;
void SetFatalMessagePresenter(FatalMessagePresenter presenter);
// Runs first when the crash message is shown, to let go of what the crash would leave held
// (the window's hold on the mouse); exceptions it throws are ignored.
void SetCrashPreHook(void (*hook)());

// The program's own text of an id (Platform::ProgramStringId); empty when it has none.
String LoadProgramString(uint32_t id);

// From now on a crash writes text 906 with the application name to standard error, then shows
// it with caption 901 through the presenter, and the process ends as the signal would end it.
void InstallCrashHandler();
// Formats text 906 again with the current application name; the application name setter calls
// it, since the name is known only after the handler is installed.
void RefreshCrashMessage();
// What the crash handler runs after it has written the message to standard error.
void ShowCrashMessage();

// Runs the presenter on a thread of its own and waits for it without time-out.
void ShowMessageBoxOnThread(const FatalMessagePresenter& presenter, const String& text, const String& caption);
// Writes the text of the id to standard error and shows it with caption 901 through the
// presenter, on the calling thread.
void ShowFatalMessage(uint32_t textId);

} // namespace KavellEngine
