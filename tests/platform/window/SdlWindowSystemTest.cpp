/*
 * Checks the SDL window layer in two parts: the plain mapping of SDL keys to engine key codes,
 * then one long run through a real window. That run pushes hand-made events into SDL's queue and
 * reads them back as engine events through PollEvent. Its steps share one window and build on each
 * other: show, present, input, full screen, return, close. Without a display the run is skipped.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/window/FramePlacement.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/SdlKeys.h"
#include "platform/window/SdlWindowSystem.h"

using namespace Platform;

// The desktop libraries SDL opens keep a little memory until the process ends; the sanitizer
// build is not to count that as ours.
extern "C" const char* __lsan_default_suppressions()
{
    // LeakSanitizer ignores a leak when its allocation stack matches this pattern.
    return "leak:libdbus-1.so\n";
}

TEST(SdlKeysTest, KeysGetTheirCodesByLayoutForLettersAndByPlaceOtherwise)
{
    struct Case {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        uint16_t expected;
    } cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A'},
        {SDLK_q, SDL_SCANCODE_A, 'Q'}, // the key at A's place types q on some layouts
        {SDLK_1, SDL_SCANCODE_1, '1'},
        {SDLK_KP_1, SDL_SCANCODE_KP_1, 0x61},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, Key::Numpad0},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, Key::Return},
        {SDLK_F1, SDL_SCANCODE_F1, Key::F1},
        {SDLK_F13, SDL_SCANCODE_F13, Key::Function(13)},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, Key::Left},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, Key::Shift},
        {SDLK_LALT, SDL_SCANCODE_LALT, Key::Menu},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, Key::Semicolon},
        {0xF6, SDL_SCANCODE_SEMICOLON, Key::Semicolon}, // a letter outside ASCII keeps the key's place
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, Key::Grave},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SdlVirtualKey(c.keycode, c.scancode), c.expected) << SDL_GetScancodeName(c.scancode);
    }
    // SdlVirtualKey gives the right Shift the general Shift code; this function keeps the side,
    // and answers 0 for a key that has none.
    EXPECT_EQ(SdlSidedModifierKey(SDL_SCANCODE_RCTRL), Key::RightControl);
    EXPECT_EQ(SdlSidedModifierKey(SDL_SCANCODE_A), 0);
}

namespace {

bool DisplayExpected()
{
    // The variables are just a hint; whether the display really opens is settled later by
    // HasDisplay.
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The next keyboard, text or mouse event; the display's own window events are skipped.
bool NextInput(WindowSystem& system, WindowEvent& event)
{
    // 200 rounds with 5 ms pauses wait about a second, so a missing event ends in false and not in
    // a hang.
    for (int attempt = 0; attempt < 200; ++attempt) {
        while (system.PollEvent(event)) {
            switch (event.type) {
            case WindowEventType::KeyDown:
            case WindowEventType::KeyUp:
            case WindowEventType::Char:
            case WindowEventType::ButtonDown:
            case WindowEventType::ButtonUp:
            case WindowEventType::ToggleFullscreen:
                return true;
            // A skipped event is consumed and cannot be read again by the caller.
            default:
                break;
            }
        }
        SDL_Delay(5);
    }
    return false;
}

uint32_t WindowIdByTitle(const char* title)
{
    // Pushed SDL events must name their window by number. SDL 2 counts its window ids up from 1,
    // so the low ones are tried in turn, and 0 can stand for not found.
    for (uint32_t id = 1; id < 256; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window && std::strcmp(SDL_GetWindowTitle(window), title) == 0) {
            return id;
        }
    }
    return 0;
}

} // namespace

TEST(SdlWindowSystemTest, WindowShowsFramesAndTurnsSdlInputIntoEngineEvents)
{
    if (!DisplayExpected()) {
        GTEST_SKIP() << "no display";
    }
    // The program's own window system, which lives as long as the process.
    auto* real = dynamic_cast<SdlWindowSystem*>(&Windowing());
    // The cast gives null if another window system is in place; the assertion returns before the
    // pointer is used.
    ASSERT_NE(real, nullptr);
    SdlWindowSystem& system = *real;
    if (!system.HasDisplay()) {
        GTEST_SKIP() << "the display could not be opened";
    }
    const std::vector<MonitorInfo> monitors = system.GetMonitors();
    ASSERT_FALSE(monitors.empty());
    EXPECT_TRUE(monitors[0].primary);
    EXPECT_EQ(system.MonitorFromRect(monitors[0].area), monitors[0].id);

    // SDL's own renderer draws on the processor, so the window presents through its surface on
    // every machine, with or without a graphics processor.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    auto window = system.CreateWindow({"Kavell window test", {320, 240}, {40, 40}, WindowStyle::Framed});
    // Resetting the hint keeps the software choice away from renderers created later.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    ASSERT_TRUE(window);
    window->Show();
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->GetClientSize(), (IntSize{320, 240}));
    EXPECT_EQ(window->GetTitle(), "Kavell window test");

    std::vector<uint32_t> frame(320 * 240);
    for (size_t i = 0; i < frame.size(); ++i) {
        // Opaque pixels with red growing from 0 at the left edge to 255 at the right (319 * 255 /
        // 319), and blue growing from top to bottom. The pixel checks in full screen use the red
        // to tell the two sides apart.
        frame[i] = 0xFF000000u | uint32_t((i % 320) * 255 / 319) << 16 | uint32_t((i / 320) * 255 / 239);
    }
    // The last argument is the length of a row in bytes, 1280 here.
    EXPECT_TRUE(window->PresentFrame(frame.data(), {320, 240}, 320 * 4));

    const uint32_t id = WindowIdByTitle("Kavell window test");
    ASSERT_NE(id, 0u);
    SDL_Event sdl{};
    sdl.type = SDL_KEYDOWN;
    sdl.key.windowID = id;
    sdl.key.keysym.sym = SDLK_a;
    sdl.key.keysym.scancode = SDL_SCANCODE_A;
    // The modifier travels inside the event, so no separate press of Ctrl is needed.
    sdl.key.keysym.mod = KMOD_LCTRL;
    SDL_PushEvent(&sdl);
    // SDL_PushEvent copies the event, so the same structure can be changed for the next key.
    sdl.key.keysym.sym = SDLK_RETURN;
    sdl.key.keysym.scancode = SDL_SCANCODE_RETURN;
    sdl.key.keysym.mod = KMOD_LALT;
    SDL_PushEvent(&sdl);
    SDL_SetModState(KMOD_NONE);
    // SDL_Event is a union: without clearing it, bytes of the key event would remain in the text
    // event.
    sdl = {};
    sdl.type = SDL_TEXTINPUT;
    sdl.text.windowID = id;
    std::strcpy(sdl.text.text, "\xC3\xA9\xF0\x9F\x98\x80");
    SDL_PushEvent(&sdl);

    WindowEvent event;
    // Three SDL events come out as seven: A down, its control character, Return down, the
    // full-screen toggle, and three text units. The order is part of the check.
    ASSERT_TRUE(NextInput(system, event));
    EXPECT_EQ(event.type, WindowEventType::KeyDown);
    EXPECT_EQ(event.key, 'A');
    EXPECT_FALSE(event.systemKey);
    EXPECT_EQ(event.window, window.get());
    ASSERT_TRUE(NextInput(system, event));
    EXPECT_EQ(event.type, WindowEventType::Char);
    EXPECT_EQ(event.character, 1) << "Ctrl+A";
    ASSERT_TRUE(NextInput(system, event));
    EXPECT_EQ(event.key, Key::Return);
    EXPECT_TRUE(event.systemKey);
    ASSERT_TRUE(NextInput(system, event));
    EXPECT_EQ(event.type, WindowEventType::ToggleFullscreen);
    for (char16_t unit : std::u16string(u"\u00e9\xD83D\xDE00")) {
        ASSERT_TRUE(NextInput(system, event));
        EXPECT_EQ(event.type, WindowEventType::Char);
        EXPECT_EQ(event.character, unit);
    }

    // An SDL button event has no modifier field, so Shift must come from SDL's global state, which
    // is reset only after the event has been read.
    SDL_SetModState(KMOD_LSHIFT);
    sdl = {};
    sdl.type = SDL_MOUSEBUTTONDOWN;
    sdl.button.windowID = id;
    sdl.button.button = SDL_BUTTON_RIGHT;
    sdl.button.state = SDL_PRESSED;
    sdl.button.x = 12;
    sdl.button.y = 34;
    SDL_PushEvent(&sdl);
    ASSERT_TRUE(NextInput(system, event));
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(event.type, WindowEventType::ButtonDown);
    EXPECT_EQ(event.button, MouseButton::Right);
    // The flags already include the button whose press is being reported.
    EXPECT_EQ(event.keyFlags, MouseFlag::RightButton | MouseFlag::Shift);
    EXPECT_EQ(event.position, (IntPoint{12, 34}));

    // The cursor shows while the counter is not negative: hiding takes it from 0 to -1, showing
    // brings it back to 0.
    EXPECT_EQ(system.ShowCursor(false), -1);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    EXPECT_EQ(system.ShowCursor(true), 0);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);

    window->SetFullscreen(true, monitors[0].id);
    EXPECT_TRUE(window->IsFullscreen());
    EXPECT_EQ(window->GetWindowRect(), monitors[0].area);
    EXPECT_TRUE(window->PresentFrame(frame.data(), {320, 240}, 320 * 4));
    // The scaled frame is stretched into the window surface between black bars; mouse positions
    // come back in the frame's pixels.
    const IntRect placed = LetterboxFrame({monitors[0].area.Width(), monitors[0].area.Height()}, {320, 240});
    // SDL owns this surface, so it is not freed here.
    SDL_Surface* shownSurface = SDL_GetWindowSurface(SDL_GetWindowFromID(id));
    ASSERT_NE(shownSurface, nullptr);
    // Bars lie above and below only on a monitor narrower in proportion than the 4:3 frame, such
    // as 1280 x 1024. On 1920 x 1080 they are at the sides, top is 0 and these pixel checks do not
    // run.
    if (placed.top > 0) {
        const auto pixel = [&](int x, int y) {
            // Rows are pitch bytes apart, which can be more than the width times 4, so the step to
            // the row is made in bytes before the cast.
            const auto* row = static_cast<const uint8_t*>(shownSurface->pixels) + size_t(y) * shownSurface->pitch;
            return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
        };
        EXPECT_EQ(pixel(placed.left + 2, placed.top / 2), 0u) << "the bar";
        // Limits instead of exact values, since scaling and the few pixels of distance from the
        // edge shift the red slightly.
        EXPECT_GE(pixel(placed.right - 3, placed.top + placed.Height() / 2) >> 16, 0xF0u) << "the frame's red right edge";
        EXPECT_LE(pixel(placed.left + 2, placed.top + placed.Height() / 2) >> 16, 0x10u) << "and its dark left edge";
    }
    sdl = {};
    sdl.type = SDL_MOUSEMOTION;
    sdl.motion.windowID = id;
    // On a 1280 x 1024 monitor the frame covers y from 32 to 992, so the point {640, 32} maps back
    // to the frame pixel {160, 0}.
    sdl.motion.x = placed.left + placed.Width() / 2;
    sdl.motion.y = placed.top;
    SDL_PushEvent(&sdl);
    bool moved = false;
    for (int attempt = 0; attempt < 200 && !moved; ++attempt) {
        // moved is tested before PollEvent, so the matching event is not overwritten by the next
        // one.
        while (!moved && system.PollEvent(event)) {
            moved = event.type == WindowEventType::MouseMove && event.window == window.get();
        }
        SDL_Delay(moved ? 0 : 5);
    }
    ASSERT_TRUE(moved);
    EXPECT_EQ(event.position, (IntPoint{160, 0}));
    // Sizing a full-screen window sizes it for its return to a window.
    window->SetClientSize({400, 300});
    EXPECT_EQ(window->GetWindowRect(), monitors[0].area);
    window->SetFullscreen(false, 0);
    EXPECT_FALSE(window->IsFullscreen());
    EXPECT_EQ(window->GetClientSize(), (IntSize{400, 300}));

    window->PostClose();
    bool closed = false;
    // The close may be queued among other events, so the whole queue is read before judging.
    while (system.PollEvent(event)) {
        closed = closed || event.type == WindowEventType::Close;
    }
    EXPECT_TRUE(closed);
}
