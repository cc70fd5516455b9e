#pragma once

// The cached assets of one bundle in one language, and how such groups are built from the address maps.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/assets/bundle_name.h"
#include "engine/assets/catalogue.h"
#include "engine/base/ordered_map.h"

namespace Zelk::Quorvane {

template <class T>
class DataForLanguage;

/// From an asset's key to its catalogue address.
using AddressMap = OrderedMap<std::string, std::string>;

/// The state of a whole group after a caching operation.
struct CachingStatus {
    bool IsSuccessful = true;
    bool IsCacheIntact = true;
    std::vector<std::string> BrokenKeys;
};

/// The reading side of a group.
class IAssetGroup {
public:
    virtual ~IAssetGroup() = default;

    virtual BundleId Name() const = 0;
    /// None while it loads and after it failed. A key that was never cached is logged as an error.
    virtual std::shared_ptr<Asset> operator[](const std::string& key) const = 0;
    /// Those of the keys that have been cached, each once.
    virtual std::vector<std::shared_ptr<Asset>> operator[](const std::vector<std::string>& keys) const = 0;
    virtual std::vector<std::shared_ptr<Asset>> All() const = 0;
};

/// The loading side of a group. Nothing is counted: one release drops a key, whoever cached it.
class IAssetCache {
public:
    virtual ~IAssetCache() = default;

    /// No load is under way.
    virtual bool Idle() const = 0;
    virtual TaskOf<CachingStatus> Cache(std::vector<std::string> keys) = 0;
    virtual TaskOf<CachingStatus> CacheAll() = 0;
    virtual IAssetCache& Release(const std::vector<std::string>& keys) = 0;
    virtual IAssetCache& ReleaseAll() = 0;
};

class ICachingGroup : public IAssetGroup, public IAssetCache {};

/// A group that keeps one catalogue load per key. It must be held by a `shared_ptr`, which a running `Cache` shares.
class HandledBundle final : public ICachingGroup, public std::enable_shared_from_this<HandledBundle> {
public:
    HandledBundle(BundleId name, AddressMap addresses);
    HandledBundle(const HandledBundle&) = delete;
    HandledBundle& operator=(const HandledBundle&) = delete;
    ~HandledBundle() override;

    BundleId Name() const override { return name_; }
    std::shared_ptr<Asset> operator[](const std::string& key) const override { return PullAssetByKey(key); }
    std::vector<std::shared_ptr<Asset>> operator[](const std::vector<std::string>& keys) const override;
    std::vector<std::shared_ptr<Asset>> All() const override;

    bool Idle() const override;
    TaskOf<CachingStatus> Cache(std::vector<std::string> keys) override;
    TaskOf<CachingStatus> CacheAll() override;
    HandledBundle& Release(const std::vector<std::string>& keys) override;
    HandledBundle& ReleaseAll() override;

private:
    std::shared_ptr<Asset> PullAssetByKey(const std::string& key) const;
    /// None if there is nothing to load.
    LoadHandle StartLoad(const std::string& key);
    CachingStatus ValidateLoadSuccess(const std::vector<std::string>& keys);

    BundleId name_;
    OrderedMap<std::string, LoadHandle> handles;
    std::vector<std::string> brokenKeys;
    AddressMap addresses;
};

class IAddressProvider {
public:
    virtual ~IAddressProvider() = default;
    /// The bundle's address maps by language.
    virtual DataForLanguage<AddressMap>& operator[](BundleId assetGroupName) = 0;

    /// Null if the file is missing or unreadable.
    const AddressMap* Find(BundleId bundle, const std::string& language);
};

/// Reads the shipped address maps, each once.
class AddressProvider final : public IAddressProvider {
public:
    static constexpr std::string_view StreamingSubPath = "AssetAddresses/";

    explicit AddressProvider(std::string appTag) : appTag(std::move(appTag)) {}

    DataForLanguage<AddressMap>& operator[](BundleId assetGroupName) override;

private:
    DataForLanguage<AddressMap>& CacheAddressProvider(BundleId bundle);

    std::string appTag;
    OrderedMap<BundleId, std::shared_ptr<DataForLanguage<AddressMap>>> addressProviders;
};

using AssetGroups = OrderedMap<BundleId, std::shared_ptr<ICachingGroup>>;

class IAssetGroupsFactory {
public:
    virtual ~IAssetGroupsFactory() = default;
    /// A bundle without an address map in that language is logged and left out.
    virtual AssetGroups BuildFor(const std::string& language, const std::vector<BundleId>& assetGroupNames) = 0;
    virtual std::shared_ptr<ICachingGroup> BuildFor(const std::string& language, BundleId assetGroupName) = 0;
};

class AbstractAssetGroupsFactory : public IAssetGroupsFactory {
public:
    explicit AbstractAssetGroupsFactory(std::shared_ptr<IAddressProvider> addressProvider)
        : addressProvider(std::move(addressProvider)) {}

    using IAssetGroupsFactory::BuildFor;
    AssetGroups BuildFor(const std::string& language, const std::vector<BundleId>& assetGroupNames) final;

protected:
    std::shared_ptr<IAddressProvider> addressProvider;

private:
    bool AddressesAreMissingFor(BundleId bundle, const std::string& language);
};

class AssetGroupsFactory final : public AbstractAssetGroupsFactory {
public:
    using AbstractAssetGroupsFactory::AbstractAssetGroupsFactory;
    using AbstractAssetGroupsFactory::BuildFor;

    std::shared_ptr<ICachingGroup> BuildFor(const std::string& language, BundleId assetGroupName) override;
};

}  // namespace Zelk::Quorvane
