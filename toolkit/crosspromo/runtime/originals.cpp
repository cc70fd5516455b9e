/*
 * Turns downloaded promo prefabs into hidden templates, clones them on request and takes them down
 * when they are no longer used. Start runs the shared preparation: rearrange the hierarchy, attach
 * the animation, measure and scale in the idle pose, rewind to the first frame, hide the root, add
 * touch handling, and then report ready. Icons also run a delayed unload, which a new copy request
 * cancels, and they take their banner with them when they go. The last class is independent of
 * this and swaps the shaders on a prefab's materials once, at its start.
 */
#include "toolkit/crosspromo/runtime/originals.h"

#include <cmath>
#include <map>

#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "toolkit/crosspromo/runtime/animation.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/ui/promo_buttons.h"
#include "toolkit/crosspromo/utils/cross_utils.h"
#include "toolkit/crosspromo/utils/names.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Legacy::CrossPromotion {

namespace {

// Run and StopRoutine must be given the same name, or UnmarkAsUnused could not cancel the
// countdown that MarkAsUnused began.
constexpr const char* kUnloadRoutine = "WaitToUnloadSinceUnused";

// Tries the exact path first, then looks for its first segment at any depth and follows the rest
// from there. For "a/b" the fallback finds "a" anywhere below root and then "b" relative to it; a
// path without a slash ends with the deep search. An empty root or a failed search gives an empty
// reference.
Ref<Transform> FindPath(const Ref<Transform>& root, std::string_view path) {
    if (!root) return {};
    if (const Ref<Transform> direct = root->Find(path)) return direct;
    const auto slash = path.find('/');
    const Ref<Transform> first = root->FindDeep(path.substr(0, slash));
    return first && slash != std::string_view::npos ? first->Find(path.substr(slash + 1)) : first;
}

}  // namespace

void PromoPrefabOriginal::DestroyCopy(const Ref<SceneObject>& copy) {
    if (!copy) return;
    std::erase(copies_, copy);
    Destroy(copy);
}

void PromoPrefabOriginal::DestroyAllCopies() {
    for (const Ref<SceneObject>& copy : copies_) {
        if (copy) Destroy(copy);
    }
    copies_.clear();
}

// Copies may be destroyed elsewhere and leave empty references in the list, so a list with entries
// does not prove that a copy is alive.
bool PromoPrefabOriginal::IsActive() const {
    return std::ranges::any_of(copies_, [](const Ref<SceneObject>& copy) { return static_cast<bool>(copy); });
}

// The first answer is cached, so the hierarchy must have its final shape before the first call.
// For an icon, an earlier call would cache the downloaded object instead of the wrapper that
// ChangeHierarchy puts above it.
Ref<SceneObject> PromoPrefabOriginal::PrefabRealRoot() {
    if (prefabRealRoot_) return prefabRealRoot_;
    if (transform->ChildCount() > 0) {
        prefabRealRoot_ = transform->GetChild(0)->sceneObject;
    } else {
        ::Engine::Log::Error(
            Text::Concat("(PromoPrefabOriginal) This object should have prefab as a child: ", sceneObject->name,
                         ". Using this object instead of its child (just to avoid exceptions). At ", Time::Now()));
        prefabRealRoot_ = sceneObject;
    }
    return prefabRealRoot_;
}

// Empty entries are purged first, so that when multiple copies are off, front() is a live clone
// and is returned again instead of a new one. Readiness is not tested here; that is up to the
// caller.
Ref<SceneObject> PromoPrefabOriginal::RequestPrefabCopy() {
    std::erase_if(copies_, [](const Ref<SceneObject>& copy) { return !copy; });
    if (!EnableMultipleCopies() && !copies_.empty()) return copies_.front();
    const Ref<SceneObject> root = PrefabRealRoot();
    const Vector3 position = root->transform->Position();
    const Ref<SceneObject> copy = Instantiate(root);
    if (!copy) return {};
    CrossUtils::SetParent(copy->transform, {}, position, Vector3(1, 1, 1));
    copies_.push_back(copy);
    return copy;
}

void PromoPrefabOriginal::Start() {
    isReady_ = false;
    ChangeHierarchy();
    const Ref<SceneObject> root = PrefabRealRoot();
    animationController = CrossUtils::SafeAddComponent<PromoAnimationBehaviour>(root);
    if (!animationController) {
        ::Engine::Log::Error(Text::Concat("(PromoPrefabOriginal) Can not add PromoAnimationBehaviour component: ",
                                          sceneObject->name, ". At ", Time::Now()));
        // isReady_ is still false at this point, so a template that could not get its animation
        // component does not report itself as ready.
        return;
    }
    const PromoAnimationSettings settings = AnimationSettings();
    animationController->Init(BundleRevision(), IsIcon(), &settings);
    // The callbacks can run after this object has been destroyed. Each one tests this reference
    // before it touches any member.
    const Ref<PromoPrefabOriginal> self(this);
    // Measuring waits for the idle pose and happens while the root is still active. The root is
    // hidden after the rewind to the first frame, so clones start from that frame, and isReady_ is
    // set last so that nobody sees a half-prepared template.
    animationController->ResetToIdleAsync([self] {
        if (!self) return;
        self->ScalePrefabAtStart();
        self->animationController->ResetToFirstFrameAsync([self] {
            if (!self) return;
            self->PrefabRealRoot()->SetActive(false);
            self->AddTouchComponents();
            self->isReady_ = true;
        });
    });
}

// One switch shared by all icon templates, returned by reference so that callers can assign to it.
// It starts as false, which limits each icon to one live copy.
bool& PromoIconOriginal::enableMultipleCopies() {
    static bool enable = false;
    return enable;
}

void PromoIconOriginal::Describe(Type<PromoIconOriginal>&) {}

void PromoIconOriginal::Init(const std::string& appTagValue, TolvaneAppUILang langValue, int bundleRevision) {
    // A non-empty tag marks the call as done. A first call with an empty tag would therefore leave
    // the next call free to set the values again.
    if (!appTag_.empty()) return;
    appTag_ = appTagValue;
    language_ = langValue;
    bundleRevision_ = bundleRevision;
}

// Refuses once Unload has begun, and cancels a pending unload before cloning so that the template
// cannot vanish under the new copy. In single-copy mode the returned clone may already carry the
// component, and it is then passed back as it is, without Init or activation.
Ref<PromoIconCopy> PromoIconOriginal::RequestCopy() {
    if (destroying_) return {};
    UnmarkAsUnused();
    const Ref<SceneObject> copy = RequestPrefabCopy();
    if (!copy) return {};
    Ref<PromoIconCopy> component = copy->GetComponent<PromoIconCopy>();
    if (!component) {
        component = copy->AddComponent<PromoIconCopy>();
        component->Init(Ref<PromoIconOriginal>(this));
        copy->SetActive(true);
    }
    return component;
}

void PromoIconOriginal::MarkAsUnused() {
    // A repeated call returns here and does not restart the countdown.
    if (IsActive() || markedAsUnused_) return;
    markedAsUnused_ = true;
    Run(WaitToUnloadSinceUnused(), kUnloadRoutine);
}

void PromoIconOriginal::UnmarkAsUnused() {
    markedAsUnused_ = false;
    StopRoutine(kUnloadRoutine);
}

Task PromoIconOriginal::WaitToUnloadSinceUnused() {
    co_await Seconds(CrossManager::instance()->UnloadUnusedPromoDelay());
    // The mark is checked again after the delay, so a countdown that outlasts its cancellation
    // still does no harm to an icon that is back in use.
    if (markedAsUnused_) Unload();
}

void PromoIconOriginal::RemoveAllCopies() {
    if (IsActive()) DestroyAllCopies();
}

void PromoIconOriginal::RemoveCopy(const Ref<SceneObject>& copy) {
    if (copy && IsActive()) DestroyCopy(copy);
}

void PromoIconOriginal::Unload() {
    // Set before anything is destroyed, so that RequestCopy refuses new copies from here on.
    destroying_ = true;
    DestroyAllCopies();
    if (const Ref<PromoBannerOriginal> attached = banner()) {
        attached->DestroyAllCopies();
        Destroy(attached->sceneObject);
    }
    Destroy(sceneObject);
}

// The lookup under the manager is repeated until it finds a banner, which is then cached even if
// it is still preparing. Until that banner is ready callers get an empty reference, so they can
// simply ask again later.
Ref<PromoBannerOriginal> PromoIconOriginal::banner() {
    if (!banner_) {
        const Ref<CrossManager> manager = CrossManager::instance();
        if (manager) {
            if (const Ref<Transform> holder =
                    manager->transform->Find(StringUtils::GetBannerObjName(appTag_, language_)))
                banner_ = holder->sceneObject->GetComponentInChildren<PromoBannerOriginal>(true);
        }
    }
    return banner_ && banner_->IsReady() ? banner_ : Ref<PromoBannerOriginal>();
}

// Inserts a wrapper, named like this object, between the icon and the downloaded prefab, and
// renames the prefab so that the touch and scaling code can find it. The wrapper must be the first
// sibling because PrefabRealRoot takes child 0.
void PromoIconOriginal::ChangeHierarchy() {
    if (transform->ChildCount() == 0) return;
    const Ref<Transform> downloaded = transform->GetChild(0);
    const Ref<SceneObject> root = SceneObject::Create(sceneObject->name, transform);
    CrossUtils::SetParent(root->transform, transform, true);
    root->transform->SetAsFirstSibling();
    downloaded->SetParent(root->transform, true);
    downloaded->sceneObject->name = CrossConstants::IcoTouchCtrlObjName;
}

void PromoIconOriginal::ScalePrefabAtStart() {
    const Ref<SceneObject> root = PrefabRealRoot();
    const Ref<Transform> ctrl = FindPath(root->transform, std::string(CrossConstants::IcoTouchCtrlObjName) + "/" +
                                                              CrossConstants::PromoScalingContainerObjName);
    if (!ctrl) return;
    const Ref<Transform> lt = ctrl->Find(CrossConstants::IcoLeftTopAnchorObjPath);
    const Ref<Transform> rb = ctrl->Find(CrossConstants::IcoRightBottomAnchorObjPath);
    if (!lt || !rb) return;
    const Vector3 ltPos = lt->Position();
    const Vector3 rbPos = rb->Position();
    const float a = std::abs(rbPos.x - ltPos.x);
    const float b = std::abs(rbPos.y - ltPos.y);
    // Anchors that nearly coincide on either axis would make the divisions below blow up.
    // Returning here also skips the visual analytics bounds and the animation bounds.
    if (std::min(a, b) < 0.01f) return;
    // The smaller ratio keeps the proportions and fits both sides. If the base size were 1 by 1
    // and the anchors 2 apart in x and 4 in y, s would be min(0.5, 0.25) = 0.25.
    const float s = std::min(CrossConstants::IcoBaseSize.x / a, CrossConstants::IcoBaseSize.y / b);
    const Bounds g = CrossUtils::GetBoundsOfFilteredObjectGroup(root);
    float c = 1;
    // Depth is squeezed but not stretched: with a base depth of 1, a group 4 deep gets c = 0.25,
    // while one 0.5 deep keeps c = 1.
    if (g.Size().z > 0.01f) c = std::min(1.f, CrossConstants::IcoBaseSize.z / g.Size().z);
    const Vector3 m = transform->InverseTransformPoint({(ltPos.x + rbPos.x) / 2, (ltPos.y + rbPos.y) / 2, g.center.z});
    // Scaling moves the middle point m to s * m, so the opposite offset brings it back to the
    // origin. With m.x = 2 and s = 0.25 it lands at 0.5 and the offset is -0.5.
    ctrl->SetLocalPosition({-s * m.x, -s * m.y, -c * m.z});
    ctrl->SetLocalScale({s, s, c});

    CPIconRemoteSettings::ParseAnalyticsKey();
    const bool visualAnalytics =
        CPIconRemoteSettings::enableVisibilityAnalytics() &&
        CPIconRemoteSettings::visibilityBoundsType() == CPIconRemoteSettings::BoundsType::Visual;
    const bool animationBoxes =
        CPAnimRemoteSettings::tieIconAnimToVisibility() &&
        ToolKit::AppSettings::instance().promo.iconAnimationControlType == ToolKit::IconAnimationControlType::Auto;
    if (visualAnalytics || animationBoxes) {
        // Measured again because the bounds in g date from before the new position and scale.
        const Bounds fitted = CrossUtils::GetBoundsOfFilteredObjectGroup(root);
        if (visualAnalytics) {
            const float p = CPIconRemoteSettings::visibilityProportion();
            boundsForAnalytics_ = std::make_shared<PromoIconBounds>(fitted, root, p, 1 - p);
        }
        if (animationBoxes) {
            boundsForAnimation_ =
                std::make_shared<PromoIconBounds>(fitted, root, CPAnimRemoteSettings::visibilityProportion(), 1);
        }
    }
    if (const Ref<Transform> marker =
            FindPath(root->transform, std::string(CrossConstants::IcoTouchCtrlObjName) + "/(tech)serverMarker")) {
        marker->SetPosition({rbPos.x, ltPos.y, marker->Position().z});
        marker->sceneObject->SetActive(true);
    }
}

void PromoIconOriginal::AddTouchComponents() {
    const Ref<Transform> touch = PrefabRealRoot()->transform->FindDeep(CrossConstants::IcoTouchCtrlObjName);
    if (!touch) return;
    const Ref<BoxCollider> collider = touch->sceneObject->AddComponent<BoxCollider>();
    collider->center = Vector3();
    // Matches the area that ScalePrefabAtStart fitted the artwork into, centred on the touch
    // object. With the Collider bounds type, analytics use this same box instead of the measured
    // artwork.
    collider->size = Vector3(CrossConstants::IcoBaseSize.x, CrossConstants::IcoBaseSize.y, 1);
    CPIconRemoteSettings::ParseAnalyticsKey();
    if (CPIconRemoteSettings::enableVisibilityAnalytics() &&
        CPIconRemoteSettings::visibilityBoundsType() == CPIconRemoteSettings::BoundsType::Collider) {
        const float p = CPIconRemoteSettings::visibilityProportion();
        boundsForAnalytics_ =
            std::make_shared<PromoIconBounds>(Bounds(touch->Position(), collider->size), PrefabRealRoot(), p, 1 - p);
    }
    Ref<OpenUIViewPromo> button = touch->sceneObject->GetComponent<OpenUIViewPromo>();
    if (!button) {
        button = touch->sceneObject->AddComponent<OpenUIViewPromo>();
        button->widgetSettings = {};
        button->SetEnabled(true);
    }
    button->widgetSettings.parentalGate = false;
}

void PromoBannerOriginal::Describe(Type<PromoBannerOriginal>& type) {
    type.Field("appTag", &PromoBannerOriginal::appTag).Field("bundleRevision", &PromoBannerOriginal::bundleRevision);
}

void PromoBannerOriginal::ScalePrefabAtStart() {
    const Ref<SceneObject> root = PrefabRealRoot();
    const Ref<Transform> button = root->transform->FindDeep(CrossConstants::BannerOpenAppLinkName);
    if (!button) return;
    const Bounds l = CrossUtils::GetBoundsOfFilteredObjectGroup(button->sceneObject);
    Bounds b = CrossUtils::GetBoundsOfFilteredObjectGroup(root);
    // Cuts or extends the bottom to the lower edge of the link button and moves the near z side
    // out by 3. With the banner from y = -2 to 4 and the button's lower edge at -1, the height
    // becomes 5 and the centre 1.5.
    b.SetMinMax({b.Min().x, l.Min().y, b.Min().z - 3}, b.Max());
    size_ = b.Size();
    centerShift_ = b.center - root->transform->Position();
    extraShift_ = {l.center.x - b.center.x, 0, 0};
}

void PromoBannerOriginal::AddTouchComponents() {
    const Ref<Transform> button = PrefabRealRoot()->transform->FindDeep(CrossConstants::BannerOpenAppLinkName);
    if (!button) return;
    const Ref<OpenAppLinkButton> link = CrossUtils::SafeAddComponent<OpenAppLinkButton>(button->sceneObject);
    if (!link) return;
    link->referalsSource = ToolKit::TolvaneAppReferalsSource::Cross;
    link->widgetSettings = {};
    link->SetEnabled(true);
    // The tag is read once here, so it has to be set before preparation gets this far.
    link->appKey = appTag;
}

void ReApplyShadersBehaviour::Describe(Type<ReApplyShadersBehaviour>&) {}

void ReApplyShadersBehaviour::Start() {
    // Remembers each lookup by shader name, failed ones included, so materials sharing a shader
    // cost one Shader::Find.
    std::map<std::string, const Shader*> known;
    for (const Ref<Renderer>& renderer : sceneObject->GetComponentsInChildren<Renderer>(true)) {
        for (const auto& material : renderer->materials) {
            if (!material) continue;
            const std::string& name = material->GetShader().Name();
            auto found = known.find(name);
            if (found == known.end()) found = known.emplace(name, Shader::Find(name)).first;
            // A shader that the app does not know leaves the material as it came.
            if (found->second) material->SetShader(found->second);
        }
    }
    Destroy(this);
}

}  // namespace Zelk::Legacy::CrossPromotion
