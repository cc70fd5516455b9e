/*
 * Tests the rounded rectangle from its settings down to drawn pixels. Settings are first turned
 * into a material, then into a drawing area and vertices, and the later tests use a component that
 * runs these stages on a scene object. UpdateMaterial may enlarge the size passed to it, and
 * UpdateRect compares with the values left from its previous call, so sizes and rectangles are
 * variables that carry over between calls.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/tests/support/pixel_test.h"
#include "engine/testing/engine_test.h"
#include "toolkit/engine/module.h"
#include "toolkit/engine/ui/round_rect.h"

namespace Zelk::ToolKit {
namespace {

using O = RoundRect::Overrides;

// Builds a material with the expected shader whose values differ from those the test sets, so a
// result shows which side it came from.
std::shared_ptr<Material> RoundRectSource() {
    auto source = std::make_shared<Material>(&RoundRect::RoundRectShader());
    source->SetVector("_GradientXYWH", {0.2f, 0.3f, 4, 5});
    source->SetFloat("_BorderRadius", 7);
    return source;
}

TEST(RoundRect, AForeignSourceIsIgnoredAndAnOwnOneKeepsWhatIsNotOverridden) {
    RoundRect settings;
    settings.borderRadius = 12;
    settings.gradientPosition = {0.5f, 0.25f};
    settings.overrides = O::gradientPosition;
    Vector2 size{100, 50};

    std::shared_ptr<Material> fromForeign;
    // The source uses another shader, so its values are ignored and the radius of 12 is used
    // although it is not marked as overridden.
    settings.UpdateMaterial(fromForeign, std::make_shared<Material>(), size);
    EXPECT_TRUE(RoundRect::Dependent(fromForeign));
    EXPECT_EQ(&fromForeign->GetShader(), &RoundRect::RoundRectShader());
    EXPECT_EQ(fromForeign->GetFloat("_BorderRadius"), 12) << "everything comes from the settings";

    std::shared_ptr<Material> fromOwn;
    settings.UpdateMaterial(fromOwn, RoundRectSource(), size);
    // The source has the right shader and the radius is not marked as overridden, so the source's
    // 7 wins over 12.
    EXPECT_EQ(fromOwn->GetFloat("_BorderRadius"), 7);
    EXPECT_EQ(fromOwn->GetVector("_GradientXYWH"), Vector4(0.5f, 0.25f, 1, 1)) << "not the source's size";
    EXPECT_EQ(fromOwn->GetVector("_QuadXYWH"), Vector4(0, 0, 100, 50));
}

TEST(RoundRect, GradientKeywordsFollowTheTypeUnlessTheColoursAgree) {
    struct Case {
        RoundRect::GradientType type;
        Color second;
        bool linear, radial;
    };
    // The third row has a linear type but a second colour equal to the first, so neither keyword
    // is set.
    for (const Case& c : {Case{RoundRect::GradientType::Linear, Color::Black(), true, false},
                          Case{RoundRect::GradientType::Radial, Color::Black(), false, true},
                          Case{RoundRect::GradientType::Linear, Color::White(), false, false},
                          Case{RoundRect::GradientType::None, Color::Black(), false, false}}) {
        RoundRect settings;
        settings.gradientType = c.type;
        settings.gradientColor1 = c.second;
        std::shared_ptr<Material> material;
        Vector2 size{10, 10};
        settings.UpdateMaterial(material, nullptr, size);
        EXPECT_EQ(material->IsKeywordEnabled("_GRADIENT_LINEAR"), c.linear);
        EXPECT_EQ(material->IsKeywordEnabled("_GRADIENT_RADIAL"), c.radial);
    }
}

TEST(RoundRect, DisplacementGrowsTheQuadButNotTheShape) {
    RoundRect settings;
    settings.displaceFactor = 2;
    settings.displaceConst = 0.25f;
    std::shared_ptr<Material> material;
    Vector2 size{100, 40};
    settings.UpdateMaterial(material, nullptr, size);
    // The caller's size grows by 3 each way to leave room for the displacement, while the material
    // keeps the original 100 x 40 as the shape.
    EXPECT_EQ(size, Vector2(103, 43));
    EXPECT_EQ(material->GetVector("_QuadXYWH"), Vector4(0, 0, 100, 40));
    EXPECT_TRUE(material->IsKeywordEnabled("USE_DISPLACE"));
}

TEST(RoundRect, TheShadowWidensTheAreaOnlyWhenTheHostDrawsIt) {
    RoundRect settings;
    settings.shadowColor = {0, 0, 0, 0.5f};
    settings.shadowPosition = {10, -10};
    std::shared_ptr<Material> material;
    Vector2 size{100, 40};
    settings.UpdateMaterial(material, nullptr, size);

    Vector2 expand;
    Rect total;
    EXPECT_TRUE(RoundRect::UpdateRect({}, size, *material, Color::White(), expand, total, false));
    // The rectangle spans -50 to 50 by -20 to 20. Its shadow, moved by (10, -10), spans -40 to 60
    // by -30 to 10, and the area covering both starts at (-50, -30) and measures 110 x 50.
    EXPECT_EQ(total, Rect(-50, -30, 110, 50));
    EXPECT_FALSE(RoundRect::UpdateRect({}, size, *material, Color::White(), expand, total, false)) << "unchanged";

    // With the last argument true the shadow is drawn elsewhere, so the area shrinks back to the
    // plain rectangle and the shadow's opacity is set to 0.
    EXPECT_TRUE(RoundRect::UpdateRect({}, size, *material, Color::White(), expand, total, true));
    EXPECT_EQ(total, Rect(-50, -20, 100, 40));
    EXPECT_EQ(material->GetColor("_ShadowColor").a, 0) << "the shadow object draws it";

    VertexBuffer vertices;
    RoundRect::PopulateMesh(vertices, Color::White(), {0.5f, 0.5f}, size, {200, 80}, total);
    ASSERT_EQ(vertices.positions.size(), 6);
    // The mesh is stretched from 100 x 40 to 200 x 80, so the corner at (50, 20) moves to (100,
    // 40).
    EXPECT_EQ(vertices.positions[2], Vector3(100, 40, 0));
    EXPECT_EQ(vertices.uvs[2], Vector2(1, 1)) << "the rectangle itself spans -0.5 to 0.5";
    EXPECT_EQ(vertices.indices, (std::vector<int>{0, 1, 2, 2, 3, 0}));
}

class RoundRectMeshTest : public EngineTest {
protected:
    RoundRectMeshTest() { Extensions::RegisterTypes(); }
};

TEST_F(RoundRectMeshTest, TheColliderLeavesTheCornersToItsEdgeRadius) {
    const Ref<SceneObject> object = SceneObject::Create("Box");
    object->transform->SetLocalScale({2, 1, 1});
    const Ref<RoundRectMesh> box = object->AddComponent<RoundRectMesh>();
    box->roundRect.borderRadius = 5;
    box->size = {100, 40};
    box->UpdateMat();
    box->UpdateCollider();
    const Ref<BoxCollider2D> collider = object->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(collider);
    // The object is scaled 2 to 1, so the corners cost different amounts per axis in local units:
    // 100 - 10 / 2 = 95 across and 40 - 10 x 2 = 20 down.
    EXPECT_EQ(collider->size, Vector2(95, 20));
    EXPECT_EQ(collider->edgeRadius, 5);

    // The same sums with radius 40 give 100 - 80 / 2 = 60 across, but a negative height, which is
    // raised to 1.
    box->roundRect.borderRadius = 40;
    box->UpdateMat();
    box->UpdateCollider();
    EXPECT_EQ(collider->size, Vector2(60, 1)) << "never below one unit";
    ASSERT_TRUE(box->mesh);
    EXPECT_EQ(box->mesh->VertexCount(), 6);
}

class RoundRectPixels : public PixelTest {
protected:
    RoundRectPixels() : PixelTest(200, 100) { Extensions::RegisterTypes(); }
};

TEST_F(RoundRectPixels, TheCornersAreRoundAndTheBorderFramesTheFill) {
    const Ref<RoundRectMesh> box = SceneObject::Create("Box")->AddComponent<RoundRectMesh>();
    // On the 200 x 100 target the box reaches 80 to each side and 40 up and down from the centre,
    // where pixel positions start. A border of 6 fills heights 34 to 40, so the point at 37 lies
    // inside it.
    box->size = {160, 80};
    box->color = Color::Red();
    box->roundRect.gradientColor0 = Color::White();
    box->roundRect.borderRadius = 30;
    box->roundRect.borderSize = 6;
    box->roundRect.borderColor = Color::Blue();
    Shoot();
    EXPECT_TRUE(IsColor(PixelAt(0, 0), Color::Red()));
    EXPECT_TRUE(IsColor(PixelAt(0, 37), Color::Black())) << "the blue border, tinted red like the rest";
    box->color = Color::White();
    // The tint is part of the geometry, so a new colour needs the geometry updated before the next
    // shot.
    box->UpdateGeometry();
    Shoot();
    EXPECT_TRUE(IsColor(PixelAt(0, 0), Color::White()));
    EXPECT_TRUE(IsColor(PixelAt(0, 37), Color::Blue()));
    // This point is inside the box's outline, but about 40 from the corner circle's centre at (50,
    // 10), beyond the radius of 30.
    EXPECT_TRUE(IsColor(PixelAt(78, 38), Color::Black())) << "outside the rounded corner";
    EXPECT_TRUE(IsColor(PixelAt(-90, 0), Color::Black()));
}

}  // namespace
}  // namespace Zelk::ToolKit
