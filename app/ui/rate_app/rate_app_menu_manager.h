#pragma once

#include <vector>

#include "app/ui/menus/menu_behaviour.h"
#include "toolkit/menus/rate_app/rate_app_remote_settings.h"

namespace Zelk::ToolKit::StandardMenus {
namespace ContactUs {
class ContactUsStandardUIView;
}
namespace ShareMenu {
class ShareMenuStandardUIView;
}
}  // namespace Zelk::ToolKit::StandardMenus

namespace Zelk::Quorvane {

enum class RateAppButtonType { None = 0, Close = 1 };

struct RateAppButtonEventArgs {
    RateAppButtonType RateAppButtonType = RateAppButtonType::None;
};

struct RateAppCloseEventArgs {
    /// No answer button of the prompt was pressed.
    bool Skipped = true;
};

/// Marks an answer button of the prompt, so that a press on it counts as an answer.
class RateAppButton final : public Behaviour {
public:
    AppEvent<RateAppButton&, const RateAppButtonEventArgs&> OnButtonClicked;
    RateAppButtonType rateAppButtonType = RateAppButtonType::None;

    static void Describe(Type<RateAppButton>& type);
    void Initialize(RateAppButtonType type) { rateAppButtonType = type; }
    void OnMouseDownMT();
};

/// The app's shell around the rate-the-app prompt: whether it is tried, the prompt's windows kept to the camera while
/// they are open, its first window skipped when the remote settings say so, and the end of the flow reported.
class RateAppMenuManager final : public MenuBehaviour {
public:
    /// The name that marks the answer buttons of a prompt's window.
    static constexpr const char* kAnswerButtonMark = "BUTTON_VAR";

    bool simulateMouseWithTouches = false;
    Ref<SceneObject> rateUsUIViewSceneObject;
    Ref<ToolKit::StandardMenus::ShareMenu::ShareMenuStandardUIView> shareMenu;
    Ref<ToolKit::StandardMenus::ContactUs::ContactUsStandardUIView> contactUsMenu;
    bool needToHideMainWindowFromSettings = false;
    bool needToHideMainWindowFromBanner = false;
    bool forcedFromSettings = false;
    ToolKit::RateAppRemoteSettings rateAppSettings;
    bool skipped = true;
    std::vector<Ref<RateAppButton>> rateAppCustomButtons;

    /// Once the flow has ended; `MenuBehaviour::WindowClosed` is raised with it.
    AppEvent<RateAppMenuManager&, const RateAppCloseEventArgs&> WindowClosed;

    static void Describe(Type<RateAppMenuManager>& type);

    void Initialize() override;
    using MenuBehaviour::ShowMenu;
    /// Whether a prompt is open now. From the settings it is forced past the rule.
    bool ShowMenu(bool forceShow);
    void CleanUp() override;
    void UpdateTotalPlayedGames();
    void UpdateTotalSkippedGames();
    /// The flow ended.
    void RateAppSuccess();

    /// Scales the window to the camera's view, the main camera's when none is given.
    static void AdaptMenuForCamera(Ref<Camera> camera, Ref<SceneObject> target, bool makeFlat);
    /// Gives the windows' texts the fonts of this app.
    static void FixLocalize(Ref<SceneObject> target);

private:
    void Update() override;
    void OnDestroyed() override;
    void AdaptWindow(Ref<SceneObject> window, bool makeFlat) const;
    /// Hides the prompt's first window and presses its rate button at once, silently.
    void DisableVisionAndShowNext();
    void HideWindow();
    void OnCustomButtonClicked(RateAppButton&, const RateAppButtonEventArgs&) { skipped = false; }
    void OnEngineClosed();

    bool subscribed_ = false;
};

}  // namespace Zelk::Quorvane
