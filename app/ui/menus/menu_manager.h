#pragma once

#include <functional>
#include <memory>

#include "app/core/ui/menu_settings.h"
#include "app/ui/menus/menu_behaviour.h"

namespace Zelk::Quorvane {

class ManualManager;
class OnboardMenuManager;
class QuestionnaireMenuManager;
class PrivacyBannerMenuBehaviour;
class RateAppMenuManager;
class SettingsMenuManager;
class YouWinMenuManager;

/// Owns one of each shell menu: a menu is made the first time it is asked for, on an object named after the
/// project's prefix, and handed its template from the menu settings. A menu whose object has gone is made again.
namespace QuorvaneMenuManager {

/// Only the first call before `CleanUp` counts.
void Initialize(std::shared_ptr<QuorvaneMenuSettings> menuSettings);
/// The stored settings, or else those of the project settings.
std::shared_ptr<QuorvaneMenuSettings> MenuSettings();
/// Starts reading the shipped menu settings, and the menus that they name, on the workers.
void ReadAhead();
void SetMenuSettings(std::shared_ptr<QuorvaneMenuSettings> settings);
bool IsInitialized();

/// Kept across scene changes.
Ref<YouWinMenuManager> YouWin();
/// The rate-the-app prompt's shell, kept across scene changes.
Ref<RateAppMenuManager> RateUs();
/// Under the main camera, so made again in each scene.
Ref<SettingsMenuManager> SettingsMenu();

/// Under the main camera; handed the banner's window.
Ref<PrivacyBannerMenuBehaviour> PrivacyBanner();
/// The game-room window's menu, kept across scene changes. The maps, which own it, lend its maker, which is handed the
/// window's template; without one there is none.
Ref<MenuBehaviour> GameRoom();
void SetGameRoomMaker(std::function<Ref<MenuBehaviour>(Ref<SceneObject> window)> maker);

/// Kept with its scene; the guide hangs under the main camera while it is open.
Ref<ManualManager> Manual();

/// Kept with its scene, and handed the survey's settings.
Ref<QuestionnaireMenuManager> Questionaire();
/// Only in a scene whose main camera carries the tips' fader; none elsewhere. Kept across scene changes.
Ref<OnboardMenuManager> Onboarding();

/// Whether the parental gate, the settings or the guide is open; asks for no menu that is not there yet.
bool IsParentsWindowOpen();

/// Cleans up each menu that exists and disarms `Initialize`; the menus are made again when next asked for.
void CleanUp();

}  // namespace QuorvaneMenuManager
}  // namespace Zelk::Quorvane
