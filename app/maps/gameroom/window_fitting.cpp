/*
 * Gives the game-room window its fades, its fit to the camera and its moving walls. The scene-wide
 * lookup hands out faders behind one interface: one kind drives the alpha of a shared material
 * frame by frame, the other leaves its image to the tween library. Placement is computed from the
 * camera's orthographic size and aspect ratio in one static function, which both the placing
 * component and the delayed wall use. The wall routine takes its side from the placing component
 * on the same object, switches its collider off and on around timed waits, and attaches a
 * horizontal mover once it has shifted the wall.
 */
#include "app/maps/gameroom/window_fitting.h"

#include <algorithm>
#include <cmath>

#include "app/maps/gameroom/bubbles_window.h"
#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr const char* kAlpha = "_Alpha";
constexpr float kWidthShare = 0.0079f * 0.875f;
constexpr float kHeightShare = 0.00716f;

float AlphaOf(const Material& material) { return material.HasProperty(kAlpha) ? material.GetFloat(kAlpha) : 0.f; }

}  // namespace

// Lists the enabled button faders first, then the enabled background faders. The pointers are
// borrowed from the scene's components, so a caller must not delete them or keep them past the
// components' lives.
std::vector<IFader*> ScenesFaders() {
    std::vector<IFader*> faders;
    for (const Ref<ButtonFader>& fader : FindObjectsOfType<ButtonFader>()) {
        if (fader->Enabled()) faders.push_back(fader.Get());
    }
    for (const Ref<BackgroundFader>& fader : FindObjectsOfType<BackgroundFader>()) {
        if (fader->Enabled()) faders.push_back(fader.Get());
    }
    return faders;
}

void ButtonFader::Describe(Type<ButtonFader>& type) { type.Field("duration", &ButtonFader::duration); }

void ButtonFader::OnCreated() {
    if (!material) Initialize();
}

void ButtonFader::Initialize() {
    renderers.clear();
    // The object's own renderer goes first because the front renderer supplies the shared
    // material. The search below keeps it from being listed twice if the child query returns it
    // too.
    if (const Ref<MeshRenderer> own = GetComponent<MeshRenderer>()) renderers.push_back(own);
    for (const Ref<MeshRenderer>& renderer : sceneObject->GetComponentsInChildren<MeshRenderer>(false)) {
        if (std::ranges::find(renderers, renderer) == renderers.end()) renderers.push_back(renderer);
    }
    // With no renderer the material stays null, so a fade ends at once and the next FadeIn tries
    // this setup again.
    if (renderers.empty()) return;
    material = renderers.front()->OwnMaterial();
    AssignMaterial();
}

void ButtonFader::AssignMaterial() {
    for (const Ref<MeshRenderer>& renderer : renderers) {
        if (renderer) renderer->SetMaterial(material);
    }
}

void ButtonFader::FadeIn() {
    if (!material) Initialize();
    Run(Fade(1));
}

void ButtonFader::FadeOut() { Run(Fade(0)); }

Task ButtonFader::Fade(float value) {
    // Besides needing a material, the fade needs a positive duration, since the step below divides
    // by it.
    if (!material || duration <= 0) co_return;
    const float a = AlphaOf(*material);
    const float sign = a < value ? 1.f : -1.f;
    // Measured once, so the rate stays constant: from 0.2 to 1 the distance is 0.8, and with a
    // duration of 0.3 a frame of 0.03 seconds adds 0.08.
    const float difference = std::abs(std::abs(a) - std::abs(value));
    float remaining = duration;
    while (remaining > 0) {
        if (material->HasProperty(kAlpha))
            material->SetFloat(kAlpha, AlphaOf(*material) + (1 / duration) * Time::Delta() * difference * sign);
        AssignMaterial();
        remaining -= Time::Delta();
        co_await NextFrame();
    }
}

void BackgroundFader::Describe(Type<BackgroundFader>& type) {
    type.Field("duration", &BackgroundFader::duration).Field("image", &BackgroundFader::image);
}

void BackgroundFader::OnCreated() {
    if (!image) image = GetComponent<Image>();
    transform->SetLocalScale({2, 2, 1});
}

void BackgroundFader::FadeIn() {
    // Looked up again because FadeIn may find the image still unset, for instance when it was
    // added after creation.
    if (!image) image = GetComponent<Image>();
    if (image) Tweens::Fade(image, kShownAlpha, duration);
}

void BackgroundFader::FadeOut() {
    if (image) Tweens::Fade(image, 0, duration);
}

void ResolutionScale::Describe(Type<ResolutionScale>& type) { type.Field("aspect", &ResolutionScale::aspect); }

// How much wider the screen is than the design: a camera aspect of 1.9 over 1.77 gives about 1.07,
// which ScaleFor turns into 1.06. Without a main camera the factor is 1, so the scale is 1.025.
float ResolutionScale::AspectFactor() const {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->Aspect() / aspect : 1.f;
}

float ResolutionScale::ScaleFor(float factor) {
    if (factor <= 1) return 1.025f;
    if (factor <= 1.1f) return 1.06f;
    return 1.1f;
}

void ResolutionScale::Scale() {
    const float s = ScaleFor(AspectFactor());
    transform->SetLocalScale({s * kBaseScale.x, s * kBaseScale.y, s});
}

void ResolutionPosition::Describe(Type<ResolutionPosition>& type) {
    type.Field("directionType", &ResolutionPosition::directionType);
}

float ResolutionPosition::Width(const Camera& camera) {
    return camera.orthographicSize * camera.Aspect() * kWidthShare;
}

float ResolutionPosition::Height(const Camera& camera) { return camera.orthographicSize * kHeightShare; }

// Offsets are multiples of the camera-based width and height. With an orthographic size of 5 and
// an aspect of 2, the width is about 0.069 and the height 0.0358, so Right gives x = 0.069 and Top
// gives y = 0.039.
Vector3 ResolutionPosition::LocalPositionDependingOnResolution(const Camera& camera, ColliderDirectionType type) {
    const float w = Width(camera);
    const float h = Height(camera);
    switch (type) {
        case ColliderDirectionType::Right: return {w, 0, 0};
        case ColliderDirectionType::Left: return {-w, 0, 0};
        case ColliderDirectionType::Top: return {0, 1.1f * h, 0};
        case ColliderDirectionType::Down: return {0, -1.1f * h, 0};
        case ColliderDirectionType::DownMovable: return {0, -4.5f * h, 0};
        case ColliderDirectionType::TopButton: return {0, 0.75f * h, 0};
        case ColliderDirectionType::TopLeft: return {-0.85f * w, 0.75f * h, 0};
        case ColliderDirectionType::BottomRight: return {w + 0.75f, -0.85f * h, 0};
        case ColliderDirectionType::TopMovable: return {0, 1.85f * h, 0};
    }
    // Reached only by a value outside the enumeration, as each enumerator returns above; a new
    // enumerator needs its own case.
    throw RangeError("The window has no place for that direction");
}

void ResolutionPosition::Start() {
    if (const Ref<Camera> camera = Camera::Main())
        transform->SetLocalPosition(LocalPositionDependingOnResolution(*camera, directionType));
}

void SetActiveWithDelay::OnCreated() {
    gameRoom = FindObjectOfType<GameRoom>();
    // Without a placing component the type keeps its default, Right.
    if (const Ref<ResolutionPosition> position = GetComponent<ResolutionPosition>()) type = position->directionType;
}

Vector3 SetActiveWithDelay::localPositionDependingOnResolution() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    // Any type but Left counts as Right here, the same rule that ShiftPlatform uses to choose its
    // direction.
    return ResolutionPosition::LocalPositionDependingOnResolution(
        *camera, type == ColliderDirectionType::Left ? ColliderDirectionType::Left : ColliderDirectionType::Right);
}

void SetActiveWithDelay::ShiftPlatform() {
    const float shift = type == ColliderDirectionType::Left ? -kShift : kShift;
    transform->SetPosition(transform->Position() + Vector3{shift, 0, 0});
}

Task SetActiveWithDelay::StartBehaviour() {
    const Ref<BoxCollider2D> box = GetComponent<BoxCollider2D>();
    co_await Seconds(kOffDelay);
    if (box) box->SetEnabled(false);
    // Counted after the first delay: with a TimeBeforeShake of 2, the collider comes back about
    // 2.85 seconds after the routine began. Without a game room only the fixed part is waited.
    co_await Seconds((gameRoom ? gameRoom->TimeBeforeShake : 0.f) + kAfterShake);
    if (type != ColliderDirectionType::TopMovable) {
        // The shift must come before the mover is added, because the mover takes the position it
        // finds in its Start as the beginning of its way.
        ShiftPlatform();
        const Ref<MoveHorizontally> mover = sceneObject->AddComponent<MoveHorizontally>();
        // The mover reads this target in its Start, so the code relies on Start running after this
        // assignment.
        mover->targetPosition = localPositionDependingOnResolution();
    }
    if (box) box->SetEnabled(true);
}

void MoveHorizontally::Start() {
    direction = transform->Position().x < targetPosition.x ? Vector3::Right() : Vector3::Left();
    moveRoutine = Run(MoveToTarget(transform->LocalPosition()));
}

Task MoveHorizontally::MoveToTarget(Vector3 start) {
    while (std::abs(transform->LocalPosition().x - targetPosition.x) > kArrived) {
        // Each frame lands a share of the way from where the move began, as the window's design has it.
        const float t = std::clamp(Time::Delta() * speed, 0.f, 1.f);
        transform->SetLocalPosition(start + (targetPosition - start) * t);
        co_await NextFrame();
    }
    moveRoutine = {};
}

void MoveVertically::Describe(Type<MoveVertically>& type) {
    type.Field("speed", &MoveVertically::speed).Field("heightBarrier", &MoveVertically::heightBarrier);
}

// The side of zero on which the object begins decides its direction, which points back towards
// zero; a height of exactly 0 counts as the upper side.
void MoveVertically::OnCreated() {
    if (transform->LocalPosition().y < 0) {
        heightBarrier = -heightBarrier;
        direction = Vector3::Up();
    } else {
        direction = Vector3::Down();
    }
}

void MoveVertically::Update() {
    // Only distances from zero are compared, so the barrier's sign has no effect here. With a
    // barrier of 2, an object at -3 rises until it is no lower than about -2.1, then stays.
    if (std::abs(transform->LocalPosition().y) - std::abs(heightBarrier) > 0.1f)
        transform->SetPosition(transform->Position() + direction * (Time::Delta() * speed));
}

}  // namespace Zelk::Quorvane::Games::MapMain
