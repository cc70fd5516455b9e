/*
 * Registers four analytics systems that do nothing, counts calls towards a promotion window, and
 * clears each promotion request once it has been seen.
 */
#include "games/shared/analytics.h"

#include "engine/assets/preferences.h"
#include "engine/services/remote_values.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

BaseSyllablesAnalyticsFeature::BaseSyllablesAnalyticsFeature() {
    Add<SyllablesAnalyticsInitStartParametersSystem>();
    Add<SyllablesAnalyticsStopwatchSystem>();
    Add<SyllablesAnalyticsTouchesCounterSystem>();
    Add<SyllablesAnalyticsMinigameStartedSystem>();
}

bool UIViewPromoBase::TryResolveShowingWindow(const std::string& currentChanceParamName,
                                              const std::string& neededChanceParamName) {
    // The count includes this call. With 3 needed, the first two calls store 1 and 2 and answer
    // no; the third stores 0 and answers yes, so a new round begins.
    const int count = ::Engine::Preferences::GetInt(currentChanceParamName, 0) + 1;
    const auto remote = ::Engine::Services::RemoteSettings().RuntimeConfig();
    const int needed = remote ? remote->GetInt(neededChanceParamName, 1) : 1;
    ::Engine::Preferences::SetInt(currentChanceParamName, count < needed ? count : 0);
    return count >= needed;
}

UIViewPromoCallSystem::UIViewPromoCallSystem(GameContext& game)
    : ReactiveSystem(game, GameMatcher::UIViewPromoShow.Added()) {}

void UIViewPromoCallSystem::React(const std::vector<GameEntity*>& entities) {
    // Taking the flag off lets a later request on the same entity count as newly added again.
    for (GameEntity* entity : entities) entity->isUIViewPromoShow(false);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
