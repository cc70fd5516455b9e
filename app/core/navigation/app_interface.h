#pragma once

// What start-up, the scene changes and the clean-up need of the overlay, the win menu, the menus, the fade between
// scenes and the rate-the-app window. The interface module makes them and lends them to the core in its
// `RegisterTypes`, with `AppInterface::Register`; the core never names its classes. A hook left empty is skipped, so
// the core runs without that module: scenes then change without a fade and no button reaches the navigator.

#include <functional>

#include "engine/base/event.h"
#include "engine/base/tracked.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class SceneObject;
}

namespace Zelk::Quorvane {

class QuorvaneProjectSettings;

enum class AppUIButtonType { Reload = 0, Back = 1, Forward = 2, Skip = 3, Exit = 4 };

struct AppUIButtonClickedEventArgs {
    AppUIButtonType ButtonType = AppUIButtonType::Reload;
};

/// For whom the win menu shows: a game of a learning path, of the game room, or one launched from the hub.
enum class YouWinShowSource { GameFlow = 0, GameRoom = 1, Custom = 2 };

struct RateAppCloseEventArgs {
    /// The parent skipped the prompt.
    bool Skipped = false;
};

/// The in-game overlay of buttons (`AppUIController`). The object that implements it must be `Tracked`.
class IAppUIController {
public:
    /// Each press, and the device's back key where it acts as Back; handlers run in the order subscribed.
    Event<const AppUIButtonClickedEventArgs&> ButtonClicked;

    virtual ~IAppUIController() = default;
};

/// The win menu (`YouWinMenuManager`). The object that implements it must be `Tracked`.
class IYouWinMenu {
public:
    /// `Forward` for next, also when it presses next by itself; `Reload` for replay; `Back` for home. Nothing while
    /// it is busy.
    Event<const AppUIButtonClickedEventArgs&> ButtonClicked;

    virtual ~IYouWinMenu() = default;
    /// Shows the menu after `delay` seconds; nothing while it is shown already.
    virtual void ShowMenu(YouWinShowSource source, float delay) = 0;
    /// Presses next without showing the menu, unless it is busy.
    virtual void NextButtonClicked() = 0;
};

/// A colour over the whole screen between two scenes (`DefaultCrossSceneFader`). A new fade replaces a running one
/// and its callback. The object that implements it must be `Tracked`.
class IApplicationFader {
public:
    virtual ~IApplicationFader() = default;
    /// From clear to covered over `duration` seconds, then `onComplete` once; it stays covered.
    virtual void FadeIn(float duration, std::function<void()> onComplete = {}) = 0;
    /// From covered to clear.
    virtual void FadeOut(float duration, std::function<void()> onComplete = {}) = 0;
};

/// The rate-the-app window (`RateAppMenuManager`) and its counts (`RateAppEngine`). The object must be `Tracked`.
class IRateAppMenu {
public:
    Event<const RateAppCloseEventArgs&> WindowClosed;

    virtual ~IRateAppMenu() = default;
    /// Whether the window opened now: never in a drawing scene, otherwise when its engine says that it is time.
    virtual bool ShowMenu(bool forceShow) = 0;
    virtual void IncrementGameFinished() = 0;
    virtual void IncrementGameNotFinished() = 0;
};

/// What the interface module lends to the core. Each getter makes its service on first use and keeps it.
struct AppInterfaceHooks {
    std::function<Ref<IAppUIController>()> Overlay;
    std::function<Ref<IYouWinMenu>()> YouWin;
    std::function<Ref<IRateAppMenu>()> RateUs;
    /// Puts the fader on the object that the navigator made for it, and kept across scene loads.
    std::function<Ref<IApplicationFader>(SceneObject& fader)> AddFader;
    /// At start-up: the menu manager, then the overlay, from the project's menu settings.
    std::function<void(const QuorvaneProjectSettings& settings)> Initialize;
    /// At clean-up: the overlay goes first, the other menus later.
    std::function<void()> CleanUpOverlay;
    std::function<void()> CleanUpMenus;
    /// Whether the parents' guide is open.
    std::function<bool()> IsManualActive;
};

namespace AppInterface {

/// Replaces what was lent before.
void Register(AppInterfaceHooks hooks);
const AppInterfaceHooks& Hooks();

/// These give an empty handle without the interface module.
Ref<IAppUIController> Overlay();
Ref<IYouWinMenu> YouWin();
Ref<IRateAppMenu> RateUs();

}  // namespace AppInterface
}  // namespace Zelk::Quorvane
