/*
 * Checks what a render canvas records and what reaches the screen when a movie draws it. Most
 * tests draw on a canvas made by the canvas manager and look at its commands, which point into
 * vertex and index arrays shared by the whole canvas. A new canvas records into layer 1 until
 * another layer is chosen, so the tests read that layer by default. The movie and script tests use
 * the canvas that belongs to an instance.
 */
#include "tests/engine/scene/ImageSceneFixture.h"

#include "engine/core/Logger.h"
#include "engine/render/RenderCanvas.h"
#include "engine/runtime/LuaMgr.h"
#include "engine/scene/Instance_Movie.h"
#include "engine/scene/UserInterface.h"

using namespace ImageSceneTesting;
using Platform::Gfx::PrimitiveType;

namespace {

class RenderCanvasTest : public ImageSceneTest {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because the next line uses its renderer.
        ImageSceneTest::SetUp();
        canvases = dynamic_cast<CRenderCanvasManager*>(renderer->GetCanvasManager());
        ASSERT_NE(canvases, nullptr);
        canvas = canvases->CreateCanvas();
    }

    // The number of vertices of each colour among a command's vertices.
    std::map<uint32_t, int> ColourCounts(const CRenderCanvas::Command& command) const
    {
        std::map<uint32_t, int> counts;
        for (uint32_t i = 0; i < command.vertexCount; ++i) {
            // All commands share one vertex array, so the command's first vertex is added to reach
            // its own part.
            ++counts[canvas->GetVertices()[command.firstVertex + i].diffuse];
        }
        return counts;
    }

    CRenderCanvasManager* canvases = nullptr;
    std::unique_ptr<CRenderCanvas> canvas;
};

} // namespace

// Only neighbouring shapes of one kind are merged. The line ends the first command, and the
// rectangle after it opens a third instead of joining the first, which keeps the drawing order.
TEST_F(RenderCanvasTest, ShapesOfOneKindShareACommand)
{
    canvas->DrawRect(0, 0, 4, 4, 0xFFFF0000, true);
    canvas->DrawRect(5, 5, 4, 4, 0xFFFF0000, true);
    ASSERT_EQ(canvas->GetCommands(1).size(), 1u);
    EXPECT_EQ(canvas->GetCommands(1)[0].primitiveCount, 4u);
    canvas->DrawLine({0, 0}, {3, 3}, 0xFF00FF00);
    canvas->DrawRect(1, 1, 2, 2, 0xFF0000FF, true);
    ASSERT_EQ(canvas->GetCommands(1).size(), 3u);
    EXPECT_EQ(canvas->GetCommands(1)[1].type, PrimitiveType::LineList);
    EXPECT_TRUE(canvas->IsLayerEmpty(0));

    // Indices count from their command's first vertex.
    const CRenderCanvas::Command& third = canvas->GetCommands(1)[2];
    // Two rectangles with four vertices each and a line with two come first: 4 + 4 + 2 = 10. The
    // last of the third command's six indices is therefore 3, not 13.
    EXPECT_EQ(third.firstVertex, 10u);
    EXPECT_EQ(canvas->GetIndices()[third.firstIndex + 5], 3u);
}

// A circle with two segments and a line through one point record nothing. An outline of three
// segments shares its three vertices and closes on the first; a filled circle adds a centre, so
// eight triangles need nine vertices.
TEST_F(RenderCanvasTest, CirclesAndPolyLinesNeedEnoughPoints)
{
    canvas->DrawCircle({10, 10}, 5, 0xFFFFFFFF, false, 2);
    const Point2 one[] = {{0, 0}};
    canvas->DrawPolyLine(1, one, 0xFFFFFFFF);
    EXPECT_TRUE(canvas->IsEmpty());
    canvas->DrawCircle({10, 10}, 5, 0xFFFFFFFF, false, 3);
    ASSERT_EQ(canvas->GetCommands(1).size(), 1u);
    EXPECT_EQ(canvas->GetCommands(1)[0].primitiveCount, 3u);
    EXPECT_EQ(canvas->GetCommands(1)[0].vertexCount, 3u);
    canvas->DrawCircle({10, 10}, 5, 0xFFFFFFFF, true, 8);
    EXPECT_EQ(canvas->GetCommands(1).back().primitiveCount, 8u);
    EXPECT_EQ(canvas->GetCommands(1).back().vertexCount, 9u);
}

TEST_F(RenderCanvasTest, APieChartFillsItsHundredSlices)
{
    // The values are slices out of a hundred: 30 gives 2 * 30 + 1 = 61 vertices and 50 gives 101.
    // The 20 slices left over are filled in black, with 41 vertices.
    canvas->DrawPieChart({20, 20}, 10, {{0xFFFF0000, 30}, {0xFF0000FF, 50}});
    ASSERT_EQ(canvas->GetCommands(1).size(), 1u);
    std::map<uint32_t, int> counts = ColourCounts(canvas->GetCommands(1)[0]);
    // Two rim vertices a slice, and one centre an entry.
    EXPECT_EQ(counts[0xFFFF0000], 61);
    EXPECT_EQ(counts[0xFF0000FF], 101);
    EXPECT_EQ(counts[0xFF000000], 41);
    EXPECT_EQ(canvas->GetCommands(1)[0].primitiveCount, 100u);

    canvas->Reset();
    // 150 is cut to the hundred slices there are, which gives 2 * 100 + 1 = 201 vertices.
    canvas->DrawPieChart({20, 20}, 10, {{0xFFFF0000, 150}});
    counts = ColourCounts(canvas->GetCommands(1)[0]);
    EXPECT_EQ(counts[0xFFFF0000], 201);
    canvas->Reset();
    // Without entries there is no chart at all, not even a black one.
    canvas->DrawPieChart({20, 20}, 10, {});
    EXPECT_TRUE(canvas->IsEmpty());
}

TEST_F(RenderCanvasTest, HitRegionsAreTestedTrianglesFirst)
{
    canvas->AddHitRect({0, 0}, {10, 10}, 1, 10);
    canvas->AddHitCircle({5, 5}, 2, 2, 20);
    canvas->AddHitTriangle({4, 4}, {8, 4}, {4, 8}, 3, 30);
    uint64_t tag = 0;
    uint64_t value = 0;
    // (5, 5) lies in all three regions and the triangle answers. (3.5, 5) is left of the triangle
    // but 1.5 from the circle's centre, so the circle answers before the rectangle.
    ASSERT_TRUE(canvas->HitTest({5, 5}, &tag, &value));
    EXPECT_EQ(tag, 3u);
    EXPECT_EQ(value, 30u);
    ASSERT_TRUE(canvas->HitTest({3.5f, 5}, &tag, nullptr));
    EXPECT_EQ(tag, 2u);
    // The corner itself counts as inside the rectangle. Either output pointer may be null when the
    // caller does not need it.
    ASSERT_TRUE(canvas->HitTest({10, 0}, nullptr, &value));
    EXPECT_EQ(value, 10u);
    EXPECT_FALSE(canvas->HitTest({11, 5}, &tag, &value));
}

TEST_F(RenderCanvasTest, AMovieDrawsItsCanvasAroundItsChildren)
{
    Instance_Movie movie;
    movie.Init(String(u"m"));
    movie.RegisterWith(treeHost);
    movie.SetPosition(8, 6);
    IRenderCanvas* drawing = movie.GetCanvas(true);
    ASSERT_NE(drawing, nullptr);
    drawing->SetLayer(0);
    drawing->DrawRect(0, 0, 10, 6, 0xFFFF0000, true);
    drawing->SetLayer(1);
    drawing->DrawRect(2, 2, 4, 2, 0xFF00FF00, true);
    // The callback stays installed for the second frame below and refers to the movie, so the
    // movie must outlive both calls.
    renderHost->draw = [&movie] { movie.Draw(kIdentityMatrix3, 1.0f); };
    renderer->RenderFrame();
    const std::vector<uint32_t> pixels = BackBuffer();
    auto at = [&pixels](int x, int y) { return pixels[static_cast<size_t>(y * kScreenWidth + x)]; };
    // The movie's position shifts the canvas, so the red rectangle covers x = 8 to 17 and y = 6 to
    // 11. (17, 11) is its last pixel and (18, 6) is just outside. Layer 1 lies on top, with green
    // at x = 10 to 13 and y = 8 to 9.
    EXPECT_EQ(at(8, 6), 0xFF0000u);
    EXPECT_EQ(at(17, 11), 0xFF0000u);
    EXPECT_EQ(at(18, 6), kBackground & 0xFFFFFFu);
    EXPECT_EQ(at(11, 9), 0x00FF00u);

    // Hidden with auto clear: nothing drawn, and the canvas is emptied all the same.
    drawing->SetVisible(false);
    drawing->SetAutoClear(true);
    renderer->RenderFrame();
    EXPECT_EQ(BackBuffer()[static_cast<size_t>(6 * kScreenWidth + 8)], kBackground & 0xFFFFFFu);
    EXPECT_TRUE(drawing->IsEmpty());

    // A lost device empties every canvas.
    drawing->DrawLine({0, 0}, {1, 1}, 0xFFFFFFFF);
    canvases->OnDeviceLost();
    EXPECT_TRUE(drawing->IsEmpty());
}

// A recorded rectangle refers to its texture by id until it is drawn, so the canvas marks the
// texture persistent and Reset takes the mark away. The corner at 0 is stored as -0.5, half a
// pixel to the left.
TEST_F(RenderCanvasTest, TexturedRectanglesKeepTheirTexturesLoaded)
{
    PutPng("tile.png", 4, 4, std::vector<uint32_t>(16, 0xFF00FFFF));
    const uint32_t id = resources.CreateTextureResource(String(u"tile.png"), false);
    ASSERT_NE(id, 0u);
    canvas->DrawTexturedRect(0, 0, 4, 4, 0xFFFFFFFF, id, nullptr);
    EXPECT_TRUE(resources.GetResource(id, true)->IsPersistent());
    EXPECT_FLOAT_EQ(canvas->GetVertices()[0].x, -0.5f);
    canvas->Reset();
    EXPECT_FALSE(resources.GetResource(id, true)->IsPersistent());
}

TEST_F(RenderCanvasTest, TextsAreFormattedIntoOneTexturedRectangle)
{
    int width = -1;
    int height = -1;
    // The text formats to nothing, so the sizes keep their old values and no command is recorded.
    // These checks need no font and therefore run before the possible skip.
    canvas->MeasureText(width, height, 12, String(u"%s"), String());
    EXPECT_EQ(width, -1);
    canvas->DrawText({1, 2}, 12, 0xFFFFFFFF, String(u"%s"), String());
    EXPECT_TRUE(canvas->IsEmpty());

    canvas->MeasureText(width, height, 12, String(u"fps %d"), 60);
    if (width <= 0) {
        GTEST_SKIP() << "no monospaced system font (fonts-dejavu-core) to draw debug texts with";
    }
    EXPECT_GT(height, 0);
    canvas->DrawText({1, 2}, 12, 0xFFFFFFFF, String(u"fps %d"), 60);
    ASSERT_EQ(canvas->GetCommands(1).size(), 1u);
    EXPECT_NE(canvas->GetCommands(1)[0].textureId, 0u);
    // Vertex 2 is on the right edge: the start at x = 1 plus the measured width, so measuring and
    // drawing must agree.
    EXPECT_FLOAT_EQ(canvas->GetVertices()[2].x, 1.0f + static_cast<float>(width));
}

TEST_F(RenderCanvasTest, ScriptsDrawOnTheCanvasOfAnInstance)
{
    Logger logger;
    LuaMgr lua;
    ASSERT_TRUE(lua.Initialize());
    UserInterface ui(nullptr, nullptr);
    // The scripts are handed over before Initialize, and the script below runs after it, when the
    // global root can be used.
    ui.SetScripts(&lua);
    ASSERT_TRUE(ui.Initialize());
    // The rectangle is drawn before the pass is changed and lands in layer 1; the circle follows
    // in layer 0. CanvasClear later has to empty both.
    ASSERT_TRUE(lua.DoString(String(u"assert(root:CanvasIsClear())\n"
                                    "root:CanvasDrawRectFilled(0, 0, 4, 4, 0xffff0000)\n"
                                    "root:CanvasSetRenderPass(0)\n"
                                    "root:CanvasDrawCircle(5, 5, 3, 0xff00ff00, 6)\n"
                                    "root:CanvasSetClearOnRender(true)\n"
                                    "assert(root:CanvasGetClearOnRender() and root:CanvasGetVisible())\n"
                                    "assert(not root:CanvasIsClear())")))
        << logger.GetLastLine().ToUtf8();
    auto* drawing = dynamic_cast<CRenderCanvas*>(ui.GetRoot()->GetCanvas(false));
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetCommands(1).size(), 1u);
    ASSERT_EQ(drawing->GetCommands(0).size(), 1u);
    EXPECT_EQ(drawing->GetCommands(0)[0].primitiveCount, 6u);
    ASSERT_TRUE(lua.DoString(String(u"root:CanvasClear()")));
    EXPECT_TRUE(drawing->IsEmpty());
}
