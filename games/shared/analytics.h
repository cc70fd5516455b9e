#pragma once

#include <string>

#include "contexts/game.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// Where a syllable game's own analytics would be set up and counted; the app's events are sent elsewhere, so
/// these do nothing.
class SyllablesAnalyticsInitStartParametersSystem final : public IInitializeSystem {
public:
    void Initialize() override {}
};
class SyllablesAnalyticsStopwatchSystem final : public IExecuteSystem {
public:
    void Execute() override {}
};
class SyllablesAnalyticsTouchesCounterSystem final : public IExecuteSystem {
public:
    void Execute() override {}
};
class SyllablesAnalyticsMinigameStartedSystem final : public IExecuteSystem {
public:
    void Execute() override {}

private:
    [[maybe_unused]] bool _gameStarted = false;
};

/// The four, in every syllable game's tree.
class BaseSyllablesAnalyticsFeature final : public Feature {
public:
    BaseSyllablesAnalyticsFeature();
};

/// Whether a promotion window comes up at the end of a game.
namespace UIViewPromoBase {
/// Kept for the end of a single game and of the last of a level; nothing sets them yet.
inline bool _isOneGame = false;
inline bool _isLastGame = false;
/// The rate-the-app window is never asked for here, so the games go straight on.
inline bool TryToCreateRateAppEnabled() { return false; }
/// Yes every so many calls: the count is kept in the preferences under `currentChanceParamName`, and how many are
/// needed is the remote setting `neededChanceParamName` (1 when it has none).
bool TryResolveShowingWindow(const std::string& currentChanceParamName, const std::string& neededChanceParamName);
}  // namespace UIViewPromoBase

/// Takes each request to show the promotion view; nothing is shown.
class UIViewPromoCallSystem final : public ReactiveSystem<GameEntity> {
public:
    explicit UIViewPromoCallSystem(GameContext& game);

private:
    void React(const std::vector<GameEntity*>& entities) override;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
