#pragma once

#include <vector>

#include "toolkit/imaging/legacy/pixmap.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// For a brush and every small move between two stamps, the skip map that leaves out the brush pixels that cannot
/// change the canvas: transparent ones, and those the previous stamp covered with an opaque pixel of their colour.
class SkipmapCache {
public:
    int datasize = 0;
    std::vector<Skipmap> skipmaps;
    int radiusX = 0;
    int radiusY = 0;
    int windowW = 0;
    int windowH = 0;
    int windowArea = 0;

    explicit SkipmapCache(const Pixmap<Color32>* pixmap = nullptr, int rX = -1, int rY = -1) { Update(pixmap, rX, rY); }

    /// A negative radius keeps the present one.
    void Update(const Pixmap<Color32>* pixmap, int rX = -1, int rY = -1);
    /// A move outside the window gives the map of (0, 0).
    int ID(int dx, int dy) const;
    /// None when there are no maps.
    const Skipmap* operator()(int dx, int dy) const;
};

/// Follows a stroke and hands out the skip map for the next stamp of its brush.
class PixmapPainter {
public:
    PixmapPainter() : skipmap_cache(std::make_shared<SkipmapCache>()) {}

    static Pixmap<Color32> CircleBrush(float size, float feather = 1) {
        return CircleBrush(size, feather, Color32(255, 255, 255, 255));
    }
    /// Round, `ceil(size)` pixels square, its coverage in the alpha of `color`.
    static Pixmap<Color32> CircleBrush(float size, float feather, Color32 color);

    void SetBrush(const std::shared_ptr<Pixmap<Color32>>& brush);
    void SetBrush(const std::shared_ptr<Pixmap<Color32>>& brush, std::shared_ptr<SkipmapCache> cache);
    void SetSkipmap(int dx, int dy);
    void Move(int x, int y, bool end_stroke = false);
    void EndStroke();

    bool IsStroke() const { return is_stroke; }
    const std::shared_ptr<Pixmap<Color32>>& Brush() const { return brush_; }
    /// Keeps the cache.
    void ReplaceBrush(std::shared_ptr<Pixmap<Color32>> brush) { brush_ = std::move(brush); }
    /// The map for the next stamp; none paints every pixel.
    const Skipmap* GetSkipmap() const { return skipmap_; }
    void SetSkipmap(const Skipmap* value) { skipmap_ = value; }

private:
    std::shared_ptr<SkipmapCache> skipmap_cache;
    const Skipmap* skipmap_ = nullptr;
    std::shared_ptr<Pixmap<Color32>> brush_;
    bool is_stroke = false;
    int prev_x = 0;
    int prev_y = 0;
};

}  // namespace Zelk::Modules::ToolKit::Scenario
