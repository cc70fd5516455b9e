/*
 * Drives the bathyscaphe's tentacles through a cycle of entity flags: calm sway, reaching for a
 * target, carrying a letter and going home. A request picks a tentacle and a target, then
 * per-frame systems move the tentacle and measure its distance until it touches or grabs. A
 * touched fish or wrong letter runs its act and sends the tentacle back, while a grabbed letter is
 * carried by tweens and put into its slot. The position component and the tweens take turns at
 * steering a tentacle, so each handover from a tween has to stop it and copy the position back.
 */
#include <algorithm>

#include "app/core/sound/sounds.h"
#include "app/core/sound/state_with_sound.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/tween/tweens.h"
#include "games/bathyscaphe/bezier.h"
#include "games/bathyscaphe/bootstrap.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/systems/common.h"
#include "games/bathyscaphe/systems/features.h"
#include "games/bathyscaphe/systems/interactive_act.h"
#include "games/bathyscaphe/systems/systems.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

// Units a second, both for reaching and for going home; at 60 frames a second that is about 13
// units a frame.
constexpr float kTentacleSpeed = 800;
constexpr float kReachSeconds = 0.5f;
constexpr float kClawDepth = -2.3f;
// Closer than this to its start position, a tentacle counts as home.
constexpr float kRestDistance = 50;
constexpr float kSwaySeconds = 4;
constexpr float kCarrySeconds = 1.5f;
constexpr float kSwingOut = 1000;
constexpr float kPutInDistance = 100;
constexpr float kHaltSeconds = 1;

// A tentacle without a claw gives a null reference, so the result has to be tested, as
// SetClawDepth does.
Ref<Transform> ClawPart(const Entity* tentacle) {
    const Ref<Transform>& claw = tentacle->tentacleClawTransform().value;
    return claw ? claw->Find("CLAW_PART_CONTROL") : Ref<Transform>();
}

// Changes z alone and keeps x and y as they are. The depth is kClawDepth while a tentacle reaches
// out, and 0 again once TentacleDistanceToStart finds it home.
void SetClawDepth(const Entity* tentacle, float z) {
    if (const Ref<Transform> part = ClawPart(tentacle)) {
        const Vector3 local = part->LocalPosition();
        part->SetLocalPosition({local.x, local.y, z});
    }
}

/// Tweens the reach float of the tentacle's side on the bathyscaphe's animator.
void SetReach(BathyscapheGameContext& context, const Entity* tentacle, float reach) {
    const Ref<Animator> animator = BathyscapheAnimator(context);
    if (!animator) return;
    const std::string name = std::string(tentacle->isRigth() ? "RIGHT" : "LEFT") + "_HAND_SIZE";
    // The lambdas run on later frames, so they hold their own reference to the animator and test
    // it again on each call.
    Tweens::To([animator, name] { return animator ? animator->GetFloat(name) : 0.f; },
               [animator, name](float value) {
                   if (animator) animator->SetFloat(name, value);
               },
               reach, kReachSeconds)
        .SetTarget(animator);
}

/// The entity whose object a tentacle reaches for.
Entity* TargetOf(BathyscapheGameContext& context, const Entity* tentacle) {
    // Null means there is nothing to aim at: no target component, an empty transform, or no entity
    // found for that transform. Callers have to test for it.
    if (!tentacle->hasTentacleTargetTransform() || !tentacle->tentacleTargetTransform().value) return nullptr;
    return context.GetEntityWithTransformObject(tentacle->tentacleTargetTransform().value);
}

// A letter is aimed at through positionLetter when it has one; any other target uses its position
// component.
Vector2 AimPoint(const Entity* target) {
    return target->isLetter() && target->hasPositionLetter() ? target->positionLetter().value
                                                             : target->position().value;
}

// Distances to a target start from the claw's centre, not from the tentacle's position component,
// and leave depth out.
Vector2 ClawCentre(const Entity* tentacle) { return tentacle->tentacleCenter().value->Position().XY(); }

// Creates one entity for each pair of target object and claw. The target object becomes the
// entity's transformObject, the thing that later tweens move, while the claw and its centre serve
// for depth and distance.
class InitializationTentacleSystem final : public IInitializeSystem {
public:
    InitializationTentacleSystem(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> targets,
                                 std::vector<Ref<SceneObject>> tentacles)
        : context_(context),
          tentaclesTarget_(std::move(targets)),
          tentaclesClaw_(std::move(tentacles)),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {
        // The parameters have been moved from by now, so the loop reads the member. A missing claw
        // still adds an empty entry, which keeps the indices of both lists in step.
        for (const Ref<SceneObject>& tentacle : tentaclesClaw_)
            tentaclesCenter_.push_back(tentacle ? tentacle->transform->Find("CenterCLAW") : Ref<Transform>());
    }

    void Initialize() override {
        for (const Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            const float b = bathyscaphe->transformObject().value->Position().y;
            // Pairs the lists by index and stops at the shorter one. Index 0 is the left side.
            for (std::size_t i = 0; i < tentaclesTarget_.size() && i < tentaclesClaw_.size(); ++i) {
                const Vector2 start = tentaclesTarget_[i]->transform->Position().XY();
                Entity* tentacle = context_.CreateEntity();
                tentacle->isTentacles(true);
                if (i == 0)
                    tentacle->isLeft(true);
                else
                    tentacle->isRigth(true);
                // TentacleSetTarget builds trigger names from this name, such as LEFT_CLAW_IDLE,
                // so a change here must be matched in the animator.
                tentacle->AddName(i == 0 ? "LEFT_CLAW" : "RIGHT_CLAW");
                // A tentacle begins in the going-home state although it is already there, so
                // TentacleDistanceToStart can switch it to the calm sway.
                tentacle->isTentacleMoveToStart(true);
                tentacle->AddPosition(start);
                tentacle->AddTransformObject(tentaclesTarget_[i]->transform);
                tentacle->AddTentacleCenter(tentaclesCenter_[i]);
                tentacle->AddTentacleClawTransform(tentaclesClaw_[i]->transform);
                tentacle->AddStartPosition(start);
                // Mirrors the start point across the bathyscaphe's height, to give the far end of
                // the calm sway. With the bathyscaphe at y 100 and a start at y 40, the finish
                // lies at y 160.
                tentacle->AddFinishPosition({start.x, 2 * b - start.y});
                tentacle->AddIDTentacle(static_cast<int>(i));
                tentacle->AddSpeed(kTentacleSpeed);
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    std::vector<Ref<SceneObject>> tentaclesTarget_;
    std::vector<Ref<SceneObject>> tentaclesClaw_;
    std::vector<Ref<Transform>> tentaclesCenter_;
    Group<Entity> bathyscaphes_;
};

// Refreshes the distance that the two reach checks read. Carrying tentacles are left out because
// the grab removes their distance, and ReplaceTargetDistance would bring it back.
class TentaclesDistanceTargetSystem final : public IExecuteSystem {
public:
    explicit TentaclesDistanceTargetSystem(BathyscapheGameContext& context)
        : context_(context),
          tentacles_(
              context.GetGroup(AllOf(M::Tentacles, M::TentacleTargetTransform).NoneOf(M::TentacleLetterMovement))) {}

    void Execute() override {
        for (Entity* tentacle : tentacles_.GetEntities()) {
            if (const Entity* target = TargetOf(context_, tentacle))
                tentacle->ReplaceTargetDistance(Vector2::Distance(ClawCentre(tentacle), AimPoint(target)));
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> tentacles_;
};

// Handles targets that are not letters to collect. Within distanceClaw it triggers the claw's idle
// animation, and within distanceContact it touches the target. At 450 units only the trigger can
// fire; at 280 the touch follows in the same step.
class TentacleReachesToInteractiveDistance final : public IExecuteSystem {
public:
    explicit TentacleReachesToInteractiveDistance(BathyscapheGameContext& context)
        : context_(context),
          tentacles_(context.GetGroup(AllOf(M::Tentacles, M::TargetInteractive))),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)),
          sounds_(context.GetGroup(M::SoundsGame)) {}

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            for (Entity* sound : sounds_.GetEntities()) {
                for (Entity* tentacle : tentacles_.GetEntities()) {
                    // Touch removes the distance, so this test also keeps a touched tentacle from
                    // being handled again for a further sound or bathyscaphe in the same frame.
                    if (!tentacle->hasTargetDistance()) continue;
                    const float d = tentacle->targetDistance().value;
                    // claw_ holds the trigger back on the following frames, until Touch clears it.
                    if (d < distanceClaw && !claw_) {
                        TriggerBathyscaphe(context_, tentacle->isLeft() ? "LEFT_CLAW_IDLE" : "RIGHT_CLAW_IDLE");
                        claw_ = true;
                    }
                    if (d >= distanceContact) continue;
                    Touch(bathyscaphe, sound, tentacle);
                }
            }
        }
    }

private:
    void Touch(Entity* bathyscaphe, Entity* sound, Entity* tentacle) {
        // Looked up first, because the target transform it depends on is removed further down.
        Entity* target = TargetOf(context_, tentacle);
        if (target && target->isFish())
            interactiveAct_ = std::make_shared<FishInteractiveAct>(sound);
        else if (target && target->isWrongLetter())
            interactiveAct_ = std::make_shared<WrongLetterInteractiveAct>();
        else
            interactiveAct_.reset();
        TriggerBathyscaphe(context_, "WRONG");
        TriggerBathyscaphe(context_, "EYES_STOP");
        // A target that is gone, or is neither a fish nor a wrong letter, gets no act; the
        // bathyscaphe still reacts and the tentacle still turns back.
        if (interactiveAct_ && target) interactiveAct_->Act(target);
        // Going home and dropping the target belong together: with TentacleTargetTransform left in
        // place, TentacleLookAtTargetSystem would keep pulling the tentacle towards the target.
        tentacle->isTentacleMoveToStart(true);
        tentacle->isTentacleSeeAtLetter(false);
        tentacle->isTargetInteractive(false);
        tentacle->RemoveTentacleTargetTransform();
        tentacle->RemoveTargetDistance();

        // The callback runs a second later, so it holds a reference to the entity and tests it
        // before use.
        const Ref<Entity> kept = bathyscaphe;
        BathyscapheGameContext* context = &context_;
        kept->isMoveStop(true);
        kept->needSpeed().value = 0;
        Tweens::NewSequence().Wait(kHaltSeconds).Call([kept, context] {
            if (!kept) return;
            kept->isMoveStop(false);
            context->CreateEntity()->isNeedMove(true);
            context->CreateEntity()->AddNeedBlockInput(true);
            kept->isNeedMoveDown(true);
        });
        SetReach(context_, tentacle, 0);
        claw_ = false;
    }

    BathyscapheGameContext& context_;
    Group<Entity> tentacles_;
    Group<Entity> bathyscaphes_;
    Group<Entity> sounds_;

public:
    float distanceClaw = 500;
    float distanceContact = 300;

private:
    bool claw_ = false;
    std::shared_ptr<InteractiveAct> interactiveAct_;
};

// Grabs a letter once the claw is within distanceClaw of it. It hands the pair over by flags: the
// letter gets LetterMoveToBathyscaphe for PutLetterSystem, and the tentacle gets
// TentacleLetterMovement, which starts MoveLetterInBathyscapheSystem.
class TentacleReachesToLetterDistance final : public IExecuteSystem {
public:
    explicit TentacleReachesToLetterDistance(BathyscapheGameContext& context)
        : context_(context),
          tentacles_(context.GetGroup(AllOf(M::Tentacles, M::TargetLetter))),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

    void Execute() override {
        // The loop only asks for a bathyscaphe to exist. A second round finds nothing to do for a
        // tentacle that has grabbed, since its distance is gone.
        for (int i = 0; i < bathyscaphes_.Count(); ++i) {
            for (Entity* tentacle : tentacles_.GetEntities()) {
                if (!tentacle->hasTargetDistance() || tentacle->targetDistance().value >= distanceClaw) continue;
                Entity* letter = TargetOf(context_, tentacle);
                if (!letter) continue;
                // The letter's own movement ends here, so that it no longer competes with the
                // carrying.
                letter->isMovable(false);
                if (letter->hasLetterMoveToTentacle()) letter->RemoveLetterMoveToTentacle();
                letter->isLetterMoveToBathyscaphe(true);
                tentacle->isTargetLetter(false);
                letter->ReplaceIDTentacleOnTarget(tentacle->iDTentacle().value);
                // This also takes the tentacle out of the groups that measure and chase. The
                // target transform stays, because Carry finds the letter through it; LetGo removes
                // it.
                tentacle->isTentacleLetterMovement(true);
                tentacle->RemoveTargetDistance();
                tentacle->isTentacleSeeAtLetter(false);
            }
        }
    }

    float distanceClaw = 120;

private:
    BathyscapheGameContext& context_;
    Group<Entity> tentacles_;
    Group<Entity> bathyscaphes_;
};

// Turns each request into a reaching tentacle. A tentacle that is carrying a letter cannot be
// chosen, but one that is going home or reaching for something else can be sent on.
class TentacleSetTarget final : public IExecuteSystem {
public:
    explicit TentacleSetTarget(BathyscapheGameContext& context)
        : context_(context),
          free_(context.GetGroup(AllOf(M::Tentacles).NoneOf(M::TentacleLetterMovement))),
          requests_(context.GetGroup(M::NeedTentacleFindTarget)),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

    void Execute() override {
        for (const Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            for (Entity* request : requests_.GetEntities()) {
                // Copied before the request is destroyed. The request is used up even when no
                // target or tentacle is found, so it is not tried again on the next frame.
                const Ref<SceneObject> object = request->needTentacleFindTarget().target;
                request->Destroy();
                Entity* target = object ? context_.GetEntityWithTransformObject(object->transform) : nullptr;
                if (!target) continue;
                // The sides are crossed: a target at x 300 with the bathyscaphe at x 100 is taken
                // by the left tentacle. An equal x goes to the right one.
                const bool rightOfUs = target->position().value.x > bathyscaphe->position().value.x;
                const auto tentacles = free_.GetEntities();
                const auto chosen = std::ranges::find_if(tentacles, [&](const Entity* tentacle) {
                    return rightOfUs ? tentacle->isLeft() : tentacle->isRigth();
                });
                // The wanted side may be busy carrying; the request is then dropped and not passed
                // to the other side.
                if (chosen == tentacles.end()) continue;
                Entity* tentacle = *chosen;
                for (const Entity* other : tentacles) {
                    if (other != tentacle)
                        TriggerBathyscaphe(context_,
                                           other->name().value + (Random::Range(0, 2) == 0 ? "_IDLE" : "_IDLE2"));
                }
                tentacle->ReplaceTentacleTargetTransform(object->transform);
                // Replaces a distance left from an earlier target at once, so the reach checks
                // cannot act on the old value.
                tentacle->ReplaceTargetDistance(Vector2::Distance(ClawCentre(tentacle), target->position().value));
                tentacle->isTentacleSeeAtLetter(true);
                tentacle->isTentacleMoveToStart(false);
                // Clearing the calm flag sets off FinishTentacleCalm, which ends the endless sway;
                // without it the sway tween would go on moving the same transform.
                tentacle->isTentacleCalm(false);
                tentacle->isTargetLetter(false);
                // A tentacle sent on while it still reached for a fish or a wrong letter drops that target too, or
                // a right letter would get the touch meant for those.
                tentacle->isTargetInteractive(false);
                SetReach(context_, tentacle, 1);
                SetClawDepth(tentacle, kClawDepth);
                if (target->isLetter())
                    tentacle->isTargetLetter(true);
                else
                    tentacle->isTargetInteractive(true);
                if (target->isFish()) {
                    const Ref<Transform> fish = object->transform;
                    const Vector3 scale = fish->LocalScale();
                    // Brings the fish to full size but keeps the way it faces: an x scale of -0.6
                    // becomes -1, and 0.6 becomes 1.
                    const float s = scale.x > 0 ? 1.f : -1.f;
                    Tweens::NewSequence().Append(Tweens::Scale(fish, Vector3{s, 1, scale.z}, 1));
                }
                PlayEffect(context_, Effect::Chase);
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> free_;
    Group<Entity> requests_;
    Group<Entity> bathyscaphes_;
};

// Moves the position component towards the target as it is now, so a moving target is followed.
// MoveTowards stops at the aim point and does not overshoot it.
class TentacleLookAtTargetSystem final : public IExecuteSystem {
public:
    explicit TentacleLookAtTargetSystem(BathyscapheGameContext& context)
        : context_(context),
          tentacles_(
              context.GetGroup(AllOf(M::Tentacles, M::TentacleTargetTransform).NoneOf(M::TentacleLetterMovement))) {}

    void Execute() override {
        for (Entity* tentacle : tentacles_.GetEntities()) {
            if (const Entity* target = TargetOf(context_, tentacle)) {
                tentacle->position().value = Vector2::MoveTowards(tentacle->position().value, AimPoint(target),
                                                                  tentacle->speed().value * Time::Delta());
            }
        }
    }

private:
    BathyscapheGameContext& context_;
    Group<Entity> tentacles_;
};

// The way home. TentacleSetTarget clears TentacleMoveToStart when it assigns a target, otherwise
// this system and TentacleLookAtTargetSystem would pull one tentacle in two directions.
struct TentacleMoveToStartPositionSystem final : GroupSystem<Entity> {
    explicit TentacleMoveToStartPositionSystem(BathyscapheGameContext& context)
        : GroupSystem(context, AllOf(M::Tentacles, M::TentacleMoveToStart)) {}

    void Process(Entity* tentacle) override {
        tentacle->position().value = Vector2::MoveTowards(tentacle->position().value, tentacle->startPosition().value,
                                                          tentacle->speed().value * Time::Delta());
    }
};

// Carries a grabbed letter in two parts: the tentacle's target object is tweened along a curve
// towards the slot, then LetGo releases the letter to fly the rest alone while the tentacle goes
// home.
class MoveLetterInBathyscapheSystem final : public ReactiveSystem<Entity> {
public:
    explicit MoveLetterInBathyscapheSystem(BathyscapheGameContext& context)
        : ReactiveSystem(context, M::TentacleLetterMovement.Added()),
          context_(context),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

protected:
    bool Filter(Entity* tentacle) override { return tentacle->isTentacleLetterMovement(); }

    void React(const std::vector<Entity*>& tentacles) override {
        for (const Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            for (Entity* tentacle : tentacles) Carry(bathyscaphe, tentacle);
        }
    }

private:
    void Carry(const Entity* bathyscaphe, Entity* tentacle) {
        // Set anew for each tentacle, since a longer path for an earlier one may have changed it.
        timeAnimationMove_ = timeAnimationMoveNormal_;
        Entity* letter = TargetOf(context_, tentacle);
        if (!letter || !letter->hasIDTarget()) return;
        const Entity* slot = context_.GetEntityWithIDPositionLetter(letter->iDTarget().value);
        if (!slot) return;
        // The sign gives both the side of the swing-out point and the side to which the path's
        // stretches bulge.
        const int k = tentacle->isLeft() ? 1 : -1;
        letter->isLetterMoveInTentacle(true);

        const Vector3 centre = tentacle->tentacleCenter().value->Position();
        const Vector2 home = bathyscaphe->position().value;
        std::vector<Vector3> points{centre};
        // A claw above the bathyscaphe first swings out to the side and just below its centre,
        // rather than heading straight for the slot. The extra stretch needs more time: 1.5 * 1.6
        // gives 2.4 seconds.
        if (centre.y > home.y) {
            points.push_back({home.x + static_cast<float>(k) * kSwingOut, home.y - 19, 0});
            timeAnimationMove_ = kCarrySeconds * 1.6f;
        }
        const Ref<Transform> place = slot->transformObject().value;
        points.push_back(place->Position());
        // One direction for each stretch, so one fewer than the points: two points take one, three
        // take two.
        const std::vector<Vector3> path =
            traectory_.StartCalculationFunction(points, std::vector<int>(points.size() - 1, k));
        // The callbacks below get this copy, because the member may change with the next tentacle
        // before they run.
        const float seconds = timeAnimationMove_;

        const Ref<Animator> body = BathyscapheAnimator(context_);
        const std::string clawBool = tentacle->isLeft() ? "LEFT_CLAW" : "RIGHT_CLAW";
        if (body) body->SetBool(clawBool, true);
        // Ends the claw's state before the release: 1.35 seconds into a 1.5 second carry.
        Tweens::NewSequence().Wait(0.9f * seconds).Call([body, clawBool] {
            if (body) body->SetBool(clawBool, false);
        });

        if (const Ref<Animator> face = letter->animator().animator) {
            face->SetBool("SPACE_2", false);
            // The second giggle fills two of the three places, so it is the likelier one.
            static const std::array<std::string, 3> giggles{"Bathyscaphe_giggles_1", "Bathyscaphe_giggles_2",
                                                            "Bathyscaphe_giggles_2"};
            AnimatorUtils::SetCondition(face, giggles[Random::Range(0, 3)]);
            face->SetBool("GIGGLES", true);
        }

        const Ref<Entity> carrier = tentacle;
        const Ref<Entity> carried = letter;
        const Ref<Transform> target = tentacle->transformObject().value;
        BathyscapheGameContext* context = &context_;
        // With a carry of 1.5 seconds, the path starts at 0.75 and LetGo comes at 1.875, a quarter
        // of the path's time before it would end at 2.25.
        Tweens::NewSequence()
            .Wait(0.75f)
            .Call([carrier, target, path, seconds] {
                if (!carrier || !target) return;
                // From here the tween steers the target object. The flag set next marks this, and
                // LetGo clears it when the position component takes over again.
                Tweens::Path(target, path, seconds).SetEase(Ease::InQuad);
                carrier->isNotNeedSyncPositionAndTransform(true);
            })
            .Wait(0.75f * seconds)
            .Call([context, carrier, carried, target, place, k, seconds] {
                LetGo(*context, carrier, carried, target, place, k, seconds);
            });
    }

    // Runs from a tween callback, so it is static and gets all it needs as arguments. Each
    // reference is tested because its object may have gone during the carry.
    static void LetGo(BathyscapheGameContext& context, const Ref<Entity>& tentacle, const Ref<Entity>& letter,
                      const Ref<Transform>& target, const Ref<Transform>& place, int k, float seconds) {
        if (!tentacle || !letter || !target || !place) return;
        // Stops the unfinished path first; it would otherwise drag the target object on towards
        // the slot while the tentacle goes home.
        Tweens::Kill(target);
        tentacle->isTentacleLetterMovement(false);
        tentacle->isNotNeedSyncPositionAndTransform(false);
        tentacle->isTentacleMoveToStart(true);
        // The component was not updated during the tween, so the way home has to begin from where
        // the object really is.
        tentacle->position().value = target->Position().XY();

        const Ref<Transform> object = letter->transformObject().value;
        const Vector2 from = letter->positionLetter().value;
        // The letter starts from its own position and bulges to the same side as the carry did.
        std::vector<Vector3> path =
            BeziePaths().StartCalculationFunction({{from.x, from.y, 0}, place->Position()}, {k});
        // Keeps the letter at its present depth for the whole flight instead of sliding to the
        // slot's depth.
        BeziePaths::SetZ(path, object->Position().z);
        // Takes the quarter that was cut from the carry, 0.375 of 1.5 seconds, so the letter
        // arrives when the full path would have ended.
        Tweens::Path(object, path, 0.25f * seconds).SetEase(Ease::OutSine);
        letter->isNotNeedSyncPositionAndTransform(true);
        letter->isLetterMoveInTentacle(false);
        // Only now may the target go, as Carry needed it to find the letter.
        if (tentacle->hasTentacleTargetTransform()) tentacle->RemoveTentacleTargetTransform();
        SetReach(context, tentacle.Get(), 0);
        const float z = object->LocalScale().z;
        // Shrinking takes 0.15 of the carry time against 0.25 for the flight, so it is planned to
        // end before the letter arrives.
        Tweens::Scale(object, Vector3{0.4f, 0.4f, z}, 0.15f * seconds);
    }

    BathyscapheGameContext& context_;
    Group<Entity> bathyscaphes_;
    float timeAnimationMoveNormal_ = kCarrySeconds;
    float timeAnimationMove_ = kCarrySeconds;
    BeziePaths traectory_;
};

// Watches letters on their way to the bathyscaphe and fixes each one to its slot when it comes
// within kPutInDistance, measured without depth. It doesn't wait for the flight tween to end.
class PutLetterSystem final : public IExecuteSystem {
public:
    explicit PutLetterSystem(BathyscapheGameContext& context)
        : context_(context),
          letters_(context.GetGroup(AllOf(M::Letter, M::LetterMoveToBathyscaphe))),
          bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

    void Execute() override {
        for (Entity* bathyscaphe : bathyscaphes_.GetEntities()) {
            for (Entity* letter : letters_.GetEntities()) {
                const Entity* slot = context_.GetEntityWithIDPositionLetter(letter->iDTarget().value);
                if (!slot) continue;
                const Ref<Transform>& object = letter->transformObject().value;
                const Ref<Transform>& place = slot->transformObject().value;
                if (Vector2::Distance(object->Position().XY(), place->Position().XY()) >= kPutInDistance) continue;
                PutIn(bathyscaphe, letter, object, place);
            }
        }
    }

private:
    void PutIn(Entity* bathyscaphe, Entity* letter, const Ref<Transform>& object, const Ref<Transform>& place) {
        // A silhouette is optional; a letter without one is put in just the same.
        if (const Entity* silhouette = context_.GetEntityWithIDSilhouette(letter->iDTarget().value))
            silhouette->transformObject().value->sceneObject->SetActive(false);
        // Keeps the world placement on reparenting; the next two lines then snap the letter to the
        // slot's middle, 5 units along its negative z, with no rotation.
        object->SetParent(place, true);
        object->SetLocalPosition({0, 0, -5});
        object->SetLocalRotation(Quaternion::Identity());
        // Without this the flight tween could go on moving the letter after it has been fixed in
        // place.
        Tweens::Kill(object);
        context_.CreateEntity()->isNeedMove(true);
        context_.CreateEntity()->AddNeedBlockInput(true);
        if (letter->hasIDTentacleOnTarget()) letter->RemoveIDTentacleOnTarget();
        // Clearing these two flags takes the letter out of letters_, so it is put in and voiced
        // once.
        letter->isLetter(false);
        letter->isLetterMoveToBathyscaphe(false);
        TriggerBathyscaphe(context_, "RIGHT");
        if (const Ref<Animator> face = letter->animator().animator) {
            face->SetBool("GIGGLES", false);
            face->SetTrigger("SLIDE_RIGHT");
        }
        Sounds::VoiceLetter(letter->voiceLetter().value);
        context_.isPutLetterInBathyscaphe(true);
        TriggerBathyscaphe(context_, "EYES_STOP");
        // The steps from here end the bathyscaphe's pursuit of the letter: no look-at point, no
        // move to a target or letter, and a request to go down.
        if (bathyscaphe->hasLookAtPoint()) bathyscaphe->RemoveLookAtPoint();
        bathyscaphe->isBathyscapheMoveToTarget(false);
        bathyscaphe->isNeedMoveDown(true);
        bathyscaphe->isBathyscapheMoveToLetter(false);
    }

    BathyscapheGameContext& context_;
    Group<Entity> letters_;
    Group<Entity> bathyscaphes_;
};

// Switches a tentacle from going home to calm when it is less than kRestDistance from its start:
// 49 units will do, 50 will not. While each bathyscaphe has BlockIdle, tentacles stay in the
// going-home state.
class TentacleDistanceToStart final : public IExecuteSystem {
public:
    explicit TentacleDistanceToStart(BathyscapheGameContext& context)
        : bathyscaphes_(context.GetGroup(AllOf(M::Bathyscaphe).NoneOf(M::BlockIdle))),
          tentacles_(context.GetGroup(AllOf(M::Tentacles, M::TentacleMoveToStart))) {}

    void Execute() override {
        for (int i = 0; i < bathyscaphes_.Count(); ++i) {
            for (Entity* tentacle : tentacles_.GetEntities()) {
                if (Vector2::Distance(tentacle->position().value, tentacle->startPosition().value) >= kRestDistance)
                    continue;
                tentacle->isTentacleMoveToStart(false);
                tentacle->isTentacleCalm(true);
                // Undoes the depth that TentacleSetTarget gave the claw for reaching.
                SetClawDepth(tentacle, 0);
            }
        }
    }

private:
    Group<Entity> bathyscaphes_;
    Group<Entity> tentacles_;
};

// Starts the sway when a tentacle becomes calm. It is a tween on the target object, so the
// position component stands still until FinishTentacleCalm copies the place back.
class StartTentacleCalm final : public ReactiveSystem<Entity> {
public:
    explicit StartTentacleCalm(BathyscapheGameContext& context)
        : ReactiveSystem(context, M::TentacleCalm.Added()), context_(context) {}

protected:
    bool Filter(Entity* tentacle) override { return tentacle->isTentacleCalm(); }

    void React(const std::vector<Entity*>& tentacles) override {
        for (Entity* tentacle : tentacles) {
            const Vector2 end = tentacle->finishPosition().value;
            // Starts from where the tentacle is, near its start position, and swings to the finish
            // and back without end. Each way takes 4 seconds, so a full sway takes 8.
            Tweens::Move(tentacle->transformObject().value, {end.x, end.y, 0}, timeMove_)
                .SetLoops(-1, LoopType::Yoyo)
                .SetEase(Ease::InOutQuad);
            tentacle->isNotNeedSyncPositionAndTransform(true);
            PlayEffect(context_, Effect::MechHands);
        }
    }

private:
    BathyscapheGameContext& context_;
    float timeMove_ = kSwaySeconds;
};

// Ends the sway and gives control back to the position component. The tween loops for ever, so it
// stops only by being killed.
struct FinishTentacleCalm final : ReactiveSystem<Entity> {
    explicit FinishTentacleCalm(BathyscapheGameContext& context) : ReactiveSystem(context, M::TentacleCalm.Removed()) {}

    // Passes over an entity that is no longer a tentacle, or that became calm again before the
    // reaction ran.
    bool Filter(Entity* tentacle) override { return tentacle->isTentacles() && !tentacle->isTentacleCalm(); }

    void React(const std::vector<Entity*>& tentacles) override {
        for (Entity* tentacle : tentacles) {
            const Ref<Transform>& target = tentacle->transformObject().value;
            Tweens::Kill(target);
            tentacle->isNotNeedSyncPositionAndTransform(false);
            // Without this copy the tentacle would jump back to where it was before the sway
            // began.
            tentacle->position().value = target->Position().XY();
        }
    }
};

}  // namespace

namespace Systems {

// The classes live in an unnamed namespace, so these factories are the way to build them from
// elsewhere. The Bathyscaphe qualifier is needed, since the bare name would find the function
// itself.
std::unique_ptr<ISystem> TentacleSetTarget(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::TentacleSetTarget>(context);
}
std::unique_ptr<ISystem> TentacleReachesToInteractiveDistance(BathyscapheGameContext& context) {
    return std::make_unique<Bathyscaphe::TentacleReachesToInteractiveDistance>(context);
}

}  // namespace Systems

// Scares the fish off: it speeds up, is put far away after 2 seconds, and gets its start trigger a
// second later. The callbacks capture references and not the act, which Touch may replace while
// the sequence runs.
void FishInteractiveAct::Act(Entity* fish) {
    const Ref<Animator> animator = fish->hasAnimator() ? fish->animator().animator : Ref<Animator>();
    if (animator) animator->SetTrigger("FAST");
    if (entitySound && entitySound->hasAudioSourceBathyscaphe())
        PlayEffect(entitySound->audioSourceBathyscaphe().value, entitySound->soundsIncorrectEnviroment().value);
    const Ref<Entity> kept = fish;
    Tweens::NewSequence()
        .Call([animator] {
            if (animator) animator->SetTrigger("FAST");
        })
        .Wait(2)
        .Call([kept, animator] {
            // Tested again because the fish may have lost its position or be gone after the wait.
            if (kept && kept->hasPosition()) kept->position().value = {100000, 1000000};
            if (animator) animator->SetTrigger("MOVE");
        })
        .Wait(1)
        .Call([animator] {
            if (animator) animator->SetTrigger("FISH_START");
        });
}

// Shows the wrong face for a second, then sends the letter spinning away upwards. A pivot object
// does the moving, so rotation and drift can be two separate tweens.
void WrongLetterInteractiveAct::Act(Entity* letter) {
    const Ref<Animator> animator = letter->hasAnimator() ? letter->animator().animator : Ref<Animator>();
    if (animator) {
        animator->SetBool("SPACE_2", false);
        animator->Play("FACE_WRONG", 1);
    }
    const Ref<Entity> kept = letter;
    Tweens::NewSequence().Wait(1).Call([kept, animator] {
        if (!kept || !kept->hasTransformObject()) return;
        const Ref<Transform> object = kept->transformObject().value;
        if (!object) return;
        const Ref<SceneObject> pivot = SceneObject::Create("Pivot");
        // The pivot sits 240 above the letter, which then hangs 240 below it: a letter at y 100
        // gets a pivot at y 340 and keeps its place. As the pivot turns, the letter circles at
        // that radius.
        pivot->transform->SetPosition(object->Position() + Vector3{0, 240, 0});
        object->SetParent(pivot->transform, true);
        object->SetLocalPosition({0, -240, 0});
        kept->isRotationWrongLetter(true);
        // The tweens place the letter from here on, through its parent, as in the other handovers.
        kept->isNotNeedSyncPositionAndTransform(true);
        // Linear easing and incremental loops of 360 degrees give a steady turn every 4 seconds,
        // with no pause between rounds.
        Tweens::Rotate(pivot->transform, {0, 0, 360}, 4, RotateMode::Beyond360)
            .SetLoops(-1, LoopType::Incremental)
            .SetEase(Ease::Linear);
        // Sideways it may go either way, but upwards by at least 5000 units: draws of -0.5 and
        // 0.75 give a drift of (-5000, 7500) over 15 seconds.
        const Vector3 away{Random::Range(-1.f, 1.f) * 10000, Random::Range(0.5f, 1.f) * 10000, 0};
        Tweens::Move(pivot->transform, pivot->transform->Position() + away, 15).SetEase(Ease::Linear);
        if (animator) animator->SetBool("SPACE_2", true);
    });
}

FeatureTentacles::FeatureTentacles(BathyscapheGameContext& context, std::vector<Ref<SceneObject>> realTentacles,
                                   std::vector<Ref<SceneObject>> tentaclesTarget) {
    // The lists change places here: this constructor takes the real tentacles first, the system
    // takes the targets first. Both have the same type, so the compiler would not notice a mix-up.
    Add<InitializationTentacleSystem>(context, tentaclesTarget, realTentacles);
    // Added ahead of the two reach checks, which read the distance it writes.
    Add<TentaclesDistanceTargetSystem>(context);
    Add<TentacleReachesToInteractiveDistance>(context);
    Add<TentacleReachesToLetterDistance>(context);
    Add<TentacleSetTarget>(context);
    Add<TentacleLookAtTargetSystem>(context);
    Add<TentacleMoveToStartPositionSystem>(context);
    Add<MoveLetterInBathyscapheSystem>(context);
    Add<PutLetterSystem>(context);
    Add(MakeStartCatScene(context));
    Add<TentacleDistanceToStart>(context);
    // The calm reactions come after the systems that change their flag: TentacleSetTarget clears
    // it and TentacleDistanceToStart sets it.
    Add<StartTentacleCalm>(context);
    Add<FinishTentacleCalm>(context);
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
