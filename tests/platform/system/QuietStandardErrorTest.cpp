/*
 * Checks that standard error is silenced at the descriptor, not just in stdio, for as long as the
 * guard lives.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>

#include "platform/system/QuietStandardError.h"

using Platform::QuietStandardError;

TEST(QuietStandardErrorTest, SilencesEveryWriterWhileItLivesAndGivesTheStreamBack)
{
    ::testing::internal::CaptureStderr();
    std::fputs("before\n", stderr);
    {
        const QuietStandardError quiet;
        std::fputs("through stdio\n", stderr);
        const char raw[] = "straight to the descriptor\n";
        // The write must still report all its bytes as written, though none of them arrive.
        EXPECT_EQ(write(STDERR_FILENO, raw, sizeof(raw) - 1), ssize_t(sizeof(raw) - 1));
    }
    std::fputs("after\n", stderr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "before\nafter\n");
}
