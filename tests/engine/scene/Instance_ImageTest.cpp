/*
 * Exercises image instances from their class record down to the vertices and pixels they produce.
 * A typical test writes a PNG, loads a definition that names it, makes an instance and draws it.
 * It then reads the back buffer, the vertices still held by the batch, or the texture itself.
 * Vertices gather in the shared batch until SetBatchState(nullptr) empties it, so tests that draw
 * repeatedly call that between measurements. Many expected values rest on one layout: a 20 x 12
 * file is held in a 32 x 16 texture, and quads are drawn half a pixel up and to the left.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/BlendModes.h"
#include "tests/engine/scene/ImageSceneFixture.h"

using namespace KavellEngine;
using namespace ImageSceneTesting;

namespace {

class Instance_ImageTest : public ImageSceneTest {};

// An updater that records the grid it was given and bends one point.
class BendingUpdater final : public Distortion_Mesh::IDistortionHandle {
public:
    // Row 1, column 127 is the bottom-right corner of the 2 x 128 grid. Offsets are in units of
    // the whole image, so on a 12 x 6 image (0.25, 0.5) moves that corner by 3 pixels right and 3
    // down.
    void UpdateMesh(Distortion_Mesh& grid) override
    {
        seen = &grid;
        grid.SetVertexOffset(1, 127, 0.25f, 0.5f);
    }
    // Stays null until a draw reaches the updater, so comparing it with the grid proves both that
    // the call came and that it was for the right grid. Not owned.
    Distortion_Mesh* seen = nullptr;
};

// A source with no picture: it opens at once, has no size and reports no new frame. Only the
// number of Update calls matters; the pause state is left to the base class.
class CountingSource final : public IImageSource {
public:
    bool Open(bool) override { return true; }
    void Close() override {}
    bool IsOpen() const override { return true; }
    bool Update() override
    {
        ++updates;
        return false;
    }
    int Width() const override { return 0; }
    int Height() const override { return 0; }
    int updates = 0;
};

TEST_F(Instance_ImageTest, RecordInitBoundsAndCopy)
{
    const RInstanceClass* record = CastToRInstanceClass(RClass::FindByName("Instance_Image"));
    // Fatal on mismatch, because the lines below dereference the record and FindByName may have
    // found nothing.
    ASSERT_EQ(record, Instance_Image::StaticClass());
    EXPECT_EQ(record->GetParent(), Instance_Base::StaticClass());
    EXPECT_EQ(record->GetElementName(), u"Image");
    // CreateObject hands over ownership, so the object is wrapped at once and freed even if the
    // cast below fails.
    const std::unique_ptr<RObject> made(record->CreateObject());
    EXPECT_NE(ReflectedCast<Instance_Image>(made.get()), nullptr);

    Instance_Image& image = CreateBare(u"bare");
    EXPECT_EQ(image.GetKind(), kKindImage);
    EXPECT_TRUE(image.GetHandle().AsImage().IsValid());
    EXPECT_EQ(image.GetTint(), 0xFFFFFFu);
    EXPECT_EQ(image.GetTextureId(), 0u);
    EXPECT_EQ(image.GetUvRect().right, 0.0f);
    EXPECT_EQ(image.GetHitTestType(), Instance_Image::kHitBox);
    // The tint keeps only the low 24 bits: 0x12345678 loses its top byte 0x12. Alpha comes from
    // the opacity at draw time instead.
    image.SetColor(0x12345678);
    EXPECT_EQ(image.GetTint(), 0x345678u);

    image.SetImageSize(30, 20);
    image.SetPosition(5, 7);
    float left, top, right, bottom;
    // Bounds are the position plus the size: 5 + 30 = 35 and 7 + 20 = 27.
    image.GetBounds(left, top, right, bottom);
    EXPECT_EQ(left, 5.0f);
    EXPECT_EQ(top, 7.0f);
    EXPECT_EQ(right, 35.0f);
    EXPECT_EQ(bottom, 27.0f);

    // Each property gets a value other than its default, so that the copy shows which ones
    // CopyFrom carries over and which it leaves alone.
    image.SetTextureId(9);
    image.SetUvRect({0.1f, 0.2f, 0.3f, 0.4f});
    image.SetQuadMatrix(QuadBatch::MakeRectMatrix(30, 20, 0, 0));
    image.SetMaterial(Material::Additive);
    image.SetHitTestType(Instance_Image::kHitAlpha);
    image.CreateDeformGrid();
    Instance_Image& copy = CreateBare(u"copy");
    copy.CopyFrom(image);
    EXPECT_EQ(copy.GetTint(), 0x345678u);
    EXPECT_EQ(copy.GetMaterial(), Material::Additive);
    EXPECT_EQ(copy.GetImageWidth(), 30u);
    EXPECT_EQ(copy.GetTextureId(), 9u);
    EXPECT_EQ(copy.GetUvRect().bottom, 0.4f);
    // The quad matrix maps a unit square centred on the origin, so its translation is the centre
    // of the rectangle: 0 + 30 / 2 = 15.
    EXPECT_EQ(copy.GetQuadMatrix()[6], 15.0f);
    EXPECT_EQ(copy.GetX(), 5.0f);
    // The hit-test type and the deform grid belong to the instance and are not copied: the copy
    // keeps its default box test although the source was set to alpha, and it has no grid.
    EXPECT_EQ(copy.GetHitTestType(), Instance_Image::kHitBox);
    EXPECT_EQ(copy.GetDeformGrid(), nullptr);

    UvRect uv;
    Point2 size;
    Matrix3 quad;
    EXPECT_EQ(copy.GetTextureInfo(&uv, &size, &quad), 9u);
    EXPECT_EQ(uv.left, 0.1f);
    EXPECT_EQ(size.x, 30.0f);
    EXPECT_EQ(size.y, 20.0f);
    EXPECT_EQ(quad[4], 20.0f);
    // Each output pointer is optional; the texture id is still returned when all three are null.
    EXPECT_EQ(copy.GetTextureInfo(nullptr, nullptr, nullptr), 9u);
}

// The image definitions' placement: "bi" places a region of the file in a logical frame; the
// texture coordinates are over the power-of-two texture the 20 x 12 file is held in.
TEST_F(Instance_ImageTest, DefinitionPlacesTheImageInItsTexture)
{
    PutPng("sheet.png", 20, 12, Gradient(20, 12));
    // The eight numbers of "bi" are frame width and height, region width and height, the region's
    // corner in the file, and its corner in the frame. Here a region of 8 x 6 at (4, 2) goes to
    // (10, 5) of a 100 x 100 frame.
    Define(R"(<Definition type="image" name="Whole" src="sheet.png"/>
              <Definition type="image" name="Part" src="sheet.png" bi="100 100 8 6 4 2 10 5"/>)");

    Instance_Image& whole = Create(u"Whole");
    EXPECT_NE(whole.GetTextureId(), 0u);
    EXPECT_EQ(whole.GetSourceName(), u"Whole");
    EXPECT_EQ(whole.GetImageWidth(), 20u);
    EXPECT_EQ(whole.GetImageHeight(), 12u);
    // The file fills only part of its texture, so the far edges stop at 20 / 32 = 0.625 and 12 /
    // 16 = 0.75. A value of 1 would stretch the padding into view.
    EXPECT_FLOAT_EQ(whole.GetUvRect().right, 20.0f / 32.0f);
    EXPECT_FLOAT_EQ(whole.GetUvRect().bottom, 12.0f / 16.0f);
    EXPECT_EQ(whole.GetQuadMatrix()[6], 10.0f);

    Instance_Image& part = Create(u"Part");
    // Two definitions of the same file share one texture, so pixels written through one image show
    // in the other.
    EXPECT_EQ(part.GetTextureId(), whole.GetTextureId());
    // The size is that of the logical frame, not of the 8 x 6 region that is drawn.
    EXPECT_EQ(part.GetImageWidth(), 100u);
    EXPECT_EQ(part.GetImageHeight(), 100u);
    const UvRect& uv = part.GetUvRect();
    EXPECT_FLOAT_EQ(uv.left, 4.0f / 32.0f);
    EXPECT_FLOAT_EQ(uv.top, 2.0f / 16.0f);
    // The right edge is (4 + 8) / 32 and the bottom edge below is (2 + 6) / 16.
    EXPECT_FLOAT_EQ(uv.right, 12.0f / 32.0f);
    EXPECT_FLOAT_EQ(uv.bottom, 8.0f / 16.0f);
    const Matrix3& quad = part.GetQuadMatrix();
    EXPECT_EQ(quad[0], 8.0f);
    EXPECT_EQ(quad[4], 6.0f);
    // The region's centre within the frame: 10 + 8 / 2 = 14 across and 5 + 6 / 2 = 8 down.
    EXPECT_EQ(quad[6], 14.0f);
    EXPECT_EQ(quad[7], 8.0f);

    // On screen the region's texels land at the offset of the frame, unscaled.
    part.SetPosition(3, 1);
    renderHost->draw = [&] { part.Draw(kIdentityMatrix3, 1.0f); };
    renderer->RenderFrame();
    const std::vector<uint32_t> screen = BackBuffer();
    const std::vector<uint32_t> texels = Gradient(20, 12);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The screen position adds the instance's position (3, 1) to the frame offset (10, 5),
            // so the first texel, (4, 2) of the file, lands at (13, 6). The mask drops the texel's
            // alpha before the comparison.
            ASSERT_EQ(screen[(1 + 5 + y) * kScreenWidth + 3 + 10 + x], texels[(2 + y) * 20 + 4 + x] & 0xFFFFFF)
                << x << "," << y;
        }
    }
    // One row below the region's last row, 11, and on the next line one column left of its first,
    // 13. Both must still be background, which catches a quad that is a pixel too large or
    // shifted.
    EXPECT_EQ(screen[(6 + 6) * kScreenWidth + 13], kBackground & 0xFFFFFF);
    EXPECT_EQ(screen[6 * kScreenWidth + 12], kBackground & 0xFFFFFF);
}

// The frame size comes from the definition and so survives the failed load. The texture has no
// size, and dividing the region's edges by it would give 0 / 0 at the left and 4 / 0 at the right;
// the coordinates must be plain zeros instead.
TEST_F(Instance_ImageTest, MissingFileGivesATextureWithoutSizeAndNoNaN)
{
    Define(R"(<Definition type="image" name="Gone" src="gone.png" bi="10 10 4 4 0 0 1 1"/>)");
    Instance_Image& image = Create(u"Gone");
    EXPECT_EQ(image.GetImageWidth(), 10u);
    EXPECT_EQ(image.GetUvRect().right, 0.0f);
    EXPECT_FALSE(std::isnan(image.GetUvRect().right));
    uint32_t width = 0, height = 0;
    EXPECT_EQ(image.GetPixels(width, height), nullptr);
}

TEST_F(Instance_ImageTest, OpacityMultipliesDownAndKeepsTheTint)
{
    PutPng("a.png", 4, 4, Gradient(4, 4));
    ASSERT_TRUE(AddImageDefinition(library, String(u"A"), String(u"a.png")));
    Instance_Image& image = Create(u"A");
    image.SetColor(0x336699);
    image.SetOpacity(0.5f);
    image.Draw(kIdentityMatrix3, 0.5f);
    std::vector<Gfx::ScreenVertex> vertices = HeldVertices();
    ASSERT_EQ(vertices.size(), 4u);
    // The instance's opacity and the one passed down multiply to 0.25, and 255 * 0.25 = 63.75 is
    // cut to 63, which is 0x3F. The tint fills the lower three bytes unchanged.
    EXPECT_EQ(vertices[0].diffuse, 0x3F336699u);
    batch->SetBatchState(nullptr);

    // Opacities outside 0..1 (a script may set them) stay within the alpha byte.
    image.SetOpacity(3.0f);
    image.Draw(kIdentityMatrix3, 1.0f);
    image.SetOpacity(-1.0f);
    image.Draw(kIdentityMatrix3, 1.0f);
    vertices = HeldVertices();
    ASSERT_EQ(vertices.size(), 8u);
    // Opacity 3 is held at full alpha and -1 at zero. The second quad, from vertex 4 on, is still
    // emitted although it is fully transparent; only an invisible image adds no vertices.
    EXPECT_EQ(vertices[0].diffuse, 0xFF336699u);
    EXPECT_EQ(vertices[4].diffuse, 0x00336699u);
    batch->SetBatchState(nullptr);

    image.SetVisible(false);
    image.Draw(kIdentityMatrix3, 1.0f);
    EXPECT_EQ(batch->GetVertexCount(), 0u);
}

TEST_F(Instance_ImageTest, DropShadowIsOneQuadOffsetBeforeTheImage)
{
    PutPng("a.png", 4, 4, Gradient(4, 4));
    ASSERT_TRUE(AddImageDefinition(library, String(u"A"), String(u"a.png")));
    Instance_Image& image = Create(u"A");
    image.SetPosition(10, 10);
    image.SetOpacity(0.5f);
    // A zero offset switches the shadow off even when its colour has alpha, so just the image's
    // own four vertices are held.
    image.SetDropShadow(0, 0, 0x80102030);
    image.Draw(kIdentityMatrix3, 1.0f);
    EXPECT_EQ(HeldVertices().size(), 4u);
    batch->SetBatchState(nullptr);

    image.SetDropShadow(3, 4, 0x80102030);
    image.Draw(kIdentityMatrix3, 1.0f);
    const std::vector<Gfx::ScreenVertex> vertices = HeldVertices();
    ASSERT_EQ(vertices.size(), 8u);
    // The shadow is queued first and so lies beneath the image: vertices 0 to 3 are the shadow and
    // 4 to 7 the matching corners of the image.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(vertices[i].diffuse, 0x80102030u) << "the shadow colour is not multiplied by opacity";
        EXPECT_EQ(vertices[i].x, vertices[i + 4].x + 3.0f);
        EXPECT_EQ(vertices[i].y, vertices[i + 4].y + 4.0f);
        EXPECT_EQ(vertices[i].u, vertices[i + 4].u);
        // The image does take the opacity: 255 * 0.5 = 127.5 is cut to 0x7F over the default white
        // tint.
        EXPECT_EQ(vertices[i + 4].diffuse, 0x7FFFFFFFu);
    }
    // With the half-pixel offset the image's top-left corner is at (9.5, 9.5).
    EXPECT_EQ(vertices[7].x, 9.5f);
    // Index 7 is the fourth vertex of the image's quad. A plain quad ends with its top-left
    // corner, whereas a cell of a deform grid begins with it.
    EXPECT_EQ(vertices[7].y, 9.5f);
}

TEST_F(Instance_ImageTest, FiltersOnlyWhenTransformedAndAllowed)
{
    PutPng("a.png", 4, 4, Gradient(4, 4));
    ASSERT_TRUE(AddImageDefinition(library, String(u"A"), String(u"a.png")));
    Instance_Image& image = Create(u"A");
    // Filtering needs both a rotation or scale and permission. A scale of 1.0005 is near enough to
    // 1 to count as none, so small rounding errors in a matrix do not blur an image.
    const struct {
        float rotation;
        float scale;
        bool allow;
        uint8_t filter;
    } cases[] = {
        {0.0f, 1.0f, true, 0},
        {std::numbers::pi_v<float> / 6, 1.0f, true, 1},
        {std::numbers::pi_v<float> / 6, 1.0f, false, 0},
        {0.0f, 1.0005f, true, 0},
        {0.0f, 2.0f, true, 1},
    };
    for (const auto& c : cases) {
        image.SetRotation(c.rotation);
        image.SetScale(c.scale, c.scale);
        image.SetAllowFiltering(c.allow);
        image.Draw(kIdentityMatrix3, 1.0f);
        // The batch must hold just this case's segment, or index 0 below would describe an earlier
        // draw; the reset at the end of the loop provides for that.
        ASSERT_EQ(batch->GetSegments().size(), 1u);
        EXPECT_EQ(batch->GetSegments()[0].state.filter, c.filter) << c.rotation << " " << c.scale << " " << c.allow;
        // The half-pixel offset stays on in every case, filtered or not.
        EXPECT_EQ(batch->GetSegments()[0].state.pixelOffset, 1);
        batch->SetBatchState(nullptr);
    }
    // A translation alone is no transform.
    image.SetRotation(0);
    image.SetScale(1, 1);
    image.SetAllowFiltering(true);
    Matrix3 moved = kIdentityMatrix3;
    // Element 6 is the horizontal translation. Even a position halfway between pixels leaves
    // filtering off.
    moved[6] = 100.5f;
    image.Draw(moved, 1.0f);
    EXPECT_EQ(batch->GetSegments()[0].state.filter, 0);
}

TEST_F(Instance_ImageTest, DeformGridDraws127QuadsThroughItsUpdater)
{
    PutPng("a.png", 12, 6, Gradient(12, 6)); // in a 16 x 8 texture
    ASSERT_TRUE(AddImageDefinition(library, String(u"A"), String(u"a.png")));
    Instance_Image& image = Create(u"A");
    Distortion_Mesh* grid = image.CreateDeformGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->GetRows(), 2u);
    EXPECT_EQ(grid->GetColumns(), 128u);
    // 128 columns enclose 127 cells, so one column step is 1 / 127 of the width.
    EXPECT_FLOAT_EQ(grid->GetUStep(), 0.007874016f);
    // At rest the vertices span -0.5 to 0.5 in both directions, the same centred unit square that
    // the quad matrix expects. The texture coordinates end at 12 / 16 and 6 / 8, both 0.75.
    EXPECT_EQ(grid->GetVertex(0, 0).x, -0.5f);
    EXPECT_EQ(grid->GetVertex(1, 127).x, 0.5f);
    EXPECT_EQ(grid->GetVertex(1, 127).y, 0.5f);
    EXPECT_FLOAT_EQ(grid->GetVertex(1, 127).u, 0.75f);
    EXPECT_FLOAT_EQ(grid->GetVertex(1, 127).v, 0.75f);
    // Indices outside the grid are ignored. In a row-by-row array, column 128 of row 0 would be
    // the slot of (1, 0), so that vertex is checked for having stayed put.
    grid->SetVertexOffset(2, 0, 9, 9);
    grid->SetVertexOffset(0, 128, 9, 9);
    EXPECT_EQ(grid->GetVertex(1, 0).x, -0.5f);

    image.Draw(kIdentityMatrix3, 1.0f);
    EXPECT_EQ(batch->GetVertexCount(), 127u * 4);
    batch->SetBatchState(nullptr);

    BendingUpdater updater;
    // The grid is given only a pointer to this local, so the updater must live as long as any draw
    // that uses this grid.
    grid->SetUpdater(&updater);
    image.Draw(kIdentityMatrix3, 1.0f);
    EXPECT_EQ(updater.seen, grid);
    const std::vector<Gfx::ScreenVertex> vertices = HeldVertices();
    ASSERT_EQ(vertices.size(), 127u * 4);
    // The last cell's corners: top-left, top-right, bottom-right (bent), bottom-left; the unit
    // grid is mapped onto 12 x 6 pixels, less the half-pixel offset.
    const Gfx::ScreenVertex* last = &vertices[126 * 4];
    EXPECT_FLOAT_EQ(last[1].x, 11.5f);
    EXPECT_FLOAT_EQ(last[1].y, -0.5f);
    // The bent corner starts at 0.5 and moves to 0.75, which is 1.25 widths from the left edge: 12
    // * 1.25 - 0.5 = 14.5. Its texture coordinate stays at 0.75, so the picture stretches with the
    // vertex.
    EXPECT_FLOAT_EQ(last[2].x, 12.0f * 1.25f - 0.5f);
    EXPECT_FLOAT_EQ(last[2].y, 6.0f * 1.5f - 0.5f);
    EXPECT_FLOAT_EQ(last[2].u, 0.75f);
    // The last cell's left edge is column 126, so it lies 126 / 127 of the way to the right edge
    // of the picture.
    EXPECT_FLOAT_EQ(last[3].u, 0.75f * 126.0f / 127.0f);
    EXPECT_FLOAT_EQ(last[0].v, 0.0f);
    EXPECT_FLOAT_EQ(last[3].v, 0.75f);
    batch->SetBatchState(nullptr);

    // A new grid replaces the old one, at rest and without the updater.
    EXPECT_NE(image.CreateDeformGrid(), nullptr);
    // The grid is fetched again because the earlier pointer belongs to the one just replaced.
    EXPECT_EQ(image.GetDeformGrid()->GetUpdater(), nullptr);
    EXPECT_EQ(image.GetDeformGrid()->GetVertex(1, 127).x, 0.5f);
}

TEST_F(Instance_ImageTest, VideoSourceIsUpdatedOnEachVisibleDrawAndPausedWithItsMovie)
{
    Instance_Image& image = CreateBare(u"video");
    auto owned = std::make_unique<CountingSource>();
    // The raw pointer is taken before the move, since the image owns the source afterwards and the
    // test still has to read its counter.
    CountingSource* source = owned.get();
    image.SetVideoSource(std::move(owned));
    EXPECT_EQ(image.GetVideoSource(), source);
    image.Draw(kIdentityMatrix3, 1.0f);
    image.Draw(kIdentityMatrix3, 1.0f);
    image.SetVisible(false);
    image.Draw(kIdentityMatrix3, 1.0f);
    // Two visible draws count; the hidden third one does not advance the video.
    EXPECT_EQ(source->updates, 2);
    batch->SetBatchState(nullptr);

    // A movie paused with its subtree pauses the video through its images.
    Instance_Base& asNode = image;
    // The call goes through the base type, so it must reach the image's own behaviour by virtual
    // dispatch, as it would for a parent that knows its children only as base instances.
    asNode.SetVideoPaused(true);
    EXPECT_TRUE(source->IsPaused());
    asNode.SetVideoPaused(false);
    EXPECT_FALSE(source->IsPaused());
}

// A 20 x 12 file whose region 8 x 6 at (4, 2) sits at (10, 5) of a 100 x 100 frame.
TEST_F(Instance_ImageTest, GetPixelsIsTransparentBlackOutsideTheRegion)
{
    const std::vector<uint32_t> texels = Gradient(20, 12);
    PutPng("sheet.png", 20, 12, texels);
    Define(R"(<Definition type="image" name="Part" src="sheet.png" bi="100 100 8 6 4 2 10 5"/>
              <Definition type="image" name="Whole" src="sheet.png"/>)");
    Instance_Image& part = Create(u"Part");
    uint32_t width = 0, height = 0;
    const std::unique_ptr<uint32_t[]> pixels = part.GetPixels(width, height);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 100u);
    ASSERT_EQ(height, 100u);
    int copied = 0;
    for (uint32_t y = 0; y < 100; ++y) {
        for (uint32_t x = 0; x < 100; ++x) {
            const bool inside = x >= 10 && x < 18 && y >= 5 && y < 11;
            // Frame pixel (10, 5) reads file texel (4, 2), which is index 2 * 20 + 4 = 44. Outside
            // the region the expected value is 0 in all four channels.
            const uint32_t expected = inside ? texels[(y - 5 + 2) * 20 + (x - 10 + 4)] : 0;
            ASSERT_EQ(pixels[y * 100 + x], expected) << x << "," << y;
            copied += inside;
        }
    }
    // 8 x 6 = 48 pixels took the inside branch, so the loop did not pass by comparing zeros alone.
    EXPECT_EQ(copied, 48);

    Instance_Image& whole = Create(u"Whole");
    const std::unique_ptr<uint32_t[]> all = whole.GetPixels(width, height);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(width, 20u);
    EXPECT_EQ(height, 12u);
    // The 240 pixels are packed 20 to a row; the padding of the 32-wide texture is not passed on.
    EXPECT_EQ(std::vector<uint32_t>(all.get(), all.get() + 240), texels);

    // Without its definition an image has no pixels.
    RemoveDefinition(String(u"Whole"), library);
    EXPECT_EQ(whole.GetPixels(width, height), nullptr);
}

// A region that reaches past the 32 x 16 texture of a 20 x 12 file: only what lies in the texture
// is read or written, and nothing outside the buffers.
TEST_F(Instance_ImageTest, PixelCopiesStayInsideTheTextureAndTheBuffers)
{
    PutPng("sheet.png", 20, 12, Gradient(20, 12));
    // The region would span columns 24 to 63 and rows 10 to 39. The texture ends at column 31 and
    // row 15, which leaves 8 x 6 texels, shown from (2, 3) in the frame.
    Define(R"(<Definition type="image" name="Edge" src="sheet.png" bi="50 40 40 30 24 10 2 3"/>)");
    Instance_Image& edge = Create(u"Edge");
    const std::vector<uint32_t> before = Texels(edge.GetTextureId());
    ASSERT_EQ(before.size(), 32u * 16u);

    uint32_t width = 0, height = 0;
    const std::unique_ptr<uint32_t[]> pixels = edge.GetPixels(width, height);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(width, 50u);
    // Texture columns 24..31 and rows 10..15 are all the region can show.
    EXPECT_EQ(pixels[3 * 50 + 2], before[10 * 32 + 24]);
    EXPECT_EQ(pixels[8 * 50 + 9], before[15 * 32 + 31]);
    // Frame column 10 would be texture column 32 and, on the next line, frame row 9 would be
    // texture row 16. Both are just past the end and come back as transparent black.
    EXPECT_EQ(pixels[3 * 50 + 10], 0u);
    EXPECT_EQ(pixels[9 * 50 + 2], 0u);

    // One colour throughout makes a stray write visible wherever it lands, since each texel
    // outside the overlap is compared with its earlier value.
    std::vector<uint32_t> frame(50 * 40, 0xFFABCDEF);
    edge.SetPixels(frame.data(), 50, 40);
    std::vector<uint32_t> after = Texels(edge.GetTextureId());
    for (uint32_t y = 0; y < 16; ++y) {
        for (uint32_t x = 0; x < 32; ++x) {
            const bool written = x >= 24 && y >= 10;
            ASSERT_EQ(after[y * 32 + x], written ? 0xFFABCDEFu : before[y * 32 + x]) << x << "," << y;
        }
    }

    // A buffer shorter than the frame: only its whole rows are read.
    std::vector<uint32_t> shortFrame(50 * 5, 0xFF000001);
    edge.SetPixels(shortFrame.data(), 50, 5);
    after = Texels(edge.GetTextureId());
    // The region starts at frame row 3, so a buffer of 5 rows supplies only rows 3 and 4. They go
    // to texture rows 10 and 11, while row 12 keeps the colour of the previous write.
    EXPECT_EQ(after[10 * 32 + 24], 0xFF000001u);
    EXPECT_EQ(after[11 * 32 + 24], 0xFF000001u);
    EXPECT_EQ(after[12 * 32 + 24], 0xFFABCDEFu);

    // Without a definition rows go to the texture as given, cut to the texture's size.
    Instance_Image& loose = CreateBare(u"loose");
    loose.SetTextureId(edge.GetTextureId());
    std::vector<uint32_t> big(100 * 100, 0xFF00FF00);
    loose.SetPixels(big.data(), 100, 100);
    after = Texels(edge.GetTextureId());
    // All 32 * 16 = 512 texels are overwritten, including the padding, because there is no
    // definition to limit the write to a region.
    EXPECT_EQ(std::count(after.begin(), after.end(), 0xFF00FF00u), 32 * 16);
    std::vector<uint32_t> narrow(3 * 2, 0xFF0000FF);
    loose.SetPixels(narrow.data(), 3, 2);
    after = Texels(edge.GetTextureId());
    // The 3 x 2 block ends at column 2 of row 1. Its neighbours to the right and below keep the
    // earlier green.
    EXPECT_EQ(after[1 * 32 + 2], 0xFF0000FFu);
    EXPECT_EQ(after[1 * 32 + 3], 0xFF00FF00u);
    EXPECT_EQ(after[2 * 32 + 0], 0xFF00FF00u);
}

// A 6 x 1 image whose alpha runs 0, 1, 127, 128, 129, 255.
TEST_F(Instance_ImageTest, HitTestPixelFollowsTheTypeAndTheThreshold)
{
    const std::vector<uint32_t> alphas = {0, 1, 127, 128, 129, 255};
    std::vector<uint32_t> texels;
    for (uint32_t alpha : alphas) {
        texels.push_back(alpha << 24 | 0x808080);
    }
    PutPng("alpha.png", 6, 1, texels);
    ASSERT_TRUE(AddImageDefinition(library, String(u"Alpha"), String(u"alpha.png")));
    Instance_Image& image = Create(u"Alpha");
    Instance_Image& other = Create(u"Alpha", u"other");

    // An alpha test hits where the alpha is strictly greater than the threshold: with 128, the
    // column of alpha 128 misses and 129 hits. With 0, only fully transparent pixels miss.
    const struct {
        uint32_t type;
        int32_t threshold;
        const char* hits; // one letter per column
    } cases[] = {
        {Instance_Image::kHitBox, 0, "xxxxxx"},
        {Instance_Image::kHitNever, 0, "......"},
        {Instance_Image::kHitAlpha, 0, ".xxxxx"},
        {Instance_Image::kHitAlpha, 128, "....xx"},
        {Instance_Image::kHitAlpha, -1, "......"},
    };
    for (const auto& c : cases) {
        image.SetHitTestType(c.type);
        // The threshold is unsigned, so -1 becomes 4294967295, which no alpha exceeds, and nothing
        // hits.
        image.SetAlphaThreshold(uint32_t(c.threshold));
        for (int32_t x = 0; x < 6; ++x) {
            EXPECT_EQ(image.HitTestPixel(x, 0), c.hits[x] == 'x') << "type " << c.type << " threshold " << c.threshold
                                                                   << " x " << x;
        }
        // Points outside the image miss for each type, even for the box test that accepts each
        // pixel inside.
        EXPECT_FALSE(image.HitTestPixel(6, 0));
        EXPECT_FALSE(image.HitTestPixel(0, 1));
        EXPECT_FALSE(image.HitTestPixel(-1, 0));
    }
    // The mask was built once, in the definition, for every image of it.
    const ImageAlphaMask* mask = ImageDefinition(u"Alpha")->GetAlphaMask();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->alpha[3], 128);
    other.SetHitTestType(Instance_Image::kHitAlpha);
    EXPECT_TRUE(other.HitTestPixel(1, 0));
    EXPECT_EQ(ImageDefinition(u"Alpha")->GetAlphaMask(), mask);

    // An image larger than the definition's mask (a copied size) is answered by the mask only.
    other.SetImageSize(10, 3);
    // (8, 2) is inside the enlarged 10 x 3 image but outside the 6 x 1 mask. Without a check
    // against the mask's own size this would read past its end.
    EXPECT_FALSE(other.HitTestPixel(8, 2));

    // Without a definition nothing hits, whatever the type.
    Instance_Image& loose = CreateBare(u"loose");
    // The size puts (0, 0) inside the image and the default type is the box test, so the absent
    // definition alone causes the miss.
    loose.SetImageSize(6, 1);
    EXPECT_FALSE(loose.HitTestPixel(0, 0));
}

TEST_F(Instance_ImageTest, HitCollectionTestsTheTruncatedPixel)
{
    std::vector<uint32_t> texels = {0, 0xFF000000, 0, 0xFF000000};
    PutPng("alpha.png", 4, 1, texels);
    ASSERT_TRUE(AddImageDefinition(library, String(u"Alpha"), String(u"alpha.png")));
    Instance_Image& parent = CreateBare(u"parent");
    Instance_Image& image = Create(u"Alpha");
    // A hit on an image is reported as its parent's handle, so the image needs a parent for a hit
    // to be told from a miss.
    image.SetParent(parent.GetHandle());
    image.SetHitTestType(Instance_Image::kHitAlpha);
    image.SetPosition(10, 0);
    image.SetScale(2, 2);
    // Local x = (global x - 10) / 2.
    EXPECT_FALSE(image.HitTestPoint(10.5f, 1, nullptr).IsValid());
    // (12 - 10) / 2 = 1, the first opaque column, and 13.9 gives 1.95, which is cut to 1 as well.
    // Rounding to nearest would pick the transparent column 2. At 14.1 the result is 2.05, and the
    // hit ends.
    EXPECT_EQ(image.HitTestPoint(12.0f, 1, nullptr), parent.GetHandle());
    EXPECT_EQ(image.HitTestPoint(13.9f, 1, nullptr), parent.GetHandle());
    EXPECT_FALSE(image.HitTestPoint(14.1f, 1, nullptr).IsValid());
    EXPECT_EQ(image.HitTestPoint(17.9f, 1.9f, nullptr), parent.GetHandle());
    EXPECT_FALSE(image.HitTestPoint(9.9f, 1, nullptr).IsValid());
}

TEST_F(Instance_ImageTest, NuggetsSetTheMaterialAndTheHitTestOfNewImages)
{
    PutPng("a.png", 4, 4, Gradient(4, 4));
    ASSERT_TRUE(AddImageDefinition(library, String(u"A"), String(u"a.png")));
    XmlNode nuggets;
    ASSERT_TRUE(nuggets.Parse("<Nuggets><MaterialNugget><Material>additive</Material><Masking>MaskedIn</Masking>"
                              "</MaterialNugget><HitTestTypeNugget><HitTest>None</HitTest><Threshold>-5</Threshold>"
                              "</HitTestTypeNugget></Nuggets>",
                              false));
    // The nuggets must be on the definition before the image is made, since they are applied at
    // creation.
    FindDefinition(String(u"A"), -1, library)->LoadNuggets(nuggets, String());
    Instance_Image& image = Create(u"A");
    // DoNotInherit appears although the nugget names only the blend and the masking: a material
    // set this way also stops the instance from taking its parent's.
    EXPECT_EQ(image.GetMaterial(), Material::Additive | Material::MaskedIn | Material::DoNotInherit);
    EXPECT_EQ(image.GetHitTestType(), Instance_Image::kHitNever);
    EXPECT_EQ(image.GetAlphaThreshold(), uint32_t(-5));

    // The material goes to any instance; the hit-test rule only to images.
    const NuggetList& list = FindDefinition(String(u"A"), -1, library)->GetNuggets();
    Instance_Base base;
    base.Init(String(u"base"));
    ApplyNuggetsOnCreated(list, &base);
    EXPECT_EQ(base.GetMaterial(), Material::Additive | Material::MaskedIn | Material::DoNotInherit);
    // A null instance is accepted and nothing happens.
    ApplyNuggetsOnCreated(list, nullptr);
}

} // namespace
