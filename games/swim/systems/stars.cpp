// The row of five score stars that rides with the camera, the stars that loop into it, the win when all five are
// lit, and the score stars' tumble and burst at the finale.

#include <cmath>
#include <numbers>

#include "app/world/components/shared.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/animation/animator.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "games/swim/components.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Parts {
namespace {

using M = GameMatcher;

constexpr const char* kLitShader = "Unlit/Transparent";

// Pairs each ScoreStar entity with one scene object of the row, which is the first child of the
// camera's transform. Adding the TransformReplacer takes the star out of this group, so a paired
// star is not visited again. A star that finds no free child stays in the group and tries again
// the next time the system runs.
struct GetScoreStars final : GroupSystem<GameEntity> {
    GetScoreStars(GameContext& game, const Factory& factory)
        : GroupSystem(game, AllOf(M::ScoreStar).NoneOf(M::TransformReplacer)), factory(factory) {
        // The camera is looked up once, here. If there is no main camera at construction, Process
        // returns early for every star.
        if (const Ref<Camera> main = Camera::Main()) camera = main->transform;
    }

    void Process(GameEntity* star) override {
        if (!camera || camera->ChildCount() == 0) return;
        const Ref<Transform> row = camera->GetChild(0);
        for (int i = 0; i < row->ChildCount(); ++i) {
            const Ref<SceneObject> object = row->GetChild(i)->sceneObject;
            // The component doubles as the mark of a taken object. With three children and the
            // first already holding one, the next star gets the second.
            if (object->GetComponent<TransformReplacerBehaviour>()) continue;
            star->AddTransformReplacer(factory.AddComponent<ITransformReplacer, TransformReplacerBehaviour>(object));
            star->AddDestroyer(factory.AddComponent<IDestroyer, DestroyerBehaviour>(object));
            return;
        }
    }

    // Held by reference, so the factory must outlive the system.
    const Factory& factory;
    Ref<Transform> camera;
};

// Picks the score star that the newly added flying star is to light. The group leaves out stars
// already received or already targeted, so with stars at x -2, 0 and 2 the first reaction marks -2
// and the next one 0.
struct GetScoreStarTarget final : ReactiveSystem<GameEntity> {
    explicit GetScoreStarTarget(GameContext& game)
        : ReactiveSystem(game, M::FlyingStar.Added()),
          stars(game.GetGroup(
              AllOf(M::ScoreStar, M::TransformReplacer).NoneOf(M::ScoreStarReceived, M::TargetScoreStar))) {}

    void React(const std::vector<GameEntity*>& flying) override {
        GameEntity* leftmost = nullptr;
        float least = 0;
        for (GameEntity* star : stars.GetEntities()) {
            const float x = star->transformReplacer().value->GetWorldPosition().x;
            // World x is compared, and the strict test keeps the first star found when two are
            // level. The null check lets the first star in whatever its x, so the initial zero in
            // least is not used as a bound.
            if (!leftmost || x < least) {
                leftmost = star;
                least = x;
            }
        }
        // One star is marked per reaction, however many flying stars the batch holds. With no
        // candidate left nothing is marked.
        if (leftmost) leftmost->isTargetScoreStar(true);
    }

    Group<GameEntity> stars;
};

// Moves an entity along a straight line from its start by delta while it circles that moving point
// at the given radius. Alpha, delta and radius are read without being part of the matcher, so
// whoever sets MoveToTargetByCircle must supply them too, as StartFall does.
struct MoveToTargetByCircleSystem final : GroupSystem<GameEntity> {
    explicit MoveToTargetByCircleSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::MoveToTargetByCircle, M::NumOfHalfs, M::MoveToCircleStartPosition, M::Timer)) {}

    void Process(GameEntity* entity) override {
        // An entity without LerpTime gets a total of zero and finishes on its first pass, which
        // also keeps the divisions by total below from dividing by zero.
        const float total = entity->hasLerpTime() ? entity->lerpTime().value : 0;
        float& timer = entity->timer().value;
        // The end is tested before the timer advances, so the last move may overshoot. With a
        // total of 1 and steps of 0.4 the timer reads 0.4, 0.8 and 1.2, and the next pass ends the
        // move without snapping the position back.
        if (!(timer < total)) {
            entity->isMoveToTargetByCircle(false);
            entity->RemoveNumOfHalfs();
            entity->RemoveMoveToCircleStartPosition();
            return;
        }
        const float dt = Time::Delta();
        timer += dt;
        const float t = timer / total;
        float& alpha = entity->alpha().value;
        // Each half adds pi over the whole time. With 3 halves, a total of 1 and a step of 0.1,
        // alpha grows by about 0.94 radians, reaching 3 pi at the end.
        alpha += dt / total * static_cast<float>(entity->numOfHalfs().value) * std::numbers::pi_v<float>;
        const Vector3 s = entity->moveToCircleStartPosition().value;
        const Vector3 d = entity->delta().value;
        const float r = entity->radius().value;
        entity->ReplacePosition(
            {s.x + d.x * t + r * std::cos(alpha), s.y + d.y * t + r * std::sin(alpha), s.z + d.z * t});
    }
};

// The cleared MoveToTargetByCircle flag is the only sign of arrival, so a flying star must carry
// that flag before this runs or it is destroyed at once. Score stars make the same circular move
// and are therefore excluded.
struct RemoveFlyingStarsAfterCircleMove final : GroupSystem<GameEntity> {
    explicit RemoveFlyingStarsAfterCircleMove(GameContext& game)
        : GroupSystem(game, AllOf(M::FlyingStar).NoneOf(M::MoveToTargetByCircle, M::ScoreStar)) {}

    void Process(GameEntity* star) override { star->isDestroyed(true); }
};

// Lights the target once its flying star is marked Destroyed. It must run after that mark is set
// and before the entity is really removed, since the link to the target is read from the flying
// star.
struct SetScoreStar final : GroupSystem<GameEntity> {
    explicit SetScoreStar(GameContext& game) : GroupSystem(game, AllOf(M::FlyingStar, M::Destroyed)) {}

    void Process(GameEntity* star) override {
        if (!star->hasTargetEntity()) return;
        GameEntity* target = star->targetEntity().value.Get();
        if (!target) return;
        if (target->hasTransformReplacer()) {
            const Ref<Transform> object = target->transformReplacer().value->GetTransform();
            if (const Ref<Renderer> renderer = object->GetComponent<Renderer>()) {
                if (const std::shared_ptr<Material> material = renderer->OwnMaterial()) material->SetShader(kLitShader);
            }
        }
        // Set even when the target has no scene object or renderer, so the count towards the win
        // does not depend on the look of the star.
        target->isScoreStarReceived(true);
    }
};

// Reacts to each newly lit star but goes on only when the group of unlit ones is empty. With five
// stars, the first four reactions stop at the count.
struct ControlStarScore final : ReactiveSystem<GameEntity> {
    explicit ControlStarScore(GameContext& game)
        : ReactiveSystem(game, M::ScoreStarReceived.Added()),
          game(game),
          unlit(game.GetGroup(AllOf(M::ScoreStar).NoneOf(M::ScoreStarReceived))) {}

    void React(const std::vector<GameEntity*>& lit) override {
        if (unlit.Count() != 0) return;
        GameEntity* win = game.CreateEntity();
        win->isSwimCatchAllLettersCollected(true);
        win->AddTimeout(7);
    }

    GameContext& game;
    Group<GameEntity> unlit;
};

/// Sends a score star on its fall: a small jump, one and a half turns, and a drift down and to a side.
void StartFall(GameEntity* star, Vector3 from) {
    // The drift is the negated pair: rx 300 and ry 400 give (-300, -400). As ry is at least 200
    // the star always ends lower, while rx may send it to either side.
    const float rx = Random::Range(-1000.f, 1000.f);
    const float ry = Random::Range(200.f, 700.f);
    const Vector3 d(-rx, -ry, 0);
    // Replace is used throughout because a star may fall more than once. The mover removes only
    // NumOfHalfs and the start position when it ends, so the old timer remains and would end the
    // new fall at once if it were not set back to zero.
    star->ReplaceNumOfHalfs(3);
    star->ReplaceMoveToCircleStartPosition(from);
    star->ReplaceDelta(d);
    star->ReplaceRadius(100);
    star->ReplaceTimer(0);
    star->ReplaceLerpTime(1);
    star->ReplaceAlpha(AngleOf(d));
}

// Starts the finale for the score stars when the win entity appears. Stars with FireWorkScoreStart
// are left to DropCountStars.
struct SetFallingScoreStars final : ReactiveSystem<GameEntity> {
    explicit SetFallingScoreStars(GameContext& game)
        : ReactiveSystem(game, M::SwimCatchAllLettersCollected.Added()),
          stars(game.GetGroup(AllOf(M::ScoreStar).NoneOf(M::FireWorkScoreStart))) {}

    void React(const std::vector<GameEntity*>& wins) override {
        for (GameEntity* star : stars.GetEntities()) {
            // The fall starts from the object's local position, or from zero for a star that never
            // got an object.
            const Vector3 local = star->hasTransformReplacer()
                                      ? star->transformReplacer().value->GetTransform()->LocalPosition()
                                      : Vector3();
            star->isFireWorkStar(true);
            // One second, the same as the fall's LerpTime. StartStarFireWorkAnimation waits until
            // both this timeout and the move are gone.
            star->ReplaceTimeout(1);
            star->isMoveToTargetByCircle(true);
            StartFall(star, local);
        }
    }

    Group<GameEntity> stars;
};

// Bursts a star after its fall. Process sets Timeout and Destroyed, both excluded by the matcher,
// so the animator is enabled once for each star.
struct StartStarFireWorkAnimation final : GroupSystem<GameEntity> {
    explicit StartStarFireWorkAnimation(GameContext& game)
        : GroupSystem(
              game,
              AllOf(M::FireWorkStar, M::TransformReplacer).NoneOf(M::Timeout, M::Destroyed, M::MoveToTargetByCircle)) {}

    void Process(GameEntity* star) override {
        const Ref<Transform> object = star->transformReplacer().value->GetTransform();
        if (const Ref<Animator> animator = object->GetComponentInChildren<Animator>(true)) animator->SetEnabled(true);
        star->ReplaceTimeout(1);
        star->isDestroyed(true);
    }
};

// Restarts the fall whenever the mover has cleared MoveToTargetByCircle, so a star keeps falling
// from wherever it last stopped for as long as it holds FireWorkScoreStart.
struct DropCountStars final : GroupSystem<GameEntity> {
    explicit DropCountStars(GameContext& game)
        : GroupSystem(
              game, AllOf(M::ScoreStar, M::TransformReplacer, M::FireWorkScoreStart).NoneOf(M::MoveToTargetByCircle)) {}

    void Process(GameEntity* star) override {
        star->isMoveToTargetByCircle(true);
        StartFall(star, star->hasPosition() ? star->position().value : Vector3());
    }
};

}  // namespace

// The system keeps a reference to the factory passed here, not a copy.
System GetScoreStarsSystem(GameContext& game, const Factory& factory) {
    return std::make_unique<GetScoreStars>(game, factory);
}
System GetScoreStarTargetSystem(GameContext& game) { return std::make_unique<GetScoreStarTarget>(game); }
System MoveToTargetByCircle(GameContext& game) { return std::make_unique<MoveToTargetByCircleSystem>(game); }
System RemoveFlyingStarsAfterCircleMoveSystem(GameContext& game) {
    return std::make_unique<RemoveFlyingStarsAfterCircleMove>(game);
}
System SetScoreStarSystem(GameContext& game) { return std::make_unique<SetScoreStar>(game); }
System ControlStarScoreSystem(GameContext& game) { return std::make_unique<ControlStarScore>(game); }
System SetFallingScoreStarsSystem(GameContext& game) { return std::make_unique<SetFallingScoreStars>(game); }
System StartStarFireWorkAnimationSystem(GameContext& game) {
    return std::make_unique<StartStarFireWorkAnimation>(game);
}
System DropCountStarsSystem(GameContext& game) { return std::make_unique<DropCountStars>(game); }

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Parts
