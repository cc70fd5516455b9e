#pragma once

#include <memory>

#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/ui/app_ui.h"

namespace Zelk::Quorvane {

struct NavigationEventArgs {
    /// None when a scene without parameters is closed.
    std::shared_ptr<ISceneParameters> SceneParameters;
};

/// A change raises `SceneClosed` once and `SceneOpened` twice: for the service scene and for the target, each as its
/// loading begins.
struct NavigationEvents {
    Event<const NavigationEventArgs&> SceneOpened;
    Event<const NavigationEventArgs&> SceneClosed;
};

/// The one way in which the app changes scenes: `App::Navigator().LoadScene(std::make_shared<...>(...))`.
class QuorvaneNavigation final : public Tracked {
public:
    Quorvane::NavigationEvents NavigationEvents;

    QuorvaneNavigation(IAppUIController& uiController, IYouWinMenu& winMenuManager);
    /// Without the interface module: scenes change without a fade, and no button reaches the navigator.
    QuorvaneNavigation();
    ~QuorvaneNavigation() override;

    /// Saves progress, fades, caches the target's assets behind the service scene and opens it. One change runs at a
    /// time, and the latest request wins. A scene that cannot be opened is logged and refused.
    void LoadScene(std::shared_ptr<ISceneParameters> nextSceneParameters);
    /// Opens the active scene again.
    void ReloadScene();
    /// Opens the next game of the flow, or the parent scene at the end of a level.
    void LoadNextMinigame();
    /// After a change of language.
    void ReinitializeGameFlow();

    /// From the request until the target has been started.
    bool IsChangingScene() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Zelk::Quorvane
