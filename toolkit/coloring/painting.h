#pragma once

// The pixels of one colourable zone, apart from the scene: its template baked from a mesh, the tiled canvas the finger
// paints into, the look that shows both, the completeness measure and the ".painting" file.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/matrix.h"
#include "engine/base/math/vector.h"
#include "toolkit/core/zelk.h"
#include "toolkit/engine/math/integer_geometry.h"
#include "toolkit/imaging/pixmap.h"

namespace Engine {
class Mesh;
}

namespace Zelk::ToolKit::Coloring {

using ImageProcessing::Pixmap;

/// A zone's template: where paint may go, the lines drawn over it, and a halo that shows the zone while it is drawn.
struct ZoneTemplate {
    Int2D size;
    /// The local point of pixel (0, 0)'s corner, and the local units of a pixel.
    Vector2 origin;
    float unitsPerPixel = 1;
    /// 255 inside the zone.
    std::vector<std::uint8_t> mask;
    /// Coverage of the contour's ink, 0 to 255.
    std::vector<std::uint8_t> ink;
    /// The zone grown by a few pixels, for the halo.
    std::vector<std::uint8_t> halo;
    /// Each reference cell's mask pixels; a cell with none is not counted.
    int cellSize = 8;
    Int2D cells;
    std::vector<int> cellArea;
    int referenceCount = 0;
    /// The most common colour of the artwork, and the tiles that the zone reaches.
    Color32 mostCommonColor;

    int Index(int x, int y) const { return x + y * size.X; }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < size.X && y < size.Y; }
    bool Paintable(int x, int y) const { return Inside(x, y) && mask[Index(x, y)] != 0; }
    Vector2 ToPixels(Vector2 local) const { return (local - origin) / unitsPerPixel; }
    Vector2 ToLocal(Vector2 pixels) const { return origin + pixels * unitsPerPixel; }
};

/// A mesh of the zone's artwork, placed in the zone's local space.
struct ZonePart {
    const Engine::Mesh* mesh = nullptr;
    Matrix4x4 toZone = Matrix4x4::Identity();
};

/// Rasterises the parts' triangles, with their vertex colours, in order at `pixelsPerUnit`, and draws the contour along
/// the zone's edge and wherever the artwork changes colour, `contourWidth` pixels wide. None for parts that cover
/// nothing.
std::shared_ptr<const ZoneTemplate> BakeTemplate(std::span<const ZonePart> parts, float pixelsPerUnit,
                                                 float contourWidth, int maxSide = 1024);
/// The same from a coverage grid and a colour grid of one size: the part that tests feed directly.
std::shared_ptr<const ZoneTemplate> BakeTemplate(Int2D size, Vector2 origin, float unitsPerPixel,
                                                 std::vector<std::uint8_t> mask, const std::vector<Color32>& colours,
                                                 float contourWidth);

/// The canvas of a zone, cut into square tiles that are made where a stamp first reaches; each tile is shared, so a
/// job that measures the canvas keeps the tiles it reads alive, and writes to a tile after the snapshot copy it anew.
class TiledCanvas {
public:
    using Tile = Pixmap<Color32>;
    struct Key {
        int x = 0, y = 0;
        friend auto operator<=>(const Key&, const Key&) = default;
    };

    TiledCanvas(std::shared_ptr<const ZoneTemplate> zone, int tileSize);

    int TileSize() const { return tileSize_; }
    const ZoneTemplate& Zone() const { return *zone_; }
    const std::shared_ptr<const ZoneTemplate>& ZonePointer() const { return zone_; }
    const std::map<Key, std::shared_ptr<Tile>>& Tiles() const { return tiles_; }

    /// A round dab of `radius` pixels: paint, or with `eraser` the paint taken away. Only the zone's pixels change.
    /// Returns whether a pixel changed.
    bool Stamp(Vector2 centre, float radius, Color32 colour, bool eraser);
    /// Dabs along the segment, a dab every `spacing` of the radius.
    bool Line(Vector2 from, Vector2 to, float radius, Color32 colour, bool eraser, float spacing = 0.3f);
    /// Paints every pixel of the zone.
    void Fill(Color32 colour);
    void Clear();
    /// The paint at a pixel, transparent outside the tiles.
    Color32 Paint(int x, int y) const;
    /// Replaces the paint with a whole painting of the zone's size.
    void Load(const Pixmap<Color32>& painting);
    /// The paint of the whole zone as one picture.
    Pixmap<Color32> Flatten() const;

    /// The pixels changed since the last call, as [min, max) in x and y; empty when none.
    std::optional<std::pair<Int2D, Int2D>> TakeDirty();

    /// The tiles as they are now, for a job on another thread.
    std::map<Key, std::shared_ptr<const Tile>> Snapshot();

private:
    Tile& TileFor(int x, int y);
    void MarkDirty(int x0, int y0, int x1, int y1);

    std::shared_ptr<const ZoneTemplate> zone_;
    int tileSize_;
    std::map<Key, std::shared_ptr<Tile>> tiles_;
    /// Tiles handed to a snapshot, which the next write copies first.
    std::map<Key, bool> shared_;
    std::optional<std::pair<Int2D, Int2D>> dirty_;
};

/// What the look of a zone shows at a pixel: paint over the filling, the contour over both, nothing outside the zone.
Color32 Composite(const ZoneTemplate& zone, Color32 paint, Color32 filling, Color32 contour, int index);

/// The result of measuring a canvas.
struct Measure {
    float completeness = 0;
    int reached = 0;
    /// Alpha-weighted sums of the paint, for the average colour.
    double sumR = 0, sumG = 0, sumB = 0, sumA = 0;
};

/// Share of reference cells whose zone pixels are at least `cover` painted.
Measure MeasureCanvas(const ZoneTemplate& zone, int tileSize,
                      const std::map<TiledCanvas::Key, std::shared_ptr<const TiledCanvas::Tile>>& tiles,
                      float cover = 0.4f);

/// A measurement under way on the thread pool. It owns everything it reads; the zone polls `done` and drops it to
/// cancel, and a dropped job's result goes nowhere.
struct ProcessingState {
    std::atomic<bool> enabled{true};
    std::atomic<bool> done{false};
    Measure result;
};

/// Queues the measurement of the snapshot and returns its state.
std::shared_ptr<ProcessingState> StartMeasure(
    std::shared_ptr<const ZoneTemplate> zone, int tileSize,
    std::map<TiledCanvas::Key, std::shared_ptr<const TiledCanvas::Tile>> tiles);

/// A ".painting" file of a zone with a template.
struct PaintingFile {
    int tileSize = 0;
    std::vector<std::pair<std::int16_t, std::int16_t>> nonemptyTiles;
    Pixmap<Color32> picture;
    int contourCount = 0;
    Color32 averageColor;
};

/// The file's bytes; with `halfDepth` the picture is packed to 4 bits a channel, dithered when asked. A `scale` below 1
/// stores a smaller picture.
std::vector<std::uint8_t> WritePainting(const PaintingFile& file, float scale, bool halfDepth, bool dither);
/// None for bytes that are not a whole, sound painting file: a bad tile size, count or picture size, or a short file.
std::optional<PaintingFile> ReadPainting(std::span<const std::uint8_t> bytes);

}  // namespace Zelk::ToolKit::Coloring
