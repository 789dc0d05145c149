/*
 * Drives a draggable movie through a user interface with simulated mouse calls, checking where the
 * movie ends up and which events its earlier handler still receives. The fixture builds a movie
 * with an 80 by 60 box, gives it a recording handler, attaches the drag and leaves the mouse over
 * the box, so a press lands without further setup. The handlers write to one shared log, which the
 * tests count or compare as a whole.
 */
#include <gtest/gtest.h>

#include "engine/scene/DraggableMovie.h"
#include "engine/scene/UserInterface.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;
using KavellTest::RecordingHandler;
using Log = std::vector<std::string>;

namespace {

// A movie that installs a handler of its own, as a class may at construction.
class OwningMovie : public Instance_Movie {
    KAVELL_DECLARE_INSTANCE_CLASS(OwningMovie)

    void Adopt(IInstanceEventHandler* handler) { AdoptOwnedHandler(handler); }
};

KAVELL_IMPLEMENT_INSTANCE_CLASS(OwningMovie, Instance_Movie, u"OwningMovie", nullptr)

class DraggableMovieTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ui.Initialize());
        movie = dynamic_cast<Instance_Movie*>(ui.GetRoot()->CreateEmptyChild(String(u"card"), nullptr).GetAs<Instance_Base>());
        movie->SetPosition(100, 100);
        auto* box = dynamic_cast<KavellTest::TestBox*>(
            movie->CreateEmptyChildOfClass(String(u"box"), String(u"TestBox")).GetAs<Instance_Base>());
        box->SetBox(80, 60);
        // The listener is set before the attach, so the drag finds it in place and can pass events
        // on to it.
        movie->SetEventHandler(&listener);
        drag.Attach(movie->GetHandle());
        // The box spans 100 to 180 by 100 to 160, so this point is inside it. The log is cleared
        // afterwards to drop what setup recorded.
        ui.OnMouseMove(150, 120);
        log.clear();
    }

    // Members are destroyed in reverse order: the drag goes before the listener and the interface,
    // and the log outlives them all.
    Log log;
    UserInterface ui{nullptr, nullptr};
    RecordingHandler listener{log};
    DraggableMovie drag;
    Instance_Movie* movie = nullptr;
};

} // namespace

TEST_F(DraggableMovieTest, ADragFollowsTheMouseInWholePixelsFromHome)
{
    ui.OnMouseDown(0, 0);
    EXPECT_TRUE(drag.IsDragging());
    // The mouse moves by (10, 11) from (150, 120), which takes the movie from (100, 100) to (110,
    // 111) at the next update.
    ui.OnMouseMove(160, 131);
    ui.UpdateTree();
    EXPECT_FLOAT_EQ(movie->GetX(), 110);
    EXPECT_FLOAT_EQ(movie->GetY(), 111);
    ui.OnMouseUp(0, 0);
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_FLOAT_EQ(drag.GetHomeX(), 110);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.card:OnMouseDown(0)"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.card:OnMouseUp(0)"), 1);

    // Back to where it was attached, not to the last drop.
    drag.ResetPosition();
    EXPECT_FLOAT_EQ(movie->GetX(), 100);
    EXPECT_FLOAT_EQ(drag.GetHomeY(), 100);
}

TEST_F(DraggableMovieTest, OnlyTheLeftButtonDragsAndTheListenerSeesWhatItShould)
{
    ui.OnMouseDown(1, 0);
    ui.OnMouseUp(1, 0);
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.card:OnMouseDown(1)"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.card:OnMouseUp(1)"), 0);

    drag.SetForwardPress(false);
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.card:OnMouseDown(0)"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.card:OnMouseUp(0)"), 1);

    // Disabled: neither the drag nor the listener sees the press, release or update.
    drag.SetDragEnabled(false);
    listener.recordUpdate = true;
    log.clear();
    ui.OnMouseDown(0, 0);
    ui.UpdateTree();
    ui.OnMouseUp(0, 0);
    EXPECT_FALSE(drag.IsDragging());
    // The whole log is compared, so an update or a mouse event that slipped through would fail
    // here.
    EXPECT_EQ(log, Log({"h.card:OnReady"}));
}

TEST_F(DraggableMovieTest, AHandlerTheMovieOwnedOutlivesTheAttach)
{
    auto* owner = dynamic_cast<OwningMovie*>(
        ui.GetRoot()->CreateEmptyChild(String(u"owner"), OwningMovie::StaticClass()).GetAs<Instance_Base>());
    ASSERT_NE(owner, nullptr);
    owner->SetPosition(300, 300);
    owner->CreateEmptyChildOfClass(String(u"box"), String(u"TestBox"));
    owner->Adopt(new RecordingHandler(log));
    DraggableMovie other;
    other.Attach(owner->GetHandle());
    ui.OnMouseMove(305, 305);
    ui.OnMouseDown(0, 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.owner:OnMouseDown(0)"), 1);
    ui.OnMouseUp(0, 0);
    // The local drag object is destroyed before the movie, so the movie's handler pointer is
    // cleared first.
    owner->SetEventHandler(nullptr);
}
