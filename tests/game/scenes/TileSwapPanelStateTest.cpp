/*
 * Loads the two tile-swapping cupboard panels from hand-built elements and checks which state they
 * keep and which they replace. Each test fills a PanelElement, passes it to LoadState and reads
 * the panel's getters, so no popup or board is needed. The freezer cupboard reads its numbers in
 * two ways: before its shuffle they count from 1, as in the puzzle file, and after it from 0, as
 * in its own save. Shuffled orders are random, so the tests check their properties and not exact
 * positions.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/SerialMembers.h"
#include "engine/core/XmlNode.h"
#include "game/scenes/CupboardPP.h"
#include "game/scenes/FreezerCupboardPP.h"

using namespace KavellEngine;
using namespace Petalwick;

namespace {

// A POPUP_PANEL element as the puzzle file or a save holds it.
struct PanelElement {
    // The setters return the object itself, so members can be chained in the order they should
    // stand in the element.
    PanelElement() : element(String(u"POPUP_PANEL")) {}
    PanelElement& Ints(const char16_t* name, const TilePositions& values)
    {
        WriteIntVectorMember(values, String(name), &element);
        return *this;
    }
    PanelElement& Bool(const char16_t* name, bool value)
    {
        WriteBoolMember(String(name), value, &element);
        return *this;
    }
    PanelElement& Text(const char16_t* name, const char16_t* value)
    {
        WriteStringMember(String(name), String(value), &element);
        return *this;
    }
    XmlNode element;
};

// Turns the 0-based numbers the panel reports into the 1-based ones of the puzzle file: {0, 0, 1}
// becomes {1, 1, 2}. It works on a copy, so the caller can still compare with the original.
TilePositions CountingFromOne(const TilePositions& values)
{
    TilePositions shifted = values;
    for (int32_t& value : shifted) {
        ++value;
    }
    return shifted;
}

// The gelato tubs: five kinds, four of each.
TilePositions Tubs()
{
    TilePositions targets;
    for (int32_t i = 0; i < kFreezerCupboardPieces; ++i) {
        // Whole-number division makes the groups: places 0 to 3 want kind 0, 4 to 7 kind 1, and 16
        // to 19 kind 4.
        targets.push_back(i / 4);
    }
    return targets;
}

} // namespace

TEST(TileSwapPanelStateTest, ACupboardWhoseSavedOrderFailsItsCheckStartsAfresh)
{
    // Pictures run from 0 to 35, so 36 is the first one out of range. Setting p[0] to 5 puts
    // picture 5 in two places and leaves picture 0 out, which a check of size and range alone
    // would let through.
    const struct {
        const char* what;
        TilePositions saved;
        bool kept;
    } cases[] = {
        {"a whole order", [] { TilePositions p = OrderedTiles(kCupboardPieces); std::reverse(p.begin(), p.end()); return p; }(), true},
        {"too short", OrderedTiles(20), false},
        {"too long", OrderedTiles(37), false},
        {"a picture twice", [] { TilePositions p = OrderedTiles(kCupboardPieces); p[0] = 5; return p; }(), false},
        {"a picture out of range", [] { TilePositions p = OrderedTiles(kCupboardPieces); p[0] = 36; return p; }(), false},
    };
    for (const auto& c : cases) {
        CupboardPP panel;
        PanelElement element;
        // Every case claims a win, which may survive only together with its order; a reshuffled
        // cupboard that still counted as won could not be played.
        element.Bool(u"m_WasWin", true).Ints(u"m_Position", c.saved);
        EXPECT_TRUE(panel.LoadState(element.element)) << c.what;
        EXPECT_TRUE(IsTilePermutation(panel.GetPositions(), kCupboardPieces)) << c.what;
        EXPECT_EQ(panel.GetPositions() == c.saved, c.kept) << c.what;
        EXPECT_EQ(panel.WasWin(), c.kept) << c.what;
    }
    // A first visit, without members, shuffles.
    CupboardPP fresh;
    EXPECT_TRUE(fresh.LoadState(XmlNode(String(u"POPUP_PANEL"))));
    EXPECT_TRUE(IsTilePermutation(fresh.GetPositions(), kCupboardPieces));
}

TEST(TileSwapPanelStateTest, TheFreezerCupboardShufflesOnceAndKeepsItsSavedOrder)
{
    const TilePositions targets = Tubs();
    PanelElement file;
    file.Bool(u"m_WasWin", false).Bool(u"m_WasShuffle", false).Text(u"m_Code", u"42");
    // With m_WasShuffle false these numbers count from 1, so the locked places 1 and 20 are places
    // 0 and 19 in the checks below.
    file.Ints(u"m_LockedPosition", {1, 20}).Ints(u"m_GoodPosition", CountingFromOne(targets));
    FreezerCupboardPP first;
    ASSERT_TRUE(first.LoadState(file.element));
    EXPECT_TRUE(first.WasShuffle());
    EXPECT_EQ(first.GetCode(), String(u"42"));
    EXPECT_EQ(first.GetGoodPositions(), targets);
    // Kinds repeat among the tubs, so the order is compared as an arrangement of the targets; a
    // permutation check would reject it.
    EXPECT_TRUE(IsArrangementOf(first.GetPositions(), targets));
    EXPECT_TRUE(IsTileRight(first.GetPositions(), targets, 0));
    EXPECT_TRUE(IsTileRight(first.GetPositions(), targets, 19));

    // Saved and read again: the same order, not shuffled anew, the targets not shifted twice.
    XmlNode popup(String(u"POPUP"));
    first.SaveState(popup);
    ASSERT_EQ(popup.GetChildren().size(), 1u);
    FreezerCupboardPP again;
    // The save now says the shuffle is done, so its numbers are read as they stand.
    ASSERT_TRUE(again.LoadState(*popup.GetChildren().front()));
    EXPECT_EQ(again.GetPositions(), first.GetPositions());
    EXPECT_EQ(again.GetGoodPositions(), targets);
    EXPECT_EQ(again.GetCode(), String(u"42"));
}

TEST(TileSwapPanelStateTest, AFreezerCupboardWhoseSavedStateFailsItsCheckStartsAfresh)
{
    const TilePositions targets = Tubs();
    // These saves have been shuffled, so their numbers count from 0. In the first two cases only
    // the order is bad: pictures 0 to 19 once each are not four each of kinds 0 to 4, so the order
    // is made anew for the same targets. In the others the targets or the locked places are bad,
    // and the targets are replaced as well.
    const struct {
        const char* what;
        TilePositions good;
        TilePositions locked;
        TilePositions position;
        bool targetsKept;
    } cases[] = {
        {"an order of the wrong size", targets, {0}, OrderedTiles(5), true},
        {"an order of other pictures", targets, {0}, OrderedTiles(kFreezerCupboardPieces), true},
        {"targets of the wrong size", OrderedTiles(19), {}, OrderedTiles(19), false},
        {"a target out of range", [] { TilePositions t = OrderedTiles(20); t[3] = 20; return t; }(), {}, OrderedTiles(20), false},
        {"a locked place that does not exist", targets, {25}, targets, false},
    };
    for (const auto& c : cases) {
        PanelElement saved;
        saved.Bool(u"m_WasWin", true).Bool(u"m_WasShuffle", true).Text(u"m_Code", u"42");
        saved.Ints(u"m_LockedPosition", c.locked).Ints(u"m_GoodPosition", c.good).Ints(u"m_Position", c.position);
        FreezerCupboardPP panel;
        EXPECT_TRUE(panel.LoadState(saved.element)) << c.what;
        EXPECT_FALSE(panel.WasWin()) << c.what;
        const TilePositions& good = panel.GetGoodPositions();
        EXPECT_EQ(good == c.good, c.targetsKept) << c.what;
        // Whatever replaces the bad targets must itself pass the check, with no locked places.
        EXPECT_TRUE(AreFreezerTargetsValid(good, {}, kFreezerCupboardPieces)) << c.what;
        EXPECT_TRUE(IsArrangementOf(panel.GetPositions(), good)) << c.what;
    }
}

// The puzzle file's data on a first visit (places and pictures counted from 1), sound or not:
// every load ends, the order shows the targets it keeps, and targets that name no picture or
// place of the puzzle give way to the plain order with nothing locked.
TEST(TileSwapPanelStateTest, AFreezerCupboardsFirstLoadEndsForAnyData)
{
    const TilePositions tubs = CountingFromOne(Tubs());
    const TilePositions ordered = OrderedTiles(kFreezerCupboardPieces);
    // The numbers under good and locked count from 1, those under targets and right from 0. A 0 in
    // the file would become -1 and a 21 would become 20, both outside 0 to 19. One bad number
    // drops the targets and the locks together, so those cases expect the plain order and list no
    // place that must start right.
    const struct {
        const char* what;
        TilePositions good;
        TilePositions locked;
        TilePositions targets; // what the panel keeps, counted from 0
        TilePositions right;   // places that must start right
    } cases[] = {
        {"the gelato tubs, two places locked", tubs, {1, 20}, Tubs(), {0, 19}},
        {"one picture everywhere: no start can have a place wrong", TilePositions(kFreezerCupboardPieces, 3), {},
         TilePositions(kFreezerCupboardPieces, 2), ordered},
        {"every place locked", tubs, CountingFromOne(ordered), Tubs(), ordered},
        {"a picture 0, counted from 0 by mistake", [] { TilePositions t = CountingFromOne(OrderedTiles(20)); t[4] = 0; return t; }(),
         {}, ordered, {}},
        {"a place 0 locked", tubs, {0}, ordered, {}},
        {"a locked place past the pieces", tubs, {21}, ordered, {}},
        {"a picture past the pieces", [] { TilePositions t = CountingFromOne(OrderedTiles(20)); t[4] = 21; return t; }(),
         {}, ordered, {}},
        {"too few targets", CountingFromOne(OrderedTiles(19)), {}, ordered, {}},
        {"no targets", {}, {}, ordered, {}},
    };
    for (const auto& c : cases) {
        PanelElement file;
        file.Bool(u"m_WasWin", false).Bool(u"m_WasShuffle", false).Text(u"m_Code", u"42");
        file.Ints(u"m_LockedPosition", c.locked).Ints(u"m_GoodPosition", c.good);
        FreezerCupboardPP panel;
        EXPECT_TRUE(panel.LoadState(file.element)) << c.what;
        // The shuffle counts as done even where nothing could move; otherwise the next load would
        // take the saved numbers as counting from 1 and shift them again.
        EXPECT_TRUE(panel.WasShuffle()) << c.what;
        EXPECT_FALSE(panel.WasWin()) << c.what;
        EXPECT_EQ(panel.GetGoodPositions(), c.targets) << c.what;
        EXPECT_TRUE(IsArrangementOf(panel.GetPositions(), c.targets)) << c.what;
        for (const int32_t place : c.right) {
            EXPECT_TRUE(IsTileRight(panel.GetPositions(), c.targets, place)) << c.what << ", place " << place;
        }
        // The code does not depend on the targets, so it is kept even when they are replaced.
        EXPECT_EQ(panel.GetCode(), String(u"42")) << c.what;
    }
    // A POPUP_PANEL without members keeps nothing: no order, no targets and no code, which no
    // entry on the freezer's lock matches.
    FreezerCupboardPP bare;
    EXPECT_TRUE(bare.LoadState(XmlNode(String(u"POPUP_PANEL"))));
    EXPECT_TRUE(bare.GetPositions().empty());
    EXPECT_TRUE(bare.GetCode().IsEmpty());
    // Two empty lists have no wrong tile, yet they must not count as solved, or a panel without
    // data would be won at once.
    EXPECT_FALSE(AllTilesRight(bare.GetPositions(), bare.GetGoodPositions()));
}
