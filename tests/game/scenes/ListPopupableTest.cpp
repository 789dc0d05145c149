/*
 * Checks that ListPopupable cuts names too wide for their list slots and gives each cut name a
 * tool tip holding the whole text. The fixture loads a small movie library from XML and puts a
 * panel with a three-slot list on the board; the tests write names into the slots and then call
 * Setup. Setup changes the slot texts in place, so whole names must be written again before
 * another call if they are to be measured afresh. Tool tips are then found by slot name or counted
 * among the board's children. Widths come from a real font, without which the tests are skipped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/XmlNode.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/DefinitionLibrary.h"
#include "engine/scene/Instance_Text.h"
#include "game/scenes/ListPopupable.h"
#include "tests/engine/render/FontTestSupport.h"
#include "tests/game/scenes/PuzzleFixture.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// The width is the one part that varies: 100 is narrow enough for a long name to be cut, 1000
// leaves the measuring movie room for a whole one. The death of 2 keeps the text present in both
// frames of the two-frame slot movie.
std::string TextEntry(int width)
{
    return "<Instance type='text' instancename='text' text='' face='DejaVu Sans' size='12' color='0' align='left' width='" +
           std::to_string(width) + "' height='16' depth='0' create='0' death='2' regx='0' regy='0'>"
                                   "<Frame alpha='100' transform='1 0 0 1 0 0'/></Instance>";
}

// The last number of the transform is the slot's y inside the list, so the three slots stand 20
// pixels apart. The instance name matters: the tests reach a slot's text by a path such as
// "findList1.text", and tool tips are keyed by the slot name.
std::string Slot(const std::string& name, int y)
{
    return "<Instance type='library' instancename='" + name +
           "' definition='slot' depth='0' create='0' death='1' regx='0' regy='0'><Frame alpha='100' transform='1 0 0 1 "
           "0 " +
           std::to_string(y) + "'/></Instance>";
}

// A panel at (0, 175) with a list of three slots 100 pixels wide, a measuring movie with the
// slots' font, and the tool tip the board shows.
const std::string kLibrary =
    "<library><Definition type='movie' name='slot' length='2' fps='30'>" + TextEntry(100) +
    "</Definition><Definition type='movie' name='list' length='1' fps='30'>" + Slot("findList0", 0) +
    Slot("findList1", 20) + Slot("findList2", 40) +
    "</Definition><Definition type='movie' name='test_fake_text' length='1' fps='30'>" + TextEntry(1000) +
    "</Definition><Definition type='movie' name='bare_fake_text' length='1' fps='30'/>"
    "<Definition type='movie' name='FindListItemPopup' length='1' fps='30'>" +
    TextEntry(400) + "</Definition><Definition type='movie' name='panel' length='1' fps='30'>" +
    "<Instance type='library' instancename='list' definition='list' depth='0' create='0' death='1' regx='0' "
    "regy='0'><Frame alpha='100' transform='1 0 0 1 10 20'/></Instance></Definition></library>";

class ListPopupableTest : public PetalwickTest::PuzzleFixture {
protected:
    // The font check comes before any other set-up, so a machine without the font skips the test
    // instead of failing it. GoogleTest still calls TearDown after a skip or a fatal failure here,
    // which is why TearDown checks the board first.
    void SetUp() override
    {
        const std::string font = FontTesting::DejaVuSansFile();
        if (font.empty()) {
            GTEST_SKIP() << "DejaVu Sans (fonts-dejavu-core) is not installed";
        }
        PuzzleFixture::SetUp();
        // The list's texts measure with a font of the game's font folder.
        std::filesystem::create_directories(data.folder.Path() / "fonts");
        // Without overwrite_existing this overload of copy_file throws when the target is already
        // there.
        std::filesystem::copy_file(font, data.folder.Path() / "fonts" / "DejaVuSans.ttf",
                                   std::filesystem::copy_options::overwrite_existing);
        text = std::make_unique<TextRenderer>();
        XmlNode library;
        ASSERT_TRUE(library.Parse(kLibrary, false));
        ASSERT_TRUE(LoadLibraryFile(*ui.GetDefinitionLibrary(), library));
        panel = dynamic_cast<Instance_Movie*>(
            board->CreateChild(String(u"panel"), String(u"panel"), nullptr).GetAs<Instance_Base>());
        ASSERT_NE(panel, nullptr);
        // With the list at (10, 20) in the panel, the slots' origins come to (10, 195), (10, 215)
        // and (10, 235) on the board.
        panel->SetPosition(0.0f, 175.0f);
        Step();
        list = BoardChild("panel.list");
        ASSERT_NE(list, nullptr);
    }
    // The index must be 0 to 2, the slots the library defines, because Name and the tests use the
    // result without a null check.
    Instance_Text* SlotText(int index) const
    {
        return dynamic_cast<Instance_Text*>(
            list->FindChildByPath(Utf8ToWide("findList" + std::to_string(index) + ".text")).GetAs<Instance_Base>());
    }
    void Name(int index, const std::u16string& text) { SlotText(index)->SetTextString(String(text)); }
    // Counts by name among the board's children and not in the map of tool tips, so a replaced
    // tool tip that stayed behind on the board would be noticed.
    int TipCount() const
    {
        int count = 0;
        for (Instance_Base* child : board->GetChildren()) {
            count += child->GetName().View().find(u"_listPopup_") != std::u16string_view::npos ? 1 : 0;
        }
        return count;
    }
    // Null means that the slot has no tool tip, which is the normal result for a name that was not
    // cut.
    Instance_Base* Tip(const char16_t* slot) const
    {
        const auto found = tips.GetToolTips().find(String(slot));
        return found == tips.GetToolTips().end() ? nullptr : found->second.GetAs<Instance_Base>();
    }

    // The board leaves its parent before the base fixture is torn down, and the text renderer goes
    // last, so it outlives what the base still has to release. The panel and list pointers lead
    // into the board's tree and must not be used after this.
    void TearDown() override
    {
        if (board) {
            board->RemoveFromParent(true);
            board = nullptr;
        }
        PuzzleFixture::TearDown();
        text.reset();
    }

    std::unique_ptr<TextRenderer> text;
    Instance_Movie* panel = nullptr;
    Instance_Movie* list = nullptr;
    // GoogleTest makes a new fixture object for each test, so tool tips carry over between Setup
    // calls of one test but not between tests.
    ListPopupable tips;
};

} // namespace

// One name of each kind goes through a single Setup: short, too long and empty. An empty slot must
// end up without a tool tip, just like one whose name fits.
TEST_F(ListPopupableTest, OnlyNamesWiderThanTheirSlotAreCutAndGetAToolTip)
{
    Name(0, u"Cup");
    Name(1, u"A silver teapot with a very long spout");
    Name(2, u"");
    tips.Setup(*panel, list, String(u"test_fake_text"));

    // Setup makes the measuring movie itself when the panel has none, as a child named after its
    // definition, and keeps it hidden.
    auto* measuring = BoardChild("panel.test_fake_text");
    ASSERT_NE(measuring, nullptr);
    EXPECT_FALSE(measuring->GetVisible());
    EXPECT_EQ(SlotText(0)->GetTextString(), u"Cup");
    const std::u16string cut(SlotText(1)->GetTextString().View());
    // At least one letter has to remain before the three dots; the check also keeps the
    // subtractions below from wrapping.
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), u"...");
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // cut text without its dots is a beginning of the whole name.
    EXPECT_EQ(std::u16string(u"A silver teapot with a very long spout").rfind(cut.substr(0, cut.size() - 3), 0), 0u);
    uint32_t width = 0;
    uint32_t height = 0;
    SlotText(1)->GetTextSize(width, height);
    // The slot is 100 pixels wide and two of them are kept free, so the cut text, dots included,
    // may take 98.
    EXPECT_LE(width, 98u);

    ASSERT_EQ(tips.GetToolTips().size(), 1u);
    auto* tip = dynamic_cast<Instance_Movie*>(Tip(u"findList1"));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetParent(), board);
    // The name joins the whole text, a fixed marker and the slot name. TipCount relies on the
    // marker.
    EXPECT_EQ(tip->GetName(), u"A silver teapot with a very long spout_listPopup_findList1");
    EXPECT_FALSE(tip->GetVisible());
    auto* tipText = dynamic_cast<Instance_Text*>(tip->FindChildByPath(String(u"text")).GetAs<Instance_Base>());
    ASSERT_NE(tipText, nullptr);
    EXPECT_EQ(tipText->GetTextString(), u"A silver teapot with a very long spout");
    // Beside the slot's right edge, about its middle.
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    BoardChild("panel.list.findList1")->GetBounds(left, top, right, bottom);
    // The casts drop the fraction to land on whole pixels. A right edge of 110 gives 92; a middle
    // of 223 with a tool tip 16 high gives 217.67, which becomes 217.
    EXPECT_EQ(tip->GetX(), static_cast<float>(static_cast<int>(right - 18.0f)));
    EXPECT_EQ(tip->GetY(), static_cast<float>(static_cast<int>((top + bottom) / 2.0f - tip->GetHeight() / 3.0f)));
}

TEST_F(ListPopupableTest, ANameThatFitsExactlyIsKept)
{
    // The test creates the measuring movie first, under the name Setup looks for, so the width it
    // reads comes from the same text that Setup measures with.
    auto* measuring = dynamic_cast<Instance_Text*>(
        panel->CreateChild(String(u"test_fake_text"), String(u"test_fake_text"), nullptr)
            .GetAs<Instance_Movie>()
            ->FindChildByPath(String(u"text"))
            .GetAs<Instance_Base>());
    ASSERT_NE(measuring, nullptr);
    const String name(u"Porcelain teacup");
    measuring->SetTextString(name);
    uint32_t width = 0;
    uint32_t height = 0;
    measuring->GetTextSize(width, height);
    ASSERT_GT(width, 0u);
    // A name fits when its width is at most the box width less 2. If it measures 90, a box of 92
    // keeps it and a box of 91 cuts it.
    for (const auto& [boxWidth, cut] : {std::pair{width + 2, false}, std::pair{width + 1, true}}) {
        SlotText(0)->SetBoxSize(boxWidth, 16);
        // Written again in each round, since Setup may have replaced the slot's text with a cut
        // one.
        Name(0, std::u16string(name.View()));
        tips.Setup(*panel, list, String(u"test_fake_text"));
        EXPECT_EQ(SlotText(0)->GetTextString() != name, cut) << boxWidth;
        EXPECT_EQ(tips.GetToolTips().size(), cut ? 1u : 0u) << boxWidth;
    }
}

TEST_F(ListPopupableTest, RebuildsReplaceTheToolTipsAndACutNameIsNotCutAgain)
{
    const std::u16string longName = u"A silver teapot with a very long spout";
    Name(1, longName);
    tips.Setup(*panel, list, String(u"test_fake_text"));
    ASSERT_EQ(TipCount(), 1);
    // The owner writes the whole names back first: still one tool tip.
    Name(1, longName);
    tips.Setup(*panel, list, String(u"test_fake_text"));
    // The count is taken after a step, by which time the replaced tool tip has left the board.
    Step();
    EXPECT_EQ(TipCount(), 1);
    EXPECT_EQ(tips.GetToolTips().size(), 1u);
    // Without that the cut name fits as it stands and keeps no tool tip.
    const String cut = SlotText(1)->GetTextString();
    // The slot now holds the cut text, dots included, which is within the limit. Setup therefore
    // drops the old tool tip and makes no new one, and the whole name is lost unless the owner
    // writes it back.
    tips.Setup(*panel, list, String(u"test_fake_text"));
    Step();
    EXPECT_EQ(TipCount(), 0);
    EXPECT_EQ(SlotText(1)->GetTextString(), cut);
}

TEST_F(ListPopupableTest, TheToolTipShowsOnlyWhileThePointerIsInsideItsSlot)
{
    Name(1, u"A silver teapot with a very long spout");
    tips.Setup(*panel, list, String(u"test_fake_text"));
    Instance_Base* tip = Tip(u"findList1");
    ASSERT_NE(tip, nullptr);
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    BoardChild("panel.list.findList1")->GetBounds(left, top, right, bottom);
    ASSERT_LT(left + 2.0f, right);

    struct Case {
        int x;
        int y;
        bool shown;
    };
    // The points alternate between inside and outside, so the tool tip has to appear, vanish,
    // appear again and vanish again. They lie at least 2 pixels from the edge being tested, which
    // leaves room for the fractions lost in the casts.
    for (const Case& c : {Case{int(left) + 2, int(top + bottom) / 2, true}, Case{int(left) + 2, int(bottom) + 5, false},
                          Case{int(right) - 2, int(top) + 2, true}, Case{int(right) + 3, int(top) + 2, false}}) {
        // UpdateHover takes no position, so the pointer has to be moved before the call.
        PointAt(c.x, c.y);
        tips.UpdateHover();
        EXPECT_EQ(tip->GetVisible(), c.shown) << c.x << "," << c.y;
    }
}

// With nothing to measure with, Setup must leave even an overlong name whole instead of cutting it
// blindly.
TEST_F(ListPopupableTest, AMeasuringMovieWithoutTextGivesNoToolTips)
{
    Name(1, u"A silver teapot with a very long spout");
    tips.Setup(*panel, list, String(u"bare_fake_text"));
    EXPECT_TRUE(tips.GetToolTips().empty());
    EXPECT_EQ(SlotText(1)->GetTextString(), u"A silver teapot with a very long spout");
    // A measuring movie the panel already holds is used, not made twice.
    tips.Setup(*panel, list, String(u"bare_fake_text"));
    int made = 0;
    for (Instance_Base* child : panel->GetChildren()) {
        made += child->GetName() == u"bare_fake_text" ? 1 : 0;
    }
    EXPECT_EQ(made, 1);
}
