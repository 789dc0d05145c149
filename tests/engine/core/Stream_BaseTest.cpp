/*
 * Checks a growable byte stream in memory whose reads, writes and seeks share one position. The
 * tests move that position about and compare bytes, size and capacity after each stage, so a stage
 * builds on the state the one before it left. A write may extend the data, while reads and seeks
 * stay between zero and the size.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Stream_Base.h"

using namespace KavellEngine;

namespace {

std::string Contents(const Stream_Base& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// ASSERT_TRUE needs a function that returns void. A failure leaves only this helper, and the
// calling test goes on.
void WriteText(Stream_Base& stream, const std::string& text)
{
    ASSERT_TRUE(stream.Write(static_cast<uint32_t>(text.size()), text.data()));
}

} // namespace

TEST(Stream_Base, WritesGrowExactlyAndOverwriteInTheMiddle)
{
    Stream_Base stream;
    EXPECT_EQ(stream.GetData(), nullptr);
    EXPECT_EQ(stream.GetCapacity(), 0u);
    WriteText(stream, "0123456789");
    EXPECT_EQ(stream.GetCapacity(), 10u);
    EXPECT_EQ(stream.GetPosition(), 10u);

    stream.Seek(2, Stream_Base::Begin);
    WriteText(stream, "ab");
    EXPECT_EQ(Contents(stream), "01ab456789");
    EXPECT_EQ(stream.GetSize(), 10u);
    EXPECT_EQ(stream.GetPosition(), 4u);

    // Two back from the end of 10 is position 8: X and Y replace the last two bytes and Z extends
    // the data to 11, with the capacity following exactly.
    stream.Seek(-2, Stream_Base::End);
    WriteText(stream, "XYZ");
    EXPECT_EQ(Contents(stream), "01ab4567XYZ");
    EXPECT_EQ(stream.GetCapacity(), 11u);

    stream.Reserve(5); // smaller: nothing changes
    EXPECT_EQ(stream.GetCapacity(), 11u);
    stream.Reserve(32);
    EXPECT_EQ(stream.GetCapacity(), 32u);
    EXPECT_EQ(Contents(stream), "01ab4567XYZ");

    EXPECT_TRUE(stream.Write(0, nullptr));
    stream.Seek(0, Stream_Base::End);
    // The refusal has to come before any copying, as the source is far shorter than the length
    // given.
    EXPECT_FALSE(stream.Write(0xFFFFFFFFu, "x")); // past 4 GiB: refused, nothing changes
    EXPECT_EQ(Contents(stream), "01ab4567XYZ");
}

TEST(Stream_Base, ReadAndSeekStayInsideTheData)
{
    Stream_Base stream;
    WriteText(stream, "0123456789");
    char buffer[16] = {};
    EXPECT_EQ(stream.Read(4, buffer), 0u); // at the end
    struct Case { int32_t offset; int origin; uint32_t position; };
    // The rows share one stream and run in order: 3 and then +2 from the current position gives 5,
    // and the unknown origin leaves that 5. Targets outside the data are clamped to 0 or 10, and
    // 10 + INT32_MAX does not even fit a signed 32-bit sum.
    const Case cases[] = {
        {-4, Stream_Base::End, 6},
        {-100, Stream_Base::Current, 0},
        {100, Stream_Base::Begin, 10},
        {3, Stream_Base::Begin, 3},
        {2, Stream_Base::Current, 5},
        {1, 7, 5}, // unknown origin
        {INT32_MIN, Stream_Base::End, 0},
        {INT32_MAX, Stream_Base::End, 10},
    };
    for (const Case& c : cases) {
        stream.Seek(c.offset, c.origin);
        EXPECT_EQ(stream.GetPosition(), c.position) << c.offset;
    }
    stream.Seek(7, Stream_Base::Begin);
    EXPECT_EQ(stream.Read(16, buffer), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(stream.GetPosition(), 10u);
}

TEST(Stream_Base, ReadIntoTakesWhatRemainsAndAppendMovesTheOtherToItsEnd)
{
    Stream_Base source;
    WriteText(source, "headerpayload");
    source.Seek(6, Stream_Base::Begin);
    Stream_Base out;
    WriteText(out, "old contents");
    // The count is only a ceiling: from position 6 of 13, seven bytes remain. The receiver loses
    // its old contents and is left at position 0, ready for reading.
    EXPECT_EQ(&source.ReadInto(out, 100), &out);
    EXPECT_EQ(Contents(out), "payload");
    EXPECT_EQ(out.GetCapacity(), 7u);
    EXPECT_EQ(out.GetPosition(), 0u);
    EXPECT_EQ(source.GetPosition(), 13u);

    Stream_Base nothing;
    source.ReadInto(nothing, 5);
    EXPECT_EQ(nothing.GetSize(), 0u);

    Stream_Base target;
    WriteText(target, "CRC:");
    // Append copies from the other stream's position, so "payload" from 3 gives "load".
    out.Seek(3, Stream_Base::Begin);
    EXPECT_TRUE(target.Append(out));
    EXPECT_EQ(Contents(target), "CRC:load");
    EXPECT_EQ(out.GetPosition(), 7u);

    // A stream appended to itself rewrites its unread part in place.
    target.Seek(4, Stream_Base::Begin);
    EXPECT_TRUE(target.Append(target));
    EXPECT_EQ(Contents(target), "CRC:load");
    EXPECT_EQ(target.GetPosition(), 8u);
}
