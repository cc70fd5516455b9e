#pragma once

// The hub's interface layer: the manager of its buttons and menus, the content units of the strip, their masks, the
// idle-animation sequencer and the banner-aspect rule.

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_name.h"
#include "app/maps/hub/scene_ui_button.h"
#include "app/ui/menus/menu_behaviour.h"
#include "engine/animation/animator.h"
#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/text/text_label.h"

namespace Zelk::Quorvane::Games::SelectionScene {

class SwiperSelectionScene;
class ContentUnitBehaviour;

/// The hub's interface settings.
class SelectionSceneUISettings final : public SettingsAsset {
public:
    Vector2 SettingsButtonOffset;
    float ButtonsHideYOffset = 0;
    Ref<SceneObject> ExitFormSceneObject;
    Vector3 ExitFormLocalPosition;
    Vector3 ExitFormLocalScale = Vector3::One();
    Vector2 RenderTextureSize{256, 256};
    std::shared_ptr<RenderTexture> SliderRenderTexture;
    /// Set by the bootstrap.
    Ref<Camera> SliderCamera;

    static void Describe(Type<SelectionSceneUISettings>& type);
};

/// What the content units and the manager are handed.
struct SelectionSceneSettingsBase {
    std::shared_ptr<SelectionSceneUISettings> UserInterface;
};

/// Says whether the unicorn fits beside a banner on this screen.
class AdsBannerAspect {
public:
    explicit AdsBannerAspect(Ref<Camera> camera) : camera(std::move(camera)) {}
    bool NeedSpawnUnicornWithADS() const;
    /// The rule itself, for a known banner state and aspect.
    static bool NeedSpawnUnicorn(bool bannerShowing, float aspect);

    Ref<Camera> camera;
};

/// Builds the info button's places and collider once, then removes itself.
class InfoButtonConstructor final : public Behaviour {
public:
    void Initialize(class SelectionSceneInfoButton& button, const SelectionSceneUISettings& settings,
                    const Ref<MeshRenderer>& renderer);
};

/// The settings button in the upper-right corner.
class SelectionSceneInfoButton final : public SceneUIButton {
public:
    Ref<MeshRenderer> InfoButtonRenderer;

    using SceneUIButton::Initialize;
    void Initialize(const SelectionSceneUISettings& settings);
    void VisualizeButton(const SelectionSceneUISettings& settings);

    static void Describe(Type<SelectionSceneInfoButton>& type);

private:
    friend class InfoButtonConstructor;
};

/// Colours the body of a content unit and gives it its collider.
class ContentUnitConstructor final : public Behaviour {
public:
    Ref<MeshRenderer> bodyRenderer;
    Color bodyColor = Color::White();

    void Initialize(ContentUnitBehaviour& unitBehaviour);
    void SetColor(Color color) { bodyColor = color; }

    static void Describe(Type<ContentUnitConstructor>& type);
};

/// Confines a unit's art to the strip's view through a mask texture.
class ContentUnitMaskBehaviour final : public Behaviour {
public:
    float maskOrthograficSize = 200;
    Ref<SceneObject> maskSceneObject;
    std::vector<Ref<SceneObject>> ignoreMaskObjects;
    bool ignoreSliderSettings = false;
    bool updateInExecute = true;
    std::vector<std::shared_ptr<Material>> maskedMaterialsList;
    std::shared_ptr<Material> sliderMaskMaterial;
    Ref<Camera> maskedCamera;
    std::shared_ptr<SelectionSceneUISettings> settings;

    void Initialize(std::shared_ptr<SelectionSceneUISettings> uiSettings);
    void Execute();

    /// "_PosSize" of a camera: its view's corner and size.
    static Vector4 PosSize(const Camera& camera);

    static void Describe(Type<ContentUnitMaskBehaviour>& type);

private:
    void CreateMask();
    Ref<Camera> MaskCamera() const;

    std::shared_ptr<RenderTexture> ownTexture_;
};

/// One pressable button of the strip: a tap opens its scene, a swipe of the strip does not.
class ContentUnitBehaviour final : public SceneUIButton {
public:
    /// A release farther than this share of the screen's width from the press was a swipe.
    static constexpr float kTapShare = 0.07f;

    Ref<ContentUnitMaskBehaviour> maskBehaviour;
    Ref<ContentUnitConstructor> unitConstructor;
    Vector2 positionDownInScreen;
    SceneName typeSelectButton = SceneName::None;
    int positionButton = 0;

    using SceneUIButton::Initialize;
    void Initialize(const SelectionSceneSettingsBase& settings);
    void Execute();
    void ShowButton() override { SetColliderEnabled(true); }
    void HideButton() override { SetColliderEnabled(false); }
    void SetButtonType(UIButtonType type) { buttonType = type; }

    static void Describe(Type<ContentUnitBehaviour>& type);

protected:
    void OnPointerDown() override;
    void OnPress() override;

private:
    friend class ContentUnitConstructor;
};

/// Holds the strip's units, path button first.
class ContentManager final : public Behaviour {
public:
    std::vector<Ref<ContentUnitBehaviour>> contentUnits;

    void Initialize(const SelectionSceneSettingsBase& settings);
    void Execute();

    static void Describe(Type<ContentManager>& type);
};

/// Plays an animator's bool for one idle cycle.
class IdleAnimation final : public Behaviour, public IIdleAnimation {
public:
    Ref<Animator> animator;
    std::string nameParameter;
    std::string nameClip;
    float timeIdleAnimation = 0;

    float TimeIdleAnimation() const override { return timeIdleAnimation; }
    Ref<SceneObject> IdleSceneObject() const override { return sceneObject; }
    void PlayAnimation() override;
    void PlayAnimation(float seconds) override;
    void StopAnimation();

    static void Describe(Type<IdleAnimation>& type);

private:
    void Start() override;
};

/// Now and then makes one visible decoration or button play its idle animation, taking them in turn.
class ControllerAnimations final : public Behaviour {
public:
    std::vector<Ref<Transform>> listElementsAnimations;
    std::vector<IIdleAnimation*> listElements;
    std::vector<Handle> listElementOwners;
    float timePlayAnimation = 1.5f;
    float timeAfterLastAnimation = 0;
    float needTimeBetweenFinishAnimation = 2.4f;
    float needTimeBetweenAnimation = 2;

    void Initialize(const std::vector<Ref<Transform>>& buttons);
    int NumberAnimation() const { return numberAnimation_; }
    void SetNumberAnimation(int value);
    /// Plays the next visible element; none when none is visible.
    void PlayNext();

    static void Describe(Type<ControllerAnimations>& type);

private:
    void Start() override;
    void Update() override;
    void Add(const Ref<Transform>& element);
    bool Alive(std::size_t index) const;
    static bool IsVisible(IIdleAnimation& element);

    int numberAnimation_ = 0;
};

/// Fits the hub's captions to one size, the smallest among them, as the survey fits its answers.
class SelectionSceneTextSizeAdapter final : public Behaviour {
public:
    std::vector<Ref<TextLabel>> textComponents;

    static void Describe(Type<SelectionSceneTextSizeAdapter>& type);

private:
    void OnCreated() override;
};

/// Shows and hides the hub's buttons and opens its menus: the exit form, the parental gate before the settings.
class SelectionSceneUIManager final : public Behaviour {
public:
    Ref<SelectionSceneInfoButton> infoButton;
    Ref<SceneUIButton> exitButton;
    Ref<class ContentManager> contentManager;
    std::vector<Ref<BoxCollider2D>> SetColliderWhenOpenGameRoom;
    std::shared_ptr<SelectionSceneUISettings> settings;
    Ref<SwiperSelectionScene> swiper;
    Ref<SceneObject> exitMenuInstance;

    void Initialize(const SelectionSceneSettingsBase& uiSettings, Ref<SwiperSelectionScene> swiperSelectionScene);
    void ShowButtons();
    void HideButtons();
    void CreateExitMenu();
    void ClickInfoButton();
    void CloseMenu();
    void SettingsMenuClosed(MenuBehaviour& menu);
    void GameRoomOpened();
    void GameRoomClosed();
    void GameRoomWindowOpened(MenuBehaviour&) { GameRoomOpened(); }
    void GameRoomWindowClosed(MenuBehaviour&) { GameRoomClosed(); }
    void UIButtonClicked(SceneUIButton& sender, const UIButtonClickEventArgs& args);

    static void Describe(Type<SelectionSceneUIManager>& type);

private:
    void Update() override;
    void OnDestroyed() override;
    void Open(const SceneUIButton& sender, UIButtonType type);

    /// Between hiding the buttons for a window or the gate and showing them again.
    bool interfaceHidden_ = false;
};

}  // namespace Zelk::Quorvane::Games::SelectionScene
