/*
 * Holds analytics keys to their text form in both directions, printing a key built from parts and
 * parsing a text back into one. The full text runs module, store, topic, action and then country,
 * with a test or experimental mark in front, and a second form leaves the store out. A text that
 * doesn't fit the pattern becomes a legacy key, which prints unchanged and throws when a part is
 * set.
 */
#include "toolkit/core/analytics/analytics_key.h"

#include <gtest/gtest.h>

#include "engine/base/error.h"

namespace Zelk::ToolKit {
namespace {

TEST(AnalyticsKeyTest, TextsWithAndWithoutTheStore) {
    struct Case {
        AnalyticsKey key;
        const char* full;
        const char* withoutStore;
    };
    // An unset store prints "all" but one given as empty prints "unknown", as the row with the
    // four-part constructor shows; that constructor takes the store last though it prints second.
    // The appletv and std stores also print "all".
    const Case cases[] = {
        {VexaAnalyticsKey("ad", "userCountry"), "vexa_all_ad_userCountry", "vexa_ad_userCountry"},
        {VexaAnalyticsKey("ad", "userCountry").SetStore(), "vexa_goo_ad_userCountry", "vexa_ad_userCountry"},
        {VexaAnalyticsKey("ad", "userCountry").SetStore().MarkAsTest(), "test_vexa_goo_ad_userCountry",
         "test_vexa_ad_userCountry"},
        {VexaAnalyticsKey("ad", "mainSettings", false), "vexa_all_ad_mainSettings", "vexa_ad_mainSettings"},
        {AppAnalyticsKey("map", "letterGallery", true), "app_goo_map_letterGallery", "app_map_letterGallery"},
        {AnalyticsKey("", "", ""), "unknown_all_unknown_unknown", "unknown_unknown_unknown"},
        {AnalyticsKey("m", "t", "a", ""), "m_unknown_t_a", "m_t_a"},
        {AppAnalyticsKey("t", "a").SetStore(TolvaneAppStore::apple), "app_app_t_a", "app_t_a"},
        {AppAnalyticsKey("t", "a").SetStore(TolvaneAppStore::amazon), "app_ama_t_a", "app_t_a"},
        {AppAnalyticsKey("t", "a").SetStore(TolvaneAppStore::appletv), "app_all_t_a", "app_t_a"},
        {AppAnalyticsKey("t", "a").SetStore(TolvaneAppStore::std), "app_all_t_a", "app_t_a"},
        {AppAnalyticsKey("t", "a").SetCountry(TolvaneAppCountryCode::UN).MarkAsExperimental(), "exp_app_all_t_a_UN",
         "exp_app_t_a_UN"},
        {LegacyAnalyticsKey("Flat_text"), "Flat_text", "Flat_text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.key.ToString(), c.full);
        EXPECT_EQ(AnalyticsKey::Create(c.key), c.full);
        EXPECT_EQ(AnalyticsKey::CreateCloud(c.key), c.withoutStore);
    }
}

TEST(AnalyticsKeyTest, ParsingGivesTheFittingKey) {
    const AnalyticsKey storeKey = VexaAnalyticsKey("ad", "userCountry").SetStore();
    EXPECT_EQ(StringExtensions::AsAnalyticsKey("vexa_goo_ad_userCountry"), storeKey);
    // Empty pieces between, or after, underscores are dropped, so this splits into the same four
    // parts as the line above.
    EXPECT_EQ(StringExtensions::AsAnalyticsKey("vexa__goo___ad_userCountry_"), storeKey);
    // Three parts are read as module, topic and action. The store stays unset and turns into "all"
    // only when printed.
    EXPECT_EQ(StringExtensions::AsAnalyticsKey("vexa_ad_userCountry"), VexaAnalyticsKey("ad", "userCountry"));
    EXPECT_EQ(StringExtensions::AsAnalyticsKey("vexa_ad_userCountry").ToString(), "vexa_all_ad_userCountry");

    const AnalyticsKey apple = StringExtensions::AsAnalyticsKey("app_app_topic_action");
    EXPECT_FALSE(apple.IsLegacy());
    EXPECT_EQ(apple.Module(), "app");
    EXPECT_EQ(apple.Store(), "app");

    // A capitalised module, too few parts and a leading test mark each make the key legacy, so a
    // marked key doesn't survive printing and parsing.
    for (const char* text : {"Vexa_goo_ad_userCountry", "vexa_userCountry", "test_vexa_goo_ad_userCountry"}) {
        const AnalyticsKey key = StringExtensions::AsAnalyticsKey(text);
        EXPECT_TRUE(key.IsLegacy()) << text;
        EXPECT_EQ(key.ToString(), text);
        EXPECT_EQ(key.ToStringWithoutStore(), text);
    }
}

TEST(AnalyticsKeyTest, AnUnsetPartDiffersFromAnEmptyOne) {
    AnalyticsKey unset("m", "t", "a");
    AnalyticsKey empty("m", "t", "a");
    empty.Set(KeyParameters::Lang, "");
    EXPECT_EQ(unset.ToString(), empty.ToString());
    EXPECT_NE(unset, empty);
    // Equal hashes for unequal keys are allowed; only equal keys must share a hash.
    EXPECT_EQ(unset.GetHashCode(), empty.GetHashCode());
}

TEST(AnalyticsKeyTest, ALegacyKeyRefusesChanges) {
    LegacyAnalyticsKey key("old_key");
    EXPECT_THROW(key.SetStore(), NotSupportedError);
    EXPECT_THROW(key.SetCountry("RU"), NotSupportedError);
    EXPECT_THROW(key.MarkAsTest(), NotSupportedError);
    EXPECT_THROW(key.MarkAsExperimental(), NotSupportedError);
    // The refused calls leave the text as it was.
    EXPECT_EQ(key.ToString(), "old_key");
}

TEST(AnalyticsKeyTest, WhereIndexCountsEveryPosition) {
    const std::vector<char> letters{'a', 'b', 'c', 'd', 'e'};
    // The predicate sees the zero-based position, not the element: 0, 2 and 4 pass, which gives a,
    // c and e.
    EXPECT_EQ(AnalyticsKeyExtensions::WhereIndex(letters, [](int index) { return index % 2 == 0; }),
              (std::vector<char>{'a', 'c', 'e'}));
}

}  // namespace
}  // namespace Zelk::ToolKit
