// Easings by a share of the remaining way each frame: a float (the scroll speed of a slow-down) and a scale.

#include <algorithm>
#include <cmath>

#include "app/world/components/shared.h"
#include "engine/base/time.h"
#include "games/swim/components.h"
#include "games/swim/interfaces.h"
#include "games/swim/systems/parts.h"

namespace Zelk::Quorvane::Games::SwimAndCatch::Parts {
namespace {

using M = GameMatcher;

// Eases scales and single float values over several frames and shifts a renderer's offset, keeping
// all progress in components. An easing starts when its components are added; at the end the
// system removes the target, which drops the entity from its group. Two systems cover a share of
// the remaining way, so they slow down near the target, while the timed one moves in a straight
// line. An entity without LerpSpeed gets rate 0.
float Rate(const GameEntity* entity) { return entity->hasLerpSpeed() ? entity->lerpSpeed().value : 0; }

struct ScaleToSystemImpl final : GroupSystem<GameEntity> {
    explicit ScaleToSystemImpl(GameContext& game) : GroupSystem(game, AllOf(M::ScaleTo, M::Speed, M::Scale)) {}

    void Process(GameEntity* entity) override {
        // With LerpSpeed 2 and a frame of 1/60 s the share is about 0.033. The clamp to 1 keeps a
        // long frame from overshooting the target.
        const float f = std::clamp(Rate(entity) * Time::Delta(), 0.f, 1.f);
        const Vector3 scale = entity->scale().value;
        const Vector3 to = entity->scaleTo().value;
        const Vector3 next = scale + (to - scale) * f;
        entity->ReplaceScale(next);
        // A share of the rest may never close the gap, so the easing ends below 0.025. The scale
        // keeps its last value.
        if ((next - to).Magnitude() < 0.025f) entity->RemoveScaleTo();
    }
};

struct LerpToSystemImpl final : GroupSystem<GameEntity> {
    explicit LerpToSystemImpl(GameContext& game) : GroupSystem(game, AllOf(M::CurrentLerpValue, M::EndLerpValue)) {}

    void Process(GameEntity* entity) override {
        const float f = std::clamp(Rate(entity) * 2 * Time::Delta(), 0.f, 1.f);
        const float current = entity->currentLerpValue().value;
        const float end = entity->endLerpValue().value;
        const float next = current + (end - current) * f;
        entity->ReplaceCurrentLerpValue(next);
        if (std::abs(next - end) < 0.025f) {
            // The flag outlives both values, so the end can still be seen after they are gone.
            entity->isLerpFinished(true);
            entity->RemoveEndLerpValue();
            entity->RemoveCurrentLerpValue();
        }
    }
};

struct LerpSystemImpl final : GroupSystem<GameEntity> {
    explicit LerpSystemImpl(GameContext& game)
        : GroupSystem(game, AllOf(M::StartLerpValue, M::LerpTime, M::EndLerpValue)) {}

    void Process(GameEntity* entity) override {
        if (!entity->hasCurrentLerpTime()) entity->AddCurrentLerpTime(0);
        float& time = entity->currentLerpTime().value;
        const float total = entity->lerpTime().value;
        // With a total of 1 and frames of 0.4 s, time runs 0.4, 0.8, 1.2. The third step is
        // clamped to the exact end value, and the fourth pass cleans up, so the end value stands
        // for one pass.
        if (time <= total) {
            time += Time::Delta();
            // A total of 0 would divide by zero, so it jumps straight to the end value.
            const float t = total > 0 ? std::clamp(time / total, 0.f, 1.f) : 1.f;
            const float start = entity->startLerpValue().value;
            entity->ReplaceCurrentLerpValue(start + (entity->endLerpValue().value - start) * t);
            return;
        }
        entity->RemoveStartLerpValue();
        entity->RemoveLerpTime();
        entity->RemoveEndLerpValue();
        entity->RemoveCurrentLerpTime();
        if (entity->hasCurrentLerpValue()) entity->RemoveCurrentLerpValue();
    }
};

struct MoveToSystemImpl final : GroupSystem<GameEntity> {
    explicit MoveToSystemImpl(GameContext& game)
        : GroupSystem(game, AllOf(M::Tapped, M::Scroll, M::RendererReplacer)) {}

    void Process(GameEntity* entity) override {
        const Vector3 scroll = entity->scroll().value;
        entity->rendererReplacer().value->AddOffset({scroll.x, scroll.y});
    }
};

}  // namespace

System ScaleToSystem(GameContext& game) { return std::make_unique<ScaleToSystemImpl>(game); }
System LerpToSystem(GameContext& game) { return std::make_unique<LerpToSystemImpl>(game); }
System LerpSystem(GameContext& game) { return std::make_unique<LerpSystemImpl>(game); }
System MoveToSystem(GameContext& game) { return std::make_unique<MoveToSystemImpl>(game); }

}  // namespace Zelk::Quorvane::Games::SwimAndCatch::Parts
