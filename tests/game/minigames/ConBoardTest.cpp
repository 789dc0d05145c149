#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "game/minigames/ConBoard.h"
#include "game/minigames/ConCard.h"
#include "tests/game/minigames/CasinoWorld.h"

namespace PetalwickTest {
namespace {

using namespace KavellEngine;
using Petalwick::CardType;
using Petalwick::ConBoard;
using Petalwick::ConCard;

// Faces 0 to 5 belong to the card set 1; the joker shows face 9. Level 3 deals one joker and four
// pairs on a grid of three by three; level 4 three jokers and nothing else; level 5 a grid of two
// beside a group of two that travels the square of "ConCardMotion1".
const char* const kPerfectMatch = R"(<perfectmatch>
    <card type="1" frame="0"/><card type="1" frame="1"/><card type="1" frame="2"/>
    <card type="1" frame="3"/><card type="1" frame="4"/><card type="1" frame="5"/>
    <card type="J" frame="9"/><card type="C" frame="8"/>
    <level level="3" time="90" cardset="1" clocks="0" jokers="1" mixers="0">
        <type num="0" rows="3" cols="3" x="100" y="50"/>
    </level>
    <level level="4" time="30" cardset="1" clocks="0" jokers="3" mixers="0">
        <type num="0" rows="1" cols="3" x="0" y="0"/>
    </level>
    <level level="5" time="30" cardset="1" clocks="0" jokers="0" mixers="0">
        <type num="0" rows="1" cols="2" x="0" y="0"/>
        <type num="1" count="2" x="300" y="100"/>
    </level>
</perfectmatch>)";

// The route of "ConCardMotion1": one corner of a square on each of its four frames.
const std::vector<std::pair<int, int>> kSquare = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};

LibraryText TableLibrary()
{
    LibraryText text;
    text.Movie("Part", 1).Movie("Push", 3, "Button").Movie("ConCardFront", 10);
    text.Movie("ConCardMotion0", 1).Entry("card", "ConCardFront");
    text.Movie("ConCardMotion1", 4).Route("card", "ConCardFront", kSquare);
    text.Movie("Tinkerer_ConCardBack", 1).Movie("Tinkerer_ConCardBack_Hi", 1);
    text.Movie("PMTable", 1, "ConBoard").Entry("whitePlane", "Part").Entry("PM_sneak_peak_button", "Push");
    text.Movie("pm_popup", 1).Entry("ConBoard", "PMTable");
    return text;
}

class ConBoardTest : public ::testing::Test, public CasinoWorld {
protected:
    void SetUp() override
    {
        SetUpCasino(TableLibrary());
        data.Put("perfectmatch.xml", kPerfectMatch);
        profile.m_Credits = 100;
    }
    void TearDown() override { TearDownWorld(); }

    // The popup is made, with the level set before the table deals, and opened.
    void OpenTable(uint32_t level, int seed = 7)
    {
        CrtSeed(uint32_t(seed));
        popup = MakePopupWithLevel(level);
        ASSERT_NE(popup, nullptr);
        popup->Open();
        StepGame(2);
        ASSERT_EQ(table->GetState(), ConBoard::kPlaying);
        TakeScreens();
    }
    Petalwick::MinigamePopup* MakePopupWithLevel(uint32_t level)
    {
        auto* made = dynamic_cast<Petalwick::MinigamePopup*>(
            board->CreateChild(String(u"pm_popup"), String(u"perfectmatch_popup"), Petalwick::MinigamePopup::StaticClass())
                .GetAs<Instance_Base>());
        if (!made) {
            return nullptr;
        }
        made->SetId(String(u"perfectmatch_popup"));
        made->SetBoard(board);
        table = dynamic_cast<ConBoard*>(made->FindDescendant(String(u"ConBoard")).GetAs<Instance_Base>());
        if (!table) {
            return nullptr;
        }
        // The table deals when it is ready, which comes with the next pass of the tree.
        table->SetLevel(level, 20, 50);
        Step();
        return made;
    }
    // The player clicks the card and the turn plays out.
    void Click(ConCard& card, int steps = 30)
    {
        ConCard* target = &card;
        target->OnMouseDown(card.GetBack() ? card.GetBack()->GetHandle() : WeakHandle(), 0);
        target->OnMouseUp(WeakHandle(), 0);
        StepGame(steps);
    }
    std::vector<ConCard*> WithFace(uint32_t face) const
    {
        std::vector<ConCard*> found;
        for (const auto& card : table->GetCards()) {
            if (card->GetFace() == face) {
                found.push_back(card.get());
            }
        }
        return found;
    }
    size_t CountIn(int32_t state) const
    {
        size_t count = 0;
        for (const auto& card : table->GetCards()) {
            count += card->GetState() == state ? 1 : 0;
        }
        return count;
    }

    Petalwick::MinigamePopup* popup = nullptr;
    ConBoard* table = nullptr;
};

TEST_F(ConBoardTest, TheSeededDealFillsTheGridWithTheJokerAndPairsFaceDown)
{
    OpenTable(3);
    ASSERT_TRUE(table->IsLoaded());
    ASSERT_EQ(table->GetCards().size(), 9u);
    EXPECT_EQ(table->GetDeal()->cardsLeft, 9u);
    std::map<uint32_t, int> faces;
    for (const auto& card : table->GetCards()) {
        ++faces[card->GetFace()];
        EXPECT_EQ(card->GetState(), ConCard::kFaceDown);
        EXPECT_TRUE(card->GetBack()->GetVisible());
        EXPECT_FALSE(card->GetFront()->GetVisible());
    }
    EXPECT_EQ(faces[9], 1);
    for (const auto& [face, count] : faces) {
        EXPECT_EQ(count, face == 9 ? 1 : 2) << face;
    }
    // Columns first: the fourth card starts the second column.
    EXPECT_EQ(table->GetCards()[3]->GetMovie()->GetX(), 185.0f);
    EXPECT_EQ(table->GetCards()[3]->GetMovie()->GetY(), 50.0f);
    EXPECT_EQ(table->GetCards()[2]->GetMovie()->GetY(), 220.0f);
    // The same seed deals the same table.
    std::vector<uint32_t> first;
    for (const auto& card : table->GetCards()) {
        first.push_back(card->GetFace());
    }
    popup->RemoveFromParent(true);
    Step();
    OpenTable(3);
    std::vector<uint32_t> second;
    for (const auto& card : table->GetCards()) {
        second.push_back(card->GetFace());
    }
    EXPECT_EQ(first, second);
}

TEST_F(ConBoardTest, AJokerTakesTheOtherCardAndItsTwin)
{
    OpenTable(3);
    ConCard* joker = WithFace(9).front();
    ConCard* card = nullptr;
    for (const auto& candidate : table->GetCards()) {
        if (candidate->GetKind() == CardType::kNumbered) {
            card = candidate.get();
            break;
        }
    }
    ASSERT_NE(card, nullptr);
    const std::vector<ConCard*> pair = WithFace(card->GetFace());
    ConCard* twin = pair[0] == card ? pair[1] : pair[0];
    Click(*joker);
    EXPECT_EQ(joker->GetState(), ConCard::kFaceUp);
    EXPECT_EQ(TakeScreens(), std::vector<std::string>{"Balloon Casino_PerfectMatchJokerHelpBalloon 430,300 40"});
    Click(*card, 90);
    EXPECT_EQ(joker->GetState(), ConCard::kRemoved);
    EXPECT_EQ(card->GetState(), ConCard::kRemoved);
    EXPECT_EQ(twin->GetState(), ConCard::kRemoved);
    EXPECT_EQ(table->GetDeal()->cardsLeft, 6u);
    EXPECT_EQ(CountIn(ConCard::kFaceDown), 6u);
    EXPECT_FALSE(table->GetDeal()->busy);
    EXPECT_EQ(table->GetFirstCard(), nullptr);
}

TEST_F(ConBoardTest, AMismatchTurnsBothBackAndASecondClickWaits)
{
    OpenTable(3);
    std::vector<ConCard*> numbered;
    for (const auto& card : table->GetCards()) {
        if (card->GetKind() == CardType::kNumbered &&
            (numbered.empty() || card->GetFace() != numbered.front()->GetFace())) {
            numbered.push_back(card.get());
        }
    }
    ASSERT_GE(numbered.size(), 3u);
    Click(*numbered[0]);
    // Opened together: the third click comes while the two are open and is not taken.
    numbered[1]->OnMouseDown(numbered[1]->GetBack()->GetHandle(), 0);
    numbered[2]->OnMouseDown(numbered[2]->GetBack()->GetHandle(), 0);
    EXPECT_EQ(numbered[2]->GetState(), ConCard::kFaceDown);
    StepGame(60);
    EXPECT_EQ(numbered[0]->GetState(), ConCard::kFaceDown);
    EXPECT_EQ(numbered[1]->GetState(), ConCard::kFaceDown);
    EXPECT_EQ(table->GetAttempts(), 1);
    EXPECT_EQ(table->GetDeal()->cardsLeft, 9u);
    EXPECT_FALSE(table->GetDeal()->busy);
}

TEST_F(ConBoardTest, ClearingTheTableWinsWithItsDialog)
{
    OpenTable(3);
    for (uint32_t face = 0; face < 6; ++face) {
        const std::vector<ConCard*> pair = WithFace(face);
        if (pair.size() == 2) {
            Click(*pair[0]);
            Click(*pair[1], 60);
        }
    }
    EXPECT_EQ(table->GetAttempts(), 4);
    // The joker was left alone: it went by itself and the level is won.
    EXPECT_EQ(WithFace(9).front()->GetState(), ConCard::kRemoved);
    EXPECT_EQ(table->GetDeal()->cardsLeft, 0u);
    EXPECT_EQ(table->GetState(), ConBoard::kWon);
    EXPECT_TRUE(table->IsWon());
    EXPECT_TRUE(scene.m_TimeOff);
    const std::vector<std::string> dialogs = TakeScreens(true);
    EXPECT_EQ(dialogs, std::vector<std::string>{"Dialog Casino_PerfectMatchFinishDialog"});
    // Its OK pays the bonus and ends the game.
    EXPECT_TRUE(table->OnDialogAnswered(String(u"Casino_PerfectMatchFinishDialog"), true));
    EXPECT_EQ(profile.m_Credits, 150);
    EXPECT_FALSE(popup->IsOpen());
}

TEST_F(ConBoardTest, TheLoneLastCardGoesByItselfAndTheCountStopsAtNone)
{
    OpenTable(4);
    ASSERT_EQ(table->GetCards().size(), 3u);
    // Two jokers are an ordinary pair; the third is then the lone last card.
    Click(*table->GetCards()[0]);
    Click(*table->GetCards()[1], 60);
    for (const auto& card : table->GetCards()) {
        EXPECT_EQ(card->GetState(), ConCard::kRemoved);
    }
    EXPECT_EQ(table->GetDeal()->cardsLeft, 0u);
    EXPECT_EQ(table->GetState(), ConBoard::kWon);
}

TEST_F(ConBoardTest, APaidPeekShowsTheFaceDownCardsForTwoSeconds)
{
    OpenTable(3);
    table->BuySneakPeek();
    EXPECT_EQ(profile.m_Credits, 80);
    EXPECT_EQ(table->GetState(), ConBoard::kPeek);
    EXPECT_EQ(CountIn(ConCard::kFaceUp), 9u);
    // No card is opened while the peek lasts.
    table->GetCards()[0]->OnMouseDown(WeakHandle(), 0);
    EXPECT_EQ(table->GetFirstCard(), nullptr);
    StepSeconds(1.9f);
    EXPECT_EQ(CountIn(ConCard::kFaceUp), 9u);
    StepSeconds(0.2f);
    EXPECT_EQ(table->GetState(), ConBoard::kPlaying);
    StepSeconds(0.5f);
    EXPECT_EQ(CountIn(ConCard::kFaceDown), 9u);

    profile.m_Credits = 19;
    EXPECT_TRUE(table->OnDialogAnswered(String(u"Casino_PerfectMatchSneakPeakCostDialog"), true));
    EXPECT_EQ(profile.m_Credits, 19);
    EXPECT_EQ(table->GetState(), ConBoard::kPlaying);
    EXPECT_EQ(CountIn(ConCard::kFaceUp), 0u);
}

TEST_F(ConBoardTest, ARestartDealsAfreshWithNoMovieOfTheOldCardsLeft)
{
    OpenTable(3);
    Click(*table->GetCards()[0]);
    ASSERT_NE(table->GetFirstCard(), nullptr);
    const String oldName = table->GetCards()[0]->GetMovie()->GetName();
    table->ChangeState(ConBoard::kRestart);
    EXPECT_EQ(table->GetFirstCard(), nullptr);
    ASSERT_EQ(table->GetCards().size(), 9u);
    EXPECT_FALSE(table->FindDescendant(oldName).IsValid());
    size_t cardMovies = 0;
    for (const Instance_Base* child : table->GetChildren()) {
        cardMovies += child->GetName().ToUtf8().rfind("card_", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(cardMovies, 9u);
    // The table plays on with its new cards.
    popup->Open();
    StepGame(2);
    ASSERT_EQ(table->GetState(), ConBoard::kPlaying);
    Click(*table->GetCards()[0]);
    EXPECT_EQ(table->GetCards()[0]->GetState(), ConCard::kFaceUp);
}

TEST_F(ConBoardTest, AFileMissingALevelValueLeavesTheTableUnloaded)
{
    data.Put("perfectmatch.xml", "<perfectmatch><card type='1' frame='0'/><level level='3'/></perfectmatch>");
    data.cache.Unload(String(u"perfectmatch.xml"));
    ConBoard broken;
    EXPECT_FALSE(broken.IsLoaded());
    data.Put("perfectmatch.xml", kPerfectMatch);
    data.cache.Unload(String(u"perfectmatch.xml"));
    ConBoard loaded;
    EXPECT_TRUE(loaded.IsLoaded());
}

TEST_F(ConBoardTest, AGroupTravelsItsMotionFrameByFrameWhileTheGridStays)
{
    OpenTable(5);
    ASSERT_EQ(table->GetCards().size(), 4u);
    const std::vector<std::pair<float, float>> slots = {{0.0f, 0.0f}, {85.0f, 0.0f}};
    // The cards of the group are spread over the motion: the second starts half-way round.
    struct Sample {
        uint32_t frame;
        float x;
        float y;
    };
    std::vector<std::vector<Sample>> samples(4);
    for (int step = 0; step < 40; ++step) {
        for (size_t i = 0; i < 4; ++i) {
            const Instance_Movie* movie = table->GetCards()[i]->GetMovie();
            samples[i].push_back({movie->GetFrame(), movie->GetX(), movie->GetY()});
        }
        Step();
    }
    for (size_t i = 0; i < 2; ++i) {
        for (const Sample& sample : samples[i]) {
            EXPECT_EQ(sample.x, slots[i].first) << i;
            EXPECT_EQ(sample.y, slots[i].second) << i;
        }
    }
    EXPECT_EQ(samples[2].front().frame, 0u);
    EXPECT_EQ(samples[3].front().frame, 2u);
    const auto corner = [](uint32_t frame) {
        return std::pair<float, float>{300.0f + float(kSquare[frame].first), 100.0f + float(kSquare[frame].second)};
    };
    for (size_t i = 2; i < 4; ++i) {
        int framesSeen = 0;
        for (size_t at = 1; at + 7 < samples[i].size(); ++at) {
            const uint32_t from = samples[i][at - 1].frame;
            const uint32_t to = samples[i][at].frame;
            if (from == to) {
                continue;
            }
            ++framesSeen;
            // The next frame, from the last back to the first; the card glides there in a straight
            // line over one frame of the motion (eight steps at a quarter of 30 frames a second).
            EXPECT_EQ(to, (from + 1) % 4) << i << " at " << at;
            const Sample& half = samples[i][at + 3];
            EXPECT_NEAR(half.x, (corner(from).first + corner(to).first) / 2.0f, 0.01f) << i << " at " << at;
            EXPECT_NEAR(half.y, (corner(from).second + corner(to).second) / 2.0f, 0.01f) << i << " at " << at;
            const Sample& arrived = samples[i][at + 7];
            EXPECT_EQ(arrived.frame, to);
            EXPECT_NEAR(arrived.x, corner(to).first, 0.01f) << i << " at " << at;
            EXPECT_NEAR(arrived.y, corner(to).second, 0.01f) << i << " at " << at;
        }
        // Round the whole square and on: the wrap from the last frame to the first is among them.
        EXPECT_GE(framesSeen, 4) << i;
    }
}

} // namespace
} // namespace PetalwickTest
