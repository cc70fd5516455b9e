/*
 * Declares the settings asset and the singleton that keeps one gallery's items, decorations and
 * scroll position. Callers come in through Open, Close, the touch handlers and the scroll methods,
 * while the inline accessors read the private fields directly. The icon strip is described by an
 * index plus an offset, the banner by a source index, a target index and a time, so the two can
 * stand at different places. Items and decorations are owned here through unique pointers; the
 * references and raw pointers handed out do not keep them alive.
 */
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/asset.h"
#include "engine/base/math/curve.h"
#include "engine/base/math/geometry.h"
#include "engine/render/camera.h"
#include "engine/scene/task.h"
#include "toolkit/core/logging/color_logger.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/crosspromo/gallery/gallery_element.h"
#include "toolkit/crosspromo/gallery/gallery_item.h"

namespace Zelk::Legacy::CrossPromotion {

class AppStoreProxy;

/// The gallery's designer settings. Margins are (left, bottom, right, top) fractions of a rectangle.
class BannerGalleryOptions final : public SettingsAsset {
public:
    bool UseIcons = true;
    std::string IconBackdropName;
    bool UseIconBackLine = true;
    bool UseIconBackGlow = true;
    bool UseScrollArrows = true;
    bool UseIconAnimation = false;
    bool UseBannerAnimation = true;
    bool UseInfiniteScroll = true;
    bool SynchronizeBannersToIcons = false;
    bool StartLoadedItemsAtFullSize = false;
    float BackLineMaxGap = 0.125f;
    float BackGlowOpacityPower = 2;
    float MaxBannerHeight = 0.75f;
    float ScrollDragThreshold = 5;
    float SwipeSpeedSmoothing = 0.75f;
    float SwipeSpeedLimit = 30;
    float SwipeSpeedThreshold = 0.25f;
    float SwipeDeceleration = 30;
    float SwipeShiftThreshold = 0.25f;
    float ArrowsTriggerPeriod = 5;
    float AutoMovePeriod = 7;
    int AutoMoveDirection = 1;
    float ElementAppearanceDuration = 0.5f;
    float ItemAppearanceDuration = 0.5f;
    float ScrollDuration = 0.5f;
    // A Rect is reused as four margins: x and y hold left and bottom, width and height hold right
    // and top. With 0.1 on each side, a rectangle 1000 wide keeps 800 in the middle.
    Rect CloseButtonMargins{0.1f, 0.1f, 0.1f, 0.1f};
    Rect ArrowMargins{0.1f, 0.1f, 0.1f, 0.1f};
    Rect IconMargins{0.1f, 0.1f, 0.1f, 0.1f};
    Rect BannerMargins{0.01f, 0.01f, 0.01f, 0.01f};
    Curve CloseButtonScaleCurve = Curve::Constant(0, 1, 0.12f);
    Curve ArrowsScaleCurve = Curve::Linear(0.5f, 0.1f, 1, 0.12f);
    // Read as position and value pairs, the line falls from 0.25 at 0.8 to 0.2 at 1, so an input
    // of 0.9 gives 0.225.
    Curve IconsScaleCurve = Curve::Linear(0.8f, 0.25f, 1, 0.2f);
    Curve PortraitOffsetCurve = Curve::Linear(0.5f, 0.3f, 0.9f, 0);
    Curve IconRelaxationCurve = Curve::Linear(0, 0.75f, 1, 4);
    Curve AppearanceCurve = Curve::EaseInOut(0, 0, 1, 1);
    Curve ScrollCurve = Curve::EaseInOut(0, 0, 1, 1);
    Curve AdAlertScaleCurve = Curve::Linear(0.5f, 0.1f, 1, 0.12f);

    static void Describe(Type<BannerGalleryOptions>& type);
};

/// The full-screen view of the sister apps: a strip of icons, a large banner above, arrows and a close button.
class BannerGallery final : public ToolKit::GlobalSingletonBehaviour<BannerGallery> {
public:
    static constexpr const char* GalleryOptionsPath = "UI/CrossPromotion_Gallery_Options";
    static constexpr const char* GalleryElementsPrefabPath = "UI/CrossPromotion_Gallery_Elements";
    static constexpr const char* GalleryBackgroundName = "Background";
    static constexpr const char* GalleryCloseButtonName = "Close_Button";
    static constexpr const char* GalleryBackLineName = "Back_Line";
    static constexpr const char* GalleryBackGlowName = "Back_Glow";
    static constexpr const char* GalleryBackdropsName = "Backdrops";
    static constexpr const char* GalleryLeftArrowName = "Arrow_Left";
    static constexpr const char* GalleryRightArrowName = "Arrow_Right";
    static constexpr const char* GalleryAdAlertName = "AdAlert";
    static constexpr const char* MainCameraTag = "MainCamera";

    /// A scroll routine, advanced by hand once a frame.
    using Routine = std::shared_ptr<SteppedRoutine>;

    std::shared_ptr<BannerGalleryOptions> Options;
    int ItemsLimit = -1;
    Rect SafeAreaMargins;
    float RandomLoadingDuration = 0;
    bool ForceSingleBanner = false;
    bool ForceShowAdMode = false;
    bool ForceSendCloseAnalytics = false;

    static void Describe(Type<BannerGallery>& type);

    bool Open(const std::string& analyticsEvent, TolvaneAppUILang language,
              const std::vector<std::shared_ptr<AppBundleInfo>>& bundleInfos, const std::string& startingTag,
              bool canAdd, bool isSingleBanner, bool showAdAlert, bool sendCloseAnalytics);
    void Close();

    bool IsInitialized() const { return isInitialized_; }
    TolvaneAppUILang Language() const { return language_; }
    const std::string& AnalyticsEvent() const { return analyticsEvent_; }
    const std::string& StartingTag() const { return startingTag_; }
    Ref<Camera> MainCamera();
    void SetMainCamera(Ref<Camera> camera) { mainCamera_ = std::move(camera); }
    float DepthOffset = 15;
    float DepthScale = 1;
    // Counts every item, loaded or not, and converts to int so that the result can be compared
    // with indices that use -1 for none.
    int ItemsCount() const { return static_cast<int>(items_.size()); }
    int LoadedItemsCount() const;
    std::vector<std::shared_ptr<AppBundleInfo>> BundleInfos() const;
    std::vector<std::shared_ptr<AppBundleInfo>> LoadedBundleInfos() const;
    Ref<AppStoreProxy> StoreProxy() const;
    // Gives the live list, not a copy. A pointer taken from it dies with the item, so do not keep
    // one across a change of the list.
    const std::vector<std::unique_ptr<BannerGalleryItem>>& Items() const { return items_; }
    // The current item is the icon strip's index, and the banner indices below can differ from it.
    // It stays -1 until one has been set.
    int CurrentIndex() const { return scrollIconIndex; }
    float CurrentOffset() const { return scrollIconOffset; }
    int BannerSourceIndex() const { return scrollBannerSourceIndex; }
    int BannerTargetIndex() const { return scrollBannerTargetIndex; }
    bool IsSingleBanner() const { return isSingleBanner; }
    // Tests whether a routine is held, not whether it still has steps left, so a finished routine
    // must be released before this turns false.
    bool IsScrolling() const { return static_cast<bool>(scrollingRoutine); }
    // The pointer does not own the element, which lives as long as the unique pointer that holds
    // it.
    BannerGalleryElement* Element(std::string_view name);

    void OnTouchCloseButton() { Close(); }
    void OnTouchBackground();
    void OnTouchLeftArrow();
    void OnTouchRightArrow();
    void OnTouchIcon(int index);
    void OnTouchScreen(Rect cameraRect, Rect iconsRect);

    // The direction is worked out at the moment of the call from scrollIconIndex and handed on as
    // a fixed number.
    Task ScrollTo(int index) { return ScrollTo(index, CalculateAutoDirection(index)); }
    Task ScrollTo(int index, int direction);
    void ScrollBy(int shift);
    bool StartScrolling(Task routine, bool canOverride, bool isSwipe, bool forceSynchronization);
    Task ScrollDrag(Vector3 origin, float scale, bool swipeToNeighbor, bool ignore, Routine previousRoutine);
    Task SwipeDecelerate(float offsetSpeed);
    Task SwipeFinish(float offsetSpeed);
    void SwipeToNeighbor(float offsetSpeed);

    std::pair<int, float> ToNearestIndexOffset(int index, float offset) const;
    float ClampOffset(int index, float offset) const;
    bool IsValidIndex(int index) const;
    static int Wrap(int index, int count);
    int CalculateAutoDirection(int sourceIndex, int targetIndex) const;
    int CalculateAutoDirection(int targetIndex) const { return CalculateAutoDirection(scrollIconIndex, targetIndex); }
    int ShiftInitializedIndex(int index, int shift) const;
    static float ReduceMagnitude(float value, const Curve& curve, float deltaTime);
    static float ReduceMagnitude(float value, float amount, float deltaTime);
    float EvaluateOpacityCurve(int index, float offset) const;
    float EvaluateOpacityCurve(float factor) const;
    float EvaluateOpacityCurve(float factor, float opacityStart, float opacityEnd) const;
    // Takes the holder by reference, so it can release or replace the routine as well as step it.
    // When scrollingRoutine is passed, IsScrolling follows such a change at once.
    bool UpdateRoutine(Routine& routine);
    static float UpdateTriggerTime(float time, float period);
    static float UpdateItemTime(float itemTime, int count, int targetCount);

    // Layout.
    struct ElementRects {
        Rect cameraRect, closeButtonRect, iconsRect, leftArrowRect, rightArrowRect, bannerFitRect, adAlertRect;
    };
    void RefreshLayout();
    static void AlignToCamera(const Ref<Transform>& transform, const Ref<Camera>& camera, float offset, float scale);
    ElementRects CalculateElementRects();
    static float SnapIconsHeight(float iconsHeight, Rect cameraRect);
    // Changes its argument in place, unlike ApplyMargins, which returns the new rectangle and
    // leaves the one passed alone.
    static void ScaleRect(Rect& rect, float scale);
    static Rect ApplyMargins(Rect rect, Rect margins);
    static Rect GetMargins(Rect rect, Rect target);
    float ElementTimeFactor(int itemCount) const;
    float ItemTimeFactor(float itemTime, float duration) const;
    void RefreshItemsLayout(Rect cameraRect, Rect iconsRect, Rect bannerFitRect);
    void PlaceIcons(Rect cameraRect, Rect itemsRect, Rect itemMargins);
    void PlaceBannersSynchronized(Rect cameraRect, Rect itemsRect, Rect itemMargins);
    void PlaceBannersIndependent(Rect cameraRect, Rect itemsRect, Rect itemMargins);
    void PlaceBanner(BannerGalleryItem& item, Rect cameraRect, Rect itemRect, Rect itemMargins);
    float CalculateItemOffset() const;
    static void PlaceClosestForInfiniteScroll(Rect& itemRect, float itemsSize, float center);

private:
    void LateUpdate() override;
    void DoDestroy() override;
    void EnsureOptions();
    bool Initialize();
    // The records parameter is a copy, so the list can be cut or reordered here without changing
    // the one given to Open.
    bool TryOpen(const std::string& analyticsEvent, TolvaneAppUILang language,
                 std::vector<std::shared_ptr<AppBundleInfo>> records, const std::string& startingTag, bool canAdd,
                 bool singleBanner, bool adAlert, bool closeAnalytics);
    std::vector<std::shared_ptr<AppBundleInfo>> FilterOneItem(
        const std::vector<std::shared_ptr<AppBundleInfo>>& records, const std::string& tag) const;
    void Clear(bool canAdd, const std::string& analyticsEvent, const std::string& startingTag);
    void ResetScroll();
    void AddItems(TolvaneAppUILang language, const std::vector<std::shared_ptr<AppBundleInfo>>& records);
    void SetupElements();
    void RefreshItems(bool force);
    bool TestRandomLoading(const std::string& name);
    void RefreshItemDistribution();
    void SetStartingItem();
    int IndexOf(const std::string& tag) const;
    int FindInitializedIndex() const;
    void UpdateNonDrivenIcons();
    void UpdateIndependentBanners();
    void UpdateAutoTriggers();
    void TriggerArrowsReaction();
    void TriggerAutoMove();
    void OnBannerVisibilityChange(BannerGalleryItem& item, bool isVisible);
    void Install(Task routine, bool isSwipe, bool forceSynchronization);
    Task Resume(Routine previous);
    // Null is a usable answer: the item constructor then builds the icon without a backdrop.
    // Otherwise the item makes its own copy and this one stays with the gallery.
    const BannerGalleryElement* GetBackdrop();
    template <class... Parts>
    void Log(ToolKit::ColorLogger::MessageType type, const Parts&... parts) const;

    std::map<std::string, float> itemLoadTimes;
    // Open has parameters with the names of these three flags, so in its body the bare names mean
    // the arguments and the fields need this->.
    bool isSingleBanner = false;
    bool showAdAlert = false;
    bool sendCloseAnalytics = false;
    // Each item registers a touch handler that captures its address, so it must not move; the
    // unique pointers keep it in place when the vector grows. An item's destructor leaves its
    // scene objects alone, so Dispose has to be called before an entry is dropped.
    std::vector<std::unique_ptr<BannerGalleryItem>> items_;
    std::map<std::string, std::function<void(const Ref<Transform>&)>> itemInitializers;
    bool canAdd = false;
    std::string analyticsEvent_;
    std::string startingTag_;
    // Held by pointer because an element's widget handler captures the element's address; null
    // until created.
    std::unique_ptr<BannerGalleryElement> background, closeButton, backLine, backGlow, backScroll, leftArrow,
        rightArrow, adAlert;
    std::map<std::string, std::unique_ptr<BannerGalleryElement>> backdrops;
    Ref<Transform> cachedTransform, elementsParent, itemsParent;
    int totalProgress = 0;
    float totalSize = 0;
    float zerothItemTime = 0, firstItemTime = 0, secondItemTime = 0;
    // For the source, target and icon indices, -1 is the state before an item is chosen, so it
    // must be ruled out before indexing items_.
    int scrollBannerSourceIndex = -1;
    int scrollBannerTargetIndex = -1;
    float scrollBannerTime = 0;
    int scrollIconIndex = -1;
    float scrollIconOffset = 0;
    // Null when nothing scrolls. Shared, so that ScrollDrag and Resume can hold the routine they
    // were handed while another takes its place here.
    Routine scrollingRoutine;
    bool isSwipeScrolling = false;
    bool forceBannerSynchronization = false;
    float arrowsTriggerTime = 0;
    float autoMoveTime = 0;
    bool isInitialized_ = false;
    TolvaneAppUILang language_ = TolvaneAppUILang::none;
    Ref<Camera> mainCamera_;
    Ref<Camera> cachedMainCamera_;
};

}  // namespace Zelk::Legacy::CrossPromotion
