#pragma once

// The hub's strip of buttons: made from the remote list of scenes, then laid out for the screen.

#include <memory>
#include <string>
#include <vector>

#include "app/core/navigation/scene_name.h"
#include "app/maps/hub/scene_ui_button.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/math/color.h"
#include "engine/base/ordered_map.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/text/font.h"

namespace Zelk::Quorvane::Games::MapMain {
class MinigamesData;
}

namespace Zelk::Quorvane::Games::SelectionScene {

enum class TypeEars { Cat, Bear, Rabbit };

struct EarsSettings {
    std::shared_ptr<Mesh> ear;
    Vector3 earPositions;
    std::shared_ptr<Mesh> shadowButton;
    Vector3 positionShadow;

    static void Describe(Type<EarsSettings>& type);
};

/// The looks of the strip's buttons; part of the background settings.
struct ButtonSettings {
    bool enabledEars = false;
    std::shared_ptr<Material> earsMaterial;
    std::shared_ptr<Mesh> bodyButtonWithEars;
    Vector3 positionsBodyWithEars;
    OrderedMap<TypeEars, EarsSettings> earsSettings;
    std::shared_ptr<Material> defaultButtonMaterial;
    std::shared_ptr<Mesh> defaultButtonBody;
    Vector3 defaultPositions;
    std::shared_ptr<Mesh> defaultShadowButton;
    Vector3 defaultPositionShadow;

    static void Describe(Type<ButtonSettings>& type);
};

/// A designer's entry: the icon, body colour and caption colour of one scene's button.
struct TypeIcon {
    Ref<SceneObject> icon;
    SceneName type = SceneName::None;
    Color color = Color::White();
    Color colorText = Color::White();

    static void Describe(Type<TypeIcon>& type);
};

/// A designer's record that no step reads.
struct TypeButton {
    SceneName type = SceneName::None;
    Ref<Transform> sceneObject;

    static void Describe(Type<TypeButton>& type);
};

/// The parts of the empty button template that the factory tunes.
class ButtonSelectionScene final : public Behaviour {
public:
    Ref<MeshRenderer> BodyRenderer;
    Ref<MeshRenderer> ShadowRenderer;
    Ref<MeshRenderer> EarRenderer;

    static void Describe(Type<ButtonSelectionScene>& type);
};

class IButton {
public:
    virtual ~IButton() = default;
    virtual Ref<Transform> TuneButton(Ref<Transform> button) = 0;
};

class DefaultButton final : public IButton {
public:
    explicit DefaultButton(const ButtonSettings& settings) : settings(settings) {}
    Ref<Transform> TuneButton(Ref<Transform> button) override;
    const ButtonSettings& settings;
};

class ButtonWithEars final : public IButton {
public:
    ButtonWithEars(const ButtonSettings& settings, TypeEars typeEars) : settings(settings), typeEars(typeEars) {}
    Ref<Transform> TuneButton(Ref<Transform> button) override;
    const ButtonSettings& settings;
    TypeEars typeEars;
};

/// Makes the strip's buttons from the empty template, with or without ears.
class ButtonsFactory {
public:
    ButtonsFactory(const ButtonSettings& settings, Ref<SceneObject> emptyButton, int countButtons);
    Ref<Transform> CreateButton(const std::string& name, Ref<Transform> parent);

    const ButtonSettings& settings;
    Ref<SceneObject> emptyButton;
    std::vector<TypeEars> ears;
    std::vector<int> orderButtonWithEars;
    int indexOrder = 0;
};

/// The back-and-forth walk over `typeCount` ear kinds, `count` long: 0, 1, 2, 1, 0, 1 ... A single kind repeats.
std::vector<int> EarsOrder(int typeCount, int count);

/// Where a button stands relative to the visible part of the strip.
class PropertiesButton final : public Behaviour {
public:
    bool IsComingSoon = false;
    bool IsVisible = false;
    float visibleLeftBorderX = 0;
    float visibleRightBorderX = 0;
    bool setBorder = false;

    void SetBorder(float visibleLeft, float visibleRight);

    static void Describe(Type<PropertiesButton>& type);

private:
    void Update() override;
};

/// Shrinks a coming-soon label away while its button lies under the path button, and wiggles it now and then.
class HideButtonUnderMapPath final : public Behaviour {
public:
    static constexpr float kLabelScale = 0.65f;

    bool needShowComingSoon = false;
    std::shared_ptr<AudioClip> audioClipSwipe;
    Ref<Transform> comingSoon;
    float borderX = 0;
    bool show = true;
    float timeAfterIdleScale = 0;
    float timeIdleScale = 9;
    float timeHide = 0.45f;
    bool isInitialize = false;
    Vector3 normalScale;

    void Initialize(float border, std::shared_ptr<AudioClip> swipe, bool isComingSoon);

    static void Describe(Type<HideButtonUnderMapPath>& type);

private:
    void Update() override;
    void Hide();
    void Show();
    void Wiggle();
};

/// No data and no steps of its own.
class GameRoomComingSoonButton final : public Behaviour {};

/// Builds one button for every scene of the ordered list, the path button first.
class CreateButtonsSelectionScene final : public Behaviour {
public:
    Ref<SceneObject> emptyButton;
    Ref<Transform> buttonPath;
    std::vector<TypeIcon> iconsButton;
    Ref<Transform> parentButtons;
    std::shared_ptr<MapMain::MinigamesData> minigamesData;
    std::shared_ptr<Font> luckiestGuy;

    std::vector<Ref<SceneObject>> buttons;
    std::vector<SceneName> listOrderButtons;
    std::unique_ptr<ButtonsFactory> buttonsFactory;

    void Initialize(std::vector<SceneName> orderButtons, const ButtonSettings& settings);
    const std::vector<Ref<SceneObject>>& GetButtons() const { return buttons; }

    /// The caption's term suffix, the button type and whether the scene is coming soon.
    struct SceneButtonKind {
        std::string localization;
        UIButtonType type = UIButtonType::Minigame;
        bool comingSoon = false;
    };
    static SceneButtonKind KindOf(SceneName scene);
    /// Whether the scene's button can lead anywhere: its scene is baked, or it is a kind that opens no scene.
    static bool SceneExists(SceneName scene);

    static void Describe(Type<CreateButtonsSelectionScene>& type);

private:
    void CreateButton();
    bool AddIcon(SceneName scene, const Ref<Transform>& button, const TypeIcon* entry);
};

/// Lays the strip out for the screen: path button at the left board, the others in a row, scale and indent by aspect.
class SpawnButtonsSelectionScene final : public Behaviour {
public:
    static constexpr float kGap = 20;
    static constexpr float kRowY = 115;
    static constexpr float kPathZ = -5;
    static constexpr float kStripZ = 18;

    Ref<Transform> backGroundParent;
    std::shared_ptr<AudioClip> audioClipSwipe;

    float SizeButtonX = 0;
    Ref<Transform> MyPathButton;
    float IdentAtBoard = 0;
    std::shared_ptr<std::vector<Ref<Transform>>> MoveButtonsScene = std::make_shared<std::vector<Ref<Transform>>>();
    Vector3 PositionFirstMoveButton;
    std::vector<Ref<SceneObject>> listButtonsScene;
    bool moveMapPath = false;
    std::vector<SceneName> listOrderButtons;

    void Initialize(std::vector<SceneName> orderButtons, std::vector<Ref<SceneObject>> buttonsScene, bool movePath);
    Ref<Transform> GetBackgroundParent() const { return backGroundParent; }

    /// The board indent and the scale of the buttons for a screen of that aspect (width / height).
    static float IndentFor(float aspect);
    static float ScaleFor(float aspect);

    static void Describe(Type<SpawnButtonsSelectionScene>& type);

private:
    void Spawn();
    void InitializeScriptHideButtons();
    void SetPropertiesButton();
    void PlaceBackground();
};

}  // namespace Zelk::Quorvane::Games::SelectionScene
