/*
 * Checks the loaded application settings and the rules of their setters: versions, package names,
 * languages, log switches, fading and contact addresses. The fixture registers the storage types
 * before a test touches AppSettings::instance(), and a test that needs other data provides it
 * before that first access. Several tests build a settings part on its own instead, so they start
 * from its C++ defaults and not from the shipped asset.
 */
#include "toolkit/storage/state/app_settings.h"

#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/state/prj_settings.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::ToolKit {
namespace {

class AppSettingsTest : public EngineTest {
protected:
    AppSettingsTest() { Storage::RegisterTypes(); }
};

TEST_F(AppSettingsTest, TheShippedSettingsOfThePlatformAndStoreHold) {
    // The asset name carries platform and store, so the values expected below belong to this one
    // combination.
    EXPECT_EQ(AppSettings::assetFullName(), "AppSettings_android_google");
    AppSettings& settings = AppSettings::instance();
    EXPECT_EQ(settings.appInfo.appTag, "quorvane");
    EXPECT_EQ(settings.appInfo.productName(), "Quorvane");
    EXPECT_EQ(settings.appInfo.bundleIdentifier(), "com.pimlow.quorvane");
    EXPECT_EQ(settings.ui.sleepTimeout, -1);
    EXPECT_TRUE(AppSettings::IsSupportLocalization(TolvaneAppUILang::ru));
    EXPECT_FALSE(AppSettings::IsSupportLocalization(TolvaneAppUILang::ja));
    EXPECT_EQ(PrjSettings::instance().ActivePlatformSettings().AppStore, TolvaneAppStore::google);
}

TEST_F(AppSettingsTest, WithoutItsAssetTheDefaultsHold) {
    // The asset is present but names another type, so it cannot be loaded as AppSettings and the
    // defaults take over. It has to be provided before instance() is called.
    Resources::Provide("Settings/AppSettings_android_google.asset", R"({"type": "ToolKit.PrjSettings"})");
    AppSettings& settings = AppSettings::instance();
    EXPECT_TRUE(settings.ui.isMultiLang());
    EXPECT_EQ(settings.ui.defaultLang(), TolvaneAppUILang::en);
    EXPECT_EQ(settings.scene.mainIndex, 1);
    EXPECT_EQ(settings.scene.bannerIndex(), -1);
    EXPECT_EQ(settings.ui.uriClick(), "UI/Sounds/SingleClick");
    EXPECT_EQ(settings.effect.fading.duration, 0.5f);
    EXPECT_FALSE(settings.promo.crossPromoStateLog.processing.enabled());
    EXPECT_EQ(settings.appInfo.productName(), "dummy");
    EXPECT_EQ(settings.appInfo.bundleVersion(), "1.0.0.0");
}

TEST_F(AppSettingsTest, NormalisesVersionsAndCarriesTheirParts) {
    const struct {
        std::string text;
        std::string normal;
        int bundleCode;
    } cases[] = {
        {"1.2", "1.2.0.1", 1'200'001},     {"1.2.3", "1.2.3.1", 1'203'001},       {"abc", "1.0.0.1", 1'000'001},
        {"0.0.0.0", "1.0.0.1", 1'000'001}, {"2.9.99.1000", "3.0.0.0", 3'000'000}, {"1.9.100.5", "2.0.0.5", 2'000'005},
        {"1", "1.0.0.1", 1'000'001},       {"1..2", "1.0.0.1", 1'000'001},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.text);
        const Version version = AppInformation::GetAppVersion(expected.text);
        EXPECT_EQ(version.ToString(), expected.normal);
        EXPECT_EQ(AppInformation::GetAppBundleCode(version), expected.bundleCode);
    }
    EXPECT_TRUE(Logged("TolvCommonUtils: GetAppVersion: version parsing error!"));

    AppInformation info;
    info.SetBundleVersion("1.2");
    EXPECT_EQ(info.bundleVersion(), "1.2.0.1");
    info.SetBundleVersion("3.4.5");
    // Three thousands, four hundreds and five: the revision plays no part in the asset bundle
    // code.
    EXPECT_EQ(info.assetBundleCode(), 3405);
}

TEST_F(AppSettingsTest, ComputesAssetBundleCodesFromTexts) {
    // The code is major times 1000 plus minor times 100 plus build, after the same carrying:
    // 1.10.5 becomes 2.0.5 and gives 2005. Signs are ignored, so -1.-2.-3 gives 1203. A text with
    // fewer than three parts, more than four or a part that is no number falls back to 1000.
    const std::pair<std::string, int> cases[] = {
        {"1.9.100", 2000},  {"1.2", 1000},    {"3.4.5.6", 3405},   {"1.2.x", 1000},
        {"-1.-2.-3", 1203}, {"1.10.5", 2005}, {"1.2.3.4.5", 1000},
    };
    for (const auto& [text, code] : cases) EXPECT_EQ(AppInformation::GetAssetBundleCode(text), code) << text;
}

TEST_F(AppSettingsTest, BuildsPackageNamesFromPrefixAndShortId) {
    AppInformation info;
    info.SetPrefixBundleId("Com.Pimlow");
    // Until a short id is set, a star stands in its place; setting an empty one below changes
    // nothing.
    EXPECT_EQ(info.bundleIdentifier(), "Com.Pimlow.*");
    EXPECT_EQ(info.GetLowerInvariantPrefixBundleId(), "com.pimlow");
    // Without a short id the product is named by the default name, dummy, followed by the app
    // type.
    EXPECT_TRUE(info.IsCurrentAppProduct("dummyfree"));
    EXPECT_EQ(info.GetShortBundleId(TolvaneAppType::paid), "dummypaid");
    info.SetShortBundleId("");
    EXPECT_EQ(info.bundleIdentifier(), "Com.Pimlow.*");
    info.SetShortBundleId("letters");
    EXPECT_EQ(info.appId(), "Com.Pimlow.letters");
    EXPECT_TRUE(info.IsCurrentAppProduct("letters"));
    EXPECT_FALSE(info.IsCurrentAppProduct("other"));

    EXPECT_FALSE(info.splitBinary());
    info.SetSplitBinary(true);
    EXPECT_TRUE(info.splitBinary());
    info.UpdateAppTag("first");
    info.UpdateAppTag("second");
    // The tag is taken while it is empty, so the second update has no effect.
    EXPECT_EQ(info.appTag, "first");
}

TEST_F(AppSettingsTest, CompletesAShortLanguageTableOnly) {
    AppSettings::UISettings short_;
    // A table of one entry is too short to be accepted, so en keeps its default of true although
    // the table says false.
    short_.SetSupportedLang({{TolvaneAppUILang::en, false}});
    EXPECT_TRUE(short_.supportedLang().at(TolvaneAppUILang::en)) << "only a full table is taken";

    TolvaneAppUILangAndBoolDictionary full;
    for (const TolvaneAppUILang lang : EnumValues<TolvaneAppUILang>()) {
        // Stops at langCount entries, the size that counts as full. Marking ru alone as supported
        // makes the table differ from the defaults, where en is true, so the check on en below
        // shows that it was taken.
        if (full.Count() < AppSettings::UISettings::langCount) full.Add(lang, lang == TolvaneAppUILang::ru);
    }
    AppSettings::UISettings complete;
    complete.SetSupportedLang(full);
    EXPECT_FALSE(complete.supportedLang().at(TolvaneAppUILang::en));
    EXPECT_EQ(complete.supportedLang().Count(), 19);

    AppSettings::UISettings empty;
    EXPECT_TRUE(empty.supportedLang().at(TolvaneAppUILang::en));
    EXPECT_FALSE(empty.supportedLang().at(TolvaneAppUILang::msMY));
    EXPECT_EQ(empty.supportedLang().Count(), static_cast<int>(EnumValues<TolvaneAppUILang>().size()));
}

TEST_F(AppSettingsTest, RefusesADefaultLanguageThatIsNotSupported) {
    AppSettings::UISettings ui;
    // The default table does not support ru, so the setter logs and keeps en; none leaves en in
    // place too.
    ui.SetDefaultLang(TolvaneAppUILang::ru);
    EXPECT_EQ(ui.defaultLang(), TolvaneAppUILang::en);
    EXPECT_TRUE(Logged("AppSettings:DefaultLang: 'ru' is not suppoerted lang!"));
    ui.SetDefaultLang(TolvaneAppUILang::none);
    EXPECT_EQ(ui.defaultLang(), TolvaneAppUILang::en);

    // With a single language the table of supported ones is not consulted, so ru is accepted, and
    // none still does not replace it. Switching back to many languages checks the default again,
    // and ru gives way to en.
    ui.SetIsMultiLang(false);
    ui.SetDefaultLang(TolvaneAppUILang::ru);
    ui.SetDefaultLang(TolvaneAppUILang::none);
    EXPECT_EQ(ui.defaultLang(), TolvaneAppUILang::ru);
    ui.SetIsMultiLang(true);
    EXPECT_EQ(ui.defaultLang(), TolvaneAppUILang::en);

    ui.SetClickName("");
    // An empty name keeps the default sound name.
    EXPECT_EQ(ui.clickName(), "SingleClick");
}

TEST_F(AppSettingsTest, LogSwitchesNeedTheMasterSwitch) {
    LogOptions options;
    options.enabledInInspector = true;
    EXPECT_FALSE(options.enabled());
    // The option is a separate object, yet its answer changes here, because enabled() reads the
    // shared settings at the time of the call.
    AppSettings::instance().promo.logMessages = true;
    EXPECT_TRUE(options.enabled());
    PromoUsageAnalyticsLog usage;
    usage.drawIconBoundingBoxInInspector = true;
    // The master switch is on by now, but usage has its own enabledInInspector still false, so the
    // box stays off.
    EXPECT_FALSE(usage.drawIconBoundingBox());
}

TEST_F(AppSettingsTest, FadeDefaultsKeepTheColour) {
    // Each of the three values differs from its default, so the test can tell those that are reset
    // from the colour, which is kept.
    FadingParams fading{.duration = 2, .mode = TolvaneAppFadingMode::In, .color = Color(1, 0, 0)};
    fading.SetDefaultValues();
    EXPECT_EQ(fading.duration, 0.5f);
    EXPECT_EQ(fading.mode, TolvaneAppFadingMode::OutContinued);
    EXPECT_EQ(fading.color, Color(1, 0, 0));
    EXPECT_EQ(BackScreenParams().color, Color(0, 0, 0, 0.67f));
    EXPECT_EQ(AppConfig::GetCompanyName(TolvaneAppBrand::ZELK), AppConfig::GetCompanyName());
    EXPECT_NE(AppConfig::GetCompanyName(TolvaneAppBrand::ZELKOU), AppConfig::GetCompanyName());
    // A brand value without a name of its own gives an empty text rather than an error.
    EXPECT_EQ(AppConfig::GetCompanyName(static_cast<TolvaneAppBrand>(7)), "");
}

}  // namespace
}  // namespace Zelk::ToolKit

namespace Zelk::ToolKit {
namespace {

TEST_F(AppSettingsTest, ContactAddressesAreRemoteValuesWithBuiltInFallbacks) {
    Services::PutRemoteValue("vexa_apc_homeUrl", Json("https://home.example/"));
    // An empty remote value counts as none, so the support address must come from the built-in
    // fallback. The values are put in place before the remote values are started.
    Services::PutRemoteValue("vexa_apc_supportEmail", Json(""));
    Testing::StartRemoteValues();
    EXPECT_EQ(AppConfig::HomeUrl(), "https://home.example/");
    EXPECT_EQ(AppSettings::instance().ui.UrlHome(), "https://home.example/");
    EXPECT_FALSE(AppConfig::SupportEmail().empty());
    EXPECT_FALSE(AppConfig::PrivacyPolicyUrl().empty());
    // The text of the key has a further part, goo, that the names put in place above do not have.
    EXPECT_EQ(AppConfig::SupportEmailKey().ToString(), "vexa_goo_apc_supportEmail");
}

}  // namespace
}  // namespace Zelk::ToolKit
