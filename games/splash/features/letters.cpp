/*
 * Plays the letters' animations and the effects around them: idle looks, walks, cheers and dances,
 * jumps into puddles, water drops, swelling puddles and shaking barrels. The systems do not call
 * one another. One system puts a flag or a delay component on a shared entity, and another reacts
 * when that component appears or goes, or polls a group of its holders each frame. A puddle jump,
 * for example, goes from a Triggered letter to a NeedJumpPuddleAnimation flag, then to InPuddle,
 * and ends when the letter's MoveDelay runs out. Many steps also carry the letter's couple along,
 * so that the two stop, wait and step in depth together. The feature constructors at the end fix
 * the order in which these links are added.
 */
#include "games/splash/features/letters.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "app/core/sound/sounds.h"
#include "app/world/components/splash.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/splash/features/common.h"
#include "games/splash/features/delays.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Splash {
namespace {

using namespace Features;

constexpr float kNearPoint = 5;
constexpr float kUpDownSpeedShare = 0.45f;
constexpr float kFewestLookCut = 0.25f;
constexpr float kMostLookCut = 0.5f;
constexpr int kDances = 5;
constexpr std::string_view kJoy = "JOYFULL_T";
constexpr std::string_view kWalkAny = "WALK_ANY";
constexpr float kAllJoyDelay = 0.3f;
constexpr float kAllDanceDelay = 2;
constexpr float kIkReach = 20;  // a share of the way a second
// These offsets lower the IK point below the midpoint of the couple's two hands: 70 while one of
// the couple holds the hose and one is still dirty, 50 while one is dirty and neither holds it, 35
// when none is dirty.
constexpr Vector3 kCleaningHands{0, -70, 0};
constexpr Vector3 kMovingHands{0, -50, 0};
constexpr Vector3 kCleanedHands{0, -35, 0};
constexpr int kJumpChance = 30;
constexpr std::string_view kJumpSound = "Splash/Sounds/jump_in";
constexpr float kNearLetter = 100;
constexpr float kPuddleSit = 5;
constexpr float kFallCastShrink = 3;
constexpr float kJumpSoundDelay = 0.7f;
constexpr float kLeftPuddleDelay = 2.5f;
constexpr float kDepthStep = 0.25f;
constexpr int kDropsBursts = 2;
constexpr float kDropsDelay = 1.5f;
constexpr float kDropsLife = 1;
constexpr float kBounceDelay = 0.55f;
constexpr float kBounceGrowth = 1.2f;
constexpr float kBounceRate = 2.25f;
constexpr float kBounceBackRate = 0.25f;
// Keep this even. The trigger itself starts the first swing to 358, and an even count makes the
// next swing go to 2. With 5 the second swing would ask for 358 again and the barrel would not
// move.
constexpr int kShakes = 6;
constexpr float kShakeSpeed = 50;
constexpr float kShakeQuiet = 0.1f;

/// Drops some letters are made of lie in a puddle's colour.
void ChangeDropsColor(SplashGameEntity* letter, const SplashLiteralsSettings& literals) {
    if (!letter->hasTriggeredBy() || !letter->triggeredBy().value) return;
    const Ref<Renderer> puddle = letter->triggeredBy().value->sceneObject->GetComponent<Renderer>();
    if (!puddle || !puddle->SharedMaterial()) return;
    const Ref<Transform> character = U::LetterCharacter(letter->transform().value);
    const Ref<Transform> control =
        character ? character->Find(literals.objectsLiteral + "/" + literals.waterDropsControlLiteral)
                  : Ref<Transform>();
    if (!control || control->ChildCount() == 0) return;
    // Only the children of the control's first child are recoloured, so the drops must lie exactly
    // there in the character's tree. The child count test above keeps GetChild(0) in range.
    const Ref<Transform> drops = control->GetChild(0);
    for (int i = 0; i < drops->ChildCount(); ++i)
        U::ChangeMaterialColor(drops->GetChild(i), puddle->SharedMaterial()->GetColor());
}

// Brings a letter 0.25 nearer in z, writing the same point to the Position component and to the
// transform so that the two agree. The step starts from the transform, so a differing component
// value is overwritten. Steps add up: a letter at z 10 stands at 9.75 after entering a puddle and
// at 9.5 after leaving it, if nothing else moves it in depth.
void StepForward(SplashGameEntity* letter) {
    const Ref<Transform> transform = letter->transform().value;
    if (!transform) return;
    const Vector3 p = transform->Position();
    const Vector3 nearer{p.x, p.y, p.z - kDepthStep};
    if (letter->hasPosition()) letter->position().value = nearer;
    transform->SetPosition(nearer);
}

// Animation

class SplashSetLookAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    // Two events lead here: a letter that has just stopped, marked by SplashCreateMoveDelaySystem,
    // and an explicit NeedLookAnimation, such as the one given to the partner of a letter that
    // jumped into a puddle.
    explicit SplashSetLookAnimationSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::MovingStopped.Added(), M::NeedLookAnimation.Added()),
          animationSettings_(Settings(game).splashAnimationSettings()) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        // A letter looks around only while it waits or once it is cleaned, so one running away,
        // which is stopped without a new MoveDelay, gets no idle from this event unless it already
        // had a wait. The flags excluded below belong to animations that an idle would interrupt.
        return letter->isEnabled() && (letter->hasMoveDelay() || X::IsCleaned(*letter)) && letter->hasAnimator() &&
               letter->hasLiveLetterCharacter() && !letter->isHoseOwner() && !letter->isNeedJumpStartAnimation() &&
               !letter->isNeedFinalAnimation() && !letter->isInPuddle();
    }

    void React(const std::vector<SplashGameEntity*>& letters) override {
        for (SplashGameEntity* letter : letters) {
            // A letter that already has an active idle is left as it is, with both its delay and
            // its NeedLookAnimation flag untouched.
            if (U::ActiveIdleState(*letter, animationSettings_)) continue;
            // The same string serves twice: as the Animator bool that starts the idle and as the
            // name whose length is measured below. The two must therefore stay named alike in the
            // Animator.
            const std::string idle = animationSettings_.idleStateName + std::to_string(U::RandomInt(1, 3));
            const Ref<Animator> animator = AnimatorOf(letter);
            animator->SetInteger(animationSettings_.movingStateName, animationSettings_.idleAnimatorParameter);
            animator->SetBool(idle, true);
            if (letter->hasMoveDelay() && letter->moveDelay().value != kForever) {
                // The wait is fitted to the idle, less 0.25 to 0.5, so the letter is free to walk
                // shortly before the clip runs out. A clip of 4 seconds gives a wait between 3.5
                // and 3.75. A delay of kForever is not shortened, because the branch above leaves
                // it out.
                const float t = U::AnimationLength(animator, idle) - Random::Range(kFewestLookCut, kMostLookCut);
                letter->ReplaceMoveDelay(t);
                if (letter->hasCoupleFor()) {
                    SplashGameEntity* partner = X::Couple(*letter);
                    // Both halves of a couple end up with the longer of the two waits. With t at
                    // 3.6 and the partner at 4.1, the letter takes 4.1; with the partner at 3.0,
                    // or with no delay at all, the partner takes 3.6. Otherwise one would set off
                    // while the other still stood.
                    if (partner && partner->hasMoveDelay() && partner->moveDelay().value > t) {
                        letter->ReplaceMoveDelay(partner->moveDelay().value);
                    } else if (partner) {
                        partner->ReplaceMoveDelay(t);
                    }
                }
            }
            letter->isNeedLookAnimation(false);
        }
    }

    const SplashAnimationSettings& animationSettings_;
};

class SplashSetDanceAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetDanceAnimationSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::DanceDelay.Removed()), animationSettings_(Settings(game).splashAnimationSettings()) {}

private:
    // The flag tells a dance that was asked for from some other removal of the delay. The last
    // test drops a letter whose DanceDelay has been added again before this system got to react.
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && letter->isNeedDanceAnimation() &&
               !letter->hasDanceDelay();
    }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        // The dance is drawn once, outside the loop, so letters whose waits end in the same batch
        // dance the same steps. Drawing it inside the loop would break the group dance apart.
        const std::string dance = animationSettings_.danceStateName + std::to_string(U::RandomInt(1, kDances));
        for (SplashGameEntity* letter : letters) {
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool(dance, true);
            letter->isNeedDanceAnimation(false);
        }
    }

    const SplashAnimationSettings& animationSettings_;
};

// Starts or renews a walk whenever something that held the letter back goes away, or when a walk
// is asked for. Several events can arrive for one letter, and the filter decides: while a
// MoveDelay, a puddle or a pending jump or final animation remains, nothing happens, and the
// removal of the last obstacle brings the letter back here.
class SplashSetWalkAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetWalkAnimationSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Moving.Added(), M::MoveDelay.Removed(), M::MovingStopped.Removed(),
                         M::NeedWalkAnimation.Added(), M::InPuddle.Removed()),
          game_(game),
          animationSettings_(Settings(game).splashAnimationSettings()),
          levelSettings_(Settings(game).splashLevelSettings()),
          movementSettings_(Settings(game).movementSettings()) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && letter->hasAnimator() &&
               !X::IsCleaned(*letter) && !letter->hasMoveDelay() && !letter->isNeedJumpStartAnimation() &&
               !letter->isNeedFinalAnimation() && !letter->isNeedJumpPuddleAnimation() && !letter->isInPuddle();
    }

    void React(const std::vector<SplashGameEntity*>& letters) override {
        for (SplashGameEntity* letter : letters) {
            const Ref<Animator> animator = AnimatorOf(letter);
            NeedToAbruptAnimation(animator);
            const std::optional<Vector3> d = Direction(letter);
            // A letter with no way point to walk to has no direction, and no walk to show.
            if (!d) continue;
            // A letter on a run-and-jump path keeps the speed it already has; only ordinary walks
            // get their speed from the direction.
            if (!letter->isNeedRunJumpPath()) letter->ReplaceMoveSpeed(MoveSpeed(*d));
            U::DeactivateIdles(*letter, animationSettings_);
            animator->SetInteger(animationSettings_.movingStateName, static_cast<int>(AnimatorParameter(*d)));
            animator->SetBool(kWalkAny, true);
            letter->isNeedWalkAnimation(false);
        }
    }

    /// A letter seated in a puddle, or blending between two states, stands at once.
    void NeedToAbruptAnimation(const Ref<Animator>& animator) const {
        if (animator->IsInState(animationSettings_.sittingWaterStateName, 0) || animator->IsInTransition(0)) {
            animator->Play("IDLE_0", 0);
        }
    }

    // The direction is taken between Position components, from the letter to its current way
    // point, and not from the transforms. No value comes back when the letter has no way point or
    // position, when the id matches no entity, or when that entity has no position.
    std::optional<Vector3> Direction(SplashGameEntity* letter) const {
        if (!letter->hasCurrentWayPoint() || !letter->hasPosition()) return std::nullopt;
        const SplashGameEntity* point = game_.GetEntityWithWayPointId(letter->currentWayPoint().id);
        if (!point || !point->hasPosition()) return std::nullopt;
        return point->position().value - letter->position().value;
    }

    // Depth plays no part in this choice and a tie counts as sideways: (3, 3) and the zero vector
    // both do, while (3, -4) counts as up or down.
    static bool IsSideways(Vector3 d) { return std::abs(d.x) >= std::abs(d.y); }

    // Up and down share one forward value. SplashSetJumpAnimationSystem later reads this same
    // Animator integer to tell a jump into a puddle from a sideways fall, so the forward value
    // must differ from the side values.
    float AnimatorParameter(Vector3 d) const {
        return IsSideways(d) ? WalkOrRunAnimation(d)
                             : static_cast<float>(animationSettings_.forwardWalkAnimatorParameter);
    }

    // The sign carries the side and the size carries walk or run. With a walkRunThreshold of 400
    // and a sideWalkAnimatorParameter of 2, the direction (-300, 40, 0) is about 302.7 long, so it
    // is a walk to the left and gives -2. The same heading beyond 400 would give the negated run
    // value.
    float WalkOrRunAnimation(Vector3 d) const {
        const float sign = d.x < 0 ? -1.f : 1.f;
        return IsWalkAnimation(d) ? SideWalkAnimatorValue(sign) : SideRunAnimatorValue(sign);
    }

    // Unlike the sideways test, this length includes the z difference, and a distance exactly at
    // the threshold is still a walk.
    bool IsWalkAnimation(Vector3 d) const { return d.Magnitude() <= levelSettings_.walkRunThreshold; }
    float SideWalkAnimatorValue(float sign) const {
        return sign * static_cast<float>(animationSettings_.sideWalkAnimatorParameter);
    }
    float SideRunAnimatorValue(float sign) const {
        return sign * static_cast<float>(animationSettings_.sideRunAnimatorParameter);
    }

    // Walking mainly up or down is slowed to 0.45 of the sideways speed. With a speed of 200 and a
    // factor of 1.5, a letter goes at 300 sideways and at 135 up or down. Walk and run do not
    // differ here; that choice affects only the animation.
    float MoveSpeed(Vector3 d) const {
        return movementSettings_.speed * levelSettings_.liveLetterSpeedFactor *
               (IsSideways(d) ? 1.f : kUpDownSpeedShare);
    }

    SplashGameContext& game_;
    const SplashAnimationSettings& animationSettings_;
    const SplashLevelSettings& levelSettings_;
    const MovementSettings& movementSettings_;
};

// Plays the state directly instead of setting a parameter, so the start does not wait for a
// transition. Until the flag is cleared here, the look and walk systems pass the letter over,
// which keeps them from replacing the jump before it has begun.
class SplashSetJumpStartAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetJumpStartAnimationSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::NeedJumpStartAnimation.Added()),
          animationSettings_(Settings(game).splashAnimationSettings()) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasAnimator() && letter->isNeedJumpStartAnimation();
    }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        for (SplashGameEntity* letter : letters) {
            AnimatorOf(letter)->Play(animationSettings_.jumpStartStateName, 0);
            letter->isNeedJumpStartAnimation(false);
        }
    }

    const SplashAnimationSettings& animationSettings_;
};

// Polls a group rather than reacting to an event, so a request waits until the letter is cleaned
// and has an Animator, in whatever order these come. Clearing the flag takes the letter out of the
// group, which gives one idle for one request, and reopens it to the look system.
class SplashSetFinalAnimationSystem final : public IExecuteSystem {
public:
    explicit SplashSetFinalAnimationSystem(SplashGameContext& game)
        : animationSettings_(Settings(game).splashAnimationSettings()),
          letters_(game.GetGroup(AllOf(M::Cleaned, M::NeedFinalAnimation, M::Animator))) {}

    void Execute() override {
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            AnimatorOf(letter)->SetBool(animationSettings_.idleStateName + std::to_string(U::RandomInt(1, 3)), true);
            letter->isNeedFinalAnimation(false);
        }
    }

private:
    const SplashAnimationSettings& animationSettings_;
    Group<SplashGameEntity> letters_;
};

class SplashSetTriggeredCleanedLetterAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetTriggeredCleanedLetterAnimationSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::CleanedLetterTriggered.Added()),
          animationSettings_(Settings(game).splashAnimationSettings()) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && letter->isCleaned();
    }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        for (SplashGameEntity* letter : letters) {
            // The value is left in a component on the entity instead of being set on the Animator
            // here, with isisAutoResetParameter raised beside it. CleanedLetterTriggered is then
            // cleared so that the next trigger counts as a new event.
            letter->ReplaceAnimatorParameter(animationSettings_.rightStateName, Vantorin::AnimatorValue(true));
            letter->isisAutoResetParameter(true);
            letter->isCleanedLetterTriggered(false);
        }
    }

    const SplashAnimationSettings& animationSettings_;
};

/// Both joy waits hold every cheer back while a letter that is due still blends between two states.
void HoldJoys(Group<SplashGameEntity>& joys) {
    // The delay that is due gets the frame time too. One standing at 0 in a frame of 0.016 seconds
    // becomes 0.016, is counted down again in the next frame and has its Animator tested in the
    // one after. Delays already counted down in this frame get back what they lost.
    for (SplashGameEntity* entity : joys.GetEntities()) entity->joyDelay().value += Time::Delta();
}

// Handles the JoyDelay holders that also carry a list of letters in GroupJoyFullDelay, and lets
// the whole list cheer in the same frame. Holders without a list are left to
// SplashWaitForJoyDelaySystem, so the two systems share one group but never count the same entity
// in one state.
class SplashWaitForGroupJoyFullDelaySystem final : public IExecuteSystem {
public:
    explicit SplashWaitForGroupJoyFullDelaySystem(SplashGameContext& game) : joys_(game.GetGroup(M::JoyDelay)) {}

    void Execute() override {
        for (SplashGameEntity* entity : joys_.GetEntities()) {
            if (!entity->hasGroupJoyFullDelay()) continue;
            if (entity->joyDelay().value > 0) {
                entity->joyDelay().value -= Time::Delta();
                continue;
            }
            // This is a copy, so the loop below does not lean on the component that is removed at
            // the end. Entries may be empty, and both passes over the list test for that.
            const auto letters = entity->groupJoyFullDelay().letters;
            if (std::ranges::any_of(letters, [](const Ref<SplashGameEntity>& letter) {
                    return letter && letter->hasAnimator() && letter->animator().value &&
                           letter->animator().value->IsInTransition(0);
                })) {
                HoldJoys(joys_);
                // Leaves the whole pass and not just this group. A group that comes later in the
                // loop must not start its cheer while this one is being held.
                return;
            }
            for (const Ref<SplashGameEntity>& letter : letters) {
                if (letter) letter->isNeedJoyfullAnimation(true);
            }
            // Both components have to go together. With only GroupJoyFullDelay gone,
            // SplashWaitForJoyDelaySystem would take the holder for a single letter and cheer it
            // once more. The removal of GroupJoyFullDelay is also the event that makes
            // SplashSetPreJoyfullAnimationSystem clear the idles.
            entity->RemoveJoyDelay();
            entity->RemoveGroupJoyFullDelay();
        }
    }

private:
    Group<SplashGameEntity> joys_;
};

// The counterpart for a letter that cheers alone: it looks only at the letter's own Animator
// before letting go. The frame that brings the delay to 0 or below only counts, and the cheer is
// asked for in a later one.
class SplashWaitForJoyDelaySystem final : public IExecuteSystem {
public:
    explicit SplashWaitForJoyDelaySystem(SplashGameContext& game) : joys_(game.GetGroup(M::JoyDelay)) {}

    void Execute() override {
        for (SplashGameEntity* entity : joys_.GetEntities()) {
            if (entity->hasGroupJoyFullDelay()) continue;
            if (entity->joyDelay().value > 0) {
                entity->joyDelay().value -= Time::Delta();
                continue;
            }
            if (entity->hasAnimator() && entity->animator().value && entity->animator().value->IsInTransition(0)) {
                HoldJoys(joys_);
                return;
            }
            entity->RemoveJoyDelay();
            entity->isNeedJoyfullAnimation(true);
        }
    }

private:
    Group<SplashGameEntity> joys_;
};

SPLASH_DELAY(SplashWaitForDanceDelaySystem, DanceDelay, danceDelay);

class SplashSetJoyfullAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetJoyfullAnimationSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::NeedJoyfullAnimation.Added()) {}

private:
    bool Filter(SplashGameEntity* letter) override { return letter->isEnabled() && letter->hasLiveLetterCharacter(); }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        for (SplashGameEntity* letter : letters) {
            // The request is cleared even when there is no Animator, so it does not linger. The
            // joy bool itself stays on until SplashSetIdleAfterJoyfullAnimationSystem turns it
            // off.
            letter->isNeedJoyfullAnimation(false);
            if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool(kJoy, true);
        }
    }
};

// Walking between way points

class SplashCreateMoveDelaySystem final : public ReactiveSystem<SplashGameEntity> {
public:
    // Begins the pause at a way point. The random pause set here is provisional: MovingStopped
    // wakes SplashSetLookAnimationSystem, which replaces it with a wait fitted to the idle it
    // picks, unless an idle is already active.
    explicit SplashCreateMoveDelaySystem(SplashGameContext& game)
        : ReactiveSystem(game, M::WayPointChanged.Added(), M::NeedRunJumpPath.Removed()),
          animationSettings_(Settings(game).splashAnimationSettings()) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->isNeedDelay() && letter->hasLiveLetterCharacter() &&
               !X::IsCleaned(*letter);
    }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        for (SplashGameEntity* letter : letters) {
            if (const Ref<Animator> animator = AnimatorOf(letter))
                animator->SetInteger(animationSettings_.movingStateName, 0);
            const float pause = U::RandomFloat();
            // A letter running away gets no pause, and neither does its partner, but it still
            // passes through the two flag changes below, so its way point event is used up like
            // the others.
            if (!letter->isRunningAway()) {
                letter->ReplaceMoveDelay(pause);
                if (letter->hasCoupleFor()) {
                    if (SplashGameEntity* partner = X::Couple(*letter)) {
                        // The partner gets the very same pause and also stops its walk, since it
                        // may have no way point event of its own to bring it here.
                        partner->ReplaceMoveDelay(pause);
                        if (const Ref<Animator> animator = AnimatorOf(partner)) {
                            animator->SetInteger(animationSettings_.movingStateName, 0);
                        }
                    }
                }
            }
            letter->isWayPointChanged(false);
            letter->isMovingStopped(true);
        }
    }

    const SplashAnimationSettings& animationSettings_;
};

// Works out afresh, in each frame, which way points are free. A point is taken when it is the
// target of a letter that is not cleaned or lies within 5 units of one, so a letter under way can
// hold two points: the one it is leaving and the one it is heading for. Cleaned letters hold none.
class SplashMarkWayPointsAvailabilitySystem final : public IExecuteSystem {
public:
    explicit SplashMarkWayPointsAvailabilitySystem(SplashGameContext& game)
        : points_(game.GetGroup(AllOf(M::WayPoint, M::WayPointId))),
          letters_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::CurrentWayPoint).NoneOf(M::Cleaned))) {}

    void Execute() override {
        const auto points = points_.GetEntities();
        // All points must be freed before the first letter is looked at. Freeing them inside the
        // loop over letters would undo what an earlier letter had taken.
        for (SplashGameEntity* point : points) point->isAvailable(true);
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            for (SplashGameEntity* point : points) {
                const bool near = letter->hasPosition() && point->hasPosition() &&
                                  U::IsNear(letter->position().value, point->position().value, kNearPoint);
                if (near || point->wayPointId().value == letter->currentWayPoint().id) point->isAvailable(false);
            }
        }
    }

private:
    Group<SplashGameEntity> points_, letters_;
};

class SplashChangeRunJumpWayPointsSystem final : public IExecuteSystem {
public:
    explicit SplashChangeRunJumpWayPointsSystem(SplashGameContext& game)
        : game_(game),
          letters_(game.GetGroup(
              AllOf(M::LiveLetterCharacter, M::NeedToChangeWayPoint).NoneOf(M::Cleaned, M::NeedRunJumpPath))) {}

    void Execute() override {
        const auto& level = Settings(game_).splashLevelSettings();
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            // The flag is tested again because the list was gathered before the loop, and an
            // earlier turn may have served this letter as the partner of another and cleared its
            // flag.
            if (!letter->isNeedToChangeWayPoint()) continue;
            SplashGameEntity* partner = Partner(letter);
            // A couple moves on only when both ask for a new point. A letter marked as half of a
            // couple whose partner cannot be found keeps waiting.
            if (letter->hasCoupleFor() && (!partner || !partner->isNeedToChangeWayPoint())) continue;
            std::vector<SplashGameEntity*> candidates;
            // Points of both run-and-jump paths compete on equal terms, but only free ones in the
            // letter's own row are candidates, so a letter does not change rows here.
            for (int path : {level.firstRunJumpPathId, level.secondRunJumpPathId}) {
                for (SplashGameEntity* point : game_.GetEntitiesWithWayPoint(path).GetEntities()) {
                    if (point->isAvailable() && point->hasMovingRow() && letter->hasMovingRow() &&
                        point->movingRow().value == letter->movingRow().value) {
                        candidates.push_back(point);
                    }
                }
            }
            // A row with no free point now asks again in the next frame.
            if (candidates.empty()) continue;
            SplashGameEntity* point = U::RandomItem(candidates);
            // Taken at once, because SplashMarkWayPointsAvailabilitySystem works out availability
            // outside this loop. Without this line the next letter could be handed the same point
            // in the same frame.
            point->isAvailable(false);
            const int id = point->wayPointId().value;
            if (!letter->hasCurrentWayPoint()) continue;
            letter->currentWayPoint().id = id;
            letter->isNeedToChangeWayPoint(false);
            // The partner is sent to the same point as the letter and its request is settled too,
            // so that its own turn later in this loop does not choose another.
            if (partner && partner->hasCurrentWayPoint() && partner->currentWayPoint().id != id) {
                partner->currentWayPoint().id = id;
                partner->isNeedToChangeWayPoint(false);
            }
        }
    }

private:
    // Searches the other way round from the letter's own CoupleFor: it returns the first entity
    // that names this letter's identity as its couple, or null when there is none.
    SplashGameEntity* Partner(SplashGameEntity* letter) const {
        if (!letter->hasCoupleFor() || !letter->hasIdentity()) return nullptr;
        for (SplashGameEntity* other : game_.GetEntitiesWithCoupleFor(letter->identity().value).GetEntities())
            return other;
        return nullptr;
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> letters_;
};

class MoveIKPointSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit MoveIKPointSystem(SplashGameContext& game) : game_(game), couple_(game.GetGroup(M::CoupleFor)) {}

    // The hands are looked up once. The couple items must exist by then with their named arm
    // bones; if either hand is missing, Execute returns early from then on and the IK point is
    // never moved by this system.
    void Initialize() override {
        if (const SplashGameEntity* left = game_.leftCoupleItemEntity()) {
            leftHand_ = Zelk::Utils::TransformDeepChildExtension::FindDeepChild(left->transform().value, "ARM_LEFT_H");
        }
        if (const SplashGameEntity* right = game_.rightCoupleItemEntity()) {
            rightHand_ =
                Zelk::Utils::TransformDeepChildExtension::FindDeepChild(right->transform().value, "ARM_RIGHT_H");
        }
    }

    void Execute() override {
        const SplashGameEntity* point = game_.iKPointEntity();
        if (!point || !leftHand_ || !rightHand_ || !point->transform().value) return;
        const auto couple = couple_.GetEntities();
        // Both tests are false for an empty couple, so the offset for cleaned hands applies then.
        const bool anyDirty = std::ranges::any_of(couple, [](SplashGameEntity* l) { return !X::IsCleaned(*l); });
        const bool anyOwner = std::ranges::any_of(couple, [](SplashGameEntity* l) { return l->isHoseOwner(); });
        const Vector3 offset = anyDirty ? (anyOwner ? kCleaningHands : kMovingHands) : kCleanedHands;
        // With the hands at heights 100 and 120 the midpoint is 110, and the cleaning offset of
        // -70 puts the target at 40.
        const Vector3 target = (leftHand_->Position() + rightHand_->Position()) * 0.5f + offset;
        const Ref<Transform> transform = point->transform().value;
        // The point covers a share of the remaining way, so it slows as it comes closer. At 60
        // frames a second the share is a third. From a frame of 0.05 seconds upwards it would
        // reach 1 or more, and the clamp makes the point land on the target instead of
        // overshooting it.
        const float t = Math::Clamp(kIkReach * Time::Delta(), 0.f, 1.f);
        transform->SetPosition(Vector3::Lerp(transform->Position(), target, t));
    }

private:
    SplashGameContext& game_;
    Group<SplashGameEntity> couple_;
    Ref<Transform> leftHand_, rightHand_;
};

// Contacts

SPLASH_DELAY(SplashWaitTriggerDelaySystem, TriggerDelay, triggerDelay);

// Gives a trigger the life of one frame. It works in the cleanup phase, after the systems that
// execute have had their chance at the flag, and leaves alone entities that hold a TriggerDelay.
// Dropping the flag is itself an event: SplashTriggerDropsParticlesSystem reacts to that removal.
class SplashDestroyUnhandledTriggerSystem final : public ICleanupSystem {
public:
    explicit SplashDestroyUnhandledTriggerSystem(SplashGameContext& game)
        : triggered_(game.GetGroup(AllOf(M::Triggered).NoneOf(M::TriggerDelay))) {}

    void Cleanup() override {
        for (SplashGameEntity* entity : triggered_.GetEntities()) entity->isTriggered(false);
    }

private:
    Group<SplashGameEntity> triggered_;
};

class SplashRemoveTriggeredBySystem final : public IExecuteSystem {
public:
    explicit SplashRemoveTriggeredBySystem(SplashGameContext& game)
        : delays_(game.GetGroup(M::DeleteTriggeredByDelay)) {}

    void Execute() override {
        for (SplashGameEntity* entity : delays_.GetEntities()) {
            if (entity->deleteTriggeredByDelay().value <= 0) {
                entity->RemoveDeleteTriggeredByDelay();
                // The hose owner keeps its TriggeredBy when the delay ends. Since the delay is
                // removed either way, this is not tried again later unless a new delay is given.
                if (entity->hasTriggeredBy() && !entity->isHoseOwner()) entity->RemoveTriggeredBy();
            } else {
                entity->deleteTriggeredByDelay().value -= Time::Delta();
            }
        }
    }

private:
    Group<SplashGameEntity> delays_;
};

/// The drops take the material of the puddle they came out of.
void ChangeDropsMaterial(const Ref<Transform>& puddle, const Ref<SceneObject>& drops) {
    // Without a puddle, or when either renderer or the material is missing, the drops keep the
    // look of their prefab. Otherwise the whole material list is replaced by the puddle's shared
    // one.
    if (!puddle) return;
    const Ref<Renderer> source = puddle->sceneObject->GetComponent<Renderer>();
    const Ref<ParticleSystemRenderer> target = drops->GetComponent<ParticleSystemRenderer>();
    if (source && target && source->SharedMaterial()) target->materials = {source->SharedMaterial()};
}

void SpawnDrops(const Ref<SceneObject>& drops, SplashGameEntity* spot, const Ref<Transform>& puddle) {
    // A running DropsDelay on the spot blocks further bursts there. A caller that wants to start
    // that delay has to do so after this call, or its own burst is lost.
    if (spot->hasDropsDelay() || !drops || !spot->hasTransform() || !spot->transform().value) return;
    const Ref<SceneObject> copy = Instantiate(drops);
    ChangeDropsMaterial(puddle, copy);
    const Vector3 at = spot->transform().value->Position();
    // Only x and y come from the spot. The z of the prefab is kept, so the depth at which the
    // drops are drawn does not depend on the letter.
    copy->transform->SetPosition({at.x, at.y, copy->transform->Position().z});
    if (const Ref<Engine::ParticleSystem> particles = copy->GetComponent<Engine::ParticleSystem>()) particles->Play();
    Destroy(copy, kDropsLife);
}

// Bursts once at a letter's drop spots when its Triggered flag goes, not when it comes.
// TriggeredBy has to outlast the flag for this, since the puddle it names gives the drops their
// material.
class SplashTriggerDropsParticlesSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashTriggerDropsParticlesSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Triggered.Removed()),
          game_(game),
          resourcesSettings_(Settings(game).splashResourcesSettings()) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && !letter->hasDropsDelay() &&
               letter->hasTriggeredBy();
    }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        const Ref<SceneObject> drops = resourcesSettings_.dropsPrefab;
        for (SplashGameEntity* letter : letters) {
            for (SplashGameEntity* spot : game_.GetEntitiesWithDropsTrigger(letter->transform().value).GetEntities()) {
                SpawnDrops(drops, spot, letter->triggeredBy().value);
            }
        }
    }

    SplashGameContext& game_;
    const SplashResourcesSettings& resourcesSettings_;
};

class SplashTriggerPuddleDropsSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashTriggerPuddleDropsSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Triggered.Added()),
          game_(game),
          literalsSettings_(Settings(game).splashLiteralsSettings()) {}

private:
    bool Filter(SplashGameEntity* puddle) override { return puddle->isEnabled() && puddle->isPuddle(); }
    void React(const std::vector<SplashGameEntity*>& puddles) override {
        const std::string& clip = literalsSettings_.dropsLiteral;
        for (SplashGameEntity* puddle : puddles) {
            // Each puddle finds its own drops object through the puddle's transform. The object is
            // switched on before its animation is asked for, since it may be lying inactive in the
            // scene.
            SplashGameEntity* drops = game_.GetEntityWithPuddleDropsFor(puddle->transform().value);
            if (!drops || !drops->transform().value) continue;
            const Ref<SceneObject> object = drops->transform().value->sceneObject;
            object->SetActive(true);
            drops->ReplaceAnimation(clip);
            drops->ReplaceAnimationTargetSceneObject(object);
        }
    }

    SplashGameContext& game_;
    const SplashLiteralsSettings& literalsSettings_;
};

SPLASH_DELAY(SplashWaitDropsDelaySystem, DropsDelay, dropsDelay);

// Repeats the bursts after a jump. SplashSetJumpAnimationSystem sets a count of 2 and a delay of
// 1.5, so drops come after 1.5 seconds with the count going to 1, and after 3 seconds with the
// count removed. The delay added then ends at 4.5, finds no count, and the filter stops the chain.
class SplashTriggerDropsAfterDelaySystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashTriggerDropsAfterDelaySystem(SplashGameContext& game)
        : ReactiveSystem(game, M::DropsDelay.Removed()),
          game_(game),
          resourcesSettings_(Settings(game).splashResourcesSettings()) {}

private:
    bool Filter(SplashGameEntity* spot) override {
        return spot->isEnabled() && spot->hasDropsTriggerCount() && !spot->hasDropsDelay();
    }
    void React(const std::vector<SplashGameEntity*>& spots) override {
        const Ref<SceneObject> drops = resourcesSettings_.dropsPrefab;
        for (SplashGameEntity* spot : spots) {
            const int count = spot->dropsTriggerCount().value;
            if (count == 1) {
                spot->RemoveDropsTriggerCount();
            } else {
                spot->ReplaceDropsTriggerCount(count - 1);
            }
            // A turn is used up even when no burst comes of it, for instance because the letter
            // has lost its TriggeredBy in the meantime.
            if (spot->hasDropsTrigger()) {
                const SplashGameEntity* letter = game_.GetEntityWithTransform(spot->dropsTrigger().value);
                if (letter && letter->hasTriggeredBy()) SpawnDrops(drops, spot, letter->triggeredBy().value);
            }
            // This must follow SpawnDrops, which does nothing while the spot holds a DropsDelay.
            // Its removal is what brings the spot back here for the next burst.
            spot->AddDropsDelay(kDropsDelay);
        }
    }

    SplashGameContext& game_;
    const SplashResourcesSettings& resourcesSettings_;
};

// Puddles

class SplashBouncingDelaySystem final : public IExecuteSystem {
public:
    explicit SplashBouncingDelaySystem(SplashGameContext& game) : delays_(game.GetGroup(M::BouncingDelay)) {}

    // Turns a finished wait into a NeedBouncing flag, the second of the two ways in which
    // SplashBouncePuddleSystem can be started.
    void Execute() override {
        for (SplashGameEntity* puddle : delays_.GetEntities()) {
            if (puddle->bouncingDelay().value <= 0) {
                puddle->RemoveBouncingDelay();
                puddle->isNeedBouncing(true);
            } else {
                puddle->bouncingDelay().value -= Time::Delta();
            }
        }
    }

private:
    Group<SplashGameEntity> delays_;
};

class SplashBounceOnJumpIntoPuddleSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashBounceOnJumpIntoPuddleSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::NeedJumpPuddleAnimation.Added()),
          puddles_(game.GetGroup(AllOf(M::Puddle, M::Position))) {}

private:
    bool Filter(SplashGameEntity* letter) override { return letter->isEnabled() && letter->hasLiveLetterCharacter(); }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        const auto puddles = puddles_.GetEntities();
        // The guard is needed for the search below, which dereferences the result of min_element;
        // with no puddles that would be the end iterator.
        if (puddles.empty()) return;
        for (SplashGameEntity* letter : letters) {
            if (!letter->hasPosition()) continue;
            SplashGameEntity* nearest = *std::ranges::min_element(puddles, {}, [&](SplashGameEntity* puddle) {
                return Vector3::Distance(puddle->position().value, letter->position().value);
            });
            // The puddle swells 0.55 seconds after the jump begins rather than at once. A second
            // letter choosing the same puddle starts the wait anew instead of adding another
            // bounce.
            nearest->ReplaceBouncingDelay(kBounceDelay);
        }
    }

    Group<SplashGameEntity> puddles_;
};

class SplashBouncePuddleSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashBouncePuddleSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Triggered.Added(), M::NeedBouncing.Added()) {}

private:
    bool Filter(SplashGameEntity* puddle) override {
        // A puddle that is already swelling ignores new requests. One that is shrinking back no
        // longer counts as bouncing and may be made to swell again.
        return puddle->isEnabled() && puddle->isPuddle() && !puddle->isBouncing() && !puddle->hasTriggerDelay();
    }
    void React(const std::vector<SplashGameEntity*>& puddles) override {
        for (SplashGameEntity* puddle : puddles) {
            Vector3 target = puddle->transform().value->LocalScale() * kBounceGrowth;
            // Growth starts from the present scale, not the initial one, so a puddle hit while
            // still shrinking would grow larger from hit to hit without this limit. A scale of (1,
            // 1, 1) asks for 1.2 on each axis, a squared length of 4.32; a maximum of 1.1 on each
            // axis has 3.63, so the maximum is used.
            if (puddle->hasMaxBouncingSize() &&
                target.SqrMagnitude() > puddle->maxBouncingSize().value.SqrMagnitude()) {
                target = puddle->maxBouncingSize().value;
            }
            puddle->ReplaceNeedScaling(target);
            puddle->ReplaceScalingDuration(kBounceRate);
            puddle->isNeedBouncing(false);
            puddle->isBouncing(true);
        }
    }
};

// Sends a swollen puddle back to its initial scale once the swelling is over. Clearing Bouncing
// first is what ends the cycle: when the shrinking finishes, the same event arrives again and the
// filter turns it away.
class SplashBouncingSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashBouncingSystem(SplashGameContext& game) : ReactiveSystem(game, M::Scaling.Removed()) {}

private:
    bool Filter(SplashGameEntity* puddle) override {
        return puddle->isEnabled() && puddle->isBouncing() && puddle->hasInitialScale();
    }
    void React(const std::vector<SplashGameEntity*>& puddles) override {
        for (SplashGameEntity* puddle : puddles) {
            puddle->isBouncing(false);
            puddle->ReplaceNeedScaling(puddle->initialScale().value);
            puddle->ReplaceScalingDuration(kBounceBackRate);
        }
    }
};

// Barrels

Ref<AudioSource> ShakeSound() {
    // The source is found by its object's name. Both barrel systems call this in their
    // constructors, so the object must already be in the scene then; otherwise they run without
    // sound.
    const Ref<SceneObject> object = SceneObject::Find("BarrelsShakeAudioSource");
    return object ? object->GetComponent<AudioSource>() : Ref<AudioSource>();
}

class SplashTriggerShakeSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashTriggerShakeSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Triggered.Added()), barrelAudioEffect_(ShakeSound()) {}

private:
    bool Filter(SplashGameEntity* barrel) override {
        return barrel->isEnabled() && barrel->isBarrel() && !barrel->hasShakeCount();
    }
    void React(const std::vector<SplashGameEntity*>& barrels) override {
        if (barrelAudioEffect_ && !barrelAudioEffect_->IsPlaying()) barrelAudioEffect_->Play();
        for (SplashGameEntity* barrel : barrels) {
            barrel->AddShakeCount(kShakes);
            // 358 degrees is 2 degrees to the other side of upright. This is the first swing, and
            // SplashShakeSystem takes over when it is done.
            barrel->ReplaceNeedRotation(Vector3(0, 0, 358));
            barrel->ReplaceRotationSpeed(kShakeSpeed);
            barrel->isTriggered(false);
        }
    }

    Ref<AudioSource> barrelAudioEffect_;
};

class SplashShakeSystem final : public IExecuteSystem, public ITearDownSystem {
public:
    // Leaving out barrels with a rotation under way or requested makes the swings follow one
    // another: a barrel returns to this group only when its last swing has finished.
    explicit SplashShakeSystem(SplashGameContext& game)
        : shakers_(game.GetGroup(AllOf(M::ShakeCount).NoneOf(M::Rotating, M::NeedRotation, M::RotationSpeed))),
          triggeredBarrels_(game.GetGroup(AllOf(M::Triggered, M::Barrel))),
          barrelAudioEffect_(ShakeSound()) {}

    void Execute() override {
        for (SplashGameEntity* barrel : shakers_.GetEntities()) {
            // The reference points into the component, so it must not be used after
            // RemoveShakeCount; the branch below returns without reading it again.
            int& count = barrel->shakeCount().value;
            if (count == 0) {
                barrel->RemoveShakeCount();
                // The tween is the scene's and is killed with the tree, so it never outlives this system.
                quiet_ = Tweens::DelayedCall(kShakeQuiet, [this] {
                    // The sound belongs to all the barrels together, so it goes on if another
                    // barrel has been triggered by the time this call comes.
                    if (triggeredBarrels_.Count() > 0) return;
                    if (barrelAudioEffect_ && barrelAudioEffect_->IsPlaying()) barrelAudioEffect_->Pause();
                });
                return;
            }
            // Even counts swing to 2 and odd ones to 358. Together with the first swing from the
            // trigger, a count of 6 gives 358, 2, 358, 2, 358, 2 and then 0: the last step, from 1
            // to 0, has its 358 replaced below so that the barrel ends upright.
            const float z = count % 2 == 0 ? 2.f : 358.f;
            --count;
            barrel->AddNeedRotation(Vector3(0, 0, z));
            barrel->AddRotationSpeed(kShakeSpeed);
            if (count == 0) barrel->ReplaceNeedRotation(Vector3(0, 0, 0));
        }
    }

    void TearDown() override { quiet_.Kill(); }

private:
    Group<SplashGameEntity> shakers_, triggeredBarrels_;
    Ref<AudioSource> barrelAudioEffect_;
    Tween quiet_;
};

// Jumping into puddles

class SplashActivateJumpAnimationSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashActivateJumpAnimationSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::Triggered.Added()), jumpSound_(Resources::Load<AudioClip>(kJumpSound)) {}

    /// Whether another of the letters stands within 100 units of this one, across and up.
    static bool IsAnotherLetterNear(const std::vector<SplashGameEntity*>& letters, SplashGameEntity* currentLetter) {
        if (!currentLetter->hasPosition()) return false;
        return std::ranges::any_of(letters, [&](SplashGameEntity* letter) {
            return letter != currentLetter && letter->hasPosition() &&
                   U::IsNear(letter->position().value, currentLetter->position().value, kNearLetter);
        });
    }

private:
    bool Filter(SplashGameEntity* letter) override {
        // The delays keep a letter from jumping again too soon: PuddleJumpDelay after it has left
        // a puddle, MoveDelay while it stands or already sits in one.
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && letter->hasAnimator() &&
               !letter->hasPuddleJumpDelay() && !letter->hasMoveDelay() && !letter->isCleaned();
    }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        for (SplashGameEntity* letter : letters) {
            if (!U::Chance(kJumpChance)) return;
            // This wait is also the time in the puddle. SplashSetJumpAnimationSystem needs it to
            // pick the letter up, and SplashDeactivateJumpAnimationSystem lets the letter out when
            // it is gone.
            letter->ReplaceMoveDelay(kPuddleSit);
            letter->isNeedJumpPuddleAnimation(true);
            // The callback holds its own pointer to the clip and not this system, so the sound can
            // still play if the system is gone when the 0.7 seconds are over.
            const std::shared_ptr<AudioClip> sound = jumpSound_;
            Tweens::DelayedCall(kJumpSoundDelay, [sound] { Sounds::PlaySound(sound, Sounds::AudioSource()); });
            if (letter->hasCoupleFor()) {
                // A partner that is not jumping itself stands and waits for the same time. One
                // that has its own jump pending already has its wait.
                if (SplashGameEntity* partner = X::Couple(*letter); partner && !partner->isNeedJumpPuddleAnimation()) {
                    partner->ReplaceMoveDelay(kPuddleSit);
                }
            }
            if (letter->hasDirtyPartsDelay()) letter->RemoveDirtyPartsDelay();
        }
    }

    std::shared_ptr<AudioClip> jumpSound_;
};

class SplashSetJumpAnimationSystem final : public IExecuteSystem {
public:
    explicit SplashSetJumpAnimationSystem(SplashGameContext& game)
        : game_(game),
          animationSettings_(Settings(game).splashAnimationSettings()),
          literalsSettings_(Settings(game).splashLiteralsSettings()),
          letters_(game.GetGroup(AllOf(M::NeedJumpPuddleAnimation, M::MoveDelay))) {}

    void Execute() override {
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            const Ref<Animator> animator = AnimatorOf(letter);
            if (!animator) continue;
            U::DeactivateIdles(*letter, animationSettings_);
            // The walk integer still tells how the letter was moving when it met the puddle: up or
            // down means a jump, anything else a fall to the side. It must not be reset before
            // this point, which is why SplashResetAnimatorMovingValueInPuddleSystem waits until
            // the letter sits.
            if (animator->GetInteger(animationSettings_.movingStateName) ==
                animationSettings_.forwardWalkAnimatorParameter) {
                JumpIntoPuddle(animator);
            } else {
                FallIntoPuddle(animator);
            }
            MakeLettersRunAway(letter);
            ChangeDropsColor(letter, literalsSettings_);
            TriggerDrops(letter);
            letter->isInPuddle(true);
            // Clearing the request takes the letter out of this group, so the jump is started
            // once. InPuddle, set just before, carries on holding back the look and walk systems.
            letter->isNeedJumpPuddleAnimation(false);
            animator->SetBool(kWalkAny, false);
            MoveByDepth(letter);
            if (!letter->hasCoupleFor()) continue;
            if (SplashGameEntity* partner = X::Couple(*letter)) {
                if (const Ref<Animator> other = AnimatorOf(partner)) {
                    other->SetBool(kWalkAny, false);
                    other->SetInteger(animationSettings_.movingStateName, 0);
                }
                // The partner may stand idle while it waits. The look system then compares its new
                // wait with what is left of the letter's: with 3.6 against 4.9 the partner takes
                // 4.9, so both are free to go at the same time.
                partner->isNeedLookAnimation(true);
                MoveByDepth(partner);
            }
        }
    }

private:
    static void JumpIntoPuddle(const Ref<Animator>& animator) {
        // This is a bool and stays set, unlike the face trigger beside it, so
        // SplashResetJumpWaterParameterSystem has to turn it off once the jump state is reached.
        animator->SetBool("JUMP_WATER_ANY", true);
        animator->SetTrigger("FACE_JUMP_WATER_T");
    }

    static void FallIntoPuddle(const Ref<Animator>& animator) {
        animator->SetTrigger(JumpTrigger(animator));
        animator->SetTrigger("FACE_FALL_T");
    }

    /// A letter on its way to the right falls to the right.
    static std::string_view JumpTrigger(const Ref<Animator>& animator) {
        return animator->IsInState("GIRLS_SKIP2_RIGHT", 0) || animator->IsInState("MOVING_RIGHT", 0) ? "FALL_RIGHT_ANY"
                                                                                                     : "FALL_LEFT_ANY";
    }

    void MakeLettersRunAway(SplashGameEntity* letter) { RequestLettersAround(game_, letter, kFallCastShrink); }

    void TriggerDrops(SplashGameEntity* letter) {
        for (SplashGameEntity* spot : game_.GetEntitiesWithDropsTrigger(letter->transform().value).GetEntities()) {
            // Starts the series of bursts played out by SplashTriggerDropsAfterDelaySystem.
            // Replacing both values lets a new jump restart a series that has not finished.
            spot->ReplaceDropsTriggerCount(kDropsBursts);
            spot->ReplaceDropsDelay(kDropsDelay);
        }
    }

    /// A step towards the camera.
    static void MoveByDepth(SplashGameEntity* letter) { StepForward(letter); }

    SplashGameContext& game_;
    const SplashAnimationSettings& animationSettings_;
    const SplashLiteralsSettings& literalsSettings_;
    Group<SplashGameEntity> letters_;
};

class SplashResetJumpWaterParameterSystem final : public IExecuteSystem {
public:
    explicit SplashResetJumpWaterParameterSystem(SplashGameContext& game)
        : letters_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::InPuddle, M::AnimatorCurrentState))) {}

    void Execute() override {
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            const int state = letter->animatorCurrentState().value;
            const Ref<Animator> animator = AnimatorOf(letter);
            if (!animator) continue;
            // The bool is cleared only when the Animator reports the state itself. Earlier the
            // transition might not have been taken yet, and left on it would still hold after the
            // jump. States are compared by the hash of their name.
            if (state == HashName("JUMP_WATER")) animator->SetBool("JUMP_WATER_ANY", false);
            if (state == HashName("FALL_INTO_WATER_LEFT") || state == HashName("FALL_INTO_WATER_RIGHT")) {
                animator->SetBool("FALL", false);
            }
        }
    }

private:
    Group<SplashGameEntity> letters_;
};

class SplashResetAnimatorMovingValueInPuddleSystem final : public IExecuteSystem {
public:
    explicit SplashResetAnimatorMovingValueInPuddleSystem(SplashGameContext& game)
        : animation_(Settings(game).splashAnimationSettings()),
          letters_(game.GetGroup(AllOf(M::LiveLetterCharacter, M::InPuddle, M::AnimatorCurrentState))) {}

    void Execute() override {
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            // Until the sitting state is reached the old walk value is left in place, because the
            // choice between jump and fall depends on it. Setting it to idle here keeps the letter
            // from going back to a walk while it sits.
            if (letter->animatorCurrentState().value != HashName(animation_.sittingWaterStateName)) continue;
            if (const Ref<Animator> animator = AnimatorOf(letter)) {
                animator->SetInteger(animation_.movingStateName, animation_.idleAnimatorParameter);
            }
        }
    }

private:
    const SplashAnimationSettings& animation_;
    Group<SplashGameEntity> letters_;
};

class SplashDeactivateJumpAnimationSystem final : public IExecuteSystem {
public:
    explicit SplashDeactivateJumpAnimationSystem(SplashGameContext& game)
        : game_(game), letters_(game.GetGroup(M::InPuddle)) {}

    void Execute() override {
        const auto& animation = Settings(game_).splashAnimationSettings();
        for (SplashGameEntity* letter : letters_.GetEntities()) {
            // A letter stays while an ordinary delay is running. One without a delay leaves, and
            // so does one whose delay is kForever, which would otherwise never get out.
            if (letter->hasMoveDelay() && letter->moveDelay().value != kForever) continue;
            Leave(letter, animation);
            if (letter->hasCoupleFor()) {
                if (SplashGameEntity* partner = X::Couple(*letter)) StepForward(partner);
            }
        }
    }

private:
    // The PuddleJumpDelay is set first, so the letter cannot jump straight back in. Taking away
    // InPuddle then wakes both the walk system and SplashSetLookAnimationAfterPuddleJumpSystem;
    // which of them acts depends on whether a MoveDelay is left.
    static void Leave(SplashGameEntity* letter, const SplashAnimationSettings& animation) {
        letter->ReplacePuddleJumpDelay(kLeftPuddleDelay);
        letter->ReplaceAutoResetAnimatorParameter(animation.fallStateName, Vantorin::AnimatorValue(false));
        letter->isInPuddle(false);
        StepForward(letter);
    }

    SplashGameContext& game_;
    Group<SplashGameEntity> letters_;
};

SPLASH_DELAY(SplashWaitForPuddleJumpDelaySystem, PuddleJumpDelay, puddleJumpDelay);

class SplashSetLookAnimationAfterPuddleJumpSystem final : public ReactiveSystem<SplashGameEntity> {
public:
    explicit SplashSetLookAnimationAfterPuddleJumpSystem(SplashGameContext& game)
        : ReactiveSystem(game, M::InPuddle.Removed()), game_(game) {}

private:
    bool Filter(SplashGameEntity* letter) override {
        return letter->isEnabled() && letter->hasLiveLetterCharacter() && !letter->isHoseOwner();
    }
    void React(const std::vector<SplashGameEntity*>& letters) override {
        // Matters only while some letter holds the hose. A letter let out by
        // SplashDeactivateJumpAnimationSystem that still has a delay left with kForever, so it is
        // to stand and look around rather than walk on.
        if (!game_.hoseOwnerEntity()) return;
        for (SplashGameEntity* letter : letters) {
            if (letter->hasMoveDelay()) letter->isNeedLookAnimation(true);
        }
    }

    SplashGameContext& game_;
};

}  // namespace

SplashSetJoyfullAnimationForAllLettersSystem::SplashSetJoyfullAnimationForAllLettersSystem(SplashGameContext& game)
    : ReactiveSystem(game, M::ReadForSyllableAction.Added()),
      game_(game),
      letters_(game.GetGroup(M::LiveLetterCharacter)),
      ready_(game.GetGroup(M::ReadForSyllableAction)) {}

bool SplashSetJoyfullAnimationForAllLettersSystem::Filter(SplashGameEntity* letter) {
    return letter->hasLiveLetterCharacter();
}

void SplashSetJoyfullAnimationForAllLettersSystem::React(const std::vector<SplashGameEntity*>&) {
    // Fires only when the last letter reports ready, by comparing the two counts. This relies on
    // ReadForSyllableAction being given to live letters alone; on another entity it would upset
    // the comparison.
    if (ready_.Count() != letters_.Count()) return;
    for (SplashGameEntity* letter : ready_.GetEntities()) {
        letter->isNeedJoyfullAnimation(true);
        letter->AddJoyDelay(kAllJoyDelay);
        // The flag and the delay work as a pair: SplashSetDanceAnimationSystem wakes when the
        // delay goes after 2 seconds and then asks for the flag.
        letter->isNeedDanceAnimation(true);
        letter->AddDanceDelay(kAllDanceDelay);
    }
    if (SplashGameEntity* voice = game_.audioSourceEntity()) {
        voice->AddVoiceType(Vantorin::VoiceType::Word);
        // The voice says the word after the same 0.3 seconds as the letters' joy delay, so
        // changing that constant moves both.
        voice->AddDubDelay(kAllJoyDelay);
    }
}

SplashSetPreJoyfullAnimationSystem::SplashSetPreJoyfullAnimationSystem(SplashGameContext& game)
    : ReactiveSystem(game, M::GroupJoyFullDelay.Removed()),
      animationSettings_(Settings(game).splashAnimationSettings()),
      letters_(game.GetGroup(M::LiveLetterCharacter)) {}

bool SplashSetPreJoyfullAnimationSystem::Filter(SplashGameEntity* letter) { return letter->hasLiveLetterCharacter(); }

// The entities that caused the event only decide whether this runs; the work is done for all live
// letters, including those outside the cheering group. The idles and the two bools are turned off
// so that they do not compete with the joy state.
void SplashSetPreJoyfullAnimationSystem::React(const std::vector<SplashGameEntity*>&) {
    for (SplashGameEntity* letter : letters_.GetEntities()) {
        U::DeactivateIdles(*letter, animationSettings_);
        const Ref<Animator> animator = AnimatorOf(letter);
        animator->SetBool(animationSettings_.jumpEndStateName, false);
        animator->SetBool(animationSettings_.rightStateName, false);
    }
}

SplashSetIdleAfterJoyfullAnimationSystem::SplashSetIdleAfterJoyfullAnimationSystem(SplashGameContext& game)
    : ReactiveSystem(game, M::AfterJoyDelay.Removed()), letters_(game.GetGroup(M::LiveLetterCharacter)) {}

bool SplashSetIdleAfterJoyfullAnimationSystem::Filter(SplashGameEntity* letter) {
    return letter->hasLiveLetterCharacter();
}

// One finished cheer ends the joy of all live letters and marks them ready. That makes the counts
// match in SplashSetJoyfullAnimationForAllLettersSystem, which then starts the common cheer and
// dance. Letters already marked are not marked again.
void SplashSetIdleAfterJoyfullAnimationSystem::React(const std::vector<SplashGameEntity*>&) {
    for (SplashGameEntity* letter : letters_.GetEntities()) {
        AnimatorOf(letter)->SetBool(kJoy, false);
        if (!letter->isReadForSyllableAction()) letter->isReadForSyllableAction(true);
    }
}

TriggerParticlesSystem::TriggerParticlesSystem(SplashGameContext& game) : ReactiveSystem(game, M::Triggered.Added()) {}

bool TriggerParticlesSystem::Filter(SplashGameEntity* entity) {
    return entity->hasParticleSystem() && entity->hasTransform() && !entity->hasTriggerDelay();
}

void TriggerParticlesSystem::React(const std::vector<SplashGameEntity*>& entities) {
    for (SplashGameEntity* entity : entities) {
        if (const Ref<Engine::ParticleSystem> particles = entity->particleSystem().value) particles->Play();
        // The trigger is used up here, even without a particle system to play, rather than left
        // for the cleanup phase.
        entity->isTriggered(false);
    }
}

// The three waits stand ahead of SplashSetJoyfullAnimationSystem, so a cheer released by a wait
// finds its handler still to come in the same pass. The group wait comes before the single one,
// whose countdown then cancels out the time that a held group has added.
SplashAnimationFeature::SplashAnimationFeature(SplashGameContext& game) {
    Add<SplashSetLookAnimationSystem>(game);
    Add<SplashSetDanceAnimationSystem>(game);
    Add<SplashSetWalkAnimationSystem>(game);
    Add<SplashSetJumpStartAnimationSystem>(game);
    Add<SplashSetFinalAnimationSystem>(game);
    Add<SplashSetTriggeredCleanedLetterAnimationSystem>(game);
    Add<SplashWaitForGroupJoyFullDelaySystem>(game);
    Add<SplashWaitForJoyDelaySystem>(game);
    Add<SplashWaitForDanceDelaySystem>(game);
    Add<SplashSetJoyfullAnimationSystem>(game);
}

// Availability is worked out before SplashChangeRunJumpWayPointsSystem chooses, so its choice
// rests on where the letters are in this frame.
SplashMoveFeature::SplashMoveFeature(SplashGameContext& game) {
    Add<Vantorin::MarkInitialAvailableWayPointsSystem<SplashGameContext>>(game);
    Add<SplashCreateMoveDelaySystem>(game);
    Add<SplashMarkWayPointsAvailabilitySystem>(game);
    Add<SplashCheckOccupiedWayPointsSystem>(game);
    Add<SplashChangeRunJumpWayPointsSystem>(game);
    Add<MoveIKPointSystem>(game);
}

SplashTriggerFeature::SplashTriggerFeature(SplashGameContext& game) {
    Add<SplashWaitTriggerDelaySystem>(game);
    Add<SplashDestroyUnhandledTriggerSystem>(game);
    Add<SplashRemoveTriggeredBySystem>(game);
}

SplashDropsFeature::SplashDropsFeature(SplashGameContext& game) {
    Add<SplashTriggerDropsParticlesSystem>(game);
    Add<SplashTriggerPuddleDropsSystem>(game);
    Add<SplashWaitDropsDelaySystem>(game);
    Add<SplashTriggerDropsAfterDelaySystem>(game);
}

// The chain is added in the direction it runs: the finished wait raises the flag, the flag starts
// the swelling, and the end of the swelling starts the way back.
SplashBouncingFeature::SplashBouncingFeature(SplashGameContext& game) {
    Add<SplashBouncingDelaySystem>(game);
    Add<SplashBounceOnJumpIntoPuddleSystem>(game);
    Add<SplashBouncePuddleSystem>(game);
    Add<SplashBouncingSystem>(game);
}

SplashInteractiveFeature::SplashInteractiveFeature(SplashGameContext& game) {
    Add<SplashTriggerShakeSystem>(game);
    Add<SplashShakeSystem>(game);
}

// The order follows the life of one jump: the request, the animation, the resets while the letter
// is in the water, the way out, and then the look that may follow it.
SplashJumpIntoPuddleFeature::SplashJumpIntoPuddleFeature(SplashGameContext& game) {
    Add<SplashActivateJumpAnimationSystem>(game);
    Add<SplashSetJumpAnimationSystem>(game);
    Add<SplashResetJumpWaterParameterSystem>(game);
    Add<SplashResetAnimatorMovingValueInPuddleSystem>(game);
    Add<SplashDeactivateJumpAnimationSystem>(game);
    Add<SplashWaitForPuddleJumpDelaySystem>(game);
    Add<SplashSetLookAnimationAfterPuddleJumpSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Splash
