/*
 * Exercises the console page that walks the instance tree, with a real user interface and a canvas
 * that remembers what was drawn. The fixture builds root, panel, a and b, and points the data
 * folder into a temporary one. A test presses buttons by group and id or sends keys, redraws where
 * the new texts matter, and then checks the instance, the canvas or the tweak file. Presses act on
 * the page's current instance, so the order of the presses matters in each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/AppInfo.h"
#include "engine/core/SaveStore.h"
#include "engine/render/BlendModes.h"
#include "engine/runtime/ConsoleOverlayInstanceTree.h"
#include "engine/scene/Instance_Image.h"
#include "platform/system/TestSystem.h"
#include "platform/window/KeyCodes.h"
#include "platform/window/TestWindowSystem.h"
#include "tests/engine/scene/SceneTestTree.h"
#include "tests/support/TempFolder.h"

using namespace KavellEngine;

namespace {

// Records the page's texts and buttons; a click hits the buttons drawn last.
class RecordingCanvas : public IOverlayCanvas {
public:
    struct Area {
        float left, top, right, bottom;
        int group, id;
    };
    void Clear() override
    {
        texts.clear();
        buttons.clear();
    }
    void FillRect(int, int, int, int, uint32_t) override {}
    void DrawText(int, int, int, uint32_t, const String& text) override { texts.push_back(text.ToUtf8()); }
    void OutlineRect(float, float, float, float, uint32_t) override {}
    void FillTriangle(float, float, float, float, float, float, uint32_t) override {}
    void DrawTexture(float, float, float, float, uint32_t, const float*) override {}
    void AddButton(float left, float top, float right, float bottom, int group, int id) override
    {
        buttons.push_back({left, top, right, bottom, group, id});
    }
    bool HitButton(float x, float y, int& group, int& id) const override
    {
        // Areas are tried in the order they were added, so the earliest wins where two overlap.
        // The edges count as inside, and group and id stay untouched on a miss.
        for (const Area& area : buttons) {
            if (area.left <= x && x <= area.right && area.top <= y && y <= area.bottom) {
                group = area.group;
                id = area.id;
                return true;
            }
        }
        return false;
    }
    bool Shows(const std::string& text) const { return std::find(texts.begin(), texts.end(), text) != texts.end(); }

    std::vector<std::string> texts;
    std::vector<Area> buttons;
};

class ConsoleOverlayInstanceTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system->environment["HOME"] = temp.Path().string() + "/home";
        system->environment["XDG_DATA_HOME"] = temp.Path().string() + "/data";
        // The application name outlives the test, so the old one is kept here for TearDown to put
        // back. The name set next is also the folder in which Tweaks looks for the file.
        previousName = GetApplicationName();
        SetApplicationName(String(u"Petalwick"));
        ASSERT_TRUE(ui.Initialize());
        panel = dynamic_cast<Instance_Movie*>(ui.GetRoot()->CreateEmptyChild(String(u"panel"), nullptr).GetAs<Instance_Base>());
        panel->CreateEmptyChild(String(u"a"), nullptr);
        panel->CreateEmptyChild(String(u"b"), nullptr);
        // The first draw is made here, so a test can look at the canvas before it presses
        // anything.
        page.Draw(canvas, WeakHandle(), {0, 0, 800, 600});
    }
    void TearDown() override { SetApplicationName(previousName); }

    void Redraw() { page.Draw(canvas, WeakHandle(), {0, 0, 800, 600}); }

    std::string Tweaks() const
    {
        std::ifstream file(temp.Path() / "data/Kavell Games/Petalwick/tweaks.xml", std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        std::string narrow;
        // Drops zero bytes and bytes from 0x80 up, so two-byte text can be searched as plain
        // ASCII: 0x74 0x00 becomes "t". A file that does not exist gives an empty string.
        for (char c : bytes.str()) {
            if (c != 0 && static_cast<unsigned char>(c) < 0x80) {
                narrow += c;
            }
        }
        return narrow;
    }

    // Members are destroyed in reverse order, so the page and the user interface go before the
    // temporary folder, the windows and the test system they were built upon.
    Platform::ScopedTestSystem system;
    Platform::ScopedTestWindowSystem windows;
    KavellTest::TempFolder temp;
    String previousName;
    SaveStore store{String(u"Kavell Test Title")};
    UserInterface ui{nullptr, nullptr};
    CConsoleOverlayInstanceTree page;
    RecordingCanvas canvas;
    Instance_Movie* panel = nullptr;
};

} // namespace

TEST_F(ConsoleOverlayInstanceTreeTest, TheTreeIsWalkedFromTheRoot)
{
    EXPECT_EQ(page.GetName(), u"Instance Tree");
    EXPECT_TRUE(canvas.Shows("Movie: root"));
    EXPECT_TRUE(canvas.Shows("Movie: panel"));
    EXPECT_FALSE(canvas.Shows("Up"));
    page.Press(0, 0);
    Redraw();
    EXPECT_TRUE(canvas.Shows("Movie: root.panel"));
    EXPECT_TRUE(canvas.Shows("Movie: a"));
    EXPECT_TRUE(canvas.Shows("Up"));

    // Move "b" above "a", then up to the root again.
    page.Press(1, 1);
    // The children were made as a, b, so index 1 is b; one press puts it at the front of the draw
    // order.
    EXPECT_EQ(panel->GetDrawOrder().front()->GetName(), u"b");
    page.Press(3, 1);
    EXPECT_EQ(page.GetCurrent(), ui.GetRoot());

    // A right click is not the page's; a left click on nothing is taken and does nothing.
    EXPECT_FALSE(page.OnMouseDown(WeakHandle(), 1, 0, 0));
    EXPECT_TRUE(page.OnMouseDown(WeakHandle(), 0, 0, 0));
}

TEST_F(ConsoleOverlayInstanceTreeTest, FlagsAndBlendModesCycle)
{
    page.SetCurrent(panel->GetHandle());
    page.Press(3, 2);
    EXPECT_FALSE(panel->GetVisible());
    // Debug is the end of the blend cycle: the next press wraps to NoBlend and must leave
    // MaskClear set. DoNotInherit is masked out, so the comparison holds whether or not the press
    // sets it.
    panel->SetMaterial(Material::Debug | Material::MaskClear);
    page.Press(3, 4);
    EXPECT_EQ(panel->GetMaterial() & ~Material::DoNotInherit, Material::NoBlend | Material::MaskClear);
    // Three presses go round once: masked in, masked out, then neither.
    page.Press(3, 5);
    EXPECT_TRUE(panel->GetMaterial() & Material::MaskedIn);
    page.Press(3, 5);
    EXPECT_TRUE(panel->GetMaterial() & Material::MaskedOut);
    page.Press(3, 5);
    EXPECT_FALSE(panel->GetMaterial() & (Material::MaskedIn | Material::MaskedOut));
    page.Press(3, 6);
    EXPECT_FALSE(panel->GetMaterial() & Material::MaskClear);
}

TEST_F(ConsoleOverlayInstanceTreeTest, TweaksAreRecordedWhenTheyChangedSomething)
{
    page.SetCurrent(panel->GetHandle());
    EXPECT_FALSE(page.OnKeyDown(WeakHandle(), 0x27));
    // Starting and stopping with no change in between leaves no document at all.
    page.Press(3, 10);
    page.Press(3, 10);
    EXPECT_EQ(page.GetTweakDocument(), nullptr);

    page.Press(3, 10);
    Redraw();
    EXPECT_TRUE(canvas.Shows("Move by 1 Pixel(s)"));
    EXPECT_TRUE(page.OnKeyDown(WeakHandle(), 0x27));
    // Raises the step from 1 to 10 pixels, which is why x ends at 1 and y at 10 below.
    page.Press(3, 11);
    EXPECT_TRUE(page.OnKeyDown(WeakHandle(), 0x28));
    windows->keysDown.insert(Platform::Key::Control);
    EXPECT_FALSE(page.OnKeyDown(WeakHandle(), 0x26));
    windows->keysDown.insert(Platform::Key::Shift);
    // Text sizes belong to texts only.
    EXPECT_FALSE(page.OnKeyDown(WeakHandle(), 0x27));
    windows->keysDown.clear();
    page.Press(3, 10);
    EXPECT_FLOAT_EQ(panel->GetX(), 1);
    EXPECT_FLOAT_EQ(panel->GetY(), 10);
    const std::string first = Tweaks();
    EXPECT_NE(first.find("<tweak instance=\"root.panel\""), std::string::npos) << first;
    EXPECT_NE(first.find("<from x=\"0.000000\" y=\"0.000000\""), std::string::npos) << first;
    EXPECT_NE(first.find("<to x=\"1.000000\" y=\"10.000000\""), std::string::npos) << first;
    EXPECT_EQ(first.find("<scale"), std::string::npos);

    page.Press(3, 10);
    page.Press(3, 14);
    // The scale is set on the instance itself, not through the page, and must still be in the
    // record once recording stops.
    panel->SetScale(2, 2);
    page.Press(3, 10);
    const std::string second = Tweaks();
    size_t tweaks = 0;
    // The space after the name keeps a longer element name that starts the same from being
    // counted. Two matches show that the second recording was added to the first.
    for (size_t at = second.find("<tweak "); at != std::string::npos; at = second.find("<tweak ", at + 1)) {
        ++tweaks;
    }
    EXPECT_EQ(tweaks, 2u);
    EXPECT_NE(second.find("<scale>"), std::string::npos);
}
