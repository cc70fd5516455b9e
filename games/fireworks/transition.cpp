/*
 * Carries a level from its last filled silhouette to the end of the game through three systems
 * that hand over by components on the level, not by calling each other. The last EmptySilhouette
 * removed sets the start of the cutscene, FinishedCutscene starts the station's final part, and
 * FinishedFireworks ends the level, saves and tells the executor. SyllableProgress keeps one
 * static level number between choosing a level and saving it.
 */
#include "games/fireworks/transition.h"

#include "engine/assets/preferences.h"
#include "engine/base/log.h"
#include "games/fireworks/interfaces.h"
#include "games/shared/components.h"
#include "games/shared/levels.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

// A level that still carries a Delay is left out of the group, so the final part waits until that
// is removed. The hands are paused even when the level has no station.
class StartFinishLevelSystem final : public IExecuteSystem {
public:
    StartFinishLevelSystem(GameContext& game, LevelsContext& levels)
        : _game(game),
          _finished(levels.GetGroup(AllOf(L::CurrentLevel, L::FinishedCutscene).NoneOf(L::Delay))),
          _hands(game.GetGroup(AllOf(M::HandHalper))) {}
    void Execute() override {
        for (LevelsEntity* level : _finished.GetEntities()) {
            if (const GameEntity* station = _game.GetEntityWithFireworkId(level->levelId().value);
                station && station->hasFireworkBehaviour()) {
                station->fireworkBehaviour().value->StartFinalPart();
            }
            for (GameEntity* hand : _hands.GetEntities()) {
                if (hand->hasTimeout()) hand->RemoveTimeout();
                hand->isHandHelperPause(true);
            }
        }
    }

private:
    GameContext& _game;
    Group<LevelsEntity> _finished;
    Group<GameEntity> _hands;
};

// Wakes on each silhouette filled but acts only when none is left: in a word of three, the first
// two leave counts of 2 and 1 and return. Disabled silhouettes do not count. Letters still walking
// are locked, so none can be dragged during the cutscene.
class CheckEndOfRoundFireworksGameSystem final : public ReactiveSystem<GameEntity> {
public:
    CheckEndOfRoundFireworksGameSystem(GameContext& game, LevelsContext& levels)
        : ReactiveSystem(game, M::EmptySilhouette.Removed()),
          _levels(levels),
          _empty(game.GetGroup(AllOf(M::EmptySilhouette).NoneOf(M::Disabled))),
          _letters(game.GetGroup(AllOf(M::Letter, M::Interactable))) {}

private:
    void React(const std::vector<GameEntity*>&) override {
        if (_empty.Count() > 0) return;
        LevelsEntity* level = _levels.currentLevelEntity();
        if (!level) return;
        level->isStartCutscene(true);
        for (GameEntity* letter : _letters.GetEntities()) letter->isInteractable(false);
    }

    LevelsContext& _levels;
    Group<GameEntity> _empty;
    Group<GameEntity> _letters;
};

class SwitchLevelSystem final : public ReactiveSystem<LevelsEntity> {
public:
    SwitchLevelSystem(GameContext&, LevelsContext& levels, MinigameExecutor* executor)
        : ReactiveSystem(levels, L::FinishedFireworks.Added()), _executor(executor) {}

private:
    bool Filter(LevelsEntity* level) override { return level->isCurrentLevel(); }
    void React(const std::vector<LevelsEntity*>& levels) override {
        for (LevelsEntity* level : levels) {
            if (level->hasLevelBehaviour()) level->levelBehaviour().value->EndLevel();
            // Clearing the flag makes Filter turn this level away if it is reported again.
            level->isCurrentLevel(false);
            SyllableProgress::SaveProgressOfLevel();
            if (_executor) _executor->FinishGame(0);
        }
    }

    MinigameExecutor* _executor;
};

}  // namespace

void SyllableProgress::SaveProgressOfLevel() {
    if (_levelToSave < 0) {
        Log::Info("level progress not saved");
        return;
    }
    // For level 3 this stores 1 under "syllableProgress_3" and 4 as the cabin, the one after the
    // finished level.
    const std::string key = _prefsProgressKey + std::to_string(_levelToSave);
    Engine::Preferences::SetInt(key, 1);
    Engine::Preferences::SetInt(_prefsMenuCabin, _levelToSave + 1);
    Log::Info("level progress saved as: " + key + " is : 1");
}

// Moves the cabin to the level at once, before it is finished. A negative level turns the next
// save into a log line, and GetMenuCabin reads it as 0.
void SyllableProgress::SetLevelToSave(int level) {
    _levelToSave = level;
    Engine::Preferences::SetInt(_prefsMenuCabin, level);
    Log::Info("level saved for progress: " + std::to_string(level));
}

int SyllableProgress::GetProgressOfLevel(int level) {
    const std::string key = _prefsProgressKey + std::to_string(level);
    if (!Engine::Preferences::HasKey(key)) Engine::Preferences::SetInt(key, 0);
    return Engine::Preferences::GetInt(key);
}

int SyllableProgress::GetMenuCabin() {
    if (!Engine::Preferences::HasKey(_prefsMenuCabin)) Engine::Preferences::SetInt(_prefsMenuCabin, 0);
    const int cabin = Engine::Preferences::GetInt(_prefsMenuCabin);
    return cabin < 0 ? 0 : cabin;
}

FireworksTransitionFeature::FireworksTransitionFeature(GameContext& game, LevelsContext& levels,
                                                       MinigameExecutor* minigameExecutor) {
    Add<StartFinishLevelSystem>(game, levels);
    Add<CheckEndOfRoundFireworksGameSystem>(game, levels);
    Add<SwitchLevelSystem>(game, levels, minigameExecutor);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
