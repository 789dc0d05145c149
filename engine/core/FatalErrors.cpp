/*
 * Tells the player about a fatal error or ends the process, at moments when little of the program
 * can be relied on. The presenter, the hook and the crash texts live in one shared state. The
 * crash text is formatted ahead of time and also given to the platform layer, so the crash path
 * loads and formats nothing. The exit handlers do not touch that state at all.
 */
#include "engine/core/FatalErrors.h"

#include <cstdio>
#include <cstdlib>
#include <new>
#include <thread>

#include "engine/core/AppInfo.h"
#include "engine/core/Format.h"
#include "engine/core/TextConvert.h"
#include "platform/system/FatalHandlers.h"
#include "platform/system/ProgramStrings.h"

namespace KavellEngine {

namespace {

struct FatalState {
    FatalMessagePresenter presenter;
    void (*preHook)() = nullptr;
    bool crashHandlerInstalled = false;
    String crashText;
    String caption;
};

// Never destroyed: a crash may come while static objects are destroyed at exit.
FatalState& State()
{
    static FatalState* state = new FatalState;
    return *state;
}

// Lets no exception out: one that left the thread function in ShowMessageBoxOnThread would end the
// process through std::terminate.
void Present(const FatalMessagePresenter& presenter, const String& text, const String& caption)
{
    try {
        presenter(text, caption);
    } catch (...) {
        // The message is already on standard error; a presenter that fails changes nothing.
    }
}

} // namespace

void ExitOnOutOfMemory()
{
    // Without memory only a fixed text can be written, and the log is left alone.
    std::fputs("Out of memory: an allocation failed and the program ends.\n", stderr);
    // _Exit runs no destructors or atexit functions and need not flush streams, so the line is
    // pushed out first.
    std::fflush(stderr);
    std::_Exit(kExitCodeOutOfMemory);
}

void ExitOnPureCall()
{
    std::_Exit(kExitCodePureCall);
}

void ExitOnAbort()
{
    std::_Exit(kExitCodeAbort);
}

void InstallExitHandlers()
{
    // operator new calls this when it cannot allocate; as the handler does not return, the failed
    // allocation never gets back to its caller.
    std::set_new_handler(&ExitOnOutOfMemory);
    Platform::SetPureCallHandler(&ExitOnPureCall);
    Platform::InstallAbortHandler(&ExitOnAbort);
}

void SetFatalMessagePresenter(FatalMessagePresenter presenter)
{
    State().presenter = std::move(presenter);
}

void SetCrashPreHook(void (*hook)())
{
    State().preHook = hook;
}

String LoadProgramString(uint32_t id)
{
    return String(Platform::GetProgramString(id));
}

void InstallCrashHandler()
{
    FatalState& state = State();
    // Set before the refresh, which does nothing without it. The signal handler comes last, so the
    // texts are ready before it can run.
    state.crashHandlerInstalled = true;
    RefreshCrashMessage();
    Platform::InstallCrashSignalHandler(&ShowCrashMessage);
}

void RefreshCrashMessage()
{
    FatalState& state = State();
    // An application name set before installation needs no work here: InstallCrashHandler formats
    // the text with the name current then.
    if (!state.crashHandlerInstalled) {
        return;
    }
    state.caption = LoadProgramString(Platform::kTextCriticalError);
    state.crashText = Format(Platform::GetProgramString(Platform::kTextCrash), GetApplicationName());
    Platform::SetCrashText(WideToUtf8(state.crashText.View()) + "\n");
}

void ShowCrashMessage()
{
    const FatalState& state = State();
    if (state.preHook) {
        try {
            state.preHook();
        } catch (...) {
        }
    }
    if (state.presenter) {
        try {
            ShowMessageBoxOnThread(state.presenter, state.crashText, state.caption);
        } catch (...) {
            // No thread for the box: the message on standard error has to do.
        }
    }
}

void ShowMessageBoxOnThread(const FatalMessagePresenter& presenter, const String& text, const String& caption)
{
    if (!presenter) {
        return;
    }
    // Capturing by reference works because join keeps this function, and so its arguments, alive
    // until the thread is done.
    std::thread box([&] { Present(presenter, text, caption); });
    box.join();
}

void ShowFatalMessage(uint32_t textId)
{
    const String text = LoadProgramString(textId);
    std::fprintf(stderr, "%s\n", WideToUtf8(text.View()).c_str());
    std::fflush(stderr);
    const FatalState& state = State();
    if (state.presenter) {
        Present(state.presenter, text, LoadProgramString(Platform::kTextCriticalError));
    }
}

} // namespace KavellEngine
