/*
 * Keeps track of the living pools, hands them their settings by name and trims those that hold
 * more objects than they need. A pool registers while it is constructed and is hinted then if a
 * manager exists or can be made; a new manager hints the pools already registered. The two sets of
 * pools are shared by the whole process and outlast a manager, while the parsed hints belong to
 * one manager. Each frame the decay step compares use with capacity and asks a pool to destroy
 * waiting objects.
 */
#include "toolkit/engine/older/pools.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

// Made on first use, which happens inside a pool's constructor. The set is therefore complete
// before a static pool is, and is destroyed after it.
std::unordered_set<Pool<>*>& AllPools() {
    static std::unordered_set<Pool<>*> pools;
    return pools;
}

std::unordered_set<Pool<>*>& Decaying() {
    static std::unordered_set<Pool<>*> pools;
    return pools;
}

}  // namespace

// Only the address is used here, as the derived pool is already gone and its virtual methods
// cannot be called.
Pool<>::~Pool() { PoolManager::Unregister(*this); }

// Changes only the keys it finds, on top of what the hint already holds, and ignores unknown ones.
void PoolManager::Hint::Parse(std::string_view s) {
    if (s.empty()) return;
    for (const std::string& item : Text::Split(s, ',')) {
        const std::vector<std::string> parts = Text::Split(item, '=', {.maxParts = 2});
        const std::string key = Text::ToLower(Text::Trim(parts[0]));
        const std::string value = parts.size() > 1 ? Text::Trim(parts[1]) : std::string();
        if (key == "capacity") {
            const std::optional<int> parsed = Text::ParseInt(value);
            // A bad value clears the flag but leaves the number, so a named line can cancel a
            // default: "capacity=x" after "capacity=16" no longer sets a capacity.
            CapacityIsSet = parsed.has_value();
            if (parsed) Capacity = *parsed;
        } else if (key == "decay") {
            const std::optional<float> parsed = Text::ParseFloat(value);
            DecayIsSet = parsed.has_value();
            if (parsed) Decay = *parsed;
        } else if (key == "clear") {
            const std::optional<bool> parsed = Text::ParseBool(value);
            ClearIsSet = parsed.has_value();
            if (parsed) Clear = *parsed;
        }
    }
}

std::string PoolManager::Hint::ToString() const {
    std::vector<std::string> parts;
    if (CapacityIsSet) parts.push_back("Capacity=" + Text::ToText(Capacity));
    if (DecayIsSet) parts.push_back("Decay=" + Text::ToText(Decay));
    if (ClearIsSet) parts.push_back("Clear=" + Text::ToText(Clear));
    return "Hints{" + Text::Join(", ", parts) + "}";
}

void PoolManager::Hint::Describe(Type<Hint>& type) {
    type.Field("Capacity", &Hint::Capacity)
        .Field("CapacityIsSet", &Hint::CapacityIsSet)
        .Field("Decay", &Hint::Decay)
        .Field("DecayIsSet", &Hint::DecayIsSet)
        .Field("Clear", &Hint::Clear)
        .Field("ClearIsSet", &Hint::ClearIsSet);
}

void PoolManager::Describe(Type<PoolManager>& type) {
    type.Field("Hints", &PoolManager::Hints).Field("global_hint", &PoolManager::global_hint);
}

void PoolManager::Register(Pool<>& pool) {
    // Hinted before it joins the set, so a manager whose OnCreated runs inside Instance() does not
    // hint it a second time. A capacity hint can create objects here, so the gate must be ready
    // before the pool is constructed.
    if (const Ref<PoolManager> manager = Instance()) manager->ApplyHint(pool);
    AllPools().insert(&pool);
}

void PoolManager::Unregister(Pool<>& pool) {
    AllPools().erase(&pool);
    Decaying().erase(&pool);
}

void PoolManager::RegisterDecay(Pool<>& pool) {
    const float decay = pool.decay();
    // Zero, negative, infinite and NaN times all turn decay off, which also keeps the division in
    // the decay step valid.
    if (decay > std::numeric_limits<float>::denorm_min() && std::isfinite(decay)) {
        // Starts at the full peak, so nothing is cut until it has decayed to the threshold.
        // Setting the decay again restarts it.
        pool.decayingMaximum = 1;
        Decaying().insert(&pool);
    } else {
        Decaying().erase(&pool);
    }
}

const std::unordered_set<Pool<>*>& PoolManager::Pools() { return AllPools(); }
const std::unordered_set<Pool<>*>& PoolManager::DecayingPools() { return Decaying(); }

void PoolManager::Ensure() { Instance(); }

void PoolManager::AddHint(std::string_view s) {
    std::optional<std::string> hintName;
    const Hint hint = ParseHint(s, hintName);
    // A line without a name only changes the default for named lines parsed later; no pool is
    // touched.
    if (!hintName) return;
    for (Pool<>* pool : FindPools(*hintName)) ApplyHint(*pool, hint);
}

PoolManager::Hint PoolManager::GetHint(const std::string& poolName) {
    InitHintsMap();
    if (!poolName.empty()) {
        if (const auto found = hints_map_->find(poolName); found != hints_map_->end()) return found->second;
    }
    // The global hint is used whole or not at all; it is never merged with a named one.
    return global_hint;
}

void PoolManager::ApplyHint(Pool<>& pool) { ApplyHint(pool, GetHint(pool.name)); }

void PoolManager::ApplyHint(Pool<>& pool, const Hint& hint) {
    // Decay goes first because set_capacity destroys the excess at once when there is no decay.
    // For a pool of 10 without decay, "capacity=4, decay=2" leaves the 6 extra to fade; the other
    // order would clear waiting ones immediately.
    if (hint.DecayIsSet) pool.set_decay(hint.Decay);
    if (hint.CapacityIsSet) pool.set_capacity(hint.Capacity);
    if (hint.ClearIsSet) pool.autoClear = hint.Clear;
}

std::vector<Pool<>*> PoolManager::FindPools(const std::string& poolName) const {
    std::vector<Pool<>*> found;
    for (Pool<>* pool : AllPools()) {
        if (pool->name == poolName) found.push_back(pool);
    }
    return found;
}

PoolManager::Hint PoolManager::ParseHint(std::string_view s, std::optional<std::string>& hintName) {
    hintName.reset();
    const std::string line = Text::Trim(s);
    if (line.empty()) return {};
    const std::size_t colon = line.find(':');
    const std::string before = colon == std::string::npos ? std::string() : Text::Trim(line.substr(0, colon));
    if (before.empty()) {
        default_hint_.Parse(Text::Trim(colon == std::string::npos ? line : line.substr(colon + 1)));
        return default_hint_;
    }
    // The listed lines are parsed before this one is stored, so they cannot overwrite it later.
    InitHintsMap();
    // Starts from the default as it stands now: after "decay=2", the line "a: capacity=16" has
    // both values, but a later default does not reach it.
    Hint hint = default_hint_;
    hint.Parse(Text::Trim(line.substr(colon + 1)));
    hintName = before;
    (*hints_map_)[before] = hint;
    return hint;
}

void PoolManager::InitHintsMap() {
    if (hints_map_) return;
    // The map must exist before the loop, because ParseHint calls back into this method and would
    // otherwise recurse without end.
    hints_map_.emplace(Hints.size());
    std::optional<std::string> unused;
    for (const std::string& line : Hints) ParseHint(line, unused);
}

void PoolManager::Decay(float deltaTime) {
    // A step may destroy objects through the gates, which may touch the set; walk a copy.
    const std::vector<Pool<>*> pools(Decaying().begin(), Decaying().end());
    for (Pool<>* pool : pools) {
        const int total = pool->count();
        const int kept = pool->capacity();
        if (kept >= total) continue;
        // The part of the surplus in use: capacity 10, 30 objects and 15 taken give 5 / 20 = 0.25.
        // It is negative when fewer than the capacity are taken.
        float share = static_cast<float>(pool->countActive() - kept) / static_cast<float>(total - kept);
        const float peak = pool->decayingMaximum;
        // A share at or above the peak becomes the new peak at once; only a lower one lets it
        // decay.
        if (peak > share) {
            if (peak <= pool->decayThreshold) {
                // Cuts what the peak says was not needed: a peak of 0.25 on a surplus of 20
                // destroys up to 15 waiting objects and no taken ones. The peak then restarts at
                // 1.
                pool->Clear(static_cast<int>(std::ceil((1 - peak) * static_cast<float>(total - kept))), 0);
                share = 1;
            } else {
                // Halves once per decay time whatever the frame rate: with a decay of 2, a step of
                // 2 seconds takes 1 to 0.5.
                share = peak * std::exp2(-deltaTime / pool->decay());
            }
        }
        pool->decayingMaximum = share;
    }
}

void PoolManager::OnCreated() {
    BehaviourSingleton::OnCreated();
    for (Pool<>* pool : AllPools()) ApplyHint(*pool);
}

void PoolManager::OnDestroyed() {
    // A copy, because Unregister erases from the set being walked.
    const std::vector<Pool<>*> pools(AllPools().begin(), AllPools().end());
    for (Pool<>* pool : pools) {
        // Both waiting and taken objects go. Pools with neither flag keep theirs and stay
        // registered for the next manager.
        if (pool->autoClear || pool->autoUnregister) pool->Clear(-1, -1);
    }
    for (Pool<>* pool : pools) {
        if (pool->autoUnregister) Unregister(*pool);
    }
}

}  // namespace Zelk::Modules::ToolKit::Scenario
