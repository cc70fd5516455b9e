#include "engine/render/camera.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/render/draw_internal.h"
#include "engine/render/render_pass.h"
#include "engine/render/screen.h"

namespace Engine {
namespace {

/// In the order enabled.
std::vector<Ref<Camera>>& EnabledCameras() {
    static Immortal<std::vector<Ref<Camera>>> cameras;
    return *cameras;
}

/// A number, a list of layer names, or such a list under "except".
int ParseMask(const Json& json) {
    if (json.IsNumber()) return static_cast<int>(json.AsInt64());
    if (const Json* excluded = json.Find("except")) return ~ParseMask(*excluded);
    int mask = 0;
    for (const Json& item : json.Items()) {
        const int layer = item.IsNumber() ? item.AsInt() : Layers::NameToLayer(item.AsString());
        if (Layers::Bit(layer) == 0) throw FormatError(fmt::format("there is no layer {}", item.ToString()));
        mask |= Layers::Bit(layer);
    }
    return mask;
}

/// Zero where the divisor is.
Vector2 Share(Vector2 part, Vector2 whole) {
    return {whole.x != 0 ? part.x / whole.x : 0, whole.y != 0 ? part.y / whole.y : 0};
}

}  // namespace

void Camera::Describe(Type<Camera>& type) {
    type.Field("orthographicSize", &Camera::orthographicSize)
        .Field("depth", &Camera::depth)
        .Field("clearMode", &Camera::clearMode)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Property(
            "cullingMask", [](const Camera& camera) { return Json(camera.cullingMask); },
            [](Camera& camera, const Json& mask) { camera.cullingMask = ParseMask(mask); })
        .Field("drawsPersistent", &Camera::drawsPersistent)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("rect", &Camera::rect)
        .Field("aspect", &Camera::aspect_)
        .Field("targetTexture", &Camera::targetTexture);
}

Ref<Camera> Camera::Main() {
    for (const Ref<Camera>& camera : EnabledCameras()) {
        if (camera && camera->sceneObject->tag == "MainCamera") return camera;
    }
    return {};
}

Ref<Camera> Camera::Current() { return RenderPass::CurrentCamera(); }

std::vector<Ref<Camera>> Camera::All() {
    std::vector<Ref<Camera>> cameras;
    All(cameras);
    return cameras;
}

void Camera::All(std::vector<Ref<Camera>>& cameras) {
    cameras.clear();
    for (const Ref<Camera>& camera : EnabledCameras()) {
        if (!camera) continue;
        const auto later = std::ranges::find_if(cameras, [&](auto& other) { return other->depth > camera->depth; });
        cameras.insert(later, camera);
    }
}

void Camera::OnEnabled() { EnabledCameras().emplace_back(this); }

void Camera::OnDisabled() { std::erase(EnabledCameras(), Ref(this)); }

Vector2 Camera::TargetSize() const { return targetTexture ? targetTexture->Size() : Screen::Size(); }

Rect Camera::PixelRect() const {
    const Rect shown = Rect::Intersection(rect, {0, 0, 1, 1});
    return {shown.Position() * TargetSize(), shown.Size() * TargetSize()};
}

void Camera::SetPixelRect(Rect pixels) { rect = {pixels.Position() / TargetSize(), pixels.Size() / TargetSize()}; }

float Camera::Aspect() const {
    if (aspect_ > 0) return aspect_;
    const Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 point) const {
    const Vector3 local((point.XY() * 2 - Vector2::One()) * HalfView(), point.z);
    return transform->Position() + transform->Rotation() * local;
}

Vector3 Camera::WorldToViewportPoint(Vector3 point) const {
    const Vector3 local = transform->Rotation().Inverse() * (point - transform->Position());
    return {(Share(local.XY(), HalfView()) + Vector2::One()) / 2, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 point) const {
    const Rect pixels = PixelRect();
    return {Share(point.XY() - pixels.Position(), pixels.Size()), point.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 point) const {
    const Rect pixels = PixelRect();
    return {pixels.Position() + point.XY() * pixels.Size(), point.z};
}

Ray Camera::ViewportPointToRay(Vector3 point) const {
    return {ViewportToWorldPoint(point.WithZ(nearClipPlane)), transform->Forward()};
}

Bounds Camera::ViewBounds() const {
    const Vector2 half = Vector2::Abs(HalfView());
    return Bounds::MinMax({-half, nearClipPlane}, {half, farClipPlane})
        .Transformed(Matrix4x4::TRS(transform->Position(), transform->Rotation(), Vector3::One()));
}

Matrix4x4 Camera::ViewProjection() const {
    const Vector2 half = HalfView();
    // The projection looks along -z, and the camera along +z.
    return Matrix4x4::Ortho(-half.x, half.x, -half.y, half.y, -nearClipPlane, -farClipPlane) *
           Matrix4x4::Rotate(transform->Rotation().Inverse()) * Matrix4x4::Translate(-transform->Position());
}

void Camera::Render() {
    if (IsDestroyed() || std::exchange(rendering_, true)) return;
    Guard([this] { return Path(); }, [this] { RenderPass(*this).Run(); });
    // A picture taken by itself is drawn before the next one is begun. Without that, the software renderer was seen
    // to keep the textures of such pictures, taken one after another, long after they were deleted: the hub's cards,
    // each drawn once as the hub loads, left 10-16 MB behind over a few visits. It seems to queue each picture that
    // comes while the one before is still being drawn in a slot of its own, and to let go of what a slot holds only
    // when it uses the slot again, which the frames of a quiet scene never need.
    if (targetTexture && !Draw::DrawingTheFrame()) Gpu::Finish();
    rendering_ = false;
}

}  // namespace Engine
