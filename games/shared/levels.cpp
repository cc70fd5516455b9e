/*
 * Shows and hides level objects, switches game entities with the current level, makes a level's
 * letters dance, and picks cutscene ids. In the rocket scene LevelBehaviour sets CurrentLevel on
 * its linked entity, and that change sets off MakeDisabledObjectsWhenNotThisLevelSystem. The count
 * of dance cycles and the memory of RandomCutscene are static, so they are shared by all users and
 * outlast a single object.
 */
#include "games/shared/levels.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/scene/scene_object.h"
#include "games/shared/animation.h"
#include "games/shared/components.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/scene_info.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

}  // namespace

void LevelBehaviour::StartLevel() {
    if (ActiveSceneNameContains(SceneMarks::Rocket) && _level) {
        _level->isReadyToStart(true);
        _level->isCurrentLevel(true);
    }
    sceneObject->SetActive(true);
}

void LevelBehaviour::EndLevel() {
    // A linked rocket level returns before its object is hidden, so finishing it leaves the object
    // as it is; without a linked entity it is hidden as elsewhere.
    if (ActiveSceneNameContains(SceneMarks::Rocket) && _level) {
        _level->isLevelFinished(true);
        _level->isCurrentLevel(false);
        return;
    }
    sceneObject->SetActive(false);
}

void LevelBehaviour::SetParent(Ref<Transform> parent) {
    parent->SetParent(transform, true);
    parent->SetPosition({});
    parent->SetLocalScale(Vector3::One());
}

void LevelManagerBehaviour::Describe(Type<LevelManagerBehaviour>& type) {
    type.Field("_levels", &LevelManagerBehaviour::_levels);
}

LevelPlayDanceSystem::LevelPlayDanceSystem(GameContext& game, LevelsContext& levels,
                                           const AnimationService& animationService)
    : _levels(levels),
      _levelsEntities(
          levels.GetGroup(AllOf(L::Level, L::LevelNeedPlayDance, L::LevelId, L::LevelSyllable).NoneOf(L::Delay))),
      _letters(game.GetGroup(AllOf(M::Letter, M::LevelLink, M::Position).NoneOf(M::Helmet))),
      _animationService(animationService) {}

void LevelPlayDanceSystem::Execute() {
    for (LevelsEntity* level : _levelsEntities.GetEntities()) {
        // The request and a cycle are used up even if too few letters are found. With danceCycles
        // at 3 the count goes 2, 1, 0, which gives three dances, as the request is renewed only
        // while the count is above zero.
        level->isLevelNeedPlayDance(false);
        --danceCycles;
        std::vector<GameEntity*> letters;
        for (GameEntity* letter : _letters.GetEntities()) {
            if (letter->levelLink().value == level->levelId().value) letters.push_back(letter);
        }
        // Sorting by x puts the leftmost letter at index 0, the one that is not muted below.
        std::ranges::sort(letters, {}, [](GameEntity* letter) { return letter->position().value.x; });
        if (letters.size() >= level->levelSyllable().value.size()) {
            const std::string dance = ElevatorSettings::ReturnAnimationDance();
            if (danceCycles > 0) {
                level->isLevelNeedPlayDance(true);
                // While the level has a Delay it is outside _levelsEntities, which keeps the next
                // cycle from starting over this dance.
                level->ReplaceDelay(ElevatorSettings::ReturnLengthOfAnimationDance(dance));
            }
            for (std::size_t i = 0; i < letters.size(); ++i) {
                GameEntity* letter = letters[i];
                if (letter->hasAnimationStart()) letter->RemoveAnimationStart();
                if (letter->hasAnimationName()) letter->RemoveAnimationName();
                letter->AddAnimationStart(dance, 1, WrapMode::Once);
                if (!letter->hasAnimationQueue()) letter->AddAnimationQueue({});
                _animationService.DanceGroup2(letter->animationQueue().value);
                letter->isIsAnimationMuted(i != 0);
                letter->ReplaceAnimationDelay(1 + Random::Range(0.f, 0.1f));
                letter->ReplaceTimeout(1 + Random::Range(0.f, 0.1f));
            }
        }
        Log::Info("### added le play dance");
    }
}

MakeDisabledObjectsWhenNotThisLevelSystem::MakeDisabledObjectsWhenNotThisLevelSystem(LevelsContext& levels,
                                                                                     GameContext& game)
    : ReactiveSystem(levels, L::CurrentLevel.Added()),
      _levels(levels),
      _group(game.GetGroup(AllOf(M::LevelLink).NoneOf(M::ElevatorLetter))) {}

void MakeDisabledObjectsWhenNotThisLevelSystem::React(const std::vector<LevelsEntity*>&) {
    // The level comes from the context and not from the entities passed in, since the one that
    // triggered this may no longer be current.
    const LevelsEntity* current = _levels.currentLevelEntity();
    if (!current) return;
    const int id = current->levelId().value;
    for (GameEntity* entity : _group.GetEntities()) {
        if (entity->levelLink().value == id) {
            entity->isDisabled(false);
            if (entity->hasHandHelperTarget()) entity->isHandHelperElementActive(true);
        } else {
            entity->isDisabled(true);
        }
    }
}

StartMoveToNextLevelSystem::StartMoveToNextLevelSystem(GameContext&, LevelsContext& levels)
    : _finishedLevels(levels.GetGroup(AllOf(L::CurrentLevel, L::LevelFinished))) {}

void RandomCutscene::SetRange(int min, int max) {
    _min = min;
    _max = max;
    ResetLastIds(min, max);
}

void RandomCutscene::ResetLastIds(int min, int max) {
    if (!_last.empty()) return;
    _last.assign(static_cast<std::size_t>(std::max(0, max - min - 1)), -1);
    _lastId = 0;
}

int RandomCutscene::GetRandom() {
    // _max is exclusive. With ids 1 to 4 and a memory of 4 and 1, a draw of 4 wraps to 1, is
    // refused again and ends as 2.
    int i = Random::Range(_min, _max);
    const int count = _max - _min;
    // The ring remembers two picks; a range of two ids or fewer can avoid them all only by repeating one.
    for (int step = 0; step < count && std::ranges::find(_last, i) != _last.end(); ++step) {
        if (++i >= _max) i = _min;
    }
    // An empty ring has no slot to write to, and its size would make the modulo below divide by
    // zero.
    if (_last.empty()) return i;
    // Overwrites the older pick, as _lastId moves round the ring.
    _last[static_cast<std::size_t>(_lastId)] = i;
    _lastId = (_lastId + 1) % static_cast<int>(_last.size());
    return i;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
