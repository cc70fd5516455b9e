#include "toolkit/coloring/canvas_painter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "engine/render/draw.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "toolkit/coloring/texture_painter.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/engine/scene/transform_extensions.h"
#include "toolkit/imaging/pixmap_texture.h"
#include "toolkit/scenario/older/runtime_assets.h"

namespace Zelk::ToolKit::LegacyDrawing {
namespace {

namespace RuntimeAssets = Modules::ToolKit::Scenario::RuntimeAssets;
using Coloring::TypedPool;

constexpr float kForever = std::numeric_limits<float>::infinity();

int SizeArgument(const std::optional<std::vector<int>>& args) {
    return args && !args->empty() ? (*args)[0] : CanvasPainter::TextureTile::GateArg_Size[0];
}

template <class T>
TypedPool<T>& MakePool(std::shared_ptr<typename TypedPool<T>::Gate> gate, const char* kind) {
    auto* pool =
        new TypedPool<T>(std::move(gate), std::string("CanvasPainter.TextureTile[") + kind + "]", 0, kForever, true);
    pool->decayThreshold = 0.75f;
    return *pool;
}

struct Gate_Pixmap final : TypedPool<Pixmap<Color32>>::Gate {
    using Item = TypedPool<Pixmap<Color32>>::Item;
    using Args = TypedPool<Pixmap<Color32>>::Args;
    Item Create(const Args& args) override {
        const int n = SizeArgument(args);
        return std::make_shared<Pixmap<Color32>>(n, n);
    }
    /// A grid parked without its pixels suits a tile of any size: they are taken again for it, unwritten, as the tile
    /// that takes a grid fills all of it.
    Item Show(Item item, const Args& args, bool force) override {
        const int n = SizeArgument(args);
        if (item && item->Width() == n) return item;
        if (item && item->Count() == 0) {
            *item = Pixmap<Color32>(ImageProcessing::PixelArray<Color32>::Unwritten(n * n), Int2D(n, n));
            return item;
        }
        return force ? Create(args) : nullptr;
    }
    /// A parked grid keeps no pixels: those of a zone that closed stayed in the pool until later tiles took them.
    void Hide(const Item& item) override {
        if (item) *item = Pixmap<Color32>();
    }
};

struct Gate_RenderTexture final : TypedPool<RenderTexture>::Gate {
    using Item = TypedPool<RenderTexture>::Item;
    using Args = TypedPool<RenderTexture>::Args;
    Item Create(const Args& args) override {
        const int n = SizeArgument(args);
        auto texture = std::make_shared<RenderTexture>(n, n);
        RuntimeAssets::MarkGC(texture.get());
        return texture;
    }
    /// Forced, one of another size is let go of and made anew.
    Item Show(Item item, const Args& args, bool force) override {
        if (item && item->Width() == SizeArgument(args)) return item;
        if (!force) return nullptr;
        if (item) Destroy(item);
        return Create(args);
    }
    void Destroy(const Item& item) override { EngineExtensions::Dispose(item); }
};

struct Gate_Texture2D final : TypedPool<Texture>::Gate {
    using Item = TypedPool<Texture>::Item;
    using Args = TypedPool<Texture>::Args;
    Item Create(const Args& args) override {
        const int n = SizeArgument(args);
        auto texture = std::make_shared<Texture>(n, n, Engine::TextureFormat::RGBA32, false);
        RuntimeAssets::MarkGC(texture.get());
        return texture;
    }
    /// Forced, one of another size is let go of and made anew.
    Item Show(Item item, const Args& args, bool force) override {
        if (item && item->Width() == SizeArgument(args)) return item;
        if (!force) return nullptr;
        if (item) Destroy(item);
        return Create(args);
    }
    void Destroy(const Item& item) override { EngineExtensions::Dispose(item); }
    /// A tile that takes the texture again writes all of it before it is shown, so a parked one keeps no pictures on
    /// the device: those of a zone that closed stayed there for the rest of the scene.
    void Hide(const Item& item) override {
        if (item) item->Discard();
    }
};

struct Gate_TexturePainter final : TypedPool<CanvasPainter::TexturePainterHolder>::Gate {
    using Item = TypedPool<CanvasPainter::TexturePainterHolder>::Item;
    using Args = TypedPool<CanvasPainter::TexturePainterHolder>::Args;
    Item Create(const Args&) override {
        auto holder = std::make_shared<CanvasPainter::TexturePainterHolder>();
        holder->painter = TexturePainter::Create(nullptr);
        return holder;
    }
    /// A parked painter whose object went with its scene is made anew.
    Item Show(Item item, const Args& args, bool force) override {
        if (!item || !item->painter) return force ? Create(args) : nullptr;
        item->painter->sceneObject->hideFlags = Engine::HideFlags::None;
        item->painter->sceneObject->SetActive(true);
        return item;
    }
    void Destroy(const Item& item) override {
        if (item && item->painter) item->painter->Dispose();
    }
    void Hide(const Item& item) override {
        if (!item || !item->painter) return;
        item->painter->sceneObject->transform->SetParent(Ref<Engine::Transform>());
        item->painter->SetEnabled(false);
        item->painter->sceneObject->SetActive(false);
        item->painter->sceneObject->hideFlags = Engine::HideFlags::HideInHierarchy;
    }
};

struct Gate_Transform final : TypedPool<CanvasPainter::TileObject>::Gate {
    using Item = TypedPool<CanvasPainter::TileObject>::Item;
    using Args = TypedPool<CanvasPainter::TileObject>::Args;
    Item Create(const Args&) override {
        auto tile = std::make_shared<CanvasPainter::TileObject>();
        tile->object = Engine::SceneObject::Create("tile");
        tile->renderer = tile->object->AddComponent<Engine::MeshRenderer>();
        tile->mesh = std::make_shared<Mesh>();
        tile->material = Material::Create("Unlit/TintedTextureShader");
        RuntimeAssets::MarkGC(tile->mesh.get());
        RuntimeAssets::MarkGC(tile->material.get());
        tile->renderer->mesh = tile->mesh;
        tile->renderer->SetMaterial(tile->material);
        return tile;
    }
    /// A parked tile whose object went with its scene is made anew.
    Item Show(Item item, const Args& args, bool force) override {
        if (!item || !item->object || !item->renderer) return force ? Create(args) : nullptr;
        item->object->hideFlags = Engine::HideFlags::None;
        item->object->SetActive(true);
        return item;
    }
    void Destroy(const Item& item) override {
        if (item && item->object) Engine::Destroy(item->object);
    }
    void Hide(const Item& item) override {
        if (!item || !item->object) return;
        item->object->transform->SetParent(Ref<Engine::Transform>());
        item->object->SetActive(false);
        item->object->hideFlags = Engine::HideFlags::HideInHierarchy;
        if (const auto outline = item->object->GetComponent<Engine::LineRenderer>()) Engine::Destroy(outline);
    }
};

/// ⌊c / step⌋ in single precision, as tiles are found.
int TileIndex(int c, int step) {
    return static_cast<int>(std::floor(static_cast<float>(c) / static_cast<float>(step)));
}

int RoundEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

Color32 CanvasPainter::TextureTile::BackgroundColor{128, 128, 128, 255};
Engine::FilterMode CanvasPainter::TextureTile::filter_mode = Engine::FilterMode::Point;
std::vector<int> CanvasPainter::TextureTile::GateArg_Size{0};

TypedPool<RenderTexture>& CanvasPainter::TextureTile::Pool_RenderTexture() {
    static TypedPool<RenderTexture>& pool =
        MakePool<RenderTexture>(std::make_shared<Gate_RenderTexture>(), "RenderTexture");
    return pool;
}
TypedPool<Texture>& CanvasPainter::TextureTile::Pool_Texture2D() {
    static TypedPool<Texture>& pool = MakePool<Texture>(std::make_shared<Gate_Texture2D>(), "Texture2D");
    return pool;
}
TypedPool<Pixmap<Color32>>& CanvasPainter::TextureTile::Pool_Pixmap() {
    static TypedPool<Pixmap<Color32>>& pool = MakePool<Pixmap<Color32>>(std::make_shared<Gate_Pixmap>(), "Pixmap");
    return pool;
}
TypedPool<CanvasPainter::TileObject>& CanvasPainter::TextureTile::Pool_Transform() {
    static TypedPool<TileObject>& pool = MakePool<TileObject>(std::make_shared<Gate_Transform>(), "Transform");
    return pool;
}
TypedPool<CanvasPainter::TexturePainterHolder>& CanvasPainter::TextureTile::Pool_TexturePainter() {
    static TypedPool<TexturePainterHolder>& pool =
        MakePool<TexturePainterHolder>(std::make_shared<Gate_TexturePainter>(), "TexturePainter");
    return pool;
}

CanvasPainter::TextureTile::TextureTile(int tileX, int tileY, int tileSize, const Ref<Engine::Transform>& parent,
                                        const Material& canvasMaterial)
    : tx(tileX), ty(tileY), size(tileSize) {
    is_dirty = false;
    tfm = Pool_Transform().Take(std::vector<int>{size});
    tfm->renderer->SetEnabled(true);
    mesh = tfm->mesh;
    material = tfm->material;
    tfm->object->name = std::to_string(tx) + "," + std::to_string(ty);
    const float step = static_cast<float>(size - 1);
    const float x0 = static_cast<float>(tx) * step;
    const float y0 = static_cast<float>(ty) * step;
    const float x1 = x0 + step;
    const float y1 = y0 + step;
    const float lo = 0.5f / static_cast<float>(size);
    const float hi = 1 - lo;
    mesh->Clear();
    mesh->SetVertices({{x0, y0, 0}, {x0, y1, 0}, {x1, y1, 0}, {x1, y0, 0}});
    mesh->SetNormals({{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}});
    mesh->SetUvs({{lo, lo}, {lo, hi}, {hi, hi}, {hi, lo}}, 0);
    mesh->SetUvs({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}, 1);
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    TransformExtensions::ResetToParent(tfm->object->transform, parent);
    material->SetShader(&canvasMaterial.GetShader());
    material->CopyPropertiesFrom(canvasMaterial);
}

CanvasPainter::TextureTile::~TextureTile() { Dispose(); }

std::shared_ptr<Texture> CanvasPainter::TextureTile::texture_front() const {
    return texture_front_rt ? std::static_pointer_cast<Texture>(texture_front_rt) : texture_front_2d;
}
std::shared_ptr<Texture> CanvasPainter::TextureTile::texture_back() const {
    return texture_back_rt ? std::static_pointer_cast<Texture>(texture_back_rt) : texture_back_2d;
}

void CanvasPainter::TextureTile::InitTextures(bool use_render, bool use_back, bool use_pixmap) {
    GateArg_Size[0] = size;
    const std::vector<int> args{size};
    if (use_render) {
        texture_front_rt = Pool_RenderTexture().Take(args);
        if (use_back) texture_back_rt = Pool_RenderTexture().Take(args);
    } else {
        texture_front_2d = Pool_Texture2D().Take(args);
        if (use_back) texture_back_2d = Pool_Texture2D().Take(args);
    }
    for (const auto& texture : {texture_front(), texture_back()}) {
        if (!texture) continue;
        texture->filterMode = filter_mode;
        texture->wrapMode = Engine::TextureWrapMode::Clamp;
        // A tile with a grid keeps its texture's pixels on the device alone, and a texture that was parked has none
        // until its tile writes them; a tile drawn into reads its texture back.
        if (!texture->IsReadable()) texture->Reinitialize(size, size);
    }
    if (use_pixmap) {
        pixmap = Pool_Pixmap().Take(args);
        pixmap->Fill(Color32(BackgroundColor.r, BackgroundColor.g, BackgroundColor.b, 0));
    }
    material->SetMainTexture(texture_front());
    if (!use_pixmap) {
        tex_painter = Pool_TexturePainter().Take(args);
        if (tex_painter && tex_painter->painter) tex_painter->painter->Init(this);
    }
}

void CanvasPainter::TextureTile::Blit(const Pixmap<Color32>& pm, int x, int y) {
    if (!pixmap) return;
    pixmap->Blit(pm, x - tx * (size - 1), y - ty * (size - 1));
}

void CanvasPainter::TextureTile::GrabFront() {
    if (!texture_front_2d) return;
    texture_front_2d->ReadPixels({0, 0, texture_front_2d->Width(), texture_front_2d->Height()});
    texture_front_2d->Apply();
}

void CanvasPainter::TextureTile::Dispose() {
    if (tex_painter) {
        if (tex_painter->painter) tex_painter->painter->tile = nullptr;
        Pool_TexturePainter().Release(std::exchange(tex_painter, nullptr));
    }
    if (tfm) Pool_Transform().Release(std::exchange(tfm, nullptr));
    if (texture_front_rt) Pool_RenderTexture().Release(std::exchange(texture_front_rt, nullptr));
    if (texture_back_rt) Pool_RenderTexture().Release(std::exchange(texture_back_rt, nullptr));
    if (texture_front_2d) Pool_Texture2D().Release(std::exchange(texture_front_2d, nullptr));
    if (texture_back_2d) Pool_Texture2D().Release(std::exchange(texture_back_2d, nullptr));
    if (pixmap) Pool_Pixmap().Release(std::exchange(pixmap, nullptr));
    mesh.reset();
    material.reset();
}

CanvasPainter::~CanvasPainter() = default;

std::shared_ptr<Material> CanvasPainter::DefaultCanvasMaterial() {
    auto material = Material::Create("Painter/CanvasTransparentShader");
    RuntimeAssets::MarkGC(material.get());
    return material;
}

void CanvasPainter::EnsureMaterial() {
    if (!CanvasMaterial) CanvasMaterial = DefaultCanvasMaterial();
}

void CanvasPainter::Begin() { OnBegin(); }

void CanvasPainter::Paint(float x, float y) {
    if (!holdsGrids_) return;
    EnsureMaterial();
    OnPaint(x, y);
    if (!Brush) return;
    const float w = Brush->Width() / 2;
    const float h = Brush->Height() / 2;
    IntRect rect;
    rect.Min = Int2D(static_cast<int>(std::floor(x - 0.5f - w)), static_cast<int>(std::floor(y - 0.5f - h)));
    rect.Max = Int2D(static_cast<int>(std::floor(x - 0.5f + w)), static_cast<int>(std::floor(y - 0.5f + h)));
    // Painting notes the rows it changes itself.
    painting_ = true;
    try {
        WalkTiles(rect, [&](TextureTile& tile) { OnPaintTile(x, y, tile); }, AllowedTiles);
        OnPaintTiles(x, y);
    } catch (...) {
        painting_ = false;
        throw;
    }
    painting_ = false;
}

int CanvasPainter::End() {
    OnEnd();
    int count = 0;
    for (TextureTile* tile : DirtyTiles) {
        UpdateTile(*tile);
        tile->is_dirty = false;
        ++count;
    }
    DirtyTiles.clear();
    if (count > 0) ++changes_;
    return count;
}

void CanvasPainter::InitFromPixmap(const Pixmap<Color32>& pm, int x, int y,
                                   std::shared_ptr<const TileSet> allowed_tiles) {
    WalkTiles(
        IntRect(x, y, pm.Width(), pm.Height()), [&](TextureTile& tile) { tile.Blit(pm, x, y); },
        allowed_tiles ? allowed_tiles : AllowedTiles);
}

void CanvasPainter::TileAction(int tx, int ty, const Action& action, std::shared_ptr<const TileSet> allowed_tiles) {
    const int step = TileSize - 1;
    IntRect rect;
    rect.Min = Int2D(tx * step, ty * step);
    rect.Max = rect.Min;
    WalkTiles(rect, action, allowed_tiles ? allowed_tiles : AllowedTiles);
}

void CanvasPainter::WalkTiles(IntRect rect, const Action& action, std::shared_ptr<const TileSet> allowed) {
    EnsureMaterial();
    if (!Tiles) return;
    if (!allowed) allowed = AllowedTiles;
    TextureTile::BackgroundColor = BackgroundColor;
    const int step = std::max(1, TileSize - 1);
    const int tx0 = TileIndex(rect.Min.X, step);
    const int ty0 = TileIndex(rect.Min.Y, step);
    const int tx1 = TileIndex(rect.Max.X, step);
    const int ty1 = TileIndex(rect.Max.Y, step);
    for (int ty = ty0; ty <= ty1; ++ty) {
        // The tiles are ordered row by row, so those of a row of the walk follow one another; and so do the places
        // where tiles may be made, found from the first that the row lacks on.
        auto next = Tiles->lower_bound(Int2D(tx0, ty));
        std::optional<TileSet::const_iterator> permit;
        for (int tx = tx0; tx <= tx1; ++tx) {
            const Int2D key(tx, ty);
            auto found = next != Tiles->end() && next->first == key ? next : Tiles->end();
            if (found == Tiles->end()) {
                if (EraserMode) continue;
                if (allowed) {
                    if (!permit) permit = allowed->lower_bound(key);
                    while (*permit != allowed->end() && TileOrder{}((*permit)->first, key)) ++*permit;
                    if (*permit == allowed->end() || (*permit)->first != key || !(*permit)->second) continue;
                }
                auto tile = std::make_shared<TextureTile>(tx, ty, TileSize, Parent, *CanvasMaterial);
                tile->InitTextures(use_render, use_back, use_pixmap);
                found = Tiles->emplace_hint(next, key, std::move(tile));
            }
            TextureTile& tile = *found->second;
            if (!painting_) {
                tile.changed_otherwise = true;
                tile.ForgetKnownRows();
            }
            action(tile);
            if (!tile.is_dirty) {
                DirtyTiles.push_back(&tile);
                tile.is_dirty = true;
            }
            // Taken after the action, which may have dropped or made other tiles.
            next = std::next(found);
        }
    }
}

void CanvasPainter::IntersectTileSet(const TileSet& allowed_tiles) {
    if (!Tiles) return;
    std::vector<Int2D> keys;
    for (const auto& [key, tile] : *Tiles) keys.push_back(key);
    for (const Int2D& key : keys) {
        if (allowed_tiles.contains(key)) continue;
        const auto found = Tiles->find(key);
        DirtyTiles.remove(found->second.get());
        found->second->Dispose();
        Tiles->erase(found);
    }
}

void CanvasPainter::LetGoOfGrids() {
    // A tile whose texture has yet to take what was painted keeps its grid, and so do the others.
    if (!Tiles || !DirtyTiles.empty()) return;
    holdsGrids_ = false;
    for (auto& [key, tile] : *Tiles) {
        tile->ForgetKnownRows();
        // The grid object stays the tile's until it goes back to its pool.
        if (tile->pixmap) *tile->pixmap = Pixmap<Color32>();
    }
}

void CanvasPainter::Dispose() {
    OnDispose();
    if (!Tiles) return;
    CanvasMaterial.reset();
    for (auto& [key, tile] : *Tiles) tile->Dispose();
    Tiles.reset();
    AllowedTiles.reset();
    DirtyTiles.clear();
    Brush = nullptr;
    Parent = {};
}

Color32* CanvasPainter_CPU::src_pixels = nullptr;
Color32* CanvasPainter_CPU::dst_pixels = nullptr;

CanvasPainter_CPU::CanvasPainter_CPU() { use_pixmap = true; }

void CanvasPainter_CPU::CheckBrushChanges() {
    if (!pixmap_painter) return;
    const std::shared_ptr<const BrushStamp> stamp = Brush ? Brush->CachedStamp() : nullptr;
    const std::shared_ptr<SkipmapCache> skipmap = Brush ? Brush->CachedSkipmap() : nullptr;
    if (Brush == PrevBrush && stamp == PrevBrush_CachedPixmap && skipmap == PrevBrush_CachedSkipmap) return;
    PrevBrush = Brush;
    PrevBrush_CachedPixmap = stamp;
    PrevBrush_CachedSkipmap = skipmap;
    pixmap_painter->SetBrush(stamp, skipmap);
}

void CanvasPainter_CPU::OnBegin() {
    CheckBrushChanges();
    if (EraserMode != prev_eraser_mode && pixmap_painter) pixmap_painter->EndStroke();
    prev_eraser_mode = EraserMode;
}

void CanvasPainter_CPU::OnPaint(float fx, float fy) {
    dab_tiles_.clear();
    CheckBrushChanges();
    if (!pixmap_painter || !pixmap_painter->Brush) return;
    const BrushStamp& brush = *pixmap_painter->Brush;
    abs_blit_x = RoundEven(fx) - brush.Width() / 2;
    abs_blit_y = RoundEven(fy) - brush.Height() / 2;
    pixmap_painter->Move(abs_blit_x, abs_blit_y, false);
}

namespace {

// The blend rules, inlined into the stamping loops: a dab of a large brush blends a few thousand pixels.

[[gnu::always_inline]] inline void Erase(Color32 s, Color32& d) {
    d.a = s.a == 255 ? 0 : static_cast<std::uint8_t>(d.a * (255 - s.a) / 255);
}

[[gnu::always_inline]] inline void AlphaBlend(Color32 s, Color32& d) {
    if (s.a == 255) {
        d = s;
        return;
    }
    // Over a clear pixel the sums below give the brush's own pixel, and over an opaque one their weights add up to
    // 255 * 255: the same figures, without dividing by a weight that changes from pixel to pixel.
    if (d.a == 0) {
        d = s.a == 0 ? Color32(0, 0, 0, 0) : s;
        return;
    }
    if (d.a == 255) {
        const unsigned w1 = s.a * 255u;
        const unsigned w2 = 255u * (255u - s.a);
        d = Color32(static_cast<std::uint8_t>((w1 * s.r + w2 * d.r) / 65025u),
                    static_cast<std::uint8_t>((w1 * s.g + w2 * d.g) / 65025u),
                    static_cast<std::uint8_t>((w1 * s.b + w2 * d.b) / 65025u), 255);
        return;
    }
    const unsigned w1 = s.a * 255u;
    const unsigned w2 = d.a * (255u - s.a);
    const unsigned w = w1 + w2;
    // Over a pixel of the brush's own colour each channel's sum is that channel times the weight: only the alpha
    // changes. Most of a dab's rim lands so, on the rim of the dab before.
    if (d.r == s.r && d.g == s.g && d.b == s.b) {
        d.a = static_cast<std::uint8_t>(w / 255);
        return;
    }
    if (w == 0) {
        d = Color32(0, 0, 0, 0);
        return;
    }
    d = Color32(static_cast<std::uint8_t>((w1 * s.r + w2 * d.r) / w),
                static_cast<std::uint8_t>((w1 * s.g + w2 * d.g) / w),
                static_cast<std::uint8_t>((w1 * s.b + w2 * d.b) / w), static_cast<std::uint8_t>(w / 255));
}

/// The pixels of a stamp of one colour, read from its alphas as the grid's pointer would be read.
struct OneColourPixels {
    const std::uint8_t* alphas;
    Color32 colour;
    [[gnu::always_inline]] Color32 operator[](std::ptrdiff_t index) const {
        Color32 pixel = colour;
        pixel.a = alphas[index];
        return pixel;
    }
    OneColourPixels operator+(std::ptrdiff_t offset) const { return {alphas + offset, colour}; }
};

/// Calls `paint` with the stamp's pixels: its grid's, or those its alphas give.
template <class Paint>
void WithPixels(const BrushStamp& stamp, Paint&& paint) {
    if (const auto& grid = stamp.Grid()) {
        paint(static_cast<const Color32*>(grid->Pixels().data()));
    } else {
        paint(OneColourPixels{stamp.Alphas(), stamp.Colour()});
    }
}

/// A pixel's four bytes as one word, so that comparing two pixels takes one compare rather than one a channel.
[[gnu::always_inline]] inline std::uint32_t Word(Color32 pixel) { return std::bit_cast<std::uint32_t>(pixel); }

[[gnu::always_inline]] inline void AlphaMax(Color32 s, Color32& d) {
    if (s.a == 255) {
        d = s;
        return;
    }
    const std::uint8_t alpha = std::max(s.a, d.a);
    AlphaBlend(s, d);
    d.a = alpha;
}

[[gnu::always_inline]] inline void Add(Color32 s, Color32& d) {
    const auto channel = [&](std::uint8_t sc, std::uint8_t dc) {
        const unsigned sum = sc * unsigned{s.a} + dc * unsigned{d.a};
        return static_cast<std::uint8_t>(sum < 65025 ? sum / 255 : 255);
    };
    d = Color32(channel(s.r, d.r), channel(s.g, d.g), channel(s.b, d.b),
                static_cast<std::uint8_t>(std::min(255, s.a + d.a)));
}

}  // namespace

void CanvasPainter_CPU::OnPaintTile(float, float, TextureTile& tile) {
    if (tile.pixmap) dab_tiles_.push_back(&tile);
}

void CanvasPainter_CPU::NotePaintedRows(TextureTile& tile, int first, int last) {
    if (first >= last) return;
    if (tile.painted_first_row >= tile.painted_last_row) {
        tile.painted_first_row = first;
        tile.painted_last_row = last;
    } else {
        tile.painted_first_row = std::min(tile.painted_first_row, first);
        tile.painted_last_row = std::max(tile.painted_last_row, last);
    }
}

void CanvasPainter_CPU::PaintTile(TextureTile& tile) {
    tile.ForgetKnownRows();
    const auto [first, last] = PaintPixmap(*tile.pixmap, (1 - tile.size) * tile.tx, (1 - tile.size) * tile.ty);
    NotePaintedRows(tile, first, last);
}

void CanvasPainter_CPU::OnPaintTiles(float, float) {
    if (dab_tiles_.empty() || !pixmap_painter || !pixmap_painter->Brush) {
        dab_tiles_.clear();
        return;
    }
    const BrushStamp& brush = *pixmap_painter->Brush;
    const SkipmapCache::Spans* spans =
        pixmap_painter->skipmap_cache ? pixmap_painter->skipmap_cache->SpansOf(pixmap_painter->Skipmap) : nullptr;
    if (spans && (spans->width != brush.Width() || spans->rows.size() != static_cast<std::size_t>(brush.Height()) + 1))
        spans = nullptr;
    // The runs are cut at the lines between tiles of the canvas's own size.
    const bool alike = TileSize >= 2 && std::ranges::all_of(dab_tiles_, [&](const TextureTile* tile) {
                           return tile->size == TileSize && tile->pixmap->Size() == Int2D(tile->size, tile->size);
                       });
    if (!spans || !alike) {
        for (TextureTile* tile : dab_tiles_) PaintTile(*tile);
    } else {
        WithPixels(brush, [&](auto source) {
            if (EraserMode) {
                StampRuns(*spans, [](Color32 s, Color32& d) { Erase(s, d); }, source);
            } else if (PaintMode == PaintModes::Add) {
                StampRuns(*spans, [](Color32 s, Color32& d) { Add(s, d); }, source);
            } else if (PaintMode == PaintModes::AlphaMax) {
                StampRuns(*spans, [](Color32 s, Color32& d) { AlphaMax(s, d); }, source);
            } else {
                StampRuns(*spans, [](Color32 s, Color32& d) { AlphaBlend(s, d); }, source);
            }
        });
    }
    dab_tiles_.clear();
}

template <class Rule, class Source>
void CanvasPainter_CPU::StampRuns(const SkipmapCache::Spans& spans, Rule rule, Source source) {
    const BrushStamp& brush = *pixmap_painter->Brush;
    const int size = TileSize;
    const int step = size - 1;
    int tx0 = dab_tiles_.front()->tx, tx1 = tx0, ty0 = dab_tiles_.front()->ty, ty1 = ty0;
    for (const TextureTile* tile : dab_tiles_) {
        tx0 = std::min(tx0, tile->tx);
        tx1 = std::max(tx1, tile->tx);
        ty0 = std::min(ty0, tile->ty);
        ty1 = std::max(ty1, tile->ty);
    }
    // The walked tiles on a grid of their indices, with the rows this dab painted in each.
    const int columns = tx1 - tx0 + 1;
    const int tileRows = ty1 - ty0 + 1;
    dab_grid_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(tileRows), DabCell{});
    // With a brush of one colour, every blend but erasing and adding leaves a pixel of that colour, opaque, as it
    // is: the dab passes over the columns each tile knows to hold it, and notes those it leaves so. Any other dab
    // may change what a tile holds anywhere.
    const std::optional<Color32> colour =
        !EraserMode && PaintMode != PaintModes::Add ? pixmap_painter->skipmap_cache->oneColour : std::nullopt;
    for (TextureTile* tile : dab_tiles_) {
        DabCell& cell = dab_grid_[static_cast<std::size_t>((tile->ty - ty0) * columns + (tile->tx - tx0))];
        cell.tile = tile;
        cell.pixels = tile->pixmap->Pixels().data();
        if (!colour) {
            tile->ForgetKnownRows();
        } else {
            if (tile->known_rows.empty() || tile->known_colour != *colour) {
                tile->known_rows.assign(static_cast<std::size_t>(size), {0, 0});
                tile->known_open_first = 0;
                tile->known_open_last = size - 1;
                tile->known_colour = *colour;
            }
            cell.known = tile->known_rows.data();
        }
    }
    const std::uint32_t knownWord = Word(colour.value_or(Color32()));
    const int brushW = brush.Width();
    const int rows = std::min(brush.Height(), static_cast<int>(spans.rows.size()) - 1);
    // Where each column of the brush lies: the tile column, counted from the first walked one, and its column there.
    // Its column 0 is also the last column of the tile before. The same for the rows. One table of the cuts serves
    // both, from the dab's place within its first tile on.
    const int longest = std::max(brushW, rows) + step;
    if (dab_cuts_step_ != step || static_cast<int>(dab_cuts_.size()) < longest) {
        dab_cuts_.resize(static_cast<std::size_t>(longest));
        for (int c = 0; c < longest; ++c) dab_cuts_[static_cast<std::size_t>(c)] = DabPlace{c / step, c % step};
        dab_cuts_step_ = step;
    }
    const auto cut = [step](int origin, int lowest) {
        const int index = origin >= 0 ? origin / step : -((-origin + step - 1) / step);
        return std::pair<int, int>(index - lowest, origin - index * step);
    };
    const auto [columnBase, columnWithin] = cut(abs_blit_x, tx0);
    const auto [rowBase, rowWithin] = cut(abs_blit_y, ty0);
    const DabPlace* places = dab_cuts_.data() + columnWithin;
    const DabPlace* rowPlaces = dab_cuts_.data() + rowWithin;
    const std::pair<int, int>* runs = spans.runs.data();
    // Brush pixels from `from` on of a row into the tile's row `py`, over its columns [begin, end).
    const auto blend = [&](DabCell& cell, int row, int py, int from, int begin, int end)
                           __attribute__((always_inline)) {
                               if (begin >= end) return;
                               const Source s = source + (static_cast<std::ptrdiff_t>(row) * brushW + from);
                               Color32* d = cell.pixels + static_cast<std::ptrdiff_t>(py) * size + begin;
                               // Only the rows that the dab changed are noted: along a stroke much of a dab's rim lands
                               // on paint that it leaves as it was, and those rows need not be uploaded again.
                               bool changed = false;
                               const int count = end - begin;
                               if (!cell.known) {
                                   for (int i = 0; i < count; ++i) {
                                       Color32 pixel = d[i];
                                       rule(s[i], pixel);
                                       if (Word(pixel) == Word(d[i])) continue;
                                       d[i] = pixel;
                                       changed = true;
                                   }
                               } else {
                                   // The columns that end up in the one colour, opaque, next to those known to hold it,
                                   // join them.
                                   std::pair<int, int>& held = cell.known[py];
                                   int run = -1;
                                   const auto join = [&](int first, int last) {
                                       if (first <= held.second && last >= held.first) {
                                           held = {std::min(first, held.first), std::max(last, held.second)};
                                       } else if (last - first > held.second - held.first) {
                                           held = {first, last};
                                       }
                                   };
                                   for (int i = 0; i < count; ++i) {
                                       Color32 pixel = d[i];
                                       rule(s[i], pixel);
                                       const std::uint32_t now = Word(pixel);
                                       if (now != Word(d[i])) {
                                           d[i] = pixel;
                                           changed = true;
                                       }
                                       if (now == knownWord) {
                                           if (run < 0) run = begin + i;
                                       } else if (run >= 0) {
                                           join(run, begin + i);
                                           run = -1;
                                       }
                                   }
                                   if (run >= 0) join(run, end);
                               }
                               if (!changed) return;
                               cell.first = std::min(cell.first, py);
                               cell.last = std::max(cell.last, py);
                           };
    // The brush columns [from, to) of a row into one cell of the grid's row, from its column `within` on, less the
    // columns the tile knows a blend would leave as they are.
    const auto paint = [&](DabCell* cells, int index, int row, int py, int from, int to, int within)
                           __attribute__((always_inline)) {
                               if (index < 0 || index >= columns) return;
                               DabCell& cell = cells[index];
                               if (!cell.tile) return;
                               const int end = within + (to - from);
                               if (!cell.known) {
                                   blend(cell, row, py, from, within, end);
                                   return;
                               }
                               const auto [heldFirst, heldLast] = cell.known[py];
                               if (heldFirst >= heldLast || heldLast <= within || heldFirst >= end) {
                                   blend(cell, row, py, from, within, end);
                                   return;
                               }
                               // Most runs of a dab along a stroke lie wholly over paint that the tile knows.
                               if (within < heldFirst) blend(cell, row, py, from, within, std::min(end, heldFirst));
                               const int after = std::max(within, heldLast);
                               if (after < end) blend(cell, row, py, from + (after - within), after, end);
                           };
    // Inlined into the walk over the rows, which calls it once or twice for each row of the brush.
    const auto paintRow = [&](DabCell* cells, int row, int py, int k0, int k1) __attribute__((always_inline)) {
        // The brush columns [skipFrom, skipTo) of the cell the last run fell in where a run that lies wholly among
        // them leaves the tile as it is: the cell is missing or knows those columns to hold the paint already. They
        // leave out the cell's first column, which the tile before shares, and what a blend changes forgets them.
        int skipFrom = 0;
        int skipTo = 0;
        for (int k = k0; k < k1; ++k) {
            const int end = runs[k].second;
            const int first = runs[k].first;
            if (first >= skipFrom && end <= skipTo) continue;
            const DabPlace at = places[first];
            const int index = columnBase + at.index;
            const DabCell* cell = index >= 0 && index < columns && cells[index].tile ? &cells[index] : nullptr;
            if (!cell || cell->known) {
                const int from = first - at.within;
                skipFrom = from + (cell ? std::max(cell->known[py].first, 1) : 1);
                skipTo = from + (cell ? std::min(cell->known[py].second, step) : step);
                if (first >= skipFrom && end <= skipTo) continue;
            }
            skipFrom = skipTo = 0;
            for (int x = first; x < end;) {
                const DabPlace at = places[x];
                const int index = columnBase + at.index;
                const int stop = std::min(end, x + (step - at.within));
                paint(cells, index, row, py, x, stop, at.within);
                if (at.within == 0) paint(cells, index - 1, row, py, x, x + 1, step);
                x = stop;
            }
        }
    };
    // For each row of tiles, the rows of it that the dab may change: beyond them each of its tiles is missing or
    // knows every pixel of the row, those it shares with its neighbours too, to hold the paint. The brush's rows that
    // fall there alone are passed over without looking at their runs. A tile's rows only ever become known whole,
    // until it forgets them all, so its rows still open are found from the last ones on.
    const auto whole = [size](std::pair<int, int> held) { return held.first == 0 && held.second == size; };
    dab_open_.assign(static_cast<std::size_t>(tileRows), {size, -1});
    for (int band = 0; band < tileRows; ++band) {
        std::pair<int, int>& open = dab_open_[static_cast<std::size_t>(band)];
        for (int column = 0; column < columns; ++column) {
            const DabCell& cell = dab_grid_[static_cast<std::size_t>(band * columns + column)];
            if (!cell.tile) continue;
            if (!cell.known) {
                open = {0, step};
                break;
            }
            TextureTile& tile = *cell.tile;
            while (tile.known_open_first <= tile.known_open_last && whole(cell.known[tile.known_open_first]))
                ++tile.known_open_first;
            while (tile.known_open_last >= tile.known_open_first && whole(cell.known[tile.known_open_last]))
                --tile.known_open_last;
            if (tile.known_open_first > tile.known_open_last) continue;
            open = {std::min(open.first, tile.known_open_first), std::max(open.second, tile.known_open_last)};
        }
    }
    const auto opens = [&](int band, int py) {
        if (band < 0 || band >= tileRows) return false;
        const auto [first, last] = dab_open_[static_cast<std::size_t>(band)];
        return py >= first && py <= last;
    };
    for (int row = 0; row < rows; ++row) {
        DabPlace at = rowPlaces[row];
        at.index += rowBase;
        const bool here = opens(at.index, at.within);
        const bool below = at.within == 0 && opens(at.index - 1, step);
        if (!here && !below) {
            // The rows up to the next row of tiles fall in this one alone: on to its first open row, or past them.
            const int first =
                at.index >= 0 && at.index < tileRows ? dab_open_[static_cast<std::size_t>(at.index)].first : size;
            row += (at.within < first ? std::min(first, step) : step) - 1 - at.within;
            continue;
        }
        const int k0 = spans.rows[static_cast<std::size_t>(row)];
        const int k1 = spans.rows[static_cast<std::size_t>(row) + 1];
        if (k0 == k1) continue;
        if (here) paintRow(dab_grid_.data() + static_cast<std::ptrdiff_t>(at.index) * columns, row, at.within, k0, k1);
        if (below) paintRow(dab_grid_.data() + static_cast<std::ptrdiff_t>(at.index - 1) * columns, row, step, k0, k1);
    }
    for (const DabCell& cell : dab_grid_) {
        if (cell.tile && cell.last >= 0) NotePaintedRows(*cell.tile, cell.first, cell.last + 1);
    }
}

void CanvasPainter_CPU::PaintOp_Erase(Color32 s, Color32& d) { Erase(s, d); }

void CanvasPainter_CPU::PaintOp_AlphaBlend(Color32 s, Color32& d) { AlphaBlend(s, d); }

void CanvasPainter_CPU::PaintOp_AlphaMax(Color32 s, Color32& d) { AlphaMax(s, d); }

void CanvasPainter_CPU::PaintOp_Add(Color32 s, Color32& d) { Add(s, d); }

std::pair<int, int> CanvasPainter_CPU::PaintPixmap(const Pixmap<Color32>& pixmap, int ofsX, int ofsY) {
    if (!pixmap_painter || !pixmap_painter->Brush) return {0, 0};
    const BrushStamp& brush = *pixmap_painter->Brush;
    // A stamp of one colour has no grid of pixels.
    src_pixels = brush.Grid() ? brush.Grid()->Pixels().data() : nullptr;
    dst_pixels = pixmap.Pixels().data();
    Color32* target = dst_pixels;
    // Each rule is its own loop, so that the blend is inlined in it.
    const SkipmapCache::Map* skipmap = pixmap_painter->Skipmap;
    const SkipmapCache::Spans* spans =
        pixmap_painter->skipmap_cache ? pixmap_painter->skipmap_cache->SpansOf(skipmap) : nullptr;
    if (spans && (spans->width != brush.Width() || spans->rows.size() != static_cast<std::size_t>(brush.Height()) + 1))
        spans = nullptr;
    int lowest = pixmap.Count();
    int highest = -1;
    const auto stamp = [&](auto rule) {
        WithPixels(brush, [&](auto source) {
            const auto apply = [&](int bi, int ti) {
                rule(source[bi], target[ti]);
                lowest = std::min(lowest, ti);
                highest = std::max(highest, ti);
            };
            const int x = ofsX + abs_blit_x;
            const int y = ofsY + abs_blit_y;
            if (spans) {
                PixmapPainter::PaintSpans(brush.Width(), brush.Height(), *spans, pixmap.Width(), pixmap.Height(), x, y,
                                          apply);
            } else {
                // A map that is not kept is no guide: every pixel of the brush is stamped.
                PixmapPainter::PaintEach(brush.Width(), brush.Height(),
                                         skipmap && !skipmap->empty() ? skipmap : nullptr, pixmap.Width(),
                                         pixmap.Height(), x, y, apply);
            }
        });
    };
    if (EraserMode) {
        stamp([](Color32 s, Color32& d) { Erase(s, d); });
    } else if (PaintMode == PaintModes::Add) {
        stamp([](Color32 s, Color32& d) { Add(s, d); });
    } else if (PaintMode == PaintModes::AlphaMax) {
        stamp([](Color32 s, Color32& d) { AlphaMax(s, d); });
    } else {
        stamp([](Color32 s, Color32& d) { AlphaBlend(s, d); });
    }
    src_pixels = nullptr;
    dst_pixels = nullptr;
    if (highest < 0) return {0, 0};
    return {lowest / pixmap.Width(), highest / pixmap.Width() + 1};
}

void CanvasPainter_CPU::UpdateTile(TextureTile& tile) {
    const int first = std::exchange(tile.painted_first_row, 0);
    const int last = std::exchange(tile.painted_last_row, 0);
    const bool whole = std::exchange(tile.changed_otherwise, false);
    if (!tile.pixmap || !tile.texture_front_2d) return;
    const Pixmap<Color32>& pixmap = *tile.pixmap;
    Texture& texture = *tile.texture_front_2d;
    if (pixmap.Size() != Int2D(texture.Width(), texture.Height()) || dynamic_cast<RenderTexture*>(&texture)) {
        ImageProcessing::PixmapTextureExtensions::ToTexture(pixmap, texture);
        return;
    }
    // The grid holds the tile's pixels, so the texture keeps no copy of them once the device holds them: what changed
    // is written into the device's pictures.
    const int width = pixmap.Width();
    const auto rows = [&](int from, int to) {
        return std::span<const Color32>(pixmap.Pixels().data() + static_cast<std::ptrdiff_t>(from) * width,
                                        static_cast<std::size_t>((to - from) * width));
    };
    const RectInt all{0, 0, width, pixmap.Height()};
    if (texture.IsReadable()) texture.Apply(true);
    if (whole) {
        texture.WriteToDevice(all, rows(0, pixmap.Height()));
        return;
    }
    // Only painting changed the grid since the texture took it: the texture takes the rows it changed. Whether the
    // texture is opaque is then known for those rows alone, and it is told whole when the grid has become opaque.
    if (first >= last) return;
    texture.WriteToDevice(RectInt{0, first, width, last - first}, rows(first, last));
    if (!texture.IsOpaque() &&
        std::ranges::all_of(rows(0, pixmap.Height()), [](Color32 pixel) { return pixel.a == 255; })) {
        texture.WriteToDevice(all, rows(0, pixmap.Height()));
    }
}

void CanvasPainter_CPU::OnDispose() {
    pixmap_painter.reset();
    PrevBrush = nullptr;
    PrevBrush_CachedPixmap.reset();
    PrevBrush_CachedSkipmap.reset();
    src_pixels = dst_pixels = nullptr;
}

CanvasPainter_GPU::CanvasPainter_GPU() : marker_mesh(std::make_shared<Mesh>()) {
    RuntimeAssets::MarkGC(marker_mesh.get());
}

void CanvasPainter_GPU::OnBegin() {
    if (marker_mesh) marker_mesh->Clear();
}

void CanvasPainter_GPU::OnPaint(float x, float y) { dots.emplace_back(x, y, 0); }

void CanvasPainter_GPU::OnEnd() {
    UpdateMesh();
    dots.clear();
}

void CanvasPainter_GPU::UpdateMesh() {
    if (!marker_mesh) return;
    marker_mesh->Clear();
    const float w = Brush ? Brush->Width() : 0;
    const float h = Brush ? Brush->Height() : 0;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uvs;
    std::vector<int> triangles;
    int k = 0;
    for (const Vector3& d : dots) {
        vertices.insert(vertices.end(), {{d.x - w / 2, d.y - h / 2, d.z},
                                         {d.x - w / 2, d.y + h / 2, d.z},
                                         {d.x + w / 2, d.y + h / 2, d.z},
                                         {d.x + w / 2, d.y - h / 2, d.z}});
        uvs.insert(uvs.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        triangles.insert(triangles.end(), {4 * k, 4 * k + 1, 4 * k + 2, 4 * k, 4 * k + 2, 4 * k + 3});
        ++k;
    }
    marker_mesh->SetVertices(std::move(vertices));
    marker_mesh->SetUvs(std::move(uvs), 0);
    marker_mesh->SetTriangles(std::move(triangles));
    marker_mesh->RecalculateBounds();
}

void CanvasPainter_GPU::UpdateTile(TextureTile& tile) {
    if (!tile.tex_painter || !tile.tex_painter->painter) return;
    tile.tex_painter->painter->painter_gpu = this;
    tile.tex_painter->painter->SetEnabled(true);
}

void CanvasPainter_GPU::OnRender(TextureTile& tile) {
    if (!PaintMaterial) {
        PaintMaterial = Material::Create("Painter/PaintShader");
        RuntimeAssets::MarkGC(PaintMaterial.get());
    }
    if (!EraseMaterial) {
        EraseMaterial = Material::Create("Painter/EraseShader");
        RuntimeAssets::MarkGC(EraseMaterial.get());
    }
    Material& material = EraserMode ? *EraseMaterial : *PaintMaterial;
    if (Brush) {
        const Color32 c = Brush->BrushColor();
        material.SetColor(Color(c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f));
        material.SetMainTexture(Brush->CachedTexture());
    }
    if (marker_mesh && tile.tfm && tile.tfm->object) {
        Engine::Draw::SubMesh(*marker_mesh, -1, tile.tfm->object->transform->LocalToWorld(), material);
    }
    tile.GrabFront();
}

void CanvasPainter_GPU::OnDispose() {
    marker_mesh.reset();
    PaintMaterial.reset();
    EraseMaterial.reset();
}

}  // namespace Zelk::ToolKit::LegacyDrawing
