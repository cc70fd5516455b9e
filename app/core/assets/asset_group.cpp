/*
 * Loads the assets of a bundle by key and keeps the handle of each load until it is released. A
 * factory looks up the bundle's address map for a language and gives a copy of it to a new, empty
 * group. `Cache` then turns keys into addresses, starts the loads, waits for them and reports on
 * the group. The reading methods look at the handles that are there and never start a load, so a
 * group has to be cached before it is read.
 */
#include "app/core/assets/asset_group.h"

#include <algorithm>

#include "app/core/language/data_for_language.h"
#include "engine/base/log.h"

namespace Zelk::Quorvane {
namespace {

/// A load that has not given its asset, finished or not, counts as failed.
bool Failed(const LoadHandle& handle) { return handle->Status() == LoadStatus::Failed || !handle->Result(); }

// Keeps the first of equal keys and the order: A, B, A gives A, B.
std::vector<std::string> Distinct(const std::vector<std::string>& keys) {
    std::vector<std::string> distinct;
    for (const std::string& key : keys) {
        if (std::ranges::find(distinct, key) == distinct.end()) distinct.push_back(key);
    }
    return distinct;
}

}  // namespace

HandledBundle::HandledBundle(BundleId name, AddressMap addresses) : name_(name), addresses(std::move(addresses)) {}

// A running `Cache` holds a share of the group, so the handles are not released here while it
// still waits for them.
HandledBundle::~HandledBundle() { ReleaseAll(); }

// Keys that were never cached are passed over without a log entry, while a load that gave nothing
// adds a null. The result can be shorter than the list of keys and does not line up with it by
// index.
std::vector<std::shared_ptr<Asset>> HandledBundle::operator[](const std::vector<std::string>& keys) const {
    std::vector<std::shared_ptr<Asset>> assets;
    for (const std::string& key : Distinct(keys)) {
        const auto found = handles.find(key);
        if (found != handles.end()) assets.push_back(found->second->Result());
    }
    return assets;
}

// A load that is unfinished or has failed adds a null, so callers must test the entries.
std::vector<std::shared_ptr<Asset>> HandledBundle::All() const {
    std::vector<std::shared_ptr<Asset>> assets;
    for (const auto& [key, handle] : handles) assets.push_back(handle->Result());
    return assets;
}

// A group without handles counts as idle.
bool HandledBundle::Idle() const {
    return std::ranges::all_of(handles, [](const auto& entry) { return entry.second->IsDone(); });
}

TaskOf<CachingStatus> HandledBundle::Cache(std::vector<std::string> keys) {
    // Keeps the group alive across the waits below, even if its owner drops it meanwhile. The
    // share is taken when the task starts to run, so the group must still exist at that moment.
    const std::shared_ptr<HandledBundle> self = shared_from_this();
    std::vector<LoadHandle> started;
    // The loads are all started before the first wait, so they run side by side. A key that needs
    // no load gives a null handle and is not waited for.
    for (const std::string& key : keys) {
        if (LoadHandle handle = StartLoad(key)) started.push_back(std::move(handle));
    }
    for (const LoadHandle& handle : started) co_await handle;
    co_return ValidateLoadSuccess(keys);
}

// Not a coroutine itself: the list of keys is made at the call and moved into the task of `Cache`,
// which owns it from then on.
TaskOf<CachingStatus> HandledBundle::CacheAll() {
    std::vector<std::string> keys;
    for (const auto& [key, address] : addresses) keys.push_back(key);
    return Cache(std::move(keys));
}

LoadHandle HandledBundle::StartLoad(const std::string& key) {
    const auto address = addresses.find(key);
    if (address == addresses.end()) {
        Log::Error(
            fmt::format("KEY {0} is missing in addresses of bundle {1}! \t Check "
                        "StreamingAssets/{{AppTag}}/AssetAddresses/{1} to see all bundle keys.",
                        key, name_.Name()));
        // Such a key gets no handle. `BrokenKeys` is filled from the handles, so the key shows in
        // the log but not in the status.
        return nullptr;
    }
    const auto present = handles.find(key);
    if (present != handles.end()) {
        // A loaded key is left alone, so caching it again costs no second load. Otherwise the old
        // handle is released before a new one takes its place, which lets a later `Cache` retry a
        // failed key.
        if (!Failed(present->second)) return nullptr;
        present->second->Release();
    }
    LoadHandle handle = Catalogue::Load<Asset>(address->second);
    handles[key] = handle;
    return handle;
}

// Looks at the handles of the whole group, not just at those of the keys. If B failed earlier and
// a call for A succeeds, `IsSuccessful` is still false and B is among the broken keys.
CachingStatus HandledBundle::ValidateLoadSuccess(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
        const auto found = std::ranges::find(brokenKeys, key);
        if (found != brokenKeys.end()) brokenKeys.erase(found);
    }
    bool failed = false;
    for (const auto& [key, handle] : handles) {
        if (!Failed(handle)) continue;
        failed = true;
        brokenKeys.push_back(key);
    }
    return {.IsSuccessful = !failed, .IsCacheIntact = brokenKeys.empty(), .BrokenKeys = brokenKeys};
}

std::shared_ptr<Asset> HandledBundle::PullAssetByKey(const std::string& key) const {
    const auto found = handles.find(key);
    if (found == handles.end()) {
        Log::Error(fmt::format("Cache doesn't contain: {} : {}! \t You should have cached this asset before using it.",
                               name_.Name(), key));
        return nullptr;
    }
    return found->second->Result();
}

HandledBundle& HandledBundle::Release(const std::vector<std::string>& keys) {
    for (const std::string& key : Distinct(keys)) {
        const auto found = handles.find(key);
        if (found == handles.end()) continue;
        // The load is released before its handle leaves the map. The address stays, so the key can
        // be cached again.
        found->second->Release();
        handles.erase(found);
    }
    return *this;
}

HandledBundle& HandledBundle::ReleaseAll() {
    // The keys are copied first, because `Release` erases from the map and would upset a loop over
    // it.
    std::vector<std::string> keys;
    for (const auto& [key, handle] : handles) keys.push_back(key);
    return Release(keys);
}

const AddressMap* IAddressProvider::Find(BundleId bundle, const std::string& language) {
    // A map that cannot be parsed gives the same null as a missing one, so callers have one case
    // to test. Exceptions of other kinds pass through.
    try {
        return (*this)[bundle][language];
    } catch (const FormatError& error) {
        Log::Error(fmt::format("The addresses of {} in {} cannot be read: {}", bundle.Name(), language, error.what()));
        return nullptr;
    }
}

DataForLanguage<AddressMap>& AddressProvider::operator[](BundleId assetGroupName) {
    const auto found = addressProviders.find(assetGroupName);
    return found != addressProviders.end() ? *found->second : CacheAddressProvider(assetGroupName);
}

DataForLanguage<AddressMap>& AddressProvider::CacheAddressProvider(BundleId bundle) {
    const std::string name = bundle.Name();
    auto holder = std::make_shared<DataForLanguage<AddressMap>>(std::string(StreamingSubPath) + name, name, appTag);
    // The map holds a pointer to the holder, so the returned reference stays valid when more
    // bundles are added.
    addressProviders[bundle] = holder;
    return *holder;
}

// The result can have fewer groups than there are bundles, so callers must look a group up before
// they rely on it.
AssetGroups AbstractAssetGroupsFactory::BuildFor(const std::string& language,
                                                 const std::vector<BundleId>& assetGroupNames) {
    AssetGroups groups;
    for (const BundleId bundle : assetGroupNames) {
        if (!AddressesAreMissingFor(bundle, language)) groups[bundle] = BuildFor(language, bundle);
    }
    return groups;
}

bool AbstractAssetGroupsFactory::AddressesAreMissingFor(BundleId bundle, const std::string& language) {
    if (addressProvider->Find(bundle, language)) return false;
    Log::Error(fmt::format("[Debug]AddressProvider[{}][{}] is null!\nAre you sure it is supposed to be empty?",
                           bundle.Name(), language));
    return true;
}

std::shared_ptr<ICachingGroup> AssetGroupsFactory::BuildFor(const std::string& language, BundleId assetGroupName) {
    const AddressMap* addresses = addressProvider->Find(assetGroupName, language);
    // The group has its own copy of the addresses and can outlive the provider. Without a map it
    // is still a usable group, but it knows no address, so a key passed to `Cache` is logged as
    // missing.
    return std::make_shared<HandledBundle>(assetGroupName, addresses ? *addresses : AddressMap{});
}

}  // namespace Zelk::Quorvane
