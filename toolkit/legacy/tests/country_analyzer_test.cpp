/*
 * Checks how the user's country is concluded from the store's country, then a remote value, then a
 * table matched by currency, language and time offset. The tests put their evidence in the local
 * settings, the wall clock or the remote values before they first ask for the country, because the
 * answer is then kept. The analytics parameters show which sources were consulted, and a counter
 * in the fixture shows how often a conclusion was reported. Later tests cover a changed store
 * report, an answer kept from an earlier run and a table replaced by a downloaded one.
 */
#include "toolkit/legacy/shell/country_analyzer.h"

#include "engine/assets/tests/support/loopback_server.h"
#include "engine/base/text/date_time.h"
#include "engine/services/local/settings.h"
#include "engine/services/other_apps.h"
#include "engine/testing/engine_test.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_state.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::ToolKit {
namespace {

using Services::PutRemoteValue;

/// Two countries share the euro; the dollar and the rouble have one each, and Russia must be confirmed.
constexpr const char* kTable = R"({"version": 1, "countriesForForceCheck": ["RU"], "countries": [
    {"code": "DE", "systemLanguage": ["German"], "utcOffset": ["01:00:00"], "currencyName": ["EUR"]},
    {"code": "FR", "systemLanguage": ["French"], "utcOffset": ["01:00:00"], "currencyName": ["EUR"]},
    {"code": "US", "systemLanguage": ["English"], "utcOffset": ["-05:00:00"], "currencyName": ["USD"]},
    {"code": "RU", "systemLanguage": ["Russian"], "utcOffset": ["03:00:00"], "currencyName": ["RUB"]}]})";

class CountryAnalyzerTest : public EngineTest {
protected:
    CountryAnalyzerTest() {
        Storage::RegisterTypes();
        Multithreading::EngineDispatcher::Instance();
        AnalyticsService::OnEventSent = [this](const void*, const AnalyticsEventEventArgs& args) {
            if (args.EventName == CountryAnalyzer::ConclusionEvent()) ++conclusions_;
        };
    }

    /// The table as the shipped resource gives it. The preference file is read here, so another run comes before.
    static void UseTable() { LocalPrefs::SetBy(CountryAnalyzer::UserCountryConfig, kTable); }
    // OnEventSent is static and its handler captures this, so it must not outlast the fixture.
    ~CountryAnalyzerTest() override { AnalyticsService::OnEventSent = nullptr; }

    static Services::LocalSettings::AppsSettings& Apps() { return Services::LocalSettings::Current().apps; }
    static Services::LocalSettings::DeviceSettings& Device() { return Services::LocalSettings::Current().device; }
    // "-" stands for a parameter that was not recorded at all, which keeps it apart from one
    // recorded with an empty text.
    static std::string Parameter(const std::string& name) {
        const AnalyticsValue* value = CountryAnalyzer::ParamsForAnalytics().Find(name);
        return value ? AnalyticsValues::ToText(*value) : "-";
    }
    /// Local time an offset ahead of UTC, in winter.
    static void LiveAt(int hours) {
        WallClock::Set(DateTime(2026, 1, 15, 12, 0, 0, DateTimeKind::Utc), TimeSpan::FromHours(hours));
    }

    int conclusions_ = 0;
};

TEST_F(CountryAnalyzerTest, TheStoreDecidesFirst) {
    UseTable();
    // The country and the currency contradict each other, so the answer shows which one wins.
    Apps().storefrontCountry = "US";
    Apps().storefrontCurrency = "EUR";
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::US);
    EXPECT_EQ(Parameter("tierResult"), "US");
    EXPECT_EQ(Parameter("rsCloudResult"), "-") << "the remote values are not asked";
    EXPECT_EQ(Parameter("userCurrency"), "-");
    EXPECT_EQ(Parameter("conclusion"), "US");
    EXPECT_EQ(LocalPrefs::GetBy(CountryAnalyzer::UserCountryKey), "US");
    EXPECT_EQ(conclusions_, 1);
    EXPECT_EQ(CountryAnalyzer::ConclusionEvent(), "vexa_goo_ad_userCountry");
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::US);
    EXPECT_EQ(conclusions_, 1) << "decided once";
}

TEST_F(CountryAnalyzerTest, ARemoteValueNamingNoCountryLeavesItToTheTable) {
    UseTable();
    // RestOfWorld is no code of the table, so the search goes on to the currency, and USD belongs
    // to US alone.
    PutRemoteValue("vexa_ad_userCountry", Json("RestOfWorld"));
    Testing::StartRemoteValues();
    Apps().storefrontCurrency = "USD";
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::US);
    EXPECT_EQ(Parameter("rsCloudResult"), "RestOfWorld");
    EXPECT_EQ(Parameter("rsEngineConfigResult"), "");
    EXPECT_EQ(Parameter("userCurrency"), "USD");
}

TEST_F(CountryAnalyzerTest, ARemoteCountryIsTakenAndKept) {
    UseTable();
    PutRemoteValue("vexa_ad_userCountry", Json("FR"));
    Testing::StartRemoteValues();
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::FR);
    EXPECT_EQ(LocalPrefs::GetBy(CountryAnalyzer::UserCountryKey), "FR");
}

TEST_F(CountryAnalyzerTest, ASharedCurrencyLeavesTheChoiceToLanguageAndTimeZone) {
    UseTable();
    // EUR leaves DE and FR, and both have the offset 01:00:00, so only the language can tell them
    // apart: fr-FR is read as French, which picks FR.
    Apps().storefrontCurrency = "EUR";
    Device().locales = {"fr-FR"};
    LiveAt(1);
    EXPECT_EQ(Services::Device().SystemLanguage(), "French");
    EXPECT_EQ(CountryAnalyzer::LocalOffsetText(), "01:00:00");
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::FR);
    EXPECT_EQ(Parameter("userLanguage"), "French");
    EXPECT_EQ(Parameter("userUtcOffset"), "01:00:00");
}

TEST_F(CountryAnalyzerTest, ACountryThatMustBeConfirmedIsCheckedByLanguage) {
    UseTable();
    // RUB names only RU, but RU is listed in countriesForForceCheck, so the language must agree
    // too. The offset of 3 hours does fit; English does not, and the result is UN.
    Apps().storefrontCurrency = "RUB";
    Device().locales = {"en-US"};
    LiveAt(3);
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::UN) << "the rouble alone does not decide";
    EXPECT_EQ(Parameter("conclusion"), "UN");
}

TEST_F(CountryAnalyzerTest, AnUnknownCurrencyMakesEveryCountryACandidate) {
    UseTable();
    // No country has XXX, so none is ruled out by it. Of the four, only US has both English and
    // -05:00:00.
    Apps().storefrontCurrency = "XXX";
    Device().locales = {"en-US"};
    LiveAt(-5);
    EXPECT_EQ(CountryAnalyzer::LocalOffsetText(), "-05:00:00");
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::US);
}

TEST_F(CountryAnalyzerTest, ALaterStoreReportChangesTheAnswerButAnEmptyOneDoesNot) {
    UseTable();
    Apps().storefrontCountry = "DE";
    ASSERT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::DE);
    std::vector<TolvaneAppCountryCode> changes;
    CountryAnalyzer::CountryChanged().Add(Owner::RunLong(),
                                          [&](TolvaneAppCountryCode code) { changes.push_back(code); });

    // A report of the country already held is no change and sends no second event.
    Services::OtherApps().storefrontCountryReported.Raise("DE");
    EXPECT_EQ(conclusions_, 1);
    for (const char* nothing : {"", "ZZ"}) {
        Services::OtherApps().storefrontCountryReported.Raise(nothing);
        EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::DE) << "'" << nothing << "' keeps the answer";
    }
    Services::OtherApps().storefrontCountryReported.Raise("FR");
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::FR);
    EXPECT_EQ(conclusions_, 2);
    EXPECT_EQ(Parameter("changedByStore"), "True");
    EXPECT_EQ(Parameter("tierResult"), "FR");
    EXPECT_EQ(changes, std::vector{TolvaneAppCountryCode::FR});
}

TEST_F(CountryAnalyzerTest, ALaterRunReadsTheStoredAnswerAndReportsNothing) {
    // The earlier run decides DE from the store and saves the preferences, so that this run finds
    // the answer in the file.
    InAnotherRun([] {
        Apps().storefrontCountry = "DE";
        EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::DE);
        LocalPrefs::Save();
    });
    UseTable();
    Apps().storefrontCountry = "";
    // The evidence now points to US. DE can therefore only come from the stored answer, and since
    // nothing is decided anew no event is sent.
    Apps().storefrontCurrency = "USD";
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::DE);
    EXPECT_EQ(conclusions_, 0);
}

TEST_F(CountryAnalyzerTest, AHigherRemoteVersionReplacesTheTable) {
    UseTable();
    LoopbackServer server;
    const std::string fresh = R"({"version": 2, "countries": [{"code": "IT", "currencyName": ["EUR"]}]})";
    // The three bytes in front are a UTF-8 byte order mark. The stored text must equal the one
    // without them.
    server.Serve(LoopbackServer::StorePath("app-config/release/country_config.json"), "\xEF\xBB\xBF" + fresh);
    // The announced version 2 is above the 1 in the table, which is what makes the download start.
    PutRemoteValue("vexa_ad_configCountryVersion", Json(2));
    CountryAnalyzer::Initialize();
    AppState::OnInited().Raise();
    Testing::StartRemoteValues();
    ASSERT_TRUE(StepWithTrafficUntil([] { return LocalPrefs::GetBy(CountryAnalyzer::UserCountryConfig) != kTable; }));
    EXPECT_EQ(LocalPrefs::GetBy(CountryAnalyzer::UserCountryConfig), fresh) << "from its first brace";
    // EUR would leave both DE and FR in the old table; in the new one it belongs to IT alone.
    Apps().storefrontCurrency = "EUR";
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::IT);
}

// A table longer than a kept list may be is cut off as it arrives, with the one line of the bound, and the one in use
// stays.
TEST_F(CountryAnalyzerTest, ATableLongerThanItsBoundIsCutOffAsItArrives) {
    UseTable();
    LoopbackServer server;
    const std::string path = LoopbackServer::StorePath("app-config/release/country_config.json");
    // 600 << 10 is 614400 characters of padding, which alone exceed the bound of 524288 bytes.
    server.Serve(path, R"({"version": 2, "padding": ")" + std::string(600 << 10, 'x') + R"("})");
    PutRemoteValue("vexa_ad_configCountryVersion", Json(2));
    CountryAnalyzer::Initialize();
    AppState::OnInited().Raise();
    Testing::StartRemoteValues();
    ASSERT_TRUE(StepWithTrafficUntil([&] { return Logged(server.Url(path)); }));
    // Further frames leave room for a repeated attempt, so the count of 1 below also shows that
    // none was logged.
    Step(10);
    EXPECT_EQ(LinesLogged(server.Url(path) + ": cut off, for the answer is longer than the 524288 bytes it may be"), 1);
    EXPECT_TRUE(LocalPrefs::GetBy(CountryAnalyzer::UserCountryConfig) == kTable) << "the table in use stays";
}

TEST_F(CountryAnalyzerTest, WithoutATableNothingIsDecided) {
    UseTable();
    // The broken text takes the place of the table just set. With nothing to match, the answer is
    // UN, and the parse failure shows among the parameters.
    LocalPrefs::SetBy(CountryAnalyzer::UserCountryConfig, "{ not json");
    EXPECT_EQ(CountryAnalyzer::UserCountry(), TolvaneAppCountryCode::UN);
    EXPECT_NE(Parameter("badParseJson"), "-");
}

}  // namespace
}  // namespace Zelk::ToolKit
