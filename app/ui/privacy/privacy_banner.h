#pragma once

#include <string_view>

#include "app/ui/menus/menu_behaviour.h"
#include "engine/base/tracked.h"

namespace Engine {
class TextLabel;
}  // namespace Engine

namespace Zelk::ToolKit {
class RoundRectMesh;
class HScrollProxyWidget;
}  // namespace Zelk::ToolKit

namespace Zelk::Quorvane {

class PrivacyBannerMenuBehaviour;

/// Whether the banner is still to be shown on this installation.
struct PrivacyBannerConditions {
    static constexpr std::string_view PrivacyBannerShowStatusPref =
        "QuorvaneGlobal/PrivacyBanner/privacyBannerShowStatus";

    /// True until something other than "True" is stored.
    static bool IsAvailable();
    static void SetIsAvailable(bool value);
};

/// The agree button of the banner's window.
class PrivacyBannerButtonBehaviour final : public Behaviour {
public:
    static constexpr float kPressedScale = 1.1f;

    AppEvent<PrivacyBannerButtonBehaviour&> OnClick;
    /// Only the look depends on it: the countdown sets it, and taps count either way.
    bool isActive = false;

    static void Describe(Type<PrivacyBannerButtonBehaviour>& type);

    void OnMouseDownMT();
    void OnMouseUpMT();
    void OnMouseUpAsButtonMT();
};

/// Counts the agree button down, then turns it green and shows its check mark.
class PrivacyButtonActivator final : public Behaviour {
public:
    Ref<SceneObject> check;
    Ref<TextLabel> timerText;
    Color activateGradientUpColor{145 / 255.f, 1, 0, 1};
    Color activateGradientDownColor{21 / 255.f, 209 / 255.f, 7 / 255.f, 1};
    Color activateBorderColor{0, 159 / 255.f, 0, 1};
    /// Seconds; the countdown ends when one is left.
    float delayActivate = 4;
    Ref<PrivacyBannerButtonBehaviour> privacyButton;
    Ref<ToolKit::RoundRectMesh> buttonMesh;

    static void Describe(Type<PrivacyButtonActivator>& type);

private:
    void Start() override;
    Task CountDown();
    void Activate();
};

/// Opens the link of the banner's text under a tap.
class PrivacyBannerLinkedText final : public Behaviour {
public:
    static constexpr float kChineseLineSpacing = -22.8f;

    Ref<TextLabel> textComponent;
    Ref<Camera> mainCamera;

    static void Describe(Type<PrivacyBannerLinkedText>&) {}
    /// The link under that screen point, if any, is opened; gives whether there was one.
    bool ClickAt(Vector2 screenPoint);

private:
    void OnCreated() override;
    void OnPointerUpAsButton() override;
};

/// The open window of the banner.
class PrivacyBannerState final : public Tracked {
public:
    PrivacyBannerState(Ref<PrivacyBannerMenuBehaviour> controller, Ref<SceneObject> menuOriginal);

    Ref<PrivacyBannerMenuBehaviour> controller;
    Ref<SceneObject> menuOriginal;
    Ref<PrivacyBannerButtonBehaviour> buttonBehaviour;
    Ref<SceneObject> menuInstance;

    void ActivateMenu();

private:
    void Agree(PrivacyBannerButtonBehaviour& button);
};

/// Reports the banner's opening and the parent's agreement.
class PrivacyBannerAnalytics final : public Tracked {
public:
    explicit PrivacyBannerAnalytics(Ref<PrivacyBannerMenuBehaviour> privacyBanner);
    ~PrivacyBannerAnalytics() override;

    Ref<PrivacyBannerMenuBehaviour> privacyBanner;

    void CleanUp();

private:
    void Opened(MenuBehaviour&);
    void Closed(MenuBehaviour&);
};

/// The shell's privacy banner: shown once per installation, closed for good by agreeing.
class PrivacyBannerMenuBehaviour final : public MenuBehaviour {
public:
    std::unique_ptr<PrivacyBannerState> stateBehaviourModule;
    std::unique_ptr<PrivacyBannerAnalytics> analyticsModule;
    PrivacyBannerConditions privacyBannerConditionsModule;

    static void Describe(Type<PrivacyBannerMenuBehaviour>&) {}

    void Initialize(Ref<SceneObject> menu);
    using MenuBehaviour::Initialize;
    bool NeedToShowCondition() override;
    /// Marks the banner as shown before the window opens, so that it never comes back.
    void ShowMenu() override;
    using MenuBehaviour::ShowMenu;
    void CleanUp() override;
};

/// The older shell's banner, switched on by a remote value: it holds the scene's scrolling until the parent agrees.
class ShowPrivacyBanner final : public Behaviour {
public:
    static constexpr std::string_view kPassPreference = "PrivacyBannerPass";

    Ref<SceneObject> privacyBanner;
    Ref<ToolKit::HScrollProxyWidget> ScrollObject;

    static void Describe(Type<ShowPrivacyBanner>& type);
    /// The remote switch, read once a run.
    static bool IsEnabled();

private:
    void Start() override;
    void Update() override;
};

/// Opens the banner over the first hub or map that the app shows, where the project and the installation allow.
namespace PrivacyBannerOpener {

/// Listens to scene loads from now on.
void Initialize();
/// Whether the banner would open now: the project's switch and the banner's own rule.
bool IsWanted();

}  // namespace PrivacyBannerOpener

}  // namespace Zelk::Quorvane
