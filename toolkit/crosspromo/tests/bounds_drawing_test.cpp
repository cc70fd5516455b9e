#include <gtest/gtest.h>

#include "engine/render/tests/support/pixel_test.h"
#include "toolkit/crosspromo/module.h"
#include "toolkit/crosspromo/runtime/bounds.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

/// Outlines a box late in every frame, as a promo icon does while its boxes are shown.
struct Outliner final : Behaviour {
    PromoBounds* box = nullptr;
    Color color = Color::Red();
    void LateUpdate() override { box->DrawBoundingBox(color); }
};

class BoundsDrawingTest : public PixelTest {
protected:
    BoundsDrawingTest() { RegisterTypes(); }
};

TEST_F(BoundsDrawingTest, TheDrawerOnTheCameraOutlinesTheBoxesOfTheFrameOnly) {
    const Ref<SceneObject> object = SceneObject::Create("object");
    // Edges on the pixels' borders, so that each line fills one row or column of pixels.
    PromoObjectBounds box(Bounds({0.5f, 0.5f, 0}, {60, 40, 10}), object);
    box.SetRenderCamera(camera);
    const Ref<Outliner> outliner = SceneObject::Create("outliner")->AddComponent<Outliner>();
    outliner->box = &box;
    Step();  // the drawer is added and starts
    Shoot();
    ASSERT_TRUE(camera->sceneObject->GetComponent<DrawPromoBounds>()) << "the drawer sits on the render camera";
    for (const auto [x, y] : {std::pair{0, 20}, {0, -20}, {-30, 0}, {30, 0}})
        EXPECT_TRUE(IsColor(PixelAt(x, y), Color::Red())) << x << ", " << y;
    EXPECT_EQ(PixelAt(0, 0), Color32(Color::Black())) << "an outline, not a filled box";
    EXPECT_EQ(DrawnArea(), (RectInt{-30, -20, 61, 41}));

    outliner->color = Color::Green();
    Shoot();
    EXPECT_TRUE(IsColor(PixelAt(0, 20), Color::Green())) << "the colour of the frame's outline";
    EXPECT_EQ(CountPixels(Color::Red()), 0);

    outliner->sceneObject->SetActive(false);
    Shoot();
    EXPECT_FALSE(DrawnArea().width > 0) << "what no one submits in a frame is gone from it";
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
