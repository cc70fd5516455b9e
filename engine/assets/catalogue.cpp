#include "engine/assets/catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <mutex>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"

namespace Engine {

namespace {

enum class Outcome { More, Succeeded, Failed };

/// A load that has not ended, with what it has read so far.
struct Due {
    LoadHandle handle;
    std::function<Outcome(CatalogueLoad::Assets&)> read;
    CatalogueLoad::Assets assets;
};

/// Loads may be started on any thread; they run on the main one.
struct Queue {
    std::mutex mutex;
    std::deque<Due> due;
};

Queue& TheQueue() {
    static Immortal<Queue> queue;
    return *queue;
}

void Enqueue(LoadHandle handle, std::function<Outcome(CatalogueLoad::Assets&)> read) {
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.mutex);
    queue.due.push_back({std::move(handle), std::move(read), {}});
}

std::optional<Due> TakeOldest() {
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.mutex);
    if (queue.due.empty()) return std::nullopt;
    Due oldest = std::move(queue.due.front());
    queue.due.pop_front();
    return oldest;
}

void PutBack(Due due) {
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.mutex);
    queue.due.push_front(std::move(due));
}

}  // namespace

LoadHandle CatalogueLoad::Start(std::string_view key, std::function<std::optional<Assets>()> load) {
    const auto handle = std::make_shared<CatalogueLoad>();
    handle->key_ = key;
    Enqueue(handle, [load = std::move(load)](Assets& assets) {
        std::optional<Assets> read = load();
        if (!read) return Outcome::Failed;
        assets = std::move(*read);
        return Outcome::Succeeded;
    });
    return handle;
}

LoadHandle CatalogueLoad::StartInPieces(std::string_view key, std::function<bool(Assets&)> piece) {
    const auto handle = std::make_shared<CatalogueLoad>();
    handle->key_ = key;
    Enqueue(handle, [piece = std::move(piece)](Assets& assets) {
        if (!piece(assets)) return Outcome::More;
        return assets.empty() ? Outcome::Failed : Outcome::Succeeded;
    });
    return handle;
}

void CatalogueLoad::Finish(std::optional<Assets> assets) {
    if (assets && !released_) {
        status_ = LoadStatus::Succeeded;
        assets_ = std::move(*assets);
    } else {
        status_ = LoadStatus::Failed;
        error_ = fmt::format(fmt::runtime(released_ ? "\"{}\" was released while it was loading"
                                                    : "\"{}\" names nothing that can be loaded"),
                             key_);
    }
    Complete();
    completed.Clear();  // handlers often hold the handle
}

void CatalogueLoad::Release() {
    released_ = true;
    assets_.clear();
}

void Catalogue::RunDueLoads() {
    for (int run = 0; run < kLoadsPerStep;) {
        std::optional<Due> due = TakeOldest();
        if (!due) return;
        CatalogueLoad& load = *due->handle;
        if (load.released_) {
            load.Finish(std::nullopt);
            continue;
        }
        const std::uint64_t readBefore = AssetStore::FilesRead();
        Outcome outcome = Outcome::Failed;
        Guard(load.key_, [&] { outcome = due->read(due->assets); });
        // What found its assets already loaded, or found none, took next to no time.
        if (AssetStore::FilesRead() != readBefore) ++run;
        if (outcome == Outcome::More && !load.released_) {
            PutBack(std::move(*due));
            continue;
        }
        load.Finish(outcome == Outcome::Succeeded ? std::optional(std::move(due->assets)) : std::nullopt);
    }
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
    // The addresses are those that the label has when the load begins.
    return CatalogueLoad::StartInPieces(
        label, [label = std::string(label), &type, addresses = std::optional<std::vector<std::string>>(),
                next = std::size_t{0}](Assets& assets) mutable {
            if (!addresses) addresses = AddressesOf(label);
            if (next < addresses->size()) {
                if (auto asset = Resources::Store().Find((*addresses)[next], type)) assets.push_back(std::move(asset));
                ++next;
            }
            return next >= addresses->size();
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
