/*
 * Declares the item record and the loader component behind the promoted icons and banners. A list
 * of apps goes in under a queue name and a language: each NamedQueue holds a limit, a pause time,
 * priorities and one LanguageQueue per language, and each LanguageQueue holds its items in order
 * with an index for the next one. The items are shared pointers, so the loader's per-language map,
 * the queues and currentItem_ can refer to the same CrossItem and see the same download states.
 */
#pragma once

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/ordered_map.h"
#include "engine/scene/behaviour.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/crosspromo/loaders/bundle_loading.h"

namespace Zelk::Legacy::CrossPromotion {

class PromoIconOriginal;
class PromoBannerOriginal;

// The numeric order is part of the logic: State() takes the smaller of two values and IsFinished()
// compares with Invalid. A new value has to keep unfinished states below Invalid and Succeeded at
// the top.
enum class DownloadState { NotStarted = 0, InProgress = 1, Invalid = 2, Failed = 3, Succeeded = 4 };

/// One promoted app of one language: its icon and banner originals and how their downloads went.
class CrossItem {
public:
    std::shared_ptr<AppBundleInfo> BundleInfo;
    TolvaneAppUILang Language = TolvaneAppUILang::none;
    Ref<PromoIconOriginal> Icon;
    Ref<PromoBannerOriginal> Banner;
    DownloadState iconState = DownloadState::NotStarted;
    DownloadState bannerState = DownloadState::NotStarted;
    bool IsDisposed = false;

    DownloadState IconState();
    DownloadState BannerState();
    // The less advanced half decides. An icon at Succeeded (4) with a banner at InProgress (1)
    // gives InProgress; with a banner at Failed (3) it gives Failed, which is finished but not
    // ready.
    DownloadState State() { return std::min(IconState(), BannerState()); }
    bool IsFinished() { return State() >= DownloadState::Invalid; }
    bool IsReady() { return State() == DownloadState::Succeeded; }
    // Looks at the two references and not at the states, so it can differ from IsReady().
    bool IsUsable() const { return Icon && Banner; }
    std::string AppTag() const { return BundleInfo ? BundleInfo->AppTag() : std::string(); }
    std::string IconBundleName() const;
    std::string BannerBundleName() const;
    void Dispose();
};

/// Downloads, one bundle at a time, the icons and banners of the apps that its named queues list.
class CrossItemLoader final : public Behaviour {
public:
    class LanguageQueue {
    public:
        explicit LanguageQueue(TolvaneAppUILang language) : Language(language) {}
        void Set(const std::vector<std::shared_ptr<CrossItem>>& items);
        std::shared_ptr<CrossItem> GetNextItem(int limit);
        const std::vector<std::shared_ptr<CrossItem>>& Items() const { return items; }

        TolvaneAppUILang Language;
        std::vector<std::shared_ptr<CrossItem>> items;
        int nextItemIndex = 0;
        int downloadedCount = 0;
    };

    class NamedQueue {
    public:
        explicit NamedQueue(std::string name) : Name(std::move(name)) {}
        // A priority of 0 means that none was set, and maxPriority stands in. A fresh queue has
        // priority 0 and maxPriority 1, so it returns 1.
        int Priority() const { return priority >= 1 ? priority : maxPriority; }
        // A value below 1 stores the maxPriority of this moment; a later SetMaxPriority no longer
        // changes what Priority() returns.
        void SetPriority(int value) { priority = value >= 1 ? value : maxPriority; }
        int MaxPriority() const { return maxPriority; }
        void SetMaxPriority(int value) { maxPriority = std::max(value, 0); }
        // The queue keeps ownership through the unique_ptr in its map, so callers must not delete
        // the result or hold it beyond the queue's life.
        LanguageQueue* Get(TolvaneAppUILang language, bool add);

        std::string Name;
        // INT_MAX amounts to no limit until SetLimit stores another number.
        int Limit = INT_MAX;
        float PauseUntilTime = 0;
        bool IsActive = false;
        int maxPriority = 1;
        int priority = 0;
        OrderedMap<TolvaneAppUILang, std::unique_ptr<LanguageQueue>> queues;
    };

    Event<Ref<PromoIconOriginal>> OnIconDownloaded;
    Event<Ref<PromoBannerOriginal>> OnBannerDownloaded;

    static void Describe(Type<CrossItemLoader>& type);

    void SetBundleInfos(const std::string& name, TolvaneAppUILang language,
                        const std::vector<std::shared_ptr<AppBundleInfo>>& bundleInfos, bool startDownloading);
    int GetLimit(const std::string& name) { return EnsureQueue(name).Limit; }
    void SetLimit(const std::string& name, int limit) { EnsureQueue(name).Limit = limit; }
    // The loader's priority calls read and write maxPriority; the separate priority field of the
    // queue is not touched here.
    int GetPriority(const std::string& name) { return EnsureQueue(name).maxPriority; }
    void SetPriority(const std::string& name, int priority) { EnsureQueue(name).SetMaxPriority(priority); }
    float GetPause(const std::string& name);
    void SetPause(const std::string& name, float pauseDuration);
    void Remove(const std::string& name);
    NamedQueue& EnsureQueue(const std::string& name);

    std::vector<std::shared_ptr<CrossItem>> EnumerateItems(
        TolvaneAppUILang language, const std::vector<std::shared_ptr<AppBundleInfo>>& bundleInfos);
    std::vector<std::shared_ptr<CrossItem>> Enumerate(const std::string& name) const;
    std::vector<std::shared_ptr<CrossItem>> Enumerate(const std::string& name, TolvaneAppUILang language) const;
    std::vector<Ref<PromoIconOriginal>> EnumerateIcons(const std::string& name) const;
    std::vector<Ref<PromoIconOriginal>> EnumerateIcons(const std::string& name, TolvaneAppUILang language) const;
    std::vector<Ref<PromoBannerOriginal>> EnumerateBanners(const std::string& name) const;
    std::vector<Ref<PromoBannerOriginal>> EnumerateBanners(const std::string& name, TolvaneAppUILang language) const;

    bool CanDownload() const;
    // Returns a reference to the member, so its content changes when the loader moves on; copy the
    // pointer to keep hold of one item.
    const std::shared_ptr<CrossItem>& CurrentItem() const { return currentItem_; }

private:
    void Update() override;
    void Select(bool forced);
    std::shared_ptr<CrossItem> ChooseNextItem(TolvaneAppUILang language);
    void LoadIcon(const std::shared_ptr<CrossItem>& item);
    bool LoadBanner(const std::shared_ptr<CrossItem>& item);
    void CollectGarbage(TolvaneAppUILang language);
    template <class Original>
    Ref<Original> MakeOriginal(const PromoPrefabLoadEventArgs& args, const char* type);

    std::map<TolvaneAppUILang, OrderedMap<std::string, std::shared_ptr<CrossItem>>> languageItems_;
    OrderedMap<std::string, std::unique_ptr<NamedQueue>> queues_;
    std::shared_ptr<CrossItem> currentItem_;
};

}  // namespace Zelk::Legacy::CrossPromotion
