/*
 * Each test crashes a death-test child and checks both the signal that ends it and the text it
 * leaves on standard error. The child sets the name, presenter or hook it needs, installs the
 * crash handler, then raises a signal or exhausts its stack. Presenter and hook write marker lines
 * to the same stream, so the matched text also proves the order of the steps.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>

#include "engine/core/AppInfo.h"
#include "engine/core/FatalErrors.h"

using namespace KavellEngine;

namespace {

// A crashing child leaves no core file behind.
void NoCoreDump()
{
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
    prctl(PR_SET_DUMPABLE, 0);
}

void PresentOnStandardError(const String& text, const String& caption)
{
    // The cut at 16 bytes keeps exactly "We're sorry, but", where the expected pattern ends.
    std::fprintf(stderr, "[box %s] %s\n", caption.ToUtf8().c_str(), text.ToUtf8().substr(0, 16).c_str());
    std::fflush(stderr);
}

void PreHook()
{
    std::fputs("[hook]\n", stderr);
    std::fflush(stderr);
    throw 1; // ignored: the message is still shown
}

volatile bool s_StopRecursion = false;

[[gnu::noinline]] int RecurseWithoutEnd(int depth)
{
    // The volatile array costs at least 1 KiB of stack per call, and reading it after the inner
    // call keeps the recursion from being turned into a loop.
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (s_StopRecursion) {
        return 0;
    }
    return RecurseWithoutEnd(depth + 1) + frame[0];
}

} // namespace

TEST(CrashHandlerDeathTest, CrashSignalsReportAndEndWithTheirDefaultAction)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int signal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE}) {
        // The signal itself must end the child; a handler that called exit would not match
        // KilledBySignal.
        EXPECT_EXIT(
            {
                NoCoreDump();
                InstallCrashHandler();
                SetApplicationName(u"Petalwick Test");
                raise(signal);
            },
            ::testing::KilledBySignal(signal),
            "^We're sorry, but Petalwick Test has encountered a critical error and must be shut down\\. "
            "If this persists, please contact technical support\\. We apologize for the inconvenience "
            "this has caused\\.\n$")
            << strsignal(signal);
    }
}

TEST(CrashHandlerDeathTest, MessageBoxFollowsTheStandardErrorLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            NoCoreDump();
            SetApplicationName(u"Petalwick Test");
            SetFatalMessagePresenter(&PresentOnStandardError);
            SetCrashPreHook(&PreHook);
            InstallCrashHandler();
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV),
        "^We're sorry, but Petalwick Test has[^\n]*\n\\[hook\\]\n\\[box Critical Error\\] We're sorry, but\n$");
}

TEST(CrashHandlerDeathTest, ACrashWhileShowingTheMessageEndsTheProcess)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The signal raised inside the presenter is the one that ends the child, and the report line
    // appears just once. No name is set here, which leaves two spaces in the text.
    EXPECT_EXIT(
        {
            NoCoreDump();
            SetFatalMessagePresenter([](const String&, const String&) { raise(SIGBUS); });
            InstallCrashHandler();
            raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGBUS), "^We're sorry, but  has encountered[^\n]*\n$");
}

TEST(CrashHandlerDeathTest, StackOverflowIsReportedFromTheAlternateStack)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An exhausted stack has no room for a handler's frame, so the report can appear only if the
    // handler runs on a stack of its own.
    EXPECT_EXIT(
        {
            NoCoreDump();
            SetApplicationName(u"Petalwick Test");
            InstallCrashHandler();
            RecurseWithoutEnd(0);
        },
        ::testing::KilledBySignal(SIGSEGV), "^We're sorry, but Petalwick Test has encountered[^\n]*\n$");
}
