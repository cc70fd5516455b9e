/*
 * Precomputes, for each small move of a brush, which of its pixels a stamp can skip, and picks the
 * matching map as a stroke advances. Update writes one map per move in the window, with entries in
 * the form that Paint decodes. The painter remembers the last position and turns each Move into an
 * offset for the cache, falling back to the map of (0, 0) when a stroke starts. Each move should
 * be stamped before the next, since the maps assume the brush was painted at the previous
 * position.
 */
#include "toolkit/imaging/legacy/skipmap_cache.h"

#include <cmath>

namespace Zelk::Modules::ToolKit::Scenario {

void SkipmapCache::Update(const Pixmap<Color32>* pixmap, int rX, int rY) {
    if (!pixmap) return;
    const GridView<Color32> brush = pixmap->View();
    const int count = brush.Count();
    // Guards only the sizes. The maps below are rebuilt on every call, as the colours may have
    // changed under the same pixel count.
    if (skipmaps.empty() || count != datasize || (rX >= 0 && rX != radiusX) || (rY >= 0 && rY != radiusY)) {
        if (rX >= 0) radiusX = rX;
        if (rY >= 0) radiusY = rY;
        windowW = 2 * radiusX + 1;
        windowH = 2 * radiusY + 1;
        windowArea = windowW * windowH;
        datasize = count;
        // Storage only grows, so maps may be longer than the brush. Growing can move the maps and
        // leave pointers handed out earlier dangling.
        if (std::ssize(skipmaps) < windowArea) skipmaps.resize(static_cast<std::size_t>(windowArea));
        for (Skipmap& map : skipmaps) {
            if (std::ssize(map) < datasize) map.assign(static_cast<std::size_t>(datasize), 0);
        }
    }
    for (int dy = -radiusY; dy <= radiusY; ++dy) {
        for (int dx = -radiusX; dx <= radiusX; ++dx) {
            Skipmap& map = skipmaps[ID(dx, dy)];
            bool havePainted = false;
            int nx = 0;
            int ny = 0;
            // Backwards, so that nx and ny hold the next painted pixel in reading order.
            for (int i = count - 1; i >= 0; --i) {
                const int x = i % brush.width;
                const int y = i / brush.width;
                const Color32 p = brush.pixels[i];
                bool skipped = p.a == 0;
                // The map of (0, 0) skips only transparent pixels, because it also serves first
                // stamps and moves outside the window, where nothing is known of the canvas.
                if (!skipped && (dx != 0 || dy != 0)) {
                    const int qx = x + dx;
                    const int qy = y + dy;
                    if (qx >= 0 && qy >= 0 && qx < brush.width && qy < brush.height) {
                        const Color32 q = brush.At(qx, qy);
                        // After a move by (dx, dy), p lies where q was stamped before. In an
                        // opaque row of 5 in one colour with dx 1, only x 4 is painted and entry 0
                        // jumps 4 ahead.
                        skipped = q.a == 255 && q.r == p.r && q.g == p.g && q.b == p.b;
                    }
                }
                if (!skipped) {
                    map[i] = 0;
                    havePainted = true;
                    nx = x;
                    ny = y;
                } else if (!havePainted) {
                    map[i] = 0xFFFFFFFFu;
                } else {
                    map[i] = (static_cast<std::uint32_t>(ny - y) & 0xFFFF) << 16 |
                             (static_cast<std::uint32_t>(nx - x) & 0xFFFF);
                }
            }
        }
    }
}

int SkipmapCache::ID(int dx, int dy) const {
    // With both radii 1 the ids run from 0 for (-1, -1) to 8 for (1, 1), and a move of (2, 0) gets
    // 4, the centre.
    if (std::abs(dx) > radiusX || std::abs(dy) > radiusY) dx = dy = 0;
    return (dx + radiusX) + windowW * (dy + radiusY);
}

const Skipmap* SkipmapCache::operator()(int dx, int dy) const {
    if (skipmaps.empty()) return nullptr;
    return &skipmaps[static_cast<std::size_t>(ID(dx, dy))];
}

Pixmap<Color32> PixmapPainter::CircleBrush(float size, float feather, Color32 color) {
    const int n = Math::CeilToInt(size);
    Pixmap<Color32> brush(n, n);
    const float centre = (static_cast<float>(n) - 1) * 0.5f;
    // Size counts only through n, so 4.2 and 5 give the same brush. The alpha of the colour is not
    // used.
    brush.ApplyCircle(centre, centre, (static_cast<float>(n) - feather) * 0.5f, feather,
                      [&](int, int, const Color32&, float coverage) {
                          return Color32(color.r, color.g, color.b,
                                         static_cast<std::uint8_t>(
                                             Newer::ImageProcessing::GridOperations::SaturatingInt(coverage * 255)));
                      });
    return brush;
}

void PixmapPainter::SetBrush(const std::shared_ptr<Pixmap<Color32>>& brush) {
    SetBrush(brush, brush ? std::make_shared<SkipmapCache>(brush.get(), 1, 1) : nullptr);
}

void PixmapPainter::SetBrush(const std::shared_ptr<Pixmap<Color32>>& brush, std::shared_ptr<SkipmapCache> cache) {
    brush_ = brush;
    skipmap_cache = std::move(cache);
    is_stroke = false;
    // Has to follow the change of cache, as the old map belongs to the cache just released.
    SetSkipmap(0, 0);
}

void PixmapPainter::SetSkipmap(int dx, int dy) { skipmap_ = skipmap_cache ? (*skipmap_cache)(dx, dy) : nullptr; }

void PixmapPainter::Move(int x, int y, bool end_stroke) {
    if (end_stroke) {
        is_stroke = false;
        SetSkipmap(0, 0);
    }
    // The first point keeps the map already set and only records its position.
    if (!is_stroke) {
        is_stroke = true;
    } else if (x == prev_x && y == prev_y) {
        return;
    } else {
        SetSkipmap(x - prev_x, y - prev_y);
    }
    prev_x = x;
    prev_y = y;
}

void PixmapPainter::EndStroke() {
    is_stroke = false;
    SetSkipmap(0, 0);
}

}  // namespace Zelk::Modules::ToolKit::Scenario
