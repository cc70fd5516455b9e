/*
 * Drives the rotating, concentric and strip puzzles through the engine with simulated fingers, and
 * checks how their pieces start, answer touches and leave the board. A shared fixture supplies the
 * camera, the textured object that parents the pieces, and a listener that records which puzzle
 * announced itself. The playing tests create a puzzle, wait out its intro until a piece accepts
 * touches, then tap or drag and step frames until the result shows. One test skips play and calls
 * the strip darkening directly. Start angles and shifts are read from the pieces, not assumed, so
 * loops and branches adapt to them.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/base/messages/message_bus.h"
#include "engine/input/pointer.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/engine_test.h"
#include "toolkit/puzzles/concentric.h"
#include "toolkit/puzzles/module.h"
#include "toolkit/puzzles/stars.h"
#include "toolkit/puzzles/strokes.h"

namespace Zelk::ToolKit::Puzzles {
namespace {

/// A picture of 600 rows under a camera that shows it pixel for pixel, as the games leave it.
struct PuzzlePiecesTest : EngineTest {
    Ref<Camera> camera;
    Ref<SceneObject> textured;
    std::shared_ptr<TexturedObjectData> data;
    // Kinds in the order they were broadcast, so a one-element match also proves that the start
    // was announced just once.
    std::vector<std::string> started;

    PuzzlePiecesTest() {
        RegisterTypes();
        const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        camera = eye->AddComponent<Camera>();
        // Half the view height in world units: 300 shows 600 units, one for each row of the
        // picture made below.
        camera->orthographicSize = 300;
        camera->farClipPlane = 5000;
        // With the far plane at 5000, an eye at z -2000 sees as far as z 3000, which keeps the
        // pieces around z 0 in view.
        eye->transform->SetPosition({0, 0, -2000});
        textured = SceneObject::Create("TexturedObject");
        auto picture = std::make_shared<Texture>(static_cast<int>(600 * camera->Aspect()), 600);
        data = std::make_shared<TexturedObjectData>(textured->transform, picture, 0);
        // Has to be registered before a puzzle is created, because the tests read the recorded
        // kind straight after Create, without stepping a frame.
        MessageBus::AddListener<std::string, Ref<Transform>>(
            HandEvents::StartGame, textured.Get(),
            [this](const std::string& kind, const Ref<Transform>&) { started.push_back(kind); });
    }

    int Pieces() const { return textured->transform->ChildCount(); }

    /// Where a touch reaches that object itself.
    static Vector2 PointOn(const Ref<SceneObject>& piece, float fraction) {
        // Tries circles around the piece from the wanted fraction of its radius inward, and
        // returns the first point where picking yields this very piece. A neighbour lying on top
        // therefore costs a few tries instead of sending the touch to the wrong object.
        const Vector3 centre = piece->transform->Position();
        float radius = 0;
        // The farthest outline point gives the radius. Its distance from the centre is the same
        // however the piece is turned, but the piece's scale is not applied.
        for (const Vector2& point : piece->GetComponent<PolygonCollider2D>()->points)
            radius = std::max(radius, point.Magnitude());
        // From 0.7 the circles go 0.7, 0.65, 0.6 and so on, each probed in 24 directions 15
        // degrees apart.
        for (float f = fraction; f > 0.05f; f -= 0.05f) {
            for (int k = 0; k < 24; ++k) {
                const float a = static_cast<float>(k) * 15 * ::Engine::Math::kDeg2Rad;
                const Vector2 at = Fingers::ScreenPoint(centre + Vector3(std::cos(a), std::sin(a), 0) * (radius * f));
                const auto hit = Pointer::Pick(at);
                if (hit && hit->sceneObject == piece) return at;
            }
        }
        // This marks the test failed but does not stop it, so the caller goes on with the zero
        // point.
        ADD_FAILURE() << "no point reaches " << piece->name;
        return {};
    }
};

TEST_F(PuzzlePiecesTest, ATapTurnsARotatingPieceAStepClockwiseUntilItIsUprightAndGoes) {
    auto piece = std::make_shared<RotatedPieceDescriptor>(4, Color::Red(), 8, RotatedPieceType::RoundOrFlower, 0);
    auto settings = std::make_shared<RotatedPieceBehaviourSettings>(4, 0.8f, 150, 0.15f, 0.1f);
    RotatedPieces::Create(piece, settings, data, 0.7f, 1.5f, {{-0.2f, 0, -1}, {0.2f, 0, -1}}, nullptr, camera,
                          NoAdaptation());
    EXPECT_THAT(started, testing::ElementsAre("rotatable"));
    Step();
    ASSERT_EQ(Pieces(), 2);
    const Ref<RotaterBehaviour> first = textured->transform->GetChild(0)->GetComponent<RotaterBehaviour>();
    // Untouchable through its intro, after which it stands at its start: a multiple of 15 degrees, never upright.
    StepSeconds(1);
    EXPECT_FALSE(first->GetComponent<PolygonCollider2D>()->Enabled());
    ASSERT_TRUE(StepUntil([&] { return first->GetComponent<PolygonCollider2D>()->Enabled(); }, 5));
    const float start = first->GetCurrent360Rotation();
    // The added 0.01 keeps a tiny shortfall from wrapping: 44.995 alone leaves 14.995, while
    // 45.005 leaves 0.005, within the tolerance.
    EXPECT_NEAR(std::fmod(start + 0.01f, 15.f), 0.01f, 0.02f);
    EXPECT_GT(std::abs(first->GetCurrent180Rotation()), 14);

    // A wrong release only snaps, to a whole degree.
    const Vector2 at = PointOn(first->sceneObject, 0.7f);
    const Vector2 centre = Fingers::ScreenPoint(first->transform->Position());
    Fingers::Down(at);
    // Ten moves of 2.2 degrees turn the finger 22 degrees about the centre. Each position is
    // computed from the first touch, so rounding does not build up.
    for (int i = 1; i <= 10; ++i) {
        const float a = static_cast<float>(i) * 2.2f * ::Engine::Math::kDeg2Rad;
        const Vector2 arm = at - centre;
        Fingers::Move(centre +
                      Vector2(arm.x * std::cos(a) - arm.y * std::sin(a), arm.x * std::sin(a) + arm.y * std::cos(a)));
    }
    Fingers::Up();
    ASSERT_TRUE(StepUntil([&] { return !first || first->GetComponent<PolygonCollider2D>()->Enabled(); }, 5));
    // Closer than 25 degrees to upright the piece may already be on its way out, so the
    // whole-degree check applies only further away.
    if (first && std::abs(first->GetCurrent180Rotation()) >= 25) {
        const float turned = first->GetCurrent360Rotation();
        EXPECT_NEAR(turned, std::round(turned), 1e-3);
        EXPECT_EQ(Pieces(), 2);
    }
    int taps = 0;
    // Eight taps of 45 degrees make a full turn, and one of those eight angles lies within 22.5
    // degrees of upright. The limit of ten lets a piece that never finishes fail the count below
    // instead of looping forever.
    while (first && first->GetComponent<PolygonCollider2D>()->Enabled() && taps < 10) {
        const float before = first->GetCurrent360Rotation();
        Fingers::Tap(PointOn(first->sceneObject, 0.5f));
        ++taps;
        ASSERT_TRUE(StepUntil(
            [&] {
                return !first || first->GetComponent<PolygonCollider2D>()->Enabled() ||
                       std::abs(first->GetCurrent180Rotation()) < 25;
            },
            5));
        if (first && first->GetComponent<PolygonCollider2D>()->Enabled()) {
            // The difference has to be wrapped: going from 20 to 335 gives 315, which is the
            // expected -45.
            EXPECT_NEAR(Math::AngleClamp180(first->GetCurrent360Rotation() - before), -45, 1e-2);
        }
    }
    EXPECT_LE(taps, 8);
    // Once upright it bursts into stars and fades away, and its neighbour stays.
    ASSERT_TRUE(StepUntil([&] { return StarsObjectPool::instance().ActiveCount() > 0; }, 3));
    ASSERT_TRUE(StepUntil([&] { return Pieces() == 1; }, 3));
    EXPECT_FALSE(first);
}

TEST_F(PuzzlePiecesTest, TheOutermostRingGoesWhenUprightAndLeavesTheDiscOutermost) {
    auto piece = std::make_shared<RotatedPieceDescriptor>(6, Color::Blue(), 8, RotatedPieceType::Polygon, 0);
    auto settings = std::make_shared<RotatedPieceBehaviourSettings>(6, 0.8f, 150, 0.15f, 0.1f);
    ConcentricPieces::Create(piece, settings, data, 0.7f, 1.5f, 2, nullptr, camera, NoAdaptation(), 1, 0);
    EXPECT_THAT(started, testing::ElementsAre("concentric"));
    Step();
    ASSERT_EQ(Pieces(), 2);
    const Ref<ConcentricBehaviour> outer = textured->transform->GetChild(0)->GetComponent<ConcentricBehaviour>();
    const Ref<ConcentricBehaviour> disc = textured->transform->GetChild(1)->GetComponent<ConcentricBehaviour>();
    ASSERT_EQ(outer->InsidePiece, disc);
    ASSERT_EQ(disc->OutsidePiece, outer);
    ASSERT_TRUE(StepUntil([&] { return !outer->IgnoresTouches() && !disc->IgnoresTouches(); }, 5));
    // Neighbours start at least 15 degrees apart, in turn either way.
    EXPECT_GE(std::abs(Math::AngleClamp180(outer->GetCurrent180Rotation() - disc->GetCurrent180Rotation())), 15);
    // The loop ends when the ring is gone, no longer takes touches or is about to line up with the
    // disc. Seven taps of 60 degrees cover more than a full turn.
    for (int taps = 0; outer && !outer->IgnoresTouches() && taps < 7; ++taps) {
        // Stops before a tap that would bring the ring level with the disc: a ring at 90 and a
        // disc at 30 give 90 - 60 - 30 = 0.
        if (std::abs(Math::AngleClamp180(outer->GetCurrent180Rotation() - 60 - disc->GetCurrent180Rotation())) < 1)
            break;
        // Starting the search at 0.97 of the radius looks for a point near the rim first, where
        // the disc inside does not take the touch.
        Fingers::Tap(PointOn(outer->sceneObject, 0.97f));
        ASSERT_TRUE(StepUntil(
            [&] { return !outer || !outer->IgnoresTouches() || std::abs(outer->GetCurrent180Rotation()) < 1; }, 5));
    }
    // The start angles decide whether the ring gets here upright; if the loop stopped earlier, the
    // removal is not checked.
    if (outer && std::abs(outer->GetCurrent180Rotation()) < 1) {
        ASSERT_TRUE(StepUntil([&] { return !outer; }, 3));
        EXPECT_FALSE(disc->OutsidePiece);
        EXPECT_EQ(Pieces(), 1);
    }
}

TEST_F(PuzzlePiecesTest, AStripDarkensByItsShadersFloatOrElseByAColourTowardBlack) {
    const Ref<SceneObject> strip = SceneObject::Create("Strip");
    const Ref<StrokeBehaviour> behaviour = strip->AddComponent<StrokeBehaviour>();
    std::vector<std::shared_ptr<Material>> materials;
    // One part has a shader with the darkness float and the other a shader without it, so a single
    // call on the parent strip exercises both ways of darkening.
    for (const std::string_view shader : {ShaderVariables::StrokeShaderName, ShaderVariables::DefaultShaderName}) {
        const Ref<SceneObject> part = SceneObject::Create("Part", strip->transform);
        part->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(shader));
        materials.push_back(part->GetComponent<MeshRenderer>()->OwnMaterial());
    }
    ASSERT_FALSE(materials[1]->HasProperty(ShaderVariables::Darkness)) << "the fallback needs a shader without it";
    behaviour->SetDarkness(0.3f);
    EXPECT_FLOAT_EQ(materials[0]->GetFloat(ShaderVariables::Darkness), 0.3f);
    // The same property name is read as a colour here. Darkness 0.3 leaves 1 - 0.3 = 0.7 in each
    // channel, and zero restores plain white.
    const Color shade = materials[1]->GetColor(ShaderVariables::Darkness);
    EXPECT_NEAR(shade.r, 0.7f, 1e-5f);
    EXPECT_NEAR(shade.g, 0.7f, 1e-5f);
    EXPECT_NEAR(shade.b, 0.7f, 1e-5f);
    behaviour->SetDarkness(0);
    EXPECT_EQ(materials[1]->GetColor(ShaderVariables::Darkness), Color::White());
}

TEST_F(PuzzlePiecesTest, AStripSlidHomeJoinsTheFrozenEndAndPressedEndsOnlyDarken) {
    auto mask = std::make_shared<Texture>(8, 8);
    std::vector<Color32> pixels;
    // The left four columns get 0 in the fourth channel and the right four 255, so the mask has
    // one straight vertical edge.
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) pixels.emplace_back(0, 0, 0, x < 4 ? 0 : 255);
    }
    mask->SetPixels(pixels);
    mask->Apply();
    // Strips are cut from a picture larger than the view, as the games render it for them, and show it on their own
    // parts: the textured object draws nothing itself.
    data = std::make_shared<TexturedObjectData>(
        textured->transform, std::make_shared<Texture>(static_cast<int>(1000 * camera->Aspect()), 1000), 0);
    textured->AddComponent<MeshRenderer>()->SetMaterial(Material::Create(ShaderVariables::DefaultShaderName));
    textured->GetComponent<MeshRenderer>()->SharedMaterial()->SetMainTexture(data->RenderTexture);
    auto stroke = std::make_shared<StrokeDescriptor>(data->TextureSize, 0, 15, mask, mask, Color::Green(), 1);
    StrokePieces::Create(stroke, data, 0.7f, 1.5f, 0.8f, 4, 1, false, camera, Curve());
    EXPECT_THAT(started, testing::ElementsAre("stroke"));
    Step();
    ASSERT_EQ(Pieces(), 4);
    // Collected in child order before anything joins: indices 0 and 3 are the fixed outer strips,
    // 1 and 2 the movable ones.
    std::vector<Ref<StrokeBehaviour>> strips;
    for (const Ref<Transform>& child : textured->transform->Children())
        strips.push_back(child->GetComponent<StrokeBehaviour>());
    EXPECT_TRUE(strips[0]->Freeze);
    EXPECT_TRUE(strips[3]->Freeze);
    EXPECT_FALSE(strips[1]->Freeze);
    ASSERT_TRUE(StepUntil([&] { return strips[1]->GetComponent<PolygonCollider2D>()->Enabled(); }, 5));
    // Neighbours were shifted the other way from each other, by whole steps.
    const float one = strips[1]->GetCurrentShift(), two = strips[2]->GetCurrentShift();
    EXPECT_LT(one * two, 0);
    // The shift is a whole multiple of the mask length; the 0.01 again keeps a slight shortfall
    // from reading as nearly a full step.
    EXPECT_NEAR(std::fmod(std::abs(one) + 0.01f, stroke->MaskLength), 0.01f, 0.05f);

    Fingers::Down(Fingers::ScreenPoint(strips[0]->sceneObject));
    Step();
    const std::shared_ptr<Material> edge =
        strips[0]->transform->GetChild(0)->GetComponent<MeshRenderer>()->SharedMaterial();
    EXPECT_FLOAT_EQ(edge->GetFloat(ShaderVariables::Darkness), 0.3f);
    Fingers::Up();
    EXPECT_FLOAT_EQ(edge->GetFloat(ShaderVariables::Darkness), 0);
    // Read after the release, since a pressed strip's shift would also count its lift towards the
    // camera.
    EXPECT_EQ(strips[0]->GetCurrentShift(), 0);

    // Slid home, the second strip joins the first, and the two stay home, frozen.
    const Vector2 from = Fingers::ScreenPoint(strips[1]->sceneObject);
    // The shift is in world units and the finger in screen pixels, so the start point goes to
    // world space, moves by the opposite of the shift along y, and is converted back.
    const Vector2 home = Fingers::ScreenPoint(Vector3(0, -one, 0) + camera->ScreenToWorldPoint({from.x, from.y, 0}));
    Fingers::Drag(from, home, 0.5f);
    // Two of the four strips give way to a single joined one, which leaves three.
    ASSERT_TRUE(StepUntil([&] { return Pieces() == 3; }, 5));
    // The joined strip is a new object at the end of the children, so it is fetched from there and
    // not through the old list.
    const Ref<StrokeBehaviour> joined =
        textured->transform->GetChild(textured->transform->ChildCount() - 1)->GetComponent<StrokeBehaviour>();
    ASSERT_TRUE(joined);
    EXPECT_TRUE(joined->Freeze);
    // The links must agree from both sides, and with the left end absorbed nothing remains to the
    // left.
    EXPECT_EQ(joined->RightNeighbour, strips[2]);
    EXPECT_EQ(strips[2]->LeftNeighbour, joined);
    EXPECT_FALSE(joined->LeftNeighbour);
}

}  // namespace
}  // namespace Zelk::ToolKit::Puzzles
