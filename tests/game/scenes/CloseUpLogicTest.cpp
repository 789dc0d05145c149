/*
 * Tests the rules behind the close-up puzzles without a scene or a running game: numbers read from
 * instance names, lock wheels, bells, a telephone and typed codes. Most tests are tables whose
 * rows give an input and the expected outcome. The stateful classes are built anew for each row,
 * so no row depends on the one before. Checks after or before a table cover return values and
 * limits that the rows do not show.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scenes/BellSequence.h"
#include "game/scenes/CloseUpNames.h"
#include "game/scenes/CodeEntry.h"
#include "game/scenes/CombinationWheels.h"
#include "game/scenes/PhoneDialer.h"

using namespace Petalwick;

// Numbers taken from instance names must have the expected form and name a wheel or piece that
// exists; everything else names nothing.
TEST(CloseUpNamesTest, AnIndexComesOnlyFromAWellFormedNameInRange)
{
    // The parts are the pieces between "_", so click_number_3 has three. The last one must be a
    // plain decimal number from first to last: 4 is refused when last is 3, and so are a sign, a
    // space, trailing letters and a number too large for 32 bits.
    const struct {
        const char16_t* name;
        int32_t parts;
        int32_t first;
        int32_t last;
        int32_t index;
    } cases[] = {
        {u"click_number_3", 3, 1, 3, 3},   {u"click_number_1", 3, 1, 4, 1},
        {u"click_number_4", 3, 1, 3, -1},  {u"click_number_0", 3, 1, 3, -1},
        {u"click_number_-1", 3, 1, 3, -1}, {u"click_number_", 3, 1, 3, -1},
        {u"click_number_2x", 3, 1, 3, -1}, {u"click_number_1_2", 3, 1, 3, -1},
        {u"click_number_99999999999", 3, 1, 3, -1}, {u"click_number_ 2", 3, 1, 3, -1},
        {u"button_2", 2, 0, 3, 2},         {u"button_4", 2, 0, 3, -1},
        {u"item_20", 2, 1, 20, 20},        {u"item_21", 2, 1, 20, -1},
        {u"item_0x3", 2, 1, 20, -1},       {u"item", 2, 1, 20, -1},
        {u"", 2, 1, 20, -1},
    };
    for (const auto& c : cases) {
        // Starts at -1, the value expected for a refused name, so a refused call must not leave a
        // partly read number behind.
        int32_t index = -1;
        const bool named = ParseIndexedName(KavellEngine::String(c.name), c.parts, c.first, c.last, index);
        EXPECT_EQ(named, c.index >= 0) << KavellEngine::String(c.name).ToUtf8();
        EXPECT_EQ(index, c.index) << KavellEngine::String(c.name).ToUtf8();
    }
    // Exactly one decimal digit is accepted; "12" is refused although both of its characters are
    // digits.
    int32_t digit = -1;
    EXPECT_TRUE(ParseDigit(u"7", digit));
    EXPECT_EQ(digit, 7);
    for (const char16_t* text : {u"", u"12", u"a", u"-"}) {
        EXPECT_FALSE(ParseDigit(text, digit)) << KavellEngine::String(text).ToUtf8();
    }
}

// A keypad's button names its key after one "_"; a name of more or fewer parts is no key.
TEST(CloseUpLogicTest, KeypadButtonsNameTheirKey)
{
    const struct {
        const char16_t* name;
        bool named;
        const char16_t* key;
    } cases[] = {{u"key_7", true, u"7"}, {u"button_c", true, u"c"}, {u"key", false, u""}, {u"key_big_c", false, u""}};
    for (const auto& c : cases) {
        KavellEngine::String key;
        EXPECT_EQ(ParseKeyName(KavellEngine::String(c.name), key), c.named) << KavellEngine::String(c.name).ToUtf8();
        // The key is compared only for accepted names; what a refused name leaves in it is not
        // laid down.
        if (c.named) {
            EXPECT_EQ(key, c.key) << KavellEngine::String(c.name).ToUtf8();
        }
    }
}

// Wheels turned in order, and whether the lock then opens.
TEST(CloseUpLogicTest, WheelTurnsReachTheCombination)
{
    // Wheels are numbered from 1, start at 1 and go up by one a turn; after 9 comes the low value.
    // With low 0, eight turns reach 9 and the ninth shows 0; with low 1, the ninth shows 1 again.
    // The combination must have as many numbers as there are wheels.
    const struct {
        const char* what;
        int32_t count;
        int32_t low;
        std::vector<int32_t> turns;
        std::vector<int32_t> combination;
        std::vector<int32_t> shown;
        bool opens;
    } cases[] = {
        {"safe: nine turns wrap 1 to 0", 3, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1}, {0, 1, 1}, {0, 1, 1}, true},
        {"box: eight turns wrap 1 to 9 to 1", 3, 1, {2, 2, 2, 2, 2, 2, 2, 2, 2}, {1, 1, 1}, {1, 1, 1}, true},
        {"box: 0 never shows", 3, 1, {3, 3, 3, 3, 3, 3, 3, 3}, {1, 1, 0}, {1, 1, 9}, false},
        {"lock: four wheels", 4, 0, {1, 2, 2, 4, 4, 4}, {2, 3, 1, 4}, {2, 3, 1, 4}, true},
        {"a wheel that does not exist turns nothing", 3, 0, {0, 4, -1}, {1, 1, 1}, {1, 1, 1}, true},
        {"a short combination never opens", 3, 0, {}, {1, 1}, {1, 1, 1}, false},
    };
    for (const auto& c : cases) {
        CombinationWheels wheels(c.count, c.low, 9);
        for (int32_t wheel : c.turns) {
            wheels.Turn(wheel);
        }
        std::vector<int32_t> shown;
        for (int32_t wheel = 1; wheel <= wheels.GetCount(); ++wheel) {
            shown.push_back(wheels.GetValue(wheel));
        }
        EXPECT_EQ(shown, c.shown) << c.what;
        EXPECT_EQ(wheels.Shows(c.combination), c.opens) << c.what;
    }
    // The listening device answers one right wheel while the others are wrong.
    CombinationWheels lock(4, 0, 9);
    // Wheel 2 now shows 2 and the others still show 1. ShowsDigit compares one wheel with its own
    // place in the combination, so wheel 2 matches while the whole lock does not.
    lock.Turn(2);
    EXPECT_TRUE(lock.ShowsDigit(2, {5, 2, 5, 5}));
    EXPECT_FALSE(lock.ShowsDigit(1, {5, 2, 5, 5}));
    EXPECT_FALSE(lock.Shows({5, 2, 5, 5}));
}

TEST(CloseUpLogicTest, TheLastThreeBellsCount)
{
    // Only the latest three presses are kept, so 2, 0, 3, 1 leaves 0, 3, 1 and no longer matches.
    // A number without a bell takes no place: 2, 0, 7, -1, 3 still ends as 2, 0, 3.
    const struct {
        const char* what;
        std::vector<int32_t> presses;
        bool solved;
    } cases[] = {
        {"the sequence", {2, 0, 3}, true},
        {"a wrong bell first, then the sequence", {1, 2, 0, 3}, true},
        {"many bells, the last three right", {3, 3, 1, 0, 2, 0, 3}, true},
        {"the sequence, then one more", {2, 0, 3, 1}, false},
        {"two of three", {2, 0}, false},
        {"bells that do not exist are not counted", {2, 0, 7, -1, 3}, true},
        {"the wrong order", {3, 0, 2}, false},
    };
    // Press itself tells whether the sequence is now complete, so the third press returns true.
    BellPresses bells({2, 0, 3});
    EXPECT_FALSE(bells.Press(2));
    EXPECT_FALSE(bells.Press(0));
    EXPECT_TRUE(bells.Press(3));
    bells.Clear();
    // An empty place holds -1, which is no bell's number and so cannot match part of a sequence.
    EXPECT_EQ(bells.GetPresses(), (BellNumbers{-1, -1, -1}));
    for (const auto& c : cases) {
        BellPresses bells({2, 0, 3});
        for (int32_t bell : c.presses) {
            bells.Press(bell);
        }
        EXPECT_EQ(bells.Matches(), c.solved) << c.what;
    }
}

// Digits dialled one by one and what the last one did.
TEST(CloseUpLogicTest, DiallingRecognisesTheNumbersAndStartsOverAfterSeven)
{
    using Result = PhoneDialer::Result;
    // The dialled digits and the shown digits differ after the seventh: the dialled ones are
    // emptied, whether or not the number was known, while the display keeps them until the next
    // digit. So 12345678 ends with 8 in both, and 9999999 followed by 5551234 is recognised
    // because the first seven are gone.
    const struct {
        const char* what;
        std::u16string digits;
        Result last;
        std::u16string dialled;
        std::u16string shown;
    } cases[] = {
        {"the monitor's number", u"5551234", Result::FirstNumber, u"", u"5551234"},
        {"the way out", u"5559876", Result::SecondNumber, u"", u"5559876"},
        {"seven wrong digits start over", u"1234567", Result::StartedOver, u"", u"1234567"},
        {"the eighth digit begins a new number", u"12345678", Result::None, u"8", u"8"},
        {"a number after a wrong one", u"99999995551234", Result::FirstNumber, u"", u"5551234"},
        {"part of a number", u"555", Result::None, u"555", u"555"},
    };
    for (const auto& c : cases) {
        PhoneDialer phone(u"5551234", u"5559876");
        Result last = Result::None;
        for (char16_t d : c.digits) {
            // Turns the character into its number. Only the result of the last digit is kept,
            // which is what the row expects.
            last = phone.Dial(d - u'0');
        }
        EXPECT_EQ(last, c.last) << c.what;
        EXPECT_EQ(phone.GetDialled(), c.dialled) << c.what;
        EXPECT_EQ(phone.GetShown(), c.shown) << c.what;
    }
    PhoneDialer phone(u"5551234", u"5559876");
    // 10 is not a digit, so it is ignored and adds nothing to the number.
    EXPECT_EQ(phone.Dial(10), PhoneDialer::Result::None);
    EXPECT_TRUE(phone.GetDialled().empty());
}

TEST(CloseUpLogicTest, ACodeEntryHoldsItsLengthAndAnEmptyCodeNeverOpens)
{
    CodeEntry entry(2);
    // Nothing typed equals an empty code as text, yet it must not open; the same is checked with
    // digits typed and after Clear.
    EXPECT_FALSE(entry.Matches(u""));
    EXPECT_TRUE(entry.Type(4));
    EXPECT_TRUE(entry.Type(2));
    EXPECT_FALSE(entry.Type(7));  // the display is full
    EXPECT_FALSE(entry.Type(12)); // not a digit
    // The two refused digits left the entry as it was.
    EXPECT_EQ(entry.GetEntered(), u"42");
    EXPECT_TRUE(entry.Matches(u"42"));
    EXPECT_FALSE(entry.Matches(u"24"));
    EXPECT_FALSE(entry.Matches(u""));
    entry.Clear();
    EXPECT_EQ(entry.GetTyped(), 0);
    EXPECT_FALSE(entry.Matches(u""));
}

TEST(CloseUpLogicTest, TwoCodesInTurn)
{
    // The right first code moves to stage 1 and empties the entry for the second, longer code. A
    // wrong code fills the entry and stays, so 3, 1, 5 refuses the two 9s after it. At stage 2
    // both codes are done and further digits change nothing.
    const struct {
        const char* what;
        std::vector<int32_t> digits;
        int32_t stage;
        std::u16string shown;
    } cases[] = {
        {"both codes", {3, 1, 4, 2, 7, 1, 8}, 2, u""},
        {"the first code", {3, 1, 4}, 1, u""},
        {"a wrong first code stays shown and refuses more", {3, 1, 5, 9, 9}, 0, u"315"},
        {"the second code takes four digits", {3, 1, 4, 2, 7, 1}, 1, u"271"},
        {"a wrong second code", {3, 1, 4, 2, 7, 1, 9, 8}, 1, u"2719"},
        {"nothing after both", {3, 1, 4, 2, 7, 1, 8, 5}, 2, u""},
    };
    for (const auto& c : cases) {
        TwoStageCode code(u"314", u"2718");
        for (int32_t digit : c.digits) {
            code.Type(digit);
        }
        EXPECT_EQ(code.GetStage(), c.stage) << c.what;
        EXPECT_EQ(code.GetEntry().GetEntered(), c.shown) << c.what;
    }
    TwoStageCode code(u"314", u"2718");
    // Stages run from 0 to 2; a value outside is refused and leaves the stage as it was.
    EXPECT_FALSE(code.SetStage(3));
    EXPECT_FALSE(code.SetStage(-1));
    EXPECT_EQ(code.GetStage(), 0);
    // Setting the stage directly must also prepare the entry for the second code, or it would
    // still take only the three digits of the first.
    EXPECT_TRUE(code.SetStage(1));
    EXPECT_EQ(code.GetEntry().GetLength(), TwoStageCode::kSecondLength);
}
