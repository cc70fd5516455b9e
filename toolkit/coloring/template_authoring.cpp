#include "toolkit/coloring/template_authoring.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <deque>
#include <future>
#include <memory>
#include <unordered_map>

#include "engine/base/error.h"
#include "engine/base/log.h"
#include "engine/base/thread_pool.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::Coloring::TemplateAuthoring {
namespace {

namespace RuntimeAssets = Modules::ToolKit::Scenario::RuntimeAssets;

/// Two colours of the artwork this far apart, in the sum of their channels, meet at a contour line.
constexpr int kColourEdge = 90;
constexpr int kFar = 1 << 28;

int ColourDistance(Color32 a, Color32 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

/// Distances in thirds of a texel from every texel to the nearest seed: a two-pass chamfer, so that the cost does
/// not grow with the distance.
std::vector<int> Chamfer(Int2D size, std::vector<int> d) {
    const int w = size.X;
    const int h = size.Y;
    const auto at = [&](int x, int y) -> int& {
        return d[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int& here = at(x, y);
            if (x > 0) here = std::min(here, at(x - 1, y) + 3);
            if (y > 0) {
                here = std::min(here, at(x, y - 1) + 3);
                if (x > 0) here = std::min(here, at(x - 1, y - 1) + 4);
                if (x + 1 < w) here = std::min(here, at(x + 1, y - 1) + 4);
            }
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        for (int x = w - 1; x >= 0; --x) {
            int& here = at(x, y);
            if (x + 1 < w) here = std::min(here, at(x + 1, y) + 3);
            if (y + 1 < h) {
                here = std::min(here, at(x, y + 1) + 3);
                if (x + 1 < w) here = std::min(here, at(x + 1, y + 1) + 4);
                if (x > 0) here = std::min(here, at(x - 1, y + 1) + 4);
            }
        }
    }
    return d;
}

/// The signed distance field of a set, positive inside, as a channel whose edge lies at its middle and which
/// saturates `kSpread` texels away.
std::vector<std::uint8_t> Field(Int2D size, const std::vector<char>& inside) {
    const int w = size.X;
    const int h = size.Y;
    std::vector<int> seeds(inside.size(), kFar);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w;
            const auto differs = [&](int xx, int yy) {
                return xx >= 0 && yy >= 0 && xx < w && yy < h &&
                       inside[static_cast<std::size_t>(xx) + static_cast<std::size_t>(yy) * w] != inside[i];
            };
            if (differs(x - 1, y) || differs(x + 1, y) || differs(x, y - 1) || differs(x, y + 1)) seeds[i] = 0;
        }
    }
    const std::vector<int> d = Chamfer(size, std::move(seeds));
    std::vector<std::uint8_t> out(inside.size(), 0);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float distance = std::min(static_cast<float>(d[i]) / 3.f, 2.f * kSpread) + 0.5f;
        const float signedDistance = inside[i] ? distance : -distance;
        const float value = std::clamp(0.5f + signedDistance / (2.f * kSpread), 0.f, 1.f);
        out[i] = static_cast<std::uint8_t>(std::lround(value * 255));
    }
    return out;
}

/// The sets of texels that a zone's fields are made of.
struct Sets {
    Int2D size;
    std::vector<char> zone;
    std::vector<char> paintable;
    std::vector<char> contour;
};

/// The field of one of those sets, made by whichever comes to it first: a worker, or the thread that then needs it,
/// which so never waits for a worker that other jobs keep.
class FieldElsewhere {
public:
    FieldElsewhere(std::shared_ptr<const Sets> sets, const std::vector<char> Sets::* set)
        : job_([sets = std::move(sets), set] { return Field(sets->size, (*sets).*set); }) {}

    std::vector<std::uint8_t> Take() { return job_.Take(); }

private:
    Engine::ThreadPool::Elsewhere<std::vector<std::uint8_t>> job_;
};

/// Every cell that is no reference cell takes the nearest one.
void PointAtNearest(Int2D cells, std::vector<std::int32_t>& target) {
    std::deque<int> queue;
    for (int i = 0; i < static_cast<int>(target.size()); ++i) {
        if (target[static_cast<std::size_t>(i)] >= 0) queue.push_back(i);
    }
    while (!queue.empty()) {
        const int i = queue.front();
        queue.pop_front();
        const int x = i % cells.X;
        const int y = i / cells.X;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int xx = x + dx;
                const int yy = y + dy;
                if (xx < 0 || yy < 0 || xx >= cells.X || yy >= cells.Y) continue;
                std::int32_t& next = target[static_cast<std::size_t>(xx + yy * cells.X)];
                if (next >= 0) continue;
                next = target[static_cast<std::size_t>(i)];
                queue.push_back(xx + yy * cells.X);
            }
        }
    }
}

/// The hint hand's path through the area to paint: rows a brush apart, taken to and fro, each over its paintable runs
/// (gaps narrower than a brush are crossed) and a few texels in from their ends. Runs and the steps between them that
/// stay over the area to paint carry a point every `kHintStep` local units, so that the hand walks them; a step that
/// would leave the area has no points, and the hand fades across it. Points are shares of the picture.
std::vector<Vector2> HintPath(Int2D size, float upt, float radius, const std::vector<char>& paintable) {
    const int w = size.X;
    const int h = size.Y;
    const auto inside = [&](Vector2 at) {
        const int x = static_cast<int>(std::floor(at.x));
        const int y = static_cast<int>(std::floor(at.y));
        return x >= 0 && y >= 0 && x < w && y < h &&
               paintable[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w];
    };
    std::vector<Vector2> texels;
    // From the last point to `to`, a point every step; the last point itself is already there.
    const auto walk = [&](Vector2 to) {
        const Vector2 from = texels.back();
        const Vector2 d = to - from;
        const int steps = std::max(1, static_cast<int>(std::ceil(d.Magnitude() * upt / kHintStep)));
        for (int i = 1; i <= steps; ++i) texels.push_back(from + d * (static_cast<float>(i) / steps));
    };
    const auto walkable = [&](Vector2 to) {
        const Vector2 from = texels.back();
        const Vector2 d = to - from;
        const int steps = std::max(1, static_cast<int>(std::ceil(d.Magnitude())));
        for (int i = 0; i <= steps; ++i) {
            if (!inside(from + d * (static_cast<float>(i) / steps))) return false;
        }
        return true;
    };
    constexpr float kInset = 4;
    const int rows = std::clamp(static_cast<int>(static_cast<float>(h) / (2.5f * radius)), 2, 6);
    for (int row = 0; row < rows; ++row) {
        const int y = (row * 2 + 1) * h / (rows * 2);
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < w; ++x) {
            if (!paintable[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w]) continue;
            if (!runs.empty() && static_cast<float>(x - runs.back().second) <= radius) {
                runs.back().second = x;
            } else {
                runs.emplace_back(x, x);
            }
        }
        std::erase_if(runs, [&](const auto& run) { return static_cast<float>(run.second - run.first) <= 2 * kInset; });
        if (row % 2) std::ranges::reverse(runs);
        const float cy = static_cast<float>(y) + 0.5f;
        for (const auto& [first, last] : runs) {
            Vector2 a(static_cast<float>(first) + 0.5f + kInset, cy);
            Vector2 b(static_cast<float>(last) + 0.5f - kInset, cy);
            if (row % 2) std::swap(a, b);
            if (texels.empty() || !walkable(a)) {
                texels.push_back(a);
            } else {
                walk(a);
            }
            walk(b);
        }
    }
    std::vector<Vector2> path;
    path.reserve(texels.size());
    for (const Vector2& t : texels) path.emplace_back(t.x / static_cast<float>(w), t.y / static_cast<float>(h));
    return path;
}

}  // namespace

std::shared_ptr<Authored> FromCoverage(Int2D size, Vector2 origin, float upt, const std::vector<std::uint8_t>& mask,
                                       const std::vector<Color32>& colours) {
    const int w = size.X;
    const int h = size.Y;
    const std::size_t count = static_cast<std::size_t>(w) * h;
    // The contour runs along the zone's rim and between areas of different colour.
    std::vector<int> edges(count, kFar);
    std::unordered_map<std::uint32_t, int> counts;
    int covered = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w;
            if (!mask[i]) continue;
            ++covered;
            const Color32 c = colours[i];
            ++counts[(std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b];
            bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (const auto& [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{-1, 0}, std::pair{0, -1}}) {
                if (edge) break;
                const std::size_t j = static_cast<std::size_t>(x + dx) + static_cast<std::size_t>(y + dy) * w;
                edge = !mask[j] || (ColourDistance(c, colours[j]) > kColourEdge && i < j);
            }
            if (edge) edges[i] = 0;
        }
    }
    if (covered == 0) return nullptr;
    const std::vector<int> toEdge = Chamfer(size, std::move(edges));
    // However large the artwork's units, the contour keeps a few texels, so that its fields can carry it.
    const float halfWidth = std::max(kContourWidth / upt, kThinnestContour) / 2;
    auto made = std::make_shared<Sets>(
        Sets{size, std::vector<char>(count), std::vector<char>(count), std::vector<char>(count)});
    std::vector<char>& zone = made->zone;
    std::vector<char>& paintable = made->paintable;
    std::vector<char>& contour = made->contour;
    for (std::size_t i = 0; i < count; ++i) {
        zone[i] = mask[i] != 0;
        contour[i] = zone[i] && static_cast<float>(toEdge[i]) / 3.f + 0.5f <= halfWidth;
        paintable[i] = zone[i] && !contour[i];
    }
    const std::shared_ptr<const Sets> sets = std::move(made);
    auto authored = std::make_shared<Authored>();
    authored->area = Rect(origin, Vector2(static_cast<float>(w), static_cast<float>(h)) * upt);
    authored->maskDFSize = Vector2(static_cast<float>(w), static_cast<float>(h)) * (255.f / (2.f * kSpread));
    const auto common = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
    authored->mostCommonColor =
        Color32(static_cast<std::uint8_t>(common->first >> 16), static_cast<std::uint8_t>(common->first >> 8),
                static_cast<std::uint8_t>(common->first), 255);
    // The three fields are made from the sets alone, each by itself: the workers make them while this thread goes on
    // with the brush, the reference cells and the hint's path, which a zone's load waits for as well.
    FieldElsewhere r(sets, &Sets::zone);
    FieldElsewhere g(sets, &Sets::paintable);
    FieldElsewhere b(sets, &Sets::contour);

    // The brush: about the zone's average depth, within bounds; the reference cells a third of it, so that a zone
    // counts as coloured only where strokes came that close.
    const std::vector<int> depth = Chamfer(size, [&] {
        std::vector<int> seeds(count, kFar);
        for (std::size_t i = 0; i < count; ++i) {
            if (!paintable[i]) seeds[i] = 0;
        }
        return seeds;
    }());
    double depthSum = 0;
    int depthCount = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!paintable[i]) continue;
        depthSum += depth[i] / 3.0;
        ++depthCount;
    }
    const float meanDepth = depthCount ? static_cast<float>(depthSum / depthCount) * upt : 0;
    const float radius = std::clamp(1.5f * meanDepth, kSmallestBrush, kLargestBrush) / upt;
    ContourMetadata& metadata = authored->metadata;
    metadata.AverageRadius = radius / static_cast<float>(std::min(w, h));
    const int cell = std::max(3, static_cast<int>(radius / 3));
    const Int2D cells((w + cell - 1) / cell, (h + cell - 1) / cell);
    std::vector<int> area(static_cast<std::size_t>(cells.X) * cells.Y, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (paintable[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w]) {
                // Cells are found as the completeness measure finds them, in proportion to the picture's size.
                ++area[static_cast<std::size_t>(x * cells.X / w + (y * cells.Y / h) * cells.X)];
            }
        }
    }
    std::vector<std::int32_t> target(area.size(), -1);
    int references = 0;
    // A reference cell is at least half inside the area to paint, so that a stroke reaches it at any resolution.
    const int cellArea = std::max(1, (w / cells.X) * (h / cells.Y));
    for (int least : {cellArea / 2, 1}) {
        for (std::size_t i = 0; i < area.size(); ++i) {
            if (area[i] >= least) target[i] = static_cast<std::int32_t>(i);
        }
        references = static_cast<int>(std::count_if(target.begin(), target.end(), [](int t) { return t >= 0; }));
        if (references > 0) break;
    }
    metadata.TotalCount = metadata.TotalWeight = references;
    if (references > 0) {
        // The automatic win visits every reference cell, row by row, to and fro.
        metadata.Points.emplace();
        for (int y = 0; y < cells.Y; ++y) {
            for (int k = 0; k < cells.X; ++k) {
                const int x = y % 2 ? cells.X - 1 - k : k;
                const std::size_t i = static_cast<std::size_t>(x + y * cells.X);
                if (target[i] == static_cast<std::int32_t>(i)) metadata.Points->emplace_back(x, y, area[i]);
            }
        }
        PointAtNearest(cells, target);
        Pixmap<std::int32_t> map(cells.X, cells.Y);
        std::copy(target.begin(), target.end(), map.Pixels().data());
        metadata.RefMap = std::make_shared<LegacyDrawing::ContourRefMap>(map);
    }
    // The hint hand goes to and fro along rows a brush apart, over the paintable runs of each row.
    std::vector<Vector2> path = HintPath(size, upt, radius, paintable);
    metadata.PaintPaths.emplace();
    if (!path.empty()) metadata.PaintPaths->emplace_back(std::move(path), false);
    const std::vector<std::uint8_t> zoneField = r.Take();
    const std::vector<std::uint8_t> paintableField = g.Take();
    const std::vector<std::uint8_t> contourField = b.Take();
    authored->fields = Pixmap<Color32>(w, h);
    Color32* fields = authored->fields.Pixels().data();
    for (std::size_t i = 0; i < count; ++i) fields[i] = Color32(zoneField[i], paintableField[i], contourField[i], 0);
    return authored;
}

std::shared_ptr<Authored> FromParts(std::span<const ZonePart> parts) {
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
    constexpr int kMargin = kSpread + 2;
    const float longer = std::max(extent.x, extent.y);
    if (!(longer > 0)) return nullptr;
    const float ppu = static_cast<float>(kLargestSide - 2 * kMargin) / longer;
    const float upt = 1 / ppu;
    const Vector2 origin = low - Vector2(kMargin * upt, kMargin * upt);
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
    return FromCoverage(size, origin, upt, mask, colours);
}

void EnsureTemplate(ContourDrawable& zone) {
    ContourDerivativeInfo& info = zone.deriv_info;
    if (zone.HasTemplate() || info.UseSource || !info.Version.empty() || !zone.sceneObject) return;
    info.Version = ContourDerivativeInfo::CURRENT_VERSION;
    // The zone's artwork is its own mesh and those below it, down to the next zone.
    std::vector<ZonePart> parts;
    std::vector<Ref<MeshRenderer>> artwork;
    const Ref<Transform> root = zone.sceneObject->transform;
    const Matrix4x4 toZone = root->WorldToLocal();
    std::vector<Ref<Transform>> pending{root};
    while (!pending.empty()) {
        const Ref<Transform> at = pending.front();
        pending.erase(pending.begin());
        if (at != root && at->sceneObject->GetComponent<ContourDrawable>()) continue;
        if (const Ref<MeshRenderer> renderer = at->sceneObject->GetComponent<MeshRenderer>();
            renderer && renderer->mesh) {
            parts.push_back({renderer->mesh.get(), toZone * at->LocalToWorld()});
            artwork.push_back(renderer);
        }
        for (int i = 0; i < at->ChildCount(); ++i) pending.push_back(at->GetChild(i));
    }
    if (parts.empty()) {
        Log::Warning(fmt::format("{} has no mesh to colour", zone.sceneObject->Path()));
        return;
    }
    const std::shared_ptr<Authored> authored = FromParts(parts);
    if (!authored) {
        Log::Warning(fmt::format("{} covers nothing to colour", zone.sceneObject->Path()));
        return;
    }
    auto texture = ImageProcessing::PixmapTextureExtensions::ToTexture(authored->fields, false);
    texture->wrapMode = TextureWrapMode::Clamp;
    texture->filterMode = FilterMode::Bilinear;
    const Ref<ContourAnalyzisSettings> settings = ContourAnalyzisSettings::Instance();
    auto material = settings && settings->DrawingZoneMaterial ? settings->DrawingZoneMaterial->Clone()
                                                              : Material::Create("Custom/DrawingZone");
    material->SetMainTexture(texture);
    ContourDerivativeInfo::SetVectorKeyword(*material, true);
    info.DstMat = material;
    info.MaskDFSize = authored->maskDFSize;
    info.MostCommonColor = authored->mostCommonColor;
    info.GenerateDistanceFields = true;
    info.DstRect = authored->area;
    auto stream = std::make_shared<TextAsset>();
    const std::vector<std::uint8_t> bytes = authored->metadata.ToBytes();
    stream->text.assign(bytes.begin(), bytes.end());
    info.MetadataFile = stream;
    info.metadata.reset();
    if (zone.PaintPath_Order.empty()) zone.PaintPath_Order = "1";

    // The zone's own renderer shows the template on a quad whose texture square is the template's rectangle.
    Ref<MeshRenderer> own = zone.sceneObject->GetComponent<MeshRenderer>();
    const int order = artwork.front()->sortingOrder;
    for (const Ref<MeshRenderer>& each : artwork) {
        if (each != own) each->SetEnabled(false);
    }
    if (!own) own = zone.sceneObject->AddComponent<MeshRenderer>();
    own->mesh = Mesh::Quad(authored->area);
    own->coarser.clear();
    own->sortingOrder = order;
    own->SetMaterial(material);
    own->SetEnabled(true);
}

std::shared_ptr<const PackedFields> Packed(const Pixmap<Color32>& fields) {
    const auto* pixels = reinterpret_cast<const Bytef*>(fields.Pixels().data());
    const auto size = static_cast<uLong>(fields.Count() * sizeof(Color32));
    auto packed = std::make_shared<PackedFields>();
    packed->size = fields.Size();
    packed->bytes.resize(compressBound(size));
    uLongf length = packed->bytes.size();
    // The fastest level: the fields' long gradients deflate about as well at any.
    if (compress2(packed->bytes.data(), &length, pixels, size, 1) != Z_OK) {
        packed->bytes.assign(pixels, pixels + size);
        packed->deflated = false;
        return packed;
    }
    packed->bytes.resize(length);
    packed->bytes.shrink_to_fit();
    return packed;
}

void Unpack(const PackedFields& packed, Texture& fields) {
    std::vector<Color32> pixels(static_cast<std::size_t>(packed.size.X) * static_cast<std::size_t>(packed.size.Y));
    auto length = static_cast<uLongf>(pixels.size() * sizeof(Color32));
    if (!packed.deflated && packed.bytes.size() == length) {
        std::memcpy(pixels.data(), packed.bytes.data(), length);
    } else if (const int done = uncompress(reinterpret_cast<Bytef*>(pixels.data()), &length, packed.bytes.data(),
                                           static_cast<uLong>(packed.bytes.size()));
               done != Z_OK || length != pixels.size() * sizeof(Color32)) {
        throw FormatError(fmt::format("a template's packed fields do not unpack: {}", done));
    }
    fields.Reinitialize(packed.size.X, packed.size.Y);
    fields.SetPixels(pixels);
    fields.Apply();
}

}  // namespace Zelk::ToolKit::Coloring::TemplateAuthoring
