// The shower: its spray head follows the finger 400 above it, goes back up and dips when it is let go; a letter under
// it takes it and holds it while it is washed; the hose sways from the ceiling to the head, and nine jets of water
// fan out below it.

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "app/world/letters/way_points.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math/scalar.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "games/bathroom/features/common.h"
#include "games/bathroom/features/tree.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

// Runs the shower as small systems that share no direct calls: they pass state through entity
// components such as way points, move speeds, wave offset, curve points and flags. A touch becomes
// a way point for the head, and its release starts a dip or a return. Taking and dropping the
// shower is handled by an enter and an exit system that share the saved collider widths. Hose and
// jets go through the same steps: control points, sampled points, then a line renderer. Several
// systems read what an earlier one wrote or created, so the order in the three Add functions at
// the end matters.
constexpr float kFastSpray = 3000;
constexpr float kFirstSpraySpeed = 1000;
constexpr float kSlowSpray = 600;
// Half the side of the square around the point above the holder in which the head counts as having
// arrived.
constexpr float kNearOwner = 10;
constexpr float kAboveOwner = 760;
constexpr float kLeaveHeight = 2000;
constexpr float kLeaveSeconds = 1.5f;
constexpr float kSpraySeconds = 1.5f;
constexpr float kTurnDeadZoneSpeed = 100;
// Multiplies the collider's width while its letter holds the shower: a box 100 wide becomes 180
// wide. The exit system puts back the saved width instead of dividing.
constexpr float kWidenOwner = 1.8f;
constexpr Vector3 kOwnerScale{0.88f, 0.88f, 0.1f};
// Passed as the scaling duration both when a letter takes the shower and when it lets it go.
constexpr float kOwnerScaleRate = 1.5f;
constexpr float kBaseScaleSeconds = 0.5f;
// Index of the animator layer with the scrubbing hands. An animator with three layers or fewer has
// no such layer, so the layer count is tested before use.
constexpr int kHandsLayer = 3;
// Taken off both screen edges, so the limits for a pulled letter lie 180 inside what the camera
// shows.
constexpr float kConvulsionMargin = 180;
constexpr int kJetPoints = 20;
// Length of a jet's line when the water starts. Draw adds a point a frame, so the full 20 points
// take 17 more frames, about 0.283 s at 60 frames a second, just under kJetEndDelay.
constexpr int kWaterOnPoints = 3;
constexpr float kJetEndDelay = 0.29f;
constexpr float kColliderDelay = 0.5f;

E* Spray(BathroomGameContext& game) { return game.showerSpreyEntity(); }

// Gives an empty reference when the jet, its end object or the second child is missing, so callers
// test the result before using it. The first child is the one kept as the jet's spray control; the
// second carries the collider.
Ref<BoxCollider> CleaningCollider(const E* jet) {
    if (!jet || !jet->hasJetEndObjectTransform() || !jet->jetEndObjectTransform().value) return {};
    const Ref<Transform> end = jet->jetEndObjectTransform().value;
    return end->ChildCount() > 1 ? end->GetChild(1)->sceneObject->GetComponent<BoxCollider>() : Ref<BoxCollider>();
}

/// Moves the way point numbered `id` to `at`, making it if it is not there yet.
void PlacePoint(BathroomGameContext& game, int id, Vector3 at) {
    // The id is the key: later calls move the same entity, so a target can be set anew in each
    // frame without piling up points.
    E* point = game.GetEntityWithWayPointId(id);
    if (!point) {
        point = game.CreateEntity();
        point->AddWayPoint(WayPoints::kTempPath);
        point->AddWayPointId(id);
    }
    point->ReplacePosition(at);
}

// Makes the point both the next stop and the final one, so the trip has a single leg. Place the
// point first, since the mover gets an id and no position.
void Send(E* mover, int id) {
    mover->ReplaceCurrentWayPoint(id);
    mover->ReplaceFinalDestination(id);
}

// The spray head

class ShowerFollowToTouchSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit ShowerFollowToTouchSystem(BathroomGameContext& game) : game_(game), level_(Level(game)) {}

    // Gives both way points a position that matches where the head and the shower already are,
    // before any touch has moved them.
    void Initialize() override {
        // The first touch sets the head off slower; it speeds up as it follows.
        game_.ReplaceSprayLocalSpeed(kFirstSpraySpeed);
        if (E* spray = Spray(game_)) PlacePoint(game_, level_.sprayShowerId, spray->transform().value->Position());
        if (E* shower = game_.showerEntity()) {
            PlacePoint(game_, level_.showerId, shower->transform().value->Position());
        }
    }

    void Execute() override {
        const E* touch = game_.mouseTouchEntity();
        E* spray = Spray(game_);
        E* shower = game_.showerEntity();
        // Once the shower has to hide, touches no longer steer the head, which leaves it to the
        // leaving tween of ShowerBackSystem.
        if (!touch || game_.isShowerNeedHide() || !spray || !shower) return;
        const Vector3 at = touch->position().value;
        // The clamp keeps the head within the level's heights, however high or low the finger is.
        const float y = std::clamp(at.y + level_.showerSprayDistanceToTouch, level_.showerSprayMinPositionY,
                                   level_.showerSprayMaxPositionY);
        // Depth follows height: at the maximum height z is 11 - 20 = -9, at half of it 5.5 - 20 =
        // -14.5, and at height 0 it is -20.
        const Vector3 head{at.x, y, y * 11 / level_.showerSprayMaxPositionY - 20};
        PlacePoint(game_, level_.sprayShowerId, head);
        Send(spray, level_.sprayShowerId);
        const float local = game_.hasSprayLocalSpeed() ? game_.sprayLocalSpeed().value : 0;
        // Closes a share of the gap to the level's speed, 4/60 of it in a frame of 1/60 s: from
        // 1000 towards 2500 gives 1100. The clamp stops a long frame from overshooting. From 2950
        // on the speed snaps to 3000 and stays there until another system writes a lower one.
        const float v = local >= kFastSpray - 50
                            ? kFastSpray
                            : local + (level_.showerSpraySpeed - local) * Math::Clamp01(Time::Delta() * 4);
        game_.ReplaceSprayLocalSpeed(v);
        spray->ReplaceMoveSpeed(v);
        const Vector3 now = spray->transform().value->Position();
        // The shower's x is half the head's, measured from 0: with the head at 400 it goes to 200,
        // so the hose slants. The height is the stored start height, so the top does not rise or
        // sink with the finger.
        PlacePoint(game_, level_.showerId, {now.x * 0.5f, shower->showerStartPositionY().value, now.z});
        Send(shower, level_.showerId);
        shower->ReplaceMoveSpeed(level_.showerMovementXSpeed);
    }

private:
    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
};

/// While a letter holds the shower the head stays above it, under the finger's x.
class ShowerMovementRestrictionSystem final : public IExecuteSystem {
public:
    // Writes the same way point and speeds as ShowerFollowToTouchSystem, which AddShower adds
    // before it. The order matters: whichever of the two writes last decides where the head goes.
    explicit ShowerMovementRestrictionSystem(BathroomGameContext& game) : game_(game), level_(Level(game)) {}

    void Execute() override {
        const E* owner = game_.hoseOwnerEntity();
        const E* touch = game_.mouseTouchEntity();
        E* spray = Spray(game_);
        if (!owner || !touch || !spray || !TransformOf(owner)) return;
        // The position component is preferred to the transform where the letter has one.
        const Vector3 o = owner->hasPosition() ? owner->position().value : owner->transform().value->Position();
        const Vector3 target{touch->position().value.x, o.y + kAboveOwner, o.z};
        const Vector3 p = spray->hasPosition() ? spray->position().value : spray->transform().value->Position();
        // The lower bound is included and the upper is not: for a target x of 500 the head is near
        // from 490 up to, but not at, 510. The same holds for y.
        const bool near = target.x - kNearOwner <= p.x && p.x < target.x + kNearOwner && target.y - kNearOwner <= p.y &&
                          p.y < target.y + kNearOwner;
        // Having been near once is remembered, so a head that is later dragged out of the square
        // keeps its fast speed. Until then it approaches at the slow one.
        // HandelShowerOwnerExitSystem clears the flag for the next holder.
        if (near) {
            spray->ReplaceMoveSpeed(kFastSpray);
            game_.ReplaceSprayLocalSpeed(kFastSpray);
            spray->isShowerSprayWasNearHoseOwner(true);
        } else if (!spray->isShowerSprayWasNearHoseOwner()) {
            spray->ReplaceMoveSpeed(kSlowSpray);
            game_.ReplaceSprayLocalSpeed(kSlowSpray);
        }
        PlacePoint(game_, level_.sprayShowerId, target);
        Send(spray, level_.sprayShowerId);
    }

private:
    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
};

/// The finger has let go: a low head first dips, then goes back up.
class ShowerReturnSystem final : public ReactiveSystem<E>, public IInitializeSystem {
public:
    // Wakes when the touch component is removed, so it handles the release itself and not the
    // frames without a finger.
    explicit ShowerReturnSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::MouseTouch.Removed()), game_(game), level_(Level(game)) {}

    void Initialize() override {}

private:
    void React(const std::vector<E*>&) override {
        E* spray = Spray(game_);
        if (!spray) return;
        // The head is already leaving. Starting again would lift the leaving height by another
        // kLeaveHeight in ShowerBackSystem.
        if (game_.isShowerNeedHide() && spray->isShowerGoBack()) return;
        // At or below the threshold the head dips first, and ShowerCheckJumpSystem raises the
        // go-back flag afterwards. Above it the dip is skipped.
        if (spray->transform().value->Position().y <= level_.showerJumpBelowY) {
            spray->isShowerJumping(true);
        } else {
            spray->isShowerGoBack(true);
        }
    }

    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
};

// Sends the head down for the dip. It does not wait for the end of it: ShowerCheckJumpSystem
// watches for that.
class ShowerJumpSystem final : public ReactiveSystem<E> {
public:
    explicit ShowerJumpSystem(BathroomGameContext& game)
        : ReactiveSystem(game, M::ShowerJumping.Added()), game_(game), level_(Level(game)) {}

private:
    bool Filter(E* entity) override { return entity->isShowerSprey(); }

    void React(const std::vector<E*>& entities) override {
        E* spray = entities.front();
        // The dip goes below where the head was last sent.
        const E* point = game_.GetEntityWithWayPointId(level_.sprayShowerId);
        // Starts from the way point and not from the head, which may still be lagging behind the
        // finger. With the point at y 900 and a jump distance of 100 the dip goes to 800, wherever
        // the head is by then.
        const Vector3 p =
            point && point->hasPosition() ? point->position().value : spray->transform().value->Position();
        PlacePoint(game_, level_.sprayShowerId, {p.x, p.y - level_.showerJumpDistance, p.z});
        Send(spray, level_.sprayShowerId);
        // A zero rotation as the target straightens the head from the lean it had while following
        // the finger.
        spray->ReplaceNeedRotation({});
        spray->ReplaceRotationSpeed(Settings(game_).rotationSettings().speed);
        spray->ReplaceMoveSpeed(level_.showerSpraySpeed);
    }

    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
};

// Ends the dip and hands over to ShowerBackSystem by swapping the jumping flag for the go-back
// flag.
class ShowerCheckJumpSystem final : public IExecuteSystem {
public:
    explicit ShowerCheckJumpSystem(BathroomGameContext& game) : game_(game) {}

    void Execute() override {
        E* spray = Spray(game_);
        // A head without a current way point counts as having arrived. That is why AddShower
        // places this after ShowerJumpSystem: checked before the dip was sent, a resting head
        // would look as if it had already finished it.
        if (!spray || !spray->isShowerJumping() || spray->hasCurrentWayPoint()) return;
        spray->isShowerJumping(false);
        spray->isShowerGoBack(true);
    }

private:
    BathroomGameContext& game_;
};

/// Back to where the head hangs at rest; once the game is won, up and out of sight.
class ShowerBackSystem final : public ReactiveSystem<E>, public IInitializeSystem {
public:
    ShowerBackSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::ShowerGoBack.Added()), game_(game), level_(Level(game)), tweens_(tweens) {}

    // The rest height is wherever the head stands at this moment, so it has to be at rest when the
    // systems are initialised.
    void Initialize() override {
        if (const E* spray = Spray(game_)) startY_ = spray->transform().value->Position().y;
    }

private:
    // The flag is tested again because it may have been cleared between the moment the change was
    // collected and the reaction to it.
    bool Filter(E* entity) override { return entity->isShowerSprey() && entity->isShowerGoBack(); }

    void React(const std::vector<E*>& entities) override {
        E* spray = entities.front();
        const Ref<Transform> head = spray->transform().value;
        if (game_.isShowerNeedHide()) {
            // Speed and way points go first, so that the head is not being led to a way point
            // while the tween moves it.
            if (spray->hasMoveSpeed()) {
                spray->RemoveMoveSpeed();
                if (spray->hasCurrentWayPoint()) spray->RemoveCurrentWayPoint();
                if (spray->hasFinalDestination()) spray->RemoveFinalDestination();
            }
            // The raised height is kept in the field: a rest height of 1500 becomes 3500, and a
            // second pass through here would make it 5500. The early return in ShowerReturnSystem
            // guards against that while the go-back flag is up.
            startY_ += kLeaveHeight;
            tweens_.Keep(Tweens::MoveY(head, startY_, kLeaveSeconds));
            return;
        }
        // Up to the start height, going on to where the finger last led it.
        const E* point = game_.GetEntityWithWayPointId(level_.sprayShowerId);
        const Vector3 p = point && point->hasPosition() ? point->position().value : head->Position();
        // Height comes from the start, x and z from the last way point, so the head rises above
        // the place the finger led it to and does not return to its first x.
        PlacePoint(game_, level_.sprayShowerId, {p.x, startY_, p.z});
        Send(spray, level_.sprayShowerId);
        spray->ReplaceMoveSpeed(level_.showerSpraySpeed);
        spray->ReplaceNeedRotation({});
        spray->ReplaceRotationSpeed(Settings(game_).rotationSettings().speed);
        if (E* shower = game_.showerEntity()) {
            // The point is put where the shower already stands, so it stops there and does not go
            // on to an older target.
            PlacePoint(game_, level_.showerId, shower->transform().value->Position());
            Send(shower, level_.showerId);
            shower->ReplaceMoveSpeed(level_.showerSpraySpeed);
        }
    }

    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
    GameTweens& tweens_;
    float startY_ = 0;
};

// Drops the go-back flag as soon as the head has a way point to follow, which ShowerBackSystem
// gives it on an ordinary return. A head with the flag and no way point keeps it, as when the
// leaving branch has taken the point away; the water then cannot start.
class ShowerCheckBackSystem final : public IExecuteSystem {
public:
    explicit ShowerCheckBackSystem(BathroomGameContext& game) : game_(game) {}

    void Execute() override {
        E* spray = Spray(game_);
        if (spray && !(spray->isShowerGoBack() && !spray->hasCurrentWayPoint())) spray->isShowerGoBack(false);
    }

private:
    BathroomGameContext& game_;
};

/// The head grows while it washes a letter.
class ShowerSprayIncreaseSystem final : public IExecuteSystem {
public:
    explicit ShowerSprayIncreaseSystem(BathroomGameContext& game) : game_(game), level_(Level(game)) {}

    void Execute() override {
        E* spray = Spray(game_);
        if (!spray) return;
        // Both are needed: a finger without a holder, or a holder without a finger, leaves the
        // head at its small size.
        const bool washing = game_.isMouseTouch() && game_.isHoseOwner();
        // The flag remembers which size was last asked for, so scaling is requested once at each
        // change. Without it the request would be repeated in every frame.
        if (!spray->isShowerSprayIncrease() && washing) {
            spray->ReplaceNeedScaling(level_.sprayMaxScale);
            spray->ReplaceScalingDuration(kSpraySeconds);
            spray->isShowerSprayIncrease(true);
        } else if (spray->isShowerSprayIncrease() && !washing) {
            spray->ReplaceNeedScaling(level_.sprayMinScale);
            spray->ReplaceScalingDuration(kSpraySeconds);
            spray->isShowerSprayIncrease(false);
        }
    }

private:
    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
};

/// The head leans towards the finger as it follows it, and sways with the hose when it rests.
class ShowerSprayRotateSystem final : public IExecuteSystem {
public:
    explicit ShowerSprayRotateSystem(BathroomGameContext& game) : game_(game), level_(Level(game)) {}

    void Execute() override {
        E* spray = Spray(game_);
        const E* shower = game_.showerEntity();
        if (!spray || !shower) return;
        // The hose's sway is reused as a small roll of the head. BathroomHoseWavingSystem writes
        // it.
        const float waving = shower->hasWavingOffset() ? shower->wavingOffset().value : 0;
        const float speed = Settings(game_).rotationSettings().speed;
        const E* touch = game_.mouseTouchEntity();
        // At rest the head takes an eighth of the sway as its angle: an offset of 80 gives 10.
        if (!touch || !spray->hasMoveSpeed()) {
            spray->ReplaceNeedRotation({0, 0, waving / 8});
            spray->ReplaceRotationSpeed(speed);
            return;
        }
        const Vector3 d = touch->position().value - spray->transform().value->Position();
        // Measured from the left and shifted so that a finger straight below gives 90 - 450 =
        // -360, which is upright. A finger down to the right at 45 degrees gives 135 - 450 = -315,
        // and down to the left 45 - 450 = -405.
        const float a = Vector2::Angle({-1, 0}, {d.x, d.y}) - 450;
        const float dead = level_.showerSprayNotNeedRotateOffset;
        // With the finger nearly straight below, the head ignores the small angle and takes a weak
        // sway at the dead zone's own speed. Otherwise it would twitch with each slight move of
        // the finger.
        if (-360 - dead <= a && a <= dead - 360) {
            spray->ReplaceRotationSpeed(kTurnDeadZoneSpeed);
            spray->ReplaceNeedRotation({0, 0, waving / 15});
        } else {
            spray->ReplaceRotationSpeed(speed);
            // The limits lie 60 on either side of -360, so the head leans at most 60 degrees to a
            // side.
            spray->ReplaceNeedRotation({0, 0, std::clamp(a, -420.f, -300.f)});
        }
    }

private:
    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
};

// Who holds the shower

class DelayBeforeBecomingHoseOwnerSystem final : public IExecuteSystem {
public:
    // Counts the hose delays down and marks the letter whose delay has run out as the next to take
    // the shower. Turning that mark into ownership is not done here.
    explicit DelayBeforeBecomingHoseOwnerSystem(BathroomGameContext& game)
        : game_(game), delays_(game.GetGroup(M::HoseDelay)) {}

    void Execute() override {
        for (E* letter : delays_.GetEntities()) {
            const float left = letter->hoseDelay().value;
            // The test comes before the subtraction, so a delay that drops below zero in this
            // frame is acted on in the next one.
            if (left <= 0) {
                letter->RemoveHoseDelay();
                // The earlier candidate loses the mark first, so there is one at a time. If two
                // delays run out in the same frame, the letter visited last keeps it.
                if (E* going = game_.goingToBeHoseOwnerEntity()) going->isGoingToBeHoseOwner(false);
                letter->isGoingToBeHoseOwner(true);
            } else {
                letter->ReplaceHoseDelay(left - Time::Delta());
            }
        }
    }

private:
    BathroomGameContext& game_;
    Group<E> delays_;
};

/// The widths that the holders' colliders had before they were widened, by their roots' ids.
using ColliderWidths = std::map<int, float>;

/// A letter takes the shower: it grows, stays, turns its face up, and its foam starts to wash.
class HandelShowerOwnerEnterSystem final : public ReactiveSystem<E> {
public:
    // The widths are shared with HandelShowerOwnerExitSystem: this system saves an entry, and the
    // other uses and erases it.
    HandelShowerOwnerEnterSystem(BathroomGameContext& game, std::shared_ptr<ColliderWidths> widths)
        : ReactiveSystem(game, M::HoseOwner.Added()),
          game_(game),
          widths_(std::move(widths)),
          letters_(game.GetGroup(M::LiveLetterCharacter)),
          animationSettings_(Settings(game).animationSettings()) {}

private:
    void React(const std::vector<E*>& entities) override {
        // Anything but a single change is ignored, since the steps below are written for one
        // letter.
        if (entities.size() != 1) return;
        E* owner = game_.hoseOwnerEntity();
        if (!owner || owner->isCleaned()) return;
        const Ref<BoxCollider> box = owner->transform().value->sceneObject->GetComponent<BoxCollider>();
        if (box) {
            (*widths_)[owner->transform().value->InstanceId()] = box->size.x;
            // The width was saved just above, before this line changes it; the other way round the
            // exit would restore the widened box.
            box->size.x *= kWidenOwner;
        }
        if (!owner->isLetterFromBaseWord()) {
            // A free letter scales by itself and is parked with an endless move delay, which the
            // exit system replaces with a finite one. A letter of the base word marks the word
            // instead, and BathroomBaseWordScalingSystem then scales all its letters together.
            owner->ReplaceNeedScaling(kOwnerScale);
            owner->ReplaceScalingDuration(kOwnerScaleRate);
            owner->ReplaceMoveDelay(kForever);
        } else if (E* baseWord = game_.baseWordEntity()) {
            baseWord->isBaseWordHoseOwner(true);
        }
        if (const Ref<Animator> animator = AnimatorOf(owner)) {
            // The idles are switched off before the shower states are set on the same animator.
            U::DeactivateIdles(*owner, animationSettings_);
            animator->SetInteger(animationSettings_.movingStateName, animationSettings_.idleAnimatorParameter);
            animator->SetBool("SHOWER", true);
            animator->SetBool("FACE_BLINK_LONG", true);
        }
        // Sets the goal and not the blend itself: 0 while the letter still has foam in its upper
        // list, 1 otherwise. SetWashBlendSystem eases the animator towards it.
        game_.ReplaceNeededBlend(owner->hasUpFoamsList() ? 0.f : 1.f);
        owner->isNeedPLayFoamAnim(true);
        if (E* jet = game_.GetEntityWithJetId(kWashingJet)) {
            // Withdraws a pending request to switch the collider on and switches it off as well.
            // Doing just one of the two would leave it either on now or due to come on later.
            jet->isNeedOnShowerCollider(false);
            if (const Ref<BoxCollider> collider = CleaningCollider(jet)) collider->SetEnabled(false);
        }
        if (game_.hasLetterStartWashPosition()) {
            // Written in place through the component's reference. This is the anchor around which
            // LetterConvulsionSystem lets the letter be pulled; without a position component it
            // falls back to the origin.
            game_.letterStartWashPosition().value = owner->hasPosition() ? owner->position().value : Vector3();
        }
        for (E* letter : letters_.GetEntities()) {
            // Stands before the skip below, so the holder, cleaned letters and walking letters
            // lose the mark too.
            letter->isLetterInCleaningCollider(false);
            // Letters that already have a move speed are left to finish their walk; those standing
            // still are held back until the shower is free. One in a puddle gets the delay but not
            // the stopped mark.
            if (letter == owner || letter->isCleaned() || letter->hasMoveSpeed()) continue;
            letter->ReplaceMoveDelay(kForever);
            if (!letter->isInPuddle()) letter->isMovingStopped(true);
        }
    }

    BathroomGameContext& game_;
    std::shared_ptr<ColliderWidths> widths_;
    Group<E> letters_;
    const AnimationSettings& animationSettings_;
};

/// A letter lets the shower go: its collider and size come back, it looks about and the others walk on.
class HandelShowerOwnerExitSystem final : public ReactiveSystem<E> {
public:
    HandelShowerOwnerExitSystem(BathroomGameContext& game, std::shared_ptr<ColliderWidths> widths)
        : ReactiveSystem(game, M::HoseOwner.Removed()),
          game_(game),
          widths_(std::move(widths)),
          letters_(game.GetGroup(M::LiveLetterCharacter)),
          inBase_(game.GetGroup(M::LetterFromBaseWord)) {}

private:
    void React(const std::vector<E*>& entities) override {
        // Comes before the count test, so the head's speed and its near flag are reset even when
        // several removals arrive together.
        if (E* spray = Spray(game_)) {
            // A head that is dipping must stay quick, so it gets 2000; otherwise it drops to 600
            // and speeds up again as it follows.
            const float speed = game_.isShowerJumping() ? 2000.f : kSlowSpray;
            spray->ReplaceMoveSpeed(speed);
            game_.ReplaceSprayLocalSpeed(speed);
            spray->isShowerSprayWasNearHoseOwner(false);
        }
        if (entities.size() != 1) return;
        E* letter = entities.front();
        // The mark moves from the previous letter to this one. HandsLayerControllSystem uses it to
        // find whose hands to lower.
        if (E* old = game_.oldHoseOwnerEntity()) old->isOldHoseOwner(false);
        letter->isOldHoseOwner(true);
        // Any countdown or candidate mark left on the letter goes, or it could claim the shower
        // again straight away.
        if (letter->hasHoseDelay()) letter->RemoveHoseDelay();
        letter->isGoingToBeHoseOwner(false);
        const Ref<Transform> root = TransformOf(letter);
        if (const Ref<BoxCollider> box = root ? root->sceneObject->GetComponent<BoxCollider>() : Ref<BoxCollider>()) {
            // Only a collider that was widened is narrowed again, to the width it had.
            if (const auto saved = widths_->find(root->InstanceId()); saved != widths_->end()) {
                box->size.x = saved->second;
                // Erasing the entry keeps the map to current holders, and a second exit for the
                // same letter finds nothing to restore.
                widths_->erase(saved);
            }
        }
        E* baseWord = game_.baseWordEntity();
        if (!letter->isLetterFromBaseWord()) {
            letter->ReplaceNeedScaling(Level(game_).letterScale);
            letter->ReplaceScalingDuration(kOwnerScaleRate);
            // A cleaned letter walks off after 0.5 s; one still dirty waits between 1.25 and 2.5
            // s, at random.
            letter->ReplaceMoveDelay(letter->isCleaned() ? 0.5f : U::RandomFloat(1.25f, 2.5f));
        } else if (baseWord) {
            // The word and all its letters get the same delay, so that the pair sets off together:
            // 1.5 s when the word is cleaned, 1 s when it is not.
            for (E* each : inBase_.GetEntities()) {
                const float v = baseWord->isCleaned() ? 1.5f : 1.f;
                baseWord->ReplaceMoveDelay(v);
                each->ReplaceMoveDelay(v);
            }
            baseWord->isBaseWordHoseOwner(false);
        }
        letter->ReplaceAnimatorParameter("SHOWER", Vantorin::AnimatorValue(false));
        if (const Ref<Animator> animator = AnimatorOf(letter)) animator->SetBool("FACE_BLINK_LONG", false);
        letter->isNeedLookAnimation(true);
        letter->isNeedStopFoamAnim(true);
        letter->isNeedPLayFoamAnim(false);
        // With the finger still down the water is still wanted, so the washing collider is asked
        // for again after half a second. The pause gives the letter that has just let go time
        // before the water can mark one again.
        if (game_.isMouseTouch()) {
            if (E* jet = game_.GetEntityWithJetId(kWashingJet)) {
                jet->isNeedOnShowerCollider(true);
                if (jet->hasDelay()) {
                    jet->delay().value = kColliderDelay;
                } else {
                    jet->AddDelay(kColliderDelay);
                }
            }
        }
        for (E* other : letters_.GetEntities()) {
            if (other == letter || other->isCleaned() || other->hasMoveSpeed()) continue;
            // A letter that has its own hose delay and a finite move delay is already on a
            // timetable, which is left as it is. An endless move delay does not count, as that is
            // how the enter system parks letters.
            if (other->hasHoseDelay() && other->hasMoveDelay() && other->moveDelay().value != kForever) continue;
            if (const Ref<Animator> animator = AnimatorOf(other); animator && animator->GetBool("FALL")) {
                other->ReplaceAnimatorParameter("FALL", Vantorin::AnimatorValue(false));
            }
            // Letters of the base word do not get a delay of their own here: the word as a whole
            // does. If several of them come by, the last random value stands.
            if (other->isLetterFromBaseWord()) {
                if (baseWord) baseWord->ReplaceMoveDelay(baseWord->isCleaned() ? 1.5f : U::RandomFloat(1, 1.5f));
            } else {
                other->ReplaceMoveDelay(U::RandomFloat(1, 1.5f));
            }
        }
    }

    BathroomGameContext& game_;
    std::shared_ptr<ColliderWidths> widths_;
    Group<E> letters_, inBase_;
};

/// The pair grows a little while one of its letters holds the shower.
class BathroomBaseWordScalingSystem final : public ReactiveSystem<E> {
public:
    // Reacts both ways: the flag being added scales the letters to the holder's size, and its
    // removal scales them back to the level's letter size.
    BathroomBaseWordScalingSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::BaseWordHoseOwner.AddedOrRemoved()), game_(game), tweens_(tweens) {}

private:
    bool Filter(E* entity) override { return entity->hasBaseWord(); }

    void React(const std::vector<E*>& entities) override {
        E* baseWord = entities.front();
        const bool owner = baseWord->isBaseWordHoseOwner();
        const Vector3 to = owner ? kOwnerScale : Level(game_).letterScale;
        BathroomGameContext& game = game_;
        // Each letter gets its own tween with the same target and length, so the pair changes size
        // in step.
        for (const Ref<BathroomGameEntity>& held : baseWord->baseWord().letters) {
            const Ref<Transform> root = TransformOf(held.Get());
            if (!root) continue;
            Tween tween = Tweens::Scale(root, to, kBaseScaleSeconds);
            if (owner) {
                // The finger may have let go by the end: then there is no holder to take the place of.
                tween.OnComplete([&game] {
                    const E* holder = game.hoseOwnerEntity();
                    if (holder && TransformOf(holder) && game.hasLetterStartWashPosition()) {
                        game.letterStartWashPosition().value = holder->transform().value->Position();
                    }
                });
            }
            tweens_.Keep(tween);
        }
    }

    BathroomGameContext& game_;
    GameTweens& tweens_;
};

/// The holder's scrubbing follows the foam being washed: the top of the letter or its lower half.
class SetWashBlendSystem final : public IExecuteSystem {
public:
    explicit SetWashBlendSystem(BathroomGameContext& game) : game_(game) {}

    void Execute() override {
        E* owner = game_.hoseOwnerEntity();
        const Ref<Animator> animator = AnimatorOf(owner);
        if (!animator || !game_.hasNeededBlend()) return;
        // Closes part of the gap in each frame, about 1/30 of it at 60 frames a second, so the
        // scrubbing slides from one half of the letter to the other without a jump.
        const float blend = Math::Lerp(animator->GetFloat("Blend"), game_.neededBlend().value, 2 * Time::Delta());
        owner->ReplaceResetAnimatorParameter("Blend", Vantorin::AnimatorValue(blend));
    }

private:
    BathroomGameContext& game_;
};

/// The holder's hands rise into the scrubbing; once it lets go they come down slower.
class HandsLayerControllSystem final : public IExecuteSystem {
public:
    explicit HandsLayerControllSystem(BathroomGameContext& game) : game_(game) {}

    void Execute() override {
        const float dt = Time::Delta();
        // The holder comes first, and the previous holder is handled while no current one has an
        // animator. The rates differ: at 60 frames a second the weight covers about 13 percent of
        // the gap on the way up and about 8 percent on the way down.
        if (const Ref<Animator> animator = AnimatorOf(game_.hoseOwnerEntity())) {
            if (animator->LayerCount() > kHandsLayer) {
                animator->SetLayerWeight(kHandsLayer, Math::Lerp(animator->LayerWeight(kHandsLayer), 1, dt * 8));
            }
        } else if (const Ref<Animator> old = AnimatorOf(game_.oldHoseOwnerEntity())) {
            if (old->LayerCount() > kHandsLayer) {
                old->SetLayerWeight(kHandsLayer, Math::Lerp(old->LayerWeight(kHandsLayer), 0, dt * 5));
            }
        }
    }

private:
    BathroomGameContext& game_;
};

/// The letter under the water is drawn along under the spray, as if the water pulled it, within the screen.
class LetterConvulsionSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit LetterConvulsionSystem(BathroomGameContext& game)
        : game_(game), inBase_(game.GetGroup(M::LetterFromBaseWord)) {}

    // Creates the entity that carries the two positions: the anchor, written by the enter system,
    // and the target, read by LetterConvulsionVizualizeSystem. Without a main camera the limits
    // stay at plus and minus 1e9, so the screen does not hold a letter back.
    void Initialize() override {
        E* entity = game_.CreateEntity();
        entity->AddLetterStartWashPosition(Vector3());
        entity->AddLetterConvulsionWashPosition(Vector3());
        if (const Ref<Camera> camera = Camera::Main()) {
            screenLeft_ = camera->ViewportToWorldPoint({0, 0, 0}).x + kConvulsionMargin;
            screenRight_ = camera->ViewportToWorldPoint({1, 1, 0}).x - kConvulsionMargin;
        }
    }

    void Execute() override {
        const E* owner = game_.hoseOwnerEntity();
        const E* spray = Spray(game_);
        if (!owner || !spray || !TransformOf(owner) || !spray->hasPosition()) return;
        // A reference, so assigning to `s` further down moves the stored anchor itself.
        Vector3& s = game_.letterStartWashPosition().value;
        const Vector3 o = owner->hasPosition() ? owner->position().value : owner->transform().value->Position();
        const float p = spray->position().value.x;
        const float l = screenLeft_, r = screenRight_;
        // Where none of the branches below applies, the target is the letter's own place, and it
        // stays put.
        Vector3 target = o;
        if (!owner->isLetterFromBaseWord()) {
            // The anchor works like a leash of 150. With the anchor at 500, a letter at 600
            // follows the head even if that is at 900; once it passes 650 it halts, and it follows
            // again when the head comes back to between 350 and 650. The first test also needs the
            // letter to be right of the left limit.
            if ((l < o.x && s.x - 150 < o.x && o.x < s.x + 150) || (s.x - 150 < p && p < s.x + 150)) {
                target = {p, s.y, s.z};
            }
        } else {
            // The letter's body hangs at an offset from its root, so in a pair it is root plus
            // `c`, not the root, that is compared with the head.
            const float c = owner->transform().value->GetChild(0)->LocalPosition().x;
            if ((s.x - 125 < o.x && o.x < s.x + 125) || (s.x + c - 125 < p && p < s.x + c + 125)) {
                // The holder is itself a letter of the base word, so the list is not empty and
                // front and back can be read. The first is taken as the left end of the pair and
                // the last as the right end.
                const auto pair = inBase_.GetEntities();
                const auto edge = [](E* letter) {
                    const Ref<Transform> root = letter->transform().value;
                    return root->Position().x + root->GetChild(0)->LocalPosition().x;
                };
                const float first = edge(pair.front()), last = edge(pair.back());
                const float ov = o.x + c;
                // Blocks a pull that would take the pair further out: to the left when its left
                // end is already past the left limit, or to the right when its right end is past
                // the right one. A pull back towards the middle is let through.
                if (!((first < l && p < ov) || (p > ov && last > r))) {
                    // Subtracting the offset puts the body and not the root under the head: head
                    // at 300 and offset 40 give a root at 260, and 260 + 40 = 300.
                    target = {p - c, s.y, s.z};
                    // With one end outside, the leash is laid anew from where the holder is now,
                    // so the pair can be drawn back in. The target above has by then been built
                    // from the old anchor's y and z.
                    if (first < l || last > r) s = o;
                }
            }
        }
        game_.letterConvulsionWashPosition().value = target;
    }

private:
    BathroomGameContext& game_;
    Group<E> inBase_;
    float screenLeft_ = -1e9f, screenRight_ = 1e9f;
};

// Moves the holder's transform towards the target that LetterConvulsionSystem has worked out, so
// it belongs after that system.
class LetterConvulsionVizualizeSystem final : public IExecuteSystem {
public:
    explicit LetterConvulsionVizualizeSystem(BathroomGameContext& game)
        : game_(game), inBase_(game.GetGroup(M::LetterFromBaseWord)) {}

    void Execute() override {
        E* owner = game_.hoseOwnerEntity();
        if (!owner || !TransformOf(owner) || !game_.hasLetterConvulsionWashPosition()) return;
        const Ref<Transform> root = owner->transform().value;
        const Vector3 o = root->Position();
        const Vector3 t = game_.letterConvulsionWashPosition().value;
        // With 8/60 of the gap covered in a frame of 1/60 s, a letter at 100 with its target at
        // 160 goes to 108. The cap at 1 keeps frames longer than 0.125 s from shooting past the
        // target.
        const float x = o.x + (t.x - o.x) * std::min(1.f, 8 * Time::Delta());
        if (owner->isLetterFromBaseWord()) {
            for (E* other : inBase_.GetEntities()) {
                if (other == owner || !TransformOf(other)) continue;
                const Vector3 p = other->transform().value->Position();
                // The other letters are shifted by the holder's step and not to a target of their
                // own, so the spacing of the pair is kept. In the example above they move by 8.
                other->transform().value->SetPosition({p.x + x - o.x, p.y, p.z});
            }
            root->SetPosition({x, t.y, t.z});
        } else {
            root->SetPosition({x, o.y, o.z});
        }
    }

private:
    BathroomGameContext& game_;
    Group<E> inBase_;
};

// The hose

class BathroomHoseWavingSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    // Swings the offset between the two ends of a range that grows while the head is low and
    // shrinks once it is up. The offset bends the hose's curve and rolls the head.
    explicit BathroomHoseWavingSystem(BathroomGameContext& game) : game_(game), level_(Level(game)) {}

    void Initialize() override {
        if (E* shower = game_.showerEntity()) shower->AddWavingOffset(0);
    }

    void Execute() override {
        E* shower = game_.showerEntity();
        const E* spray = Spray(game_);
        if (!shower || !spray) return;
        // At or above this height the hose comes to rest; lower down it sways.
        const bool stop = spray->transform().value->Position().y >= level_.hoseWavingBelowY;
        shower->isNeedStop(stop);
        const float smoothTime = stop ? 0.3f : 0.4f;
        const float dt = Time::Delta();
        if (stop) {
            // Easing alone would creep towards zero without reaching it, so below 0.5 the range is
            // set to exactly 0. The comparison with 0 further down depends on this.
            wavingRange_ = wavingRange_ < 0.5f ? 0 : Math::Lerp(wavingRange_, 0, dt * decreaseWavingSpeed_);
        } else {
            // Sway builds up slowly, at a rate of 0.7, and dies away fast, at a rate of 6.
            wavingRange_ = Math::Lerp(wavingRange_, level_.hoseWavingRange, dt * increaseWavingSpeed_);
        }
        if (wavingRange_ == 0 && stop) {
            deflection_ = 0;
        } else {
            // SmoothDamp slows down near its target. Aiming 100 beyond the range makes sure that
            // the offset still crosses the edge and turns: with a range of 50 it heads for 150 and
            // turns at 50.
            const float target = wavingRange_ + 100;
            if (moveLeft_) {
                deflection_ = Math::SmoothDamp(deflection_, -target, currentVelocity_, smoothTime, 2000, dt);
                if (deflection_ <= -wavingRange_) moveLeft_ = false;
            } else {
                deflection_ = Math::SmoothDamp(deflection_, target, currentVelocity_, smoothTime, 2000, dt);
                if (deflection_ >= wavingRange_) moveLeft_ = true;
            }
        }
        shower->ReplaceWavingOffset(deflection_);
    }

private:
    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
    float wavingRange_ = 0, deflection_ = 0, currentVelocity_ = 0;
    const float increaseWavingSpeed_ = 0.7f, decreaseWavingSpeed_ = 6;
    bool moveLeft_ = false;
};

// Builds the four control points of the hose's curve, from the shower down to the head. It creates
// the hose's entity on initialising, which BathroomCalculateHosePointsSystem then finds by id, so
// it has to be added first.
class BathroomCalculateHoseBezierPointsSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit BathroomCalculateHoseBezierPointsSystem(BathroomGameContext& game) : game_(game), level_(Level(game)) {}

    void Initialize() override {
        hose_ = game_.CreateEntity();
        hose_->AddBezierPoints(std::vector<Vector3>(4));
        hose_->AddJetId(kHoseId);
    }

    void Execute() override {
        const E* shower = game_.showerEntity();
        const E* spray = Spray(game_);
        if (!shower || !spray) return;
        const Ref<Transform> s = shower->transform().value;
        const Ref<Transform> r = spray->transform().value;
        const float w = shower->hasWavingOffset() ? shower->wavingOffset().value : 0;
        auto& points = hose_->bezierPoints().value;
        points[0] = s->Position() + s->Up() * level_.showerBezierUpCoefficientPoint0;
        // The sway is added here and subtracted at the next point, so the upper and lower parts of
        // the hose bow in opposite directions while both ends stay fixed to the shower and the
        // head.
        points[1] = s->Position() + s->Up() * level_.showerBezierUpCoefficientPoint1 + s->Right() * w;
        points[2] = r->Position() + r->Up() * level_.showerBezierUpCoefficientPoint2 - r->Right() * w;
        points[3] = r->Position() + r->Up() * level_.showerBezierUpCoefficientPoint3;
    }

private:
    BathroomGameContext& game_;
    const BathroomLevelSetings& level_;
    E* hose_ = nullptr;
};

/// Samples a curve at twenty points, the last a twentieth short of its end.
void Sample(E* curve) {
    // Both components must be there: the control points come with the curve's entity, and the
    // callers check for the sampled points. The values are overwritten in place, without a new
    // vector.
    auto& points = curve->jetPoints().value;
    const auto& controls = curve->bezierPoints().value;
    float t = 0;
    for (Vector3& point : points) {
        point = U::BezierPoint(t, controls);
        // The step depends on the number of points: with 20 of them t runs 0, 0.05, 0.10 and so on
        // up to 0.95.
        t += 1.f / static_cast<float>(points.size());
    }
}

// Samples the hose's curve in each frame, from the control points written by the system added just
// before it.
class BathroomCalculateHosePointsSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit BathroomCalculateHosePointsSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        if (E* hose = game_.GetEntityWithJetId(kHoseId)) hose->AddJetPoints(std::vector<Vector3>(sprayPointCount_));
    }

    void Execute() override {
        if (E* hose = game_.GetEntityWithJetId(kHoseId); hose && hose->hasJetPoints()) Sample(hose);
    }

private:
    BathroomGameContext& game_;
    const int sprayPointCount_ = kJetPoints;
};

/// Draws a curve's points into its line, which grows by a point a frame up to its limit.
void Draw(BathroomGameContext& game, int id) {
    const E* line = game.GetEntityWithLineRenderBathroom(id);
    const E* curve = game.GetEntityWithJetId(id);
    if (!line || !curve || !curve->hasJetPoints() || !line->lineRenderBathroom().lineRenderer) return;
    const Ref<LineRenderer> renderer = line->lineRenderBathroom().lineRenderer;
    // One limit serves the hose and the jets. Without it the limit is 0: a line does not grow, but
    // the points it already has are still updated.
    const int limit = game.hasVizualizeLineRendererPointCount() ? game.vizualizeLineRendererPointCount().value : 0;
    const auto& points = curve->jetPoints().value;
    if (renderer->PositionCount() < limit) renderer->SetPositionCount(renderer->PositionCount() + 1);
    // The smaller of the two counts keeps the loop inside both the line and the sampled points.
    const int count = std::min<int>(renderer->PositionCount(), static_cast<int>(points.size()));
    for (int i = 0; i < count; ++i) renderer->SetPosition(i, points[i]);
}

class BathroomVisualizeHoseSystem final : public IExecuteSystem {
public:
    explicit BathroomVisualizeHoseSystem(BathroomGameContext& game) : game_(game) {}
    void Execute() override { Draw(game_, kHoseId); }

private:
    BathroomGameContext& game_;
};

/// The water runs while a finger is down.
class WaterOffOnSystem final : public IExecuteSystem {
public:
    explicit WaterOffOnSystem(BathroomGameContext& game)
        : game_(game),
          letters_(game.GetGroup(M::LetterInCleaningCollider)),
          jets_(game.GetGroup(M::JetSprayControlTransform)) {
        // The source is looked up by name and may be missing, so it is tested again before it is
        // paused.
        if (const Ref<SceneObject> source = SceneObject::Find("ShowerAudioSource")) {
            audioSource_ = source->GetComponent<AudioSource>();
        }
    }

    void Execute() override {
        const E* shower = game_.showerEntity();
        if (!shower || !shower->hasWaterJets() || !shower->waterJets().value) return;
        const Ref<SceneObject> water = shower->waterJets().value->sceneObject;
        const bool finger = game_.isMouseTouch();
        const E* spray = Spray(game_);
        // Starting and stopping are not mirror images: water starts with a finger down and a head
        // that is not going back, but stops when the finger is up. A head going back under a held
        // finger does not stop water that is already running.
        const bool on = finger && !(spray && spray->isShowerGoBack());
        if (on && !water->ActiveSelf()) {
            TurnOn(water);
        } else if (!finger && water->ActiveSelf()) {
            TurnOff(water);
        }
    }

private:
    void TurnOn(const Ref<SceneObject>& water) {
        for (int id = 1; id <= jetCount_; ++id) {
            const E* line = game_.GetEntityWithLineRenderBathroom(id);
            if (line && line->lineRenderBathroom().lineRenderer) {
                // Cuts the lines back to three points, so that the jets shoot out anew and do not
                // appear at the length they had when the water last stopped.
                line->lineRenderBathroom().lineRenderer->SetPositionCount(kWaterOnPoints);
            }
        }
        if (game_.hasVizualizeLineRendererPointCount()) game_.vizualizeLineRendererPointCount().value = kJetPoints;
        E& settings = Settings(game_);
        // Here the delay belongs to the settings entity and goes with the flag on the next line;
        // the one on the washing jet is a separate timer for its collider.
        settings.ReplaceDelay(kJetEndDelay);
        settings.isNeedStartPlayingJetEndAnim(true);
        if (E* jet = game_.GetEntityWithJetId(jetWithCleaningCollider_)) {
            // The jet may still hold a delay from FinalBezierPointObjectSystem or from an earlier
            // start, so it is restarted where it exists and added where it does not.
            if (jet->hasDelay()) {
                jet->delay().value = kColliderDelay;
            } else {
                jet->AddDelay(kColliderDelay);
            }
            jet->isNeedOnShowerCollider(true);
        }
        // Comes last, so that the water is shown with its lines already cut short.
        water->SetActive(true);
    }

    void TurnOff(const Ref<SceneObject>& water) {
        E& settings = Settings(game_);
        // Both flags and the delay go together, so a start that was still waiting for its delay is
        // called off as well.
        settings.isNeedStartPlayingJetEndAnim(false);
        settings.isCanPlayJetEndAnim(false);
        if (settings.hasDelay()) settings.RemoveDelay();
        for (E* jet : jets_.GetEntities()) {
            if (jet->jetSprayControlTransform().value)
                jet->jetSprayControlTransform().value->sceneObject->SetActive(false);
        }
        // With the water off no letter may stay marked as standing in it.
        for (E* letter : letters_.GetEntities()) letter->isLetterInCleaningCollider(false);
        if (E* jet = game_.GetEntityWithJetId(jetWithCleaningCollider_)) {
            // The request is withdrawn as well as the collider switched off, as a quick tap may
            // end before the half-second delay has passed.
            jet->isNeedOnShowerCollider(false);
            if (const Ref<BoxCollider> collider = CleaningCollider(jet)) collider->SetEnabled(false);
        }
        water->SetActive(false);
        if (audioSource_) audioSource_->Pause();
    }

    BathroomGameContext& game_;
    Group<E> letters_, jets_;
    Ref<AudioSource> audioSource_;
    const int jetCount_ = kJetCount;
    const int jetWithCleaningCollider_ = kWashingJet;
};

/// Nine curves that fan out from the head, symmetric about the fifth, and fall further while a letter holds it.
class CalculateBezierJetSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit CalculateBezierJetSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        // Two smoothed points are kept for each jet: jet n uses the places 2n - 2 and 2n - 1, so
        // jet 3 uses 4 and 5. They start at the origin and ease out to the head from there.
        imaginePoints_.assign(2 * jetCount_, Vector3());
        for (int n = 1; n <= jetCount_; ++n) {
            E* jet = game_.CreateEntity();
            jet->AddBezierPoints(std::vector<Vector3>(4));
            jet->AddJetId(n);
        }
    }

    void Execute() override {
        const E* spray = Spray(game_);
        if (!spray) return;
        const Ref<Transform> head = spray->transform().value;
        const Vector3 p = head->Position(), u = head->Up(), r = head->Right();
        // The head's scale multiplies the sideways offsets, so the fan widens as the head grows
        // while washing.
        const float s = head->LocalScale().x;
        const float dt = Time::Delta();
        // The longer fall is not reached at once: the last point eases towards it below.
        const float fall = game_.isHoseOwner() ? 835.f : 650.f;
        const float widths[] = {points0Width_, points1Width_, points2Width_, points3Width_};
        for (int n = 1; n <= jetCount_; ++n) {
            E* jet = game_.GetEntityWithJetId(n);
            if (!jet || static_cast<int>(jet->bezierPoints().value.size()) < bezierPointCount_) continue;
            float a[4];
            // The middle jet, the foremost of the fan, lies along the head; the others spread to its sides.
            for (int k = 0; k < 4; ++k) {
                // Zero for the fifth jet, with equal steps to both sides. For the width 110 the
                // step is 22: the first jet gets -88, the fifth 0 and the ninth 88.
                a[k] = widths[k] / foregroundLineRenders_ * static_cast<float>(n) - widths[k];
            }
            // Odd and even jets lie at different depths, so neighbours that overlap do not share
            // the same one.
            const float zoff = n % 2 == 1 ? -0.55f : 2.f;
            auto& points = jet->bezierPoints().value;
            points[0] = p + r * (a[0] * s) + Vector3(0, 0, zoff);
            // A tilted head shifts this point sideways and in depth by 300 along its axis, yet the
            // drop is a fixed 200, so the water falls by the same amount at any lean.
            points[1] = {p.x - 300 * u.x + a[1] * s * r.x, p.y - 200, p.z - 300 * u.z + a[1] * s * r.z + zoff};
            Vector3& two = imaginePoints_[2 * n - 2];
            // Only x and y are eased, which makes the lower water trail behind a moving head; z is
            // taken directly, so the depth order of the jets does not lag.
            two.x = Math::Lerp(two.x, points[1].x + a[2] * s * r.x, Math::Clamp01(6 * dt));
            two.y = Math::Lerp(two.y, p.y - 400, Math::Clamp01(6 * dt));
            two.z = points[1].z + a[2] * s * r.z;
            points[2] = two;
            Vector3& three = imaginePoints_[2 * n - 1];
            three.x = Math::Lerp(three.x, points[1].x + a[3] * s * r.x, 5 * dt);
            three.y = Math::Lerp(three.y, p.y - fall, 5 * dt);
            three.z = points[1].z + a[3] * s * r.z;
            points[3] = three;
            // Shifts along the head's axis make the landing points uneven, in equal amounts for
            // jets that mirror each other. They are applied to the copy and not to the smoothed
            // point, so they do not add up from frame to frame.
            if (n == 2 || n == 8) points[3] += u * 25;
            if (n == 3 || n == 7) points[3] -= u * 25;
            if (n == 4 || n == 6) points[3] += u * 35;
            if (n == kWashingJet) points[3] -= u * 35;
        }
    }

private:
    BathroomGameContext& game_;
    const int bezierPointCount_ = 4;
    const int jetCount_ = kJetCount;
    const float points0Width_ = 110, points1Width_ = 150, points2Width_ = 30, points3Width_ = 15;
    const float foregroundLineRenders_ = 5;
    /// The smoothed third and fourth points of each jet.
    std::vector<Vector3> imaginePoints_;
};

// Turns the control points of the jets into points that can be drawn. Initialize looks the jets up
// by id, so CalculateBezierJetSystem has to have created them before.
class CalculateJetPointsSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit CalculateJetPointsSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        for (int n = 1; n <= kJetCount; ++n) {
            if (E* jet = game_.GetEntityWithJetId(n)) jet->AddJetPoints(std::vector<Vector3>(sprayPointCount_));
        }
    }

    void Execute() override {
        for (int n = 1; n <= kJetCount; ++n) {
            if (E* jet = game_.GetEntityWithJetId(n); jet && jet->hasJetPoints()) Sample(jet);
        }
    }

private:
    BathroomGameContext& game_;
    const int sprayPointCount_ = kJetPoints;
};

// Draws the jets through the same function as the hose, which also lets their lines grow back
// after the water has started.
class VisualizeJetPointsSystem final : public IExecuteSystem {
public:
    explicit VisualizeJetPointsSystem(BathroomGameContext& game) : game_(game) {}

    void Execute() override {
        for (int n = 1; n <= sprayCount_; ++n) Draw(game_, n);
    }

private:
    BathroomGameContext& game_;
    const int sprayCount_ = kJetCount;
};

/// Each jet's end object sits where its water lands; the fifth carries the collider that washes.
class FinalBezierPointObjectSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit FinalBezierPointObjectSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        const Ref<SceneObject> ends = SceneObject::Find("BezierLastPoints");
        // Pairs jet n with child n - 1 of the scene object, so the order of the children matters.
        // The loop ends early if the object is missing or has fewer children than there are jets.
        for (int n = 1; n <= sprayCount_ && ends && n <= ends->transform->ChildCount(); ++n) {
            E* jet = game_.GetEntityWithJetId(n);
            if (!jet) continue;
            const Ref<Transform> end = ends->transform->GetChild(n - 1);
            jet->AddJetEndObjectTransform(end);
            // May be an empty reference, so WaterOffOnSystem tests it before hiding the object.
            jet->AddJetSprayControlTransform(end->ChildCount() > 0 ? end->GetChild(0) : Ref<Transform>());
            // A random start between 0.1 and 1 s keeps the jets out of step with each other.
            jet->AddDelay(U::RandomFloat(0.1f, 1));
        }
    }

    void Execute() override {
        for (int n = 1; n <= sprayCount_; ++n) {
            const E* jet = game_.GetEntityWithJetId(n);
            if (!jet || !jet->hasJetEndObjectTransform() || !jet->hasJetPoints() ||
                !jet->jetEndObjectTransform().value) {
                continue;
            }
            // Uses the last sampled point and not the last control point, so the object sits at
            // the tip of the fully grown line.
            jet->jetEndObjectTransform().value->SetPosition(jet->jetPoints().value.back());
        }
    }

private:
    BathroomGameContext& game_;
    const int sprayCount_ = kJetCount;
};

}  // namespace

// Keep the order: the restriction follows the touch system whose target it replaces, and both
// checks follow the systems that send the head off, since they judge by whether it has a way
// point.
void AddShower(Feature& tree, TreeServices& services) {
    BathroomGameContext& game = services.game;
    tree.Add<ShowerFollowToTouchSystem>(game);
    tree.Add<ShowerMovementRestrictionSystem>(game);
    tree.Add<ShowerReturnSystem>(game);
    tree.Add<ShowerJumpSystem>(game);
    tree.Add<ShowerCheckJumpSystem>(game);
    tree.Add<ShowerBackSystem>(game, services.tweens);
    tree.Add<ShowerCheckBackSystem>(game);
    tree.Add<ShowerSprayIncreaseSystem>(game);
    tree.Add<ShowerSprayRotateSystem>(game);
}

void AddHoseOwner(Feature& tree, TreeServices& services) {
    BathroomGameContext& game = services.game;
    tree.Add<DelayBeforeBecomingHoseOwnerSystem>(game);
    // One map for both systems. Given a map each, the exit would not find the saved width, and the
    // holder's collider would stay wide.
    const auto widths = std::make_shared<ColliderWidths>();
    tree.Add<HandelShowerOwnerEnterSystem>(game, widths);
    tree.Add<HandelShowerOwnerExitSystem>(game, widths);
    tree.Add<BathroomBaseWordScalingSystem>(game, services.tweens);
    tree.Add<SetWashBlendSystem>(game);
    tree.Add<HandsLayerControllSystem>(game);
    tree.Add<LetterConvulsionSystem>(game);
    tree.Add<LetterConvulsionVizualizeSystem>(game);
}

// The order follows the data: sway, control points, samples, then lines. It matters on
// initialising too, since the systems that add sampled points and end objects look for entities
// created by the ones before them.
void AddHoseAndJets(Feature& tree, TreeServices& services) {
    BathroomGameContext& game = services.game;
    tree.Add<BathroomHoseWavingSystem>(game);
    tree.Add<BathroomCalculateHoseBezierPointsSystem>(game);
    tree.Add<BathroomCalculateHosePointsSystem>(game);
    tree.Add<BathroomVisualizeHoseSystem>(game);
    tree.Add<WaterOffOnSystem>(game);
    tree.Add<CalculateBezierJetSystem>(game);
    tree.Add<CalculateJetPointsSystem>(game);
    tree.Add<VisualizeJetPointsSystem>(game);
    tree.Add<FinalBezierPointObjectSystem>(game);
}

}  // namespace Zelk::Quorvane::Games::Bathroom
