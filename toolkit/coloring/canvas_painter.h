#pragma once

// The paint canvas of a colourable zone: an unbounded plane of square tiles that exist only where something was
// painted. Canvas coordinates are pixels, x to the right and y upwards, one unit of the local space of `Parent`.
// Neighbouring tiles share one column or row of pixels, so tile (tx, ty) of size S starts at (tx·(S−1), ty·(S−1)).

#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/vector.h"
#include "engine/scene/behaviour.h"
#include "toolkit/coloring/brushes.h"
#include "toolkit/coloring/pixmap_painter.h"
#include "toolkit/coloring/pools.h"
#include "toolkit/engine/math/integer_geometry.h"

namespace Engine {
class Material;
class Mesh;
class MeshRenderer;
class RenderTexture;
class SceneObject;
class Transform;
enum class FilterMode;
}  // namespace Engine

namespace Zelk::ToolKit::LegacyDrawing {

using Engine::Material;
using Engine::Mesh;
using Engine::RenderTexture;

class TexturePainter;
class CanvasPainter_GPU;

/// Orders tile indices row by row.
struct TileOrder {
    bool operator()(Int2D a, Int2D b) const { return a.Y != b.Y ? a.Y < b.Y : a.X < b.X; }
};
/// Which tiles exist or may be made, by tile column and row.
using TileSet = std::map<Int2D, bool, TileOrder>;

class CanvasPainter {
public:
    enum class PaintModes { Alpha = 0, AlphaMax = 1, Add = 2 };

    /// The tile's scene object with its quad, renderer and own material, as the pool keeps it.
    struct TileObject {
        Ref<Engine::SceneObject> object;
        Ref<Engine::MeshRenderer> renderer;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
    };
    /// A texture painter, as the pool keeps it.
    struct TexturePainterHolder {
        Ref<TexturePainter> painter;
    };

    class TextureTile {
    public:
        static Color32 BackgroundColor;
        static Engine::FilterMode filter_mode;
        static std::vector<int> GateArg_Size;
        static Coloring::TypedPool<RenderTexture>& Pool_RenderTexture();
        static Coloring::TypedPool<Texture>& Pool_Texture2D();
        static Coloring::TypedPool<Pixmap<Color32>>& Pool_Pixmap();
        static Coloring::TypedPool<TileObject>& Pool_Transform();
        static Coloring::TypedPool<TexturePainterHolder>& Pool_TexturePainter();

        TextureTile(int tx, int ty, int size, const Ref<Engine::Transform>& parent, const Material& material);
        ~TextureTile();
        TextureTile(const TextureTile&) = delete;
        TextureTile& operator=(const TextureTile&) = delete;

        void InitTextures(bool use_render, bool use_back, bool use_pixmap);
        /// Copies `pm`, whose lower-left pixel is canvas pixel (x, y), into the pixel grid.
        void Blit(const Pixmap<Color32>& pm, int x, int y);
        /// Reads the current draw target's lower-left size × size pixels into the front plain texture.
        void GrabFront();
        void Dispose();

        std::shared_ptr<RenderTexture> texture_front_rt, texture_back_rt;
        std::shared_ptr<Texture> texture_front_2d, texture_back_2d;
        std::shared_ptr<Pixmap<Color32>> pixmap;
        std::shared_ptr<TileObject> tfm;
        std::shared_ptr<Mesh> mesh;
        std::shared_ptr<Material> material;
        std::shared_ptr<TexturePainterHolder> tex_painter;
        int tx = 0, ty = 0;
        int size = 0;
        bool is_dirty = false;
        /// Since its texture last took the grid: the rows [first, last) that painting changed, and whether anything
        /// else may have changed the grid, which has the texture take it whole.
        int painted_first_row = 0, painted_last_row = 0;
        bool changed_otherwise = true;
        /// For each row of the grid, columns [first, second) that are known to hold `known_colour`, opaque: a dab of
        /// a brush of that one colour would leave them as they are. None while nothing is known.
        std::vector<std::pair<int, int>> known_rows;
        Color32 known_colour;
        /// The rows [first, last] beyond which every row is known whole, [0, size).
        int known_open_first = 0, known_open_last = -1;
        /// Forgets the columns known to hold the colour.
        void ForgetKnownRows() {
            known_rows.clear();
            known_open_first = 0;
            known_open_last = size - 1;
        }

        std::shared_ptr<Texture> texture_front() const;
        std::shared_ptr<Texture> texture_back() const;
    };

    using Action = std::function<void(TextureTile&)>;

    CanvasPainter() = default;
    virtual ~CanvasPainter();
    CanvasPainter(const CanvasPainter&) = delete;
    CanvasPainter& operator=(const CanvasPainter&) = delete;

    Ref<Engine::Transform> Parent;
    std::shared_ptr<Material> CanvasMaterial;
    bool EraserMode = false;
    PaintModes PaintMode = PaintModes::Alpha;
    CanvasPainterBrush* Brush = nullptr;
    int TileSize = 64;
    std::shared_ptr<const TileSet> AllowedTiles;
    std::unique_ptr<std::map<Int2D, std::shared_ptr<TextureTile>, TileOrder>> Tiles =
        std::make_unique<std::map<Int2D, std::shared_ptr<TextureTile>, TileOrder>>();
    std::list<TextureTile*> DirtyTiles;
    Color32 BackgroundColor{128, 128, 128, 255};
    bool use_render = false;
    bool use_back = false;
    bool use_pixmap = false;

    static std::shared_ptr<Material> DefaultCanvasMaterial();

    void Begin();
    /// One dab at canvas position (x, y).
    void Paint(float x, float y);
    /// How many tiles it brought up to date.
    int End();
    void InitFromPixmap(const Pixmap<Color32>& pm, int x, int y, std::shared_ptr<const TileSet> allowed_tiles);
    void TileAction(int tx, int ty, const Action& action, std::shared_ptr<const TileSet> allowed_tiles);
    /// Drops every tile that is not a key of the set.
    void IntersectTileSet(const TileSet& allowed_tiles);
    void Dispose();
    /// Lets every tile's grid go of its pixels, for a canvas that is only drawn from now on, as a zone's is while it
    /// fades out: each tile's texture holds the picture it shows. Such a canvas paints no more. Nothing while a tile's
    /// texture has yet to take what was painted into it.
    void LetGoOfGrids();
    /// Whether the tiles' grids still hold their pixels, unless `LetGoOfGrids` let them go.
    bool HoldsGrids() const { return holdsGrids_; }
    /// How many times `End` brought tiles up to date: what the canvas holds changes with it alone.
    int Changes() const { return changes_; }

    /// The tile walk over a rectangle of canvas pixels, both corners inside.
    void WalkTiles(IntRect rect, const Action& action, std::shared_ptr<const TileSet> allowed_tiles);

protected:
    virtual void OnBegin() {}
    virtual void OnPaint(float x, float y) {}
    virtual void OnPaintTile(float x, float y, TextureTile& tile) {}
    /// After the walk of one dab, with every tile it walked given to `OnPaintTile` first.
    virtual void OnPaintTiles(float x, float y) {}
    virtual void UpdateTile(TextureTile& tile) {}
    virtual void OnEnd() {}
    virtual void OnDispose() {}

private:
    void EnsureMaterial();

    /// While a dab is stamped: the tiles it walks note the rows they change themselves.
    bool painting_ = false;
    bool holdsGrids_ = true;
    int changes_ = 0;
};

/// Paints every dab into the tiles' pixel grids with integer blend rules and uploads each touched grid once a stroke
/// frame.
class CanvasPainter_CPU final : public CanvasPainter {
public:
    CanvasPainter_CPU();

    int abs_blit_x = 0, abs_blit_y = 0;
    bool prev_eraser_mode = false;
    std::unique_ptr<PixmapPainter> pixmap_painter = std::make_unique<PixmapPainter>();
    CanvasPainterBrush* PrevBrush = nullptr;
    std::shared_ptr<const BrushStamp> PrevBrush_CachedPixmap;
    std::shared_ptr<SkipmapCache> PrevBrush_CachedSkipmap;

    const BrushStamp* BakedBrushPixmap() const { return pixmap_painter ? pixmap_painter->Brush.get() : nullptr; }
    const SkipmapCache::Map* Skipmap() const { return pixmap_painter ? pixmap_painter->Skipmap : nullptr; }
    bool IsStroke() const { return pixmap_painter && pixmap_painter->is_stroke; }
    int BlitX() const { return abs_blit_x; }
    int BlitY() const { return abs_blit_y; }

    void CheckBrushChanges();
    /// The rows [first, last) of `pixmap` that it changed.
    std::pair<int, int> PaintPixmap(const Pixmap<Color32>& pixmap, int ofsX, int ofsY);

    static void PaintOp_Erase(Color32 s, Color32& d);
    static void PaintOp_AlphaBlend(Color32 s, Color32& d);
    static void PaintOp_AlphaMax(Color32 s, Color32& d);
    static void PaintOp_Add(Color32 s, Color32& d);

protected:
    void OnBegin() override;
    void OnPaint(float fx, float fy) override;
    void OnPaintTile(float fx, float fy, TextureTile& tile) override;
    void OnPaintTiles(float fx, float fy) override;
    void UpdateTile(TextureTile& tile) override;
    void OnEnd() override {}
    void OnDispose() override;

private:
    /// Stamps the dab into one tile through the brush's map, where the map has no runs or the tiles are of another
    /// size.
    void PaintTile(TextureTile& tile);
    /// Notes that painting changed the rows [first, last) of the tile's grid.
    static void NotePaintedRows(TextureTile& tile, int first, int last);
    /// Stamps the dab from the runs of its map into every tile it walked, a row of the brush at a time: each run is
    /// cut where it crosses from one tile into the next, so only the pixels that the map leaves are visited.
    template <class Rule, class Source>
    void StampRuns(const SkipmapCache::Spans& spans, Rule rule, Source source);

    /// A walked tile while a dab is stamped, and the rows [first, last] of it that the dab changed.
    struct DabCell {
        TextureTile* tile = nullptr;
        Color32* pixels = nullptr;
        /// Its `known_rows` while the dab may pass over them.
        std::pair<int, int>* known = nullptr;
        int first = std::numeric_limits<int>::max();
        int last = -1;
    };
    /// Where a column or row of the brush lands: the tile, and its place there.
    struct DabPlace {
        int index = 0;
        int within = 0;
    };

    /// The tiles the dab being stamped walked, and what stamping it keeps, reused from dab to dab.
    std::vector<TextureTile*> dab_tiles_;
    std::vector<DabCell> dab_grid_;
    /// For each row of tiles of the grid, the rows [first, second] of it that the dab may change.
    std::vector<std::pair<int, int>> dab_open_;
    /// For each distance c from the start of a tile: c / (size − 1) and c % (size − 1), for tiles of that size.
    std::vector<DabPlace> dab_cuts_;
    int dab_cuts_step_ = 0;

    /// The brush's and the target's pixels while one tile is painted, shared by every painter.
    static Color32* src_pixels;
    static Color32* dst_pixels;
};

/// Collects a stroke frame's dabs into one mesh of brush quads that each touched tile's texture painter draws over
/// the tile's picture with a paint or an erase shader.
class CanvasPainter_GPU final : public CanvasPainter {
public:
    CanvasPainter_GPU();

    std::shared_ptr<Material> PaintMaterial;
    std::shared_ptr<Material> EraseMaterial;
    std::shared_ptr<Mesh> marker_mesh;
    std::list<Vector3> dots;

    void UpdateMesh();
    /// Draws the frame's dabs over the tile's redrawn picture and reads the result back into the tile.
    void OnRender(TextureTile& tile);

protected:
    void OnBegin() override;
    void OnPaint(float x, float y) override;
    void UpdateTile(TextureTile& tile) override;
    void OnEnd() override;
    void OnDispose() override;
};

}  // namespace Zelk::ToolKit::LegacyDrawing
