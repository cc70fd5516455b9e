// The claw over the basket, the camera that flies with it to the platforms, the basket's walls and the taps on the
// empty part of the screen.

#include <fmt/format.h>

#include "app/core/extensions/scene_extensions.h"
#include "app/world/components/eggs.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/screen_size_feature.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/tween/tweens.h"
#include "games/eggs/behaviours.h"
#include "games/eggs/systems.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Eggs {
namespace {

using M = EggsGameMatcher;
using E = EggsGameEntity;
using Zelk::Utils::Utils::RandomInt;

// Serves both as way point 0, the home the claw returns to, and as the height HandAppearanceSystem
// brings it down to.
constexpr Vector2 kStartingPoint{0, 267};
constexpr float kAppearDelay = 0.1f;
constexpr float kAppearSeconds = 3.3f;
constexpr float kIntroAt = 0.4f;
constexpr float kIdleEvery = 7;
constexpr float kGrabDistance = 600;
constexpr float kLift = 600;
constexpr float kAbovePlatform = 270;
// Compared with the egg's height once it is grabbed: an egg at -300 gets the slow start, one at
// exactly -450 does not.
constexpr float kSlowLiftBelow = -450;
constexpr float kSlowSpeed = 1300;
constexpr float kSlowSeconds = 0.7f;
constexpr float kFastSeconds = 0.15f;
constexpr float kFastSpeed = 20000;
constexpr float kPointReach = 20;
constexpr int kAngryTouches = 5;
constexpr float kCameraDepth = -1000;
constexpr float kCarryHeight = 867;
constexpr float kRowCentre = 3000;
constexpr float kCameraSize = 768;
constexpr float kZoomSeconds = 0.7f;
constexpr float kReturnWait = 3;
constexpr float kReturnSeconds = 1.3f;
// Longer than the camera's trip home, which takes 3 s of waiting plus 1.3 s of moving, so a
// postponed hint does not come due in the middle of it.
constexpr float kHintPostponed = 6;
constexpr float kSwingCarrying = 0.4f;
constexpr int kSwingLayer = 1;

int Hash(std::string_view name) { return NameOrHash(name).hash; }

float HandSpeed(EggsGameContext& game) { return static_cast<float>(game.eggsAnimationSettings().handSpeed); }

// Accepts a null entity, a missing animator component and an empty animator, because tween
// callbacks and behaviours call it without checking first.
void Fire(E* entity, const std::string& trigger) {
    if (entity && entity->hasAnimator() && entity->animator().value) entity->animator().value->SetTrigger(trigger);
}

// Stores only ids, so the points between first and last must be joined by their links. Points made
// by consecutive NextPointAt calls are, and a path of one leg passes the same point twice.
void SetPath(E* mover, const E* first, const E* last, float speed) {
    mover->ReplaceCurrentWayPoint(first->wayPointId().value);
    mover->ReplaceFinalDestination(last->wayPointId().value);
    mover->ReplaceMoveSpeed(speed);
}

// Falls back to the zero vector when there is no hand or no transform, which a caller cannot tell
// from a claw standing at the origin.
Vector3 HandPosition(const E* hand) {
    return hand && hand->transform().value ? hand->transform().value->Position() : Vector3();
}

// The layout and the input

class HandInitializeSystem final : public IInitializeSystem {
public:
    explicit HandInitializeSystem(EggsGameContext& game) : game_(game) {}

    void Initialize() override {
        const Ref<SceneObject> hand = SceneObject::Find(game_.eggsLevelSettings().handName);
        // The claw is the one required object here; a missing clamp below is tolerated.
        if (!hand) throw InvalidOperationError("The eggs scene has no claw");
        E* claw = game_.CreateEntity();
        claw->isHand(true);
        claw->AddInteracted(0);
        claw->AddAnimator(hand->GetComponentInChildren<Animator>());
        const Ref<Transform> clamp = TransformDeepChildExtension::FindDeepChild(hand->transform, "CLAMP_L");
        // An absent clamp leaves the collider component in place with an empty reference, so
        // MoveToChosenEgg tests the value before enabling it.
        claw->AddCollider(clamp ? Ref<Collider>(clamp->GetComponent<BoxCollider>()) : Ref<Collider>());
        claw->AddTransform(hand->transform);
        claw->AddAnimatorCurrentState(0);
        claw->AddTweenSequence(Sequence());
        StartingPoint(kStartingPoint.x, kStartingPoint.y);
    }

    // Takes id 0 and links to 1 by hand, which is what NextPointAt continues from: its first point
    // becomes 1. It has to exist before any call to NextPointAt, or that call would hand out id 0
    // as well.
    void StartingPoint(float x, float y) {
        E* point = game_.CreateEntity();
        point->AddWayPoint(-1);
        point->AddWayPointId(0);
        point->AddWayPointLink(1);
        point->AddPosition({x, y, 0});
        point->isStartingPoint(true);
    }

private:
    EggsGameContext& game_;
};

// Puts the side walls on the left and right edges of the camera's view and the floor on its lower
// edge. The positions are worked out once, from the camera as it stands at that moment, so they do
// not follow later camera moves or zooms.
class PlaceInvisibleBasket final : public IInitializeSystem {
public:
    explicit PlaceInvisibleBasket(EggsGameContext& game) : game_(game) {}

    void Initialize() override {
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        const auto& objects = game_.eggsSceneObjects();
        const float h = static_cast<float>(Screen::Height() / 2);
        const float w = static_cast<float>(Screen::Width());
        const Vector3 left = camera->ScreenToWorldPoint({0, h, 0});
        const Vector3 right = camera->ScreenToWorldPoint({w, h, 0});
        const auto& walls = objects.horizontalLevelBorders;
        // Index 0 is the left wall and index 1 the right one; a short list or an empty slot is
        // skipped.
        if (!walls.empty() && walls[0]) walls[0]->transform->SetPosition({left.x, left.y, 0});
        if (walls.size() > 1 && walls[1]) walls[1]->transform->SetPosition({right.x, right.y, 0});
        if (objects.bottomBorder) {
            objects.bottomBorder->transform->SetPosition({0, camera->ScreenToWorldPoint({0, 0, 0}).y, 0});
        }
    }

private:
    EggsGameContext& game_;
};

class CreateMainCameraSystem final : public IInitializeSystem {
public:
    explicit CreateMainCameraSystem(EggsGameContext& game) : game_(game) {}

    void Initialize() override {
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        E* entity = game_.CreateEntity();
        const Vector3 local = camera->transform->LocalPosition();
        // Only the height changes, to the offset that belongs to the banner; x and depth keep the
        // scene's values.
        camera->transform->SetLocalPosition({local.x, GetYPosition(), local.z});
        entity->AddCamera(camera);
        entity->AddAudioSource(camera->GetComponent<AudioSource>());
        entity->AddTransform(camera->transform);
        entity->AddAudio(nullptr);
    }

    static float GetYPosition() { return BannerCameraOffsetY(0); }

private:
    EggsGameContext& game_;
};

// Copies each egg's transform into its position component, which GrabSystem and CameraFollowSystem
// read. Without it they would work with the place where the egg used to be.
class MatchEggsPositionSystem final : public GroupSystem<E> {
public:
    explicit MatchEggsPositionSystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::Egg)) {}

private:
    void Process(E* egg) override {
        if (egg->hasPosition() && egg->transform().value) egg->position().value = egg->transform().value->Position();
    }
};

// Sends the claw sideways to where the player tapped the empty screen. A selected egg has
// priority: while there is one, Filter drops the taps so that they cannot replace the path to the
// egg or the platform.
class MoveToEmptyTapSystem final : public ReactiveSystem<E> {
public:
    explicit MoveToEmptyTapSystem(EggsGameContext& game) : ReactiveSystem(game, M::EmptyTap.Added()), game_(game) {}

private:
    bool Filter(E* input) override { return input->isEmptyInput() && input->hasEmptyTap() && !game_.isEggSelected(); }
    void React(const std::vector<E*>&) override {
        E* input = game_.emptyInputEntity();
        E* start = game_.startingPointEntity();
        E* hand = game_.handEntity();
        if (!input || !start || !hand) return;
        // The tap gives only x; the height is that of the starting point, so a tap at (350, -600)
        // sends the claw to (350, 267).
        E* point = EggsExtensions::NextPointAt(game_, input->emptyTap().position.x, start->position().value.y);
        // The mark is taken off the earlier point before the new one gets it, so a tap made during
        // a move cancels the animation due at the old target.
        game_.isAnimationPoint(false);
        point->isAnimationPoint(true);
        SetPath(hand, point, point, HandSpeed(game_));
    }

    EggsGameContext& game_;
};

// The claw

class HandAppearanceSystem final : public IInitializeSystem {
public:
    explicit HandAppearanceSystem(EggsGameContext& game) : game_(game) {}

    void Initialize() override {
        E* hand = game_.handEntity();
        if (!hand) return;
        // The callbacks run up to 3.4 s later, so they hold a reference and test it instead of
        // relying on the raw pointer.
        const Ref<E> claw = hand;
        EggsGameContext* game = &game_;
        Tweens::NewSequence()
            .Wait(kAppearDelay)
            .Append(Tweens::MoveY(hand->transform().value, kStartingPoint.y, kAppearSeconds).SetEase(Ease::OutElastic))
            .CallAt(kIntroAt, [claw] { Fire(claw.Get(), "INTRO"); })
            .Call([claw, game] {
                if (claw) claw->isIdle(true);
                // Ends the block set by EmptyInputBehaviour::Start, so taps count only after the
                // claw has come down.
                if (E* input = game->emptyInputEntity()) input->isDisabled(false);
            });
    }

private:
    EggsGameContext& game_;
};

// Treats the idle flag as a request to start the idle loop. The request waits while the claw has a
// move direction and is dropped if a touch or a chosen egg clears the flag first.
class HandIdleSystem final : public GroupSystem<E> {
public:
    explicit HandIdleSystem(EggsGameContext& game)
        : GroupSystem(game, AllOf(M::Hand, M::Idle).NoneOf(M::MoveDirection)) {}

private:
    void Process(E* hand) override {
        const Ref<E> claw = hand;
        const Sequence loop = Tweens::NewSequence()
                                  .Wait(kIdleEvery)
                                  .Call([claw] { Fire(claw.Get(), fmt::format("IDLE_{}", RandomInt(2, 3))); })
                                  .SetLoops(kEndless);
        // Stored on the claw so that MoveToChosenEgg can kill the loop and HandBehaviour can
        // restart its countdown.
        hand->ReplaceTweenSequence(loop);
        // Takes the claw out of this group; otherwise every run would start another endless loop.
        hand->isIdle(false);
    }
};

// Stops the idling and lays a path of two legs: sideways to a point over the egg, then down to it.
// With the claw at (0, 267) and the egg at (400, -500), the points are (400, 267) and (400, -500).
class MoveToChosenEgg final : public ReactiveSystem<E> {
public:
    explicit MoveToChosenEgg(EggsGameContext& game) : ReactiveSystem(game, M::EggSelected.Added()), game_(game) {}

private:
    void React(const std::vector<E*>&) override {
        E* hand = game_.handEntity();
        E* egg = game_.eggSelectedEntity();
        if (!hand || !egg) return;
        if (hand->collider().value) hand->collider().value->SetEnabled(true);
        // Drops an idle request that has not been served yet, which would otherwise start a new
        // loop after the old one is killed below.
        hand->isIdle(false);
        if (hand->hasTweenSequence()) {
            // Killed before the component goes, since an endless loop would keep firing idle
            // triggers during the grab.
            hand->tweenSequence().value.Kill();
            hand->RemoveTweenSequence();
        }
        Fire(hand, "DEFAULT");
        const Vector3 e = egg->transform().value->Position();
        const Vector3 h = HandPosition(hand);
        E* above = EggsExtensions::NextPointAt(game_, e.x, h.y);
        // AscendSystem later raises this point and ReleaseEggSystem takes its height for the way
        // back; the second mark is for CameraFollowSystem.
        above->isReturnPoint(true);
        above->isAboveEggPoint(true);
        // Must be made right after the point above, whose link already names the next id.
        E* at = EggsExtensions::NextPointAt(game_, e.x, e.y);
        SetPath(hand, above, at, HandSpeed(game_));
    }

    EggsGameContext& game_;
};

// Closes the claw as soon as it is near the selected egg, while it may still be on its way down.
class GrabSystem final : public IExecuteSystem {
public:
    explicit GrabSystem(EggsGameContext& game) : game_(game) {}

    void Execute() override {
        E* hand = game_.handEntity();
        const E* egg = game_.eggSelectedEntity();
        if (!hand || !egg || hand->isEggGrabbed()) return;
        const Ref<Animator> animator = hand->animator().value;
        // The animator's own flag works as a latch: once it is set, later frames do nothing until
        // ReleaseEggSystem has it cleared.
        if (!animator || animator->GetBool(Grab)) return;
        const Vector3 h = HandPosition(hand);
        const Vector3 p = egg->position().value;
        // Depth is ignored and the limit itself is outside: an egg 360 across and 480 down is
        // exactly 600 away and does not close the claw yet.
        if (Vector2::Distance({h.x, h.y}, {p.x, p.y}) < kGrabDistance) {
            animator->SetBool(Grab, true);
            hand->isGrabStartSound(true);
        }
    }

private:
    static inline const NameOrHash Grab{"GRAB"};
    EggsGameContext& game_;
};

/// The latest point of a group, the one marked last.
E* Latest(const Group<E>& points) {
    const EntityList<E> all = points.GetEntities();
    // An empty group gives null, and the callers then give up on their path or flight.
    return all.empty() ? nullptr : all.back();
}

// Carries the grabbed egg to a platform once the claw stands still and its closing animation has
// reached the grabbed state. The path goes straight up, across at that height and down to just
// over the platform.
class AscendSystem final : public ReactiveSystem<E> {
public:
    explicit AscendSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::AnimatorCurrentState.Added()),
          game_(game),
          free_(game.GetGroup(AllOf(M::Platform).NoneOf(M::Taken))),
          returns_(game.GetGroup(M::ReturnPoint)) {}

private:
    bool Filter(E* hand) override {
        // The platform flag keeps a carry that is already planned from being planned again, which
        // would take a second platform for the same egg.
        return hand->isEggGrabbed() && !hand->isMoving() && !hand->isMovingTowardsPlatform() && game_.isEggSelected() &&
               hand->animatorCurrentState().value == kGrabbed;
    }
    void React(const std::vector<E*>&) override {
        E* hand = game_.handEntity();
        E* platform = FreePlatform();
        E* back = Latest(returns_);
        // Checked before anything is marked, so a platform is not used up when no path can be
        // made.
        if (!hand || !platform || !back) return;
        // Removes the platform from the free group, so the next egg gets another one and
        // ReturnToStartSystem can see when none are left.
        platform->isTaken(true);
        const Vector3 raised = back->position().value + Vector3(0, kLift, 0);
        // The raised height is written back because ReleaseEggSystem reads it from this point: a
        // claw that set out at 267 now flies at 867 in both directions.
        back->ReplacePosition(raised);
        const Vector3 p = platform->position().value;
        E* up = EggsExtensions::NextPointAt(game_, raised.x, raised.y);
        E* across = EggsExtensions::NextPointAt(game_, p.x, raised.y);
        across->isAbovePlatformPoint(true);
        // With the platform at (2500, 100) and a flight height of 867, the claw passes (2500, 867)
        // and stops at (2500, 370).
        E* down = EggsExtensions::NextPointAt(game_, p.x, p.y + kAbovePlatform);
        // HandIntentionSystem looks for this mark on the final destination to tell a carry from
        // other moves.
        down->isPlatformPoint(true);
        hand->ReplaceCurrentWayPoint(up->wayPointId().value);
        hand->ReplaceFinalDestination(down->wayPointId().value);
        const E* egg = game_.eggSelectedEntity();
        if (egg->transform().value->Position().y > kSlowLiftBelow) hand->isSlowDown(true);
        // The normal speed goes in even for a slow start: SlowDownSystem handles its flag after
        // this method has finished and then overrides the value.
        hand->ReplaceMoveSpeed(HandSpeed(game_));
    }

    /// The leftmost, the one made first on equal x.
    E* FreePlatform() const {
        E* best = nullptr;
        for (E* platform : free_.GetEntities()) {
            if (!best || platform->position().value.x < best->position().value.x) best = platform;
        }
        return best;
    }

    static inline const int kGrabbed = Hash("CLAWS_GRABED");
    EggsGameContext& game_;
    Group<E> free_, returns_;
};

// Gives the lift a gentle start: the claw drops to the slow speed for 0.7 s and then gets back its
// normal speed, which is read now and not when the time is up.
class SlowDownSystem final : public GroupSystem<E> {
public:
    explicit SlowDownSystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::SlowDown)), game_(game) {}

private:
    void Process(E* hand) override {
        hand->ReplaceMoveSpeed(kSlowSpeed);
        const Ref<E> claw = hand;
        const float speed = HandSpeed(game_);
        Tweens::NewSequence().CallAt(kSlowSeconds, [claw, speed] {
            if (claw) claw->ReplaceMoveSpeed(speed);
        });
        // Makes this happen once per lift; a flag left on would set the slow speed again on each
        // run.
        hand->isSlowDown(false);
    }

    EggsGameContext& game_;
};

// Recognises a carry by its destination. The flag set here starts the camera flight, holds back
// AscendSystem and lets ReleaseEggSystem act when the destination is removed.
class HandIntentionSystem final : public ReactiveSystem<E> {
public:
    explicit HandIntentionSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::FinalDestination.Added()), game_(game) {}

private:
    bool Filter(E* hand) override { return hand->isHand() && hand->hasFinalDestination() && game_.isEggSelected(); }
    void React(const std::vector<E*>& hands) override {
        E* hand = hands.front();
        const E* point = game_.GetEntityWithWayPointId(hand->finalDestination().id);
        if (point && point->isPlatformPoint()) hand->isMovingTowardsPlatform(true);
    }

    EggsGameContext& game_;
};

// Runs when the final destination is taken off the claw during a carry. It lets go of the egg,
// ends the selection and sends the claw home.
class ReleaseEggSystem final : public ReactiveSystem<E> {
public:
    explicit ReleaseEggSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::FinalDestination.Removed()), game_(game), returns_(game.GetGroup(M::ReturnPoint)) {}

private:
    bool Filter(E* hand) override { return hand->isMovingTowardsPlatform(); }
    void React(const std::vector<E*>& hands) override {
        E* hand = hands.front();
        E* egg = game_.eggSelectedEntity();
        // The egg leaves its parent before the claw gets its new path, so the flight home does not
        // drag it along.
        if (egg && egg->transform().value) egg->transform().value->SetParent(nullptr, true);
        hand->ReplaceAnimatorParameter("GRAB", Vantorin::AnimatorValue(false));
        // Cleared so that the next removal of a destination, at the end of a move without an egg,
        // does not pass Filter and release again.
        hand->isMovingTowardsPlatform(false);
        hand->isEggGrabbed(false);
        hand->isIdle(true);
        if (egg) {
            if (egg->collider().value) egg->collider().value->SetEnabled(true);
            // Comes last for the egg, as the lookup above depends on the selection. From here on
            // empty taps and touches on the claw are accepted again.
            egg->isEggSelected(false);
        }
        const E* back = Latest(returns_);
        const E* start = game_.startingPointEntity();
        // The claw and the egg are already reset at this point, so a missing point costs only the
        // flight home.
        if (!back || !start) return;
        const float x = hand->hasPosition() ? hand->position().value.x : HandPosition(hand).x;
        // First straight up to the raised height, then directly home: from (2500, 370) the claw
        // goes to (2500, 867) and on to (0, 267).
        E* up = EggsExtensions::NextPointAt(game_, x, back->position().value.y);
        const Vector3 home = start->position().value;
        E* away = EggsExtensions::NextPointAt(game_, home.x, home.y);
        SetPath(hand, up, away, HandSpeed(game_));
        const Ref<E> claw = hand;
        Tweens::DelayedCall(
            kFastSeconds,
            [claw] {
                // The claw leaves the platform at normal speed and speeds up after 0.15 s. The
                // test for an existing speed avoids giving one to a claw that has lost it in the
                // meantime.
                if (claw && claw->hasMoveSpeed()) claw->ReplaceMoveSpeed(kFastSpeed);
            },
            true);
    }

    EggsGameContext& game_;
    Group<E> returns_;
};

// Brings the camera back to the basket after an egg is placed and postpones the hints meanwhile.
class ReturnToStartSystem final : public ReactiveSystem<E> {
public:
    explicit ReturnToStartSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::Placed.Added()),
          free_(game.GetGroup(AllOf(M::Platform).NoneOf(M::Taken))),
          hints_(game.GetGroup(M::HandHalper)) {}

private:
    // AscendSystem marks the platform at the lift, so after the last egg no platform is free and
    // the camera stays at the row. With four platforms, it returns after the first three eggs.
    bool Filter(E*) override { return !free_.IsEmpty(); }
    void React(const std::vector<E*>&) override {
        for (E* hint : hints_.GetEntities()) {
            if (hint->hasTimeout()) {
                // Adds to what is left instead of starting over: a hint due in 2 s is now due in
                // 8.
                hint->timeout().value += kHintPostponed;
            } else {
                hint->AddTimeout(kHintPostponed);
            }
        }
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        const float size = BannerCameraSize(defaultCameraSize);
        Tweens::NewSequence()
            .Wait(kReturnWait)
            .Append(Tweens::MoveX(camera->transform, 0, kReturnSeconds).SetEase(Ease::InOutCubic))
            .Join(Tweens::OrthographicSize(camera, size, kZoomSeconds).SetEase(Ease::InOutSine));
    }

    float defaultCameraSize = kCameraSize;
    Group<E> free_, hints_;
};

// Plays the claw's reaction when it reaches the tapped spot. Only x is compared, and a distance of
// exactly 20 is still too far.
class PlayAnimationOnPoint final : public GroupSystem<E> {
public:
    explicit PlayAnimationOnPoint(EggsGameContext& game) : GroupSystem(game, AllOf(M::AnimationPoint)), game_(game) {}

private:
    void Process(E* point) override {
        E* hand = game_.handEntity();
        if (!hand || std::abs(HandPosition(hand).x - point->position().value.x) >= kPointReach) return;
        // Cleared before the trigger fires, so the reaction plays once per tap and not on every
        // run while the claw stays near.
        game_.isAnimationPoint(false);
        Fire(hand, fmt::format("INTERACT_{}", RandomInt(1, 2)));
    }

    EggsGameContext& game_;
};

// Completes the count kept by HandBehaviour: four touches give the mild reaction there, the fifth
// gives the strong one here and the count starts again from 0.
class HandAngrySystem final : public GroupSystem<E> {
public:
    explicit HandAngrySystem(EggsGameContext& game) : GroupSystem(game, AllOf(M::Hand, M::Interacted)) {}

private:
    void Process(E* hand) override {
        if (hand->interacted().times != kAngryTouches) return;
        Fire(hand, "INTERACT_2");
        hand->ReplaceInteracted(0);
    }
};

// Flies the camera along with the egg: it moves over the egg while zooming, then follows a fixed
// path to the platforms.
class CameraFollowSystem final : public ReactiveSystem<E>, public IInitializeSystem {
public:
    explicit CameraFollowSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::MovingTowardsPlatform.Added()),
          game_(game),
          letters_(game.GetGroup(M::LiveLetterCharacter)),
          taken_(game.GetGroup(M::Taken)),
          aboveEggs_(game.GetGroup(M::AboveEggPoint)) {}

    void Initialize() override {
        const Ref<Camera> camera = Camera::Main();
        // Computed once, so the letters must exist before this runs; otherwise the count is 0 and
        // the smallest size is chosen. Without a camera the default of 500 stays.
        if (camera) magnifiedSize = MagnifiedSize(camera->Aspect(), letters_.Count());
    }

private:
    void React(const std::vector<E*>&) override {
        const Ref<Camera> camera = Camera::Main();
        const E* egg = game_.eggSelectedEntity();
        const E* above = Latest(aboveEggs_);
        if (!camera || !egg || !above) return;
        const float y = BannerCameraOffsetY(defaultOffset);
        // Eggs further right have a shorter way, and each taken platform adds 0.1 s. The current
        // platform is already counted: for the first egg at x = 500 this gives 2 - 0.2 + 0.1 = 1.9
        // s.
        const float seconds = 2 - 0.0004f * egg->position().value.x + 0.1f * static_cast<float>(taken_.Count());
        const Vector3 first{above->position().value.x, above->position().value.y, kCameraDepth};
        const Ref<Transform> view = camera->transform;
        // The points are not sorted by x, and their order shapes the flight, so they should not be
        // rearranged.
        const std::vector<Vector3> path{{2300, kCarryHeight, kCameraDepth}, {1500, kCarryHeight, kCameraDepth},
                                        {2000, kCarryHeight, kCameraDepth}, {kRowCentre, y, kCameraDepth},
                                        {2700, kCarryHeight, kCameraDepth}, {kRowCentre, kCarryHeight, kCameraDepth}};
        Tweens::NewSequence()
            .OnStart([view, first] { Tweens::Move(view, first, kZoomSeconds).SetEase(Ease::InOutSine); })
            .Append(Tweens::OrthographicSize(camera, magnifiedSize, kZoomSeconds).SetEase(Ease::InOutSine))
            .Append(Tweens::Path(view, path, seconds).SetEase(Ease::InOutFlash));
    }

    EggsGameContext& game_;
    Group<E> letters_, taken_, aboveEggs_;
    float magnifiedSize = 500;
    float defaultOffset = 0;
};

// Passes the claw's movement to the animator as a swing value, and sets it to 0 when the move
// direction is removed.
class AnimateHandSystem final : public ReactiveSystem<E> {
public:
    explicit AnimateHandSystem(EggsGameContext& game)
        : ReactiveSystem(game, M::MoveDirection.AddedOrRemoved()), game_(game) {}

private:
    bool Filter(E* hand) override { return hand->isHand(); }
    void React(const std::vector<E*>& hands) override {
        E* hand = hands.front();
        // A parameter still waiting on the claw is not overwritten, since it may be the one with
        // which ReleaseEggSystem opens the claw.
        if (hand->hasAnimatorParameter()) return;
        const std::string& swing = game_.eggsAnimationSettings().handSwingTrigger;
        if (!hand->hasMoveDirection()) {
            hand->ReplaceAnimatorParameter(swing, Vantorin::AnimatorValue(0));
            return;
        }
        // The layer index is valid only if the animator has at least two layers; with fewer the
        // weight is left alone.
        if (const Ref<Animator> animator = hand->animator().value; animator && kSwingLayer < animator->LayerCount()) {
            // A loaded claw swings at 0.4 of the weight of an empty one.
            animator->SetLayerWeight(kSwingLayer, hand->isEggGrabbed() ? kSwingCarrying : 1.f);
        }
        const int direction = static_cast<int>(EggsExtensions::Swing(hand->moveDirection().value));
        hand->ReplaceAnimatorParameter(swing, Vantorin::AnimatorValue(direction));
    }

    EggsGameContext& game_;
};

EggsGameContext& Game() { return Contexts::sharedInstance().eggsGame; }

Vector3 PointerPosition() {
    // A touch takes precedence over the mouse, and with several fingers only the first counts.
    if (Input::TouchCount() > 0) {
        const Vector2 p = Input::GetTouch(0).position;
        return {p.x, p.y, 0};
    }
    return Input::MousePosition();
}

}  // namespace

// Chooses the camera size for the carry from the screen's shape and the number of letters;
// narrower screens and longer words need a wider view. A 16:9 screen (about 1.78) falls in the
// middle band, so five letters give 600, while on 4:3 (about 1.33) they give 770.
float MagnifiedSize(float aspect, int letters) {
    if (aspect >= 1.8f) return 500;
    if (aspect >= 1.5f) return letters >= 5 ? 600 : 500;
    if (letters >= 5) return 770;
    if (letters == 4) return 650;
    if (letters == 3) return 550;
    return 500;
}

namespace Make {

// The factories share their names with the classes, so the Eggs:: prefix is needed to reach the
// class and not the function itself.
System HandInitializeSystem(EggsGameContext& context) { return std::make_unique<Eggs::HandInitializeSystem>(context); }
System PlaceInvisibleBasket(EggsGameContext& context) { return std::make_unique<Eggs::PlaceInvisibleBasket>(context); }
System CreateMainCameraSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::CreateMainCameraSystem>(context);
}
System MatchEggsPositionSystem(EggsGameContext& context) {
    return std::make_unique<Eggs::MatchEggsPositionSystem>(context);
}
System MoveToEmptyTapSystem(EggsGameContext& context) { return std::make_unique<Eggs::MoveToEmptyTapSystem>(context); }
System HandAppearanceSystem(EggsGameContext& context) { return std::make_unique<Eggs::HandAppearanceSystem>(context); }
System MoveToChosenEgg(EggsGameContext& context) { return std::make_unique<Eggs::MoveToChosenEgg>(context); }
System GrabSystem(EggsGameContext& context) { return std::make_unique<Eggs::GrabSystem>(context); }
System AscendSystem(EggsGameContext& context) { return std::make_unique<Eggs::AscendSystem>(context); }
System ReleaseEggSystem(EggsGameContext& context) { return std::make_unique<Eggs::ReleaseEggSystem>(context); }
System SlowDownSystem(EggsGameContext& context) { return std::make_unique<Eggs::SlowDownSystem>(context); }
System HandIntentionSystem(EggsGameContext& context) { return std::make_unique<Eggs::HandIntentionSystem>(context); }
System ReturnToStartSystem(EggsGameContext& context) { return std::make_unique<Eggs::ReturnToStartSystem>(context); }
System PlayAnimationOnPoint(EggsGameContext& context) { return std::make_unique<Eggs::PlayAnimationOnPoint>(context); }
System HandAngrySystem(EggsGameContext& context) { return std::make_unique<Eggs::HandAngrySystem>(context); }
System HandIdleSystem(EggsGameContext& context) { return std::make_unique<Eggs::HandIdleSystem>(context); }
System CameraFollowSystem(EggsGameContext& context) { return std::make_unique<Eggs::CameraFollowSystem>(context); }
System AnimateHandSystem(EggsGameContext& context) { return std::make_unique<Eggs::AnimateHandSystem>(context); }

}  // namespace Make

// The behaviours

void EmptyInputBehaviour::Start() {
    game = &Game();
    input = game->CreateEntity();
    input->isEmptyInput(true);
    // Taps are ignored from the start; HandAppearanceSystem lifts this when the claw has arrived.
    input->isDisabled(true);
}

void EmptyInputBehaviour::OnPointerDown() {
    if (!game || !input || input->isDisabled()) return;
    // Withdraws an idle request that is still waiting; a loop already running is not touched.
    if (E* hand = game->handEntity()) hand->isIdle(false);
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const Vector3 world = camera->ScreenToWorldPoint(PointerPosition());
    // Replaces the previous tap, which stays on the entity, and so wakes MoveToEmptyTapSystem.
    if (E* entity = game->emptyInputEntity()) entity->ReplaceEmptyTap(Vector2(world.x, world.y));
}

void HandBehaviour::Start() { game = &Game(); }

void HandBehaviour::OnPointerUpAsButton() {
    if (!game) return;
    const E* input = game->emptyInputEntity();
    E* hand = game->handEntity();
    // Touches do not count while an egg is selected or before the claw has finished appearing.
    if (!hand || game->isEggSelected() || !input || input->isDisabled()) return;
    // Starts the 7 s wait anew, so an idle animation does not follow right on the reaction to the
    // touch.
    if (hand->hasTweenSequence() && hand->tweenSequence().value.IsActive()) hand->tweenSequence().value.Restart();
    const int k = hand->interacted().times + 1;
    hand->ReplaceInteracted(k);
    // The fifth touch is left to HandAngrySystem, so that two reactions are not triggered at once.
    if (k != kAngryTouches) Fire(hand, "INTERACT_1");
}

}  // namespace Zelk::Quorvane::Games::Eggs
