#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/base/event.h"
#include "engine/base/math/geometry.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "toolkit/menus/widgets/button_widget.h"

namespace Zelk::Legacy::CrossPromotion {

/// Changes the transparency of renderers through their own override blocks, never their shared materials.
class BannerGalleryOpacityManager {
public:
    explicit BannerGalleryOpacityManager(std::vector<Ref<Renderer>> renderers) : renderers_(std::move(renderers)) {}

    float GetOpacity() const;
    void SetOpacity(float opacity);
    static float GetOpacity(const Ref<Renderer>& renderer);
    static void SetOpacity(const Ref<Renderer>& renderer, float opacity);

private:
    std::vector<Ref<Renderer>> renderers_;
};

/// One decoration of the gallery: measured once, then fitted into rectangles of the gallery's pixel space.
class BannerGalleryElement {
public:
    enum class ScaleMode { Stretch, Crop, Fit };

    /// Of an object of the elements template; a missing one gives an element that ignores every call.
    BannerGalleryElement(Ref<Transform> transform, Ref<Transform> parent);
    /// A new touch catcher.
    BannerGalleryElement(const std::string& name, Ref<Transform> parent, float z);
    /// A copy of another element.
    BannerGalleryElement(const BannerGalleryElement& original, Ref<Transform> parent);

    Event<> OnTouch;

    void Display(Rect rect, ScaleMode scaleMode, float padding = 0);
    void Trigger(bool touch);
    bool Enabled() const { return SceneObject && SceneObject->ActiveSelf(); }
    void SetEnabled(bool value) {
        if (SceneObject) SceneObject->SetActive(value);
    }
    Ref<Transform> AnimationRoot() const { return Animation ? Animation->transform : Transform; }
    float Opacity() const { return opacityManager_ ? opacityManager_->GetOpacity() : 0; }
    void SetOpacity(float value) {
        if (opacityManager_) opacityManager_->SetOpacity(value);
    }
    static Rect ApplyScaleMode(ScaleMode mode, Rect rect, float width, float height);

    Ref<::Engine::Transform> Transform;
    Ref<::Engine::SceneObject> SceneObject;
    Bounds Bounds;
    Ref<ClipPlayer> Animation;
    Ref<ToolKit::StandardMenus::Widgets::ButtonWidget> Widget;

private:
    void CalculateBounds();
    void Initialize(Ref<::Engine::Transform> parent);

    Vector2 relativePivot;
    Ref<BoxCollider2D> collider;
    float colliderRadius = 0;
    std::unique_ptr<BannerGalleryOpacityManager> opacityManager_;
};

}  // namespace Zelk::Legacy::CrossPromotion
