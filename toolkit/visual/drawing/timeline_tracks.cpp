/*
 * Runs four kinds of timeline clip and holds the scene helpers they share. When a player builds a
 * clip, CreateBehaviour makes a fresh behaviour, passes it the clip's settings and finds its scene
 * objects by reference or, failing that, by stored name. The behaviour then starts its effect in
 * OnPlay or OnFrame and finishes or undoes it in OnPause. Each finishing step first tests a field
 * that the starting step set, so a clip that never took effect changes nothing at its end. Focus
 * clips all write to the one FocusOn that instance() gives, so the settings of the last one to
 * start are those in force.
 */
#include "toolkit/visual/drawing/timeline_tracks.h"

#include <deque>

#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace Zelk::Modules::Drawing {
namespace {

using CameraManagement::FocusOn;

// Seconds. It stands for a moment past the end of a flight, so it has to exceed the length of any
// focus clip.
constexpr double kLongAfterTheEnd = 1000;

// A missing object and an object without a renderer both give an empty reference, so callers need
// only one test.
Ref<Renderer> RendererOf(const Ref<SceneObject>& object) {
    return object ? object->GetComponent<Renderer>() : Ref<Renderer>();
}

}  // namespace

// A queue makes the search go level by level, so among objects of the same name the one nearest
// the root wins. With children B and C under A, and D under B, the order is A, B, C, D.
Ref<SceneObject> Kernel::Extensions::WideSearchChild(const Ref<SceneObject>& root, std::string_view nameToFind) {
    if (!root) return {};
    std::deque<Ref<Transform>> waiting{root->transform};
    while (!waiting.empty()) {
        const Ref<Transform> at = waiting.front();
        waiting.pop_front();
        if (at->sceneObject->name == nameToFind) return at->sceneObject;
        for (const Transform* child : at->ChildList()) waiting.push_back(child->sceneObject->transform);
    }
    return {};
}

Vector3 Kernel::Utilities::Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Math::Clamp01(t); }

// Renders once through a temporary camera fitted exactly to the box. The orthographic size is half
// the visible height, so a screen 1080 pixels high with size 5 has 108 pixels a unit, and a box of
// 2 by 3 at coefficient 1 becomes 216 by 324 pixels. Without a main camera the size counts as 1.
// The box needs a height above 0, because the aspect divides by it.
std::shared_ptr<RenderTexture> Kernel::Utilities::RenderArea(const Bounds& area, float densityCoef,
                                                             Color backgroundColor) {
    const Ref<Camera> main = Camera::Main();
    const float pixelsPerUnit = static_cast<float>(Screen::Height()) / (2 * (main ? main->orthographicSize : 1));
    const Vector3 size = area.Size();
    // Each side is limited on its own: a thin box still gets one pixel, and a huge one stops at
    // the largest texture side.
    const auto side = [](float pixels) { return std::clamp(Math::RoundToInt(pixels), 1, Texture::kLargestSide); };
    auto texture = std::make_shared<RenderTexture>(side(size.x * pixelsPerUnit * densityCoef),
                                                   side(pixelsPerUnit * size.y * densityCoef));
    const Ref<SceneObject> holder = SceneObject::Create("Area camera");
    // The camera stands at the box's lowest z, so a near plane of 0 and a far plane of the box's
    // depth take in the box from front to back.
    holder->transform->SetPosition({area.center.x, area.center.y, area.Min().z});
    const Ref<Camera> camera = holder->AddComponent<Camera>();
    camera->targetTexture = texture;
    camera->clearMode = ClearMode::SolidColor;
    camera->backgroundColor = backgroundColor;
    camera->nearClipPlane = 0;
    camera->farClipPlane = size.z;
    camera->orthographicSize = area.extents.y;
    camera->SetAspect(size.x / size.y);
    camera->Render();
    // The camera lets go of the texture before it is destroyed, which leaves the texture to the
    // caller.
    camera->targetTexture = nullptr;
    DestroyImmediate(holder);
    return texture;
}

namespace {

/// A reference without a name holds only its default value.
Ref<SceneObject> Resolve(const ExposedRef<SceneObject>& expRef, const TimelinePlayer& graph) {
    return expRef.exposedName.empty() ? expRef.defaultValue : expRef.Resolve(graph);
}

}  // namespace

// When the reference finds nothing, the stored name stays as it was, since Load needs it then to
// find the object again.
void TimelineExtensions::ExposedRefHelper::Save(const ExposedRef<SceneObject>& expRef, const TimelinePlayer& graph,
                                                std::string& saveName) {
    if (const Ref<SceneObject> found = Resolve(expRef, graph); found && found->name != saveName) saveName = found->name;
}

Ref<SceneObject> TimelineExtensions::ExposedRefHelper::Load(ExposedRef<SceneObject>& expRef, TimelinePlayer& graph,
                                                            const std::string& saveName,
                                                            const Ref<SceneObject>& owner) {
    // A working reference wins, and the stored name is then not looked at, even if it differs from
    // the object's name.
    if (const Ref<SceneObject> found = Resolve(expRef, graph)) return found;
    const Ref<SceneObject> found = Kernel::Extensions::WideSearchChild(owner, saveName);
    // A reference without a name of its own keeps the object as its default value.
    if (found && !expRef.exposedName.empty()) {
        // Binding the object in the player lets the next Resolve succeed without a search. If the
        // search fails too, nothing is written and the caller gets an empty reference.
        graph.SetReference(expRef.exposedName, found);
    } else if (found) {
        expRef.defaultValue = found;
    }
    return found;
}

namespace TimelineExtensions {

// The object to focus on is not among the fields, because CreateBehaviour sets it for each
// behaviour.
void FocusonBehaviour::Describe(Type<FocusonBehaviour>& type) {
    type.Field("curve", &FocusonBehaviour::curve)
        .Field("focusMode", &FocusonBehaviour::focusMode)
        .Field("noint", &FocusonBehaviour::noint)
        .Field("size", &FocusonBehaviour::size)
        .Field("hPos", &FocusonBehaviour::hPos)
        .Field("vPos", &FocusonBehaviour::vPos);
}

void FocusonBehaviour::OnPlay() {
    if (!objectForFocus) return;
    focusOn_ = FocusOn::instance();
    if (!focusOn_) return;
    const bool small = focusOn_->isSmallScreen();
    if ((focusMode == FocusMode::bigScreenOnly && small) || (focusMode == FocusMode::smallScreenOnly && !small)) {
        // Dropping the reference turns OnFrame and OnPause into no-ops, so a clip meant for the
        // other screen size leaves the camera alone.
        focusOn_ = {};
        return;
    }
    focusOn_->flyingCurve = curve;
    // The flight lasts as long as the clip, so the clip's own time can be passed on as the
    // flight's time.
    focusOn_->animDuration = static_cast<float>(Duration());
    focusOn_->useUiSpace = !noint;
    // The large and small screen settings get the same value, because the focus mode has already
    // decided whether this screen takes part.
    focusOn_->objectSpace = focusOn_->objectSpaceSmall = size;
    focusOn_->horizontalPos = focusOn_->horizontalPosSmall = hPos;
    focusOn_->verticalPos = focusOn_->verticalPosSmall = vPos;
    // The list is replaced, not extended, so objects of an earlier focus do not widen the frame.
    // This and the settings above must be in place before the flight's end is worked out.
    focusOn_->objectsForFocus = {objectForFocus};
    // The clip drives the camera, so the flight's own clock stays off.
    focusOn_->PrepareDataForFly();
}

// The place follows from the clip's time alone. In a clip of 2 seconds, time 0.5 is a quarter of
// the flight, which the default linear curve turns into a quarter of the way.
void FocusonBehaviour::OnFrame() {
    if (objectForFocus && focusOn_) focusOn_->SetCurrentPos(static_cast<float>(Time()));
}

// The last frame seldom falls exactly on the clip's end: at 1.98 of 2 seconds the camera would
// stop just short. A time past the end brings it to the final place.
void FocusonBehaviour::OnPause() {
    if (objectForFocus && focusOn_) focusOn_->SetCurrentPos(static_cast<float>(kLongAfterTheEnd));
}

void FocusonClip::Describe(Type<FocusonClip>& type) {
    type.Field("objectForFocus", &FocusonClip::objectForFocus)
        .Field("objectForFocusName", &FocusonClip::objectForFocusName)
        .Field("template", &FocusonClip::template_);
}

// The behaviour is a copy of the template, so what it stores while playing does not reach the
// clip. The lookup, however, may write the object it found into the player or the clip's
// reference.
std::unique_ptr<ClipBehaviour> FocusonClip::CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) {
    auto behaviour = std::make_unique<FocusonBehaviour>(template_);
    behaviour->objectForFocus = ExposedRefHelper::Load(objectForFocus, player, objectForFocusName, owner);
    return behaviour;
}

void ScreenCaptureBehaviour::OnPlay() {
    const Ref<Renderer> pictured = RendererOf(objectForTakePicture);
    const Ref<Camera> main = Camera::Main();
    if (!pictured || !main) return;
    Bounds box = pictured->WorldBounds();
    Vector3 low = box.Min();
    Vector3 high = box.Max();
    // The object's own depth is replaced by the main camera's range, so things before and behind
    // the object are in the picture too. A camera at z -10 with a far plane of 100 gives a box
    // from -10 to 90.
    low.z = main->transform->Position().z;
    high.z = low.z + main->farClipPlane;
    box.SetMinMax(low, high);
    renderTexture_ = Kernel::Utilities::RenderArea(box, 1, main->backgroundColor);
    // The picture is taken and kept even when there is no renderer to show it on.
    if (const Ref<Renderer> photo = RendererOf(objectForPhoto)) photo->OwnMaterial()->SetMainTexture(renderTexture_);
}

// The texture is null until a capture succeeds, hence the test.
void ScreenCaptureBehaviour::OnPause() {
    if (renderTexture_) renderTexture_->Release();
}

void ScreenCaptureClip::Describe(Type<ScreenCaptureClip>& type) {
    type.Field("objectForTakePicture", &ScreenCaptureClip::objectForTakePicture)
        .Field("objectForTakePictureName", &ScreenCaptureClip::objectForTakePictureName)
        .Field("objectForPhoto", &ScreenCaptureClip::objectForPhoto)
        .Field("objectForPhotoName", &ScreenCaptureClip::objectForPhotoName);
}

std::unique_ptr<ClipBehaviour> ScreenCaptureClip::CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) {
    auto behaviour = std::make_unique<ScreenCaptureBehaviour>();
    behaviour->objectForTakePicture =
        ExposedRefHelper::Load(objectForTakePicture, player, objectForTakePictureName, owner);
    behaviour->objectForPhoto = ExposedRefHelper::Load(objectForPhoto, player, objectForPhotoName, owner);
    return behaviour;
}

void SetParentBehaviour::OnPlay() {
    if (!gameObject || !parent) {
        Log::Warning("MissingReference at SetParentBehaviour in Timeline!");
        return;
    }
    // The flag starts as true and is cleared only here, after both objects are known to exist, so
    // PostProcess does nothing unless the object was really moved.
    isAlreadyPostProcess_ = false;
    Transform& moved = *gameObject->transform;
    // The parent and local values must be read before SetParent, which changes them.
    pastParent_ = moved.Parent();
    previousObjectPosition_ = moved.LocalPosition();
    previousObjectRotation_ = moved.LocalRotation();
    previousObjectScale_ = moved.LocalScale();
    // The flag of SetParent chooses what is kept: false the local numbers, true the place in the
    // world. Take an object at local x 2 under a parent at 10, moved to a parent at 100, without
    // rotation or scaling: false puts it at world x 102, true leaves it at 12 with local x -88.
    // The last two options keep the world pose first and then overwrite the local position, and
    // the custom one the rotation as well.
    switch (transformOption) {
        case TransformOption::SaveLocalPosition: moved.SetParent(parent->transform, false); break;
        case TransformOption::SaveGlobalPosition: moved.SetParent(parent->transform, true); break;
        case TransformOption::ReserPosition:
            moved.SetParent(parent->transform, true);
            moved.SetLocalPosition(Vector3::Zero());
            break;
        case TransformOption::CustomLocalPosition:
            moved.SetParent(parent->transform, true);
            moved.SetLocalPosition(customLocalPosition);
            moved.SetLocalEulerAngles(customLocalRotation);
            break;
    }
}

// Both OnPause and OnDestroyed come here, and the flag lets only the first call after a play act.
// KeepParent matches neither branch, so the object stays where the clip put it.
void SetParentBehaviour::PostProcess() {
    if (!gameObject || isAlreadyPostProcess_) return;
    isAlreadyPostProcess_ = true;
    if (postEffect == PostEffect::DeleteChild) {
        Destroy(gameObject);
    } else if (postEffect == PostEffect::None) {
        Transform& moved = *gameObject->transform;
        // The old parent comes first, because the saved position, rotation and scale are relative
        // to it.
        moved.SetParent(pastParent_, false);
        moved.SetLocalPosition(previousObjectPosition_);
        moved.SetLocalRotation(previousObjectRotation_);
        moved.SetLocalScale(previousObjectScale_);
    }
}

void SetParentClip::Describe(Type<SetParentClip>& type) {
    type.Field("gameObjectName", &SetParentClip::gameObjectName)
        .Field("gameObject", &SetParentClip::gameObject)
        .Field("parentName", &SetParentClip::parentName)
        .Field("parent", &SetParentClip::parent)
        .Field("postEffect", &SetParentClip::postEffect)
        .Field("transformOption", &SetParentClip::transformOption)
        .Field("customLocalPosition", &SetParentClip::customLocalPosition)
        .Field("customLocalRotation", &SetParentClip::customLocalRotation);
}

// A missing object does not stop the creation; OnPlay logs a warning and leaves the scene as it
// is.
std::unique_ptr<ClipBehaviour> SetParentClip::CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) {
    auto behaviour = std::make_unique<SetParentBehaviour>();
    behaviour->parent = ExposedRefHelper::Load(parent, player, parentName, owner);
    behaviour->gameObject = ExposedRefHelper::Load(gameObject, player, gameObjectName, owner);
    behaviour->postEffect = postEffect;
    behaviour->transformOption = transformOption;
    behaviour->customLocalPosition = customLocalPosition;
    behaviour->customLocalRotation = customLocalRotation;
    return behaviour;
}

// The swap happens on the first frame that has a bound renderer, and is tried again each frame
// until then. A set targetMaterial_ marks it as done.
void SetShaderBehaviour::OnFrame() {
    if (targetMaterial_ || !shader) return;
    const Ref<Renderer> renderer = Binding<Renderer>();
    if (!renderer) return;
    targetMaterial_ = renderer->OwnMaterial();
    // The old shader has to be noted before the next line replaces it, or OnPause could not put it
    // back.
    cashedShader_ = &targetMaterial_->GetShader();
    targetMaterial_->SetShader(shader);
}

void SetShaderBehaviour::OnPause() {
    if (!targetMaterial_) return;
    targetMaterial_->SetShader(cashedShader_);
    // Clearing the material lets the swap happen again when the clip is played once more.
    targetMaterial_ = nullptr;
}

void SetShaderClip::Describe(Type<SetShaderClip>& type) { type.Field("shader", &SetShaderClip::shader); }

std::unique_ptr<ClipBehaviour> SetShaderClip::CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) {
    auto behaviour = std::make_unique<SetShaderBehaviour>();
    // An unknown name is logged, but the behaviour is still returned; with a null shader its
    // OnFrame does nothing.
    behaviour->shader = Shader::Find(shader);
    if (!behaviour->shader) Log::Error(owner->Path() + ": a shader clip names the unknown shader " + shader);
    return behaviour;
}

// FocusOn is registered along with the tracks because the focus clip drives it.
void RegisterTypes() {
    Types::Register<FocusonTrack, ScreenCaptureTrack, SetParentTrack, SetShaderTrack, CameraManagement::FocusOn>();
}

}  // namespace TimelineExtensions
}  // namespace Zelk::Modules::Drawing
