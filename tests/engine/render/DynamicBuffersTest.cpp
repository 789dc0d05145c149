/*
 * Checks how the dynamic vertex and index buffers place data in a device buffer, move their
 * position, bind themselves and link into a list. A buffer takes its device buffer from
 * CreateDeviceBuffer first; after that Append returns the start of the new data and advances the
 * position, and the tests read the device buffer's bytes back to see what was written. The list
 * test needs no device, since linking works on the buffer objects alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/render/DynamicBuffers.h"
#include "engine/render/RenderManagerContext.h"
#include "tests/platform/device/DeviceFixture.h"

namespace KavellEngine {
namespace {

using namespace Platform::Gfx;

// Position and colour vary with the index, so a byte comparison shows which batch, and which
// vertex of it, was written. Vertices(2, 10.0f) gives the points (10, 0) and (11, 2).
std::vector<ScreenVertex> Vertices(uint32_t count, float firstX = 0.0f)
{
    std::vector<ScreenVertex> vertices(count);
    for (uint32_t i = 0; i < count; ++i) {
        vertices[i] = {firstX + float(i), 2.0f * float(i), 0.5f, 0.5f, 0xFF000000u | i, 0.25f, 0.75f};
    }
    return vertices;
}

// Needs a live device buffer, as the pointer is used without a check. A vertex is seven 4-byte
// values, which is the 28 bytes used throughout these tests.
const ScreenVertex* Written(const CDynamicVertexBuffer& buffer)
{
    return reinterpret_cast<const ScreenVertex*>(buffer.GetDeviceBuffer()->Data());
}

// Points are multiplied as row vectors, so the shift sits in elements 6 and 7: x becomes x * m[0]
// + y * m[3] + m[6].
Matrix3 Translation(float x, float y)
{
    Matrix3 matrix;
    InitIdentityMatrix(matrix);
    matrix[6] = x;
    matrix[7] = y;
    return matrix;
}

using DynamicBuffersTest = DeviceTesting::DeviceTest;

TEST_F(DynamicBuffersTest, VertexAppendsDiscardAndWriteAtTheStart)
{
    CDynamicVertexBuffer buffer(8);
    ASSERT_TRUE(buffer.CreateDeviceBuffer(device.Get()));
    BufferDesc desc;
    buffer.GetDeviceBuffer()->GetDesc(desc);
    EXPECT_EQ(desc.size, 8u * 28u);
    EXPECT_EQ(desc.usage, Usage::Dynamic | Usage::WriteOnly);
    EXPECT_EQ(desc.fvf, 0x144u);

    const auto first = Vertices(6);
    EXPECT_EQ(buffer.Append(6, first.data(), nullptr), 0u);
    EXPECT_EQ(buffer.GetPosition(), 6u);

    // Past the capacity: the position wraps first, and the data lands at the start.
    const auto second = Vertices(4, 100.0f);
    EXPECT_EQ(buffer.Append(4, second.data(), nullptr), 0u);
    EXPECT_EQ(buffer.GetPosition(), 4u);
    EXPECT_EQ(std::memcmp(Written(buffer), second.data(), 4 * 28), 0);

    const auto third = Vertices(2, 200.0f);
    // 4 + 2 still fits in 8, so nothing wraps: the old position 4 is returned and the position
    // moves on to 6, while the two vertices replace the first two in memory.
    EXPECT_EQ(buffer.Append(2, third.data(), nullptr), 4u) << "the start counts from the position";
    EXPECT_EQ(buffer.GetPosition(), 6u);
    EXPECT_EQ(Written(buffer)[0].x, 200.0f) << "every append writes at the start of the buffer";
}

TEST_F(DynamicBuffersTest, AnAppendLargerThanTheBufferIsClampedToIt)
{
    CDynamicVertexBuffer vertices(8);
    ASSERT_TRUE(vertices.CreateDeviceBuffer(device.Get()));
    const auto many = Vertices(20);
    // Only the first 8 of the 20 vertices are taken. The device buffer keeps its size, and the
    // position ends at the capacity.
    EXPECT_EQ(vertices.Append(20, many.data(), nullptr), 0u);
    EXPECT_EQ(vertices.GetPosition(), 8u);
    EXPECT_EQ(vertices.GetDeviceBuffer()->Size(), 8u * 28u);
    EXPECT_EQ(std::memcmp(Written(vertices), many.data(), 8 * 28), 0);

    CDynamicIndexBuffer indices(6);
    ASSERT_TRUE(indices.CreateDeviceBuffer(device.Get()));
    std::vector<uint16_t> list(10);
    for (uint16_t i = 0; i < 10; ++i) list[i] = i;
    EXPECT_EQ(indices.Append(10, list.data()), 0u);
    EXPECT_EQ(indices.GetPosition(), 6u);
    // Six 16-bit indices take 12 bytes.
    EXPECT_EQ(indices.GetDeviceBuffer()->Size(), 12u);
    EXPECT_EQ(std::memcmp(indices.GetDeviceBuffer()->Data(), list.data(), 12), 0);
}

TEST_F(DynamicBuffersTest, OnlyAMatrixThatMovesPointsTransformsThem)
{
    CDynamicVertexBuffer buffer(4);
    ASSERT_TRUE(buffer.CreateDeviceBuffer(device.Get()));
    const auto source = Vertices(2, 10.0f);

    // A shift of 0.0005 would still show in a float near 10, so equal bytes prove that the matrix
    // was left out. The next one, 0.001, is large enough to be applied.
    const Matrix3 tiny = Translation(0.0005f, 0.0f);
    buffer.Append(2, source.data(), &tiny);
    EXPECT_EQ(std::memcmp(Written(buffer), source.data(), 2 * 28), 0);

    const Matrix3 small = Translation(0.001f, 0.0f);
    buffer.Append(2, source.data(), &small);
    EXPECT_FLOAT_EQ(Written(buffer)[1].x, 11.001f);

    // A quarter turn followed by a shift of 5 in x. The second vertex (11, 2) goes to x = 0 - 2 +
    // 5 = 3 and y = 11.
    Matrix3 turn;
    InitIdentityMatrix(turn);
    turn[0] = 0.0f;
    turn[1] = 1.0f;
    turn[3] = -1.0f;
    turn[4] = 0.0f;
    turn[6] = 5.0f;
    buffer.Append(2, source.data(), &turn);
    const ScreenVertex& moved = Written(buffer)[1];
    EXPECT_FLOAT_EQ(moved.x, 11.0f * 0.0f - 2.0f * 1.0f + 5.0f);
    EXPECT_FLOAT_EQ(moved.y, 11.0f * 1.0f + 2.0f * 0.0f);
    // The matrix touches only x and y; depth, colour and texture coordinates are carried over.
    EXPECT_EQ(moved.diffuse, source[1].diffuse);
    EXPECT_EQ(moved.z, source[1].z);
    EXPECT_EQ(moved.u, source[1].u);
    EXPECT_EQ(moved.v, source[1].v);
}

TEST_F(DynamicBuffersTest, IndexAppendsSetThePositionToTheirCount)
{
    CDynamicIndexBuffer buffer(16);
    ASSERT_TRUE(buffer.CreateDeviceBuffer(device.Get()));
    const uint16_t quad[] = {0, 1, 2, 0, 2, 3};
    EXPECT_EQ(buffer.Append(6, quad), 0u);
    EXPECT_EQ(buffer.GetPosition(), 6u);
    // Here the position becomes the count of the last append and does not add up as it does for
    // vertices: the second call starts at 6 and leaves 6, not 12.
    EXPECT_EQ(buffer.Append(6, quad), 6u);
    EXPECT_EQ(buffer.GetPosition(), 6u);
    EXPECT_EQ(std::memcmp(buffer.GetDeviceBuffer()->Data(), quad, sizeof quad), 0);
    EXPECT_EQ(CDynamicIndexBuffer().GetCapacity(), 16384u);
}

TEST_F(DynamicBuffersTest, WithoutADeviceBufferNothingIsWrittenAndThePositionStays)
{
    CDynamicVertexBuffer vertices(8);
    const auto source = Vertices(3);
    EXPECT_EQ(vertices.Append(3, source.data(), nullptr), 0u);
    EXPECT_EQ(vertices.GetPosition(), 0u);

    ASSERT_TRUE(vertices.CreateDeviceBuffer(device.Get()));
    vertices.Append(3, source.data(), nullptr);
    // Releasing also takes the position from 3 back to 0, so a device buffer created later is
    // filled from its start.
    vertices.ReleaseDeviceBuffer();
    EXPECT_EQ(vertices.GetDeviceBuffer(), nullptr);
    EXPECT_EQ(vertices.GetPosition(), 0u);

    CDynamicVertexBuffer head(0);
    EXPECT_TRUE(head.CreateDeviceBuffer(device.Get()));
    EXPECT_EQ(head.GetDeviceBuffer(), nullptr) << "a list head has no device buffer";
}

TEST_F(DynamicBuffersTest, BindGoesThroughTheStateCache)
{
    CRenderManagerContext context(device.Get());
    CDynamicVertexBuffer vertices(8);
    CDynamicIndexBuffer indices(12);
    ASSERT_TRUE(vertices.CreateDeviceBuffer(device.Get()));
    ASSERT_TRUE(indices.CreateDeviceBuffer(device.Get()));
    // Clears the shader first, so the value read back below must come from Bind. The format code
    // 0x144 serves as the shader handle.
    device->SetVertexShader(0);

    vertices.Bind(context, 0);
    indices.Bind(context);
    uint32_t shader = 0;
    device->GetVertexShader(shader);
    EXPECT_EQ(shader, 0x144u);
    Ref<VertexBuffer> stream;
    uint32_t stride = 0;
    device->GetStreamSource(0, stream.Receive(), stride);
    EXPECT_EQ(stream.Get(), vertices.GetDeviceBuffer());
    EXPECT_EQ(stride, 28u);
    Ref<IndexBuffer> bound;
    // Starts at 1 so that the expected 0 has to be written by the device.
    uint32_t base = 1;
    device->GetIndices(bound.Receive(), base);
    EXPECT_EQ(bound.Get(), indices.GetDeviceBuffer());
    EXPECT_EQ(base, 0u);
}

TEST(DynamicBufferListTest, NewItemsComeFirstAndLeaveTheListWhenDestroyed)
{
    CDynamicVertexBuffer head(0);
    auto older = std::make_unique<CDynamicVertexBuffer>(4);
    auto newer = std::make_unique<CDynamicVertexBuffer>(8);
    older->LinkAfter(head);
    newer->LinkAfter(head);
    EXPECT_EQ(head.Next(), newer.get());
    EXPECT_EQ(newer->Next(), older.get());

    // Destroying an item joins its neighbours, so head leads straight to older again.
    newer.reset();
    EXPECT_EQ(head.Next(), older.get());
    EXPECT_EQ(older->Next(), nullptr);
    {
        CDynamicVertexBuffer shortLivedHead(0);
        // This head dies before the item linked to it, so its destructor must leave older without
        // a dangling link.
        older->LinkAfter(shortLivedHead);
    }
    EXPECT_EQ(older->Next(), nullptr);
    EXPECT_EQ(head.Next(), nullptr) << "linking into another list unlinks from the first";
}

} // namespace
} // namespace KavellEngine
