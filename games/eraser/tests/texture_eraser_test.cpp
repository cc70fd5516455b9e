#include <gmock/gmock.h>

#include <algorithm>

#include "app/world/components/eraser.h"
#include "app/world/components/hint_hand.h"
#include "app/world/contexts/contexts.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/engine_test.h"
#include "games/eraser/texture_eraser.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

/// A patch of 256 x 256 mask pixels over a character, with a brush of 16 and a hard centre.
class TextureEraserTest : public EngineTest {
protected:
    TextureEraserTest() {
        patch = SceneObject::Create("Snow");
        patch->AddComponent<MeshRenderer>()->materials.push_back(std::make_shared<Material>());
        eraser = patch->AddComponent<GameTextureEraser>();
        eraser->parent = patch->transform;
        eraser->mat = std::make_shared<Material>();
        eraser->brushRadius = 16;
        eraser->fullAlphaLength = 2;
        eraser->texturePercentageEraseNotDetected = 20;
        letter = Contexts::sharedInstance().eraserGame.CreateEntity();
        eraser->letter = letter;
    }
    ~TextureEraserTest() override { Contexts::sharedInstance().Reset(); }

    int Erased() const {
        return static_cast<int>(std::ranges::count_if(eraser->Amounts(), [](float a) { return a > 0; }));
    }

    Ref<SceneObject> patch;
    Ref<GameTextureEraser> eraser;
    EraserGameEntity* letter = nullptr;
};

TEST_F(TextureEraserTest, APressPaintsASoftDiscAndADragACapsuleThatNeverGrowsBack) {
    eraser->Initialize();
    eraser->Stroke({100, 100}, true);
    // Full at the heart, soft at the rim, nothing beyond the brush.
    EXPECT_EQ(eraser->Amount(100, 100), 1);
    EXPECT_EQ(eraser->Amount(107, 100), 1);
    EXPECT_GT(eraser->Amount(112, 100), 0);
    EXPECT_LT(eraser->Amount(112, 100), 1);
    EXPECT_EQ(eraser->Amount(117, 100), 0);
    const int disc = Erased();
    // Held still, the same disc again.
    eraser->Stroke({100, 100}, false);
    EXPECT_EQ(Erased(), disc);
    // Dragged, a capsule of the brush's width from the one point to the other.
    eraser->Stroke({180, 100}, false);
    for (int x = 100; x <= 180; x += 10) EXPECT_EQ(eraser->Amount(x, 100), 1) << x;
    EXPECT_EQ(eraser->Amount(140, 120), 0);
    EXPECT_GT(eraser->Amount(140, 110), 0);
    // A second pass at the same distance changes nothing; the mask shows what the amounts are.
    const std::vector<float> before = eraser->Amounts();
    eraser->Stroke({100, 100}, true);
    eraser->Stroke({180, 100}, false);
    EXPECT_EQ(eraser->Amounts(), before);
    EXPECT_EQ(eraser->Mask()->GetPixel(140, 100).a, 1);
    EXPECT_EQ(eraser->Mask()->GetPixel(140, 130).a, 0);
}

TEST_F(TextureEraserTest, AStrokeOutsideThePatchWritesNothing) {
    eraser->Initialize();
    eraser->Stroke({-200, -200}, true);
    eraser->Stroke({-40, 600}, false);
    eraser->Stroke({900, 600}, false);
    EXPECT_EQ(Erased(), 0);
    // One that starts outside and comes in paints only what lies inside.
    eraser->Stroke({-50, 128}, true);
    eraser->Stroke({60, 128}, false);
    EXPECT_EQ(eraser->Amount(0, 128), 1);
    EXPECT_EQ(eraser->Amount(60, 128), 1);
}

TEST_F(TextureEraserTest, TheMarginsTakeAFifthOfEachSideAndTheLevelCleansTheLetterOnce) {
    eraser->enoughEraseLevel = 1;
    eraser->Initialize();
    EXPECT_EQ(eraser->eraseNotDetectedOffsetX, 20);
    EXPECT_EQ(eraser->eraseNotDetectedOffsetY, 20);
    // Rubbing all but the measured area's last column leaves it dirty.
    for (int y = 10; y < 250; y += 8) {
        eraser->Stroke({10, static_cast<float>(y)}, true);
        eraser->Stroke({215, static_cast<float>(y)}, false);
    }
    eraser->Stroke({10, 10}, true);
    Step();
    EXPECT_LT(eraser->eraseLevel, 1);
    EXPECT_FALSE(letter->isCleaned());
    for (int y = 10; y < 250; y += 8) {
        eraser->Stroke({200, static_cast<float>(y)}, true);
        eraser->Stroke({250, static_cast<float>(y)}, false);
    }
    Step();
    EXPECT_EQ(eraser->eraseLevel, 1);
    EXPECT_TRUE(letter->isCleaned());
    EXPECT_TRUE(letter->isHandHelperElementActive());
    EXPECT_TRUE(eraser->LetterErased());
    // Then it fades, and further rubbing does nothing.
    const std::vector<float> before = eraser->Amounts();
    letter->isCleaned(false);
    Step(30);
    EXPECT_FALSE(letter->isCleaned());
    EXPECT_EQ(eraser->Amounts(), before);
    EXPECT_LT(patch->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor().a, 1);
}

TEST_F(TextureEraserTest, ASmallBrushStillHoldsAWholeCellOfAStroke) {
    eraser->brushRadius = 3;
    eraser->Initialize();
    EXPECT_GE(eraser->FrameBrushSize(), 256);
    eraser->Stroke({50, 50}, true);
    eraser->Stroke({90, 70}, false);
    EXPECT_GT(eraser->Amount(70, 60), 0);
}

TEST_F(TextureEraserTest, TheQuadSpansTheMaskAndTheSnowMaterialReadsIt) {
    eraser->Initialize();
    const auto& quad = *eraser->Quad();
    EXPECT_EQ(quad.Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(quad.Uvs()[2], Vector2(1, 1));
    EXPECT_EQ(patch->GetComponent<MeshRenderer>()->mesh, eraser->Quad());
    EXPECT_EQ(eraser->mat->GetTexture(PropertyId("_EraseTex")), eraser->Mask());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::Eraser
