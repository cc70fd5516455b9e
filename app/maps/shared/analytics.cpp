/*
 * Builds the parameters for the menu and hub click events and passes them to one helper, which
 * adds the common topic before tracking.
 */
#include "app/maps/shared/analytics.h"

#include <string>

#include "engine/base/enums.h"
#include "toolkit/services/analytics/analytics_service.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr const char* kTopic = "sc";
constexpr int kUnicornNumber = -1;

// Takes the parameters by value, so the topic goes into its own copy.
void Send(std::string_view event, ToolKit::AnalyticsParameters parameters) {
    parameters.emplace("topic", std::string(kTopic));
    ToolKit::AnalyticsService::TrackEvent(event, parameters);
}

}  // namespace

void MainScenesOpeningAnalytics::SendEvent(SceneName scene, SceneName sourceFrom) {
    Send("menu",
         {{"scene", std::string(EnumName(scene))}, {"source", sourceFrom == SceneName::Logo ? "start" : "btn"}});
}

void SelectionSceneClickAnalitics::ClickButton(SceneName scene, int number) {
    Send("subMenuClicks", {{"category", std::string(EnumName(scene))}, {"number", std::to_string(number)}});
}

void SelectionSceneClickAnalitics::ClickUnicorn() {
    // Shares its event with ClickButton; the fixed category tells the two apart, and the number
    // travels as the text "-1".
    Send("subMenuClicks", {{"category", "unicorn"}, {"number", std::to_string(kUnicornNumber)}});
}

}  // namespace Zelk::Quorvane::Games::MapMain
