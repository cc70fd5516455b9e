/*
 * Declares the manager that serves promo icons and banners by language, and the controller that
 * keeps the data behind them current. Callers set a promo count and load a language, then take
 * icon copies directly or count the icons and ask by index; view events come back through the
 * manager's static events. The manager's public fields are shared working state: the language
 * flag, the recorded counts and the lists last used for icons. The controller owns its updaters
 * and relays what they report.
 */
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/text/format.h"
#include "toolkit/core/logging/color_logger.h"
#include "toolkit/core/singletons/singletons.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/storage/state/promo_settings.h"

namespace Zelk::Legacy::CrossPromotion {

class CrossItemLoader;
class CrossBundleManager;
class AppStoreProxy;
class PromoIconOriginal;
class PromoIconCopy;
class OpenUIViewPromo;
// These two are held by unique_ptr below, so code that destroys a controller needs their full
// definitions; its destructor is therefore defined in the source file.
class StateUpdater;
class BundlesUpdater;

/// What a promo view reports: the app and, maybe, the object concerned.
struct PromoItemEventArgs {
    std::string Tag;
    Ref<SceneObject> SceneObject;
};

using PromoItemEvent = Event<const Tracked*, const PromoItemEventArgs&>;

/// The app-wide cross-promotion: which language's promos load, icon originals and copies for the maps, the gallery.
class CrossManager final : public ToolKit::GlobalSingletonBehaviour<CrossManager> {
public:
    // Used when a language's promo list is empty, and the first choice in
    // FallbackLanguagePlacesCount.
    static constexpr TolvaneAppUILang FallbackLanguage = TolvaneAppUILang::en;
    // The key under which the manager addresses the item loader; limits, lists and pauses must use
    // the same one to meet.
    static constexpr const char* CrossPromoName = "CrossPromo";

    static Event<>& IconsReturned();
    static PromoItemEvent& IconClicked();
    static PromoItemEvent& BannerOpened();
    static PromoItemEvent& BannerClosed();

    CrossManager();
    static void Describe(Type<CrossManager>& type);

    // numberOfPromos limits how many icons are handed out; the count recorded for the language
    // comes from the state instead.
    void SetNumberOfPromosForLanguage(TolvaneAppUILang lang, int numberOfPromos);
    void LoadPromoForCurrentLanguage() { LoadPromoForLanguage(CurrentLanguage()); }
    void LoadPromoForLanguage(TolvaneAppUILang language);
    int CountIconsForCurrentLanguage();
    std::vector<Ref<PromoIconOriginal>> GetOriginalIconsForLanguage(TolvaneAppUILang lang);
    std::vector<Ref<PromoIconCopy>> GetIconCopiesForCurrentLanguage();
    std::vector<Ref<PromoIconCopy>> GetIconCopiesForLanguage(TolvaneAppUILang lang);
    // Valid indexes run from 0 up to the last CountIconsForCurrentLanguage result, not including
    // it. Other indexes give an empty reference and a log line.
    Ref<PromoIconCopy> GetIconCopyByIndex(int index);
    Ref<PromoIconCopy> RequestIconCopy(const Ref<PromoIconOriginal>& iconOriginal);
    void EnableMultipleIconCopies(bool enable);
    void RemoveAllActiveIcons(bool markAsUnused);
    void ChangedLanguage();
    int GetPromosCountForCurrentLanguage() const;
    /// The count recorded for the language, if any.
    std::optional<int> RecordedPromosCount(TolvaneAppUILang lang) const;
    int GetAvailableIconsCountForCurrentLanguage();
    int FallbackLanguagePlacesCount() const;
    bool ShowCrossPromoAd(const std::string& activeTag) { return ShowCrossPromoAd(activeTag, CurrentLanguage()); }
    bool ShowCrossPromoAd(const std::string& activeTag, TolvaneAppUILang language);
    bool ShowCrossPromoGallery(const std::string& activeTag, bool isSingleBanner) {
        return ShowCrossPromoGallery(activeTag, isSingleBanner, CurrentLanguage());
    }
    bool ShowCrossPromoGallery(const std::string& activeTag, bool isSingleBanner, TolvaneAppUILang language);

    TolvaneAppUILang CurrentLanguage() const;
    // The three getters create their component on the manager's object when first asked, which is
    // why they are not const.
    Ref<CrossItemLoader> CrossItemLoader();
    Ref<CrossBundleManager> BundleManager();
    Ref<AppStoreProxy> AppStoreProxy();
    float UnloadUnusedPromoDelay() const { return unloadUnusedPromoDelay; }
    float LoadNewLangDelay() const { return loadNewLangDelay; }
    static const ToolKit::LogOptions& LogSettings();
    bool Initialized() const { return initialized_; }

    // Public handlers for the events of the promo views; RequestIconCopy attaches them and
    // OnIconDestroyed detaches them.
    void OnIconClicked(const Tracked* sender, const PromoItemEventArgs& args);
    void OnBannerOpened(const Tracked* sender, const PromoItemEventArgs& args);
    void OnBannerClosed(const Tracked* sender, const PromoItemEventArgs& args);
    void OnIconDestroyed(const Tracked* sender, const PromoItemEventArgs& args);

    /// The manager's log, under "CrossManager", while the promo-usage processing log is on.
    struct Logger {
        // Concat joins the parts before LogMessage is reached, so arguments are built even while
        // the log is off. Costly ones deserve a check of LogSettings().enabled() first.
        template <class... Parts>
        static void Log(const Parts&... parts) {
            LogMessage(ToolKit::ColorLogger::MessageType::Info, Text::Concat(parts...));
        }
        template <class... Parts>
        static void LogWarning(const Parts&... parts) {
            LogMessage(ToolKit::ColorLogger::MessageType::Warning, Text::Concat(parts...));
        }
        template <class... Parts>
        static void LogError(const Parts&... parts) {
            LogMessage(ToolKit::ColorLogger::MessageType::Error, Text::Concat(parts...));
        }
        static void LogMessage(ToolKit::ColorLogger::MessageType type, std::string_view text);
    };

    // Both initial delays are overwritten by the constructor with the values from the app
    // settings.
    float loadNewLangDelay = 60;
    float unloadUnusedPromoDelay = 120;
    // Holds the size of the promo list at the time of recording, which may be 0; it is not
    // refreshed when the state changes.
    std::map<TolvaneAppUILang, int> numberOfPromosForLang;
    /// Languages in the order in which their counts were first recorded.
    std::vector<TolvaneAppUILang> recordingOrder;
    // The views that currently carry the manager's handlers, each listed once; an entry leaves
    // when its view reports its destruction.
    std::vector<Ref<OpenUIViewPromo>> iconSubscriptions;
    // Without a value until CountIconsForCurrentLanguage runs, which GetIconCopyByIndex reports
    // differently from an index out of range.
    std::optional<std::vector<Ref<PromoIconOriginal>>> iconOriginals;
    // The app list of the latest icon request. Having no value means that no request was made, and
    // the gallery then asks the state.
    std::optional<std::vector<std::shared_ptr<AppBundleInfo>>> tagListForIcons;
    // While set, CurrentLanguage ignores the app's language. An empty promo list sets it and
    // ChangedLanguage clears it.
    bool useFallbackLanguage = false;

private:
    void DoAwake() override;
    void Start() override { Run(StartRoutine()); }
    Task StartRoutine();
    std::string ListOfTags(const std::vector<std::string>& tags) const;

    // The member functions above bear the same names and hide the classes, so "class" is needed
    // here to name the types.
    Ref<class CrossItemLoader> crossItemLoader_;
    Ref<class CrossBundleManager> bundleManager_;
    Ref<class AppStoreProxy> appStoreProxy_;
    bool initialized_ = false;
};

/// Keeps the promo state and the bundle list current, and passes their updates on.
class CrossPromoStateController final : public ToolKit::GlobalSingletonBehaviour<CrossPromoStateController> {
public:
    static Event<std::shared_ptr<State>>& CrossPromoStateUpdated();
    static Event<std::shared_ptr<Bundles>>& CrossPromoBundlesUpdated();

    CrossPromoStateController();
    ~CrossPromoStateController() override;
    static void Describe(Type<CrossPromoStateController>& type);

    /// Has the application state's cross-promotion step make the controller and then the manager.
    static void AddToInitialization();
    static std::string GetBannerBundleName(std::string_view appTag, TolvaneAppUILang lang);

    std::vector<std::shared_ptr<AppBundleInfo>> GetPromoAppList(TolvaneAppUILang lang);
    void ReceiveStateUpdate(std::shared_ptr<State> newInstance);
    void ReceiveBundlesUpdate(std::shared_ptr<Bundles> newInstance);
    // The controller keeps ownership of both updaters. The pointers are null until DoAwake has
    // run.
    StateUpdater* Updater() const { return stateUpdater_.get(); }
    BundlesUpdater* ListUpdater() const { return bundlesUpdater_.get(); }

private:
    void DoAwake() override;

    // The filtered list per language, fixed at the first successful GetPromoAppList call. Later
    // calls filter a copy and leave the stored list whole.
    std::optional<std::map<TolvaneAppUILang, std::vector<std::shared_ptr<AppBundleInfo>>>> requestedPromoTags_;
    std::unique_ptr<StateUpdater> stateUpdater_;
    std::unique_ptr<BundlesUpdater> bundlesUpdater_;
    bool sentUsedVersionAnalytics_ = false;
};

}  // namespace Zelk::Legacy::CrossPromotion
