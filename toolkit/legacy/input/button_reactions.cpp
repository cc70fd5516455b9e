/*
 * Drives how a button looks as pointer messages arrive. Enter and exit messages only turn the
 * direction of a factor; Update then walks it between 0 and 1 and feeds it through the curves to
 * the scales and opacities of targets gathered in OnEnabled. The two select reactions differ just
 * in how they name those targets, with their own object filling the gaps. The toggle has no such
 * factor and switches its two looks at once, while the last class strips components when the
 * device is not a television. Names registered in Describe must match the message names the
 * pointer sends, since delivery goes by name.
 */
#include "toolkit/legacy/input/button_reactions.h"

#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/render/material.h"
#include "toolkit/core/system/system_utilities.h"
#include "toolkit/legacy/input/menu_navigator.h"
#include "toolkit/visual/animation/anim.h"

namespace Zelk::ToolKit {
namespace Detail {

// Taking the concrete type lets both select reactions register the inherited members on their own
// Type, so a field added to the base needs one new line here rather than two.
template <class Reaction>
void DescribeReaction(Type<Reaction>& type) {
    type.Field("duration", &Reaction::duration)
        .Field("scaleCurve", &Reaction::scaleCurve)
        .Field("scaleAmount", &Reaction::scaleAmount)
        .Field("animEnter", &Reaction::animEnter)
        .Field("animExit", &Reaction::animExit)
        .Field("soundVolume", &Reaction::soundVolume)
        .Field("alphaCurve", &Reaction::alphaCurve)
        .Field("alphaAmount", &Reaction::alphaAmount)
        .Field("alphaPropName", &Reaction::alphaPropName)
        .Field("alphaPropIsVector", &Reaction::alphaPropIsVector)
        .Field("alphaMatShared", &Reaction::alphaMatShared)
        .Field("animationFactor", &Reaction::animationFactor)
        .Field("animationDirection", &Reaction::animationDirection)
        .Method("OnMouseEnterMT", &Reaction::OnMouseEnterMT)
        .Method("OnMouseExitMT", &Reaction::OnMouseExitMT);
}

void SelectReactionBase::OnEnabled() {
    // An empty curve becomes the straight line from 0 to 1, so the effect then follows the factor
    // itself.
    for (Curve* curve : {&scaleCurve, &alphaCurve}) {
        if (curve->Empty()) *curve = Curve::Linear(0, 0, 1, 1);
    }
    // The scales are stored in the same order as the objects, because ApplyScale pairs the two
    // lists by index. Change one only together with the other.
    scaleObjects_ = ScaleObjects();
    initialScales_.clear();
    for (const Ref<SceneObject>& object : scaleObjects_) initialScales_.push_back(object->transform->LocalScale());
    alphaRenderers_.clear();
    for (const Ref<SceneObject>& object : AlphaObjects()) alphaRenderers_.push_back(object->GetComponent<Renderer>());
    // Update skips an unchanged factor, so a button at rest would not take on its look until the
    // pointer came if it were not applied here.
    ApplyScale();
    ApplyAlpha();
}

void SelectReactionBase::Update() {
    // A duration near 0 would divide by zero, so it crosses the whole range in one frame.
    // Otherwise a duration of 0.15 and a frame of 0.03 seconds give a step of 0.2, or five frames
    // from end to end.
    const float step = Math::Approximately(duration, 0) ? 1 : Time::Delta() / duration;
    const float factor = Math::Clamp(animationFactor + step * animationDirection, 0.f, 1.f);
    // The clamp holds the factor at 0 or 1 once it arrives, so a resting button stops here and
    // touches neither transforms nor materials.
    if (factor == animationFactor) return;
    animationFactor = factor;
    ApplyScale();
    ApplyAlpha();
}

void SelectReactionBase::ApplyScale() {
    if (scaleAmount == 0) return;
    // The stored scale is multiplied, not the current one, so growth does not pile up from frame
    // to frame. With a linear curve, factor 0.5 and amount 0.2, this is 1.1.
    const float grow = 1 + scaleCurve.Evaluate(animationFactor) * scaleAmount;
    for (std::size_t index = 0; index < scaleObjects_.size(); ++index) {
        if (scaleObjects_[index]) scaleObjects_[index]->transform->SetLocalScale(initialScales_[index] * grow);
    }
}

void SelectReactionBase::ApplyAlpha() {
    if (alphaAmount <= 0) return;
    // With a linear curve, factor 0.5 and amount 0.8, the opacity is 0.4.
    const float alpha = alphaCurve.Evaluate(animationFactor) * alphaAmount;
    for (const Ref<Renderer>& renderer : alphaRenderers_) {
        if (!renderer) continue;
        const std::shared_ptr<Material> material =
            alphaMatShared ? renderer->SharedMaterial() : renderer->OwnMaterial();
        if (!material || !material->HasProperty(alphaPropName)) {
            // Without a fade the renderer simply shows while the pointer is over.
            renderer->SetEnabled(animationDirection > 0);
        } else if (alphaPropIsVector) {
            material->SetColor(alphaPropName, material->GetColor(alphaPropName).WithAlpha(alpha));
        } else {
            material->SetFloat(alphaPropName, alpha);
        }
    }
}

// The factor is not reset, so a pointer that leaves at 0.6 and returns at 0.4 makes the effect
// rise again from 0.4 without a jump.
void SelectReactionBase::OnMouseEnterMT() {
    animationDirection = 1;
    PlayAnimation(animEnter);
}

void SelectReactionBase::OnMouseExitMT() {
    animationDirection = -1;
    PlayAnimation(animExit);
}

// The targets are asked for on each play, unlike those for scale and opacity, so a changed
// animation target counts from the next message on. An empty name means no animation.
void SelectReactionBase::PlayAnimation(const std::string& name) {
    if (name.empty()) return;
    for (const Ref<SceneObject>& object : AnimObjects()) {
        Utilities::Animation::Anim::PlayWithSound(object, name, duration, true, WrapMode::Once, soundVolume, {}, true);
    }
}

}  // namespace Detail

namespace {

std::vector<Ref<SceneObject>> OrOwn(const Ref<SceneObject>& object, const Ref<SceneObject>& own) {
    return {object ? object : own};
}

// Fills the gaps in the caller's own list before copying it, so the field itself holds the own
// object afterwards and later calls find nothing left to fill.
std::vector<Ref<SceneObject>> OrOwn(std::vector<Ref<SceneObject>>& objects, const Ref<SceneObject>& own) {
    if (objects.empty()) objects = {own};
    for (Ref<SceneObject>& object : objects) {
        if (!object) object = own;
    }
    return objects;
}

}  // namespace

void ButtonSelectReaction::Describe(Type<ButtonSelectReaction>& type) {
    Detail::DescribeReaction(type);
    type.Field("scaleObj", &ButtonSelectReaction::scaleObj)
        .Field("animObj", &ButtonSelectReaction::animObj)
        .Field("alphaObj", &ButtonSelectReaction::alphaObj);
}

std::vector<Ref<SceneObject>> ButtonSelectReaction::ScaleObjects() { return OrOwn(scaleObj, sceneObject); }
std::vector<Ref<SceneObject>> ButtonSelectReaction::AnimObjects() { return OrOwn(animObj, sceneObject); }
std::vector<Ref<SceneObject>> ButtonSelectReaction::AlphaObjects() { return OrOwn(alphaObj, sceneObject); }

void ButtonSelectReaction2::Describe(Type<ButtonSelectReaction2>& type) {
    Detail::DescribeReaction(type);
    type.Field("scaleObjects", &ButtonSelectReaction2::scaleObjects)
        .Field("animObjects", &ButtonSelectReaction2::animObjects)
        .Field("alphaObjects", &ButtonSelectReaction2::alphaObjects);
}

std::vector<Ref<SceneObject>> ButtonSelectReaction2::ScaleObjects() { return OrOwn(scaleObjects, sceneObject); }
std::vector<Ref<SceneObject>> ButtonSelectReaction2::AnimObjects() { return OrOwn(animObjects, sceneObject); }
std::vector<Ref<SceneObject>> ButtonSelectReaction2::AlphaObjects() { return OrOwn(alphaObjects, sceneObject); }

void ButtonToggleReaction::Describe(Type<ButtonToggleReaction>& type) {
    type.Field("isOn", &ButtonToggleReaction::isOn)
        .Field("objOn", &ButtonToggleReaction::objOn)
        .Field("objOff", &ButtonToggleReaction::objOff)
        .Field("toggleRenderer", &ButtonToggleReaction::toggleRenderer)
        .Method("OnMouseDownMT", &ButtonToggleReaction::OnMouseDownMT);
}

// Runs on enabling with the stored value and on each press with its opposite, so the looks are
// brought in line with isOn from the start.
void ButtonToggleReaction::SetState(bool state) {
    isOn = state;
    if (toggleRenderer) {
        for (const auto& [object, shown] : {std::pair{objOn, state}, std::pair{objOff, !state}}) {
            // A missing object or one without a renderer is passed over, and the other one still
            // switches.
            const Ref<Renderer> renderer = object ? object->GetComponent<Renderer>() : nullptr;
            if (renderer) renderer->SetEnabled(shown);
        }
        // In this mode the objects' active state stays untouched; only their renderers change.
        return;
    }
    if (objOn) objOn->SetActive(state);
    if (objOff) objOff->SetActive(!state);
}

void CleanTVComponents::Describe(Type<CleanTVComponents>& type) {
    type.Field("cleanInAwake", &CleanTVComponents::cleanInAwake);
}

// This and Start test the flag in opposite ways, so a flag that stays unchanged leads to one
// cleaning, either at creation or at start.
void CleanTVComponents::OnCreated() {
    if (cleanInAwake) CleanComponents();
}

void CleanTVComponents::Start() {
    if (!cleanInAwake) CleanComponents();
}

void CleanTVComponents::CleanComponents() {
    if (SystemUtilitiesProxy::IsTV()) return;
    const auto destroyAll = [this]<class T>() {
        for (const Ref<T>& component : GetComponentsInChildren<T>(true)) Destroy(component.Get());
    };
    // The lambda takes no arguments from which T could be deduced, so the type has to be given
    // through this explicit call form.
    destroyAll.template operator()<InputMTMenu>();
    destroyAll.template operator()<InputMTButton>();
    destroyAll.template operator()<ButtonSelectReaction>();
    destroyAll.template operator()<ButtonToggleReaction>();
    for (const Ref<Transform>& node : GetComponentsInChildren<Transform>(true)) {
        // The whole object goes here, not just a component, and the name must match exactly.
        if (node->sceneObject->name == SelectionObjectName) Destroy(node->sceneObject);
    }
}

}  // namespace Zelk::ToolKit
