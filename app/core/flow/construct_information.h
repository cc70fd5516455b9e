#pragma once

// A learning flow joined with the child's progress: what the maps draw and the search for the next game walks.

#include <string>
#include <string_view>
#include <vector>

#include "app/core/flow/learning_flow.h"
#include "app/core/flow/progress_records.h"

namespace Zelk::Quorvane {

struct GameFlowMinigameInfo {
    std::string MinigameName;
    int MinigameLocalIndex = 0;
    /// The index of its level; in the numbers element, its own local index.
    int LearningElementIndex = 0;
    int MinigameGlobalIndex = 0;
    /// It is unlocked.
    bool Learned = false;

    bool IsFirst() const { return MinigameLocalIndex == 0; }
};

struct GameFlowLearningElementInfo {
    std::string ElementName;
    int ElementLocalIndex = 0;
    int ElementGlobalIndex = 0;
    /// Its last game is unlocked.
    bool Learned = false;
    int ParentLevelIndex = 0;
    /// Its first game is unlocked, and that of the next element is not.
    bool IsLastOpenElement = false;
    std::vector<GameFlowMinigameInfo> Minigames;

    bool IsFirstInLevel() const { return ElementLocalIndex == 0; }
};

struct GameFlowLevelInfo {
    int LevelIndex = 0;
    std::string LevelName;
    std::vector<GameFlowLearningElementInfo> Elements;
};

struct GameFlowConstructInformation {
    /// Marks the element in which every game teaches a number of its own.
    static constexpr std::string_view numberName = "123";

    std::vector<GameFlowLevelInfo> Levels;

    GameFlowConstructInformation() = default;
    GameFlowConstructInformation(const LearningFlowContainer& learningFlowContainer,
                                 const GameFlowProgressContainer& progressContainer);
    /// With everything open.
    explicit GameFlowConstructInformation(const LearningFlowContainer& learningFlowContainer);

    /// The elements of all levels, in order.
    std::vector<GameFlowLearningElementInfo> GetLearningElementsConstructInfo() const;

private:
    /// Without progress, everything is open.
    void Build(const LearningFlowContainer& flow, const GameFlowProgressContainer* progress);
};

struct GameFlowIslandInfo {
    std::string islandLearningElement;
    bool learned = false;
};

/// Which elements of a flow have been learned.
struct GameFlowInfoContainer {
    std::vector<GameFlowIslandInfo> islandsInfo;
};

}  // namespace Zelk::Quorvane
