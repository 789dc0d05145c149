#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/scene/Distortion_Mesh.h"
#include "game/shell/PhotoAlbum.h"

using KavellEngine::Distortion_Mesh;
using Petalwick::PhotoAlbum;

namespace {

constexpr uint32_t kColumns = Distortion_Mesh::kColumns;
constexpr float kNear = 1e-5f;

// Where one column of a spread's mesh stands: the top and the bottom point.
struct Column {
    float x0;
    float y0;
    float x1;
    float y1;
};

std::vector<Column> Place(PhotoAlbum::CurlHandler& handler, int32_t progress, bool backward)
{
    handler.Start(backward);
    handler.SetProgress(progress);
    Distortion_Mesh mesh({0.0f, 0.0f, 1.0f, 1.0f});
    handler.UpdateMesh(mesh);
    std::vector<Column> columns;
    for (uint32_t i = 0; i < kColumns; ++i) {
        const Distortion_Mesh::Vertex& top = mesh.GetVertex(0, i);
        const Distortion_Mesh::Vertex& bottom = mesh.GetVertex(1, i);
        columns.push_back({top.x, top.y, bottom.x, bottom.y});
    }
    return columns;
}

float RestX(uint32_t column)
{
    return static_cast<float>(column) / (kColumns - 1) - 0.5f;
}

} // namespace

// At the start of a turn the leaving spread lies flat and the arriving one is gathered into a
// line at the outer edge (the right for a forward turn, the left for a backward one). At its end
// both lie flat: the arriving one at rest, the leaving one with its turned half gathered at the
// middle line under it.
TEST(PhotoAlbumCurlTest, ATurnStartsWithALineAtTheEdgeAndEndsFlat)
{
    PhotoAlbum::MyHandler leaving;
    PhotoAlbum::MyHandler2 arriving;
    for (const bool backward : {false, true}) {
        SCOPED_TRACE(backward ? "backward" : "forward");
        const float edge = backward ? -0.5f : 0.5f;
        const std::vector<Column> leavingAtStart = Place(leaving, 0, backward);
        const std::vector<Column> arrivingAtStart = Place(arriving, 0, backward);
        const std::vector<Column> leavingAtEnd = Place(leaving, PhotoAlbum::kTurnSteps, backward);
        const std::vector<Column> arrivingAtEnd = Place(arriving, PhotoAlbum::kTurnSteps, backward);
        for (uint32_t i = 0; i < kColumns; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(leavingAtStart[i].x0, RestX(i), kNear);
            EXPECT_NEAR(leavingAtStart[i].y0, -0.5f, kNear);
            EXPECT_NEAR(arrivingAtStart[i].x0, edge, kNear);
            EXPECT_NEAR(arrivingAtStart[i].x1, edge, kNear);
            EXPECT_NEAR(arrivingAtStart[i].y0, -0.5f, kNear);
            EXPECT_NEAR(arrivingAtStart[i].y1, 0.5f, kNear);

            EXPECT_NEAR(arrivingAtEnd[i].x0, RestX(i), kNear);
            EXPECT_NEAR(arrivingAtEnd[i].y0, -0.5f, kNear);
            EXPECT_NEAR(arrivingAtEnd[i].y1, 0.5f, kNear);
            const float turnedHalf = backward ? std::max(RestX(i), 0.0f) : std::min(RestX(i), 0.0f);
            EXPECT_NEAR(leavingAtEnd[i].x0, turnedHalf, kNear);
            EXPECT_NEAR(leavingAtEnd[i].x1, turnedHalf, kNear);
            EXPECT_NEAR(leavingAtEnd[i].y0, -0.5f, kNear);
            EXPECT_NEAR(leavingAtEnd[i].y1, 0.5f, kNear);
        }
    }
}

// Halfway (progress 100: fold at 0.75, radius 0.125, a quarter turn 0.196 wide) the leaving
// spread's outer edge stands upright at the fold plus the radius, seen edge-on and taller by the
// radius each way; the arriving spread's columns between its curl and that line are gathered on
// it, and its outer edge lies flat.
TEST(PhotoAlbumCurlTest, HalfwayThePageStandsAtTheFoldPlusTheRadius)
{
    PhotoAlbum::MyHandler leaving;
    PhotoAlbum::MyHandler2 arriving;
    const std::vector<Column> left = Place(leaving, 100, false);
    const std::vector<Column> right = Place(arriving, 100, false);
    const float standing = 0.75f + 0.125f - 0.5f;
    EXPECT_NEAR(left[kColumns - 1].x0, standing, kNear);
    EXPECT_NEAR(left[kColumns - 1].y0, -0.625f, kNear);
    EXPECT_NEAR(left[kColumns - 1].y1, 0.625f, kNear);
    EXPECT_NEAR(left[40].x0, RestX(40), kNear) << "before the fold the page is flat";
    EXPECT_NEAR(right[100].x0, standing, kNear);
    EXPECT_NEAR(right[100].y0, -0.5f, kNear);
    EXPECT_NEAR(right[kColumns - 1].x0, 0.5f, kNear);
    EXPECT_GT(right[0].y1, 0.5f + kNear) << "the arriving page's first columns are still on the curl";
}

// A backward turn is the forward one seen in a mirror: column i stands where column n - 1 - i
// stands forward, on the other side of the middle.
TEST(PhotoAlbumCurlTest, ABackwardTurnMirrorsTheForwardOne)
{
    PhotoAlbum::MyHandler leaving;
    PhotoAlbum::MyHandler2 arriving;
    for (PhotoAlbum::CurlHandler* handler : std::initializer_list<PhotoAlbum::CurlHandler*>{&leaving, &arriving}) {
        for (const int32_t progress : {0, 1, 30, 77, 100, 120, 160, 199, 200}) {
            SCOPED_TRACE(progress);
            const std::vector<Column> forward = Place(*handler, progress, false);
            const std::vector<Column> backward = Place(*handler, progress, true);
            for (uint32_t i = 0; i < kColumns; ++i) {
                const Column& mirrored = forward[kColumns - 1 - i];
                EXPECT_NEAR(backward[i].x0, -mirrored.x0, kNear);
                EXPECT_NEAR(backward[i].x1, -mirrored.x1, kNear);
                EXPECT_NEAR(backward[i].y0, mirrored.y0, kNear);
                EXPECT_NEAR(backward[i].y1, mirrored.y1, kNear);
            }
        }
    }
}

// Every progress, also one the handlers were never meant to get, places every point somewhere
// near the page: never a NaN, never off to infinity.
TEST(PhotoAlbumCurlTest, NoProgressGivesAPointOffThePage)
{
    PhotoAlbum::MyHandler leaving;
    PhotoAlbum::MyHandler2 arriving;
    for (PhotoAlbum::CurlHandler* handler : std::initializer_list<PhotoAlbum::CurlHandler*>{&leaving, &arriving}) {
        for (int32_t progress = -50; progress <= 250; ++progress) {
            for (const bool backward : {false, true}) {
                const std::vector<Column> columns = Place(*handler, progress, backward);
                for (const Column& column : columns) {
                    for (const float value : {column.x0, column.y0, column.x1, column.y1}) {
                        ASSERT_TRUE(std::isfinite(value)) << "progress " << progress;
                        ASSERT_LE(std::abs(value), 1.0f) << "progress " << progress;
                    }
                }
            }
        }
    }
    leaving.SetProgress(-5);
    EXPECT_EQ(leaving.GetProgress(), 0);
    leaving.SetProgress(900);
    EXPECT_EQ(leaving.GetProgress(), PhotoAlbum::kTurnSteps);
}
