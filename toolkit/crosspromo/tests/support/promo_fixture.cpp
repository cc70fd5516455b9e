/*
 * Builds the JSON documents the promotion's tests feed in and sets up the process-wide state they
 * run against. The builders are pure text functions: they join pieces by hand and put the values
 * in unescaped, so a tag or version must hold no quote or backslash. The constructor registers
 * modules, fixes the app's identity and writes the registry file before a test's body runs.
 * UseLists then parses a test's two documents and puts them into StateProvider, which is static
 * and so is reset by the destructor.
 */
#include "toolkit/crosspromo/tests/support/promo_fixture.h"

#include "engine/base/files.h"
#include "engine/base/text/format.h"
#include "toolkit/core/module.h"
#include "toolkit/core/threading/dispatchers.h"
#include "toolkit/crosspromo/data/app_records.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/crosspromo/module.h"
#include "toolkit/crosspromo/runtime/animation.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/legacy/module.h"
#include "toolkit/menus/module.h"
#include "toolkit/scenario/module.h"
#include "toolkit/services/module.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/module.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Legacy::CrossPromotion::Testing {

std::string PackageOf(std::string_view tag) { return Text::Concat("com.example.", tag); }

// Doubled braces come out as single ones, and only {0} to {4} are filled in. The last entry has no
// package name, which gives tests a tag that is known but has no package.
std::string RegistryJson(int codeVersion) {
    return Text::Format(
        R"({{"_schemaVersion": "20180124", "_codeVersion": {0}, "_identifiers": [
            {{"_tag": "quorvane", "_aliases": ["abc-letters"], "_googlePackageName": "com.pimlow.quorvane"}},
            {{"_tag": "{1}", "_aliases": ["oldturtle"], "_googlePackageName": "{2}"}},
            {{"_tag": "{3}", "_googlePackageName": "{4}"}},
            {{"_tag": "bundleonly"}}]}})",
        codeVersion, kTurtle, PackageOf(kTurtle), kPlanet, PackageOf(kPlanet));
}

void InstallRegistry() {
    Files::Save(ToolKit::AppsIdentifiersState::LocalUri(), RegistryJson());
    ToolKit::LocalPrefs::SetInt("vexa_all_ai_formatIteration", 2);
}

// Each app gets exactly one version entry. Languages {1, 2} become "languages": [1, 2], and an app
// with none gets an empty array; no apps at all still give a valid document with empty bundles.
std::string BundlesJson(const std::vector<App>& apps, int codeVersion) {
    std::string list;
    for (const App& app : apps) {
        std::string languages;
        for (const int language : app.languages)
            languages += (languages.empty() ? "" : ", ") + std::to_string(language);
        if (!list.empty()) list += ",";
        list += Text::Format(
            R"({{"appTag": "{0}", "versions": [{{"appVersion": "{1}", "icoBundleCode": "{2}", "bannerBundleCode": "{3}", "languages": [{4}]}}]}})",
            app.tag, app.version, app.ico, app.banner, languages);
    }
    return Text::Format(R"({{"codeVersion": {0}, "bundles": [{1}]}})", codeVersion, list);
}

// All entries go under the single user type 0. Entries are not merged by language, so 201 entries
// for language 1 make 201 separate lists, which the updater's test of the list limit relies on.
std::string StateJson(const std::vector<Entry>& entries, int codeVersion) {
    std::string languages;
    for (const Entry& entry : entries) {
        std::string tags;
        for (const auto& [tag, weight] : entry.tags) {
            if (!tags.empty()) tags += ",";
            tags += Text::Format(R"({{"tag": "{0}", "weight": {1}}})", tag, weight);
        }
        if (!languages.empty()) languages += ",";
        languages += Text::Format(R"({{"language": {0}, "tags": [{1}]}})", entry.language, tags);
    }
    return Text::Format(
        R"({{"codeVersion": {0}, "priorities": [{{"userType": 0, "languages": [{1}]}}], "inappPriorities": []}})",
        codeVersion, languages);
}

PromoTest::PromoTest() {
    ToolKit::Core::RegisterTypes();
    ToolKit::Storage::RegisterTypes();
    ToolKit::Legacy::RegisterTypes();
    ToolKit::Services::RegisterTypes();
    ToolKit::Menus::RegisterTypes();
    ToolKit::Scenario::RegisterTypes();
    RegisterTypes();
    ToolKit::Multithreading::EngineDispatcher::Instance();
    AppBundleInfo::OwnVersion() = Version{1, 2, 5};
    // This tag is also the first entry of RegistryJson and part of the store paths in the updater
    // tests, so the three must change together.
    ToolKit::AppSettings::instance().appInfo.appTag = "quorvane";
    InstallRegistry();
}

// These values are static and would otherwise carry over into the next test of the same process.
PromoTest::~PromoTest() {
    StateProvider::Reset();
    CPAnimRemoteSettings::Reset();
    CPIconRemoteSettings::Reset();
    PromoAnimationBehaviour::activeIconAnimationsCounter() = 0;
}

// Starting the provider loads the saved or shipped lists, so the given ones are set after it and
// replace them. The reset first lets a test call this again with other lists.
void PromoTest::UseLists(std::string_view bundles, std::string_view state) {
    StateProvider::Reset();
    StateProvider::EnsureStarted();
    StateProvider::SetBundles(Bundles::CreateFromString(bundles, false));
    StateProvider::SetCurrentState(State::CreateFromString(state, false));
}

}  // namespace Zelk::Legacy::CrossPromotion::Testing
