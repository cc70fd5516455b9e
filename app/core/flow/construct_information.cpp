/*
 * Joins the levels, elements and games of a learning flow with stored progress into one tree of
 * plain records. Both constructors run Build, which walks the flow in order and looks up each
 * element's stored entry by its id; without progress it marks everything open. The flow decides
 * what appears in the tree, and progress only sets the flags. Where the two disagree on the number
 * of games, the mismatch is logged and the build goes on.
 */
#include "app/core/flow/construct_information.h"

#include <fmt/format.h>

#include "engine/base/log.h"

namespace Zelk::Quorvane {
namespace {

// Matches the marker anywhere in the name, not just as the whole name.
bool IsNumbers(std::string_view elementName) {
    return elementName.find(GameFlowConstructInformation::numberName) != elementName.npos;
}

/// The stored entry of an element; an element that has none counts as wholly locked.
const GameFlowLevelProgress* StoredEntry(const GameFlowProgressContainer& progress, int id) {
    return id >= 0 && static_cast<std::size_t>(id) < progress.LevelsProgress.size() ? &progress.LevelsProgress[id]
                                                                                    : nullptr;
}

// An element with no entry, or with an entry that has no games, counts as not open. LastOpen
// follows the same rule, and both test for this before they touch front() or back().
bool FirstOpen(const GameFlowLevelProgress* entry) {
    return entry && !entry->MinigamesProgress.empty() && !entry->MinigamesProgress.front().Locked;
}

bool LastOpen(const GameFlowLevelProgress* entry) {
    return entry && !entry->MinigamesProgress.empty() && !entry->MinigamesProgress.back().Locked;
}

void ReportMismatch(std::size_t storedCount, int levelIndex, int elementIndex, int id) {
    Log::Error("Не совпадает прогресс и сохранение");
    Log::Error(fmt::format("progressContainer.LevelsProgress.Count {}", storedCount));
    Log::Error(fmt::format("levelIndex {}", levelIndex));
    Log::Error(fmt::format("elementIndex {}", elementIndex));
    Log::Error(fmt::format("elementID {}", id));
}

}  // namespace

GameFlowConstructInformation::GameFlowConstructInformation(const LearningFlowContainer& learningFlowContainer,
                                                           const GameFlowProgressContainer& progressContainer) {
    Build(learningFlowContainer, &progressContainer);
}

GameFlowConstructInformation::GameFlowConstructInformation(const LearningFlowContainer& learningFlowContainer) {
    Build(learningFlowContainer, nullptr);
}

void GameFlowConstructInformation::Build(const LearningFlowContainer& flow, const GameFlowProgressContainer* progress) {
    for (std::size_t levelIndex = 0; levelIndex < flow.LearningLevels.size(); ++levelIndex) {
        const LearningLevel& level = flow.LearningLevels[levelIndex];
        const int levelNumber = static_cast<int>(levelIndex);
        // The reference stays valid for the whole pass, because Levels doesn't grow again until
        // the next level begins.
        GameFlowLevelInfo& info = Levels.emplace_back(GameFlowLevelInfo{levelNumber, level.LearningLevelName, {}});
        for (std::size_t local = 0; local < level.LearningElements.size(); ++local) {
            const LearningElement& element = level.LearningElements[local];
            const int id = element.ElementId;
            // Learned and IsLastOpenElement start as true for the case without progress; with
            // progress, both are overwritten below.
            GameFlowLearningElementInfo elementInfo{.ElementName = element.ElementName,
                                                    .ElementLocalIndex = static_cast<int>(local),
                                                    .ElementGlobalIndex = id,
                                                    .Learned = true,
                                                    .ParentLevelIndex = levelNumber,
                                                    .IsLastOpenElement = true,
                                                    .Minigames = {}};
            // Despite its name, LevelsProgress is indexed by element id here, not by level index.
            const GameFlowLevelProgress* stored = progress ? StoredEntry(*progress, id) : nullptr;
            const std::size_t storedGames = stored ? stored->MinigamesProgress.size() : 0;
            if (progress) {
                const bool lastElement = static_cast<std::size_t>(id) + 1 >= progress->LevelsProgress.size();
                elementInfo.Learned = LastOpen(stored);
                // Looks one id ahead to find where the open stretch ends. If the first games of
                // elements 0 and 1 are open and that of element 2 is locked, only element 1 gets
                // the flag; the last stored element needs only its own first game open.
                elementInfo.IsLastOpenElement =
                    FirstOpen(stored) && (lastElement || !FirstOpen(StoredEntry(*progress, id + 1)));
                if (element.ElementMinigames.size() != storedGames) {
                    ReportMismatch(storedGames, levelNumber, static_cast<int>(local), id);
                }
            }
            const bool numbers = IsNumbers(element.ElementName);
            for (std::size_t a = 0; a < element.ElementMinigames.size(); ++a) {
                // The bound also protects the pointer: without an entry storedGames is 0, so
                // `stored` is never dereferenced. With 5 games in the flow and 3 stored, games 3
                // and 4 come out locked.
                const bool open = !progress || (a < storedGames && !stored->MinigamesProgress[a].Locked);
                elementInfo.Minigames.push_back({.MinigameName = element.ElementMinigames[a].MinigameName,
                                                 .MinigameLocalIndex = static_cast<int>(a),
                                                 .LearningElementIndex = numbers ? static_cast<int>(a) : levelNumber,
                                                 .MinigameGlobalIndex = element.ElementMinigames[a].MinigameIndex,
                                                 .Learned = open});
            }
            info.Elements.push_back(std::move(elementInfo));
        }
    }
}

// Returns copies, games included, so changing them leaves Levels as it was.
std::vector<GameFlowLearningElementInfo> GameFlowConstructInformation::GetLearningElementsConstructInfo() const {
    std::vector<GameFlowLearningElementInfo> elements;
    for (const GameFlowLevelInfo& level : Levels) {
        elements.insert(elements.end(), level.Elements.begin(), level.Elements.end());
    }
    return elements;
}

}  // namespace Zelk::Quorvane
