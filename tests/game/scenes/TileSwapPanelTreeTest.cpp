/*
 * Drives a cupboard popup through real clicks, using a small library of movies built here in place
 * of the game's own data. Open writes a chosen arrangement into popup XML, reads it back as saved
 * settings and opens the popup. Tick then clicks single pieces. Results are checked on two sides,
 * the panel's stored positions and the frame each label displays, so a swap that changes only one
 * of them fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/SerialMembers.h"
#include "engine/core/TextConvert.h"
#include "engine/core/XmlNode.h"
#include "engine/scene/CheckBox.h"
#include "game/scenes/CupboardPP.h"
#include "tests/game/minigames/CasinoWorld.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;
using Petalwick::CupboardPP;
using Petalwick::TilePositions;

LibraryText CupboardLibrary()
{
    LibraryText text;
    text.Movie("TileLabel", Petalwick::kCupboardPieces);
    text.Movie("Piece", 3, "CheckBox").Entry("label", "TileLabel");
    text.Movie("CupboardLogic", 1, "Container");
    for (int i = 1; i <= Petalwick::kCupboardPieces; ++i) {
        // Pieces fill rows of six, 60 apart. Piece 8 has index 7, so it lands at x = 60 * (7 % 6)
        // = 60 and y = 60 * (7 / 6) = 60.
        text.Entry("item_" + std::to_string(i), "Piece", 60 * ((i - 1) % 6), 60 * ((i - 1) / 6));
    }
    text.Movie("cupboard_popup", 1).Entry("cupboard_logic", "CupboardLogic");
    text.Movie("cupboard_panel", 1, "CupboardPP");
    return text;
}

// The cupboard in its popup, its pieces clicked as the player clicks them.
class TileSwapPanelTreeTest : public ::testing::Test, public CasinoWorld {
protected:
    void SetUp() override { SetUpCasino(CupboardLibrary()); }
    void TearDown() override { TearDownWorld(); }

    // Returns null after recording a failure when the popup can't be made, so the caller has to
    // assert on the result before using it.
    Petalwick::Popup* Open(const TilePositions& saved)
    {
        Petalwick::Popup* popup = MakePopup("cupboard_popup", "cupboard_popup");
        EXPECT_NE(popup, nullptr);
        if (!popup) {
            return nullptr;
        }
        XmlNode panel(String(u"POPUP_PANEL"));
        panel.SetAttribute(String(u"name"), String(u"cupboard_panel"));
        WriteBoolMember(String(u"m_WasWin"), false, &panel);
        WriteIntVectorMember(saved, String(u"m_Position"), &panel);
        String panelText;
        panel.ToString(panelText);
        XmlNode node;
        EXPECT_TRUE(node.Parse("<POPUP id=\"cupboard_popup\" frame=\"1\">" + panelText.ToUtf8() +
                                   "<FRAME number=\"1\" send_change_frame=\"true\"/></POPUP>",
                               false));
        EXPECT_TRUE(popup->ReadSettings(node));
        popup->Open();
        Step();
        return popup;
    }
    void Tick(Petalwick::Popup& popup, int piece)
    {
        // Pieces are numbered from 1 but positions from 0: ticking piece 10 picks the place at
        // index 9.
        auto* box = dynamic_cast<CheckBox*>(
            popup.FindChildByPath(Utf8ToWide("cupboard_logic.item_" + std::to_string(piece))).GetAs<Instance_Base>());
        ASSERT_NE(box, nullptr) << piece;
        box->Click();
    }
    // The picture each piece's label shows, in place order.
    TilePositions Shown(Petalwick::Popup& popup) const
    {
        TilePositions shown;
        for (int i = 1; i <= Petalwick::kCupboardPieces; ++i) {
            const auto* label = dynamic_cast<Instance_Movie*>(
                popup.FindChildByPath(Utf8ToWide("cupboard_logic.item_" + std::to_string(i) + ".label")).GetAs<Instance_Base>());
            // A missing label gives -1, which no ordered tile equals, so the comparison fails
            // instead of dereferencing null.
            shown.push_back(label ? static_cast<int32_t>(label->GetFrame()) : -1);
        }
        return shown;
    }
};

// Two pairs out of place: each pair ticked swaps back, an untick swaps nothing, and the last
// swap solves the cupboard, after which the pieces swap no more.
TEST_F(TileSwapPanelTreeTest, SwapsPutTheCupboardInOrder)
{
    TilePositions saved = Petalwick::OrderedTiles(Petalwick::kCupboardPieces);
    // Ordered tiles count from 0, so after both swaps the arrangement begins 1, 0, 2, 3, 4, 9, 6,
    // 7, 8, 5.
    std::swap(saved[0], saved[1]);
    std::swap(saved[5], saved[9]);
    Petalwick::Popup* popup = Open(saved);
    ASSERT_NE(popup, nullptr);
    auto* cupboard = dynamic_cast<CupboardPP*>(popup->GetPanel());
    ASSERT_NE(cupboard, nullptr);
    EXPECT_EQ(Shown(*popup), saved);

    // The second click unticks piece 3. Were it still held as a first pick, the tick on piece 1
    // below would pair with it and not with piece 2.
    Tick(*popup, 3);
    Tick(*popup, 3);
    EXPECT_EQ(cupboard->GetPositions(), saved);

    Tick(*popup, 1);
    Tick(*popup, 2);
    // With the first pair back in order, only the places at indexes 5 and 9 still differ.
    TilePositions once = Petalwick::OrderedTiles(Petalwick::kCupboardPieces);
    std::swap(once[5], once[9]);
    EXPECT_EQ(cupboard->GetPositions(), once);
    EXPECT_EQ(Shown(*popup), once);
    EXPECT_FALSE(cupboard->WasWin());

    // This pair is ticked higher piece first, so the swap may not depend on click order.
    Tick(*popup, 10);
    Tick(*popup, 6);
    EXPECT_EQ(Shown(*popup), Petalwick::OrderedTiles(Petalwick::kCupboardPieces));
    EXPECT_TRUE(cupboard->WasWin());

    Tick(*popup, 1);
    Tick(*popup, 2);
    EXPECT_EQ(cupboard->GetPositions(), Petalwick::OrderedTiles(Petalwick::kCupboardPieces));
}

} // namespace
} // namespace PetalwickTest
