/*
 * Drives the cabins of each elevator shaft along an endless belt and carries letters in and out of
 * them. The systems that move a shaft (first scroll, idle drift, finger drag, floor snap, pause
 * run, following a letter) share one value, ElevatorSpeed, which MoveCabinsByElevatorSystem adds
 * to the height of the shaft's cabins once per pass. Flags and delays on the elevator entity
 * decide which of them may write it. The features add the systems in a fixed order that matters: a
 * speed written after the belt has run is played on the next pass, and the last writer wins.
 */
#include "games/elevator/cabins.h"

#include <algorithm>
#include <cmath>

#include "app/world/components/shared.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/screen.h"
#include "games/elevator/helpers.h"
#include "games/shared/animation.h"
#include "games/shared/letter.h"
#include "games/shared/scene_parts.h"
#include "games/shared/timing.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;

// Turns a time step into a count of frames: a step of 1/60 gives 1, a step of 1/30 gives 2.
constexpr float kFramesPerSecond = 60;
// A release faster than this, in either direction, hands the whole dragged distance to the floor
// snap.
constexpr float kHandOverQuick = 2;
// After a slower release only the remainder of the dragged distance over this length is handed on,
// so 1300 becomes 300.
constexpr float kHandOverWhole = 500;
// Each full 400 handed over makes the floor snap travel one cabin further; smaller amounts only
// give it a direction.
constexpr float kCabinPerHandOver = 400;
// Part of the remaining distance that the floor snap covers in one pass.
constexpr float kSnapShare = 0.2f;
constexpr float kLookDelay = 0.5f;
// How far beyond the camera's border a cabin must be before it can be marked as the nearest one
// outside.
constexpr float kBorderMargin = 400;
// Serves as the height limit for cabins looked at near the camera and as the starting distance in
// the search for the cabin nearest the floor.
constexpr float kFar = 10000;

/// The shaft's cabins that have a place on the belt.
std::vector<GameEntity*> CabinsOf(GameContext& game, int elevatorId) {
    std::vector<GameEntity*> cabins;
    // The link lookup is by shaft, and letters carry an elevator link too, so the result has to be
    // narrowed to cabins before their positions are touched.
    for (GameEntity* entity : game.GetEntitiesWithElevatorLink(elevatorId).GetEntities()) {
        if (entity->isElevatorUnit() && entity->hasPosition()) cabins.push_back(entity);
    }
    return cabins;
}

// Both sizes are used as divisors when pointer movement is scaled, so they are kept at 1 or more
// even if the screen reports zero.
float ScreenHeightPixels() { return std::max(1.f, static_cast<float>(Screen::Size().y)); }
float ScreenWidthPixels() { return std::max(1.f, static_cast<float>(Screen::Size().x)); }

// Gives 1 by 1 when there is no screen entity or it has no size yet, so callers can multiply by
// the result without a check of their own.
Vector2 ViewSize(GameContext& game) {
    const GameEntity* screen = game.screenEntity();
    return screen && screen->hasScreenSize() ? screen->screenSize().value : Vector2(1, 1);
}

// -- The cabins' marks and objects -----------------------------------------------------------------------------------

struct CabinNearBorderFalseSystem final : IExecuteSystem {
    explicit CabinNearBorderFalseSystem(GameContext& game)
        : cabins(game.GetGroup(AllOf(M::ElevatorUnit, M::Position))) {}
    void Execute() override {
        // Wipes the marks of the pass before, including those set by the belt's AddLetterToCabin.
        // This has to happen ahead of CabinNearBorderLookerSystem, which only sets marks and would
        // otherwise let them pile up.
        for (GameEntity* cabin : cabins.GetEntities()) cabin->isCabinNearCamera(false);
    }
    Group<GameEntity> cabins;
};

// Marks at most two cabins across all shafts together: the closest one above the camera's view and
// the closest one below it. ReturnYBordersOfCamera supplies the lower border in x and the upper
// one in y. With an upper border of 1000, cabins at 1300, 1500 and 2100 are compared with 1400, so
// 1500 is marked.
struct CabinNearBorderLookerSystem final : IExecuteSystem {
    explicit CabinNearBorderLookerSystem(GameContext& game)
        : game(game),
          elevators(game.GetGroup(M::Elevator)),
          cabins(game.GetGroup(AllOf(M::ElevatorUnit, M::Position))) {}
    void Execute() override {
        if (elevators.Count() == 0) return;
        const GameEntity* camera = game.elevatorCameraEntity();
        if (!camera) return;
        const Vector2 borders = camera->elevatorCamera().value->ReturnYBordersOfCamera();
        GameEntity* above = nullptr;
        GameEntity* below = nullptr;
        for (GameEntity* cabin : cabins.GetEntities()) {
            const float y = cabin->position().value.y;
            // The null test comes first, so the first cabin that fits is taken without a
            // comparison. Cabins at or beyond 10000 from zero are left out on both sides.
            if (y > borders.y + kBorderMargin && y < kFar && (!above || y < above->position().value.y)) above = cabin;
            if (y > -kFar && y < borders.x - kBorderMargin && (!below || y > below->position().value.y)) below = cabin;
        }
        if (above) above->isCabinNearCamera(true);
        if (below) below->isCabinNearCamera(true);
    }
    GameContext& game;
    Group<GameEntity> elevators, cabins;
};

// Copies the position held by the entity to the cabin's scene behaviour. The belt changes only the
// entity, so without this step the visible cabin would not follow it.
struct SynchronizePositionsOfCabins final : IExecuteSystem {
    explicit SynchronizePositionsOfCabins(GameContext& game)
        : cabins(game.GetGroup(AllOf(M::ElevatorUnit, M::CabinBehaviour, M::Position))) {}
    void Execute() override {
        for (GameEntity* cabin : cabins.GetEntities()) {
            const Vector3 at = cabin->position().value;
            cabin->cabinBehaviour().value->ReplacePosition(at.x, at.y, at.z);
        }
    }
    Group<GameEntity> cabins;
};

struct ElevatorInteractableSwitcherSystem final : IExecuteSystem {
    explicit ElevatorInteractableSwitcherSystem(GameContext& game)
        : open(game.GetGroup(AllOf(M::Silhouette).NoneOf(M::Disabled, M::ShadowSelected))),
          elevators(game.GetGroup(M::Elevator)) {}
    void Execute() override {
        // One silhouette that is neither disabled nor shadow selected is enough to leave the
        // shafts as they are. With none, interaction is switched off on each pass, which overrides
        // the true written by the drift or at the end of a drag.
        if (open.Count() > 0) return;
        for (GameEntity* elevator : elevators.GetEntities()) elevator->isInteractable(false);
    }
    Group<GameEntity> open, elevators;
};

// Undoes the link from both ends once a letter has gone back to the pool. The letter keeps its
// cabin link component with the id 0, while the cabin loses its own. Clearing CabinHasLetter lets
// the belt put a new letter in when that cabin next wraps round.
struct ClearCabinFromLettersInPoolSystem final : IExecuteSystem {
    explicit ClearCabinFromLettersInPoolSystem(GameContext& game)
        : game(game), cabins(game.GetGroup(AllOf(M::ElevatorUnit, M::LetterLink))) {}
    void Execute() override {
        for (GameEntity* cabin : cabins.GetEntities()) {
            GameEntity* letter = game.GetEntityWithLetterId(cabin->letterLink().id);
            // A link whose letter can't be found is left in place, and so is one whose letter is
            // still in use.
            if (!letter || !letter->isLetterInPool()) continue;
            cabin->isCabinHasLetter(false);
            letter->ReplaceCabinLink(0);
            cabin->RemoveLetterLink();
        }
    }
    GameContext& game;
    Group<GameEntity> cabins;
};

struct SyncPosFromCabinToLetterSystems final : IExecuteSystem {
    // Works only on letters that rest in a cabin and can be touched; one that is held or back in
    // the pool is not refreshed here.
    explicit SyncPosFromCabinToLetterSystems(GameContext& game)
        : letters(game.GetGroup(AllOf(M::Letter, M::LetterInCabin, M::Position, M::LetterBehaviour, M::Interactable)
                                    .NoneOf(M::LetterInPool, M::UnderTap))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities())
            letter->letterBehaviour().value->ReplacePositionToEntity(letter);
    }
    Group<GameEntity> letters;
};

// -- Moving on their own ---------------------------------------------------------------------------------------------

struct StartMoveOfElevatorsAddComponentsSystem final : IExecuteSystem {
    explicit StartMoveOfElevatorsAddComponentsSystem(GameContext& game)
        : game(game), elevators(game.GetGroup(AllOf(M::Elevator, M::ElevatorSpeed).NoneOf(M::Delay))) {}
    void Execute() override {
        GameEntity* settings = game.settingsEntity();
        // The settings flag makes this a single start: it is cleared at the end, so later passes
        // return here until it is set again.
        if (!settings || !settings->isElevatorFirstScroll()) return;
        // The upper bound of an integer range is excluded, so this is an even draw between 0 and
        // 1. It picks whether the first shaft waits, and the loop then alternates, so neighbouring
        // shafts don't start together.
        bool delaying = Random::Range(0, 2) == 1;
        for (GameEntity* elevator : elevators.GetEntities()) {
            if (!elevator->hasElevatorFirstScrollDelta()) elevator->AddElevatorFirstScrollDelta(4500);
            if (!elevator->hasElevatorFirstScrollMaxSpeed()) elevator->AddElevatorFirstScrollMaxSpeed(40);
            // With two shafts one starts at once with 4500 to go, and the other waits for its
            // delay and gets 3500. A lone shaft is never held back.
            if (delaying && elevators.Count() > 1) {
                elevator->ReplaceDelay(0.7f);
                elevator->ReplaceElevatorFirstScrollDelta(elevator->elevatorFirstScrollDelta().value - 1000);
            }
            elevator->isElevatorOwnMover(true);
            delaying = !delaying;
        }
        settings->isElevatorFirstScroll(false);
    }
    GameContext& game;
    Group<GameEntity> elevators;
};

struct StartMoveOfElevatorsSystem final : IExecuteSystem {
    explicit StartMoveOfElevatorsSystem(GameContext& game)
        : elevators(game.GetGroup(AllOf(M::Elevator, M::ElevatorSpeed, M::ElevatorFirstScrollDelta).NoneOf(M::Delay))) {
    }
    // Scrolls a shaft upwards until its distance is used up or a finger takes it. The distance and
    // the top speed are added and removed as a pair, so the top speed is read without a check
    // although the filter names only the distance.
    void Execute() override {
        const float frames = Time::Delta() * kFramesPerSecond;
        for (GameEntity* elevator : elevators.GetEntities()) {
            float speed = elevator->elevatorSpeed().value;
            const float top = elevator->elevatorFirstScrollMaxSpeed().value;
            // The speed taken off is the one stored before this pass, not the one about to be set.
            // Starting from 0 with a top of 40 at one frame per pass, the speed grows by 1.33, and
            // the distance reads 4500, then 4498.67.
            elevator->ReplaceElevatorFirstScrollDelta(elevator->elevatorFirstScrollDelta().value - speed);
            // Grows by a thirtieth of the top speed per frame, so the full speed takes about
            // thirty frames. Both the limit and the step are scaled by the elapsed frames.
            if (speed < top * frames) speed += top / 30 * frames;
            elevator->ReplaceElevatorSpeed(speed);
            if (elevator->elevatorFirstScrollDelta().value > 0 && !elevator->isElevatorUnderTap()) continue;
            elevator->RemoveElevatorFirstScrollDelta();
            elevator->RemoveElevatorFirstScrollMaxSpeed();
            elevator->ReplaceElevatorSpeed(0);
            // Letting go of ElevatorOwnMover is what allows the idle drift to pick the shaft up.
            // ElevatorMoveOnlyUp then makes the first drift continue upwards instead of turning
            // round.
            elevator->isElevatorOwnMover(false);
            elevator->isElevatorMoveOnlyUp(true);
            elevator->isInteractable(false);
        }
    }
    Group<GameEntity> elevators;
};

struct IndependentlyMoveCabinsSystem final : IExecuteSystem {
    explicit IndependentlyMoveCabinsSystem(GameContext& game)
        : idle(game.GetGroup(
              AllOf(M::Elevator)
                  .NoneOf(M::ElevatorOwnMover, M::ElevatorUnderTap, M::ElevatorFollowToLetter, M::Delay))) {}
    // Gives a drift to a shaft that nothing else is moving. The flag ElevatorOwnMover set at the
    // end takes it out of this filter again, so one choice lasts until the stopper clears that
    // flag.
    void Execute() override {
        for (GameEntity* elevator : idle.GetEntities()) {
            // Two random factors act on the base speed of 2, so the size of a drift lies between 2
            // * 0.9 * 0.8 = 1.44 and 2 * 1.1 * 1.2 = 2.64.
            const float s = _speed * Random::Range(0.9f, 1.1f);
            elevator->ReplaceElevatorSpeed(s);
            float m = 0;
            float direction = 1;
            // The idle group is read again for each shaft, since one that has just got its drift
            // carries ElevatorOwnMover and no longer fits the filter.
            const auto now = idle.GetEntities();
            if (now.size() == 2) {
                const GameEntity* other = now[0] == elevator ? now[1] : now[0];
                // Only a speed above zero counts as up; a missing, zero or negative one gives -1.
                // Draws 0 to 6 out of 0 to 9 then choose the opposite direction, which is seven in
                // ten.
                const float b = other->hasElevatorSpeed() && other->elevatorSpeed().value > 0 ? 1.f : -1.f;
                m = Random::Range(0.8f, 1.2f);
                direction = Random::Range(0, 10) < 7 ? -b : b;
            } else {
                m = Random::Range(0.8f, 1.2f);
                direction = Random::Range(0, 2) == 1 ? -1.f : 1.f;
            }
            float speed = s * m * direction;
            // The direction drawn above holds only if neither case below applies. The upward flag
            // comes first and is used up here; the stopper passes over a shaft for as long as it
            // is set.
            if (elevator->isElevatorMoveOnlyUp()) {
                speed = std::abs(speed);
                elevator->isElevatorMoveOnlyUp(false);
            } else if (elevator->hasDirectionSave()) {
                // Turns against the direction saved when the shaft last came to rest: a saved 1
                // gives a negative speed, a saved -1 a positive one. Successive drifts therefore
                // go up and down in turn.
                speed = -std::abs(speed) * elevator->directionSave().value;
            }
            elevator->ReplaceElevatorSpeed(speed);
            elevator->isElevatorOwnMover(true);
            elevator->isInteractable(true);
            // The stopper leaves the shaft alone while this component is present, so the drift
            // keeps its speed until it has been removed.
            elevator->ReplaceDelayToChangeDirectionElevator(Random::Range(5.f, 15.f));
        }
    }
    static constexpr float _speed = 2;
    Group<GameEntity> idle;
};

struct IndependentlyMoveCabinsStopperSystem final : IExecuteSystem {
    explicit IndependentlyMoveCabinsStopperSystem(GameContext& game)
        : drifting(game.GetGroup(AllOf(M::Elevator, M::ElevatorOwnMover)
                                     .NoneOf(M::DelayToChangeDirectionElevator, M::ElevatorUnderTap,
                                             M::ElevatorFollowToLetter, M::ElevatorMoveOnlyUp))) {}
    void Execute() override {
        for (GameEntity* elevator : drifting.GetEntities()) {
            const float speed = elevator->hasElevatorSpeed() ? elevator->elevatorSpeed().value : 0;
            // A faster drift fades by half a percent per pass before it may stop. From 2.64 it
            // takes 56 passes to fall to 2 or less; a drift that starts at 1.44 stops at once.
            if (std::abs(speed) > 2) {
                elevator->ReplaceElevatorSpeed(speed * 0.995f);
                continue;
            }
            // The delay keeps the shaft out of the idle filter, which gives a pause between two
            // drifts. ElevatorOwnMover has to go as well, or no new drift would be chosen after
            // the pause.
            elevator->ReplaceDelay(Random::Range(0.8f, 1.1f));
            elevator->isElevatorOwnMover(false);
            // Taken from the speed read at the top of the loop, as the stored one is about to
            // become zero. A speed of exactly zero is saved as -1.
            elevator->ReplaceDirectionSave(speed > 0 ? 1.f : -1.f);
            elevator->ReplaceElevatorSpeed(0);
        }
    }
    Group<GameEntity> drifting;
};

// Prepares a long run of the belt, which ElevatorMoverByDeltaSystem then plays. A request that
// arrives while a run still has its ElevatorPauseDelta stays pending, because the filter leaves
// that shaft out. The run after the pause covers 2000 instead of 4000.
struct ElevatorMoverByDeltaStarterSystem final : IExecuteSystem {
    explicit ElevatorMoverByDeltaStarterSystem(GameContext& game)
        : elevators(game.GetGroup(
              AllOf(M::Elevator, M::ElevatorSpeed, M::ElevatorPauseStart).NoneOf(M::Delay, M::ElevatorPauseDelta))) {}
    void Execute() override {
        for (GameEntity* elevator : elevators.GetEntities()) {
            elevator->isElevatorPauseStart(false);
            elevator->AddElevatorPauseDelta(elevator->isElevatorAfterPauseStart() ? 2000.f : _delta);
            elevator->ReplaceElevatorPauseMaxSpeed(_maxSpeed);
            elevator->ReplaceElevatorPauseSpeed(0);
            // A direction component left by an earlier run also leads here, so the plain Add in
            // the other branch only happens when there is none.
            if (elevator->isElevatorAfterPauseStart() || elevator->hasElevatorPauseDirectionSpeed()) {
                elevator->ReplaceElevatorPauseDirectionSpeed(_discreteDirection ? 1.f : -1.f);
                _discreteDirection = !_discreteDirection;
            } else {
                // Continues the way the shaft is already moving; a still shaft tosses a coin.
                const float speed = elevator->elevatorSpeed().value;
                const float direction = speed > 0 ? 1.f : speed < 0 ? -1.f : (Random::Range(0, 2) == 1 ? -1.f : 1.f);
                elevator->AddElevatorPauseDirectionSpeed(direction);
            }
            elevator->isElevatorOwnMover(true);
            elevator->isInteractable(false);
            // The shaft can't be touched during the run, and ElevatorFollowToLetter keeps the idle
            // drift, the drift's stopper and the release handling of the drag away from it.
            elevator->elevatorBehaviour().value->TurnCollider(false);
            elevator->isElevatorFollowToLetter(true);
            elevator->isDoorOpened(false);
            // Removed so that the stopper can take over as soon as the run has ended and
            // ElevatorFollowToLetter is cleared.
            if (elevator->hasDelayToChangeDirectionElevator()) elevator->RemoveDelayToChangeDirectionElevator();
        }
    }
    static constexpr float _delta = 4000;
    static constexpr float _maxSpeed = 250;
    // Flips with each use and is shared by the shafts, so two of them started one after the other
    // run in opposite directions. The first goes down.
    bool _discreteDirection = false;
    Group<GameEntity> elevators;
};

struct ElevatorMoverByDeltaSystem final : IExecuteSystem {
    explicit ElevatorMoverByDeltaSystem(GameContext& game)
        : elevators(game.GetGroup(AllOf(M::Elevator, M::ElevatorSpeed, M::ElevatorPauseDelta).NoneOf(M::Delay))) {}
    // Plays a run in three stages: speed up and cover the distance, coast to a near stop, then
    // clean up. ElevatorPauseSpeed holds the size of the speed and the direction component its
    // sign; the product goes to the belt.
    void Execute() override {
        for (GameEntity* elevator : elevators.GetEntities()) {
            float p = elevator->elevatorPauseSpeed().value;
            const float d = elevator->elevatorPauseDirectionSpeed().value;
            const float top = elevator->elevatorPauseMaxSpeed().value;
            if (elevator->elevatorPauseDelta().value > 0) {
                // With a top of 250 the speed grows by 12.5 per pass and is full after 20 passes,
                // which cover 2625. For a run of 4000 the remaining 1375 takes 6 more passes, and
                // the distance ends at -125.
                if (p < top) p += top / 20;
                elevator->ReplaceElevatorPauseSpeed(p);
                elevator->ReplaceElevatorSpeed(p * d);
                elevator->ReplaceElevatorPauseDelta(elevator->elevatorPauseDelta().value - p);
                continue;
            }
            if (p > 1) {
                // Coasting is extra travel that is not taken off the distance. From 250 it takes
                // 67 passes until the speed is 1 or less.
                p *= 0.92f;
                elevator->ReplaceElevatorPauseSpeed(p);
                elevator->ReplaceElevatorSpeed(p * d);
                continue;
            }
            elevator->RemoveElevatorPauseDelta();
            elevator->RemoveElevatorPauseMaxSpeed();
            elevator->RemoveElevatorPauseSpeed();
            // While this flag was set, cabins that wrapped round gave letters back without getting
            // new ones. Clearing it lets the belt fill them again.
            elevator->isExchangeLettersOnlyToPool(false);
            // The speed is not zeroed in this branch. ElevatorOwnMover is still set, so the
            // drift's stopper can take the shaft, finds a speed of 1 or less, saves its direction
            // and rests it.
            if (elevator->isElevatorAfterPauseStart()) {
                elevator->isElevatorFollowToLetter(false);
                elevator->RemoveElevatorPauseDirectionSpeed();
                elevator->isElevatorAfterPauseStart(false);
                elevator->elevatorBehaviour().value->TurnCollider(true);
                elevator->isInteractable(true);
                elevator->isIgnoreDelay(true);
            } else {
                // The shaft now stands still with ElevatorFollowToLetter set, its collider off and
                // its direction component kept. It stays like that until another run starts, and
                // the kept component sends that run to the alternating direction.
                elevator->ReplaceElevatorSpeed(0);
            }
        }
    }
    Group<GameEntity> elevators;
};

// -- Taking a letter out of its cabin and back
// -------------------------------------------------------------------------

struct TrackerIsLetterReadyMoveFromCabinSystem final : IExecuteSystem {
    explicit TrackerIsLetterReadyMoveFromCabinSystem(GameContext& game)
        : game(game), letters(game.GetGroup(AllOf(M::Letter, M::ElevatorUnderTap, M::LetterInCabin, M::CabinLink))) {}
    // Lets a tapped letter leave its cabin once the pointer is more than 200 to either side. The
    // cabin drops its link to the letter, but the letter keeps its link to the cabin; the later
    // steps need that to find its home and its shaft.
    void Execute() override {
        const float x = PointerInWorld().x;
        for (GameEntity* letter : letters.GetEntities()) {
            GameEntity* cabin = CabinOfLetter(game, letter);
            if (!cabin || std::abs(cabin->position().value.x - x) <= _localDistance) continue;
            letter->isLetterInCabin(false);
            letter->isOutOfScreen(false);
            if (cabin->hasLetterLink()) cabin->RemoveLetterLink();
        }
    }
    static constexpr float _localDistance = 200;
    GameContext& game;
    Group<GameEntity> letters;
};

/// Whether the pointer is beyond the cabin on its outer side, away from the centre line.
bool CheckOutOfScreen(float cabinX, float pointerX, float distance) {
    // For a cabin at -300 and a distance of 200, a pointer at -550 counts, while one at -50 is
    // just as far away but towards the centre and does not. A cabin at exactly 0 has no outer
    // side, so the answer there is false.
    const float d = std::abs(cabinX - pointerX);
    return d > distance && ((cabinX < 0 && pointerX < cabinX) || (cabinX > 0 && pointerX > cabinX));
}

struct ElevatorTrackerOutOfScreenSystem final : IExecuteSystem {
    explicit ElevatorTrackerOutOfScreenSystem(GameContext& game)
        : game(game),
          letters(game.GetGroup(AllOf(M::Letter, M::CabinLink, M::UnderTap).NoneOf(M::LetterInCabin, M::OutOfScreen))) {
    }
    void Execute() override {
        const float x = PointerInWorld().x;
        for (GameEntity* letter : letters.GetEntities()) {
            const GameEntity* cabin = CabinOfLetter(game, letter);
            // The mark is set while the letter is held and stays when the pointer comes back.
            // ElevatorTrackerLetterToCabinSystem needs it after the release to bring the letter
            // home.
            if (cabin && CheckOutOfScreen(cabin->position().value.x, x, _localDistance)) letter->isOutOfScreen(true);
        }
    }
    static constexpr float _localDistance = 200;
    GameContext& game;
    Group<GameEntity> letters;
};

struct ElevatorTrackerLetterIsInCabinSystem final : IExecuteSystem {
    ElevatorTrackerLetterIsInCabinSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations)
        : game(game),
          levels(levels),
          animations(animations),
          letters(game.GetGroup(
              AllOf(M::Letter, M::ElevatorUnderTap, M::CabinLink).NoneOf(M::AnimationStart, M::LetterInCabin))) {}
    // Hands the shaft over from the finger's drag to the letter that has just left its cabin. The
    // elevator must still be under tap, and that flag is cleared here, so the handover happens
    // once per tap.
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            GameEntity* cabin = CabinOfLetter(game, letter);
            GameEntity* elevator = ElevatorOfCabin(game, cabin);
            if (!cabin || !elevator || !elevator->isElevatorUnderTap()) continue;
            elevator->isElevatorFollowToLetter(true);
            elevator->isElevatorUnderTap(false);
            elevator->elevatorBehaviour().value->TurnCollider(false);
            LetterStartMoveToFinger(letter);
        }
    }
    void LetterStartMoveToFinger(GameEntity* letter) {
        letter->isLetterMove(true);
        letter->isToFingerProcessInterpolation(true);
        letter->isToFingerStartInterpolation(true);
        letter->isStartInterpolationScale(true);
        // A share of 0.51 per pass ends the move on its second pass, as 0.51 + 0.51 passes 1. The
        // scale uses the same step and grows to 1.4 times the letter's resting size.
        letter->ReplacePositionSpeedInterpolation(0.51f);
        letter->ReplaceInterpolationScale(1.4f * Settings(game).GetLetterSizeByCurrentSyllable(CurrentLevelId(levels)),
                                          0.51f);
        if (letter->hasAnimationQueue()) {
            animations.RunExit(letter->animationQueue().value);
            animations.TappedReaction(letter->animationQueue().value);
        }
        letter->isIsAnimationMuted(true);
    }
    GameContext& game;
    LevelsContext& levels;
    const AnimationService& animations;
    Group<GameEntity> letters;
};

struct ElevatorLetterMouseMoveSystem final : IExecuteSystem {
    explicit ElevatorLetterMouseMoveSystem(GameContext& game)
        : game(game),
          letters(game.GetGroup(AllOf(M::Letter, M::LetterMove, M::Position, M::ElevatorLetter, M::LetterBehaviour)
                                    .NoneOf(M::ElevatorLetterMovingToFloor, M::ElevatorLetterMovingToPlace))) {}
    // Moves a held letter by the pointer's change since the last pass. A single saved pointer
    // serves the whole group, so this counts on one moving letter at a time.
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            const Ref<ILetter> character = letter->letterBehaviour().value;
            // First pass after the tap: saving the pointer now makes the first change zero, so the
            // letter doesn't jump. Clearing the flag also takes the letter out of the two trackers
            // that need it, which is why they are added ahead of this system.
            if (letter->isElevatorUnderTap()) {
                letter->isElevatorUnderTap(false);
                _saveMovePos = PointerOnScreen();
                character->ReplacePositionToEntity(letter);
            }
            const Vector3 pointer = PointerOnScreen();
            const Vector2 view = ViewSize(game);
            // Scales pixels to the size of the view. On a screen 1000 pixels high that shows 2000
            // units, a move of 10 pixels shifts the letter by 20.
            _currentSpeed = {view.x * (pointer.x - _saveMovePos.x) / ScreenWidthPixels(),
                             (pointer.y - _saveMovePos.y) * view.y / ScreenHeightPixels()};
            _saveMovePos = pointer;
            const Vector3 at = letter->position().value;
            letter->ReplacePosition({at.x + _currentSpeed.x, at.y + _currentSpeed.y, at.z});
            // Only the visible object is put at depth -2000; the entity keeps its own depth.
            character->ReplacePosition({at.x + _currentSpeed.x, at.y + _currentSpeed.y, -2000});
        }
    }
    GameContext& game;
    Group<GameEntity> letters;
    Vector2 _currentSpeed;
    Vector3 _saveMovePos;
};

struct ElevatorCabinConnecterToLetterSystem final : IExecuteSystem {
    ElevatorCabinConnecterToLetterSystem(GameContext& game, LevelsContext& levels)
        : game(game),
          levels(levels),
          letters(game.GetGroup(AllOf(M::Letter, M::LetterMove, M::CabinLink, M::Position))) {}
    // Makes the cabin follow the height of its letter, so that it is level with it when the letter
    // returns. The speed set here moves the whole shaft, as the belt shifts all its cabins alike.
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            GameEntity* cabin = CabinOfLetter(game, letter);
            GameEntity* elevator = ElevatorOfCabin(game, cabin);
            if (!cabin || !elevator || !elevator->isElevatorFollowToLetter()) continue;
            const float s = Settings(game).GetLetterSizeByCurrentSyllable(CurrentLevelId(levels));
            const Vector3 at = letter->position().value;
            const float scale = letter->hasScale() ? letter->scale().value.x : s;
            // The height still missing between the cabin and the place where its slot would meet
            // the letter. The slot's offset grows with the letter's scale, so at 1.4 times the
            // resting size it counts 1.4 times.
            const float dy = at.y - ElevatorsStatics::letterPosInCabin.y * scale / s - cabin->position().value.y;
            // Fades the pull with sideways distance. A height gap of 100 at 250 to the side gives
            // 0.5 and a speed of 50. At 600 the factor is -0.2, which is raised to 0 for a held
            // letter and to 0.09 for a released one, so that one still gets 9.
            const float k = 1 - std::abs(cabin->position().value.x - at.x) / _distanceMinFollowSpeed;
            // While the letter is held, a height gap of 500 or more leaves the speed as it was.
            // After the release there is no such limit.
            if (std::abs(dy) < _distanceMinFollowSpeed && letter->isUnderTap()) {
                elevator->ReplaceElevatorSpeed(dy * std::max(k, 0.f));
            } else if (!letter->isUnderTap()) {
                elevator->ReplaceElevatorSpeed(dy * std::max(k, 0.09f));
            }
        }
    }
    static constexpr float _distanceMinFollowSpeed = 500;
    GameContext& game;
    LevelsContext& levels;
    Group<GameEntity> letters;
};

struct ElevatorTrackerLetterToCabinSystem final : IExecuteSystem {
    ElevatorTrackerLetterToCabinSystem(GameContext& game, LevelsContext& levels)
        : game(game),
          levels(levels),
          letters(game.GetGroup(AllOf(M::Letter, M::LetterMove, M::CabinLink, M::OutOfScreen)
                                    .NoneOf(M::NextTargetWaypointId, M::ElevatorLetterMovingToPlace, M::LetterInPool,
                                            M::UnderTap, M::LetterInCabin))) {}
    // Brings a released letter home if it had been marked as out of screen. The pointer must be
    // within 210 of the cabin sideways or beyond it on the outer side; elsewhere the letter is
    // left as it is.
    void Execute() override {
        const float p = PointerInWorld().x;
        for (GameEntity* letter : letters.GetEntities()) {
            GameEntity* cabin = CabinOfLetter(game, letter);
            GameEntity* elevator = ElevatorOfCabin(game, cabin);
            if (!cabin || !elevator) continue;
            const float c = cabin->position().value.x;
            const bool near = std::abs(c - p) < _localDistance;
            if (!near && !letter->isElevatorLetterMoveToCabin()) {
                if (!LetterNearSideOutOfCabin(c, p)) continue;
                letter->isElevatorLetterMoveToCabin(true);
            }
            elevator->isElevatorFollowToLetter(false);
            // A release near the cabin gives the shaft back to the drag, and ElevatorFirstTouch
            // makes ElevatorMoveSystem start from the current pointer with a distance of zero. In
            // the outer case the shaft is not put under tap here.
            if (!letter->isElevatorLetterMoveToCabin()) elevator->isElevatorUnderTap(true);
            elevator->isElevatorFirstTouch(true);
            elevator->elevatorBehaviour().value->TurnCollider(true);
            LetterStartMoveToCabin(letter, cabin, elevator);
        }
    }
    /// Beyond the cabin on its outer side.
    static bool LetterNearSideOutOfCabin(float cabinX, float pointerX) {
        return CheckOutOfScreen(cabinX, pointerX, _localDistance);
    }
    /// The move to the finger stops; nothing calls it.
    static void CleanLetterFromInterpolationOtherComponents(GameEntity* letter) {
        letter->isToFingerProcessInterpolation(false);
    }
    // Restores the link and the flags that were dropped when the letter left, then sets up the
    // short move into the slot.
    void LetterStartMoveToCabin(GameEntity* letter, GameEntity* cabin, GameEntity* elevator) {
        letter->isToFingerProcessInterpolation(false);
        letter->isLetterInCabin(true);
        letter->isOutOfScreen(false);
        letter->isElevatorLetterMoveToCabin(false);
        // The link was removed on leaving, so normally it is added anew. A cabin that already has
        // one keeps it, since Add is only for a component that is absent.
        if (!cabin->hasLetterLink()) cabin->AddLetterLink(letter->letterId().value);
        letter->isLetterMove(false);
        const Ref<ILetter> character = letter->letterBehaviour().value;
        character->ChangeParent(cabin->sceneObject().value, false);
        // The slot is given here as the cabin's position plus the offset. When the move is done,
        // InterpolationPositionSystem replaces it with the bare offset under the cabin as parent.
        const Vector3 slot = cabin->position().value + ElevatorsStatics::letterPosInCabin;
        letter->ReplacePositionEndPositionInterpolation(slot.x, slot.y, slot.z);
        character->ReplacePosition(slot);
        letter->ReplaceInterpolationScale(Settings(game).GetLetterSizeByCurrentSyllable(CurrentLevelId(levels)), 0.1f);
        if (letter->hasSaveInterpolationHeight()) letter->ReplaceSaveInterpolationHeight(0);
        letter->ReplaceSaveInterpolationScale(0);
        letter->ReplaceSaveInterpolationState(0);
        letter->ReplacePositionSpeedInterpolation(0.1f);
        letter->isPositionStartInterpolation(true);
        letter->isStartInterpolationScale(true);
        // With the letter home the shaft is no longer marked as moving on its own, so the idle
        // drift may choose it once the other flags of its filter are clear.
        elevator->isElevatorOwnMover(false);
        AskForRestInCabin(letter);
        letter->ReplacePosition(letter->position().value);
    }
    // Slightly wider than the 200 at which a letter leaves its cabin.
    static constexpr float _localDistance = 210;
    GameContext& game;
    LevelsContext& levels;
    Group<GameEntity> letters;
};

// -- Interpolated moves ----------------------------------------------------------------------------------------------

float Lerp(float s, float e, float t) { return s + (e - s) * t; }

// Plays the move of a letter into its cabin. It shares the start, end and progress components with
// InterpolationToFingerSystem; ToFingerProcessInterpolation decides which of the two may use them,
// so they never advance the same move in one pass.
struct InterpolationPositionSystem final : IExecuteSystem {
    explicit InterpolationPositionSystem(GameContext& game)
        : game(game),
          letters(game.GetGroup(
              AllOf(M::Position, M::Letter, M::PositionSpeedInterpolation).NoneOf(M::LetterInPool, M::LevelLink))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            if (!letter->hasLetterBehaviour()) continue;
            const Ref<ILetter> character = letter->letterBehaviour().value;
            if (letter->isPositionStartInterpolation() && !letter->isToFingerProcessInterpolation()) {
                const Vector3 at = character->ReturnPosition();
                letter->ReplacePosition(at);
                letter->ReplacePositionValueInterpolation(0);
                letter->ReplacePositionStartPositionInterpolation(at.x, at.y, at.z);
                // The end is read below without a check, so it has to exist even if nobody has set
                // a target.
                if (!letter->hasPositionEndPositionInterpolation())
                    letter->AddPositionEndPositionInterpolation(0, 0, 0);
                letter->isPositionStartInterpolation(false);
            }
            if (!letter->hasPositionValueInterpolation() || !letter->hasPositionStartPositionInterpolation() ||
                letter->isToFingerProcessInterpolation())
                continue;
            const float value = letter->positionValueInterpolation().value;
            // The share is taken before the progress is advanced, so the first pass draws the
            // letter at its start. With a speed of 0.1 the move takes about ten passes.
            const float t = std::clamp(value, 0.f, 1.f);
            const float next = value + letter->positionSpeedInterpolation().value;
            letter->ReplacePositionValueInterpolation(next);
            const auto& start = letter->positionStartPositionInterpolation();
            const auto& end = letter->positionEndPositionInterpolation();
            // Only x and y are blended; the depth stays that of the start.
            const Vector3 at(Lerp(start.x, end.x, t), Lerp(start.y, end.y, t), start.z);
            letter->ReplacePosition(at);
            character->ReplacePosition(at);
            if (next < 1) continue;
            // The parent has to be set before the local position, because the offset is measured
            // from the cabin. From then on the letter travels with it.
            if (GameEntity* cabin = CabinOfLetter(game, letter); cabin && cabin->hasSceneObject())
                character->ChangeParent(cabin->sceneObject().value, false);
            letter->ReplacePosition(ElevatorsStatics::letterPosInCabin);
            character->ReplaceLocalPosition(ElevatorsStatics::letterPosInCabin);
            // Without these components the guard above skips the letter, which ends the move. They
            // go last, since start and end refer to them.
            letter->RemovePositionEndPositionInterpolation();
            letter->RemovePositionValueInterpolation();
            letter->RemovePositionStartPositionInterpolation();
        }
    }
    GameContext& game;
    Group<GameEntity> letters;
};

struct InterpolationToFingerSystem final : IExecuteSystem {
    explicit InterpolationToFingerSystem(GameContext& game)
        : letters(game.GetGroup(AllOf(M::Position, M::Letter, M::PositionSpeedInterpolation, M::LetterMove)
                                    .NoneOf(M::LetterInPool, M::LetterLink, M::LevelLink))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            if (!letter->hasLetterBehaviour()) continue;
            const Ref<ILetter> character = letter->letterBehaviour().value;
            if (letter->isToFingerStartInterpolation() && letter->isToFingerProcessInterpolation()) {
                // Taken off the cabin first, so that the moving belt no longer carries the letter
                // along. The starting height comes from the entity, x and depth from the object.
                character->ChangeParent({}, false);
                const Vector3 world = character->ReturnPosition();
                const Vector3 at(world.x, letter->position().value.y, world.z);
                letter->ReplacePosition(at);
                letter->ReplacePositionValueInterpolation(0);
                letter->ReplacePositionStartPositionInterpolation(at.x, at.y, at.z);
                letter->isToFingerStartInterpolation(false);
            }
            if (!letter->hasPositionValueInterpolation() || !letter->hasPositionStartPositionInterpolation() ||
                !letter->isToFingerProcessInterpolation())
                continue;
            // Read anew in each pass, so the target moves with the finger during the short move.
            const Vector3 finger = PointerInWorld();
            letter->ReplacePositionEndPositionInterpolation(finger.x, finger.y, finger.z);
            const float value = letter->positionValueInterpolation().value;
            const float t = std::clamp(value, 0.f, 1.f);
            const float next = value + letter->positionSpeedInterpolation().value;
            letter->ReplacePositionValueInterpolation(next);
            const auto& start = letter->positionStartPositionInterpolation();
            const Vector3 at(Lerp(start.x, finger.x, t), Lerp(start.y, finger.y, t), start.z);
            letter->ReplacePosition(at);
            character->ReplacePosition(at);
            if (next < 1) continue;
            // Clearing this flag and the three components leaves the letter to
            // ElevatorLetterMouseMoveSystem, which adds the pointer's changes to the position
            // reached here.
            letter->isToFingerProcessInterpolation(false);
            character->ReplaceLocalPosition(letter->position().value);
            letter->RemovePositionEndPositionInterpolation();
            letter->RemovePositionValueInterpolation();
            letter->RemovePositionStartPositionInterpolation();
        }
    }
    Group<GameEntity> letters;
};

}  // namespace

// -- The belt --------------------------------------------------------------------------------------------------------

MoveCabinsByElevatorSystem::MoveCabinsByElevatorSystem(GameContext& game, LevelsContext& levels)
    : _game(game),
      _levels(levels),
      _elevators(game.GetGroup(AllOf(M::Elevator, M::ElevatorId, M::ElevatorSpeed, M::RectValue))),
      _pool(game.GetGroup(AllOf(M::Letter, M::LetterInPool, M::Position))) {}

// Shifts the cabins of each shaft by its speed and sends those that have left the shaft at one end
// to the other, where they get another letter. The speed is a distance per pass and is not scaled
// by time here.
void MoveCabinsByElevatorSystem::Execute() {
    for (GameEntity* elevator : _elevators.GetEntities()) {
        const float speed = elevator->elevatorSpeed().value;
        // Comes before the test for zero so that the sound is also told when the shaft stands
        // still.
        if (elevator->hasElevatorBehaviour()) elevator->elevatorBehaviour().value->PlaySoundLoop(speed / 5);
        if (speed == 0) continue;
        const std::vector<GameEntity*> cabins = CabinsOf(_game, elevator->elevatorId().value);
        if (cabins.empty()) continue;
        for (GameEntity* cabin : cabins) {
            const Vector3 at = cabin->position().value;
            cabin->ReplacePosition({at.x, at.y + speed, at.z});
        }
        const Rect rect = elevator->rectValue().value;
        // Repeats because one large step can push several cabins out. Only the end the belt moves
        // towards is tested, and each turn takes the outermost cabin away from there, so the loop
        // comes to an end.
        for (;;) {
            GameEntity* top = cabins.front();
            GameEntity* bottom = cabins.front();
            for (GameEntity* cabin : cabins) {
                if (cabin->position().value.y > top->position().value.y) top = cabin;
                if (cabin->position().value.y < bottom->position().value.y) bottom = cabin;
            }
            GameEntity* moved = nullptr;
            // The rectangle's y is used as its middle, and a cabin may go one cabin height past
            // the edge before it wraps. With a middle of 0, a height of 2000 and cabins 500 high,
            // a top cabin at 1510 is past 1500; if the bottom one is at -990, it moves to -1490.
            if (speed < 0 && bottom->position().value.y < rect.y - rect.height / 2 - _heightOfCabins) {
                const Vector3 at = bottom->position().value;
                bottom->ReplacePosition({at.x, top->position().value.y + _heightOfCabins, at.z});
                moved = bottom;
            } else if (speed > 0 && top->position().value.y > rect.y + rect.height / 2 + _heightOfCabins) {
                const Vector3 at = top->position().value;
                top->ReplacePosition({at.x, bottom->position().value.y - _heightOfCabins, at.z});
                moved = top;
            }
            if (!moved) break;
            // A cabin that already has a letter is asked to swap it, an empty one is filled. Both
            // happen right after the wrap, at the far end of the belt.
            if (moved->isCabinHasLetter()) moved->isCabinWithLetterNeedToChange(true);
            AddLetterToCabin(moved);
            moved->isCabinTriedToExchange(false);
        }
    }
}

void MoveCabinsByElevatorSystem::AddLetterToCabin(GameEntity* cabin) {
    if (!cabin->isCabinHasLetter()) {
        GetLetterFromPool(cabin);
        // Set even if the pool had no letter to give. The next wrap then treats the cabin as one
        // to change and asks the pool again.
        cabin->isCabinHasLetter(true);
    }
    if (cabin->isCabinWithLetterNeedToChange()) {
        const GameEntity* held = cabin->hasLetterLink() ? _game.GetEntityWithLetterId(cabin->letterLink().id) : nullptr;
        // A letter under the finger is not taken away. The request to change stays set, so the
        // swap is tried again when the cabin next wraps round.
        if (held && held->isUnderTap()) {
            cabin->isCabinNearCamera(true);
            return;
        }
        // The old letters leave before a new one is drawn. If no letter fits, the cabin goes on
        // empty.
        SetLettersToPool(_game, LettersOfCabin(_game, cabin));
        GetLetterFromPool(cabin);
        cabin->isCabinWithLetterNeedToChange(false);
    }
    cabin->isCabinNearCamera(true);
}

// Leaves the cabin as it is if its shaft can't be found, if letters may only go back to the pool,
// or if no letter in the pool fits.
void MoveCabinsByElevatorSystem::GetLetterFromPool(GameEntity* cabin) {
    const GameEntity* elevator = ElevatorOfCabin(_game, cabin);
    if (!elevator || elevator->isExchangeLettersOnlyToPool()) return;
    GameEntity* letter = ReturnLetterFromPool(elevator->elevatorId().value, cabin);
    if (!letter) return;
    PutLetterIntoCabin(_game, cabin, letter);
    // The component has to be gone before the Add below, and a letter from the pool may still
    // carry one from its last use.
    if (letter->hasAnimationStart()) letter->RemoveAnimationStart();
    letter->AddAnimationStart(ElevatorSettings::ReturnAnimationLetterReset(), Random::Range(0.8f, 1.2f),
                              WrapMode::Once);
    letter->ReplaceAnimationStartForLetterHead(ElevatorSettings::ReturnAnimationLetterHeadBlinking(), WrapMode::Loop,
                                               Random::Range(0.8f, 1.2f));
}

// Draws a random letter of this shaft whose name differs from that of its neighbour above, and
// also from the one below if the level has two letters or fewer per floor. Returns null if none is
// left. Each letter is its own candidate, so a name that is in the pool twice is twice as likely.
GameEntity* MoveCabinsByElevatorSystem::ReturnLetterFromPool(int elevatorId, GameEntity* cabin) {
    const std::string above = NameOfNeighborLetter(_game, true, cabin);
    const bool avoidBelow = Settings(_game).GetCountLettersInFloor(CurrentLevelId(_levels)) <= 2;
    const std::string below = avoidBelow ? NameOfNeighborLetter(_game, false, cabin) : std::string();
    std::vector<GameEntity*> candidates;
    for (GameEntity* letter : _pool.GetEntities()) {
        if (!letter->hasElevatorLink() || letter->elevatorLink().id != elevatorId) continue;
        const std::string& name = letter->name().value;
        if (name == above || (avoidBelow && name == below)) continue;
        candidates.push_back(letter);
    }
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
}

// -- The finger's drag -----------------------------------------------------------------------------------------------

ElevatorMoveSystem::ElevatorMoveSystem(GameContext& game)
    : _game(game),
      _elevators(game.GetGroup(AllOf(M::Elevator, M::ElevatorUnderTap, M::ElevatorSpeed, M::ElevatorDeltaDistance))) {}

// Follows the finger while it holds the shaft and, on release, turns the drag into a hand-over
// value for the floor snap. That value carries a direction in its sign and a number of cabins in
// its size.
void ElevatorMoveSystem::Execute() {
    for (GameEntity* elevator : _elevators.GetEntities()) {
        // The pointer is saved before it is used below, so the first change is zero and the shaft
        // doesn't jump to the finger.
        if (elevator->isElevatorFirstTouch()) {
            elevator->isElevatorUnderTap(true);
            elevator->isElevatorOwnMover(false);
            elevator->isInteractable(false);
            _saveMovePos = PointerOnScreen();
            elevator->isElevatorFirstTouch(false);
            elevator->isElevatorEndOfTouch(false);
            elevator->ReplaceElevatorDeltaDistance(0);
            elevator->ReplaceElevatorSpeedSaver(0);
        }
        // Being not interactable marks a drag in progress here: the first touch clears the flag
        // and the release sets it again.
        if (!elevator->isInteractable()) {
            const Vector3 pointer = PointerOnScreen();
            // The shaft moves half as far as the finger. With a view of 2000 on 1000 pixels, a
            // move of 10 pixels gives a speed of 10.
            const float speed = (pointer.y - _saveMovePos.y) * ViewSize(_game).y / ScreenHeightPixels() * 0.5f;
            elevator->ReplaceElevatorSpeed(speed);
            _saveMovePos = pointer;
            elevator->ReplaceElevatorDeltaDistance(elevator->elevatorDeltaDistance().value + speed);
        }
        const float speed = elevator->elevatorSpeed().value;
        const int still = elevator->hasElevatorSpeedSaver() ? elevator->elevatorSpeedSaver().value : 0;
        // Counts passes in a row without movement; any movement sets it back to 0. The release
        // uses it to tell a short stop from a finger that was resting.
        elevator->ReplaceElevatorSpeedSaver(speed == 0 ? still + 1 : 0);
        // The release waits while the shaft follows a letter, because the speed then belongs to
        // that letter.
        if (!elevator->isElevatorEndOfTouch() || elevator->isElevatorFollowToLetter()) continue;
        // A hand-over from an earlier snap may still be there, and the Add below needs it to be
        // absent.
        if (elevator->hasElevatorDirectionInfo()) elevator->RemoveElevatorDirectionInfo();
        const float dragged = elevator->elevatorDeltaDistance().value;
        float handOver = 0;
        // For a drag of 1300, a quick release hands over 1300, which is worth three extra cabins.
        // A slow one hands over 300, only a direction. After more than one still pass it is 0, and
        // the snap takes the nearest cabin on either side. Cutting towards zero keeps the sign, so
        // -1300 becomes -300.
        if (std::abs(speed) > kHandOverQuick) {
            handOver = dragged;
        } else if (std::abs(elevator->elevatorSpeedSaver().value) <= 1) {
            handOver = dragged - kHandOverWhole * std::trunc(dragged / kHandOverWhole);
        }
        elevator->AddElevatorDirectionInfo(handOver);
        elevator->isElevatorMoveToFloor(true);
        elevator->ReplaceElevatorSpeed(0);
        elevator->isElevatorEndOfTouch(false);
        elevator->isElevatorUnderTap(false);
        elevator->isInteractable(true);
        elevator->RemoveElevatorSpeedSaver();
    }
}

// -- The floor snap --------------------------------------------------------------------------------------------------

DecelerationMoveCabinsStarterSystem::DecelerationMoveCabinsStarterSystem(GameContext& game, LevelsContext& levels)
    : _game(game),
      _levels(levels),
      _elevators(
          game.GetGroup(AllOf(M::Elevator, M::ElevatorDirectionInfo, M::ElevatorSpeed, M::ElevatorMoveToFloor))) {}

// Works out once how far the shaft must travel to bring a cabin level with the floor, and in which
// direction. The three snap systems are added in the order starter, mover, stopper, so a release
// begins to snap in the same pass.
void DecelerationMoveCabinsStarterSystem::Execute() {
    for (GameEntity* elevator : _elevators.GetEntities()) {
        const ElevatorSettings& settings = Settings(_game);
        const float f = settings.GetPositionByCurrentFloor(CurrentLevelId(_levels));
        const float info = elevator->elevatorDirectionInfo().value;
        const int d = info > 0 ? 1 : info < 0 ? -1 : 0;
        float best = kFar;
        float y = 0;
        for (GameEntity* cabin : _game.GetEntitiesWithElevatorLink(elevator->elevatorId().value).GetEntities()) {
            if (!cabin->isElevatorUnit() || !cabin->hasPosition()) continue;
            const float cy = cabin->position().value.y;
            const float distance = std::abs(cy - f);
            if (distance >= best) continue;
            // A shaft going up may only choose a cabin below the floor height, and one going down
            // only a cabin above it, so the snap never turns against the drag. With a hand-over of
            // 0 both sides are open.
            if ((d == 1 && cy >= f) || (d == -1 && cy <= f)) continue;
            best = distance;
            y = cy;
        }
        float x = f - y;
        // With the floor at 0, cabins at -600, -100 and 400 and a hand-over of 1300, the cabin at
        // -100 is chosen and needs 100. The hand-over adds 3 cabin heights, which makes 1600 if a
        // cabin is 500 high.
        if (!elevator->isElevatorMoveToWithoutDeceleration())
            x += settings.heightOfElevatorCabins *
                 std::trunc(static_cast<float>(static_cast<int>(info)) / kCabinPerHandOver);
        // Stored as a size and a direction, so the mover and the stopper compare plain distances.
        // A distance of 0 is finished at once by the stopper.
        elevator->ReplaceElevatorDeltaMoveToFloor(std::abs(x), x > 0 ? 1 : -1);
        elevator->isElevatorDecelerated(false);
        elevator->isElevatorMoveToFloor(false);
    }
}

DecelerationMoveCabinsSystem::DecelerationMoveCabinsSystem(GameContext& game)
    : _elevators(
          game.GetGroup(AllOf(M::Elevator, M::ElevatorDirectionInfo, M::ElevatorSpeed, M::ElevatorDeltaMoveToFloor))) {}

// Covers a fifth of what is left in each pass, so the shaft slows down as it nears the floor: from
// 100 the steps are 20, 16 and 12.8, and after 21 passes 1 or less remains. As it is added after
// the idle drift, its speed replaces one the drift wrote in the same pass.
void DecelerationMoveCabinsSystem::Execute() {
    for (GameEntity* elevator : _elevators.GetEntities()) {
        // A copy, as the component is replaced below while its old values are still needed.
        const auto snap = elevator->elevatorDeltaMoveToFloor();
        if (snap.value <= 1 || elevator->isElevatorDecelerated()) continue;
        const float step = snap.value * kSnapShare * static_cast<float>(snap.direction);
        elevator->ReplaceElevatorDirectionInfo(step);
        elevator->ReplaceElevatorDeltaMoveToFloor(snap.value - std::abs(step), snap.direction);
        elevator->ReplaceElevatorSpeed(step);
    }
}

DecelerationMoveCabinsStopperSystem::DecelerationMoveCabinsStopperSystem(GameContext& game)
    : _elevators(
          game.GetGroup(AllOf(M::Elevator, M::ElevatorDirectionInfo, M::ElevatorSpeed, M::ElevatorDeltaMoveToFloor))),
      _held(game.GetGroup(AllOf(M::ElevatorLetter, M::UnderTap))),
      _toPlace(game.GetGroup(AllOf(M::ElevatorLetter, M::ElevatorLetterMovingToPlace))),
      _toFloor(game.GetGroup(AllOf(M::ElevatorLetter, M::ElevatorLetterMovingToFloor))) {}

// Ends the snap once 1 or less remains. It runs after the mover and sets the speed to zero before
// the belt moves again, so the mover's last small step is not played.
void DecelerationMoveCabinsStopperSystem::Execute() {
    for (GameEntity* elevator : _elevators.GetEntities()) {
        if (elevator->elevatorDeltaMoveToFloor().value > 1 && !elevator->isElevatorDecelerated()) continue;
        elevator->RemoveElevatorDeltaMoveToFloor();
        elevator->RemoveElevatorDirectionInfo();
        elevator->ReplaceElevatorSpeed(0);
        elevator->isElevatorMoveToWithoutDeceleration(false);
        // The look at the floor must not begin while a letter is held or on its way, while the
        // shaft follows one or still has a touch to finish, when a look has already begun, or when
        // the door is open. The shaft is then only released for the idle drift.
        if (_held.Count() > 0 || _toPlace.Count() > 0 || _toFloor.Count() > 0 || elevator->isElevatorFollowToLetter() ||
            elevator->isElevatorEndOfTouch() || elevator->isElevatorLetterStartsLookAtFloor() ||
            elevator->isDoorOpened()) {
            elevator->isElevatorOwnMover(false);
            continue;
        }
        elevator->isElevatorLetterStartsLookAtFloor(true);
        // The delay also keeps the idle drift from choosing the shaft, so the cabin stays at the
        // floor for the time being.
        elevator->ReplaceDelay(kLookDelay);
    }
}

// -- The features ----------------------------------------------------------------------------------------------------

ElevatorsFeature::ElevatorsFeature(GameContext& game, LevelsContext& levels, const AnimationService& animationService) {
    // The first scroll comes before the belt, so its speed is played in the same pass.
    Add<StartMoveOfElevatorsAddComponentsSystem>(game);
    Add<StartMoveOfElevatorsSystem>(game);
    Add<MoveCabinsByElevatorSystem>(game, levels);
    Add<IndependentlyMoveCabinsSystem>(game);
    Add<IndependentlyMoveCabinsStopperSystem>(game);
    // The drag and the snap follow the idle drift, so the speed they write is the one that remains
    // for the belt.
    Add<ElevatorMoveSystem>(game);
    Add<DecelerationMoveCabinsStarterSystem>(game, levels);
    Add<DecelerationMoveCabinsSystem>(game);
    Add<DecelerationMoveCabinsStopperSystem>(game);
    // A letter has to leave its cabin before the shaft can be handed to it, and the handover needs
    // the tap flag that the letter's first move clears. The return home comes last.
    Add<TrackerIsLetterReadyMoveFromCabinSystem>(game);
    Add<ElevatorTrackerOutOfScreenSystem>(game);
    Add<ElevatorTrackerLetterIsInCabinSystem>(game, levels, animationService);
    Add<ElevatorLetterMouseMoveSystem>(game);
    Add<ElevatorCabinConnecterToLetterSystem>(game, levels);
    Add<ElevatorTrackerLetterToCabinSystem>(game, levels);
    Add<ElevatorMoverByDeltaStarterSystem>(game);
    Add<ElevatorMoverByDeltaSystem>(game);
    Add<ClearCabinFromLettersInPoolSystem>(game);
    Add<SyncPosFromCabinToLetterSystems>(game);
}

AdditionalSystemsBeforeUpdateFeature::AdditionalSystemsBeforeUpdateFeature(GameContext& game, LevelsContext&) {
    Add<DirectionSaveXSystem>(game);
    // The marks must be cleared before the next system sets them for this pass.
    Add<CabinNearBorderFalseSystem>(game);
    Add<CabinNearBorderLookerSystem>(game);
    Add<SynchronizePositionsOfCabins>(game);
    Add<ElevatorInteractableSwitcherSystem>(game);
}

ScaleObjectsFeature::ScaleObjectsFeature(GameContext& game) {
    Add<ScaleToValueSystem>(game);
    // The two position moves exclude each other through a flag on the letter, so a letter that has
    // just finished one of them is not moved twice.
    Add<InterpolationPositionSystem>(game);
    Add<InterpolationToFingerSystem>(game);
}

ElevatorAdditionalsAfterUpdateFeature::ElevatorAdditionalsAfterUpdateFeature(GameContext& game) {
    Add<DirectionResultSystem>(game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
