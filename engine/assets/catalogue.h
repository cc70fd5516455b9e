#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/resources.h"
#include "engine/scene/task.h"

namespace Engine {

enum class LoadStatus { None, Succeeded, Failed };

class CatalogueLoad;

namespace Catalogue {

/// What the loads of one step may read together, as `AssetStore::CostRead` counts it: loads run oldest first, each
/// whole (one by label an asset at a time), while what the next one is expected to read still fits; the first load of
/// a step runs whatever it costs. Loads started together are thus spread over as many steps as that takes, and none
/// stalls a frame; since it counts bytes, not time, they end in the same steps on every run. A released load ends
/// without reading, and a load whose assets are already loaded or absent reads nothing: neither costs anything.
inline constexpr std::uint64_t kCostPerStep = 24 * 1024;

/// The frame's stage that runs the loads that are due and reports those that have ended.
void RunDueLoads();
/// While nothing but a loading screen shows, no frame has to stay smooth, and each step more that loads are spread
/// over keeps the next scene a display interval longer from showing: the loads that are due then all run in their step,
/// whatever they cost. Either way they end in the same steps on every run.
void SetLoadingScreenShown(bool shown);
std::shared_ptr<CatalogueLoad> LoadLabelled(std::string_view label, const std::type_info& type);

}  // namespace Catalogue

/// A load from the catalogue. It never ends inside the call that starts it, and a failure is a status, not an error.
/// `co_await` it, or subscribe to `completed`.
class CatalogueLoad : public Operation {
public:
    using Assets = std::vector<std::shared_ptr<Asset>>;

    /// For sources of assets: `load` runs later, in a step's share, and fails by giving none. `cost` tells what it is
    /// expected to read, as `AssetStore::CostRead` counts it; without it, the load runs only as the first of a step.
    static std::shared_ptr<CatalogueLoad> Start(std::string_view key, std::function<std::optional<Assets>()> load,
                                                std::function<std::uint64_t()> cost = nullptr);

    /// `None` until it is done.
    LoadStatus Status() const { return status_; }
    const std::string& Key() const { return key_; }
    /// Why it failed.
    const std::string& ErrorMessage() const { return error_; }

    /// The asset; none before the end, after a failure, once released, or if it is of another type. That of a
    /// template is a `Template`, whose `root` is the object.
    template <class T = Asset>
    std::shared_ptr<T> Result() const {
        return assets_.empty() ? nullptr : std::dynamic_pointer_cast<T>(assets_.front());
    }
    /// Every asset of a load by label.
    template <class T = Asset>
    std::vector<std::shared_ptr<T>> Results() const {
        std::vector<std::shared_ptr<T>> results;
        for (const auto& asset : assets_) {
            if (auto result = std::dynamic_pointer_cast<T>(asset)) results.push_back(std::move(result));
        }
        return results;
    }

    /// Lets go of the result. A load that is under way still ends, as failed, so that its waiters go on.
    void Release();
    /// False once released.
    bool IsValid() const { return !released_; }

private:
    friend void Catalogue::RunDueLoads();
    friend std::shared_ptr<CatalogueLoad> Catalogue::LoadLabelled(std::string_view label, const std::type_info& type);

    /// For a load that reads its assets a piece at a time: `piece` adds what it has read and gives whether it has read
    /// all; `cost` tells what the next piece is expected to cost. The load fails if it ends with no asset.
    static std::shared_ptr<CatalogueLoad> StartInPieces(std::string_view key, std::function<bool(Assets&)> piece,
                                                        std::function<std::uint64_t()> cost);
    void Finish(std::optional<Assets> assets);

    std::string key_;
    std::string error_;
    Assets assets_;
    LoadStatus status_ = LoadStatus::None;
    bool released_ = false;
};

using LoadHandle = std::shared_ptr<CatalogueLoad>;

/// The shipped assets by address, which is an asset's path, or by label.
namespace Catalogue {

/// Whether an absent asset is noted in `Resources::Missing`.
enum class Presence { Expected, Optional };

LoadHandle Load(std::string_view address, const std::type_info& type, Presence presence = Presence::Expected);
template <class T = Asset>
LoadHandle Load(std::string_view address, Presence presence = Presence::Expected) {
    return Load(address, typeid(T), presence);
}

/// Every asset of the type that has the label. It fails if there is none.
LoadHandle LoadLabelled(std::string_view label, const std::type_info& type);
template <class T = Asset>
LoadHandle LoadLabelled(std::string_view label) {
    return LoadLabelled(label, typeid(T));
}

/// Makes sure that the assets with the label are on the device. All of them ship with the app, so this fetches
/// nothing, and fails only if one of them is not there.
LoadHandle DownloadDependencies(std::string_view label);

bool Contains(std::string_view address);
const std::vector<std::string>& AddressesOf(std::string_view label);
/// Labels an asset at run time, such as one given to `Resources::Provide`.
void AddLabel(std::string_view label, std::string_view address);

}  // namespace Catalogue
}  // namespace Engine
