#include <gtest/gtest.h>
#include <png.h>

#include <string>
#include <vector>

#include "engine/render/Audio.h"
#include "game/scenes/Board.h"
#include "game/scenes/Item.h"
#include "game/shell/Game.h"
#include "game/shell/MapScreen.h"
#include "tests/game/scenes/ScenePlay.h"
#include "tests/support/ImageEncoders.h"
#include "tests/support/TempFolder.h"

using KavellEngine::String;
using KavellTest::GameDriver;
using Petalwick::Board;
using Petalwick::Item;

namespace {

// R, G, B, A rows of a picture that is clear but for the opaque pixels given.
std::string ClearPng(uint32_t width, uint32_t height, const std::vector<std::pair<uint32_t, uint32_t>>& opaque)
{
    std::vector<uint8_t> rows(size_t(width) * height * 4, 0);
    for (const auto& [x, y] : opaque) {
        const size_t at = (size_t(y) * width + x) * 4;
        rows[at] = 0x40;
        rows[at + 3] = 0xFF;
    }
    return KavellTest::EncodePng(width, height, PNG_COLOR_TYPE_RGB_ALPHA, 8, rows);
}

std::string Instance(const std::string& name, const std::string& definition, int depth, int x, int y)
{
    return "<Instance type=\"library\" instancename=\"" + name + "\" definition=\"" + definition + "\" depth=\"" +
           std::to_string(depth) + "\" create=\"0\" death=\"1\" regx=\"0\" regy=\"0\"><Frame alpha=\"100\" transform=\"1 0 0 1 " +
           std::to_string(x) + " " + std::to_string(y) + "\"/></Instance>";
}

std::string Movie(const std::string& name, const std::string& body)
{
    return "<Definition type=\"movie\" name=\"" + name + "\" length=\"1\" fps=\"30\">" + body + "</Definition>";
}

// A scene package of the test's own: a picture with two opaque pixels (its centre and its first
// pixel), a thin clear one, a shadow, and items made of them, among them five lucky dice, three
// coupons, the phone and another logic item.
void WriteHitPackage(const KavellTest::TempFolder& folder)
{
    folder.Write("packages/hit_items/images/dot.png", ClearPng(40, 40, {{20, 20}, {0, 0}}));
    folder.Write("packages/hit_items/images/thin.png", ClearPng(15, 200, {}));
    folder.Write("packages/hit_items/images/shadow.png", ClearPng(40, 10, {{5, 5}}));
    folder.Write("packages/hit_items/libraries.xml", "<libraries><library file=\"library/scene.xml\"/></libraries>");
    std::string scene = "<scene>"
                        "<Definition type=\"image\" name=\"hit_dot\" src=\"images/dot.png\"/>"
                        "<Definition type=\"image\" name=\"hit_thin\" src=\"images/thin.png\"/>"
                        "<Definition type=\"image\" name=\"hit_shadow\" src=\"images/shadow.png\"/>";
    scene += Movie("hit_item_dot", Instance("dot_s.png", "hit_shadow", 0, 0, 32) + Instance("picture", "hit_dot", 1, 0, 0));
    scene += Movie("hit_item_thin", Instance("picture", "hit_thin", 0, 0, 0));
    scene += Movie("hit_item_shadows", Instance("a_s.png", "hit_shadow", 0, 0, 32) + Instance("b_s2.png", "hit_dot", 1, 0, 0));
    std::string board = Instance("dot", "hit_item_dot", 1, 300, 300) + Instance("thin", "hit_item_thin", 2, 500, 100) +
                        Instance("shadows", "hit_item_shadows", 3, 600, 300) +
                        Instance("lgc_phone", "hit_item_dot", 4, 700, 100) + Instance("lgc_lever", "hit_item_dot", 5, 700, 200);
    std::string items = "<items><Item id=\"dot\" name=\"dot\" difficulty=\"1\"/><Item id=\"thin\" name=\"thin\" difficulty=\"5\"/>"
                        "<Item id=\"shadows\" name=\"shadows\" difficulty=\"5\"/>"
                        "<Item id=\"lgc_phone\" name=\"lgc_phone\" difficulty=\"0\"/>"
                        "<Item id=\"lgc_lever\" name=\"lgc_lever\" difficulty=\"0\"/>";
    for (int index = 1; index <= 5; ++index) {
        const std::string name = "dice_" + std::to_string(index);
        board += Instance(name, "hit_item_dot", 5 + index, 200 + 60 * index, 500);
        items += "<Item id=\"" + name + "\" name=\"Lucky dice\" difficulty=\"1\"/>";
    }
    for (int index = 1; index <= 3; ++index) {
        const std::string name = "A_coupon_" + std::to_string(index);
        board += Instance(name, "hit_item_dot", 10 + index, 200 + 60 * index, 600);
        items += "<Item id=\"" + name + "\" name=\"A_Coupon\" difficulty=\"1\"/>";
    }
    scene += Movie("hit_items", board) + "</scene>";
    folder.Write("packages/hit_items/library/scene.xml", scene);
    folder.Write("packages/hit_items/Levels/hit_items.xml", items + "</items>");
}

class ItemTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteHitPackage(temp);
        ASSERT_TRUE(KavellTest::StartPlayer(game));
        scene.m_Easy = 1;
        ASSERT_TRUE(KavellTest::PlayScene(game, scene));
        board = game.GetBoard();
    }

    Item& Named(const char16_t* name) { return *board->FindItemByInstanceName(String(name)); }

    KavellTest::TempFolder temp;
    // The scene outlives the game that plays it.
    Petalwick::SceneInfo scene{String(u"hit_scene"), String(u"hit_items"), 99};
    GameDriver game{temp.Path() / "user", {}, {{"hit_items", temp.Path() / "packages" / "hit_items"}}};
    Board* board = nullptr;
};

} // namespace

// A click hits a picture when an opaque pixel lies in the 6 x 6 block around it: up to three
// pixels to its right or below, up to two to its left or above, on the picture's first row and
// column as anywhere else. A picture narrower or lower than 16 pixels is hit anywhere, and the
// shadows under an item are never its picture.
TEST_F(ItemTest, TheHitTestLooksAtTheOpaquePixelsAroundTheClick)
{
    Item& dot = Named(u"dot");
    struct Case {
        int dx;
        int dy;
        bool hit;
    };
    const Case cases[] = {
        {0, 0, true},   {3, 0, true},   {4, 0, false},  {-2, 0, true},  {-3, 0, false},
        {0, 3, true},   {0, 4, false},  {0, -2, true},  {0, -3, false}, {3, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + ", " + std::to_string(c.dy));
        EXPECT_EQ(dot.HitTest(320.0f + float(c.dx), 320.0f + float(c.dy)), c.hit);
    }
    EXPECT_TRUE(dot.HitTest(300.0f, 300.0f));
    EXPECT_FALSE(dot.HitTest(310.0f, 330.0f));
    // The shadow's pixel lies at (5, 37) in the movie; the picture there is clear.
    EXPECT_FALSE(dot.HitTest(305.0f, 337.0f));
    EXPECT_TRUE(Named(u"thin").HitTest(0.0f, 0.0f));
    EXPECT_EQ(Named(u"thin").GetPictureWidth(), 15u);
    // Where every child is a shadow, the last one is the picture.
    EXPECT_TRUE(Named(u"shadows").HitTest(620.0f, 320.0f));
    EXPECT_FALSE(dot.GetOutline().empty());
}

// The shadow pictures by their names, lower-cased.
TEST(ItemNamesTest, ShadowPicturesAreKnownByTheirNames)
{
    struct Case {
        const char16_t* name;
        bool shadow;
    };
    const Case cases[] = {
        {u"cup_s.png", true},   {u"cup_s_left", true},  {u"cup_s 2", true},    {u"cup_s1.png", true},
        {u"cup_s98.png", true}, {u"cup_s99.png", false}, {u"cup_s0.png", false}, {u"cup_s.jpg", false},
        {u"cups.png", false},   {u"picture", false},    {u"cup_s100.png", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Petalwick::IsShadowPictureName(String(c.name)), c.shadow) << String(c.name).ToUtf8();
    }
}

// A found item grows for 30 steps until its scale passes 1.5, then shrinks and fades for 30
// steps and is gone, with sparkles along its outline.
TEST_F(ItemTest, AFoundItemGrowsShrinksAndGoes)
{
    Item& dot = Named(u"dot");
    ASSERT_TRUE(dot.IsActive());
    game.Click(320, 320);
    ASSERT_EQ(dot.GetState(), Item::kGrowing);
    EXPECT_TRUE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"Find_item")));
    EXPECT_TRUE(KavellTest::HasChildNamedLike(*board->GetParticleLayer(), "found2"));
    auto* movie = dot.GetInstance().GetAs<KavellEngine::Instance_Base>();
    int growing = 0;
    while (dot.GetState() == Item::kGrowing && growing < 100) {
        board->Update();
        ++growing;
    }
    EXPECT_EQ(growing, 30);
    EXPECT_NEAR(movie->GetScaleX(), 1.51f, 0.001f);
    int shrinking = 0;
    while (dot.GetState() == Item::kShrinking && shrinking < 100) {
        board->Update();
        ++shrinking;
    }
    EXPECT_EQ(shrinking, 30);
    EXPECT_EQ(dot.GetState(), Item::kGone);
    EXPECT_FALSE(movie->GetVisible());
    EXPECT_TRUE(board->GetScene()->m_FindList.front()->m_Found);
}

// A scene keeps at most three of its lucky dice and one coupon, chosen at random; the others
// leave it. The phone is hidden and out of play until it rings; found, it plays its animation
// and stays; another logic item goes at once without the find's sound.
TEST_F(ItemTest, DiceCouponsAndLogicItemsOfAScene)
{
    EXPECT_EQ(board->GetScene()->m_BluebirdList.size(), 3u);
    EXPECT_EQ(board->GetScene()->m_CouponsList.size(), 1u);
    int diceKept = 0;
    int couponsKept = 0;
    for (const auto& item : board->GetItems()) {
        const bool kept = item->GetState() != Item::kGone;
        EXPECT_EQ(item->IsActive(), kept) << item->GetInstanceName().ToUtf8();
        diceKept += item->IsLuckyDice() && kept ? 1 : 0;
        couponsKept += item->IsCoupon() && kept ? 1 : 0;
        if (item->IsLuckyDice() || item->IsCoupon()) {
            EXPECT_EQ(item->GetInstance().GetAs<KavellEngine::Instance_Base>()->GetVisible(), kept);
        }
    }
    EXPECT_EQ(diceKept, 3);
    EXPECT_EQ(couponsKept, 1);

    Item& phone = Named(u"lgc_phone");
    EXPECT_FALSE(phone.GetInstance().GetAs<KavellEngine::Instance_Base>()->GetVisible());
    EXPECT_TRUE(phone.IsPhone());
    // Hidden, it cannot be clicked.
    const uint32_t toWin = board->GetScene()->m_ItemsToWin;
    game.Click(720, 120);
    EXPECT_EQ(phone.GetState(), Item::kWaiting);
    EXPECT_EQ(board->GetScene()->m_ItemsToWin, toWin);
    EXPECT_TRUE(phone.OnFound());
    EXPECT_EQ(phone.GetState(), Item::kGrowing);
    EXPECT_EQ(board->FindItemByInstanceName(String(u"lgc_phone")), &phone);

    Item& lever = Named(u"lgc_lever");
    EXPECT_TRUE(lever.OnFound());
    EXPECT_FALSE(lever.IsActive());
    EXPECT_FALSE(lever.GetInstance().GetAs<KavellEngine::Instance_Base>()->GetVisible());
    EXPECT_EQ(lever.GetState(), Item::kActivating);
    EXPECT_FALSE(KavellEngine::Audio::Get()->IsSoundPlaying(String(u"Find_item")));
}
