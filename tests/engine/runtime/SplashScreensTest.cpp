/*
 * Drives splash handlers one OnUpdate step at a time, at 60 steps to the second, and checks their
 * state, the opacity of the overlay image and the flag set at the end. The overlay's opacity falls
 * from 1 to 0 while a splash fades in and rises again while it fades out. Handlers made in one
 * test share the fixture's overlay and flag, so a later one takes over from an earlier one.
 */
#include <gtest/gtest.h>

#include "engine/runtime/SplashScreens.h"
#include "engine/scene/Instance_Image.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;

namespace {

// One splash driven step by step, with the overlay image whose opacity it fades.
class SplashHandlerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        overlay.Init(String(u"SplashScreenFading"));
        overlay.RegisterWith(tree);
    }

    void Steps(SplashHandler& handler, int count)
    {
        for (int i = 0; i < count; ++i) {
            handler.OnUpdate(WeakHandle());
        }
    }

    KavellTest::SceneTestTree tree;
    Instance_Image overlay;
    bool done = false;
    Event_Mouse press{Event_Base::kMouseDown};
    Event_Mouse release{Event_Base::kMouseUp};
};

} // namespace

TEST_F(SplashHandlerTest, AnImageFadesInShowsAndFadesOut)
{
    SplashRecord record;
    record.fadeTime = 0.5f;
    record.waitTime = 1.0f;
    SplashHandler handler(record, &overlay, nullptr, done);
    // At 60 steps a second the 0.5 s fade takes 30 steps, so 15 steps leave the overlay at 1 -
    // 15/30 = 0.5.
    Steps(handler, 15);
    EXPECT_NEAR(overlay.GetOpacity(), 0.5f, 1e-4f);
    Steps(handler, 15);
    EXPECT_EQ(handler.GetState(), SplashHandler::kShowing);
    EXPECT_FLOAT_EQ(overlay.GetOpacity(), 0.0f);
    Steps(handler, 60);
    EXPECT_EQ(handler.GetState(), SplashHandler::kFadingOut);
    // Half a second of fading out, to within the rounding of the float step.
    Steps(handler, 29);
    EXPECT_FALSE(done);
    Steps(handler, 2);
    EXPECT_TRUE(done);
}

TEST_F(SplashHandlerTest, ASkipFadesOutFromWhereTheFadeInWas)
{
    SplashRecord record;
    record.fadeTime = 0.5f;
    // A press after 3 steps (0.05 s) has no effect, while one after 18 steps (0.3 s) starts the
    // fade-out.
    SplashHandler early(record, &overlay, nullptr, done);
    Steps(early, 3);
    early.OnEvent(&press);
    EXPECT_EQ(early.GetState(), SplashHandler::kFadingIn);

    SplashHandler skipped(record, &overlay, nullptr, done);
    Steps(skipped, 18);
    skipped.OnEvent(&release);
    EXPECT_EQ(skipped.GetState(), SplashHandler::kFadingIn);
    skipped.OnEvent(&press);
    EXPECT_EQ(skipped.GetState(), SplashHandler::kFadingOut);
    Steps(skipped, 1);
    // The skip came at opacity 1 - 18/30, and one step of fading out adds 1/30.
    EXPECT_NEAR(overlay.GetOpacity(), 1.0f - 17.0f / 30.0f, 1e-3f);
    // Gone 0.3 s after the skip.
    Steps(skipped, 16);
    EXPECT_FALSE(done);
    Steps(skipped, 2);
    EXPECT_TRUE(done);
}

TEST_F(SplashHandlerTest, ASplashThatMayNotBeSkippedIgnoresInput)
{
    SplashRecord record;
    record.isSkippable = false;
    SplashHandler handler(record, &overlay, nullptr, done);
    Steps(handler, 40);
    handler.OnEvent(&press);
    EXPECT_EQ(handler.GetState(), SplashHandler::kShowing);
}
