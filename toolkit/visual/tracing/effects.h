#pragma once

// The small behaviours that give a traced letter its motion: fades in and out, the warning blink of the child's
// stroke, the dots that run along the guide ahead of the child, and the morph of each drawn stroke into its ideal
// shape. Fades work on the own material of every renderer of the object and its active children, through "_Alpha"
// where the material has it, else through the alpha of "_Color".

#include <memory>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

class DrawingCurve;

/// The alpha of a material as the fades see it: "_Alpha", else the alpha of "_Color", else 1.
float GetMaterialAlpha(const Material& material);
void SetMaterialAlpha(Material& material, float alpha);
/// The own materials of the object's renderers and of those of its active children.
std::vector<std::shared_ptr<Material>> FadedMaterials(const Ref<SceneObject>& sceneObject);

/// Fades an object in from nothing, then removes itself.
class AppearBehaviour final : public Behaviour {
public:
    static constexpr const char* Alpha = "_Alpha";
    static constexpr const char* Color = "_Color";

    float Time = 0;   // seconds
    float Delay = 0;  // seconds

    static void Describe(Type<AppearBehaviour>& type);

    /// Makes the object invisible at once.
    static Ref<AppearBehaviour> AppearObject(Ref<SceneObject> sceneObject, float time, float delay);
    void SetColor(float alpha);

private:
    void Start() override { Run(Appear()); }
    Task Appear();
};

/// Fades an object out from the alphas it has, and may destroy it.
class HideBehaviour final : public Behaviour {
public:
    static constexpr const char* Alpha = "_Alpha";
    static constexpr const char* Color = "_Color";

    float time = 0;   // seconds
    float delay = 0;  // seconds
    bool destroy = false;

    static void Describe(Type<HideBehaviour>& type);

    static Ref<HideBehaviour> HideObject(Ref<SceneObject> sceneObject, float time, float delay, bool destroy);
    static float GetAlpha(const Material& material);
    static void SetAlpha(Material& material, float alpha);
    void SetAlpha(float alpha);
    void MultiplyColor(float factor);

private:
    void Start() override { Run(Hide()); }
    Task Hide();
};

/// Flashes the child's stroke towards white as far as the warning level says.
class BlinkBehaviour final : public Behaviour {
public:
    float BlinkMaxValue = 0;
    std::shared_ptr<Material> Material;
    Ref<DrawingCurve> drawingCurve;

    static void Describe(Type<BlinkBehaviour>& type);

    static Ref<BlinkBehaviour> Init(Ref<DrawingCurve> drawingCurve, Ref<SceneObject> sceneObject,
                                    ::Engine::Color color);
    void SetStartColor(::Engine::Color color) { startColor = color; }
    float BlinkLerpArgSpeed() const;
    float CurrentLerpValue() const { return currentLerpValue; }

private:
    void Update() override;
    void EndBlink();
    void StepBlink();
    ::Engine::Color StepEntityBlink();

    float currentLerpValue = 0;
    ::Engine::Color startColor;
    ::Engine::Color blinkColor{1, 1, 1, 1};
    bool isBlinkIncrease = false;
    bool isBlinkDecrease = false;
};

/// Runs the guide's dots along the stroke, visible only just ahead of the child's progress.
class CurveDotsAnimatorBehaviour final : public Behaviour {
public:
    /// Length units a second.
    static constexpr float Speed = 50;

    class Dot {
    public:
        Dot(Ref<::Engine::SceneObject> sceneObject, float length);
        Ref<::Engine::SceneObject> SceneObject() const { return sceneObject_; }
        const std::shared_ptr<::Engine::Material>& Material() const { return material_; }
        float Length;

    private:
        Ref<::Engine::SceneObject> sceneObject_;
        std::shared_ptr<::Engine::Material> material_;
    };

    RenderedBackgroundSettings renderedSettings;
    Ref<DrawingCurve> drawingCurve;
    Calligraphy::Curve curve;
    float curveLength = 0;
    std::vector<Dot> dots;
    KeyframeCurve lengthCurve;
    KeyframeCurve dotsAlphaCurve;

    static void Describe(Type<CurveDotsAnimatorBehaviour>& type);

    static Ref<CurveDotsAnimatorBehaviour> AnimateDots(const RenderedBackgroundSettings& renderedSettings,
                                                       Ref<DrawingCurve> drawingCurve, Ref<SceneObject> dotsParent,
                                                       KeyframeCurve dotCurve, KeyframeCurve lengthCurve);
    float OneAlphaLength() const { return renderedSettings.dotsAlphaLength; }
    /// The window factor of a dot `ahead` units in front of the child's progress.
    float WindowFactor(float ahead) const;

private:
    void Update() override;
    void Place(Dot& dot, float length);
};

/// Morphs a finished stroke from the child's line into its ideal shape, then removes itself.
class DrawedToPerfectBehaviour final : public Behaviour {
public:
    Calligraphy::Curve Curve;
    std::vector<Vector2> SpawnPoints;
    std::vector<float> SpawnProgress;
    Calligraphy::DrawingMethod DrawingMethod = DrawingMethod::Mesh;
    Ref<SceneObject> DrawingObject;
    std::shared_ptr<Mesh> mesh;
    float WidthFrom = 0;
    float WidthTo = 0;
    float Time = 0;  // seconds

    static void Describe(Type<DrawedToPerfectBehaviour>& type);

    bool MeshedDrawing() const { return IsMeshed(DrawingMethod); }
    /// Puts the stroke's start in front of the points and its end after them.
    static void CorrectSpawnLists(std::vector<Vector2>& points, std::vector<float>& progress,
                                  const Calligraphy::Curve& curve);

private:
    void Start() override;
    Task Correct();
};

}  // namespace Zelk::ToolKit::Calligraphy
