/*
 * Draws quads through a quad batch on a test device, then checks both what the batch records and
 * which pixels reach the back buffer. The fixture builds a window, a host, a render manager and
 * its batch. Tests add quads either directly, where they stay in the batch until a flush and its
 * segments can be inspected, or from the host's draw callback, which runs inside RenderFrame.
 * BackBuffer reads the pixels back in both cases. The last test checks one mixed frame first
 * against values computed by hand and then, exactly, against a stored PNG.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/BlendModes.h"
#include "engine/render/DecodedImage.h"
#include "engine/render/DynamicBuffers.h"
#include "engine/render/PngDecoder.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/RenderManager.h"
#include "engine/render/ResourceManager.h"
#include "engine/render/ResourceTexture.h"
#include "platform/device/Graphics.h"
#include "platform/window/TestWindowSystem.h"
#include "tests/platform/device/DeviceFixture.h"
#include "tests/support/DrawingRenderHost.h"
#include "tests/support/ImageEncoders.h"

using namespace KavellEngine;
namespace Gfx = Platform::Gfx;
using DeviceTesting::Argb;
using DeviceTesting::RoundedByte;

namespace {

constexpr int kScreenWidth = 128;
constexpr int kScreenHeight = 96;
// Red, green and blue differ (32, 64, 96), so a blend that mixes up channels gives a visibly wrong
// value.
constexpr uint32_t kBackground = 0xFF204060;

using TestRenderHost = KavellTest::DrawingRenderHost;

// A render manager on a test window whose device frames are drawn through a quad batch.
class QuadBatchTest : public ::testing::Test {
protected:
    // The factory and clear colour are set before Initialize, and the batch is fetched after it. A
    // failed ASSERT here makes gtest skip the test body, so tests can use the pointers without
    // checking them.
    void SetUp() override
    {
        window = windows->CreateWindow({"test", {kScreenWidth, kScreenHeight}, {0, 0}, Platform::WindowStyle::Framed});
        auto ownedHost = std::make_unique<TestRenderHost>(kScreenWidth, kScreenHeight);
        // The plain pointer is taken before ownership moves to the renderer; it is valid only as
        // long as the renderer lives.
        host = ownedHost.get();
        renderer = std::make_unique<RenderManager>(std::move(ownedHost));
        renderer->SetQuadBatchFactory([](RenderManager& owner) { return std::make_unique<QuadBatch>(owner); });
        renderer->SetClearColour(kBackground);
        ASSERT_TRUE(renderer->Initialize(*window, false));
        batch = dynamic_cast<QuadBatch*>(renderer->GetQuadBatch());
        ASSERT_NE(batch, nullptr);
    }

    // Takes texels row by row without padding, at least width * height of them, and returns the
    // resource id that AddQuad expects.
    uint32_t MakeTexture(uint32_t width, uint32_t height, const std::vector<uint32_t>& texels)
    {
        Gfx::Ref<Gfx::Texture> texture;
        EXPECT_EQ(renderer->GetDevice()->CreateTexture(width, height, 1, 0, Gfx::Format::A8R8G8B8, Gfx::Pool::Managed,
                                                       texture.Receive()),
                  Gfx::Result::Ok);
        Gfx::LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, locked, nullptr, 0), Gfx::Result::Ok);
        for (uint32_t y = 0; y < height; ++y) {
            // Rows are copied one at a time because the locked pitch may be larger than width * 4.
            // In an 8 texel wide image, row 2 starts at source texel 16 but at byte 2 * pitch in
            // the texture.
            std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(locked.pitch) * y, texels.data() + size_t(y) * width,
                        width * 4);
        }
        texture->UnlockRect(0);
        return resources.CreateDynamicTextureResource(texture, width, height);
    }
    uint32_t SolidTexture(uint32_t argb) { return MakeTexture(4, 4, std::vector<uint32_t>(16, argb)); }
    // Quads name textures by id while segments store the device texture, so this translates for
    // comparisons. The id must belong to a ResourceTexture, because the result of the cast is used
    // at once.
    Gfx::Texture* DeviceTexture(uint32_t id)
    {
        return dynamic_cast<ResourceTexture*>(resources.GetResource(id, true))->GetDeviceTexture();
    }

    // Places a quad by its top left corner in pixels. The pixel offset is fixed at 0; a test that
    // needs another one calls AddQuad itself.
    void Rect(float x, float y, float width, float height, uint32_t texture, uint32_t material,
              uint32_t colour = 0xFFFFFFFF, uint8_t filter = 0)
    {
        batch->AddQuad(QuadBatch::MakeRectMatrix(width, height, x, y), UvRect{}, texture, colour, material, filter, 0);
    }

    // Copies the back buffer into an image surface and reads that. It does not flush the batch, so
    // quads still waiting there are missing from the result; the capacity test relies on this.
    std::vector<uint32_t> BackBuffer()
    {
        Gfx::Ref<Gfx::Surface> back;
        EXPECT_EQ(renderer->GetDevice()->GetBackBuffer(0, Gfx::BackBufferType::Mono, back.Receive()), Gfx::Result::Ok);
        Gfx::Device* device = renderer->GetDevice();
        Gfx::Ref<Gfx::Surface> copy;
        EXPECT_EQ(device->CreateImageSurface(kScreenWidth, kScreenHeight, back->GetFormat(), copy.Receive()),
                  Gfx::Result::Ok);
        EXPECT_EQ(device->CopyRects(back.Get(), nullptr, 0, copy.Get(), nullptr), Gfx::Result::Ok);
        Gfx::LockedRect locked;
        EXPECT_EQ(copy->LockRect(locked, nullptr, Gfx::Lock::ReadOnly), Gfx::Result::Ok);
        std::vector<uint32_t> pixels(size_t(kScreenWidth) * kScreenHeight);
        for (int y = 0; y < kScreenHeight; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(locked.bits) + size_t(locked.pitch) * y);
            for (int x = 0; x < kScreenWidth; ++x) {
                // The top byte is dropped, so expected values are plain RGB. Pixel (x, y) ends up
                // at y * 128 + x.
                pixels[size_t(y) * kScreenWidth + x] = row[x] & 0x00FFFFFF;
            }
        }
        copy->UnlockRect();
        return pixels;
    }

    // Members are destroyed in reverse order: the renderer goes before the resources and the
    // window, and the test graphics and window system go last. Keep this order when adding
    // members.
    Platform::ScopedTestWindowSystem windows;
    Gfx::ScopedTestGraphics graphics;
    std::unique_ptr<Platform::Window> window;
    ResourceManager resources;
    TestRenderHost* host = nullptr;
    std::unique_ptr<RenderManager> renderer;
    // Borrowed from the renderer, which received the batch from the factory.
    QuadBatch* batch = nullptr;
};

TEST_F(QuadBatchTest, StaticIndexBufferHoldsTwoTrianglesPerQuad)
{
    Gfx::IndexBuffer* indices = batch->GetIndexBuffer();
    ASSERT_NE(indices, nullptr);
    Gfx::BufferDesc desc;
    indices->GetDesc(desc);
    // Six 16-bit indices a quad make 12 bytes, so 2000 quads take 24000 bytes.
    EXPECT_EQ(desc.size, QuadBatch::kQuadCapacity * 12);
    EXPECT_EQ(desc.format, Gfx::Format::Index16);
    EXPECT_EQ(desc.pool, Gfx::Pool::Managed);
    const auto* data = reinterpret_cast<const uint16_t*>(indices->Data());
    // The last quad shows that the pattern holds to the end. Quad 1999 starts at vertex 4 * 1999 =
    // 7996, and its two triangles use corners 0, 1, 2 and 0, 2, 3.
    const std::vector<uint16_t> last(data + (QuadBatch::kQuadCapacity - 1) * 6, data + QuadBatch::kQuadCapacity * 6);
    EXPECT_EQ(last, (std::vector<uint16_t>{7996, 7997, 7998, 7996, 7998, 7999}));
    EXPECT_EQ(batch->GetCurrentVertexBuffer()->GetCapacity(), 8000u);
}

// After the first two quads, each quad changes one more part of the state: filter, texture,
// material, then pixel offset. Six quads therefore give five segments.
TEST_F(QuadBatchTest, SegmentsSplitOnEveryPartOfTheState)
{
    const uint32_t texture = SolidTexture(0xFFFFFFFF);
    const uint32_t other = SolidTexture(0xFF000000);
    Rect(0, 0, 4, 4, texture, Material::Alpha, 0xFFFFFFFF, 0);
    Rect(4, 0, 4, 4, texture, Material::Alpha, 0xFF00FF00, 0); // colour is not part of the state
    Rect(8, 0, 4, 4, texture, Material::Alpha, 0xFFFFFFFF, 1);
    Rect(12, 0, 4, 4, other, Material::Alpha, 0xFFFFFFFF, 1);
    Rect(16, 0, 4, 4, other, Material::Additive, 0xFFFFFFFF, 1);
    batch->AddQuad(QuadBatch::MakeRectMatrix(4, 4, 20, 0), UvRect{}, other, 0xFFFFFFFF, Material::Additive, 1, 1);

    const auto& segments = batch->GetSegments();
    ASSERT_EQ(segments.size(), 5u);
    // Two quads merged: two triangles and four vertices each.
    EXPECT_EQ(segments[0].triangleCount, 4u);
    EXPECT_EQ(segments[0].vertexCount, 8u);
    // The first two values are the filter, here 1, and the pixel offset, here 0.
    EXPECT_EQ(segments[1].state, (BatchState{1, 0, DeviceTexture(texture), Material::Alpha}));
    EXPECT_EQ(segments[2].state.texture, DeviceTexture(other));
    EXPECT_EQ(segments[3].state.material, Material::Additive);
    EXPECT_EQ(segments[4].state.pixelOffset, 1);

    // Pixel offset moves texel centres onto pixel centres.
    const Gfx::ScreenVertex& lastLeftBottom = batch->GetVertices()[20];
    // Vertex 20 is the first of the sixth quad, its bottom left corner. The rectangle puts it at
    // (20, 4), and the pixel offset moves it by half a pixel to (19.5, 3.5).
    EXPECT_FLOAT_EQ(lastLeftBottom.x, 19.5f);
    EXPECT_FLOAT_EQ(lastLeftBottom.y, 3.5f);
    // 0.51 is the depth QuadDepth gives for Alpha.
    EXPECT_FLOAT_EQ(batch->GetVertices()[0].z, 0.51f);
    EXPECT_FLOAT_EQ(batch->GetVertices()[0].rhw, 0.5f);

    // A null state leaves neither segments nor vertices behind.
    batch->SetBatchState(nullptr);
    EXPECT_TRUE(batch->GetSegments().empty());
    EXPECT_EQ(batch->GetVertexCount(), 0u);
}

// Follows the vertex array from its starting size to the full batch. Sixteen quads fill the first
// 64 vertices exactly; the 17th needs 68, so the array grows to 64 + 128 = 192.
TEST_F(QuadBatchTest, VertexArrayGrowsBy128AndFlushesBeforeThe2001stQuad)
{
    const uint32_t texture = SolidTexture(0xFFFFFFFF);
    EXPECT_EQ(batch->GetVertexCapacity(), 64u);
    for (int i = 0; i < 16; ++i) {
        Rect(0, 0, 1, 1, texture, Material::Alpha);
    }
    EXPECT_EQ(batch->GetVertexCapacity(), 64u);
    Rect(0, 0, 1, 1, texture, Material::Alpha);
    EXPECT_EQ(batch->GetVertexCapacity(), 192u);

    // Continues at 17 because that many quads are already waiting. Quad i covers the single pixel
    // (i % 128, i / 128), and NoBlend after Alpha opens the second segment.
    for (uint32_t i = 17; i < QuadBatch::kQuadCapacity; ++i) {
        Rect(float(i % kScreenWidth), float(i / kScreenWidth), 1, 1, texture, Material::NoBlend, 0xFF00FF00);
    }
    ASSERT_EQ(batch->GetVertexCount(), 8000u);
    ASSERT_EQ(batch->GetSegments().size(), 2u);
    const auto* first = batch->GetCurrentVertexBuffer();
    // The 2000th quad's pixel (1999 = 15 * 128 + 79) is drawn by the flush the next quad causes.
    EXPECT_EQ(BackBuffer()[15 * kScreenWidth + 79], kBackground & 0x00FFFFFF);
    // The full batch has no room for this quad, so the 2000 waiting ones are drawn first and it
    // starts a new batch alone, with four vertices and one segment.
    Rect(0, 90, 1, 1, texture, Material::NoBlend);
    EXPECT_EQ(batch->GetVertexCount(), 4u);
    ASSERT_EQ(batch->GetSegments().size(), 1u);
    EXPECT_NE(batch->GetCurrentVertexBuffer(), first); // the buffers alternate
    EXPECT_EQ(BackBuffer()[15 * kScreenWidth + 79], 0x00FF00u);
    // The second flush returns to the first of the two buffers and draws the quad at (0, 90) in
    // white.
    batch->Flush();
    EXPECT_EQ(batch->GetCurrentVertexBuffer(), first);
    EXPECT_EQ(BackBuffer()[90 * kScreenWidth], 0xFFFFFFu);
}

// An id that names no resource replaces the whole state: no texture, filter 0 instead of the
// requested 1, and NoTexture without MaskedIn. The vertex colour becomes magenta in place of the
// one passed in.
TEST_F(QuadBatchTest, UnknownTextureDrawsMagentaWithoutTheMaskFlag)
{
    Rect(0, 0, 4, 4, 999, Material::NoTexture | Material::MaskedIn, 0xFF123456, 1);
    ASSERT_EQ(batch->GetSegments().size(), 1u);
    EXPECT_EQ(batch->GetSegments()[0].state, (BatchState{0, 0, nullptr, Material::NoTexture}));
    EXPECT_EQ(batch->GetVertices()[0].diffuse, QuadBatch::kUnknownTextureColour);

    // Plain NoTexture draws the vertex colour without looking anything up.
    Rect(4, 0, 4, 4, 999, Material::NoTexture, 0x80123456, 1);
    // Still one segment, since this quad's filter also comes out as 0 and its state equals the
    // first quad's. Its own colour is kept, alpha included.
    ASSERT_EQ(batch->GetSegments().size(), 1u);
    EXPECT_EQ(batch->GetVertices()[4].diffuse, 0x80123456u);
}

TEST_F(QuadBatchTest, ATextureThatCannotLoadKeepsItsMaterialAndAMaskLayerStillMasks)
{
    const uint32_t broken = resources.CreateTextureResource(String(u"no such image.png"), false);
    // Unlike an unknown id, this one names an existing resource, although its image cannot be
    // loaded.
    ASSERT_NE(broken, 0u);
    const uint32_t blue = SolidTexture(0xFF0000FF);
    // The callback captures locals by reference, which works because RenderFrame runs it before
    // they go out of scope.
    host->draw = [&] {
        // The mask is 32 pixels wide and the blue quad 64, so only the left half of the blue may
        // appear: (4, 4) is inside the mask and (40, 4) outside.
        Rect(0, 0, 32, 32, broken, Material::MaskLayer, 0xFFFFFFFF, 1);
        Rect(0, 0, 64, 32, blue, Material::NoBlend | Material::MaskedIn);
        Rect(0, 64, 16, 16, broken, Material::Alpha, 0xFF00FF00);
    };
    renderer->RenderFrame();
    const std::vector<uint32_t> pixels = BackBuffer();
    const auto at = [&](int x, int y) { return pixels[size_t(y) * kScreenWidth + x]; };
    EXPECT_EQ(at(4, 4), 0x0000FFu) << "the mask's depth was written, its colour not";
    EXPECT_EQ(at(40, 4), kBackground & 0xFFFFFF) << "outside the mask";
    EXPECT_EQ(at(4, 68), 0x00FF00u) << "an untextured quad in its own colour, not magenta";
}

// The unit quad is centred on the origin, so the matrix scales by the size and moves to the
// rectangle's centre. For x this is -0.5 * 100 + 60 = 10 on the left and 0.5 * 100 + 60 = 110 on
// the right.
TEST_F(QuadBatchTest, MakeRectMatrixMapsTheUnitQuadOntoTheRectangle)
{
    const Matrix3 matrix = QuadBatch::MakeRectMatrix(100, 50, 10, 20);
    const Point2 topLeft = TransformPoint(matrix, {-0.5f, -0.5f});
    const Point2 bottomRight = TransformPoint(matrix, {0.5f, 0.5f});
    EXPECT_FLOAT_EQ(topLeft.x, 10.0f);
    EXPECT_FLOAT_EQ(topLeft.y, 20.0f);
    EXPECT_FLOAT_EQ(bottomRight.x, 110.0f);
    EXPECT_FLOAT_EQ(bottomRight.y, 70.0f);
}

TEST_F(QuadBatchTest, DrawsAgainAfterTheDeviceIsReset)
{
    const uint32_t texture = SolidTexture(0xFF00FF00);
    const CDynamicVertexBuffer* buffer = batch->GetCurrentVertexBuffer();
    // Held, so the new buffer cannot take the old one's address.
    const auto before = Gfx::Ref<Gfx::VertexBuffer>::Share(buffer->GetDeviceBuffer());
    renderer->SetDeviceState(IRenderService::Lost);
    // The queued result makes the lost device report that it can be reset, and the next
    // RenderFrame brings it back to Running.
    graphics.Faults().testCooperativeLevel.push_back(Gfx::Result::DeviceNotReset);
    renderer->RenderFrame();
    ASSERT_EQ(renderer->GetDeviceState(), IRenderService::Running);
    ASSERT_NE(buffer->GetDeviceBuffer(), nullptr);
    // The batch keeps the same buffer object across the reset; only the device buffer inside it is
    // replaced.
    EXPECT_NE(buffer->GetDeviceBuffer(), before.Get());

    host->draw = [&] { Rect(8, 8, 8, 8, texture, Material::Alpha | Material::MaskedIn); };
    renderer->RenderFrame();
    // Masked in without a mask: the reset device must have its depth test back from the batch.
    EXPECT_EQ(BackBuffer()[10 * kScreenWidth + 10], kBackground & 0x00FFFFFF);
    // The same quad without the mask flag must appear. This shows that the empty result above came
    // from the depth test and not from a batch that had stopped drawing.
    host->draw = [&] { Rect(8, 8, 8, 8, texture, Material::Alpha); };
    renderer->RenderFrame();
    EXPECT_EQ(BackBuffer()[10 * kScreenWidth + 10], 0x00FF00u);
}

// Mask flags are stripped before the mode is judged, so Debug with MaskedOut is still Debug, while
// 6 and 0xFFFF lie above Debug and become Alpha. QuadDepth treats 6 the same way and gives it the
// ordinary 0.51; mask layers and Debug use 0.4.
TEST(BlendModes, ModesAboveDebugDrawAsAlpha)
{
    EXPECT_EQ(EffectiveBlendMode(Material::Debug | Material::MaskedOut), Material::Debug);
    EXPECT_EQ(EffectiveBlendMode(6), Material::Alpha);
    EXPECT_EQ(EffectiveBlendMode(0xFFFF | Material::MaskedIn), Material::Alpha);
    EXPECT_FLOAT_EQ(QuadDepth(Material::MaskLayer), 0.4f);
    EXPECT_FLOAT_EQ(QuadDepth(Material::Debug), 0.4f);
    EXPECT_FLOAT_EQ(QuadDepth(6), 0.51f);
    EXPECT_FLOAT_EQ(QuadDepth(Material::NoTexture | Material::MaskClear), 0.51f);
}

std::string GoldenPath()
{
    return std::string(KAVELL_TEST_FIXTURES) + "/render/quad_batch_frame.png";
}

// A file that cannot be opened gives an empty string, because the stream iterator is at its end at
// once.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Alpha blending of a source byte with coverage `alpha` over a destination byte.
uint32_t Over(uint32_t source, uint32_t alpha, uint32_t destination)
{
    // 255.0 makes the sum a double, so nothing is cut off before RoundedByte. Red 255 at alpha 128
    // over 32 gives (32640 + 4064) / 255, about 143.9.
    return RoundedByte((source * alpha + destination * (255.0 - alpha)) / 255.0);
}

// Allows a difference of 1 in each colour channel, for rounding in the blend, and ignores the top
// byte: 0x214060 is near 0x204060, 0x224060 is not. The bytes become int first so that the
// subtraction can go negative.
bool Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = int((actual >> shift) & 0xFF);
        const int e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > 1) {
            return false;
        }
    }
    return true;
}

// One frame of every blend mode and a mask, drawn by the render manager through the batch.
// The golden image was made by this test with KAVELL_WRITE_GOLDEN=1, after the hand-computed
// pixels below had passed; it pins every other pixel (edges, the bilinear quad) exactly.
TEST_F(QuadBatchTest, MixedFrameMatchesTheGoldenImage)
{
    const uint32_t halfRed = SolidTexture(0x80FF0000);
    const uint32_t blue = SolidTexture(0xFF0000FF);
    const uint32_t yellow = SolidTexture(0xFFFFFF00);
    const uint32_t cyan = SolidTexture(0xFF00FFFF);
    const uint32_t white = SolidTexture(0xFFFFFFFF);
    // Columns 0-3 opaque, column 4 alpha 1, columns 5-7 transparent; colour that must never show.
    std::vector<uint32_t> shape(64);
    // Drawn 64 pixels wide, each texel column covers 8 pixels. Columns 0 to 4 have some alpha and
    // mask x = 0 to 39, which is why the points below test x = 39 and x = 40.
    for (uint32_t i = 0; i < 64; ++i) {
        const uint32_t column = i % 8;
        shape[i] = (column < 4 ? 0xFF000000 : column == 4 ? 0x01000000 : 0) | 0xFF8000;
    }
    const uint32_t mask = MakeTexture(8, 8, shape);
    const uint32_t checker = MakeTexture(2, 2, {0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF});

    host->draw = [&] {
        // The top row holds one 16 pixel square for each way of blending, and the points below
        // sample their middles.
        Rect(0, 0, 16, 16, halfRed, Material::NoBlend);
        Rect(16, 0, 16, 16, halfRed, Material::Alpha);
        Rect(32, 0, 16, 16, halfRed, Material::Additive);
        // The texture is named but must not show: the result is the vertex colour, green at alpha
        // 128.
        Rect(48, 0, 16, 16, halfRed, Material::NoTexture, 0x8000FF00);
        Rect(64, 0, 16, 16, halfRed, Material::Debug);
        Rect(80, 0, 16, 16, 999, Material::NoTexture | Material::MaskedIn);
        Rect(96, 0, 16, 16, halfRed, 7);
        Rect(112, 0, 16, 16, checker, Material::Alpha, 0xFFFFFFFF, 1);

        // The mask has to be drawn before the quads that are tested against it. Blue then fills
        // the upper half inside the mask and yellow the lower half outside it.
        Rect(0, 32, 64, 32, mask, Material::MaskLayer);
        Rect(0, 32, 64, 16, blue, Material::NoBlend | Material::MaskedIn);
        Rect(0, 48, 64, 16, yellow, Material::NoBlend | Material::MaskedOut);
        // An unknown texture would lose the flag with the rest of the material.
        Rect(100, 40, 4, 4, white, Material::Alpha | Material::MaskClear);
        // Comes after the mask clear, so nothing is masked in any more and cyan must not show; the
        // blue at (4, 36) would be covered if the old mask were still there.
        Rect(0, 32, 64, 32, cyan, Material::Alpha | Material::MaskedIn);
        // With the mask cleared, a masked out quad is drawn. The opaque texture takes its alpha of
        // 128 from the vertex colour.
        Rect(64, 64, 64, 32, cyan, Material::Alpha | Material::MaskedOut, 0x80FFFFFF);
    };
    renderer->RenderFrame();
    const std::vector<uint32_t> pixels = BackBuffer();
    const auto at = [&](int x, int y) { return pixels[size_t(y) * kScreenWidth + x]; };

    const uint32_t r = 0x20, g = 0x40, b = 0x60;
    // Comes to about (144, 32, 48). Mode 7 must give the same value, since it is drawn as Alpha.
    const uint32_t alphaRed = Argb(0, Over(255, 128, r), Over(0, 128, g), Over(0, 128, b));
    // Additive adds the red scaled by its alpha, 128, to the background's 32 and leaves green and
    // blue alone. Debug shows white at a coverage of 32 instead of the texture's red.
    const struct {
        int x, y;
        uint32_t expected;
        const char* what;
    } points[] = {
        {8, 8, 0xFF0000, "NoBlend ignores alpha"},
        {24, 8, alphaRed, "Alpha"},
        {40, 8, Argb(0, RoundedByte(r + 128.0), g, b), "Additive"},
        {56, 8, Argb(0, Over(0, 128, r), Over(255, 128, g), Over(0, 128, b)), "NoTexture"},
        {72, 8, Argb(0, Over(255, 32, r), Over(255, 32, g), Over(255, 32, b)), "Debug"},
        {88, 8, 0xFF00FF, "unknown texture"},
        {104, 8, alphaRed, "mode 7 as Alpha"},
        {20, 24, 0x204060, "background"},
        {4, 36, 0x0000FF, "masked in, under the mask"},
        {39, 36, 0x0000FF, "masked in, under texels of alpha 1"},
        {40, 36, 0x204060, "masked in, outside the mask"},
        {4, 52, 0x204060, "masked out, under the mask"},
        {40, 52, 0xFFFF00, "masked out, outside the mask"},
        {101, 41, 0xFFFFFF, "mask clear quad"},
        {80, 80, Argb(0, Over(0, 128, r), Over(255, 128, g), Over(255, 128, b)), "masked out after the clear"},
    };
    for (const auto& point : points) {
        EXPECT_TRUE(Near(at(point.x, point.y), point.expected))
            << point.what << std::hex << ": " << at(point.x, point.y) << " expected " << point.expected;
    }

    // Three bytes a pixel with red first, the layout the encoder is told to expect.
    std::vector<uint8_t> rows;
    for (uint32_t pixel : pixels) {
        rows.insert(rows.end(), {uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel)});
    }
    // Any value of the variable turns writing on. The temporary stream is closed at the end of the
    // statement, so the read below sees the complete new file.
    if (std::getenv("KAVELL_WRITE_GOLDEN")) {
        std::ofstream(GoldenPath(), std::ios::binary)
            << KavellTest::EncodePng(kScreenWidth, kScreenHeight, PNG_COLOR_TYPE_RGB, 8, rows);
    }
    const std::string golden = ReadFile(GoldenPath());
    DecodedImage expected;
    ASSERT_TRUE(DecodePngImage(reinterpret_cast<const uint8_t*>(golden.data()), golden.size(), expected));
    // The size is checked first because the loops below index the golden image by screen
    // coordinates.
    ASSERT_EQ(expected.GetWidth(), uint32_t(kScreenWidth));
    ASSERT_EQ(expected.GetHeight(), uint32_t(kScreenHeight));
    int differing = 0;
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // The counter goes up only for pixels that differ, as && skips it otherwise. The first
            // five are reported one by one and the rest only counted.
            if ((expected.GetTexel(x, y) & 0x00FFFFFF) != at(x, y) && differing++ < 5) {
                ADD_FAILURE() << "pixel " << x << ", " << y << std::hex << ": " << at(x, y) << " golden "
                              << expected.GetTexel(x, y);
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

} // namespace
