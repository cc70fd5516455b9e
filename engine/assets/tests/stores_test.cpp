/*
 * Checks the preferences, catalogue loads, asset bundles and the bundle cache through their public
 * calls, with real files in the profile folder. Where it matters what an app leaves on disk, the
 * writing half goes through `InAnotherRun` and the test then reads the result as the next run
 * would. The tests of loads move frames on by hand with `Step`, so they can tell in which step a
 * load ends. The bundle tests build their files in memory and check the message of a refusal as
 * well as the refusal.
 */
#include <fcntl.h>
#include <gmock/gmock.h>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_cache.h"
#include "engine/assets/preferences.h"
#include "engine/assets/tests/support/bundle_maker.h"
#include "engine/base/json.h"
#include "engine/testing/engine_test.h"

namespace Engine {
namespace {
using testing::ElementsAre;

using StoresTest = EngineTest;

TEST_F(StoresTest, PreferencesKeepTheirTypesAcrossRuns) {
    InAnotherRun([] {
        Preferences::SetInt("count", -3);
        // A whole number set as a float is the hard case: it is stored as {"float": "2"}, so
        // `GetInt` below finds another type and gives its default, 7.
        Preferences::SetFloat("whole", 2);
        Preferences::SetFloat("far", INFINITY);
        Preferences::SetString("gone", "x");
        Preferences::DeleteKey("gone");
        Application::Shutdown();
        // Set after the shutdown, this reaches the disk only because `NoteChange` saves at once
        // while the app is quitting. Its slash, quotes, line break and letters beyond ASCII also
        // have to survive the JSON.
        Preferences::SetString("a/b", "\"Ёж\"\n");
    });
    EXPECT_THAT(Preferences::Keys(), ElementsAre("a/b", "count", "far", "whole"));
    EXPECT_EQ(Preferences::GetInt("count"), -3);
    EXPECT_EQ(Preferences::GetFloat("whole"), 2);
    EXPECT_EQ(Preferences::GetInt("whole", 7), 7);
    EXPECT_EQ(Preferences::GetFloat("far"), INFINITY);
    EXPECT_EQ(Preferences::GetString("a/b"), "\"Ёж\"\n");
}

TEST_F(StoresTest, PreferencesSavedInTheBackgroundThatFailStayUnsavedUntilASaveWorks) {
    const auto temporary = Files::ProfileFolder() / "preferences.json.tmp";
    // A folder that is not empty stands where the temporary file of the save has to go, so the
    // write fails.
    std::filesystem::create_directories(temporary / "in the way");
    Preferences::SetInt("count", 1);
    Preferences::SaveInBackground();
    // Waits for the writer, so that the failure is logged and `unsaved` is set before the checks
    // and the second save.
    Files::Flush();
    EXPECT_TRUE(Logged("Could not save " + (Files::ProfileFolder() / "preferences.json").string()));
    EXPECT_FALSE(Files::Exists(Files::ProfileFolder() / "preferences.json"));

    std::filesystem::remove_all(temporary);
    // Nothing was set since the first attempt, which cleared `changed`; only the `unsaved` flag
    // makes this call write at all.
    Preferences::SaveInBackground();
    const std::optional<std::string> saved = Files::ReadText(Files::ProfileFolder() / "preferences.json");
    ASSERT_TRUE(saved);
    EXPECT_EQ(Json::Parse(*saved)["count"].AsInt(), 1);
}

TEST_F(StoresTest, PreferencesSavedInTheBackgroundAreOnDiskWhenTheAppQuits) {
    InAnotherRun([] {
        // At 1 MB, the write is likely to be still under way when the shutdown begins.
        Preferences::SetString("big", std::string(1 << 20, 'x'));
        Preferences::SaveInBackground();
        // Leaving by `_exit` afterwards skips static destructors and exit handlers, so the
        // shutdown itself must have waited for the write. The exit code carries failures of this
        // run over to the test.
        Application::Shutdown();
        ::_exit(HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    });
    EXPECT_EQ(Preferences::GetString("big").size(), 1u << 20);
}

/// A save in the background that is still under way as the app quits, and fails, is made again before the app ends.
TEST_F(StoresTest, PreferencesWhoseSaveInTheBackgroundFailsAsTheAppQuitsAreSavedAgain) {
    const auto file = Files::ProfileFolder() / "preferences.json";
    // `+=` adds to the file name itself, where `/` would name something inside the file.
    const auto temporary = std::filesystem::path(file) += ".tmp";
    InAnotherRun([&] {
        // The writer is busy with another file when the app quits, and the preferences' save waits behind it.
        Files::SaveInBackground(Files::ProfileFolder() / "other.bin", std::string(64 << 20, 'x'));
        std::filesystem::create_directories(temporary / "in the way");
        // What stood in the way is gone once the save has failed.
        Log::SetHandler([&](LogType, const std::string& line) {
            if (line.starts_with("Could not save " + file.string())) std::filesystem::remove_all(temporary);
        });
        Preferences::SetInt("count", 1);
        // This clears `changed`, so the save made during the shutdown depends on the callback
        // having set `unsaved` by then. That is why the writer is flushed first and the
        // preferences are saved second.
        Preferences::SaveInBackground();
        Application::Shutdown();
        ::_exit(HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS);
    });
    const std::optional<std::string> saved = Files::ReadText(file);
    ASSERT_TRUE(saved) << "the failed save was not made again";
    EXPECT_EQ(Json::Parse(*saved)["count"].AsInt(), 1);
}

TEST_F(StoresTest, DamagedPreferencesAreSetAside) {
    // The text breaks off inside the array, so `a` is lost too, although it is complete. The file
    // has to be in place before the first call to `Preferences`, which is what reads it.
    Files::Save(Files::ProfileFolder() / "preferences.json", R"({"a": 1, "b": [)");
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(Files::Exists(Files::ProfileFolder() / "preferences.json.damaged"));
}

// Takes the handle by value, so that the load lives as long as the coroutine waits for it. `seen`
// is only pointed to and must outlive the task.
Task Await(LoadHandle handle, std::vector<LoadStatus>* seen) {
    co_await handle;
    seen->push_back(handle->Status());
}

TEST_F(StoresTest, CatalogueLoadsEndLaterAndFailWithoutThrowing) {
    Resources::Provide("Words/Cat.txt", "cat");
    Resources::Provide("Words/Dog.txt", "dog");
    Catalogue::AddLabel("pets", "Words/Dog");
    Catalogue::AddLabel("pets", "Words/Cat");
    Catalogue::AddLabel("wild", "Words/Fox");

    const LoadHandle cat = Catalogue::Load<TextAsset>("Words/Cat");
    const LoadHandle pets = Catalogue::LoadLabelled<TextAsset>("pets");
    const LoadHandle released = Catalogue::Load<TextAsset>("Words/Dog");
    // One load for each way to fail: released while under way, an asset of another type, an absent
    // asset, a label that nothing has, and a label whose asset is absent.
    const std::vector<LoadHandle> failing = {released, Catalogue::Load<Template>("Words/Cat"),
                                             Catalogue::Load("Words/Owl", Catalogue::Presence::Optional),
                                             Catalogue::LoadLabelled("none"), Catalogue::DownloadDependencies("wild")};
    std::vector<LoadStatus> seen;
    for (const LoadHandle& handle : failing) Tasks::Start(Owner::RunLong(), Await(handle, &seen));
    // Released after its waiter has started: the waiter must still be woken, or `seen` would stay
    // one short and `StepUntil` would not succeed.
    released->Release();
    EXPECT_FALSE(cat->IsDone());

    ASSERT_TRUE(StepUntil([&] { return seen.size() == failing.size(); }));
    EXPECT_EQ(cat->Result<TextAsset>()->text, "cat");
    EXPECT_EQ(pets->Results<TextAsset>().size(), 2);
    EXPECT_EQ(seen, std::vector(failing.size(), LoadStatus::Failed));
    EXPECT_EQ(released->ErrorMessage(), "\"Words/Dog\" was released while it was loading");
    // This entry comes from asking for the text as a `Template`. The absent owl is not noted
    // because it was `Optional`, nor is the fox that only `DownloadDependencies` looked for.
    EXPECT_THAT(Resources::Missing(), ElementsAre("Words/Cat"));
}

// With 24576 bytes a step, A takes 12288 and the released B nothing, but Big, at 49152, does not
// fit and waits to be first in step 2. In step 3, C takes 12288, A is loaded already, and one
// piece of 8192 brings the sum to 20480; a second would pass the limit. The other two pieces take
// 16384 of step 4 and leave 8192, while the template weighs about 16384 as JSON, so it runs in
// step 5.
TEST_F(StoresTest, LoadsStartedTogetherShareStepsWithinTheirBudgetInTheirOrder) {
    constexpr std::size_t kStep = Catalogue::kCostPerStep;
    const auto provide = [](std::string_view file, std::size_t size) {
        Resources::Provide(file, std::string(size, 'x'));
    };
    for (const char* name : {"A", "B", "C"}) provide(fmt::format("Sounds/{}.txt", name), kStep / 2);
    provide("Big.txt", kStep * 2);
    for (int piece = 0; piece < 3; ++piece) {
        provide(fmt::format("Pieces/{}.txt", piece), kStep / 3);
        Catalogue::AddLabel("pieces", fmt::format("Pieces/{}", piece));
    }
    // Small enough to fit in what the pieces leave of a step by its bytes, but not once weighed as JSON.
    const std::size_t templateSize = kStep / 3 / AssetStore::kJsonWeight * 2;
    const std::string name = "T";
    // The spaces after the object mean nothing in JSON and only add to what has to be read.
    Resources::Provide("Letters/T.template",
                       fmt::format(R"({{"name": "{}"}}{})", name, std::string(templateSize - 13 - name.size(), ' ')));

    std::vector<std::string> ended;
    // Subscribing after the start misses nothing, since a load does not end inside the call that
    // starts it. The key is copied into the callback, so it needs no handle.
    const auto note = [&](const LoadHandle& handle) {
        handle->completed.Add(Owner::RunLong(), [&ended, key = handle->Key()] { ended.push_back(key); });
        return handle;
    };
    const LoadHandle first = note(Catalogue::Load<TextAsset>("Sounds/A"));
    const LoadHandle released = note(Catalogue::Load<TextAsset>("Sounds/B"));
    const LoadHandle big = note(Catalogue::Load<TextAsset>("Big"));
    note(Catalogue::Load<TextAsset>("Sounds/C"));
    const LoadHandle again = note(Catalogue::Load<TextAsset>("Sounds/A"));
    const LoadHandle labelled = note(Catalogue::LoadLabelled<TextAsset>("pieces"));
    const LoadHandle last = note(Catalogue::Load<Template>("Letters/T"));
    released->Release();

    std::vector<std::vector<std::string>> byStep;
    // Loads run oldest first, so once the last has ended the others have too. The limit of 20
    // steps turns a load that never ends into a failed comparison instead of a hang.
    while (!last->IsDone() && byStep.size() < 20) {
        ended.clear();
        Step();
        byStep.push_back(ended);
    }
    // A released load and one whose asset is loaded already cost nothing; a load that costs more than a step runs
    // first in one of its own; a labelled one reads its assets while they fit, and goes on in the next step.
    const std::vector<std::vector<std::string>> expected = {
        {"Sounds/A", "Sounds/B"}, {"Big"}, {"Sounds/C", "Sounds/A"}, {"pieces"}, {"Letters/T"}};
    EXPECT_EQ(byStep, expected);
    EXPECT_EQ(first->Result<TextAsset>()->text.size(), kStep / 2);
    EXPECT_EQ(big->Result<TextAsset>()->text.size(), kStep * 2);
    EXPECT_EQ(again->Status(), LoadStatus::Succeeded);
    EXPECT_EQ(labelled->Results<TextAsset>().size(), 3);
    EXPECT_EQ(last->Result<Template>()->root->name, "T");
    EXPECT_EQ(released->Status(), LoadStatus::Failed);
}

TEST_F(StoresTest, BehindALoadingScreenTheLoadsThatAreDueAllRunInTheirStep) {
    constexpr std::size_t kStep = Catalogue::kCostPerStep;
    // Each file costs exactly one step's share, so without a loading screen one load runs per
    // step, while behind it three times the share runs at once.
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        Resources::Provide(fmt::format("Sounds/{}.txt", name), std::string(kStep, 'x'));
    const auto load = [](std::initializer_list<const char*> names) {
        std::vector<LoadHandle> handles;
        for (const char* name : names) handles.push_back(Catalogue::Load<TextAsset>(fmt::format("Sounds/{}", name)));
        return handles;
    };
    const auto done = [](const std::vector<LoadHandle>& handles) {
        return std::ranges::count_if(handles, [](const LoadHandle& handle) { return handle->IsDone(); });
    };

    Catalogue::SetLoadingScreenShown(true);
    const std::vector<LoadHandle> behind = load({"A", "B", "C"});
    Step();
    EXPECT_EQ(done(behind), 3);
    Catalogue::SetLoadingScreenShown(false);
    // These are files not yet loaded: A to C are held by `behind`, and loading them again would
    // cost nothing.
    const std::vector<LoadHandle> shown = load({"D", "E", "F"});
    Step();
    EXPECT_EQ(done(shown), 1);
    Step();
    EXPECT_EQ(done(shown), 2);
}

/// The handles that this process holds on the file, and how many of them a program that it starts, such as the one
/// that opens a link, would inherit.
std::pair<int, int> HandlesOn(const std::filesystem::path& file) {
    std::pair<int, int> handles;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // A handle may be closed between the listing and this read. With an error code given, that
        // yields an empty path, which matches no file, instead of an exception.
        std::error_code gone;
        if (std::filesystem::read_symlink(entry.path(), gone) != std::filesystem::canonical(file)) continue;
        ++handles.first;
        // Without `FD_CLOEXEC` a handle stays open in a program started by `exec`, so it counts as
        // inherited.
        if ((::fcntl(std::stoi(entry.path().filename().string()), F_GETFD) & FD_CLOEXEC) == 0) ++handles.second;
    }
    return handles;
}

TEST_F(StoresTest, ABundleListsLoadsAndUnloadsItsAssets) {
    const std::filesystem::path file = Files::ProfileFolder() / "promo";
    const std::string bytes = MakeBundle(
        "Promo",
        {{"Icons/Panda.template", R"({"name": "Panda", "children": [{"name": "CTRL"}]})"}, {"About.txt", "hi"}});
    Files::Save(file, bytes);
    // A CRC that is off by one gives no bundle and a line in the log, not an exception.
    EXPECT_FALSE(AssetBundle::LoadFromFile(file, BundleCrc(bytes) + 1));
    EXPECT_TRUE(Logged("promo is not a bundle that can be opened: its CRC"));

    const auto bundle = AssetBundle::LoadFromFile(file, BundleCrc(bytes));
    EXPECT_EQ(HandlesOn(file), std::pair(1, 0))
        << "it reads its files from the one that it checked, and keeps it to itself";
    EXPECT_EQ(bundle->name, "Promo");
    EXPECT_THAT(bundle->AssetNames(), ElementsAre("About", "Icons/Panda"));
    EXPECT_THAT(AssetBundle::AllLoaded(), ElementsAre(bundle));
    // The short name in lower case does find Icons/Panda, as the load below shows; it gives
    // nothing here because that asset is a template, not a text.
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("panda"));

    const LoadHandle load = bundle->LoadAssetAsync<Template>("panda");
    Step();
    const Ref<SceneObject> root = load->Result<Template>()->root;
    // Copied before the unloading, to show that `Unload(true)` destroys the bundle's own objects,
    // while a copy keeps its children.
    const Ref<SceneObject> copy = Instantiate(root);
    bundle->Unload(true);
    EXPECT_FALSE(root);
    EXPECT_TRUE(copy->transform->Find("CTRL"));
    EXPECT_FALSE(bundle->LoadAsset<TextAsset>("About"));
    EXPECT_EQ(HandlesOn(file), std::pair(0, 0));
    EXPECT_TRUE(AssetBundle::AllLoaded().empty());
}

std::map<std::string, std::string> Empties(int count) {
    std::map<std::string, std::string> files;
    // The files are empty and their names differ, so only the number of entries can make such a
    // bundle too large.
    for (int index = 0; index < count; ++index) files[std::to_string(index) + ".txt"] = "";
    return files;
}

TEST_F(StoresTest, ADamagedBundleOrOneThatHoldsTooMuchNeverOpens) {
    // These two must open: 4096 entries are just at the limit that the cases below pass by one,
    // and 1 MB of zeros shows that it is the size, not the content, that gets the larger one
    // refused.
    EXPECT_EQ(AssetBundle::Open(ToBytes(MakeBundle("B", Empties(4096))), "B")->AssetNames().size(), 4096);
    EXPECT_EQ(AssetBundle::Open(ToBytes(MakeBundleOfZeros("B", 1 << 20)), "B")->LoadAsset<TextAsset>("zeros")->text,
              std::string(1 << 20, '\0'));

    const std::string bytes = MakeBundle("B", {{"Story.txt", "Once upon a time there were three little letters"}});
    std::string flipped = bytes;
    // One changed bit inside the story's entry; the expected message names the entry, so the
    // damage must be traced to it and not just to the file.
    flipped[50] ^= 1;
    const std::pair<std::string, const char*> cases[] = {
        {"", "B is not a bundle that can be opened: the file is empty"},
        {bytes.substr(0, bytes.size() - 30), "B is not a bundle that can be opened: "},
        {flipped, "B is not a bundle that can be opened: the entry Story.txt is damaged"},
        {MakeBundle("B", Empties(4097)),
         "B is not a bundle that can be opened: it holds 4097 entries, more than the 4096"},
        {MakeBundleOfZeros("B", (64 << 20) + 1),
         "B is not a bundle that can be opened: it unpacks to more than the 64 MB"},
    };
    for (const auto& [damaged, message] : cases) {
        try {
            AssetBundle::Open(ToBytes(damaged), "B");
            // Reached only if the bundle opened. The size tells which case it was, since the
            // contents cannot be read in a log.
            ADD_FAILURE() << damaged.size();
        } catch (const FormatError& error) {
            // Only the start is compared, because the file that is cut short has no fixed reason
            // after the common opening.
            EXPECT_TRUE(std::string_view(error.what()).starts_with(message)) << error.what();
        }
    }
}

TEST_F(StoresTest, NoNameLeadsOutOfTheCacheAndUnusedVersionsExpire) {
    // The last word has four different bytes, so a wrong byte order would show: 0xa0b0c0d0 is
    // written as d0c0b0a0.
    const Hash128 hash(1, 2, 3, 0xa0b0c0d0);
    EXPECT_EQ(hash.ToString(), "010000000200000003000000d0c0b0a0");
    EXPECT_EQ(Hash128::Parse(hash.ToString()), hash);
    EXPECT_FALSE(Hash128::Parse("../1").IsValid());

    // Names that would climb out of the folder if used as paths: plain, empty, escaped with
    // percent signs, and with a slash in the query. Each must still be stored.
    for (const char* name : {"..", "", "../../escape", "https://a/b/%2e%2e", "https://a/b/..%2f..%2fescape?x=/y"}) {
        EXPECT_TRUE(BundleCache::Store(name, hash, ToBytes("x"))) << name;
    }
    BundleCache::Store("https://a/b/panda.icon?token=1", hash, ToBytes("x"));
    // The cache's own folder has to be the one entry in the profile; a name that led out would
    // have left another beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Files::ProfileFolder()), {}), 1);
    // Clearing ".." must touch only what was stored under that name, so the panda stored above is
    // still there afterwards.
    EXPECT_TRUE(BundleCache::ClearAllCachedVersions(".."));
    EXPECT_TRUE(BundleCache::IsVersionCached("panda.icon", hash));
    EXPECT_THAT(BundleCache::GetCachedVersions("panda"), ElementsAre(hash));

    // Set back two hours, or 7200 seconds, this version is past the delay of 3600 set next, while
    // the one under "escape" was stored just now and stays.
    std::filesystem::last_write_time(BundleCache::Folder() / "panda.icon" / hash.ToString(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    BundleCache::SetExpirationDelay(3600);
    EXPECT_FALSE(BundleCache::IsVersionCached("panda.icon", hash));
    EXPECT_TRUE(BundleCache::IsVersionCached("escape", hash));
}

}  // namespace
}  // namespace Engine

namespace Elsewhere {

// Declared outside the `Engine` namespace, as a component of an app would be.
struct Trap final : Engine::Behaviour {};

using BundleTest = Engine::EngineTest;

TEST_F(BundleTest, RefusesTheAppsComponentsUnlessAllowed) {
    using namespace Engine;
    // Registered first, so that the refusal below cannot come from a type name that is unknown.
    Types::Register<Trap>();
    const Bytes bytes =
        ToBytes(MakeBundle("B", {{"A.template", R"({"name": "A", "components": [{"type": "Trap"}]})"}}));
    // The refusal costs the object only its component: the template still loads and has its root.
    // One error is expected for it.
    EXPECT_FALSE(AssetBundle::Open(bytes, "B")->LoadAsset<Template>("A")->root->GetComponent<Trap>());
    ExpectBoundaryErrors(1);
    AssetBundle::AllowComponent(typeid(Trap));
    // The same bytes are opened afresh, so the permission alone makes the difference.
    EXPECT_TRUE(AssetBundle::Open(bytes, "B")->LoadAsset<Template>("A")->root->GetComponent<Trap>());
}

}  // namespace Elsewhere
