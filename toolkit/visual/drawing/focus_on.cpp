/*
 * Frames objects or bounds with an orthographic camera by flying its position and size to computed
 * values. A look request stores its settings and calls `GoFly`, which records the camera's present
 * state, measures the banners and the subject, and computes the final state. `LateUpdate` then
 * blends between the two states along the curve until the duration has passed. `MoveCamaraNow`
 * uses the same measuring and target code without a flight, and `LoadCam` flies to a saved state
 * without measuring.
 */
#include "toolkit/visual/drawing/focus_on.h"

#include <cfloat>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/services/device.h"

namespace Zelk::Modules::Drawing::CameraManagement {
namespace {

constexpr float kSmallScreenInches = 7.2f;
// Serves two tests: the length of a box's half-size vector and the product of its x and y half
// sizes.
constexpr float kLeastExtent = 0.3f;
constexpr float kHalfTurn = 180;
constexpr float kQuarterTurn = 90;
constexpr float kEighthTurn = 45;
// Divides a turn of at most 45 degrees, so the widening weight never exceeds 45 / 270, one sixth.
constexpr float kWideningDegrees = 270;
// Upper limit, in flight durations, of the share given to the curve: a frame that comes 30
// durations late reads the curve at 10.
constexpr float kLongestFlights = 10;

// Returns a reference so that callers can assign the instance as well as read it; the static
// inside is built on first use.
Ref<FocusOn>& Registered() {
    static Ref<FocusOn> registered;
    return registered;
}

float Lerp(float p, float q, float t) { return p + (q - p) * Math::Clamp01(t); }

// Unscaled time lets a flight go on while game time is slowed or paused.
float RealNow() { return ::Engine::Time::Unscaled(); }

}  // namespace

void FocusOn::Describe(Type<FocusOn>& type) {
    type.Field("cam", &FocusOn::cam)
        .Field("objectsForFocus", &FocusOn::objectsForFocus)
        .Field("animDuration", &FocusOn::animDuration)
        .Field("objectSpace", &FocusOn::objectSpace)
        .Field("objectSpaceSmall", &FocusOn::objectSpaceSmall)
        .Field("useUiSpace", &FocusOn::useUiSpace)
        .Field("dontCheckChildInObjects", &FocusOn::dontCheckChildInObjects)
        .Field("horizontalPos", &FocusOn::horizontalPos)
        .Field("horizontalPosSmall", &FocusOn::horizontalPosSmall)
        .Field("verticalPos", &FocusOn::verticalPos)
        .Field("verticalPosSmall", &FocusOn::verticalPosSmall)
        .Field("objectsBannerUp", &FocusOn::objectsBannerUp)
        .Field("objectsBannerDown", &FocusOn::objectsBannerDown)
        .Field("objectsBannerLeft", &FocusOn::objectsBannerLeft)
        .Field("objectsBannerRight", &FocusOn::objectsBannerRight)
        .Field("uiCam", &FocusOn::uiCam)
        .Field("flyingCurve", &FocusOn::flyingCurve);
}

// Tries the registered instance, then one found in the scene, and last adds one to the main
// camera, which then serves as both cameras. Without a main camera the result is empty, so callers
// must test it.
Ref<FocusOn> FocusOn::instance() {
    if (Registered()) return Registered();
    if (const Ref<FocusOn> found = FindObjectOfType<FocusOn>()) return found;
    const Ref<Camera> main = Camera::Main();
    if (!main) return {};
    const Ref<FocusOn> added = main->sceneObject->AddComponent<FocusOn>();
    added->cam = added->uiCam = main;
    return added;
}

void FocusOn::OnCreated() {
    // The newest instance takes over the registration.
    Registered() = Ref<FocusOn>(this);
    const float dpi = Services::Device().Dpi();
    const float diagonal = std::hypot(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // An unknown density, reported as 0, counts as a large screen. 1920 by 1080 at 320 dpi has a
    // diagonal of about 6.9 inches and counts as small.
    isSmallScreen_ = dpi > 0 && diagonal / dpi < kSmallScreenInches;
    flying_ = false;
}

void FocusOn::Start() {
    if (!cam) cam = Camera::Main();
    CalcBannersSize();
}

void FocusOn::LateUpdate() {
    if (flying_) SetCurrentPos(RealNow() - timeStartFly_);
}

void FocusOn::OnDestroyed() {
    // Clears the registration only if it is its own, so destroying an older instance does not drop
    // a newer one.
    if (Registered() == Ref<FocusOn>(this)) Registered() = {};
}

Ref<Camera> FocusOn::Cam() {
    if (!cam) cam = Camera::Main();
    return cam;
}

// Overwrites the component's fields, so the values last beyond this flight. The large and small
// screen variants get the same numbers. A negative `size` means 1, and negative shifts become 0.
void FocusOn::SetSettings(float time, float size, bool noint, bool nochild, float hpos, float vpos) {
    dontCheckChildInObjects = nochild;
    useUiSpace = !noint;
    objectSpace = objectSpaceSmall = size < 0 ? 1 : size;
    animDuration = time;
    horizontalPos = horizontalPosSmall = std::max(hpos, 0.f);
    verticalPos = verticalPosSmall = std::max(vpos, 0.f);
}

void FocusOn::LookAt(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                     const std::vector<Ref<SceneObject>>& objects) {
    SetSettings(time, size, noint, nochild, hpos, vpos);
    // The list is kept, so a later `MoveCamaraNow` frames the same objects.
    objectsForFocus.assign(objects.begin(), objects.end());
    GoFly();
}

void FocusOn::LookAt(const Bounds& bounds, float time, float size, bool noint, bool nochild, float hpos, float vpos) {
    SetSettings(time, size, noint, nochild, hpos, vpos);
    GoFly(bounds);
}

// Counterpart of `LookAtSmall`: on a given screen exactly one of them acts, so a caller can issue
// both with different settings. The result tells whether this one did.
bool FocusOn::LookAtBig(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                        const std::vector<Ref<SceneObject>>& objects) {
    if (isSmallScreen_) return false;
    LookAt(time, size, noint, nochild, hpos, vpos, objects);
    return true;
}

bool FocusOn::LookAtBig(const Bounds& bounds, float time, float size, bool noint, bool nochild, float hpos,
                        float vpos) {
    if (isSmallScreen_) return false;
    LookAt(bounds, time, size, noint, nochild, hpos, vpos);
    return true;
}

bool FocusOn::LookAtSmall(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                          const std::vector<Ref<SceneObject>>& objects) {
    if (!isSmallScreen_) return false;
    LookAt(time, size, noint, nochild, hpos, vpos, objects);
    return true;
}

bool FocusOn::LookAtSmall(const Bounds& bounds, float time, float size, bool noint, bool nochild, float hpos,
                          float vpos) {
    if (!isSmallScreen_) return false;
    LookAt(bounds, time, size, noint, nochild, hpos, vpos);
    return true;
}

void FocusOn::GoFly(const std::optional<Bounds>& bounds) {
    // `StopFly` sets this flag, after which look requests still store their settings but start no
    // flight.
    if (isStop_) return;
    PrepareDataForFly(bounds);
    timeStartFly_ = RealNow();
    flying_ = true;
}

void FocusOn::PrepareDataForFly(const std::optional<Bounds>& bounds) {
    if (std::abs(objectSpace) < FLT_MIN || std::abs(objectSpaceSmall) < FLT_MIN) {
        Log::Error("CamScript Error: size = 0");
    }
    const Ref<Camera> camera = Cam();
    // The start is read from the camera as it stands, so a request made in the middle of a flight
    // continues from there without a jump.
    oldCamSize_ = camera->orthographicSize;
    oldCamPos_ = camera->transform->Position();
    CalcBannersSize();
    if (bounds) {
        focusBound_ = *bounds;
        boundAspect_ = focusBound_.Size().x / focusBound_.Size().y;
    } else {
        if (objectsForFocus.empty()) Log::Error("CamScript Error: objectsFor Focus array is empty");
        MeasureObjects();
    }
    // Needs the banner shares, `focusBound_` and `boundAspect_`, so it has to come after all the
    // measuring.
    CalculateTarget();
    if (flyingCurve.Empty()) flyingCurve = Curve::Linear(0, 0, 1, 1);
}

void FocusOn::MeasureObjects() {
    // Starts with an empty box, which `AddBounce` treats as nothing, so the first accepted
    // renderer sets the bounds alone.
    focusBound_ = Bounds();
    for (const Ref<SceneObject>& object : objectsForFocus) {
        if (!object) continue;
        const std::vector<Ref<Renderer>> renderers =
            dontCheckChildInObjects ? object->GetComponents<Renderer>() : object->GetComponentsInChildren<Renderer>();
        for (const Ref<Renderer>& renderer : renderers) {
            Bounds box = renderer->WorldBounds();
            if (box.extents.Magnitude() < kLeastExtent) continue;
            float angle = std::fmod(renderer->transform->EulerAngles().z, kHalfTurn);
            float ex = box.extents.x;
            float ey = box.extents.y;
            // Drops thin boxes too: half sizes 10 and 0.02 pass the length test, but their product
            // is 0.2. It also keeps zero out of the divisions below.
            if (ex * ey < kLeastExtent) continue;
            // Folds the turn into a quarter, since a box turned by 120 degrees has the same
            // outline size as one turned by 60.
            if (angle > kQuarterTurn) angle = kHalfTurn - angle;
            // A turned object's box holds more than the object: widen the longer side less than it turned.
            const float t = (angle <= kEighthTurn ? angle : kQuarterTurn - angle) / kWideningDegrees;
            if (ex > ey) {
                ex *= Lerp(1, ex / ey, t);
            } else {
                ey *= Lerp(1, ey / ex, t);
            }
            // Mixes the two half sizes by the share of a quarter turn. With 4 and 2 at 30 degrees,
            // the weight is 30 / 270, the longer side grows to 4.44, and a mix of one third gives
            // about 3.63 by 2.81.
            box.extents = {Lerp(ex, ey, angle / kQuarterTurn), Lerp(ey, ex, angle / kQuarterTurn), box.extents.z};
            focusBound_ = AddBounce(focusBound_, box);
        }
    }
    boundAspect_ = focusBound_.Size().x / focusBound_.Size().y;
}

// A box of zero size stands for no box and is ignored; joining it would pull its centre into the
// result.
Bounds FocusOn::AddBounce(const Bounds& b1, const Bounds& b2) {
    if (b1.Size() == Vector3::Zero()) return b2;
    if (b2.Size() == Vector3::Zero()) return b1;
    return Bounds::MinMax(Vector3::Min(b1.Min(), b2.Min()), Vector3::Max(b1.Max(), b2.Max()));
}

// Measures how much of the UI camera's view each banner group covers, as a share of full height or
// width. Without a UI camera all shares stay 0.
void FocusOn::CalcBannersSize() {
    bannerDown_ = bannerUp_ = bannerLeft_ = bannerRight_ = 0;
    if (!uiCam) return;
    // The orthographic size is half the view's height, hence the 2 * h and 2 * w in the divisions.
    const float h = uiCam->orthographicSize;
    const float w = h * uiCam->Aspect();
    const Vector3 centre = uiCam->transform->Position();
    const auto measure = [&](const std::vector<Ref<SceneObject>>& objects) {
        Bounds box;
        for (const Ref<SceneObject>& object : objects) {
            if (!object) continue;
            for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
                box = AddBounce(box, renderer->WorldBounds());
            }
        }
        return box;
    };
    const auto has = [](const Bounds& box) { return box.extents.Magnitude() > FLT_MIN; };
    if (const Bounds box = measure(objectsBannerDown); has(box)) {
        // With the centre at 0 and h = 5, a banner whose top is at -4 covers (-4 + 5) / 10 = 0.1.
        // A banner wholly outside its edge would give a negative share and counts as 0.
        bannerDown_ = std::max(box.Max().y - (centre.y - h), 0.f) / (2 * h);
    }
    if (const Bounds box = measure(objectsBannerUp); has(box)) {
        bannerUp_ = std::max(centre.y + h - box.Min().y, 0.f) / (2 * h);
    }
    if (const Bounds box = measure(objectsBannerLeft); has(box)) {
        bannerLeft_ = std::max(box.Max().x - (centre.x - w), 0.f) / (2 * w);
    }
    if (const Bounds box = measure(objectsBannerRight); has(box)) {
        bannerRight_ = std::max(centre.x + w - box.Min().x, 0.f) / (2 * w);
    }
}

// Finds the camera size at which the bounds fit the free part of the view, then the position that
// centres them there.
void FocusOn::CalculateTarget() {
    const Ref<Camera> camera = Cam();
    const float aspect = camera->Aspect();
    const float ex = focusBound_.extents.x;
    const float ey = focusBound_.extents.y;
    float size = 0;
    if (useUiSpace) {
        const float freeWidth = 1 - bannerLeft_ - bannerRight_;
        const float freeHeight = 1 - bannerUp_ - bannerDown_;
        // Compares the shape of the bounds with that of the free area to see which side limits the
        // fit. With aspect 2, a lower banner of 0.2 and half sizes 1 by 4, height limits: 4 / 0.8
        // = 5, a view 10 high with 8 left free.
        size = boundAspect_ < aspect * freeWidth / freeHeight ? ey / freeHeight : (ex / aspect) / freeWidth;
    } else {
        size = boundAspect_ < aspect ? ey : ex / aspect;
    }
    // The divisor is the share of the free space to fill: 0.5 doubles the camera's size, so the
    // subject takes up half.
    newCamSize_ = size / (isSmallScreen_ ? objectSpaceSmall : objectSpace);

    float x = focusBound_.center.x;
    float y = focusBound_.center.y;
    if (useUiSpace) {
        // Shifts the camera toward the larger banner, by half the difference in covered width. In
        // the case above y moves by 5 * (0 - 0.2) = -1, which puts the subject in the middle of
        // the free 8 units.
        x += newCamSize_ * (bannerRight_ - bannerLeft_) * aspect;
        y += newCamSize_ * (bannerUp_ - bannerDown_);
    }
    const float hp = isSmallScreen_ ? horizontalPosSmall : horizontalPos;
    const float vp = isSmallScreen_ ? verticalPosSmall : verticalPos;
    // The shifts are in half views and move the camera left and down, so the subject appears
    // further right and up. The camera's own z is kept.
    newCamPos_ = {x - newCamSize_ * hp * aspect, y - vp * newCamSize_, camera->transform->Position().z};
}

void FocusOn::SetCurrentPos(float time) {
    const float share = std::min(time / animDuration, kLongestFlights);
    const float k = flyingCurve.Evaluate(share);
    const Ref<Camera> camera = Cam();
    // The blend is not limited to 0 to 1, so a curve that overshoots carries the camera past its
    // target and back.
    camera->orthographicSize = oldCamSize_ + (newCamSize_ - oldCamSize_) * k;
    camera->transform->SetPosition(oldCamPos_ + (newCamPos_ - oldCamPos_) * k);
    // Tested after the camera is placed, so the last frame still applies the curve's end value.
    if (share >= 1) flying_ = false;
}

// With `setFinalPos` the camera jumps to the last computed target; otherwise it stays where the
// flight had brought it.
void FocusOn::StopFly(bool setFinalPos) {
    if (setFinalPos) {
        const Ref<Camera> camera = Cam();
        camera->transform->SetPosition(newCamPos_);
        camera->orthographicSize = newCamSize_;
    }
    isStop_ = true;
    flying_ = false;
}

// The screen class given here replaces the detected one for later calls too, including the choice
// between `LookAtBig` and `LookAtSmall`. Banner shares are those of the last measurement.
void FocusOn::MoveCamaraNow(bool useSmallScreen) {
    const Ref<Camera> camera = Cam();
    isSmallScreen_ = useSmallScreen;
    MeasureObjects();
    CalculateTarget();
    camera->transform->SetPosition(newCamPos_);
    camera->orthographicSize = newCamSize_;
}

FocusOn::CamState FocusOn::SaveCam() const {
    // Being const, it cannot fill in a missing camera as `Cam` does, so it returns a default
    // state.
    if (!cam) return {};
    return {cam->transform->Position(), cam->orthographicSize};
}

// Takes the target straight from the saved state, z included, and leaves `time` as the new
// `animDuration`. Unlike `GoFly` it does not look at `isStop_`, so it also flies after `StopFly`.
void FocusOn::LoadCam(CamState state, float time) {
    newCamPos_ = state.pos;
    newCamSize_ = state.size;
    animDuration = time;
    const Ref<Camera> camera = Cam();
    oldCamSize_ = camera->orthographicSize;
    oldCamPos_ = camera->transform->Position();
    // The flight starts now and runs forward, so that the camera neither jumps to the end nor stays put.
    timeStartFly_ = RealNow();
    if (flyingCurve.Empty()) flyingCurve = Curve::Linear(0, 0, 1, 1);
    flying_ = true;
}

}  // namespace Zelk::Modules::Drawing::CameraManagement
