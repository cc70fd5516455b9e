#pragma once

#include <string>

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

class SettingsMenuManager;

/// Development switches of the running app: whether every learning-flow game is open. Nothing is stored.
class OpenGamesSystem {
public:
    void OpenGames();
    void CloseGames();
    bool GetIsOpenGames() const;
};

/// Whether banner and interstitial ads are enabled, for this run only.
class AdvertisingSystem {
public:
    void EnableAdvertisingBanner();
    void DisableAdvertisingBanner();
    bool GetIsEnableAdvertisingBanner() const;
    void EnableAdvertisingInterstitial();
    void DisableAdvertisingInterstitial();
    bool GetIsEnableAdvertisingInterstitial() const;
};

/// Clears the learning progress of the current theme.
class ClearProgressSystem {
public:
    void ClearProgress();
};

/// The settings panel's switch for the testing panel; it hides itself unless the build is for testing.
class SettingsExtendedTesting final : public Behaviour {
public:
    static constexpr float kSlideSeconds = 0.5f;
    static constexpr float kMenuAsideX = -300;

    Ref<Transform> Back;
    Ref<Transform> MenuSettings;
    float positionShowX = 0;
    float positionHideX = 0;
    bool IsShow = false;

    static void Describe(Type<SettingsExtendedTesting>& type);
    void ShowPanel();
    void HidePanel();

private:
    void Start() override;
    void OnPointerUpAsButton() override;
};

/// Makes the testing panel's labelled switches and buttons in one column.
class ViewButtons final : public Behaviour {
public:
    static constexpr float kTopY = 330;
    static constexpr float kRowHeight = 150;
    static constexpr float kButtonIndent = 140;

    Ref<SceneObject> TemplateMode;
    Ref<SceneObject> TemplateButton;
    Ref<Transform> BackButtons;
    Ref<SettingsMenuManager> settingsMenuManager;
    float LeftLineX = 0;

    static void Describe(Type<ViewButtons>& type);
    Ref<class SettingsMenuToggleUniversal> CreateMode(int row, bool enabled, const std::string& text);
    Ref<class SettingsMenuButtonUniversal> CreateButton(int row, const std::string& text);

private:
    Ref<SceneObject> Place(const Ref<SceneObject>& original, Vector3 at) const;
};

/// The testing panel: its controls, made once from the settings as they are when it starts.
class ControllerButtonsExtensionSettings final : public Behaviour {
public:
    Ref<ViewButtons> viewButtons;
    OpenGamesSystem openGamesSystem;
    ClearProgressSystem clearProgressSystem;
    AdvertisingSystem advertisingSystem;

    static void Describe(Type<ControllerButtonsExtensionSettings>&) {}

private:
    void Start() override;
};

}  // namespace Zelk::Quorvane
