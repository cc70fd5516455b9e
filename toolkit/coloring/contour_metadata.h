#pragma once

// What a template zone knows of its contour: how many reference cells make it complete, the average contour radius
// that sizes the brush, which reference cells a stroke over each cell accounts for, the points along which an
// automatic win paints, and the paths that the hint hand follows. Stored as a little-endian binary stream.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/math/vector.h"
#include "toolkit/imaging/pixmap.h"

namespace Zelk::ToolKit::LegacyDrawing {

using ImageProcessing::Pixmap;

/// Reads a little-endian stream; a read past the end fails it, and every later read fails too.
class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool ok() const { return ok_; }
    std::int32_t ReadInt32();
    float ReadSingle();
    std::uint8_t ReadByte();
    /// Whether so many bytes remain.
    bool Has(std::size_t count) const { return ok_ && bytes_.size() - at_ >= count; }

private:
    template <class T>
    T Read();
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

class BinaryWriter {
public:
    std::vector<std::uint8_t> bytes;
    void Write(std::int32_t value);
    void Write(float value);
    void Write(std::uint8_t value);
};

/// Cells of `BIT_ID_MASK` index the reference cell that a stroke over them accounts for; the top bits add its
/// neighbours.
class ContourRefMap : public Pixmap<std::int32_t> {
public:
    static constexpr std::uint32_t BIT_ID_MASK = 0x00FFFFFF;
    static constexpr std::uint32_t BIT_NB0 = 0x80000000, BIT_NB1 = 0x40000000, BIT_NB2 = 0x20000000,
                                   BIT_NB3 = 0x10000000, BIT_NB4 = 0x08000000, BIT_NB5 = 0x04000000,
                                   BIT_NB6 = 0x02000000, BIT_NB7 = 0x01000000;
    static constexpr std::uint32_t BIT_CONTOUR = 0x80000000, BIT_PAINTED = 0x40000000, BIT_INSIDE = 0x20000000,
                                   BIT_ACCOUNTED = 0x20000000, BIT_MASK = 0x1FFFFFFF;

    ContourRefMap() = default;
    /// Shares the pixmap's cells.
    explicit ContourRefMap(const Pixmap<std::int32_t>& pixmap) : Pixmap<std::int32_t>(pixmap) {}

    /// None when the stored width or height is below 1.
    static std::shared_ptr<ContourRefMap> ReadNew(BinaryReader& reader);
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
};

struct ContourPoint {
    std::int32_t x = 0, y = 0, weight = 0;
    ContourPoint() = default;
    ContourPoint(std::int32_t px, std::int32_t py, std::int32_t w) : x(px), y(py), weight(w) {}
    static ContourPoint ReadNew(BinaryReader& reader);
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
};

/// A hint path, its points normalised to the zone's full rectangle.
struct PaintPath {
    bool looped = false;
    std::vector<Vector2> Points;
    PaintPath() = default;
    PaintPath(std::vector<Vector2> points, bool isLooped) : looped(isLooped), Points(std::move(points)) {}
    static PaintPath ReadNew(BinaryReader& reader);
    void Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
};

class ContourMetadata {
public:
    std::int32_t TotalWeight = 0;
    std::int32_t TotalCount = 0;
    float AverageRadius = 0;
    std::shared_ptr<ContourRefMap> RefMap;
    std::optional<std::vector<ContourPoint>> Points;
    std::optional<std::vector<PaintPath>> PaintPaths;

    /// None for a stream that ends early or holds a negative count.
    static std::shared_ptr<ContourMetadata> FromBytes(std::span<const std::uint8_t> bytes);
    bool Read(BinaryReader& reader);
    void Write(BinaryWriter& writer) const;
    std::vector<std::uint8_t> ToBytes() const;
    bool Save(const std::filesystem::path& path) const;
    /// Drops the map and the points; the paths stay.
    void Dispose();
};

}  // namespace Zelk::ToolKit::LegacyDrawing
