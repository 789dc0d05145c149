/*
 * Drives a UserInterface through its mouse, key, update and effect calls and checks who hears of
 * them and in what order. The fixture's scripts and movie handlers, and the listener some tests
 * add, append text to one shared log, so a single comparison covers both the calls made and their
 * relative order. Tests read and empty that log between steps with Take. The later tests look at
 * state instead: the hover list, the screen size, and the instance spawned for a pending effect.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/UserInterface.h"
#include "platform/window/WindowEvent.h"
#include "tests/engine/scene/FakeParticleEffects.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace KavellEngine;
using KavellTest::RecordingHandler;
using KavellTest::RecordingScripts;
using KavellTest::TestBox;
using Log = std::vector<std::string>;

namespace {

// Turns an event into one log entry: type, button, then the left, right and middle held flags as
// three digits, the position, and any modifiers. A right press at 30,30 with nothing else held
// reads "event 0 b1 010 @30,30". Events that are neither mouse nor key events leave no entry.
class RecordingListener : public IEventListener {
public:
    explicit RecordingListener(Log& log) : m_Log(log) {}
    void OnEvent(Event_Base* event) override
    {
        if (auto* mouse = dynamic_cast<Event_Mouse*>(event)) {
            m_Log.push_back("event " + std::to_string(mouse->type) + " b" + std::to_string(mouse->button) + " " +
                            std::to_string(mouse->leftDown) + std::to_string(mouse->rightDown) +
                            std::to_string(mouse->middleDown) + " @" + std::to_string(mouse->x) + "," +
                            std::to_string(mouse->y) + (mouse->ctrl ? " ctrl" : "") + (mouse->shift ? " shift" : ""));
        } else if (auto* key = dynamic_cast<Event_Key*>(event)) {
            m_Log.push_back("event " + std::to_string(key->type) + " key " + std::to_string(key->key));
        }
    }

private:
    Log& m_Log;
};

// root > outer (0,0 100x100 box) > inner (at 20,20, a 20x20 box), each movie with a handler.
class UserInterfaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Must come before Initialize, so that the registration of the root itself reaches the
        // scripts; the first test expects "root" as the first object recorded.
        ui.SetScripts(&scripts);
        ASSERT_TRUE(ui.Initialize());
        outer = AddMovie(*ui.GetRoot(), u"outer", 0, 0, 100);
        inner = AddMovie(*outer, u"inner", 20, 20, 20);
        outer->SetEventHandler(&outerHandler);
        inner->SetEventHandler(&innerHandler);
        // Drops whatever building the tree has logged, so a test compares just the calls it causes
        // itself.
        log.clear();
    }

    // The TestBox child gives the movie an area of size x size to be hit. Positions are relative
    // to the parent, so inner covers 20 up to 40 on both axes inside outer.
    Instance_Movie* AddMovie(Instance_Movie& parent, const char16_t* name, float x, float y, float size)
    {
        auto* movie = dynamic_cast<Instance_Movie*>(parent.CreateEmptyChild(String(name), nullptr).GetAs<Instance_Base>());
        movie->SetPosition(x, y);
        auto* box = dynamic_cast<TestBox*>(
            movie->CreateEmptyChildOfClass(String(u"box"), String(u"TestBox")).GetAs<Instance_Base>());
        box->SetBox(size, size);
        return movie;
    }

    // Swapping leaves the shared log empty, so the next comparison starts from here. Tests also
    // call it without using the result to discard the entries of their setup moves.
    Log Take()
    {
        Log taken;
        taken.swap(log);
        return taken;
    }

    // Declared ahead of the recorders that are constructed with it: members are built in this
    // order and destroyed in reverse.
    Log log;
    // Stands before ui so that the scripts still exist while ui is being destroyed.
    RecordingScripts scripts{log};
    UserInterface ui{nullptr, nullptr};
    RecordingHandler outerHandler{log};
    RecordingHandler innerHandler{log};
    Instance_Movie* outer = nullptr;
    Instance_Movie* inner = nullptr;
};

} // namespace

TEST_F(UserInterfaceTest, TheRootIsRegisteredButNotCounted)
{
    EXPECT_EQ(ui.GetRoot()->GetName(), u"root");
    EXPECT_TRUE(ui.GetRootHandle().IsValid());
    // outer, inner and their two boxes make four; counting the root would give five.
    EXPECT_EQ(ui.GetLiveInstanceCount(), 4);
    EXPECT_EQ(ui.GetBookmarks(), std::vector<WeakHandle>({ui.GetRootHandle()}));
    EXPECT_EQ(scripts.objects.front(), "root");
}

TEST_F(UserInterfaceTest, PressLeaveAndReleaseOutside)
{
    // The point lies in both boxes. Calls run from the innermost movie outwards, with the handler
    // before the script function on each level; the root has no handler, so it adds a single
    // entry.
    ui.OnMouseMove(30, 30);
    EXPECT_EQ(Take(), Log({"h.inner:OnMouseEnter", "inner:OnMouseEnter", "h.outer:OnMouseEnter", "outer:OnMouseEnter",
                           "root:OnMouseEnter"}));
    ui.OnMouseDown(0, 0);
    EXPECT_EQ(Take(), Log({"h.inner:OnMouseDown(0)", "inner:OnLeftMouseDown", "h.outer:OnMouseDown(0)",
                           "outer:OnLeftMouseDown", "root:OnLeftMouseDown"}));
    // 60,60 is outside inner, which ends at 40, but still inside outer, so inner alone is left.
    ui.OnMouseMove(60, 60);
    EXPECT_EQ(Take(), Log({"h.inner:OnMouseLeave", "inner:OnMouseLeave"}));
    // The movies under the mouse get the plain release first; inner, left while the button was
    // down, is then told of a release outside.
    ui.OnMouseUp(0, 0);
    EXPECT_EQ(Take(), Log({"h.outer:OnMouseUp(0)", "outer:OnLeftMouseUp", "root:OnLeftMouseUp",
                           "h.inner:OnMouseUpOutside(0)", "inner:OnLeftMouseUpOutside"}));

    // Back before the release: off the outside list, and a plain release.
    ui.OnMouseMove(30, 30);
    ui.OnMouseDown(0, 0);
    ui.OnMouseMove(60, 60);
    ui.OnMouseMove(25, 25);
    Take();
    ui.OnMouseUp(0, 0);
    EXPECT_EQ(Take(), Log({"h.inner:OnMouseUp(0)", "inner:OnLeftMouseUp", "h.outer:OnMouseUp(0)", "outer:OnLeftMouseUp",
                           "root:OnLeftMouseUp"}));

    // Merely crossed while the button was held.
    ui.OnMouseMove(90, 90);
    ui.OnMouseDown(0, 0);
    ui.OnMouseMove(30, 30);
    ui.OnMouseMove(90, 90);
    Take();
    // inner did not get this press, yet entering and leaving it with the button down puts it on
    // the outside list too, so the expected log equals that of the first release.
    ui.OnMouseUp(0, 0);
    EXPECT_EQ(Take(), Log({"h.outer:OnMouseUp(0)", "outer:OnLeftMouseUp", "root:OnLeftMouseUp",
                           "h.inner:OnMouseUpOutside(0)", "inner:OnLeftMouseUpOutside"}));
}

TEST_F(UserInterfaceTest, BoxesAreHalfOpenAndTheMouseLeavingClearsTheHoverList)
{
    // x = 99 is the last column inside a box 100 wide and y = 0 its first row, while x = 100 below
    // is already out. The two hovered entries are outer and the root.
    ui.OnMouseMove(99, 0);
    EXPECT_EQ(ui.GetHovered().size(), 2u);
    Take();
    ui.OnMouseMove(100, 50);
    EXPECT_TRUE(ui.GetHovered().empty());
    EXPECT_EQ(Take(), Log({"h.outer:OnMouseLeave", "outer:OnMouseLeave", "root:OnMouseLeave"}));
    // inner starts at 20 and is 20 wide, so 40 is just past it and the list still holds two
    // entries; 39,39 would hit it.
    ui.OnMouseMove(40, 40);
    EXPECT_EQ(ui.GetHovered().size(), 2u);
    ui.OnMouseMove(39, 39);
    ui.OnMouseLeave();
    EXPECT_TRUE(ui.GetHovered().empty());
}

TEST_F(UserInterfaceTest, AMovieThatEatsTheMouseHidesWhatLiesBelowIt)
{
    // With inner eating the mouse, its parent and the root drop out of the hover list although the
    // point lies within them.
    innerHandler.eatsMouse = true;
    ui.OnMouseMove(30, 30);
    ASSERT_EQ(ui.GetHovered().size(), 1u);
    EXPECT_EQ(ui.GetHovered()[0], inner->GetHandle());

    // Without a handler the movie's own flag decides.
    innerHandler.eatsMouse.reset();
    inner->SetEventHandler(nullptr);
    inner->SetEatingMouse(true);
    // outer's flag makes a difference where inner is not hit: at 60,60 the list is outer alone,
    // without the root.
    outer->SetEatingMouse(true);
    ui.OnMouseMove(31, 31);
    EXPECT_EQ(ui.GetHovered().size(), 1u);
    ui.OnMouseMove(60, 60);
    ASSERT_EQ(ui.GetHovered().size(), 1u);
    EXPECT_EQ(ui.GetHovered()[0], outer->GetHandle());
}

TEST_F(UserInterfaceTest, ButtonsModifiersAndListeners)
{
    RecordingListener listener(log);
    ui.AddEventListener(&listener);
    // Added twice on purpose: an event must still be logged once. A doubled entry would shift the
    // indices used below.
    ui.AddEventListener(&listener);
    ui.OnMouseMove(30, 30);
    Take();

    // A second button while one is held: a script call for each held button, one handler call.
    ui.OnMouseDown(1, 0);
    ui.OnMouseDown(0, Platform::MouseFlag::Shift);
    Log pressed = Take();
    EXPECT_EQ(pressed[0], "event 0 b1 010 @30,30");
    // The first press fills entries 0 to 5: the event, two each for inner and outer, one for the
    // root. The second press therefore starts at 6, and its first four entries show both script
    // calls for inner.
    const Log second(pressed.begin() + 6, pressed.begin() + 10);
    EXPECT_EQ(second, Log({"event 0 b0 110 @30,30 shift", "h.inner:OnMouseDown(0)", "inner:OnLeftMouseDown",
                           "inner:OnRightMouseDown"}));
    // The left button is held already, so a repeated press is dropped before it reaches even the
    // listener.
    ui.OnMouseDown(0, 0);
    EXPECT_TRUE(Take().empty());

    // Script mouse-ups reach a hovered movie whose input was turned off meanwhile; its handler
    // does not.
    scripts.onCall = [this](Instance_Base& instance, const std::string& function) {
        if (&instance == inner && function == "OnLeftMouseUp") {
            outer->SetInputEnabled(false);
        }
    };
    ui.OnMouseUp(0, 0);
    // The flags give the state after the release: left is up, while right, pressed at the start,
    // still reads 1.
    EXPECT_EQ(Take(), Log({"event 1 b0 010 @30,30", "h.inner:OnMouseUp(0)", "inner:OnLeftMouseUp",
                           "outer:OnLeftMouseUp", "root:OnLeftMouseUp"}));
    // A release without its press: the hover list is brought up to date (nothing under a movie
    // whose input is off is hit), nothing else.
    ui.OnMouseUp(0, 0);
    EXPECT_EQ(Take(), Log({"h.inner:OnMouseLeave", "inner:OnMouseLeave", "h.outer:OnMouseLeave", "outer:OnMouseLeave",
                           "root:OnMouseLeave"}));
}

TEST_F(UserInterfaceTest, CtrlRightClickInspectsInsteadOfClicking)
{
    ui.OnMouseMove(30, 30);
    Take();
    // Remembers where the console output stood, so the first line printed by the inspection can be
    // found at this index.
    const size_t before = ui.GetConsole().GetPrintBuffer().size();
    ui.OnMouseDown(1, Platform::MouseFlag::Control);
    ui.OnMouseUp(1, Platform::MouseFlag::Control);
    EXPECT_TRUE(Take().empty());
    const auto& lines = ui.GetConsole().GetPrintBuffer();
    ASSERT_GT(lines.size(), before);
    // 24 characters reach up to the opening bracket; the text after it is left unchecked.
    EXPECT_EQ(lines[before].Left(24), u"-={root.outer.inner}=- (");
}

TEST_F(UserInterfaceTest, KeysReachTheGlobalHandlers)
{
    RecordingListener listener(log);
    ui.AddEventListener(&listener);
    ui.AddGlobalHandler(inner->GetHandle());
    // A repeated registration must not double the calls, as the single set of entries for the
    // first key shows.
    ui.AddGlobalHandler(inner->GetHandle());
    ui.OnKeyDown(0x41);
    EXPECT_EQ(Take(), Log({"event 2 key 65", "inner:OnCharDown(A)", "inner:OnKeyDown(65)", "h.inner:OnKeyDown(65)"}));
    // Code 186 brings no OnCharDown, whereas 0x70 is 112, the character 'p', and does bring one.
    ui.OnKeyDown(0xBA);
    EXPECT_EQ(Take(), Log({"event 2 key 186", "inner:OnKeyDown(186)", "h.inner:OnKeyDown(186)"}));
    ui.OnKeyDown(0x70);
    EXPECT_EQ(Take()[1], "inner:OnCharDown(p)");
    // On release the script function gets the text "A", while the handler gets the number 65.
    ui.OnKeyUp(0x41);
    EXPECT_EQ(Take(), Log({"event 3 key 65", "inner:OnKeyUp(A)", "h.inner:OnKeyUp(65)"}));
    // A character goes to the handler alone; neither the listener nor the scripts log it.
    ui.OnChar(u'a');
    EXPECT_EQ(Take(), Log({"h.inner:OnChar(97)"}));

    // A handler whose movie is gone is dropped.
    inner->RemoveFromParent(false);
    Take();
    ui.OnKeyDown(0x41);
    EXPECT_EQ(Take(), Log({"event 2 key 65"}));
}

TEST_F(UserInterfaceTest, TheRootIsDrawnAndUpdatedThroughTheService)
{
    inner->SetPlaying(true);
    innerHandler.recordUpdate = true;
    ui.UpdateTree();
    // The ready events raised before the handlers were set come with the first update.
    EXPECT_EQ(Take(), Log({"h.inner:OnUpdate", "h.inner:OnReady", "h.outer:OnReady"}));
    // Ready events come once, so the second update shows the plain update call and nothing else.
    ui.UpdateTree();
    EXPECT_EQ(Take(), Log({"h.inner:OnUpdate"}));
    ui.SetScreenSize(1024, 768);
    EXPECT_EQ(ui.GetScreenWidth(), 1024);
    uint32_t width = 0;
    uint32_t height = 0;
    ui.GetScreenSize(width, height);
    EXPECT_EQ(height, 768u);
}

TEST_F(UserInterfaceTest, APendingEffectLivesWhereItWasAskedForAndAimsAtItsTarget)
{
    KavellTest::FakeEffects effects;
    ui.SetParticleEffects(&effects);
    const size_t childrenBefore = ui.GetRoot()->GetChildren().size();
    ui.SpawnPendingEffect();
    EXPECT_EQ(ui.GetRoot()->GetChildren().size(), childrenBefore) << "none was asked for";

    ui.SetPendingEffect(String(u"sparkle"), 30, 40, 500, 600);
    ui.SpawnPendingEffect();
    KavellTest::FakeEffect* first = KavellTest::AsEffect(ui.GetPendingEffect());
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->GetX(), 30) << "the instance stays where it was spawned";
    EXPECT_FLOAT_EQ(first->GetY(), 40);
    EXPECT_EQ(first->target, (std::pair<float, float>{500, 600})) << "the target is the effect's";
    ui.SpawnPendingEffect();
    EXPECT_EQ(ui.GetRoot()->GetChildren().size(), childrenBefore + 1) << "one lives already";

    // Once it has ended, the next step spawns it again.
    first->stepsToFinish = first->stepsRun + 1;
    ui.UpdateTree();
    EXPECT_FALSE(ui.GetPendingEffect().IsValid());
    // SetPendingEffect is not called again: the request outlives the effect made from it, so the
    // new instance stands at x = 30 as well.
    ui.SpawnPendingEffect();
    KavellTest::FakeEffect* second = KavellTest::AsEffect(ui.GetPendingEffect());
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->GetX(), 30);
}
