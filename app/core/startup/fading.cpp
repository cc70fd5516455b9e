/*
 * Draws one tinted quad over the screen, with an alpha that changes over time. The static calls
 * work on one shared instance that is made on demand, so even `Stop` creates it when there is
 * none. `BeginFade` sets the starting alpha and the speed and activates the object; `OnPostRender`
 * then moves the alpha and draws, until the alpha falls to 0 or `Stop` switches the object off.
 */
#include "app/core/startup/fading.h"

#include <array>

#include "engine/render/camera.h"
#include "engine/render/draw.h"
#include "engine/render/material.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kObjectName = "__fading";
constexpr std::string_view kShader = "Unlit/TintedTextureShader";

Ref<Fading>& TheInstance() {
    static Ref<Fading> instance;
    return instance;
}

}  // namespace

Ref<Fading> Fading::Instance() { return TheInstance() ? TheInstance() : Initialize(); }

void Fading::SetInstance(Ref<Fading> value) { TheInstance() = value; }

Ref<Fading> Fading::Initialize() {
    const Ref<SceneObject> object = SceneObject::Create(std::string(kObjectName));
    const Ref<Fading> fading = object->AddComponent<Fading>();
    TheInstance() = fading;
    fading->camera_ = object->AddComponent<Camera>();
    // The camera draws none of the scene's objects and clears only depth, so the picture behind
    // the colour stays.
    fading->camera_->cullingMask = 0;
    fading->camera_->clearMode = ClearMode::Depth;
    fading->camera_->depth = DefaultDepth;
    fading->fadeMaterial_ = Material::Create(kShader);
    KeepAcrossSceneLoads(object);
    return fading;
}

float Fading::BeginFade(int direction, float fadeTime, Color color) {
    Log::Info(fmt::format("BEGIN FADE: = {} {}", direction, fadeTime));
    const Ref<Fading> fading = Instance();
    fading->fadeDirection_ = direction;
    fading->alpha_ = direction < 1 ? 1.f : 0.f;
    // A `fadeTime` of 0.5 gives a speed of 2, so with direction -1 a frame of 0.1 seconds takes
    // alpha from 1 to 0.8.
    fading->fadeSpeed_ = 1 / fadeTime;
    if (color != Color{0, 0, 0, 0}) fading->fadeColor_ = color;
    fading->sceneObject->SetActive(true);
    return fadeTime;
}

void Fading::SetColorWithoutFade(Color color) { Instance()->fadeColor_ = color; }

void Fading::SetDepth(float depth) { Instance()->camera_->depth = depth; }

void Fading::Stop() { Instance()->sceneObject->SetActive(false); }

void Fading::OnPostRender() {
    alpha_ += fadeSpeed_ * static_cast<float>(fadeDirection_) * Time::Delta();
    Color color = fadeColor_;
    color.a = alpha_;
    fadeMaterial_->SetColor(color);

    static constexpr std::array<Vector3, 4> corners{Vector3{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    static constexpr std::array<int, 6> triangles{0, 1, 2, 0, 2, 3};
    const Draw::Scope scope;
    Draw::SetView({0, 0, 1, 1});
    Draw::Triangles({.positions = corners, .indices = triangles}, Matrix4x4::Identity(), *fadeMaterial_);

    if (alpha_ <= 0) sceneObject->SetActive(false);
}

}  // namespace Zelk::Quorvane
