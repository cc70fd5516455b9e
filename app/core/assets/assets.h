#pragma once

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/core/assets/asset_group.h"
#include "app/core/assets/asset_request.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane {

class MinigameSceneParameters;

/// How the cache hands out a `T`: a template as its root object, any other asset shared.
template <class T>
using Cached = std::conditional_t<std::is_same_v<T, SceneObject>, Ref<SceneObject>, std::shared_ptr<T>>;

/// Loads what a scene needs before it starts, and hands it out at once while it plays:
///
///     Instantiate(assets.Get<SceneObject>(BundleName::PrefabLetterCharacters, "A"));
///     source->PlayOneShot(assets.Get<AudioClip>(BundleName::SoundLetterNames, "A"));
///
/// Naming a bundle that has no group throws `KeyNotFoundError`.
class Assets {
public:
    /// Raised, and then emptied, when `CacheAll` has finished.
    Event<> OnCachedAll;
    /// Set by whoever changes the language, until the letter characters have been cached again.
    bool IsChangeLanguage = false;

    virtual ~Assets() = default;

    ICachingGroup& operator[](BundleId bundle) {
        ReportUsage(bundle);
        return GroupOf(bundle);
    }

    /// None if the key is not cached (which is logged), its load failed or the asset is no `T`.
    template <class T>
    Cached<T> Get(BundleId assetGroupName, const std::string& targetName) {
        return As<T>((*this)[assetGroupName][targetName]);
    }

    /// One for each key of the request; for a request without keys, all that the group holds.
    template <class T>
    std::vector<Cached<T>> Get(const AssetRequest& request) {
        std::vector<Cached<T>> assets;
        for (const std::string& key : request.keys) assets.push_back(Get<T>(request.bundleName, key));
        if (!request.keys.empty()) return assets;

        for (const auto& asset : (*this)[request.bundleName].All()) {
            assets.push_back(As<T>(asset));
            if (asset && !assets.back()) ThrowWrongType(request.bundleName, *asset);
        }
        return assets;
    }

    /// Those of the keys that give a `T`. Without keys, those of the bundle's address map in the current language.
    template <class T>
    OrderedMap<std::string, Cached<T>> GetDictionary(BundleId bundleName,
                                                     const std::optional<std::vector<std::string>>& keys = {}) {
        const ICachingGroup& group = (*this)[bundleName];
        OrderedMap<std::string, Cached<T>> assets;
        for (const std::string& key : keys ? *keys : KeysOf(bundleName)) {
            if (auto asset = As<T>(group[key])) assets[key] = std::move(asset);
        }
        return assets;
    }

    bool AllCachingFinished() const;

    /// Makes an empty group for every value of `E`; without a language, in the gameplay language.
    template <class E>
    Assets& BuildLocalizedCaches(std::optional<TolvaneAppUILang> language = {}) {
        return BuildGroups(BundlesOf<E>(), language);
    }

    /// Like every task, these do nothing until they are awaited or started.
    Task Cache(std::vector<AssetRequest> assetRequests);
    template <class E>
    Task CacheAll() {
        return CacheWhole(BundlesOf<E>());
    }
    /// Makes sure that the assets labelled with the language, and with the bundle's name, are on the device.
    Task DownloadFor(TolvaneAppUILang language);
    Task DownloadFor(TolvaneAppUILang language, BundleId bundleName);

    Assets& Release(const std::vector<AssetRequest>& unloadedRequests);

    /// Makes the group of the bundle anew in the language, unless it is in it already: the settings change the cache's
    /// language only as they close, and what opens from them meanwhile, as the guide, speaks the language chosen.
    Assets& InLanguage(BundleId bundle, TolvaneAppUILang language);

    /// A change of language sets the groups aside, releases them and builds new ones.
    Assets& MarkAllCachesAsOld();
    Assets& ReleaseAllOldCaches();

protected:
    /// Runs before every look-up.
    virtual void ReportUsage(BundleId bundle) {}

private:
    template <class T>
    static Cached<T> As(const std::shared_ptr<Asset>& asset) {
        if constexpr (std::is_same_v<T, SceneObject>) {
            const auto tree = std::dynamic_pointer_cast<Template>(asset);
            return tree ? tree->root : nullptr;
        } else {
            return std::dynamic_pointer_cast<T>(asset);
        }
    }

    template <class E>
    static std::vector<BundleId> BundlesOf() {
        const std::vector<E> values = EnumValues<E>();
        return {values.begin(), values.end()};
    }

    [[noreturn]] static void ThrowWrongType(BundleId bundle, const Asset& asset);
    ICachingGroup& GroupOf(BundleId bundle) const;
    std::vector<std::string> KeysOf(BundleId bundle) const;
    Assets& BuildGroups(const std::vector<BundleId>& bundles, std::optional<TolvaneAppUILang> language);
    Task CacheWhole(std::vector<BundleId> bundles);

    AssetGroups groups;
    /// The language that each group was built in.
    OrderedMap<BundleId, std::string> groupLanguages;
    AssetGroups oldGroups;
    std::shared_ptr<IAddressProvider> addressProvider;
    std::unique_ptr<IAssetGroupsFactory> groupsBuilder;
};

/// A cache that also notes, in memory, which bundles the active scene reads.
class LoggingUsagesAssets final : public Assets {
public:
    /// Bundle names by scene name.
    using UsageTable = OrderedMap<std::string, std::vector<std::string>>;

    const UsageTable& Usages() const { return usages; }

private:
    void ReportUsage(BundleId bundle) override;
    static void SaveUsage(std::vector<std::string>& list, const std::string& bundleName);

    UsageTable usages;
};

namespace PreloadAssetsUtil {

/// The key of a game's learning element: its number, colour, shape or letter.
std::string GetLetterName(const MinigameSceneParameters& parameters);

}  // namespace PreloadAssetsUtil
}  // namespace Zelk::Quorvane
