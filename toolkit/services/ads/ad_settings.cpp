/*
 * Turns remote configuration into the answers that the ad code asks for. `AdSettings` copies three
 * option sections into plain members during `Initialize` and counts the start, and its getters
 * then answer from those copies. The content rating is the exception, as it is worked out at each
 * call from the player's age. `RemoteSettingsProvider` supplies such sections by parsing remote
 * JSON text into a typed record.
 */
#include "toolkit/services/ads/ad_settings.h"

#include "engine/base/enums.h"
#include "engine/base/json.h"
#include "toolkit/services/analytics/usage_counters.h"
#include "toolkit/services/remoteconfig/remote_config.h"
#include "toolkit/storage/prefs/local_prefs.h"

namespace Zelk::ToolKit::AdvertisementService {
namespace {

// Taken from the enum, whose values are the lowest ages: 12 for `T` and 7 for `PG`.
constexpr int kTeenAge = static_cast<int>(DigitalContentLabel::T);
constexpr int kParentalGuidanceAge = static_cast<int>(DigitalContentLabel::PG);

}  // namespace

// The analytics reference may be null, which counts as an unknown age. The three options are
// dereferenced in `Initialize` without a check and must be set.
AdSettings::AdSettings(Ref<VexaSomeAnalytics> someAnalytics,
                       std::shared_ptr<IOptions<MainSettings>> mainSettingsOptions,
                       std::shared_ptr<IOptions<AdRestrictions>> adRestrictionOptions,
                       std::shared_ptr<IOptions<AdOptionalSettings>> adOptionalSettingsOptions)
    : log_(LogFactory::CreateFor<AdSettings>(kAdsTag)),
      someAnalytics_(std::move(someAnalytics)),
      mainSettingsOptions_(std::move(mainSettingsOptions)),
      adRestrictionOptions_(std::move(adRestrictionOptions)),
      adOptionalSettingsOptions_(std::move(adOptionalSettingsOptions)) {}

// Until this has run, the members hold their defaults, with all three kinds of ads switched off.
// Each call also raises the start counter, so it belongs once in a run.
void AdSettings::Initialize() {
    // A section that does not read keeps the defaults, so that requests stay tagged for children.
    mainSettings_ = mainSettingsOptions_->Value().value_or(MainSettings{});
    adRestriction_ = adRestrictionOptions_->Value().value_or(AdRestrictions{});
    adOptionalSettings_ = adOptionalSettingsOptions_->Value().value_or(AdOptionalSettings{});
    UpdateStartsCounter();
}

void AdSettings::UpdateStartsCounter() {
    // The stored number is that of the runs before, so the current one is added: 4 stored gives 5
    // here, and 5 is written back for the next run.
    countOfStarts_ = LocalPrefs::GetInt(AdKeys::CountOfStartGame) + 1;
    LocalPrefs::SetInt(AdKeys::CountOfStartGame, countOfStarts_);
    LocalPrefs::SaveInBackground();
}

std::string AdSettings::ActualContentRating() const {
    const int age = someAnalytics_ ? someAnalytics_->UserAge() : 0;
    // Zero stands for an age that is not known.
    if (age == 0) return adRestriction_.ContentRating;
    // Tested from the highest label down, so the first match wins: age 9 is below 12 but not below
    // 7 and gives `PG`, while age 5 gives `G`.
    const DigitalContentLabel label = age >= kTeenAge               ? DigitalContentLabel::T
                                      : age >= kParentalGuidanceAge ? DigitalContentLabel::PG
                                                                    : DigitalContentLabel::G;
    const std::string text = EnumName(label);
    // Logged just when the age leads to another label than the remote one; the age's label is
    // returned either way.
    if (text != adRestriction_.ContentRating)
        log_->Info("User age: {0}, installed DigitalContentLabel: {1}", age, text);
    return text;
}

RemoteSettingsProvider::RemoteSettingsProvider() : log_(LogFactory::CreateFor<RemoteSettingsProvider>()) {}

bool RemoteSettingsProvider::HasValue(const AnalyticsKey& key) { return !RemoteConfig::GetString(key, "").empty(); }

bool RemoteSettingsProvider::ReadInto(const AnalyticsKey& key, const ValueType& type, void* value) {
    const std::string text = RemoteConfig::GetString(key, "");
    // A missing text returns before the parser sees it, so it leaves no error in the log.
    if (text.empty()) return false;
    try {
        ReadContext context;
        context.source = AnalyticsKey::CreateCloud(key);
        // The text is parsed before `read` is called, so a text that is not valid JSON leaves
        // `value` untouched. An error inside `read` can come after some fields have been written.
        type.read(value, Json::Parse(text, context.source), context);
        return true;
    } catch (const std::exception& error) {
        // The engine gives no stack trace; the source is the remote key.
        log_->Error("{0}\n{1}\n", error.what(), AnalyticsKey::CreateCloud(key));
        return false;
    }
}

DefaultAdDisplayOptions::DefaultAdDisplayOptions() {
    // Static, so one log serves all instances, while the warning is written at each construction.
    static const std::shared_ptr<ILog> log = LogFactory::CreateFor<DefaultAdDisplayOptions>();
    log->Warning("Remember that you are using default implementation of IAdNetworkSettings");
}

}  // namespace Zelk::ToolKit::AdvertisementService
