/*
 * Checks the helpers that the puzzles share against small inputs whose results can be worked out
 * by hand: angles, colours, random choices, piece and strip meshes, edge masks and the choice of
 * star pictures. Random helpers are drawn many times and held to bounds that fit each draw, since
 * no seed is set here. Mesh tests hold the drawn shapes to the same angles and corners as the
 * collider outlines and the line maths. One test loads the StokeMask pictures themselves, and the
 * star test depends on the order of its calls.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/assets/preferences.h"
#include "engine/base/math/random.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"
#include "toolkit/puzzles/meshes.h"
#include "toolkit/puzzles/rendering.h"
#include "toolkit/puzzles/stars.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

using PuzzleToolsTest = EngineTest;

float Degrees(Vector2 point) { return Math::AnglePointRight(point); }

// The clamps add or take off whole turns until the value fits and keep both ends of the range: 540
// loses one turn and stays at 180, and 720 stops at 360 instead of going on to 0.
TEST_F(PuzzleToolsTest, AnglesComeIntoTheirRanges) {
    EXPECT_FLOAT_EQ(Math::AngleClamp180(540), 180);
    EXPECT_FLOAT_EQ(Math::AngleClamp180(-540), -180);
    EXPECT_FLOAT_EQ(Math::AngleClamp360(720), 360);
    EXPECT_FLOAT_EQ(Math::AngleClamp360(-0.5f), 359.5f);
    // Straight down has a cosine of 0, so acos gives 90 and the negative y mirrors it to 270. The
    // zero vector has no direction and counts as 0.
    EXPECT_FLOAT_EQ(Degrees({0, -1}), 270);
    EXPECT_FLOAT_EQ(Degrees({0, 0}), 0);
    EXPECT_NEAR(Degrees({-1, 1}), 135, 1e-3);
    // Clockwise from up is right; the counter-clockwise turn would give (-1, 0).
    const Vector2 clockwise = Math::RotateV2Clock({0, 1}, 90);
    EXPECT_NEAR(clockwise.x, 1, 1e-5);
    EXPECT_NEAR(clockwise.y, 0, 1e-5);
}

// Each pair of digits is one channel out of 255: 99 is 153, and 153 / 255 is 0.6. Six digits leave
// the alpha at 1, eight set it.
TEST_F(PuzzleToolsTest, ColoursAreReadFromCapitalHexadecimals) {
    const Color purple = RandomTools::ColorFromString("990099");
    EXPECT_NEAR(purple.r, 0.6f, 1e-5);
    EXPECT_EQ(purple.g, 0);
    EXPECT_NEAR(purple.b, 0.6f, 1e-5);
    EXPECT_EQ(purple.a, 1);
    EXPECT_NEAR(RandomTools::ColorFromString("FFFFFF80").a, 128.f / 255.f, 1e-5);
    // Lower-case letters count as 0.
    const Color lower = RandomTools::ColorFromString("ff0000");
    EXPECT_EQ(lower.r + lower.g + lower.b, 0);
    // The remainder of -3 by 8 stays negative in C++ and picks no set, while 10 leaves 2, which
    // falls to the default set.
    EXPECT_TRUE(RandomTools::AvailableForBackgroundColors(-3).empty());
    EXPECT_EQ(RandomTools::AvailableForBackgroundColors(10)[1], RandomTools::ColorFromString("EA5C5C"));
}

TEST_F(PuzzleToolsTest, GradientsFollowTheBackgroundsFamily) {
    const std::vector<Color> pastel = RandomTools::AvailableGradients(4 + 1);
    for (int draw = 0; draw < 30; ++draw) {
        for (int index : {0, 3, 6}) {
            // The brightest first colour of the four deep sets is E078A4, whose channels add up to
            // 508 / 255, about 1.99.
            const std::vector<Color> deep = RandomTools::AvailableGradients(index);
            // Every deep set starts darker than any pastel one.
            EXPECT_LT(deep[0].r + deep[0].g + deep[0].b, 2.2f) << index;
        }
        for (int index : {5, 7, 9}) {
            // The dimmest first colour here is 19E1FF at 505 / 255, about 1.98, so all six pastel
            // sets pass the bound of 1.9, while three of the four deep ones would fail it.
            const std::vector<Color> light = RandomTools::AvailableGradients(index);
            EXPECT_GT(light[0].r + light[0].g + light[0].b, 1.9f) << index;
        }
    }
}

TEST_F(PuzzleToolsTest, StartAnglesAreNeverUpright) {
    for (int draw = 0; draw < 200; ++draw) {
        // Six rays give one to five steps of 60 and at most one whole turn, so the largest angle
        // is 300 + 360 = 660. Multiples of 60 are exact in a float, which allows the plain
        // comparisons with 0.
        const float six = RandomTools::GetRotateAngle(0, 1, 6);
        EXPECT_EQ(std::fmod(six, 60.f), 0);
        EXPECT_NE(std::fmod(six, 360.f), 0);
        EXPECT_LE(six, 660);
        // Four rays draw from a continuous range and not from a grid, so what can be checked is
        // the distance from upright once whole turns are taken off.
        const float four = std::fmod(RandomTools::GetRotateAngle(0, 1, 4), 360.f);
        EXPECT_GE(four, 45);
        EXPECT_LE(four, 315);
    }
    EXPECT_THAT(RandomTools::GetQueueArray(1), ElementsAre(0));
    EXPECT_TRUE(RandomTools::GetQueueArray(0).empty());
    const std::vector<int> order = RandomTools::GetQueueArray(4);
    // One toss decides the direction of the whole list, so no order but these two can come out.
    EXPECT_TRUE(order == std::vector<int>({0, 1, 2, 3}) || order == std::vector<int>({3, 2, 1, 0}));
}

TEST_F(PuzzleToolsTest, FourRaysTurnByAnEighthAndOthersByTheirRay) {
    const RotatedPieceBehaviourSettings four(4, 0.8f, 150, 0.15f, 0.1f);
    EXPECT_EQ(four.AngleTapMove, 45);
    EXPECT_EQ(four.MaxAngleDistance, 25);
    EXPECT_EQ(four.RoundingAngle, 1);
    // Six rays take the general branch, where 360 / 6 = 60 serves both as the turn of a tap and as
    // the rounding step.
    const RotatedPieceBehaviourSettings six(6, 0.8f, 150, 0.15f, 0.1f);
    EXPECT_EQ(six.AngleTapMove, 60);
    EXPECT_EQ(six.MaxAngleDistance, 1);
    EXPECT_EQ(six.RoundingAngle, 60);
}

TEST_F(PuzzleToolsTest, PieceMeshesHaveARimOfRaysAndCloseOnTheFirst) {
    const TexturedObjectData data({}, std::make_shared<Texture>(200, 100), 0);
    const RotatedPieceDescriptor polygon(4, Color::White(), 8, RotatedPieceType::Polygon, 0);
    // A polygon has a centre and two vertices a ray, 9 for four rays, and three triangles a ray,
    // 36 indices. The ring has no centre and takes four vertices and six triangles a ray.
    const auto whole = MeshFactory::PolygonMesh(polygon, data, 50, {0.5f, 0.5f});
    EXPECT_EQ(whole->VertexCount(), 2 * 4 + 1);
    EXPECT_EQ(whole->Triangles().size(), 3u * 3 * 4);
    const auto ring = MeshFactory::PolygonConcentricMesh(polygon, data, 20, 50, {0.5f, 0.5f});
    EXPECT_EQ(ring->VertexCount(), 4 * 4);
    EXPECT_EQ(ring->Triangles().size(), 3u * 6 * 4);
    for (const auto& mesh : {whole, ring}) {
        // The last ray has to join the first one again; an index that simply ran on there would
        // point past the vertices.
        for (int index : mesh->Triangles()) EXPECT_LT(index, mesh->VertexCount());
    }
    const RotatedPieceDescriptor flower(6, Color::White(), 8, RotatedPieceType::RoundOrFlower, 0);
    EXPECT_EQ(MeshFactory::FlowerMesh(flower, data, 50, {0.5f, 0.5f}, 5)->VertexCount(), 20 * 6 + 1);

    // The corners of a four-ray polygon lie at 45 degrees and each quarter after, in the mesh and its collider.
    std::vector<float> corners;
    for (const Vector2& point : PolygonColliderFactory::PolygonPoints(50, 4)) corners.push_back(Degrees(point));
    // Sorted because the order in which the outline lists its corners is not part of the check.
    std::ranges::sort(corners);
    EXPECT_THAT(corners, Pointwise(FloatNear(1e-3f), std::vector<float>{45, 135, 225, 315}));
    const Vector3 rim = whole->Vertices()[2];
    EXPECT_NEAR(Degrees({rim.x, rim.y}), 45, 1e-3);
    // Each vertex shows the picture under it: the centre the middle, the rim that far from it.
    EXPECT_EQ(whole->Uvs()[0], Vector2(0.5f, 0.5f));
    // The picture is 200 wide, so a vertex some pixels right of the centre shows the picture that
    // many 200ths right of its middle.
    EXPECT_NEAR(whole->Uvs()[2].x, 0.5f + rim.x / 200, 1e-6);
    EXPECT_EQ(whole->Uvs(1)[2].y, 2);
    EXPECT_EQ(whole->Uvs(1)[1].y, 0);
}

TEST_F(PuzzleToolsTest, OutlinesTakeTheirShapeFromTheLerp) {
    // At 1 a flower is a circle, and a star's valleys reach its points.
    for (const Vector2& point : PolygonColliderFactory::FlowerPoints(50, 6, 5, 1)) {
        // For six rays this is 50 * 0.5 / 0.866 * 1.225, about 35.4, and the same distance for
        // each point is what makes the outline a circle.
        EXPECT_NEAR(point.Magnitude(), 50 * 0.5f / std::sin(60 * ::Engine::Math::kDeg2Rad) * std::sqrt(1.5f), 1e-2);
    }
    for (const Vector2& point : PolygonColliderFactory::StarPoints(50, 5, 1)) EXPECT_NEAR(point.Magnitude(), 50, 1e-3);
    const std::vector<Vector2> star = PolygonColliderFactory::StarPoints(100, 5, 0);
    // With five rays this is 100 * 0.5 / 0.809, about 61.8, so at 0 the first point is a valley
    // well inside the radius of 100.
    EXPECT_NEAR(star[0].Magnitude(), 100 * 0.5f / std::sin(54 * ::Engine::Math::kDeg2Rad), 1e-2);
}

TEST_F(PuzzleToolsTest, StripBoundariesSpanTheViewWithEqualEnds) {
    for (int draw = 0; draw < 20; ++draw) {
        // Six strips need seven boundaries. The picture reaches from -500 to 500, so the outer
        // boundaries pass it by 20 on both sides. The inner ones are only asked to keep rising, as
        // two that met or crossed would leave a strip without width.
        const std::vector<Vector2> points = MeshMath::GoodPosesForStrokes({1000, 600}, 0, 6, 40);
        ASSERT_EQ(points.size(), 7u);
        EXPECT_NEAR(points.front().x, -520, 1e-2);
        EXPECT_NEAR(points.back().x, 520, 1e-2);
        const float first = points[1].x - points[0].x, last = points[6].x - points[5].x;
        EXPECT_NEAR(first, last, 1e-2);
        for (int i = 1; i < 7; ++i)
            EXPECT_GT(points[static_cast<std::size_t>(i)].x, points[static_cast<std::size_t>(i - 1)].x);
    }
    // An upright strip runs along the height of 600, one at 90 degrees along the width of 1000.
    EXPECT_FLOAT_EQ(MeshMath::CalculateStrokeLength({1000, 600}, 0), 600);
    EXPECT_NEAR(MeshMath::CalculateStrokeLength({1000, 600}, 90), 1000, 1e-2);
}

TEST_F(PuzzleToolsTest, AStripIsTouchedInsideItsOwnBand) {
    // Upright strips between x 200 and 400 of a 1000 x 600 picture.
    const std::vector<Vector2> band = PolygonColliderFactory::StrokePoints({1000, 600}, {200, 300}, {400, 300}, {0, 1});
    // The boundaries are given from the picture's edge and the outline from its centre, so 200
    // becomes 200 - 500 = -300 and 400 becomes -100.
    std::vector<float> xs;
    for (const Vector2& point : band) xs.push_back(point.x);
    EXPECT_NEAR(*std::ranges::min_element(xs), -300, 1e-2);
    EXPECT_NEAR(*std::ranges::max_element(xs), -100, 1e-2);
}

TEST_F(PuzzleToolsTest, MasksSplitAPicturesSoftEdgeIntoOutsideEdgeAndInside) {
    auto source = std::make_shared<Texture>(3, 1);
    // One alpha for each zone: 63 / 255 is 0.247, just below the lower bound of 0.25; 127 / 255 is
    // 0.498, between the two; 192 / 255 is 0.753, just above 0.75.
    source->SetPixels(std::vector<Color32>{{0, 0, 0, 63}, {0, 0, 0, 127}, {0, 0, 0, 192}});
    source->Apply();
    const ProceduralTextureFactory::Masks masks = ProceduralTextureFactory::CreateForStrokes(source, 0.25f, 0.75f);
    const std::vector<Color32>& right = masks.right->Pixels();
    // Outside is blue without alpha, inside green and opaque. The soft pixel is blue as well but
    // nearly opaque, so it takes colour and alpha together to tell the three zones apart.
    EXPECT_EQ(right[0], Color32(0, 0, 255, 0));
    EXPECT_EQ(right[1].b, 255);
    EXPECT_GT(right[1].a, 250);
    EXPECT_EQ(right[2], Color32(0, 255, 0, 255));
    // The left mask swaps the two sides.
    const std::vector<Color32>& left = masks.left->Pixels();
    EXPECT_EQ(left[0].r, 0);
    EXPECT_EQ(left[0].g, 255);
    EXPECT_EQ(left[2].b, 255);
    EXPECT_EQ(left[2].a, 0);
}

TEST_F(PuzzleToolsTest, AnEdgesProfileIsTheMiddleOfEachRowsSoftPart) {
    auto mask = std::make_shared<Texture>(8, 64);
    std::vector<Color32> pixels;
    for (int y = 0; y < 64; ++y) {
        // Columns 0 and 1 are clear, 2 and 3 half opaque and the others opaque. The rows are
        // alike, so the value of one key can stand for the rest.
        for (int x = 0; x < 8; ++x) pixels.emplace_back(0, 0, 0, x < 2 ? 0 : x < 4 ? 128 : 255);
    }
    mask->SetPixels(pixels);
    mask->Apply();
    const Curve curve = TestTextureAnalizer::AnalizeTexture(mask, 3);
    // Reading every third row gives keys for the rows 0 to 60, which makes 21, and a key's time is
    // its row as a share of the 64 rows.
    ASSERT_EQ(curve.Length(), 21);
    EXPECT_FLOAT_EQ(curve.Keys().back().time, 60.f / 64.f);
    // The last clear column is 1 and the first opaque one 4; their mean of 2.5 over the width of 8
    // is 5 / 16.
    EXPECT_FLOAT_EQ(curve.Keys()[5].value, (1 + 4) / 16.f);
    const std::vector<Color32> clear(8, Color32(0, 0, 0, 0));
    // Without an opaque pixel the edge is taken to lie between the last clear one and the row's end.
    EXPECT_FLOAT_EQ(TestTextureAnalizer::GetBestPointInRow(clear, 8, 0), (7 + 8) / 16.f);
}

TEST_F(PuzzleToolsTest, AnEdgeBandsRungsRunAcrossItAndReachPastBothItsEnds) {
    // Straight strips have short masks, so their bands need many rungs and get 20; the masked ones keep one a mask
    // length.
    const Vector2 size(1000, 600);
    const TexturedObjectData data(nullptr, std::make_shared<Texture>(1000, 600), 0);
    for (const int tiles : {15, 200}) {
        const StrokeDescriptor stroke(size, 80, tiles, nullptr, nullptr, Color::White(), 1);
        const MeshMath::StrokePointsAndLines lines =
            MeshMath::CalculateStrokePointsAndLines(stroke, size, {0.5f, 0.3f, 0.5f, 0.6f});
        const auto mesh =
            MeshFactory::StrokeMeshGradient(stroke, data, true, true, lines.posRight, lines.line3, lines.line4);
        const std::vector<Vector2>& mask = mesh->Uvs(1);
        const int rungs = mesh->VertexCount() / 2;
        // Comparing the two conditions checks both ways at once: 200 tiles must give 20 rungs, and
        // 15 tiles must not.
        EXPECT_EQ(rungs == 20, tiles == 200) << rungs << " rungs";
        for (int rung = 0; rung < rungs; ++rung) {
            // A rung's two vertices are neighbours in the list, and the same y puts them at the
            // same place along the mask.
            EXPECT_NEAR(mask[2 * rung].y, mask[2 * rung + 1].y, 1e-3f) << "rung " << rung << " of " << rungs;
        }
        // The ladder reaches past the ends that the band's corners give it: from the first side's entry into the
        // picture, or the second side's exit, to the first side's exit or the second side's entry.
        std::vector<float> corners;
        // Fills the corners as first entry, first exit, second entry, second exit; the indices 0
        // to 3 below rely on this order.
        for (const Vector4 line : {lines.line3, lines.line4}) {
            Vector2 entry, exit;
            MeshMath::ChooseIntersectionsPoints(line, size, entry, exit, stroke.Direction.x > 0);
            for (const Vector2 corner : {entry, exit})
                corners.push_back(MeshMath::MaskCoordinates(stroke, true, lines.posRight, corner).y);
        }
        EXPECT_LE(mask.front().y, std::min(corners[0], corners[3])) << rungs << " rungs";
        EXPECT_GE(mask.back().y, std::max(corners[1], corners[2])) << rungs << " rungs";
    }
}

TEST_F(PuzzleToolsTest, EveryMaskRowRisesFromClearToOpaqueAndTheStraightMasksRowsAreAlike) {
    // A mask repeats along a strip's edge, so a row unlike the others shows once every mask length along it.
    for (int index = 0; index <= 6; ++index) {
        const std::shared_ptr<Texture> mask = Resources::Load<Texture>(fmt::format("StokeMask/{}", index));
        ASSERT_TRUE(mask) << index;
        // Bad rows are counted, so that a faulty mask gives one message with their number and not
        // one for each row.
        int unsound = 0;
        for (int y = 0; y < mask->Height(); ++y) {
            const std::vector<Color32> row = mask->GetPixels({0, y, mask->Width(), 1});
            // Alpha that never falls passes from clear to opaque once, so the last clear and the
            // first opaque pixel enclose a single soft part.
            const bool rising = std::ranges::is_sorted(row, {}, &Color32::a);
            unsound += !rising || row.front().a != 0 || row.back().a != 255;
        }
        EXPECT_EQ(unsound, 0) << "mask " << index;
    }
    const std::shared_ptr<Texture> straight = Resources::Load<Texture>("StokeMask/0");
    const int width = straight->Width();
    const std::vector<Color32> first = straight->GetPixels({0, 0, width, 1});
    int unlike = 0;
    // Comparing with the first row is enough, since rows that all equal it equal each other.
    for (int y = 1; y < straight->Height(); ++y) unlike += straight->GetPixels({0, y, width, 1}) != first;
    EXPECT_EQ(unlike, 0);
    // So the edge's profile, along which the stars of a join run, is straight.
    const Curve curve = TestTextureAnalizer::AnalizeTexture(straight, 3);
    for (const Keyframe& key : curve.Keys()) EXPECT_FLOAT_EQ(key.value, curve.Keys().front().value) << key.time;
}

TEST_F(PuzzleToolsTest, EachPoolTakesTheOtherSetOfStars) {
    // Each call switches the stored mode, so these lines must keep their order: 0, then 1, then 0
    // again.
    EXPECT_EQ(StarsObjectPool::GetAndUpdateStarMode(), 0);
    // The fallback of -1 tells a mode that was never stored from a stored 0.
    EXPECT_EQ(Preferences::GetInt(StarsObjectPool::kStarMode, -1), 0);
    EXPECT_EQ(StarsObjectPool::GetAndUpdateStarMode(), 1);
    EXPECT_EQ(StarsObjectPool::GetAndUpdateStarMode(), 0);
    EXPECT_THAT(StarsObjectPool::TextureNumbers(0, false), ElementsAre(0, 1, 2));
    EXPECT_THAT(StarsObjectPool::TextureNumbers(1, true), ElementsAre(9, 10, 11));
}

}  // namespace
}  // namespace Zelk::ToolKit::Puzzles
