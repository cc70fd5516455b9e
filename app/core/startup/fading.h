#pragma once

#include <memory>

#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Engine {
class Camera;
class Material;
}  // namespace Engine

namespace Zelk::Quorvane {

/// A colour over the whole screen that fades in or out. There is one, made on first use and kept across scenes.
class Fading final : public Behaviour {
public:
    static constexpr float DefaultDepth = 5;

    static Ref<Fading> Instance();
    static void SetInstance(Ref<Fading> value);
    static Ref<Fading> Initialize();

    /// Direction 1 covers the screen until `Stop`, -1 uncovers it and 0 holds the colour. A clear colour keeps the
    /// last one. Gives `fadeTime`.
    static float BeginFade(int direction, float fadeTime, Color color = {0, 0, 0, 0});
    static void SetColorWithoutFade(Color color);
    static void SetDepth(float depth);
    static void Stop();

private:
    void OnPostRender() override;

    Color fadeColor_{1, 1, 1, 1};
    float fadeSpeed_ = 0;  // alpha a second
    float alpha_ = 1;
    int fadeDirection_ = -1;
    std::shared_ptr<Material> fadeMaterial_;
    Ref<Camera> camera_;
};

}  // namespace Zelk::Quorvane
