#include "engine/assets/catalogue.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/services/completions.h"

namespace Engine {

LoadHandle CatalogueLoad::Start(std::string_view key, std::function<std::optional<Assets>()> load) {
    const auto handle = std::make_shared<CatalogueLoad>();
    handle->key_ = key;
    Completions::Post(Owner::RunLong(), [handle, load = std::move(load)] {
        std::optional<Assets> assets;
        if (!handle->released_) Guard(handle->key_, [&] { assets = load(); });
        if (assets) {
            handle->status_ = LoadStatus::Succeeded;
            handle->assets_ = std::move(*assets);
        } else {
            handle->status_ = LoadStatus::Failed;
            handle->error_ = fmt::format(fmt::runtime(handle->released_ ? "\"{}\" was released while it was loading"
                                                                        : "\"{}\" names nothing that can be loaded"),
                                         handle->key_);
        }
        handle->Complete();
        handle->completed.Clear();  // handlers often hold the handle
    });
    return handle;
}

void CatalogueLoad::Release() {
    released_ = true;
    assets_.clear();
}

namespace Catalogue {
namespace {

using Assets = CatalogueLoad::Assets;
using Labels = std::map<std::string, std::vector<std::string>, std::less<>>;

Labels ReadLabels() {
    const std::filesystem::path file = Files::DataFolder() / "labels.json";
    Labels labels;
    Guard("the catalogue", [&] {
        labels = DataJson::Deserialize<Labels>(Files::ReadText(file).value_or(""), file.string()).value_or(Labels());
    });
    return labels;
}

Labels& AllLabels() {
    static Immortal<Labels> labels(ReadLabels());
    return *labels;
}

}  // namespace

LoadHandle Load(std::string_view address, const std::type_info& type, Presence presence) {
    return CatalogueLoad::Start(address, [path = std::string(address), &type, presence]() -> std::optional<Assets> {
        if (auto asset = Resources::Store().Find(path, type)) return Assets{std::move(asset)};
        if (presence == Presence::Expected) Resources::ReportMissing(path);
        return std::nullopt;
    });
}

LoadHandle LoadLabelled(std::string_view label, const std::type_info& type) {
    return CatalogueLoad::Start(label, [label = std::string(label), &type]() -> std::optional<Assets> {
        Assets assets;
        for (const std::string& address : AddressesOf(label)) {
            if (auto asset = Resources::Store().Find(address, type)) assets.push_back(std::move(asset));
        }
        return assets.empty() ? std::nullopt : std::optional(std::move(assets));
    });
}

LoadHandle DownloadDependencies(std::string_view label) {
    return CatalogueLoad::Start(label, [label = std::string(label)] {
        return std::ranges::all_of(AddressesOf(label), &Contains) ? std::optional(Assets()) : std::nullopt;
    });
}

bool Contains(std::string_view address) { return Resources::Store().Contains(address); }

const std::vector<std::string>& AddressesOf(std::string_view label) { return AllLabels()[std::string(label)]; }

void AddLabel(std::string_view label, std::string_view address) {
    AllLabels()[std::string(label)].emplace_back(address);
}

}  // namespace Catalogue
}  // namespace Engine
