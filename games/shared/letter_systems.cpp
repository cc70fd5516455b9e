/*
 * Carries a letter from the press to its place in a silhouette, with the systems handing over to
 * one another through components on the letter. The press is voiced and animated. The release
 * marks the letter Untapped, DecideLetterMoveTargetOnUnTap answers that mark by choosing a
 * silhouette, and MoveToSilhouetteAfterMouseUpSystem watches the distance until the letter has
 * arrived. It then sets LetterInButton, to which SayNameLetterRightStaySystem reacts. The walking
 * itself is done by MoveLetterToWaypointSystem, from waypoint ids.
 */
#include "games/shared/letter_systems.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/math/scalar.h"
#include "engine/scene/transform.h"
#include "games/shared/animation.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "games/shared/scene_info.h"
#include "games/shared/silhouettes.h"
#include "games/shared/sounds.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;

constexpr float kArrival = 5;
constexpr float kScaleSpeedToSilhouette = 0.2f;
constexpr float kElevatorDepthSwing = 500;

// Depth is left out because a letter and its silhouette may stand at different z, which must not
// count as distance still to go.
float PlaneDistance(Vector3 a, Vector3 b) { return Vector2::Distance({a.x, a.y}, {b.x, b.y}); }

std::queue<AnimationQueue>& QueueOf(GameEntity* letter) {
    if (!letter->hasAnimationQueue()) letter->AddAnimationQueue({});
    return letter->animationQueue().value;
}

}  // namespace

// The offset shifts the target point. With a silhouette at (100, 50), an offset of (10, 0) and a
// letter at (107, 46), the target is (110, 50) and the distance 5, which kArrival still counts as
// arrived.
float DistanceToSilhouette(GameEntity* letter, GameEntity* silhouette, Vector2 bodyOffset) {
    const Vector3 place = silhouette->position().value;
    return PlaneDistance(letter->position().value, {place.x + bodyOffset.x, place.y + bodyOffset.y, 0});
}

SayLetterNameOnUnderTapSystem::SayLetterNameOnUnderTapSystem(GameContext& game)
    : ReactiveSystem(game, M::UnderTap.Added()) {}

// An entity with a sound request still waiting is left out, because React uses Add, which expects
// the component to be absent.
bool SayLetterNameOnUnderTapSystem::Filter(GameEntity* entity) {
    return (entity->isLetter() || entity->isSilhouette()) && entity->hasName() && !entity->hasSoundPlayOneShot();
}

void SayLetterNameOnUnderTapSystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* entity : entities) {
        if (!PhonicsAudioInfo::IsMutedCurrentLevel()) entity->AddSoundPlayOneShot(entity->name().value);
    }
}

SayNameLetterRightStaySystem::SayNameLetterRightStaySystem(GameContext& game, LevelsContext& levels)
    : ReactiveSystem(game, M::LetterInButton.Added()), levels_(levels) {}

void SayNameLetterRightStaySystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* letter : entities) {
        const LevelsEntity* level = levels_.currentLevelEntity();
        // A letter of index 0 in a finished elevator level is kept quiet. With no current level
        // the test is false and the letter speaks, unless the level is muted.
        const bool silentFirst = level && level->isLevelFinished() && letter->hasIndexNumber() &&
                                 letter->indexNumber().value == 0 && PhonicsSceneInfo::IsElevatorGame();
        if (!silentFirst && !PhonicsAudioInfo::IsMutedCurrentLevel())
            SoundsBehaviour::Instance()->PlaySoundShot(letter->name().value, false);
        if (letter->hasLetterBehaviour()) letter->letterBehaviour().value->StopAnim();
    }
}

StartLetterEventOnUnderTapSystem::StartLetterEventOnUnderTapSystem(GameContext& game,
                                                                   const AnimationService& animationService)
    : ReactiveSystem(game, M::UnderTap.Added()), animationService_(animationService) {}

bool StartLetterEventOnUnderTapSystem::Filter(GameEntity* entity) {
    return entity->isLetter() && entity->hasLetterBehaviour() && entity->hasName();
}

void StartLetterEventOnUnderTapSystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* letter : entities) {
        // Both calls work on the same queue, so the exit from running has to go in ahead of the
        // reaction to the press.
        animationService_.RunExit(QueueOf(letter));
        animationService_.TappedReaction(QueueOf(letter));
        letter->isIsAnimationMuted(true);
        if (!ActiveSceneNameContains(SceneMarks::Firework)) continue;

        letter->isStartInterpolationScale(true);
        // Growth is measured from the present scale: 0.4 asks for 0.5, and a letter pressed again
        // while enlarged asks for more still.
        letter->ReplaceInterpolationScale(letter->scale().value.x + 0.1f, 0.1f);
        // Replace and not Add, since SayLetterNameOnUnderTapSystem reacts to the same press and
        // may already have put a request on the letter.
        if (!PhonicsAudioInfo::IsMutedCurrentLevel()) letter->ReplaceSoundPlayOneShot(letter->name().value);
        const Ref<ILetter> behaviour = letter->letterBehaviour().value;
        behaviour->SetWeightOfLayerToAnimator(6, 1);
        behaviour->SetWeightOfLayerToAnimator(7, 1);
        if (letter->hasObjectsInHandLink()) {
            // The link can hold a null toy. It is removed either way, so the next press does not
            // start the same toy again.
            if (const Ref<IObjectInHand> toy = letter->objectsInHandLink().value) toy->StartAction();
            letter->RemoveObjectsInHandLink();
        }
    }
}

AddUntappedOnMouseUpSystem::AddUntappedOnMouseUpSystem(GameContext& game)
    : ReactiveSystem(game, M::UnderTap.Removed()) {}

// Letters already bound for a silhouette are left out, so that DecideLetterMoveTargetOnUnTap does
// not add a second target to them.
bool AddUntappedOnMouseUpSystem::Filter(GameEntity* entity) {
    return entity->isLetter() && entity->hasName() && entity->hasPosition() && entity->hasLetterBehaviour() &&
           !entity->hasTargetSilhouette() && !entity->hasMoveToValue() && !entity->isLetterInCabin();
}

void AddUntappedOnMouseUpSystem::React(const std::vector<GameEntity*>& entities) {
    for (GameEntity* letter : entities) letter->isUntapped(true);
}

MoveLetterToWaypointSystem::MoveLetterToWaypointSystem(GameContext& game)
    : game_(game),
      group_(game.GetGroup(
          AllOf(M::Letter, M::NextTargetWaypointId, M::Position, M::LetterBehaviour).NoneOf(M::LetterInPool))) {}

// The first matching test wins, so a letter heading for a silhouette moves at 15 even if an
// elevator flag is set. The figures are units per Execute call and are not scaled by elapsed time.
float MoveLetterToWaypointSystem::SpeedOf(const GameEntity& letter) {
    if (letter.hasTargetSilhouette()) return 15;
    if (letter.hasFixedPosition()) return letter.isIncorrectLetter() ? 3 : 5;
    if (letter.isElevatorLetterMovingToPlace()) return 25;
    if (letter.isElevatorLetterMovingToFloor()) return 35;
    return 40;
}

void MoveLetterToWaypointSystem::Execute() {
    for (GameEntity* letter : group_.GetEntities()) {
        GameEntity* waypoint = game_.GetEntityWithTargetWaypointId(letter->nextTargetWaypointId().value);
        // The letter keeps its id and stands still; the lookup is tried again on the next pass.
        if (!waypoint) continue;
        const Vector3 from = letter->position().value;
        const Vector3 to = waypoint->position().value;
        // Arrival means a distance of exactly zero, which relies on MoveTowards stopping on the
        // target instead of passing it. At 40 a pass, 100 units take three passes, and the fourth
        // handles the arrival.
        if (PlaneDistance(from, to) > 0) {
            const Vector2 step = Vector2::MoveTowards({from.x, from.y}, {to.x, to.y}, SpeedOf(*letter));
            const Vector3 moved(step.x, step.y, from.z);
            letter->ReplacePosition(moved);
            letter->letterBehaviour().value->ReplacePosition(moved);
            continue;
        }
        // The following id has to be read before the waypoint is destroyed below. The next leg
        // starts on the next pass.
        if (waypoint->hasNextTargetWaypointId()) {
            letter->ReplaceNextTargetWaypointId(waypoint->nextTargetWaypointId().value);
        } else {
            letter->RemoveNextTargetWaypointId();
            if (letter->isShouldRestoreInteractivity()) {
                letter->isInteractable(true);
                letter->isShouldRestoreInteractivity(false);
            }
            // Reaching the floor ends one stage and asks for the next. The flag set here is
            // MoveToPlace, not the MovingToPlace that SpeedOf reads.
            if (letter->isElevatorLetterMovingToFloor()) {
                letter->isElevatorLetterMovingToFloor(false);
                letter->isElevatorLetterMoveToPlace(true);
            }
        }
        waypoint->Destroy();
    }
}

SetLettersPositionsSystem::SetLettersPositionsSystem(GameContext& game, LevelsContext& levels)
    : game_(game), levels_(levels), group_(game.GetGroup(AllOf(M::Letter).NoneOf(M::Position))) {}

void SetLettersPositionsSystem::Initialize() {
    const float y = -game_.screenEntity()->screenSize().value.y / 2 + 220;
    for (LevelsEntity* level : levels_.GetEntities()) {
        if (!level->hasLevelId()) continue;
        // Letters are collected before positions are added, because a letter with a Position
        // leaves group_ and would change it in the middle of the walk. The places then run
        // leftwards: x is -1040, -1560, -2080 and z is -100, -120, -140.
        std::vector<GameEntity*> lineUp;
        for (GameEntity* letter : group_.GetEntities()) {
            if (letter->hasLevelLink() && letter->levelLink().value == level->levelId().value) lineUp.push_back(letter);
        }
        for (std::size_t k = 0; k < lineUp.size(); ++k) {
            const float place = static_cast<float>(k);
            lineUp[k]->AddPosition({-1040 - 520 * place, y, -100 - 20 * place});
            lineUp[k]->AddScale({0.4f, 0.4f, 0.01f});
            lineUp[k]->AddSpeed(9);
            lineUp[k]->isMovable(true);
            if (k + 1 == lineUp.size()) lineUp[k]->isLastLetterInLevel(true);
        }
    }
}

void LetterRunningSystem::Execute() { throw NotSupportedError("Each syllable game runs its letters itself"); }

// An offset of 100 becomes 88, then 77.44, so the approach slows as it nears; it depends on the
// number of frames, not on time.
void MoveToLocalCenter::Update() { transform->SetLocalPosition(transform->LocalPosition() * 0.88f); }

DecideLetterMoveTargetOnUnTap::DecideLetterMoveTargetOnUnTap(GameContext& game)
    : game_(game),
      letters_(game.GetGroup(AllOf(M::Letter, M::Name, M::Untapped, M::Position, M::LetterMove)
                                 .NoneOf(M::LetterInPool, M::ElevatorLetterMoveToCabin))),
      silhouettes_(game.GetGroup(AllOf(M::EmptySilhouette).NoneOf(M::Disabled, M::ShadowSelected))) {}

std::vector<std::pair<GameEntity*, float>> DecideLetterMoveTargetOnUnTap::GetClosestSilhouetteWithDistance(
    GameEntity* letter) {
    std::vector<std::pair<GameEntity*, float>> candidates;
    const Vector2 offset =
        letter->hasLetterBehaviour() ? letter->letterBehaviour().value->GetDeltaBodyByLetterPos() : Vector2();
    for (GameEntity* silhouette : silhouettes_.GetEntities()) {
        if (!silhouette->hasName() || silhouette->name().value != letter->name().value) continue;
        candidates.emplace_back(silhouette, DistanceToSilhouette(letter, silhouette, offset));
    }
    return candidates;
}

void DecideLetterMoveTargetOnUnTap::Execute() {
    for (GameEntity* letter : letters_.GetEntities()) {
        const auto candidates = GetClosestSilhouetteWithDistance(letter);
        // Equal distances go to the first in the group's order. With no candidates the result is
        // end(), so the test below checks that before any access. A distance equal to the reach is
        // already too far.
        const auto nearest = std::ranges::min_element(candidates, {}, &std::pair<GameEntity*, float>::second);
        const float reach = game_.defaultValuesEntity()->silhouetteInteractionDistance().value;
        if (nearest != candidates.end() && nearest->second < reach) {
            GameEntity* silhouette = nearest->first;
            letter->AddTargetSilhouette(silhouette->silhouetteId().value);
            letter->ReplaceInterpolationScale(silhouette->scale().value.x, kScaleSpeedToSilhouette);
            // Takes the silhouette out of silhouettes_; as the group is read afresh for each
            // letter, the next one in this loop no longer finds it.
            silhouette->isShadowSelected(true);
        }
        // Hit or miss, the letter is released for routing, and clearing Untapped takes it out of
        // letters_, so a release is decided once.
        letter->isReadyToMoveByWaypoint(true);
        letter->isUntapped(false);
        letter->isHandHelperElementActive(false);
    }
}

// A letter whose sound request is still waiting is not placed until that request is gone.
MoveToSilhouetteAfterMouseUpSystem::MoveToSilhouetteAfterMouseUpSystem(GameContext& game, LevelsContext& levels,
                                                                       const AnimationService& animationService)
    : game_(game),
      levels_(levels),
      animationService_(animationService),
      group_(game.GetGroup(AllOf(M::TargetSilhouette, M::LetterBehaviour)
                               .NoneOf(M::IndexNumber, M::LetterInButton, M::SoundPlayOneShot))) {}

void MoveToSilhouetteAfterMouseUpSystem::Execute() {
    for (GameEntity* letter : group_.GetEntities()) {
        GameEntity* silhouette = game_.GetEntityWithSilhouetteId(letter->targetSilhouette().id);
        if (!silhouette) {
            letter->RemoveTargetSilhouette();
            return;
        }
        const Vector2 offset = letter->letterBehaviour().value->GetDeltaBodyByLetterPos();
        const float distance = DistanceToSilhouette(letter, silhouette, offset);
        ElevatorLettersSyncPositions(letter, silhouette, distance);
        if (distance > kArrival) continue;

        const Vector3 local = silhouette->silhouetteBehaviour().value->GetTransform()->LocalPosition();
        letter->AddBaseSilhouettePosition(local.x, local.y, local.z);
        letter->AddReadyToDestroySilhouette(silhouette->silhouetteId().value);
        letter->RemoveTargetSilhouette();
        if (ActiveSceneNameContains(SceneMarks::Elevators)) {
            ElevatorModule(letter, silhouette);
            continue;
        }
        Log::Info("played button");
        // Two letters may arrive in one pass: the second request takes the first one's place.
        if (GameEntity* screen = game_.screenEntity()) screen->ReplaceSoundPlayOneShot("button");
        animationService_.StopBoolAnim(QueueOf(letter));
        letter->isMovable(true);
        // Sets off SayNameLetterRightStaySystem and keeps the letter out of group_ while the mark
        // stands.
        letter->isLetterInButton(true);
        letter->isIdleAnimation(true);
        silhouette->isHandHelperElementActive(false);
        letter->isHandHelperElementActive(false);
    }
}

void MoveToSilhouetteAfterMouseUpSystem::ElevatorLettersSyncPositions(GameEntity* letter, GameEntity* silhouette,
                                                                      float distance) {
    if (!letter->isElevatorLetter()) return;
    // The distance at the first call is the yardstick for the whole approach. From 400, with 100
    // left, t is 0.75, and a silhouette at depth 0 puts the letter at -375. A start of zero counts
    // as fully arrived, which avoids a division by zero.
    if (!letter->hasStartDistanceToSilhouette()) letter->AddStartDistanceToSilhouette(distance);
    const float start = letter->startDistanceToSilhouette().value;
    const float s = silhouette->position().value.z;
    const float t = Math::Clamp01(start > 0 ? 1 - distance / start : 1);
    const Vector3 position = letter->position().value;
    // Only the behaviour gets the swung depth; the entity keeps its own z until ElevatorModule
    // settles both on arrival.
    letter->letterBehaviour().value->ReplacePosition(
        {position.x, position.y, Math::Lerp(s, s - kElevatorDepthSwing, t)});
}

void MoveToSilhouetteAfterMouseUpSystem::ElevatorModule(GameEntity* letter, GameEntity* silhouette) {
    if (!letter->isElevatorLetter()) return;
    letter->isLetterMove(false);
    if (letter->hasCabinLink()) letter->RemoveCabinLink();
    animationService_.LetterReactionGood(QueueOf(letter));
    letter->AddAnimationDelayIgnoreStart(0.5f);
    // Ties the letter to the level being played, so that systems that pick letters by LevelLink,
    // such as LevelPlayDanceSystem, count it in.
    if (const LevelsEntity* level = levels_.currentLevelEntity()) letter->ReplaceLevelLink(level->levelId().value);
    letter->isElevatorLetterMovingToPlace(false);
    letter->isElevatorLetterMovingToFloor(false);
    letter->isInteractable(false);
    letter->isLetterInButton(true);
    const Vector3 position = letter->position().value;
    // x and y stay where the letter stopped, up to 5 units off the mark; only the depth is taken
    // from the silhouette.
    const Vector3 placed(position.x, position.y, silhouette->position().value.z);
    letter->ReplacePosition(placed);
    letter->letterBehaviour().value->ReplacePosition(placed);
    if (letter->hasAnimationDelayBackground()) letter->RemoveAnimationDelayBackground();
    letter->AddAnimationDelayBackground(0.7f);
    // Without a waypoint id the letter leaves MoveLetterToWaypointSystem's group, so it does not
    // walk on from its place.
    if (letter->hasNextTargetWaypointId()) letter->RemoveNextTargetWaypointId();
    silhouette->isHandHelperElementActive(false);
    letter->isHandHelperElementActive(false);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
