/*
 * Checks how the promotion lists choose a usable version of an app, filter apps by country,
 * language and installation, and reorder or reweigh themselves once an app is opened. The list
 * tests load bundle records and a state through UseLists, take the current state from
 * StateProvider, ask it for tags and report an opened app with ChangeCrossPromos. The storage that
 * does the picking follows StateProvider's switching algorithm, which is shared, so a test that
 * needs a particular one sets it after UseLists and then installs a newly parsed state.
 */
#include <gtest/gtest.h>

#include "engine/base/files.h"
#include "engine/services/local/settings.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/crosspromo/lists/algorithms.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using namespace Testing;
using enum TolvaneAppUILang;

class ListsTest : public PromoTest {
protected:
    // Keeps order and duplicates, so one equality check on the result also catches a wrong order
    // or a repeated tag.
    static std::vector<std::string> TagsOf(const TagList& tags) {
        std::vector<std::string> names;
        for (const auto& tag : tags) names.push_back(tag->Tag());
        return names;
    }
    // Overload for the records that GetPromoTagsListForLanguage returns, so both kinds of list
    // compare against the same expected strings.
    static std::vector<std::string> TagsOf(const std::vector<std::shared_ptr<AppBundleInfo>>& infos) {
        std::vector<std::string> names;
        for (const auto& info : infos) names.push_back(info->AppTag());
        return names;
    }
    // Wraps one JSON object in a bundles document, so that the entry goes through the normal
    // parsing, and returns the first record. The doubled braces are format escapes for literal
    // ones. The argument must be a complete object, because front() on an empty list is undefined.
    static std::shared_ptr<AppBundleInfo> Record(std::string_view json) {
        const auto bundles = Bundles::CreateFromString(Text::Format(R"({{"bundles": [{0}]}})", json), false);
        return bundles->bundles.front();
    }
};

TEST_F(ListsTest, ChoosesTheActiveVersionAndValidatesAnEntry) {
    // The banner code and the language are fixed here, so that the lines of an entry differ only
    // in version and icon code.
    const auto line = [](const char* version, const char* code) {
        return Text::Format(
            R"({{"appVersion": "{0}", "icoBundleCode": "{1}", "bannerBundleCode": "1-1", "languages": [1]}})", version,
            code);
    };
    const auto entry = [&](const char* tag, std::vector<std::string> lines) {
        return Record(Text::Format(R"({{"appTag": "{0}", "versions": [{1}]}})", tag, Text::Join(",", lines)));
    };
    // With 1.2.5 as the running version, 1.3.0 is too new and the two 1.2.0 lines tie. The first
    // of them wins, which gives icon code 1-1 and not 3-1.
    const auto twoLines = entry(kTurtle, {line("1.2.0", "1-1"), line("1.3.0", "2-1"), line("1.2.0", "3-1")});
    EXPECT_EQ(twoLines->IcoBundleCode(), "1-1") << "the highest version not above 1.2.5, and the earlier of equals";
    EXPECT_TRUE(twoLines->ItemIsValid());
    // The name joins the tag, the icon code of the chosen line and the language in lower case, so
    // enGB ends up as engb.
    EXPECT_EQ(twoLines->GetIconAssetBundleName(enGB), "google-prefab-turtlecove-ico-1-1-engb");

    struct Case {
        std::shared_ptr<AppBundleInfo> info;
        // Labels the case in a failure report. The check itself looks only at what ItemIsValid
        // returns.
        const char* message;
    };
    // The entries fail for different reasons. 1.3.0 alone is above the running version, and 1.2
    // would be low enough but has two parts where three are needed. The icon code 5 lacks its
    // second number, and the last code carries path separators into what becomes part of a bundle
    // path.
    const Case invalid[] = {
        {entry(kTurtle, {line("1.3.0", "1-1")}), "this entry is unusable: appTag = turtlecove"},
        {entry(kTurtle, {line("1.2", "1-1")}), "this entry is unusable"},
        {entry("nobody", {line("1.0.0", "1-1")}),
         "appsidentifiersstate config does not contain this entry: appTag = nobody"},
        {entry("abc-letters", {line("1.0.0", "1-1")}), "Remove your app's entry"},
        {entry("bundleonly", {line("1.0.0", "1-1")}), "it does not support current platform"},
        {entry(kPlanet, {line("1.0.0", "5")}), "Icon bundle revision is not supported"},
        {entry(kPlanet, {line("1.0.0", "1-1/../../x")}), "names an unsafe path"},
    };
    for (const Case& c : invalid) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(c.info->ItemIsValid());
    }
    EXPECT_EQ(AppBundleInfo::TryParseVersion("2.10.a"), std::nullopt);
    EXPECT_EQ(AppBundleInfo::TryParseVersion("1.2.3.4")->ToString(), "1.2.3");
}

TEST_F(ListsTest, ReadsEachAppsCountries) {
    struct Case {
        const char* google;
        bool us, ru, unknown;
    };
    // An empty list allows each country tried. UN turns the list around: alone it allows none, and
    // with US it shuts out US and leaves RU in. Without UN only listed countries pass, though an
    // unknown country, asked for as UN, still does. The unrecognised XX matches neither US nor RU.
    const Case cases[] = {{"[]", true, true, true},
                          {R"(["UN"])", false, false, false},
                          {R"(["UN", "US"])", false, true, true},
                          {R"(["US", "GB"])", true, false, true},
                          {R"(["XX"])", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.google);
        const auto state = AppsCountriesState::CreateFromString(
            Text::Format(R"({{"_apps": [{{"_tag": "a", "_google": {0}}}]}})", c.google), false);
        const auto& rule = state->apps().at("a");
        EXPECT_EQ(rule->IsAvailableInCountry(TolvaneAppCountryCode::US), c.us);
        EXPECT_EQ(rule->IsAvailableInCountry(TolvaneAppCountryCode::RU), c.ru);
        EXPECT_EQ(rule->IsAvailableInCountry(TolvaneAppCountryCode::UN), c.unknown);
    }
    // A tag without a rule counts as available everywhere, but an empty tag is refused before the
    // lack of a rule can count in its favour.
    EXPECT_TRUE(AppsCountriesController::instance()->IsAvailableInCountry("norule", TolvaneAppCountryCode::US));
    EXPECT_FALSE(AppsCountriesController::instance()->IsAvailableInCountry("", TolvaneAppCountryCode::US));
}

TEST_F(ListsTest, CopiesTheStandardListForALanguageWithoutOne) {
    // Language 0 marks the standard list, used for a language that has no list of its own.
    // English, language 1, is absent here on purpose.
    UseLists(BundlesJson({{kTurtle}, {kPlanet}}), StateJson({{0, {{kTurtle, 0.5}, {kPlanet, 0.5}}}}));
    const auto& state = StateProvider::CurrentState();
    const auto entry = state->CurrentIconsPriorityEntry();
    EXPECT_EQ(entry->language, 1);
    EXPECT_EQ(state->CurrentUserTypeList()->languages.size(), 2);
    // Changes the English copy only. The standard list, still first of the two, must keep 0.5, so
    // the copy has to hold tag objects of its own and not share the pointers.
    entry->tags.front()->SetWeight(0.25);
    EXPECT_DOUBLE_EQ(state->CurrentUserTypeList()->languages.front()->tags.front()->Weight(), 0.5);
    // A weight outside 0 to 100 is refused with a logged message and a false result, not clamped.
    EXPECT_FALSE(entry->tags.front()->SetWeight(101));
    EXPECT_TRUE(Logged("Weight must be in scope [0; 100]"));
    EXPECT_EQ(TagsOf(state->GetPromoTagsListForLanguage(ru)), (std::vector<std::string>{})) << "no app offers ru";
    EXPECT_EQ(TagsOf(state->GetPromoTagsListForLanguage(en)), (std::vector<std::string>{kTurtle, kPlanet}));
}

TEST_F(ListsTest, AnInstalledAppIsNoValidTagAndALanguageOfOnlySuchAppsGoesDark) {
    UseLists(BundlesJson({{kTurtle}, {kPlanet}}), StateJson({{1, {{kTurtle, 0.5}, {kPlanet, 0.5}}}}));
    const auto& state = StateProvider::CurrentState();
    // Installation is looked up when tags are asked for, so the list loaded above needs no reload
    // to lose turtlecove.
    Services::LocalSettings::Current().apps.installed = {PackageOf(kTurtle)};
    EXPECT_EQ(state->ValidTags(), (std::vector<std::string>{kPlanet}));
    const auto first = state->Tags(5);
    EXPECT_EQ(TagsOf(first), (std::vector<std::string>{kPlanet}));
    // The count is ignored while a pick is cached: asking for 0 still returns the one tag found by
    // asking for 5. Only after ClearTags does 0 give an empty list.
    EXPECT_EQ(TagsOf(state->Tags(0)), TagsOf(first)) << "cached until the icons are handed out";
    state->ClearTags();
    EXPECT_TRUE(state->Tags(0).empty());

    Services::LocalSettings::Current().apps.installed = {PackageOf(kTurtle), PackageOf(kPlanet)};
    EXPECT_TRUE(state->ValidTags().empty());
    EXPECT_DOUBLE_EQ(state->CurrentTags().front()->Weight(), 0);
    EXPECT_TRUE(Files::Exists(State::LocalUri())) << "the zeroed weights are saved";
    // Removing the installed apps does not bring the tags back, because their weights are now zero
    // and a tag of weight zero is not valid.
    Services::LocalSettings::Current().apps.installed.clear();
    EXPECT_TRUE(state->ValidTags().empty()) << "until a new file arrives";
}

TEST_F(ListsTest, TheShifterMovesAnOpenedAppBehindTheNextValidOnes) {
    // Only the two registered apps are valid, so the shifts are checked on the algorithm's own arithmetic.
    const TagList tags = [] {
        TagList list;
        for (const char* tag : {"A", "x", "B", "C"}) list.push_back(std::make_shared<TagInfo>(tag, 1));
        return list;
    }();
    // A moves from index 0 to index 3, the last place. B starts at index 2, so three places would
    // overshoot and it stops at the end. Both calls begin from the same list, since ShiftEntry
    // returns a new one.
    EXPECT_EQ(TagsOf(Shifter::ShiftEntry(tags, tags[0], 3)), (std::vector<std::string>{"x", "B", "C", "A"}));
    EXPECT_EQ(TagsOf(Shifter::ShiftEntry(tags, tags[2], 3)), (std::vector<std::string>{"A", "x", "C", "B"}));

    // No app is registered under the tag ghost, so it keeps its place in the list but is not a
    // valid pick.
    UseLists(BundlesJson({{kTurtle}, {kPlanet}}), StateJson({{1, {{kTurtle, 1}, {"ghost", 1}, {kPlanet, 1}}}}));
    const auto& state = StateProvider::CurrentState();
    CrossManager::instance()->SetNumberOfPromosForLanguage(en, 25);
    std::shared_ptr<ToolKit::AppIdentifierInfo> turtle;
    ASSERT_TRUE(ToolKit::AppsIdentifiersContoller::instance()->TryGetAppInfoByTag(kTurtle, turtle));
    state->Tags(2);
    // The opened app has to pass planetplay, the next valid tag, and not merely ghost, so it ends
    // up last.
    state->ChangeCrossPromos(*turtle);
    EXPECT_EQ(TagsOf(state->CurrentTags()), (std::vector<std::string>{"ghost", kPlanet, kTurtle}));
    // Parses the file again instead of asking the state in memory, which would show the new order
    // even if nothing had been written.
    const auto saved = State::CreateFromString(*Files::ReadText(State::LocalUri()), false);
    EXPECT_EQ(saved->priorities.front()->languages.front()->tags.back()->Tag(), kTurtle) << "the new order is saved";
}

TEST_F(ListsTest, TheWeightedStorageDrawsByWeightAndHalvesAnOpenedApp) {
    UseLists(BundlesJson({{kTurtle}, {kPlanet}}), StateJson({{1, {{kTurtle, 0.5}, {"ghost", 0.3}, {kPlanet, 0.2}}}}));
    StateProvider::SwitchingAlgorithm() = SwitchingListAlgorithm::Weights;
    // Builds the state again now that the algorithm is set, so that it carries the weighted
    // storage. The reference cast below throws std::bad_cast for any other kind.
    StateProvider::SetCurrentState(
        State::CreateFromString(StateJson({{1, {{kTurtle, 0.5}, {"ghost", 0.3}, {kPlanet, 0.2}}}}), false));
    const auto& state = StateProvider::CurrentState();
    auto& weighted = dynamic_cast<WeightedStorage&>(*state->CrossPromoStorage);
    // Reads the weights anew on each call, so later checks see what ChangeCrossPromos did. A tag
    // that is not in the list reads as 0 too.
    const auto weights = [&] {
        std::map<std::string, double> by;
        for (const auto& tag : state->CurrentTags()) by[tag->Tag()] = tag->Weight();
        return by;
    };
    EXPECT_DOUBLE_EQ(weights()["ghost"], 0) << "an app that may not be shown gives its weight away";
    // The 0.3 of ghost is shared out in the ratio 0.5 to 0.2. Turtlecove gets 0.5 / 0.7 * 0.3,
    // about 0.214, and reaches 0.714; planetplay reaches 0.286, and the sum stays 1.
    EXPECT_NEAR(weights()[kTurtle], 0.5 + 0.5 / 0.7 * 0.3, 1e-9);
    EXPECT_NEAR(weights()[kPlanet], 0.2 + 0.2 / 0.7 * 0.3, 1e-9);
    // Draws are random, so the check is repeated and covers only what must hold for each draw: two
    // tags, never ghost. The order is left open.
    for (int pick = 0; pick < 20; ++pick) {
        const auto picked = TagsOf(weighted.Pick(2));
        EXPECT_EQ(picked.size(), 2);
        EXPECT_EQ(std::ranges::count(picked, "ghost"), 0);
    }
    std::shared_ptr<ToolKit::AppIdentifierInfo> turtle;
    ToolKit::AppsIdentifiersContoller::instance()->TryGetAppInfoByTag(kTurtle, turtle);
    const double before = weights()[kTurtle];
    state->ChangeCrossPromos(*turtle);
    // Turtlecove drops from about 0.714 to 0.357, and planetplay takes up the other half, so the
    // weights still add up to 1.
    EXPECT_NEAR(weights()[kTurtle], before / 2, 1e-9);
    EXPECT_NEAR(weights()[kTurtle] + weights()[kPlanet], 1, 1e-9);
}

TEST_F(ListsTest, AStorePageOpenedAfterALanguageChangeKeepsThatLanguagesOwnList) {
    // English was picked first, then Russian; back in English the icons come from the cache, without a new pick.
    const std::string bundles = BundlesJson({{kTurtle, "1-1", "1-1", {1, 2}}, {kPlanet, "1-1", "1-1", {1, 2}}});
    // The two languages hold the same apps in opposite order, so a mix-up of their lists shows in
    // the order alone.
    const std::string lists = StateJson({{1, {{kTurtle, 0.5}, {kPlanet, 0.5}}}, {2, {{kPlanet, 0.5}, {kTurtle, 0.5}}}});
    std::shared_ptr<ToolKit::AppIdentifierInfo> turtle;
    for (const auto algorithm : {SwitchingListAlgorithm::Shifting, SwitchingListAlgorithm::Weights,
                                 SwitchingListAlgorithm::UniformDistribution}) {
        UseLists(bundles, lists);
        StateProvider::SwitchingAlgorithm() = algorithm;
        StateProvider::SetCurrentState(State::CreateFromString(lists, false));
        ASSERT_TRUE(ToolKit::AppsIdentifiersContoller::instance()->TryGetAppInfoByTag(kTurtle, turtle));
        const auto& state = StateProvider::CurrentState();
        const auto app = ToolKit::AppState::instance();
        app->SetCurrentLang(en);
        state->Tags(2);
        app->SetCurrentLang(ru);
        state->Tags(2);
        // The last real pick was the Russian one. A storage that applied the opened app to the
        // list of its last pick would write that list over the English one.
        app->SetCurrentLang(en);
        state->Tags(2);
        state->ChangeCrossPromos(*turtle);
        EXPECT_EQ(TagsOf(state->CurrentTags()), (std::vector<std::string>{kTurtle, kPlanet}))
            << static_cast<int>(algorithm);
        app->SetCurrentLang(ru);
        EXPECT_EQ(TagsOf(state->CurrentTags()), (std::vector<std::string>{kPlanet, kTurtle}))
            << static_cast<int>(algorithm);
    }
}

TEST_F(ListsTest, AListThatCannotFillItsPicksStillEnds) {
    // A tag named twice, and weights that add up to far more than one: the draws are bounded.
    for (const auto algorithm : {SwitchingListAlgorithm::UniformDistribution, SwitchingListAlgorithm::Weights}) {
        StateProvider::Reset();
        StateProvider::SwitchingAlgorithm() = algorithm;
        // The weights add up to 120.001 instead of 1, and turtlecove holds two of the three
        // entries, so there are only two different apps to find.
        UseLists(BundlesJson({{kTurtle}, {kPlanet}}),
                 StateJson({{1, {{kTurtle, 60}, {kTurtle, 60}, {kPlanet, 0.001}}}}));
        StateProvider::SwitchingAlgorithm() = algorithm;
        StateProvider::SetCurrentState(
            State::CreateFromString(StateJson({{1, {{kTurtle, 60}, {kTurtle, 60}, {kPlanet, 0.001}}}}), false));
        // Three are asked for and at most two differ. Planetplay's share is so small that the
        // draws may miss it, so a single tag is accepted as well.
        const auto picked = StateProvider::CurrentState()->Tags(3);
        EXPECT_LE(picked.size(), 2) << static_cast<int>(algorithm);
        EXPECT_GE(picked.size(), 1) << static_cast<int>(algorithm);
    }
    // Weights of one each: the second app's share starts where no draw reaches, so only the first is picked, and it
    // is owed no place for draws that could never have brought another.
    UseLists(BundlesJson({{kTurtle}, {kPlanet}}), StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}}}}));
    StateProvider::SwitchingAlgorithm() = SwitchingListAlgorithm::Weights;
    StateProvider::SetCurrentState(State::CreateFromString(StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}}}}), false));
    auto& weighted = dynamic_cast<WeightedStorage&>(*StateProvider::CurrentState()->CrossPromoStorage);
    EXPECT_EQ(TagsOf(weighted.Pick(2)), (std::vector<std::string>{kTurtle}));
    EXPECT_TRUE(weighted.CurrentSpareTags().empty());
    // 7 matches no algorithm, and Create has to throw instead of handing back a storage that does
    // not fit.
    EXPECT_THROW(PriorityListStorages::Create(static_cast<SwitchingListAlgorithm>(7), *StateProvider::CurrentState()),
                 ArgumentError);
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
