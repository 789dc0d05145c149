/*
 * Drives movie instances through a small scene tree and checks playback, timeline children,
 * events, scripts, lookup, hit testing and effects. Definitions are written as XML strings,
 * instances are created under the tree's root, and each update of the root moves the scene on by a
 * sixtieth of a second. Script calls and handler events go into one shared log, so their relative
 * order can be compared: handler lines begin with "h.", script lines do not. Script calls run
 * while a frame is being shown, while most handler events wait in a queue until the update.
 * Reading the log with TakeLog also empties it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Instance_Text.h"
#include "tests/engine/scene/FakeParticleEffects.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;
using KavellTest::RecordingHandler;
using KavellTest::SceneTestTree;
using KavellTest::TestBox;
using Log = std::vector<std::string>;

namespace {

// A movie that tells the test when it is deleted.
class TrackedMovie : public Instance_Movie {
    // Gives the class its own record, which the implementation macro below completes. The test
    // passes that record to CreateEmptyChild to have the tree build this type instead of a plain
    // movie.
    KAVELL_DECLARE_INSTANCE_CLASS(TrackedMovie)

    ~TrackedMovie() override
    {
        // The flag is optional: a movie made without one is destroyed silently.
        if (deleted) {
            *deleted = true;
        }
    }
    // Points at a local of the test and is not owned, so that local must still exist when the
    // movie is destroyed.
    bool* deleted = nullptr;
};

KAVELL_IMPLEMENT_INSTANCE_CLASS(TrackedMovie, Instance_Movie, u"TrackedMovie", nullptr)


std::string Movie(const char* name, int length, int fps, const std::string& body = "")
{
    // The values go into single-quoted attributes without escaping, so names must not contain
    // quotes or markup. The body is inserted as XML and holds the labels, events and timeline
    // entries.
    return "<Definition type='movie' name='" + std::string(name) + "' length='" + std::to_string(length) +
           "' fps='" + std::to_string(fps) + "'>" + body + "</Definition>";
}

// Builds a timeline entry whose child exists from frame "create" up to, but not including, frame
// "death": 2 and 4 mean frames 2 and 3. The frames argument holds its placements from At, and
// extra adds further attributes to the element.
std::string Entry(const char* name, const char* definition, int depth, int create, int death, const std::string& frames,
                  const std::string& extra = "")
{
    return "<Instance type='library' instancename='" + std::string(name) + "' definition='" + definition +
           "' depth='" + std::to_string(depth) + "' create='" + std::to_string(create) + "' death='" +
           std::to_string(death) + "' regx='0' regy='0' " + extra + ">" + frames + "</Instance>";
}

// Makes one placement of a timeline entry: no rotation, scale 1, moved to (x, y) and held for the
// given number of frames. Placements joined together follow one another, counted from the entry's
// create frame.
std::string At(float x, float y, int length = 1)
{
    return "<Frame alpha='100' length='" + std::to_string(length) + "' transform='1 0 0 1 " + std::to_string(x) +
           " " + std::to_string(y) + "'/>";
}

class Instance_MovieTest : public ::testing::Test {
protected:
    // Returns null when no child was made, and also when the child was already removed by a script
    // during its own creation, because the pointer is looked up through the handle afterwards.
    Instance_Movie* Create(const char* definition, const char16_t* name)
    {
        return tree.Get(tree.root->CreateChild(String::FromAscii(definition), String(name), nullptr));
    }

    void Step(int count = 1)
    {
        // Only the root is updated by hand; it passes the update on to the movies below it.
        for (int i = 0; i < count; ++i) {
            tree.root->Update();
        }
    }

    SceneTestTree tree;
};

} // namespace

TEST_F(Instance_MovieTest, PlaybackFollowsTheFrameRateWithTheFractionCarried)
{
    tree.LoadDefinitions(Movie("At30", 6, 30) + Movie("At60", 6, 60) + Movie("At90", 6, 90));
    // Each step is worth fps / 60 frames. At 90 that is 1.5: the first step shows frame 1 and
    // carries 0.5, the second moves two frames to 3, the third reaches 4, and the fourth wraps
    // from 5 to 0. Played in reverse from frame 0, a movie stays there instead of wrapping to the
    // end.
    const struct {
        const char* definition;
        bool reverse;
        std::vector<uint32_t> frames;
    } cases[] = {
        {"At30", false, {0, 1, 1, 2, 2, 3, 3, 4}},
        {"At60", false, {1, 2, 3, 4, 5, 0, 1, 2}},
        {"At90", false, {1, 3, 4, 0, 1, 3, 4, 0}},
        {"At60", true, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        Instance_Movie* movie = Create(c.definition, u"m");
        ASSERT_NE(movie, nullptr) << c.definition;
        movie->SetReverse(c.reverse);
        movie->SetPlaying(true);
        std::vector<uint32_t> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            Step();
            frames.push_back(movie->GetFrame());
        }
        EXPECT_EQ(frames, c.frames) << c.definition << (c.reverse ? " reversed" : "");
        // The next case uses the same name, which removal frees. The step after it lets the root
        // delete the removed movie, so nothing of this case is left over.
        movie->RemoveFromParent(false);
        Step();
    }
}

TEST_F(Instance_MovieTest, AHugeFrameRateShowsABoundedNumberOfFramesAStep)
{
    // Rates so large that a float counting frames down would never reach zero, or would take
    // millions of frames a step; the largest is what "-1" reads as.
    for (const char* fps : {"100000000", "3000000000", "4294967295"}) {
        // The element is written out here because the Movie helper takes the rate as an int, and
        // two of these rates do not fit in one.
        tree.LoadDefinitions(std::string("<Definition type='movie' name='Racing' length='7' fps='") + fps + "'/>");
        Instance_Movie* movie = Create("Racing", u"m");
        ASSERT_NE(movie, nullptr) << fps;
        movie->SetPlaying(true);
        for (uint32_t step = 1; step <= 2; ++step) {
            Step();
            // A step shows kMaxFramesPerStep frames and drops the rest, so two steps give exactly
            // twice that number, modulo the length of 7. A backlog carried over would not change
            // the count but would mean endless catching up.
            EXPECT_EQ(movie->GetFrame(), step * Instance_Movie::kMaxFramesPerStep % 7) << fps;
        }
        EXPECT_TRUE(movie->GetPlaying()) << fps;
        movie->RemoveFromParent(false);
        Step();
    }
}

TEST_F(Instance_MovieTest, FrameActionsRaiseEventsInTheirOrder)
{
    tree.LoadDefinitions(Movie("Stopper", 5, 60, "<Label frame='2' name='two'/><Event frame='3' type='stop'/>") +
                         Movie("Jumper", 8, 60, "<Label frame='5' name='five'/>"
                                                "<Event frame='1' type='gotoAndStop' targetframe='5'/>"));
    RecordingHandler handler(tree.log);
    Instance_Movie* stopper = Create("Stopper", u"s");
    stopper->SetEventHandler(&handler);
    stopper->SetPlaying(true);
    // Creation has already shown frame 0 and called the script. The handler came later and has
    // seen nothing, and starting playback raises nothing by itself.
    EXPECT_EQ(tree.TakeLog(), Log({"s:OnFrameChanged"}));

    Step();
    // The ready event raised before the handler existed comes after the queued ones.
    EXPECT_EQ(tree.TakeLog(), Log({"s:OnFrameChanged", "h.s:OnFrameChanged", "h.s:OnReady"}));
    Step();
    // A label reaches the script as an argument of OnFrameChanged, in a second call after the
    // plain one, but reaches the handler as an event of its own, OnFrameLabel.
    EXPECT_EQ(tree.TakeLog(), Log({"s:OnFrameChanged", "s:OnFrameChanged(two)", "h.s:OnFrameChanged",
                                   "h.s:OnFrameLabel(two)"}));
    Step();
    // The frame's action runs before the frame is announced, so the stop comes ahead of the change
    // to frame 3 for the script and the handler alike.
    EXPECT_EQ(tree.TakeLog(), Log({"s:OnTimelineStop", "s:OnFrameChanged", "h.s:OnTimelineStop", "h.s:OnFrameChanged"}));
    // The movie is stopped, so further steps neither move it nor raise anything.
    Step(2);
    EXPECT_EQ(stopper->GetFrame(), 3u);
    EXPECT_FALSE(stopper->GetPlaying());
    EXPECT_TRUE(tree.TakeLog().empty());

    // The target frame's events follow the stop, and come again once the outer frame finishes.
    Instance_Movie* jumper = Create("Jumper", u"j");
    jumper->SetEventHandler(&handler);
    jumper->SetPlaying(true);
    // Discards the calls made during creation, so that the next comparison covers a single step.
    tree.TakeLog();
    Step();
    EXPECT_EQ(tree.TakeLog(),
              Log({"j:OnTimelineStop", "j:OnFrameChanged", "j:OnFrameChanged(five)", "j:OnFrameChanged",
                   "j:OnFrameChanged(five)", "h.j:OnTimelineStop", "h.j:OnFrameChanged", "h.j:OnFrameLabel(five)",
                   "h.j:OnFrameChanged", "h.j:OnFrameLabel(five)", "h.j:OnReady"}));
    EXPECT_EQ(jumper->GetFrame(), 5u);
    EXPECT_FALSE(jumper->GetPlaying());
}

TEST_F(Instance_MovieTest, ScriptsRunOnceTheFrameIsWholeAndAMovieTheyRemoveGetsNoMoreCalls)
{
    tree.LoadDefinitions(Movie("Jumper", 8, 60, "<Label frame='5' name='five'/>"
                                                "<Event frame='1' type='gotoAndStop' targetframe='5'/>"));
    Instance_Movie* jumper = Create("Jumper", u"j");
    RecordingHandler handler(tree.log);
    jumper->SetEventHandler(&handler);
    jumper->SetPlaying(true);
    tree.TakeLog();
    // Both start with the opposite of what is expected, so the checks below fail if the callback
    // never runs.
    uint32_t frameSeen = 0;
    bool playingSeen = true;
    tree.scripts.onCall = [&](Instance_Base& instance, const std::string& function) {
        if (function == "OnTimelineStop") {
            // The cast is unchecked. It relies on the jumper, a movie, being the one instance here
            // that can raise a stop.
            auto& movie = static_cast<Instance_Movie&>(instance);
            frameSeen = movie.GetFrame();
            playingSeen = movie.GetPlaying();
            // Removes the movie from inside its own update. The update still has the rest of the
            // frame to announce, and has to notice the removal before each further call.
            movie.RemoveFromParent(false);
        }
    };
    Step();
    // The stop sees the goto done and play stopped; the frame's other calls and events never come.
    EXPECT_EQ(tree.TakeLog(), Log({"j:OnTimelineStop", "h.j:OnRemoved"}));
    EXPECT_EQ(frameSeen, 5u);
    EXPECT_FALSE(playingSeen);
    EXPECT_FALSE(tree.root->HasChild(String(u"j")));
    Step();
    EXPECT_TRUE(tree.TakeLog().empty());
}

TEST_F(Instance_MovieTest, AChildsScriptMayRemoveTheParentThatIsPlacingIt)
{
    tree.LoadDefinitions(Movie("Leaf", 1, 60) + Movie("Parent", 4, 60,
                                                      Entry("a", "Leaf", 1, 0, 4, At(0, 0)) +
                                                          Entry("b", "Leaf", 2, 0, 4, At(0, 0))));
    // Runs while the parent is still placing the children of its first frame. The parent can
    // already be found by name at that point, so its child's script is able to remove it.
    tree.scripts.onCall = [this](Instance_Base& instance, const std::string& function) {
        if (function == "OnFrameChanged" && instance.GetName() == u"a") {
            tree.Child(u"p")->RemoveFromParent(false);
        }
    };
    EXPECT_FALSE(Create("Parent", u"p"));
    // Placing stops with the first child: "b" is never made, and "p" itself never announces its
    // frame. The live count returns to zero without an update.
    EXPECT_EQ(tree.TakeLog(), Log({"a:OnFrameChanged"}));
    EXPECT_FALSE(tree.root->HasChild(String(u"p")));
    EXPECT_EQ(tree.live, 0);
}

TEST_F(Instance_MovieTest, AFrameAScriptShowsRunsItsCallsBeforeTheRestOfTheFramesCalls)
{
    tree.LoadDefinitions(Movie("Labels", 4, 60, "<Label frame='1' name='one'/><Label frame='2' name='two'/>"));
    Instance_Movie* movie = Create("Labels", u"m");
    tree.TakeLog();
    // The test for frame 1 keeps this from recursing: the nested SetFrame(2) calls the script
    // again, but GetFrame then returns 2.
    tree.scripts.onCall = [movie](Instance_Base&, const std::string& function) {
        if (function == "OnFrameChanged" && movie->GetFrame() == 1) {
            movie->SetFrame(2);
        }
    };
    movie->SetFrame(1);
    // The first two lines are the outer change to frame 1 and the nested change to frame 2. The
    // label of frame 2 follows, and only then does the outer call resume with the label it had
    // already found for frame 1.
    EXPECT_EQ(tree.TakeLog(),
              Log({"m:OnFrameChanged", "m:OnFrameChanged", "m:OnFrameChanged(two)", "m:OnFrameChanged(one)"}));
    EXPECT_EQ(movie->GetFrame(), 2u);
}

TEST_F(Instance_MovieTest, ChangingTheMultiplierDuringAFrameRescalesTheRestOfTheStep)
{
    tree.LoadDefinitions(Movie("Fast", 20, 60));
    Instance_Movie* movie = Create("Fast", u"m");
    movie->SetFrameMultiplier(3.0f);
    movie->SetPlaying(true);
    tree.scripts.onCall = [movie](Instance_Base&, const std::string& function) {
        if (function == "OnFrameChanged" && movie->GetFrame() == 1) {
            // The frames still due are scaled by the new multiplier over the old, here 1 / 3. Left
            // alone, the step would still show two more frames at the old speed.
            movie->SetFrameMultiplier(1.0f);
        }
    };
    // 3 frames are due; after the first the remaining 2 shrink to 2/3, so the step ends there.
    Step();
    EXPECT_EQ(movie->GetFrame(), 1u);
    Step();
    // The carried 2/3 plus one frame.
    EXPECT_EQ(movie->GetFrame(), 2u);
}

TEST_F(Instance_MovieTest, TimelineChildrenLiveBetweenTheirFramesInDepthOrder)
{
    // By depth the order is b (2), a (5), c (9), which differs from their order on the timeline,
    // so the two listings below can be told apart. Child "a" has two placements: (10, 20) for
    // frames 0 and 1, then (30, 40).
    tree.LoadDefinitions(Movie("Leaf", 1, 60) +
                         Movie("Parent", 6, 60,
                               Entry("a", "Leaf", 5, 0, 6, At(10, 20, 2) + At(30, 40), "userdata='hello'") +
                                   Entry("b", "Leaf", 2, 2, 4, At(1, 1)) + Entry("c", "Leaf", 9, 1, 6, At(2, 2))));
    Instance_Movie* parent = Create("Parent", u"p");
    auto names = [parent](bool drawing) {
        std::vector<WeakHandle> handles;
        // The flag picks the order: true sorts by depth with the lowest first, which is the order
        // for drawing, and false gives the order of the entries here.
        parent->GetChildHandles(handles, drawing);
        std::string joined;
        for (const WeakHandle& handle : handles) {
            joined += handle.GetAs<Instance_Base>()->GetName().ToUtf8();
        }
        return joined;
    };
    Instance_Movie* a = tree.Child(u"p.a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetUserData(), u"hello");
    EXPECT_EQ(a->GetTimelineIndex(), 0);
    EXPECT_FLOAT_EQ(a->GetX(), 10);
    EXPECT_EQ(names(false), "a");

    // Jumps over frame 1, where "c" begins. A child is present because the target frame lies
    // within its range, whether or not its first frame was ever shown.
    parent->SetFrame(2);
    EXPECT_EQ(names(false), "abc");
    EXPECT_EQ(names(true), "bac");
    EXPECT_FLOAT_EQ(a->GetX(), 30);
    EXPECT_FLOAT_EQ(a->GetY(), 40);

    // With the position locked, the timeline no longer places the child. It keeps -5 at frame 4,
    // where its entry would put it at 30.
    a->SetTimelineLock(Instance_Base::kLockPosition);
    a->SetPosition(-5, -5);
    parent->SetFrame(4);
    EXPECT_EQ(names(false), "ac");
    EXPECT_FLOAT_EQ(a->GetX(), -5);

    // Leaving and re-entering an entry's frames makes a new child.
    const WeakHandle oldC = parent->FindChildByPath(String(u"c"));
    // Frame 0 comes before the create frame of "c", so that child is removed and handles to it
    // expire at once. The one made at frame 3 has the same name but a new handle.
    parent->SetFrame(0);
    EXPECT_FALSE(oldC.IsValid());
    parent->SetFrame(3);
    EXPECT_EQ(names(false), "abc");
    EXPECT_NE(parent->FindChildByPath(String(u"c")), oldC);
}

TEST_F(Instance_MovieTest, RemovedChildrenDieAtOnceAndAreFreedAfterTheParentsNextUpdate)
{
    RecordingHandler handler(tree.log);
    bool deleted = false;
    const WeakHandle handle = tree.root->CreateEmptyChild(String(u"t"), TrackedMovie::StaticClass());
    TrackedMovie* movie = tree.Get<TrackedMovie>(handle);
    ASSERT_NE(movie, nullptr);
    // Set before the removal, because the movie reports its destruction only through this pointer.
    movie->deleted = &deleted;
    movie->SetEventHandler(&handler);
    EXPECT_EQ(tree.live, 1);
    EXPECT_EQ(tree.TakeLog(), Log({"t:OnFrameChanged"}));

    movie->RemoveFromParent(false);
    EXPECT_FALSE(handle.IsValid());
    // The handle is dead but the object is not yet freed, which is why the raw pointer can still
    // be used here. It must not be touched after the step below.
    EXPECT_TRUE(movie->IsDeleted());
    EXPECT_FALSE(deleted);
    EXPECT_EQ(tree.live, 0);
    // The removal event is delivered directly; as a queued event it would be lost along with the
    // movie.
    EXPECT_EQ(tree.TakeLog(), Log({"h.t:OnRemoved"}));
    EXPECT_FALSE(tree.root->HasChild(String(u"t")));

    Step();
    EXPECT_TRUE(deleted);
}

TEST_F(Instance_MovieTest, RemovingADuringTheUpdateSkipsNoSibling)
{
    RecordingHandler first(tree.log);
    RecordingHandler second(tree.log);
    // Only the sibling records its updates, so the log shows whether it had its turn after the
    // first child left the list in mid-walk.
    second.recordUpdate = true;
    Instance_Movie* a = tree.Get(tree.root->CreateEmptyChild(String(u"a"), nullptr));
    Instance_Movie* b = tree.Get(tree.root->CreateEmptyChild(String(u"b"), nullptr));
    a->SetEventHandler(&first);
    b->SetEventHandler(&second);
    first.onUpdate = [a](const WeakHandle&) {
        a->RemoveFromParent(false);
        // Queued after the removal: never delivered.
        a->QueueEvent(Instance_Movie::kEventFrameChanged);
    };
    Step();
    const Log log = tree.TakeLog();
    // Exactly once: 0 would mean that the walk jumped over "b" when "a" left, and 2 that it
    // started again.
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.b:OnUpdate"), 1) << testing::PrintToString(log);
    EXPECT_EQ(std::count(log.begin(), log.end(), "h.a:OnFrameChanged"), 0);
    EXPECT_FALSE(tree.root->HasChild(String(u"a")));
}

TEST_F(Instance_MovieTest, ReadyEventsReachTheHandlerOnce)
{
    RecordingHandler handler(tree.log);
    // Without scripts the log holds handler events alone.
    tree.withScripts = false;
    Instance_Movie* late = tree.Get(tree.root->CreateEmptyChild(String(u"late"), nullptr));
    late->SetEventHandler(&handler);
    // The ready event was raised at creation, before there was a handler, and was remembered. The
    // first step delivers it; the second shows that it is not repeated.
    Step(2);
    EXPECT_EQ(tree.TakeLog(), Log({"h.late:OnReady"}));

    // Remembered and queued in one step: the queued one now, the remembered one next time.
    Instance_Movie* both = tree.Get(tree.root->CreateEmptyChild(String(u"both"), nullptr));
    both->SetEventHandler(&handler);
    // Now there are two ready events from different places, the remembered one and this one. They
    // are not merged, and each step delivers one.
    both->QueueEvent(Instance_Movie::kEventReady);
    Step();
    EXPECT_EQ(tree.TakeLog(), Log({"h.both:OnReady"}));
    Step();
    EXPECT_EQ(tree.TakeLog(), Log({"h.both:OnReady"}));

    // Dropping the handler discards what was queued.
    both->QueueEvent(Instance_Movie::kEventFrameChanged);
    both->SetEventHandler(nullptr);
    both->SetEventHandler(&handler);
    Step();
    EXPECT_TRUE(tree.TakeLog().empty());
}

TEST_F(Instance_MovieTest, CreationLookupAndCloning)
{
    tree.LoadDefinitions(Movie("Leaf", 1, 60) + Movie("Holder", 4, 60, Entry("inner", "Leaf", 1, 0, 4, At(5, 6))));
    Instance_Movie* holder = Create("Holder", u"holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetSourceName(), u"Holder");
    // Creation gives an invalid handle if the name is taken among the siblings or if no such
    // definition exists. The list of script objects below has no entry for either attempt.
    EXPECT_FALSE(tree.root->CreateChild(String(u"Holder"), String(u"holder"), nullptr).IsValid());
    EXPECT_FALSE(tree.root->CreateChild(String(u"Missing"), String(u"x"), nullptr).IsValid());
    EXPECT_EQ(tree.scripts.objects, std::vector<std::string>({"root.holder", "holder.inner"}));

    const WeakHandle deep = holder->CreateEmptyChild(String(u"deep"), nullptr);
    tree.Get(deep)->CreateEmptyChildOfClass(String(u"leaf"), String(u"TestBox"));
    EXPECT_TRUE(tree.root->FindChildByPath(String(u"holder.deep.leaf")).IsValid());
    // A box has no children, so a path that goes on past it finds nothing. An empty path finds
    // nothing either, rather than the movie it was asked on.
    EXPECT_FALSE(tree.root->FindChildByPath(String(u"holder.deep.leaf.x")).IsValid());
    EXPECT_FALSE(tree.root->FindChildByPath(String()).IsValid());
    EXPECT_EQ(tree.root->FindDescendant(String(u"leaf")), tree.root->FindChildByPath(String(u"holder.deep.leaf")));
    // A partial name is enough for this lookup, unlike FindChildByPath, which is given whole
    // names.
    EXPECT_EQ(holder->FindChildHandle(String(u"de")), deep);

    // A run-time child goes when asked; a timeline child only from a frozen parent.
    tree.Child(u"holder.inner")->RemoveFromParent(false);
    // While the parent is running, its timeline owns the child and the request has no effect.
    // Freezing the parent lifts that rule, and the same call then succeeds.
    EXPECT_TRUE(holder->HasChild(String(u"inner")));
    holder->SetFrozen(true);
    tree.Child(u"holder.inner")->RemoveFromParent(false);
    EXPECT_FALSE(holder->HasChild(String(u"inner")));
    holder->SetFrozen(false);
    // Both frames are inside the entry's range of 0 to 3. The removed child does not come back
    // just because the parent moves within that range.
    holder->SetFrame(1);
    holder->SetFrame(0);
    EXPECT_FALSE(holder->HasChild(String(u"inner")));
    holder->SetFrame(3);
    holder->SetPosition(7, 8);

    const WeakHandle clone = tree.root->CloneChild(holder->GetHandle(), String(u"copy"));
    Instance_Movie* copy = tree.Get(clone);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetFrame(), 3u);
    EXPECT_FLOAT_EQ(copy->GetX(), 7);
    EXPECT_TRUE(tree.root->FindChildByPath(String(u"copy.deep.leaf")).IsValid());
    // The copy has "inner" although the original lost it: the clone builds its timeline children
    // from the definition, and copies the run-time ones, such as "deep", from the original.
    EXPECT_TRUE(copy->HasChild(String(u"inner")));
}

TEST_F(Instance_MovieTest, AChildsNameIsFreeOnceItIsRemovedAndOnlyItsOwnParentRemovesIt)
{
    Instance_Movie* left = tree.Get(tree.root->CreateEmptyChild(String(u"left"), nullptr));
    Instance_Movie* right = tree.Get(tree.root->CreateEmptyChild(String(u"right"), nullptr));
    const WeakHandle first = left->CreateEmptyChild(String(u"a"), nullptr);
    const WeakHandle cousin = right->CreateEmptyChild(String(u"a"), nullptr);
    // Names have to be unique among siblings only; the same name under "right" was accepted just
    // before.
    EXPECT_FALSE(left->CreateEmptyChild(String(u"a"), nullptr).IsValid());

    // A child of the same name under another movie is not this movie's to remove.
    left->RemoveChild(cousin.GetAs<Instance_Base>());
    EXPECT_TRUE(cousin.IsValid());
    EXPECT_EQ(left->FindChildByPath(String(u"a")), first);

    left->RemoveChildByName(String(u"a"));
    EXPECT_FALSE(first.IsValid());
    EXPECT_FALSE(left->HasChild(String(u"a")));
    // No update has run since the removal, so the old child is still waiting to be freed. Its name
    // is available all the same, and lookups must find the new child and not the old one.
    const WeakHandle second = left->CreateEmptyChild(String(u"a"), nullptr);
    ASSERT_TRUE(second.IsValid());
    EXPECT_EQ(left->FindChildByPath(String(u"a")), second);
    EXPECT_EQ(tree.root->FindDescendant(String(u"a")), second);
    EXPECT_EQ(left->GetChildren().size(), 1u);
}

TEST_F(Instance_MovieTest, FramesStayInsideTheTimeline)
{
    tree.LoadDefinitions(Movie("Loop", 6, 60, "<Event frame='1' type='gotoAndPlay' targetframe='2'/>"
                                              "<Event frame='2' type='gotoAndPlay' targetframe='1'/>"));
    Instance_Movie* movie = Create("Loop", u"m");
    // A frame past the end is held at the last one: with a length of 6, frame 100 becomes 5.
    movie->SetFrame(100);
    EXPECT_EQ(movie->GetFrame(), 5u);
    // Two goto actions that point at each other end instead of recursing forever.
    movie->SetPlaying(true);
    movie->SetFrame(0);
    Step();
    // Frames 1 and 2 send the movie to each other, so either is a valid resting place; what
    // matters is that the step returns.
    EXPECT_TRUE(movie->GetFrame() == 1u || movie->GetFrame() == 2u);
    EXPECT_FALSE(movie->GotoLabel(String(u"none")));
    EXPECT_EQ(movie->FindFrameFromLabel(String(u"none")), -1);
}

TEST_F(Instance_MovieTest, BoundsHitsAndMappingsOfATreeBuiltInCode)
{
    Instance_Movie* empty = tree.Get(tree.root->CreateEmptyChild(String(u"empty"), nullptr));
    // Preset to 1, so that the expected zeros must have been written by GetBounds and are not left
    // over.
    float left = 1;
    float top = 1;
    float right = 1;
    float bottom = 1;
    empty->GetBounds(left, top, right, bottom);
    EXPECT_EQ(std::vector<float>({left, top, right, bottom}), std::vector<float>({0, 0, 0, 0}));
    // Taken out of the tree so that it has no part in the hit tests below.
    empty->RemoveFromParent(false);

    Instance_Movie* a = tree.Get(tree.root->CreateEmptyChild(String(u"a"), nullptr));
    a->SetPosition(100, 100);
    tree.Get<TestBox>(a->CreateEmptyChildOfClass(String(u"boxA"), String(u"TestBox")))->width = 50;
    tree.Get<TestBox>(a->FindChildByPath(String(u"boxA")))->height = 50;
    Instance_Movie* b = tree.Get(a->CreateEmptyChild(String(u"b"), nullptr));
    b->SetPosition(10, 10);
    b->SetScale(2, 2);
    b->CreateEmptyChildOfClass(String(u"boxB"), String(u"TestBox"));
    // The box's size was written straight into its fields, which tells no one. This marks the
    // transforms and bounds of "a" and what lies below as out of date before they are first asked
    // for.
    a->InvalidateTransform(true);

    a->GetBounds(left, top, right, bottom);
    EXPECT_EQ(std::vector<float>({left, top, right, bottom}), std::vector<float>({100, 100, 150, 150}));
    float x = 5;
    float y = 5;
    b->LocalToGlobal(x, y);
    // 5 is doubled by the scale of "b", then moved by 10 and by 100, which makes 120. The call
    // back the other way takes (120 - 110) / 2 = 5.
    EXPECT_FLOAT_EQ(x, 120);
    EXPECT_FLOAT_EQ(y, 120);
    EXPECT_TRUE(b->GlobalToLocal(x, y));
    EXPECT_FLOAT_EQ(x, 5);

    auto hitNames = [this](float px, float py) {
        HitList hits;
        // Hits are listed from the innermost movie outwards to the root. The boxes do not appear
        // themselves; they only make the movies around them hit.
        tree.root->CollectHits(px, py, false, true, &hits);
        std::string joined;
        for (const WeakHandle& hit : hits) {
            joined += hit.GetAs<Instance_Base>()->GetName().ToUtf8() + " ";
        }
        return joined;
    };
    EXPECT_EQ(hitNames(115, 115), "b a root ");
    EXPECT_EQ(hitNames(105, 105), "a root ");
    // The far edge is outside: "a" covers 100 up to but not including 150, while its near corner,
    // tested next, is inside.
    EXPECT_EQ(hitNames(150, 120), "");
    EXPECT_EQ(hitNames(100, 100), "a root ");
    b->SetInputEnabled(false);
    // With "b" out of play, the same point still falls on the box of "a", so the hit passes
    // through to the movie behind.
    EXPECT_EQ(hitNames(115, 115), "a root ");
}

TEST_F(Instance_MovieTest, DebugListNamesEveryChild)
{
    tree.LoadDefinitions(Movie("Leaf", 1, 60));
    Create("Leaf", u"one");
    tree.root->CreateEmptyChild(String(u"two"), nullptr);
    tree.root->ExecuteCommand({String(u"list")});
    const auto& lines = tree.console.GetPrintBuffer();
    // Also guards the subtraction in the next lines, which would wrap around for a shorter buffer
    // because the size is unsigned.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], u"root.one instance of Leaf (Movie)");
    // A child made without a definition has no source name and is listed as "<empty>".
    EXPECT_EQ(lines[lines.size() - 2], u"root.two instance of <empty> (Movie)");
    EXPECT_EQ(lines.back(), u"Printed 2 instances");
}

TEST_F(Instance_MovieTest, TimelineTextEntriesMakeTexts)
{
    tree.LoadDefinitions(Movie("Captioned", 2, 60,
                               "<Instance type='text' instancename='caption' text='  Hello.  There' face='Sans' "
                               "size='12' color='0xff0000' align='center' width='80' height='20' depth='0' create='0' "
                               "death='2' regx='0' regy='0'>" + At(3, 4) + "</Instance>"));
    Create("Captioned", u"c");
    // The cast gives null both when the entry made no child and when it made one of another type,
    // so the next check covers both.
    auto* text = dynamic_cast<Instance_Text*>(tree.root->FindChildByPath(String(u"c.caption")).GetAs<Instance_Base>());
    ASSERT_NE(text, nullptr);
    // The leading spaces are dropped and the two between the words become one.
    EXPECT_EQ(text->GetTextString(), u"Hello. There");
    EXPECT_EQ(text->GetColour(), 0xff0000u);
    // The box is made one pixel wider than the 80 the entry asks for.
    EXPECT_EQ(text->GetBoxWidth(), 81u);
    // Texts sit two pixels left of and above where the timeline places them.
    EXPECT_FLOAT_EQ(text->GetX(), 1);
    // Texts made by a timeline take no input, so they do not block what is behind them.
    EXPECT_FALSE(text->GetInputEnabled());
}

using KavellTest::AsEffect;
using KavellTest::FakeEffect;
using KavellTest::FakeEffects;

TEST_F(Instance_MovieTest, ParticleEffectsAreChildrenOfTheirOwnKind)
{
    FakeEffects effects;
    // The tree keeps a pointer to this local, from which the movies get their effects.
    tree.effects = &effects;
    Instance_Movie* holder = tree.Get(tree.root->CreateEmptyChild(String(u"holder"), nullptr));
    // An unknown effect name gives an invalid handle and adds no child.
    EXPECT_FALSE(holder->SpawnParticleEffect(String(u"missing"), String(), 0, 0).IsValid());
    FakeEffect* sparks = AsEffect(holder->SpawnParticleEffect(String(u"sparks"), String(), 5, 6));
    FakeEffect* smoke = AsEffect(holder->SpawnParticleEffect(String(u"smoke"), String(u"puff"), 0, 0));
    ASSERT_NE(sparks, nullptr);
    // With no instance name given, one is formed from the effect's name and a number; a name that
    // is given is used as it stands.
    EXPECT_EQ(sparks->GetName(), u"sparks1");
    EXPECT_FLOAT_EQ(sparks->GetX(), 5);
    EXPECT_EQ(smoke->GetName(), u"puff");

    // Only effects below: the box covers the plane, and it is drawn wherever it is.
    EXPECT_FALSE(holder->IsCullable());
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
    holder->GetBounds(left, top, right, bottom);
    EXPECT_FLOAT_EQ(left, -1000000);
    EXPECT_FLOAT_EQ(right, 1000000);

    // A finished effect is removed by its movie's update.
    sparks->stepsToFinish = 2;
    const WeakHandle sparksHandle = sparks->GetHandle();
    Step(2);
    EXPECT_FALSE(sparksHandle.IsValid());
    EXPECT_TRUE(holder->HasChild(String(u"puff")));

    holder->SpawnParticleEffect(String(u"a"), String(), 0, 0);
    holder->SpawnParticleEffect(String(u"b"), String(), 0, 0);
    holder->CreateEmptyChild(String(u"plain"), nullptr);
    // Called on the root, it reaches the effects one level down in "holder". The ordinary child
    // "plain" is kept, and with the effects gone the movie can be culled again.
    tree.root->RemoveEffectsRecursive();
    EXPECT_EQ(holder->GetChildren().size(), 1u);
    EXPECT_TRUE(holder->IsCullable());
}

TEST_F(Instance_MovieTest, EffectNuggetsSpawnOnTheMoviesTheirOwnerMakes)
{
    FakeEffects effects;
    tree.effects = &effects;
    // The definitions are loaded first, because the metadata that follows adds nuggets to them by
    // name.
    tree.LoadDefinitions(Movie("Glow", 1, 60) + Movie("Waiting", 1, 60) +
                         Movie("Scene", 2, 60, Entry("glow", "Glow", 1, 0, 2, At(0, 0))));
    tree.LoadMeta("<Definition name='Glow'><Nuggets><EffectNugget><EffectName>halo</EffectName>"
                  "<AutoPlay>true</AutoPlay><EffectX>3</EffectX><SkipFrames>4</SkipFrames></EffectNugget>"
                  "</Nuggets></Definition>"
                  "<Definition name='Waiting'><Nuggets><EffectNugget><EffectName>halo</EffectName>"
                  "<AutoPlay>True</AutoPlay><SkipFrames>4</SkipFrames></EffectNugget></Nuggets></Definition>");
    Instance_Movie* glow = Create("Glow", u"glow");
    FakeEffect* halo = AsEffect(glow->FindChildByPath(String(u"halo")));
    ASSERT_NE(halo, nullptr);
    EXPECT_FLOAT_EQ(halo->GetX(), 3);
    // The four skipped frames are run at creation, before any update, so the effect is already
    // four steps in when it first appears.
    EXPECT_EQ(halo->stepsRun, 4);

    // "True" is not "true": the effect waits and the skipped frames do not run it.
    FakeEffect* waiting = AsEffect(Create("Waiting", u"w")->FindChildByPath(String(u"halo")));
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->waiting);
    EXPECT_EQ(waiting->stepsRun, 0);

    // On another movie's timeline the child's own definition's nuggets do not act.
    Create("Scene", u"scene");
    // The scene's timeline made this child, so the nuggets of the scene's definition count, and it
    // has none. The same "Glow" created directly did get its halo.
    EXPECT_TRUE(tree.Child(u"scene.glow")->GetChildren().empty());

    // An effect that ends within the skipped frames is told of once, by its movie's update.
    effects.stepsToFinish = 2;
    Instance_Movie* shortGlow = Create("Glow", u"short");
    FakeEffect* flash = AsEffect(shortGlow->FindChildByPath(String(u"halo")));
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->stepsRun, 4);
    EXPECT_EQ(effects.deathsReported, 0);
    // The first update finds the effect already finished, reports it once and removes it.
    Step();
    EXPECT_EQ(effects.deathsReported, 1);
    EXPECT_TRUE(shortGlow->GetChildren().empty());
}

TEST_F(Instance_MovieTest, SoundEventsMousePositionAndBookmarks)
{
    tree.LoadDefinitions(Movie("Button", 1, 60));
    tree.LoadMeta("<Definition name='Button'><Nuggets><SoundEffectNugget><EventName>bttn_click</EventName>"
                  "<SoundName>click_01</SoundName></SoundEffectNugget></Nuggets></Definition>");
    Instance_Movie* button = Create("Button", u"b");
    tree.TakeLog();
    // Event names are compared without regard to case. An event the movie has no nugget for plays
    // nothing, and neither does the root, which has no nuggets of its own.
    EXPECT_TRUE(button->PlaySoundEvent(String(u"BTTN_CLICK")).IsValid());
    EXPECT_FALSE(button->PlaySoundEvent(String(u"bttn_over")).IsValid());
    EXPECT_FALSE(tree.root->PlaySoundEvent(String(u"bttn_click")).IsValid());
    button->SetIsBookmarked(true);
    // Only the one sound that was found is logged; the two failed requests leave no line.
    EXPECT_EQ(tree.TakeLog(), Log({"sound click_01", "bookmark b"}));

    button->SetPosition(100, 50);
    button->SetScale(2, 2);
    tree.mouseX = 120;
    tree.mouseY = 60;
    float x = 0;
    float y = 0;
    button->GetMouseLocalPosition(x, y);
    // The mouse position goes through the inverse of the movie's transform: (120 - 100) / 2 = 10
    // and (60 - 50) / 2 = 5.
    EXPECT_FLOAT_EQ(x, 10);
    EXPECT_FLOAT_EQ(y, 5);
}
