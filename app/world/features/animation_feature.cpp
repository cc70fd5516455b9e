/*
 * Passes animation requests from components to the animator an entity holds, and mirrors that
 * animator's playing state into the flag AnimationPlaying. A request is a component that is
 * removed once handed over, so it acts once; while an AnimationTimeout is present it stays on the
 * entity and waits. The flag is kept by two systems per kind of animator, one for entities without
 * it and one for entities with it.
 */
#include "app/world/features/animation_feature.h"

#include "app/world/features/feature_extensions.h"
#include "contexts/game.h"

namespace Zelk::Quorvane {
namespace {

using M = GameMatcher;

/// Sets or clears `AnimationPlaying` on the entities whose driver, held in `Record`, says `Playing`.
template <class Record, Record& (GameEntity::*Driver)() const, ComponentMatcher<GameEntity> HasDriver, bool Playing>
struct FollowDriverSystem final : GroupSystem<GameEntity> {
    // Playing chooses which entities are watched, not what is written: the true variant visits
    // those without the flag, the false variant those that have it.
    explicit FollowDriverSystem(GameContext& game)
        : GroupSystem(game,
                      Playing ? AllOf(HasDriver).NoneOf(M::AnimationPlaying) : AllOf(HasDriver, M::AnimationPlaying)) {}

    // Writes the current answer either way; where it equals the flag, as with an idle animator in
    // the true variant, nothing changes.
    void Process(GameEntity* entity) override {
        entity->isAnimationPlaying((entity->*Driver)().value->IsAnimationPlay());
    }
};

template <bool Playing>
using FollowAnimator =
    FollowDriverSystem<Components::AnimatorTrigger, &GameEntity::animatorTrigger<>, M::AnimatorTrigger, Playing>;
using AddAnimationPlayComponentSystem = FollowAnimator<true>;
using RemoveAnimationPlayComponentSystem = FollowAnimator<false>;

template <bool Playing>
using FollowBubbleAnimator = FollowDriverSystem<Components::IBubbleAnimatorComponent, &GameEntity::iBubbleAnimator<>,
                                                M::IBubbleAnimator, Playing>;
using AddBubbleAnimationPlayComponentSystem = FollowBubbleAnimator<true>;
using RemoveBubbleAnimationPlayComponentSystem = FollowBubbleAnimator<false>;

struct BubbleAnimatorSystem final : GroupSystem<GameEntity> {
    explicit BubbleAnimatorSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::IBubbleAnimator)
                                .AnyOf(M::SetAnimatorTrigger, M::SetAnimatorInt, M::SetAnimatorBool)
                                .NoneOf(M::AnimationTimeout)) {}

    // Several requests may be present at once, as the matcher asks for at least one, so each is
    // tested by itself: trigger, then int, then bool.
    void Process(GameEntity* entity) override {
        IBubbleAnimator& animator = *entity->iBubbleAnimator().value;
        if (entity->hasSetAnimatorTrigger()) {
            animator.SetTrigger(entity->setAnimatorTrigger().name);
            entity->RemoveSetAnimatorTrigger();
        }
        if (entity->hasSetAnimatorInt()) {
            animator.SetInt(entity->setAnimatorInt().name, entity->setAnimatorInt().value);
            entity->RemoveSetAnimatorInt();
        }
        if (entity->hasSetAnimatorBool()) {
            // With uncheck the animator clears the parameter again shortly, so the sender needs no
            // second request to reset it.
            animator.SetBool(entity->setAnimatorBool().name, entity->setAnimatorBool().value, /*uncheck=*/true);
            entity->RemoveSetAnimatorBool();
        }
    }
};

}  // namespace

StartAnimationSystem::StartAnimationSystem(GameContext& game)
    : requests_(game.GetGroup(AllOf(M::AnimationStart, M::AnimatorTrigger).NoneOf(M::AnimationTimeout))) {}

void StartAnimationSystem::Execute() {
    for (GameEntity* entity : requests_.GetEntities()) {
        // This refers to the component itself, so the request may be removed only after the
        // animator has been called.
        const Components::AnimationStart& request = entity->animationStart();
        entity->animatorTrigger().value->StartAnimation(request.name, request.mode, request.speed);
        entity->RemoveAnimationStart();
    }
}

AnimationQueuePlayerSystem::AnimationQueuePlayerSystem(GameContext& game)
    : queues_(game.GetGroup(AllOf(M::AnimatorTrigger, M::AnimationQueue).NoneOf(M::AnimationTimeout))) {}

void AnimationQueuePlayerSystem::Execute() {
    for (GameEntity* entity : queues_.GetEntities()) {
        std::queue<AnimationQueue>& queue = entity->animationQueue().value;
        // A queue that has run empty stays on its entity, which therefore keeps matching.
        if (queue.empty()) continue;
        // Taken out before the pop, which ends the element that front refers to.
        const AnimationQueue item = std::move(queue.front());
        queue.pop();

        IAnimator& animator = *entity->animatorTrigger().value;
        // A parallel item leaves running what is already playing.
        if (!item.setAsParallel) animator.Stop();
        if (item.value) {
            animator.StartAnimation(item.name, item.mode, *item.value, 1);
        } else {
            animator.StartAnimation(item.name, item.mode, 1);
        }
        // Takes the entity out of the group, so the next item waits until the timeout is removed.
        // With items A and B and a delay of 2 on A, B starts in the first run after A's timeout is
        // gone.
        entity->AddAnimationTimeout(item.delay);
    }
}

AnimationFeature::AnimationFeature(GameContext& game) {
    // The order matters to DestroyFeature, which spares an entity that has AnimationStart or
    // AnimationPlaying. Starting first lets an animator that reports playing at once get its flag
    // in the same run; otherwise the entity would reach the clean-up with neither.
    FeatureExtensions::AddExecuteSystems<StartAnimationSystem, AddAnimationPlayComponentSystem,
                                         RemoveAnimationPlayComponentSystem>(*this, game);
}

BubbleAnimationFeature::BubbleAnimationFeature(GameContext& game) {
    FeatureExtensions::AddExecuteSystems<AddBubbleAnimationPlayComponentSystem,
                                         RemoveBubbleAnimationPlayComponentSystem, BubbleAnimatorSystem>(*this, game);
}

}  // namespace Zelk::Quorvane
