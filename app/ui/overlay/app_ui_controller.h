#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/settings/project_settings.h"
#include "app/core/ui/app_ui.h"
#include "app/ui/overlay/app_ui_button.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tween.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/core/singletons/singletons.h"

namespace Engine {
class Material;
}

namespace Zelk::Quorvane {

class MenuBehaviour;
class YouWinMenuManager;

/// A veil over the whole screen that a game fades in and out. One that ignores the buttons lies behind them.
class AppUIFader final : public Behaviour {
public:
    /// In front of the camera: behind the buttons, which stand at 50, or in front of them.
    static constexpr float kDepthBehindButtons = 52;
    static constexpr float kDepthOverButtons = 5;

    Ref<Camera> defaultCamera;
    bool ignoreButtons = false;
    bool isfading = false;

    static void Describe(Type<AppUIFader>& type);

    void FadeIn(float duration, float delay, bool ignoreButtons);
    void FadeOut(float duration, float delay, bool ignoreButtons);
    void SetDefaultCamera(Ref<Camera> camera) { defaultCamera = camera; }
    void RecalculateDefaultPosition();
    /// The veil's "_Alpha"; 0 without a renderer.
    float Alpha() const;

private:
    void OnCreated() override;
    void ShowVeil(bool shown);
    void Fade(float to, float duration, float delay, bool ignore);
    std::shared_ptr<Material> VeilMaterial();

    std::shared_ptr<Material> material_;
    Tween tween_;
};

/// The overlay over every scene: Reload, Back and Forward in the top corners, and the device's back key. After each
/// scene load it picks the scene's buttons; a press is announced once, and later ones are dropped until the next
/// load. It hides its buttons when the win menu opens.
class AppUIController final : public ToolKit::GlobalSingletonBehaviour<AppUIController>, public IAppUIController {
public:
    Ref<AppUIReloadButton> reloadButton;
    Ref<AppUIBackButton> backButton;
    Ref<AppUIForwardButton> forwardButton;
    Ref<AppUIExitButton> exitButton;
    Ref<AppUIFader> fader;
    bool busy = false;
    bool isInitialized = false;
    bool isAutoBehaviour = false;
    /// Where Back is shown, by platform and edition.
    std::map<TolvaneAppPlatform, std::vector<QuorvaneProjectStatus>> targetPlatformAndProjectWhenNeedShowBackButton{
        {TolvaneAppPlatform::android, {QuorvaneProjectStatus::Standalone}},
        {TolvaneAppPlatform::ios, {QuorvaneProjectStatus::ForGirls, QuorvaneProjectStatus::Standalone}}};

    /// The path maps hide their own buttons and pagination through this when the overlay hides its own.
    static std::function<void()>& HidePathMapButtons();

    static void Describe(Type<AppUIController>& type);

    Ref<Camera> CurrentDefaultCamera() const { return currentDefaultCamera_; }

    /// Builds the overlay from its template; only the first call before `CleanUp` counts.
    void Initialize(Ref<SceneObject> assetSceneObject);
    void CleanUp();
    void ForceFadeIn(float duration, float delay, bool ignoreButtons) override;
    void ForceFadeOut(float duration, float delay, bool ignoreButtons) override;
    void ChangeDefaultCamera(Ref<Camera> camera);
    /// The drawing game's colour panel opens and closes.
    void DrawAbcPalletteShowed();
    void DrawAbcPalleteHided();

private:
    std::vector<AppUIButton*> Buttons() const;
    void SetAutoBehaviour(bool value);
    void OnSceneLoaded(const Scene& scene, LoadMode mode);
    void OnSceneUnloaded(const Scene& scene);
    Task RestartButtons(std::string sceneName);
    void OnButtonClicked(AppUIButton& sender, const AppUIButtonClickedEventArgs& args);
    void OnWinMenuClicked(IAppUIButtonSource& sender, const AppUIButtonClickedEventArgs& args);
    void OnWinMenuOpened(MenuBehaviour& sender);
    void HideAllButtons(float delay);
    void Update() override;
    void LateUpdate() override;

    Ref<Camera> currentDefaultCamera_;
    Ref<SceneObject> instance_;
    Ref<YouWinMenuManager> winMenu_;
    SubscriptionId loadedSubscription_ = 0;
    SubscriptionId unloadedSubscription_ = 0;
};

}  // namespace Zelk::Quorvane
