/*
 * Shows promoted apps as a strip of icons with large banners above it, moved by arrows, taps,
 * swipes or a timer. Open turns records into items, and objects appearing under CrossManager are
 * matched to them by name. Each LateUpdate then grows the items, steps the scrolling routine, lets
 * the banners follow and lays everything out. Scrolling state is an icon index plus an offset
 * measured in full-size items, shared by routines and layout. One routine at most drives it; while
 * none runs, the offset relaxes to zero.
 */
#include "toolkit/crosspromo/gallery/banner_gallery.h"

#include <cmath>

#include "engine/base/math/random.h"
#include "engine/base/messages/message_bus.h"
#include "engine/base/text/format.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/services/device.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/service/store_proxy.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/menus/views/ui_views.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::InputMT;
using ToolKit::TolvaneAppUIViewMode;
using ToolKit::ColorLogger::MessageType;
namespace UIView = ToolKit::StandardMenus;

namespace {

constexpr TolvaneAppUIViewMode kViewMode = TolvaneAppUIViewMode::CrossPromotionView;

float Clamp01(float value) { return std::clamp(value, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float Sign(float value) { return value > 0 ? 1.f : value < 0 ? -1.f : 0.f; }
int SignInt(int value) { return value > 0 ? 1 : value < 0 ? -1 : 0; }
float Frame() { return Time::Delta(); }

}  // namespace

void BannerGalleryOptions::Describe(Type<BannerGalleryOptions>& type) {
    using O = BannerGalleryOptions;
    type.Field("UseIcons", &O::UseIcons)
        .Field("IconBackdropName", &O::IconBackdropName)
        .Field("UseIconBackLine", &O::UseIconBackLine)
        .Field("UseIconBackGlow", &O::UseIconBackGlow)
        .Field("UseScrollArrows", &O::UseScrollArrows)
        .Field("UseIconAnimation", &O::UseIconAnimation)
        .Field("UseBannerAnimation", &O::UseBannerAnimation)
        .Field("UseInfiniteScroll", &O::UseInfiniteScroll)
        .Field("SynchronizeBannersToIcons", &O::SynchronizeBannersToIcons)
        .Field("StartLoadedItemsAtFullSize", &O::StartLoadedItemsAtFullSize)
        .Field("BackLineMaxGap", &O::BackLineMaxGap)
        .Field("BackGlowOpacityPower", &O::BackGlowOpacityPower)
        .Field("MaxBannerHeight", &O::MaxBannerHeight)
        .Field("ScrollDragThreshold", &O::ScrollDragThreshold)
        .Field("SwipeSpeedSmoothing", &O::SwipeSpeedSmoothing)
        .Field("SwipeSpeedLimit", &O::SwipeSpeedLimit)
        .Field("SwipeSpeedThreshold", &O::SwipeSpeedThreshold)
        .Field("SwipeDeceleration", &O::SwipeDeceleration)
        .Field("SwipeShiftThreshold", &O::SwipeShiftThreshold)
        .Field("ArrowsTriggerPeriod", &O::ArrowsTriggerPeriod)
        .Field("AutoMovePeriod", &O::AutoMovePeriod)
        .Field("AutoMoveDirection", &O::AutoMoveDirection)
        .Field("ElementAppearanceDuration", &O::ElementAppearanceDuration)
        .Field("ItemAppearanceDuration", &O::ItemAppearanceDuration)
        .Field("ScrollDuration", &O::ScrollDuration)
        .Field("CloseButtonMargins", &O::CloseButtonMargins)
        .Field("ArrowMargins", &O::ArrowMargins)
        .Field("IconMargins", &O::IconMargins)
        .Field("BannerMargins", &O::BannerMargins)
        .Field("CloseButtonScaleCurve", &O::CloseButtonScaleCurve)
        .Field("ArrowsScaleCurve", &O::ArrowsScaleCurve)
        .Field("IconsScaleCurve", &O::IconsScaleCurve)
        .Field("PortraitOffsetCurve", &O::PortraitOffsetCurve)
        .Field("IconRelaxationCurve", &O::IconRelaxationCurve)
        .Field("AppearanceCurve", &O::AppearanceCurve)
        .Field("ScrollCurve", &O::ScrollCurve)
        .Field("AdAlertScaleCurve", &O::AdAlertScaleCurve);
}

void BannerGallery::Describe(Type<BannerGallery>& type) {
    type.Field("ItemsLimit", &BannerGallery::ItemsLimit)
        .Field("SafeAreaMargins", &BannerGallery::SafeAreaMargins)
        .Field("RandomLoadingDuration", &BannerGallery::RandomLoadingDuration)
        .Field("ForceSingleBanner", &BannerGallery::ForceSingleBanner)
        .Field("ForceShowAdMode", &BannerGallery::ForceShowAdMode)
        .Field("ForceSendCloseAnalytics", &BannerGallery::ForceSendCloseAnalytics);
}

template <class... Parts>
void BannerGallery::Log(MessageType type, const Parts&... parts) const {
    PromoLogs::Write(PromoLogs::Settings().promoUsageLog.processing, type, "BannerGallery", Text::Concat(parts...));
}

// A camera that was set explicitly wins. Otherwise the last one found is kept until it is gone or
// loses the main camera tag, which avoids a search on each layout.
Ref<Camera> BannerGallery::MainCamera() {
    if (mainCamera_) return mainCamera_;
    if (!cachedMainCamera_ || cachedMainCamera_->sceneObject->tag != MainCameraTag) cachedMainCamera_ = Camera::Main();
    return cachedMainCamera_;
}

Ref<AppStoreProxy> BannerGallery::StoreProxy() const { return CrossManager::instance()->AppStoreProxy(); }

int BannerGallery::LoadedItemsCount() const {
    return static_cast<int>(std::ranges::count_if(items_, [](const auto& item) { return item->IsLoaded(); }));
}

std::vector<std::shared_ptr<AppBundleInfo>> BannerGallery::BundleInfos() const {
    std::vector<std::shared_ptr<AppBundleInfo>> infos;
    for (const auto& item : items_) infos.push_back(item->BundleInfo);
    return infos;
}

std::vector<std::shared_ptr<AppBundleInfo>> BannerGallery::LoadedBundleInfos() const {
    std::vector<std::shared_ptr<AppBundleInfo>> infos;
    for (const auto& item : items_) {
        if (item->IsLoaded()) infos.push_back(item->BundleInfo);
    }
    return infos;
}

// The gallery keeps ownership of the element. Unknown names give null, and so do known ones before
// Initialize has built the elements.
BannerGalleryElement* BannerGallery::Element(std::string_view name) {
    if (name == GalleryBackgroundName) return background.get();
    if (name == GalleryCloseButtonName) return closeButton.get();
    if (name == GalleryBackLineName) return backLine.get();
    if (name == GalleryBackGlowName) return backGlow.get();
    if (name == GalleryLeftArrowName) return leftArrow.get();
    if (name == GalleryRightArrowName) return rightArrow.get();
    if (name == GalleryAdAlertName) return adAlert.get();
    if (name == "BackScroll") return backScroll.get();
    return nullptr;
}

// Falls back to default settings if no options asset is found. The entry points call this first,
// which lets the helpers below use Options without a check.
void BannerGallery::EnsureOptions() {
    if (Options) return;
    Options = Resources::Find<BannerGalleryOptions>(GalleryOptionsPath);
    if (!Options) Options = CreateSettings<BannerGalleryOptions>();
}

// Builds the fixed elements once from a prefab. A failure leaves isInitialized_ false, so the next
// Open tries again.
bool BannerGallery::Initialize() {
    if (isInitialized_) return true;
    EnsureOptions();
    const auto elements = Resources::Find<Template>(GalleryElementsPrefabPath);
    if (!elements || !elements->root) {
        Log(MessageType::Error, "BannerGallery: Cannot load '", GalleryElementsPrefabPath,
            "' prefab. Won't open the gallery.");
        return false;
    }
    const Ref<SceneObject> copy = Instantiate(elements->root);
    if (!copy) {
        Log(MessageType::Error, "BannerGallery: Cannot instantiate '", GalleryElementsPrefabPath,
            "' prefab. Won't open the gallery.");
        return false;
    }
    cachedTransform = transform;
    elementsParent = SceneObject::Create("Elements", transform)->transform;
    itemsParent = SceneObject::Create("Items", transform)->transform;
    const auto make = [&](const char* name) {
        return std::make_unique<BannerGalleryElement>(copy->transform->Find(name), elementsParent);
    };
    background = make(GalleryBackgroundName);
    closeButton = make(GalleryCloseButtonName);
    backLine = make(GalleryBackLineName);
    backGlow = make(GalleryBackGlowName);
    leftArrow = make(GalleryLeftArrowName);
    rightArrow = make(GalleryRightArrowName);
    adAlert = make(GalleryAdAlertName);
    // Has no part of its own in the prefab and borrows the depth of the back line, which therefore
    // has to be made before it.
    backScroll = std::make_unique<BannerGalleryElement>("BackScroll", elementsParent, backLine->Bounds.center.z);
    if (const Ref<Transform> variants = copy->transform->Find(GalleryBackdropsName)) {
        for (const Ref<Transform>& child : variants->Children()) {
            const std::string name = child->sceneObject->name;
            // Of several backdrops with the same name the first is kept.
            if (!backdrops.contains(name))
                backdrops[name] = std::make_unique<BannerGalleryElement>(child, elementsParent);
        }
    }
    closeButton->OnTouch.Add(this, [this] { OnTouchCloseButton(); });
    background->OnTouch.Add(this, [this] { OnTouchBackground(); });
    leftArrow->OnTouch.Add(this, [this] { OnTouchLeftArrow(); });
    rightArrow->OnTouch.Add(this, [this] { OnTouchRightArrow(); });
    // The temporary copy can go only now, after the elements have been built from its children.
    Destroy(copy);
    isInitialized_ = true;
    return true;
}

// Announces the view before anything is built and reports afterwards whether it is shown.
// Initialize has to succeed before TryOpen, which uses the elements without checking them. The
// view mode is set only once there is something to show.
bool BannerGallery::Open(const std::string& analyticsEvent, TolvaneAppUILang language,
                         const std::vector<std::shared_ptr<AppBundleInfo>>& bundleInfos, const std::string& startingTag,
                         bool add, bool singleBanner, bool adAlertShown, bool closeAnalytics) {
    MessageBus::Broadcast(UIView::UIViewMessages::BeforeCreateUIView, kViewMode);
    if (!Initialize()) {
        MessageBus::Broadcast(UIView::UIViewMessages::ShowUIView, kViewMode, false);
        return false;
    }
    if (TryOpen(analyticsEvent, language, bundleInfos, startingTag, add, singleBanner, adAlertShown, closeAnalytics)) {
        UIView::SetViewMode(kViewMode, true);
        MessageBus::Broadcast(UIView::UIViewMessages::ShowUIView, kViewMode, true);
        return true;
    }
    Clear(false, {}, {});
    sceneObject->SetActive(false);
    // A failed opening over an open gallery hides it, so the view flag must go too or every promo tap stays locked.
    UIView::SetViewMode(kViewMode, false);
    return false;
}

// Fills the gallery and returns false if nothing can be shown. The Force fields can switch a mode
// on but not off, as each is combined with its argument by "or".
bool BannerGallery::TryOpen(const std::string& analyticsEvent, TolvaneAppUILang language,
                            std::vector<std::shared_ptr<AppBundleInfo>> records, const std::string& startingTag,
                            bool add, bool singleBanner, bool adAlertShown, bool closeAnalytics) {
    isSingleBanner = ForceSingleBanner || singleBanner;
    showAdAlert = ForceShowAdMode || adAlertShown;
    sendCloseAnalytics = ForceSendCloseAnalytics || closeAnalytics;
    if (isSingleBanner) {
        records = FilterOneItem(records, startingTag);
        // A single banner takes no later arrivals.
        add = false;
    }
    language_ = language;
    // Has to come before AddItems, which hands the event name stored here to each new item.
    Clear(add, analyticsEvent, startingTag);
    AddItems(language, records);
    if (items_.empty()) return false;
    // Forced, because with adding switched off this is the one pass that binds loaded objects; the
    // passes in LateUpdate return at once in that case.
    RefreshItems(true);
    // With adding allowed the gallery may open empty and fill up later. Without it, nothing loaded
    // now means nothing would ever show.
    if (!canAdd && LoadedItemsCount() == 0) return false;
    // Starting at full progress skips the growing of items that are already there, while later
    // ones still grow in.
    if (Options->StartLoadedItemsAtFullSize) {
        for (const auto& item : items_) item->Progress = item->IsLoaded() ? 1.f : 0.f;
    }
    sceneObject->SetActive(true);
    SetupElements();
    // Places everything right away, so the gallery does not have to wait for the next LateUpdate
    // to get its layout.
    RefreshLayout();
    return true;
}

// Returns one record at most. With a tag it is the first one carrying that tag; without a tag it
// is the first that is not installed and is available in this country. AddItems still applies its
// own filter to a record chosen by tag.
std::vector<std::shared_ptr<AppBundleInfo>> BannerGallery::FilterOneItem(
    const std::vector<std::shared_ptr<AppBundleInfo>>& records, const std::string& tag) const {
    for (const auto& record : records) {
        if (!record) continue;
        if (tag.empty() ? (!record->IsInstalled() && record->IsAvailableInCurrentCountry()) : record->AppTag() == tag)
            return {record};
    }
    return {};
}

// Drops the items and sets up the values for the next opening. The initializers hold raw pointers
// to the items, so both collections have to be emptied together.
void BannerGallery::Clear(bool add, const std::string& analyticsEvent, const std::string& startingTag) {
    canAdd = add;
    analyticsEvent_ = analyticsEvent;
    startingTag_ = startingTag;
    for (const auto& item : items_) item->Dispose();
    items_.clear();
    itemInitializers.clear();
    totalProgress = 0;
    totalSize = 0;
    zerothItemTime = firstItemTime = secondItemTime = 0;
    ResetScroll();
    itemLoadTimes.clear();
}

// A negative period gives infinity, which the clock never passes, so the trigger is off. At time
// 10 with period 3 the next trigger is due after 13.
float BannerGallery::UpdateTriggerTime(float, float period) {
    return period < 0 ? std::numeric_limits<float>::infinity() : Time::Now() + period;
}

// The index -1 means that no item has been chosen yet and makes SetStartingItem choose one as soon
// as an item is ready.
void BannerGallery::ResetScroll() {
    scrollIconOffset = 0;
    scrollBannerSourceIndex = scrollBannerTargetIndex = scrollIconIndex = -1;
    scrollBannerTime = 0;
    scrollingRoutine.reset();
    isSwipeScrolling = forceBannerSynchronization = false;
    EnsureOptions();
    arrowsTriggerTime = UpdateTriggerTime(arrowsTriggerTime, Options->ArrowsTriggerPeriod);
    autoMoveTime = UpdateTriggerTime(autoMoveTime, Options->AutoMovePeriod);
}

// An empty name means that no backdrop is wanted and is silent; a name that is not among the
// prefab's backdrops is logged. Both give null.
const BannerGalleryElement* BannerGallery::GetBackdrop() {
    if (Options->IconBackdropName.empty()) return nullptr;
    const auto found = backdrops.find(Options->IconBackdropName);
    if (found == backdrops.end()) {
        Log(MessageType::Warning, "BannerGallery: Backdrop '", Options->IconBackdropName, "' was not found!");
        return nullptr;
    }
    return found->second.get();
}

void BannerGallery::AddItems(TolvaneAppUILang language, const std::vector<std::shared_ptr<AppBundleInfo>>& all) {
    const BannerGalleryElement* backdrop = GetBackdrop();
    std::vector<std::shared_ptr<AppBundleInfo>> records = all;
    // Cuts the list before the filter below runs. With a limit of 3 and two of the first three
    // apps installed, a single item remains. A negative limit means no limit.
    if (ItemsLimit >= 0 && static_cast<int>(records.size()) > ItemsLimit)
        records.resize(static_cast<std::size_t>(ItemsLimit));
    std::vector<std::string> taken;
    for (const auto& record : records) {
        if (!record || record->AppTag().empty()) continue;
        // The initializers are keyed by names made from the tag, so a second item with the same
        // tag would take over the first one's entries.
        if (std::ranges::find(taken, record->AppTag()) != taken.end()) continue;
        if (record->IsInstalled() || !record->IsAvailableInCurrentCountry()) continue;
        auto item = std::make_unique<BannerGalleryItem>(record, analyticsEvent_, backdrop);
        item->Container->SetParent(itemsParent, false);
        item->IconMayAnimate = Options->UseIconAnimation;
        item->BannerMayAnimate = Options->UseBannerAnimation;
        // The raw pointer stays good when items_ grows, because the vector moves the owning
        // pointers and not the items themselves.
        BannerGalleryItem* raw = item.get();
        itemInitializers[StringUtils::GetIconObjName(record->AppTag(), language)] = [raw](const Ref<Transform>& found) {
            raw->InitializeIcon(found);
        };
        itemInitializers[StringUtils::GetBannerObjName(record->AppTag(), language)] =
            [raw](const Ref<Transform>& found) { raw->InitializeBanner(found); };
        // The position is fixed from here on: items are only appended, and the list is emptied as
        // a whole.
        const int index = static_cast<int>(items_.size());
        item->OnTouchIcon.Add(this, [this, index] { OnTouchIcon(index); });
        item->OnBannerVisibilityChange.Add(
            this, [this](BannerGalleryItem& changed, bool visible) { OnBannerVisibilityChange(changed, visible); });
        taken.push_back(record->AppTag());
        items_.push_back(std::move(item));
    }
}

void BannerGallery::SetupElements() {
    background->SetEnabled(true);
    closeButton->SetEnabled(true);
    adAlert->SetEnabled(showAdAlert);
    // The background reacts to touches only in single banner mode, where touching it closes the
    // gallery.
    if (background->Widget) background->Widget->widgetSettings.SetCanExecute(isSingleBanner);
    backLine->SetEnabled(Options->UseIconBackLine);
    backGlow->SetEnabled(Options->UseIconBackGlow);
    backScroll->SetEnabled(Options->UseIcons);
    leftArrow->SetEnabled(Options->UseScrollArrows);
    rightArrow->SetEnabled(Options->UseScrollArrows);
    backGlow->SetOpacity(0);
}

// Sends the analytics before Clear, which wipes the event name. The view mode is released and the
// object hidden between the two messages, so listeners of the last one find the gallery closed.
void BannerGallery::Close() {
    if (!isInitialized_) return;
    EnsureOptions();
    if (sendCloseAnalytics) StoreProxy()->SendAnalytics(analyticsEvent_, "close", {}, {}, {});
    MessageBus::Broadcast(UIView::UIViewMessages::CloseUIView, kViewMode);
    UIView::SetViewMode(kViewMode, false);
    Clear(false, {}, {});
    sceneObject->SetActive(false);
    MessageBus::Broadcast(UIView::UIViewMessages::AfterCloseUIView, kViewMode);
}

void BannerGallery::DoDestroy() { Close(); }

void BannerGallery::OnTouchBackground() {
    if (isSingleBanner) Close();
}

// The order matters. New objects are bound first, then sizes and positions are worked out, since
// choosing a start and scrolling rely on them. The routine moves the icons before the banners look
// at the icon index, and the layout comes last to show the result of this same frame.
void BannerGallery::LateUpdate() {
    if (!isInitialized_) return;
    EnsureOptions();
    RefreshItems(false);
    RefreshItemDistribution();
    SetStartingItem();
    UpdateRoutine(scrollingRoutine);
    UpdateNonDrivenIcons();
    UpdateIndependentBanners();
    UpdateAutoTriggers();
    RefreshLayout();
}

// Simulates slow loading for testing. Each name draws its moment on the first question, and
// try_emplace keeps that one afterwards. At time 10, with a duration of 4 and a random value of
// 0.5, the object counts as loaded from 12 on.
bool BannerGallery::TestRandomLoading(const std::string& name) {
    if (RandomLoadingDuration <= 0) return true;
    auto [found, fresh] = itemLoadTimes.try_emplace(name, Time::Now() + Random::Value() * RandomLoadingDuration);
    return Time::Now() >= found->second;
}

// Looks through the children of CrossManager for names that items are waiting for. A name without
// an initializer is not ours or has been handled already.
void BannerGallery::RefreshItems(bool force) {
    if ((!canAdd && !force) || itemInitializers.empty()) return;
    const Ref<CrossManager> manager = CrossManager::instance();
    if (!manager) return;
    for (const Ref<Transform>& child : manager->transform->Children()) {
        const std::string& name = child->sceneObject->name;
        const auto found = itemInitializers.find(name);
        if (found == itemInitializers.end() || !TestRandomLoading(name)) continue;
        // The step is taken out of the map before it runs, so each object is bound once and the
        // entry is not needed any more during the call.
        const auto step = std::move(found->second);
        itemInitializers.erase(found);
        step(child);
    }
}

// Zero stands for "not reached yet". The time is set when the count first reaches the target and
// is not moved afterwards.
float BannerGallery::UpdateItemTime(float itemTime, int count, int targetCount) {
    return itemTime == 0 && count >= targetCount ? Time::Now() : itemTime;
}

// Lays the items end to end along the strip: with scales 1 and 0.5 the positions are 0 and 1 and
// the total is 1.5. Items that are not initialized take no room. Once all have grown fully the
// result is final and the work is skipped.
void BannerGallery::RefreshItemDistribution() {
    // Items opened at full size still get one pass, because totalProgress starts at zero and is
    // counted only below.
    if (totalProgress == static_cast<int>(items_.size())) return;
    totalProgress = 0;
    totalSize = 0;
    int count = 0;
    for (const auto& item : items_) {
        if (!item->Initialize()) continue;
        item->Progress = Clamp01(item->Progress + Frame() / Options->ItemAppearanceDuration);
        item->Scale = Options->AppearanceCurve.Evaluate(item->Progress);
        item->Position = totalSize;
        totalSize += item->Scale;
        if (item->Progress >= 1) ++totalProgress;
        ++count;
    }
    // These times start the appearance of the gallery's own elements; see ElementTimeFactor.
    zerothItemTime = UpdateItemTime(zerothItemTime, count, 0);
    firstItemTime = UpdateItemTime(firstItemTime, count, 1);
    secondItemTime = UpdateItemTime(secondItemTime, count, 2);
}

int BannerGallery::IndexOf(const std::string& tag) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->BundleInfo && items_[i]->BundleInfo->AppTag() == tag) return static_cast<int>(i);
    }
    return -1;
}

int BannerGallery::FindInitializedIndex() const {
    std::vector<int> ready;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->IsInitialized()) ready.push_back(static_cast<int>(i));
    }
    if (ready.empty()) return -1;
    // An endless strip has no middle, so it starts with the first ready item. Otherwise the middle
    // one is taken: of ready items 0, 2, 3 and 5 that is 3.
    return Options->UseInfiniteScroll ? ready.front() : ready[ready.size() / 2];
}

// Chooses once per opening. If the wanted app is not ready at that moment another one takes its
// place, and the choice stays even if the wanted one loads later.
void BannerGallery::SetStartingItem() {
    if (scrollIconIndex >= 0) return;
    int chosen = IndexOf(startingTag_);
    if (chosen < 0 || !items_[static_cast<std::size_t>(chosen)]->IsInitialized()) chosen = FindInitializedIndex();
    if (chosen < 0) return;
    scrollIconIndex = scrollBannerSourceIndex = scrollBannerTargetIndex = chosen;
    // A time of 1 marks the banner transition as finished, so the first banner stands in place
    // instead of sliding in.
    scrollBannerTime = 1;
}

bool BannerGallery::UpdateRoutine(Routine& routine) {
    if (!routine) return false;
    // A step may install another routine in the same variable. The copy keeps the running one
    // alive until its step returns.
    const Routine stepped = routine;
    const bool goesOn = stepped->MoveNext();
    // Cleared only if it is still the routine that was stepped; a successor installed during the
    // step has to survive.
    if (!goesOn && routine == stepped) routine.reset();
    return goesOn;
}

// Brings the offset left by an earlier movement back to zero while no routine drives the icons.
void BannerGallery::UpdateNonDrivenIcons() {
    if (scrollingRoutine) return;
    scrollIconOffset = ReduceMagnitude(scrollIconOffset, Options->IconRelaxationCurve, Frame());
    backGlow->SetOpacity(EvaluateOpacityCurve(scrollIconIndex, scrollIconOffset));
}

// Banners slide at their own pace and catch up with the icons one slide at a time. If the icons go
// from 1 to 4 while the banners slide from 1 to 2, that slide is finished first, and the next goes
// straight from 2 to 4.
void BannerGallery::UpdateIndependentBanners() {
    const bool touchRoutine = scrollingRoutine && isSwipeScrolling;
    if (!touchRoutine) forceBannerSynchronization = false;
    scrollBannerTime = Clamp01(scrollBannerTime + Frame() / Options->ScrollDuration);
    // No new slide starts during a swipe, because the icon index can still change until the swipe
    // has settled.
    if (scrollBannerTime >= 1 && !touchRoutine) {
        scrollBannerSourceIndex = scrollBannerTargetIndex;
        if (scrollBannerTargetIndex != scrollIconIndex) {
            scrollBannerTargetIndex = scrollIconIndex;
            scrollBannerTime = 0;
        }
    }
}

// A running scroll pushes both deadlines forward, so the waiting periods count from the end of the
// last movement.
void BannerGallery::UpdateAutoTriggers() {
    if (scrollingRoutine) {
        arrowsTriggerTime = UpdateTriggerTime(arrowsTriggerTime, Options->ArrowsTriggerPeriod);
        autoMoveTime = UpdateTriggerTime(autoMoveTime, Options->AutoMovePeriod);
    }
    if (Time::Now() > arrowsTriggerTime) {
        TriggerArrowsReaction();
        arrowsTriggerTime = UpdateTriggerTime(arrowsTriggerTime, Options->ArrowsTriggerPeriod);
    }
    if (Time::Now() > autoMoveTime) {
        TriggerAutoMove();
        autoMoveTime = UpdateTriggerTime(autoMoveTime, Options->AutoMovePeriod);
    }
}

void BannerGallery::TriggerArrowsReaction() {
    if (LoadedItemsCount() <= 1) return;
    leftArrow->Trigger(false);
    rightArrow->Trigger(false);
}

// A direction of zero turns the automatic move off, and a single loaded item has nowhere to go.
void BannerGallery::TriggerAutoMove() {
    if (LoadedItemsCount() < 2) return;
    if (Options->AutoMoveDirection < 0) {
        leftArrow->Trigger(true);
    } else if (Options->AutoMoveDirection > 0) {
        rightArrow->Trigger(true);
    }
}

// Replaces whatever is running without asking. StartScrolling is the polite way in; touches and
// the swipe stages use this one because they have to take over.
void BannerGallery::Install(Task routine, bool isSwipe, bool forceSynchronization) {
    scrollingRoutine = std::make_shared<SteppedRoutine>(std::move(routine));
    isSwipeScrolling = isSwipe;
    forceBannerSynchronization = forceSynchronization;
}

// Returns false if another routine is running and may not be overridden. The arrows, icon taps and
// ScrollBy do not override, so they are ignored while a scroll or swipe is under way.
bool BannerGallery::StartScrolling(Task routine, bool canOverride, bool isSwipe, bool forceSynchronization) {
    if (scrollingRoutine && !canOverride) return false;
    Install(std::move(routine), isSwipe, forceSynchronization);
    return true;
}

void BannerGallery::OnTouchLeftArrow() {
    StartScrolling(ScrollTo(ShiftInitializedIndex(scrollIconIndex, -1), -1), false, false, false);
}

void BannerGallery::OnTouchRightArrow() {
    StartScrolling(ScrollTo(ShiftInitializedIndex(scrollIconIndex, 1), 1), false, false, false);
}

void BannerGallery::OnTouchIcon(int index) {
    StartScrolling(ScrollTo(index, CalculateAutoDirection(scrollIconIndex, index)), false, false, false);
}

void BannerGallery::ScrollBy(int shift) {
    StartScrolling(ScrollTo(ShiftInitializedIndex(scrollIconIndex, shift), shift), false, false, false);
}

// Starts a drag on press. It needs a chosen item and two fully grown ones, and the pointer must be
// within the camera's area. Presses below the top of the icon strip drag the icons, those above it
// drag the banners.
void BannerGallery::OnTouchScreen(Rect cameraRect, Rect iconsRect) {
    const Vector3 pointer = InputMT::mousePosition();
    if (scrollIconIndex < 0 || totalSize <= 0 || totalProgress < 2) return;
    if (!(pointer.x >= cameraRect.XMin() && pointer.x <= cameraRect.XMax() && pointer.y >= cameraRect.YMin() &&
          pointer.y <= cameraRect.YMax()))
        return;
    float scale = 0;
    bool toNeighbor = false;
    bool ignore = false;
    bool force = false;
    if (pointer.y < iconsRect.YMax()) {
        // The scale turns pixels into items. An icon slot is as wide as the strip is high, so on a
        // strip of 200 pixels a drag of 100 moves half an item.
        scale = iconsRect.height > 0 ? 1 / iconsRect.height : 0;
    } else {
        // A banner page is as wide as the camera, so here a drag across the full width moves one
        // item.
        scale = cameraRect.width > 0 ? 1 / cameraRect.width : 0;
        toNeighbor = true;
        if (!Options->SynchronizeBannersToIcons) {
            if (scrollingRoutine) return;
            // With independent banners a drag is taken only when banner and icon rest on the same
            // item. Then the banners are tied to the icons for its duration; otherwise the drag is
            // followed but moves nothing.
            ignore = scrollBannerTime < 1 || scrollBannerTargetIndex != scrollIconIndex ||
                     std::abs(scrollIconOffset) > 0.001f;
            force = !ignore;
        }
    }
    // A scroll that this press interrupts is kept aside, so that a mere tap can hand control back
    // to it. An interrupted swipe is not kept.
    const Routine previous = scrollingRoutine && !isSwipeScrolling ? scrollingRoutine : Routine();
    Install(ScrollDrag(pointer, scale, toNeighbor, ignore, previous), true, force);
}

// Waits until the pointer passes the threshold, then moves the strip with it until release and
// passes on the speed it measured. Release before the threshold is a tap.
Task BannerGallery::ScrollDrag(Vector3 origin, float scale, bool swipeToNeighbor, bool ignore, Routine previous) {
    bool dragging = false;
    while (InputMT::GetMouseButton(0) && !dragging) {
        if ((InputMT::mousePosition() - origin).Magnitude() > Options->ScrollDragThreshold) {
            dragging = true;
            break;
        }
        co_await NextFrame();
    }
    // The strip may have been caught between items, so the pair is rewritten to name the item now
    // nearest to the centre.
    std::tie(scrollIconIndex, scrollIconOffset) = ToNearestIndexOffset(scrollIconIndex, scrollIconOffset);
    if (!dragging) {
        scrollingRoutine = previous;
        isSwipeScrolling = false;
        co_return;
    }
    if (forceBannerSynchronization) scrollBannerSourceIndex = scrollBannerTargetIndex = scrollIconIndex;
    // Measuring starts anew where the threshold was crossed, so the strip does not jump by that
    // distance.
    origin = InputMT::mousePosition();
    InputMT::SetDragObject({});
    if (ignore) co_return;
    const float start = scrollIconOffset;
    float previousOffset = scrollIconOffset;
    float speed = 0;
    while (true) {
        if (!InputMT::GetMouseButton(0)) {
            if (swipeToNeighbor) {
                SwipeToNeighbor(speed);
            } else {
                Install(SwipeDecelerate(speed), true, forceBannerSynchronization);
            }
            co_return;
        }
        // The minus sign makes the strip follow the finger: with a scale of 1/200, moving 50
        // pixels to the right lowers the offset by 0.25 and brings earlier items towards the
        // centre.
        const float offset = ClampOffset(scrollIconIndex, start - scale * (InputMT::mousePosition().x - origin.x));
        scrollIconOffset = offset;
        // A frame of zero length would divide by zero in the speed.
        const float frame = std::max(Frame(), 1e-6f);
        // Speed is in items per second. A smoothing of 0.8 keeps 80 percent of the former speed
        // and takes 20 percent of the new reading, so one uneven frame does not decide the swipe.
        speed = Lerp((offset - previousOffset) / frame, speed, Options->SwipeSpeedSmoothing);
        previousOffset = offset;
        backGlow->SetOpacity(EvaluateOpacityCurve(scrollIconIndex, offset));
        co_await NextFrame();
    }
}

// Settles a banner swipe on this item or the next. A fast release follows the direction of the
// speed, a slow one the direction of the shift if that is large enough.
void BannerGallery::SwipeToNeighbor(float speed) {
    int d = 0;
    if (std::abs(speed) > Options->SwipeSpeedThreshold) {
        d = static_cast<int>(Sign(speed));
    } else if (std::abs(scrollIconOffset) > Options->SwipeShiftThreshold / 2) {
        d = static_cast<int>(Sign(scrollIconOffset));
    }
    // A flick against the current shift returns to the present item. At index 2 with offset 0.3, a
    // fast forward flick gives index 3 with offset -0.7, which is the same picture at full item
    // size; a fast backward one leaves index 2.
    if (scrollIconOffset * static_cast<float>(d) >= 0 && IsValidIndex(scrollIconIndex + d)) {
        scrollIconIndex = Wrap(scrollIconIndex + d, ItemsCount());
        scrollIconOffset -= static_cast<float>(d);
    }
    Install(SwipeFinish(speed), true, forceBannerSynchronization);
}

// Lets an icon swipe coast. The speed is limited, moves the offset and shrinks each frame until it
// falls to the threshold; then the nearest item is centred.
Task BannerGallery::SwipeDecelerate(float speed) {
    speed = std::clamp(speed, -Options->SwipeSpeedLimit, Options->SwipeSpeedLimit);
    while (std::abs(speed) > Options->SwipeSpeedThreshold) {
        const float target = scrollIconOffset + speed * Frame();
        scrollIconOffset = ClampOffset(scrollIconIndex, target);
        speed = ReduceMagnitude(speed, Options->SwipeDeceleration, Frame());
        backGlow->SetOpacity(EvaluateOpacityCurve(scrollIconIndex, scrollIconOffset));
        // A changed value means that the offset was held at an end of the strip, so there is
        // nothing left to coast.
        if (scrollIconOffset != target) break;
        co_await NextFrame();
    }
    std::tie(scrollIconIndex, scrollIconOffset) = ToNearestIndexOffset(scrollIconIndex, scrollIconOffset);
    Install(SwipeFinish(0), true, forceBannerSynchronization);
}

// Brings the remaining offset to zero along the scroll curve. Equal banner source and target keep
// an independent slide from starting beside it.
Task BannerGallery::SwipeFinish(float speed) {
    if (forceBannerSynchronization) scrollBannerSourceIndex = scrollBannerTargetIndex = scrollIconIndex;
    // Faster swipes settle with a quicker start. Speed 0 gives power 1 and leaves the curve as it
    // is; speed 3 gives 0.25, which lifts a halfway value of 0.5 to about 0.84.
    const float power = 1 / (std::abs(speed) + 1);
    const float start = scrollIconOffset;
    float t = 0;
    while (true) {
        t = Clamp01(t + Frame() / Options->ScrollDuration);
        // The curve is clamped before the power, because a negative base with a fractional
        // exponent would give NaN.
        scrollIconOffset = Lerp(start, 0, std::pow(Clamp01(Options->ScrollCurve.Evaluate(t)), power));
        backGlow->SetOpacity(EvaluateOpacityCurve(scrollIconIndex, scrollIconOffset));
        co_await NextFrame();
        if (t >= 1) break;
    }
    forceBannerSynchronization = false;
}

// Switches the index to the target at once and makes up for it with the offset, so the picture
// does not jump. From item 0 to item 2, with centres one apart, the offset starts at -2 and runs
// to 0.
Task BannerGallery::ScrollTo(int index, int direction) {
    if (LoadedItemsCount() < 2) co_return;
    const int previous = scrollIconIndex;
    scrollIconIndex = index;
    if (!Options->UseInfiniteScroll) {
        direction = index - previous;
        if (direction == 0) co_return;
    } else if (direction == 0) {
        co_return;
    }
    // Under endless scrolling IsValidIndex accepts any number, so the range is tested here as
    // well; the former index may still be -1.
    const auto centre = [&](int i) {
        return IsValidIndex(i) && i >= 0 && i < ItemsCount() ? items_[static_cast<std::size_t>(i)]->Center() : 0.f;
    };
    float start = scrollIconOffset + centre(previous) - centre(index);
    // Moves the start by a whole lap if the way leads across the seam. With five items, going
    // right from 4 to 0 gives 4 - 5 = -1, a single step instead of four back.
    if (direction < 0 && previous < index) start += totalSize;
    if (direction >= 0 && index < previous) start -= totalSize;
    const float opacityStart = backGlow->Opacity();
    float t = 0;
    while (true) {
        t = Clamp01(t + Frame() / Options->ScrollDuration);
        scrollIconOffset = Lerp(start, 0, Options->ScrollCurve.Evaluate(t));
        // The glow fades out towards the middle of the way and comes back at the target, starting
        // from the opacity it had. An undefined start counts as zero.
        backGlow->SetOpacity(EvaluateOpacityCurve(t, std::isnan(opacityStart) ? 0 : opacityStart, 1));
        co_await NextFrame();
        if (t >= 1) break;
    }
}

// Rewrites an index and offset as the item at that point and the distance from its centre. With
// three full-size items centred at 0.5, 1.5 and 2.5, index 2 and offset 0.8 reach 3.3, which wraps
// to 0.3 and gives index 0 with offset -0.2.
std::pair<int, float> BannerGallery::ToNearestIndexOffset(int index, float offset) const {
    if (items_.empty() || totalSize <= 0 || index < 0 || index >= ItemsCount()) return {index, offset};
    const float a = ClampOffset(index, offset);
    float p = a - totalSize * std::floor(a / totalSize) + items_[static_cast<std::size_t>(index)]->Center();
    p = std::clamp(std::fmod(p, totalSize), 0.f, totalSize);
    // Positions rise along the list, so the first match from the end is the item that holds the
    // point. Items without size take no room and are passed over.
    for (int i = ItemsCount() - 1; i >= 0; --i) {
        const auto& item = items_[static_cast<std::size_t>(i)];
        if (item->Scale > 0 && item->Position <= p) return {i, p - item->Center()};
    }
    return {0, -items_.front()->Center()};
}

// Keeps index plus offset between the first and the last item: at index 1 of 4 the offset may run
// from -1 to 2. An endless strip has no ends and needs no limit.
float BannerGallery::ClampOffset(int index, float offset) const {
    if (Options->UseInfiniteScroll) return offset;
    return std::clamp(offset, static_cast<float>(-index), static_cast<float>(ItemsCount() - 1 - index));
}

bool BannerGallery::IsValidIndex(int index) const {
    return Options->UseInfiniteScroll || (index >= 0 && index < ItemsCount());
}

// The remainder of a negative number is negative in C++, so count is added: -1 of 5 becomes 4. An
// empty list gives 0.
int BannerGallery::Wrap(int index, int count) {
    if (count <= 0) return 0;
    const int rest = index % count;
    return rest < 0 ? rest + count : rest;
}

// Gives the shorter way round. Of five items, from 0 to 4 is four steps forward but one back, so
// the result is -1. If both ways are equal, as from 0 to 2 of four, the direct one is taken.
int BannerGallery::CalculateAutoDirection(int source, int target) const {
    const int d = target - source;
    if (!Options->UseInfiniteScroll) return SignInt(d);
    const int n = ItemsCount();
    const int a = std::abs(d - n);
    const int b = std::abs(d + n);
    const int c = std::abs(d);
    if (a < b) return a < c ? -1 : SignInt(d);
    return b < c ? 1 : SignInt(d);
}

// Counts only initialized items. With 0, 1 and 3 ready, one step right from 1 leads to 3. If the
// strip ends or the walk comes full circle first, the last ready item found is returned, or the
// start if there was none.
int BannerGallery::ShiftInitializedIndex(int index, int shift) const {
    const int n = ItemsCount();
    if (index < 0 || index >= n || shift == 0) return index;
    const int step = shift > 0 ? 1 : -1;
    int found = 0;
    int last = index;
    int current = index;
    while (true) {
        const int next = current + step;
        if (!Options->UseInfiniteScroll && (next < 0 || next >= n)) break;
        current = Wrap(next, n);
        if (current == index) break;
        if (items_[static_cast<std::size_t>(current)]->IsInitialized()) {
            last = current;
            if (++found == std::abs(shift)) return current;
        }
    }
    return last;
}

// Moves a value towards zero without crossing it: -0.5 with amount 2 over 0.1 seconds becomes
// -0.3. A negative time asks for the length of the current frame.
float BannerGallery::ReduceMagnitude(float value, float amount, float deltaTime) {
    if (deltaTime < 0) deltaTime = Frame();
    return Sign(value) * std::max(std::abs(value) - deltaTime * std::max(amount, 0.f), 0.f);
}

// The curve sets the rate by the distance still left, so the return can slow down as it nears
// zero.
float BannerGallery::ReduceMagnitude(float value, const Curve& curve, float deltaTime) {
    return ReduceMagnitude(value, curve.Evaluate(std::abs(value)), deltaTime);
}

// Measures how far the centre of the view is from the nearest item's centre, relative to its size:
// 0 is centred and 0.5 is the border between two items. An item without size counts as the border,
// which gives no glow.
float BannerGallery::EvaluateOpacityCurve(int index, float offset) const {
    if (index < 0 || index >= ItemsCount()) return 0;
    const auto [i, o] = ToNearestIndexOffset(index, offset);
    const float scale = items_[static_cast<std::size_t>(i)]->Scale;
    return EvaluateOpacityCurve(scale > 0 ? std::abs(o) / scale : 0.5f);
}

float BannerGallery::EvaluateOpacityCurve(float factor) const {
    return std::pow(Clamp01(std::abs(factor - 0.5f) * 2), Options->BackGlowOpacityPower) * ElementTimeFactor(1);
}

float BannerGallery::EvaluateOpacityCurve(float factor, float opacityStart, float opacityEnd) const {
    return EvaluateOpacityCurve(factor) * Lerp(opacityStart, opacityEnd, factor);
}

// Reports only the change to visible. The starting tag is left out in single banner mode.
void BannerGallery::OnBannerVisibilityChange(BannerGalleryItem& item, bool isVisible) {
    if (!isVisible) return;
    StoreProxy()->SendAnalytics(analyticsEvent_, "show", item.BundleInfo ? item.BundleInfo->AppTag() : std::string(),
                                {}, isSingleBanner ? std::string() : startingTag_);
}

// Layout

void BannerGallery::AlignToCamera(const Ref<Transform>& target, const Ref<Camera>& camera, float offset, float scale) {
    if (!camera) return;
    // Lays the target out so that one local unit is one pixel and its origin is the lower left
    // corner of the view. With an orthographic size of 5 and 1000 pixels of height, the scale is
    // 10 / 1000 = 0.01.
    const float h = 2 * camera->orthographicSize;
    const float w = h * camera->Aspect();
    const Ref<Transform> view = camera->transform;
    target->SetRotation(view->Rotation());
    target->SetPosition(view->Position() + view->Forward() * (camera->nearClipPlane + offset) - view->Up() * (h / 2) -
                        view->Right() * (w / 2));
    const float pw = std::max(1.f, static_cast<float>(camera->PixelWidth()));
    const float ph = std::max(1.f, static_cast<float>(camera->PixelHeight()));
    target->SetLocalScale({w / pw, h / ph, scale});
}

// Adjusts the height so that an even number of square slots fills the width. For width 1000 and
// height 180, 1000 / 360 rounds to 3, which gives six slots of about 166.7. With one icon centred,
// both edges then cut an icon in half.
float BannerGallery::SnapIconsHeight(float h, Rect cameraRect) {
    if (h <= 0) return h;
    const float n = std::max(1.f, std::nearbyint(cameraRect.width / (2 * h)));
    return cameraRect.width / (2 * n);
}

// Scales about the centre. The position has to be moved first, while the width and height still
// hold their former values.
void BannerGallery::ScaleRect(Rect& rect, float k) {
    rect.x += (1 - k) / 2 * rect.width;
    rect.y += (1 - k) / 2 * rect.height;
    rect.width *= k;
    rect.height *= k;
}

// Margins are fractions of the rectangle: x and y on the left and bottom, width and height on the
// right and top. A width of 200 with 0.1 left and 0.2 right starts 20 further in and is 140 wide.
Rect BannerGallery::ApplyMargins(Rect rect, Rect m) {
    return {rect.x + m.x * rect.width, rect.y + m.y * rect.height, rect.width * (1 - m.x - m.width),
            rect.height * (1 - m.y - m.height)};
}

// The inverse of ApplyMargins: applying the result to rect gives target again. The rectangle must
// not have a zero side.
Rect BannerGallery::GetMargins(Rect rect, Rect target) {
    return {(target.XMin() - rect.XMin()) / rect.width, (target.YMin() - rect.YMin()) / rect.height,
            (rect.XMax() - target.XMax()) / rect.width, (rect.YMax() - target.YMax()) / rect.height};
}

// Without a duration the element is at full size at once, even before its item has come. Otherwise
// a time of zero keeps it hidden.
float BannerGallery::ItemTimeFactor(float itemTime, float duration) const {
    if (duration <= 0) return 1;
    if (itemTime <= 0) return 0;
    return Options->AppearanceCurve.Evaluate(Clamp01((Time::Now() - itemTime) / duration));
}

// The close button waits for no item, the glow for the first, and the arrows for the second, as
// there is nothing to scroll before that.
float BannerGallery::ElementTimeFactor(int itemCount) const {
    const float time = itemCount <= 0 ? zerothItemTime : itemCount == 1 ? firstItemTime : secondItemTime;
    return ItemTimeFactor(time, Options->ElementAppearanceDuration);
}

// Works out the areas in pixels from the camera's lower left corner. Sizes derive from the shorter
// side and from curves over the aspect ratio, so portrait and landscape share the same code.
BannerGallery::ElementRects BannerGallery::CalculateElementRects() {
    ElementRects r;
    const Ref<Camera> camera = MainCamera();
    Rect pixels = camera ? camera->PixelRect()
                         : Rect(0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const auto insets = ::Engine::Services::Device().SafeArea();
    const float screenW = static_cast<float>(Screen::Width());
    const float screenH = static_cast<float>(Screen::Height());
    Rect safe = ApplyMargins(
        Rect(insets.left, insets.bottom, screenW - insets.left - insets.right, screenH - insets.bottom - insets.top),
        SafeAreaMargins);
    // The safe area is given in screen pixels. It is cut to the camera's part of the screen and
    // then moved to the camera's origin.
    const float sx = std::max(safe.XMin(), pixels.XMin());
    const float sy = std::max(safe.YMin(), pixels.YMin());
    const float ex = std::min(safe.XMax(), pixels.XMax());
    const float ey = std::min(safe.YMax(), pixels.YMax());
    safe = Rect::MinMax(sx - pixels.x, sy - pixels.y, ex - pixels.x, ey - pixels.y);
    r.cameraRect = Rect(0, 0, pixels.width, pixels.height);
    const float W = pixels.width;
    const float H = pixels.height;
    const float s = std::min(W, H);
    const float aspect = H > 0 ? W / H : 1;
    const float c = Options->CloseButtonScaleCurve.Evaluate(aspect);
    const float a = Options->ArrowsScaleCurve.Evaluate(aspect);
    const float i = Options->IconsScaleCurve.Evaluate(aspect);
    const float p = Options->PortraitOffsetCurve.Evaluate(aspect);
    const float d = Options->AdAlertScaleCurve.Evaluate(aspect);
    const float arrowWidth = Options->UseScrollArrows && !isSingleBanner ? s * a : 0;
    const float stripHeight = SnapIconsHeight(Options->UseIcons && !isSingleBanner ? s * i : 0, r.cameraRect);
    r.closeButtonRect = Rect(0, H - s * c, s * c, s * c);
    // Lowers the button until its bottom edge is p * H below the top. With H = 2000, p = 0.15 and
    // a button of 200, it moves down by 100. The icon strip is raised from the bottom by the same
    // rule.
    r.closeButtonRect.y -= std::max(p * H - (H - r.closeButtonRect.y), 0.f);
    r.iconsRect = Rect(0, safe.YMin(), W, stripHeight);
    r.iconsRect.y += std::max(p * H - r.iconsRect.YMax(), 0.f);
    // The larger of the top and bottom bands is kept free at both ends, which centres the arrows
    // vertically.
    const float m = std::max(H - r.closeButtonRect.y, r.iconsRect.YMax());
    r.leftArrowRect = Rect(safe.XMin(), m, arrowWidth, H - 2 * m);
    r.rightArrowRect = Rect(safe.XMax() - arrowWidth, m, arrowWidth, H - 2 * m);
    r.bannerFitRect = Rect::MinMax(r.leftArrowRect.XMax(), r.iconsRect.YMax(), r.rightArrowRect.XMin(), safe.YMax());
    r.bannerFitRect.height = std::min(r.bannerFitRect.height, Options->MaxBannerHeight * H);
    // Lifts the banner area if its centre lies below the middle of the screen, as can happen once
    // its height has been capped. An area that is already higher stays.
    r.bannerFitRect.y += std::max(H / 2 - r.bannerFitRect.Center().y, 0.f);
    // The growing in comes last, so that the banner area is worked out from the final sizes and
    // does not shift while the buttons appear.
    ScaleRect(r.closeButtonRect, ElementTimeFactor(0));
    ScaleRect(r.leftArrowRect, ElementTimeFactor(2));
    ScaleRect(r.rightArrowRect, ElementTimeFactor(2));
    const Vector3 badge = adAlert->Bounds.Size();
    // The height follows the badge's own proportions; a badge without width gets no height rather
    // than a division by zero.
    r.adAlertRect = Rect(0, 0, s * d, badge.x > 0 ? s * d * badge.y / badge.x : 0);
    return r;
}

void BannerGallery::RefreshLayout() {
    if (!isInitialized_) return;
    EnsureOptions();
    AlignToCamera(cachedTransform, MainCamera(), DepthOffset, DepthScale);
    const ElementRects r = CalculateElementRects();
    using Mode = BannerGalleryElement::ScaleMode;
    background->Display(r.cameraRect, Mode::Stretch);
    closeButton->Display(ApplyMargins(r.closeButtonRect, Options->CloseButtonMargins), Mode::Fit);
    leftArrow->Display(ApplyMargins(r.leftArrowRect, Options->ArrowMargins), Mode::Fit);
    rightArrow->Display(ApplyMargins(r.rightArrowRect, Options->ArrowMargins), Mode::Fit);
    backLine->Display(Rect(0, 0, r.cameraRect.width, r.iconsRect.YMax()), Mode::Stretch);
    backGlow->Display(r.iconsRect, Mode::Fit);
    backScroll->Display(r.iconsRect, Mode::Fit);
    adAlert->Display(r.adAlertRect, Mode::Fit);
    // The back line belongs to a strip near the bottom edge. With a gap of 0.25 and a strip 200
    // high, it shows while the strip starts below 50.
    backLine->SetEnabled(Options->UseIconBackLine && r.iconsRect.y < Options->BackLineMaxGap * r.iconsRect.height);
    RefreshItemsLayout(r.cameraRect, r.iconsRect, r.bannerFitRect);
    // Touches are read after placing, so a press is judged by the areas just drawn.
    if (InputMT::GetMouseButtonDown(0)) OnTouchScreen(r.cameraRect, r.iconsRect);
}

void BannerGallery::RefreshItemsLayout(Rect cameraRect, Rect iconsRect, Rect bannerFitRect) {
    if (items_.empty()) return;
    PlaceIcons(cameraRect, iconsRect, Options->IconMargins);
    const Rect banner = ApplyMargins(bannerFitRect, Options->BannerMargins);
    // Turned into fractions of the camera area, so the same margins also fit a page that is still
    // growing.
    const Rect margins = GetMargins(cameraRect, banner);
    if (Options->SynchronizeBannersToIcons || forceBannerSynchronization) {
        PlaceBannersSynchronized(cameraRect, cameraRect, margins);
    } else {
        PlaceBannersIndependent(cameraRect, cameraRect, margins);
    }
}

// Gives the point of the strip that belongs in the middle of the view. Callers make sure that an
// index is chosen and the strip has a size. Without endless scrolling the point stays between the
// centres of the first and last items.
float BannerGallery::CalculateItemOffset() const {
    const float centre = items_[static_cast<std::size_t>(scrollIconIndex)]->Center();
    if (Options->UseInfiniteScroll) return centre + std::fmod(scrollIconOffset, totalSize);
    return std::clamp(scrollIconOffset + centre, items_.front()->Center(), items_.back()->Center());
}

// Shows the copy of an item nearest to the centre. On a strip 500 long, an item 400 to the right
// moves one lap back and appears 100 to the left. The half pixel of slack keeps an item from
// flipping sides at exactly half a lap.
void BannerGallery::PlaceClosestForInfiniteScroll(Rect& itemRect, float itemsSize, float center) {
    const float d = itemRect.Center().x - center;
    if (std::abs(d) < itemsSize / 2 + 0.5f) return;
    itemRect.x -= std::nearbyint(d / itemsSize) * itemsSize;
}

void BannerGallery::PlaceIcons(Rect cameraRect, Rect itemsRect, Rect itemMargins) {
    if (scrollIconIndex < 0 || totalSize <= 0) return;
    const float h = itemsRect.height;
    const float cx = cameraRect.Center().x;
    const float k = CalculateItemOffset();
    for (const auto& item : items_) {
        if (!item->Initialize()) continue;
        // With height 100, centre 500 and offset 1.5, the item at position 1 gets the slot from
        // 450 to 550. An item still growing is centred within the strip's height.
        Rect slot(cx - h * k + h * item->Position, itemsRect.y + (h - h * item->Scale) / 2, h * item->Scale,
                  h * item->Scale);
        if (Options->UseInfiniteScroll) PlaceClosestForInfiniteScroll(slot, h * totalSize, cx);
        item->DisplayIcon(cameraRect, ApplyMargins(slot, itemMargins));
    }
}

// Uses the icons' arithmetic with a full page per item, so one slot on the strip equals one width
// of the view.
void BannerGallery::PlaceBannersSynchronized(Rect cameraRect, Rect itemsRect, Rect itemMargins) {
    if (scrollIconIndex < 0 || totalSize <= 0) return;
    const float wp = itemsRect.width;
    const float hp = itemsRect.height;
    const float cx = cameraRect.Center().x;
    const float k = CalculateItemOffset();
    for (const auto& item : items_) {
        if (!item->Initialize()) continue;
        Rect page(cx - wp * k + wp * item->Position, itemsRect.y + (hp - hp * item->Scale) / 2, wp * item->Scale,
                  hp * item->Scale);
        if (Options->UseInfiniteScroll) PlaceClosestForInfiniteScroll(page, wp * totalSize, cx);
        PlaceBanner(*item, cameraRect, page, itemMargins);
    }
}

// Shows the resting banner, or the two that take part in a slide. The others are laid out above
// the view so that none stays where it was last shown.
void BannerGallery::PlaceBannersIndependent(Rect cameraRect, Rect itemsRect, Rect itemMargins) {
    if (totalSize <= 0) return;
    Rect parking = itemsRect;
    parking.y = cameraRect.YMax() + itemsRect.height;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!items_[i]->Initialize() || index == scrollBannerSourceIndex || index == scrollBannerTargetIndex) continue;
        items_[i]->DisplayBanner(cameraRect, parking);
    }
    if (scrollBannerSourceIndex < 0 || scrollBannerTargetIndex < 0) return;
    auto& source = *items_[static_cast<std::size_t>(scrollBannerSourceIndex)];
    auto& target = *items_[static_cast<std::size_t>(scrollBannerTargetIndex)];
    if (scrollBannerSourceIndex == scrollBannerTargetIndex) {
        PlaceBanner(source, cameraRect, itemsRect, itemMargins);
        return;
    }
    const float dir = static_cast<float>(CalculateAutoDirection(scrollBannerSourceIndex, scrollBannerTargetIndex));
    const float f = Options->ScrollCurve.Evaluate(scrollBannerTime);
    Rect from = itemsRect;
    // Both pages move by the same amount and stay edge to edge. With width 1000, direction 1 and a
    // quarter of the way done, the source is at -250 and the target at 750.
    from.x -= itemsRect.width * dir * f;
    Rect to = itemsRect;
    to.x += itemsRect.width * dir * (1 - f);
    PlaceBanner(source, cameraRect, from, itemMargins);
    PlaceBanner(target, cameraRect, to, itemMargins);
}

void BannerGallery::PlaceBanner(BannerGalleryItem& item, Rect cameraRect, Rect itemRect, Rect itemMargins) {
    if (!item.Initialize()) return;
    const Rect fit = ApplyMargins(itemRect, itemMargins);
    // The last argument is the vertical distance from the fitted area's centre to the middle of
    // the view, and is zero if the two coincide.
    item.DisplayBanner(cameraRect, fit, {0, cameraRect.Center().y - fit.Center().y});
}

}  // namespace Zelk::Legacy::CrossPromotion
