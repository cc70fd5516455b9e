/*
 * Checks the scene behaviours of the boxes game on small objects built by hand. Timed effects are
 * driven by stepping frames and compared at chosen moments, while the size and camera formulas are
 * called directly with sample values. The expected numbers pin down exact tuning, so a change to a
 * duration, factor or offset in a behaviour has to be matched here.
 */
#include <gmock/gmock.h>

#include "app/core/tests/support/core_test.h"
#include "app/world/module.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/scene_object.h"
#include "games/boxes/behaviours.h"
#include "games/boxes/module.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

class BoxesBehavioursTest : public Testing::CoreTest {
protected:
    // GoogleTest builds a new fixture for each test, so both sets of types are registered before
    // any test body adds a component.
    BoxesBehavioursTest() {
        World::RegisterTypes();
        RegisterTypes();
    }

    /// A part that draws a box of that size.
    static Ref<SceneObject> AddPart(const std::string& name, Ref<Transform> parent, Vector2 size, Vector3 at = {}) {
        const Ref<SceneObject> part = SceneObject::Create(name, parent);
        part->transform->SetLocalPosition(at);
        const Ref<MeshRenderer> renderer = part->AddComponent<MeshRenderer>();
        // The bounds are set on the renderer's own mesh, so parts can differ in size. A depth of 0
        // makes the part flat.
        renderer->OwnMesh()->SetBounds({{}, {size.x, size.y, 0}});
        renderer->SetMaterial(Material::Create("SVG/Color"));
        return part;
    }
};

TEST_F(BoxesBehavioursTest, UnpackingLeavesASilhouetteAndAHiddenCopyOfEachListedPartAndSkipsWhatIsNotThere) {
    const Ref<SceneObject> character = SceneObject::Create("CAT");
    const Ref<SceneObject> body = SceneObject::Create("BODY", character->transform);
    const Ref<SceneObject> tail = AddPart("TAIL", body->transform, {40, 20}, {-200, 10, 0});
    SceneObject::Create("EAR_1", body->transform);  // draws nothing
    const Ref<SceneObject> container = SceneObject::Create("DETAILS", character->transform);
    const Ref<DetailsStoring> storing = container->AddComponent<DetailsStoring>();
    storing->body = body->transform;
    // Names and positions are matched by index. The first two entries are skipped, yet TAIL must
    // still get the third position, (500, 100, 0), which shows that skipping does not shift the
    // pairing.
    storing->_detaliNames = {"WING_1", "EAR_1", "TAIL"};
    storing->_detaliPos = {{}, {}, {500, 100, 0}};
    storing->UnPack();

    ASSERT_EQ(container->transform->ChildCount(), 1) << "the missing and the empty part are left alone";
    const Ref<Transform> copy = container->transform->GetChild(0);
    EXPECT_EQ(copy->sceneObject->name, "TAIL");
    EXPECT_EQ(copy->LocalPosition(), Vector3(500, 100, 0));
    const Ref<MeshRenderer> drawn = copy->GetComponentInChildren<MeshRenderer>(true);
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(drawn->Enabled()) << "it shows when its box throws it out";
    EXPECT_FALSE(tail->GetComponent<MeshRenderer>()->Enabled());
    const Ref<DetailLinkToTargetInfo> link = copy->GetComponent<DetailLinkToTargetInfo>();
    ASSERT_TRUE(link && link->target);
    EXPECT_EQ(link->target->sceneObject->name, "TAIL_Copy");
    // The silhouette stays where the part was drawn, while the copy goes to its listed position.
    EXPECT_EQ(link->target->Position(), tail->transform->Position());
    // The tail covers 40 * 20 = 800, which gives a factor of (5 - 800 / 10000) * 0.7 = 3.444 and a
    // width of about 137.8.
    EXPECT_NEAR(copy->GetComponent<BoxCollider>()->size.x, 40 * (5 - 0.08f) * 0.7f, 0.01f)
        << "a small part gets a larger touch area";

    storing->EnablePackagedObjects();
    EXPECT_TRUE(tail->GetComponent<MeshRenderer>()->Enabled());

    // Below an area of 40000 the values follow (5 - area / 10000) * 0.7: 200 by 100 gives 3 * 0.7
    // = 2.1. At 39000 the factor is 0.77, and from 40000 on it is 1, so the last pairs check both
    // sides of that step.
    for (const auto& [area, factor] :
         {std::pair{Vector2(0, 0), 3.5f}, std::pair{Vector2(200, 100), 2.1f}, std::pair{Vector2(390, 100), 0.77f},
          std::pair{Vector2(400, 100), 1.f}, std::pair{Vector2(1000, 1000), 1.f}}) {
        EXPECT_NEAR(DetailsStoring::ColliderFactor(area), factor, 1e-4f) << ToString(area);
    }
}

TEST_F(BoxesBehavioursTest, APartFliesFromTheBoxInAnArcOfTwentyOneFramesAndGrowsOnTheWay) {
    const Ref<SceneObject> part = AddPart("LEG_1", {}, {50, 50}, {300, 100, 0});
    const Ref<DetailBehaviour> flight = part->AddComponent<DetailBehaviour>();
    // Disabled first, so the next check proves that StartFall turns the renderer on.
    part->GetComponent<MeshRenderer>()->SetEnabled(false);
    flight->StartFall({0, -400, 0}, {0.7f, 0.7f, 1});
    EXPECT_TRUE(part->GetComponent<MeshRenderer>()->Enabled());
    EXPECT_EQ(flight->TargetPosition(), Vector3(300, 100, 0));
    int frames = 0;
    float highest = -1000;
    // The cap of 100 makes a flight that never ends fail the frame count instead of hanging the
    // test.
    for (; flight->Flying() && frames < 100; ++frames) {
        Step();
        highest = std::max(highest, flight->CurrentPosition().y);
    }
    EXPECT_EQ(frames, 21);
    EXPECT_EQ(flight->CurrentPosition(), Vector3(300, 100, 0));
    // Start and end lie at -400 and 100, so a straight path could not rise above 100.
    EXPECT_GT(highest, 250) << "it bulges upwards";
    // The part ends at 0.2 plus 95 percent of the 0.5 between 0.2 and the requested 0.7, which is
    // 0.675.
    EXPECT_NEAR(flight->CurrentScale().x, 0.2f + 0.95f * 0.5f, 1e-4f);
}

TEST_F(BoxesBehavioursTest, AHighlightFadesInOverTwentyFramesThenPulsesAndStopsAtOnce) {
    const Ref<SceneObject> silhouette = AddPart("A", {}, {100, 100});
    // A known starting colour, so that the last check can tell whether StopHighlight restores it.
    silhouette->GetComponent<MeshRenderer>()->SharedMaterial()->SetColor(Color::White());
    const Ref<HighlightingBehaviour> highlight = silhouette->AddComponent<HighlightingBehaviour>();
    highlight->StartHighlight();
    Step(10);
    const Color halfway = highlight->CurrentColor();
    EXPECT_GT(halfway.r, 0.3f);
    EXPECT_LT(halfway.r, 0.8f);
    // Forty frames have now passed, well beyond the fade. Red is nearly gone and only green is
    // checked from below, because the pulse keeps changing it.
    Step(30);
    const Color pulsing = highlight->CurrentColor();
    EXPECT_LT(pulsing.r, 0.1f);
    EXPECT_GT(pulsing.g, 0.3f);
    highlight->StopHighlight();
    // No step comes between the stop and this check, so the colour must return within the call
    // itself.
    EXPECT_EQ(highlight->CurrentColor(), Color::White());
}

TEST_F(BoxesBehavioursTest, ABoxFadesOutInAFifthOfASecondAndItsMaterialsAreWholeAgainWhenItGoes) {
    const Ref<SceneObject> box = SceneObject::Create("BOX");
    const auto link = [&](const char* name, const char* shader) {
        const Ref<SceneObject> object = AddPart(name, box->transform, {1, 1});
        const std::shared_ptr<Material> material = Material::Create(shader);
        object->GetComponent<MeshRenderer>()->SetMaterial(material);
        // The test keeps its own pointer to the material, so it can still read it after the box
        // has been destroyed.
        return material;
    };
    const auto main = link("Box Material Link", "SVG/Complex/Alpha");
    const auto shadow = link("Shadow Material Link", "SVG/Color");
    const auto pattern = link("Pattern Material Link", "SVG/Color");
    const Ref<BoxBehaviour> behaviour = box->AddComponent<BoxBehaviour>();
    behaviour->StartHide({});
    // Half of the 0.2 second fade, so alpha should be near 0.5. The next step brings the total to
    // 0.3, past the end.
    StepSeconds(0.1f);
    EXPECT_GT(pattern->GetColor().a, 0.4f);
    EXPECT_LT(pattern->GetColor().a, 0.6f);
    StepSeconds(0.2f);
    EXPECT_LE(pattern->GetColor().a, 0);
    EXPECT_LE(shadow->GetColor().a, 0);
    // The main material fades through its _Alpha property, the other two through the alpha of
    // their colour.
    EXPECT_LE(main->GetFloat("_Alpha"), 0);
    Destroy(box);
    Step();
    EXPECT_EQ(main->GetFloat("_Alpha"), 1);
    EXPECT_EQ(shadow->GetColor(), Color(0, 0, 0, 1));
    EXPECT_EQ(pattern->GetColor().a, 1);
}

TEST_F(BoxesBehavioursTest, APeekingLettersTouchAreaFollowsItIntoViewAndComesBack) {
    const Ref<SceneObject> letter = SceneObject::Create("Live_A");
    const Ref<BoxCollider> collider = letter->AddComponent<BoxCollider>();
    collider->center = {0, 350, 0};
    const Ref<HideAndSeekCharacter> peeking = letter->AddComponent<HideAndSeekCharacter>();
    // Each known type moves the centre by 500: 0 lowers y from 350 to -150, 1 shifts x to -500 and
    // -1 shifts it to 500. The unknown type 5 leaves it alone. EndActivity restores the centre, so
    // each case starts from the same place.
    for (const auto& [type, centre] : {std::pair{0, Vector3(0, -150, 0)}, std::pair{1, Vector3(-500, 350, 0)},
                                       std::pair{-1, Vector3(500, 350, 0)}, std::pair{5, Vector3(0, 350, 0)}}) {
        peeking->BeginActivity(type);
        EXPECT_EQ(collider->center, centre) << type;
        peeking->EndActivity();
        EXPECT_EQ(collider->center, Vector3(0, 350, 0));
    }
}

TEST_F(BoxesBehavioursTest, NarrowScreensSeeMoreAndWideOnesNothingMore) {
    EXPECT_EQ(CameraResizer::Factor(2.1f, false), 0);
    EXPECT_EQ(CameraResizer::Factor(2.5f, true), 0);
    // With false the values fit 0.65 * (2.1 - ratio): for 4:3 that is 0.65 * 0.767 = 0.498, and at
    // 2.1 it reaches the zero checked above. With true the factor is smaller at the same ratio.
    EXPECT_NEAR(CameraResizer::Factor(4.f / 3, false), 0.498f, 1e-3f);
    EXPECT_NEAR(CameraResizer::Factor(4.f / 3, true), 0.275f, 1e-3f);
    EXPECT_NEAR(CameraResizer::Factor(16.f / 9, false), 0.209f, 1e-3f);
    EXPECT_NEAR(CameraResizer::Factor(16.f / 9, true), 0.161f, 1e-3f);
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::ZelkBoxes
