/*
 * Treats an added `Animation` component as a request and keeps its progress on the entity itself,
 * in the `AnimationIsPlaying` flag. One system starts the clip and raises the flag, the next polls
 * the clip player and lowers the flag once nothing plays, a reset lowers it early, and the
 * clean-up strips the request from entities without the flag. A request marked
 * `WaitForEndAnimation` stays on the entity meanwhile and is raised again when the player falls
 * idle. The order in which the feature adds its systems is part of this.
 */
#pragma once

// Plays named clips, with their sounds, on the clip player of a target object, on request.

#include "app/world/components/letters.h"
#include "engine/animation/clip.h"
#include "engine/animation/clip_player.h"
#include "engine/ecs/systems.h"
#include "engine/scene/scene_object.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::Vantorin {

namespace AnimationSystems {

/// The clip player of the entity's target, or null.
template <class E>
Ref<ClipPlayer> PlayerOf(E* entity) {
    if (!entity->hasAnimationTargetSceneObject()) return {};
    const Ref<SceneObject> target = entity->animationTargetSceneObject().value;
    return target ? target->GetComponent<ClipPlayer>() : Ref<ClipPlayer>();
}

/// Stops the clips that play and shows their first frame.
inline void Rewind(const Ref<ClipPlayer>& player) {
    if (!player) return;
    for (const Ref<ClipState>& state : player->States()) {
        if (!player->IsPlaying(state->name)) continue;
        state->time = 0;
        state->enabled = true;
        // The state is enabled with its time at 0 when the sample is taken, so the first frame is
        // written to the object; switching the state off before this line would leave it out of
        // the pose.
        player->Sample();
        state->enabled = false;
    }
}

// Reacts to `Animation` being added or replaced, so a request starts its clip once and is not
// restarted on later turns.
template <class Context>
class PlayAnimationSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit PlayAnimationSystem(Context& context) : ReactiveSystem<E>(context, Context::Matcher::Animation.Added()) {}

private:
    bool Filter(E* entity) override {
        return entity->isEnabled() && entity->hasAnimation() && entity->hasAnimationTargetSceneObject();
    }
    void React(const std::vector<E*>& entities) override {
        for (E* entity : entities) {
            // A new request without the wait flag cuts the current clip short: that clip goes back
            // to its first frame before the next starts.
            if (entity->isAnimationIsPlaying() && !entity->isWaitForEndAnimation()) Rewind(PlayerOf(entity));
            if (entity->isWaitForEndAnimation()) continue;
            // Raised before the target is checked. With a null target nothing plays, so
            // `WaitForEndAnimationSystem` finds no player and lowers the flag again, which lets
            // the clean-up take the request away.
            entity->isAnimationIsPlaying(true);
            const Ref<SceneObject> target = entity->animationTargetSceneObject().value;
            if (!target) continue;
            const float speed = entity->hasAnimationSpeed() ? entity->animationSpeed().value : 1.f;
            const WrapMode mode = entity->hasAnimationWrapMode() ? entity->animationWrapMode().value : WrapMode::Once;
            Older::Anim::PlayWithSound(target, entity->animation().value, speed, false, mode, 1, {}, false);
        }
    }
};

// Polls entities marked as playing. A missing player counts as an ended clip, so a lost target
// cannot hold the flag up.
template <class Context>
class WaitForEndAnimationSystem final : public GroupSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit WaitForEndAnimationSystem(Context& context)
        : GroupSystem<E>(context, AllOf(Context::Matcher::AnimationIsPlaying)) {}

private:
    void Process(E* entity) override {
        const Ref<ClipPlayer> player = PlayerOf(entity);
        if (player && player->IsPlaying()) return;
        if (entity->isWaitForEndAnimation() && entity->hasAnimation()) {
            // Replacing the component with its own value raises the added event again, and with
            // the wait flag cleared `PlayAnimationSystem` starts the held clip on its next turn.
            // `AnimationIsPlaying` stays up in between, which keeps the clean-up away from the
            // request. The name is copied first because it lives in the component being replaced.
            entity->ReplaceAnimation(std::string(entity->animation().value));
            entity->isWaitForEndAnimation(false);
        } else {
            entity->isAnimationIsPlaying(false);
        }
    }
};

template <class Context>
class ResetAnimationSystem final : public ReactiveSystem<typename Context::Entity> {
    using E = typename Context::Entity;

public:
    explicit ResetAnimationSystem(Context& context)
        : ReactiveSystem<E>(context, Context::Matcher::ResetAnimation.Added()) {}

private:
    bool Filter(E* entity) override { return entity->isEnabled() && entity->isResetAnimation(); }
    void React(const std::vector<E*>& entities) override {
        for (E* entity : entities) {
            Rewind(PlayerOf(entity));
            // With the flag down, the clean-up also removes the clip request, so the clip does not
            // start again.
            entity->isAnimationIsPlaying(false);
        }
    }
};

template <class Context>
class CleanupAnimationSystem final : public ICleanupSystem {
    using M = typename Context::Matcher;

public:
    // Entities with an `AnimationSequence` are left out, so their `Animation` and its settings
    // outlast a clip's end.
    explicit CleanupAnimationSystem(Context& context)
        : group_(context.GetGroup(AllOf(M::Animation).NoneOf(M::AnimationIsPlaying, M::AnimationSequence))) {}

    void Cleanup() override {
        for (auto* entity : group_.GetEntities()) {
            entity->RemoveAnimation();
            // The group guarantees `Animation` alone; the target, speed and wrap mode are
            // optional, hence the checks.
            if (entity->hasAnimationTargetSceneObject()) entity->RemoveAnimationTargetSceneObject();
            if (entity->hasAnimationSpeed()) entity->RemoveAnimationSpeed();
            if (entity->hasAnimationWrapMode()) entity->RemoveAnimationWrapMode();
            entity->isResetAnimation(false);
            entity->isWaitForEndAnimation(false);
        }
    }

private:
    Group<typename Context::Entity> group_;
};

}  // namespace AnimationSystems

/// Plays a clip requested by `Animation` and `AnimationTargetSceneObject`; `WaitForEndAnimation` holds it until the
/// clip that plays has ended, and `ResetAnimation` stops it at its first frame.
template <class Context>
class BasicAnimationFeature final : public Feature {
public:
    explicit BasicAnimationFeature(Context& context) {
        using namespace AnimationSystems;
        Add<PlayAnimationSystem<Context>>(context);
        Add<WaitForEndAnimationSystem<Context>>(context);
        // Runs after the play system, so a reset that arrives together with a play request wins:
        // the clip is started, then rewound.
        Add<ResetAnimationSystem<Context>>(context);
        Add<CleanupAnimationSystem<Context>>(context);
    }
};

}  // namespace Zelk::Quorvane::Vantorin
