/*
 * Decides which promo item to load next and keeps the icon and banner that come back. Items are
 * held once per language and app tag, and the named queues only refer to them, so an app listed in
 * two queues is not loaded twice. Update() takes an item from the active, unpaused queue of
 * highest priority and asks the bundle manager for its icon first, then its banner. currentItem_
 * is the slot held during a request, and the callbacks free it. Items that no queue lists any more
 * are disposed.
 */
#include "toolkit/crosspromo/loaders/item_loader.h"

#include <set>

#include "engine/base/text/format.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/crosspromo/utils/cross_utils.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::ColorLogger::MessageType;

// An icon's object can be destroyed elsewhere; a success without an object is turned back to
// NotStarted so that the icon is loaded again. The field alone may be stale, so the state is best
// read through this getter. BannerState() works alike.
DownloadState CrossItem::IconState() {
    if (iconState == DownloadState::Succeeded && !Icon) iconState = DownloadState::NotStarted;
    return iconState;
}

DownloadState CrossItem::BannerState() {
    if (bannerState == DownloadState::Succeeded && !Banner) bannerState = DownloadState::NotStarted;
    return bannerState;
}

std::string CrossItem::IconBundleName() const {
    return BundleInfo ? BundleInfo->GetIconAssetBundleName(Language) : std::string();
}

std::string CrossItem::BannerBundleName() const {
    return CrossPromoStateController::GetBannerBundleName(AppTag(), Language);
}

// IsDisposed also reaches requests under way: a prefab that arrives later finds it set and calls
// Dispose() again to release what was just stored.
void CrossItem::Dispose() {
    if (Icon) Icon->Unload();
    if (Banner) Destroy(Banner->sceneObject);
    IsDisposed = true;
}

// Starts over with a list free of nulls and duplicates, in the order given: A, null, B, A becomes
// A, B. Items finished earlier are stepped over and counted again by GetNextItem().
void CrossItemLoader::LanguageQueue::Set(const std::vector<std::shared_ptr<CrossItem>>& list) {
    nextItemIndex = 0;
    downloadedCount = 0;
    items.clear();
    for (const auto& item : list) {
        if (item && std::ranges::find(items, item) == items.end()) items.push_back(item);
    }
}

// Returns the same item until it is finished, so its icon and banner are fetched over several
// calls. The index passes only finished or disposed items, and each ready one is counted once.
// With limit 1, a first item finished but not ready and a second one ready, the count reaches 1 at
// the second and a third is not offered.
std::shared_ptr<CrossItem> CrossItemLoader::LanguageQueue::GetNextItem(int limit) {
    while (nextItemIndex < static_cast<int>(items.size()) && downloadedCount < limit) {
        const auto& item = items[static_cast<std::size_t>(nextItemIndex)];
        if (!item->IsDisposed) {
            if (!item->IsFinished()) return item;
            if (item->IsReady()) ++downloadedCount;
        }
        ++nextItemIndex;
    }
    return nullptr;
}

// With add false an unknown language gives null, which lets CollectGarbage() look without creating
// lists.
CrossItemLoader::LanguageQueue* CrossItemLoader::NamedQueue::Get(TolvaneAppUILang language, bool add) {
    if (auto* found = queues.Find(language)) return found->get();
    if (!add) return nullptr;
    return queues.emplace(language, std::make_unique<LanguageQueue>(language)).first->second.get();
}

void CrossItemLoader::Describe(Type<CrossItemLoader>&) {}

// Creates the queue on first use, so a pause can be set before the queue has any items.
CrossItemLoader::NamedQueue& CrossItemLoader::EnsureQueue(const std::string& name) {
    if (auto* found = queues_.Find(name)) return **found;
    return *queues_.emplace(name, std::make_unique<NamedQueue>(name)).first->second;
}

// Negative once the pause is over: a pause of 30 set at time 100 leaves 20 at time 110 and -5 at
// 135.
float CrossItemLoader::GetPause(const std::string& name) { return EnsureQueue(name).PauseUntilTime - Time::Now(); }

void CrossItemLoader::SetPause(const std::string& name, float seconds) {
    EnsureQueue(name).PauseUntilTime = Time::Now() + seconds;
}

// Update() asks this first because Select() and the loads use the manager instance directly.
bool CrossItemLoader::CanDownload() const {
    const Ref<CrossManager> manager = CrossManager::instance();
    return manager && manager->Initialized();
}

// An item already kept for the tag is reused and only its bundle info replaced, so what it has
// loaded stays with it. Entries without a tag are skipped, as the tag is the key. A tag given
// twice yields the same item twice, and LanguageQueue::Set() drops the second.
std::vector<std::shared_ptr<CrossItem>> CrossItemLoader::EnumerateItems(
    TolvaneAppUILang language, const std::vector<std::shared_ptr<AppBundleInfo>>& bundleInfos) {
    std::vector<std::shared_ptr<CrossItem>> items;
    auto& map = languageItems_[language];
    for (const auto& info : bundleInfos) {
        if (!info || info->AppTag().empty()) continue;
        auto& item = map[info->AppTag()];
        if (!item) item = std::make_shared<CrossItem>();
        item->BundleInfo = info;
        item->Language = language;
        items.push_back(item);
    }
    return items;
}

void CrossItemLoader::SetBundleInfos(const std::string& name, TolvaneAppUILang language,
                                     const std::vector<std::shared_ptr<AppBundleInfo>>& bundleInfos,
                                     bool startDownloading) {
    NamedQueue& queue = EnsureQueue(name);
    LanguageQueue* languageQueue = queue.Get(language, true);
    // The new list is in place before garbage is collected: its items then count as listed, and
    // those that only the old list held are released.
    languageQueue->Set(EnumerateItems(language, bundleInfos));
    CollectGarbage(language);
    // The queue is not switched off here; it keeps the IsActive it had.
    if (!startDownloading) return;
    queue.IsActive = true;
    if (!CrossManager::LogSettings().enabled()) return;
    std::string text = Text::Concat("Loading sequence for ", name, " queue, ", EnumName(language), " language:");
    for (const auto& item : languageQueue->items) text += "\n     * " + item->AppTag();
    ToolKit::ColorLogger::WriteLine(MessageType::Info, "CrossItemLoader", text);
}

// Marks every tag of the language as unused, strikes out those listed in a queue, active or not,
// and disposes the rest. With items a, b and c, one queue listing a and another b, only c goes.
void CrossItemLoader::CollectGarbage(TolvaneAppUILang language) {
    auto found = languageItems_.find(language);
    if (found == languageItems_.end()) return;
    std::set<std::string> unused;
    for (const auto& [tag, item] : found->second) unused.insert(tag);
    for (auto& [queueName, queue] : queues_) {
        const LanguageQueue* listed = queue->Get(language, false);
        if (!listed) continue;
        for (const auto& item : listed->items) unused.erase(item->AppTag());
    }
    for (const std::string& tag : unused) {
        if (auto* item = found->second.Find(tag)) (*item)->Dispose();
        found->second.erase(tag);
    }
}

// The queue is erased first so that its items no longer count as listed; items that another queue
// also lists survive.
void CrossItemLoader::Remove(const std::string& name) {
    if (!queues_.contains(name)) return;
    queues_.erase(name);
    std::vector<TolvaneAppUILang> languages;
    for (const auto& [language, items] : languageItems_) {
        if (!items.empty()) languages.push_back(language);
    }
    for (const TolvaneAppUILang language : languages) CollectGarbage(language);
}

std::vector<std::shared_ptr<CrossItem>> CrossItemLoader::Enumerate(const std::string& name) const {
    std::vector<std::shared_ptr<CrossItem>> items;
    const auto* queue = queues_.Find(name);
    if (!queue) return items;
    for (const auto& [language, languageQueue] : (*queue)->queues) {
        for (const auto& item : languageQueue->items) {
            if (!item->IsDisposed) items.push_back(item);
        }
    }
    return items;
}

std::vector<std::shared_ptr<CrossItem>> CrossItemLoader::Enumerate(const std::string& name,
                                                                   TolvaneAppUILang language) const {
    std::vector<std::shared_ptr<CrossItem>> items;
    const auto* queue = queues_.Find(name);
    if (!queue) return items;
    const auto* languageQueue = (*queue)->queues.Find(language);
    if (!languageQueue) return items;
    for (const auto& item : (*languageQueue)->items) {
        if (!item->IsDisposed) items.push_back(item);
    }
    return items;
}

// Icons and banners pass the same test, IsUsable() on the item as a whole.
std::vector<Ref<PromoIconOriginal>> CrossItemLoader::EnumerateIcons(const std::string& name) const {
    std::vector<Ref<PromoIconOriginal>> icons;
    for (const auto& item : Enumerate(name)) {
        if (item->IsUsable()) icons.push_back(item->Icon);
    }
    return icons;
}

std::vector<Ref<PromoIconOriginal>> CrossItemLoader::EnumerateIcons(const std::string& name,
                                                                    TolvaneAppUILang language) const {
    std::vector<Ref<PromoIconOriginal>> icons;
    for (const auto& item : Enumerate(name, language)) {
        if (item->IsUsable()) icons.push_back(item->Icon);
    }
    return icons;
}

std::vector<Ref<PromoBannerOriginal>> CrossItemLoader::EnumerateBanners(const std::string& name) const {
    std::vector<Ref<PromoBannerOriginal>> banners;
    for (const auto& item : Enumerate(name)) {
        if (item->IsUsable()) banners.push_back(item->Banner);
    }
    return banners;
}

std::vector<Ref<PromoBannerOriginal>> CrossItemLoader::EnumerateBanners(const std::string& name,
                                                                        TolvaneAppUILang language) const {
    std::vector<Ref<PromoBannerOriginal>> banners;
    for (const auto& item : Enumerate(name, language)) {
        if (item->IsUsable()) banners.push_back(item->Banner);
    }
    return banners;
}

void CrossItemLoader::Update() {
    if (CanDownload()) Select(false);
}

// A current item whose state comes before Invalid keeps the slot, so the order of the
// DownloadState values matters here; forced skips the test.
void CrossItemLoader::Select(bool forced) {
    if (!forced && currentItem_ && currentItem_->State() < DownloadState::Invalid) return;
    const TolvaneAppUILang language = CrossManager::instance()->CurrentLanguage();
    while (true) {
        const std::shared_ptr<CrossItem> item = ChooseNextItem(language);
        if (!item) return;
        if (item->IconState() == DownloadState::NotStarted) {
            LoadIcon(item);
            return;
        }
        // False means that the banner was marked Invalid and nothing was requested, so the next
        // item is chosen in this same call instead of at a later Update().
        if (LoadBanner(item)) return;
    }
}

// Picks among active queues whose pause is over and which still have an unfinished item in this
// language. A tie goes to the queue visited last, because the test is >=.
std::shared_ptr<CrossItem> CrossItemLoader::ChooseNextItem(TolvaneAppUILang language) {
    currentItem_ = nullptr;
    const float now = Time::Now();
    NamedQueue* chosen = nullptr;
    std::shared_ptr<CrossItem> candidate;
    int best = INT_MIN;
    for (auto& [name, queue] : queues_) {
        if (!queue->IsActive || queue->PauseUntilTime > now) continue;
        const auto next = queue->Get(language, true)->GetNextItem(INT_MAX);
        if (!next) continue;
        if (queue->Priority() >= best) {
            best = queue->Priority();
            chosen = queue.get();
            candidate = next;
        }
    }
    if (!candidate) return nullptr;
    currentItem_ = candidate;
    // Each pick lowers the queue's priority, so a frequent winner gives way in time: starting at 5
    // against 3, it is picked at 5 and at 4, and then both stand at 3.
    chosen->SetPriority(chosen->Priority() - 1);
    return candidate;
}

// Puts the delivered prefab under a new holder, the holder under the cross manager, and the
// component on the holder. Tag and language are read back from the bundle name. The prefab must
// not be null, which the callers check.
template <class Original>
Ref<Original> CrossItemLoader::MakeOriginal(const PromoPrefabLoadEventArgs& args, const char* type) {
    const std::string tag = StringUtils::GetAppTag(args.bundleName);
    const TolvaneAppUILang language = StringUtils::GetLangFromBundleName(args.bundleName);
    const std::string name = StringUtils::GetPrefabObjName(tag, language, type);
    args.prefab->name = name;
    const Ref<SceneObject> holder = SceneObject::Create(name);
    const Ref<CrossManager> manager = CrossManager::instance();
    CrossUtils::SetParent(holder->transform, manager->transform, true);
    CrossUtils::SetParent(args.prefab->transform, holder->transform, true);
    return CrossUtils::SafeAddComponent<Original>(holder);
}

// The state is set before the request, since the bundle manager can answer within the call and
// that answer must not be overwritten. The callbacks hold the item weakly, so a waiting request
// does not keep a dropped item alive.
void CrossItemLoader::LoadIcon(const std::shared_ptr<CrossItem>& item) {
    item->iconState = DownloadState::InProgress;
    const std::weak_ptr<CrossItem> weak = item;
    const Ref<CrossItemLoader> self(this);
    // A repeated download can succeed after its first failure freed the slot and another item took
    // it, so the slot is cleared only if this item still holds it.
    const auto settle = [self, weak](const std::shared_ptr<CrossItem>& done) {
        if (self && self->currentItem_ == done) self->currentItem_ = nullptr;
    };
    CrossManager::instance()->BundleManager()->GetPrefabAsync(
        item->IconBundleName(),
        [self, weak, settle](const PromoPrefabLoadEventArgs& args) {
            const auto done = weak.lock();
            // The copy was made for this request alone, so one that can't be used is destroyed
            // here.
            if (!self || !done || !args.prefab) {
                if (args.prefab) Destroy(args.prefab);
                return;
            }
            done->iconState = DownloadState::Succeeded;
            const Ref<PromoIconOriginal> original =
                self->MakeOriginal<PromoIconOriginal>(args, CrossConstants::DefaultIcoBundleName);
            if (original) {
                original->Init(StringUtils::GetAppTag(args.bundleName),
                               StringUtils::GetLangFromBundleName(args.bundleName),
                               StringUtils::GetBundleRevisionFromBundleName(args.bundleName));
            }
            done->Icon = original;
            // The item was dropped from the queues during the load. Icon is stored first so that
            // Dispose() has it to unload, and no event is raised.
            if (done->IsDisposed) {
                done->Dispose();
            } else if (original) {
                self->OnIconDownloaded.Raise(original);
            }
            settle(done);
        },
        [weak, settle](const PromoPrefabLoadEventArgs&) {
            const auto done = weak.lock();
            if (!done) return;
            // Also reached at a first failure that the bundle manager goes on repeating: the item
            // gives up its slot now, and a copy that comes later still turns it to Succeeded.
            done->iconState = DownloadState::Failed;
            settle(done);
        });
}

// Follows the course of LoadIcon(), but an empty bundle name or an unsupported revision marks the
// banner Invalid and sends nothing. True means that a request was made, even if its answer came
// within the call.
bool CrossItemLoader::LoadBanner(const std::shared_ptr<CrossItem>& item) {
    item->bannerState = DownloadState::InProgress;
    const std::string bundleName = item->BannerBundleName();
    if (bundleName.empty() ||
        !PromoBundleRevisions::IsRevisionSupported(StringUtils::GetBundleRevisionFromBundleName(bundleName))) {
        item->bannerState = DownloadState::Invalid;
        return false;
    }
    const std::weak_ptr<CrossItem> weak = item;
    const Ref<CrossItemLoader> self(this);
    const auto settle = [self](const std::shared_ptr<CrossItem>& done) {
        if (self && self->currentItem_ == done) self->currentItem_ = nullptr;
    };
    CrossManager::instance()->BundleManager()->GetPrefabAsync(
        bundleName,
        [self, weak, settle](const PromoPrefabLoadEventArgs& args) {
            const auto done = weak.lock();
            if (!self || !done || !args.prefab) {
                if (args.prefab) Destroy(args.prefab);
                return;
            }
            done->bannerState = DownloadState::Succeeded;
            const Ref<PromoBannerOriginal> original =
                self->MakeOriginal<PromoBannerOriginal>(args, CrossConstants::DefaultBannerBundleName);
            if (original) {
                original->appTag = StringUtils::GetAppTag(args.bundleName);
                original->bundleRevision = StringUtils::GetBundleRevisionFromBundleName(args.bundleName);
            }
            done->Banner = original;
            // Checked after Banner is stored, so that Dispose() can destroy a banner that came too
            // late.
            if (done->IsDisposed) {
                done->Dispose();
            } else if (original) {
                self->OnBannerDownloaded.Raise(original);
            }
            settle(done);
        },
        [weak, settle](const PromoPrefabLoadEventArgs&) {
            const auto done = weak.lock();
            if (!done) return;
            done->bannerState = DownloadState::Failed;
            settle(done);
        });
    return true;
}

}  // namespace Zelk::Legacy::CrossPromotion
