/*
 * Keeps the list of registered pools, configures them by name from lines of text, and trims those
 * that hold more than their capacity. A pool that registers takes its hint from the live manager,
 * or waits until one is enabled. Update feeds the elapsed time to Decay, which works on the pools
 * that RegisterDecay accepted. The lists are shared by all managers and hold plain pointers, so a
 * pool must be unregistered before it is destroyed.
 */
#include "toolkit/coloring/pools.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>

#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/scene/scene_object.h"

namespace Zelk::ToolKit::Coloring {
namespace {

std::vector<Pool*>& AllPools() {
    static std::vector<Pool*> pools;
    return pools;
}

std::vector<Pool*>& Decaying() {
    static std::vector<Pool*> pools;
    return pools;
}

std::vector<Ref<PoolManager>>& Live() {
    static std::vector<Ref<PoolManager>> live;
    return live;
}

}  // namespace

// Keys missing from the text keep their present values, which is how a named line inherits the
// defaults. A number must fill its whole value: "Capacity=10x" unsets the capacity, even an
// inherited one, and puts it back to 0. Unknown keys are passed over.
void PoolHint::Parse(std::string_view text) {
    for (const std::string& piece : Text::Split(text, ',')) {
        const auto parts = Text::Split(piece, '=');
        if (parts.empty()) continue;
        const std::string key = Text::ToLower(Text::Trim(parts[0]));
        const std::string value = parts.size() > 1 ? Text::Trim(parts[1]) : "";
        if (key == "capacity") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), Capacity);
            CapacityIsSet = error == std::errc() && end == value.data() + value.size() && !value.empty();
            if (!CapacityIsSet) Capacity = 0;
        } else if (key == "decay") {
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), Decay);
            DecayIsSet = error == std::errc() && end == value.data() + value.size() && !value.empty();
            if (!DecayIsSet) Decay = 0;
        } else if (key == "clear") {
            const std::string lower = Text::ToLower(value);
            ClearIsSet = lower == "true" || lower == "false";
            Clear = lower == "true";
        }
    }
}

std::string PoolHint::ToString() const {
    std::vector<std::string> parts;
    if (CapacityIsSet) parts.push_back(fmt::format("Capacity={}", Capacity));
    if (DecayIsSet) parts.push_back(fmt::format("Decay={}", Decay));
    if (ClearIsSet) parts.push_back(fmt::format("Clear={}", Clear ? "True" : "False"));
    std::string out = "Hints{";
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? ", " : "") + parts[i];
    return out + "}";
}

void PoolManager::Describe(Type<PoolManager>& type) { type.Field("Hints", &PoolManager::Hints); }

Ref<PoolManager> PoolManager::Instance() {
    // References whose manager is gone are dropped first, so that front() is a live one.
    std::erase_if(Live(), [](const Ref<PoolManager>& each) { return !each; });
    if (!Live().empty()) return Live().front();
    return SceneObject::Create("Zelk.ToolKit.Coloring.PoolManager")->AddComponent<PoolManager>();
}

void PoolManager::OnEnabled() {
    Live().push_back(Ref<PoolManager>(this));
    // Catches up on the pools that registered while no manager was enabled.
    for (Pool* pool : AllPools()) ApplyHint(*pool, GetHint(pool->name));
}

void PoolManager::OnDisabled() {
    std::erase_if(Live(), [this](const Ref<PoolManager>& each) { return !each || each.Get() == this; });
}

void PoolManager::Register(Pool& pool) {
    // Instance would create a manager if none were live, so an empty list is left alone and the
    // pool gets its hint later, in OnEnabled.
    if (!Live().empty()) {
        const Ref<PoolManager> manager = Instance();
        ApplyHint(pool, manager->GetHint(pool.name));
    }
    AllPools().push_back(&pool);
}

void PoolManager::Unregister(Pool& pool) {
    std::erase(AllPools(), &pool);
    std::erase(Decaying(), &pool);
}

void PoolManager::RegisterDecay(Pool& pool) {
    // Removing the pool first keeps it from being listed twice, and also takes it off the list
    // when its new decay is zero, negative or not finite. Decay divides by this value and relies
    // on that.
    std::erase(Decaying(), &pool);
    const float decay = pool.decay();
    if (decay > std::numeric_limits<float>::denorm_min() && std::isfinite(decay)) {
        pool.decayingMaximum = 1;
        Decaying().push_back(&pool);
    }
}

// Both calls hand out the live list itself, so a loop over it must not register or unregister
// pools.
const std::vector<Pool*>& PoolManager::Pools() { return AllPools(); }
const std::vector<Pool*>& PoolManager::DecayingPools() { return Decaying(); }

std::vector<Pool*> PoolManager::FindPools(const std::string& name) {
    std::vector<Pool*> found;
    for (Pool* pool : AllPools()) {
        if (pool->name == name) found.push_back(pool);
    }
    return found;
}

void PoolManager::ParseHints() {
    for (const std::string& line : Hints) {
        std::string name;
        // The returned hint is not needed here, as ParseHint also stores it. Order matters: a line
        // of defaults affects the named lines after it, not those before.
        ParseHint(line, name);
    }
}

void PoolManager::InitHintsMap() {
    hints_map.emplace();
    ParseHints();
}

PoolHint PoolManager::ParseHint(std::string_view text, std::string& name) {
    name.clear();
    const std::string trimmed = Text::Trim(text);
    if (trimmed.empty()) return {};
    const auto colon = trimmed.find(':');
    if (colon == std::string::npos) {
        default_hint.Parse(trimmed);
        return default_hint;
    }
    name = Text::Trim(trimmed.substr(0, colon));
    // What follows a second colon is no part of the line's settings.
    const std::size_t next = trimmed.find(':', colon + 1);
    const std::string body =
        trimmed.substr(colon + 1, next == std::string::npos ? std::string::npos : next - colon - 1);
    if (name.empty()) {
        // A line with an empty name sets the defaults, as one without a colon does.
        default_hint.Parse(body);
        return default_hint;
    }
    // A named line starts from the defaults as they stand now and replaces any earlier hint of
    // that name as a whole. After the default "Decay=3", the line "Brushes: Capacity=20" stores
    // both settings under Brushes.
    PoolHint hint = default_hint;
    hint.Parse(body);
    if (!hints_map) hints_map.emplace();
    (*hints_map)[name] = hint;
    return hint;
}

void PoolManager::AddHint(std::string_view text) {
    // The lines in Hints must be read first. ParseHint could otherwise create the map with this
    // one entry, and GetHint, finding a map, would not read them any more.
    if (!hints_map) InitHintsMap();
    std::string name;
    const PoolHint hint = ParseHint(text, name);
    for (Pool* pool : AllPools()) {
        if (pool->name == name) ApplyHint(*pool, hint);
    }
}

PoolHint PoolManager::GetHint(const std::string& name) {
    if (!hints_map) InitHintsMap();
    const auto found = name.empty() ? hints_map->end() : hints_map->find(name);
    // A name without a line of its own gets a blank hint rather than default_hint, so the defaults
    // reach a pool through named lines alone.
    return found == hints_map->end() ? PoolHint() : found->second;
}

void PoolManager::ApplyHint(Pool& pool, const PoolHint& hint) {
    // The decay first: the capacity's setter looks at it.
    if (hint.DecayIsSet) pool.setDecay(hint.Decay);
    if (hint.CapacityIsSet) pool.setCapacity(hint.Capacity);
    if (hint.ClearIsSet) pool.autoClear = hint.Clear;
}

void PoolManager::Decay(float seconds) {
    // Goes over a copy, so the loop holds even if clearing a pool changes the list.
    for (Pool* pool : std::vector<Pool*>(Decaying())) {
        const int n = pool->count();
        const int c = pool->capacity();
        // This also keeps the excess above zero for the division below.
        if (n <= c) continue;
        const int excess = n - c;
        // The share of the excess that is in use, negative when fewer than the capacity are
        // active. With capacity 10, 30 objects and 15 active it is 5 / 20 = 0.25.
        const float used = static_cast<float>(pool->countActive() - c) / static_cast<float>(excess);
        float m = pool->decayingMaximum;
        if (m <= used) {
            m = used;
        } else if (m <= pool->decayThreshold) {
            // The remembered peak m halves every decay() seconds unless use pushes it up again.
            // Once it is down to the threshold, the part of the excess above the peak is cleared:
            // m = 0.5 with an excess of 20 asks for 10. The peak then restarts at 1, so the next
            // trim has to wait as well.
            pool->Clear(static_cast<int>(std::ceil((1 - m) * static_cast<float>(excess))), 0);
            m = 1;
        } else {
            m *= std::exp2(-seconds / pool->decay());
        }
        pool->decayingMaximum = m;
    }
}

void PoolManager::OnDestroyed() {
    // Unregister erases from the shared list, so the loops need a copy. Pools without
    // autoUnregister stay listed for the next manager that is enabled.
    const std::vector<Pool*> pools(AllPools());
    for (Pool* pool : pools) {
        if (pool->autoClear || pool->autoUnregister) pool->Clear(-1, -1);
    }
    for (Pool* pool : pools) {
        if (pool->autoUnregister) Unregister(*pool);
    }
}

void PoolManager::Update() { Decay(Time::Delta()); }

}  // namespace Zelk::ToolKit::Coloring
