#pragma once

// The authoring step of a colourable zone that the scene gives as artwork alone: its meshes, with their vertex
// colours, are drawn into distance fields of four layers (the zone, the area to paint, the contour and the dashes),
// from which the zone's template record is filled: the template material and texture, the distance-field scale, the
// most common colour and the contour metadata stream. The zone's own renderer then shows the template.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/base/math/color.h"
#include "engine/base/math/matrix.h"
#include "engine/base/math/vector.h"
#include "toolkit/coloring/contour_metadata.h"
#include "toolkit/imaging/pixmap.h"

namespace Engine {
class Mesh;
class Texture;
}  // namespace Engine

namespace Zelk::ToolKit::Coloring {

class ContourDrawable;
using ImageProcessing::Pixmap;

namespace TemplateAuthoring {

/// The longest side of a template texture, and the reach of its distance fields in texels.
constexpr int kLargestSide = 384;
constexpr int kSpread = 16;
/// The contour's width and the largest and smallest brush radius, in the zone's local units.
constexpr float kContourWidth = 6.5f;
/// The thinnest contour, in texels.
constexpr float kThinnestContour = 6;
constexpr float kLargestBrush = 40;
constexpr float kSmallestBrush = 20;
/// The spacing of the hint hand's path points, in the zone's local units: well under the jump that the hand fades
/// across, so that it walks its rows.
constexpr float kHintStep = 5;

/// A mesh of the zone's artwork, placed in the zone's local space.
struct ZonePart {
    const Engine::Mesh* mesh = nullptr;
    Matrix4x4 toZone = Matrix4x4::Identity();
};

/// What the authoring makes of a zone's artwork.
struct Authored {
    /// The distance fields: red the zone, green the area to paint, blue the contour, alpha the dashes.
    Pixmap<Color32> fields;
    /// The local rectangle that the texture covers.
    Rect area;
    Vector2 maskDFSize;
    Color32 mostCommonColor;
    LegacyDrawing::ContourMetadata metadata;
};

/// Coverage and colour grids of one size, drawn at `unitsPerTexel` from `origin`.
std::shared_ptr<Authored> FromCoverage(Int2D size, Vector2 origin, float unitsPerTexel,
                                       const std::vector<std::uint8_t>& mask, const std::vector<Color32>& colours);
/// The parts' triangles, with their vertex colours, in order; none for parts that cover nothing.
std::shared_ptr<Authored> FromParts(std::span<const ZonePart> parts);

/// Fills the zone's record from its artwork unless it has a template or was tried; hides the artwork and lets the
/// zone's own renderer show the template.
void EnsureTemplate(ContourDrawable& zone);

/// A template texture's pixels deflated: a zone that has baked its template draws it no more, and reads it only for
/// its next bake or when a reset shows it again. Distance fields deflate to a twentieth or less.
struct PackedFields {
    Int2D size;
    std::vector<std::uint8_t> bytes;
    /// Whether the bytes are deflated; if not, they are the pixels as they are.
    bool deflated = true;
};
/// To be made on the workers, for a little over a millisecond a zone. Pixels that the allocator has no room to
/// deflate are kept as they are: nothing else may hold them by then.
std::shared_ptr<const PackedFields> Packed(const Pixmap<Color32>& fields);
/// Gives the texture those pixels again, readable, as it was made.
void Unpack(const PackedFields& packed, Engine::Texture& fields);

}  // namespace TemplateAuthoring
}  // namespace Zelk::ToolKit::Coloring
