#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/assets/reskin.h"
#include "engine/render/camera.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class RectTransform;
class TextLabel;
class Toggle;
}  // namespace Engine

namespace Zelk::Quorvane {

namespace StringExtensions {

/// Whether a scenario line is a comment: its first character after blanks is one of @!'/*\"$%^;&~.
bool IsScenarioComment(std::string_view text);

}  // namespace StringExtensions

/// Gives a text in the world its outline again after each change of language, which replaces its material.
class TextSetOutline final : public Behaviour {
public:
    Color _color{1, 0, 1, 1};
    float _size = 0;
    bool _needSetOutline = false;

    static void Describe(Type<TextSetOutline>& type);
    void Apply();

private:
    void Start() override;
    void LateUpdate() override;
    void OnDestroyed() override;
    SubscriptionId languageSubscription_ = 0;
};

/// Makes a rectangle as high as its text needs.
class SetPreferedSizeForText final : public Behaviour {
public:
    Ref<TextLabel> textElement;
    float offset = 0;
    Ref<RectTransform> rectTransform;

    static void Describe(Type<SetPreferedSizeForText>& type);

private:
    void Update() override;
};

/// Fits a camera's size to the screen's shape.
class CameraSizeController final : public Behaviour {
public:
    Ref<Camera> MainCamera;

    static void Describe(Type<CameraSizeController>& type);
    static float SizeFor(float aspect);

private:
    void OnCreated() override;
};

/// In the boxes game's scene, shows what the scene keeps hidden elsewhere.
class StrawbberyFix final : public Behaviour {
public:
    std::vector<Ref<SceneObject>> objectsToActivating;

    static void Describe(Type<StrawbberyFix>& type);

private:
    void OnCreated() override;
};

/// Shows the water while its switch is on.
class WaterSwitcher final : public Behaviour {
public:
    Ref<SceneObject> waterEffect;
    Ref<Toggle> toggle;

    static void Describe(Type<WaterSwitcher>& type);

private:
    void Start() override;
};

/// Shows one of its children, chosen at random.
class RandomBackground final : public Behaviour {
public:
    static void Describe(Type<RandomBackground>& type);
    void RandomBack();
};

/// Loops the named start clip of the swim-and-catch scene's characters.
class SwimAndCatchAddStartAnimation final : public Behaviour {
public:
    std::vector<std::string> nameAnimationClip;

    static void Describe(Type<SwimAndCatchAddStartAnimation>& type);

private:
    void Start() override;
};

/// Where the puzzles put their character and letter, for screens of 3:4 and of 2166:1000.
class PuzzlesPersesData final : public SettingsAsset {
public:
    struct PersData {
        std::string someInformation;
        Vector2 persPos3_4{-325, -17};
        Vector2 persPos2166_1000{-325, -17};
        Vector2 letterPos3_4{370, -488};
        Vector2 letterPos2166_1000{370, -488};
        float persSize3_4 = 0.75f;
        float persSize2166_1000 = 0.75f;

        static void Describe(Type<PersData>& type);
    };

    std::vector<PersData> data;

    static void Describe(Type<PuzzlesPersesData>& type);
};

/// The meshes and materials of the menu buttons' parts for one edition.
class UIRenderSettings final : public RenderSettings {
public:
    RenderSettingsCollection renderSettings;

    static void Describe(Type<UIRenderSettings>& type);
    const RenderSettingsCollection& RenderSettingsDictionary() const override { return renderSettings; }
};

/// An authoring tool: makes every scale in its tree 1 without moving or resizing anything on the screen.
class TestCopyCurves final : public Behaviour {
public:
    std::vector<std::string> pathesFrom;
    std::vector<std::string> pathesTo;

    static void Describe(Type<TestCopyCurves>& type);
    void ResetScale();
    void CopyAll() {}
    void MultiplePositionsAll() {}
};

class CustomMinigameLoader final : public Behaviour {
public:
    static void Describe(Type<CustomMinigameLoader>&) {}
};

/// Lets the cloud services go when the app quits in the editor; on a device it does nothing.
class ServicesHelperInstance final : public Behaviour {
public:
    static void Describe(Type<ServicesHelperInstance>&) {}

private:
    void OnApplicationQuit() override;
};

}  // namespace Zelk::Quorvane
