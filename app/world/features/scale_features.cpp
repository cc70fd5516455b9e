/*
 * Makes an entity swell when it is tapped and shrink back afterwards. Two systems react to the
 * start and the end of a tap by writing a goal, a speed and the `LerpScale` flag;
 * `ScaleLerpSystem` then eases the scale and drops the goal on arrival. While `ScaleTo` is there
 * neither of the two takes the entity, so a tap that ends in mid-ease takes effect once the ease
 * is over.
 */
#include "app/world/features/scale_features.h"

#include "contexts/game.h"
#include "engine/base/time.h"

namespace Zelk::Quorvane {
namespace {

using M = GameMatcher;

constexpr float kScaleSpeedUnit = 10;
constexpr float kScaleTolerance = 0.01f;

struct ScaleChange {
    float factor;
    float speed;

    void Begin(GameEntity* entity) const {
        entity->isLerpScale(true);
        // The goal is relative to the scale at this moment, so it must not be set in mid-ease; the
        // `NoneOf` of both callers sees to that.
        entity->ReplaceScaleTo(entity->scale().value * factor);
        entity->ReplaceScaleSpeed(speed);
    }
};

struct ScaleTappedCharacterSystem final : GroupSystem<GameEntity> {
    ScaleTappedCharacterSystem(GameContext& game, ScaleChange growth)
        : GroupSystem(game, AllOf(M::Tapped, M::Scale).NoneOf(M::Enlarged, M::ScaleTo, M::DragAndDropAttached)),
          growth(growth) {}

    void Process(GameEntity* entity) override {
        entity->isEnlarged(true);
        growth.Begin(entity);
    }

    const ScaleChange growth;
};

struct ScaleBackTappedCharacterSystem final : GroupSystem<GameEntity> {
    ScaleBackTappedCharacterSystem(GameContext& game, ScaleChange shrinking)
        : GroupSystem(game, AllOf(M::Enlarged, M::Scale).NoneOf(M::Tapped, M::ScaleTo, M::DragAndDropAttached)),
          shrinking(shrinking) {}

    void Process(GameEntity* entity) override {
        entity->isEnlarged(false);
        shrinking.Begin(entity);
    }

    const ScaleChange shrinking;
};

struct CleanupScalesToTappedSystem final : GroupCleanupSystem<GameEntity> {
    explicit CleanupScalesToTappedSystem(GameContext& game)
        : GroupCleanupSystem(game, AllOf(M::InputTapHandler, M::LerpScale, M::ScaleSpeed).NoneOf(M::ScaleTo)) {}

    void Process(GameEntity* entity) override {
        entity->isLerpScale(false);
        entity->RemoveScaleSpeed();
        // An entity attached to a drag by now loses the flag, so `ScaleBackTappedCharacterSystem`
        // does not shrink it afterwards.
        if (entity->hasDragAndDropAttached()) entity->isEnlarged(false);
    }
};

}  // namespace

ScaleLerpSystem::ScaleLerpSystem(GameContext& game)
    : scaling_(game.GetGroup(AllOf(M::Scale, M::ScaleTo, M::ScaleSpeed, M::LerpScale))) {}

void ScaleLerpSystem::Execute() {
    for (GameEntity* entity : scaling_.GetEntities()) {
        const Vector3 target = entity->scaleTo().value;
        // Speed 50 in a frame of 0.02 s covers 50 / 10 * 0.02 = 0.1 of what is left.
        const float share = entity->scaleSpeed().value / kScaleSpeedUnit * Time::Delta();
        entity->ReplaceScale(Vector3::Lerp(entity->scale().value, target, share));
        if (Vector3::Distance(entity->scale().value, target) < kScaleTolerance) entity->RemoveScaleTo();
    }
}

ScaleTappedFeature::ScaleTappedFeature(GameContext& game, float scaleTo, float scaleSpeed) {
    Add<ScaleTappedCharacterSystem>(game, ScaleChange{scaleTo, scaleSpeed});
    // The reciprocal undoes the growth: 1 * 1.25 * 0.8 = 1. `scaleTo` must not be 0.
    Add<ScaleBackTappedCharacterSystem>(game, ScaleChange{1 / scaleTo, scaleSpeed});
    Add<CleanupScalesToTappedSystem>(game);
}

}  // namespace Zelk::Quorvane
