#pragma once

#include <memory>
#include <string>

#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

class MinigameSceneParameters;
enum class QuorvaneSceneLaunchSource;

/// Progress on one kind of learning path.
class IQuorvaneProgress {
public:
    virtual ~IQuorvaneProgress() = default;

    virtual int CurrentLearningElementIndex() const = 0;
    /// None past the end of the flow.
    virtual std::shared_ptr<MinigameSceneParameters> GetMinigameSceneParameters(
        int minigameGlobalIndex, QuorvaneSceneLaunchSource source) const = 0;
    /// Records that the game is being opened.
    virtual void UpdateProgress(int minigameGlobalIndex, const std::string& minigameName) = 0;
};

/// Records the games that are opened from a learning path, and finds the next one. Progress is written when a game is
/// opened, not when it is won.
class ProgressEngine {
public:
    ProgressEngine();

    /// Does nothing for none, and for a game that belongs to no path.
    void UpdateProgress(const std::shared_ptr<MinigameSceneParameters>& targetScene);
    /// A game of the path that the active scene's game belongs to; none if there is no such path or game.
    std::shared_ptr<MinigameSceneParameters> GetMinigameSceneParameters(int minigameGlobalIndex,
                                                                        QuorvaneSceneLaunchSource source) const;
    /// Null for a game that belongs to no path.
    IQuorvaneProgress* GetCurrentProgress(const MinigameSceneParameters* targetScene) const;

private:
    std::unique_ptr<IQuorvaneProgress> gameFlowProgress;
    std::unique_ptr<IQuorvaneProgress> numbersFlowProgress;
    std::unique_ptr<IQuorvaneProgress> alphabetFlowProgress;
    std::unique_ptr<IQuorvaneProgress> wordsFlowProgress;
};

}  // namespace Zelk::Quorvane
