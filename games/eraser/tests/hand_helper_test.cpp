#include <gmock/gmock.h>

#include "engine/render/mesh.h"
#include "engine/testing/engine_test.h"
#include "games/eraser/hint_hand/hand_helper.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

std::vector<float> Mask(int sx, int sy, float value = 0) {
    return std::vector<float>(static_cast<std::size_t>(sx) * sy, value);
}

void Set(std::vector<float>& mask, int sx, int x, int y, float value) {
    mask[static_cast<std::size_t>(y) * sx + x] = value;
}

TEST(EraserMaskTest, TheMiddleCountsAsRubbedOnceMoreThanATenthOfItsWindowIs) {
    // 512 cells: the window is the 38 x 38 cells from 237 to 274, 1,444 in all.
    std::vector<float> mask = Mask(512, 512);
    int rubbed = 0;
    for (int y = 237; y < 275 && rubbed < 144; ++y) {
        for (int x = 237; x < 275 && rubbed < 144; ++x, ++rubbed) Set(mask, 512, x, y, 1);
    }
    EXPECT_FALSE(EraserMask::MiddleRubbed(mask, 512, 512));
    Set(mask, 512, 274, 274, 1);
    EXPECT_TRUE(EraserMask::MiddleRubbed(mask, 512, 512));
    // Outside the window nothing counts.
    std::vector<float> rim = Mask(512, 512);
    for (int x = 0; x < 512; ++x) Set(rim, 512, x, 236, 1);
    EXPECT_FALSE(EraserMask::MiddleRubbed(rim, 512, 512));
    // Exactly a tenth, in single precision, is just more than a tenth.
    std::vector<float> small = Mask(40, 40);
    for (int i = 0; i < 160; ++i) Set(small, 40, i % 40, i / 40, 1);
    EXPECT_TRUE(EraserMask::MiddleRubbed(small, 40, 40));
}

TEST(EraserMaskTest, TheSearchWalksRingsFromTheMiddleAndStaysWithinTheMask) {
    EXPECT_EQ(EraserMask::FindPixelPosition(5, Mask(512, 512), 512, 512), Vector2(255.f / 512, 255.f / 512));
    // A rubbed middle moves the answer out to the first ring with snow.
    std::vector<float> mask = Mask(512, 512);
    for (int y = 200; y < 312; ++y) {
        for (int x = 200; x < 312; ++x) Set(mask, 512, x, y, 1);
    }
    const Vector2 found = EraserMask::FindPixelPosition(5, mask, 512, 512);
    EXPECT_TRUE(found.x * 512 < 200 || found.y * 512 < 200 || found.x * 512 >= 312 || found.y * 512 >= 312);
    // No snow anywhere, or a mask too thin for a ring: the corner.
    EXPECT_EQ(EraserMask::FindPixelPosition(5, Mask(64, 64, 1), 64, 64), Vector2());
    EXPECT_EQ(EraserMask::FindPixelPosition(5, Mask(3, 90), 3, 90), Vector2());
    // 514 cells reach 516 on their last ring: those cells are skipped, and nothing is read beyond the mask.
    std::vector<float> edge = Mask(514, 514, 1);
    Set(edge, 514, 1, 1, 0);
    EXPECT_EQ(EraserMask::FindPixelPosition(5, edge, 514, 514), Vector2(1.f / 514, 1.f / 514));
}

TEST(EraserMaskTest, ATexturePointFindsItsPlaceOnTheQuad) {
    Engine::Mesh quad;
    quad.SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    quad.SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    EXPECT_EQ(EraserMask::UvTo3D(quad, {0.5f, 0.5f}), Vector3(0, 0, 0));
    const auto corner = EraserMask::UvTo3D(quad, {0.75f, 0.25f});
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->x, 0.25f, 1e-5f);
    EXPECT_NEAR(corner->y, -0.25f, 1e-5f);
    EXPECT_FALSE(EraserMask::UvTo3D(quad, {1.5f, 0.5f}));
    EXPECT_EQ(EraserMask::Area({0, 0}, {1, 0}, {0, 1}), 0.5f);
    EXPECT_EQ(EraserMask::Area({0, 0}, {0, 1}, {1, 0}), -0.5f);
}

TEST(EraserMaskTest, TheHandsSharedHelpersKeepTheirAnswers) {
    EXPECT_EQ(HandHelperExtencions::AngleClamp180(540), 180);
    EXPECT_EQ(HandHelperExtencions::AngleClamp180(-190), 170);
    EXPECT_EQ(HandHelperExtencions::AngleClamp180(180), 180);
    int a = 1;
    int b = 2;
    std::vector<int*> two{&a, &b};
    HandHelperExtencions::ShuffleEntities(two);
    EXPECT_EQ(two, (std::vector<int*>{&b, &a}));
    const HelperParamsServiceEraser params;
    EXPECT_EQ(params.firstSleepScreenTime(), 5);
    EXPECT_EQ(params.sleepScreenTime(), 5);
    EXPECT_EQ(params.sleepScreenTimeAwait(), 1);
    EXPECT_EQ(params.ScreenShiftForActiveHand(), Vector2());
    EXPECT_EQ(params.handHelperZPosition(), -500);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Eraser
