#pragma once

// What the navigator, the minigame executor and start-up need of the overlay, the win menu and the cross-scene fader.
// The interface module fills `AppUI::Register` as it registers its types; until then `AppUI::Get` throws.

#include <functional>
#include <memory>
#include <utility>

#include "app/core/app_event.h"
#include "engine/base/error.h"
#include "engine/scene/scene_object.h"

namespace Zelk::Quorvane {

class QuorvaneMenuSettings;

/// The kinds of press. The overlay never makes `Skip` itself; the navigator accepts it.
enum class AppUIButtonType { Reload = 0, Back = 1, Forward = 2, Skip = 3, Exit = 4 };

struct AppUIButtonClickedEventArgs {
    AppUIButtonType ButtonType;

    explicit AppUIButtonClickedEventArgs(AppUIButtonType buttonType) : ButtonType(buttonType) {}
};

/// Where a won game was launched from: it picks the win menu's buttons and the one it presses by itself.
enum class YouWinShowSource { GameFlow = 0, GameRoom = 1, Custom = 2 };

/// The overlay and the win menu announce presses through this. The sender tells them apart: a Reload from the overlay
/// leaves a game unfinished, a Reload from the win menu follows a win.
class IAppUIButtonSource {
public:
    AppEvent<IAppUIButtonSource&, const AppUIButtonClickedEventArgs&> ButtonClicked;

    virtual ~IAppUIButtonSource() = default;
};

/// The in-game overlay: Reload, Back and Forward in the top corners, and the back key. After a press it ignores
/// presses until the next scene has loaded.
class IAppUIController : public IAppUIButtonSource {
public:
    /// A veil that a game fades in and out; with `ignoreButtons` it lies behind the buttons.
    virtual void ForceFadeIn(float duration, float delay, bool ignoreButtons) = 0;
    virtual void ForceFadeOut(float duration, float delay, bool ignoreButtons) = 0;
};

/// The menu that closes every won game.
class IYouWinMenu : public IAppUIButtonSource {
public:
    /// Opens after `delay` seconds, once until the scene is unloaded.
    virtual void ShowMenu(YouWinShowSource source, float delay) = 0;
    /// Each announces one press, Forward, Reload or Back, unless the menu is busy; the executor also presses Next and
    /// Home for games that skip the menu.
    virtual void NextButtonClicked() = 0;
    virtual void ReloadButtonClicked() = 0;
    virtual void HomeButtonClicked() = 0;
    virtual void SetBusy(bool value) = 0;
};

/// The full-screen veil of a scene change.
class IApplicationFader {
public:
    virtual ~IApplicationFader() = default;

    /// Covers the screen, then calls `onComplete`, which may be empty.
    virtual void FadeIn(float duration, std::function<void()> onComplete) = 0;
    /// Uncovers it, then calls `onComplete`.
    virtual void FadeOut(float duration, std::function<void()> onComplete) = 0;
};

namespace AppUI {

struct Provider {
    /// Start-up: arms the menu registry with the project's menu settings, then builds the overlay from them.
    std::function<void(std::shared_ptr<QuorvaneMenuSettings>)> Initialize;
    /// The project clean-up: the overlay first, then the menus.
    std::function<void()> CleanUp;
    /// The overlay; made on first use and kept for the run.
    std::function<IAppUIController&()> Controller;
    /// The win menu; made on first use and kept across scenes.
    std::function<IYouWinMenu&()> YouWin;
    /// Makes an object "CrossSceneFader" that outlives scene loads and lives until the end of the run.
    std::function<IApplicationFader&()> CreateCrossSceneFader;
};

inline Provider& Slot() {
    static Provider provider;
    return provider;
}

inline void Register(Provider provider) { Slot() = std::move(provider); }

inline const Provider& Get() {
    if (!Slot().Controller) throw InvalidOperationError("The interface module has not registered its menus");
    return Slot();
}

}  // namespace AppUI
}  // namespace Zelk::Quorvane
