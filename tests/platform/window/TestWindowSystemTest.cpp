/*
 * Drives the window interface on top of a test window system, with no real desktop involved. The
 * fixture makes one framed window and looks at it from two sides: window is what the engine calls,
 * shown plays the user and the system and exposes the recorded state. Tests act on one side and
 * check the other, or drain the event queue and compare. Much of the arithmetic rests on the same
 * setup: a 1280 x 1024 monitor and a 1024 x 768 client whose frame makes it 1030 x 794 outside.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/window/KeyCodes.h"
#include "platform/window/TestWindowSystem.h"

using namespace Platform;

namespace {

class TestWindowSystemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = windows->CreateWindow({"Glimmerton", {1024, 768}, {100, 50}, WindowStyle::Framed});
        shown = windows->LastWindow();
        ASSERT_NE(shown, nullptr);
    }

    // Takes the waiting events in order and leaves the queue empty; it also serves to discard
    // events a test does not care about.
    std::vector<WindowEvent> Drain()
    {
        std::vector<WindowEvent> events;
        WindowEvent event;
        while (Windowing().PollEvent(event)) {
            events.push_back(event);
        }
        return events;
    }

    // Members are destroyed in reverse order, so with this one declared first the window goes
    // before the system that created it.
    ScopedTestWindowSystem windows;
    std::unique_ptr<Window> window;
    // Not owned; it must not be used once window has been reset.
    TestWindow* shown = nullptr;
};

} // namespace

TEST_F(TestWindowSystemTest, CursorShowsWhileItsCounterIsNotNegative)
{
    // Each call moves the counter by one and returns the new value. After two hides the first show
    // reaches just -1, so the cursor stays hidden until the second.
    EXPECT_EQ(Windowing().ShowCursor(false), -1);
    EXPECT_FALSE(windows->cursorVisible);
    EXPECT_EQ(Windowing().ShowCursor(false), -2);
    EXPECT_EQ(Windowing().ShowCursor(true), -1);
    EXPECT_FALSE(windows->cursorVisible);
    EXPECT_EQ(Windowing().ShowCursor(true), 0);
    EXPECT_TRUE(windows->cursorVisible);
    EXPECT_EQ(Windowing().ShowCursor(true), 1);
    EXPECT_EQ(Windowing().GetCursorCounter(), 1);
}

TEST_F(TestWindowSystemTest, TheMonitorOfARectangleHoldsMostOfItOrIsNearest)
{
    windows->monitors.push_back({2, {1280, 0, 3200, 1080}, {1280, 0, 3200, 1080}, false});
    // Shared width decides the first two cases: 1200 to 2000 has 80 columns on the first monitor
    // and 720 on the second, while 600 to 1400 has 680 and 120. Rectangles that touch no monitor
    // go to the nearest.
    struct Case {
        IntRect rect;
        MonitorId expected;
    } cases[] = {
        {{1200, 100, 2000, 600}, 2}, // mostly on the second
        {{600, 100, 1400, 600}, 1},  // mostly on the first
        {{4000, 10, 4100, 50}, 2},   // right of everything
        {{100, -500, 300, -100}, 1}, // above the first
        {{1500, 500, 1500, 500}, 2}, // a point inside the second
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Windowing().MonitorFromRect(c.rect), c.expected) << c.rect.left << ", " << c.rect.top;
    }
    // The left edge at 1400 is past the first monitor's 1280, so the window lies wholly on the
    // second.
    shown->position = {1400, 100};
    EXPECT_EQ(Windowing().MonitorFromWindow(*window), 2u);
    // Without monitors the answer is 0, which is no monitor's id here.
    windows->monitors.clear();
    EXPECT_EQ(Windowing().MonitorFromRect({0, 0, 10, 10}), 0u);
}

TEST_F(TestWindowSystemTest, NormalRectIsInWorkspaceCoordinates)
{
    windows->monitors[0].workArea = {0, 30, 1280, 1024}; // a panel along the top
    EXPECT_EQ(Windowing().GetWorkspaceOrigin(), (IntPoint{0, 30}));
    shown->position = {100, 130};
    // Workspace coordinates are screen coordinates less the workspace origin, so y is 130 - 30 =
    // 100. The frame adds 6 to the client's width and 26 to its height.
    EXPECT_EQ(window->GetNormalRect(), (IntRect{100, 100, 100 + 1030, 100 + 794}));
    EXPECT_EQ(window->OuterSizeForClient({1024, 768}), (IntSize{1030, 794}));

    // The reverse direction: y becomes -28 + 30 = 2 on the screen, and the outer 1030 x 794 less
    // the frame leaves the 1024 x 768 client.
    window->SetNormalRect({-3, -28, 1027, 766});
    EXPECT_EQ(shown->position, (IntPoint{-3, 2}));
    EXPECT_EQ(shown->clientSize, (IntSize{1024, 768}));
    // The left border is 3 and the top one 23, so the client starts at {-3 + 3, 2 + 23}.
    EXPECT_EQ(window->GetClientOrigin(), (IntPoint{0, 25}));
    EXPECT_EQ(window->ScreenToClient(window->ClientToScreen({7, 9})), (IntPoint{7, 9}));

    window->SetStyle(WindowStyle::Popup);
    EXPECT_EQ(window->GetFrameBorders(), FrameBorders{});
    EXPECT_EQ(window->OuterSizeForClient({1024, 768}), (IntSize{1024, 768}));
}

// The system forgets the windowed placement while the window covers the monitor, as real ones
// may; the return comes from the shared window layer's own record.
TEST_F(TestWindowSystemTest, FullScreenAndBackKeepsTheNormalPlacement)
{
    struct Case {
        const char* what;
        IntPoint moveTo;       // where the user put the window first (outer top-left)
        bool frameKnownOnReturn; // whether the system can tell its frame on the way back
        IntSize sizeWhileFull; // a client size asked while full screen; empty: none
    } cases[] = {
        {"as placed", {100, 50}, true, {}},
        {"moved by the user", {-20, 300}, true, {}},
        {"frame not known yet on return", {200, 120}, false, {}},
        {"sized while full screen", {100, 50}, true, {800, 600}},
    };
    // With the origin 30 pixels down, mixing up screen and workspace coordinates shows as a
    // vertical shift.
    windows->monitors[0].workArea = {0, 30, 1280, 1024};
    for (const Case& c : cases) {
        shown->position = c.moveTo;
        // Both positions are taken once, before the first trip, and compared after each of the
        // ten, so even a drift of one pixel per trip is found.
        const IntRect normal = window->GetNormalRect();
        const IntPoint client = window->GetClientOrigin();
        for (int trip = 0; trip < 10; ++trip) {
            window->SetFullscreen(true, 0);
            // The frame is removed after entering and put back before leaving. Both style changes
            // thus happen while the window covers the monitor, and neither may disturb the
            // placement kept for the return.
            window->SetStyle(WindowStyle::Popup);
            EXPECT_EQ(window->GetWindowRect(), (IntRect{0, 0, 1280, 1024})) << c.what;
            EXPECT_EQ(window->GetClientSize(), (IntSize{1280, 1024})) << c.what;
            EXPECT_TRUE(shown->fullscreen) << c.what;
            EXPECT_EQ(shown->position, (IntPoint{0, 0})) << c.what << ": the system covers the monitor";
            // When the frame is not known, the client must still land on its old spot, though the
            // borders cannot be asked for at that moment.
            shown->frameKnown = c.frameKnownOnReturn;
            window->SetStyle(WindowStyle::Framed);
            window->SetFullscreen(false, 0);
            EXPECT_FALSE(shown->fullscreen) << c.what;
            EXPECT_TRUE(shown->framed) << c.what;
            EXPECT_EQ(window->GetClientOrigin(), client) << c.what << ", trip " << trip;
            EXPECT_EQ(window->GetNormalRect().left, normal.left) << c.what << ", trip " << trip;
            EXPECT_EQ(window->GetNormalRect().top, normal.top) << c.what << ", trip " << trip;
            // The frame is known again before the next trip or case reads the normal rectangle.
            shown->frameKnown = true;
        }
        if (c.sizeWhileFull.width > 0) {
            window->SetFullscreen(true, 0);
            window->SetClientSize(c.sizeWhileFull);
            EXPECT_EQ(window->GetClientSize(), (IntSize{1280, 1024})) << "kept for the return";
            window->SetFullscreen(false, 0);
            EXPECT_EQ(shown->clientSize, c.sizeWhileFull);
            EXPECT_EQ(window->GetClientOrigin(), client);
            // Puts the fixture's size back, so that a case added after this one starts like the
            // others.
            window->SetClientSize({1024, 768});
        }
    }
}

TEST_F(TestWindowSystemTest, UserInputArrivesAsTheEngineExpectsIt)
{
    shown->UserMoveMouse({10, 20});
    shown->UserKey(Key::Control, true);
    shown->UserButton(MouseButton::Left, true);
    shown->UserKey(Key::Control, false);
    shown->UserButton(MouseButton::Left, false);
    const std::vector<WindowEvent> events = Drain();
    // Five actions make five events, since pressing Ctrl alone types no character.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].type, WindowEventType::MouseMove);
    EXPECT_EQ(events[0].position, (IntPoint{10, 20}));
    EXPECT_EQ(events[2].type, WindowEventType::ButtonDown);
    // The flags show what is held at that moment. Ctrl goes up before the button does, so the
    // release below carries no flags at all.
    EXPECT_EQ(events[2].keyFlags, MouseFlag::LeftButton | MouseFlag::Control);
    EXPECT_EQ(events[2].position, (IntPoint{10, 20}));
    EXPECT_EQ(events[4].type, WindowEventType::ButtonUp);
    EXPECT_EQ(events[4].keyFlags, 0u) << "the released button is no longer held";
    EXPECT_EQ(window->GetCursorPosition(), (IntPoint{10, 20}));
}

TEST_F(TestWindowSystemTest, KeysTypeTheirControlCharactersAndAltKeysStayWithTheSystem)
{
    shown->UserKey(Key::Back, true);
    shown->UserKey(Key::Control, true);
    shown->UserKey(Key::Letter('A'), true);
    shown->UserKey(Key::Control, false);
    shown->UserKey(Key::Menu, true);
    shown->UserKey(Key::Letter('F'), true);
    shown->UserKey(Key::Menu, false);
    shown->UserType(u"\u00e9\U0001F600");
    shown->UserAltEnter();

    std::vector<std::pair<WindowEventType, int>> seen;
    for (const WindowEvent& event : Drain()) {
        // Packs an event into one number: the character for Char, otherwise the key with bit 16
        // added when it is a system key.
        const int value = event.type == WindowEventType::Char ? int(event.character) : int(event.key) | (event.systemKey ? 0x10000 : 0);
        seen.emplace_back(event.type, value);
    }
    using T = WindowEventType;
    // Ctrl+A types character 1, but F under Alt types nothing. A and F have no KeyUp because the
    // test never releases them. The full-screen toggle falls between the press and the release of
    // Return.
    const std::vector<std::pair<WindowEventType, int>> expected = {
        {T::KeyDown, Key::Back},        {T::Char, 8},
        {T::KeyDown, Key::Control},     {T::KeyDown, 'A'},    {T::Char, 1},     {T::KeyUp, Key::Control},
        {T::KeyDown, Key::Menu | 0x10000}, {T::KeyDown, 'F' | 0x10000}, {T::KeyUp, Key::Menu | 0x10000},
        {T::Char, 0xE9},                {T::Char, 0xD83D},    {T::Char, 0xDE00},
        {T::KeyDown, Key::Return | 0x10000}, {T::ToggleFullscreen, 0}, {T::KeyUp, Key::Return | 0x10000},
    };
    EXPECT_EQ(seen, expected);
}

TEST_F(TestWindowSystemTest, LeaveIsSentOnceOnlyWhenTracked)
{
    // Nothing is tracked yet, so this leave sends no event. The next one uses up the tracking, and
    // the third is silent again.
    shown->UserLeave();
    window->TrackMouseLeave();
    shown->UserLeave();
    shown->UserLeave();
    const std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, WindowEventType::MouseLeave);
    EXPECT_FALSE(window->IsTrackingMouseLeave());
}

TEST_F(TestWindowSystemTest, QuitComesAfterWaitingEventsAndAClosedWindowsEventsAreDropped)
{
    // The window must be active first, or minimizing it would have no activation to take away; the
    // resulting events are discarded.
    shown->UserFocus(true);
    Drain();
    auto other = windows->CreateWindow({"other", {10, 10}, {0, 0}, WindowStyle::Framed});
    // LastWindow now gives the new window, while shown still points to the fixture's.
    windows->LastWindow()->UserClose();
    shown->UserMinimize();
    Windowing().PostQuit(3);
    // Invalidated after PostQuit, yet the Paint arrives first: the quit is held back until the
    // other events are out.
    window->Invalidate();
    // Destroying the window also removes its Close, which is still waiting, so four events remain.
    other.reset();

    const std::vector<WindowEvent> events = Drain();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].type, WindowEventType::Size);
    EXPECT_EQ(events[0].sizeKind, SizeKind::Minimized);
    EXPECT_EQ(events[1].type, WindowEventType::Activate);
    EXPECT_FALSE(events[1].active);
    EXPECT_EQ(events[2].type, WindowEventType::Paint);
    EXPECT_EQ(events[3].type, WindowEventType::Quit);
    EXPECT_EQ(events[3].exitCode, 3);
    EXPECT_TRUE(window->IsMinimized());
    EXPECT_FALSE(window->IsActive());

    window->Raise();
    EXPECT_FALSE(window->IsMinimized());
    EXPECT_TRUE(window->IsActive());
    EXPECT_EQ(Drain().size(), 2u) << "restored and activated";
}

TEST_F(TestWindowSystemTest, RecordsWhatTheEngineAsked)
{
    // Each request is counted, but capture does not nest: a single release ends it.
    window->SetCapture();
    window->SetCapture();
    window->ReleaseCapture();
    EXPECT_FALSE(shown->captured);
    EXPECT_EQ(shown->captureRequests, 2);
    window->SetFullscreen(true, 1);
    EXPECT_EQ(window->GetWindowRect(), (IntRect{0, 0, 1280, 1024}));
    window->SetFullscreen(false, 0);
    // The outer rectangle is back at {100, 50}, with the right edge at 100 + 1030 and the bottom
    // at 50 + 794.
    EXPECT_EQ(window->GetWindowRect(), (IntRect{100, 50, 1130, 844}));
    // The box is recorded and answered with Ok at once, as there is no user to press a button.
    EXPECT_EQ(Windowing().ShowMessageBox("Critical Error", "Not enough video memory."), MessageBoxResult::Ok);
    ASSERT_EQ(windows->messageBoxes.size(), 1u);
    EXPECT_EQ(windows->messageBoxes[0].caption, "Critical Error");
    // Only the right Shift is down, and a question about Shift in general must find it.
    windows->keysDown = {Key::RightShift};
    EXPECT_TRUE(Windowing().IsKeyDown(Key::Shift));
    EXPECT_FALSE(Windowing().IsKeyDown(Key::Control));
}
