#pragma once

// What a progress file holds. Though the names speak of levels, each entry stands for one learning element.

#include <string>
#include <vector>

#include "engine/base/nrbf/nrbf.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

struct GameFlowMinigameProgress {
    int minigameLocalIndex = 0;
    /// It has not been opened on this path yet.
    bool Locked = false;
    std::string MinigameName;

    bool operator==(const GameFlowMinigameProgress&) const = default;
};

struct GameFlowLevelProgress {
    /// The element's `ElementId`.
    int levelId = 0;
    std::vector<GameFlowMinigameProgress> MinigamesProgress;

    bool operator==(const GameFlowLevelProgress&) const = default;
};

struct GameFlowProgressContainer {
    /// The global index of the game last unlocked in a theme.
    int lastElementPlay = 0;
    /// The `ElementId` of the element that the child has reached.
    int currentLearningLevelIndex = 0;
    std::vector<GameFlowLevelProgress> LevelsProgress;

    /// Throws `FormatError` for a tree of any other shape.
    static GameFlowProgressContainer FromStored(const Nrbf::Value& root);
    Nrbf::Value ToStored() const;

    bool operator==(const GameFlowProgressContainer&) const = default;
};

}  // namespace Zelk::Quorvane
