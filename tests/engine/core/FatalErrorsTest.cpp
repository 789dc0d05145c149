#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <thread>

#include "engine/core/FatalErrors.h"
#include "platform/system/ProgramStrings.h"

using namespace KavellEngine;

namespace FatalErrorsProbe {

// Calls its pure function from the base constructor, through a pointer the compiler cannot see
// through, so that the call reaches the run time's pure-call hook. Outside an anonymous
// namespace, so that the compiler cannot know every override and call Concrete::Run instead.
class CallsPureInConstructor {
public:
    CallsPureInConstructor()
    {
        CallsPureInConstructor* volatile self = this;
        self->Run();
    }
    virtual ~CallsPureInConstructor() = default;
    virtual void Run() = 0;
};

class Concrete : public CallsPureInConstructor {
public:
    void Run() override {}
};

} // namespace FatalErrorsProbe

using FatalErrorsProbe::Concrete;

namespace {

class PresenterScope {
public:
    explicit PresenterScope(FatalMessagePresenter presenter) { SetFatalMessagePresenter(std::move(presenter)); }
    ~PresenterScope() { SetFatalMessagePresenter(nullptr); }
};

void* volatile s_Allocation = nullptr;

} // namespace

TEST(FatalErrorsTest, ProgramStringTableHoldsTheFatalTexts)
{
    EXPECT_EQ(LoadProgramString(901), u"Critical Error");
    EXPECT_EQ(LoadProgramString(903), u"You are running in a terminal services session, which is not supported.");
    EXPECT_TRUE(LoadProgramString(902).View().starts_with(u"We are unable to find a way to display the game adequately.\n\n"));
    EXPECT_TRUE(LoadProgramString(904).View().starts_with(u"Not enough available video memory."));
    EXPECT_NE(LoadProgramString(906).Find(u"We're sorry, but %s has encountered a critical error"), String::npos);
    EXPECT_TRUE(LoadProgramString(900).IsEmpty());
    EXPECT_TRUE(LoadProgramString(905).IsEmpty());
}

TEST(FatalErrorsTest, MessageBoxRunsOnItsOwnThreadAndIsWaitedFor)
{
    std::thread::id shownOn;
    String shownText, shownCaption;
    const FatalMessagePresenter presenter = [&](const String& text, const String& caption) {
        shownOn = std::this_thread::get_id();
        shownText = text;
        shownCaption = caption;
    };
    ShowMessageBoxOnThread(presenter, u"text", u"caption");
    EXPECT_NE(shownOn, std::thread::id());
    EXPECT_NE(shownOn, std::this_thread::get_id());
    EXPECT_EQ(shownText, u"text");
    EXPECT_EQ(shownCaption, u"caption");

    // A presenter that throws only loses its box.
    ShowMessageBoxOnThread([](const String&, const String&) { throw 1; }, u"text", u"caption");
    ShowMessageBoxOnThread(nullptr, u"text", u"caption");
}

TEST(FatalErrorsTest, FatalMessageGoesToStandardErrorAndThePresenter)
{
    String shownText, shownCaption;
    PresenterScope scope([&](const String& text, const String& caption) {
        shownText = text;
        shownCaption = caption;
    });
    ::testing::internal::CaptureStderr();
    ShowFatalMessage(Platform::kTextTerminalSession);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
        "You are running in a terminal services session, which is not supported.\n");
    EXPECT_EQ(shownText, LoadProgramString(903));
    EXPECT_EQ(shownCaption, u"Critical Error");
}

TEST(FatalErrorsDeathTest, ExitHandlersEndTheProcessWithTheirCodes)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Only the low byte of each code reaches the parent; running out of memory says so.
    EXPECT_EXIT(
        {
            InstallExitHandlers();
            std::abort();
        },
        ::testing::ExitedWithCode(0x54), "^$");
    EXPECT_EXIT(
        {
            InstallExitHandlers();
            Concrete object;
        },
        ::testing::ExitedWithCode(0x45), "^$");
    EXPECT_EXIT(
        {
            InstallExitHandlers();
#if defined(__SANITIZE_ADDRESS__)
            // The sanitizer's allocator reports a failed allocation itself and never asks the
            // new handler, so the handler is called as operator new would call it.
            std::get_new_handler()();
#else
            // More than the address space holds: the allocation fails wherever it runs.
            s_Allocation = ::operator new((size_t(1) << 47) + 4096);
#endif
        },
        ::testing::ExitedWithCode(0x4D), "^Out of memory: an allocation failed and the program ends.\n$");
}

TEST(FatalErrorsDeathTest, PureCallWithoutTheHandlerTerminates)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({ Concrete object; }, "pure virtual method called");
}
