/*
 * Turns curves into JSON text in a profile file and back. Writing is stateful: the calls share one
 * buffer for the whole run, each curve adds two chunks to it, and saving writes that text out.
 * Reading keeps no state: each load function reads the file again and splits it at the separator,
 * with spawn positions at even places and control points at odd ones.
 */
#include "app/world/tools/curves/curve_serialization.h"

#include <fmt/format.h>

#include <sstream>

#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/immortal.h"
#include "engine/base/json.h"
#include "engine/base/log.h"

namespace Zelk::Quorvane::CurveSerialization {
namespace {

constexpr std::string_view kFolder = "Curve Resources";
// Chunks hold just numbers and the keys x, y and z, so this character cannot turn up inside one.
constexpr char kSeparator = '*';

std::string& Buffer() {
    static Immortal<std::string> buffer;
    return *buffer;
}

std::string RelativePath(std::string_view name) { return fmt::format("{}/{}.json", kFolder, name); }

void CreatePath() {
    std::error_code ignored;  // a read needs no folder, and a write reports its own failure
    std::filesystem::create_directories(Files::ProfileFolder() / kFolder, ignored);
}

std::string ToChunk(const std::vector<Vector3>& points) {
    Json::Array items;
    for (const Vector3& point : points)
        items.emplace_back(Json::Object{{"x", point.x}, {"y", point.y}, {"z", point.z}});
    return Json(std::move(items)).ToString();
}

std::vector<Vector3> FromChunk(std::string_view chunk, std::string_view name) {
    const Json list = Json::Parse(chunk, RelativePath(name));
    std::vector<Vector3> points;
    for (const Json& item : list.Items()) {
        if (!item.IsObject()) throw FormatError(fmt::format("{}: a point is {}", RelativePath(name), item.KindName()));
        // An axis that reads as null becomes 0: x 5, y null, z 2 gives (5, 0, 2).
        const auto axis = [&item](std::string_view key) { return item[key].IsNull() ? 0.f : item[key].AsFloat(); };
        points.emplace_back(axis("x"), axis("y"), axis("z"));
    }
    return points;
}

std::string ReadFile(std::string_view name) {
    CreatePath();
    const std::string path = ReturnFilePathByName(name);
    if (!Files::Exists(path)) return Files::ReadDataFile(RelativePath(name));
    // A profile file that exists but cannot be read throws, since falling back to the shipped one
    // would pass off other curves as the saved ones.
    if (auto text = Files::ReadText(path)) return *text;
    throw IoError("Cannot read " + path);
}

/// None if there is no such file.
std::vector<std::string> ReadChunks(std::string_view name) {
    const std::string text = ReadFile(name);
    std::vector<std::string> chunks;
    std::istringstream stream(text);
    for (std::string chunk; std::getline(stream, chunk, kSeparator);) chunks.push_back(std::move(chunk));
    return chunks;
}

std::vector<Vector3> PointsAt(const std::vector<std::string>& chunks, int index, std::string_view name) {
    if (index < 0 || index >= std::ssize(chunks)) {
        // Halving turns either index back into the curve's id: 6 and 7 both name curve 3.
        throw RangeError(fmt::format("{} has no curve {}", RelativePath(name), index / 2));
    }
    return FromChunk(chunks[index], name);
}

}  // namespace

void ResetData() { Buffer().clear(); }

void LoadToData(const std::vector<Vector3>& positions, const std::vector<Vector3>& positionsOfCurve) {
    // Two curves give four chunks, with no empty one in front. A curve without points still adds
    // both its lists, which keeps the even and odd places right.
    if (!Buffer().empty()) Buffer() += kSeparator;
    Buffer() += ToChunk(positions) + kSeparator + ToChunk(positionsOfCurve);
}

void PackageToFilePositions(std::string_view name) {
    const std::string path = ReturnFilePathByName(name);
    // The buffer keeps its text, so the next file would begin with these curves unless `ResetData`
    // comes first.
    if (!Files::Save(path, Buffer() + '\n')) throw IoError("Cannot write " + path);
    Log::Info("File saved to: " + path);
}

// A file saved without curves holds a lone newline, which is one chunk, and 1 / 2 gives 0.
int LoadCountOfCurvesFromFile(std::string_view name) { return static_cast<int>(ReadChunks(name).size() / 2); }

std::vector<Vector3> LoadFromFilePositionsOfObjects(std::string_view name, int curveId) {
    const auto chunks = ReadChunks(name);
    return chunks.empty() ? std::vector<Vector3>() : PointsAt(chunks, 2 * curveId, name);
}

std::vector<Vector3> LoadFromFilePositionsOfCurve(std::string_view name, int curveId) {
    const auto chunks = ReadChunks(name);
    if (!chunks.empty()) return PointsAt(chunks, 2 * curveId + 1, name);
    Log::Warning("File not found");
    return {};
}

std::vector<Vector3> LoadFromFileAllPositionsOfObjects(std::string_view name) {
    const auto chunks = ReadChunks(name);
    std::vector<Vector3> positions;
    // Takes a chunk only if its partner follows: of 5 chunks it reads 0 and 2.
    for (std::size_t index = 0; index + 1 < chunks.size(); index += 2) {
        std::ranges::copy(FromChunk(chunks[index], name), std::back_inserter(positions));
    }
    return positions;
}

void DeleteFileByName(std::string_view name) { Files::Delete(ReturnFilePathByName(name)); }

std::string ReturnFilePathByName(std::string_view name) { return Files::ProfileFolder() / RelativePath(name); }

}  // namespace Zelk::Quorvane::CurveSerialization
