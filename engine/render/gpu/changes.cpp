#include "engine/render/gpu/changes.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace Engine::Gpu {
namespace {

/// How far ahead a step is looked for in the other picture's, past one that it lacks: as many as an object that
/// appears or goes draws at once, say.
constexpr std::size_t kLookAhead = 16;

/// A key of the key so far and the next, in which the order of the steps counts.
std::uint64_t Mixed(std::uint64_t key, std::uint64_t next) {
    key ^= next + 0x9e3779b97f4a7c15 + (key << 6) + (key >> 2);
    key ^= key >> 31;
    key *= 0xbf58476d1ce4e5b9;
    return key ^ (key >> 29);
}

std::int64_t AreaOf(RectInt rect) {
    return rect.width <= 0 || rect.height <= 0 ? 0 : static_cast<std::int64_t>(rect.width) * rect.height;
}

RectInt Bounds(RectInt a, RectInt b) {
    const int x = std::min(a.x, b.x);
    const int y = std::min(a.y, b.y);
    return {x, y, std::max(a.XMax(), b.XMax()) - x, std::max(a.YMax(), b.YMax()) - y};
}

bool Overlap(RectInt a, RectInt b) { return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax(); }

RectInt Within(RectInt rect, RectInt whole) {
    const int x0 = std::max(rect.x, whole.x);
    const int y0 = std::max(rect.y, whole.y);
    const int x1 = std::min(rect.XMax(), whole.XMax());
    const int y1 = std::min(rect.YMax(), whole.YMax());
    return x1 > x0 && y1 > y0 ? RectInt{x0, y0, x1 - x0, y1 - y0} : RectInt{};
}

/// Rectangles that hold all that was added to them, none overlapping another, and no more than so many.
class Parts {
public:
    explicit Parts(std::size_t most) : most_(most) {}

    void Add(RectInt area) {
        if (AreaOf(area) == 0) return;
        // Most of what changes lies where something changed already.
        for (const RectInt part : parts_) {
            if (Bounds(part, area) == part) return;
        }
        parts_.push_back(area);
        Settle(parts_.size() - 1);
        if (parts_.size() <= most_) return;
        // Too many: the two that waste least by being joined are.
        std::int64_t fewest = std::numeric_limits<std::int64_t>::max();
        std::pair<std::size_t, std::size_t> pair;
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            for (std::size_t k = i + 1; k < parts_.size(); ++k) {
                const std::int64_t waste = AreaOf(Bounds(parts_[i], parts_[k])) - AreaOf(parts_[i]) - AreaOf(parts_[k]);
                if (waste < fewest) {
                    fewest = waste;
                    pair = {i, k};
                }
            }
        }
        parts_[pair.first] = Bounds(parts_[pair.first], parts_[pair.second]);
        parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(pair.second));
        Settle(pair.first);
    }

    std::vector<RectInt> Take() { return std::move(parts_); }

private:
    /// Joins the part at `index` with every other that it overlaps, until none does.
    void Settle(std::size_t index) {
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t k = 0; k < parts_.size(); ++k) {
                if (k == index || !Overlap(parts_[k], parts_[index])) continue;
                parts_[index] = Bounds(parts_[index], parts_[k]);
                parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(k));
                if (k < index) --index;
                joined = true;
                break;
            }
        }
    }

    std::size_t most_;
    std::vector<RectInt> parts_;
};

}  // namespace

void Changes::Restart(std::uint64_t key, RectInt whole, bool stencilKnown) {
    steps_.clear();
    steps_.push_back({key, whole});
    known_ = true;
    stencilKnown_ = stencilKnown;
}

void Changes::Add(std::uint64_t key, RectInt area) {
    if (known_) steps_.push_back({key, area});
}

void Changes::StencilCleared(RectInt whole) {
    Add(0x57e9c11, whole);
    stencilKnown_ = true;
}

void Changes::TestsStencil() {
    if (!stencilKnown_) known_ = false;
}

void Changes::Forget() {
    known_ = false;
    shownKnown_ = false;
}

std::vector<RectInt> Changes::Show(RectInt whole) {
    const bool comparable = known_ && shownKnown_;
    Parts parts(kMostParts);
    if (comparable) {
        // Steps that both pictures have, in the same order, leave their pixels alone; any such pairing will do, and
        // one is found by walking both, looking a little ahead past a step that one lacks.
        const std::vector<Step>& before = shown_;
        const std::vector<Step>& now = steps_;
        const auto same = [&](std::size_t i, std::size_t k) { return before[i].key == now[k].key; };
        std::size_t i = 0;
        std::size_t k = 0;
        while (i < before.size() && k < now.size()) {
            if (same(i, k)) {
                ++i;
                ++k;
                continue;
            }
            std::size_t skipBefore = 0;
            std::size_t skipNow = 0;
            for (std::size_t ahead = 1; ahead <= kLookAhead; ++ahead) {
                if (i + ahead < before.size() && same(i + ahead, k)) {
                    skipBefore = ahead;
                    break;
                }
                if (k + ahead < now.size() && same(i, k + ahead)) {
                    skipNow = ahead;
                    break;
                }
            }
            if (skipBefore == 0 && skipNow == 0) skipBefore = skipNow = 1;
            for (; skipBefore > 0; --skipBefore) parts.Add(Within(before[i++].area, whole));
            for (; skipNow > 0; --skipNow) parts.Add(Within(now[k++].area, whole));
        }
        for (; i < before.size(); ++i) parts.Add(Within(before[i].area, whole));
        for (; k < now.size(); ++k) parts.Add(Within(now[k].area, whole));
    }
    std::swap(shown_, steps_);
    steps_.clear();
    shownKnown_ = known_;
    known_ = false;
    if (!comparable) return {whole};
    std::vector<RectInt> changed = parts.Take();
    // Much of it changed: one whole show costs less than several parts.
    std::int64_t area = 0;
    for (const RectInt part : changed) area += AreaOf(part);
    if (4 * area >= 3 * AreaOf(whole)) return {whole};
    return changed;
}

void StepsKey::Restart(std::uint64_t key, bool stencilKnown) {
    key_ = Mixed(0x3b1f0d7, key);
    known_ = true;
    stencilKnown_ = stencilKnown;
}

void StepsKey::Add(std::uint64_t key) {
    if (known_) key_ = Mixed(key_, key);
}

void StepsKey::StencilCleared() {
    Add(0x57e9c11);
    stencilKnown_ = true;
}

void StepsKey::TestsStencil() {
    if (!stencilKnown_) known_ = false;
}

void StepsKey::Forget() { known_ = false; }

std::optional<std::uint64_t> StepsKey::Key() const { return known_ ? std::optional(key_) : std::nullopt; }

}  // namespace Engine::Gpu
