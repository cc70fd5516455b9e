/*
 * Runs a rocket word game as many small systems that pass work on mainly through components and
 * flags of shared entities. Initialising systems make one level, its letters, some wrong letters,
 * the capsule's silhouettes and the rocket's waypoints. After that the end of one step starts the
 * next, as reactive systems wait for a component to be added or removed: letters are dealt and fly
 * in, the rocket flies, silhouettes show, letters are dragged and seated, the syllable is read and
 * the game ends. The feature constructors at the end group the systems, and their order matters
 * where one needs what another has made.
 */
#include "games/rocket/systems.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "app/core/assets/bundle_name.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "games/rocket/rocket_cabin.h"
#include "games/rocket/space.h"
#include "games/shared/boxes_animator.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/letter_systems.h"
#include "games/shared/silhouettes.h"
#include "games/shared/sinusoidal_idle.h"
#include "games/shared/sounds.h"
#include "games/shared/syllables_factory.h"
#include "games/shared/timing.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;
using B = BackgroundMatcher;

// The rocket's flights.
constexpr float kRocketSlowSpeed = 25;
// Once the rocket is nearer to its centre place than this, FlyRocket starts the slow-down to
// kRocketSlowSpeed.
constexpr float kCenterSlowDistance = 200;
// The same for a flight to a waypoint. The waypoints lie 575 and 600 apart, so on those stretches
// the slow-down begins about half way.
constexpr float kWaypointSlowDistance = 300;
// The stops of the rocket in flight order. CreateWaypointsForRocketSystem makes an entity of each
// and chains them in this order, and its code indexes exactly three.
constexpr Vector3 kWaypoints[] = {{0, 175, 0}, {0, 750, 0}, {0, 1350, 0}};
// The letters' flights.
constexpr float kLetterSpeed = 400;
// In the same units as kLetterSpeed moves in a second, so the last stretch would take half a
// second at full speed.
constexpr float kLetterSlowDistance = 200;
// A divisor, not a speed: a letter dealt at 400 heads for about 57 in its last stretch.
constexpr float kLetterSlowDown = 7;
// A letter on its way to its fixed place counts as out of the screen until it is nearer than this.
// The first one to come nearer sends the rocket off.
constexpr float kNearDistance = 1200;
// A distance for each processing step, not for each second. A wrong letter takes twice this on its
// way out, 14, and this much on its way back, 7.
constexpr float kRoundSpeed = 7;
// A wrong letter within this distance of its goal has arrived, and FlyRound then clears the goal.
constexpr float kArrival = 5;
constexpr float kSideExit = 1800;
// The height of the lower exit, and the lowest height from which a wrong letter comes back.
constexpr float kBottom = -1500;
// How far below its present place a wrong letter's goal lies when the level ends: one at y = -300
// heads for -1100.
constexpr float kFallAway = 800;
// GetRandPosService fills five places at a time, so a deal cannot use up this many wrong letters.
// Each gets a different letter of the alphabet, so together with the letters of the syllable the
// number must stay within 26.
constexpr int kIncorrectLetters = 10;
// Spawned letters wait at this value on all three axes until ActiveLettersInCurrentLevelSystem
// puts them at their outside place.
constexpr float kParked = 10000;
// The camera.
constexpr float kFramesPerSecond = 60;
// The reading.
constexpr float kReadStep = 0.75f;
// Given to the syllable's sound, to the rocket's sound delay and to the level's delay alike, so
// that the dance and the voice wait equally long.
constexpr float kSyllableDelay = 3;
// The delay on the rocket between the request for the syllable's sound and the end of the reading.
// It should stay longer than kFonAnimationDelay, or the letters would be disabled before their
// last clip begins.
constexpr float kReadingEnd = 5;
// Counted from the same moment as kReadingEnd: 4 against 5, so the clip begins while the letters
// still count as speaking.
constexpr float kFonAnimationDelay = 4;
// The end.
constexpr float kEndDelay = 1.5f;
// The menu waits until both the delay of kEndDelay and this timeout have gone from the rocket, so
// the longer one decides.
constexpr float kEndTimeout = 8;
// Sounds and animations.
constexpr const char* kIncorrectSound = "Sounds/IncorrectLetter";
constexpr const char* kCorrectSound = "Sounds/CorrectLetter";
constexpr const char* kWinSound = "Sounds/win_bubbles";
constexpr const char* kNegative = "Letter_negativ_space";
constexpr const char* kAnimatorPath = "Animators/Letter_anim_rockets";
constexpr Color kSilhouetteHidden{0.364f, 0.454f, 0.67f, 0};

// The letter must have a fixed position, as nothing is checked here. The callers' groups ask for
// the component, or the caller looks for it first.
Vector3 Fixed(const GameEntity* letter) {
    const auto& fixed = letter->fixedPosition();
    return {fixed.x, fixed.y, fixed.z};
}

// Depth is left out on purpose, since letters, silhouettes and waypoints that belong together
// stand at different z, and a distance in three dimensions would never come near zero.
float DistanceXY(Vector3 a, Vector3 b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }

/// Moves `from` towards `to` in x and y by at most `step`, keeping z.
Vector3 StepTowards(Vector3 from, Vector3 to, float step) {
    // For example, from (0, 0) to (300, 400) the way is 500 long, so a step of 50 moves by (30,
    // 40).
    const Vector2 way(to.x - from.x, to.y - from.y);
    const float length = way.Magnitude();
    // The last step lands exactly on the goal rather than beyond it. FlyRocket relies on this, as
    // it reports an arrival only at a distance of exactly zero. A length of zero also returns
    // here, before the division below.
    if (length <= step || length == 0) return {to.x, to.y, from.z};
    const Vector2 moved = way * (step / length);
    return {from.x + moved.x, from.y + moved.y, from.z};
}

// Joins the level's letters into one word, so "M" and "A" give "MA". No level, or a level without
// a syllable, gives an empty string.
std::string SyllableOf(const LevelsEntity* level) {
    std::string syllable;
    if (level && level->hasLevelSyllable()) {
        for (const std::string& letter : level->levelSyllable().value) syllable += letter;
    }
    return syllable;
}

/// Starts a slow-down of the rocket or a letter, in place of one that may still be recorded.
void StartSlowDown(GameEntity* entity, Vector3 from, float to) {
    // The entity must have a speed already, since its present value is kept as the one that the
    // slow-down begins from. The base position tells the flight code where the slow-down began,
    // and from it the code works out how far the change has come.
    entity->ReplaceBasePosition(from);
    entity->ReplaceBaseSpeed(entity->speed().value);
    entity->ReplaceNewSpeed(to);
}

// ---- Levels --------------------------------------------------------------------------------------------------------

class CreateLevelsSystem final : public IInitializeSystem {
public:
    // Makes the only level of the game, with id 0, from the first syllable of the list. The list
    // must not be empty, as its front is taken unchecked.
    explicit CreateLevelsSystem(LevelsContext& levels) : _levels(levels) {}
    void Initialize() override {
        const std::vector<std::string> syllables = SyllablesFactory::GetSyllableList(1);
        Log::Info(fmt::format("{} is syllables count", syllables.size()));
        Log::Info("level 0");
        LevelsEntity* level = _levels.CreateEntity();
        // Other systems read the id and the syllable of the current level without asking whether
        // they are there, so a level needs both before it is used as the current one.
        level->isLevel(true);
        level->AddLevelId(0);
        level->isDontAnimateButtons(true);
        level->AddLevelSyllable(SyllablesFactory::GetLettersBySyllable(syllables.front()));
        level->isCurrentLevel(true);
    }

private:
    LevelsContext& _levels;
};

// Gives each level that has no behaviour one from the factory and links the two both ways.
// CreateLevelsSystem must have run before, because this looks for levels once, when it is
// initialised.
class CreateLevelEntitiesSystem final : public IInitializeSystem {
public:
    // The factory is kept by reference and must outlive the system.
    CreateLevelEntitiesSystem(LevelsContext& levels, const LevelFactory& factory)
        : _levels(levels), _factory(factory) {}
    void Initialize() override {
        // A level leaves this match as soon as it has its behaviour, so a second run would give it
        // no other one.
        for (LevelsEntity* level : _levels.GetEntities(AllOf(L::Level).NoneOf(L::LevelBehaviour))) {
            level->AddLevelBehaviour(_factory.InstantiateObject());
            level->levelBehaviour().value->LinkLevelEntity(level);
        }
    }

private:
    LevelsContext& _levels;
    const LevelFactory& _factory;
};

// ---- Camera --------------------------------------------------------------------------------------------------------

class GeneralCameraSystem final : public IExecuteSystem {
public:
    // Eases the camera's size and height from where they stand to the requested settings. The
    // settings hold the goal, the resources hold the start and the progress from 0 to 1, and both
    // exist only while a move is under way.
    explicit GeneralCameraSystem(GameContext& game) : _game(game) {}
    void Execute() override {
        GameEntity* camera = _game.elevatorCameraEntity();
        // A delay on the camera holds the move back without losing it, as the settings stay in
        // place.
        if (!camera || !camera->hasPosition() || !camera->hasElevatorCameraMoveSettings() || camera->hasDelay()) return;
        const Ref<IElevatorCameraBehaviour> behaviour = camera->elevatorCamera().value;
        // The first frame of a move records the camera's present size and height. Later frames
        // work from these, not from the changed camera, so the curve keeps its shape.
        if (!camera->hasElevatorCameraMoveResources())
            camera->AddElevatorCameraMoveResources(behaviour->ReturnCameraSize(), behaviour->ReturnCameraHeight(), 0);
        // Copies, because the components are replaced or removed further down while the values are
        // still in use.
        const auto start = camera->elevatorCameraMoveResources();
        const auto target = camera->elevatorCameraMoveSettings();
        const float t = start.interpolation;
        // This frame sets no pose and only ends the move; the last pose came from a progress just
        // under 1. With steps of 0.01 that is 0.99, which the curve turns into 0.9998.
        if (t >= 1) {
            camera->RemoveElevatorCameraMoveSettings();
            camera->RemoveElevatorCameraMoveResources();
            // This removal is an event of its own: ActivateCorrectLettersSystem and
            // ActivateIncorrectLetterSystem wait for it to deal the letters. A camera move that
            // began without MovingOut therefore deals none.
            if (camera->hasMovingOut()) camera->RemoveMovingOut();
            if (camera->hasMovingIn()) camera->RemoveMovingIn();
            return;
        }
        // Speeds up over the first half and slows down over the second: a progress of 0.25 gives
        // 0.125, 0.5 gives 0.5, 0.75 gives 0.875 and 1 gives 1. The two branches meet at 0.5, so
        // the camera does not jump there.
        const float e = t <= 0.5f ? 2 * t * t : 2 * t - (2 * (t - 0.5f) * (t - 0.5f) + 0.5f);
        Vector3 position = camera->position().value;
        // Only the height changes; x and z stay as the camera entity has them.
        position.y = start.cameraHeightPosition + (target.cameraHeightPosition - start.cameraHeightPosition) * e;
        camera->ReplacePosition(position);
        behaviour->ReplaceCameraSize(start.cameraSize + (target.cameraSize - start.cameraSize) * e);
        behaviour->ReplacePosition(position.x, position.y, position.z);
        // The speed is an amount for each sixtieth of a second, scaled by the real frame time. A
        // value of 0.01 gives 0.6 a second, so the move takes about 1.7 seconds at any frame rate.
        camera->ReplaceElevatorCameraMoveResources(start.cameraSize, start.cameraHeightPosition,
                                                   t + target.interpolationSpeed * kFramesPerSecond * Time::Delta());
    }

private:
    GameContext& _game;
};

// Turns a MovingIn request on the camera into move settings, which GeneralCameraSystem then
// carries out. The request itself stays on the camera until that move ends.
class MoveCameraInOnReadyToReadSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit MoveCameraInOnReadyToReadSystem(GameContext& game) : ReactiveSystem(game, M::MovingIn.Added()) {}

private:
    bool Filter(GameEntity* entity) override { return entity->hasElevatorCamera() && entity->hasMovingIn(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* camera : entities) {
            const auto request = camera->movingIn();
            camera->ReplaceElevatorCameraMoveSettings(request.fov, request.yPos, request.interpolation);
        }
    }
};

// The counterpart for MovingOut. The settings are made in the same way; the difference lies in the
// end of the move, when the removal of MovingOut starts the deal of the letters.
class MoveCameraOutOnFinishOfReadSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit MoveCameraOutOnFinishOfReadSystem(GameContext& game) : ReactiveSystem(game, M::MovingOut.Added()) {}

private:
    bool Filter(GameEntity* entity) override { return entity->hasElevatorCamera() && entity->hasMovingOut(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* camera : entities) {
            const auto request = camera->movingOut();
            camera->ReplaceElevatorCameraMoveSettings(request.fov, request.yPos, request.interpolation);
        }
    }
};

// ---- Level transition ----------------------------------------------------------------------------------------------

class CreateWaypointsForRocketSystem final : public IInitializeSystem {
public:
    // Makes the rocket's chain of waypoints once and points the rocket at the first. The rocket's
    // entity must exist by then, or it never gets a waypoint to fly to.
    CreateWaypointsForRocketSystem(GameContext& game, IEntityIdGenerator& ids) : _game(game), _ids(ids) {}
    void Initialize() override {
        std::vector<GameEntity*> waypoints;
        for (const Vector3& at : kWaypoints) {
            GameEntity* waypoint = _game.CreateEntity();
            waypoint->isWaypointLink(true);
            // Waypoints refer to one another by these ids rather than by pointer, so one can be
            // destroyed while others stay.
            waypoint->AddTargetWaypointId(_ids.GenerateUniqueId());
            waypoint->AddPosition(at);
            waypoint->isDestroyOnFinish(true);
            waypoints.push_back(waypoint);
        }
        // The first waypoint outlives the rocket's arrival, while the other two are destroyed when
        // it reaches them.
        waypoints[0]->isDestroyOnFinish(false);
        // The third waypoint gets no successor. On arriving there the rocket loses its
        // NextTargetWaypointId, which ends its flights.
        waypoints[0]->AddNextTargetWaypointId(waypoints[1]->targetWaypointId().value);
        waypoints[1]->AddNextTargetWaypointId(waypoints[2]->targetWaypointId().value);
        if (GameEntity* rocket = _game.rocketEntity())
            rocket->ReplaceNextTargetWaypointId(waypoints[0]->targetWaypointId().value);
    }

private:
    GameContext& _game;
    IEntityIdGenerator& _ids;
};

// Ends the current level once FinishReadingSystem takes FinishRead from the rocket. It chooses no
// following level itself; it calls EndLevel and clears ReadyToStart.
class SwitchToNextLevel final : public ReactiveSystem<GameEntity> {
public:
    SwitchToNextLevel(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::FinishRead.Removed()), _levels(levels) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isRocket(); }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        level->levelBehaviour().value->EndLevel();
        level->isReadyToStart(false);
    }

    LevelsContext& _levels;
};

// Shows the capsule that belongs to a level when that level becomes the current one. The level's
// id serves as the capsule's index, so ids must count up from 0 in the order of the capsules.
class SetActiveNextRocketCapsuleSystem final : public ReactiveSystem<LevelsEntity> {
public:
    SetActiveNextRocketCapsuleSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(levels, L::CurrentLevel.Added()), _game(game), _levels(levels) {}

private:
    bool Filter(LevelsEntity* level) override { return level->isLevel(); }
    void React(const std::vector<LevelsEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        GameEntity* rocket = _game.rocketEntity();
        if (!level || !rocket) return;
        // The rocket must have its cabin behaviour already, since it is read here without a check.
        rocket->rocketCabinBehaviour().value->SetActiveCabinByIndex(level->levelId().value, true);
    }

    GameContext& _game;
    LevelsContext& _levels;
};

// Gives each letter of the current level a random place once the camera's outward move is over,
// and with it a start outside, a speed and an event that wakes its idle motion. It must react
// before ActivateIncorrectLetterSystem, which fills whatever places are left.
class ActivateCorrectLettersSystem final : public ReactiveSystem<GameEntity> {
public:
    ActivateCorrectLettersSystem(GameContext& game, LevelsContext& levels, IGetRandPosService& positions)
        : ReactiveSystem(game, M::MovingOut.Removed()), _game(game), _levels(levels), _positions(positions) {}

private:
    bool Filter(GameEntity* entity) override { return entity->hasElevatorCamera(); }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        const int id = level->levelId().value;
        // GetRandPosService ignores both numbers and makes five places whatever the level. A
        // syllable of more than five letters would therefore run out of places, and
        // GetNextRandPosition throws then.
        _positions.InitializePositionList(id + 1, static_cast<int>(level->levelSyllable().value.size()));
        for (GameEntity* letter : _game.GetEntities(AllOf(M::Letter, M::Position, M::LevelLink))) {
            if (letter->levelLink().value != id) continue;
            const LetterPositions place = _positions.GetNextRandPosition();
            const Vector3 target = place.targetPosition;
            letter->ReplaceFixedPosition(target.x, target.y, target.z);
            // The depth comes from the target, so the letter flies in at the depth at which it
            // will stay.
            letter->ReplaceOutsidePosition(place.outsidePosition.x, place.outsidePosition.y, target.z);
            letter->ReplaceSpeed(kLetterSpeed);
            // Raised and dropped at once for the event: StartLetterIdleAnimationSystem reacts to
            // the removal. Without the first line there would be nothing to remove when the flag
            // is not set.
            letter->isShouldRestoreInteractivity(true);
            letter->isShouldRestoreInteractivity(false);
            // Cleared by CheckIsLetterOutOfScreenSystem when the letter comes near its place, and
            // that in turn launches the rocket.
            letter->isOutOfScreen(true);
            letter->letterBehaviour().value->ChangeParent({}, false);
        }
    }

    GameContext& _game;
    LevelsContext& _levels;
    IGetRandPosService& _positions;
};

// Fills the places that the syllable's letters have left with random wrong letters. A syllable of
// three letters takes three of the five places, so two wrong letters are dealt.
class ActivateIncorrectLetterSystem final : public ReactiveSystem<GameEntity> {
public:
    ActivateIncorrectLetterSystem(GameContext& game, LevelsContext& levels, IGetRandPosService& positions)
        : ReactiveSystem(game, M::MovingOut.Removed()), _game(game), _levels(levels), _positions(positions) {}

private:
    bool Filter(GameEntity* entity) override { return entity->hasElevatorCamera(); }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        std::vector<GameEntity*> letters = _game.GetEntities(AllOf(M::IncorrectLetter, M::Position));
        Log::Info(fmt::format("spawned letters {}", letters.size()));
        // Every turn of the loop either deals a letter, which uses up a place, or stops for lack
        // of free letters, so the loop ends.
        while (_positions.GetCountOfEmptyPositions() > 0) {
            const auto free = std::ranges::count_if(
                letters, [](GameEntity* letter) { return !letter->hasLevelLink() && !letter->isMoveAway(); });
            // This check also keeps the draw below finite: it repeats until it hits a free letter,
            // so there must be at least one.
            if (free == 0) break;
            // A letter that already has a level or is still falling away is drawn again rather
            // than dealt.
            std::size_t index = Random::Index(letters.size());
            while (letters[index]->hasLevelLink() || letters[index]->isMoveAway())
                index = Random::Index(letters.size());
            Deal(letters[index], level->levelId().value);
            // Taken out of this local list only, not out of the game, so that later draws have
            // fewer letters to miss.
            letters.erase(letters.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }

    // Prepares one wrong letter for the level. It flies in as the right ones do, and it also gets
    // what its later roaming needs: the flags for its first way out, a turning speed and a muted
    // looping clip.
    void Deal(GameEntity* letter, int levelId) {
        const LetterPositions place = _positions.GetNextRandPosition();
        const Vector3 target = place.targetPosition;
        letter->ReplaceFixedPosition(target.x, target.y, target.z);
        letter->ReplaceOutsidePosition(place.outsidePosition.x, place.outsidePosition.y, target.z);
        letter->ReplaceAwayPosition(place.awayPosition.x, place.awayPosition.y, target.z);
        // These two flags together let CreatePointOutsideCameraSystem choose the first exit. The
        // roaming itself waits until the letter is interactable.
        letter->isNeedToCreateOutsidePoint(true);
        letter->isMoveToOutOfScreenPoint(true);
        // The turn for each processing step, to either side. It is not scaled by the frame time.
        letter->ReplaceAngleSpeed(Random::Range(-0.5f, 0.5f));
        // The speed lies between 0.4 and 0.6, so wrong letters dealt together do not move in step.
        letter->ReplaceAnimationStart(kNegative, Random::Range(0.8f, 1.2f) * 0.5f, WrapMode::Loop);
        // Holds for one clip: StartAnimationInRocketsSystem hands it to the clip and then clears
        // it.
        letter->isIsAnimationMuted(true);
        letter->ReplacePosition({place.outsidePosition.x, place.outsidePosition.y, target.z});
        letter->ReplaceSpeed(kLetterSpeed);
        // The link makes the letter belong to the level for the systems that go by level, although
        // it is not in the syllable. It is removed when the level ends.
        letter->ReplaceLevelLink(levelId);
        letter->isShouldRestoreInteractivity(true);
        letter->isShouldRestoreInteractivity(false);
        letter->isOutOfScreen(true);
        // Wrong letters are spawned under an inactive parent, so the letter has to leave it to be
        // seen.
        letter->letterBehaviour().value->ChangeParent({}, false);
    }

    GameContext& _game;
    LevelsContext& _levels;
    IGetRandPosService& _positions;
};

// Starts the letters' flight after they have been dealt. An outside position on any letter
// triggers it, but it goes through the whole current level, right and wrong letters alike.
class ActiveLettersInCurrentLevelSystem final : public ReactiveSystem<GameEntity> {
public:
    ActiveLettersInCurrentLevelSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::OutsidePosition.Added()), _game(game), _levels(levels) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isLetter(); }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        for (GameEntity* letter : _game.GetEntities(AllOf(M::Letter, M::LevelLink, M::OutsidePosition))) {
            if (letter->levelLink().value != level->levelId().value) continue;
            const auto& outside = letter->outsidePosition();
            // Brings the letter from its parking place to its start outside. From here
            // MoveLettersToFixedPosSystem moves it, as LetterReadyToUse below puts it in that
            // system's group.
            letter->ReplacePosition({outside.x, outside.y, outside.z});
            letter->isLetterReadyToUse(true);
            // Leaves the letter not interactable, with a removal event whatever its state was
            // before. SayNameLetterRightStayRocketSystem hears that event too, but passes over
            // letters that are still out of the screen.
            letter->isInteractable(true);
            letter->isInteractable(false);
            letter->isDisabled(false);
        }
    }

    GameContext& _game;
    LevelsContext& _levels;
};

// Sends the rocket off to its next waypoint when the first letter of a deal comes near its place,
// and asks the camera to move in at the same time.
class ChangePositionOfRocketsForNewLevelSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit ChangePositionOfRocketsForNewLevelSystem(GameContext& game)
        : ReactiveSystem(game, M::OutOfScreen.Removed()), _game(game) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isLetter(); }
    void React(const std::vector<GameEntity*>&) override {
        GameEntity* rocket = _game.rocketEntity();
        // Every letter that arrives raises the same event, so the later ones must not start the
        // flight again. Disabled stays set after the arrival, until
        // AddMoveAwayToIncorrectLetterSystem clears it at the end of the level, so the rocket sets
        // off once for a level.
        if (!rocket || rocket->isReadyToDeploy() || rocket->isDisabled()) return;
        rocket->isReadyToDeploy(true);
        rocket->isDisabled(true);
        rocket->isMovable(true);
        // A flight to the centre that is still going on is given up for the waypoint.
        rocket->isMoveToCenter(false);
        if (GameEntity* camera = _game.elevatorCameraEntity()) camera->ReplaceMovingIn(750, 0, 0.01f);
    }

    GameContext& _game;
};

/// The rocket's flight towards a point: the slow-down in its last stretch, and whether it has arrived.
bool FlyRocket(GameEntity* rocket, Vector3 to, float slowDistance, bool& isSpeedDecreased) {
    // The position and the speed must both be present, and the caller must also have a cabin
    // behaviour on the rocket. The flag belongs to the caller, which resets it on arrival so that
    // the next flight can slow down again.
    const Vector3 position = rocket->position().value;
    const float d = DistanceXY(position, to);
    // A base position means that a slow-down has been recorded, and the share of the height
    // covered since then tells how far it has come. From a base of 450 to a goal of 750, a height
    // of 600 gives 0.5.
    if (rocket->hasBasePosition()) {
        const float baseY = rocket->basePosition().value.y;
        const float span = to.y - baseY;
        // Clamped so that the share stays between 0 and 1 even when the rocket stands outside the
        // stretch, and whether it climbs or sinks.
        const float y = std::clamp(position.y, std::min(baseY, to.y), std::max(baseY, to.y));
        // A goal at the same height as the base would divide by zero, so it counts as finished.
        rocket->ReplaceSaveInterpolationState(span != 0 ? (y - baseY) / span : 1);
    }
    // Without the flag the base would be recorded anew in every frame of the last stretch and the
    // slow-down would never get past its beginning.
    if (d < slowDistance && !isSpeedDecreased) {
        StartSlowDown(rocket, position, kRocketSlowSpeed);
        isSpeedDecreased = true;
    }
    // The frame that lands on the goal still returns false; the next call finds a distance of zero
    // and reports the arrival.
    if (d > 0) {
        const Vector3 moved = StepTowards(position, to, rocket->speed().value * Time::Delta());
        rocket->ReplacePosition(moved);
        // The entity and the drawn cabin are moved together, since each keeps a place of its own.
        rocket->rocketCabinBehaviour().value->ReplacePosition(moved);
        return false;
    }
    return true;
}

// Flies the rocket to its centre place while it is not deploying. ReadyToDeploy separates this
// group from that of MoveRocketCabinsToWaypointSystem, so the two never pull on the same rocket.
class MoveRocketToCenterSystem final : public GroupSystem<GameEntity> {
public:
    explicit MoveRocketToCenterSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Rocket, M::MoveToCenter, M::CenterPosition, M::Position, M::RocketCabinBehaviour)
                                .NoneOf(M::ReadyToDeploy)) {}

private:
    void Process(GameEntity* rocket) override {
        const auto& center = rocket->centerPosition();
        if (!FlyRocket(rocket, {center.x, center.y, center.z}, kCenterSlowDistance, _isSpeedDecreased)) return;
        rocket->isMoveToCenter(false);
        // Leaves the recorded slow-down as finished, whatever the last share of the way was.
        rocket->ReplaceSaveInterpolationState(1);
        _isSpeedDecreased = false;
    }

    bool _isSpeedDecreased = false;
};

// Flies the rocket to the waypoint that it names and then moves the name on along the chain. One
// launch covers one waypoint, because the arrival clears Movable and ReadyToDeploy, and the rocket
// needs both to fly on.
class MoveRocketCabinsToWaypointSystem final : public GroupSystem<GameEntity> {
public:
    explicit MoveRocketCabinsToWaypointSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Rocket, M::NextTargetWaypointId, M::Movable, M::Position, M::ReadyToDeploy,
                                  M::RocketCabinBehaviour)),
          _game(game) {}

private:
    void Process(GameEntity* rocket) override {
        GameEntity* waypoint = _game.GetEntityWithTargetWaypointId(rocket->nextTargetWaypointId().value);
        // The rocket stays where it is, with its flags unchanged, while no waypoint has that id.
        if (!waypoint) return;
        if (!FlyRocket(rocket, waypoint->position().value, kWaypointSlowDistance, _isSpeedDecreased)) return;
        if (waypoint->hasNextTargetWaypointId()) {
            rocket->ReplaceNextTargetWaypointId(waypoint->nextTargetWaypointId().value);
        } else {
            rocket->RemoveNextTargetWaypointId();
        }
        // Reading the syllable also waits for this, since ReadSyllableInCabinSystem leaves out a
        // rocket that can move.
        rocket->isMovable(false);
        // The removal is the signal of the arrival, and ShowingSilhouettesSystem starts on it.
        rocket->isReadyToDeploy(false);
        rocket->isAnimationStop(true);
        rocket->ReplaceSaveInterpolationState(1);
        _isSpeedDecreased = false;
        // Comes last, as the waypoint's successor is read above. By now the rocket no longer
        // refers to this one.
        if (waypoint->isDestroyOnFinish()) waypoint->Destroy();
    }

    GameContext& _game;
    bool _isSpeedDecreased = false;
};

// Lets the current level's silhouettes appear one after another when the rocket has arrived. They
// are sorted by their number in the word first, because the entities come in no promised order.
class ShowingSilhouettesSystem final : public ReactiveSystem<GameEntity> {
public:
    ShowingSilhouettesSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::ReadyToDeploy.Removed()), _game(game), _levels(levels) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isRocket(); }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        GameEntity* defaults = _game.defaultValuesEntity();
        if (!level || !defaults) return;
        std::vector<GameEntity*> silhouettes;
        for (GameEntity* silhouette : _game.GetEntities(AllOf(M::Silhouette, M::LevelLink, M::IndexNumber))) {
            if (silhouette->levelLink().value == level->levelId().value) silhouettes.push_back(silhouette);
        }
        std::ranges::sort(silhouettes, {}, [](GameEntity* s) { return s->indexNumber().value; });
        // The first silhouette waits for nothing and each further one waits one showing delay
        // longer: with a delay of 0.5 they get 0, 0.5 and 1.
        float t = 0;
        for (GameEntity* silhouette : silhouettes) {
            silhouette->ReplaceDelay(t);
            // EnableLetterForPlayingSystem takes the presence of this component as a sign that the
            // silhouette is still fading in.
            silhouette->ReplaceAlphaValue(defaults->silhouetteDefaultAlpha().value);
            t += defaults->silhouetteShowingDelay().value;
        }
    }

    GameContext& _game;
    LevelsContext& _levels;
};

// Lets the player take the letters once the last silhouette has finished fading in. Each
// silhouette that finishes raises the event, and all but the last return early because others
// still have their alpha value.
class EnableLetterForPlayingSystem final : public ReactiveSystem<GameEntity> {
public:
    EnableLetterForPlayingSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::AlphaValue.Removed()),
          _game(game),
          _levels(levels),
          _fading(game.GetGroup(AllOf(M::Silhouette, M::AlphaValue))) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isSilhouette(); }
    void React(const std::vector<GameEntity*>&) override {
        if (_fading.Count() > 0) return;
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        for (GameEntity* letter : _game.GetEntities(AllOf(M::Letter, M::LevelLink, M::LetterBehaviour))) {
            if (letter->levelLink().value != level->levelId().value) continue;
            // Wrong letters of the level are included. For them it also starts the roaming, as
            // both roaming groups ask for Interactable.
            letter->isInteractable(true);
            // Takes over the place where the object really stands, so that the next move begins
            // there and not at an older place of the entity.
            letter->ReplacePosition(letter->letterBehaviour().value->ReturnPosition());
        }
    }

    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _fading;
};

// Watches letters on their first flight and clears OutOfScreen when they come near their place.
class CheckIsLetterOutOfScreenSystem final : public GroupSystem<GameEntity> {
public:
    explicit CheckIsLetterOutOfScreenSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Letter, M::LetterReadyToUse, M::Position, M::FixedPosition)) {}

private:
    void Process(GameEntity* letter) override {
        const Vector3 fixed = Fixed(letter);
        const Vector3 at = letter->position().value;
        // The fixed depth is used for both points, which makes this a distance in x and y. A
        // letter starts 2.05 camera sizes above its place: with a size of 800 that is 1640, so it
        // flies 440 before this holds. With a size under about 585 it holds at once.
        if (letter->isOutOfScreen() && (Vector3(at.x, at.y, fixed.z) - fixed).Magnitude() < kNearDistance)
            letter->isOutOfScreen(false);
    }
};

// ---- The end of a level ------------------------------------------------------------------------------------------

class AddMoveAwayToIncorrectLetterSystem final : public ReactiveSystem<LevelsEntity> {
public:
    // Clears up when the last silhouette is filled. Wrong letters are sent falling, the rocket
    // gets a centre place to suit the visible capsule and the order to read, and the helping hands
    // pause.
    AddMoveAwayToIncorrectLetterSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(levels, L::ReadyToEnd.Added()), _game(game), _levels(levels) {}

private:
    bool Filter(LevelsEntity* level) override { return level->isLevel(); }
    void React(const std::vector<LevelsEntity*>&) override {
        InitializePositionsOfLetters();
        // Cleared at once so that setting it again for a later level raises the event anew.
        if (LevelsEntity* level = _levels.currentLevelEntity()) level->isReadyToEnd(false);
        GameEntity* rocket = _game.rocketEntity();
        if (rocket && rocket->hasRocketCabinBehaviour()) {
            const Ref<SceneObject> root = rocket->rocketCabinBehaviour().value->GetSceneObject();
            // The capsules are the children of the cabin's first child. An empty holder makes each
            // test below false, and the centre place then stays as it was.
            const Ref<Transform> holder =
                root && root->transform->ChildCount() > 0 ? root->transform->GetChild(0) : Ref<Transform>();
            const auto active = [&holder](int index) {
                return holder && holder->ChildCount() > index && holder->GetChild(index)->sceneObject->ActiveSelf();
            };
            const float z = rocket->position().value.z;
            // The highest index is asked first, so it decides when both capsules are active. With
            // neither active the centre place is left alone.
            if (active(2)) {
                rocket->ReplaceCenterPosition(0, 200, z);
            } else if (active(1)) {
                rocket->ReplaceCenterPosition(0, -100, z);
            }
        }
        if (rocket) {
            // Starts ReadLettersInCabinSystem, which does nothing while no rocket has this flag.
            rocket->isReadyToReadLetter(true);
            // Lifts the bar that keeps letters from launching the rocket again.
            rocket->isDisabled(false);
        }
        PauseHelpers();
    }

    void InitializePositionsOfLetters() {
        for (GameEntity* letter : _game.GetEntities(AllOf(M::IncorrectLetter, M::Position))) CleanComponents(letter);
    }

    // Frees a wrong letter from the level. The letters that were never dealt are still disabled:
    // they lose their links and marks but stay parked.
    void CleanComponents(GameEntity* letter) {
        if (letter->hasNextTargetWaypointId()) letter->RemoveNextTargetWaypointId();
        if (letter->hasLevelLink()) letter->RemoveLevelLink();
        if (!letter->isDisabled()) {
            // Also takes the letter out of both roaming groups, which would otherwise pull against
            // the fall.
            letter->isDisabled(true);
            letter->isMoveAway(true);
            letter->isInteractable(false);
            // Without a fixed place the letter is no longer drawn back by
            // MoveLettersToFixedPosSystem.
            if (letter->hasFixedPosition()) letter->RemoveFixedPosition();
            const Vector3 at = letter->position().value;
            // Straight down from wherever the letter is now, in place of the away position that it
            // got when it was dealt.
            letter->ReplaceAwayPosition(at.x, at.y - kFallAway, at.z);
        }
        letter->isUntapped(false);
        letter->isUnderTap(false);
        if (letter->hasLetterBehaviour()) letter->letterBehaviour().value->SoundStop();
    }

    // StartLetterIdleAnimationSystem lifts the pause when letters become playable again.
    void PauseHelpers() {
        for (GameEntity* hand : _game.GetEntities(M::HandHalper)) hand->isHandHelperPause(true);
    }

    GameContext& _game;
    LevelsContext& _levels;
};

// Moves the falling wrong letters towards their away position, entity and object together, and
// marks the end by removing MoveAway.
class MoveIncorrectLetterAwaySystem final : public GroupSystem<GameEntity> {
public:
    explicit MoveIncorrectLetterAwaySystem(GameContext& game)
        : GroupSystem(game, AllOf(M::IncorrectLetter, M::MoveAway, M::Position, M::OutsidePosition, M::AwayPosition,
                                  M::Speed)) {}

private:
    void Process(GameEntity* letter) override {
        const auto& away = letter->awayPosition();
        const Vector3 to(away.x, away.y, away.z);
        const Vector3 at = letter->position().value;
        const float step = letter->speed().value * Time::Delta();
        // Stops within two steps of the goal, not on it. At a speed of 400 and 60 frames a second
        // a step is 6.7, so the letter ends up to 13.3 away.
        if (DistanceXY(at, to) > step * 2) {
            const Vector3 moved = StepTowards(at, to, step);
            letter->ReplacePosition(moved);
            if (letter->hasLetterBehaviour()) letter->letterBehaviour().value->ReplacePosition(moved);
        } else {
            // DestroyIncorrectLetterOutOfScreenSystem waits for this removal.
            letter->isMoveAway(false);
        }
    }
};

// Removes a wrong letter for good after its fall. Letters that were never dealt never had
// MoveAway, so they are not touched.
class DestroyIncorrectLetterOutOfScreenSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit DestroyIncorrectLetterOutOfScreenSystem(GameContext& game) : ReactiveSystem(game, M::MoveAway.Removed()) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isLetter() && entity->isIncorrectLetter(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) {
            // The object goes first, as it can be reached only through the entity.
            if (letter->hasLetterBehaviour()) letter->letterBehaviour().value->DestroyObject();
            letter->Destroy();
        }
    }
};

// ---- The end of the game -----------------------------------------------------------------------------------------

class EnableCutSceneOnEndGameSystem final : public IExecuteSystem {
public:
    // Starts the end of the game in the first step in which every level is finished. It looks at
    // groups in each step, so it does not depend on which level finishes last.
    EnableCutSceneOnEndGameSystem(GameContext& game, LevelsContext& levels)
        : _game(game),
          _unfinished(levels.GetGroup(AllOf(L::Level).NoneOf(L::LevelFinished))),
          _levels(levels.GetGroup(L::Level)) {}

    void Execute() override {
        // Without the check for an empty group a game whose levels have not been made yet would
        // count as finished.
        if (_isFinished || _levels.Count() == 0 || _unfinished.Count() > 0) return;
        GameEntity* rocket = _game.rocketEntity();
        if (!rocket) return;
        // The levels stay finished, so without this the end would start again in every step.
        _isFinished = true;
        // Raised here and dropped at the end of this block for the sake of the removal event,
        // which starts EnableRocketOnEndCutSceneSystem.
        rocket->isEndGame(true);
        rocket->isMovable(false);
        rocket->isAnimationStop(true);
        rocket->ReplaceDelay(kEndDelay);
        Log::Info("space #played");
        // GoToMainMenuSystem acts on this flag only when the rocket has neither a delay nor a
        // timeout, so the final flight has time to play.
        rocket->isReadyToGoToMenu(true);
        rocket->ReplaceTimeout(kEndTimeout);
        rocket->isEndGame(false);
    }

private:
    GameContext& _game;
    Group<LevelsEntity> _unfinished;
    Group<LevelsEntity> _levels;
    bool _isFinished = false;
};

/// Acts on a rocket that keeps `EndGame` past the step that sets it, which this game never does.
class EndGameMoveRocketToWaypoint final : public GroupSystem<GameEntity> {
public:
    explicit EndGameMoveRocketToWaypoint(GameContext& game)
        : GroupSystem(game, AllOf(M::Rocket, M::NextTargetWaypointId, M::Position, M::EndGame).NoneOf(M::Delay)) {}

private:
    void Process(GameEntity*) override {}
};

// Starts the rocket's last flight: it frees the rocket, changes the planets' speed, moves the
// camera away and plays the winning sound.
class EnableRocketOnEndCutSceneSystem final : public ReactiveSystem<GameEntity> {
public:
    EnableRocketOnEndCutSceneSystem(GameContext& game, BackgroundContext& background)
        : ReactiveSystem(game, M::EndGame.Removed()), _game(game), _background(background) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isRocket(); }
    void React(const std::vector<GameEntity*>& entities) override {
        // There is one rocket, so the first entity of the event is the one to act on.
        GameEntity* rocket = entities.front();
        // The stop that the end asked for comes now, before the final flight's sounds, which it would cut.
        if (rocket->isAnimationStop()) StopRocket(rocket);
        rocket->isReadyToPlayLastFlightAnim(true);
        // The end switched this off a moment before, when it stopped the rocket; the last flight
        // needs it again.
        rocket->isMovable(true);
        for (BackgroundEntity* item : _background.GetEntities(B::PlanetBehaviour)) {
            item->ReplaceSaveInterpolationState(0);
            item->ReplaceBaseSpeed(-0.4f);
            item->ReplaceNewSpeed(-1);
            item->isPlanetStopMoveOnTop(true);
        }
        // The settings are put in directly, without MovingIn or MovingOut, so the end of this
        // camera move raises neither event and no letters are dealt after the end of the game.
        for (GameEntity* camera : _game.GetEntities(M::ElevatorCamera))
            camera->ReplaceElevatorCameraMoveSettings(2300, 800, 0.015f);
        // A missing clip leaves the flight silent and changes nothing else.
        if (const auto clip = Resources::Find<AudioClip>(kWinSound))
            Older::Audio::PlaySound(clip, 0.6f, 1, false, false);
        rocket->isReadyToGoToMenu(true);
    }

    GameContext& _game;
    BackgroundContext& _background;
};

/// Acts on entities that keep `EndGame` with `FinishRead`, which this game never has.
class DisableEndGameOnReadySystem final : public GroupSystem<GameEntity> {
public:
    explicit DisableEndGameOnReadySystem(GameContext& game)
        : GroupSystem(game, AllOf(M::EndGame, M::FinishRead).NoneOf(M::Delay)) {}

private:
    void Process(GameEntity*) override {}
};

// Hands the game back once the wait after the end is over.
class GoToMainMenuSystem final : public GroupSystem<GameEntity> {
public:
    GoToMainMenuSystem(GameContext& game, MinigameExecutor* executor)
        : GroupSystem(game, AllOf(M::ReadyToGoToMenu).NoneOf(M::Delay, M::Timeout)), _executor(executor) {}

    // Tells the executor at most once that the game is finished. The executor may be null, and
    // then the call only records that the menu was shown.
    void ShowWinMenu() {
        if (isWinMenuShowed) return;
        isWinMenuShowed = true;
        if (_executor) _executor->FinishGame(0);
    }

private:
    void Process(GameEntity* entity) override {
        // Takes the entity out of the group, so it is not processed again in the next step.
        entity->isReadyToGoToMenu(false);
        ShowWinMenu();
    }

    MinigameExecutor* _executor;
    bool isWinMenuShowed = false;
};

// ---- Spawning -----------------------------------------------------------------------------------------------------

void AddAnimator(GameEntity* entity, Ref<SceneObject> object, const AnimatorFactory& animatorFactory) {
    // Gives a letter what the animation service works with. The queue starts empty, but it has to
    // exist, because the systems look for it before they ask for a dance or a flight.
    const Ref<Games::ZelkBoxes::AnimatorBehaviour> animator =
        object->AddComponent<Games::ZelkBoxes::AnimatorBehaviour>();
    entity->AddAnimatorTrigger(Ref<IAnimator>(animator.Get()));
    entity->AddAnimationQueue({});
    animatorFactory.SetAnimator(object, kAnimatorPath);
}

// Makes the letters of every level once, before play. Levels must exist by then, since later ones
// are not looked at again.
class SpawnLettersFromLevelsInRocketSystem final : public IInitializeSystem {
public:
    SpawnLettersFromLevelsInRocketSystem(GameContext& game, LevelsContext& levels, const LetterFactory& letters,
                                         const SceneObjectFactory& objects, const AnimatorFactory& animators)
        : _game(game), _levels(levels), _letters(letters), _objects(objects), _animators(animators) {}

    void Initialize() override {
        for (LevelsEntity* level : _levels.GetEntities(L::Level)) {
            const int id = level->levelId().value;
            const Ref<SceneObject> parent = SceneObject::Create(fmt::format("Letters_Level_{}", id));
            // The letters of the other levels stay hidden under their parent until
            // ActivateCorrectLettersSystem takes them out.
            if (id != 0) parent->SetActive(false);
            for (const std::string& name : level->levelSyllable().value) {
                const Ref<ILetter> letter = _letters.InstantiateObject(name);
                letter->ChangeParent(parent, false);
                GameEntity* entity = _game.CreateEntity();
                entity->AddLevelLink(id);
                entity->isLetter(true);
                // Cleared when the letter is dealt, by ActiveLettersInCurrentLevelSystem.
                entity->isDisabled(true);
                const Ref<SceneObject> object = letter->GetSceneObject();
                entity->AddHandHelperMember(
                    _objects.AddComponent<IHandHelperMember, HandHelperMemberPhonicsSpace>(object));
                // Letters and silhouettes of the same name get the same index, and by that the
                // helping hand can tell which belong together.
                entity->AddHandHelperPairIndex(SyllablesFactory::GetLetterIndex(name));
                entity->isHandHelperElementActive(true);
                AddAnimator(entity, object, _animators);
                letter->CreateEntity(entity);
                // Far from the play area until the deal gives the letter a place.
                letter->ReplacePosition({kParked, kParked, kParked});
            }
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    const LetterFactory& _letters;
    const SceneObjectFactory& _objects;
    const AnimatorFactory& _animators;
};

// Makes the stock of wrong letters, each with a different letter of the alphabet, under an
// inactive parent that keeps them hidden until they are dealt.
class SpawnIncorrectLettersInRocketSystem final : public IInitializeSystem {
public:
    SpawnIncorrectLettersInRocketSystem(GameContext& game, LevelsContext& levels, const LetterFactory& letters,
                                        int count, const AnimatorFactory& animators)
        : _game(game), _levels(levels), _letters(letters), _count(count), _animators(animators) {}

    void Initialize() override { SpawnIncorrectLettersInContainer(_count); }

    // There must be at least this many letters outside the syllable, or the draw below would find
    // none and never end. Ten wrong letters and a syllable of five need 15 of the 26.
    void SpawnIncorrectLettersInContainer(int neededCount) {
        std::vector<std::string> alphabet;
        for (char c = 'A'; c <= 'Z'; ++c) alphabet.emplace_back(1, c);
        const Ref<SceneObject> parent = SceneObject::Create("IncorrectLetters");
        parent->SetActive(false);
        std::vector<std::string> excluded;
        // Only the syllable of level 0 is kept out. Without such a level nothing is excluded.
        if (LevelsEntity* level = _levels.GetEntityWithLevelId(0); level && level->isLevel())
            excluded = level->levelSyllable().value;
        for (int i = 0; i < neededCount; ++i) {
            int index = 0;
            // Draws again while it hits a letter of the syllable, since the player could not tell
            // that one from a right letter. The upper bound is not drawn, so the index always fits
            // the list.
            do {
                index = Random::Range(0, static_cast<int>(alphabet.size()));
            } while (std::ranges::find(excluded, alphabet[static_cast<std::size_t>(index)]) != excluded.end());
            const std::string name = alphabet[static_cast<std::size_t>(index)];
            // The name is copied out first. Taking the letter from the list is what keeps two
            // wrong letters from being the same.
            alphabet.erase(alphabet.begin() + index);
            const Ref<ILetter> letter = _letters.InstantiateObject(name);
            letter->ChangeParent(parent, false);
            GameEntity* entity = _game.CreateEntity();
            entity->isLetter(true);
            entity->isDisabled(true);
            entity->isIncorrectLetter(true);
            letter->CreateEntity(entity);
            letter->ReplacePosition({kParked, kParked, kParked});
            AddAnimator(entity, letter->GetSceneObject(), _animators);
        }
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    const LetterFactory& _letters;
    int _count;
    const AnimatorFactory& _animators;
};

/// The places and scale of the silhouettes in the capsule, by the syllable's length.
struct PositionsData {
    std::vector<Vector3> posList;
    // Fills the list with places in the capsule's own space, spread evenly to both sides of its
    // middle. Two letters stand at -150 and 150; five reach from -567 to 567.
    void GetPositionList(int count) {
        const auto row = [](std::initializer_list<float> xs, float y) {
            std::vector<Vector3> list;
            for (float x : xs) list.push_back({x, y, -200});
            return list;
        };
        switch (count) {
            case 2: posList = row({-150, 150}, 210); break;
            case 3: posList = row({-290, 0, 290}, 220); break;
            case 4: posList = row({-420, -140, 140, 420}, 210); break;
            case 5: posList = row({-567, -287, 0, 287, 567}, 210); break;
            // Any other length gets the two places of a pair. The caller keeps its index within
            // the list, so further silhouettes share the last place.
            default: posList = row({-150, 150}, 210); break;
        }
    }
};

// Longer words get smaller silhouettes so that the row fits: 0.4 for two letters, 0.45 for three
// and 0.33 for any other number.
struct ScaleData {
    Vector3 scale;
    void SetScale(int count) {
        const float s = count == 2 ? 0.4f : count == 3 ? 0.45f : 0.33f;
        scale = {s, s, s};
    }
};

// Puts one silhouette for each letter of a level into that level's capsule, once, before play. The
// rocket must have been made earlier, as without it there is no capsule to fill.
class SpawnSilhouetteFromLevelsInRocketSystem final : public IInitializeSystem {
public:
    SpawnSilhouetteFromLevelsInRocketSystem(GameContext& game, LevelsContext& levels, const SceneObjectFactory& objects)
        : _game(game), _levels(levels), _objects(objects) {}

    void Initialize() override {
        for (LevelsEntity* level : _levels.GetEntities(L::Level))
            SpawnSilhouetteLettersInCabin(level->levelId().value, level->levelSyllable().value);
    }

    // The capsules hang under the first child of the cabin, and the level's id picks one of them.
    // A level without a capsule is passed over quietly, while a capsule without its container is
    // an error and throws.
    void SpawnSilhouetteLettersInCabin(int level, const std::vector<std::string>& syllable) {
        PositionsData positions;
        positions.GetPositionList(static_cast<int>(syllable.size()));
        ScaleData scale;
        scale.SetScale(static_cast<int>(syllable.size()));
        GameEntity* rocket = _game.rocketEntity();
        if (!rocket) return;
        const Ref<IRocketCabin> cabin = rocket->rocketCabinBehaviour().value;
        const Ref<SceneObject> root = cabin->GetSceneObject();
        if (!root || root->transform->ChildCount() == 0) return;
        const Ref<Transform> holder = root->transform->GetChild(0);
        if (level >= holder->ChildCount()) return;
        const Ref<SceneObject> capsule = holder->GetChild(level)->sceneObject;
        const Ref<SceneObject> container = ToolKit::SceneObjectExtensions::FindChild(capsule, "CharactersContainer");
        if (!container) throw KeyNotFoundError("The rocket's capsule has no \"CharactersContainer\"");
        for (std::size_t i = 0; i < syllable.size(); ++i) {
            const Ref<SceneObject> object = _objects.Instantiate(BundleName::PrefabLetterSilhouettes, syllable[i]);
            // A letter without a prefab is left out. The others keep their number and place, as
            // both come from the position in the syllable.
            if (!object) continue;
            const Ref<SilhouetteBehaviour> behaviour = object->AddComponent<SilhouetteBehaviour>();
            const Ref<ISilhouette> silhouette(behaviour.Get());
            // Numbers start at 1, which the reading relies on for its delays and for the index
            // that it takes one lower.
            GameEntity* entity = CreateEntity(silhouette, static_cast<int>(i) + 1, syllable[i]);
            // The scale and the place below are local, so the parent has to be set before them.
            silhouette->ChangeParent(container->transform, false);
            silhouette->GetTransform()->SetLocalScale(scale.scale);
            silhouette->ReplaceLocalPosition(positions.posList[std::min(i, positions.posList.size() - 1)]);
            silhouette->SetEntityLevelLink(level);
            (void)entity;
        }
        // Capsules of later levels are hidden until SetActiveNextRocketCapsuleSystem shows them.
        if (level > 0) cabin->SetActiveCabinByIndex(level, false);
    }

    // Makes the entity for a silhouette and links the two. Its id is the object's instance id, and
    // letters and waypoints find the silhouette again by that id.
    GameEntity* CreateEntity(const Ref<ISilhouette>& silhouette, int index, const std::string& name) {
        GameEntity* entity = _game.CreateEntity();
        entity->AddSilhouetteId(silhouette->GetInstanceId());
        entity->AddName(name);
        entity->isSilhouette(true);
        entity->AddSilhouetteBehaviour(silhouette);
        entity->AddIndexNumber(index);
        silhouette->LinkEntity(entity);
        const Ref<SceneObject> object = silhouette->GetTransform()->sceneObject;
        entity->AddHandHelperTarget(_objects.AddComponent<IHandHelperTarget, HandHelperTargetPhonics>(object));
        // The same index as the letter of that name has, which is what makes them a pair for the
        // hand.
        entity->AddHandHelperPairIndex(SyllablesFactory::GetLetterIndex(name));
        return entity;
    }

private:
    GameContext& _game;
    LevelsContext& _levels;
    const SceneObjectFactory& _objects;
};

class SetDefaultAlphaToSilhouetteSystem final : public IInitializeSystem {
public:
    // Makes the silhouettes invisible at the start: the colour has an alpha of 0.
    // ShowingSilhouettesSystem later brings them in. It acts once, so it has to follow the system
    // that spawns them.
    explicit SetDefaultAlphaToSilhouetteSystem(GameContext& game) : _game(game) {}
    void Initialize() override {
        for (GameEntity* silhouette : _game.GetEntities(AllOf(M::Silhouette, M::SilhouetteBehaviour))) {
            if (const auto material = silhouette->silhouetteBehaviour().value->GetMaterial())
                material->SetColor(kSilhouetteHidden);
        }
    }

private:
    GameContext& _game;
};

class CreateHelmetsForLettersSystem final : public IInitializeSystem {
public:
    // Gives every letter an empty helmet component, wrong letters included. It runs once, after
    // both systems that spawn letters; a letter made later would have none.
    explicit CreateHelmetsForLettersSystem(GameContext& game) : _game(game) {}
    void Initialize() override {
        for (GameEntity* letter : _game.GetEntities(AllOf(M::Letter).NoneOf(M::Helmet))) letter->AddHelmet({}, {});
    }

private:
    GameContext& _game;
};

// ---- Motion in space ------------------------------------------------------------------------------------------

class MoveLettersToFixedPosSystem final : public GroupSystem<GameEntity> {
public:
    // Flies a dealt letter to its fixed place, with a slow-down at the end, and takes
    // LetterReadyToUse away on arrival, which drops the letter from this group.
    explicit MoveLettersToFixedPosSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::LetterReadyToUse, M::Letter, M::Position, M::FixedPosition, M::Speed,
                                  M::LetterBehaviour)) {}

private:
    void Process(GameEntity* letter) override {
        const Vector3 fixed = Fixed(letter);
        const Vector3 at = letter->position().value;
        // Measured at the fixed depth, so only x and y count. The letter also takes that depth
        // with its first move.
        const Vector3 p(at.x, at.y, fixed.z);
        float d = (p - fixed).Magnitude();
        // A finished slow-down counts as an arrival, even if a small distance were left by
        // rounding.
        if (letter->hasSaveInterpolationState() && letter->saveInterpolationState().value >= 1) {
            // The check for a base position lets the slow-down start once. Without it every frame
            // would divide the speed by seven again.
            d = 0;
        } else if (d < kLetterSlowDistance && !letter->hasBasePosition()) {
            StartSlowDown(letter, p, letter->speed().value / kLetterSlowDown);
            letter->ReplaceSaveInterpolationState(0);
        }
        if (d > 0) {
            const Vector3 way = fixed - p;
            const float step = letter->speed().value * Time::Delta();
            // The last step is cut to land on the place itself, so the distance becomes exactly
            // zero and the next call can finish.
            const Vector3 moved = way.Magnitude() <= step ? fixed : p + way * (step / way.Magnitude());
            letter->ReplacePosition(moved);
            letter->letterBehaviour().value->ReplacePosition(moved);
            if (letter->hasBasePosition()) {
                // The share of the height covered since the slow-down began. From -100 to -300, a
                // height of -200 gives 0.5. Absolute values work because both ends lie below zero:
                // fixed places are at -200 or lower, and a base is less than 200 away.
                const float baseY = std::abs(letter->basePosition().value.y);
                const float fixedY = std::abs(fixed.y);
                const float y = std::clamp(std::abs(moved.y), std::min(baseY, fixedY), std::max(baseY, fixedY));
                // Equal heights would divide by zero, so they count as finished.
                letter->ReplaceSaveInterpolationState(fixedY != baseY ? (y - baseY) / (fixedY - baseY) : 1);
            }
        } else {
            letter->isLetterReadyToUse(false);
            letter->ReplaceSaveInterpolationState(1);
        }
    }
};

// Wakes a letter's idle motion when ShouldRestoreInteractivity is removed, which happens after a
// deal and when that flag is later taken from a letter sent home. It also sets the helping hands
// going again.
class StartLetterIdleAnimationSystem final : public ReactiveSystem<GameEntity> {
public:
    StartLetterIdleAnimationSystem(GameContext& game, const AnimationService& animations)
        : ReactiveSystem(game, M::ShouldRestoreInteractivity.Removed()), _game(game), _animations(animations) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isLetter() && entity->hasLetterBehaviour(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) {
            const Ref<ILetter> behaviour = letter->letterBehaviour().value;
            // A wrong letter begins to float in any case, while a right one does so only if it is
            // not disabled. This keeps a right letter that is not in play from moving.
            if (letter->isIncorrectLetter()) {
                behaviour->SoundStop();
                behaviour->SetActiveSinusoidalMovement(true, letter);
            } else if (!letter->isDisabled()) {
                if (letter->hasAnimationQueue()) _animations.StopBoolAnim(letter->animationQueue().value);
                behaviour->SetActiveSinusoidalMovement(true, letter);
            }
            if (letter->hasAnimationQueue()) _animations.FlyToWaypoint(letter->animationQueue().value);
        }
        for (GameEntity* hand : _game.GetEntities(M::HandHalper)) {
            // The hands start their waiting time afresh, so that help does not come right after
            // the player has acted.
            hand->isHandHelperPause(false);
            hand->ReplaceTimeout(10);
        }
    }

    GameContext& _game;
    const AnimationService& _animations;
};

// Chooses where a wrong letter leaves the view. It runs once for each trip, because the target and
// the round speed that it sets take the letter out of its group.
class CreatePointOutsideCameraSystem final : public GroupSystem<GameEntity> {
public:
    explicit CreatePointOutsideCameraSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::NeedToCreateOutsidePoint, M::MoveToOutOfScreenPoint, M::FixedPosition)
                                .NoneOf(M::TargetPosition, M::RoundSpeed)) {}

private:
    void Process(GameEntity* letter) override {
        const Vector3 fixed = Fixed(letter);
        Vector3 exit;
        // An even choice between the side and the bottom. A letter whose place is at (396, -300)
        // leaves either at x = 1800 with y from -1050 to 450, or at y = -1500 with x from -504 to
        // 1296. A place at x = 0 counts as left.
        if (Random::Range(0, 2) == 1) {
            exit = {fixed.x > 0 ? kSideExit : -kSideExit, fixed.y + Random::Range(-750.f, 750.f), 0};
        } else {
            exit = {fixed.x + Random::Range(-900.f, 900.f), kBottom, 0};
        }
        letter->ReplaceTargetPosition(exit.x, exit.y, exit.z);
        letter->ReplaceRoundSpeed(kRoundSpeed);
        letter->isNeedToCreateOutsidePoint(false);
    }
};

// Makes the way back after a trip out: it sets the letter down at a new random edge point and
// makes its fixed place the goal, so the letter does not come back the way it went.
class PrepareNewPointOutsideCameraSystem final : public GroupSystem<GameEntity> {
public:
    explicit PrepareNewPointOutsideCameraSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::NeedToCreateOutsidePoint, M::MoveFromOutOfScreenPoint, M::FixedPosition)
                                .NoneOf(M::TargetPosition, M::RoundSpeed)) {}

private:
    void Process(GameEntity* letter) override {
        Vector3 start;
        // Half of the time from anywhere along the bottom, otherwise from the left or right edge
        // at a height from -1500 to -700.
        if (Random::Range(0, 2) == 0) {
            start = {Random::Range(-kSideExit, kSideExit), kBottom, 0};
        } else {
            start = {Random::Range(0, 2) == 0 ? -kSideExit : kSideExit, kBottom + Random::Range(0.f, 800.f), 0};
        }
        // The entity jumps here. The object follows with the first step that FlyRound makes.
        letter->ReplacePosition(start);
        const Vector3 fixed = Fixed(letter);
        letter->ReplaceTargetPosition(fixed.x, fixed.y, fixed.z);
        letter->ReplaceRoundSpeed(kRoundSpeed);
        letter->isNeedToCreateOutsidePoint(false);
    }
};

/// One flight step of a wrong letter, out of the view or back, turning as it goes. Gives whether it has arrived.
bool FlyRound(GameEntity* letter, float step) {
    // The letter needs a target and a position. The step is a plain distance for this call and is
    // not scaled by the frame time.
    const auto& target = letter->targetPosition();
    const Vector3 to(target.x, target.y, target.z);
    const Vector3 moved = StepTowards(letter->position().value, to, step);
    if (letter->hasLetterBehaviour()) {
        const Ref<ILetter> behaviour = letter->letterBehaviour().value;
        // The turn is made on every step, also on the one that arrives; a letter without a turning
        // speed does not turn.
        behaviour->ReturnTransform()->Rotate(Vector3(0, 0, 1),
                                             letter->hasAngleSpeed() ? letter->angleSpeed().value : 0);
        behaviour->ReplacePosition(moved);
    }
    letter->ReplacePosition(moved);
    if (DistanceXY(moved, to) >= kArrival) return false;
    // Clearing both, together with the flag below, asks for a new point. The caller must then swap
    // the direction flags, because they decide which of the two systems chooses it.
    letter->RemoveTargetPosition();
    letter->RemoveRoundSpeed();
    letter->isNeedToCreateOutsidePoint(true);
    return true;
}

// Takes wrong letters out of the view, at 14 a step. The letter must be interactable, so none sets
// off before the silhouettes have shown, and it must not be under the finger, or this would fight
// with the drag.
class MovementToOutsideOfCameraSystem final : public GroupSystem<GameEntity> {
public:
    explicit MovementToOutsideOfCameraSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Letter, M::Position, M::AwayPosition, M::IncorrectLetter, M::TargetPosition,
                                  M::RoundSpeed, M::MoveToOutOfScreenPoint, M::Interactable)
                                .NoneOf(M::Disabled, M::TargetWaypointId, M::UnderTap, M::MoveFromOutOfScreenPoint,
                                        M::NeedToCreateOutsidePoint, M::ShouldRestoreInteractivity)) {}

private:
    void Process(GameEntity* letter) override {
        if (!FlyRound(letter, 2 * letter->roundSpeed().value)) return;
        // Exactly one of the two direction flags stays set, so trips out and back take turns for
        // as long as the letter is in play.
        letter->isMoveToOutOfScreenPoint(false);
        letter->isMoveFromOutOfScreenPoint(true);
    }
};

// Brings wrong letters back to their fixed place, at half the speed of the way out. On arrival the
// flags swap again and the next trip out begins.
class MovementFromOutsideOfCameraSystem final : public GroupSystem<GameEntity> {
public:
    explicit MovementFromOutsideOfCameraSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Letter, M::Position, M::AwayPosition, M::IncorrectLetter, M::TargetPosition,
                                  M::RoundSpeed, M::MoveFromOutOfScreenPoint, M::Interactable)
                                .NoneOf(M::Disabled, M::TargetWaypointId, M::UnderTap, M::MoveToOutOfScreenPoint,
                                        M::NeedToCreateOutsidePoint, M::ShouldRestoreInteractivity)) {}

private:
    void Process(GameEntity* letter) override {
        if (!FlyRound(letter, letter->roundSpeed().value)) return;
        letter->isMoveToOutOfScreenPoint(true);
        letter->isMoveFromOutOfScreenPoint(false);
    }
};

// ---- Dragging into the capsule ------------------------------------------------------------------------------------

void SyncSilhouettesOfLevel(GameContext& game, LevelsContext& levels) {
    // Refreshes the stored places of the current level's silhouettes from their objects. They sit
    // in the capsule and move with it, so the places kept in the entities grow old.
    LevelsEntity* level = levels.currentLevelEntity();
    if (!level) return;
    for (GameEntity* silhouette :
         game.GetEntities(AllOf(M::Silhouette, M::SilhouetteBehaviour, M::LevelLink).NoneOf(M::Disabled))) {
        if (silhouette->levelLink().value == level->levelId().value)
            silhouette->silhouetteBehaviour().value->SyncTransformData();
    }
}

// Refreshes the silhouettes' places each time a letter is taken or let go, so that a drop is
// compared with where they stand now.
class SyncSilhouettePositionsSystem final : public ReactiveSystem<GameEntity> {
public:
    SyncSilhouettePositionsSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::UnderTap.AddedOrRemoved()), _game(game), _levels(levels) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isLetter(); }
    void React(const std::vector<GameEntity*>&) override { SyncSilhouettesOfLevel(_game, _levels); }

    GameContext& _game;
    LevelsContext& _levels;
};

// Keeps a held letter under the pointer.
class MouseFollowerSystem final : public GroupSystem<GameEntity> {
public:
    explicit MouseFollowerSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::LetterBehaviour, M::UnderTap, M::Position)), _camera(Camera::Main()) {}

private:
    void Process(GameEntity* letter) override {
        // Looks again when the camera was not there at construction or has gone since. Without a
        // camera the letter simply stays where it is.
        if (!_camera) _camera = Camera::Main();
        if (!_camera) return;
        const Vector3 world = _camera->ScreenToWorldPoint(ToolKit::InputMT::mousePosition());
        letter->ReplacePosition({world.x, world.y, letter->position().value.z});
        // The object is held at a depth of its own during the drag, while the entity keeps the
        // letter's depth for the way back.
        letter->letterBehaviour().value->ReplacePosition({world.x, world.y, -4000});
    }

    Ref<Camera> _camera;
};

// Lights the empty silhouettes that match the letter when it is taken, and puts them out when it
// is let go. It is a switch: both events run the same code and the present state decides.
class FindAllShadowsAndAddHighlightComponent final : public ReactiveSystem<GameEntity> {
public:
    explicit FindAllShadowsAndAddHighlightComponent(GameContext& game)
        : ReactiveSystem(game, M::UnderTap.AddedOrRemoved()), _game(game) {}

private:
    bool Filter(GameEntity* entity) override { return entity->hasLetterBehaviour() && entity->hasName(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) {
            for (GameEntity* silhouette :
                 _game.GetEntities(AllOf(M::EmptySilhouette, M::Name, M::SilhouetteBehaviour).NoneOf(M::Disabled))) {
                // A wrong letter matches no silhouette, so nothing lights up for it. A syllable
                // with the same letter twice lights both.
                if (silhouette->name().value != letter->name().value) continue;
                if (silhouette->isHighlighting()) {
                    silhouette->isHighlighting(false);
                } else {
                    silhouette->isHighlighting(true);
                    // The highlight begins from time 0, and the present colour is kept so that
                    // there is one to work from.
                    silhouette->ReplaceTime(0);
                    if (const auto material = silhouette->silhouetteBehaviour().value->GetMaterial())
                        silhouette->ReplaceColor(material->GetColor());
                }
            }
        }
    }

    GameContext& _game;
};

// Plays the flying animation for a letter that goes back to its place, which is one that is to
// move but has no silhouette as its target.
class AddFlyAnimByMoveToWaypointSystem final : public GroupSystem<GameEntity> {
public:
    AddFlyAnimByMoveToWaypointSystem(GameContext& game, const AnimationService& animations)
        : GroupSystem(game, AllOf(M::Letter, M::Name, M::Position, M::ReadyToMoveByWaypoint, M::AnimationQueue)
                                .NoneOf(M::TargetSilhouette, M::Untapped)),
          _animations(animations) {}

private:
    void Process(GameEntity* letter) override {
        _animations.StopBoolAnim(letter->animationQueue().value);
        _animations.FlyToWaypoint(letter->animationQueue().value);
    }

    const AnimationService& _animations;
};

// Makes the way for a letter that was let go: to its silhouette if it has one as a target,
// otherwise home to its fixed place with the sound and animation of a refusal.
class CreateWaypointsForLettersInRocketGameSystem final : public ReactiveSystem<GameEntity> {
public:
    CreateWaypointsForLettersInRocketGameSystem(GameContext& game, IEntityIdGenerator& ids)
        : ReactiveSystem(game, M::ReadyToMoveByWaypoint.Added()), _game(game), _ids(ids) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isReadyToMoveByWaypoint(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) {
            // A letter let go right on its silhouette is seated in the frame of the drop, before its way is made:
            // it has no way to go, and nothing to refuse.
            if (letter->hasIndexNumber()) {
                letter->isReadyToMoveByWaypoint(false);
                continue;
            }
            // A way left from an earlier drop is given up before a new one is made.
            if (letter->hasNextTargetWaypointId()) letter->RemoveNextTargetWaypointId();
            std::optional<Vector3> destination;
            if (letter->hasTargetSilhouette()) {
                // If the silhouette has gone there is no destination. The letter then gets no
                // waypoint, and only its request is cleared.
                if (GameEntity* silhouette = _game.GetEntityWithSilhouetteId(letter->targetSilhouette().id))
                    destination = silhouette->position().value;
            } else if (letter->hasFixedPosition()) {
                destination = Fixed(letter);
                if (const auto clip = Resources::Find<AudioClip>(kIncorrectSound)) Older::Audio::PlaySound(clip, 0.4f);
                // Wrong letters play the clip at half speed, 0.4 to 0.6 instead of 0.8 to 1.2.
                const float factor = letter->isIncorrectLetter() ? 0.5f : 1.f;
                letter->ReplaceAnimationStart(kNegative, factor * Random::Range(0.8f, 1.2f), WrapMode::Loop);
            }
            if (destination) {
                GameEntity* waypoint = _game.CreateEntity();
                waypoint->isWaypointLink(true);
                waypoint->AddTargetWaypointId(_ids.GenerateUniqueId());
                waypoint->AddPosition(*destination);
                // The waypoint is made for this one flight, so it is marked to go when the flight
                // is over.
                waypoint->isDestroyOnFinish(true);
                letter->ReplaceNextTargetWaypointId(waypoint->targetWaypointId().value);
                if (letter->hasTargetSilhouette()) {
                    waypoint->AddTargetSilhouette(letter->targetSilhouette().id);
                    // A letter on its way into the capsule cannot be taken again, and nothing is
                    // to be restored when it arrives. One on its way home gets the flag instead,
                    // and the later removal of that flag starts it floating again.
                    letter->isInteractable(false);
                    letter->isShouldRestoreInteractivity(false);
                } else {
                    letter->isShouldRestoreInteractivity(true);
                }
            }
            letter->isReadyToMoveByWaypoint(false);
        }
    }

    GameContext& _game;
    IEntityIdGenerator& _ids;
};

// Keeps the waypoint of a letter on its silhouette while the capsule moves. Without it the letter
// would fly to where the silhouette was at the drop.
class SyncSilhouettePositionToWaypointSystem final : public GroupSystem<GameEntity> {
public:
    explicit SyncSilhouettePositionToWaypointSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::WaypointLink, M::TargetSilhouette)), _game(game) {}

private:
    void Process(GameEntity* waypoint) override {
        GameEntity* silhouette = _game.GetEntityWithSilhouetteId(waypoint->targetSilhouette().id);
        if (!silhouette || !silhouette->hasSilhouetteBehaviour()) return;
        // Refreshes the silhouette's own place first, as the next line copies it.
        silhouette->silhouetteBehaviour().value->SyncTransformData();
        waypoint->ReplacePosition(silhouette->position().value);
    }

    GameContext& _game;
};

// Seats a letter when it has come within 1 of its target silhouette. A letter that has a number is
// seated already and is left out.
class MoveToSilhouetteAfterMouseUpInRocketGameSystem final : public GroupSystem<GameEntity> {
public:
    MoveToSilhouetteAfterMouseUpInRocketGameSystem(GameContext& game, LevelsContext&)
        : GroupSystem(game, AllOf(M::TargetSilhouette, M::LetterBehaviour, M::FixedPosition, M::Position)
                                .NoneOf(M::IndexNumber, M::LetterInButton, M::SoundPlayOneShot, M::Disabled)),
          _game(game) {}

private:
    void Process(GameEntity* letter) override {
        GameEntity* silhouette = _game.GetEntityWithSilhouetteId(letter->targetSilhouette().id);
        // The target is dropped when its silhouette no longer exists, so the letter is not looked
        // at again in every step.
        if (!silhouette) {
            letter->RemoveTargetSilhouette();
            return;
        }
        const Vector3 to = silhouette->position().value;
        if (DistanceXY(letter->position().value, to) >= 1) return;
        const Ref<ILetter> behaviour = letter->letterBehaviour().value;
        const Ref<SceneObject> object = behaviour->GetSceneObject();
        const Ref<Transform> parent = silhouette->silhouetteBehaviour().value->GetParent();
        // Under the silhouette's parent the letter travels with the capsule from now on.
        behaviour->ChangeParent(parent ? parent->sceneObject : Ref<SceneObject>(), false);
        // Both of these move the object by themselves and would carry a seated letter off its
        // place.
        if (const auto centring = object->GetComponent<MoveToLocalCenter>()) Destroy(centring);
        if (const auto floating = object->GetComponent<SinusoidalIdle>()) floating->SetEnabled(false);
        // The id is handed on before the target is removed, since it is read from the target. This
        // component then starts the clean-up of the letter.
        letter->ReplaceReadyToDestroySilhouette(letter->targetSilhouette().id);
        letter->RemoveTargetSilhouette();
        letter->isInteractable(false);
        behaviour->ReturnTransform()->SetRotation(Quaternion());
        // The place is set after the change of parent, which may have moved the object.
        letter->ReplacePosition(to);
        behaviour->ReplacePosition(to);
    }

    GameContext& _game;
};

// Turns a letter that has just been seated from a moving piece into a part of the word: it stops
// the floating, drops what the flight systems go by, and plays the sound and the dance of success.
class CleanLetterComponentOnReadyToDestroySilhouetteSystem final : public ReactiveSystem<GameEntity> {
public:
    CleanLetterComponentOnReadyToDestroySilhouetteSystem(GameContext& game, const AnimationService& animations)
        : ReactiveSystem(game, M::ReadyToDestroySilhouette.Added()), _game(game), _animations(animations) {}

private:
    bool Filter(GameEntity* entity) override { return entity->hasReadyToDestroySilhouette(); }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) {
            if (letter->hasLetterBehaviour())
                letter->letterBehaviour().value->SetActiveSinusoidalMovement(false, letter);
            // LetterSpeakingSystem enables the letter again for the reading.
            letter->isDisabled(true);
            letter->isStartInterpolationScale(true);
            // This removal is the event on which PrepareToReadSystem checks whether the word is
            // complete.
            letter->RemoveReadyToDestroySilhouette();
            // Each component is looked for first, because a letter may be seated before it has got
            // all of them. Without a fixed position and a speed the letter no longer matches
            // MoveLettersToFixedPosSystem.
            if (letter->hasFixedPosition()) letter->RemoveFixedPosition();
            if (letter->hasOutsidePosition()) letter->RemoveOutsidePosition();
            if (letter->hasSpeed()) letter->RemoveSpeed();
            if (letter->hasSaveInterpolationScale()) letter->RemoveSaveInterpolationScale();
            if (letter->hasSaveInterpolationState()) letter->RemoveSaveInterpolationState();
            if (letter->hasHelmet()) letter->RemoveHelmet();
            if (letter->hasNextTargetWaypointId()) {
                // The waypoint was made for this letter alone and would be left over once the
                // letter forgets its id.
                if (GameEntity* waypoint = _game.GetEntityWithTargetWaypointId(letter->nextTargetWaypointId().value))
                    waypoint->Destroy();
                letter->RemoveNextTargetWaypointId();
            }
            if (const auto clip = Resources::Find<AudioClip>(kCorrectSound)) Older::Audio::PlaySound(clip, 0.4f);
            if (letter->hasAnimationQueue()) {
                _animations.StopBoolAnim(letter->animationQueue().value);
                _animations.DanceGroup1(letter->animationQueue().value);
            }
        }
    }

    GameContext& _game;
    const AnimationService& _animations;
};

// ---- Reading ------------------------------------------------------------------------------------------------------

class PrepareToReadSystem final : public ReactiveSystem<GameEntity> {
public:
    PrepareToReadSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::ReadyToDestroySilhouette.Removed()),
          _game(game),
          _levels(levels),
          _empty(game.GetGroup(M::EmptySilhouette)) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isLetter(); }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (_empty.Count() > 0 || !level) return;
        const Ref<Camera> camera = Camera::Main();
        // Without a camera the view counts as square and gets the larger size below.
        const float aspect = camera ? camera->Aspect() : 1;
        if (GameEntity* cameraEntity = _game.elevatorCameraEntity())
            cameraEntity->ReplaceMovingIn(aspect > 1.5f ? 500 : 635, 550, 0.01f);
        level->isReadyToEnd(true);
    }

    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _empty;
};

// Has the seated letters read one after another. It is asked in every step, but a letter that
// speaks leaves the group, so each is started once for a reading.
class ReadLettersInCabinSystem final : public IExecuteSystem {
public:
    ReadLettersInCabinSystem(GameContext& game, LevelsContext& levels)
        : _levels(levels),
          _rockets(game.GetGroup(AllOf(M::Rocket, M::ReadyToReadLetter))),
          _letters(game.GetGroup(
              AllOf(M::Letter, M::IndexNumber, M::LevelLink, M::Name).NoneOf(M::RepeatSoundWithDelay, M::Speaking))) {}

    void Execute() override {
        if (_rockets.Count() == 0 || _letters.Count() == 0) return;
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        const std::string word = SyllableOf(level);
        Log::Info("catch -------------------------------- rockets");
        // A copy, which the loop needs: marking a letter as speaking changes the group while the
        // letters are gone through.
        auto letters = _letters.GetEntities();
        std::ranges::sort(letters, {}, [](GameEntity* letter) { return letter->indexNumber().value; });
        const bool muted = PhonicsAudioInfo::IsMutedCurrentLevel();
        for (GameEntity* letter : letters) {
            if (letter->levelLink().value != level->levelId().value) continue;
            const int k = letter->indexNumber().value;
            if (!muted) {
                // A word with a voice of its own is read from that recording, by the letter's
                // index from 0. Otherwise the letter's own name is played.
                if (PhonicsVoiceSystem::ContainsWordVoice(word)) {
                    SoundsBehaviour::Instance()->PlayLetterByWord(word, k - 1, static_cast<float>(k) * kReadStep);
                } else {
                    letter->ReplaceRepeatSoundWithDelay(letter->name().value, kReadStep, false, false);
                }
            }
            // Spreads the letters over time: numbers 1, 2 and 3 get 0.75, 1.5 and 2.25. A delay
            // that is already there is kept.
            if (!letter->hasSoundDelay()) letter->AddSoundDelay(static_cast<float>(k) * kReadStep);
            letter->isPlayingSound(true);
            // Set even when the sound is muted, because the animations and the step to the
            // syllable depend on it.
            letter->isSpeaking(true);
        }
    }

private:
    LevelsContext& _levels;
    Group<GameEntity> _rockets;
    Group<GameEntity> _letters;
};

// Gives each speaking letter a clip that starts along with its sound. The filter passes over
// letters that already have a clip waiting, so a clip on its way is not replaced.
class LetterSpeakingSystem final : public ReactiveSystem<GameEntity> {
public:
    LetterSpeakingSystem(GameContext& game, const AnimationService& animations)
        : ReactiveSystem(game, M::Speaking.Added()), _animations(animations) {}

private:
    bool Filter(GameEntity* entity) override {
        return entity->isSpeaking() && entity->hasSoundDelay() && !entity->hasAnimationDelay() &&
               !entity->hasAnimationStart();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* letter : entities) {
            const float delay = letter->soundDelay().time;
            // Three in ten letters get the first clip, the others the second.
            const std::string name = Random::Range(0, 1000) < 300 ? "NARISUY_MENYA" : "Letter_its_me2";
            letter->ReplaceAnimationStart(name, 1, WrapMode::Once);
            // Holds the clip back, as StartAnimationInRocketsSystem leaves out letters with an
            // animation delay.
            letter->ReplaceAnimationDelay(delay);
            // Seating disabled the letter. It has to be enabled here, because the clip after the
            // syllable and the end of the reading pass over disabled letters.
            letter->isDisabled(false);
            if (letter->hasAnimationQueue()) _animations.DanceGroup2(letter->animationQueue().value);
            letter->ReplaceAnimationTimeout(delay);
        }
    }

    const AnimationService& _animations;
};

// Has the whole syllable read after the letters. The sound request takes the rocket out of the
// group, and FinishRead, set in answer to it, keeps it out afterwards, so the syllable is
// requested once.
class ReadSyllableInCabinSystem final : public GroupSystem<GameEntity> {
public:
    ReadSyllableInCabinSystem(GameContext& game, LevelsContext& levels)
        : GroupSystem(game, AllOf(M::Rocket, M::ReadyToReadSyllable)
                                .NoneOf(M::RepeatSoundWithDelay, M::FinishRead, M::Movable, M::EndGame)),
          _levels(levels) {}

private:
    void Process(GameEntity* rocket) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        rocket->ReplaceRepeatSoundWithDelay(SyllableOf(level), _delay, false, false);
        rocket->ReplaceSoundDelay(_delay);
        rocket->isPlayingSound(true);
        level->isLevelNeedPlayDance(true);
        // The level waits as long as the voice does, so the dance goes with the word.
        level->ReplaceDelay(_delay);
        LevelPlayDanceSystem::UpdateDanceCyclesCount();
    }

    LevelsContext& _levels;
    float _delay = kSyllableDelay;
};

// Finds the moment when the last letter has begun its clip. AnimationStart goes away as a clip
// starts, so the event comes once for each letter.
class ReadyToReadSyllableSystem final : public ReactiveSystem<GameEntity> {
public:
    ReadyToReadSyllableSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::AnimationStart.Removed()),
          _game(game),
          _levels(levels),
          _read(game.GetGroup(AllOf(M::Letter, M::Speaking).NoneOf(M::AnimationStart))) {}

private:
    bool Filter(GameEntity* entity) override { return entity->isSpeaking() && !entity->hasDelay(); }
    void React(const std::vector<GameEntity*>&) override {
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        // For a syllable of three the count goes through 1 and 2 before 3 lets the reading go on.
        // Seated letters and letters of the syllable must therefore match in number.
        if (_read.Count() != static_cast<int>(level->levelSyllable().value.size())) return;
        for (GameEntity* rocket : _game.GetEntities(AllOf(M::Rocket, M::ReadyToReadLetter)))
            rocket->isReadyToReadSyllable(true);
    }

    GameContext& _game;
    LevelsContext& _levels;
    Group<GameEntity> _read;
};

// Answers the request for the syllable's sound: marks the reading as finishing and has the letters
// of the word play one closing clip together.
class StartLettersAnimationAfterReadSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit StartLettersAnimationAfterReadSystem(GameContext& game)
        : ReactiveSystem(game, M::RepeatSoundWithDelay.Added()), _game(game) {}

private:
    bool Filter(GameEntity* entity) override {
        return entity->isRocket() && entity->isReadyToReadSyllable() && !entity->hasFinishRead();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* rocket : entities) {
            Log::Info(fmt::format("tried to enter: {} {}", rocket->isReadyToReadSyllable() ? "True" : "False",
                                  rocket->hasFinishRead() ? "True" : "False"));
            rocket->hasFinishRead(true);
            // FinishReadingSystem leaves out a rocket with a delay, so this sets how long the
            // syllable has before the reading closes.
            rocket->ReplaceDelay(kReadingEnd);
            Log::Info("rocket.hasFinishRead = true;");
        }
        // One of six clips, 1 to 6, as the upper bound is not drawn. The name is chosen before the
        // loop, so all letters play the same one.
        const std::string name = fmt::format("Letter_fon_space{}", Random::Range(1, 7));
        for (GameEntity* letter : _game.GetEntities(AllOf(M::Letter).NoneOf(M::Disabled, M::AnimationDelay))) {
            letter->ReplaceAnimationStart(name, 1, WrapMode::Once);
            letter->ReplaceAnimationDelay(kFonAnimationDelay);
            Log::Info("StartLettersAnimationAfterReadSystem");
        }
    }

    GameContext& _game;
};

// Closes the reading when the rocket's delay has run out, and disables and silences the letters
// that spoke.
class FinishReadingSystem final : public GroupSystem<GameEntity> {
public:
    explicit FinishReadingSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::Rocket, M::FinishRead).NoneOf(M::Delay)), _game(game) {}

private:
    void Process(GameEntity* rocket) override {
        // Takes the rocket out of the group, and its removal is the event on which
        // SwitchToNextLevel ends the level.
        rocket->hasFinishRead(false);
        rocket->isReadyToReadSyllable(false);
        rocket->isReadyToReadLetter(false);
        Log::Info("entered 1");
        for (GameEntity* letter : _game.GetEntities(AllOf(M::Letter, M::Speaking).NoneOf(M::Disabled))) {
            letter->isDisabled(true);
            letter->isSpeaking(false);
        }
    }

    GameContext& _game;
};

// Plays a letter's requested clip as soon as no delay holds it back, then removes the request.
class StartAnimationInRocketsSystem final : public GroupSystem<GameEntity> {
public:
    explicit StartAnimationInRocketsSystem(GameContext& game)
        : GroupSystem(game, AllOf(M::AnimationStart, M::Letter, M::LetterBehaviour)
                                .NoneOf(M::AnimationDelay, M::StartRunAnimationOfLetter)) {}

private:
    void Process(GameEntity* letter) override {
        // A copy, because the request is removed at the end while its name is still needed before
        // that.
        const auto request = letter->animationStart();
        letter->letterBehaviour().value->PlayAnim(request.name, request.mode, request.speed,
                                                  letter->isIsAnimationMuted());
        letter->ReplaceAnimationName(request.name);
        letter->isIsAnimationMuted(false);
        // Comes last and raises the event that ReadyToReadSyllableSystem counts on.
        letter->RemoveAnimationStart();
    }
};

// ---- Sounds -------------------------------------------------------------------------------------------------------

class SayNameLetterRightStayRocketSystem final : public ReactiveSystem<GameEntity> {
public:
    SayNameLetterRightStayRocketSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::Interactable.Removed()), _levels(levels) {}

private:
    bool Filter(GameEntity* entity) override {
        // Interactable is also removed when letters are dealt and when wrong ones are sent away.
        // These conditions keep such letters quiet, and one that is still held as well.
        return entity->isLetter() && entity->hasName() && !entity->isUnderTap() && !entity->isOutOfScreen() &&
               !entity->isIncorrectLetter();
    }
    void React(const std::vector<GameEntity*>& entities) override {
        if (!_levels.currentLevelEntity()) return;
        const bool muted = PhonicsAudioInfo::IsMutedCurrentLevel();
        for (GameEntity* letter : entities) {
            if (!muted) SoundsBehaviour::Instance()->PlaySoundShot(letter->name().value, false);
            // Done even when the sound is muted, so a seated letter never goes on with its former
            // clip.
            if (letter->hasLetterBehaviour()) letter->letterBehaviour().value->StopAnim();
        }
    }

    LevelsContext& _levels;
};

}  // namespace

// Fills the list with five places in a row below the middle. Both arguments are ignored. Places
// left from an earlier deal are used up first, as nothing is added while there are any.
void GetRandPosService::InitializePositionList(int, int) {
    if (!_lettersPositions.empty()) return;
    const Ref<Camera> camera = Camera::Main();
    // Half the width of a view whose half height is 800. An aspect of 1.5 gives 1200, so the
    // places stand at x = -792, -396, 0, 396 and 792.
    const float w = (camera ? camera->Aspect() : 1) * 800;
    for (const float factor : {-0.66f, -0.33f, 0.f, 0.33f, 0.66f}) {
        // A random height between -200 and -360 for each place, so that the row looks loose.
        const float y = Random::Range(0.25f, 0.45f) * -800;
        // Each place gets a depth of its own, 100 from the one before, so letters that overlap do
        // not share a depth.
        zPosition -= 100;
        const Vector3 target(factor * w, y, zPosition);
        _lettersPositions.emplace_back(target, CalculateEndPosition(target));
    }
}

// Hands out a random place and takes it from the list, so no two letters get the same one. Callers
// must ask no more often than there are places.
LetterPositions GetRandPosService::GetNextRandPosition() {
    // Keeps the depth from running on without end over many deals. It affects the places made
    // next; those already in the list keep their depth.
    if (zPosition <= -2500) zPosition = -1500;
    if (_lettersPositions.empty()) throw InvalidOperationError("No place is left for a letter");
    const std::size_t index = Random::Index(_lettersPositions.size());
    const LetterPositions place = _lettersPositions[index];
    _lettersPositions.erase(_lettersPositions.begin() + static_cast<std::ptrdiff_t>(index));
    return place;
}

// The start of a letter's flight, straight above its place by a little more than the whole height
// of the view: with a size of 800, a place at -300 gives 1340. Without a camera the start is the
// place itself.
Vector3 GetRandPosService::CalculateEndPosition(Vector3 target) const {
    const Ref<Camera> camera = Camera::Main();
    const float size = camera ? camera->orthographicSize : 0;
    return {target.x, target.y + 2.05f * size, target.z};
}

// One factory for the whole program, made at the first call.
LevelFactory& LevelFactory::Instance() {
    static LevelFactory factory;
    return factory;
}

// Makes a new object pair on each call: an inactive object as the pattern, and a copy of it that
// carries the level's behaviour.
Ref<ILevel> LevelFactory::InstantiateObject() const {
    const Ref<SceneObject> original = SceneObject::Create("Level");
    original->SetActive(false);
    const Ref<SceneObject> copy = Instantiate(original);
    copy->name = StringExt::ReplaceCloneInValue(copy->name);
    return Ref<ILevel>(copy->AddComponent<LevelBehaviour>().Get());
}

// The order is needed: the second system gives behaviours to the levels that the first has made.
RocketLevelFeature::RocketLevelFeature(LevelsContext& levels, const LevelFactory& levelFactory) {
    Add<CreateLevelsSystem>(levels);
    Add<CreateLevelEntitiesSystem>(levels, levelFactory);
}

// The object factory is taken but not used. The two speed systems work on the speeds that the
// flights of the rocket and the letters record.
RocketOtherFeature::RocketOtherFeature(GameContext& game, LevelsContext& levels, const ObjectFactory&) {
    Add<SpawnRocketSystem>(game, levels);
    Add<::Zelk::Quorvane::StartAnimationSystem>(game);
    Add<SmoothlyReplaceSpeedSystem>(game);
    Add<SmoothlyIncreaseSpeedSystem>(game);
    Add<ChangeAlphaValueSystem>(game);
}

// The move itself is added before the two systems that turn requests into settings, so a new
// request takes effect in the step after.
RocketCameraFeature::RocketCameraFeature(GameContext& game) {
    Add<GeneralCameraSystem>(game);
    Add<MoveCameraInOnReadyToReadSystem>(game);
    Add<MoveCameraOutOnFinishOfReadSystem>(game);
}

// The places are shared through one generator. The system for right letters therefore has to come
// before the one for wrong letters, as both answer the same event, and the first fills the list
// and takes what the word needs.
RocketLevelTransitionFeature::RocketLevelTransitionFeature(GameContext& game, LevelsContext& levels,
                                                           IGetRandPosService& posGenerator,
                                                           IEntityIdGenerator& idGenerator) {
    Add<CreateWaypointsForRocketSystem>(game, idGenerator);
    Add<SwitchToNextLevel>(game, levels);
    Add<SetActiveNextRocketCapsuleSystem>(game, levels);
    Add<ActivateCorrectLettersSystem>(game, levels, posGenerator);
    Add<ActivateIncorrectLetterSystem>(game, levels, posGenerator);
    Add<ActiveLettersInCurrentLevelSystem>(game, levels);
    Add<ChangePositionOfRocketsForNewLevelSystem>(game);
    Add<MoveRocketToCenterSystem>(game);
    Add<MoveRocketCabinsToWaypointSystem>(game);
    Add<ShowingSilhouettesSystem>(game, levels);
    Add<EnableLetterForPlayingSystem>(game, levels);
    Add<CheckIsLetterOutOfScreenSystem>(game);
}

// The three stages of the fall in order: mark the wrong letters, move them, and destroy those that
// have arrived.
ThrowAwayIncorrectLettersOnLevelFinishFeature::ThrowAwayIncorrectLettersOnLevelFinishFeature(GameContext& game,
                                                                                             LevelsContext& levels) {
    Add<AddMoveAwayToIncorrectLetterSystem>(game, levels);
    Add<MoveIncorrectLetterAwaySystem>(game);
    Add<DestroyIncorrectLetterOutOfScreenSystem>(game);
}

// The executor may be null; it is passed on to GoToMainMenuSystem, which checks it.
RocketEndGameCutSceneFeature::RocketEndGameCutSceneFeature(GameContext& game, LevelsContext& levels,
                                                           BackgroundContext& background,
                                                           MinigameExecutor* minigameExecutor) {
    Add<EnableCutSceneOnEndGameSystem>(game, levels);
    Add<EndGameMoveRocketToWaypoint>(game);
    Add<EnableRocketOnEndCutSceneSystem>(game, background);
    Add<DisableEndGameOnReadySystem>(game);
    Add<GoToMainMenuSystem>(game, minigameExecutor);
}

// The spawning systems come first, because the hidden colour and the helmets are given once to
// whatever silhouettes and letters exist at that moment.
RocketGameplayFeature::RocketGameplayFeature(GameContext& game, LevelsContext& levels,
                                             const LetterFactory& letterFactory, IEntityIdGenerator& idGenerator,
                                             const SceneObjectFactory& sceneObjectFactory,
                                             const AnimationService& animationService,
                                             const AnimatorFactory& animatorFactory) {
    Add<SpawnLettersFromLevelsInRocketSystem>(game, levels, letterFactory, sceneObjectFactory, animatorFactory);
    Add<SpawnIncorrectLettersInRocketSystem>(game, levels, letterFactory, kIncorrectLetters, animatorFactory);
    Add<SpawnSilhouetteFromLevelsInRocketSystem>(game, levels, sceneObjectFactory);
    Add<SetDefaultAlphaToSilhouetteSystem>(game);
    Add<CreateHelmetsForLettersSystem>(game);
    Add<SyncSilhouettePositionsSystem>(game, levels);
    Add<ScaleToValueSystem>(game);
    Add<CreateWaypointsForLettersInRocketGameSystem>(game, idGenerator);
    Add<MoveLettersToFixedPosSystem>(game);
    Add<StartLetterIdleAnimationSystem>(game, animationService);
    Add<SyncSilhouettePositionToWaypointSystem>(game);
    Add<CleanLetterComponentOnReadyToDestroySilhouetteSystem>(game, animationService);
    Add<CreatePointOutsideCameraSystem>(game);
    Add<PrepareNewPointOutsideCameraSystem>(game);
    Add<MovementToOutsideOfCameraSystem>(game);
    Add<MovementFromOutsideOfCameraSystem>(game);
}

// The order follows a drag: the letter goes with the pointer, is let go, gets a target, moves, and
// is seated. Seating comes before the silhouette's removal, so both can happen in the same step.
GeneralSilhouetteGameplayFeature::GeneralSilhouetteGameplayFeature(GameContext& game, LevelsContext& levels,
                                                                   const AnimationService& animationService) {
    Add<MouseFollowerSystem>(game);
    Add<StartLetterEventOnUnderTapSystem>(game, animationService);
    Add<FindAllShadowsAndAddHighlightComponent>(game);
    Add<HighlightingSilhouetteSystem>(game);
    Add<AddUntappedOnMouseUpSystem>(game);
    Add<DecideLetterMoveTargetOnUnTap>(game);
    Add<AddFlyAnimByMoveToWaypointSystem>(game, animationService);
    Add<MoveLetterToWaypointSystem>(game);
    Add<UnHighlightSilhouetteSystem>(game);
    Add<MoveToSilhouetteAfterMouseUpInRocketGameSystem>(game, levels);
    Add<DestroySilhouetteWhenReadySystem>(game);
}

// The letters are read before the syllable, and the system that starts clips stands at the end,
// after the delays have been counted, so a clip whose delay has just run out need not wait for
// another step.
RocketReadingFeature::RocketReadingFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene,
                                           const AnimationService& animationService) {
    Add<MakeDisabledObjectsWhenNotThisLevelSystem>(levels, game);
    Add<PrepareToReadSystem>(game, levels);
    Add<ReadLettersInCabinSystem>(game, levels);
    Add<LetterSpeakingSystem>(game, animationService);
    Add<ReadSyllableInCabinSystem>(game, levels);
    Add<LevelPlayDanceSystem>(game, levels, animationService);
    Add<ReadyToReadSyllableSystem>(game, levels);
    Add<StartLettersAnimationAfterReadSystem>(game);
    Add<FinishReadingSystem>(game);
    Add<PlaySoundFeature>(game);
    Add<FireworksAnimationFeature>(game);
    Add<IncreaseDelaySystem>(game, levels, cutscene);
    Add<StartAnimationInRocketsSystem>(game);
}

// The sound controller is added before the systems that play sounds.
RocketSoundsFeature::RocketSoundsFeature(GameContext& game, LevelsContext& levels) {
    Add<SpawnSoundControllerSystem>(game);
    Add<SayNameLetterRightStayRocketSystem>(game, levels);
    Add<IncreaseSoundDelaySystem>(game);
    Add<PlayShotSoundSystem>(game);
    Add<PlayShotSoundWithDelaySystem>(game);
    Add<SayLetterNameOnUnderTapSystem>(game);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Rockets
