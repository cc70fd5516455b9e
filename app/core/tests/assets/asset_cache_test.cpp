/*
 * Checks how groups of assets are cached, looked up and released, first for a single HandledBundle
 * and then for the Assets cache, which keeps a group per bundle. The fixture swaps the data folder
 * for one next to the profile and fills it with address files, so the addresses in play are those
 * written here. Caching is a coroutine, so most tests hand it to Await, which starts it and steps
 * the engine until it ends; lookups and releases take effect at once. A key can be unknown, known
 * but impossible to load, or loaded, and the tests tell these cases apart.
 */
#include <gtest/gtest.h>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/tests/support/core_test.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/files.h"
#include "engine/scene/resources.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

/// Letter templates A and B exist; "Nowhere/C" does not.
class AssetCacheTest : public CoreTest {
protected:
    // The initializer reads the data folder before the body replaces it, so the destructor can put
    // the old one back for later tests.
    AssetCacheTest() : formerData_(Files::DataFolder()) {
        // The application state starts its services from the shipped data, before the folder is swapped.
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        Step(10);
        Files::SetDataFolder(Files::ProfileFolder().parent_path() / "read-only-data");
        for (const char* letter : {"A", "B"}) {
            // The doubled braces come out of fmt as single ones, so "A" gives {"name": "A"}. The
            // resource carries the .template ending, while the addresses leave it out.
            Resources::Provide(fmt::format("Tests/{}.template", letter), fmt::format(R"({{"name": "{}"}})", letter));
        }
        // C has an address that leads nowhere, which makes it a key that is known but fails to
        // load.
        WriteAddresses("PrefabLetterCharacters", "en", R"({"A": "Tests/A", "B": "Tests/B", "C": "Nowhere/C"})");
        // The key A leads to template B here, so the object's name shows which bundle a lookup has
        // gone to.
        WriteAddresses("WordTimelines", "en", R"({"A": "Tests/B"})");
    }
    ~AssetCacheTest() override { Files::SetDataFolder(formerData_); }

    // Reads the data folder at the time of the call, so it must run after the swap. The bundle
    // names both the folder and the file, as in
    // PrefabLetterCharacters/PrefabLetterCharacters_en.json.
    static void WriteAddresses(const std::string& bundle, const std::string& language, const std::string& json) {
        Files::Save(
            Files::DataFolder() / fmt::format("files/zelk-quorvane/AssetAddresses/{0}/{0}_{1}.json", bundle, language),
            json);
    }

    static std::shared_ptr<HandledBundle> Letters() {
        return std::make_shared<HandledBundle>(BundleName::PrefabLetterCharacters,
                                               AddressMap{{"A", "Tests/A"}, {"B", "Tests/B"}, {"C", "Nowhere/C"}});
    }

    // Turns a coroutine into a plain call. The lambda gets its data as parameters, because those
    // are kept in the coroutine's frame, while captures would go with the temporary lambda.
    static CachingStatus Await(TaskOf<CachingStatus> caching) {
        std::optional<CachingStatus> status;
        Tasks::Start(Owner::RunLong(), [](TaskOf<CachingStatus> task, std::optional<CachingStatus>* out) -> Task {
            *out = co_await task;
        }(std::move(caching), &status));
        EXPECT_TRUE(StepUntil([&] { return status.has_value(); }, 5));
        return status.value_or(CachingStatus{});
    }

    static void Await(Task task) {
        bool done = false;
        Tasks::Start(Owner::RunLong(), [](Task inner, bool* out) -> Task {
            co_await inner;
            *out = true;
        }(std::move(task), &done));
        EXPECT_TRUE(StepUntil([&] { return done; }, 5));
    }

    // A missing asset or one that is no Template gives an empty name, so a comparison fails
    // instead of reading through null.
    static std::string NameOf(const std::shared_ptr<Asset>& asset) {
        const auto tree = std::dynamic_pointer_cast<Template>(asset);
        return tree ? tree->root->name : "";
    }

private:
    std::filesystem::path formerData_;
};

TEST_F(AssetCacheTest, AGroupLoadsEachKeyOnce_AndRetriesOneThatFailed) {
    const auto group = Letters();
    EXPECT_TRUE(group->Idle());
    // A loads, C fails and is listed as broken. D has no address at all, so it is reported in the
    // log and not in BrokenKeys.
    const CachingStatus first = Await(group->Cache({"A", "C", "D"}));
    EXPECT_EQ(NameOf((*group)["A"]), "A");
    EXPECT_FALSE(first.IsSuccessful);
    EXPECT_EQ(first.BrokenKeys, std::vector<std::string>{"C"});
    EXPECT_TRUE(Logged("KEY D is missing in addresses of bundle PrefabLetterCharacters!"));

    const std::shared_ptr<Asset> loaded = (*group)["A"];
    const CachingStatus second = Await(group->Cache({"A", "B", "C"}));
    // Compares pointers: a second load of A would give another object, even one with the same
    // name.
    EXPECT_EQ((*group)["A"], loaded);
    EXPECT_EQ(NameOf((*group)["B"]), "B");
    // A key that fails again is listed again, once for each validation.
    EXPECT_EQ(second.BrokenKeys, std::vector<std::string>{"C"});
    EXPECT_FALSE((*group)["C"]);
    // Two assets have loaded, yet the count is three, so a key that failed still takes a place.
    EXPECT_EQ(group->All().size(), 3u);
}

TEST_F(AssetCacheTest, ReleasingDropsKeysWhoeverCachedThem) {
    const auto group = Letters();
    Await(group->CacheAll());
    // A repeated key and an unknown one must do no harm. One release is enough to drop A, as users
    // are not counted.
    group->Release(std::vector<std::string>{"A", "A", "Z"});
    EXPECT_FALSE((*group)["A"]);
    EXPECT_TRUE(Logged("Cache doesn't contain: PrefabLetterCharacters : A!"));
    const std::vector<std::string> keys{"A", "B", "B"};
    // A has been released and B is asked for twice, which leaves one entry.
    EXPECT_EQ((*group)[keys].size(), 1u);
    group->ReleaseAll();
    EXPECT_TRUE(group->All().empty());
    EXPECT_TRUE(group->Idle());
}

TEST_F(AssetCacheTest, TheCacheBuildsAGroupForEachBundleWithAddresses) {
    Assets assets;
    EXPECT_TRUE(assets.AllCachingFinished());
    assets.BuildLocalizedCaches<BundleName>(TolvaneAppUILang::en)
        .BuildLocalizedCaches<MirrowinBundles>(TolvaneAppUILang::en);
    // No address file was written for SoundLetterNames. Building skips such a bundle with a log
    // line, and the error comes when the group is asked for.
    EXPECT_TRUE(Logged("[Debug]AddressProvider[SoundLetterNames][en] is null!"));
    EXPECT_THROW(assets[BundleName::SoundLetterNames], KeyNotFoundError);

    // A request without keys stands for the whole bundle: the A of WordTimelines is found below
    // although no key is given here.
    Await(assets.Cache(
        {AssetRequest(BundleName::PrefabLetterCharacters, "A"), AssetRequest(MirrowinBundles::WordTimelines)}));
    EXPECT_EQ(assets.Get<SceneObject>(BundleName::PrefabLetterCharacters, "A")->name, "A");
    // The same number in two enumerations names two bundles.
    EXPECT_EQ(assets.Get<SceneObject>(MirrowinBundles::WordTimelines, "A")->name, "B");
    // Asking for the wrong type gives null, not an error.
    EXPECT_FALSE(assets.Get<AudioClip>(BundleName::PrefabLetterCharacters, "A"));

    // Without a list of keys the bundle's addresses are gone through. B was never cached, so it is
    // logged and left out, and A remains.
    const auto letters = assets.GetDictionary<SceneObject>(BundleName::PrefabLetterCharacters, std::nullopt);
    EXPECT_EQ(letters.size(), 1u);
    EXPECT_TRUE(Logged("Cache doesn't contain: PrefabLetterCharacters : B!"));

    assets.Release({AssetRequest(BundleName::PrefabLetterCharacters)});
    EXPECT_FALSE(assets.Get<SceneObject>(BundleName::PrefabLetterCharacters, "A"));
}

TEST_F(AssetCacheTest, ARequestForAMissingBundleFailsTheWholeCaching) {
    Assets assets;
    assets.BuildLocalizedCaches<BundleName>(TolvaneAppUILang::en);
    bool failed = false;
    // The exception comes out at the co_await, so it has to be caught inside the coroutine; Await
    // has no handler for it.
    Tasks::Start(Owner::RunLong(), [](Assets* cache, bool* out) -> Task {
        try {
            co_await cache->Cache({AssetRequest(BundleName::SoundEffects, "pop")});
        } catch (const KeyNotFoundError&) {
            *out = true;
        }
    }(&assets, &failed));
    Step();
    EXPECT_TRUE(failed);
}

TEST_F(AssetCacheTest, AChangeOfLanguageSetsTheGroupsAsideAndBuildsNewOnes) {
    // The Russian file lacks A, so finding no A at the end proves that the English group is no
    // longer consulted.
    WriteAddresses("PrefabLetterCharacters", "ru", R"({"B": "Tests/B"})");
    Assets assets;
    assets.BuildLocalizedCaches<BundleName>(TolvaneAppUILang::en);
    Await(assets.Cache({AssetRequest(BundleName::PrefabLetterCharacters, "A")}));
    // From here until the next build the bundle has no current group, and indexing it throws.
    assets.MarkAllCachesAsOld();
    EXPECT_THROW(assets[BundleName::PrefabLetterCharacters], KeyNotFoundError);
    assets.ReleaseAllOldCaches().BuildLocalizedCaches<BundleName>(TolvaneAppUILang::ru);
    int cachedAll = 0;
    assets.OnCachedAll.Add(Owner::RunLong(), [&] { ++cachedAll; });
    Await(assets.CacheAll<BundleName>());
    EXPECT_EQ(cachedAll, 1);
    // The handlers are gone once the event has fired, so a listener must add itself again for the
    // next caching.
    EXPECT_FALSE(assets.OnCachedAll.HasHandlers());
    EXPECT_EQ(assets.Get<SceneObject>(BundleName::PrefabLetterCharacters, "B")->name, "B");
    EXPECT_FALSE(assets.Get<SceneObject>(BundleName::PrefabLetterCharacters, "A"));
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
