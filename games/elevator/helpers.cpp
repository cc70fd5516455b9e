/*
 * Gives the elevator systems shared lookups between letters, cabins and elevators, and carries
 * letters between the hidden pool and a cabin. The links are ids kept on the entities: a letter
 * names its cabin in its cabin link and a cabin names its letter in its letter link, so a move has
 * to change both sides. PutLetterIntoCabin sets the two together, while SetLettersToPool clears
 * the cabin's side first and leaves the letter's side to EmptyRecycleBin. A cabin link of 0 stands
 * for no cabin.
 */
#include "games/elevator/helpers.h"

#include <algorithm>
#include <stdexcept>

#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "games/shared/letter.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;

}  // namespace

// Hands out a reference into the shared settings object, so a change made through it is seen by
// every other caller. An entity whose settings pointer is null throws just like a missing entity.
ElevatorSettings& Settings(GameContext& game) {
    GameEntity* holder = game.settingsEntity();
    if (!holder || !holder->hasElevatorSettings() || !holder->elevatorSettings().value)
        throw std::logic_error("The elevator game has no settings entity");
    return *holder->elevatorSettings().value;
}

// The first floor also has the id 0, so a caller cannot tell it from "no current floor" by this
// result alone.
int CurrentLevelId(LevelsContext& levels) {
    const LevelsEntity* level = levels.currentLevelEntity();
    return level && level->hasLevelId() ? level->levelId().value : 0;
}

GameEntity* CabinOfLetter(GameContext& game, const GameEntity* letter) {
    return letter && letter->hasCabinLink() ? game.GetEntityWithCabinId(letter->cabinLink().id) : nullptr;
}

GameEntity* ElevatorOfCabin(GameContext& game, const GameEntity* cabin) {
    return cabin && cabin->hasElevatorLink() ? game.GetEntityWithElevatorId(cabin->elevatorLink().id) : nullptr;
}

// The cabin itself must not be null. An empty string covers every gap on the way: no cabin id or
// id 0, no neighbour links, an empty neighbour, or a letter without a name.
std::string NameOfNeighborLetter(GameContext& game, bool upper, const GameEntity* cabin) {
    if (!cabin->hasCabinId() || cabin->cabinId().value == 0 || !cabin->hasNeighborCabinLinks()) return {};
    const auto& links = cabin->neighborCabinLinks();
    const GameEntity* neighbour = game.GetEntityWithCabinId(upper ? links.upper : links.bottom);
    if (!neighbour || !neighbour->hasLetterLink()) return {};
    const GameEntity* letter = game.GetEntityWithLetterId(neighbour->letterLink().id);
    return letter && letter->hasName() ? letter->name().value : std::string();
}

// Returns a copy, so the caller may relink the letters while walking it without disturbing the
// index that is keyed by the cabin link.
std::vector<GameEntity*> LettersOfCabin(GameContext& game, const GameEntity* cabin) {
    std::vector<GameEntity*> letters;
    for (GameEntity* letter : game.GetEntitiesWithCabinLink(cabin->cabinId().value).GetEntities())
        letters.push_back(letter);
    return letters;
}

// Entities without a letter behaviour are skipped whole: they keep their flags and links. For the
// rest, every movement, tap and animation state is dropped, so that a letter taken out again does
// not resume an old journey.
void SetLettersToPool(GameContext& game, const std::vector<GameEntity*>& letters) {
    GameEntity* pool = game.objectsPoolEntity();
    const float size = Settings(game).GetLetterSizeByCurrentSyllable();
    std::vector<GameEntity*> recycleBin;
    for (GameEntity* letter : letters) {
        if (!letter->hasLetterBehaviour()) continue;
        const Ref<ILetter> character = letter->letterBehaviour().value;
        character->ChangeParent(pool ? pool->objectsPool().value : Ref<SceneObject>(), false);
        letter->ReplacePosition(kPoolPosition);
        character->ReplaceLocalPosition(kPoolPosition);
        letter->isLetterInPool(true);
        letter->isElevatorLetterMovingToFloor(false);
        letter->isUnderTap(false);
        letter->isElevatorLetterMovingToPlace(false);
        letter->isLetterMove(false);
        letter->isOutOfScreen(false);
        letter->isUntapped(false);
        if (letter->hasNextTargetWaypointId()) letter->RemoveNextTargetWaypointId();
        letter->isElevatorLetterMoveToPlace(false);
        letter->isStartRunAnimationOfLetter(false);
        if (letter->hasAnimationName()) letter->RemoveAnimationName();
        character->StopAnim();
        if (letter->hasPositionSpeedInterpolation()) letter->RemovePositionSpeedInterpolation();
        if (letter->hasSaveInterpolationScale()) letter->RemoveSaveInterpolationScale();
        if (letter->hasInterpolationScale()) letter->RemoveInterpolationScale();
        character->ReplaceScale(Vector3::One() * size);
        letter->ReplaceScale(Vector3::One() * size);
        recycleBin.push_back(letter);
        letter->isLetterInCabin(false);
        // The cabin is found through the letter's own link, so this has to happen before
        // EmptyRecycleBin sets that link to 0.
        if (GameEntity* cabin = CabinOfLetter(game, letter); cabin && cabin->hasLetterLink()) cabin->RemoveLetterLink();
    }
    EmptyRecycleBin(recycleBin);
}

void EmptyRecycleBin(std::vector<GameEntity*>& recycleBin) {
    for (GameEntity* letter : recycleBin) letter->ReplaceCabinLink(0);
    recycleBin.clear();
}

// Old requests are removed first because a component is added only where it is absent. The two
// paces are drawn separately, so body and head may run at different speeds, and neighbouring
// letters do not move in step. The two calls take pace and wrap mode in opposite order.
void AskForRestInCabin(GameEntity* letter) {
    if (letter->hasAnimationStart()) letter->RemoveAnimationStart();
    letter->AddAnimationStart(ElevatorSettings::ReturnAnimationLetterReset(), Random::Range(0.8f, 1.2f),
                              WrapMode::Once);
    if (letter->hasAnimationStartForLetterHead()) letter->RemoveAnimationStartForLetterHead();
    letter->AddAnimationStartForLetterHead(ElevatorSettings::ReturnAnimationLetterHeadBlinking(), WrapMode::Loop,
                                           Random::Range(0.8f, 1.2f));
}

// The letter needs a behaviour and an id, the cabin a scene object and an id. The position is
// local to the cabin, so it is set after the change of parent.
void PutLetterIntoCabin(GameContext& game, GameEntity* cabin, GameEntity* letter) {
    (void)game;
    letter->isLetterInPool(false);
    const Ref<ILetter> character = letter->letterBehaviour().value;
    character->ChangeParent(cabin->sceneObject().value, false);
    character->ReplaceLocalPosition(ElevatorsStatics::letterPosInCabin);
    character->GetSceneObject()->SetActive(true);
    letter->ReplaceCabinLink(cabin->cabinId().value);
    letter->isLetterInCabin(true);
    // A link that the cabin already has is left as it is, for example one made when the letter was
    // promised.
    if (!cabin->hasLetterLink()) cabin->AddLetterLink(letter->letterId().value);
}

// Silhouettes carry a level link too, so the letter flag is what keeps them out. Letters with an
// equal x keep the order in which the index gave them.
std::vector<GameEntity*> LettersOfFloor(GameContext& game, int floor) {
    std::vector<GameEntity*> letters;
    for (GameEntity* letter : game.GetEntitiesWithLevelLink(floor).GetEntities()) {
        if (letter->isElevatorLetter() && letter->hasPosition()) letters.push_back(letter);
    }
    std::ranges::stable_sort(letters, {}, [](const GameEntity* letter) { return letter->position().value.x; });
    return letters;
}

Vector3 PointerOnScreen() { return ToolKit::InputMT::mousePosition(); }

// Without a main camera the result is a default vector, which looks like any other point to the
// caller.
Vector3 PointerInWorld() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->ScreenToWorldPoint(PointerOnScreen()) : Vector3();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
