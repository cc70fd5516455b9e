#pragma once

// The ".painting" files that keep a zone's painting between runs: one flattened picture of a zone with a template,
// or the canvas tiles of a zone without one.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/vector.h"
#include "toolkit/core/zelk.h"
#include "toolkit/engine/math/integer_geometry.h"
#include "toolkit/imaging/pixmap.h"

namespace Zelk::ToolKit::Coloring {

using ImageProcessing::Pixmap;

/// Appends one picture record: its size, its tag and its pixels at full or half depth. A `scale` below 1 stores a
/// smaller picture; with `halfDepth` the pixels are packed to 4 bits a channel, dithered when asked.
void WritePixmap(std::vector<std::uint8_t>& bytes, const Pixmap<Color32>& pixmap, float scale, bool halfDepth,
                 bool dither);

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
/// The same bytes as text, as a save in the background takes them.
std::string WritePaintingText(const PaintingFile& file, float scale, bool halfDepth, bool dither);
/// The bytes of `WritePaintingText` at full size and depth for a picture of `size`, whose pixels `lay` writes straight
/// into them, four bytes each in a pixmap's own order; `file.picture` is not read.
std::string WritePaintingText(const PaintingFile& file, Int2D size, const std::function<void(std::span<Color32>)>& lay);
/// Where the picture's pixels begin in the file's bytes when they are kept as they are, four bytes each in the pixmap's
/// own order: at full size and depth. None when the picture is kept smaller or packed.
std::optional<std::size_t> PicturePixelsAt(const PaintingFile& file, float scale, bool halfDepth);
/// None for bytes that are not a whole, sound painting file: a bad tile size, count or picture size, or a short file.
std::optional<PaintingFile> ReadPainting(std::span<const std::uint8_t> bytes);

/// A ".painting" file of a zone without a template: the placement of its canvas and the canvas tiles.
struct TilesFile {
    struct Tile {
        std::int16_t x = 0, y = 0;
        Pixmap<Color32> pixels;
    };
    Vector3 position;
    Vector3 scale{1, 1, 1};
    int tileSize = 0;
    std::vector<Tile> tiles;
};

std::vector<std::uint8_t> WriteTiles(const TilesFile& file);
/// The same bytes as text, as a save in the background takes them.
std::string WriteTilesText(const TilesFile& file);
/// None for bytes that are not a whole, sound file: a bad tile size or count, a tile of another size, a short file.
std::optional<TilesFile> ReadTiles(std::span<const std::uint8_t> bytes);

}  // namespace Zelk::ToolKit::Coloring
