/*
 * Checks that a movie counts as hovered only where the pixel of its image under the mouse passes
 * the image's hit test. The fixture loads a small image and a button movie holding it, creates the
 * button through the UserInterface and moves the mouse along one row of its eight columns. One
 * test compares the hover list column by column; the other checks the calls that reach the handler
 * and the scripts, which share one log.
 */
#include "tests/engine/scene/ImageSceneFixture.h"

#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"
#include "tests/engine/scene/SceneTestTree.h"

using namespace ImageSceneTesting;

namespace {

// A button movie whose image is opaque only in its right columns; the hover list follows the
// image's alpha with the threshold of its hit test.
class AlphaHoverTest : public ImageSceneTest {
protected:
    void SetUp() override
    {
        ImageSceneTest::SetUp();
        // Columns 0-3 transparent, then alpha 1, 128, 129 and 255.
        std::vector<uint32_t> texels;
        for (int y = 0; y < 8; ++y) {
            for (uint32_t alpha : {0u, 0u, 0u, 0u, 1u, 128u, 129u, 255u}) {
                // Alpha goes in the top byte: column 6 is 129 << 24 | 0x336699 = 0x81336699.
                texels.push_back(alpha << 24 | 0x336699);
            }
        }
        PutPng("button.png", 8, 8, texels);
        ASSERT_TRUE(ui.Initialize());
        XmlNode file;
        ASSERT_TRUE(file.Parse("<l><Definition type='image' name='ButtonImage' src='button.png'/>"
                               "<Definition type='movie' name='Button' length='1' fps='30'>"
                               "<Instance type='library' instancename='face' definition='ButtonImage' depth='1' "
                               "create='0' death='1' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 0 0'/>"
                               "</Instance></Definition></l>",
                               false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), file));
        ui.SetScripts(&scripts);
        button = dynamic_cast<Instance_Movie*>(
            ui.GetRoot()->CreateChild(String(u"Button"), String(u"button"), nullptr).GetAs<Instance_Base>());
        ASSERT_NE(button, nullptr);
        button->SetPosition(10, 10);
        face = dynamic_cast<Instance_Image*>(button->FindChildByPath(String(u"face")).GetAs<Instance_Base>());
        ASSERT_NE(face, nullptr);
        button->SetEventHandler(&handler);
    }

    bool Hovered(int x)
    {
        // The button sits at (10, 10), so x is an image column and y 13 is row 3.
        ui.OnMouseMove(10 + x, 13);
        return !ui.GetHovered().empty() && ui.GetHovered()[0] == button->GetHandle();
    }

    // The log comes before the two recorders, which are constructed with it, and ui comes after
    // them, so it is destroyed first, while the scripts it was given still exist.
    KavellTest::CallLog log;
    KavellTest::RecordingScripts scripts{log};
    KavellTest::RecordingHandler handler{log};
    UserInterface ui{nullptr, nullptr};
    Instance_Movie* button = nullptr;
    Instance_Image* face = nullptr;
};

} // namespace

TEST_F(AlphaHoverTest, TheHoverListFollowsThePixelTest)
{
    // Type 0 hits the whole image, type 1 only alphas strictly above the threshold and type 2
    // nothing. With threshold 128, alpha 128 misses and 129 hits; -1 becomes 4294967295, which no
    // alpha exceeds.
    const struct {
        uint32_t type;
        int32_t threshold;
        std::vector<bool> hoveredColumns;
    } cases[] = {
        {0, 0, {true, true, true, true, true, true, true, true}},
        {1, 0, {false, false, false, false, true, true, true, true}},
        {1, 128, {false, false, false, false, false, false, true, true}},
        {1, -1, {false, false, false, false, false, false, false, false}},
        {2, 0, {false, false, false, false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        face->SetHitTestType(c.type);
        face->SetAlphaThreshold(static_cast<uint32_t>(c.threshold));
        std::vector<bool> hovered;
        for (int x = 0; x < 8; ++x) {
            hovered.push_back(Hovered(x));
        }
        EXPECT_EQ(hovered, c.hoveredColumns) << "type " << c.type << " threshold " << c.threshold;
        // Ends the hover so that none carries over into the next case.
        ui.OnMouseLeave();
    }
}

TEST_F(AlphaHoverTest, EnteringAndLeavingTheOpaquePartCallsTheHandlerAndTheScripts)
{
    face->SetHitTestType(1);
    face->SetAlphaThreshold(0);
    log.clear();
    Hovered(2);
    EXPECT_TRUE(log.empty());
    Hovered(5);
    ui.OnMouseDown(0, 0);
    ui.OnMouseUp(0, 0);
    Hovered(1);
    // Each input reaches the button's own handler first, then the scripts for the button and then
    // those for the root.
    EXPECT_EQ(log, KavellTest::CallLog({"h.button:OnMouseEnter", "button:OnMouseEnter", "root:OnMouseEnter",
                                        "h.button:OnMouseDown(0)", "button:OnLeftMouseDown", "root:OnLeftMouseDown",
                                        "h.button:OnMouseUp(0)", "button:OnLeftMouseUp", "root:OnLeftMouseUp",
                                        "h.button:OnMouseLeave", "button:OnMouseLeave", "root:OnMouseLeave"}));
}
