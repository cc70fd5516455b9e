/*
 * Checks ray casts, point tests, box casts and overlaps against shapes whose answers can be worked
 * out by hand. Most tests place a few colliders, shoot along z with AlongZ and compare a distance
 * or the name of the object hit. The last one instead compares thousands of random box pairs with
 * a plain bounds test. Shapes come from AddShape, whose defaults are a box of size 1 and a sphere
 * of radius 0.5.
 */
#include "engine/base/math/random.h"
#include "engine/physics/tests/shapes.h"
#include "engine/render/mesh_renderer.h"

namespace Engine {
namespace {

using CastsTest = EngineTest;

// Starts at z = -10, so a surface at depth z is hit at the distance z + 10.
Ray AlongZ(float x, float y) { return {{x, y, -10}, Vector3::Forward()}; }

std::string NameOf(const std::optional<RaycastHit>& hit) { return hit ? hit->sceneObject->name : ""; }

// A miss gives -1, which no real distance can equal.
float DistanceOf(const std::optional<RaycastHit>& hit) { return hit ? hit->distance : -1; }

TEST_F(CastsTest, ABoxNeedsWidthAndHeightButNoDepth) {
    const Ref<BoxCollider> box = AddShape<BoxCollider>("Box", {});
    // Depth 4 puts the front at z = -2 and so at distance 8, mirrored or not. No depth still gives
    // 10, but no width or height gives a miss. Depth 30 encloses the origin of the ray, which then
    // misses.
    const std::pair<Vector3, float> cases[] = {{{1, 1, 4}, 8},  {{-2, 1, -4}, 8}, {{1, 1, 0}, 10},
                                               {{0, 1, 1}, -1}, {{1, 0, 1}, -1},  {{1, 1, 30}, -1}};
    for (const auto& [scale, distance] : cases) {
        box->transform->SetLocalScale(scale);
        EXPECT_EQ(DistanceOf(Physics::Raycast(AlongZ(0, 0))), distance) << ToString(scale);
    }
    // A thin bar along the diagonal, so it covers (1, 1) but not (1, -1). Its front is 9.5 away,
    // out of reach for a cast of 9.
    box->transform->SetLocalScale({4, 0.2f, 1});
    box->transform->SetEulerAngles({0, 0, 45});
    EXPECT_TRUE(Physics::Raycast(AlongZ(1, 1)));
    EXPECT_FALSE(Physics::Raycast(AlongZ(1, -1)));
    EXPECT_FALSE(Physics::Raycast(AlongZ(1, 1), 9));
}

TEST_F(CastsTest, RoundShapesAreHitOnTheirSurfaceAndNotFromInside) {
    AddShape<SphereCollider>("Ball", {}, {10, 1, 1});
    // The largest scale counts for a sphere, so the radius is 5. At y = 3 its surface lies at a
    // depth of 4, as 3, 4 and 5 make a right triangle, and 10 - 4 = 6. The point (4, 4) is about
    // 5.66 from the centre and misses.
    EXPECT_NEAR(DistanceOf(Physics::Raycast(AlongZ(0, 3))), 6, 1e-3f);
    EXPECT_FALSE(Physics::Raycast(AlongZ(4, 4)));
    EXPECT_FALSE(Physics::Raycast({{1, 0, 0}, Vector3::Forward()}));

    const Ref<CapsuleCollider> egg = AddShape<CapsuleCollider>("Egg", {100, 0, 0}, {2, 2, 2});
    // Scaled by 2, the capsule is 6 high with radius 1, so its top is at y = 3 and its upper cap
    // is centred at y = 2. At 0.9 to the side, y = 1.9 meets the straight part, while y = 2.9
    // passes the rounded cap.
    egg->height = 3;
    EXPECT_EQ(egg->WorldBounds().Size(), Vector3(2, 6, 2));
    EXPECT_NEAR(DistanceOf(Physics::Raycast({{100, 10, 0}, Vector3::Down()})), 7, 1e-3f);
    EXPECT_TRUE(Physics::Raycast(AlongZ(100.9f, 1.9f)));
    EXPECT_FALSE(Physics::Raycast(AlongZ(100.9f, 2.9f)));
}

TEST_F(CastsTest, CollidersAddedInCodeFitTheArtButLoadedAndCopiedOnesKeepTheirFields) {
    const Ref<SceneObject> object = Spawn(R"({"name": "Art", "active": false, "components": [{"type": "MeshRenderer"},
                                              {"type": "BoxCollider", "size": [3, 3, 3]}]})");
    object->GetComponent<MeshRenderer>()->mesh = Mesh::Quad({0, 0, 4, 2});
    EXPECT_EQ(object->AddComponent<BoxCollider>()->WorldBounds(), Bounds({2, 1, 0}, {4, 2, 0}));
    EXPECT_EQ(object->AddComponent<BoxCollider2D>()->offset, Vector2(2, 1));
    // The copy's first BoxCollider is the loaded one, whose size of 3 must survive although the
    // mesh would suggest 4 by 2.
    EXPECT_EQ(Instantiate(object)->GetComponent<BoxCollider>()->WorldBounds(), Bounds({}, {3, 3, 3}));

    const Ref<MeshCollider> surface = object->AddComponent<MeshCollider>();
    // The object is still inactive, so its surface cannot be hit yet.
    EXPECT_FALSE(surface->Raycast(AlongZ(1, 1.5f)));
    object->SetActive(true);
    const std::optional<RaycastHit> hit = surface->Raycast(AlongZ(1, 1.5f));
    ASSERT_TRUE(hit);
    // The quad is 4 by 2, so (1, 1.5) lies at 1/4 and 3/4 of it.
    EXPECT_TRUE(Vector2::Approximately(hit->textureCoord, {0.25f, 0.75f}));
}

TEST_F(CastsTest, TiesGoTo3DAndThenToTheParent) {
    // All three shapes lie at z = 0. The 2D one is added first and the parent's last, so the order
    // of adding cannot explain the results.
    AddShape<BoxCollider2D>("Flat", {});
    const Ref<SceneObject> parent = SceneObject::Create("Parent");
    AddShape<BoxCollider>("Child", {}, {1, 1, 0}, parent->transform);
    EXPECT_EQ(NameOf(Physics::Pick(AlongZ(0, 0))), "Child");
    parent->AddComponent<BoxCollider>()->size.z = 0;
    EXPECT_EQ(NameOf(Physics::Pick(AlongZ(0, 0))), "Parent");
    EXPECT_EQ(NameOf(Physics2D::GetRayIntersection(AlongZ(0, 0))), "Flat");

    parent->layer = Layers::kIgnoreCasts;
    EXPECT_EQ(NameOf(Physics::Raycast(AlongZ(0, 0))), "Child");
    // With all layers allowed, the parent counts again beside the child; the 2D collider stays
    // out.
    EXPECT_EQ(Physics::RaycastAll(AlongZ(0, 0), 100, Layers::kAllMask).size(), 2u);
}

TEST_F(CastsTest, FlatShapesAreTestedAtAPointOrAlongTheirPlane) {
    // A U shape with a gap between x = -1 and 1 above y = 0, mirrored by the negative scale. The
    // point (0, 2) is in the gap, and a cast down from there meets the floor after 2.
    const Ref<PolygonCollider2D> cup = AddShape<PolygonCollider2D>("Cup", {0, 0, 5}, {-1, 1, 1});
    cup->points = {{-3, 3}, {-1, 3}, {-1, 0}, {1, 0}, {1, 3}, {3, 3}, {3, -1}, {-3, -1}};
    EXPECT_EQ(NameOf(Physics2D::Raycast({2, 2}, {})), "Cup");
    EXPECT_FALSE(Physics2D::Raycast({0, 2}, {}));
    EXPECT_NEAR(DistanceOf(Physics2D::Raycast({0, 2}, Vector2::Down())), 2, 1e-4f);

    // Both shapes hold the point (2, 2), and the pill wins by its smaller z.
    const Ref<BoxCollider2D> pill = AddShape<BoxCollider2D>("Pill", {2, 2, 1});
    EXPECT_EQ(NameOf(Physics2D::Raycast({2, 2}, {})), "Pill");
    pill->edgeRadius = 1;
    // The edge reaches 0.5 + 1 = 1.5 from the centre, so 1.4 is inside. Diagonally, (3.4, 3.4) is
    // about 1.27 from the box's corner, beyond the radius of 1.
    EXPECT_TRUE(pill->OverlapPoint({3.4f, 2}));
    EXPECT_FALSE(pill->OverlapPoint({3.4f, 3.4f}));
    EXPECT_EQ(pill->WorldBounds(), Bounds({2, 2, 1}, {3, 3, 0}));
}

TEST_F(CastsTest, ABoxCastGivesAllThatItSweepsOver) {
    AddShape<BoxCollider>("Far", {1.4f, 0, 900});
    AddShape<SphereCollider>("Near", {0, 0, 10});
    AddShape<BoxCollider>("Start", {0.5f, 0, 0});
    AddShape<BoxCollider>("Aside", {1.6f, 0, 10});
    AddShape<BoxCollider>("Behind", {0, 0, -5});
    AddShape<BoxCollider>("Beyond", {0, 0, 1100});
    // The moving box reaches x = 1. "Far" begins at 0.9 and is met, "Aside" at 1.1 and is not.
    // "Near" has its front at 9.5, less the box's own 1 makes 8.5.
    const std::vector<RaycastHit> hits = Physics::BoxCastAll({}, Vector3::One(), Vector3::Forward(), {}, 1000);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_NEAR(hits[1].distance, 8.5f, 1e-3f);
    EXPECT_NEAR(hits[2].distance, 898.5f, 1e-3f);
}

TEST_F(CastsTest, OverlapsOfDeepAndFlatBoxesAgreeWithTheirBoundsHoweverBothAreTurned) {
    RandomGenerator random(1);
    const Ref<Transform> stage = SceneObject::Create("Stage")->transform;
    const Ref<BoxCollider> a = AddShape<BoxCollider>("A", {}, Vector3::One(), stage);
    const Ref<BoxCollider> b = AddShape<BoxCollider>("B", {}, Vector3::One(), stage);
    int overlapping = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        a->size = {random.Range(1.f, 600.f), random.Range(1.f, 600.f), 7000};
        b->size = {random.Range(1.f, 600.f), random.Range(1.f, 600.f), trial % 3 * 0.5f};
        b->center = Vector3::Scale(random.InsideUnitSphere(), {700, 700, 5000});
        // Both boxes hang from the stage, so turning it must not change the answer, which is
        // worked out unturned.
        stage->SetRotation(trial % 2 ? random.Rotation() : Quaternion());
        const bool expected = Bounds(a->center, a->size).Intersects({b->center, b->size});
        ASSERT_EQ(a->Overlaps(*b), expected) << trial;
        overlapping += expected;
    }
    // Ensures that the trials held enough real overlaps for the agreement to mean something.
    EXPECT_GT(overlapping, 500);
}

}  // namespace
}  // namespace Engine
