/*
 * Frames objects or a given box with an orthographic camera, flies the camera there, and offers
 * this to scenario scripts as commands, beside commands for voices and for the script's end. A
 * framing runs in a fixed order, since each step reads the one before: the screen shares taken by
 * the interface, the box to show, the camera size, the camera position, and the speed per second.
 * LateUpdate then moves the camera until the target is within one frame's reach. The script stages
 * reach the camera through one shared instance, so settings stored by one command stay in force
 * for later ones. Small and normal screens have their own settings, and isSmallScreen picks
 * between them.
 */
#include "games/drawing/camera.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include "app/core/settings/globals_manager.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "games/drawing/data.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/scenario/older/scenario_player.h"
#include "toolkit/scenario/older/scenario_utils.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

namespace Scenario = Zelk::Modules::ToolKit::Scenario;
using Scenario::Args;
using Scenario::ScenarioEntry;
using Scenario::ScenarioStages::Registry;
using Scenario::ScenarioStages::Stage;

/// A screen below this diagonal in inches is small.
constexpr float kSmallScreenInches = 7.2f;

// A default box stands for "nothing gathered yet" throughout this code.
bool HasNoSize(const Bounds& b) { return b.Size() == Vector3(); }

/// The renderers of the object, and of its active children when `children` is set.
void CollectRenderers(const Ref<Transform>& at, bool children, bool isRoot, std::vector<Ref<Renderer>>& out) {
    // An inactive child drops out with everything below it. The root is taken even when inactive,
    // because the caller named it.
    if (!isRoot && !at->sceneObject->ActiveSelf()) return;
    for (const Ref<Renderer>& renderer : at->sceneObject->GetComponents<Renderer>()) out.push_back(renderer);
    if (!children) return;
    for (int i = 0; i < at->ChildCount(); ++i) CollectRenderers(at->GetChild(i), true, false, out);
}

/// A renderer's box with its turn about the view axis folded in: a quarter turn swaps width and height, and an eighth
/// blends them, the larger grown a little.
std::optional<Bounds> TurnedBox(const Renderer& renderer) {
    Bounds b = renderer.WorldBounds();
    // Tiny boxes are left out, so they do not influence the framing.
    if (b.extents.Magnitude() < 0.3f) return std::nullopt;
    // Folds the angle into 0 to 90, since a box looks the same after a half turn and mirrored
    // turns have the same extent: -30 becomes 330, then 150, then 30.
    float d = std::fmod(renderer.transform->EulerAngles().z, 360.f);
    if (d < 0) d += 360;
    d = std::fmod(d, 180.f);
    if (d > 90) d = 180 - d;
    float ex = b.extents.x;
    float ey = b.extents.y;
    // Also keeps both extents away from zero for the divisions below.
    if (ex * ey < 0.3f) return std::nullopt;
    // The weight is 0 at 0 and 90 degrees and peaks at 45 with 45 / 270 = 1/6. For extents 4 and 1
    // at 45 degrees, the 4 grows by Lerp(1, 4, 1/6) = 1.5 to 6, and the blend below makes both
    // extents 3.5.
    const float w = (d <= 45 ? d : 90 - d) / 270;
    if (ex > ey) {
        ex *= Math::Lerp(1.f, ex / ey, w);
    } else {
        ey *= Math::Lerp(1.f, ey / ex, w);
    }
    // At 90 degrees the blend is a full swap: 4 by 1 becomes 1 by 4. Depth is left alone.
    b.extents = Vector3(Math::Lerp(ex, ey, d / 90), Math::Lerp(ey, ex, d / 90), b.extents.z);
    return b;
}

/// The merged box of the renderers of each listed object (and their children); objects that are gone are skipped.
Bounds RenderersBox(const std::vector<Ref<SceneObject>>& objects) {
    // Takes the world boxes as they are, without the turn handling and the size threshold that
    // BoundOf applies.
    Bounds merged;
    for (const Ref<SceneObject>& object : objects) {
        if (!object) continue;
        std::vector<Ref<Renderer>> renderers;
        CollectRenderers(object->transform, true, true, renderers);
        for (const Ref<Renderer>& renderer : renderers) merged = VuruzCam2::add(merged, renderer->WorldBounds());
    }
    return merged;
}

}  // namespace

}  // namespace Zelk::Quorvane::Games::DudovovADU

namespace Zelk::Quorvane::Games::DudovovADU::Kelvo {

// The names here are how the fields are reached through the type. Run-time state, such as the
// flight's target and speed, the stop flag and the objects in focus, is not listed.
void VuruzCam2::Describe(Type<VuruzCam2>& type) {
    type.Field("cam", &VuruzCam2::cam)
        .Field("uiCam", &VuruzCam2::uiCam)
        .Field("animDuration", &VuruzCam2::animDuration)
        .Field("objectSpace", &VuruzCam2::objectSpace)
        .Field("objectSpaceSmall", &VuruzCam2::objectSpaceSmall)
        .Field("useUiSpace", &VuruzCam2::useUiSpace)
        .Field("dontCheckChildInObjects", &VuruzCam2::dontCheckChildInObjects)
        .Field("horizontalPos", &VuruzCam2::horizontalPos)
        .Field("horizontalPosSmall", &VuruzCam2::horizontalPosSmall)
        .Field("verticalPos", &VuruzCam2::verticalPos)
        .Field("verticalPosSmall", &VuruzCam2::verticalPosSmall)
        .Field("objectsBannerUp", &VuruzCam2::objectsBannerUp)
        .Field("objectsBannerDown", &VuruzCam2::objectsBannerDown)
        .Field("objectsBannerLeft", &VuruzCam2::objectsBannerLeft)
        .Field("objectsBannerRight", &VuruzCam2::objectsBannerRight)
        .Field("minSize", &VuruzCam2::minSize)
        .Field("maxSize", &VuruzCam2::maxSize);
}

void VuruzCam2::OnCreated() {
    BehaviourSingleton::OnCreated();
    // Measured once, at creation. moveCamaraNow can overwrite it, and the later framings follow
    // the new value.
    isSmallScreen = Zelk::ToolKit::SystemUtilitiesProxy::ScreenSize() < kSmallScreenInches;
    flying_ = false;
}

void VuruzCam2::Start() {
    if (!cam) cam = Camera::Main();
    calcBannersSize();
}

Bounds VuruzCam2::add(const Bounds& a, const Bounds& b) {
    // An empty box must not take part in the union, or it would pull the result to the origin: a
    // box from 5 to 6 would become one from 0 to 6.
    if (HasNoSize(a)) return b;
    if (HasNoSize(b)) return a;
    return Bounds::MinMax(Vector3::Min(a.Min(), b.Min()), Vector3::Max(a.Max(), b.Max()));
}

Bounds VuruzCam2::BoundOf(const std::vector<Ref<SceneObject>>& objects, bool ownRenderersOnly) {
    // Stays empty when nothing usable is found. The size then comes out as 0, and the flight keeps
    // the current view.
    Bounds bound;
    for (const Ref<SceneObject>& object : objects) {
        if (!object) continue;
        std::vector<Ref<Renderer>> renderers;
        CollectRenderers(object->transform, !ownRenderersOnly, true, renderers);
        for (const Ref<Renderer>& renderer : renderers) {
            if (const auto box = TurnedBox(*renderer)) bound = add(bound, *box);
        }
    }
    return bound;
}

void VuruzCam2::calcBannersSize() {
    // Cleared first, so without a usable interface camera the whole screen counts as free.
    bannerDown = bannerUp = bannerLeft = bannerRight = 0;
    if (!uiCam) return;
    const float size = uiCam->orthographicSize;
    const float aspect = uiCam->Aspect();
    const Vector3 at = uiCam->transform->Position();
    // Written as negated comparisons so that NaN is turned away too.
    if (!(size > 0) || !(aspect > 0)) return;
    // An empty list or a box without size takes no room, instead of being measured from the
    // origin.
    const auto share = [](const std::vector<Ref<SceneObject>>& list, auto&& measure) {
        if (list.empty()) return 0.f;
        const Bounds merged = RenderersBox(list);
        if (HasNoSize(merged)) return 0.f;
        return measure(merged);
    };
    // The share of the screen height from the bottom edge up to the banner's top. With the camera
    // at y 0, size 5 and a banner top at -4, it is (-4 + 5) / 10 = 0.1. A banner wholly below the
    // screen gives 0, not a negative share.
    bannerDown = share(objectsBannerDown,
                       [&](const Bounds& m) { return std::max(m.Max().y - (at.y - size), 0.f) / (2 * size); });
    bannerUp =
        share(objectsBannerUp, [&](const Bounds& m) { return std::max((at.y + size) - m.Min().y, 0.f) / (2 * size); });
    // The same across the width, where half the screen is size * aspect.
    bannerLeft = share(objectsBannerLeft, [&](const Bounds& m) {
        return std::max(m.Max().x - (at.x - size * aspect), 0.f) / (2 * size * aspect);
    });
    bannerRight = share(objectsBannerRight, [&](const Bounds& m) {
        return std::max((at.x + size * aspect) - m.Min().x, 0.f) / (2 * size * aspect);
    });
}

void VuruzCam2::calcObjectBound() {
    focusBound = BoundOf(objectsForFocus, dontCheckChildInObjects);
    // Aspect 0 stands in for a box without height and avoids the division.
    boundAspect = focusBound.Size().y > 0 ? focusBound.Size().x / focusBound.Size().y : 0;
}

void VuruzCam2::calcCamSize() {
    if (!cam) return;
    const float s = cam->orthographicSize;
    const float a = cam->Aspect();
    float size = 0;
    if (useUiSpace) {
        // The aspect of the area that the banners leave free. With a camera aspect of 2 and a
        // bottom share of 0.2 it is 2 * 1 / 0.8 = 2.5. A box with extents 2 by 1 has aspect 2, so
        // height is the tighter side and the size is 1 / 0.8 = 1.25: a view 2.5 high, of which the
        // free 0.8 is exactly the box's 2.
        const float freeAspect = s * a * (1 - bannerRight - bannerLeft) / (s * (1 - bannerUp - bannerDown));
        size = boundAspect < freeAspect ? focusBound.extents.y / (1 - bannerUp - bannerDown)
                                        : focusBound.extents.x / a / (1 - bannerLeft - bannerRight);
    } else {
        size = boundAspect < a ? focusBound.extents.y : focusBound.extents.x / a;
    }
    // The space setting is the part of the free area that the box may fill along its tighter side,
    // so a smaller value gives a larger view: at 0.9 a size of 1.8 becomes 2.
    newCamSize = size / (isSmallScreen ? objectSpaceSmall : objectSpace);
    // The guard only bounds a size that a framing gave: nothing to frame keeps the view rather than fly to a bound.
    if (!(std::isfinite(newCamSize) && newCamSize > 0)) return;
    // A limit of zero or less is switched off. The maximum is applied last and wins if the two
    // conflict.
    if (minSize > 0) newCamSize = std::max(newCamSize, minSize);
    if (maxSize > 0) newCamSize = std::min(newCamSize, maxSize);
}

void VuruzCam2::calcCamPosition() {
    if (!cam) return;
    const float a = cam->Aspect();
    float cx = focusBound.center.x;
    float cy = focusBound.center.y;
    if (useUiSpace) {
        // Centres the box in the free area, not on the whole screen. A right banner with share 0.2
        // moves the free centre left by 0.2 of half the width, so the camera moves right by as
        // much. This needs newCamSize, so calcCamSize has to run first.
        cx += newCamSize * (bannerRight - bannerLeft) * a;
        cy += newCamSize * (bannerUp - bannerDown);
    }
    const float h = isSmallScreen ? horizontalPosSmall : horizontalPos;
    const float v = isSmallScreen ? verticalPosSmall : verticalPos;
    // The offsets are in half screens and move the camera the opposite way, so a positive value
    // shows the target further right or up: 0.5 across is a quarter of the full width. Depth stays
    // as it is.
    newCamPos = Vector3(cx - newCamSize * h * a, cy - v * newCamSize, cam->transform->Position().z);
}

bool VuruzCam2::TargetIsSound() const {
    // NaN and infinity fail here as well as a size of zero or less. Depth is not tested.
    return std::isfinite(newCamSize) && newCamSize > 0 && std::isfinite(newCamPos.x) && std::isfinite(newCamPos.y);
}

void VuruzCam2::calcStepValues() {
    if (!cam) return;
    // A framing that gives no size, or none that a camera can take, keeps the view where it is.
    if (!TargetIsSound()) {
        // With the target equal to the current view the steps come out as zero, and LateUpdate
        // ends the flight without moving.
        newCamSize = cam->orthographicSize;
        newCamPos = cam->transform->Position();
    }
    const float infinity = std::numeric_limits<float>::infinity();
    // An infinite step tells LateUpdate to land at once, and it keeps the zero out of the
    // divisions below.
    if (animDuration == 0) {
        stepCamSize = infinity;
        stepCamPos = Vector3(infinity, infinity, infinity);
        return;
    }
    // Differences too small to see are dropped, so that the step is exactly zero instead of a slow
    // drift. The same is done for the position below.
    if (std::abs(newCamSize - cam->orthographicSize) <= 0.001f) newCamSize = cam->orthographicSize;
    // Units per second: from size 5 to 8 in 0.5 seconds is 6.
    stepCamSize = (newCamSize - cam->orthographicSize) / animDuration;
    if (Vector3::Distance(cam->transform->Position(), newCamPos) <= 0.001f) newCamPos = cam->transform->Position();
    stepCamPos = (newCamPos - cam->transform->Position()) / animDuration;
}

void VuruzCam2::goFly() {
    // After StopFly, framing by objects does nothing until ResumeFly is called.
    if (isStop) return;
    // These messages do not stop the framing. An empty list gives an empty box, and calcStepValues
    // then keeps the view.
    if (objectsForFocus.empty()) Log::Error("CamScript Error: objectsFor Focus array is empty");
    if (objectSpace == 0 || objectSpaceSmall == 0) Log::Error("CamScript Error: size = 0");
    if (!cam) cam = Camera::Main();
    if (!cam) return;
    // Measured again for each flight, so interface objects that have moved since Start are taken
    // into account.
    calcBannersSize();
    calcObjectBound();
    calcCamSize();
    calcCamPosition();
    calcStepValues();
    flying_ = true;
}

void VuruzCam2::goFly(const Bounds& box) {
    if (!cam) cam = Camera::Main();
    if (!cam) return;
    calcBannersSize();
    // The box is used as given, in place of one gathered from objectsForFocus.
    focusBound = box;
    boundAspect = box.Size().y > 0 ? box.Size().x / box.Size().y : 0;
    calcCamSize();
    calcCamPosition();
    calcStepValues();
    flying_ = true;
}

void VuruzCam2::StopFly(bool setFinalPos) {
    // The jump to the target is made only if the target is one a camera can take. The flight stops
    // either way.
    if (setFinalPos && cam && TargetIsSound()) {
        cam->orthographicSize = newCamSize;
        cam->transform->SetPosition(newCamPos);
    }
    isStop = true;
    flying_ = false;
}

// Lifts the block but does not take up the interrupted flight, because flying_ stays false until a
// new one starts.
void VuruzCam2::ResumeFly() { isStop = false; }

void VuruzCam2::moveCamaraNow(bool useSmallScreen) {
    // The choice outlasts this call and decides which settings later commands use.
    isSmallScreen = useSmallScreen;
    if (!cam) cam = Camera::Main();
    if (!cam) return;
    // Works with the banner shares as last measured, unlike goFly, and sets the camera directly
    // without computing steps.
    calcObjectBound();
    calcCamSize();
    calcCamPosition();
    if (!TargetIsSound()) return;
    cam->orthographicSize = newCamSize;
    cam->transform->SetPosition(newCamPos);
}

void VuruzCam2::StoreCommon(float time, bool noint, bool nochild) {
    // The script flags are negative: "noint" turns the interface allowance off. animDuration is
    // also what the script stages read to know how long to wait.
    animDuration = time;
    useUiSpace = !noint;
    dontCheckChildInObjects = nochild;
}

void VuruzCam2::focuson(float time, float size, float size_small, bool noint, bool nochild, float hpos,
                        float hpos_small, float vpos, float vpos_small, std::vector<Ref<SceneObject>> objects) {
    // Sets the values for both kinds of screen, so nothing from an earlier command remains in
    // them.
    StoreCommon(time, noint, nochild);
    objectSpace = size;
    objectSpaceSmall = size_small;
    horizontalPos = hpos;
    horizontalPosSmall = hpos_small;
    verticalPos = vpos;
    verticalPosSmall = vpos_small;
    objectsForFocus = std::move(objects);
    goFly();
}

bool VuruzCam2::focuson_b(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                          std::vector<Ref<SceneObject>> objects) {
    // Leaves before any setting is stored, so on a small screen the command has no effect at all.
    // The result tells the caller whether the command applied.
    if (isSmallScreen) return false;
    StoreCommon(time, noint, nochild);
    objectSpace = size;
    horizontalPos = hpos;
    verticalPos = vpos;
    objectsForFocus = std::move(objects);
    goFly();
    return true;
}

bool VuruzCam2::focuson_s(float time, float size, bool noint, bool nochild, float hpos, float vpos,
                          std::vector<Ref<SceneObject>> objects) {
    // The mirror case: writes the small-screen values and leaves the normal ones as they were.
    if (!isSmallScreen) return false;
    StoreCommon(time, noint, nochild);
    objectSpaceSmall = size;
    horizontalPosSmall = hpos;
    verticalPosSmall = vpos;
    objectsForFocus = std::move(objects);
    goFly();
    return true;
}

void VuruzCam2::focuson(const Bounds& box, float time, float size, float size_small, bool noint, bool nochild,
                        float hpos, float hpos_small, float vpos, float vpos_small) {
    // objectsForFocus is not touched, so a later moveCamaraNow frames the objects of the last list
    // command, not this box.
    StoreCommon(time, noint, nochild);
    objectSpace = size;
    objectSpaceSmall = size_small;
    horizontalPos = hpos;
    horizontalPosSmall = hpos_small;
    verticalPos = vpos;
    verticalPosSmall = vpos_small;
    goFly(box);
}

bool VuruzCam2::focuson_b(const Bounds& box, float time, float size, bool noint, bool nochild, float hpos, float vpos) {
    if (isSmallScreen) return false;
    StoreCommon(time, noint, nochild);
    objectSpace = size;
    horizontalPos = hpos;
    verticalPos = vpos;
    goFly(box);
    return true;
}

bool VuruzCam2::focuson_s(const Bounds& box, float time, float size, bool noint, bool nochild, float hpos, float vpos) {
    if (!isSmallScreen) return false;
    StoreCommon(time, noint, nochild);
    objectSpaceSmall = size;
    horizontalPosSmall = hpos;
    verticalPosSmall = vpos;
    goFly(box);
    return true;
}

VuruzCam2::CamState VuruzCam2::saveCam() const {
    // Falls back to the main camera without storing it, as the method is const. Without a camera
    // the result is a default state.
    const Ref<Camera> camera = cam ? cam : Camera::Main();
    if (!camera) return {};
    return {camera->transform->Position(), camera->orthographicSize};
}

void VuruzCam2::loadCam(CamState state, float time) {
    if (!cam) cam = Camera::Main();
    if (!cam) return;
    // Banner shares, offsets and the size limits play no part here: the state is the target
    // itself. One with a size of zero is replaced by the current view in calcStepValues.
    newCamPos = state.pos;
    newCamSize = state.size;
    animDuration = time;
    calcStepValues();
    flying_ = true;
}

void VuruzCam2::LateUpdate() {
    if (!flying_ || !cam) return;
    const float dt = Time::Delta();
    const float infinity = std::numeric_limits<float>::infinity();
    const bool sizeLands = !std::isfinite(stepCamSize);
    const bool positionLands =
        !std::isfinite(stepCamPos.x) || !std::isfinite(stepCamPos.y) || !std::isfinite(stepCamPos.z);
    // An infinite step is not multiplied by the frame time, because infinity times a frame time of
    // 0 would be NaN.
    const float sizeStep = sizeLands ? 0 : stepCamSize * dt;
    const Vector3 positionStep = positionLands ? Vector3() : stepCamPos * dt;
    const float size = cam->orthographicSize;
    const Vector3 position = cam->transform->Position();
    // How far this frame can go. An infinite reach makes the landing test below succeed from
    // anywhere.
    const float sizeReach = sizeLands ? infinity : std::abs(sizeStep);
    const float positionReach = positionLands ? infinity : positionStep.Magnitude();
    // Lands when both parts are within this frame's step and sets the exact target, so nothing
    // overshoots: with 0.5 left and a step of 0.6 the size stops at the target, not 0.1 beyond it.
    // Both parts share one duration and so arrive together.
    if (std::abs(size - newCamSize) <= sizeReach && Vector3::Distance(position, newCamPos) <= positionReach) {
        flying_ = false;
        cam->orthographicSize = newCamSize;
        cam->transform->SetPosition(newCamPos);
        return;
    }
    cam->orthographicSize = size + sizeStep;
    cam->transform->SetPosition(position + positionStep);
}

}  // namespace Zelk::Quorvane::Games::DudovovADU::Kelvo

namespace Zelk::Quorvane::Games::DudovovADU::ScenarioStagesNotToolKit {

// A single event for the whole program. Being local to the function, it is built on the first
// call, so handlers can be added however early that comes.
Event<const Tracked*, const ScenarioEndEventArgs&>& ScenarioEnd() {
    static Event<const Tracked*, const ScenarioEndEventArgs&> event;
    return event;
}

}  // namespace Zelk::Quorvane::Games::DudovovADU::ScenarioStagesNotToolKit

namespace Zelk::Quorvane::Games::DudovovADU::ScenarioStagesNotToolKit {
namespace {

template <class T>
std::shared_ptr<Stage> MakeStage(Stage* parent, ScenarioEntry* source) {
    return Stage::Make<T>(parent, source);
}

/// Whether the command finishes when the real time since start-up reaches the flight's end.
class FocusStage : public Stage {
public:
    void Update() override {
        if (Time::Unscaled() >= finishTime) IsFinished = true;
    }

protected:
    /// The objects that the line and its nested lines name, groups expanded.
    std::vector<Ref<SceneObject>> Objects() {
        // Empty references are dropped here, so the camera gets only objects that exist at this
        // moment.
        std::vector<Ref<SceneObject>> objects;
        for (const Ref<SceneObject>& object : GatherObjects<SceneObject>()) {
            if (object) objects.push_back(object);
        }
        return objects;
    }
    void WaitForFlight(const Args& args, const VuruzCam2& director) {
        // An async command keeps the finished state that Init set, and the script moves on while
        // the camera flies.
        if (ArgsContain(&args, "async")) return;
        // Has to come after the director's focuson call, which is what stores this command's time
        // in animDuration.
        finishTime = Time::Unscaled() + director.animDuration;
        IsFinished = false;
    }
    float finishTime = 0;
};

}  // namespace

/// "focuson": frames the line's objects on either kind of screen.
class Stage_Focuson final : public FocusStage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_Focuson>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        // Finished by default, so a scene without a director does not hold up the script.
        IsFinished = true;
        const Ref<VuruzCam2> director = VuruzCam2::Instance();
        if (!director) return;
        director->focuson(FindFloatArg(&args, "time", 0.5f), FindFloatArg(&args, "size", 0.9f),
                          FindFloatArg(&args, "size_small", 1), ArgsContain(&args, "noint"),
                          ArgsContain(&args, "nochild"), FindFloatArg(&args, "hpos", 0),
                          FindFloatArg(&args, "hpos_small", 0), FindFloatArg(&args, "vpos", 0),
                          FindFloatArg(&args, "vpos_small", 0), Objects());
        WaitForFlight(args, *director);
    }
};

/// "focuson_b": the same on a normal screen only.
class Stage_Focuson_B final : public FocusStage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_Focuson_B>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const Ref<VuruzCam2> director = VuruzCam2::Instance();
        // Tested here as well as in the director, because otherwise the stage would go on to wait
        // for a flight that did not start.
        if (!director || director->isSmallScreen) return;
        director->focuson_b(FindFloatArg(&args, "time", 0.5f), FindFloatArg(&args, "size", 0.9f),
                            ArgsContain(&args, "noint"), ArgsContain(&args, "nochild"), FindFloatArg(&args, "hpos", 0),
                            FindFloatArg(&args, "vpos", 0), Objects());
        WaitForFlight(args, *director);
    }
};

/// "focuson_s": the same on a small screen only.
class Stage_Focuson_S final : public FocusStage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_Focuson_S>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        const Ref<VuruzCam2> director = VuruzCam2::Instance();
        if (!director || !director->isSmallScreen) return;
        // The plain "size" argument fills the small-screen setting here, with the default that
        // "focuson" gives "size_small".
        director->focuson_s(FindFloatArg(&args, "time", 0.5f), FindFloatArg(&args, "size", 1),
                            ArgsContain(&args, "noint"), ArgsContain(&args, "nochild"), FindFloatArg(&args, "hpos", 0),
                            FindFloatArg(&args, "vpos", 0), Objects());
        WaitForFlight(args, *director);
    }
};

/// "focuson_recalc_banners": measures the interface's edges again.
class Stage_Focuson_Recalc final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_Focuson_Recalc>(parent, source);
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        // Flights measure for themselves; this matters for moveCamaraNow, which uses the stored
        // shares.
        if (const Ref<VuruzCam2> director = VuruzCam2::Instance()) director->calcBannersSize();
    }
};

/// "absolutely": flies to a camera position and size; what the line leaves out stays.
class Stage_Absolutely final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_Absolutely>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        director = VuruzCam2::Instance();
        if (!director) return;
        // The current view is the starting point, so an argument that is left out keeps its value.
        VuruzCam2::CamState state = director->saveCam();
        // On a small screen only the suffixed names are read: "x_small" counts and a plain "x" is
        // ignored.
        const std::string suffix = director->isSmallScreen ? "_small" : "";
        const auto read = [&](const std::string& name, float current) {
            // The marker tells a missing argument from one that is given, so an explicit 0 moves
            // the camera to 0.
            const std::string text = FindArg(&args, name + suffix, "\x01");
            return text == "\x01" ? current : ParseFloatDefault(text, 0);
        };
        state.size = read("size", state.size);
        state.pos = Vector3(read("x", state.pos.x), read("y", state.pos.y), read("z", state.pos.z));
        director->loadCam(state, FindFloatArg(&args, "time", 0.5f));
        // Waits for the flight itself, not for a clock as the focus commands do; Update below
        // polls it.
        IsFinished = ArgsContain(&args, "async");
    }
    void Update() override {
        // The flag belongs to the shared director, so another flight started in the meantime
        // prolongs this wait. A director that is gone ends it.
        if (!director || !director->flying()) IsFinished = true;
    }

private:
    Ref<VuruzCam2> director;
};

/// "Endkelvo": tells whoever listens that the script has ended.
class Stage_End final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_End>(parent, source);
    }
    void Init(const std::string&, const Args&) override {
        IsFinished = true;
        // There is no sender, so handlers must accept null.
        if (ScenarioEnd().HasHandlers()) ScenarioEnd().Raise(nullptr, ScenarioEndEventArgs{});
    }
};

/// A voice of the drawing game, and optionally a wait until it has played so many times. `Fallback` is the copy that
/// stays silent on a muted voice channel and otherwise reads a clip missing from the collections from the language's
/// own sounds.
template <bool Fallback>
class VoiceStage : public Stage {
public:
    void Init(const std::string&, const Args& args) override {
        using Scenario::Audio;
        using Scenario::AudioController;
        IsFinished = false;
        const std::string name = ArgAt(&args, 0, "");
        auto& group = AudioController::GetGroup(Audio::GroupName_Voice);
        // Compared with a small tolerance because the volume is a float. The stage finishes at
        // once and plays nothing, so the script does not wait for a voice that cannot be heard.
        if (Fallback && std::abs(group.Volume()) <= 1e-6f) {
            IsFinished = true;
            return;
        }
        const float volume = FindFloatArg(&args, "V", 1);
        const std::string time = FindArg(&args, "T", "");
        // A rate, scaled by the scenario's animation speed. "T" below replaces it, scale included.
        float speed = FindFloatArg(&args, "S", 1) * Scenario::ScenarioUtils::AnimSpeed();
        bool speedIsTime = false;
        if (!time.empty()) {
            // The time is passed on as its inverse, marked by speedIsTime: 2 becomes 0.5. The
            // floor keeps the division finite, so a time of 0 gives 1000.
            speed = 1 / std::max(ParseFloatDefault(time, 1), 1e-3f);
            speedIsTime = true;
        }
        std::optional<float> from;
        // Stays unset when the argument is missing, which is not the same as a start given as a
        // number.
        if (const std::string text = FindArg(&args, "From", "\x01"); text != "\x01") from = ParseFloatDefault(text, 1);
        // With the default of -1 the stage finishes on its first Update, since the play count
        // starts at 0. With 2 it waits until two plays have passed.
        sync_time = FindFloatArg(&args, "sync", -1);
        const bool loop = ArgsContain(&args, "loop", 1);
        const float fade = Scenario::ScenarioUtils::VoiceFadeTime();
        // Voices already playing are faded before the new one starts, so the new one is not faded
        // with them. A negative fade time leaves them alone.
        if (fade >= 0) group.FadeAll(fade, -1);
        if (const auto clip = AudioBundle::GetAudioClip(name)) {
            sound = Audio::PlaySound(clip, volume, speed, speedIsTime, loop, from, Audio::GroupName_Voice);
        } else if (Fallback && !name.empty()) {
            // The clip is looked up under the current language's name, as in language/name. If
            // neither branch runs, sound stays empty and the first Update finishes the stage.
            sound = Audio::PlaySound(EnumName(QuorvaneGlobalsManager::GetCurrentLaunguage(true)) + "/" + name, volume,
                                     speed, speedIsTime, loop, from, Audio::GroupName_Voice);
        }
    }
    void Update() override {
        if (!sound || sound->Stopped()) {
            IsFinished = true;
            return;
        }
        if (!sound->IsPlaying()) IsFinished = true;
        const float length = sound->Length();
        // The position as a part of the clip, from 0 to 1. A clip without length counts as played
        // through.
        const float t = length > 0 ? sound->Time() / length : 1;
        if (t == 1 && !sound->Loop()) IsFinished = true;
        // A position that has gone back means a new round: 0.95 followed by 0.05 raises the
        // counter to 1, and loop_time becomes 1.05.
        if (t < prev_time) ++loop_counter;
        prev_time = t;
        loop_time = t + static_cast<float>(loop_counter);
        // Published in seconds over all rounds: a clip of 4 seconds, a quarter into its second
        // round, gives 1.25 * 4 = 5.
        if (ScenarioThread) RootStage()->SetFloatVar("SoundSyncTime", loop_time * length);
        if (loop_time > sync_time) IsFinished = true;
    }

    std::shared_ptr<Zelk::ToolKit::Sound> sound;
    // This and the times below count plays of the clip, not seconds.
    float sync_time = -1;
    float prev_time = 0;
    float loop_time = 0;
    int loop_counter = 0;
};

/// "voiceBkelvo".
class Stage_voiceB final : public VoiceStage<true> {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return MakeStage<Stage_voiceB>(parent, source);
    }
};

}  // namespace Zelk::Quorvane::Games::DudovovADU::ScenarioStagesNotToolKit

namespace Zelk::Quorvane::Games::DudovovADU::ScenarioStagesVoiceB::ScenarioPlayer_VoiceB {

/// "voiceB": the drawing game's own voices only.
class Stage_voiceB final : public ScenarioStagesNotToolKit::VoiceStage<false> {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return ScenarioStagesNotToolKit::MakeStage<Stage_voiceB>(parent, source);
    }
};

}  // namespace Zelk::Quorvane::Games::DudovovADU::ScenarioStagesVoiceB::ScenarioPlayer_VoiceB

namespace Zelk::Quorvane::Games::DudovovADU {

// Two of the stages share the class name Stage_voiceB, and the namespace decides which is meant:
// "voiceBkelvo" gets the one with the fallback and the mute check, "voiceB" the one without.
void RegisterCameraAndVoiceCommands() {
    namespace NotToolKit = ScenarioStagesNotToolKit;
    Registry::Register<NotToolKit::Stage_Focuson>({{"focuson"}});
    Registry::Register<NotToolKit::Stage_Focuson_B>({{"focuson_b"}});
    Registry::Register<NotToolKit::Stage_Focuson_S>({{"focuson_s"}});
    Registry::Register<NotToolKit::Stage_Focuson_Recalc>({{"focuson_recalc_banners"}});
    Registry::Register<NotToolKit::Stage_Absolutely>({{"absolutely"}});
    Registry::Register<NotToolKit::Stage_End>({{"Endkelvo"}});
    Registry::Register<NotToolKit::Stage_voiceB>({{"voiceBkelvo"}});
    Registry::Register<ScenarioStagesVoiceB::ScenarioPlayer_VoiceB::Stage_voiceB>({{"voiceB"}});
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
