#include "platform/system/FatalHandlers.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform {

namespace {

constexpr std::array<int, 4> kCrashSignals = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
constexpr size_t kAlternateStackSize = 64 * 1024;

std::atomic<FatalCallback> s_CrashCallback{nullptr};
std::atomic<FatalCallback> s_AbortHandler{nullptr};
std::atomic<FatalCallback> s_PureCallHandler{nullptr};
std::atomic<const std::string*> s_CrashText{nullptr};
std::atomic<bool> s_Crashing{false};

static_assert(std::atomic<FatalCallback>::is_always_lock_free);
static_assert(std::atomic<const std::string*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// Every text ever published stays alive: a crash on another thread may be reading an old one.
struct CrashTexts {
    std::mutex lock;
    std::vector<std::unique_ptr<const std::string>> published;
};

CrashTexts& Texts()
{
    static CrashTexts* texts = new CrashTexts;
    return *texts;
}

void WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t written = write(fd, data, size);
        if (written <= 0) {
            return;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
}

[[noreturn]] void EndWithDefaultAction(int signal)
{
    struct sigaction action{};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    sigset_t unblock;
    sigemptyset(&unblock);
    sigaddset(&unblock, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblock, nullptr);
    raise(signal);
    // A signal that cannot be raised again (it is blocked elsewhere) still ends the process.
    _exit(128 + signal);
}

void OnCrashSignal(int signal)
{
    if (s_Crashing.exchange(true)) {
        EndWithDefaultAction(signal);
    }
    if (const std::string* text = s_CrashText.load()) {
        WriteAll(STDERR_FILENO, text->data(), text->size());
    }
    if (FatalCallback callback = s_CrashCallback.load()) {
        callback();
    }
    EndWithDefaultAction(signal);
}

void OnAbortSignal(int)
{
    if (FatalCallback handler = s_AbortHandler.load()) {
        handler();
    }
    EndWithDefaultAction(SIGABRT);
}

bool InstallAlternateStack()
{
    static char* stack = nullptr;
    if (!stack) {
        stack = new char[kAlternateStackSize];
    }
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = kAlternateStackSize;
    return sigaltstack(&alternate, nullptr) == 0;
}

bool Route(int signal, void (*handler)(int), int flags)
{
    struct sigaction action{};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    return sigaction(signal, &action, nullptr) == 0;
}

} // namespace

bool InstallCrashSignalHandler(FatalCallback onCrash)
{
    s_CrashCallback = onCrash;
    bool installed = InstallAlternateStack();
    for (int signal : kCrashSignals) {
        installed = Route(signal, &OnCrashSignal, SA_ONSTACK) && installed;
    }
    return installed;
}

void SetCrashText(const std::string& text)
{
    CrashTexts& texts = Texts();
    std::lock_guard<std::mutex> guard(texts.lock);
    texts.published.push_back(std::make_unique<const std::string>(text));
    s_CrashText = texts.published.back().get();
}

bool InstallAbortHandler(FatalCallback handler)
{
    s_AbortHandler = handler;
    return Route(SIGABRT, &OnAbortSignal, 0);
}

void SetPureCallHandler(FatalCallback handler)
{
    s_PureCallHandler = handler;
}

} // namespace Platform

// The C++ ABI's hook for a call of a pure virtual function. Ours replaces the run time's, so
// that the engine can end such a call with its own exit code; without a handler it behaves
// like the run time's. It is defined here, beside SetPureCallHandler, so that it is always
// linked into a program that sets the handler.
extern "C" [[noreturn]] void __cxa_pure_virtual() noexcept
{
    if (Platform::FatalCallback handler = Platform::s_PureCallHandler.load()) {
        handler();
    }
    static const char message[] = "pure virtual method called\n";
    Platform::WriteAll(STDERR_FILENO, message, sizeof(message) - 1);
    std::terminate();
}
