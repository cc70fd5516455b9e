/*
 * Places images in a rectangle by holding its area as a binary tree whose leaves are either free
 * or filled exactly by one image. Pack orders the sizes, rounds each, asks the root for a free
 * leaf, and has that leaf split until one piece matches the image. When no leaf is large enough, a
 * growing target is enlarged at the root and a fixed one throws. A final walk over the leaves
 * writes each rectangle to the slot of its input index, which serves as the image id throughout.
 */
#include "toolkit/engine/older/tree_bin_packer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/base/math/scalar.h"

namespace Zelk::Modules::ToolKit::Scenario::TreeBinPacker {
namespace {

struct rectangle {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;

    int area() const { return w * h; }
    int max_side() const { return std::max(w, h); }
    bool can_contain(int width, int height) const { return w >= width && h >= height; }
    bool is_congruent_with(int width, int height) const { return w == width && h == height; }
    // Both parts keep the full width and together cover the rectangle without overlap: 4x8 cut at
    // 3 gives 4x3 above 4x5.
    void split_vert(int at, rectangle& top, rectangle& bottom) const {
        top = {x, y, w, at};
        bottom = {x, y + at, w, h - at};
    }
    void split_horz(int at, rectangle& left, rectangle& right) const {
        left = {x, y, at, h};
        right = {x + at, y, w - at, h};
    }
    /// Compares with the image's height on both sides, as the packer always has: for a positive height this holds
    /// exactly when the rectangle is taller than wide.
    bool should_split_vertically(int width, int height) const {
        // These two tests must come first. With one side already exact, cutting along that side
        // would give a first child as large as its parent, and split_node would recurse without
        // end.
        if (w == width) return true;
        if (h == height) return false;
        return (h - height) * w > h * (w - height);
    }
    // Precondition: the image is no larger than the target on at least one side, since the added
    // strip takes its length from the target. When either direction would do, the mode compares
    // the resulting areas or the resulting side lengths.
    bool should_grow_vertically(int width, int height) const {
        const bool tooLow = h < height;
        const bool tooNarrow = w < width;
        if (tooLow && tooNarrow) throw PackerException("Unable to grow!");
        if (tooLow) return true;
        if (tooNarrow) return false;
        if (grow_mode() == GrowMode::Area) return w * (h + height) < h * (w + width);
        return h + height < w + width;
    }
    void grow(int width, int height) {
        w += width;
        h += height;
    }
};

// A node has both children or neither, and they tile its rect. Only a leaf carries an image id; -1
// marks a free leaf or an inner node.
struct rect_node {
    int img_id = -1;
    rectangle rect;
    std::unique_ptr<rect_node> child0;
    std::unique_ptr<rect_node> child1;

    bool is_leaf() const { return !child0; }
    bool is_empty_leaf() const { return is_leaf() && img_id < 0; }

    std::unique_ptr<rect_node> clone() const {
        auto copy = std::make_unique<rect_node>();
        copy->img_id = img_id;
        copy->rect = rect;
        if (child0) copy->child0 = child0->clone();
        if (child1) copy->child1 = child1->clone();
        return copy;
    }

    // Depth first, child0 before child1, so the result is the first leaf that fits, not the
    // tightest one.
    rect_node* find_empty_leaf(int w, int h) {
        if (is_leaf()) return is_empty_leaf() && rect.can_contain(w, h) ? this : nullptr;
        if (rect_node* found = child0->find_empty_leaf(w, h)) return found;
        return child1->find_empty_leaf(w, h);
    }

    // Call it on a free leaf: an id already held here is not checked for. Placing 4x3 in 10x8 cuts
    // the width first, into 4x8 and 6x8, then cuts 4x8 into 4x3 and 4x5; the 4x3 piece takes the
    // id and the other two stay free.
    void split_node(int w, int h, int id) {
        if (!is_leaf()) throw PackerException("Attempted to split non-leaf");
        if (!rect.can_contain(w, h)) throw PackerException("Attempted to place an img in a node it doesn't fit");
        if (rect.is_congruent_with(w, h)) {
            img_id = id;
            return;
        }
        child0 = std::make_unique<rect_node>();
        child1 = std::make_unique<rect_node>();
        if (rect.should_split_vertically(w, h)) {
            rect.split_vert(h, child0->rect, child1->rect);
        } else {
            rect.split_horz(w, child0->rect, child1->rect);
        }
        child0->split_node(w, h, id);
    }

    // Adds a strip and places the image in it. In Side mode a 10x4 target given 6x3 grows down, as
    // 7 is less than 16, to 10x7; the new 10x3 strip then holds the image and a free 4x3.
    void grow_node(int w, int h, int id) {
        if (is_empty_leaf()) throw PackerException("Attempted to grow an empty leaf");
        // The copy must be taken before rect grows, because it becomes child0 and has to keep the
        // old bounds and placements.
        std::unique_ptr<rect_node> copy = clone();
        auto added = std::make_unique<rect_node>();
        if (rect.should_grow_vertically(w, h)) {
            added->rect = {rect.x, rect.y + rect.h, rect.w, h};
            rect.grow(0, h);
        } else {
            added->rect = {rect.x + rect.w, rect.y, w, rect.h};
            rect.grow(w, 0);
        }
        img_id = -1;
        child0 = std::move(copy);
        child1 = std::move(added);
        child1->split_node(w, h, id);
    }

    template <class Callback>
    void walk(const Callback& callback) const {
        if (is_leaf()) {
            if (img_id >= 0) callback(img_id, rect);
            return;
        }
        child0->walk(callback);
        child1->walk(callback);
    }
};

// Ranking NaN explicitly keeps the order consistent, which sorting requires; with plain
// comparisons NaN would seem equal to every number.
int Compare(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) ? (std::isnan(b) ? 0 : -1) : 1;
    return a < b ? -1 : a > b ? 1 : 0;
}

}  // namespace

// Returned by reference so that callers can assign to it. It is read at each growth decision, not
// once per Pack.
GrowMode& grow_mode() {
    static GrowMode mode = GrowMode::Side;
    return mode;
}

int SizeAreaCmp(Vector2 vA, Vector2 vB) { return Compare(vA.x * vA.y, vB.x * vB.y); }
int SizeMaxCmp(Vector2 vA, Vector2 vB) { return Compare(std::max(vA.x, vA.y), std::max(vB.x, vB.y)); }

std::vector<Rect> Pack(std::span<const Vector2> sizes, int w, int h) { return Pack(sizes, w, h, false); }

std::vector<Rect> Pack(std::span<const Vector2> sizes, int& w, int& h, bool growing) {
    // Clearing both here makes an empty input report a 0x0 target.
    if (growing) w = h = 0;
    std::vector<std::pair<int, Vector2>> order;
    for (int i = 0; i < static_cast<int>(sizes.size()); ++i) order.emplace_back(i, sizes[static_cast<std::size_t>(i)]);
    // The later sort decides first, and stability keeps this area order among equal longer sides:
    // 4x4, 8x1, 8x2 become 8x2, 8x1, 4x4. Full ties stay in input order.
    std::ranges::stable_sort(order, [](const auto& a, const auto& b) { return SizeAreaCmp(a.second, b.second) > 0; });
    std::ranges::stable_sort(order, [](const auto& a, const auto& b) { return SizeMaxCmp(a.second, b.second) > 0; });

    std::unique_ptr<rect_node> root;
    for (const auto& [id, size] : order) {
        const int iw = Math::RoundToInt(size.x);
        const int ih = Math::RoundToInt(size.y);
        if (!root) {
            root = std::make_unique<rect_node>();
            // A growing target starts exactly as large as the first image, so that image fills the
            // root without a split.
            root->rect = growing ? rectangle{0, 0, iw, ih} : rectangle{0, 0, w, h};
            root->split_node(iw, ih, id);
        } else if (rect_node* leaf = root->find_empty_leaf(iw, ih)) {
            leaf->split_node(iw, ih, id);
        } else if (growing) {
            root->grow_node(iw, ih, id);
        } else {
            throw PackerException("Images do not fit into a " + std::to_string(w) + "x" + std::to_string(h) +
                                  " rectangle");
        }
    }

    std::vector<Rect> placements(sizes.size());
    if (!root) return placements;
    if (growing) {
        w = root->rect.w;
        h = root->rect.h;
    }
    root->walk([&](int id, const rectangle& r) {
        placements[static_cast<std::size_t>(id)] =
            Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.w), static_cast<float>(r.h));
    });
    return placements;
}

}  // namespace Zelk::Modules::ToolKit::Scenario::TreeBinPacker
