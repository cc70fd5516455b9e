/*
 * Feeds the promo loader catalogues, bundles and scripts that are broken or ill-meant and checks
 * how far they get. Small builders make the names, store paths, templates and archives that a
 * table of cases combines. Each case serves its replies from a loopback server, starts the
 * manager, steps until its queue has ended and then looks at the items, the log, the requests, the
 * files written and the scripts kept. The last test builds an animation scenario by hand and needs
 * no server.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/bundle_cache.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/assets/tests/support/loopback_server.h"
#include "engine/base/files.h"
#include "engine/base/text/format.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/crosspromo/loaders/item_loader.h"
#include "toolkit/crosspromo/runtime/animation.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/service/quorvane_manager.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/scenario/newer/scenario_player.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using namespace Testing;
using enum TolvaneAppUILang;

// For turtlecove and ico this gives google-prefab-turtlecove-ico-1-1-en. The path on the server
// and the name inside the bundle are both built from it, so they agree as long as they are given
// the same code.
std::string Name(std::string_view tag, std::string_view type, std::string_view code = "1-1") {
    return Text::Format("google-prefab-{0}-{1}-{2}-en", tag, type, code);
}

// A case whose catalogue asks for another icon code must pass that code here too, or the request
// finds nothing at this path.
std::string Path(std::string_view tag, std::string_view type, std::string_view code = "1-1") {
    return LoopbackServer::StorePath(
        Text::Format("app-communication/release/{0}/{1}.bundle", tag, Name(tag, type, code)));
}

// Doubled braces stand for single ones in the format. The children are pasted between the brackets
// as they are, so they must be JSON objects separated by commas; without them CTRL gets an empty
// list.
std::string Template(std::string_view name, std::string_view ctrlChildren = "") {
    return Text::Format(R"({{"name": "{0}", "children": [{{"name": "CTRL", "children": [{1}]}}]}})", name,
                        ctrlChildren);
}

// The template inside the archive is named after the tag unless a file name is given, which is how
// one case passes off another app's template under the turtle's bundle name.
std::string Bundle(std::string_view tag, std::string_view type, std::string_view json, std::string_view code = "1-1",
                   std::string_view file = {}) {
    return MakeBundle(Name(tag, type, code),
                      {{Text::Concat(file.empty() ? tag : file, ".template"), std::string(json)}});
}

/// A scripted background whose two scripts hold these lines.
std::string ScriptedIcon(std::string_view tag, std::string_view line) {
    // The line goes into the JSON without escaping, so it must hold no quotes or backslashes.
    const std::string player = Text::Format(
        R"({{"type": "Zelk.ToolKit.Scenario.ScenarioPlayer", "SourceCode": {{"type": "TextWithFieldsAsset", "Lines": ["{0}"]}}}})",
        line);
    return Template(tag, Text::Format(
                             R"({{"name": "ICO_CTRL", "components": [{{"type": "ClipPlayer"}}]}},
                                {{"name": "Scenarios", "children": [{{"name": "background", "children": [
                                    {{"name": "reset", "components": [{0}]}}, {{"name": "play", "components": [{0}]}}]}}]}})",
                             player));
}

/// Every file that the run left in the profile, and in the folder above it, once the saves handed over have ended:
/// a save under way has a temporary file that is gone by the time its path is looked at.
std::vector<std::string> FilesAround() {
    Files::Flush();
    std::vector<std::string> files;
    // One level above the profile, so that a file which climbs out of it by a single step is still
    // seen.
    const auto root = Files::ProfileFolder().parent_path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        // Relative paths with forward slashes make the lists comparable and let the profile be
        // recognised by its folder name and a slash.
        if (entry.is_regular_file()) files.push_back(entry.path().lexically_relative(root).generic_string());
    }
    return files;
}

// Starts the manager on a given catalogue and watches its items; the state it sets names the
// turtle and the planet for every case.
class HostileTest : public PromoTest {
protected:
    void StartManager(const std::string& bundles) {
        UseLists(bundles, StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}}}}));
        QuorvaneCrossPromoManager::Initialize(en, 25);
        ASSERT_TRUE(StepUntil([] { return CrossManager::instance()->Initialized(); }, 3));
    }
    static std::vector<std::shared_ptr<CrossItem>> Items() {
        return CrossManager::instance()->CrossItemLoader()->Enumerate(CrossManager::CrossPromoName, en);
    }
    // Finished covers failure as well as success, so a refused item does not hold the wait up. It
    // is also true of an empty list, hence the wait for the manager to be initialised before this
    // is asked.
    static bool AllFinished() {
        const auto items = Items();
        return std::ranges::all_of(items, [](const auto& item) { return item->IsFinished(); });
    }
};

// Each hostile catalogue or bundle below leaves the app running, requests nothing outside the promo folders, writes
// nothing outside the bundle cache and the lists, and lets the honest app beside it through.
TEST_F(HostileTest, ACatalogueOrBundleCannotEscapeTheCacheHangTheAppOrRunMoreThanAnimation) {
    struct Case {
        const char* what;
        std::string bundles;  // the catalogue
        std::vector<std::pair<std::string, Reply>> served;
        bool turtleUsable;
        // Left null where a case has no fixed wording to look for; the log is then not checked.
        const char* refusal = nullptr;  // the one warning it gives
    };
    // The planet is the honest app of every case. Its bundles are built once and served unchanged
    // beside each hostile one.
    const std::string honestPlanetIcon = Bundle(kPlanet, "ico", Template(kPlanet));
    const std::string honestPlanetBanner = Bundle(kPlanet, "banner", Template(kPlanet));
    const std::vector<Case> cases = {
        {"a tag that climbs out of the store", BundlesJson({{"../../evil"}, {kPlanet}}), {}, false},
        {"a bundle code with separators",
         BundlesJson({{kTurtle, "1-1/../../x"}, {kPlanet}}),
         {},
         false,
         "names an unsafe path; its entry is not used: appTag = turtlecove, bundle codes 1-1/../../x"},
        {"bytes that are no bundle",
         BundlesJson({{kTurtle}, {kPlanet}}),
         {{Path(kTurtle, "ico"), Reply::Ok("PK not a zip at all")},
          {Path(kTurtle, "banner"), Reply::Corrupt(Bundle(kTurtle, "banner", Template(kTurtle)))}},
         false,
         "google-prefab-turtlecove-ico-1-1-en.bundle is not a bundle that can be opened: it is not an archive"},
        {"a template named after another app",
         BundlesJson({{kTurtle}, {kPlanet}}),
         {{Path(kTurtle, "ico"), Reply::Ok(Bundle(kTurtle, "ico", Template("somebody"), "1-1", "somebody"))},
          {Path(kTurtle, "banner"), Reply::Ok(Bundle(kTurtle, "banner", Template(kTurtle)))}},
         false},
        {"a script that would draw and clear saves",
         BundlesJson({{kTurtle, "1-2"}, {kPlanet}}),
         {{Path(kTurtle, "ico", "1-2"),
           Reply::Ok(Bundle(kTurtle, "ico", ScriptedIcon(kTurtle, "clear_tmp_saves"), "1-2"))},
          {Path(kTurtle, "banner"), Reply::Ok(Bundle(kTurtle, "banner", Template(kTurtle)))}},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        InAnotherRun([&, this] {
            // Taken before the server and the manager start, so that what is left after the
            // comparison was written during this case.
            const auto before = FilesAround();
            LoopbackServer server;
            server.Serve(Path(kPlanet, "ico"), honestPlanetIcon);
            server.Serve(Path(kPlanet, "banner"), honestPlanetBanner);
            // The replies are in place before the manager starts, since its loads may ask for them
            // from the first frame on.
            for (const auto& [path, reply] : c.served) server.Serve(path, {reply});
            ToolKit::Testing::StartRemoteValues();
            StartManager(c.bundles);
            // A failed ASSERT leaves only this lambda, and the loop goes on with the next case.
            // The time limit is what turns a hanging queue into a failure.
            ASSERT_TRUE(StepWithTrafficUntil(AllFinished, 60)) << "the queue comes to its end";
            // A few more frames let the effects of the last load show before anything is checked.
            Step(10);
            const auto items = Items();
            const auto planet = std::ranges::find_if(items, [](const auto& item) { return item->AppTag() == kPlanet; });
            ASSERT_NE(planet, items.end());
            EXPECT_TRUE((*planet)->IsUsable()) << "the honest app still arrives";
            const auto turtle = std::ranges::find_if(items, [](const auto& item) { return item->AppTag() == kTurtle; });
            // An app that never made it into the list counts like one that is there but unusable.
            // The scripted icon is the exception: it stays usable and loses only its script.
            EXPECT_EQ(turtle != items.end() && (*turtle)->IsUsable(), c.turtleUsable);
            // Exactly one line: a refusal must be reported, but not over and over.
            if (c.refusal) EXPECT_EQ(LinesLogged(c.refusal), 1);
            for (const auto& request : server.Requests()) {
                EXPECT_EQ(request.target.find(".."), std::string::npos) << request.target;
                EXPECT_EQ(request.target.find("evil"), std::string::npos) << request.target;
            }
            // The slash added to the folder's name matters: a neighbouring folder whose name
            // merely begins the same way would otherwise pass as the profile.
            const std::string profile = Files::ProfileFolder().filename().generic_string();
            for (const std::string& file : FilesAround()) {
                if (std::ranges::find(before, file) != before.end()) continue;
                const bool inProfile = file.starts_with(profile + "/");
                EXPECT_TRUE(inProfile) << "written outside the profile: " << file;
                EXPECT_EQ(file.find("evil"), std::string::npos) << file;
            }
            // The body runs only for a player still found under the manager, so an empty result is
            // the pass.
            for (const auto& player :
                 CrossManager::instance()->sceneObject->GetComponentsInChildren<ToolKit::Scenario::ScenarioPlayer>(
                     true))
                ADD_FAILURE() << "a script that does more than animate is kept: " << player->sceneObject->Path();
        });
    }
}

TEST_F(HostileTest, AScriptThatNeverHidesItsObjectStillEndsWithItsPlayer) {
    const Ref<SceneObject> root = Spawn(R"({"name": "root", "children": [{"name": "reset"}, {"name": "play"}]})");
    const Ref<SceneObject> reset = root->transform->Find("reset")->sceneObject;
    const Ref<SceneObject> play = root->transform->Find("play")->sceneObject;
    // Both objects get a script that only animates and never hides its object, so the end of the
    // play run cannot come from the object being switched off.
    for (const Ref<SceneObject>& object : {reset, play}) {
        const Ref<ToolKit::Scenario::ScenarioPlayer> player = object->AddComponent<ToolKit::Scenario::ScenarioPlayer>();
        player->SourceCode = std::make_shared<ToolKit::Scenario::TextWithFieldsAsset>();
        player->SourceCode->Lines = {std::string("*anim intro")};
    }
    PromoAnimationScenario scenario(root, reset, play);
    EXPECT_FALSE(scenario._disabled());
    // Playing is checked without a step in between, so the routine must have begun by the time
    // Start returns.
    const Routine run = Tasks::Start(Owner::RunLong(), scenario.PlayAsync());
    EXPECT_TRUE(scenario.isPlaying());
    ASSERT_TRUE(StepUntil([&] { return !run.IsRunning(); }, 2)) << "the play run ends once its player has run out";
    EXPECT_FALSE(scenario.isPlaying());

    const Ref<ToolKit::Scenario::ScenarioPlayer> drawing = reset->GetComponent<ToolKit::Scenario::ScenarioPlayer>();
    // Only the reset script is changed. One drawing line in either script's place is tested here
    // through a newly built scenario, while play still holds its plain animation.
    drawing->SourceCode->Lines = {std::string("enddraw")};
    EXPECT_TRUE(PromoAnimationScenario(root, reset, play)._disabled()) << "a drawing command disables the background";
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
