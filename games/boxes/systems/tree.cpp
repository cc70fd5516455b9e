/*
 * Gathers the small upkeep systems of the boxes game and builds the tree that runs them with the
 * larger features. The systems pass work on through components: one adds a component as a request
 * or a countdown, another acts on it and removes it. Scaling, animations, sounds and the repeated
 * letter names all work this way. BoxesSystems fixes the order, which decides whether a request is
 * met in the same pass or in the next.
 */
#include <algorithm>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/drag_and_drop_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "app/world/tools/bounds_tool.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "games/boxes/behaviours.h"
#include "games/boxes/components.h"
#include "games/boxes/services.h"
#include "games/boxes/systems.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

using M = GameMatcher;

// Covers a share of the remaining gap in each pass, so the scale moves fast at first and slows
// near the target. Removing ScaleToValue ends the work, since the filter requires it.
struct ScaleLerpSystem final : GroupSystem<GameEntity> {
    explicit ScaleLerpSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Scale, M::ScaleToValue, M::ScaleSpeed, M::LerpScale)) {}
    void Process(GameEntity* entity) override {
        const Vector3 target = entity->scaleToValue().value;
        // With a speed of 20 and a frame of 0.02 the share is 20 / 10 * 0.02 = 0.04. The clamp
        // keeps a long frame from overshooting the target.
        const float share = std::clamp(entity->scaleSpeed().value / 10 * Time::Delta(), 0.f, 1.f);
        const Vector3 scale = Vector3::Lerp(entity->scale().value, target, share);
        entity->ReplaceScale(scale);
        // The scale is not snapped, so it may rest up to 0.01 away from the target.
        if (Vector3::Distance(scale, target) < 0.01f) entity->RemoveScaleToValue();
    }
};

// While a detail is shown and not dragged, its behaviour owns the movement and the entity copies
// it. Excluding DragAndDrop keeps this copy from overwriting a position set by dragging. The
// entity keeps its own z.
struct SyncDetailTransformWithBehSystem final : GroupSystem<GameEntity> {
    explicit SyncDetailTransformWithBehSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::DetailBehaviour, M::Position, M::Scale, M::FlagDetailShowed, M::DetailGroupId)
                                .NoneOf(M::DragAndDrop)) {}
    void Process(GameEntity* detail) override {
        const Ref<IDetail> behaviour = detail->detailBehaviour().value;
        const Vector3 at = behaviour->CurrentPosition();
        detail->ReplacePosition({at.x, at.y, detail->position().value.z});
        detail->ReplaceScale(behaviour->CurrentScale());
    }
};

struct PlayLateAnimationStartSystem final : GroupSystem<GameEntity> {
    explicit PlayLateAnimationStartSystem(GameContext& game)
        : GroupSystem(
              game, AllOf(M::LateAnimationStart, M::AnimatorTrigger).NoneOf(M::AnimationStart, M::AnimationTimeout)) {}
    void Process(GameEntity* entity) override {
        if (entity->animatorTrigger().value->IsAnimationPlay()) return;
        // A reference, so the countdown below is stored in the component. The values are handed to
        // AddAnimationStart before the component may be removed.
        auto& late = entity->lateAnimationStart();
        entity->AddAnimationStart(late.animName, late.speed, late.mode);
        late.cyclesCount -= 1;
        // A count of 3 gives three starts, each waiting until the animator is idle. A count of 0
        // or 1 gives one start, because the check comes after it.
        if (late.cyclesCount <= 0) entity->RemoveLateAnimationStart();
    }
};

// Plays one queued item at a time. The AnimationTimeout added at the end shuts the entity out of
// the filter, so the next item waits until that component is gone.
struct AnimationQueuePlayerSystem final : GroupSystem<GameEntity> {
    explicit AnimationQueuePlayerSystem(GameContext& game)
        : GroupSystem(game,
                      AllOf(M::AnimationQueue, M::AnimatorTrigger).NoneOf(M::AnimationStart, M::AnimationTimeout)) {}
    void Process(GameEntity* entity) override {
        auto& queue = entity->animationQueue().value;
        if (queue.empty()) return;
        // Copied, because pop destroys the front element and its fields are still needed below.
        const AnimationQueue item = queue.front();
        queue.pop();
        const Ref<IAnimator> animator = entity->animatorTrigger().value;
        if (item.value) {
            animator->StartAnimation(item.name, item.mode, *item.value, 1);
        } else {
            animator->StartAnimation(item.name, item.mode, 1);
        }
        entity->AddAnimationTimeout(item.delay);
    }
};

struct DecreaseTimeoutInBoxesSystem final : GroupSystem<GameEntity> {
    explicit DecreaseTimeoutInBoxesSystem(GameContext& game) : GroupSystem(game, M::BoxesTimeout) {}
    void Process(GameEntity* entity) override {
        entity->boxesTimeout().value -= Time::Delta();
        // The component goes in the pass that reaches zero: 0.05 with frames of 0.02 runs 0.03,
        // 0.01, -0.01 and is removed in the third.
        if (entity->boxesTimeout().value <= 0) entity->RemoveBoxesTimeout();
    }
};

// Keeps a symbol centred in the gap between two neighbouring marks and shrinks it as the left mark
// grows. The symbol's link names the left mark and the box, and link + 1 names the right mark.
struct SyncSymbolsWithMarksSystem final : GroupSystem<GameEntity> {
    SyncSymbolsWithMarksSystem(GameContext& game, BoxCreateService& boxes)
        : GroupSystem(game, AllOf(M::WorldSpacePosition, M::Position, M::TransformReplacer, M::MarkLink)),
          game(game),
          boxes(boxes) {}
    void Process(GameEntity* symbol) override {
        const int link = symbol->markLink().value;
        GameEntity* left = game.GetEntityWithMarkId(link);
        GameEntity* right = game.GetEntityWithMarkId(link + 1);
        const GameEntity* box = game.GetEntityWithBoxId(link);
        // A symbol without a mark on either side has nothing to stand between.
        if (!left || !right || !left->hasTransformReplacer() || !right->hasTransformReplacer()) return;
        // A missing scale or box counts as 1.
        const float s = left->hasScale() ? left->scale().value.x : 1;
        const float b = box && box->hasScale() ? box->scale().value.x : 1;
        // The factor is 1 while the mark is as large as the box and falls as the mark nears its
        // final size: halfway gives 0.5, and from 60 percent on the clamp holds it at 0.4. Testing
        // b first avoids dividing by zero.
        const float f = s > 0.99f || b <= 0
                            ? 1.f
                            : std::clamp(1 - (s - b) / (b * BoxCreateService::MarksScaleFactorFinal - b), 0.4f, 1.f);
        symbol->ReplaceScale(Vector3::One() * (f * boxes.BoxSizeMultiplier * 0.35f));
        const Ref<Transform> l = left->transformReplacer().value->GetTransform();
        const Ref<Transform> r = right->transformReplacer().value->GetTransform();
        const Bounds lb = BoundsTool::instance().GetBounds(l);
        const Bounds rb = BoundsTool::instance().GetBounds(r);
        const Vector3 rp = r->Position();
        // The middle of the gap, not of the marks' centres: edges at 100 and 140 put the symbol at
        // 120, even if the marks differ in width.
        symbol->ReplacePosition({(lb.Max().x + rb.Min().x) / 2, rp.y, rp.z - 5});
    }
    GameContext& game;
    BoxCreateService& boxes;
};

// The sound component is a request that is removed once played, so it sounds one time. While
// SoundTimeout is present the request stays and waits.
struct PlaySoundByBehaviourSystem final : GroupSystem<GameEntity> {
    explicit PlaySoundByBehaviourSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::PlaySoundOneShot).NoneOf(M::SoundTimeout)) {}
    void Process(GameEntity* entity) override {
        SoundBehaviour::Instance()->PlayOneShot(entity->playSoundOneShot().path);
        entity->RemovePlaySoundOneShot();
    }
};

// The removal is itself the signal: it wakes RepeatNameOfLetterSystem. It comes one pass after the
// value has reached zero or less, since a pass either subtracts or removes.
struct DecreaseRepeatDelaySystem final : GroupSystem<GameEntity> {
    explicit DecreaseRepeatDelaySystem(GameContext& game) : GroupSystem(game, M::RepeatLetterNameDelay) {}
    void Process(GameEntity* entity) override {
        if (entity->repeatLetterNameDelay().value > 0) {
            entity->repeatLetterNameDelay().value -= Time::Delta();
        } else {
            entity->RemoveRepeatLetterNameDelay();
        }
    }
};

// Says the name when a delay ends on a letter still tapped, then sets the delay again, so the name
// repeats for as long as the tap lasts.
struct RepeatNameOfLetterSystem final : ReactiveSystem<GameEntity> {
    RepeatNameOfLetterSystem(GameContext& game, SoundsService& sounds)
        : ReactiveSystem(game, M::RepeatLetterNameDelay.Removed()), sounds(sounds) {}
    bool Filter(GameEntity* letter) override { return letter->hasName() && letter->isTapped(); }
    void React(const std::vector<GameEntity*>& letters) override {
        for (GameEntity* letter : letters) {
            sounds.PlayLetterName(letter->name().value);
            letter->ReplaceRepeatLetterNameDelay(1.2f);
        }
    }
    SoundsService& sounds;
};

struct StartRepeatNameOfLetterSystem final : ReactiveSystem<GameEntity> {
    explicit StartRepeatNameOfLetterSystem(GameContext& game) : ReactiveSystem(game, M::Tapped.Added()) {}
    bool Filter(GameEntity* letter) override { return letter->hasName() && letter->isLetter() && letter->isTapped(); }
    void React(const std::vector<GameEntity*>& letters) override {
        for (GameEntity* letter : letters) {
            if (!letter->hasRepeatLetterNameDelay()) letter->AddRepeatLetterNameDelay(1.2f);
        }
    }
};

// Ends the cycle on release. Removing the delay also wakes RepeatNameOfLetterSystem, but its
// filter asks for Tapped, so no name is spoken.
struct BreakRepeatNameOfLetterSystem final : ReactiveSystem<GameEntity> {
    explicit BreakRepeatNameOfLetterSystem(GameContext& game) : ReactiveSystem(game, M::Tapped.Removed()) {}
    bool Filter(GameEntity* letter) override { return letter->hasName() && letter->hasRepeatLetterNameDelay(); }
    void React(const std::vector<GameEntity*>& letters) override {
        for (GameEntity* letter : letters) letter->RemoveRepeatLetterNameDelay();
    }
};

}  // namespace

ReactionForOutOfScreenTargetActionSystem::ReactionForOutOfScreenTargetActionSystem(GameContext& game)
    : game_(game),
      hands_(
          game.GetGroup(AllOf(M::CurrentMemberTarget, M::HandHelperBehaviour, M::Position).NoneOf(M::DestroyProcess))) {
}

void ReactionForOutOfScreenTargetActionSystem::Execute() {
    const GameEntity* screen = game_.screenEntity();
    if (!screen) return;
    // The view reaches half its width either side of the middle; letters run off to just beyond that, so a bound of a
    // whole width would never be passed and the hand would stay out of sight.
    const float half = screen->screenSize().value.x / 2;
    for (GameEntity* hand : hands_.GetEntities()) {
        if (!hand->currentMemberTarget().value) continue;
        const float x = hand->position().value.x;
        // For a screen 1000 wide, half is 500 and the hand is left alone from -600 to 600. The
        // test uses the hand's own position, not that of its target.
        if (x <= half + 100 && x >= -100 - half) continue;
        // These flags are set again in each pass while the hand is outside. AlphaMin and AlphaMax
        // are switched as a pair, so that they do not ask for opposite things.
        hand->isHHNeedToHide(true);
        hand->isAlphaMin(true);
        hand->isUseQuickAnimationOfHH(true);
        hand->isAlphaMax(false);
    }
}

BoxesAdditionalFeature::BoxesAdditionalFeature(GameContext& game, BoxCreateService& boxes) {
    Add<ScaleLerpSystem>(game);
    Add<SyncDetailTransformWithBehSystem>(game);
    Add<PlayLateAnimationStartSystem>(game);
    Add<AnimationQueuePlayerSystem>(game);
    Add<DecreaseTimeoutInBoxesSystem>(game);
    Add<SyncSymbolsWithMarksSystem>(game, boxes);
}

BoxesSoundFeature::BoxesSoundFeature(GameContext& game) { Add<PlaySoundByBehaviourSystem>(game); }

RepeatLetterNameFeature::RepeatLetterNameFeature(GameContext& game, SoundsService& sounds) {
    Add<DecreaseRepeatDelaySystem>(game);
    Add<RepeatNameOfLetterSystem>(game, sounds);
    Add<StartRepeatNameOfLetterSystem>(game);
    Add<BreakRepeatNameOfLetterSystem>(game);
}

// Systems such as SyncSymbolsWithMarksSystem keep the services as plain references, so the
// services must outlive this tree.
BoxesSystems::BoxesSystems(GameContext& game, const SceneObjectFactory& factory, LettersService& letters,
                           BoxCreateService& boxes, PositionsService& positions, CharactersService& characters,
                           AnimationService& animations, SoundsService& sounds, BoxesAssetsPreparer& preparer,
                           AnimatorFactory& animatorFactory, IHelperParamsService& helperParams,
                           IHelperInitService& helperInit, const std::shared_ptr<ISceneParameters>& sceneParameters) {
    Add<InitializeBoxesFeature>(game, letters, boxes, positions);
    Add<ExecuteSpawnFeature>(game, factory, letters, boxes, characters, preparer, animatorFactory, animations);
    Add<BoxesGameFeature>(game, factory, letters, boxes, positions, characters, animations, sounds, preparer,
                          sceneParameters);
    // Comes before the transform and timeout features, so the moves and timeouts it sets are in
    // place when those run in the same pass.
    Add<HideAndSeekFeature>(game, positions, animations, sounds);
    Add<TransformFeature>(game);
    Add<AnimationFeature>(game);
    Add<TimeoutFeature>(game);
    Add<ScreenSizeFeature>(game);
    Add<InputTapFeature>(game);
    Add<DestroyFeature>(game);
    Add<DragAndDropFeature>(game);
    Add<HandHelperFeature>(game, helperParams, helperInit);
    // Follows HandHelperFeature, so its hiding flags are written after whatever that feature did
    // in the pass.
    Add<ReactionForOutOfScreenTargetActionSystem>(game);
    Add<BoxesAdditionalFeature>(game, boxes);
    // Follows the game and peeking features, so a sound they request can play in the same pass.
    Add<BoxesSoundFeature>(game);
    Add<RepeatLetterNameFeature>(game, sounds);
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
