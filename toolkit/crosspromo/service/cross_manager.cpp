/*
 * Loads cross-promotion per language and hands out promo icons, while a second singleton keeps the
 * underlying state fresh. The controller starts the state provider and two updaters and passes
 * their updates to static events. The manager reads that state, gives app lists, limits and pauses
 * to the item loader, and turns the loader's originals into copies whose view events it re-raises
 * as its own. CountIconsForCurrentLanguage has to run before GetIconCopyByIndex, since it fills
 * the list being indexed. A shared flag switches CurrentLanguage to the fallback once a load finds
 * no promos.
 */
#include "toolkit/crosspromo/service/cross_manager.h"

#include "engine/assets/bundle_cache.h"
#include "engine/base/text/strings.h"
#include "engine/services/device.h"
#include "toolkit/crosspromo/gallery/banner_gallery.h"
#include "toolkit/crosspromo/lists/updaters.h"
#include "toolkit/crosspromo/loaders/bundle_loading.h"
#include "toolkit/crosspromo/loaders/item_loader.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/store_proxy.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/crosspromo/ui/promo_buttons.h"
#include "toolkit/crosspromo/utils/cross_utils.h"
#include "toolkit/storage/state/app_settings.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::ColorLogger::MessageType;

namespace {

std::string LangName(TolvaneAppUILang language) { return EnumName(language); }

// Takes the field by reference so that the component found or added on the first call is kept for
// later ones. A field that tests false is filled again on the next request.
template <class T>
Ref<T> InitializeComponent(Ref<T>& field, const Ref<SceneObject>& host) {
    if (field) return field;
    field = CrossUtils::SafeAddComponent<T>(host);
    return field;
}

}  // namespace

// The events are function-local statics, so they are built on first use and a listener can
// subscribe before the manager exists.
Event<>& CrossManager::IconsReturned() {
    static Event<> event;
    return event;
}
PromoItemEvent& CrossManager::IconClicked() {
    static PromoItemEvent event;
    return event;
}
PromoItemEvent& CrossManager::BannerOpened() {
    static PromoItemEvent event;
    return event;
}
PromoItemEvent& CrossManager::BannerClosed() {
    static PromoItemEvent event;
    return event;
}

// The settings give the starting delays; StartRoutine may later replace either one with a remote
// value.
CrossManager::CrossManager() {
    const auto& promo = ToolKit::AppSettings::instance().promo;
    loadNewLangDelay = static_cast<float>(promo.loadNewLangDelay);
    unloadUnusedPromoDelay = static_cast<float>(promo.unloadUnusedPromoDelay);
}

void CrossManager::Describe(Type<CrossManager>&) {}

const ToolKit::LogOptions& CrossManager::LogSettings() { return PromoLogs::Settings().promoUsageLog.processing; }

void CrossManager::Logger::LogMessage(MessageType type, std::string_view text) {
    PromoLogs::Write(LogSettings(), type, "CrossManager", text);
}

void CrossManager::DoAwake() {
    transform->SetPosition({-10000, -10000, 10000});
    transform->SetLocalScale({1, 1, 1});
    transform->SetRotation(Quaternion::Identity());
}

// Finishes the set-up over time. Until its last step Initialized() stays false, which takes at
// least the one-second wait when the device is online; offline, the wait is skipped.
Task CrossManager::StartRoutine() {
    if (::Engine::Services::Device().InternetReachability() != ::Engine::Services::Reachability::NotReachable)
        co_await Seconds(1);
    const auto delays = CPRemoteSettings::ParseStringValue(CPRemoteSettings::GetLangLoadingDelaysValue());
    // Each delay is replaced on its own: a missing key or text that ParseInt rejects leaves the
    // value from the settings. With "load" parsed as 30 and "delete" absent, only loadNewLangDelay
    // changes, to 30.
    if (const auto load = delays.find("load"); load != delays.end()) {
        if (const auto value = Text::ParseInt(load->second)) loadNewLangDelay = static_cast<float>(*value);
    }
    if (const auto unload = delays.find("delete"); unload != delays.end()) {
        if (const auto value = Text::ParseInt(unload->second)) unloadUnusedPromoDelay = static_cast<float>(*value);
    }
    CPBundleLoadingAnalytics::SendAnalyticsFromPreviousSession();
    // Wiping the bundle cache needs both a debug build and the remote switch. In the other cases
    // the cached bundles stay and just get an expiration delay.
    if (::Engine::Services::Device().IsDebugBuild() && CPRemoteSettings::GetDeleteCachedBundlesValue()) {
        CrossBundleManager::DeleteCachedBundles();
    } else {
        BundleCache::SetExpirationDelay(CrossConstants::ClearCacheDelay);
    }
    initialized_ = true;
    Logger::Log("CrossManager is initialized");
}

// The answer can change in the middle of an operation, because LoadPromoForLanguage may set the
// flag. Callers that need the language after a load must ask again instead of keeping an earlier
// value.
TolvaneAppUILang CrossManager::CurrentLanguage() const {
    if (useFallbackLanguage) return FallbackLanguage;
    return ToolKit::AppState::instance()->currentLang();
}

Ref<CrossItemLoader> CrossManager::CrossItemLoader() { return InitializeComponent(crossItemLoader_, sceneObject); }
Ref<CrossBundleManager> CrossManager::BundleManager() { return InitializeComponent(bundleManager_, sceneObject); }
Ref<AppStoreProxy> CrossManager::AppStoreProxy() { return InitializeComponent(appStoreProxy_, sceneObject); }

// Handles two different numbers: the size of the language's promo list is recorded as its count,
// while numberOfPromos becomes the loader's limit. With 12 listed apps and a request for 4, the
// record says 12 and at most 4 icons are handed out. Without a state the recorded count is 0.
void CrossManager::SetNumberOfPromosForLanguage(TolvaneAppUILang lang, int numberOfPromos) {
    const auto& state = StateProvider::CurrentState();
    const int count = state ? static_cast<int>(state->GetPromoTagsListForLanguage(lang).size()) : 0;
    // This test must come before the assignment below, which inserts the key; afterwards the
    // language would look recorded already and never enter the order list.
    if (!numberOfPromosForLang.contains(lang)) recordingOrder.push_back(lang);
    numberOfPromosForLang[lang] = count;
    CrossItemLoader()->SetLimit(CrossPromoName, numberOfPromos);
    Logger::Log("set number of promos to place for ", LangName(lang), " lang: ", numberOfPromos);
    Logger::Log("set number of promos to download for ", LangName(lang), " lang: ", count);
}

// An empty list, which is also the result when there is no state, turns on the fallback for the
// whole manager, not just for this call. The flag then stays on until ChangedLanguage clears it.
// The fallback's list may be empty too, and is passed on as it is.
void CrossManager::LoadPromoForLanguage(TolvaneAppUILang language) {
    const auto& state = StateProvider::CurrentState();
    auto list = state ? state->GetPromoTagsListForLanguage(language) : std::vector<std::shared_ptr<AppBundleInfo>>{};
    if (list.empty()) {
        useFallbackLanguage = true;
        language = FallbackLanguage;
        list = state ? state->GetPromoTagsListForLanguage(language) : list;
    }
    CrossItemLoader()->SetBundleInfos(CrossPromoName, language, list, true);
}

std::string CrossManager::ListOfTags(const std::vector<std::string>& tags) const {
    std::string text;
    for (const std::string& tag : tags) text += "\n     * " + tag;
    return text;
}

// Refreshes tagListForIcons, gives it to the loader for this language and returns the loader's
// originals, cut to the limit. The refreshed list also becomes what ShowCrossPromoGallery shows.
std::vector<Ref<PromoIconOriginal>> CrossManager::GetOriginalIconsForLanguage(TolvaneAppUILang lang) {
    const auto& state = StateProvider::CurrentState();
    // Assigning even an empty vector makes the optional engaged, so the dereferences below hold
    // when there is no state.
    tagListForIcons = state ? state->Tags() : std::vector<std::shared_ptr<AppBundleInfo>>{};
    // The tag texts are collected only when the log is on, since the Logger methods would join
    // their arguments either way.
    if (LogSettings().enabled()) {
        std::vector<std::string> tags;
        for (const auto& info : *tagListForIcons) tags.push_back(info->AppTag());
        Logger::Log(tags.size(), " app(s) for ", LangName(lang), " language are available.", ListOfTags(tags));
    }
    CrossItemLoader()->SetBundleInfos(CrossPromoName, lang, *tagListForIcons, false);
    auto icons = CrossItemLoader()->EnumerateIcons(CrossPromoName, lang);
    const int limit = CrossItemLoader()->GetLimit(CrossPromoName);
    // Cuts from the end and never pads: 7 icons with a limit of 4 become the first 4, while 3
    // icons stay 3. The max turns a negative limit into 0, which would otherwise become a huge
    // size in the cast.
    if (static_cast<int>(icons.size()) > limit) icons.resize(static_cast<std::size_t>(std::max(limit, 0)));
    return icons;
}

// Stores the originals that GetIconCopyByIndex later looks up, so a returned count of 5 makes
// indexes 0 to 4 valid. The list is in place before IconsReturned is raised, so handlers can
// already ask by index. Null entries are counted as well, and asking for one of them yields an
// empty reference.
int CrossManager::CountIconsForCurrentLanguage() {
    const TolvaneAppUILang language = CurrentLanguage();
    iconOriginals = GetOriginalIconsForLanguage(language);
    IconsReturned().Raise();
    std::vector<std::string> tags;
    for (const auto& icon : *iconOriginals) tags.push_back(icon ? icon->appTag() : std::string());
    Logger::Log(iconOriginals->size(), " icon(s) for ", LangName(language), " language are available.",
                tags.empty() ? std::string() : " Here is the list of available apps: " + ListOfTags(tags));
    return static_cast<int>(iconOriginals->size());
}

std::vector<Ref<PromoIconCopy>> CrossManager::GetIconCopiesForLanguage(TolvaneAppUILang lang) {
    std::vector<Ref<PromoIconCopy>> copies;
    for (const auto& original : GetOriginalIconsForLanguage(lang)) {
        // Originals that give no copy are dropped, so the result can be shorter than the limit and
        // its positions need not match those of the originals.
        if (const Ref<PromoIconCopy> copy = RequestIconCopy(original)) copies.push_back(copy);
    }
    return copies;
}

// Makes the copies at once and leaves iconOriginals alone, so indexes used with GetIconCopyByIndex
// still refer to the last CountIconsForCurrentLanguage call.
std::vector<Ref<PromoIconCopy>> CrossManager::GetIconCopiesForCurrentLanguage() {
    const TolvaneAppUILang language = CurrentLanguage();
    auto copies = GetIconCopiesForLanguage(language);
    IconsReturned().Raise();
    std::vector<std::string> tags;
    for (const auto& copy : copies) tags.push_back(copy->appTag());
    Logger::Log("returning ", copies.size(), " icon(s) for ", LangName(language), " language.",
                tags.empty() ? std::string() : " Here is the list of available apps: " + ListOfTags(tags));
    return copies;
}

// The common way to a copy for both the list and the index calls, so that its view gets connected
// to the manager's events. Gives an empty reference for a null original or when the original
// supplies no copy.
Ref<PromoIconCopy> CrossManager::RequestIconCopy(const Ref<PromoIconOriginal>& iconOriginal) {
    if (!iconOriginal) return {};
    const Ref<PromoIconCopy> copy = iconOriginal->RequestCopy();
    if (!copy) return {};
    const Ref<OpenUIViewPromo> view = copy->sceneObject->GetComponentInChildren<OpenUIViewPromo>(true);
    // A view that is already in the list is not hooked again; a second set of handlers would
    // report one click twice.
    if (view && std::ranges::find(iconSubscriptions, view) == iconSubscriptions.end()) {
        iconSubscriptions.push_back(view);
        view->Clicked.Add(this, &CrossManager::OnIconClicked);
        view->BannerOpened.Add(this, &CrossManager::OnBannerOpened);
        view->BannerClosed.Add(this, &CrossManager::OnBannerClosed);
        view->Destroyed.Add(this, &CrossManager::OnIconDestroyed);
    }
    return copy;
}

// Refuses a negative index, a list not yet filled and an index at or past the end, each with its
// own log level. An entry that gives no copy is refused too.
Ref<PromoIconCopy> CrossManager::GetIconCopyByIndex(int index) {
    const std::string prefix = "request icon #" + std::to_string(index);
    if (index < 0) {
        Logger::LogError(prefix, ": wrong index!");
        return {};
    }
    if (!iconOriginals) {
        Logger::Log(prefix, ": no icons available!");
        return {};
    }
    const int count = static_cast<int>(iconOriginals->size());
    if (index >= count) {
        Logger::LogWarning(prefix, ": can't get it, because there are ", count, " icons available.");
        return {};
    }
    const Ref<PromoIconCopy> copy = RequestIconCopy((*iconOriginals)[static_cast<std::size_t>(index)]);
    if (!copy) {
        Logger::LogWarning(prefix, ": icon is unavailable.");
        return {};
    }
    Logger::Log(prefix, ": successful delivery! App = ", copy->appTag(), ".");
    return copy;
}

// The switch is static in PromoIconOriginal, so it applies to all originals and not just to the
// current language's.
void CrossManager::EnableMultipleIconCopies(bool enable) { PromoIconOriginal::enableMultipleCopies() = enable; }

// Copies go for icons of every language, but with markAsUnused set just the originals outside the
// current language are marked. Those of the current language stay ready for the next request.
void CrossManager::RemoveAllActiveIcons(bool markAsUnused) {
    Logger::Log("removing all active icons by request");
    for (const auto& icon : CrossItemLoader()->EnumerateIcons(CrossPromoName)) {
        if (!icon) continue;
        icon->RemoveAllCopies();
        if (markAsUnused && icon->language() != CurrentLanguage()) icon->MarkAsUnused();
    }
}

// Marks everything unused, loads the new language and then takes the mark off whatever is current.
// The order of these steps matters throughout.
void CrossManager::ChangedLanguage() {
    Logger::Log("language change (to ", ToolKit::AppState::instance()->currentLangStr(), ") registered. Waiting ",
                loadNewLangDelay, " to load promo for new language.");
    for (const auto& icon : CrossItemLoader()->EnumerateIcons(CrossPromoName)) {
        if (icon) icon->MarkAsUnused();
    }
    // Cleared before CurrentLanguage is asked, otherwise a fallback left from the previous
    // language would hide the newly chosen one.
    useFallbackLanguage = false;
    // The pause is set before the new list goes to the loader, so that the list arrives with the
    // delay already in force.
    CrossItemLoader()->SetPause(CrossPromoName, loadNewLangDelay);
    LoadPromoForLanguage(CurrentLanguage());
    // CurrentLanguage is asked afresh because the load may have turned on the fallback. If the new
    // language has no promos, this now enumerates the English icons, and those are the ones that
    // lose the mark.
    for (const auto& icon : CrossItemLoader()->EnumerateIcons(CrossPromoName, CurrentLanguage())) {
        if (icon) icon->UnmarkAsUnused();
    }
}

// Keeps "never recorded" (nullopt) apart from "recorded as 0"; GetPromosCountForCurrentLanguage
// folds both into 0.
std::optional<int> CrossManager::RecordedPromosCount(TolvaneAppUILang lang) const {
    const auto found = numberOfPromosForLang.find(lang);
    return found == numberOfPromosForLang.end() ? std::nullopt : std::optional<int>(found->second);
}

int CrossManager::GetPromosCountForCurrentLanguage() const {
    return RecordedPromosCount(CurrentLanguage()).value_or(0);
}

int CrossManager::GetAvailableIconsCountForCurrentLanguage() {
    const auto& state = StateProvider::CurrentState();
    return state ? state->AvailableIconsCount() : 0;
}

// Prefers a positive English count, then the first recorded language that has one. With English at
// 0 and two others recorded as 0 and then 5, the result is 5. The order list is needed because the
// map sorts by enum value, not by time of recording.
int CrossManager::FallbackLanguagePlacesCount() const {
    if (const auto english = RecordedPromosCount(FallbackLanguage); english && *english > 0) return *english;
    for (const TolvaneAppUILang language : recordingOrder) {
        // at() relies on each language in the order list having a map entry;
        // SetNumberOfPromosForLanguage adds to both together.
        if (const int count = numberOfPromosForLang.at(language); count > 0) return count;
    }
    return 0;
}

// Takes the list of the given language straight from the state, unlike the gallery, which prefers
// the list last used for icons.
bool CrossManager::ShowCrossPromoAd(const std::string& activeTag, TolvaneAppUILang language) {
    const auto& state = StateProvider::CurrentState();
    const auto list =
        state ? state->GetPromoTagsListForLanguage(language) : std::vector<std::shared_ptr<AppBundleInfo>>{};
    return BannerGallery::instance()->Open(CPAnalytics::BannerAdsEvent(), language, list, activeTag, false, true, true,
                                           true);
}

bool CrossManager::ShowCrossPromoGallery(const std::string& activeTag, bool isSingleBanner, TolvaneAppUILang language) {
    const auto& state = StateProvider::CurrentState();
    // Once icons have been requested, their list wins even if it is empty and even if it was
    // fetched for another language. The state's list for the language is used just before the
    // first such request.
    const auto list = tagListForIcons ? *tagListForIcons
                      : state         ? state->GetPromoTagsListForLanguage(language)
                                      : std::vector<std::shared_ptr<AppBundleInfo>>{};
    return BannerGallery::instance()->Open(
        isSingleBanner ? CPAnalytics::BannerCustomEvent() : CPAnalytics::BannerScrollEvent(), language, list, activeTag,
        true, isSingleBanner, false, false);
}

// The three forwarders put the manager in place of the view as sender, so listeners learn about
// the promo from the arguments alone.
void CrossManager::OnIconClicked(const Tracked*, const PromoItemEventArgs& args) {
    if (IconClicked().HasHandlers()) IconClicked().Raise(this, args);
}
void CrossManager::OnBannerOpened(const Tracked*, const PromoItemEventArgs& args) {
    if (BannerOpened().HasHandlers()) BannerOpened().Raise(this, args);
}
void CrossManager::OnBannerClosed(const Tracked*, const PromoItemEventArgs& args) {
    if (BannerClosed().HasHandlers()) BannerClosed().Raise(this, args);
}

// Undoes the hooks of RequestIconCopy when a view goes away. The sender is compared as a Tracked
// pointer, since that is the type the event delivers; an unknown sender is ignored.
void CrossManager::OnIconDestroyed(const Tracked* sender, const PromoItemEventArgs&) {
    const auto found = std::ranges::find_if(iconSubscriptions, [&](const Ref<OpenUIViewPromo>& view) {
        return view && static_cast<const Tracked*>(view.Get()) == sender;
    });
    if (found == iconSubscriptions.end()) return;
    // Copied before the erase, which invalidates the iterator, because the view is still needed to
    // remove the handlers.
    const Ref<OpenUIViewPromo> view = *found;
    iconSubscriptions.erase(found);
    view->Clicked.Remove(this, &CrossManager::OnIconClicked);
    view->BannerOpened.Remove(this, &CrossManager::OnBannerOpened);
    view->BannerClosed.Remove(this, &CrossManager::OnBannerClosed);
    view->Destroyed.Remove(this, &CrossManager::OnIconDestroyed);
}

Event<std::shared_ptr<State>>& CrossPromoStateController::CrossPromoStateUpdated() {
    static Event<std::shared_ptr<State>> event;
    return event;
}

Event<std::shared_ptr<Bundles>>& CrossPromoStateController::CrossPromoBundlesUpdated() {
    static Event<std::shared_ptr<Bundles>> event;
    return event;
}

// Both are defined here because the unique_ptr members need the complete updater types, which the
// header only declares.
CrossPromoStateController::CrossPromoStateController() = default;
CrossPromoStateController::~CrossPromoStateController() = default;

void CrossPromoStateController::Describe(Type<CrossPromoStateController>&) {}

// The static flag makes repeated calls harmless to the handler list: each step is added once. The
// controller goes first, as its DoAwake starts the StateProvider that the manager reads.
void CrossPromoStateController::AddToInitialization() {
    static bool added = false;
    if (std::exchange(added, true)) return;
    ToolKit::AppState::CrossPromoInitialization().Add(Owner::RunLong(), [] { Run(); });
    ToolKit::AppState::CrossPromoInitialization().Add(Owner::RunLong(), [] { CrossManager::Run(); });
}

std::string CrossPromoStateController::GetBannerBundleName(std::string_view appTag, TolvaneAppUILang lang) {
    const auto& state = StateProvider::CurrentState();
    return state ? state->GetBannerBundleName(appTag, lang) : std::string();
}

// The provider is started before the updaters are made. Each updater gets its handler before Run,
// so an update raised during Run is still passed on.
void CrossPromoStateController::DoAwake() {
    StateProvider::EnsureStarted();
    stateUpdater_ = std::make_unique<StateUpdater>();
    // Reported before Run, while the updater has not yet begun its work.
    stateUpdater_->SendConfigVersionAnalytics("configSavedVersion");
    stateUpdater_->Updated.Add(this, &CrossPromoStateController::ReceiveStateUpdate);
    stateUpdater_->Run();
    bundlesUpdater_ = std::make_unique<BundlesUpdater>();
    bundlesUpdater_->Updated.Add(this, &CrossPromoStateController::ReceiveBundlesUpdate);
    bundlesUpdater_->Run();
}

void CrossPromoStateController::ReceiveStateUpdate(std::shared_ptr<State> newInstance) {
    if (CrossPromoStateUpdated().HasHandlers()) CrossPromoStateUpdated().Raise(newInstance);
}

void CrossPromoStateController::ReceiveBundlesUpdate(std::shared_ptr<Bundles> newInstance) {
    if (CrossPromoBundlesUpdated().HasHandlers()) CrossPromoBundlesUpdated().Raise(newInstance);
}

// The first request with a state fixes the language's app list for the rest of the run; a later
// state update does not change it. Later calls only filter that stored list again, so apps
// installed meanwhile disappear.
std::vector<std::shared_ptr<AppBundleInfo>> CrossPromoStateController::GetPromoAppList(TolvaneAppUILang lang) {
    if (!requestedPromoTags_) requestedPromoTags_.emplace();
    const auto& state = StateProvider::CurrentState();
    // Drops null, installed and, if asked, country-restricted entries, and keeps the first entry
    // for each tag. From A, B, A with B installed it keeps the first A. The linear search
    // preserves the list's order.
    const auto keepFirstOfEach = [](const std::vector<std::shared_ptr<AppBundleInfo>>& list, bool testCountry) {
        std::vector<std::shared_ptr<AppBundleInfo>> kept;
        for (const auto& info : list) {
            if (!info || info->IsInstalled() || (testCountry && !info->IsAvailableInCurrentCountry())) continue;
            const bool seen =
                std::ranges::any_of(kept, [&](const auto& other) { return other->AppTag() == info->AppTag(); });
            if (!seen) kept.push_back(info);
        }
        return kept;
    };
    if (!requestedPromoTags_->contains(lang)) {
        // Nothing is stored when there is no state, so a later call can still build the list.
        if (!state) return {};
        (*requestedPromoTags_)[lang] = keepFirstOfEach(state->GetPromoTagsListForLanguage(lang), true);
        const std::string message = Text::Concat("using v ", state->codeVersion, " in bundle loading.");
        if (PromoLogs::Settings().promoUsageLog.processing.enabled()) {
            ToolKit::ColorLogger::WriteLine(MessageType::Info, "CrossPromoState", message);
        } else {
            PromoLogs::Write(PromoLogs::Settings().crossPromoStateLog.processing, MessageType::Info, "CrossPromoState",
                             message);
        }
        // The exchange sends the used version once per controller, whichever language is asked for
        // first.
        if (!std::exchange(sentUsedVersionAnalytics_, true))
            stateUpdater_->SendConfigVersionAnalytics("configUsedVersion");
        return (*requestedPromoTags_)[lang];
    }
    // The country was tested when the list was stored and is not tested again. An app left out at
    // that time does not come back if it is uninstalled later.
    return keepFirstOfEach((*requestedPromoTags_)[lang], false);
}

}  // namespace Zelk::Legacy::CrossPromotion
