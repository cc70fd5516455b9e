#pragma once

#include "app/core/navigation/scene_name.h"

namespace Zelk::Quorvane::Games::MapMain {

/// The "menu" event of the maps and the hub: where the child came from.
namespace MainScenesOpeningAnalytics {
/// "start" when the scene was opened from the logo, "btn" otherwise.
void SendEvent(SceneName scene, SceneName sourceFrom);
}  // namespace MainScenesOpeningAnalytics

/// The "subMenuClicks" events of the hub.
namespace SelectionSceneClickAnalitics {
void ClickButton(SceneName scene, int number);
void ClickUnicorn();
}  // namespace SelectionSceneClickAnalitics

}  // namespace Zelk::Quorvane::Games::MapMain
