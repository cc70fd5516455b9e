/*
 * Carries a letter from taking the hose, through the fading of its patches, to the jump onto its
 * silhouette. The systems don't call one another but pass the work on through components. Gaining
 * HoseOwner sets NeedCleaning, the cleaning system then marks one patch at a time as the target
 * and lowers its AlphaTarget, and faded patches go back to the pool. Once no patch shows, Cleaned
 * is set; that takes HoseOwner away, which undoes the hold, and starts the jump. A couple is held
 * and released together, and jumps only when both halves are washed.
 */
#include "games/splash/features/cleaning.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/core/letters/live_letter_ik_manager.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/world/components/splash.h"
#include "engine/animation/animator.h"
#include "engine/base/math/random.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/tween/tweens.h"
#include "games/splash/behaviours/behaviours.h"
#include "games/splash/extensions.h"
#include "games/splash/features/common.h"
#include "games/splash/features/delays.h"
#include "games/splash/features/run_away.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using namespace Features;

// Added to the owner's height, whereas kOwnerDepth replaces its depth outright.
constexpr float kRise = 40;
constexpr float kOwnerDepth = -30;
constexpr float kHoseSeconds = 0.4f;
constexpr float kCleanShrinkSeconds = 0.7f;
constexpr float kFarFromPuddle = 200;
constexpr float kOwnerDrops = 1.5f;
constexpr float kReleasedDrops = 1;
constexpr float kTriggerBack = 0.5f;
constexpr float kLookAfter = 0.5f;
// A letter that sits in the water is woken later than one that stands, hence the two ranges.
constexpr float kFewestWake = 1;
constexpr float kMostWake = 1.5f;
constexpr float kFewestSeatedWake = 3.2f;
constexpr float kMostSeatedWake = 3.5f;
constexpr float kPuddleTriggerPause = 0.25f;
constexpr float kBesidePuddle = 20;
constexpr float kAlphaPerPart = 0.5f;
constexpr float kShortWash = 0.7f;
constexpr float kWashFactor = 1.6f;
// Below this many patches the logarithm in CleaningDelayPerPart gives too little, so kShortWash is
// used instead.
constexpr int kFewPatches = 3;
constexpr int kFirstPatches = 3;
constexpr float kJumpWait = 0.5f;
constexpr float kJumpSeconds = 0.8f;
// Equals kJumpWait plus kJumpSeconds, 0.5 + 0.8, so the move in depth starts as the jump ends;
// change the three together.
constexpr float kSinkWait = 1.3f;
constexpr float kSinkSeconds = 0.1f;
constexpr float kJumpDepth = -50;
constexpr float kCoupleCloser = 25;
constexpr float kSilhouetteShrink = 0.45f;
constexpr std::string_view kFall = "FALL";
constexpr std::string_view kGiggles = "GIGGLES";
constexpr std::string_view kMoving = "MOVING";

// Dereferences the transform unchecked, so callers must have made sure that the letter has one.
Ref<SceneObject> ObjectOf(SplashGameEntity* letter) { return letter->transform().value->sceneObject; }

/// The letter and, for the couple, its partner.
std::vector<SplashGameEntity*> WithCouple(SplashGameEntity* letter) {
    std::vector<SplashGameEntity*> group{letter};
    if (letter->hasCoupleFor()) {
        // Couple throws for a letter without a partner component, so that is tested first; the
        // other tests keep null and a second copy of the same letter out of the group.
        if (SplashGameEntity* partner = X::Couple(*letter); partner && partner != letter) group.push_back(partner);
    }
    return group;
}

// Stretching is ended on both hands before it starts again with the new grab value. Taking the
// hose passes false, and releasing an unwashed couple passes true. Nothing happens unless both
// halves exist.
void Regrip(SplashGameContext& game, bool grab) {
    SplashGameEntity* left = game.leftCoupleItemEntity();
    SplashGameEntity* right = game.rightCoupleItemEntity();
    if (!left || !right) return;
    LiveLetterIKManager::DisableStretching(ObjectOf(left), LiveLetterHand::Left);
    LiveLetterIKManager::DisableStretching(ObjectOf(right), LiveLetterHand::Right);
    LiveLetterIKManager::EnableStretching(ObjectOf(left), LiveLetterHand::Left, grab, true, true, false);
    LiveLetterIKManager::EnableStretching(ObjectOf(right), LiveLetterHand::Right, grab, true, true, false);
}

void RequestRunAway(SplashGameContext& game, SplashGameEntity* letter) {
    RequestLettersAround(game, letter, Settings(game).splashLevelSettings().cleaningZoneFactor);
}

/// A tween that marks the letter as scaling while it runs.
void ScaleTween(SplashGameEntity* letter, Vector3 to, float seconds, Ease ease) {
    // The callbacks run long after this function has returned, so they keep a Ref and test it
    // instead of using the raw pointer.
    const Ref<SplashGameEntity> held = letter;
    Tweens::Scale(letter->transform().value, to, seconds)
        .SetEase(ease)
        .OnStart([held] {
            // Set when the tween starts, not when it is created, so the flag covers just the
            // running time.
            if (held) held->isScaling(true);
        })
        .OnComplete([held] {
            if (held) held->isScaling(false);
        });
}

void MoveTween(SplashGameEntity* letter, Vector3 to) {
    const Ref<SplashGameEntity> held = letter;
    const Ref<Transform> transform = letter->transform().value;
    Tweens::Move(transform, to, kHoseSeconds).SetEase(Ease::InCubic).OnComplete([held, transform] {
        // The Position component is written once at the end; while the tween runs it still holds
        // the old place, and the transform alone tells where the letter is.
        if (held && transform) held->ReplacePosition(transform->Position());
    });
}

void ReplaceDelays(SplashGameEntity* letter, float d) {
    letter->ReplaceTriggerDelay(d);
    letter->ReplaceDropsDelay(d);
    // A letter without a move delay isn't given one here, unlike the other two delays.
    if (letter->hasMoveDelay()) letter->ReplaceMoveDelay(d);
}

// Searches the other way round from Couple: it asks who names this letter as partner, and returns
// null instead of throwing.
SplashGameEntity* FirstCoupledTo(SplashGameContext& game, SplashGameEntity* letter) {
    if (!letter->hasIdentity()) return nullptr;
    for (SplashGameEntity* other : game.GetEntitiesWithCoupleFor(letter->identity().value).GetEntities()) return other;
    return nullptr;
}

/// The point of the puddle's rim nearest to where the letter stood, just off the water.
Vector3 FreePositionBesidePuddle(const Ref<Transform>& puddle, Vector3 from, const SplashLevelSettings& level) {
    // The puddle's centre is the answer when there is no mesh or no boundary edge.
    Vector3 best = puddle->Position();
    const Ref<MeshRenderer> filter = puddle->sceneObject->GetComponentInChildren<MeshRenderer>();
    const std::shared_ptr<Mesh> mesh = filter ? filter->mesh : nullptr;
    float nearest = std::numeric_limits<float>::infinity();
    if (mesh) {
        // Inner edges are dropped, as a point on one of them would still lie in the water.
        const auto edges = Zelk::Utils::EdgeHelpers::SortEdges(
            Zelk::Utils::EdgeHelpers::FindBoundary(Zelk::Utils::EdgeHelpers::GetEdges(mesh->Triangles())));
        // Vertices are stored in the mesh's own space, while the letter's position is in the
        // world.
        const Matrix4x4 toWorld = filter->transform->LocalToWorld();
        for (const auto& edge : edges) {
            const Vector3 point = toWorld.MultiplyPoint(mesh->Vertices()[edge.v1]);
            // Depth is left out, since letter and puddle may lie at different depths and only the
            // distance on the screen plane counts.
            const float distance = Vector2(point.x - from.x, point.y - from.y).Magnitude();
            if (distance < nearest) {
                nearest = distance;
                best = point;
            }
        }
    }
    // Steps away from the centre: with the puddle at height 50, a rim point at 30 gives 10 and one
    // at 70 gives 90. A point level with the centre goes up.
    const float y = best.y < puddle->Position().y ? best.y - kBesidePuddle : best.y + kBesidePuddle;
    // Keeps the letter's own depth, not that of the rim.
    return LimitPositionByBounds(level, {best.x, y, from.z});
}

// The hose owner

SPLASH_DELAY(SplashCreateHoseDelaySystem, HoseDelay, hoseDelay);

// Undoes what the enter system did to the owner and its partner: trigger, layer, collider size,
// place and scale. It then restarts the delays of the waiting letters if the hose is free.
class SplashHandleHoseOwnerExitSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    // The group serves WakeTheOthers, which has to reach letters that never held the hose.
    explicit SplashHandleHoseOwnerExitSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::HoseOwner.Removed()), game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && letter->hasTransform() &&
               letter->hasAnimator();
    }

    void React(const std::vector<SplashGameEntity*>& released) override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        const auto& literals = settings.splashLiteralsSettings();
        if (SplashGameEntity* hose = game_.hoseEntity()) hose->ReplaceMode(Vantorin::HoseMode::Normal);
        // A letter can also be released because another has taken the hose. In that case the
        // waiting letters must stay frozen, so the free hose is tested once for the whole batch.
        const bool nobodyHolds = game_.hoseOwnerEntity() == nullptr;
        for (SplashGameEntity* letter : released) {
            const auto group = WithCouple(letter);
            // A washed couple is passed over, as its hands are unbound for the jump.
            if (letter->hasCoupleFor() && !X::IsCleaned(*letter)) Regrip(game_, true);
            for (SplashGameEntity* each : group) {
                // Value, target and delay together ask for the puddle trigger to be switched on
                // after half a second. The enter system removes the three as a set if the hose is
                // taken again before that.
                each->ReplaceSetActiveValue(true);
                if (const Ref<Transform> trigger = X::LetterChild(*each, literals.puddleTriggerName)) {
                    each->ReplaceSetActiveTarget(trigger->sceneObject);
                }
                each->ReplaceSetActiveDelay(kTriggerBack);
                // The count belongs to a single hold; the next one records its own.
                if (each->hasDirtyPartsBeforeCleaningCount()) each->RemoveDirtyPartsBeforeCleaningCount();
                // A half-faded patch loses its mark but stays on the letter. CurrentDirtyPartGroup
                // is kept, so the next hold goes on with the same group.
                if (SplashGameEntity* target = game_.currentCleaningTargetEntity())
                    target->isCurrentCleaningTarget(false);
                const Ref<Animator> animator = AnimatorOf(each);
                animator->SetBool(kFall, false);
                each->ReplaceDropsDelay(kReleasedDrops);
                const Ref<SceneObject> object = ObjectOf(each);
                if (const Ref<Rigidbody> body = object->GetComponent<Rigidbody>()) {
                    // Collision detection is off while the box changes size and is switched on
                    // again right after.
                    body->SetDetectCollisions(false);
                    if (const Ref<BoxCollider> box = object->GetComponent<BoxCollider>();
                        box && each->hasColliderSize()) {
                        // Restored from the stored size rather than divided by the scale factor,
                        // so repeated holds can't add up rounding errors.
                        box->size = each->colliderSize().value;
                    }
                    body->SetDetectCollisions(true);
                    object->layer = Layers::NameToLayer(literals.liveLetterLayerName);
                }
                // The way back from the lift made on taking the hose.
                if (each->hasPositionBeforeHoseOwnership()) MoveTween(each, each->positionBeforeHoseOwnership().value);
                if (each->hasTriggeredBy() && each->triggeredBy().value && each->hasPositionBeforeHoseOwnership()) {
                    // Only the height of this point is used below; the sideways place stays the
                    // one from before the hold.
                    const Vector3 free = FreePositionBesidePuddle(each->triggeredBy().value,
                                                                  each->positionBeforeHoseOwnership().value, level);
                    // Both halves are sent to the same height, so that a couple stays level.
                    for (SplashGameEntity* mover : WithCouple(each)) {
                        const Ref<SplashGameEntity> held = mover;
                        const Ref<Transform> transform = mover->transform().value;
                        Tweens::MoveY(transform, free.y, kHoseSeconds)
                            .SetEase(Ease::InCubic)
                            .OnComplete([held, transform] {
                                if (held && transform) held->ReplacePosition(transform->Position());
                            });
                    }
                    // The puddle has been dealt with; left in place, it would push the letter out
                    // again after a later hold.
                    each->RemoveTriggeredBy();
                }
                // For a couple this is true only when both halves are washed, so the half that
                // finishes first shrinks at the normal pace and gets the look animation.
                const bool washed = X::IsCleaned(*each);
                ScaleTween(each, level.letterScale, washed ? kCleanShrinkSeconds : kHoseSeconds,
                           washed ? Ease::Linear : Ease::InCubic);
                animator->SetBool(kGiggles, false);
                if (washed) {
                    // The jump animation is for letters that are done; the others look about and
                    // go on walking.
                    each->isNeedJumpStartAnimation(true);
                } else {
                    each->isNeedLookAnimation(true);
                }
                each->ReplaceAnimatorDelay(kLookAfter);
                // With the hose free, the released letter stands still for a random time before it
                // walks.
                if (nobodyHolds) {
                    each->isMovingStopped(true);
                    const float d = U::RandomFloat();
                    if (each->hasCoupleFor()) {
                        // The partner gets the same delay. In a couple both halves pass through
                        // this loop, so the value drawn for the second overwrites that of the
                        // first and they start together.
                        if (SplashGameEntity* other = FirstCoupledTo(game_, each)) ReplaceDelays(other, d);
                    }
                    each->ReplaceMoveDelay(d);
                    each->ReplaceTriggerDelay(d);
                }
                if (each->hasDirtyPartsSpawnCount()) {
                    // New dirt is held off for one to two times the minimum: a minimum of 3 gives
                    // 3 to 6. A washed letter has lost its spawn count and is skipped.
                    each->ReplaceDirtyPartsDelay(Random::Range(level.minDirtyPartsDelay, 2 * level.minDirtyPartsDelay));
                }
                each->isNeedCleaning(false);
                // The delay was worked out for the patch count of this hold, so the next hold must
                // add a new one.
                if (each->hasCleaningDelay()) each->RemoveCleaningDelay();
            }
        }
        // Runs after the loop, so its delays replace the ones drawn above for a released letter
        // that is still unwashed and not running away.
        if (nobodyHolds) WakeTheOthers();
        // Puddles pause whether or not somebody holds the hose, which gives the released letter
        // time to get clear.
        for (SplashGameEntity* puddle : game_.GetGroup(M::Puddle).GetEntities())
            puddle->ReplaceTriggerDelay(kPuddleTriggerPause);
    }

    // Ends the endless delays that the enter system set on every unwashed letter. Without it they
    // would stand still for good after the first wash.
    void WakeTheOthers() {
        const auto& animation = Settings(game_).splashAnimationSettings();
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            // One half of a couple that is still dirty keeps the other half in the loop as well.
            if (X::IsCleaned(*letter)) continue;
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool(kFall, false);
            // A letter in flight keeps its delays; only its fall flag is cleared.
            if (letter->isRunningAway()) continue;
            // The animator's current state is stored as a hash, so the name from the settings is
            // hashed for the comparison.
            const bool seated = letter->hasAnimatorCurrentState() &&
                                letter->animatorCurrentState().value == HashName(animation.sittingWaterStateName);
            const float d =
                seated ? Random::Range(kFewestSeatedWake, kMostSeatedWake) : Random::Range(kFewestWake, kMostWake);
            ReplaceDelays(letter, d);
            if (letter->hasCoupleFor()) {
                // Keeps a couple in step: whichever half comes later in the group decides the
                // delay of both.
                if (SplashGameEntity* other = FirstCoupledTo(game_, letter)) ReplaceDelays(other, d);
            }
            // A flight that was still waiting for its delay is called off, as the cause for it,
            // the hose in use, is gone.
            if (letter->hasRunAwayDelay()) {
                if (letter->hasRunAwayDirection()) letter->RemoveRunAwayDirection();
                letter->isNeedRunAway(false);
            }
        }
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> letters_;
};

// Prepares a new owner and its partner for washing and freezes the unwashed letters until the hose
// is released.
class SplashHandleHoseOwnerEnterSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashHandleHoseOwnerEnterSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::HoseOwner.Added()), game_(game), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        // HoseOwner is tested again because it may have been taken away between the event and this
        // call.
        return letter->isEnabled() && letter->isHoseOwner() && letter->hasTransform() && letter->hasAnimator() &&
               !letter->isCleaned();
    }

    void React(const std::vector<SplashGameEntity*>& owners) override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        const auto& literals = settings.splashLiteralsSettings();
        const auto& animation = settings.splashAnimationSettings();
        if (SplashGameEntity* hose = game_.hoseEntity()) hose->ReplaceMode(Vantorin::HoseMode::Cleaning);
        for (SplashGameEntity* owner : owners) {
            // The grip is changed once for the pair, before the loop moves either half.
            if (owner->hasCoupleFor()) Regrip(game_, false);
            for (SplashGameEntity* each : WithCouple(owner)) {
                // A request left by an earlier release would switch the puddle trigger back on in
                // the middle of this hold.
                if (each->hasSetActiveValue() && each->hasSetActiveTarget() && each->hasSetActiveDelay()) {
                    each->RemoveSetActiveValue();
                    each->RemoveSetActiveTarget();
                    each->RemoveSetActiveDelay();
                }
                if (const Ref<Transform> trigger = X::LetterChild(*each, literals.puddleTriggerName)) {
                    trigger->sceneObject->SetActive(false);
                }
                // Finds the entities whose DropsTrigger is this letter's transform, clears their
                // count and starts their drops delay anew.
                for (SplashGameEntity* spot :
                     game_.GetEntitiesWithDropsTrigger(each->transform().value).GetEntities()) {
                    if (spot->hasDropsTriggerCount()) spot->RemoveDropsTriggerCount();
                    spot->ReplaceDropsDelay(kOwnerDrops);
                }
                if (each->hasDirtyPartsCount())
                    each->ReplaceDirtyPartsBeforeCleaningCount(each->dirtyPartsCount().value);
                each->isRunningAway(false);
                each->isInPuddle(false);
                each->isNeedJumpPuddleAnimation(false);
                // The puddle is remembered only while it exists and is near, because the exit
                // system uses it to set the letter down beside the rim. At a distance of 199 it is
                // kept, at 200 it is dropped.
                if (each->hasTriggeredBy() && each->hasPosition() &&
                    (!each->triggeredBy().value ||
                     Vector3::Distance(each->position().value, each->triggeredBy().value->Position()) >=
                         kFarFromPuddle)) {
                    each->RemoveTriggeredBy();
                }
                U::DeactivateIdles(*each, animation);
                const Ref<SceneObject> object = ObjectOf(each);
                // The exit system puts the letter layer back.
                object->layer = Layers::NameToLayer(literals.hoseOwnerLayerName);
                // A larger box is easier to keep hold of; the exit system restores the stored
                // size.
                if (const Ref<BoxCollider> box = object->GetComponent<BoxCollider>())
                    box->size = box->size * level.letterColliderScaleFactor;
                // Read before the tween starts, since this is the place the letter returns to.
                const Vector3 at = object->transform->Position();
                each->ReplacePositionBeforeHoseOwnership(at);
                // From (5, 10, -16) the letter goes to (5, 50, -30), which is up and to the
                // owners' common depth.
                MoveTween(each, {at.x, at.y + kRise, kOwnerDepth});
                if (each->hasFutureScale()) ScaleTween(each, each->futureScale().value, kHoseSeconds, Ease::InCubic);
                U::DeactivateIdles(*each, animation);
                AnimatorOf(each)->SetBool(kGiggles, true);
                AnimatorOf(each)->SetInteger(kMoving, 0);
                // This is the switch the cleaning system looks at; without it the hose is held but
                // nothing fades.
                each->isNeedCleaning(true);
                RequestRunAway(game_, each);
            }
        }
        // The owner is among these letters too. The exit system's WakeTheOthers replaces the
        // endless delays.
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            if (X::IsCleaned(*letter)) continue;
            letter->ReplaceMoveDelay(kForever);
            letter->ReplaceTriggerDelay(kForever);
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetInteger(kMoving, 0);
            // Letters in a puddle aren't marked as stopped. The owner's puddle flag was cleared
            // above, so the owner is.
            if (!letter->isInPuddle()) letter->isMovingStopped(true);
        }
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> letters_;
};

// Asks the letters around a new owner to run away. The couple-wide check means that an owner with
// a dirty partner still drives others off.
class SplashMakeLettersRunAwaySystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashMakeLettersRunAwaySystem(SplashGameContext& game)
        : ReactiveSystem(game, M::HoseOwner.Added()), game_(game) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasTransform() && letter->hasAnimator() && !X::IsCleaned(*letter);
    }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        for (SplashGameEntity* letter : letters) RequestRunAway(game_, letter);
    }

    SplashGameContext& game_;
};

// Switches the trigger boxes of puddles and letters as one, so that nobody gets dirty during a
// wash. `except` is merely compared and never dereferenced, so it may be an entity that has since
// been disabled.
void SwitchPuddleColliders(SplashGameContext& game, bool enabled, SplashGameEntity* except, float triggerDelay) {
    const std::string& name = Settings(game).splashLiteralsSettings().puddleTriggerName;
    for (SplashGameEntity* puddle : game.GetGroup(M::Puddle).GetEntities()) {
        const Ref<Transform> transform = puddle->transform().value;
        if (transform && transform->ChildCount() > 0) {
            // The puddle's trigger box is expected on its first child; a puddle without one is
            // passed over.
            if (const Ref<BoxCollider> box = transform->GetChild(0)->sceneObject->GetComponent<BoxCollider>()) {
                box->SetEnabled(enabled);
            }
        }
        // Switching the boxes on starts a delay as well, so a letter standing in a puddle isn't
        // triggered in the same moment.
        if (enabled) puddle->ReplaceTriggerDelay(triggerDelay);
    }
    for (SplashGameEntity* letter : game.GetGroup(M::LiveLetterCharacter).GetEntities()) {
        // The owner's own trigger is handled by the enter and exit systems, with a delay of its
        // own.
        if (letter == except) continue;
        const Ref<Transform> trigger = X::LetterChild(*letter, name);
        // A washed letter has had its trigger destroyed, so finding none is normal.
        if (!trigger) continue;
        if (const Ref<BoxCollider> box = trigger->sceneObject->GetComponent<BoxCollider>()) box->SetEnabled(enabled);
        if (enabled) letter->ReplaceTriggerDelay(triggerDelay);
    }
}

// Counterpart of the activating system below; the delay passed here is ignored because nothing is
// switched on.
class SplashDeactivateCollidersSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashDeactivateCollidersSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::HoseOwner.Added()), game_(game) {}

private:
    bool Filter(SplashGameEntity* entity) override { return entity->isEnabled(); }
    void React(const std::vector<SplashGameEntity*>& owners) override {
        SwitchPuddleColliders(game_, false, owners.front(), 0);
    }

    SplashGameContext& game_;
};

// Lets every release through, even that of a disabled entity, since otherwise the puddles would
// stay switched off.
class SplashActivateCollidersSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashActivateCollidersSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::HoseOwner.Removed()), game_(game) {}

private:
    bool Filter(SplashGameEntity*) override { return true; }
    void React(const std::vector<SplashGameEntity*>& released) override {
        SwitchPuddleColliders(game_, true, released.front(), Settings(game_).splashLevelSettings().triggerDelay);
    }

    SplashGameContext& game_;
};

// Drops all pending claims on the hose at a release, so a letter that was waiting for it doesn't
// take it from a delay begun during the last hold.
class SplashDestroyHoseDelaysSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashDestroyHoseDelaysSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::HoseOwner.Removed()), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

private:
    bool Filter(SplashGameEntity*) override { return true; }
    void React(const std::vector<SplashGameEntity*>&) override {
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            if (letter->hasHoseDelay()) letter->RemoveHoseDelay();
            letter->isGoingToBeHoseOwner(false);
        }
    }

    Group<SplashGameEntity> letters_;
};

// Patches

class SplashCreateDirtyPartsContainerSystem final : public IInitializeSystem {
public:
    // The group leaves out letters that already have a container, so none gets a second.
    SplashCreateDirtyPartsContainerSystem(SplashGameContext& game, DirtyPartsFactory& factory, ObjectPool& pool)
        : game_(game),
          factory_(factory),
          pool_(pool),
          letters_(game.GetGroup(
              AllOf(M::LiveLetterCharacter, M::DirtyPartsDelay, M::DirtyPartsLimit, M::DirtyPartsSpawnCount)
                  .NoneOf(M::DirtyPartsContainer))) {}

    void Initialize() override {
        SplashGameEntity& settings = Settings(game_);
        const auto& level = settings.splashLevelSettings();
        const auto& literals = settings.splashLiteralsSettings();
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            const Ref<Transform> character = U::LetterCharacter(letter->transform().value);
            // Patches hang from the middle body bone so that they follow the letter's animation.
            const Ref<Transform> parent = character
                                              ? character->Find(literals.bonesLiteral + "/" + literals.lowBodyLiteral +
                                                                "/" + literals.middleBodyLiteral)
                                              : Ref<Transform>();
            // A letter without that bone gets no container, and the spawning and readiness checks
            // below pass over it.
            if (!parent) continue;
            const Ref<SceneObject> container = SceneObject::Create(literals.dirtyPartsContainerLiteral, parent);
            // The depth offset sets the container, and with it the patches, apart from the bone
            // they hang on.
            container->transform->SetLocalPosition(
                {level.vectorZero.x, level.vectorZero.y, level.zDirtyPartsContainerDelta});
            letter->AddDirtyPartsContainer(container->transform);
            // The first patches come straight away, without a trigger or a delay.
            for (int i = 0; i < kFirstPatches; ++i) SpawnDirtyPartFor(*letter, factory_, level, game_, pool_);
        }
    }

private:
    SplashGameContext& game_;
    DirtyPartsFactory& factory_;
    ObjectPool& pool_;
    Group<SplashGameEntity> letters_;
};

// Counts down the pause between two patches. Its end is marked by removing the component, which
// lets the letter into the spawning system's group.
class SplashDirtyPartsDelaySystem final : public IExecuteSystem {
public:
    explicit SplashDirtyPartsDelaySystem(SplashGameContext& game)
        : letters_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::DirtyPartsDelay, M::DirtyPartsLimit,
                                       M::DirtyPartsSpawnCount, M::DirtyPartsCount))) {}

    void Execute() override {
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            // Tested before subtracting, so the component goes one pass after the value runs out:
            // 0.05 with steps of 0.02 becomes 0.03, 0.01 and -0.01, and is removed on the fourth
            // pass.
            if (letter->dirtyPartsDelay().value <= 0) {
                letter->RemoveDirtyPartsDelay();
            } else {
                letter->dirtyPartsDelay().value -= Time::Delta();
            }
        }
    }

private:
    Group<SplashGameEntity> letters_;
};

// Turns a trigger into one new patch. Letters that are still pausing, being washed or already
// washed are kept out by the group.
class SplashSpawnDirtyPartsOnTriggerSystem final : public IExecuteSystem {
public:
    SplashSpawnDirtyPartsOnTriggerSystem(SplashGameContext& game, DirtyPartsFactory& factory, ObjectPool& pool)
        : game_(game),
          factory_(factory),
          pool_(pool),
          letters_(game.GetGroup(AllOf(M::Triggered, M::LiveLetterCharacter, M::DirtyPartsSpawnCount, M::Transform)
                                     .NoneOf(M::DirtyPartsDelay, M::NeedCleaning, M::Cleaned))) {}

    void Execute() override {
        const auto& level = Settings(game_).splashLevelSettings();
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            // SpawnDirtyPartFor is called only for letters that have both a container to hold the
            // patch and a count.
            if (!letter->hasDirtyPartsContainer() || !letter->hasDirtyPartsCount()) continue;
            SpawnDirtyPartFor(*letter, factory_, level, game_, pool_);
            // One trigger gives one patch; left set, it would give another as soon as the delay
            // allowed.
            letter->isTriggered(false);
        }
    }

private:
    SplashGameContext& game_;
    DirtyPartsFactory& factory_;
    ObjectPool& pool_;
    Group<SplashGameEntity> letters_;
};

// Discards triggers that can't be used now, so they aren't saved up and acted on when a delay
// ends.
class SplashRemoveTriggerSystem final : public ICleanupSystem {
public:
    explicit SplashRemoveTriggerSystem(SplashGameContext& game) : letters_(game.GetGroup(M::LiveLetterCharacter)) {}

    void Cleanup() override {
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            // With a limit of 5 and a count of 5 the letter is full; if either component is absent
            // it counts as not full.
            const bool full = letter->hasDirtyPartsLimit() && letter->hasDirtyPartsCount() &&
                              letter->dirtyPartsLimit().value == letter->dirtyPartsCount().value;
            if (letter->hasTriggerDelay() || letter->hasDropsDelay() || letter->hasDirtyPartsDelay() || full) {
                letter->isTriggered(false);
            }
        }
    }

private:
    Group<SplashGameEntity> letters_;
};

// Washing

class CheckIfReadyToBeCleanedSystem final : public IExecuteSystem {
public:
    // Washed letters leave the group, so Cleaned is set here once for a letter.
    explicit CheckIfReadyToBeCleanedSystem(SplashGameContext& game)
        : letters_(game.GetGroup(AllOf(M::LiveLetterCharacter).NoneOf(M::Cleaned))) {}

    void Execute() override {
        for (SplashGameEntity* letter : letters_.GetEntities()) CheckIfReadyToBeCleaned(letter);
    }

    // A container without children passes as well, so the first patches must be in place before
    // this runs; the initialising system sees to that. A letter with no container is left as it
    // is.
    static void CheckIfReadyToBeCleaned(SplashGameEntity* letter) {
        // A letter is washed once none of its patches shows, whether or not it still holds the hose; washed-off
        // patches wait in the pool under the container, switched off.
        if (!letter->hasDirtyPartsContainer() || !letter->dirtyPartsContainer().value) return;
        const Ref<Transform> container = letter->dirtyPartsContainer().value;
        for (int i = 0; i < container->ChildCount(); ++i) {
            if (container->GetChild(i)->sceneObject->ActiveSelf()) return;
        }
        // Washing is switched off before Cleaned is set, the event that
        // SplashHandleCleanedLetterSystem reacts to.
        letter->isNeedCleaning(false);
        letter->isCleaned(true);
    }

private:
    Group<SplashGameEntity> letters_;
};

// Fades one patch of the hose owner at a time. It writes just the wanted alpha;
// SplashChangeAlphaSystem applies it and SplashDestroyDirtyPartSystem removes the patch.
class SplashCleaningSystem final : public IExecuteSystem {
public:
    explicit SplashCleaningSystem(SplashGameContext& game) : game_(game) {}

    void Execute() override {
        SplashGameEntity* owner = game_.hoseOwnerEntity();
        if (!owner || !owner->isNeedCleaning() || owner->isCleaned()) return;
        // A missing count becomes 0, which CleaningDelayPerPart treats as one patch.
        const int patches =
            owner->hasDirtyPartsBeforeCleaningCount() ? owner->dirtyPartsBeforeCleaningCount().value : 0;
        const float perPart = CleaningDelayPerPart(patches);
        if (!owner->hasCleaningDelay()) owner->AddCleaningDelay(perPart);
        SplashGameEntity* target = game_.currentCleaningTargetEntity();
        // The target is kept from frame to frame until it is destroyed or the hose released, so
        // patches don't fade in turns.
        if (!target) {
            target = Choose(owner);
            if (!target) return;
            // Remembering the group makes Choose finish it before it starts on another.
            owner->ReplaceCurrentDirtyPartGroup(target->dirtyPart().groupId);
            target->isCurrentCleaningTarget(true);
        }
        // Starts from the material's real alpha, so each frame continues from what the alpha
        // system last wrote. A lost material counts as fully faded.
        const float alpha = target->material().value ? target->material().value->GetColor().a : 0;
        // With 10 patches a part takes 0.16, so a frame of 0.02 seconds lowers the alpha by 0.02 *
        // 0.5 / 0.16 = 0.0625. The value may fall below zero.
        target->ReplaceAlphaTarget(alpha - Time::Delta() * kAlphaPerPart / perPart);
        owner->isNeedFirstTimeAlpha(false);
    }

private:
    // Prefers a random patch of the current group. When that group is used up it takes any patch
    // on the owner, and null means that none is left.
    SplashGameEntity* Choose(SplashGameEntity* owner) {
        if (owner->hasCurrentDirtyPartGroup()) {
            const auto group = game_.GetEntitiesWithDirtyPart(owner->currentDirtyPartGroup().value).GetEntities();
            std::vector<SplashGameEntity*> left(group.begin(), group.end());
            if (!left.empty()) return U::RandomItem(left);
        }
        const auto all = game_.GetEntitiesWithDirtyPartTarget(ObjectOf(owner)).GetEntities();
        std::vector<SplashGameEntity*> patches(all.begin(), all.end());
        return patches.empty() ? nullptr : U::RandomItem(patches);
    }

    SplashGameContext& game_;
};

// Copies the wanted alpha into the material, separately from the system that works it out.
class SplashChangeAlphaSystem final : public GroupSystem<SplashGameEntity> {
public:
    explicit SplashChangeAlphaSystem(SplashGameContext& game) : GroupSystem(game, AllOf(M::Material, M::AlphaTarget)) {}

private:
    void Process(SplashGameEntity* patch) override {
        const std::shared_ptr<Material>& material = patch->material().value;
        if (!material) return;
        // The colour is read and written back whole, so the tint taken from the puddle stays.
        Color colour = material->GetColor();
        colour.a = patch->alphaTarget().value;
        material->SetColor(colour);
    }
};

SPLASH_DELAY(SplashWaitCleaningDelaySystem, CleaningDelay, cleaningDelay);
SPLASH_DELAY(SplashWaitForJumpToSilhouetteDelaySystem, JumpToSilhouetteDelay, jumpToSilhouetteDelay);

// Takes a faded patch off the letter and keeps the letter's counts in step with its groups.
class SplashDestroyDirtyPartSystem final : public IExecuteSystem {
public:
    // The settings are held by reference, so the settings component has to outlive this system.
    SplashDestroyDirtyPartSystem(SplashGameContext& game, ObjectPool& pool)
        : game_(game), pool_(pool), settings_(Settings(game).splashLevelSettings()) {}

    void Execute() override {
        SplashGameEntity* target = game_.currentCleaningTargetEntity();
        if (!target || !target->material().value) return;
        // At or below the threshold, however far a slow frame took the alpha.
        if (target->material().value->GetColor().a > settings_.minAlphaToDestroyDirtyPart) return;
        // Read now, because the patch entity is destroyed before the group is checked.
        const int group = target->dirtyPart().groupId;
        target->isCurrentCleaningTarget(false);
        // The pool switches the object off, which is what the readiness check looks for. It has to
        // get the object before the entity that leads to it is destroyed.
        pool_.AddSceneObject(target->transform().value->sceneObject);
        target->Destroy();
        // Several entities may share a group, and the group counts as one patch, so the counts
        // change only with its last member.
        if (game_.GetEntitiesWithDirtyPart(group).GetEntities().size() > 0) return;
        SplashGameEntity* owner = game_.hoseOwnerEntity();
        if (!owner) return;
        if (owner->hasDirtyPartsCount()) owner->ReplaceDirtyPartsCount(owner->dirtyPartsCount().value - 1);
        // What is washed off may be spawned again: a count of 4 with 1 left to spawn becomes 3
        // with 2.
        owner->ReplaceDirtyPartsSpawnCount(owner->hasDirtyPartsSpawnCount() ? owner->dirtyPartsSpawnCount().value + 1
                                                                            : 1);
    }

private:
    SplashGameContext& game_;
    ObjectPool& pool_;
    const SplashLevelSettings& settings_;
};

// Ends a letter's life as a dirty walker: it gives up the hose, has its sound played and loses its
// patches and touch handling. It is then sent to jump, together with its partner if it has one.
class SplashHandleCleanedLetterSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashHandleCleanedLetterSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Cleaned.Added()), game_(game) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && letter->isCleaned();
    }

    void React(const std::vector<SplashGameEntity*>& letters) override {
        SplashGameEntity& settings = Settings(game_);
        const auto& literals = settings.splashLiteralsSettings();
        const auto& level = settings.splashLevelSettings();
        const std::string word = settings.hasSplashWord() ? settings.splashWord().value : "";
        for (SplashGameEntity* letter : letters) {
            if (letter->hasCurrentDirtyPartGroup()) letter->RemoveCurrentDirtyPartGroup();
            // This removal is the event that the exit systems react to; they free the other
            // letters and bring the puddles back.
            letter->isHoseOwner(false);
            Voice(letter, word);
            // Without these three components the letter drops out of the spawning groups and can't
            // get dirty again.
            if (letter->hasDirtyPartsSpawnCount()) letter->RemoveDirtyPartsSpawnCount();
            if (letter->hasDirtyPartsCount()) letter->RemoveDirtyPartsCount();
            if (letter->hasDirtyPartsLimit()) letter->RemoveDirtyPartsLimit();
            const auto left = game_.GetEntitiesWithDirtyPartTarget(ObjectOf(letter)).GetEntities();
            // Works on a copy, because destroying a patch changes the index it was found in.
            for (SplashGameEntity* patch : std::vector<SplashGameEntity*>(left.begin(), left.end())) {
                U::DestroyWithSceneObject(*patch);
            }
            RemoveLiveLetterBehaviour(letter, literals);
            // The first washed half of a couple stops here and waits; the second one then sends
            // both.
            if (!X::IsCleaned(*letter)) continue;
            for (SplashGameEntity* jumper : WithCouple(letter)) {
                const Ref<Transform> transform = jumper->transform().value;
                // Shifts the letter in depth before the jump starts.
                transform->SetPosition(transform->Position() + Vector3(0, 0, level.finalPrerunZDelta));
                // The walking components go, so that nothing steers the letter along its old path
                // while the tween moves it.
                if (jumper->hasCurrentWayPoint()) jumper->RemoveCurrentWayPoint();
                if (jumper->hasFinalDestination()) jumper->RemoveFinalDestination();
                if (jumper->hasMoveSpeed()) jumper->RemoveMoveSpeed();
                jumper->isJumpToSilhouette(true);
                // The wait is zero, but the component is still needed: its removal is what starts
                // SplashMoveCleanedLetterToSilhouette.
                jumper->ReplaceJumpToSilhouetteDelay(0.f);
            }
            if (letter->hasCoupleFor()) {
                SplashGameEntity* left = game_.leftCoupleItemEntity();
                SplashGameEntity* right = game_.rightCoupleItemEntity();
                // The halves jump to silhouettes of their own, so their hands must let go first.
                if (left && right) LiveLetterIKManager::UnbindLetters(ObjectOf(left), ObjectOf(right));
            }
        }
    }

    static void Voice(SplashGameEntity* letter, const std::string& word) {
        if (!letter->hasSplashLetterPositionInWord()) return;
        const int place = letter->splashLetterPositionInWord().value;
        if (letter->hasCoupleFor()) {
            // A couple whose sounds belong together isn't voiced half by half here.
            if (!PhonicsVoiceSystemVantorin::CoupleVoicesTogether(word)) {
                PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(word, place);
            }
        } else if (!letter->isSplashNeedMuteLetter()) {
            PhonicsVoiceSystemVantorin::PlayOrderedLetterVoice(word, place);
        }
    }

    // Strips what made the letter touchable and let it fall into puddles. The box is merely
    // disabled, because ArriveOnBarrel switches it on again.
    static void RemoveLiveLetterBehaviour(SplashGameEntity* letter, const SplashLiteralsSettings& literals) {
        const Ref<SceneObject> object = ObjectOf(letter);
        if (const Ref<LiveLetterBehaviour> behaviour = object->GetComponent<LiveLetterBehaviour>()) Destroy(behaviour);
        if (const Ref<Rigidbody> body = object->GetComponent<Rigidbody>()) Destroy(body);
        letter->isHandHelperElementActive(false);
        if (const Ref<BoxCollider> box = object->GetComponent<BoxCollider>()) box->SetEnabled(false);
        if (const Ref<Transform> trigger = X::LetterChild(*letter, literals.puddleTriggerName))
            Destroy(trigger->sceneObject);
    }

    SplashGameContext& game_;
};

// Starts the jump when the jump delay is removed. The flag tested in the filter tells a real jump
// from other removals of that component.
class SplashMoveCleanedLetterToSilhouette final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashMoveCleanedLetterToSilhouette(SplashGameContext& game)
        : ReactiveSystem(game, M::JumpToSilhouetteDelay.Removed()), game_(game) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->isJumpToSilhouette() && letter->isCleaned();
    }

    void React(const std::vector<SplashGameEntity*>& letters) override {
        const auto& level = Settings(game_).splashLevelSettings();
        for (SplashGameEntity* letter : letters) {
            const Ref<Transform> transform = letter->transform().value;
            // Silhouettes are indexed by the instance id of the transform of the letter they
            // belong to.
            SplashGameEntity* silhouette = game_.GetEntityWithSilhouette(transform->InstanceId());
            // Without a silhouette there is nowhere to land, and the letter stays where it is.
            if (!silhouette) continue;
            const Vector3 target = silhouette->transform().value->Position() +
                                   Vector3(0, level.finalLetterYDelta, level.finalLetterZDelta);
            // Bound to the left half so that a couple plays the sound once, at the moment the jump
            // begins.
            if (letter->isLeftCoupleItem()) Tweens::DelayedCall(kJumpWait, [] { Sounds::VoicePhonics(); });
            const Ref<SplashGameEntity> held = letter;
            const Ref<SplashGameEntity> heldSilhouette = silhouette;
            // The callback captures a pointer to the context and not the system itself.
            SplashGameContext* game = &game_;
            // The jump is flown at a depth of its own, whatever the depth of the silhouette.
            Tweens::Jump(transform, {target.x, target.y, kJumpDepth}, 0, 1, kJumpSeconds, true)
                .SetEase(Ease::Linear)
                .SetDelay(kJumpWait)
                .OnComplete([game, held, heldSilhouette] {
                    if (held) ArriveOnBarrel(*game, held.Get(), heldSilhouette);
                });
            // Brings the letter from the jump depth to its final depth once the jump is over;
            // started sooner, it would compete with the jump for the same coordinate.
            Tweens::MoveZ(transform, target.z, kSinkSeconds).SetDelay(kSinkWait);
            // Cleared as soon as the tweens are set up, so a later removal of the delay can't
            // start a second jump.
            letter->isJumpToSilhouette(false);
            if (letter->hasCoupleFor()) {
                if (const Ref<Transform> offset = transform->Find("OffsetParent")) {
                    // The halves close in on each other: the left one's offset goes to 25, the
                    // right one's to -25.
                    const float x = letter->isLeftCoupleItem() ? kCoupleCloser : -kCoupleCloser;
                    Tweens::LocalMoveX(offset, x, kJumpSeconds).SetDelay(kJumpWait);
                }
            }
        }
    }

    // Runs when the jump tween completes. It makes the letter touchable again as a washed one and
    // clears away its silhouette and way point.
    static void ArriveOnBarrel(SplashGameContext& game, SplashGameEntity* letter,
                               const Ref<SplashGameEntity>& silhouette) {
        const auto& animation = Settings(game).splashAnimationSettings();
        letter->isMoving(false);
        const Ref<SceneObject> object = ObjectOf(letter);
        object->AddComponent<CleanedLetterBehaviour>();
        if (const Ref<BoxCollider> box = object->GetComponent<BoxCollider>()) {
            // Undoes the disabling done when the letter was washed.
            box->SetEnabled(true);
            box->center.x = 0;
        }
        if (const Ref<Animator> animator = AnimatorOf(letter)) {
            animator->SetInteger(animation.movingStateName, 0);
            animator->SetBool(animation.jumpEndStateName, true);
        }
        letter->isNeedFinalAnimation(true);
        if (silhouette && silhouette->hasTransform()) {
            const Ref<Transform> shape = silhouette->transform().value;
            const Ref<SplashGameEntity> heldSilhouette = silhouette;
            // The silhouette is destroyed only after it has shrunk away, or the shrinking would
            // not be seen.
            Tweens::Scale(shape, 0.f, kSilhouetteShrink).SetEase(Ease::InOutBack).OnComplete([heldSilhouette] {
                if (heldSilhouette) U::DestroyWithSceneObject(*heldSilhouette.Get());
            });
        }
        if (letter->hasIdentity()) {
            // The way point numbered like the letter's identity has served its purpose once the
            // letter has landed.
            if (SplashGameEntity* point = game.GetEntityWithWayPointId(letter->identity().value)) point->Destroy();
        }
        SplashGameEntity* left = game.leftCoupleItemEntity();
        SplashGameEntity* right = game.rightCoupleItemEntity();
        const SplashGameEntity* ik = game.iKPointEntity();
        // The pair's inner hands hold the point again at every arrival on a barrel.
        if (left && right && ik) {
            LiveLetterIKManager::BindLetters(ObjectOf(left), ObjectOf(right), ik->transform().value->sceneObject);
        }
        // The left half keeps its audio, so the couple is left with one source instead of two.
        if (letter->isRightCoupleItem() && letter->hasAudio()) letter->RemoveAudio();
    }

    SplashGameContext& game_;
};

}  // namespace

float CleaningDelayPerPart(int patchesWhenTaken) {
    // At least one patch is assumed, as zero would break both the logarithm and the division.
    const int n = std::max(patchesWhenTaken, 1);
    // The whole wash grows slowly with the dirt: 1 or 2 patches take 0.7 in all, 3 about 0.76 and
    // 10 take 1.6, or 0.7, 0.35, 0.25 and 0.16 for each part. The fixed short value matters for
    // one patch, whose logarithm is 0 and would make the caller divide by zero.
    const float whole = n < kFewPatches ? kShortWash : kWashFactor * std::log10(static_cast<float>(n));
    return whole / static_cast<float>(n);
}

// Exit is added ahead of enter. With systems run in that order, a hose that passes straight from
// one letter to another ends in cleaning mode and not in normal mode.
SplashHoseOwnerFeature::SplashHoseOwnerFeature(SplashGameContext& game) {
    Add<SplashCreateHoseDelaySystem>(game);
    Add<SplashHandleHoseOwnerExitSystem>(game);
    Add<SplashHandleHoseOwnerEnterSystem>(game);
    Add<SplashMakeLettersRunAwaySystem>(game);
    Add<SplashDeactivateCollidersSystem>(game);
    Add<SplashActivateCollidersSystem>(game);
    Add<SplashDestroyHoseDelaysSystem>(game);
}

// The systems keep references to the factory and the pool, so both must outlive the feature.
SplashDirtyPartsFeature::SplashDirtyPartsFeature(SplashGameContext& game, DirtyPartsFactory& factory,
                                                 ObjectPool& pool) {
    Add<SplashCreateDirtyPartsContainerSystem>(game, factory, pool);
    Add<SplashDirtyPartsDelaySystem>(game);
    Add<SplashSpawnDirtyPartsOnTriggerSystem>(game, factory, pool);
    Add<SplashRemoveTriggerSystem>(game);
}

// The order follows a patch: wanted alpha, material, removal. Run in this order, a patch that has
// just faded is pooled in the same pass, and the readiness check at the head of the next pass
// finds it switched off.
SplashCleaningFeature::SplashCleaningFeature(SplashGameContext& game, ObjectPool& pool) {
    Add<CheckIfReadyToBeCleanedSystem>(game);
    Add<SplashCleaningSystem>(game);
    Add<SplashChangeAlphaSystem>(game);
    Add<SplashWaitCleaningDelaySystem>(game);
    Add<SplashWaitForJumpToSilhouetteDelaySystem>(game);
    Add<SplashDestroyDirtyPartSystem>(game, pool);
    Add<SplashHandleCleanedLetterSystem>(game);
    Add<SplashMoveCleanedLetterToSilhouette>(game);
}

}  // namespace Zelk::Quorvane::Games::Splash
