#include "toolkit/coloring/painting.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "engine/base/thread_pool.h"
#include "engine/render/mesh.h"
#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/imaging/quantization.h"
#include "toolkit/imaging/resampling.h"

namespace Zelk::ToolKit::Coloring {
namespace {

constexpr int kHaloPixels = 16;
constexpr int kCellSize = 8;
/// Two colours of the artwork this far apart, in the sum of their channels, meet at a contour line.
constexpr int kColourEdge = 90;
constexpr std::int32_t kTagHalfDepth = 0x4444;
constexpr std::int32_t kTagFullDepth = 0x8888;
constexpr int kLargestTile = 1024;

int ColourDistance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// Coverage of every pixel within `radius` of a marked one, with a soft rim of one pixel: a two-pass chamfer distance,
/// in thirds of a pixel, so that the cost does not grow with the radius.
std::vector<std::uint8_t> Grown(Int2D size, const std::vector<std::uint8_t>& marked, float radius) {
    constexpr int kFar = 1 << 28;
    const int w = size.X;
    const int h = size.Y;
    std::vector<int> d(marked.size(), kFar);
    for (std::size_t i = 0; i < marked.size(); ++i) {
        if (marked[i]) d[i] = 0;
    }
    const auto relax = [&](int x, int y, int dx, int dy, int cost) {
        const int xx = x + dx;
        const int yy = y + dy;
        if (xx < 0 || yy < 0 || xx >= w || yy >= h) return;
        int& here = d[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
        here = std::min(here, d[static_cast<std::size_t>(xx) + static_cast<std::size_t>(yy) * w] + cost);
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            relax(x, y, -1, 0, 3);
            relax(x, y, 0, -1, 3);
            relax(x, y, -1, -1, 4);
            relax(x, y, 1, -1, 4);
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            relax(x, y, 1, 0, 3);
            relax(x, y, 0, 1, 3);
            relax(x, y, 1, 1, 4);
            relax(x, y, -1, 1, 4);
        }
    }
    std::vector<std::uint8_t> out(marked.size(), 0);
    for (std::size_t i = 0; i < d.size(); ++i) {
        const float cover = std::clamp(radius + 0.5f - static_cast<float>(d[i]) / 3.f, 0.f, 1.f);
        out[i] = static_cast<std::uint8_t>(cover * 255);
    }
    return out;
}

struct Writer {
    std::vector<std::uint8_t> bytes;
    template <class T>
    void Put(T value) {
        const auto at = bytes.size();
        bytes.resize(at + sizeof(T));
        std::memcpy(bytes.data() + at, &value, sizeof(T));
    }
};

struct Reader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    template <class T>
    bool Get(T& value) {
        if (bytes.size() - at < sizeof(T)) return false;
        std::memcpy(&value, bytes.data() + at, sizeof(T));
        at += sizeof(T);
        return true;
    }
};

}  // namespace

std::shared_ptr<const ZoneTemplate> BakeTemplate(Int2D size, Vector2 origin, float unitsPerPixel,
                                                 std::vector<std::uint8_t> mask, const std::vector<Color32>& colours,
                                                 float contourWidth) {
    auto zone = std::make_shared<ZoneTemplate>();
    zone->size = size;
    zone->origin = origin;
    zone->unitsPerPixel = unitsPerPixel;
    zone->mask = std::move(mask);
    // The contour runs along the zone's rim and between areas of different colour.
    std::vector<std::uint8_t> edges(zone->mask.size(), 0);
    std::unordered_map<std::uint32_t, int> counts;
    int covered = 0;
    for (int y = 0; y < size.Y; ++y) {
        for (int x = 0; x < size.X; ++x) {
            const int i = x + y * size.X;
            if (!zone->mask[i]) continue;
            ++covered;
            const Color32 c = colours[i];
            ++counts[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b];
            bool edge = x == 0 || y == 0 || x == size.X - 1 || y == size.Y - 1;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
                if (edge) break;
                const int j = (x + dx) + (y + dy) * size.X;
                edge = !zone->mask[j] || (ColourDistance(c, colours[j]) > kColourEdge && i < j);
            }
            edges[i] = edge ? 1 : 0;
        }
    }
    if (covered == 0) return nullptr;
    zone->ink = Grown(size, edges, contourWidth * 0.5f);
    for (std::size_t i = 0; i < zone->ink.size(); ++i) {
        if (!zone->mask[i]) zone->ink[i] = 0;
    }
    zone->halo = Grown(size, zone->mask, kHaloPixels);
    auto common = std::max_element(counts.begin(), counts.end(),
                                   [](const auto& a, const auto& b) { return a.second < b.second; });
    zone->mostCommonColor =
        Color32(static_cast<std::uint8_t>(common->first >> 16), static_cast<std::uint8_t>(common->first >> 8),
                static_cast<std::uint8_t>(common->first), 255);
    zone->cellSize = kCellSize;
    zone->cells = {(size.X + kCellSize - 1) / kCellSize, (size.Y + kCellSize - 1) / kCellSize};
    zone->cellArea.assign(static_cast<std::size_t>(zone->cells.X) * zone->cells.Y, 0);
    for (int y = 0; y < size.Y; ++y) {
        for (int x = 0; x < size.X; ++x) {
            if (zone->mask[x + y * size.X]) ++zone->cellArea[x / kCellSize + (y / kCellSize) * zone->cells.X];
        }
    }
    // A cell that the zone only grazes is not asked for.
    const int least = kCellSize * kCellSize / 4;
    for (int& area : zone->cellArea) {
        if (area < least) area = 0;
        if (area > 0) ++zone->referenceCount;
    }
    return zone;
}

std::shared_ptr<const ZoneTemplate> BakeTemplate(std::span<const ZonePart> parts, float pixelsPerUnit,
                                                 float contourWidth, int maxSide) {
    if (parts.empty() || pixelsPerUnit <= 0) return nullptr;
    bool any = false;
    Vector2 low;
    Vector2 high;
    for (const ZonePart& part : parts) {
        for (const Vector3& vertex : part.mesh->Vertices()) {
            const Vector3 v = part.toZone.MultiplyPoint(vertex);
            if (!any) low = high = Vector2(v.x, v.y);
            any = true;
            low = Vector2(std::min(low.x, v.x), std::min(low.y, v.y));
            high = Vector2(std::max(high.x, v.x), std::max(high.y, v.y));
        }
    }
    if (!any) return nullptr;
    const Vector2 extent = high - low;
    float ppu = pixelsPerUnit;
    if (std::max(extent.x, extent.y) * ppu > static_cast<float>(maxSide - 2 * (kHaloPixels + 2))) {
        ppu = static_cast<float>(maxSide - 2 * (kHaloPixels + 2)) / std::max(extent.x, extent.y);
    }
    const float upp = 1 / ppu;
    // Room round the zone for its halo.
    constexpr int kMargin = kHaloPixels + 2;
    const Vector2 origin = low - Vector2(kMargin * upp, kMargin * upp);
    const Int2D size(static_cast<int>(std::ceil(extent.x * ppu)) + 2 * kMargin,
                     static_cast<int>(std::ceil(extent.y * ppu)) + 2 * kMargin);
    std::vector<std::uint8_t> mask(static_cast<std::size_t>(size.X) * size.Y, 0);
    std::vector<Color32> colours(mask.size(), Color32(255, 255, 255, 255));
    for (const ZonePart& part : parts) {
        const auto& vertices = part.mesh->Vertices();
        const auto& triangles = part.mesh->Triangles();
        const auto& vertexColours = part.mesh->Colors();
        for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
            Vector2 p[3];
            for (int k = 0; k < 3; ++k) {
                const Vector3 v = part.toZone.MultiplyPoint(vertices[static_cast<std::size_t>(triangles[t + k])]);
                p[k] = (Vector2(v.x, v.y) - origin) * ppu;
            }
            const Color32 colour = vertexColours.empty() ? Color32(255, 255, 255, 255)
                                                         : vertexColours[static_cast<std::size_t>(triangles[t])];
            if (colour.a < 8) continue;
            const float area = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y);
            if (std::abs(area) < 1e-6f) continue;
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].x, p[1].x, p[2].x}))));
            const int x1 = std::min(size.X - 1, static_cast<int>(std::ceil(std::max({p[0].x, p[1].x, p[2].x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({p[0].y, p[1].y, p[2].y}))));
            const int y1 = std::min(size.Y - 1, static_cast<int>(std::ceil(std::max({p[0].y, p[1].y, p[2].y}))));
            const float sign = area > 0 ? 1.f : -1.f;
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const Vector2 c(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    bool inside = true;
                    for (int k = 0; k < 3 && inside; ++k) {
                        const Vector2 a = p[k];
                        const Vector2 b = p[(k + 1) % 3];
                        inside = sign * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) >= 0;
                    }
                    if (!inside) continue;
                    const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * size.X;
                    mask[i] = 255;
                    colours[i] = colour;  // later triangles lie in front
                }
            }
        }
    }
    return BakeTemplate(size, origin, upp, std::move(mask), colours, contourWidth);
}

TiledCanvas::TiledCanvas(std::shared_ptr<const ZoneTemplate> zone, int tileSize)
    : zone_(std::move(zone)), tileSize_(std::clamp(tileSize, 8, kLargestTile)) {}

TiledCanvas::Tile& TiledCanvas::TileFor(int x, int y) {
    const Key key{x / tileSize_, y / tileSize_};
    auto found = tiles_.find(key);
    if (found == tiles_.end()) {
        found = tiles_.emplace(key, std::make_shared<Tile>(tileSize_, tileSize_, Color32(0, 0, 0, 0))).first;
    } else if (auto flag = shared_.find(key); flag != shared_.end()) {
        // A job still reads this tile: write into a copy of it.
        found->second = std::make_shared<Tile>(found->second->Copy());
        shared_.erase(flag);
    }
    return *found->second;
}

void TiledCanvas::MarkDirty(int x0, int y0, int x1, int y1) {
    if (!dirty_) {
        dirty_ = std::pair{Int2D(x0, y0), Int2D(x1, y1)};
        return;
    }
    dirty_->first = Int2D(std::min(dirty_->first.X, x0), std::min(dirty_->first.Y, y0));
    dirty_->second = Int2D(std::max(dirty_->second.X, x1), std::max(dirty_->second.Y, y1));
}

bool TiledCanvas::Stamp(Vector2 centre, float radius, Color32 colour, bool eraser) {
    if (radius <= 0 || !std::isfinite(centre.x) || !std::isfinite(centre.y)) return false;
    const ZoneTemplate& zone = *zone_;
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - radius - 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - radius - 1)));
    const int x1 = std::min(zone.size.X, static_cast<int>(std::ceil(centre.x + radius + 1)));
    const int y1 = std::min(zone.size.Y, static_cast<int>(std::ceil(centre.y + radius + 1)));
    bool changed = false;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (!zone.mask[zone.Index(x, y)]) continue;
            const float dx = static_cast<float>(x) + 0.5f - centre.x;
            const float dy = static_cast<float>(y) + 0.5f - centre.y;
            const float cover = std::clamp(radius - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            if (cover <= 0) continue;
            const Color32 old = Paint(x, y);
            Color32 now = old;
            if (eraser) {
                now.a = static_cast<std::uint8_t>(static_cast<float>(old.a) * (1 - cover));
            } else {
                const float a = cover * static_cast<float>(colour.a) / 255.f;
                const float oldA = static_cast<float>(old.a) / 255.f;
                const float outA = a + oldA * (1 - a);
                const auto mix = [&](std::uint8_t src, std::uint8_t dst) {
                    return static_cast<std::uint8_t>(
                        std::lround((static_cast<float>(src) * a + static_cast<float>(dst) * oldA * (1 - a)) / outA));
                };
                now = Color32(mix(colour.r, old.r), mix(colour.g, old.g), mix(colour.b, old.b),
                              static_cast<std::uint8_t>(std::lround(outA * 255)));
            }
            if (now == old) continue;
            if (eraser && old.a == 0) continue;
            TileFor(x, y)(x % tileSize_, y % tileSize_) = now;
            changed = true;
        }
    }
    if (changed) MarkDirty(x0, y0, x1, y1);
    return changed;
}

bool TiledCanvas::Line(Vector2 from, Vector2 to, float radius, Color32 colour, bool eraser, float spacing) {
    const float length = (to - from).Magnitude();
    const float step = std::max(radius * spacing, 0.5f);
    const int count = std::min(4096, static_cast<int>(length / step));
    bool changed = false;
    for (int i = 1; i <= count; ++i) {
        changed |= Stamp(from + (to - from) * (static_cast<float>(i) * step / length), radius, colour, eraser);
    }
    changed |= Stamp(to, radius, colour, eraser);
    return changed;
}

void TiledCanvas::Fill(Color32 colour) {
    const ZoneTemplate& zone = *zone_;
    for (int y = 0; y < zone.size.Y; ++y) {
        for (int x = 0; x < zone.size.X; ++x) {
            if (zone.mask[zone.Index(x, y)]) TileFor(x, y)(x % tileSize_, y % tileSize_) = colour;
        }
    }
    MarkDirty(0, 0, zone.size.X, zone.size.Y);
}

void TiledCanvas::Clear() {
    tiles_.clear();
    shared_.clear();
    MarkDirty(0, 0, zone_->size.X, zone_->size.Y);
}

Color32 TiledCanvas::Paint(int x, int y) const {
    if (x < 0 || y < 0) return Color32(0, 0, 0, 0);
    const auto found = tiles_.find(Key{x / tileSize_, y / tileSize_});
    return found == tiles_.end() ? Color32(0, 0, 0, 0) : (*found->second)(x % tileSize_, y % tileSize_);
}

void TiledCanvas::Load(const Pixmap<Color32>& painting) {
    Clear();
    const ZoneTemplate& zone = *zone_;
    const int w = std::min(painting.Width(), zone.size.X);
    const int h = std::min(painting.Height(), zone.size.Y);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Color32 c = painting(x, y);
            if (c.a != 0 && zone.mask[zone.Index(x, y)]) TileFor(x, y)(x % tileSize_, y % tileSize_) = c;
        }
    }
}

Pixmap<Color32> TiledCanvas::Flatten() const {
    Pixmap<Color32> out(zone_->size, Color32(0, 0, 0, 0));
    for (const auto& [key, tile] : tiles_) {
        for (int y = 0; y < tileSize_; ++y) {
            const int py = key.y * tileSize_ + y;
            if (py >= out.Height()) break;
            for (int x = 0; x < tileSize_; ++x) {
                const int px = key.x * tileSize_ + x;
                if (px >= out.Width()) break;
                out(px, py) = (*tile)(x, y);
            }
        }
    }
    return out;
}

std::optional<std::pair<Int2D, Int2D>> TiledCanvas::TakeDirty() { return std::exchange(dirty_, std::nullopt); }

std::map<TiledCanvas::Key, std::shared_ptr<const TiledCanvas::Tile>> TiledCanvas::Snapshot() {
    std::map<Key, std::shared_ptr<const Tile>> out;
    for (const auto& [key, tile] : tiles_) {
        out.emplace(key, tile);
        shared_[key] = true;
    }
    return out;
}

Color32 Composite(const ZoneTemplate& zone, Color32 paint, Color32 filling, Color32 contour, int index) {
    if (!zone.mask[static_cast<std::size_t>(index)]) return Color32(0, 0, 0, 0);
    const auto mix = [](std::uint8_t a, std::uint8_t b, int t) {
        return static_cast<std::uint8_t>((a * (255 - t) + b * t + 127) / 255);
    };
    Color32 out(mix(filling.r, paint.r, paint.a), mix(filling.g, paint.g, paint.a), mix(filling.b, paint.b, paint.a),
                255);
    const int ink = zone.ink[static_cast<std::size_t>(index)];
    if (ink) out = Color32(mix(out.r, contour.r, ink), mix(out.g, contour.g, ink), mix(out.b, contour.b, ink), 255);
    return out;
}

Measure MeasureCanvas(const ZoneTemplate& zone, int tileSize,
                      const std::map<TiledCanvas::Key, std::shared_ptr<const TiledCanvas::Tile>>& tiles, float cover) {
    Measure measure;
    std::vector<int> painted(zone.cellArea.size(), 0);
    for (const auto& [key, tile] : tiles) {
        for (int y = 0; y < tileSize; ++y) {
            const int py = key.y * tileSize + y;
            if (py >= zone.size.Y) break;
            for (int x = 0; x < tileSize; ++x) {
                const int px = key.x * tileSize + x;
                if (px >= zone.size.X) break;
                if (!zone.mask[zone.Index(px, py)]) continue;
                const Color32 c = (*tile)(x, y);
                if (c.a == 0) continue;
                const double a = c.a;
                measure.sumR += c.r * a;
                measure.sumG += c.g * a;
                measure.sumB += c.b * a;
                measure.sumA += a;
                if (c.a >= 128) ++painted[px / zone.cellSize + (py / zone.cellSize) * zone.cells.X];
            }
        }
    }
    for (std::size_t i = 0; i < painted.size(); ++i) {
        const int area = zone.cellArea[i];
        if (area > 0 && static_cast<float>(painted[i]) >= cover * static_cast<float>(area)) ++measure.reached;
    }
    measure.completeness =
        zone.referenceCount > 0 ? static_cast<float>(measure.reached) / static_cast<float>(zone.referenceCount) : 0;
    return measure;
}

std::shared_ptr<ProcessingState> StartMeasure(
    std::shared_ptr<const ZoneTemplate> zone, int tileSize,
    std::map<TiledCanvas::Key, std::shared_ptr<const TiledCanvas::Tile>> tiles) {
    auto state = std::make_shared<ProcessingState>();
    Engine::ThreadPool::Queue([state, zone = std::move(zone), tileSize, tiles = std::move(tiles)] {
        if (!state->enabled.load()) return;
        state->result = MeasureCanvas(*zone, tileSize, tiles);
        state->done.store(true, std::memory_order_release);
    });
    return state;
}

std::vector<std::uint8_t> WritePainting(const PaintingFile& file, float scale, bool halfDepth, bool dither) {
    namespace Texture = ImageProcessing::PixmapTextureExtensions;
    Writer out;
    out.Put<std::int32_t>(file.tileSize);
    out.Put<std::int32_t>(static_cast<std::int32_t>(file.nonemptyTiles.size()));
    for (const auto& [x, y] : file.nonemptyTiles) {
        out.Put<std::int16_t>(x);
        out.Put<std::int16_t>(y);
    }
    Pixmap<Color32> picture = file.picture;
    if (scale < 1 && scale > 0) {
        picture = ImageProcessing::PixmapResampling::Resampled(
            picture, static_cast<int>(std::ceil(static_cast<float>(picture.Width()) * scale)),
            static_cast<int>(std::ceil(static_cast<float>(picture.Height()) * scale)));
    }
    out.Put<std::int16_t>(static_cast<std::int16_t>(picture.Width()));
    out.Put<std::int16_t>(static_cast<std::int16_t>(picture.Height()));
    std::vector<std::uint8_t> data;
    if (halfDepth) {
        Pixmap<Color32> packed = picture.Copy();
        if (dither) ImageProcessing::PixmapQuantization::DitherFloydSteinberg(packed, TextureFormat::RGBA4444);
        out.Put<std::int32_t>(kTagHalfDepth);
        data = Texture::ToBytes(packed, TextureFormat::RGBA4444);
    } else {
        out.Put<std::int32_t>(kTagFullDepth);
        data = Texture::ToBytes(picture, TextureFormat::RGBA32);
    }
    out.bytes.insert(out.bytes.end(), data.begin(), data.end());
    out.Put<std::int32_t>(file.contourCount);
    const Color32 c = file.averageColor;
    out.Put<std::uint32_t>(std::uint32_t{c.r} | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16) |
                           (std::uint32_t{c.a} << 24));
    return std::move(out.bytes);
}

std::optional<PaintingFile> ReadPainting(std::span<const std::uint8_t> bytes) {
    namespace Texture = ImageProcessing::PixmapTextureExtensions;
    Reader in{bytes};
    PaintingFile file;
    std::int32_t count = 0;
    if (!in.Get(file.tileSize) || !in.Get(count)) return std::nullopt;
    // A tile size that could not have been written, or more tiles than the file could hold, mark a damaged file.
    if (file.tileSize < 8 || file.tileSize > kLargestTile || count < 0 ||
        static_cast<std::size_t>(count) > (bytes.size() - in.at) / 4) {
        return std::nullopt;
    }
    file.nonemptyTiles.resize(static_cast<std::size_t>(count));
    for (auto& [x, y] : file.nonemptyTiles) {
        if (!in.Get(x) || !in.Get(y)) return std::nullopt;
    }
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::int32_t tag = 0;
    if (!in.Get(width) || !in.Get(height) || !in.Get(tag) || width <= 0 || height <= 0) return std::nullopt;
    const bool half = tag == kTagHalfDepth;
    const std::size_t length = static_cast<std::size_t>(width) * height * (half ? 2 : 4);
    if (bytes.size() - in.at < length + 8) return std::nullopt;
    file.picture = Pixmap<Color32>(width, height);
    Texture::FromBytes(file.picture, bytes.subspan(in.at, length),
                       half ? TextureFormat::RGBA4444 : TextureFormat::RGBA32);
    in.at += length;
    std::uint32_t average = 0;
    if (!in.Get(file.contourCount) || !in.Get(average) || file.contourCount < 0) return std::nullopt;
    file.averageColor = Color32(static_cast<std::uint8_t>(average), static_cast<std::uint8_t>(average >> 8),
                                static_cast<std::uint8_t>(average >> 16), static_cast<std::uint8_t>(average >> 24));
    return file;
}

}  // namespace Zelk::ToolKit::Coloring
