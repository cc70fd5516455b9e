/*
 * Runs the letters of the elevator game from their cabins to the silhouettes on the current floor,
 * or back to their cabins. Systems hand work to each other through flags on shared letter, cabin
 * and elevator entities: one raises a request, another clears it and acts. In one path a stopped
 * elevator makes its letter look at the floor, and the door systems decide between a run to a
 * matching silhouette and a refusal. In the other, a released letter goes to the floor by
 * waypoint, then to a free silhouette or home. A separate system swaps letters between cabins and
 * a pool.
 */
#include "games/elevator/gameplay.h"

#include <algorithm>
#include <cmath>

#include "app/world/components/hint_hand.h"
#include "app/world/components/shared.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "games/elevator/helpers.h"
#include "games/shared/animation.h"
#include "games/shared/elevator_scene.h"
#include "games/shared/factories.h"
#include "games/shared/letter.h"
#include "games/shared/letter_systems.h"
#include "games/shared/play_with_sound.h"
#include "games/shared/silhouettes.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;

// Closing uses the same clip at the negated speed, so one animation serves both directions.
constexpr float kFloorDoorSpeed = 1.2f;
constexpr const char* kFloorDoor = "door_small_open";
// Distance covered in one Execute of the walk home, not scaled by frame time.
constexpr float kHomeStep = 20;
// Has to stay at or above kHomeStep. A letter walks only while its gap is above 22, so a step of
// 20 can't carry it past the target. From a gap of 65 it goes to 45, 25 and 5, and the next run
// counts it as arrived.
constexpr float kHomeReach = 22;

// Makes a fresh entity with its own id on each call. The letter isn't linked here: the caller has
// to copy the id into the letter's NextTargetWaypointId, or nothing will lead to this point.
GameEntity* CreateWaypoint(GameContext& game, IEntityIdGenerator& ids, Vector3 at) {
    GameEntity* waypoint = game.CreateEntity();
    waypoint->isWaypointLink(true);
    waypoint->AddTargetWaypointId(ids.GenerateUniqueId());
    waypoint->AddPosition(at);
    return waypoint;
}

/// The free silhouettes of that name on the floor, in the group's order, nearest or not.
std::vector<GameEntity*> GeClosestSilhouettesOnFloor(GameContext& game, const std::string& name) {
    std::vector<GameEntity*> found;
    // Only the part before the first space counts, so a letter named "B 2" looks for silhouettes
    // named "B". A name without a space is used whole.
    const std::string own = name.substr(0, name.find(' '));
    for (GameEntity* silhouette :
         game.GetEntities(AllOf(M::EmptySilhouette, M::Name, M::Position).NoneOf(M::Disabled, M::ShadowSelected))) {
        if (silhouette->name().value == own) found.push_back(silhouette);
    }
    return found;
}

/// The nearest enabled empty silhouette of the letter's name, selected or not.
GameEntity* GetClosestSilhouetteWithDistance(GameContext& game, const GameEntity* letter) {
    // Selected silhouettes stay in the search because the run to a silhouette looks up again the
    // one that was reserved a step earlier. Distance ignores z, and on a tie the first one found
    // wins. The result is null when no name matches exactly.
    GameEntity* best = nullptr;
    float bestDistance = 0;
    const Vector3 at = letter->position().value;
    for (GameEntity* silhouette :
         game.GetEntities(AllOf(M::EmptySilhouette, M::Name, M::Position).NoneOf(M::Disabled))) {
        if (silhouette->name().value != letter->name().value) continue;
        const Vector3 s = silhouette->position().value;
        const float distance = Vector2(s.x - at.x, s.y - at.y).Magnitude();
        if (!best || distance < bestDistance) {
            best = silhouette;
            bestDistance = distance;
        }
    }
    return best;
}

// The cast turns a negative level id into a huge index, so the one bounds check covers both ends.
// Outside the list the result is an empty reference, and the door systems then skip the clip.
Ref<SceneObject> CurrentFloorDoor(GameContext& game, LevelsContext& levels) {
    const ElevatorSettings& settings = Settings(game);
    const auto floor = static_cast<std::size_t>(CurrentLevelId(levels));
    return floor < settings.AnimatedFloorDoors.size() ? settings.AnimatedFloorDoors[floor] : Ref<SceneObject>();
}

// Dragging letters onto the floor's silhouettes -----------------------------------------------------------------------

struct ElevatorSetWaypointSystem final : IExecuteSystem {
    ElevatorSetWaypointSystem(GameContext& game, IEntityIdGenerator& ids, LevelsContext& levels)
        : game(game), ids(ids), levels(levels), letters(game.GetGroup(AllOf(M::ReadyToMoveByWaypoint, M::Position))) {}
    // Turns the one-shot ReadyToMoveByWaypoint into a concrete goal. With a target silhouette the
    // letter gets a waypoint there; without one it is only asked to go down to the floor, and its
    // waypoint is made by ElevatorWayPointToFloorCreateSystem.
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            const ElevatorSettings& settings = Settings(game);
            const int floor = CurrentLevelId(levels);
            if (letter->hasTargetSilhouette()) {
                // The waypoint is for the letter's own position, so the offset reported by its
                // behaviour is added to the silhouette's. A silhouette at (300, 120) with a shift
                // of (4, -10) gives a waypoint at (304, 110). A letter without a behaviour uses no
                // shift.
                const Vector2 shift = letter->hasLetterBehaviour()
                                          ? letter->letterBehaviour().value->GetDeltaBodyByLetterPos()
                                          : Vector2();
                Log::Info(fmt::format("shift is ({}, {})", shift.x, shift.y));
                if (const GameEntity* silhouette = game.GetEntityWithSilhouetteId(letter->targetSilhouette().id)) {
                    const Vector3 s = silhouette->position().value;
                    GameEntity* waypoint = CreateWaypoint(game, ids, {shift.x + s.x, shift.y + s.y, s.z});
                    letter->ReplaceNextTargetWaypointId(waypoint->targetWaypointId().value);
                }
                ScaleToSilhoette(letter, settings.GetShadowSizeByCurrentSyllable(floor));
            } else {
                ElevatorModuleWayPointsSystem(letter);
                ScaleToNormal(letter, settings.GetLetterSizeByCurrentSyllable(floor));
            }
            // Clearing the flag takes the letter out of this group; left set, it would create
            // another waypoint on each run.
            letter->isReadyToMoveByWaypoint(false);
        }
    }
    /// The letter shrinks to its silhouette's size while it runs.
    static void ScaleToSilhoette(GameEntity* letter, float size) {
        // The old component is taken off first, so the Add below always meets a letter without
        // one.
        if (letter->hasInterpolationScale()) letter->RemoveInterpolationScale();
        letter->AddInterpolationScale(size, 0.05f);
        letter->isStartInterpolationScale(true);
    }
    /// Without a target an elevator letter goes down to the floor first.
    static void ElevatorModuleWayPointsSystem(GameEntity* letter) {
        // A letter already on its way to the floor, or already asked to go to its place, must not
        // be sent down a second time.
        if (letter->isElevatorLetter() && !letter->isElevatorLetterMovingToFloor() &&
            !letter->isElevatorLetterMoveToPlace())
            letter->isElevatorLetterMoveToFloor(true);
    }
    static void ScaleToNormal(GameEntity* letter, float size) {
        letter->ReplaceInterpolationScale(size, 0.2f);
        letter->isStartInterpolationScale(true);
    }
    GameContext& game;
    IEntityIdGenerator& ids;
    LevelsContext& levels;
    Group<GameEntity> letters;
};

// Walks a letter straight to its cabin, without waypoints. CabinLink is required, so a letter that
// lost its link on the way to a silhouette is left alone here.
struct ElevatorLetterMoveBackToCabinSystem final : IExecuteSystem {
    explicit ElevatorLetterMoveBackToCabinSystem(GameContext& game)
        : game(game),
          letters(game.GetGroup(
              AllOf(M::Letter, M::LetterMove, M::CabinLink, M::ElevatorLetterMovingToPlace).NoneOf(M::LetterInPool))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            GameEntity* cabin = CabinOfLetter(game, letter);
            // With no cabin to return to, dropping the flag removes the letter from the group and
            // ends the walk.
            if (!cabin) {
                letter->isElevatorLetterMovingToPlace(false);
                continue;
            }
            // The cabin's position is read anew on each run, so the letter keeps heading for a
            // cabin that moves with its elevator.
            const Vector3 c = cabin->position().value;
            const Vector2 target(c.x + ElevatorsStatics::letterPosInCabin.x,
                                 c.y + ElevatorsStatics::letterPosInCabin.y);
            const Vector3 at = letter->position().value;
            const Vector2 gap = target - Vector2(at.x, at.y);
            const Ref<ILetter> character = letter->letterBehaviour().value;
            if (gap.Magnitude() > kHomeReach) {
                const Vector2 step = gap.Magnitude() <= kHomeStep ? gap : gap.Normalized() * kHomeStep;
                const Vector3 next(at.x + step.x, at.y + step.y, at.z);
                // The entity's Position and the character have to change together, since the gap
                // is measured from the first while the second is told where to stand.
                letter->ReplacePosition(next);
                character->ReplacePosition(next);
                continue;
            }
            SetComponentsWhenLetterNearCabin(letter, cabin);
        }
    }
    // Ends the walk and puts the letter back to rest. It stays out of reach of touches until
    // LetterSetLocalPositionWithDelaySystem has settled it, while its elevator is released at
    // once.
    void SetComponentsWhenLetterNearCabin(GameEntity* letter, GameEntity* cabin) {
        const Ref<ILetter> character = letter->letterBehaviour().value;
        letter->isElevatorLetterMovingToPlace(false);
        letter->isLetterMove(false);
        letter->isInteractable(false);
        letter->isLetterInCabin(true);
        // An existing link is kept, even if it names another letter.
        if (!cabin->hasLetterLink()) cabin->AddLetterLink(letter->letterId().value);
        // The parent has to change before the local position is read below, so that x is measured
        // from the cabin. That x is kept, while y and z come from the shared cabin offset.
        character->ChangeParent(cabin->sceneObject().value, false);
        letter->ReplaceFreePositionComponent(character->ReturnLocalPosition().x, ElevatorsStatics::letterPosInCabin.y,
                                             ElevatorsStatics::letterPosInCabin.z);
        // While Delay is present, the stored rest position isn't applied and the letter can't be
        // taken.
        letter->ReplaceDelay(0.1f);
        // Undoes the state of the touch: the elevator stops following the letter, its collider is
        // turned on again and its speed is set to zero.
        if (GameEntity* elevator = ElevatorOfCabin(game, cabin)) {
            elevator->isElevatorEndOfTouch(false);
            elevator->isInteractable(true);
            elevator->isElevatorFollowToLetter(false);
            elevator->elevatorBehaviour().value->TurnCollider(true);
            elevator->ReplaceElevatorSpeed(0);
        }
        if (letter->hasAnimationStart()) letter->RemoveAnimationStart();
        // The random factor between 0.8 and 1.2 keeps letters that come home together from moving
        // in step.
        letter->AddAnimationStart(ElevatorSettings::ReturnAnimationLetterReset(), Random::Range(0.8f, 1.2f),
                                  WrapMode::Once);
        letter->ReplaceAnimationStartForLetterHead(ElevatorSettings::ReturnAnimationLetterHeadBlinking(),
                                                   WrapMode::Loop, Random::Range(0.8f, 1.2f));
    }
    GameContext& game;
    Group<GameEntity> letters;
};

// Second half of the return to the cabin: once Delay is gone, it applies the stored local
// position. Removing the component afterwards makes this happen once for each return.
struct LetterSetLocalPositionWithDelaySystem final : IExecuteSystem {
    explicit LetterSetLocalPositionWithDelaySystem(GameContext& game)
        : letters(game.GetGroup(AllOf(M::Position, M::FreePositionComponent).NoneOf(M::Delay))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            const auto& at = letter->freePositionComponent();
            if (letter->hasLetterBehaviour()) letter->letterBehaviour().value->ReplaceLocalPosition({at.x, at.y, at.z});
            letter->RemoveFreePositionComponent();
            // The letter rests in its cabin again and can be taken.
            letter->isInteractable(true);
        }
    }
    Group<GameEntity> letters;
};

// Answers the request raised by ElevatorSetWaypointSystem for a letter without a target.
// MoveToFloor is the request and MovingToFloor the state that follows; swapping them here also
// blocks a repeated request while the letter is on its way.
struct ElevatorWayPointToFloorCreateSystem final : IExecuteSystem {
    ElevatorWayPointToFloorCreateSystem(GameContext& game, IEntityIdGenerator& ids, LevelsContext& levels)
        : game(game),
          ids(ids),
          levels(levels),
          letters(game.GetGroup(AllOf(M::Letter, M::ElevatorLetter, M::ElevatorLetterMoveToFloor))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            letter->isElevatorLetterMoveToFloor(false);
            letter->isElevatorLetterMovingToFloor(true);
            letter->ReplaceNextTargetWaypointId(CreateWayPointToFloor(letter)->targetWaypointId().value);
        }
    }
    // The height is the current floor's position plus the offset a letter has inside a cabin. The
    // x is the letter's own, held within the floor.
    GameEntity* CreateWayPointToFloor(const GameEntity* letter) {
        const int floor = CurrentLevelId(levels);
        const float y = Settings(game).GetPositionByCurrentFloor(floor) + ElevatorsStatics::letterPosInCabin.y;
        return CreateWaypoint(game, ids, {ReturnCurrentXPosition(letter), y, 0});
    }
    // Keeps the landing point on the floor, whose position is its centre. With a centre of 100 and
    // a width of 400 the range is -100 to 300, so a letter at 350 lands at 300. When the level has
    // no elevator position, x is returned unchanged.
    float ReturnCurrentXPosition(const GameEntity* letter) const {
        const float x = letter->letterBehaviour().value->ReturnPosition().x;
        const LevelsEntity* level = levels.currentLevelEntity();
        if (!level || !level->hasElevatorLevelPosition()) return x;
        const auto& floor = level->elevatorLevelPosition();
        return std::clamp(x, floor.position.x - floor.width * 0.5f, floor.position.x + floor.width * 0.5f);
    }
    GameContext& game;
    IEntityIdGenerator& ids;
    LevelsContext& levels;
    Group<GameEntity> letters;
};

// Sends a letter on from the floor: to the first free silhouette of its name, or home if there is
// none. Both ways use MovingToPlace; what tells them apart is whether the letter still has its
// CabinLink.
struct ElevatorWayPointToPlaceCreateSystem final : IExecuteSystem {
    explicit ElevatorWayPointToPlaceCreateSystem(GameContext& game)
        : game(game), letters(game.GetGroup(AllOf(M::Letter, M::ElevatorLetter, M::ElevatorLetterMoveToPlace))) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            letter->isElevatorLetterMoveToPlace(false);
            letter->isElevatorLetterMovingToPlace(true);
            letter->ReplaceAnimationStart("default", 1, WrapMode::Loop);
            Log::Info("run here???");
            const std::vector<GameEntity*> free = GeClosestSilhouettesOnFloor(game, letter->name().value);
            // The CabinLink is kept here, which lets ElevatorLetterMoveBackToCabinSystem take the
            // letter home while LetterMove is set. Ending the touch on both elevator and letter is
            // part of giving up the search.
            if (free.empty()) {
                letter->isStartRunAnimationOfLetter(true);
                if (GameEntity* elevator = ElevatorOfCabin(game, CabinOfLetter(game, letter)))
                    elevator->isElevatorEndOfTouch(true);
                letter->isElevatorUnderTap(false);
                letter->isUnderTap(false);
                continue;
            }
            GameEntity* silhouette = free.front();
            letter->ReplaceTargetSilhouette(silhouette->silhouetteId().value);
            // Reserved at once, so a second letter of the same name handled later in this loop no
            // longer finds this silhouette among the free ones.
            silhouette->isShadowSelected(true);
            // ElevatorSetWaypointSystem picks this up and, as TargetSilhouette is now set, builds
            // the waypoint to the silhouette.
            letter->isReadyToMoveByWaypoint(true);
            letter->isUntapped(false);
            // Without the link the letter no longer matches the group that walks letters home,
            // which would otherwise pull it back to the cabin.
            letter->RemoveCabinLink();
            // Only a sideways distance above 20 is worth a run: from x 100 to 130 the letter runs,
            // from 100 to 115 it doesn't.
            if (std::abs(letter->position().value.x - silhouette->position().value.x) > 20)
                letter->isStartRunAnimationOfLetter(true);
            letter->isHandHelperElementActive(false);
        }
    }
    GameContext& game;
    Group<GameEntity> letters;
};

// Doors, and letters looking at the shadows ---------------------------------------------------------------------------

struct LetterNeedToSayNoSystem final : IExecuteSystem {
    LetterNeedToSayNoSystem(GameContext& game, const AnimationService& animations)
        : game(game),
          animations(animations),
          letters(game.GetGroup(AllOf(M::LetterNeedToSayNo, M::ElevatorLetter, M::CabinLink)
                                    .NoneOf(M::AnimationDelay, M::AnimationStart))) {}
    // Plays the refusal prepared by DoorsWrongLetterLookAtShadowSystem. The group leaves out
    // letters with a pending delay or animation, so the letter first turns back from the floor and
    // only then says no.
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            const GameEntity* elevator = ElevatorOfCabin(game, CabinOfLetter(game, letter));
            // The flag stays set when this test fails, so the letter is tried again on later runs
            // until its elevator is moving on its own account and can be touched.
            if (!elevator || !elevator->isElevatorOwnMover() || !elevator->isInteractable()) continue;
            letter->isLetterNeedToSayNo(false);
            letter->AddAnimationStart(ElevatorSettings::ReturnAnimationLetterSayNo(), 1, WrapMode::Once);
            if (const auto clip = PlayWithSound::ReturnAudio(letter->name().value, "Letter_NO"))
                Older::Audio::PlaySound(clip, 1, 1, false, false);
            if (letter->hasAnimationQueue()) animations.LetterWrongReactionInElevators(letter->animationQueue().value);
        }
    }
    GameContext& game;
    const AnimationService& animations;
    Group<GameEntity> letters;
};

// Starts the meeting of a letter with the floor after an elevator has stopped. It opens the
// floor's door and raises the look flag on which the door systems choose between run and refusal.
struct LetterLookAtFloorSystem final : IExecuteSystem {
    LetterLookAtFloorSystem(GameContext& game, LevelsContext& levels, const AnimationService& animations)
        : game(game),
          levels(levels),
          animations(animations),
          elevators(game.GetGroup(
              AllOf(M::Elevator, M::ElevatorLetterStartsLookAtFloor).NoneOf(M::Delay, M::ElevatorUnderTap))) {}
    void Execute() override {
        for (GameEntity* elevator : elevators.GetEntities()) {
            GameEntity* letter = CurrentLetter(elevator);
            const float speed = elevator->hasElevatorSpeed() ? elevator->elevatorSpeed().value : 0;
            // Below 0.2 in either direction counts as standing still, so -0.1 passes and 0.5
            // doesn't. An elevator without a speed component counts as stopped.
            if (letter && std::abs(speed) < 0.2f) {
                LetterLookAtFloor(elevator, letter);
            } else {
                elevator->isElevatorOwnMover(false);
            }
            // Cleared on both branches, so each request gets a single attempt even if the elevator
            // was still moving or had no letter.
            elevator->isElevatorLetterStartsLookAtFloor(false);
        }
    }
    void LetterLookAtFloor(GameEntity* elevator, GameEntity* letter) const {
        elevator->isNeedOpenDoorInFloor(true);
        const bool left = elevator->elevatorBehaviour().value->LookAtLeftElevator();
        if (letter->hasElevatorLetterLastAnimationName()) letter->RemoveElevatorLetterLastAnimationName();
        // The clip's name is remembered because a refusal later plays the same clip backwards.
        letter->AddElevatorLetterLastAnimationName(ElevatorSettings::ReturnAnimationLetterLookAtFloor(left));
        if (letter->hasAnimationQueue()) animations.LetterLookRightAndBack(letter->animationQueue().value);
        letter->isElevatorLetterLookAtFloor(true);
        // Keeps the player from dragging the elevator away while its letter looks out.
        elevator->isInteractable(false);
    }
    // Picks the cabin whose height is closest to the floor's line, among those with a letter. For
    // a line at 500, a cabin at 480 wins over one at 620. Null comes back when the level has no
    // position, when no cabin lies within 10000, or when the chosen cabin has no link.
    GameEntity* CurrentLetter(const GameEntity* elevator) const {
        const LevelsEntity* level = levels.currentLevelEntity();
        if (!level || !level->hasElevatorLevelPosition()) return nullptr;
        const float line = level->elevatorLevelPosition().position.y;
        const GameEntity* best = nullptr;
        float bestDistance = 10000;
        for (GameEntity* cabin : game.GetEntitiesWithElevatorLink(elevator->elevatorId().value).GetEntities()) {
            if (!cabin->isElevatorUnit() || !cabin->isCabinHasLetter() || !cabin->hasPosition()) continue;
            const float distance = std::abs(cabin->position().value.y - line);
            if (distance < bestDistance) {
                best = cabin;
                bestDistance = distance;
            }
        }
        return best && best->hasLetterLink() ? game.GetEntityWithLetterId(best->letterLink().id) : nullptr;
    }
    GameContext& game;
    LevelsContext& levels;
    const AnimationService& animations;
    Group<GameEntity> elevators;
};

// Joins the two halves of an accepted letter's exit: it reacts when AnimationStart is removed and
// allows the run to begin.
struct LetterPlayAnimInCabinWhenSaySystem final : ReactiveSystem<GameEntity> {
    explicit LetterPlayAnimInCabinWhenSaySystem(GameContext& game)
        : ReactiveSystem(game, M::AnimationStart.Removed()) {}
    // AnimationStart is also removed in other places, often just to replace it, so only letters
    // with a pending yes may pass.
    bool Filter(GameEntity* entity) override {
        return entity->isLetter() && entity->hasName() && entity->isLetterNeedToSayYes() &&
               !entity->hasAnimationDelay();
    }
    void React(const std::vector<GameEntity*>& letters) override {
        for (GameEntity* letter : letters) {
            letter->ReplaceDelay(0.1f);
            letter->isLetterNeedToSayYes(false);
            // The look flag is raised a second time together with this one. The pair sends the
            // letter to DoorsRightLetterStartRunToShadowSystem and makes the other two look
            // systems skip it. The short Delay holds it out of their shared group for a moment.
            letter->isLetterNeedRunToSilhouette(true);
            letter->isElevatorLetterLookAtFloor(true);
        }
    }
};

// Shared by the three systems that decide a looking letter's fate, so they pick from the same set.
// A delay or an already chosen target keeps a letter out.
Matcher<GameEntity> LookingLetters() {
    return AllOf(M::Letter, M::ElevatorLetterLookAtFloor, M::Name, M::Position, M::LetterBehaviour, M::CabinLink)
        .NoneOf(M::AnimationDelay, M::Delay, M::TargetSilhouette);
}

// First half of the accepted case: the letter has a matching silhouette that nobody has reserved.
// It reserves it and plays the happy look, but the letter stays in its cabin for now.
struct DoorsRightLetterLookAtShadowSystem final : IExecuteSystem {
    DoorsRightLetterLookAtShadowSystem(GameContext& game, const AnimationService& animations)
        : game(game), animations(animations), letters(game.GetGroup(LookingLetters())) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            GameEntity* silhouette = GetClosestSilhouetteWithDistance(game, letter);
            // A reserved or absent silhouette is left for the refusal, and a letter already
            // cleared to run belongs to the next system.
            if (!silhouette || silhouette->isShadowSelected() || letter->isLetterNeedRunToSilhouette()) continue;
            GameEntity* elevator = ElevatorOfCabin(game, CabinOfLetter(game, letter));
            if (!elevator) continue;
            const bool left = elevator->elevatorBehaviour().value->LookAtLeftElevator();
            letter->ReplaceElevatorLetterLastAnimationName(
                ElevatorSettings::ReturnAnimationRightLetterLookAtFloor(left));
            // Leftover animation state is removed first, both to make room for the new start and
            // because a remaining delay would keep the letter out of the later steps.
            if (letter->hasAnimationStart()) letter->RemoveAnimationStart();
            if (letter->hasAnimationDelay()) letter->RemoveAnimationDelay();
            letter->AddAnimationStart(letter->elevatorLetterLastAnimationName().value, 2, WrapMode::Once);
            if (letter->hasAnimationQueue()) animations.LetterLookRight(letter->animationQueue().value);
            // Reserving the silhouette and dropping the look flag belong together. If the flag
            // stayed, the refusing system would see a selected silhouette and turn down the very
            // letter that reserved it.
            silhouette->isShadowSelected(true);
            letter->isLetterNeedToSayYes(true);
            letter->isElevatorLetterLookAtFloor(false);
        }
    }
    GameContext& game;
    const AnimationService& animations;
    Group<GameEntity> letters;
};

// Second half of the accepted case: takes the letter out of its cabin, gives it the silhouette as
// target and lets the elevator close its door.
struct DoorsRightLetterStartRunToShadowSystem final : IExecuteSystem {
    explicit DoorsRightLetterStartRunToShadowSystem(GameContext& game)
        : game(game), letters(game.GetGroup(LookingLetters())) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            if (!letter->isLetterNeedRunToSilhouette()) continue;
            GameEntity* silhouette = GetClosestSilhouetteWithDistance(game, letter);
            if (!silhouette) continue;
            const Ref<ILetter> character = letter->letterBehaviour().value;
            // The character leaves the cabin first, and the entity then takes over its position,
            // so that the run starts from the unparented place rather than from an older value.
            character->ChangeParent({}, false);
            letter->ReplacePosition(character->ReturnPosition());
            if (letter->hasTargetSilhouette()) letter->RemoveTargetSilhouette();
            if (letter->hasAnimationStart()) letter->RemoveAnimationStart();
            letter->AddTargetSilhouette(silhouette->silhouetteId().value);
            // Handled by ElevatorSetWaypointSystem, which needs the target set just above to build
            // the waypoint to the silhouette instead of sending the letter to the floor.
            letter->isReadyToMoveByWaypoint(true);
            letter->isElevatorLetterMovingToPlace(true);
            letter->isStartRunAnimationOfLetter(true);
            letter->AddAnimationStart("default", 1, WrapMode::Loop);
            GameEntity* cabin = CabinOfLetter(game, letter);
            if (cabin && cabin->hasLetterLink()) cabin->RemoveLetterLink();
            // A delay as long as the current frame.
            letter->ReplaceAnimationDelay(Time::Delta());
            if (GameEntity* elevator = ElevatorOfCabin(game, cabin)) {
                // CloseDoorsSystem skips elevators with an AnimationDelay, so the door stays open
                // for the letter to get out, although DoorOpened is already cleared here.
                elevator->ReplaceAnimationDelay(1.4f);
                elevator->isNeedCloseDoorInFloor(true);
                elevator->isDoorOpened(false);
            }
            letter->isElevatorLetterLookAtFloor(false);
        }
    }
    GameContext& game;
    Group<GameEntity> letters;
};

// The refusing case: no silhouette of the letter's name, or the nearest one is already reserved.
// The letter turns back, the door is set to close and the spoken no follows later.
struct DoorsWrongLetterLookAtShadowSystem final : IExecuteSystem {
    explicit DoorsWrongLetterLookAtShadowSystem(GameContext& game)
        : game(game), letters(game.GetGroup(LookingLetters())) {}
    void Execute() override {
        for (GameEntity* letter : letters.GetEntities()) {
            const GameEntity* silhouette = GetClosestSilhouetteWithDistance(game, letter);
            if ((silhouette && !silhouette->isShadowSelected()) || letter->isLetterNeedRunToSilhouette()) continue;
            if (GameEntity* cabin = CabinOfLetter(game, letter)) {
                if (GameEntity* elevator = ElevatorOfCabin(game, cabin)) {
                    elevator->ReplaceAnimationDelay(1.7f);
                    elevator->isNeedCloseDoorInFloor(true);
                    elevator->isDoorOpened(false);
                }
                if (letter->hasAnimationStart()) letter->RemoveAnimationStart();
                if (letter->hasAnimationDelay()) letter->RemoveAnimationDelay();
                // The remembered clip matches the side the letter looked to; the left one stands
                // in if none was stored.
                const std::string look = letter->hasElevatorLetterLastAnimationName()
                                             ? letter->elevatorLetterLastAnimationName().value
                                             : ElevatorSettings::ReturnAnimationLetterLookAtFloor(true);
                // The negative speed plays the look backwards, turning the letter away from the
                // floor again.
                letter->AddAnimationStart(look, -1.5f, WrapMode::Once);
                // Holds back LetterNeedToSayNoSystem, so the refusal doesn't cut into the turn.
                letter->AddAnimationDelay(0.7f);
                letter->isLetterNeedToSayNo(true);
            }
            // Done even without a cabin, so the letter is judged once for each look.
            letter->isElevatorLetterLookAtFloor(false);
        }
    }
    GameContext& game;
    Group<GameEntity> letters;
};

// Answers NeedOpenDoorInFloor once for each request. A floor without an animated door still gets
// the sounds and the DoorOpened state, so the rest of the flow doesn't depend on the door object.
struct OpenDoorsSystem final : IExecuteSystem {
    OpenDoorsSystem(GameContext& game, LevelsContext& levels)
        : game(game), levels(levels), elevators(game.GetGroup(AllOf(M::Elevator, M::NeedOpenDoorInFloor))) {}
    void Execute() override {
        for (GameEntity* elevator : elevators.GetEntities()) {
            elevator->isNeedOpenDoorInFloor(false);
            if (const Ref<SceneObject> door = CurrentFloorDoor(game, levels))
                Older::Anim::PlayWithSound(door, kFloorDoor, kFloorDoorSpeed, false, WrapMode::Default, 1, {}, true);
            ElevatorSounds::PlaySound(ElevatorSounds::elevatorSound::door, false);
            ElevatorSounds::PlaySound(ElevatorSounds::elevatorSound::liftStop, true);
            elevator->isDoorOpened(true);
        }
    }
    GameContext& game;
    LevelsContext& levels;
    Group<GameEntity> elevators;
};

// Mirror of OpenDoorsSystem, except that it waits until AnimationDelay is gone: 1.4 after an
// accepted letter and 1.7 after a refused one.
struct CloseDoorsSystem final : IExecuteSystem {
    CloseDoorsSystem(GameContext& game, LevelsContext& levels)
        : game(game),
          levels(levels),
          elevators(game.GetGroup(AllOf(M::Elevator, M::NeedCloseDoorInFloor).NoneOf(M::AnimationDelay))) {}
    void Execute() override {
        for (GameEntity* elevator : elevators.GetEntities()) {
            elevator->isNeedCloseDoorInFloor(false);
            if (const Ref<SceneObject> door = CurrentFloorDoor(game, levels))
                Older::Anim::PlayWithSound(door, kFloorDoor, -kFloorDoorSpeed, false, WrapMode::Default, 1, {}, true);
            ElevatorSounds::PlaySound(ElevatorSounds::elevatorSound::door, false);
            elevator->isElevatorOwnMover(false);
            elevator->isDoorOpened(false);
        }
    }
    GameContext& game;
    LevelsContext& levels;
    Group<GameEntity> elevators;
};

}  // namespace

// Letters changing between cabins and the pool ------------------------------------------------------------------------

LetterExchangerSystem::LetterExchangerSystem(GameContext& game)
    : _game(game),
      freeShadows(game.GetGroup(AllOf(M::Silhouette, M::Name).NoneOf(M::Disabled))),
      cabins(game.GetGroup(AllOf(M::ElevatorUnit, M::CabinNearCamera, M::ElevatorLink, M::CabinId))),
      pool(game.GetGroup(AllOf(M::Letter, M::LetterInPool, M::Position))) {}

// Offers each cabin near the camera a letter that fits one of the floor's enabled silhouettes.
// CabinTriedToExchange limits this to one try for as long as the flag stays set.
void LetterExchangerSystem::Execute() {
    for (GameEntity* cabin : cabins.GetEntities()) {
        const GameEntity* elevator = ElevatorOfCabin(_game, cabin);
        if (!elevator) continue;
        // An elevator in pool-only mode never receives letters here; its filled cabins are emptied
        // instead, even those that have already had their try.
        if (cabin->isCabinTriedToExchange() || elevator->isExchangeLettersOnlyToPool()) {
            if (elevator->isExchangeLettersOnlyToPool() && cabin->isCabinHasLetter() && cabin->hasLetterLink()) {
                SetLettersToPool(_game, LettersOfCabin(_game, cabin));
                cabin->isCabinTriedToExchange(true);
            }
            continue;
        }
        std::vector<GameEntity*> candidates;
        std::vector<std::string> names;
        // Each silhouette adds at most one candidate. Two silhouettes of the same name can add the
        // same letter twice, which raises its chance in the draw below.
        for (GameEntity* shadow : freeShadows.GetEntities()) {
            if (GameEntity* letter = ReturnLetterFromPool(elevator->elevatorId().value, shadow->name().value, cabin)) {
                candidates.push_back(letter);
                names.push_back(letter->name().value);
            }
        }
        // Leaves the flag unset, so the cabin is tried again on the next run, when the pool may
        // hold something suitable.
        if (candidates.empty()) continue;
        // Set before the checks below, so a cabin that keeps its letter has used up its try as
        // well.
        cabin->isCabinTriedToExchange(true);
        if (cabin->isCabinHasLetter() && cabin->hasLetterLink()) {
            if (const GameEntity* present = _game.GetEntityWithLetterId(cabin->letterLink().id)) {
                // The present letter stays if it is being touched, if its name is already among
                // the wanted ones, or by chance. Range leaves out its upper bound, as the index
                // below relies on, so it gives 0 to 9, and 6 to 9 keep the letter: four cases in
                // ten.
                if (present->isUnderTap()) continue;
                if (std::ranges::find(names, present->name().value) != names.end()) continue;
                if (Random::Range(0, 10) > 5) continue;
            }
        }
        AddLetterToCabin(cabin,
                         candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))]);
    }
}

// Draws at random among the pooled letters tied to this elevator that have the wanted name. A name
// also found in the cabin above or below is ruled out, so wanting "A" beside a neighbour "A" gives
// null, however many are pooled.
GameEntity* LetterExchangerSystem::ReturnLetterFromPool(int elevatorId, const std::string& name, GameEntity* cabin) {
    const std::string below = NameOfNeighborLetter(_game, false, cabin);
    const std::string above = NameOfNeighborLetter(_game, true, cabin);
    std::vector<GameEntity*> found;
    for (GameEntity* letter : pool.GetEntities()) {
        if (!letter->hasElevatorLink() || letter->elevatorLink().id != elevatorId) continue;
        const std::string& own = letter->name().value;
        if (own == name && own != below && own != above) found.push_back(letter);
    }
    if (found.empty()) return nullptr;
    return found[static_cast<std::size_t>(Random::Range(0, static_cast<int>(found.size())))];
}

// The old letters go to the pool before the new one comes in; the other way round, the newcomer
// could be among those sent away.
void LetterExchangerSystem::AddLetterToCabin(GameEntity* cabin, GameEntity* letter) {
    if (cabin->isCabinHasLetter() && cabin->hasLetterLink()) SetLettersToPool(_game, LettersOfCabin(_game, cabin));
    cabin->isCabinHasLetter(true);
    PutLetterIntoCabin(_game, cabin, letter);
    AskForRestInCabin(letter);
}

ElevatorGameplayFeature::ElevatorGameplayFeature(GameContext& game, LevelsContext& levels, IEntityIdGenerator& ids,
                                                 const AnimationService& animationService) {
    // The order of adding matters for the handover: ElevatorSetWaypointSystem comes before the
    // system that makes the floor waypoint it asks for. The system choosing a silhouette comes
    // last, so its ReadyToMoveByWaypoint is taken up on the next pass.
    Add<LetterExchangerSystem>(game);
    Add<LetterNeedToSayNoSystem>(game, animationService);
    Add<LetterLookAtFloorSystem>(game, levels, animationService);
    Add<LetterPlayAnimInCabinWhenSaySystem>(game);
    Add<AddUntappedOnMouseUpSystem>(game);
    Add<DecideLetterMoveTargetOnUnTap>(game);
    Add<MoveLetterToWaypointSystem>(game);
    Add<ElevatorSetWaypointSystem>(game, ids, levels);
    Add<MoveToSilhouetteAfterMouseUpSystem>(game, levels, animationService);
    Add<DestroySilhouetteWhenReadySystem>(game);
    Add<ElevatorLetterMoveBackToCabinSystem>(game);
    Add<LetterSetLocalPositionWithDelaySystem>(game);
    Add<ElevatorWayPointToFloorCreateSystem>(game, ids, levels);
    Add<ElevatorWayPointToPlaceCreateSystem>(game);
}

DoorsControlFeature::DoorsControlFeature(GameContext& game, LevelsContext& levels,
                                         const AnimationService& animationService) {
    // Relies on ElevatorGameplayFeature on both sides: the look flag comes from there, and so does
    // the step between an accepted look and the run. Without it, a letter would reserve its
    // silhouette and never leave the cabin.
    Add<DoorsRightLetterLookAtShadowSystem>(game, animationService);
    Add<DoorsRightLetterStartRunToShadowSystem>(game);
    Add<DoorsWrongLetterLookAtShadowSystem>(game);
    Add<OpenDoorsSystem>(game, levels);
    Add<CloseDoorsSystem>(game, levels);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
