/*
 * Turns contour metadata into a flat byte stream and back. ContourMetadata::Read and Write go
 * through the same fixed order: three scalars, the reference map, the counted points, then the
 * counted paths. The stream has no tags or version, so a change to one side needs the same change
 * to the other. Failure travels through the shared BinaryReader: a nested record that finds its
 * data short drains the reader, and the top-level Read sees that ok() has turned false. Counts are
 * checked against the remaining bytes before memory is reserved for them.
 */
#include "toolkit/coloring/contour_metadata.h"

#include <bit>
#include <cstring>

#include "engine/base/files.h"

namespace Zelk::ToolKit::LegacyDrawing {

static_assert(std::endian::native == std::endian::little, "the stream is read as it lies in memory");

// On a short read the position stays put and the caller gets zero, so callers must check ok() to
// tell that from a stored zero. The copy goes through memcpy because values can start at odd
// offsets, for example after the one-byte flag of a path.
template <class T>
T BinaryReader::Read() {
    T value{};
    if (!Has(sizeof(T))) {
        ok_ = false;
        return value;
    }
    std::memcpy(&value, bytes_.data() + at_, sizeof(T));
    at_ += sizeof(T);
    return value;
}

std::int32_t BinaryReader::ReadInt32() { return Read<std::int32_t>(); }
float BinaryReader::ReadSingle() { return Read<float>(); }
std::uint8_t BinaryReader::ReadByte() { return Read<std::uint8_t>(); }

void BinaryWriter::Write(std::int32_t value) {
    const auto at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &value, 4);
}
void BinaryWriter::Write(float value) {
    const auto at = bytes.size();
    bytes.resize(at + 4);
    std::memcpy(bytes.data() + at, &value, 4);
}
void BinaryWriter::Write(std::uint8_t value) { bytes.push_back(value); }

// A stored 0 by 0 map is how Write marks a missing one: eight bytes are consumed, null is returned
// and the reader stays ok, so the fields after it can still be read.
std::shared_ptr<ContourRefMap> ContourRefMap::ReadNew(BinaryReader& reader) {
    const std::int32_t w = reader.ReadInt32();
    const std::int32_t h = reader.ReadInt32();
    if (!reader.ok() || w < 1 || h < 1) return nullptr;
    // The cells must all be there before the map is made, so that a damaged count cannot ask for a huge map.
    if (!reader.Has(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)) {
        reader.ReadInt32();
        while (reader.ok()) reader.ReadByte();
        // This null comes with a failed reader, which is how the caller tells a cut-off map from
        // an absent one.
        return nullptr;
    }
    auto map = std::make_shared<ContourRefMap>();
    map->Initialize(w, h);
    std::int32_t* cells = map->Pixels().data();
    for (std::int64_t i = 0; i < std::int64_t{w} * h; ++i) cells[i] = reader.ReadInt32();
    return map;
}

// Unlike ReadNew, this accepts a zero width or height. When the data is short the present cells
// are kept and only the reader shows the failure.
void ContourRefMap::Read(BinaryReader& reader) {
    const std::int32_t w = reader.ReadInt32();
    const std::int32_t h = reader.ReadInt32();
    if (!reader.ok() || w < 0 || h < 0 || !reader.Has(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4)) {
        while (reader.ok()) reader.ReadByte();
        return;
    }
    Initialize(w, h);
    std::int32_t* cells = Pixels().data();
    for (std::int64_t i = 0; i < std::int64_t{w} * h; ++i) cells[i] = reader.ReadInt32();
}

void ContourRefMap::Write(BinaryWriter& writer) const {
    writer.Write(static_cast<std::int32_t>(Width()));
    writer.Write(static_cast<std::int32_t>(Height()));
    const std::int32_t* cells = Pixels().data();
    for (int i = 0; i < Count(); ++i) writer.Write(cells[i]);
}

ContourPoint ContourPoint::ReadNew(BinaryReader& reader) {
    ContourPoint point;
    point.Read(reader);
    return point;
}

// Takes 12 bytes, the size ContourMetadata::Read multiplies its point count by. Fields that cannot
// be read become 0.
void ContourPoint::Read(BinaryReader& reader) {
    x = reader.ReadInt32();
    y = reader.ReadInt32();
    weight = reader.ReadInt32();
}

void ContourPoint::Write(BinaryWriter& writer) const {
    writer.Write(x);
    writer.Write(y);
    writer.Write(weight);
}

PaintPath PaintPath::ReadNew(BinaryReader& reader) {
    PaintPath path;
    path.Read(reader);
    return path;
}

// A path of two points takes 1 + 4 + 2 * 8 = 21 bytes. The old points are cleared before the count
// is checked, so a failed read leaves an empty path.
void PaintPath::Read(BinaryReader& reader) {
    looped = reader.ReadByte() != 0;
    const std::int32_t k = reader.ReadInt32();
    Points.clear();
    if (!reader.ok() || k < 0 || !reader.Has(static_cast<std::size_t>(k) * 8)) {
        while (reader.ok()) reader.ReadByte();
        return;
    }
    Points.reserve(static_cast<std::size_t>(k));
    for (std::int32_t i = 0; i < k; ++i) {
        const float x = reader.ReadSingle();
        const float y = reader.ReadSingle();
        Points.emplace_back(x, y);
    }
}

void PaintPath::Write(BinaryWriter& writer) const {
    // The cast picks the one-byte overload; a plain int would be written as four bytes and shift
    // everything that follows.
    writer.Write(static_cast<std::uint8_t>(looped ? 1 : 0));
    writer.Write(static_cast<std::int32_t>(Points.size()));
    for (const Vector2& p : Points) {
        writer.Write(p.x);
        writer.Write(p.y);
    }
}

std::shared_ptr<ContourMetadata> ContourMetadata::FromBytes(std::span<const std::uint8_t> bytes) {
    BinaryReader reader(bytes);
    auto metadata = std::make_shared<ContourMetadata>();
    if (!metadata->Read(reader)) return nullptr;
    return metadata;
}

// On false the fields read so far keep their new values; FromBytes drops the whole object in that
// case.
bool ContourMetadata::Read(BinaryReader& reader) {
    TotalWeight = reader.ReadInt32();
    TotalCount = reader.ReadInt32();
    AverageRadius = reader.ReadSingle();
    RefMap = ContourRefMap::ReadNew(reader);
    const std::int32_t n = reader.ReadInt32();
    if (!reader.ok() || n < 0 || !reader.Has(static_cast<std::size_t>(n) * 12)) return false;
    Points.emplace();
    Points->reserve(static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) Points->push_back(ContourPoint::ReadNew(reader));
    const std::int32_t m = reader.ReadInt32();
    // A path record is at least five bytes.
    if (!reader.ok() || m < 0 || !reader.Has(static_cast<std::size_t>(m) * 5)) return false;
    PaintPaths.emplace();
    PaintPaths->reserve(static_cast<std::size_t>(m));
    for (std::int32_t i = 0; i < m; ++i) PaintPaths->push_back(PaintPath::ReadNew(reader));
    // The five-byte check is only a lower bound. Two paths with 10 bytes left pass it, but if the
    // first claims one point it needs 13 bytes, fails the reader and is caught here.
    return reader.ok();
}

void ContourMetadata::Write(BinaryWriter& writer) const {
    writer.Write(TotalWeight);
    writer.Write(TotalCount);
    writer.Write(AverageRadius);
    if (RefMap && RefMap->Count() > 0) {
        RefMap->Write(writer);
    } else {
        writer.Write(std::int32_t{0});
        writer.Write(std::int32_t{0});
    }
    // A missing list and an empty one are both written as count 0, and both come back as an empty
    // list.
    writer.Write(static_cast<std::int32_t>(Points ? Points->size() : 0));
    if (Points) {
        for (const ContourPoint& p : *Points) p.Write(writer);
    }
    writer.Write(static_cast<std::int32_t>(PaintPaths ? PaintPaths->size() : 0));
    if (PaintPaths) {
        for (const PaintPath& p : *PaintPaths) p.Write(writer);
    }
}

std::vector<std::uint8_t> ContourMetadata::ToBytes() const {
    BinaryWriter writer;
    Write(writer);
    // A member of a local is not moved implicitly on return, so without std::move the buffer would
    // be copied.
    return std::move(writer.bytes);
}

bool ContourMetadata::Save(const std::filesystem::path& path) const { return Engine::Files::Save(path, ToBytes()); }

// Writing after this stores a 0 by 0 map and no points, so save first if they are still needed.
void ContourMetadata::Dispose() {
    RefMap.reset();
    Points.reset();
}

}  // namespace Zelk::ToolKit::LegacyDrawing
