/*
 * Pins down the string rules of the promotion code: how bundle names split into parts, which path
 * pieces and store addresses are accepted, and how remote settings and analytics labels are read
 * or formed. Most checks feed a literal to a static helper and compare the result, many of them
 * from tables whose rows name the input that failed. A few helpers keep static state, such as the
 * maker's account and the visibility share, so those tests clear or reset it between checks.
 */
#include <gtest/gtest.h>

#include "toolkit/crosspromo/loaders/bundle_loading.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/crosspromo/utils/names.h"
#include "toolkit/storage/remote/file_loader.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using Testing::PromoTest;
using enum TolvaneAppUILang;

using NamesTest = PromoTest;

TEST_F(NamesTest, ReadsThePartsOfABundleName) {
    // One bundle name with the result expected from each of the six readers; code is the version
    // part, which still includes the revision.
    struct Case {
        const char* name;
        const char* tag;
        const char* tagAndType;
        const char* code;
        int revision;
        TolvaneAppUILang language;
        const char* loader;
    };
    // In the first row the version is "5-2" and its revision 2. A version without a second number
    // gives -1, while one that is there but unreadable, "5-x", gives 0. The "google-prefab-"
    // prefix and the ".bundle" ending are optional, the language is matched without regard to
    // case, and an unknown one becomes none, which also ends the loader's name.
    const Case cases[] = {
        {"google-prefab-abc-ico-5-2-en.bundle", "abc", "abc-ico", "5-2", 2, en, "cp_loader_abc-ico-en"},
        {"google-prefab-abc-banner-5-2-en", "abc", "abc-banner", "5-2", 2, en, "cp_loader_abc-banner-en"},
        {"google-prefab-abc-ico-5-en", "abc", "abc-ico", "5", -1, en, "cp_loader_abc-ico-en"},
        {"google-prefab-abc-ico-5-x-en", "abc", "abc-ico", "5-x", 0, en, "cp_loader_abc-ico-en"},
        {"google-prefab-abc-ico-5-2-xx.bundle", "abc", "abc-ico", "5-2", 2, none, "cp_loader_abc-ico-none"},
        {"google-prefab-abc-ico-5-2-ENGB", "abc", "abc-ico", "5-2", 2, enGB, "cp_loader_abc-ico-engb"},
        {"abc-ico-5-2-en", "abc", "abc-ico", "5-2", 2, en, "cp_loader_abc-ico-en"},
        {"", "", "", "", -1, none, "cp_loader_-none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtils::GetAppTag(c.name), c.tag);
        EXPECT_EQ(StringUtils::GetAppTagAndBundleType(c.name), c.tagAndType);
        EXPECT_EQ(StringUtils::GetBundleVersion(c.name), c.code);
        EXPECT_EQ(StringUtils::GetBundleRevisionFromBundleName(c.name), c.revision);
        EXPECT_EQ(StringUtils::GetLangFromBundleName(c.name), c.language);
        EXPECT_EQ(StringUtils::GetBundleLoaderSceneObjectName(c.name), c.loader);
    }
    EXPECT_EQ(StringUtils::GetAnalyticsBundleName("google-prefab-abc-ico-5-2-en"), "abc-ico-5-2-en");
    EXPECT_EQ(StringUtils::GetAnalyticsBundleName("abc-ico-5-2-en"), "abc-ico-5-2-en");
    // The tag alone is swapped for "#", so names of different apps with the same type, version and
    // language become equal.
    EXPECT_EQ(StringUtils::GetBundleNameWithoutAppTag("google-prefab-abc-ico-5-2-en"), "google-prefab-#-ico-5-2-en");
    EXPECT_EQ(StringUtils::GetIconObjName("abc", enGB), "abc-ico-engb");
    EXPECT_EQ(StringUtils::GetBannerObjName("abc", en), "abc-banner-en");
    // The result is the index just past the word: "google-" and "prefab-" take 14 characters, so
    // 14 is where "abc" begins.
    EXPECT_EQ(StringUtils::LastLetterInWordIndex("google-prefab-abc", "prefab-"), 14);
}

TEST_F(NamesTest, AcceptsOnlyPlainPiecesInPaths) {
    for (const char* safe : {"abc", "turtle-cove_2", "1-1", "a.b"})
        EXPECT_TRUE(StringUtils::IsSafePathPart(safe)) << safe;
    // Single dots pass but two in a row do not, even inside a name, and neither do separators,
    // spaces, percent signs, control characters or an empty piece.
    for (const char* unsafe : {"", "..", "a/b", "a\\b", "../up", "a b", "a..b", "a%2fb", "\x01"})
        EXPECT_FALSE(StringUtils::IsSafePathPart(unsafe)) << unsafe;
}

TEST_F(NamesTest, KnowsWhichRevisionsItCanShow) {
    EXPECT_TRUE(PromoBundleRevisions::IsRevisionSupported(1));
    EXPECT_FALSE(PromoBundleRevisions::DoesRevisionSupportScenario(1));
    EXPECT_TRUE(PromoBundleRevisions::IsRevisionSupported(2));
    EXPECT_TRUE(PromoBundleRevisions::DoesRevisionSupportScenario(2));
    // -1 and 0 are also what the name parser returns for a missing and an unreadable revision, so
    // such bundles count as unsupported.
    for (const int revision : {3, -1, 0}) {
        EXPECT_FALSE(PromoBundleRevisions::IsRevisionSupported(revision)) << revision;
        EXPECT_FALSE(PromoBundleRevisions::DoesRevisionSupportScenario(revision)) << revision;
    }
}

TEST_F(NamesTest, LabelsStoragesAndFailures) {
    // The accessor returns a reference to shared state. It is set for the match three lines below
    // and cleared again before the client's own account is tried, so that match cannot come from
    // here.
    CrossStorageUtils::MakersAccount() = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(CrossStorageUtils::ParseOvhAccount("abcd"), "abcd");
    // Longer accounts are cut to five characters and shorter ones are kept whole; one with a space
    // gives an empty label.
    EXPECT_EQ(CrossStorageUtils::ParseOvhAccount("abcdefghijkl"), "abcde");
    EXPECT_EQ(CrossStorageUtils::ParseOvhAccount("0123456789abcdef0123456789abcdef"), "Zelk");
    EXPECT_EQ(CrossStorageUtils::ParseOvhAccount("ab cd"), "");
    CrossStorageUtils::MakersAccount().clear();
    const std::string configured = ToolKit::StorageServices::Client::ovhClient().Account();
    // An unrecognised account of six or more characters would come back cut to five, so the
    // four-letter label can come only from a match.
    ASSERT_GE(configured.size(), 6);
    EXPECT_EQ(CrossStorageUtils::ParseOvhAccount(configured), "Zelk") << "the object store's own account";
    // The label joins the region from the host with the account after "AUTH_", each cut to five
    // characters: "regionlong" becomes "regio" and "abcdefgh" becomes "abcde". Without an account
    // in the path the type is "Unknown".
    EXPECT_EQ(CrossStorageUtils::GetStorageTypeFromUrl("https://storage.xy.cloud.example.net/v1/AUTH_abcdefgh/c/f"),
              "OVH_xy_abcde");
    EXPECT_EQ(CrossStorageUtils::GetStorageTypeFromUrl("https://regionlong.example/v1/AUTH_abc/c"), "OVH_regio_abc");
    EXPECT_EQ(CrossStorageUtils::GetStorageTypeFromUrl("https://host/v1/no-account"), "Unknown");
    EXPECT_EQ(CrossStorageUtils::GetStorageTypeFromUrl(""), "Unknown");
    // Being offline outranks the status code: the same 404 reads as "NotFound" when only the code
    // is looked at.
    EXPECT_EQ(CrossStorageUtils::GetFailureReason(404, ""), "NoInternet") << "the test machine starts offline";
    EXPECT_EQ(CrossStorageUtils::GetFailureByStatusCode(404), "NotFound");
    EXPECT_EQ(CrossStorageUtils::GetFailureByStatusCode(429), std::nullopt);
    for (const char* trusted : {"https://storage.example/v1/", "http://127.0.0.1:8080/v1/", "http://localhost/v1"})
        EXPECT_TRUE(CrossBundleLoader::IsTrustedStore(trusted)) << trusted;
    // Plain http is accepted just for the loopback hosts, and the whole host must match, so a
    // longer name that merely starts with the loopback address is refused.
    for (const char* untrusted : {"http://storage.example/v1/", "http://127.0.0.1.example/v1", "ftp://x", ""})
        EXPECT_FALSE(CrossBundleLoader::IsTrustedStore(untrusted)) << untrusted;
    // The upper end of each range is inclusive: 128 stays in the lowest and 128.5 moves on. Input
    // is in KB, so 2048 is exactly 2 MB and still falls in (1, 2], while 200000 is about 195 MB.
    EXPECT_EQ(CrossBundleLoader::SpeedLabel(128), "<=128 KB/sec");
    EXPECT_EQ(CrossBundleLoader::SpeedLabel(128.5), "(128, 256] KB/sec");
    EXPECT_EQ(CrossBundleLoader::SpeedLabel(2048), "(1, 2] MB/sec");
    EXPECT_EQ(CrossBundleLoader::SpeedLabel(200000), ">100 MB/sec");
}

TEST_F(NamesTest, ParsesTheRemoteKeyValueSettings) {
    // Spaces go even from inside a key, the first of two equal keys wins, and a piece without
    // exactly one "=" is dropped.
    const auto parsed = CPRemoteSettings::ParseStringValue(" min Time = 3 ,a=1,a=2,broken,x=y=z,,");
    EXPECT_EQ(parsed, (std::map<std::string, std::string>{{"minTime", "3"}, {"a", "1"}}));
    bool flag = false;
    EXPECT_TRUE(CPRemoteSettings::TryParseBool("TRUE", flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(CPRemoteSettings::TryParseBool("0", flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(CPRemoteSettings::TryParseBool("2", flag));
    FloatInterval interval;
    // Ends given in the wrong order are swapped. The leading dash in "-2" does not make the value
    // negative, and a single number serves as both ends.
    EXPECT_TRUE(CPRemoteSettings::TryParseInterval("5-2", interval));
    EXPECT_EQ(interval.ToString(), "[2, 5]");
    EXPECT_TRUE(CPRemoteSettings::TryParseInterval("-2", interval));
    EXPECT_EQ(interval.ToString(), "[2, 2]");
    EXPECT_FALSE(CPRemoteSettings::TryParseInterval("a-b", interval));
    EXPECT_EQ(FloatInterval(3, 1).ToString(), "[1, 3]");

    // A settings string and the four values expected after parsing; the delays are compared as
    // interval text.
    struct Case {
        const char* value;
        bool intro, bckg;
        const char* switchDelay;
        const char* bckgDelay;
    };
    for (const Case& c :
         std::initializer_list<Case>{{"intro=0,bckg=1,bckgDelay=2-5", false, true, "[0.5, 0.5]", "[2, 5]"},
                                     {"intro=true,bckg=false,switchDelay=3", true, false, "[0.5, 0.5]", "[1, 3]"},
                                     {"", true, true, "[0.5, 0.5]", "[1, 3]"}}) {
        SCOPED_TRACE(c.value);
        // Keys that are absent keep their defaults, which the empty string shows: both parts on
        // and a background delay of 1 to 3. The switch delay reads 0.5 in every row, also where
        // the string gives 3.
        const PromoAnimationSettings settings = CPAnimRemoteSettings::ParseAnimationKey(c.value, false);
        EXPECT_EQ(settings.useIntro, c.intro);
        EXPECT_EQ(settings.useBckg, c.bckg);
        EXPECT_EQ(settings.switchDelay.ToString(), c.switchDelay);
        EXPECT_EQ(settings.bckgDelay.ToString(), c.bckgDelay);
    }
    // With tieToVisibility off the percentage is not taken: 50 would give 0.5, yet the share reads
    // 0.2.
    CPAnimRemoteSettings::ParseAnimationKey("tieToVisibility=0,percents=50", true);
    EXPECT_FLOAT_EQ(CPAnimRemoteSettings::visibilityProportion(), 0.2f);
    // The share is static, so it is reset before the second string is parsed. There the tie is on
    // and 0 percent is raised to 0.01, so the share never reaches zero.
    CPAnimRemoteSettings::Reset();
    CPAnimRemoteSettings::ParseAnimationKey("tieToVisibility=1,percents=0", true);
    EXPECT_FLOAT_EQ(CPAnimRemoteSettings::visibilityProportion(), 0.01f);
}

TEST_F(NamesTest, RatesThePreviousRunsDownloads) {
    struct Case {
        int toLoad, loaded;
        const char* rate;
    };
    // Rates fall into steps of ten whose lower end is inclusive: 4 of 10 is 40 percent, hence [40,
    // 50). Exactly 0 and exactly 100 percent have labels of their own. More loaded than asked for,
    // 5 of 3, is put in the top step instead of 100%, and a total of zero or less has no rate.
    for (const Case& c : {Case{10, 4, "[40, 50)%"},
                          {10, 0, "0%"},
                          {0, 3, "unknown"},
                          {3, 5, "[90, 100)%"},
                          {10, 10, "100%"},
                          {100, 5, "(0, 10)%"},
                          {-1, 2, "unknown"}})
        EXPECT_EQ(CPBundleLoadingAnalytics::SuccessRate(c.toLoad, c.loaded), c.rate) << c.toLoad << " " << c.loaded;
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
