#pragma once

// How buttons answer the pointer of the multi-touch input: they grow, fade and animate while it is over them, or flip
// between two looks on each press. Away from televisions the navigation and these reactions leave the scene.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/math/curve.h"
#include "engine/render/renderer.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

namespace Detail {

/// What the two select reactions share: a factor that rises while the pointer is over and falls otherwise.
class SelectReactionBase : public Behaviour {
public:
    /// Seconds either way; also the play time of the animations.
    float duration = 0.15f;
    Curve scaleCurve = Curve::Linear(0, 0, 1, 1);
    /// 0.2 makes it a fifth larger at the full factor; 0 leaves the scale alone.
    float scaleAmount = 0;
    std::string animEnter;
    std::string animExit;
    float soundVolume = 1;
    Curve alphaCurve = Curve::Linear(0, 0, 1, 1);
    /// The opacity at the full factor; 0 or less leaves the opacity alone.
    float alphaAmount = 0;
    std::string alphaPropName = "_Color";
    /// The property is a colour whose alpha is set; else a number.
    bool alphaPropIsVector = true;
    bool alphaMatShared = false;
    float animationFactor = 0;
    /// +1 while the pointer is over, -1 otherwise.
    float animationDirection = -1;

    void OnMouseEnterMT();
    void OnMouseExitMT();

protected:
    /// The objects that grow, play and fade, gathered when enabled.
    virtual std::vector<Ref<SceneObject>> ScaleObjects() = 0;
    virtual std::vector<Ref<SceneObject>> AnimObjects() = 0;
    virtual std::vector<Ref<SceneObject>> AlphaObjects() = 0;

    void OnEnabled() override;
    void Update() override;

private:
    void ApplyScale();
    void ApplyAlpha();
    void PlayAnimation(const std::string& name);

    std::vector<Ref<SceneObject>> scaleObjects_;
    std::vector<Vector3> initialScales_;
    std::vector<Ref<Renderer>> alphaRenderers_;
};

}  // namespace Detail

/// Reacts with one object for each effect; a missing one is the own object.
class ButtonSelectReaction final : public Detail::SelectReactionBase {
public:
    Ref<SceneObject> scaleObj;
    Ref<SceneObject> animObj;
    Ref<SceneObject> alphaObj;

    static void Describe(Type<ButtonSelectReaction>& type);

private:
    std::vector<Ref<SceneObject>> ScaleObjects() override;
    std::vector<Ref<SceneObject>> AnimObjects() override;
    std::vector<Ref<SceneObject>> AlphaObjects() override;
};

/// Reacts with lists of objects; a missing or empty list holds the own object.
class ButtonSelectReaction2 final : public Detail::SelectReactionBase {
public:
    std::vector<Ref<SceneObject>> scaleObjects;
    std::vector<Ref<SceneObject>> animObjects;
    std::vector<Ref<SceneObject>> alphaObjects;

    static void Describe(Type<ButtonSelectReaction2>& type);

private:
    std::vector<Ref<SceneObject>> ScaleObjects() override;
    std::vector<Ref<SceneObject>> AnimObjects() override;
    std::vector<Ref<SceneObject>> AlphaObjects() override;
};

/// A switch that flips on every press and shows one of two objects, or one of their renderers.
class ButtonToggleReaction final : public Behaviour {
public:
    bool isOn = false;
    Ref<SceneObject> objOn;
    Ref<SceneObject> objOff;
    bool toggleRenderer = false;

    static void Describe(Type<ButtonToggleReaction>& type);

    void SetState(bool state);
    void OnMouseDownMT() { SetState(!isOn); }

private:
    void OnEnabled() override { SetState(isOn); }
};

/// Away from a television, removes the menu navigation and the button reactions below it, and the objects "OnIt".
class CleanTVComponents : public Behaviour {
public:
    static constexpr const char* SelectionObjectName = "OnIt";

    bool cleanInAwake = false;

    static void Describe(Type<CleanTVComponents>& type);

    virtual void CleanComponents();

protected:
    void OnCreated() override;
    void Start() override;
};

}  // namespace Zelk::ToolKit
