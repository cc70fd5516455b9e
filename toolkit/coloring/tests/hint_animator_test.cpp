/*
 * Drives the hand that shows a child how to colour a zone and checks where it goes, when it
 * appears and what sends it away. A zone is built with its hint paths and given to the hint; after
 * a wait the hand comes, walks the points path by path and hides, and a press may cut this short.
 * Tests step frames and watch the hint's current zone, path and point, or the hand's own position
 * and colour. Times are counted from the moment the hand shows, since the waits before it are
 * short but not exact to the frame.
 */
#include <gmock/gmock.h>

#include <utility>
#include <vector>

#include "engine/base/messages/message_bus.h"
#include "engine/base/time.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/hint_animator.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/mouse_emulator.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

using Coloring::ContourAnalyzisSettings;

using Visit = std::pair<int, int>;  // path, point

/// Square zones of 200 units under a camera that shows 600 units tall, and a hand that waits a fifth of a second.
struct HintAnimatorTest : EngineTest {
    Ref<ContourAnalyzisSettings> settings;
    Ref<DrawableHintAnimator> hint;
    Ref<MeshRenderer> hand;

    HintAnimatorTest() {
        Coloring::RegisterTypes();
        const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        const Ref<Camera> camera = eye->AddComponent<Camera>();
        // Half the height seen. With the camera at the origin's x and y, the screen's lower edge
        // is at y = -300, well below a zone that ends at -100.
        camera->orthographicSize = 300;
        camera->farClipPlane = 5000;
        eye->transform->SetPosition({0, 0, -1000});
        settings = SceneObject::Create("Settings")->AddComponent<ContourAnalyzisSettings>();
        settings->ZoneFadeDuration = 0.1f;
        InputMT::Instance();
        NewHint();
        // A press is measured from the game clock's start: let it run as it has by the time a child colours.
        StepSeconds(1);
    }

    // Replaces the hint with a fresh one, so that a test can start again from the first iteration.
    // The first wait (0.2 s) and the usual one (0.4 s) differ, which lets a test tell by the time
    // which of them passed.
    void NewHint() {
        if (hint) Destroy(hint->sceneObject);
        const Ref<SceneObject> object = SceneObject::Create("Hint");
        hand = object->AddComponent<MeshRenderer>();
        hand->mesh = Mesh::Quad(Rect(-10, -10, 20, 20));
        hand->SetMaterial(Material::Create("Sprites/Default"));
        hint = object->AddComponent<DrawableHintAnimator>();
        hint->wait_initial = 0.2f;
        hint->wait_usual = 0.4f;
    }

    // A tap at the world's origin, which is the centre of a zone placed at x = 0. The finger stays
    // down for two frames and the release gets one of its own, so a tap moves time on by three
    // frames.
    static void Press() {
        Fingers::Down(Fingers::ScreenPoint(Vector3(0, 0, 0)));
        Step(2);
        Fingers::Up();
        Step();
    }

    /// A zone whose hint paths are `paths`, its drawing begun; it registers once its paths are in place.
    Ref<ContourDrawable> Zone(std::vector<PaintPath> paths, std::string order = "", float x = 0) {
        const Ref<SceneObject> object = SceneObject::Create("Zone");
        object->transform->SetPosition({x, 0, 0});
        object->AddComponent<MeshRenderer>()->mesh = Mesh::Quad(Rect(-100, -100, 200, 200));
        const Ref<ContourDrawable> zone = object->AddComponent<ContourDrawable>();
        // Off while the frame below runs, because the zone has no paths yet and must not reach the
        // hint without them. It goes on again once the metadata and the order are set.
        zone->ShowHintAnimation = false;
        Step();
        zone->SetDrawingEnabled(true);
        auto metadata = std::make_shared<ContourMetadata>();
        metadata->PaintPaths = std::move(paths);
        zone->deriv_info.metadata = metadata;
        zone->PaintPath_Order = std::move(order);
        zone->ShowHintAnimation = true;
        // Path points are fractions of the zone, with y going up: (0.5, 0.5) is local (0, 0) on
        // this quad.
        hint->SetDrawable(*zone);
        return zone;
    }

    /// The points the hand walks to, in turn, until it hides or `seconds` pass.
    std::vector<Visit> Walk(float seconds = 20) {
        std::vector<Visit> visits;
        EXPECT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 3)) << "the hand never came";
        // Stops at the first frame with the hand hidden; the time limit only ends a walk that
        // never hides. A point is noted once for as long as it stays current, but a later return
        // to it would be noted again.
        for (float t = 0; t < seconds && !hint->HandIsHidden(); t += Time::Delta()) {
            const Visit now{hint->CurrentPath(), hint->CurrentPointIndex()};
            if (now.first >= 0 && (visits.empty() || visits.back() != now)) visits.push_back(now);
            Step();
        }
        return visits;
    }

    // The hand's place in the zone's own units, from -100 to 100 across, so a test need not care
    // where the zone stands.
    Vector3 LocalHand(const ContourDrawable& zone) const {
        return zone.sceneObject->transform->WorldToLocal().MultiplyPoint(hint->sceneObject->transform->Position());
    }
};

PaintPath Open(std::vector<Vector2> points) { return PaintPath(std::move(points), false); }

TEST_F(HintAnimatorTest, OnlyAnActiveHandIsFound) {
    // The fixture's own hand has to go first, or Instance would find that one.
    Destroy(hint->sceneObject);
    Step();
    const Ref<SceneObject> object = SceneObject::Create("Resting");
    object->SetActive(false);
    const Ref<DrawableHintAnimator> resting = object->AddComponent<DrawableHintAnimator>();
    EXPECT_FALSE(DrawableHintAnimator::Instance());
    object->SetActive(true);
    EXPECT_EQ(DrawableHintAnimator::Instance(), resting);
}

TEST_F(HintAnimatorTest, AGivenOrderIsWalkedPathByPathAndEachInItsDirectionWhateverTheDistances) {
    // The hand rests below the screen's middle, nearest to the end of path 1.
    const Ref<ContourDrawable> zone [[maybe_unused]] =
        Zone({Open({{0.9f, 0.9f}, {0.5f, 0.5f}, {0.5f, 0.1f}}), Open({{0.1f, 0.9f}, {0.3f, 0.9f}})}, "2, -1");
    // The order counts paths from 1 and a minus sign reverses one: "2" is path 1 from its first
    // point on, "-1" is path 0 from its last point back.
    const std::vector<Visit> expected{{1, 0}, {1, 1}, {0, 2}, {0, 1}, {0, 0}};
    EXPECT_EQ(Walk(), expected);
    EXPECT_TRUE(hint->HandIsHidden());
}

// Each case is walked from the rest place below the middle of the zone. In the second, the hand
// ends path 1 at (0.9, 0.5), which is 0.4 from one end of path 0 and about 0.89 from the other, so
// path 0 starts at its first point. In the fourth, both paths begin equally near, path 0 wins, and
// from (0.75, 0.9) the last point of path 1 is the nearer. The loop starts at point 2, wraps to 0
// and 1, and does not return to 2.
TEST_F(HintAnimatorTest, WithoutAnOrderTheNearestUnusedEndComesFirst) {
    struct Case {
        const char* what;
        std::vector<PaintPath> paths;
        std::vector<Visit> expected;
    };
    const Case cases[] = {
        {"the nearer end of one path is its last point", {Open({{0.5f, 0.9f}, {0.5f, 0.2f}})}, {{0, 1}, {0, 0}}},
        {"then the path whose end lies nearest to where the hand stands",
         {Open({{0.9f, 0.9f}, {0.1f, 0.9f}}), Open({{0.5f, 0.1f}, {0.9f, 0.5f}})},
         {{1, 0}, {1, 1}, {0, 0}, {0, 1}}},
        {"on a tie the first point", {Open({{0.25f, 0.5f}, {0.75f, 0.5f}})}, {{0, 0}, {0, 1}}},
        {"and the lower path",
         {Open({{0.75f, 0.5f}, {0.75f, 0.9f}}), Open({{0.25f, 0.5f}, {0.25f, 0.9f}})},
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"a looped path goes once around from its nearest point",
         {PaintPath({{0.2f, 0.8f}, {0.8f, 0.8f}, {0.5f, 0.1f}}, true)},
         {{0, 2}, {0, 0}, {0, 1}}},
    };
    for (const Case& each : cases) {
        const Ref<ContourDrawable> zone = Zone(each.paths);
        EXPECT_EQ(Walk(), each.expected) << each.what;
        // The hint and the zone are both cleared before the next case, so that each walk starts
        // from the rest place with one zone.
        hint->Stop();
        Destroy(zone->sceneObject);
        Step();
    }
}

TEST_F(HintAnimatorTest, AFarPointIsReachedByAFadeInvisibleOnTheWayOutAtTheStart) {
    const Ref<ContourDrawable> zone = Zone({Open({{0.5f, 0.5f}, {0.6f, 0.5f}})});
    ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 3));
    const Vector3 rest = hint->sceneObject->transform->Position();
    // Still within the fade out: the hand has not moved, and the jump to the far point comes only
    // once it cannot be seen. By 0.45 s it has jumped and is partly faded in.
    StepSeconds(0.15f);
    EXPECT_EQ(hint->sceneObject->transform->Position(), rest) << "it fades out in place";
    EXPECT_FLOAT_EQ(hand->SharedMaterial()->GetColor().a, 0) << "with nothing before it, unseen";
    StepSeconds(0.3f);
    const Vector3 local = LocalHand(*zone);
    EXPECT_NEAR(local.x, 0, 0.5f) << "then stands at the far point";
    EXPECT_NEAR(local.y, 0, 0.5f);
    EXPECT_GT(hand->SharedMaterial()->GetColor().a, 0.1f) << "and fades in";
    EXPECT_LT(hand->SharedMaterial()->GetColor().a, 1);
    EXPECT_EQ(hand->SharedMaterial()->renderQueue, DrawableHintAnimator::kOnTopQueue);
}

TEST_F(HintAnimatorTest, WithoutFadesTheHandWalksFromTheRestPlaceAndPausesAtTheFirstPoint) {
    hint->UseFade = false;
    hint->painting_pause = 0.5f;
    const Ref<ContourDrawable> zone = Zone({Open({{0.5f, 0.5f}, {0.9f, 0.5f}})});
    ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 3));
    Step(2);
    EXPECT_LT(LocalHand(*zone).y, -150) << "it rises from below the screen";
    // Index 1 is the point the hand is heading for, so at this moment it stands at point 0 and the
    // pause begins.
    ASSERT_TRUE(StepUntil([&] { return hint->CurrentPointIndex() == 1; }, 5));
    const Vector3 first = LocalHand(*zone);
    EXPECT_NEAR(first.x, 0, 0.5f);
    StepSeconds(0.4f);
    EXPECT_EQ(LocalHand(*zone), first) << "it pauses at the first point";
    // 0.7 s in all: the pause of 0.5 s is over and the hand has had about 0.2 s to move.
    StepSeconds(0.3f);
    EXPECT_GT(LocalHand(*zone).x, first.x + 5);
}

TEST_F(HintAnimatorTest, APressSendsTheHandAwayAsTheReactionSettingSays) {
    // Four points running to and fro across the zone make the walk long enough to be still going
    // after 0.7 s and a press; on a short path the hand would hide by itself and the -1 case could
    // not be told apart.
    const std::vector<PaintPath> paths{Open({{0.1f, 0.5f}, {0.9f, 0.5f}, {0.1f, 0.6f}, {0.9f, 0.6f}})};
    struct Case {
        float react;
        bool first, second;  // whether a press hides the hand in the first and in the second iteration
    };
    for (const Case& each : {Case{1, true, true}, Case{0.4f, false, true}, Case{-1, false, false}}) {
        // Whether a press counts depends on the iteration, as 0.4 shows, so each case needs a hint
        // that has not walked before.
        NewHint();
        hint->ReactToUser = each.react;
        const Ref<ContourDrawable> zone = Zone(paths);
        for (const bool hides : {each.first, each.second}) {
            ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 3));
            StepSeconds(0.7f);
            Press();
            EXPECT_EQ(hint->HandIsHidden(), hides) << each.react;
            EXPECT_TRUE(StepUntil([&] { return hint->HandIsHidden(); }, 5)) << "a walk left alone ends";
        }
        Destroy(zone->sceneObject);
        Step();
    }
}

TEST_F(HintAnimatorTest, TheNextZoneFollowsAtOnceAndAPressAfterItStopsTheHintsForGood) {
    const Ref<ContourDrawable> a = Zone({Open({{0.5f, 0.5f}, {0.6f, 0.5f}})}, "", -250);
    const Ref<ContourDrawable> b = Zone({Open({{0.5f, 0.5f}, {0.6f, 0.5f}})}, "", 250);
    int starts = 0, ends = 0;
    // Makes a listener that counts through a reference, so `starts` and `ends` must outlive the
    // messages sent to it.
    const auto counter = [](int& n) { return [&n](const Ref<SceneObject>&) { ++n; }; };
    MessageBus::AddListener<Ref<SceneObject>>("DrawableHintAnimator_IterationStart", Owner(hint.Get()),
                                              counter(starts));
    MessageBus::AddListener<Ref<SceneObject>>("DrawableHintAnimator_IterationEnd", Owner(hint.Get()), counter(ends));
    ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 3));
    EXPECT_EQ(hint->Current(), a);
    ASSERT_TRUE(StepUntil([&] { return hint->Current() == b; }, 5)) << "the walk goes on to the next zone";
    // A tenth of a second is less than either wait, so the second zone was not waited for.
    EXPECT_TRUE(StepUntil([&] { return starts == 2 && !hint->HandIsHidden(); }, 0.1f)) << "at once";
    // A start is sent for each zone but an end only after the last of them: two starts, one end.
    ASSERT_TRUE(StepUntil([&] { return ends == 1; }, 5));
    EXPECT_TRUE(StepUntil([&] { return hint->Current() == a && hint->HandIsHidden(); }, 0.1f))
        << "back to the first zone, to wait";
    StepSeconds(0.2f);
    EXPECT_TRUE(hint->HandIsHidden());
    ASSERT_TRUE(StepUntil([&] { return starts == 3; }, 0.5f)) << "the usual wait";
    // Pressed on the first zone while the third walk is under way. The three seconds after it are
    // far longer than the usual wait of 0.4 s, so a hint that still had a zone would have started
    // a fourth time.
    Fingers::Down(Fingers::ScreenPoint(Vector3(-250, 0, 0)));
    Step(2);
    Fingers::Up();
    StepSeconds(3);
    EXPECT_TRUE(hint->HandIsHidden());
    EXPECT_FALSE(hint->Current()) << "every zone is forgotten";
    EXPECT_EQ(starts, 3);
}

TEST_F(HintAnimatorTest, DrivingTheMouseTheHandsWalkPaints) {
    hint->DriveMouse = true;
    const Ref<ContourDrawable> zone = Zone({Open({{0.2f, 0.5f}, {0.5f, 0.5f}, {0.8f, 0.5f}, {0.8f, 0.7f}})});
    bool held = false;
    ASSERT_TRUE(StepUntil([&] { return !hint->HandIsHidden(); }, 3));
    for (int frame = 0; frame < 240 && !hint->HandIsHidden(); ++frame) {
        Step();
        // Collected over the walk, because the button may be up again by the time the hand hides.
        held |= MouseEmulator::Instance()->GetButton(0);
    }
    EXPECT_FALSE(MouseEmulator::Instance()->UserInput) << "the device no longer moves the emulator";
    EXPECT_TRUE(held);
    EXPECT_TRUE(zone->Canvas() && !zone->Canvas()->Tiles->empty()) << "the walk painted";
}

TEST_F(HintAnimatorTest, HidingTheZoneClearsItsGuideColoursOnACopy) {
    const Ref<SceneObject> object = SceneObject::Create("Hint2");
    object->AddComponent<MeshRenderer>()->SetMaterial(Material::Create("Sprites/Default"));
    // Keeps the first material alive, so the later comparison and the check of its colours still
    // have it to look at.
    const auto original = settings->DrawingZoneMaterial;
    ASSERT_TRUE(original);
    const Color red = original->GetColor(PropertyId("_ColorR"));
    const Color contour = original->GetColor(PropertyId("_ColorB"));
    Destroy(hint->sceneObject);
    hint = object->AddComponent<DrawableHintAnimator>();
    // Set before the first frame of this hint; the material is exchanged in the step that follows.
    hint->HideZone = true;
    Step();
    const auto hidden = settings->DrawingZoneMaterial;
    ASSERT_NE(hidden, original) << "a copy takes its place";
    EXPECT_EQ(hidden->GetColor(PropertyId("_ColorR")), red);
    // Only the alpha is cleared: the red of "_ColorB" is compared below and stays as it was.
    // "_ColorR" keeps its whole colour.
    for (const char* name : {"_ColorG", "_ColorB", "_ColorA"}) EXPECT_FLOAT_EQ(hidden->GetColor(PropertyId(name)).a, 0);
    EXPECT_EQ(hidden->GetColor(PropertyId("_ColorB")).r, contour.r);
    EXPECT_FLOAT_EQ(original->GetColor(PropertyId("_ColorB")).a, 1) << "the original is left as it was";
    EXPECT_TRUE(hint->HandIsHidden());
}

}  // namespace
}  // namespace Zelk::ToolKit::LegacyDrawing
