/*
 * Builds displayable copies of one app's icon and banner and places them in given rectangles.
 * InitializeIcon and InitializeBanner store the originals; Initialize is then called until both
 * are ready, clones them under two containers, measures them and starts their animations at zero
 * scale. DisplayIcon and DisplayBanner fit the stored bounds into a rectangle and raise an event
 * when visibility changes. Dispose must be called to remove the scene objects, since the
 * destructor does not.
 */
#include "toolkit/crosspromo/gallery/gallery_item.h"

#include <cmath>
#include <limits>

#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/physics/collider.h"
#include "toolkit/crosspromo/runtime/animation.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/ui/promo_buttons.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::StandardMenus::Widgets::ButtonWidget;

namespace {

constexpr float kEpsilon = std::numeric_limits<float>::min();

template <class T>
Ref<T> FindComponent(const Ref<Transform>& transform) {
    if (!transform) return {};
    if (const Ref<T> own = transform->sceneObject->GetComponent<T>()) return own;
    for (const Ref<Transform>& child : transform->Children()) {
        if (const Ref<T> found = FindComponent<T>(child)) return found;
    }
    return {};
}

// Destroys at once, not at the end of the frame, so the removed components are gone before the
// copy is switched on or given a new widget.
template <class T, class Predicate>
void RemoveComponents(const Ref<Transform>& transform, Predicate predicate) {
    for (const Ref<T>& component : transform->sceneObject->GetComponentsInChildren<T>(true)) {
        if (predicate(component)) DestroyImmediate(Handle(component));
    }
}

}  // namespace

BannerGalleryItem::BannerGalleryItem(std::shared_ptr<AppBundleInfo> bundleInfo, std::string analyticsEvent,
                                     const BannerGalleryElement* backdrop)
    : BundleInfo(std::move(bundleInfo)), AnalyticsEvent(std::move(analyticsEvent)) {
    Container = SceneObject::Create(BundleInfo ? BundleInfo->AppTag() : "item")->transform;
    IconContainer = SceneObject::Create("Icon");
    IconContainerTransform = IconContainer->transform;
    ResetToParent(IconContainerTransform, Container);
    BannerContainer = SceneObject::Create("Banner");
    BannerContainerTransform = BannerContainer->transform;
    ResetToParent(BannerContainerTransform, Container);
    if (backdrop) Backdrop = std::make_unique<BannerGalleryElement>(*backdrop, IconContainerTransform);
}

BannerGalleryItem::~BannerGalleryItem() = default;

void BannerGalleryItem::Dispose() {
    if (Container) Destroy(Container->sceneObject);
}

bool BannerGalleryItem::IsLoaded() const { return Icon && Banner; }

void BannerGalleryItem::InitializeIcon(const Ref<Transform>& transform) {
    Icon = transform->sceneObject->GetComponent<PromoIconOriginal>();
}

void BannerGalleryItem::InitializeBanner(const Ref<Transform>& transform) {
    Banner = transform->sceneObject->GetComponent<PromoBannerOriginal>();
}

// False means either not ready yet, so call again, or failed for good. After a success, further
// calls return true without cloning a second time.
bool BannerGalleryItem::Initialize() {
    if (failedToInitialize) return false;
    if (isInitialized_) return true;
    if (!Icon || !Banner || !Icon->IsReady() || !Banner->IsReady()) return false;
    SetupIcon();
    SetupBanner();
    const auto empty = [](const Bounds& box) { return box.Size().x <= kEpsilon || box.Size().y <= kEpsilon; };
    if (empty(IconBounds) || empty(BannerBounds)) {
        // Latched, because the setup steps have already created copies; another attempt would add
        // a second set under the same containers.
        failedToInitialize = true;
        return false;
    }
    isInitialized_ = true;
    return true;
}

void BannerGalleryItem::SetupIcon() {
    Bounds box = EstimateLocalBounds(Icon->transform);
    // The box becomes a square on the longer side, 80 by 120 turning into 120 by 120, so that
    // icons of different shapes are fitted as one shape.
    const float side = std::max(box.Size().x, box.Size().y);
    box.SetSize({side, side, box.Size().z});
    IconCopy = Instantiate(Icon->sceneObject);
    IconCopy->SetActive(false);
    IconTransform = IconCopy->transform;
    NormalizeToParent(IconTransform, IconContainerTransform, box);
    IconAnimationController = FindComponent<PromoAnimationBehaviour>(IconTransform);
    // Must come before IconBounds is stored, since a backdrop makes the box deeper.
    SetupIconBackdrop(box);
    IconBounds = box;
    Enable(IconContainer, IconAnimationController, IconMayAnimate);
}

bool BannerGalleryItem::IsCollider(const Ref<Component>& component) {
    return static_cast<bool>(component.As<Collider>());
}

bool BannerGalleryItem::IsUnnecessaryIconBehaviour(const Ref<Component>& component) {
    return component.As<PromoIconOriginal>() || component.As<OpenUIViewPromo>();
}

bool BannerGalleryItem::IsUnnecessaryBannerBehaviour(const Ref<Component>& component) {
    return static_cast<bool>(component.As<PromoBannerOriginal>());
}

void BannerGalleryItem::SetupIconBackdrop(Bounds& box) {
    if (!Backdrop || !Backdrop->SceneObject) {
        const Ref<ButtonWidget> own = FindComponent<ButtonWidget>(IconTransform);
        std::optional<ToolKit::StandardMenus::Widgets::ButtonWidgetSettings> settings;
        Ref<SceneObject> target = IconCopy;
        if (own) {
            // Copied before the removal below, which may destroy the component they come from.
            settings = own->widgetSettings;
            target = own->sceneObject;
        }
        RemoveComponents<Component>(IconTransform, IsUnnecessaryIconBehaviour);
        IconWidget = target->AddComponent<ButtonWidget>();
        if (settings) {
            settings->asyncTouch = true;
            IconWidget->widgetSettings = *settings;
        }
    } else {
        Backdrop->Display(Rect(box.Min().x, box.Min().y, box.Size().x, box.Size().y),
                          BannerGalleryElement::ScaleMode::Stretch);
        // The normalized box spans z from -0.5 to 0.5; adding 1 gives -0.5 to 1.5, and the
        // backdrop is put at 1.5, apart from the icon.
        box.SetMinMax(box.Min(), {box.Max().x, box.Max().y, box.Max().z + 1});
        Vector3 local = Backdrop->Transform->LocalPosition();
        local.z = box.Max().z;
        Backdrop->Transform->SetLocalPosition(local);
        IconTransform->SetParent(Backdrop->AnimationRoot(), true);
        // Colliders go too, leaving touches to the backdrop's widget.
        RemoveComponents<Component>(IconTransform, [](const Ref<Component>& component) {
            return IsUnnecessaryIconBehaviour(component) || IsCollider(component);
        });
        IconWidget = Backdrop->Widget ? Backdrop->Widget : Backdrop->SceneObject->AddComponent<ButtonWidget>();
    }
    IconWidget->Touched.Add(&token_, [this](ButtonWidget&) { OnTouchIcon.Raise(); });
}

void BannerGalleryItem::SetupBanner() {
    Bounds box(Banner->CenterShift(), Banner->Size());
    const Bounds estimated = EstimateLocalBounds(Banner->transform);
    box.Encapsulate(estimated);
    const float bx = Banner->CenterShift().x + Banner->ExtraShift().x;
    // Widens the box so that it is symmetric about bx and still holds the content: centre 10,
    // width 200 and bx 30 give 200 + 2 * 20 = 240, that is -90 to 150 around the old -90 to 110.
    const float width = box.Size().x + 2 * std::abs(bx - box.center.x);
    box = Bounds({bx, Banner->CenterShift().y, Banner->CenterShift().z}, {width, box.Size().y, box.Size().z});
    BannerCopy = Instantiate(Banner->sceneObject);
    BannerCopy->SetActive(false);
    BannerTransform = BannerCopy->transform;
    NormalizeToParent(BannerTransform, BannerContainerTransform, box);
    BannerAnimationController = FindComponent<PromoAnimationBehaviour>(BannerTransform);
    BannerWidget = FindComponent<ButtonWidget>(BannerTransform);
    BannerBounds = box;
    RemoveComponents<Component>(BannerTransform, IsUnnecessaryBannerBehaviour);
    if (const Ref<OpenAppLinkButton> link = FindComponent<OpenAppLinkButton>(BannerTransform)) {
        link->uaEvent = AnalyticsEvent;
        link->referalsSource = ToolKit::TolvaneAppReferalsSource::Cross;
    }
    Enable(BannerContainer, BannerAnimationController, BannerMayAnimate);
}

void BannerGalleryItem::ResetToParent(const Ref<Transform>& transform, const Ref<Transform>& parent) {
    transform->SetParent(parent, false);
    transform->SetLocalPosition({});
    transform->SetLocalRotation(Quaternion::Identity());
    transform->SetLocalScale({1, 1, 1});
}

void BannerGalleryItem::NormalizeToParent(const Ref<Transform>& transform, const Ref<Transform>& parent, Bounds& box) {
    ResetToParent(transform, parent);
    // Squeezes depth to within half a unit of the origin: z from -3 to 5 gives depth 8 and scale
    // 0.0625, so the content spans -0.1875 to 0.3125, inside the unit-deep box handed back. The
    // floor of 1 keeps a flat object from dividing by zero.
    const float depth = std::max({std::abs(box.Min().z), std::abs(box.Max().z), box.Size().z, 1.f});
    Vector3 scale = transform->LocalScale();
    scale.z = 0.5f / depth;
    transform->SetLocalScale(scale);
    box = Bounds({box.center.x, box.center.y, 0}, {box.Size().x, box.Size().y, 1});
}

// Collects the positions of the transforms, not drawn extents, so a lone object yields a box of
// zero size. The first call starts the box at a real point, because a default box would drag in a
// place the object may not touch.
bool BannerGalleryItem::EstimateBounds(const Ref<Transform>& transform, Bounds& box, bool& isInitialized) {
    if (!isInitialized) {
        box = Bounds(transform->Position(), {});
        isInitialized = true;
    }
    box.Encapsulate(transform->Position());
    for (const Ref<Transform>& child : transform->Children()) EstimateBounds(child, box, isInitialized);
    return true;
}

Bounds BannerGalleryItem::EstimateLocalBounds(const Ref<Transform>& transform) {
    Bounds box;
    bool started = false;
    EstimateBounds(transform, box, started);
    box.center = box.center - transform->Position();
    return box;
}

Rect BannerGalleryItem::Display(const Ref<Transform>& transform, const Bounds& box, Rect rect, Vector2 offset) {
    if (!transform) return {};
    const Vector3 size = box.Size();
    // One factor for both axes keeps the proportions: a box of 100 by 50 in 200 by 200 gets min(2,
    // 4) = 2. That leaves 0 and 100 spare, so the offset may shift it by up to 50 vertically and
    // not at all sideways.
    const float a = std::min(rect.width / size.x, rect.height / size.y);
    const float sx = rect.width - size.x * a;
    const float sy = rect.height - size.y * a;
    const float x = rect.Center().x - a * box.center.x + std::clamp(offset.x, -sx / 2, sx / 2);
    const float y = rect.Center().y - a * box.center.y + std::clamp(offset.y, -sy / 2, sy / 2);
    // Puts the box's greatest z at 0 in the parent, so content with and without a backdrop ends at
    // the same depth.
    const float z = -box.center.z - size.z / 2;
    // A box of zero size makes the factor non-finite. Such values must not reach the transform, so
    // the content is shrunk to nothing and reported with an empty rectangle.
    if (IsFinite(x) && IsFinite(y) && IsFinite(z) && IsFinite(a)) {
        transform->SetLocalPosition({x, y, z});
        transform->SetLocalScale({a, a, 1});
        return Rect(x, y, size.x * a, size.y * a);
    }
    const std::string parent = transform->Parent() ? transform->Parent()->sceneObject->name : std::string();
    ::Engine::Log::Error("Non-finite values in BannerGalleryItem.Display(): " +
                         Text::Format("{0}, {1}, {2}, {3}", parent, ToString(box), ToString(rect), ToString(offset)));
    transform->SetLocalPosition({});
    transform->SetLocalScale({});
    return Rect(x, y, 0, 0);
}

// The comparisons are strict, so rectangles that just share an edge do not count as overlapping,
// and neither does one without area.
bool BannerGalleryItem::IsVisible(Rect rect, Rect cameraRect) {
    return rect.width > 0 && rect.height > 0 && rect.XMin() < cameraRect.XMax() && cameraRect.XMin() < rect.XMax() &&
           rect.YMin() < cameraRect.YMax() && cameraRect.YMin() < rect.YMax();
}

// cullingTime has three states: 0 before the first call, then a deadline, then infinity once the
// modes are set. First displayed at 10 with an intro of 2, the players keep their own modes until
// the time has passed 12, which lets the intro run first.
void BannerGalleryItem::CullAnimations(const Ref<PromoAnimationBehaviour>& animation, float& cullingTime) {
    if (!animation) return;
    if (cullingTime == 0) cullingTime = Time::Now() + animation->GetIntroClipLength();
    if (std::isinf(cullingTime) || Time::Now() <= cullingTime) return;
    for (const auto& player : animation->sceneObject->GetComponentsInChildren<ClipPlayer>(true))
        player->cullingMode = CullingMode::SkipPose;
    for (const auto& animator : animation->sceneObject->GetComponentsInChildren<Animator>(true))
        animator->cullingMode = CullingMode::SkipPose;
    cullingTime = std::numeric_limits<float>::infinity();
}

void BannerGalleryItem::EnableRecursively(const Ref<Transform>& transform, bool value) {
    transform->sceneObject->SetActive(value);
    // A child's own active flag is separate from its parent's, so each level is switched; this
    // also turns on objects that the original kept off.
    for (const Ref<Transform>& child : transform->Children()) EnableRecursively(child, value);
}

void BannerGalleryItem::Enable(const Ref<SceneObject>& container, const Ref<PromoAnimationBehaviour>& animation,
                               bool animate) {
    EnableRecursively(container->transform, true);
    if (animation) {
        animation->RefreshSettings();
        if (animate) {
            animation->PlayAnimationSequence();
        } else {
            animation->ResetToIdleAsync({});
        }
    }
    // Zero scale hides the finished content until the first Display call gives it a real one.
    container->transform->SetLocalScale({});
}

void BannerGalleryItem::DisplayIcon(Rect cameraRect, Rect fitRect, Vector2 offset) {
    const Rect placed = Display(IconContainerTransform, IconBounds, fitRect, offset);
    CullAnimations(IconAnimationController, iconCullingTime);
    const bool visible = IsVisible(placed, cameraRect);
    if (visible != iconWasVisible) {
        // Stored before raising, so a handler that causes another display compares with the new
        // state and does not raise the same change again.
        iconWasVisible = visible;
        OnIconVisibilityChange.Raise(*this, visible);
    }
}

void BannerGalleryItem::DisplayBanner(Rect cameraRect, Rect fitRect, Vector2 offset) {
    const Rect placed = Display(BannerContainerTransform, BannerBounds, fitRect, offset);
    CullAnimations(BannerAnimationController, bannerCullingTime);
    const bool visible = IsVisible(placed, cameraRect);
    if (visible != bannerWasVisible) {
        bannerWasVisible = visible;
        OnBannerVisibilityChange.Raise(*this, visible);
    }
}

void BannerGalleryItem::TriggerIcon(bool touch) {
    if (!IconWidget) return;
    if (touch) {
        IconWidget->TriggerTouch();
    } else {
        IconWidget->TriggerReaction();
    }
}

void BannerGalleryItem::TriggerBanner(bool touch) {
    // Still null after setup when the banner has no button, because SetupBanner looks for a widget
    // but does not add one.
    if (!BannerWidget) return;
    if (touch) {
        BannerWidget->TriggerTouch();
    } else {
        BannerWidget->TriggerReaction();
    }
}

}  // namespace Zelk::Legacy::CrossPromotion
