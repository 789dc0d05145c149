/*
 * Loads movie definitions from short pieces of timeline XML and checks the entries, frame records,
 * labels and events they turn into. The helpers at the top build instance entries and frame
 * elements as text, which LoadMovie wraps in a movie of ten frames, unless told otherwise, and
 * hands to Load. DecomposeTransform and TidyText need no movie and are tested on their own with
 * tables. A malformed element makes Load return false and leaves the movie without entries.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/XmlNode.h"
#include "engine/scene/Definition_Movie.h"

using namespace KavellEngine;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// A movie of the given length whose body is the given children.
bool LoadMovie(Definition_Movie& movie, const std::string& body, const char* length = "10")
{
    // Text that doesn't parse fails the test here; the result is only what Load says of the parsed
    // element.
    XmlNode element;
    const std::string xml =
        std::string("<Definition type='movie' name='M' length='") + length + "' fps='30'>" + body + "</Definition>";
    EXPECT_TRUE(element.Parse(xml, true)) << xml;
    return movie.Load(element);
}

// One library entry that is created on frame 2 and dies on frame 8. The extra text goes in as
// further attributes.
std::string LibraryEntry(const std::string& frames, const std::string& extra = "")
{
    return "<Instance type='library' instancename='child' definition='D' depth='3' create='2' death='8' "
           "regx='1.5' regy='-4' " + extra + ">" + frames + "</Instance>";
}

// The default frame puts the text at (10, 20) and the box is 80 by 20; the expected shift and box
// size are measured against these numbers.
std::string TextEntry(const std::string& attributes, const std::string& frames = "<Frame alpha='100' transform='1 0 0 1 10 20'/>")
{
    return "<Instance type='text' instancename='caption' depth='0' create='0' death='10' regx='0' regy='0' "
           "face='Sans' size='14' color='0xff8000' width='80' height='20' " + attributes + ">" + frames + "</Instance>";
}

// Attributes passed in replace the default alpha, so a caller that gives a length must give alpha
// as well, or the record has opacity 0.
std::string Frame(const char* transform, const char* attributes = "alpha='100'")
{
    return std::string("<Frame ") + attributes + " transform='" + transform + "'/>";
}

} // namespace

TEST(Definition_MovieTest, TransformsDecomposeIntoPositionScaleAndRotation)
{
    // Rotation comes out between 0 and 2 pi, so -90 degrees reads as 3 pi / 2. A single negative
    // axis stays a negative scale with no rotation, while -1 on both axes becomes a half turn with
    // positive scales. When one of a and d is exactly 1, the other snaps to 1 from 0.995 or 1.005,
    // but 0.995 on both stays as it is.
    const struct {
        const char* name;
        float a, b, c, d;
        float scaleX, scaleY, rotation;
    } cases[] = {
        {"identity", 1, 0, 0, 1, 1, 1, 0},
        {"a = 1 snaps d", 1, 0, 0, 0.995f, 1, 1, 0},
        {"d = 1 snaps a", 1.005f, 0, 0, 1, 1, 1, 0},
        {"neither exactly 1", 0.995f, 0, 0, 0.995f, 0.995f, 0.995f, 0},
        {"mirror", -1, 0, 0, 1, -1, 1, 0},
        {"90 degrees", 0, 1, -1, 0, 1, 1, kPi / 2},
        {"-90 degrees", 0, -1, 1, 0, 1, 1, 3 * kPi / 2},
        {"180 degrees", -1, 0, 0, -1, 1, 1, kPi},
        {"scale 2", 2, 0, 0, 2, 2, 2, 0},
        {"scale 0", 0, 0, 0, 0, 0, 0, 0},
        {"collapsed x axis", 0, 0, 0, 3, 0, 3, 0},
        // Rounding puts a / scaleX just past 1; the angle stays a number.
        {"rounding noise", 0.70710677f, 0.70710677f, -0.70710677f, 0.70710677f, 1, 1, kPi / 4},
    };
    for (const auto& c : cases) {
        FrameRecord record;
        Definition_Movie::DecomposeTransform(c.a, c.b, c.c, c.d, 7, -3, record);
        EXPECT_FLOAT_EQ(record.x, 7) << c.name;
        EXPECT_FLOAT_EQ(record.y, -3) << c.name;
        EXPECT_NEAR(record.scaleX, c.scaleX, 1e-5f) << c.name;
        EXPECT_NEAR(record.scaleY, c.scaleY, 1e-5f) << c.name;
        // A zero scale or a ratio just past 1 could turn the angle into NaN, so that is checked
        // apart from its value.
        EXPECT_FALSE(std::isnan(record.rotation)) << c.name;
        EXPECT_NEAR(record.rotation, c.rotation, 1e-5f) << c.name;
        EXPECT_GE(record.rotation, 0.0f) << c.name;
        EXPECT_LE(record.rotation, 2 * kPi) << c.name;
    }
}

TEST(Definition_MovieTest, FrameElementsCoverTheirLengthsAndTheLastRepeats)
{
    Definition_Movie movie;
    // The lengths are 2, 1, 4, 1 and 1, nine records in all, so the tenth repeats the fifth
    // element.
    ASSERT_TRUE(LoadMovie(movie, LibraryEntry(Frame("1 0 0 1 1 0", "length='2' alpha='100'") +
                                              Frame("1 0 0 1 2 0", "alpha='50' color='0x10'") +
                                              Frame("1 0 0 1 3 0", "length='4' alpha='100'") +
                                              Frame("1 0 0 1 4 0", "alpha='100'") +
                                              Frame("1 0 0 1 5 0", "alpha='100'"),
                                              "")));
    ASSERT_EQ(movie.GetEntries().size(), 1u);
    const FrameRecords& frames = movie.GetEntries()[0].frames;
    ASSERT_EQ(frames.size(), 10u); // one per frame of the movie, whatever create and death say
    const float expectedX[] = {1, 1, 2, 3, 3, 3, 3, 4, 5, 5};
    for (size_t k = 0; k < frames.size(); ++k) {
        EXPECT_FLOAT_EQ(frames[k].x, expectedX[k]) << "record " << k;
    }
    // The child is created on frame 2: its records count from there.
    ASSERT_NE(movie.FindFrameRecord(0, 4), nullptr);
    // Frame 4 less the create frame 2 is record 2.
    EXPECT_EQ(movie.FindFrameRecord(0, 4), &frames[2]);
    // The last record, 9, belongs to frame 2 + 9 = 11, past both the death frame and the movie's
    // own end; frame 12 has none.
    EXPECT_EQ(movie.FindFrameRecord(0, 11), &frames[9]);
    EXPECT_EQ(movie.FindFrameRecord(0, 1), nullptr);
    EXPECT_EQ(movie.FindFrameRecord(0, 12), nullptr);
    EXPECT_EQ(movie.FindFrameRecord(1, 4), nullptr);
    EXPECT_FLOAT_EQ(frames[2].opacity, 0.5f);
    // A colour is kept as a float, 0x10 as 16, and -1 stands for a frame that gives none.
    EXPECT_FLOAT_EQ(frames[2].colour, 16.0f);
    EXPECT_FLOAT_EQ(frames[0].colour, -1.0f);

    // One element of length 3 and one of length 0 each cover everything after them.
    for (const char* length : {"3", "0", "-2"}) {
        Definition_Movie single;
        ASSERT_TRUE(LoadMovie(single, LibraryEntry(Frame("1 0 0 1 9 0", (std::string("alpha='100' length='") + length + "'").c_str()) +
                                                   Frame("1 0 0 1 6 0"))));
        const FrameRecords& records = single.GetEntries()[0].frames;
        // Length 3 covers records 0 to 2 and leaves the rest to the second element. A length of 0
        // or below runs to the end, so the second element is never reached.
        const size_t covered = std::string(length) == "3" ? 3 : records.size();
        for (size_t k = 0; k < records.size(); ++k) {
            EXPECT_FLOAT_EQ(records[k].x, k < covered ? 9.0f : 6.0f) << "length " << length << " record " << k;
        }
    }
}

TEST(Definition_MovieTest, FrameAttributesAndTheTransformText)
{
    Definition_Movie movie;
    // Commas and spaces both part the numbers, leading spaces are skipped and 1e1 reads as 10.
    ASSERT_TRUE(LoadMovie(movie, LibraryEntry(Frame(" 2, 0,0, 2,  -5.5,1e1", "")), "2"));
    const FrameRecord& record = movie.GetEntries()[0].frames[0];
    EXPECT_FLOAT_EQ(record.opacity, 0.0f); // no alpha
    EXPECT_FLOAT_EQ(record.scaleX, 2.0f);
    EXPECT_FLOAT_EQ(record.x, -5.5f);
    EXPECT_FLOAT_EQ(record.y, 10.0f);

    // Refused are five numbers where six are needed, an empty or absent transform, a comma with a
    // space before it and an entry with no frame at all.
    for (const std::string& body : {LibraryEntry(Frame("1 0 0 1 5")), LibraryEntry(Frame("")), LibraryEntry(Frame("1 0 0 , 1 5 6")),
                                    LibraryEntry("<Frame alpha='100'/>"), LibraryEntry("")}) {
        Definition_Movie rejected;
        EXPECT_FALSE(LoadMovie(rejected, body)) << body;
        EXPECT_TRUE(rejected.GetEntries().empty());
    }
}

TEST(Definition_MovieTest, LibraryEntriesKeepTheirAttributes)
{
    Definition_Movie movie;
    // Numbers follow the C prefixes, so create='0x3' is 3 and death='010' is 8. An empty
    // definition name is accepted, while leaving the attribute out isn't.
    ASSERT_TRUE(LoadMovie(movie, LibraryEntry(Frame("1 0 0 1 0 0"), "userdata='door:left'") +
                                     "<Instance type='Library' instancename='other' definition='' depth='' create='0x3' "
                                     "death='010' regx='' regy=''>" + Frame("1 0 0 1 0 0") + "</Instance>"));
    ASSERT_EQ(movie.GetEntries().size(), 2u);
    const TimelineEntry& entry = movie.GetEntries()[0];
    EXPECT_EQ(entry.kind, TimelineEntry::kLibrary);
    EXPECT_EQ(entry.definitionOrText, u"D");
    EXPECT_EQ(entry.instanceName, u"child");
    EXPECT_EQ(entry.depth, 3u);
    EXPECT_EQ(entry.createFrame, 2u);
    EXPECT_EQ(entry.deathFrame, 8u);
    EXPECT_FLOAT_EQ(entry.registrationX, 1.5f);
    EXPECT_FLOAT_EQ(entry.registrationY, -4.0f);
    EXPECT_EQ(entry.userdata, u"door:left");
    // Present but empty values read as 0; the type ignores case.
    const TimelineEntry& other = movie.GetEntries()[1];
    EXPECT_EQ(other.depth, 0u);
    EXPECT_EQ(other.createFrame, 3u);
    EXPECT_EQ(other.deathFrame, 8u);
    EXPECT_TRUE(other.userdata.IsEmpty());
}

TEST(Definition_MovieTest, TextEntriesAreShiftedBoxedAlignedAndTidied)
{
    Definition_Movie movie;
    // The frame's (10, 20) moves by -2 on both axes to (8, 18), and the 80 by 20 box grows by one
    // each way to 81 by 21. A backslash followed by n in the attribute becomes a line break.
    ASSERT_TRUE(LoadMovie(movie, TextEntry("text='Yes.  No.  - Maybe!   42?  x\\nend' align='right' valign='bottom' bold='1'")));
    const TimelineEntry& entry = movie.GetEntries()[0];
    EXPECT_EQ(entry.kind, TimelineEntry::kText);
    EXPECT_EQ(entry.definitionOrText, u"Yes. No.  - Maybe! 42? x\nend");
    EXPECT_EQ(entry.face, u"Sans");
    EXPECT_EQ(entry.fontSize, 14u);
    EXPECT_EQ(entry.colour, 0xff8000u);
    EXPECT_TRUE(entry.bold);
    EXPECT_EQ(entry.alignment, TimelineEntry::kAlignRight | TimelineEntry::kAlignBottom);
    EXPECT_EQ(entry.boxWidth, 81u);
    EXPECT_EQ(entry.boxHeight, 21u);
    EXPECT_FLOAT_EQ(entry.frames[0].x, 8.0f);
    EXPECT_FLOAT_EQ(entry.frames[0].y, 18.0f);

    // valign='top' sets no flag, so it gives the same value as no valign. An empty text is
    // accepted as long as the attribute is there.
    const struct {
        const char* attributes;
        int32_t alignment;
    } alignments[] = {
        {"text='' align='left'", TimelineEntry::kAlignLeft},
        {"text='' align='center' valign='center'", TimelineEntry::kAlignCenter | TimelineEntry::kAlignVerticalCenter},
        {"text='' align='left' valign='top' bold='0'", TimelineEntry::kAlignLeft},
    };
    for (const auto& c : alignments) {
        Definition_Movie aligned;
        ASSERT_TRUE(LoadMovie(aligned, TextEntry(c.attributes))) << c.attributes;
        EXPECT_EQ(aligned.GetEntries()[0].alignment, c.alignment) << c.attributes;
        EXPECT_FALSE(aligned.GetEntries()[0].bold);
    }
}

TEST(Definition_MovieTest, TidyingShrinksSpacesAfterPunctuationBeforeALetterOrDigit)
{
    // After punctuation a run of spaces shrinks to one before a letter or digit, accented and
    // Cyrillic letters included, and to two before other characters: the five spaces before the
    // dash in the fourth case leave two. Double spaces at the end of the text or with no
    // punctuation before them stay.
    const struct {
        const char16_t* in;
        const char16_t* out;
    } cases[] = {
        {u"End.  Start", u"End. Start"},
        {u"End.  - dash", u"End.  - dash"},
        {u"Wait,    what", u"Wait, what"},
        {u"Wait!     - x", u"Wait!  - x"},
        {u"Ok;  9", u"Ok; 9"},
        {u"Ok:  \u00c9t\u00e9", u"Ok: \u00c9t\u00e9"},
        {u"Ok.  \u0416\u0443", u"Ok. \u0416\u0443"},
        {u"Ok.  \u2014 x", u"Ok.  \u2014 x"},
        {u"Two  spaces", u"Two  spaces"},
        {u"Tail.  ", u"Tail.  "},
        {u"a.  b", u"a. b"},
        {u".  ", u".  "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Definition_Movie::TidyText(String(c.in)).ToUtf8(), String(c.out).ToUtf8());
    }
}

TEST(Definition_MovieTest, LabelsAndEventsWithGotosResolvedAtLoad)
{
    Definition_Movie movie;
    // The first goto names a label that comes later in the text, so names can be resolved only
    // once the labels have been read. Of the two labels named loop, on frames 4 and 2, the goto
    // takes frame 2. Frame 6 has two labels and frame 9 two events, and the later one in the text
    // wins.
    ASSERT_TRUE(LoadMovie(movie,
                          "<Event frame='1' type='gotoLabelAndPlay' targetframe='loop'/>"
                          "<Label frame='4' name='loop'/><Label frame='2' name='loop'/><Label frame='6' name='end'/>"
                          "<Label frame='6' name='final'/>"
                          "<Event frame='0' type='stop'/><Event frame='2' type='play'/><Event frame='3' type='deleteSelf'/>"
                          "<Event frame='4' type='gotoAndStop' targetframe='0x8'/><Event frame='5' type='gotoAndPlay' targetframe='1'/>"
                          "<Event frame='7' type='gotoLabelAndStop' targetframe='final'/>"
                          "<Event frame='8' type='gotoLabelAndStop' targetframe='Final'/>"
                          "<Event frame='9' type='stop'/><Event frame='9' type='play'/>"));
    EXPECT_EQ(movie.GetLength(), 10u);
    EXPECT_EQ(movie.GetFps(), 30u);
    ASSERT_NE(movie.FindLabel(6), nullptr);
    EXPECT_EQ(*movie.FindLabel(6), u"final");
    EXPECT_EQ(movie.FindLabel(1), nullptr);

    // Label gotos have turned into the plain goto actions with a frame number, and actions that go
    // nowhere have target 0.
    const struct {
        uint32_t frame;
        TimelineEvent::Action action;
        uint32_t target;
    } expected[] = {
        {0, TimelineEvent::kStop, 0},        {1, TimelineEvent::kGotoAndPlay, 2}, {2, TimelineEvent::kPlay, 0},
        {3, TimelineEvent::kDelete, 0},      {4, TimelineEvent::kGotoAndStop, 8}, {5, TimelineEvent::kGotoAndPlay, 1},
        {7, TimelineEvent::kGotoAndStop, 6}, {9, TimelineEvent::kPlay, 0},
    };
    for (const auto& e : expected) {
        const TimelineEvent* event = movie.FindEvent(e.frame);
        ASSERT_NE(event, nullptr) << e.frame;
        EXPECT_EQ(event->action, e.action) << e.frame;
        EXPECT_EQ(event->targetFrame, e.target) << e.frame;
    }
    // A label goto to no label (names compare exactly) is dropped.
    EXPECT_EQ(movie.FindEvent(8), nullptr);
    EXPECT_EQ(movie.FindEvent(6), nullptr);
}

TEST(Definition_MovieTest, MalformedTimelinesRejectTheDefinition)
{
    const std::string good = Frame("1 0 0 1 0 0");
    // An empty frame or target is refused here, unlike the empty numbers of an instance, which
    // read as 0. Event types and alignments match exactly, so 'Stop' and 'Center' fail, whereas
    // the instance type ignores case. The sprite comes behind a good library entry, which has to
    // be dropped with it.
    const std::string rejected[] = {
        "<Label frame='1'/>",
        "<Label frame='' name='a'/>",
        "<Event frame='1'/>",
        "<Event frame='1' type=''/>",
        "<Event frame='1' type='Stop'/>",
        "<Event frame='1' type='gotoAndStop'/>",
        "<Event frame='1' type='gotoAndPlay' targetframe=''/>",
        "<Event frame='1' type='gotoLabelAndPlay'/>",
        LibraryEntry(good) + "<Instance type='sprite' instancename='x' definition='D' depth='0' create='0' death='1' regx='0' regy='0'>" + good + "</Instance>",
        "<Instance type='library' instancename='x' depth='0' create='0' death='1' regx='0' regy='0'>" + good + "</Instance>",
        "<Instance type='library' instancename='x' definition='D' create='0' death='1' regx='0' regy='0'>" + good + "</Instance>",
        "<Instance type='library' instancename='x' definition='D' depth='0' create='0' death='1' regx='0'>" + good + "</Instance>",
        TextEntry("text='a' align='Center'"),
        TextEntry("text='a' align='left' valign='middle'"),
        TextEntry("align='left'"),
        "<Instance type='text' instancename='t' text='a' face='f' size='1' color='0' align='left' width='1' depth='0' "
        "create='0' death='1' regx='0' regy='0'>" + good + "</Instance>",
    };
    for (const std::string& body : rejected) {
        Definition_Movie movie;
        EXPECT_FALSE(LoadMovie(movie, body)) << body;
        EXPECT_TRUE(movie.GetEntries().empty()) << body;
    }
}
