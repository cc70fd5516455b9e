// The letters wander between the stand points in two rows while they wait to be washed, the family's pair together;
// and their animations of walking, looking about, jumping and landing.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/animation/animator.h"
#include "games/bathroom/features/common.h"
#include "games/bathroom/features/tree.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

// Letters wander in a loop of reactive systems, each woken by a component that another has added
// or removed. When a pause (MoveDelay) ends, a free stand point is claimed and becomes the final
// destination; setting off picks the walk animation, and coming to a halt starts a new random
// pause and an idle. The pair is steered through one base word entity, whose destination is passed
// on to its letters. Claims share two things: the availability of the stand points and a single
// leave to change rows, taken on claiming and given back on stopping. Jumping and landing run as a
// separate chain of request flags, which ends with the letter standing on its barrel.
constexpr int kRow1Last = 3;
constexpr int kRow2Last = 6;
// These two way points belong to the pair alone. They are created without a position and without a
// row flag, so the search for stand points does not come across them, and they are moved to the
// chosen goal each time the pair sets off.
constexpr int kBaseFirstPoint = 3051;
constexpr int kBaseOtherPoint = 3050;
constexpr float kSlowWalk = 0.4f;
constexpr float kNearWalk = 50;
constexpr int kDelays = 4;

/// Chooses a free stand point for a letter whose pause has ended: in its own row while someone holds the leave to
/// change rows, else in the other row, taking the leave.
class ChangeTargetWhenDeleyOutSystem final : public ReactiveSystem<E> {
public:
    explicit ChangeTargetWhenDeleyOutSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::MoveDelay.Removed()),
          game_(game),
          row1_(game.GetGroup(M::WayPointRow1)),
          row2_(game.GetGroup(M::WayPointRow2)) {}

    /// A random order of 0 to `maxNumber` - 1.
    static std::vector<int> CreateRandomNumbers(int maxNumber) {
        std::vector<int> left(maxNumber), order;
        for (int i = 0; i < maxNumber; ++i) left[i] = i;
        // Each round draws one number out of those left, so none repeats. With maxNumber 3,
        // drawing index 1 gives 1 and leaves 0 and 2; index 1 again gives 2, then 0 remains: the
        // order is 1, 2, 0. For 0 the result is empty, and the caller finds no candidate.
        while (!left.empty()) {
            const int at = U::RandomInt(0, static_cast<int>(left.size()) - 1);
            order.push_back(left[at]);
            left.erase(left.begin() + at);
        }
        return order;
    }

private:
    // Both single letters and the pair's base word choose points here, but the pair's own letters
    // drop out later, in React, if they carry no row flag. An entity that already has a
    // destination is refused, which is what lets Claim add one instead of replacing it.
    bool Filter(E* entity) override {
        return (entity->hasLiveLetterCharacter() || entity->hasBaseWord()) && !entity->hasMoveDelay() &&
               !entity->hasFinalDestination() && !entity->isCleaned() && !entity->isLetterStandOnBarrel() &&
               !entity->isNeedFinalAnimation();
    }

    void React(const std::vector<E*>& entities) override {
        const MovementSettings& movement = Settings(game_).movementSettings();
        for (E* entity : entities) {
            const bool inRow1 = entity->isWayPointRow1();
            if (!inRow1 && !entity->isWayPointRow2()) continue;
            // Asked of the whole context and read anew for each entity, because a claim earlier in
            // this same loop may just have taken the leave.
            const bool leave = game_.isCanChangeRow();
            // Equal values mean row 1: a letter in row 1 with the leave taken stays there, and one
            // in row 2 with the leave free crosses into it. A letter in row 1 with the leave free
            // gives true against false, so it looks in row 2.
            const Group<E>& group = (inRow1 == leave) ? row1_ : row2_;
            const auto candidates = group.GetEntities();
            bool chosen = false;
            // Trying the points in a random order takes the first that qualifies, so every free
            // one has a chance and a full row is still searched to its end.
            for (const int index : CreateRandomNumbers(static_cast<int>(candidates.size()))) {
                E* point = candidates[index];
                if (!Qualifies(point, entity, inRow1)) continue;
                Claim(entity, point, inRow1, movement);
                chosen = true;
                break;
            }
            // Nothing was free, so the letter waits again; the end of this new pause wakes the
            // system for another try.
            if (!chosen) entity->AddMoveDelay(U::RandomFloat(0, movement.delay));
        }
    }

    // The row groups can also hold the walkers, since they carry the same row flags; asking for
    // availability and a way point id leaves only real stand points. While anyone holds the shower
    // no point qualifies, so a letter whose pause ends then merely gets another pause.
    bool Qualifies(E* point, E* entity, bool inRow1) {
        if (!point->isAvailable() || !point->hasWayPointId() || entity->hasMoveDelay() || game_.isHoseOwner()) {
            return false;
        }
        const int id = point->wayPointId().value;
        // The last point of a row is open only to a letter already in that row. One crossing over
        // from row 1 is refused point 6 and one from row 2 is refused point 3, while the other ids
        // are open to both.
        return (id != kRow1Last && id != kRow2Last) || (id == kRow1Last && inRow1) || (id == kRow2Last && !inRow1);
    }

    void Claim(E* entity, E* point, bool inRow1, const MovementSettings& movement) {
        // The old point is freed here, when the letter leaves for a new one, and not when it
        // arrives or stops. Until then no other letter can claim the place where it stands.
        if (entity->hasLetterStandPoint()) {
            if (E* old = game_.GetEntityWithWayPointId(entity->letterStandPoint().value)) old->isAvailable(true);
        }
        const int id = point->wayPointId().value;
        entity->ReplaceLetterStandPoint(id);
        point->isAvailable(false);
        // A free leave means that the point came from the other row, so both row flags are swapped
        // together and the leave is taken. This test must see the same state as the choice of the
        // group in React, so nothing may change the leave between them.
        if (!game_.isCanChangeRow()) {
            entity->isWayPointRow1(!inRow1);
            entity->isWayPointRow2(inRow1);
            entity->isCanChangeRow(true);
        }
        entity->AddFinalDestination(id);
        // The base word does not walk itself; its letters are given their speed when its new
        // destination is passed on to them.
        if (!entity->hasBaseWord()) entity->ReplaceMoveSpeed(movement.speed);
        entity->ReplaceCurrentWayPoint(id);
    }

    BathroomGameContext& game_;
    Group<E> row1_, row2_;
};

/// A letter that has stopped pauses before it chooses again; the pair pauses once both its letters have stopped.
class SetDelayWhenMovingStopSystem final : public ReactiveSystem<E> {
public:
    explicit SetDelayWhenMovingStopSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::Moving.Removed()), game_(game), inBase_(game.GetGroup(M::LetterFromBaseWord)) {}

private:
    bool Filter(E* entity) override { return entity->hasLiveLetterCharacter() && !entity->isLetterFinishWashDelay(); }

    void React(const std::vector<E*>& letters) override {
        const float most = Settings(game_).movementSettings().delay;
        for (E* letter : letters) {
            if (!letter->isLetterFromBaseWord()) {
                // A single letter gives the leave back on stopping, so that another may change
                // rows.
                if (letter->isCanChangeRow()) letter->isCanChangeRow(false);
                letter->ReplaceMoveDelay(U::RandomFloat(0, most));
                continue;
            }
            E* baseWord = game_.baseWordEntity();
            if (!baseWord) continue;
            // The base word holds the leave for the pair, and the first of its letters to stop
            // already gives it back, before the check that the others have stopped too.
            baseWord->isCanChangeRow(false);
            const auto pair = inBase_.GetEntities();
            // A remaining move speed marks a letter still on its way. If one of two has stopped
            // and the other still has its speed, no pause begins; the stop of the second one comes
            // here again and starts it.
            if (std::ranges::any_of(pair, [](E* l) { return l->hasMoveSpeed(); })) continue;
            baseWord->ReplaceMoveDelay(U::RandomFloat(0, most));
            // The old destination has to go: the base word is refused a new stand point while it
            // has one, and the pair sets off only when one is added. Its stand point stays
            // recorded, so the next claim can free it.
            if (baseWord->hasFinalDestination()) baseWord->RemoveFinalDestination();
            if (baseWord->hasCurrentWayPoint()) baseWord->RemoveCurrentWayPoint();
        }
    }

    BathroomGameContext& game_;
    Group<E> inBase_;
};

/// Sends the pair to the stand point chosen for it: its first letter to one way point there, the others to a second
/// one just in front.
class BathroomLetterFromBaseStartMoveSystem final : public ReactiveSystem<E>, public IInitializeSystem {
public:
    explicit BathroomLetterFromBaseStartMoveSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::FinalDestination.Added()), game_(game) {}

    void Initialize() override {
        for (const int id : {kBaseOtherPoint, kBaseFirstPoint}) {
            E* point = game_.CreateEntity();
            point->AddWayPoint(id);
            point->AddWayPointId(id);
        }
    }

private:
    // Only the base word passes. The destinations given to the letters below are additions of the
    // same component, and without this test they would be taken for new goals of the pair.
    bool Filter(E* entity) override {
        return entity->hasBaseWord() && !entity->isCleaned() && !entity->hasMoveDelay() &&
               !(entity->isLetterStandOnBarrel() && !entity->isNeedJumpEndAnimation()) &&
               !entity->isLetterNeedJumpOnBarrel() && !entity->isWaitToJump();
    }

    void React(const std::vector<E*>& entities) override {
        const float speed = Settings(game_).movementSettings().speed;
        for (E* baseWord : entities) {
            const E* goal = game_.GetEntityWithWayPointId(baseWord->finalDestination().id);
            if (!goal || !goal->hasPosition()) continue;
            const Vector3 destination = goal->position().value;
            // Turns false only after a letter that still exists, so if the first reference is
            // empty, the next letter takes the leading point.
            bool first = true;
            for (const Ref<BathroomGameEntity>& held : baseWord->baseWord().letters) {
                E* letter = held.Get();
                if (!letter) continue;
                // A letter with a pause is refused its walk animation, so the pause is lifted
                // before it is sent off. This also ends the endless pause set when one of the pair
                // took the shower.
                if (letter->hasMoveDelay()) letter->RemoveMoveDelay();
                const int id = first ? kBaseFirstPoint : kBaseOtherPoint;
                E* point = game_.GetEntityWithWayPointId(id);
                // With the goal at (10, 20, 5) the first letter heads for (10, 20, 5) and the
                // others for (10, 20, 4). The position is set before the letter gets its
                // destination, so the walk direction is worked out from the new place.
                point->ReplacePosition(first ? destination : destination - Vector3(0, 0, 1));
                first = false;
                letter->ReplaceFinalDestination(id);
                letter->ReplaceCurrentWayPoint(id);
                letter->ReplaceMoveSpeed(speed);
            }
        }
    }

    BathroomGameContext& game_;
};

/// When one letter of the pair takes the shower, both stay where they are, and the other one idles.
class BathroomLetterFromBaseStopMoveSystem final : public ReactiveSystem<E> {
public:
    explicit BathroomLetterFromBaseStopMoveSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::BaseWordHoseOwner.Added()),
          inBase_(game.GetGroup(M::LetterFromBaseWord)),
          animationSettings_(Settings(game).animationSettings()) {}

private:
    bool Filter(E* entity) override { return entity->hasBaseWord() && !entity->isCleaned(); }

    void React(const std::vector<E*>&) override {
        for (E* letter : inBase_.GetEntities()) {
            // A pause that does not run out keeps the walk animation from starting; it lasts until
            // the pair is sent to a new point or the pause is removed.
            letter->ReplaceMoveDelay(kForever);
            // The letter holding the shower gets the pause as well, but its animation is left
            // alone.
            if (letter->isHoseOwner()) continue;
            if (const Ref<Animator> animator = AnimatorOf(letter)) {
                animator->SetInteger(animationSettings_.movingStateName, animationSettings_.idleAnimatorParameter);
                animator->SetBool(animationSettings_.idleStateName + std::to_string(U::RandomInt(1, 3)), true);
            }
        }
    }

    Group<E> inBase_;
    const AnimationSettings& animationSettings_;
};

/// A letter that sets off walks, or runs to a far point, facing its way; a mostly upward or downward walk is slower.
class SetWalkAnimationSystem final : public ReactiveSystem<E> {
public:
    explicit SetWalkAnimationSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::Moving.Added(), M::MoveDelay.Removed(), M::MovingStopped.Removed(),
                         M::NeedWalkAnimation.Added(), M::InPuddle.Removed()),
          game_(game),
          animationSettings_(Settings(game).animationSettings()),
          movement_(Settings(game).movementSettings()) {}

private:
    // Several triggers can wake this system while the letter is busy with something else, so each
    // state with an animation of its own, a pause, a jump, a puddle or the barrel, is ruled out
    // here. A new state of that kind needs its own test, or the walk would play over it.
    bool Filter(E* letter) override {
        return letter->hasLiveLetterCharacter() && letter->hasCurrentWayPoint() &&
               !(letter->isCleaned() && !letter->isLetterFromBaseWord()) && !letter->hasMoveDelay() &&
               !letter->isNeedLookAnimation() && !letter->isNeedJumpStartAnimation() &&
               !letter->isNeedFinalAnimation() && !letter->isNeedJumpEndAnimation() &&
               !letter->isNeedJumpPuddleAnimation() && !letter->isInPuddle() && !letter->isLetterStandOnBarrel() &&
               !letter->isLetterNeedJumpOnBarrel() && !letter->isWaitToJump();
    }

    void React(const std::vector<E*>& letters) override {
        const AnimationSettings& a = animationSettings_;
        for (E* letter : letters) {
            const E* point = game_.GetEntityWithWayPointId(letter->currentWayPoint().id);
            if (!point || !point->hasPosition() || !letter->hasPosition()) continue;
            const Vector3 away = point->position().value - letter->position().value;
            const Vector3 d = away.Normalized();
            // The larger of the two parts decides, and a tie counts as sideways. A way of (30, 40,
            // 0) gives the direction (0.6, 0.8, 0), so the letter walks forward at 0.4 of its
            // speed.
            const bool sideways = std::abs(d.x) >= std::abs(d.y);
            letter->ReplaceMoveSpeed(sideways ? movement_.speed : kSlowWalk * movement_.speed);
            if (const Ref<Animator> animator = AnimatorOf(letter)) {
                // The systems that start an idle switch its flag on and do not switch it off, so
                // the flags are cleared here before the walk begins.
                U::DeactivateIdles(*letter, a);
                animator->Play(a.basicIdleStateName);
                animator->SetInteger("DELAY", U::RandomInt(0, kDelays));
                int walk = a.forwardWalkAnimatorParameter;
                if (sideways) {
                    const int sign = d.x < 0 ? -1 : 1;
                    // The sign carries the direction and the distance picks the gait. For (-40,
                    // 30, 0) the length is exactly 50, so the negative side walk value is set; for
                    // (-60, 0, 0) it is the negative run value.
                    walk = sign *
                           (away.Magnitude() <= kNearWalk ? a.sideWalkAnimatorParameter : a.sideRunAnimatorParameter);
                }
                animator->SetInteger(a.movingStateName, walk);
            }
            letter->isNeedWalkAnimation(false);
        }
    }

    BathroomGameContext& game_;
    const AnimationSettings& animationSettings_;
    const MovementSettings& movement_;
};

/// A letter that has stopped looks about in one of its idles.
class SetLookAnimationSystem final : public ReactiveSystem<E> {
public:
    explicit SetLookAnimationSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::Moving.Removed(), M::NeedLookAnimation.Added()),
          animationSettings_(Settings(game).animationSettings()) {}

private:
    // A letter due to land is left to the landing system, which reacts to the same stop; otherwise
    // both would answer it.
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter() && !letter->isNeedJumpEndAnimation(); }

    void React(const std::vector<E*>& letters) override {
        const AnimationSettings& a = animationSettings_;
        for (E* letter : letters) {
            if (const Ref<Animator> animator = AnimatorOf(letter)) {
                animator->SetInteger(a.movingStateName, a.idleAnimatorParameter);
                animator->SetBool(a.idleStateName + std::to_string(U::RandomInt(1, 3)), true);
            }
            letter->isNeedLookAnimation(false);
        }
    }

    const AnimationSettings& animationSettings_;
};

// Starts the jump and arms the landing: the start request is exchanged for the end request, so the
// next stop counts as a landing and not as a pause to look about.
class SetJumpAnimationSystem final : public ReactiveSystem<E> {
public:
    explicit SetJumpAnimationSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::NeedJumpStartAnimation.Added()),
          animationSettings_(Settings(game).animationSettings()) {}

private:
    bool Filter(E* letter) override { return letter->isNeedJumpStartAnimation(); }

    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            if (const Ref<Animator> animator = AnimatorOf(letter))
                animator->Play(animationSettings_.jumpStartStateName, 0);
            letter->ReplaceAnimatorParameter(animationSettings_.movingStateName, Vantorin::AnimatorValue(0));
            letter->isNeedJumpStartAnimation(false);
            // From here on the end request keeps the walk and look animations away, as the start
            // request did for the walk until now.
            letter->isNeedJumpEndAnimation(true);
        }
    }

    const AnimationSettings& animationSettings_;
};

/// A letter that lands on its barrel ends its jump, and then stands there.
class HandleJumpEndAnimationSystem final : public ReactiveSystem<E> {
public:
    explicit HandleJumpEndAnimationSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::Moving.Removed()), animationSettings_(Settings(game).animationSettings()) {}

private:
    // The request stays, so each stop after the jump lands the letter again, as the jump's tween and its walk end.
    bool Filter(E* letter) override { return letter->hasLiveLetterCharacter() && letter->isNeedJumpEndAnimation(); }

    void React(const std::vector<E*>& letters) override {
        for (E* letter : letters) {
            letter->ReplaceAnimatorParameter(animationSettings_.jumpEndStateName, Vantorin::AnimatorValue(true));
            letter->isNeedFinalAnimation(true);
        }
    }

    const AnimationSettings& animationSettings_;
};

// Finishes a landing: picks one of three idles and marks the letter as standing on its barrel. The
// request is lowered at once, so each one is carried out a single time.
class SetFinalAnimationSystem final : public GroupSystem<E> {
public:
    explicit SetFinalAnimationSystem(BathroomGameContext& game)
        : GroupSystem(game, AllOf(M::NeedFinalAnimation)), animationSettings_(Settings(game).animationSettings()) {}

private:
    void Process(E* letter) override {
        if (const Ref<Animator> animator = AnimatorOf(letter)) {
            animator->SetBool(animationSettings_.idleStateName + std::to_string(U::RandomInt(1, 3)), true);
        }
        letter->isNeedFinalAnimation(false);
        // This mark takes the letter out of the wandering: it is refused both new stand points and
        // walk animations.
        letter->isLetterStandOnBarrel(true);
    }

    const AnimationSettings& animationSettings_;
};

}  // namespace

// The systems stand in the order in which they hand work on: a claim comes before the pair's
// start, and the landing before the final animation that it asks for.
void AddWalking(Feature& tree, TreeServices& services) {
    BathroomGameContext& game = services.game;
    tree.Add<ChangeTargetWhenDeleyOutSystem>(game);
    tree.Add<SetDelayWhenMovingStopSystem>(game);
    tree.Add<BathroomLetterFromBaseStartMoveSystem>(game);
    tree.Add<BathroomLetterFromBaseStopMoveSystem>(game);
    tree.Add<SetWalkAnimationSystem>(game);
    tree.Add<SetLookAnimationSystem>(game);
    tree.Add<SetJumpAnimationSystem>(game);
    tree.Add<HandleJumpEndAnimationSystem>(game);
    tree.Add<SetFinalAnimationSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Bathroom
