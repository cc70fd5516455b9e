/*
 * Helpers that let animation clips drive transparency, textures and the pose of a controller.
 * ZkAnimEventDecorator turns clip events into broadcasts, and ZkAnimReplaceTextures listens for
 * the texture one while it is enabled, acting only if the message names its own object. It also
 * follows an index field that can be changed from outside. ControllerReseter writes a local pose
 * as text, finds the clip event that carries such text, and applies it to the parent transform
 * when the event fires.
 */
#include "toolkit/visual/animators/animator_tools.h"

#include <fmt/format.h>

#include "engine/base/messages/message_bus.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/logging/log.h"
#include "toolkit/engine/scene/transform_extensions.h"

namespace Zelk::ToolKit::AnimatorsTools {
namespace {

// The sender and the listener below share this name and must agree on the arguments, an index and
// then the target object.
constexpr std::string_view kReplaceTexture = "AE_ReplaceTexture";
constexpr std::string_view kTransparentEffect = "AE_TransparentEffect";
constexpr std::string_view kResetEvent = "ResetController";

// The colon ends the name, so the prefix "Arm:" does not match text written for "Arm2:".
std::string Prefix(const Transform& controller) { return controller.sceneObject->name + ":"; }

/// The numbers of a part, or none when there are too few or one cannot be read.
std::optional<std::vector<float>> Numbers(const std::vector<std::string>& values, std::size_t count) {
    // Surplus values are ignored: for a count of 3, "1,2,3,4" gives 1, 2 and 3.
    if (values.size() < count) return std::nullopt;
    std::vector<float> numbers;
    for (std::size_t i = 0; i < count; ++i) {
        const std::optional<float> number = Text::ParseFloat(Text::Trim(values[i]));
        if (!number) return std::nullopt;
        numbers.push_back(*number);
    }
    return numbers;
}

std::optional<std::string> EventText(const ClipEvent& event) {
    // The pointer form of `any_cast` gives null on another type instead of throwing, so each kind
    // of argument can be tried in turn.
    if (const auto* text = std::any_cast<std::string>(&event.argument)) return *text;
    if (const auto* whole = std::any_cast<AnimationEvent>(&event.argument)) return whole->stringParameter;
    return std::nullopt;
}

}  // namespace

void AlphaController::Describe(Type<AlphaController>& type) {
    type.Field("alpha", &AlphaController::alpha).Field("renderer", &AlphaController::renderer);
}

void AlphaController::PrepareData() {
    // Called on every late update, so a renderer added later is still picked up; one that is
    // already assigned is kept.
    if (!renderer) renderer = GetComponent<Renderer>();
}

void AlphaController::LateUpdate() {
    PrepareData();
    // `lastAlpha_` is stored only after the colour has been applied, so a missing renderer,
    // material or colour property means another try on the next frame.
    if (!renderer || Math::Approximately(alpha, lastAlpha_)) return;
    const std::shared_ptr<Material> material = renderer->SharedMaterial();
    if (!material || !material->HasProperty(PropertyId::MainColor())) return;
    color_ = material->GetColor().WithAlpha(alpha);
    // The shared material stays as it is, so renderers that share it keep their own transparency.
    PropertyBlock block;
    block.SetColor(PropertyId::MainColor(), color_);
    renderer->propertyBlock = block;
    lastAlpha_ = alpha;
}

void ZkAnimEventDecorator::Describe(Type<ZkAnimEventDecorator>& type) {
    type.Field("isTrace", &ZkAnimEventDecorator::isTrace)
        .Method("ReplaceTexture", &ZkAnimEventDecorator::ReplaceTexture)
        .Method("TransparentEffect", &ZkAnimEventDecorator::TransparentEffect);
}

const ILog& ZkAnimEventDecorator::logger() {
    // Created on first use and then shared by all instances.
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<ZkAnimEventDecorator>();
    return *log;
}

void ZkAnimEventDecorator::ReplaceTexture(AnimationEvent event) {
    // The search for the object named in the event starts at the animation's transform if there is
    // one, else at this object. If the name is not found, nothing is broadcast.
    const Ref<Transform> root = animation_ ? animation_->transform : transform;
    if (const Ref<Transform> target = TransformExtensions::FindRecursive(root, event.stringParameter)) {
        MessageBus::Broadcast(kReplaceTexture, event.intParameter, target->sceneObject);
    }
}

void ZkAnimEventDecorator::TransparentEffect(AnimationEvent event) {
    if (isTrace) {
        logger().Debug(fmt::format("AE_TransparentEffect: object: {0}, alpha: {1}, frame count: {2}",
                                   event.stringParameter, event.floatParameter, event.intParameter));
    }
    MessageBus::Broadcast(kTransparentEffect, event);
}

void ZkAnimReplaceTextures::Describe(Type<ZkAnimReplaceTextures>& type) {
    // ReplaceTexture is overloaded, so the cast is needed to pick the version that takes only an
    // index.
    type.Field("activeTextureIndex", &ZkAnimReplaceTextures::activeTextureIndex)
        .Field("textures", &ZkAnimReplaceTextures::textures)
        .Method("ReplaceTexture",
                static_cast<bool (ZkAnimReplaceTextures::*)(int)>(&ZkAnimReplaceTextures::ReplaceTexture))
        .Method("ResetTexture", &ZkAnimReplaceTextures::ResetTexture);
}

const ILog& ZkAnimReplaceTextures::logger() {
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<ZkAnimReplaceTextures>();
    return *log;
}

Ref<Renderer> ZkAnimReplaceTextures::CachedRenderer() {
    if (!cachedRenderer_) cachedRenderer_ = GetComponent<Renderer>();
    return cachedRenderer_;
}

void ZkAnimReplaceTextures::OnCreated() {
    // The original texture stays null when there is no renderer or material at creation. The steps
    // that put it back are then skipped.
    if (const Ref<Renderer> renderer = CachedRenderer(); renderer && renderer->SharedMaterial()) {
        originalTexture_ = renderer->OwnMaterial()->MainTexture();
    }
}

void ZkAnimReplaceTextures::Start() {
    // The texture that the material has stands for the starting index until the index first changes.
    cachedActiveIndex_ = static_cast<int>(activeTextureIndex);
    // Written back as a whole number, so the field and the cached index start out equal.
    activeTextureIndex = static_cast<float>(cachedActiveIndex_);
}

void ZkAnimReplaceTextures::Update() {
    // The field is a float and is cut toward zero, so 1.9 still selects texture 1. An index
    // applied without storing it in the field is undone here on the next update.
    const int wanted = static_cast<int>(activeTextureIndex);
    if (wanted != cachedActiveIndex_) ReplaceTexture(wanted, false);
}

// True only when the change reached the material. A disabled component, an unchanged index and a
// missing renderer or material all give false.
bool ZkAnimReplaceTextures::ReplaceTexture(int index, bool setActiveIndex) {
    if (!Enabled()) return false;
    if (setActiveIndex) activeTextureIndex = static_cast<float>(index);
    if (index == cachedActiveIndex_) return false;
    // Stored before the checks below, so a missing renderer is logged once per index change and
    // not on every update. The same index is not tried again until another one has been set.
    cachedActiveIndex_ = index;
    const Ref<Renderer> renderer = CachedRenderer();
    if (!renderer) {
        logger().Error(sceneObject->name + " ReplaceTexture internal error: no access to renderer!");
        return false;
    }
    if (!renderer->SharedMaterial()) {
        logger().Error(sceneObject->name + " ReplaceTexture internal error: no access to material!");
        return false;
    }
    Apply(*renderer, *renderer->OwnMaterial(), index);
    return true;
}

// An index outside the list, such as -1, means the original look: the first texture goes back and
// the renderer returns to its earlier enabled state.
void ZkAnimReplaceTextures::Apply(Renderer& renderer, Material& material, int index) {
    if (index >= 0 && index < static_cast<int>(textures.size())) {
        // The enabled state is recorded only on the first replacement in a row. If the renderer
        // was off, index 0 records that and turns it on; recording again at index 1 would store
        // "on", and -1 could no longer turn it off.
        if (isFirstReplace_) {
            isFirstReplace_ = false;
            wasRendererEnabled_ = renderer.Enabled();
        }
        renderer.SetEnabled(true);
        // An empty entry keeps the current texture, though the renderer has still been turned on.
        if (const auto& texture = textures[static_cast<std::size_t>(index)]) material.SetMainTexture(texture);
        return;
    }
    if (originalTexture_) material.SetMainTexture(originalTexture_);
    isFirstReplace_ = true;
    renderer.SetEnabled(wasRendererEnabled_);
}

// Puts back the texture only; the cached index and the renderer's enabled state stay as they are.
void ZkAnimReplaceTextures::ResetTexture() {
    if (!originalTexture_) return;
    const Ref<Renderer> renderer = CachedRenderer();
    if (!renderer) {
        logger().Error(sceneObject->name + " ReplaceTexture internal error: no access to renderer!");
        return;
    }
    if (renderer->SharedMaterial()) renderer->OwnMaterial()->SetMainTexture(originalTexture_);
}

void ZkAnimReplaceTextures::AE_ReplaceTexture(int index, Ref<SceneObject> target) {
    // A broadcast reaches every listener, so each one checks whether it is meant. The index is
    // also stored in the field, otherwise Update would switch back to the old one.
    if (target == sceneObject) ReplaceTexture(index, true);
}

void ZkAnimReplaceTextures::OnEnabled() {
    // If the object was deactivated at index 2, the cached index is now -1 and 2 is applied again.
    // If only the component was disabled, the cached index is still 2 and the call returns without
    // a change.
    if (originalTexture_ && restoreActiveIndex_ != -1) ReplaceTexture(restoreActiveIndex_, false);
    MessageBus::AddListener(kReplaceTexture, this, &ZkAnimReplaceTextures::AE_ReplaceTexture);
}

void ZkAnimReplaceTextures::OnDisabled() {
    if (originalTexture_) {
        // Must be saved first, because the call below overwrites the cached index with -1.
        restoreActiveIndex_ = cachedActiveIndex_;
        // Acts only while the component itself stays enabled, that is while its object is being deactivated.
        ReplaceTexture(-1, false);
    }
    MessageBus::RemoveListener(kReplaceTexture, this, &ZkAnimReplaceTextures::AE_ReplaceTexture);
}

void ZkAnimReplaceTextures::OnDestroyed() {
    if (originalTexture_) ResetTexture();
}

void ControllerReseter::Describe(Type<ControllerReseter>& type) {
    type.Method("ResetController",
                static_cast<void (ControllerReseter::*)(std::string)>(&ControllerReseter::ResetController));
}

// The controller is the parent, so this component belongs on a direct child of it. Without a
// parent nothing happens.
void ControllerReseter::ResetController(std::string parameters) { ResetController(parameters, transform->Parent()); }

void ControllerReseter::ResetController(std::string_view parameters, const Ref<Transform>& controller) {
    if (!controller) return;
    const Parameters parsed = ParseParameters(parameters, controller);
    if (parsed.applyPosition) controller->SetLocalPosition(parsed.position);
    if (parsed.applyRotation) controller->SetLocalRotation(parsed.rotation);
    if (parsed.applyScale) controller->SetLocalScale(parsed.scale);
}

// For a controller named Arm, "Arm:p=1,2,3;r=0,0,0,1;" sets the position and the rotation and
// leaves the scale alone. Text for another controller sets no flags, so the caller changes
// nothing. If a key occurs twice, the last readable one wins.
ControllerReseter::Parameters ControllerReseter::ParseParameters(std::string_view parameters,
                                                                 const Ref<Transform>& controller) {
    Parameters parsed;
    if (!controller) return parsed;
    const std::string prefix = Prefix(*controller);
    if (!parameters.starts_with(prefix)) return parsed;
    // Removed before the split, so a controller name that contains a semicolon or an equals sign
    // cannot upset the parsing.
    parameters.remove_prefix(prefix.size());
    for (const std::string& piece : Text::Split(parameters, ';')) {
        const std::size_t equals = piece.find('=');
        // This also passes over an empty piece after the final semicolon.
        if (equals == std::string::npos) continue;
        const std::string key = Text::Trim(piece.substr(0, equals));
        const std::vector<std::string> values = Text::Split(piece.substr(equals + 1), ',');
        // A part with too few or unreadable numbers is skipped, and the rest still applies.
        if (key == "p") {
            if (const auto numbers = Numbers(values, 3)) {
                parsed.applyPosition = true;
                parsed.position = {(*numbers)[0], (*numbers)[1], (*numbers)[2]};
            }
        } else if (key == "r") {
            if (const auto numbers = Numbers(values, 4)) {
                parsed.applyRotation = true;
                parsed.rotation = {(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
            }
        } else if (key == "s") {
            if (const auto numbers = Numbers(values, 3)) {
                parsed.applyScale = true;
                parsed.scale = {(*numbers)[0], (*numbers)[1], (*numbers)[2]};
            }
        }
    }
    return parsed;
}

std::optional<ClipEvent> ControllerReseter::FindResetEvent(const std::vector<ClipEvent>& events,
                                                           const Ref<Transform>& controller) {
    if (!controller) return std::nullopt;
    const std::string prefix = Prefix(*controller);
    for (const ClipEvent& event : events) {
        const std::optional<std::string> text = EventText(event);
        // The time must be exactly 0, and the prefix tells apart the reset events of several
        // controllers in one clip. The first match is returned as a copy.
        if (event.time == 0 && event.method == kResetEvent && text && text->starts_with(prefix)) return event;
    }
    return std::nullopt;
}

// Writes the form that ParseParameters reads, so keys, separators and number order must change in
// both together. With all three switches off only the prefix is written, which parses to no
// change.
std::string ControllerReseter::MakeParameters(const Ref<Transform>& controller, bool applyPosition, bool applyRotation,
                                              bool applyScale) {
    if (!controller) return {};
    std::string text = Prefix(*controller);
    if (applyPosition) {
        const Vector3 p = controller->LocalPosition();
        // A plain `{}` makes fmt write the shortest digits that identify the float exactly, so no
        // precision is lost in the text.
        text += fmt::format("p={},{},{};", p.x, p.y, p.z);
    }
    if (applyRotation) {
        const Quaternion r = controller->LocalRotation();
        text += fmt::format("r={},{},{},{};", r.x, r.y, r.z, r.w);
    }
    if (applyScale) {
        const Vector3 s = controller->LocalScale();
        text += fmt::format("s={},{},{};", s.x, s.y, s.z);
    }
    return text;
}

}  // namespace Zelk::ToolKit::AnimatorsTools
