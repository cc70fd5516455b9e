/*
 * Spreads asset loads over steps of the main thread. Start and StartInPieces put a load into one
 * locked queue, and RunDueLoads takes loads from its front, reads them and finishes their handles
 * until the queue is empty or the step has spent its cost. The functions of Catalogue build such
 * loads on the resource store, by address or by label, with the labels read from a JSON file on
 * first use.
 */
#include "engine/assets/catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <mutex>

#include "engine/base/immortal.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/thread_pool.h"

namespace Engine {

namespace {

enum class Outcome { More, Succeeded, Failed };

/// A load that has not ended, with what it has read so far.
struct Due {
    LoadHandle handle;
    // Called again with the same `assets` for as long as it gives `More`, so a load in pieces
    // gathers its results there.
    std::function<Outcome(CatalogueLoad::Assets&)> read;
    std::function<std::uint64_t()> cost;  // of its next read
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

void Enqueue(LoadHandle handle, std::function<Outcome(CatalogueLoad::Assets&)> read,
             std::function<std::uint64_t()> cost) {
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.mutex);
    queue.due.push_back({std::move(handle), std::move(read), std::move(cost), {}});
}

// Moves the load out and lets go of the lock before anything is read, so that a read or a
// completion handler can start further loads without a deadlock.
std::optional<Due> TakeOldest() {
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.mutex);
    if (queue.due.empty()) return std::nullopt;
    Due oldest = std::move(queue.due.front());
    queue.due.pop_front();
    return oldest;
}

/// What its next read is expected to cost; one that cannot tell costs more than a step.
std::uint64_t ExpectedCost(const Due& due) {
    // Stays unknown unless the cost function is there and returns.
    std::uint64_t cost = AssetStore::kUnknownCost;
    if (due.cost) Guard(due.handle->Key(), [&] { cost = due.cost(); });
    return cost;
}

std::atomic<bool> loadingScreenShown = false;

// To the front, not the back: loads keep the order in which they were started, and one in pieces
// goes on before those behind it.
void PutBack(Due due) {
    Queue& queue = TheQueue();
    const std::lock_guard lock(queue.mutex);
    queue.due.push_front(std::move(due));
}

}  // namespace

LoadHandle CatalogueLoad::Start(std::string_view key, std::function<std::optional<Assets>()> load,
                                std::function<std::uint64_t()> cost) {
    const auto handle = std::make_shared<CatalogueLoad>();
    handle->key_ = key;
    Enqueue(
        handle,
        [load = std::move(load)](Assets& assets) {
            std::optional<Assets> read = load();
            // Only a missing list fails. An empty one succeeds, which DownloadDependencies relies
            // on; StartInPieces differs in this.
            if (!read) return Outcome::Failed;
            assets = std::move(*read);
            return Outcome::Succeeded;
        },
        std::move(cost));
    return handle;
}

LoadHandle CatalogueLoad::StartInPieces(std::string_view key, std::function<bool(Assets&)> piece,
                                        std::function<std::uint64_t()> cost) {
    const auto handle = std::make_shared<CatalogueLoad>();
    handle->key_ = key;
    Enqueue(
        handle,
        [piece = std::move(piece)](Assets& assets) {
            if (!piece(assets)) return Outcome::More;
            // Judged only after the last piece: a load that gathered nothing fails, one that found
            // some of its assets succeeds.
            return assets.empty() ? Outcome::Failed : Outcome::Succeeded;
        },
        std::move(cost));
    return handle;
}

void CatalogueLoad::Finish(std::optional<Assets> assets) {
    // A release wins even if the read has just brought the assets, which are then dropped. Status,
    // assets and error are all set before Complete is called.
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

// Leaves a waiting load in the queue; RunDueLoads finishes it as failed when its turn comes.
void CatalogueLoad::Release() {
    released_ = true;
    assets_.clear();
}

// Were the limit 100 and the loads to cost 60, 30 and 20, the first two would run (60 + 30 = 90)
// and the third would be put back (90 + 20 = 110) to be the first of the next step. `due` keeps
// the handle alive while its handlers run.
void Catalogue::RunDueLoads() {
    std::uint64_t spent = 0;
    for (;;) {
        std::optional<Due> due = TakeOldest();
        if (!due) return;
        CatalogueLoad& load = *due->handle;
        // Comes before the cost check, as finishing a released load reads nothing.
        if (load.released_) {
            load.Finish(std::nullopt);
            continue;
        }
        // The first load of a step runs whatever it costs, so that each load ends.
        if (spent > 0 && !loadingScreenShown && spent + ExpectedCost(*due) > kCostPerStep) {
            PutBack(std::move(*due));
            return;
        }
        // The step is charged with what the read really cost, not with what was expected.
        const std::uint64_t costBefore = AssetStore::CostRead();
        Outcome outcome = Outcome::Failed;
        Guard(load.key_, [&] { outcome = due->read(due->assets); });
        // What found its assets already loaded, or found none, read nothing and costs nothing.
        spent += AssetStore::CostRead() - costBefore;
        // The next piece may still run in this step if its cost fits. A load released during its
        // own read falls through to Finish, which fails it.
        if (outcome == Outcome::More && !load.released_) {
            PutBack(std::move(*due));
            continue;
        }
        load.Finish(outcome == Outcome::Succeeded ? std::optional(std::move(due->assets)) : std::nullopt);
    }
}

// While it is shown, RunDueLoads ignores the cost limit and goes on until the queue is empty.
void Catalogue::SetLoadingScreenShown(bool shown) { loadingScreenShown = shown; }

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

// The file is read once, on the first call; labels added later live only in memory.
Labels& AllLabels() {
    static Immortal<Labels> labels(ReadLabels());
    return *labels;
}

}  // namespace

LoadHandle Load(std::string_view address, const std::type_info& type, Presence presence) {
    // The file is parsed while the load waits for its step, which then only builds the asset.
    if (IsMainThread()) Resources::Store().ReadAhead(address, type);
    // The address is copied because the view may be gone when the load runs; a `type_info` lasts
    // as long as the program.
    return CatalogueLoad::Start(
        address,
        [path = std::string(address), &type, presence]() -> std::optional<Assets> {
            if (auto asset = Resources::Store().Find(path, type)) return Assets{std::move(asset)};
            if (presence == Presence::Expected) Resources::ReportMissing(path);
            return std::nullopt;
        },
        [path = std::string(address), &type] { return Resources::Store().CostOfFinding(path, type); });
}

LoadHandle LoadLabelled(std::string_view label, const std::type_info& type) {
    struct Progress {
        std::string label;
        std::optional<std::vector<std::string>> addresses;
        std::size_t next = 0;

        /// The addresses are those that the label has when the load begins.
        const std::string* Next() {
            if (!addresses) addresses = AddressesOf(label);
            return next < addresses->size() ? &(*addresses)[next] : nullptr;
        }
    };
    // Shared, because the reading and the cost function must agree on which address is next.
    const auto progress = std::make_shared<Progress>(Progress{std::string(label)});
    // As for a single load: each file is read on a worker while its piece waits for its step.
    if (IsMainThread()) {
        for (const std::string& address : AddressesOf(label)) Resources::Store().ReadAhead(address, type);
    }
    return CatalogueLoad::StartInPieces(
        label,
        [&type, progress](Assets& assets) {
            if (const std::string* address = progress->Next()) {
                if (auto asset = Resources::Store().Find(*address, type)) assets.push_back(std::move(asset));
                // Moves on even if nothing was found. Of three addresses with the second missing,
                // the calls give More, More and Succeeded, with two assets; a label without
                // addresses fails on the first call.
                ++progress->next;
            }
            return !progress->Next();
        },
        [&type, progress] {
            const std::string* address = progress->Next();
            return address ? Resources::Store().CostOfFinding(*address, type) : 0;
        });
}

// Fetches nothing: it succeeds, with no assets, if the store contains each address of the label,
// and so also for a label that has none.
LoadHandle DownloadDependencies(std::string_view label) {
    return CatalogueLoad::Start(
        label,
        [label = std::string(label)] {
            return std::ranges::all_of(AddressesOf(label), &Contains) ? std::optional(Assets()) : std::nullopt;
        },
        [] { return std::uint64_t{0}; });
}

bool Contains(std::string_view address) { return Resources::Store().Contains(address); }

// An unknown label is entered with an empty list, so there is always something to refer to.
// AddLabel may move the strings of that list, so a caller that keeps them over time needs a copy,
// as LoadLabelled makes.
const std::vector<std::string>& AddressesOf(std::string_view label) { return AllLabels()[std::string(label)]; }

// Duplicates are kept: an address added twice appears twice in what LoadLabelled gives.
void AddLabel(std::string_view label, std::string_view address) {
    AllLabels()[std::string(label)].emplace_back(address);
}

}  // namespace Catalogue
}  // namespace Engine
