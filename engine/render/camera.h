#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"

namespace Engine {

/// What a camera does before it draws. As there is no depth buffer, the last two both keep the picture so far.
enum class ClearMode { SolidColor, Depth, Nothing };

/// An orthographic view along its object's +z; the object's scale is ignored. Enabled cameras draw in every frame, by
/// rising depth. Conversions see every change at once.
class Camera final : public Component {
public:
    /// Half the height of the view, in world units.
    float orthographicSize = 5;
    float depth = 0;
    ClearMode clearMode = ClearMode::SolidColor;
    Color backgroundColor = Color::Clear();
    int cullingMask = Layers::kAllMask;
    /// Whether it draws the objects kept across scene loads too. A picture of the scene alone leaves them out: the
    /// app's overlay stands before the main camera wherever that looks, and its buttons would be in the picture.
    bool drawsPersistent = true;
    /// Only what lies between these distances is drawn. The near one may be negative.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    /// The part of the target that it draws in, in 0..1.
    Rect rect{0, 0, 1, 1};
    /// None for the screen.
    std::shared_ptr<RenderTexture> targetTexture;

    static void Describe(Type<Camera>& type);

    /// The first enabled one with the tag "MainCamera".
    static Ref<Camera> Main();
    /// The one that is drawing; empty outside render hooks.
    static Ref<Camera> Current();
    /// The enabled ones by rising depth, then in the order enabled.
    static std::vector<Ref<Camera>> All();
    /// The same into a list that the caller keeps, which allocates nothing.
    static void All(std::vector<Ref<Camera>>& cameras);

    Rect PixelRect() const;
    void SetPixelRect(Rect pixels);
    int PixelWidth() const { return Math::RoundToInt(PixelRect().width); }
    int PixelHeight() const { return Math::RoundToInt(PixelRect().height); }
    /// Width over height: that of the pixel rectangle, unless one has been set.
    float Aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0; }

    /// The z of a screen or viewport point is its distance in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 point) const { return ViewportToWorldPoint(ScreenToViewportPoint(point)); }
    Vector3 WorldToScreenPoint(Vector3 point) const { return ViewportToScreenPoint(WorldToViewportPoint(point)); }
    Vector3 ViewportToWorldPoint(Vector3 point) const;
    Vector3 WorldToViewportPoint(Vector3 point) const;
    Vector3 ScreenToViewportPoint(Vector3 point) const;
    Vector3 ViewportToScreenPoint(Vector3 point) const;
    /// From the near plane. The point's z is ignored.
    Ray ScreenPointToRay(Vector3 point) const { return ViewportPointToRay(ScreenToViewportPoint(point)); }
    Ray ViewportPointToRay(Vector3 point) const;
    /// The least upright box round all that it can see.
    Bounds ViewBounds() const;
    /// From the world to the -1..1 cube.
    Matrix4x4 ViewProjection() const;

    /// Draws now, hooks included, even while disabled or inactive. It sees what has just been made or moved. Into a
    /// texture, outside the frame's own drawing, it returns once the picture is drawn.
    void Render();

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void ReleaseAssets() override { targetTexture = nullptr; }

    Vector2 TargetSize() const;
    Vector2 HalfView() const { return {orthographicSize * Aspect(), orthographicSize}; }

    float aspect_ = 0;
    bool rendering_ = false;
};

}  // namespace Engine
