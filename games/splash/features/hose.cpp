/*
 * Turns a finger on the screen into a hose that moves and turns towards it and a jet of water that
 * ends in a splash. One touch entity carries the finger's position; from it come four control
 * points, from these the points of a Bezier curve, and from those the drawn line. The number of
 * points in the jet's line also tells how far the water has come, and the splash systems read it
 * to choose between following the front and following the finger. When the touch goes, the jet is
 * switched off and the hose returns to rest.
 */
#include "games/splash/features/hose.h"

#include <algorithm>
#include <cmath>

#include "app/world/components/splash.h"
#include "app/world/letters/touch_feature.h"
#include "engine/audio/audio_source.h"
#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/event_system.h"
#include "games/splash/extensions.h"
#include "games/splash/features/common.h"
#include "games/splash/features/delays.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using namespace Features;

// Fingers are ignored for this long after the scene has loaded.
constexpr float kOpeningSeconds = 2.75f;
constexpr float kAimAbove = 20;
constexpr float kSprayEndDepth = -30;
constexpr float kFollowDepth = -75;
constexpr float kEndLower = 1000;
constexpr float kSprayEndTurnSpeed = 1000;
// Scales closer than this count as equal, so rounding does not start another scaling.
constexpr float kSameScale = 0.00001f;
// Four points make a cubic curve. The tail and the jet each have their own set with ids 0 to 3.
constexpr int kControlPoints = 4;

// Returns the positions in id order, which decides the shape of the curve: the first and last are
// its ends. The list is taken by value, so sorting leaves the caller's alone. Every point must
// already have a position.
std::vector<Vector3> ControlPoints(std::vector<SplashGameEntity*> points, int (*id)(SplashGameEntity*)) {
    std::ranges::sort(points, {}, id);
    std::vector<Vector3> positions;
    for (SplashGameEntity* point : points) positions.push_back(point->position().value);
    return positions;
}

// The finger

class RegisterMouseTouchSystem final : public IExecuteSystem {
public:
    explicit RegisterMouseTouchSystem(SplashGameContext& game)
        : game_(game),
          levelSettings_(Settings(game).splashLevelSettings()),
          letters_(game.GetGroup(AllOf(M::LiveLetterCharacter).NoneOf(M::NeedRunJumpPath))) {}

    /// The engine's touch of the registered finger.
    std::optional<Touch> CurrentTouch() const {
        // Looks up the engine's current data for the finger that was registered, by its id. Other
        // fingers do not count, and an empty result means the registered finger has left the
        // screen.
        const SplashGameEntity* touch = game_.mouseTouchEntity();
        if (!touch || !touch->hasTouch()) return std::nullopt;
        for (const Touch& each : Input::Touches()) {
            if (each.fingerId == touch->touch().id) return each;
        }
        return std::nullopt;
    }

    // Gives the finger's place in world units with z set to 0. Without a registered finger or a
    // main camera it returns an empty vector, so a caller that needs to tell this from a real
    // position must test first.
    Vector3 GetCurrentMousePosition() const {
        const std::optional<Touch> touch = CurrentTouch();
        const Ref<Camera> camera = Camera::Main();
        if (!touch || !camera) return {};
        const Vector3 point = camera->ScreenToWorldPoint({touch->position.x, touch->position.y, 0});
        return {point.x, point.y, 0};
    }

    // Keeps at most one touch entity: makes it on a press, moves it while the finger is down and
    // marks it destroyed once the finger is gone or over the interface.
    void Execute() override {
        // While this returns early an existing touch is neither moved nor released here. The final
        // zoom therefore marks the touch destroyed itself before the game counts as over.
        if (Time::SinceSceneLoad() <= kOpeningSeconds || letters_.Count() == 0 || levelSettings_.isGameOver) return;
        const bool blocked = Settings(game_).isBlockInput();
        if (Input::GetMouseButtonDown(0) && Input::TouchCount() > 0 && !game_.mouseTouchEntity() && !blocked) {
            const Touch first = Input::GetTouch(0);
            // A press that starts on the interface does not become a touch, so buttons do not turn
            // on the water.
            if (!EventSystem::IsPointerOverUi(first.fingerId)) {
                SplashGameEntity* touch = game_.CreateEntity();
                touch->AddTouch(first.fingerId);
                touch->isMouseTouch(true);
            }
        }
        // Read after the creation above, so a new touch gets its position in the same pass.
        const std::optional<Touch> current = CurrentTouch();
        // Blocked input stops the position from being updated but does not end the touch; the
        // entity stays at its last place until the finger is lifted.
        if (Input::GetMouseButton(0) && current && Input::TouchCount() > 0 && !blocked &&
            !EventSystem::IsPointerOverUi(current->fingerId)) {
            game_.mouseTouchEntity()->ReplacePosition(GetCurrentMousePosition());
        }
        if (SplashGameEntity* touch = game_.mouseTouchEntity()) {
            // The entity is only marked here and can still be found for a while. TouchGone treats
            // the mark as gone already.
            if (!current || EventSystem::IsPointerOverUi(current->fingerId)) touch->isDestroyed(true);
        }
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& levelSettings_;
    Group<SplashGameEntity> letters_;
};

// Places an entity at its target plus an optional offset, then copies the result into its position
// component so both agree. The splash and its drops get their targets from
// SplashMoveSprayEndToTouchSystem. With no target the entity stays where it is.
class FollowTargetSystem final : public GroupSystem<SplashGameEntity> {
public:
    explicit FollowTargetSystem(SplashGameContext& game)
        : GroupSystem(game, AllOf(M::FollowTarget, M::Transform, M::Position)) {}

private:
    void Process(SplashGameEntity* follower) override {
        const Ref<Transform> target = follower->followTarget().value;
        if (!target || !follower->transform().value) return;
        const Vector3 offset = follower->hasFollowTargetOffset() ? follower->followTargetOffset().value : Vector3();
        follower->transform().value->SetPosition(target->Position() + offset);
        follower->position().value = follower->transform().value->Position();
    }
};

// The hose's tail

class SplashCalculateBezierPointsSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit SplashCalculateBezierPointsSystem(SplashGameContext& game)
        : game_(game), settings_(Settings(game).splashLevelSettings()) {}

    // The hose's base and end entities must exist by now, since PointPosition reads their
    // transforms without a test.
    void Initialize() override {
        for (int k = 0; k < kControlPoints; ++k) {
            SplashGameEntity* point = game_.CreateEntity();
            point->isBezierPoint(true);
            point->AddBezierPointId(k);
            point->AddPosition(PointPosition(k));
        }
    }

    // Just the control point chosen in the settings follows the hose's end. The other three keep
    // the places they got at the start.
    void Execute() override {
        SplashGameEntity* moving = game_.GetEntityWithBezierPointId(settings_.movingHoseTailPointId);
        const SplashGameEntity* end = game_.hoseEndEntity();
        if (moving && end) moving->ReplacePosition(end->transform().value->Position());
    }

    // Shapes the tail: it leaves the base downwards and comes to the end from a height set by the
    // settings. With the base at (0, 100), the end at (400, 300), a delta of 50 and a factor of 2,
    // the inner points are (0, 50) and (400, 200).
    Vector3 PointPosition(int pointId) const {
        const Vector3 b = game_.hoseBaseEntity()->transform().value->Position();
        const Vector3 e = game_.hoseEndEntity()->transform().value->Position();
        switch (pointId) {
            case 0: return b;
            case 1: return {b.x, b.y - settings_.yBezierPointDelta, b.z};
            case 2: return {e.x, b.y + settings_.yBezierPointDelta * settings_.heightBezierPointFactor, b.z};
            case 3: return e;
            default: throw ArgumentError("Wrong value");
        }
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& settings_;
};

// Spreads the tail's points along the curve through the control points. Points are taken in id
// order, so neighbours on the line are neighbours on the curve.
class SplashCalculateHoseTailPointsSystem final : public IExecuteSystem {
public:
    explicit SplashCalculateHoseTailPointsSystem(SplashGameContext& game)
        : tailPoints_(game.GetGroup(AllOf(M::HoseTailPoint, M::HoseTailPointId))),
          bezierPoints_(game.GetGroup(AllOf(M::BezierPoint, M::BezierPointId))) {}

    void Execute() override {
        auto points = tailPoints_.GetEntities();
        if (points.empty() || bezierPoints_.Count() < kControlPoints) return;
        const std::vector<Vector3> controls = BezierPointsPositions();
        std::ranges::sort(points, {}, [](SplashGameEntity* p) { return p->hoseTailPointId().value; });
        float t = 0;
        for (SplashGameEntity* point : points) {
            point->ReplacePosition(Zelk::Utils::Utils::BezierPoint(t, controls));
            // Steps by one part in n from 0, so ten points sit at 0 to 0.9 and the curve's end is
            // not reached. SplashVisualizeHoseTailPointsSystem closes that gap on the line.
            t += 1.f / static_cast<float>(points.size());
        }
    }

    /// The control points' positions in the order of their ids.
    std::vector<Vector3> BezierPointsPositions() const {
        return ControlPoints(bezierPoints_.GetEntities(), [](SplashGameEntity* p) { return p->bezierPointId().value; });
    }

private:
    Group<SplashGameEntity> tailPoints_, bezierPoints_;
};

// Copies the tail's points to the line, using each point's id as its index. Points beyond the
// line's length are left out.
class SplashVisualizeHoseTailPointsSystem final : public IExecuteSystem {
public:
    explicit SplashVisualizeHoseTailPointsSystem(SplashGameContext& game)
        : game_(game),
          settings_(Settings(game).splashLevelSettings()),
          tailPoints_(game.GetGroup(AllOf(M::HoseTailPoint, M::HoseTailPointId, M::Position))) {}

    void Execute() override {
        const SplashGameEntity* tail = game_.hoseTailEntity();
        if (!tail) return;
        const Ref<LineRenderer> line = tail->lineRenderer().value;
        for (SplashGameEntity* point : tailPoints_.GetEntities()) {
            const int id = point->hoseTailPointId().value;
            if (id < line->PositionCount()) line->SetPosition(id, point->position().value);
        }
        // The last place on the line is overwritten with the moving control point, which sits at
        // the hose's end, so the tail does not stop short of the hose.
        if (const SplashGameEntity* end = game_.GetEntityWithBezierPointId(settings_.movingHoseTailPointId);
            end && line->PositionCount() > 0) {
            line->SetPosition(line->PositionCount() - 1, end->position().value);
        }
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& settings_;
    Group<SplashGameEntity> tailPoints_;
};

// The jet

bool TouchGone(SplashGameContext& game) {
    // A touch that is marked destroyed or has no position yet counts as gone. Callers rely on this
    // before they read its position.
    const SplashGameEntity* touch = game.mouseTouchEntity();
    return !touch || touch->isDestroyed() || !touch->hasPosition();
}

class SplashSwitchSpraySystem final : public IExecuteSystem {
public:
    explicit SplashSwitchSpraySystem(SplashGameContext& game)
        : game_(game),
          levelSettings_(Settings(game).splashLevelSettings()),
          waterSprayEndParticles_(game.GetGroup(M::WaterSprayEndParticles)) {
        if (const Ref<SceneObject> source = SceneObject::Find("SplashSprayAudioSource")) {
            sprayAudioEffect_ = source->GetComponent<AudioSource>();
        }
    }

    // True when the jet's object already matches the finger: active with a touch, inactive without
    // one. Execute then does nothing, so sound and line are not restarted in every pass.
    bool IsAlreadyTurnedOffOrOn() const {
        const bool active = Spray()->ActiveSelf();
        return game_.mouseTouchEntity() ? active : !active;
    }

    void Execute() override {
        if (!game_.sprayEntity() || IsAlreadyTurnedOffOrOn()) return;
        const bool on = game_.mouseTouchEntity() != nullptr;
        if (on) {
            // Cuts the line back to its first few points before it is shown.
            // SplashVisualizeSprayPointsSystem then lengthens it step by step, so the water seems
            // to shoot out anew on each press.
            game_.sprayEntity()->lineRenderer().value->SetPositionCount(levelSettings_.sprayInitialPointsCount);
            if (sprayAudioEffect_) sprayAudioEffect_->Play();
        } else {
            DeactivateSprayEnd();
            if (sprayAudioEffect_) sprayAudioEffect_->Pause();
        }
        Spray()->SetActive(on);
    }

    // The splash and its drops are separate objects and would stay on the screen if only the jet
    // were hidden.
    void DeactivateSprayEnd() {
        if (const SplashGameEntity* end = game_.waterSprayEndEntity())
            end->transform().value->sceneObject->SetActive(false);
        for (SplashGameEntity* drops : waterSprayEndParticles_.GetEntities()) {
            drops->transform().value->sceneObject->SetActive(false);
        }
    }

private:
    Ref<SceneObject> Spray() const { return game_.sprayEntity()->transform().value->sceneObject; }

    SplashGameContext& game_;
    const SplashLevelSettings& levelSettings_;
    Group<SplashGameEntity> waterSprayEndParticles_;
    Ref<AudioSource> sprayAudioEffect_;
};

// Runs down the delay that CalculatePoints sets on the spray while the jet is small.
SPLASH_DELAY(SplashWaitForSprayHeightMoveDelaySystem, SprayHeightMoveDelay, sprayHeightMoveDelay);
SPLASH_DELAY(SplashWaitForSprayChangeDelaySystem, SprayChangeDelay, sprayChangeDelay);

class SplashCalculateSprayBezierPointsSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit SplashCalculateSprayBezierPointsSystem(SplashGameContext& game)
        : game_(game),
          settings_(Settings(game).splashLevelSettings()),
          literalsSettings_(Settings(game).splashLiteralsSettings()) {}

    // Makes the jet's own four control points. They share the BezierPoint flag with the tail's
    // points but carry BezierSprayPointId, and that keeps the two groups apart. The zero positions
    // are placeholders until a finger is down.
    void Initialize() override {
        for (int k = 0; k < kControlPoints; ++k) {
            SplashGameEntity* point = game_.CreateEntity();
            point->isBezierPoint(true);
            point->AddBezierSprayPointId(k);
            point->AddPosition(settings_.vectorZero);
        }
    }

    bool CannotExecute() const { return TouchGone(game_) || !game_.hoseEntity(); }

    void Execute() override {
        if (!CannotExecute()) CalculatePoints();
    }

    // Moves the control points so the curve starts near the hose's tip and ends at the finger, and
    // decides whether the jet counts as small. The caller has checked the touch and the hose; a
    // hose without a tip leaves the points unchanged.
    void CalculatePoints() {
        const Ref<Transform> tip = game_.hoseEntity()->transform().value->Find(literalsSettings_.hoseTipLiteral);
        if (!tip) return;
        const Vector3 t = tip->Position();
        const Vector3 u = tip->Up();
        const Vector3 r = tip->Right();
        SplashGameEntity* touch = game_.mouseTouchEntity();
        // The touch may not have a marker transform yet, so plain up stands in for the marker's
        // own direction.
        const Vector3 markerUp =
            touch->hasTransform() && touch->transform().value ? touch->transform().value->Up() : Vector3::Up();
        // Offsets follow the tip's own axes, so the start stays in place on the hose as it turns.
        // For an unturned tip at the origin the first point is (20, -45, 225) and the second (20,
        // -35, 50).
        const Vector3 p0 = t - u * 45.f + r * 20.f + Vector3(0, 0, 225);
        const Vector3 p1 = t - u * 35.f + r * 20.f + Vector3(0, 0, 50);
        const Vector3 p3 = touch->position().value + markerUp * kAimAbove;
        Point(0)->ReplacePosition(p0);
        Point(1)->ReplacePosition(p1);
        Point(3)->ReplacePosition(p3);
        // Points 2 and 3 share one place, which draws the curve early towards the finger: half way
        // along a cubic curve they already make up half the weight.
        Point(2)->ReplacePosition(p3);
        // Small means that the finger is little higher than the jet's start. With a threshold of
        // 100, a start at y = -45 and an aim at y = 30 give 75, so the jet is small.
        const bool small = p3.y - p0.y < settings_.sprayHeightOffsetThreshold;
        SplashGameEntity* spray = game_.sprayEntity();
        if (!spray) return;
        spray->isSmallWaterSpray(small);
        spray->isNeedSprayWidthChange(small);
        // The delay is set anew in each pass while the jet is small, so it can run out only after
        // the jet grows or the touch ends.
        if (spray->isNeedSprayWidthChange()) spray->ReplaceSprayHeightMoveDelay(settings_.sprayHeightMoveDelay);
    }

private:
    SplashGameEntity* Point(int id) const { return game_.GetEntityWithBezierSprayPointId(id); }

    SplashGameContext& game_;
    const SplashLevelSettings& settings_;
    const SplashLiteralsSettings& literalsSettings_;
};

// Spreads the jet's points along its curve in the order of their ids, whether or not the line is
// long enough to show them yet.
class SplashCalculateSprayPointsSystem final : public IExecuteSystem {
public:
    explicit SplashCalculateSprayPointsSystem(SplashGameContext& game)
        : game_(game),
          sprayPoints_(game.GetGroup(AllOf(M::SprayPoint, M::SprayPointId))),
          bezierSprayPoints_(game.GetGroup(AllOf(M::BezierPoint, M::BezierSprayPointId))) {}

    bool CannotExecute() const {
        return TouchGone(game_) || sprayPoints_.Count() == 0 || bezierSprayPoints_.Count() < kControlPoints;
    }

    void Execute() override {
        if (CannotExecute()) return;
        const std::vector<Vector3> controls = BezierPointsPositions();
        auto points = sprayPoints_.GetEntities();
        std::ranges::sort(points, {}, [](SplashGameEntity* p) { return p->sprayPointId().pointId; });
        float t = 0;
        for (SplashGameEntity* point : points) {
            point->ReplacePosition(Zelk::Utils::Utils::BezierPoint(t, controls));
            // As with the tail, the last point stops one step short: 20 points end at 0.95.
            t += 1.f / static_cast<float>(points.size());
        }
    }

    std::vector<Vector3> BezierPointsPositions() const {
        return ControlPoints(bezierSprayPoints_.GetEntities(),
                             [](SplashGameEntity* p) { return p->bezierSprayPointId().value; });
    }

private:
    SplashGameContext& game_;
    Group<SplashGameEntity> sprayPoints_, bezierSprayPoints_;
};

// Draws the jet and makes it grow. SplashSwitchSpraySystem sets the starting length, and the
// splash systems read the length reached here.
class SplashVisualizeSprayPointsSystem final : public IExecuteSystem {
public:
    explicit SplashVisualizeSprayPointsSystem(SplashGameContext& game)
        : game_(game),
          settings_(Settings(game).splashLevelSettings()),
          sprayPoints_(game.GetGroup(AllOf(M::SprayPoint, M::SprayPointId, M::Position))) {}

    void Execute() override {
        if (!game_.mouseTouchEntity() || sprayPoints_.Count() == 0 || !game_.sprayEntity()) return;
        const Ref<LineRenderer> line = game_.sprayEntity()->lineRenderer().value;
        // Adds one point per pass until the full count is reached; from 2 to 20 points takes 18
        // passes.
        if (line->PositionCount() != settings_.sprayPointsCount) line->SetPositionCount(line->PositionCount() + 1);
        auto points = sprayPoints_.GetEntities();
        std::ranges::sort(points, {}, [](SplashGameEntity* p) { return p->sprayPointId().pointId; });
        for (int i = 0; i < line->PositionCount() && i < static_cast<int>(points.size()); ++i) {
            // The loop is bounded by position in the sorted list, but the index written is the
            // point's id. The ids must therefore run from 0 without gaps for the two to agree.
            line->SetPosition(points[i]->sprayPointId().pointId, points[i]->position().value);
        }
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& settings_;
    Group<SplashGameEntity> sprayPoints_;
};

// The splash where the jet lands

class SplashVisualizeSprayEndSystem final : public IExecuteSystem {
public:
    explicit SplashVisualizeSprayEndSystem(SplashGameContext& game)
        : game_(game),
          settings_(Settings(game).splashLevelSettings()),
          animationSettings_(Settings(game).splashAnimationSettings()),
          waterSprayEndParticles_(game.GetGroup(M::WaterSprayEndParticles)) {}

    void Execute() override {
        if (!game_.mouseTouchEntity() || !game_.sprayEntity()) return;
        // The line uses indices below n, so the spray point with id n is the next one the water
        // will reach. The splash is placed there and runs just ahead of the line. When no point
        // has that id, there is nothing left to do here.
        const int n = game_.sprayEntity()->lineRenderer().value->PositionCount();
        const SplashGameEntity* front = game_.GetEntityWithSprayPointId(n);
        if (!front || !front->hasPosition()) return;
        const Vector3 e = front->position().value;
        ActivateSprayEnd({e.x, e.y, kSprayEndDepth});
        // One step before full length the drops are shown, just ahead of
        // SplashMoveSprayEndToTouchSystem making them follow the finger.
        if (n == settings_.sprayPointsCount - 1) ActivateWaterSprayEndParticles();
    }

    // Moves the splash before showing it, so it does not flash up at its old place.
    void ActivateSprayEnd(Vector3 position) {
        SplashGameEntity* end = game_.waterSprayEndEntity();
        if (!end) return;
        const Ref<SceneObject> object = end->transform().value->sceneObject;
        object->transform->SetPosition(position);
        object->SetActive(true);
        end->ReplaceAnimationTargetSceneObject(object);
        end->ReplaceAnimation(animationSettings_.splashAnimationName);
        end->ReplaceAnimationWrapMode(WrapMode::Loop);
        end->ReplaceAnimationSpeed(1.f);
    }

    void ActivateWaterSprayEndParticles() {
        const SplashGameEntity* touch = game_.mouseTouchEntity();
        if (!touch->hasTransform() || !touch->transform().value) return;
        const Vector3 m = touch->transform().value->Position();
        int i = 0;
        for (SplashGameEntity* drops : waterSprayEndParticles_.GetEntities()) {
            // Sets the drops in a row above the marker: the first is 110 higher, the second 100 to
            // the right and 120 higher.
            ActivateWaterSprayEndParticle(drops, {m.x + 100.f * i, m.y + 10.f * i + 110, m.z - 100});
            ++i;
        }
    }

    static void ActivateWaterSprayEndParticle(SplashGameEntity* drops, Vector3 position) {
        const Ref<Transform> transform = drops->transform().value;
        transform->sceneObject->SetActive(true);
        transform->SetPosition(position);
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& settings_;
    const SplashAnimationSettings& animationSettings_;
    Group<SplashGameEntity> waterSprayEndParticles_;
};

// Ties the splash and the drops to the finger's marker once the jet has its full length. This just
// stores target and offset; FollowTargetSystem does the moving.
class SplashMoveSprayEndToTouchSystem final : public IExecuteSystem {
public:
    explicit SplashMoveSprayEndToTouchSystem(SplashGameContext& game)
        : game_(game),
          settings_(Settings(game).splashLevelSettings()),
          particles_(game.GetGroup(M::WaterSprayEndParticles)) {}

    void Execute() override {
        SplashGameEntity* touch = game_.mouseTouchEntity();
        SplashGameEntity* end = game_.waterSprayEndEntity();
        if (!touch || !end || !game_.sprayEntity() || !touch->hasTransform() || !touch->hasPosition()) return;
        // While the jet is still growing, the splash belongs to its front and is placed by
        // SplashVisualizeSprayEndSystem.
        if (game_.sprayEntity()->lineRenderer().value->PositionCount() != settings_.sprayPointsCount) return;
        const Ref<Transform> marker = touch->transform().value;
        if (!marker) return;
        const Vector3 u = marker->Up();
        const Vector3 r = marker->Right();
        const bool small = game_.sprayEntity()->isSmallWaterSpray();
        Vector3 o;
        // The middle must be tested first, because IsTouchAtRight also holds for a finger in the
        // middle zone. What fails both tests is on the left. The offsets follow the marker's axes
        // and differ for a small jet, whose water arrives at another slant.
        if (SprayZones::IsTouchInTheMiddle(settings_, game_)) {
            o = u * 30.f;
        } else if (SprayZones::IsTouchAtRight(settings_, game_)) {
            o = small ? r * 20.f + u * 50.f : r * 5.f + u * 50.f;
        } else {
            o = small ? u * 30.f - r * 20.f : u * 10.f - r * 15.f;
        }
        end->ReplaceFollowTarget(marker);
        end->ReplaceFollowTargetOffset(o + Vector3(0, 0, kFollowDepth));
        int i = 0;
        for (SplashGameEntity* drops : particles_.GetEntities()) {
            drops->ReplaceFollowTarget(marker);
            drops->ReplaceFollowTargetOffset({100.f * i++, 125, -100});
        }
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& settings_;
    Group<SplashGameEntity> particles_;
};

// Turns the splash to suit the side the water comes from. It stores the wanted angle and speed and
// leaves the turning to others.
class SplashRotateSprayEndSystem final : public IExecuteSystem {
public:
    explicit SplashRotateSprayEndSystem(SplashGameContext& game)
        : game_(game), settings_(Settings(game).splashLevelSettings()) {}

    void Execute() override {
        SplashGameEntity* end = game_.waterSprayEndEntity();
        if (TouchGone(game_) || !end || !game_.sprayEntity()) return;
        const bool small = game_.sprayEntity()->isSmallWaterSpray();
        // The middle keeps 270. A small jet turns the splash further from it, to 210 or 325, than
        // a high one, to 230 or 310.
        float z = 270;
        if (!SprayZones::IsTouchInTheMiddle(settings_, game_)) {
            const bool right = SprayZones::IsTouchAtRight(settings_, game_);
            z = small ? (right ? 210.f : 325.f) : (right ? 230.f : 310.f);
        }
        const int n = game_.sprayEntity()->lineRenderer().value->PositionCount();
        if (n < settings_.sprayPointsCount) {
            // While the jet grows, the turn away from 270 grows with it. At 10 of 20 points a
            // target of 230 becomes 270 - 40 * 0.5 = 250, so the splash does not jump to its full
            // slant.
            z = 270 + (z - 270) * static_cast<float>(n) / static_cast<float>(settings_.sprayPointsCount);
        }
        end->ReplaceNeedRotation(Vector3(0, 0, z));
        end->ReplaceRotationSpeed(kSprayEndTurnSpeed);
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& settings_;
};

// Sizes the splash by whether a letter owns the hose and whether the jet is small. An owner makes
// it larger and the change quick, 0.25 seconds; without one it takes 1.5 or 2.
class SplashScaleSprayEndSystem final : public IExecuteSystem {
public:
    explicit SplashScaleSprayEndSystem(SplashGameContext& game)
        : game_(game),
          settings_(Settings(game).splashLevelSettings()),
          particles_(game.GetGroup(M::WaterSprayEndParticles)) {}

    void Execute() override {
        SplashGameEntity* end = game_.waterSprayEndEntity();
        // A running scaling is left to finish, so a change of target waits until it is over.
        if (!end || !game_.sprayEntity() || end->isScaling()) return;
        const bool owner = game_.hoseOwnerEntity() != nullptr;
        const bool small = game_.sprayEntity()->isSmallWaterSpray();
        const float scale = owner ? (small ? 0.7f : 0.9f) : (small ? 0.6f : 0.8f);
        const float duration = owner ? 0.25f : (small ? 2.f : 1.5f);
        const Vector3 target = settings_.vectorOne * scale;
        // The splash's own scale stands for the drops as well: they get a new target just when the
        // splash does.
        if ((end->transform().value->LocalScale() - target).Magnitude() <= kSameScale) return;
        end->ReplaceNeedScaling(target);
        end->ReplaceScalingDuration(duration);
        for (SplashGameEntity* drops : particles_.GetEntities()) {
            drops->ReplaceNeedScaling(target);
            drops->ReplaceScalingDuration(duration);
        }
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& settings_;
    Group<SplashGameEntity> particles_;
};

// The hose

void AimAt(SplashGameContext& game, SplashGameEntity* hose, Vector3 position, float speedFactor) {
    const auto& level = Settings(game).splashLevelSettings();
    // The old point is destroyed at once, not merely marked, before its successor is made.
    // Otherwise the lookup by tempWayPointId could meet the outdated one.
    if (SplashGameEntity* old = game.GetEntityWithWayPointId(level.tempWayPointId)) old->Destroy();
    SplashGameEntity* point = X::NewTempWayPoint(game, position);
    // Setting this flag is what triggers SplashLimitHosePositionSystem, which then corrects the
    // raw aim.
    point->isHoseWayPoint(true);
    hose->ReplaceCurrentWayPoint(point->wayPointId().value);
    hose->ReplaceFinalDestination(point->wayPointId().value);
    hose->ReplaceMoveSpeed(Settings(game).movementSettings().speed * speedFactor);
}

// Wraps the scene's hose in an entity and gives it a first way point at its rest position.
// Initialization fails with an error when the scene has no hose object.
class SplashCreateHoseSystem final : public IInitializeSystem {
public:
    explicit SplashCreateHoseSystem(SplashGameContext& game) : game_(game) {}

    void Initialize() override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        const Ref<SceneObject> object = SceneObject::Find(settings.splashLiteralsSettings().hoseLiteral);
        if (!object) throw InvalidOperationError("The splash scene has no hose");
        SplashGameEntity* hose = game_.CreateEntity();
        hose->isHose(true);
        hose->AddMode(Vantorin::HoseMode::Normal);
        hose->AddTransform(object->transform);
        hose->AddPosition(object->transform->Position());
        SplashGameEntity* point = X::NewTempWayPoint(game_, level.initialHosePosition);
        point->isHoseWayPoint(true);
        // Marks the first point so that SplashLimitHosePositionSystem leaves it unchanged.
        point->isInitialWayPoint(true);
        hose->AddCurrentWayPoint(point->wayPointId().value);
        hose->AddFinalDestination(point->wayPointId().value);
        hose->AddMoveSpeed(settings.movementSettings().speed * level.hoseRotateSpeedFactor);
    }

private:
    SplashGameContext& game_;
};

// Sends the hose after the finger by giving it a new way point in each pass while the touch is
// there.
class SplashSetHosePositionSystem final : public IExecuteSystem {
public:
    explicit SplashSetHosePositionSystem(SplashGameContext& game)
        : game_(game), touch_(game.GetGroup(AllOf(M::Touch, M::Position))) {}

    void Execute() override {
        for (SplashGameEntity* touch : touch_.GetEntities()) {
            // Just the finger with id 0 steers the hose, and the first match ends the loop. A
            // touch registered under another id does not move it.
            if (touch->touch().id != 0) continue;
            ChangeHosePosition(touch->position().value);
            return;
        }
    }

    void ChangeHosePosition(Vector3 touchPosition) {
        SplashGameEntity* hose = game_.hoseEntity();
        if (hose) AimAt(game_, hose, touchPosition, Settings(game_).splashLevelSettings().hoseMoveSpeedFactor);
    }

private:
    SplashGameContext& game_;
    Group<SplashGameEntity> touch_;
};

// Sends the hose back when the finger is lifted. The filter lets everything through, because the
// touch entity may already be destroyed when its removal is handled and React does not read it.
class SplashMoveHoseToInitialPositionSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashMoveHoseToInitialPositionSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Touch.Removed()), game_(game) {}

private:
    bool Filter(SplashGameEntity*) override { return true; }
    void React(const std::vector<SplashGameEntity*>&) override {
        SplashGameEntity* hose = game_.hoseEntity();
        if (!hose) return;
        const auto& level = Settings(game_).splashLevelSettings();
        Vector3 rest = level.initialHosePosition;
        // The delay is on the camera entity just while the finale is about to start, so the aim is
        // then 1000 lower: a rest at y = -300 becomes -1300. It no longer equals the rest
        // position, so the limiting system does not exempt it.
        if (const SplashGameEntity* camera = game_.mainCameraEntity(); camera && camera->hasNeedFinalActionsDelay()) {
            rest.y -= kEndLower;
        }
        AimAt(game_, hose, rest, level.hoseMoveSpeedFactor);
    }

    SplashGameContext& game_;
};

// Corrects a new way point so that the hose's tip, and not its origin, goes to the aim, and so
// that the tip stays within a circle. It reacts to the flag and not to the position, so its own
// change does not trigger it again.
class SplashLimitHosePositionSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashLimitHosePositionSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::HoseWayPoint.Added()), game_(game) {}

private:
    bool Filter(SplashGameEntity* point) override {
        return point->isEnabled() && point->hasPosition() && !point->isInitialWayPoint();
    }
    void React(const std::vector<SplashGameEntity*>&) override {
        const auto& level = Settings(game_).splashLevelSettings();
        SplashGameEntity* point = game_.GetEntityWithWayPointId(level.tempWayPointId);
        SplashGameEntity* hose = game_.hoseEntity();
        // A return to the exact rest position is left as it is.
        if (!point || !hose || point->position().value == level.initialHosePosition) return;
        const Ref<Transform> tip =
            hose->transform().value->Find(Settings(game_).splashLiteralsSettings().hoseTipLiteral);
        if (!tip) return;
        // The hose's mode chooses the circle: one radius for Normal and the cleaning radius for
        // anything else.
        const float radius = hose->mode().value == Vantorin::HoseMode::Normal ? level.normalModeCircleRadius
                                                                              : level.cleaningModeCircleRadius;
        Vector3 v = point->position().value - level.circleCenter;
        // An aim outside the circle is pulled back to its edge in the same direction. The length
        // includes z, so a difference in depth uses up part of the radius.
        if (v.Magnitude() > radius) v = v.Normalized() * radius;
        const Vector3 h = hose->hasPosition() ? hose->position().value : hose->transform().value->Position();
        const Vector3 t = tip->Position();
        const Vector3 c = level.circleCenter;
        // Adds the offset from tip to hose. With the centre at the origin, radius 300 and an aim
        // at (600, 0), the tip should go to (300, 0); for a hose at (50, -200) with its tip at
        // (50, -80) the way point becomes (300, -120).
        point->ReplacePosition({h.x - t.x + c.x + v.x, h.y - t.y + c.y + v.y, level.hoseDelta.z});
    }

    SplashGameContext& game_;
};

// Turns the hose towards one of the jet's control points, chosen in the settings, and not to the
// raw finger. It depends on SplashCalculateSprayBezierPointsSystem keeping that point up to date.
class SplashSetHoseRotationSystem final : public IExecuteSystem {
public:
    explicit SplashSetHoseRotationSystem(SplashGameContext& game)
        : game_(game),
          levelSettings_(Settings(game).splashLevelSettings()),
          rotationSettings_(Settings(game).rotationSettings()),
          touch_(game.GetGroup(AllOf(M::Touch, M::Position))) {}

    void Execute() override {
        // Without a touch the control point holds an old aim, which would work against the return
        // to the initial rotation.
        if (touch_.Count() == 0) return;
        const SplashGameEntity* aim = game_.GetEntityWithBezierSprayPointId(levelSettings_.hoseTargetPointId);
        if (aim && aim->hasPosition()) ChangeHoseRotation(aim->position().value);
    }

    void ChangeHoseRotation(Vector3 touchPosition) {
        SplashGameEntity* hose = game_.hoseEntity();
        if (!hose) return;
        hose->ReplaceNeedRotation(SprayZones::LimitedRotation(levelSettings_, touchPosition));
        hose->ReplaceRotationSpeed(rotationSettings_.speed * levelSettings_.hoseRotateSpeedFactor);
    }

private:
    SplashGameContext& game_;
    const SplashLevelSettings& levelSettings_;
    const RotationSettings& rotationSettings_;
    Group<SplashGameEntity> touch_;
};

// Turns the hose back when the finger is lifted, alongside the system that moves it back. It too
// accepts removed touches unseen, as it needs nothing from them.
class SplashRotateHoseToInitialRotationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashRotateHoseToInitialRotationSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Touch.Removed()), game_(game) {}

private:
    bool Filter(SplashGameEntity*) override { return true; }
    void React(const std::vector<SplashGameEntity*>&) override {
        SplashGameEntity* hose = game_.hoseEntity();
        if (!hose) return;
        const auto& level = Settings(game_).splashLevelSettings();
        hose->ReplaceNeedRotation(level.initialHoseRotation);
        hose->ReplaceRotationSpeed(Settings(game_).rotationSettings().speed * level.hoseRotateSpeedFactor);
    }

    SplashGameContext& game_;
};

}  // namespace

// True from the left edge of the middle zone onwards, so the middle is included. With a centre of
// 0 and an offset of 100, x = 50 and x = 150 both pass. Callers test the middle first to get the
// right side alone.
bool SprayZones::IsTouchAtRight(const SplashLevelSettings& settings, SplashGameContext& game) {
    const SplashGameEntity* touch = game.mouseTouchEntity();
    return touch && touch->hasPosition() &&
           settings.circleCenter.x - settings.sprayWidthOffset < touch->position().value.x;
}

// Uses the marker's x, where IsTouchAtRight uses the touch's position. Both edges are excluded:
// with a centre of 0 and an offset of 100, x = 100 is no longer the middle. No marker means not in
// the middle.
bool SprayZones::IsTouchInTheMiddle(const SplashLevelSettings& settings, SplashGameContext& game) {
    const SplashGameEntity* touch = game.mouseTouchEntity();
    if (!touch || !touch->hasTransform() || !touch->transform().value) return false;
    const float m = touch->transform().value->Position().x;
    return settings.circleCenter.x - settings.sprayWidthOffset < m &&
           m < settings.circleCenter.x + settings.sprayWidthOffset;
}

// Gives the hose's angle for an aim, measured from the circle's centre. Straight up gives the
// initial angle, far left 90 more and far right 90 less, so the turn stays within a half circle.
// Height enters through the length alone, so an aim below the centre gives the same angle as its
// mirror image above.
Vector3 SprayZones::LimitedRotation(const SplashLevelSettings& settings, Vector3 touchPosition) {
    const Vector2 v(touchPosition.x - settings.circleCenter.x, touchPosition.y - settings.circleCenter.y);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The clamp catches rounding that would push the ratio past 1 and make acos return no number.
    // An aim exactly on the centre has no direction and takes the angle 0, the same as far left.
    const float a = length > 0 ? std::acos(std::clamp(-v.x / length, -1.f, 1.f)) * 180.f / Math::kPi : 0;
    return {0, 0, 90 - a + settings.initialHoseRotation.z};
}

// Registration comes first, so the systems after it work with the touch as it was made, moved or
// marked in this pass.
TouchFeature::TouchFeature(SplashGameContext& game) {
    using namespace Vantorin::TouchSystems;
    Add<RegisterMouseTouchSystem>(game);
    Add<RenderCircleForTouchSystem<SplashGameContext>>(game);
    Add<MoveMouseTouchSystem<SplashGameContext>>(game);
    Add<DestroyTransformSystem<SplashGameContext>>(game);
    Add<CleanupDestroyedSystem<SplashGameContext>>(game);
}

FollowTargetFeature::FollowTargetFeature(SplashGameContext& game) { Add<FollowTargetSystem>(game); }

// Control points, curve points and line are added in the order they feed one another; another
// order would draw the tail from older positions.
SplashHoseTailFeature::SplashHoseTailFeature(SplashGameContext& game) {
    Add<SplashCalculateBezierPointsSystem>(game);
    Add<SplashCalculateHoseTailPointsSystem>(game);
    Add<SplashVisualizeHoseTailPointsSystem>(game);
}

// The switch comes first, so a new jet is cut to its starting length before it is lengthened and
// drawn. After it the control points, the curve and the line follow in the order of their data.
SplashSprayFeature::SplashSprayFeature(SplashGameContext& game) {
    Add<SplashSwitchSpraySystem>(game);
    Add<SplashWaitForSprayHeightMoveDelaySystem>(game);
    Add<SplashWaitForSprayChangeDelaySystem>(game);
    Add<SplashCalculateSprayBezierPointsSystem>(game);
    Add<SplashCalculateSprayPointsSystem>(game);
    Add<SplashVisualizeSprayPointsSystem>(game);
}

// These systems read the jet's length and whether it is small, so they build on what
// SplashSprayFeature has set.
SplashSprayEndFeature::SplashSprayEndFeature(SplashGameContext& game) {
    Add<SplashVisualizeSprayEndSystem>(game);
    Add<SplashMoveSprayEndToTouchSystem>(game);
    Add<SplashRotateSprayEndSystem>(game);
    Add<SplashScaleSprayEndSystem>(game);
}

// Both systems that give the hose a new aim stand before the one that limits it, so a raw way
// point can be corrected in the pass that made it.
SplashHoseFeature::SplashHoseFeature(SplashGameContext& game) {
    Add<SplashCreateHoseSystem>(game);
    Add<SplashSetHosePositionSystem>(game);
    Add<SplashMoveHoseToInitialPositionSystem>(game);
    Add<SplashLimitHosePositionSystem>(game);
    Add<SplashSetHoseRotationSystem>(game);
    Add<SplashRotateHoseToInitialRotationSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Splash
