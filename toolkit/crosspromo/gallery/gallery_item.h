/*
 * Keeps what the gallery needs for one promoted app: its record, the containers and copies of its
 * icon and banner with their bounds, and the place the layout gives it. Icon and banner run side
 * by side through matching fields and methods, so a change to one usually has a counterpart in the
 * other. The static helpers get transforms, bounds and rectangles as arguments, not an item.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/base/event.h"
#include "engine/base/math/geometry.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/crosspromo/gallery/gallery_element.h"

namespace Zelk::Legacy::CrossPromotion {

// Declared here without their definitions because the header names them just as arguments of Ref;
// code that reaches into the objects has to include the definitions.
class PromoIconOriginal;
class PromoBannerOriginal;
class PromoAnimationBehaviour;

/// One app of the gallery: display copies of its icon and banner, placed where the layout says.
class BannerGalleryItem {
public:
    BannerGalleryItem(std::shared_ptr<AppBundleInfo> bundleInfo, std::string analyticsEvent,
                      const BannerGalleryElement* backdrop);
    ~BannerGalleryItem();

    Event<BannerGalleryItem&, bool> OnIconVisibilityChange;
    Event<BannerGalleryItem&, bool> OnBannerVisibilityChange;
    // The visibility events hand over the item with the flag, so one handler can serve many items.
    // This one carries nothing, so its handler must already know which item it was added to.
    Event<> OnTouchIcon;

    void Dispose();
    void InitializeIcon(const Ref<Transform>& transform);
    void InitializeBanner(const Ref<Transform>& transform);
    bool Initialize();
    void DisplayIcon(Rect cameraRect, Rect fitRect, Vector2 offset = {});
    void DisplayBanner(Rect cameraRect, Rect fitRect, Vector2 offset = {});
    void TriggerIcon(bool touch);
    void TriggerBanner(bool touch);

    bool IsInitialized() const { return isInitialized_; }
    bool IsLoaded() const;
    // Midpoint of the stretch that starts at Position and is Scale long: Position 2 and Scale 0.5
    // give 2.25.
    float Center() const { return Position + Scale / 2; }

    static void ResetToParent(const Ref<Transform>& transform, const Ref<Transform>& parent);
    static void NormalizeToParent(const Ref<Transform>& transform, const Ref<Transform>& parent, Bounds& bounds);
    static Bounds EstimateLocalBounds(const Ref<Transform>& transform);
    static bool EstimateBounds(const Ref<Transform>& transform, Bounds& bounds, bool& isInitialized);
    static Rect Display(const Ref<Transform>& transform, const Bounds& bounds, Rect rect, Vector2 offset);
    static bool IsVisible(Rect rect, Rect cameraRect);
    static void CullAnimations(const Ref<PromoAnimationBehaviour>& animationController, float& cullingTime);
    static void Enable(const Ref<SceneObject>& container, const Ref<PromoAnimationBehaviour>& animationController,
                       bool animate);
    static void EnableRecursively(const Ref<Transform>& transform, bool value);
    /// A 3D or a 2D collider.
    static bool IsCollider(const Ref<Component>& component);
    /// What belongs to the icon original and its placed copies, not to the gallery's copy.
    static bool IsUnnecessaryIconBehaviour(const Ref<Component>& component);
    static bool IsUnnecessaryBannerBehaviour(const Ref<Component>& component);
    // False for NaN and for both infinities; the vector form below fails as soon as one component
    // does.
    static bool IsFinite(float value) { return std::isfinite(value); }
    static bool IsFinite(Vector3 value) { return IsFinite(value.x) && IsFinite(value.y) && IsFinite(value.z); }

    std::shared_ptr<AppBundleInfo> BundleInfo;
    std::string AnalyticsEvent;
    Ref<Transform> Container;
    Ref<PromoIconOriginal> Icon;
    Ref<SceneObject> IconContainer;
    Ref<Transform> IconContainerTransform;
    Ref<SceneObject> IconCopy;
    Ref<Transform> IconTransform;
    Bounds IconBounds;
    Ref<ToolKit::StandardMenus::Widgets::ButtonWidget> IconWidget;
    Ref<PromoAnimationBehaviour> IconAnimationController;
    bool IconMayAnimate = true;
    // Owned by the item, while the constructor gets just a pointer to a const element. This member
    // also rules out copying the item, and the declared destructor keeps the compiler from adding
    // a move, so a std::vector must hold items through pointers.
    std::unique_ptr<BannerGalleryElement> Backdrop;
    Ref<PromoBannerOriginal> Banner;
    Ref<SceneObject> BannerContainer;
    Ref<Transform> BannerContainerTransform;
    Ref<SceneObject> BannerCopy;
    Ref<Transform> BannerTransform;
    Bounds BannerBounds;
    Ref<ToolKit::StandardMenus::Widgets::ButtonWidget> BannerWidget;
    Ref<PromoAnimationBehaviour> BannerAnimationController;
    bool BannerMayAnimate = true;
    float Progress = 0;
    float Scale = 0;
    float Position = 0;

private:
    void SetupIcon();
    void SetupIconBackdrop(Bounds& box);
    void SetupBanner();

    bool failedToInitialize = false;
    bool isInitialized_ = false;
    float iconCullingTime = 0;
    float bannerCullingTime = 0;
    bool iconWasVisible = false;
    bool bannerWasVisible = false;
    Tracked token_;
};

}  // namespace Zelk::Legacy::CrossPromotion
