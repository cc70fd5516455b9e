/*
 * Finds the learning path that a game belongs to, unlocks the game there when it is opened, and
 * builds the scene parameters for other games of the same path. `ProgressEngine` picks the path's
 * implementation by the dynamic type of the scene parameters. The main path and the themes write
 * to whichever store is current in `GameFlow`, so the right store must be made current before
 * progress is updated; the numbers write a single preference instead. Games are addressed by their
 * global index, which has a meaning only within one path.
 */
#include "app/core/flow/progress_engine.h"

#include "app/core/flow/game_flow.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "engine/assets/preferences.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kNumbersOpenedMinigame = "QuorvaneGlobal/Progress/Numbers/CurrentOpenedMinigame";

// Points into the construct information that was searched, so it must not outlive it. Both
// pointers are null if nothing was found.
struct Found {
    const GameFlowLearningElementInfo* element = nullptr;
    const GameFlowMinigameInfo* minigame = nullptr;
};

// Compares the index that each game carries, so the order of the levels does not matter here,
// unlike in `FindStored`.
Found FindMinigame(const GameFlowConstructInformation& information, int minigameGlobalIndex) {
    for (const GameFlowLevelInfo& level : information.Levels) {
        for (const GameFlowLearningElementInfo& element : level.Elements) {
            for (const GameFlowMinigameInfo& minigame : element.Minigames) {
                if (minigame.MinigameGlobalIndex == minigameGlobalIndex) return {&element, &minigame};
            }
        }
    }
    return {};
}

/// The stored game whose running count over the whole file is `globalIndex`, and its entry.
struct Stored {
    // Both point into the container's vectors, so adding or removing entries makes them invalid.
    GameFlowLevelProgress* entry = nullptr;
    GameFlowMinigameProgress* minigame = nullptr;
};

// The file holds only local indices, so the global one is found by counting the games in file
// order. With entries of 2 and 3 games, index 3 is the second game of the second entry. This
// agrees with the flow only while the file has the same elements and games in the same order. A
// negative index, or one past the end, gives null pointers.
Stored FindStored(GameFlowProgressContainer& container, int globalIndex) {
    int running = 0;
    for (GameFlowLevelProgress& entry : container.LevelsProgress) {
        for (GameFlowMinigameProgress& minigame : entry.MinigamesProgress) {
            if (running++ == globalIndex) return {&entry, &minigame};
        }
    }
    return {};
}

/// The game's parameters of the active scene, if it is a game.
std::shared_ptr<MinigameSceneParameters> GetTargetScene() {
    return QuorvaneSceneUtilities::AsMinigameParameters(QuorvaneSceneUtilities::ActiveSceneParameters());
}

/// The parameters of one kind of launch, made from a game of the construct information.
template <class Parameters>
std::shared_ptr<MinigameSceneParameters> Make(const GameFlowConstructInformation& information, int minigameGlobalIndex,
                                              QuorvaneSceneLaunchSource source) {
    const Found found = FindMinigame(information, minigameGlobalIndex);
    if (!found.minigame) return nullptr;
    const std::string& name = found.minigame->MinigameName;
    // Both must hold: the second game of a level's first element is not the first in the level,
    // nor is the first game of its second element.
    const bool firstInLevel = found.element->IsFirstInLevel() && found.minigame->IsFirst();
    const SceneName scene = QuorvaneSceneUtilities::GetSceneName(name);
    const std::string additionals = QuorvaneSceneUtilities::GetSceneAdditionals(name);
    // The numbers' parameters take the five common arguments and get their indices afterwards,
    // while the other kinds take everything in the constructor. The choice is made at compile
    // time, so each kind needs only the constructor used for it.
    if constexpr (std::is_same_v<Parameters, NumbersMinigameSceneParameters>) {
        auto parameters = std::make_shared<Parameters>(scene, name, found.element->ElementName, additionals, source);
        parameters->MinigameGlobalIndex = minigameGlobalIndex;
        parameters->LearningElementIndex = found.minigame->LearningElementIndex;
        parameters->IsFirstMinigameInLevel = firstInLevel;
        return parameters;
    } else {
        return std::make_shared<Parameters>(scene, name, found.element->ElementName, additionals, source,
                                            found.minigame->LearningElementIndex, minigameGlobalIndex, firstInLevel);
    }
}

class GameFlowProgressAnalytics {
public:
    /// Nothing is sent for the opening of an element.
    void SendElementOpenedEvent(int) {}
};

class GameFlowProgress final : public IQuorvaneProgress {
public:
    // Reloads the store that is current when the engine is made, which need not be the main
    // path's.
    GameFlowProgress() { GameFlow::ReloadGameFlowProgressContainer(); }

    int CurrentLearningElementIndex() const override {
        return GameFlow::GetGameFlowProgressContainer()->currentLearningLevelIndex;
    }

    std::shared_ptr<MinigameSceneParameters> GetMinigameSceneParameters(
        int minigameGlobalIndex, QuorvaneSceneLaunchSource source) const override {
        // The information is built anew on each call, which reads the flow and the progress file
        // again.
        return Make<GameFlowMinigameSceneParameters>(GameFlow::GetGameFlowConstructInformationCurrentTheme(),
                                                     minigameGlobalIndex, source);
    }

    void UpdateProgress(int minigameGlobalIndex, const std::string&) override {
        const ProgressPtr container = GameFlow::GetGameFlowProgressContainer();
        const Stored stored = FindStored(*container, minigameGlobalIndex);
        // Only the first opening counts. A child who has reached element 7 and replays an open
        // game of element 2 stays at 7, and nothing is written.
        if (!stored.minigame || !stored.minigame->Locked) return;
        stored.minigame->Locked = false;
        container->currentLearningLevelIndex = stored.entry->levelId;
        GameFlow::SaveProgressContainer(container);
        const std::optional<GameFlowLearningElementInfo> element = GetLearningElementInfo(stored.entry->levelId);
        if (element && stored.minigame->minigameLocalIndex == 0 && element->IsFirstInLevel()) {
            progressAnalytics.SendElementOpenedEvent(element->ElementGlobalIndex);
        }
    }

private:
    /// The element of that global index, as the flow and the file show it now.
    static std::optional<GameFlowLearningElementInfo> GetLearningElementInfo(int elementGlobalIndex) {
        for (const auto& element :
             GameFlow::GetGameFlowConstructInformationCurrentTheme().GetLearningElementsConstructInfo()) {
            if (element.ElementGlobalIndex == elementGlobalIndex) return element;
        }
        return std::nullopt;
    }

    GameFlowProgressAnalytics progressAnalytics;
};

/// A theme keeps the construct information that it had when it was made.
template <class Parameters>
class ThemeFlowProgress final : public IQuorvaneProgress {
public:
    using ActiveGame = int (*)(TolvaneAppUILang);

    // The second argument is a plain function pointer, so only a lambda without captures can be
    // passed.
    ThemeFlowProgress(UniversalMapType theme, ActiveGame activeGame)
        : information_(GameFlow::GetGameFlowConstructInformation(theme)), activeGame_(activeGame) {}

    // Asks the globals manager for the current language's value, where the main path reads its
    // stored container.
    int CurrentLearningElementIndex() const override {
        return activeGame_(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
    }

    std::shared_ptr<MinigameSceneParameters> GetMinigameSceneParameters(
        int minigameGlobalIndex, QuorvaneSceneLaunchSource source) const override {
        return Make<Parameters>(information_, minigameGlobalIndex, source);
    }

    // The game is looked up in the current store, not in one tied to this object. If another path
    // were current, the game at the same count there would be unlocked. The name and the last game
    // played are recorded only on the first opening: unlocking game 5 in the entry with `levelId`
    // 2 stores 5 and 2, and replaying it changes nothing.
    void UpdateProgress(int minigameGlobalIndex, const std::string& minigameName) override {
        const ProgressPtr container = GameFlow::GetGameFlowProgressContainer();
        const Stored stored = FindStored(*container, minigameGlobalIndex);
        if (!stored.minigame || !stored.minigame->Locked) return;
        stored.minigame->MinigameName = minigameName;
        stored.minigame->Locked = false;
        container->lastElementPlay = minigameGlobalIndex;
        container->currentLearningLevelIndex = stored.entry->levelId;
        GameFlow::SaveProgressContainer(container);
    }

private:
    GameFlowConstructInformation information_;
    ActiveGame activeGame_;
};

class NumbersFlowProgress final : public IQuorvaneProgress {
public:
    // A fixed value, which does not follow the game recorded below.
    int CurrentLearningElementIndex() const override { return 1; }

    std::shared_ptr<MinigameSceneParameters> GetMinigameSceneParameters(
        int minigameGlobalIndex, QuorvaneSceneLaunchSource source) const override {
        // The numbers have no store of their own, so the game is looked up in the flow of the
        // current one.
        return Make<NumbersMinigameSceneParameters>(GameFlow::GetGameFlowConstructInformationCurrentTheme(),
                                                    minigameGlobalIndex, source);
    }

    void UpdateProgress(int minigameGlobalIndex, const std::string&) override {
        // There is no lock to check, so each opening overwrites the last: after game 8, opening
        // game 3 stores 3.
        Preferences::SetInt(kNumbersOpenedMinigame, minigameGlobalIndex);
        Preferences::SaveInBackground();
    }
};

}  // namespace

// The members are made in the order of their declaration, so the current store is reloaded before
// the themes take their construct information. The themes keep that information as long as the
// engine lives.
ProgressEngine::ProgressEngine()
    : gameFlowProgress(std::make_unique<GameFlowProgress>()),
      numbersFlowProgress(std::make_unique<NumbersFlowProgress>()),
      alphabetFlowProgress(std::make_unique<ThemeFlowProgress<AlphabetMinigameSceneParameters>>(
          UniversalMapType::AlphabetTheme,
          [](TolvaneAppUILang lang) { return QuorvaneGlobalsManager::GetOpenedThemeAlphabetActiveGame(lang); })),
      wordsFlowProgress(std::make_unique<ThemeFlowProgress<WordsMinigameSceneParameters>>(
          UniversalMapType::WordsTheme,
          [](TolvaneAppUILang lang) { return QuorvaneGlobalsManager::GetOpenedThemeWordsActiveGame(lang); })) {}

void ProgressEngine::UpdateProgress(const std::shared_ptr<MinigameSceneParameters>& targetScene) {
    // This also covers a null scene, which belongs to no path, so the scene is not dereferenced in
    // that case.
    if (IQuorvaneProgress* progress = GetCurrentProgress(targetScene.get())) {
        progress->UpdateProgress(targetScene->MinigameGlobalIndex, targetScene->FullSceneName);
    }
}

std::shared_ptr<MinigameSceneParameters> ProgressEngine::GetMinigameSceneParameters(
    int minigameGlobalIndex, QuorvaneSceneLaunchSource source) const {
    // An index alone does not say which path is meant, so the active scene decides. If that scene
    // is not a game, the result is null.
    IQuorvaneProgress* progress = GetCurrentProgress(GetTargetScene().get());
    return progress ? progress->GetMinigameSceneParameters(minigameGlobalIndex, source) : nullptr;
}

// The engine keeps ownership of the result. A null argument fails every cast and ends at the null
// return.
IQuorvaneProgress* ProgressEngine::GetCurrentProgress(const MinigameSceneParameters* targetScene) const {
    // The theme's parameters are also the main path's, so they are asked for first.
    if (dynamic_cast<const AlphabetMinigameSceneParameters*>(targetScene)) return alphabetFlowProgress.get();
    if (dynamic_cast<const WordsMinigameSceneParameters*>(targetScene)) return wordsFlowProgress.get();
    if (dynamic_cast<const GameFlowMinigameSceneParameters*>(targetScene)) return gameFlowProgress.get();
    if (dynamic_cast<const NumbersMinigameSceneParameters*>(targetScene)) return numbersFlowProgress.get();
    return nullptr;
}

}  // namespace Zelk::Quorvane
