/*
 * Fits decorations into rectangles and controls their transparency. An element measures its
 * renderers, or takes fixed or copied bounds, and Initialize then parents it, links its widget to
 * OnTouch and leaves it hidden. Display derives position and scale from those stored bounds, so
 * repeated calls do not add up. Opacity is written to the renderers' property blocks, and reads
 * look there before the material.
 */
#include "toolkit/crosspromo/gallery/gallery_element.h"

#include <cmath>
#include <limits>
#include <numeric>

#include "engine/render/material.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

const PropertyId& ColorId() {
    static const PropertyId id("_Color");
    return id;
}
const PropertyId& AlphaId() {
    static const PropertyId id("_Alpha");
    return id;
}

constexpr float kEpsilon = std::numeric_limits<float>::min();

}  // namespace

// A missing renderer counts as 0, while one without a material or without either property counts
// as 1, since nothing here could fade it.
float BannerGalleryOpacityManager::GetOpacity(const Ref<Renderer>& renderer) {
    if (!renderer) return 0;
    const auto material = renderer->SharedMaterial();
    if (!material) return 1;
    const bool hasAlpha = material->HasProperty(AlphaId());
    const bool hasColor = material->HasProperty(ColorId());
    if (!hasAlpha && !hasColor) return 1;
    const PropertyBlock& block = renderer->propertyBlock;
    if (block.IsEmpty()) return hasAlpha ? material->GetFloat(AlphaId()) : material->GetColor(ColorId()).a;
    // _Alpha wins over _Color, in the same order as in SetOpacity, so the value written is the one
    // read back. A block that lacks the property falls through to the material.
    if (hasAlpha) {
        const Vector4* alpha = block.FindValue(AlphaId());
        return alpha ? alpha->x : material->GetFloat(AlphaId());
    }
    const Vector4* color = block.FindValue(ColorId());
    return color ? color->w : material->GetColor(ColorId()).a;
}

void BannerGalleryOpacityManager::SetOpacity(const Ref<Renderer>& renderer, float opacity) {
    if (!renderer) return;
    const auto material = renderer->SharedMaterial();
    if (!material) return;
    const bool hasAlpha = material->HasProperty(AlphaId());
    if (!hasAlpha && !material->HasProperty(ColorId())) return;
    PropertyBlock& block = renderer->propertyBlock;
    if (hasAlpha) {
        block.SetFloat(AlphaId(), opacity);
        return;
    }
    // Starts from the colour already in the block, if there is one, so that an overriding tint
    // survives and just its alpha changes.
    const Vector4* stored = block.FindValue(ColorId());
    Color current = stored ? Color(*stored) : material->GetColor(ColorId());
    current.a = opacity;
    block.SetColor(ColorId(), current);
}

// The mean of the renderers, each clamped first: stored values 1.5 and 0.5 give (1 + 0.5) / 2 =
// 0.75. With no renderers the result is NaN, which compares false with <, > and ==.
float BannerGalleryOpacityManager::GetOpacity() const {
    if (renderers_.empty()) return std::numeric_limits<float>::quiet_NaN();
    float sum = 0;
    for (const auto& renderer : renderers_) sum += std::clamp(GetOpacity(renderer), 0.f, 1.f);
    return sum / static_cast<float>(renderers_.size());
}

void BannerGalleryOpacityManager::SetOpacity(float opacity) {
    for (const auto& renderer : renderers_) SetOpacity(renderer, opacity);
}

BannerGalleryElement::BannerGalleryElement(Ref<::Engine::Transform> transform, Ref<::Engine::Transform> parent) {
    if (!transform) return;
    Transform = transform;
    SceneObject = transform->sceneObject;
    CalculateBounds();
    Initialize(parent);
}

BannerGalleryElement::BannerGalleryElement(const std::string& name, Ref<::Engine::Transform> parent, float z) {
    SceneObject = ::Engine::SceneObject::Create(name);
    Transform = SceneObject->transform;
    Bounds = ::Engine::Bounds({0, 0, z}, {1, 1, 1});
    // With a zero pivot, Display puts the origin at the rectangle's lower left corner and moves
    // the collider to match: for 200 by 100 the scale is (200, 100) and the collider offset (0.5,
    // 0.5).
    relativePivot = {0, 0};
    const Ref<::Engine::SceneObject> widgetObject = ::Engine::SceneObject::Create("Widget", Transform);
    const auto widget = widgetObject->AddComponent<ToolKit::StandardMenus::Widgets::ButtonWidget>();
    widget->widgetSettings.useMouseDown = true;
    widget->widgetSettings.asyncTouch = true;
    widget->widgetSettings.isAudioEffect = false;
    widget->widgetSettings.isTouchEffect = false;
    const Ref<BoxCollider2D> box = widgetObject->AddComponent<BoxCollider2D>();
    box->offset = {Bounds.center.x, Bounds.center.y};
    box->size = {Bounds.Size().x, Bounds.Size().y};
    Initialize(parent);
}

BannerGalleryElement::BannerGalleryElement(const BannerGalleryElement& original, Ref<::Engine::Transform> parent) {
    if (original.SceneObject) {
        SceneObject = Instantiate(original.SceneObject);
        Transform = SceneObject->transform;
    }
    Bounds = original.Bounds;
    relativePivot = original.relativePivot;
    if (SceneObject) Initialize(parent);
}

void BannerGalleryElement::CalculateBounds() {
    // Brought to the root with no rotation and unit scale, so that world bounds can serve as local
    // ones. Depth is kept, because Display reuses the centre's z.
    Transform->SetParent({}, false);
    Transform->SetLocalPosition({0, 0, Transform->LocalPosition().z});
    Transform->SetLocalRotation(Quaternion::Identity());
    Transform->SetLocalScale({1, 1, 1});
    std::optional<::Engine::Bounds> box;
    for (const auto& renderer : SceneObject->GetComponentsInChildren<Renderer>(true)) {
        const ::Engine::Bounds bounds = renderer->WorldBounds();
        if (box) {
            box->Encapsulate(bounds);
        } else {
            box = bounds;
        }
    }
    Bounds = box.value_or(::Engine::Bounds());
    const Vector3 size = Bounds.Size();
    // Where the origin lies as a fraction of the size: bounds from -20 to 60 give 20 / 80 = 0.25.
    // A flat axis gives 0 instead of a division by zero.
    relativePivot = {size.x > 0 ? -Bounds.Min().x / size.x : 0, size.y > 0 ? -Bounds.Min().y / size.y : 0};
}

void BannerGalleryElement::Initialize(Ref<::Engine::Transform> parent) {
    Transform->SetParent(parent, false);
    Animation = SceneObject->GetComponentInChildren<ClipPlayer>(true);
    Widget = SceneObject->GetComponentInChildren<ToolKit::StandardMenus::Widgets::ButtonWidget>(true);
    if (Widget) {
        collider = Widget->sceneObject->GetComponent<BoxCollider2D>();
        // Display overwrites edgeRadius, so the authored value is kept here; otherwise one small
        // rectangle would shrink the radius for good.
        if (collider) colliderRadius = collider->edgeRadius;
        Widget->Touched.Add(Widget, [this](auto&) { OnTouch.Raise(); });
    }
    std::vector<Ref<Renderer>> renderers;
    for (const auto& renderer : SceneObject->GetComponentsInChildren<Renderer>(false)) renderers.push_back(renderer);
    opacityManager_ = std::make_unique<BannerGalleryOpacityManager>(std::move(renderers));
    SetEnabled(false);
}

// Content of 100 by 50 in a 200 by 200 rectangle has factors 2 and 4: Fit takes 2 and gives 200 by
// 100, Crop takes 4 and gives 400 by 200, both centred. Content without a size gets the whole
// rectangle.
Rect BannerGalleryElement::ApplyScaleMode(ScaleMode mode, Rect rect, float width, float height) {
    if (mode == ScaleMode::Stretch || width <= 0 || height <= 0) return rect;
    const float sx = rect.width / width;
    const float sy = rect.height / height;
    const float s = mode == ScaleMode::Fit ? std::min(sx, sy) : std::max(sx, sy);
    const Vector2 size{width * s, height * s};
    return Rect::FromCenter(rect.Center(), size);
}

void BannerGalleryElement::Display(Rect rect, ScaleMode scaleMode, float padding) {
    if (!SceneObject) return;
    const Rect padded(rect.x + padding, rect.y + padding, std::max(rect.width - 2 * padding, 0.f),
                      std::max(rect.height - 2 * padding, 0.f));
    const Vector3 size = Bounds.Size();
    const Rect fitted = ApplyScaleMode(scaleMode, padded, size.x, size.y);
    const Vector3 position{fitted.x + relativePivot.x * fitted.width, fitted.y + relativePivot.y * fitted.height,
                           Bounds.center.z};
    const float scaleX = size.x > 0 ? fitted.width / size.x : 0;
    const float scaleY = size.y > 0 ? fitted.height / size.y : 0;
    Transform->SetLocalPosition(position);
    Transform->SetLocalScale({scaleX, scaleY, 1});
    // The touch area is computed from the rectangle before padding and fitting, and divided by the
    // scale because collider values are local to the scaled object. A zero scale skips this and
    // leaves the collider as it was.
    if (collider && scaleX > kEpsilon && scaleY > kEpsilon) {
        const float ew = rect.width / scaleX;
        const float eh = rect.height / scaleY;
        const float radius = std::min({colliderRadius, ew, eh});
        collider->offset = {(rect.Center().x - position.x) / scaleX, (rect.Center().y - position.y) / scaleY};
        collider->size = {std::max(ew - radius, 0.f), std::max(eh - radius, 0.f)};
        collider->edgeRadius = radius;
    }
}

void BannerGalleryElement::Trigger(bool touch) {
    if (!Widget) return;
    if (touch) {
        Widget->TriggerTouch();
    } else {
        Widget->TriggerReaction();
    }
}

}  // namespace Zelk::Legacy::CrossPromotion
