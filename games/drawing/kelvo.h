#pragma once

// Small pieces of the drawing game's scenes: a full-screen colour fade, a row layout of interface rectangles, and two
// behaviours for very wide screens.

#include <memory>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Camera;
class Material;
class RectTransform;
}  // namespace Engine

namespace Zelk::Quorvane::Games::DudovovADU::Kelvo {

/// A colour over the whole screen that fades in or out, drawn after every camera by an object that outlives scenes.
class Fading final : public Behaviour {
public:
    static constexpr float _defaultDepth = 5;
    static void Describe(Type<Fading>& type);

    /// -1 fades from the colour to the picture, 1 from the picture to the colour; a colour of all zeros keeps the
    /// previous one. Gives `fadeTime`.
    static float BeginFade(int direction, float fadeTime, Color fadeColor);
    static void SetColorWithoutFade(Color color);
    static void SetDepth(float depth);
    static void Stop();
    /// The fade's object, made on first use.
    static Ref<Fading> Instance();
    float Alpha() const { return _alpha; }
    Color FadeColor() const { return _fadeColor; }

private:
    void LateUpdate() override;
    Task DrawAtTheEnd();

    Color _fadeColor = Color::White();
    float _fadeSpeed = 1;
    float _alpha = 1;
    int _fadeDir = -1;
    std::shared_ptr<Material> _fadeMaterial;
    Ref<Camera> _cam;
    bool drawing_ = false;
};

enum class DistributeAxes { None = 0, X = 1, Y = 2 };
enum class DistributeModes { None = 0, Start = 1, Middle = 2, End = 3, Distribute = 4, Spread = 5, Scale = 6 };

/// Lays out the direct children of its rectangle along one axis every frame.
class DUIContainer final : public Behaviour {
public:
    DistributeAxes distributeAxis = DistributeAxes::None;
    DistributeModes distributeMode = DistributeModes::None;
    static void Describe(Type<DUIContainer>& type);
    /// Reads the children again and lays them out once.
    void Refresh();

private:
    void Start() override;
    void Update() override;
    void ReadChildren();
    void Layout();

    int childrenCount = 0;
    std::vector<Ref<RectTransform>> children;
    Ref<RectTransform> rt;
};

/// Moves its object to `positionOnIphoneX` on a screen wider than 2.1 to 1.
class iPhoneXSetObjectPos final : public Behaviour {
public:
    Vector3 positionOnIphoneX;
    static void Describe(Type<iPhoneXSetObjectPos>& type);

private:
    void Start() override;
};

/// Removes its object on a screen narrower than 2.1 to 1.
class IphoneX_Deleter final : public Behaviour {
public:
    static void Describe(Type<IphoneX_Deleter>&) {}

private:
    void Start() override;
};

/// The main camera's width over its height.
float MainAspect();

}  // namespace Zelk::Quorvane::Games::DudovovADU::Kelvo
