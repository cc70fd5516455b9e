// Reads the .mesh format that tools/bake/baker/mesh.py writes.

#include <fmt/format.h>

#include <bit>
#include <cstring>
#include <numeric>

#include "engine/base/error.h"
#include "engine/render/mesh.h"

namespace Engine {
namespace {

// Reader copies the file's bytes straight into numbers, so the machine must keep them in the same
// order.
static_assert(std::endian::native == std::endian::little);

constexpr std::string_view kMagic = "QMSH";
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kHasColors = 1;
constexpr std::uint32_t kHasNormals = 2;
constexpr std::uint32_t kHasSkin = 4;
// Shifted left by the number of the set, this gives 16, 32, 64 and 128, which makes 256 the next
// free bit.
constexpr std::uint32_t kHasFirstUvSet = 16;
constexpr std::uint32_t kHasOutline = 256;

// Filled by a single copy of 28 bytes, so the order and width of the fields are the file's layout.
struct Header {
    std::array<char, 4> magic;
    std::uint32_t version;
    std::uint32_t vertices;
    std::uint32_t indices;
    std::uint32_t subMeshes;
    std::uint32_t bindPoses;
    std::uint32_t flags;
};

// Takes 20 bytes in the file. A bone has one byte, so a skin can name only bones 0 to 255.
struct StoredSkin {
    std::array<std::uint8_t, 4> bones;
    std::array<float, 4> weights;
};

// Hands out the file's arrays one after another. The start is where the last one began and serves
// the error messages; the end is where the next one begins.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    template <class T>
    std::vector<T> Take(std::size_t count, std::string_view what) {
        start_ = end_;
        // Dividing what is left avoids an overflow in the product, and no memory is asked for
        // before the test. With 10 bytes left, 2 four-byte numbers pass and 3 fail.
        if (count > (bytes_.size() - start_) / sizeof(T)) Fail(fmt::format("the file ends inside the {}", what));
        std::vector<T> items(count);
        if (count > 0) std::memcpy(items.data(), bytes_.data() + start_, count * sizeof(T));
        end_ += count * sizeof(T);
        return items;
    }

    void ExpectEnd() {
        start_ = end_;
        if (end_ != bytes_.size()) Fail("there is more after the mesh's end");
    }

    /// About what was taken last.
    [[noreturn]] void Fail(std::string_view message) const {
        // The offset is that of the whole array, not of the faulty item: the header takes 28
        // bytes, so any bad position is reported at byte 28.
        throw FormatError(fmt::format("at byte {}: {}", start_, message));
    }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
};

std::vector<BoneWeight> ReadSkin(Reader& reader, const Header& header) {
    std::vector<BoneWeight> weights;
    weights.reserve(header.vertices);
    for (const StoredSkin& stored : reader.Take<StoredSkin>(header.vertices, "bone weights")) {
        BoneWeight& skin = weights.emplace_back();
        skin.weights = stored.weights;
        for (std::size_t i = 0; i < stored.bones.size(); ++i) {
            skin.bones[i] = stored.bones[i];
            // As in FindBoneBounds, a slot without weight may name any bone. The poses come later
            // in the file, so the header's count has to serve.
            if (stored.weights[i] != 0 && stored.bones[i] >= header.bindPoses) reader.Fail("a bone has no bind pose");
        }
    }
    return weights;
}

}  // namespace

/// What a file holds, apart from any mesh.
struct Mesh::Decoded {
    std::vector<Vector3> vertices;
    std::vector<Color32> colors;
    std::vector<Vector3> normals;
    std::array<std::vector<Vector2>, kUvSets> uvs;
    std::vector<int> indices;
    std::vector<std::size_t> subMeshEnds;
    std::vector<BoneWeight> boneWeights;
    std::vector<Matrix4x4> bindPoses;
    std::vector<std::vector<Vector2>> outline;
    Bounds bounds;
};

// The order of the Take calls is the order of the arrays in the file. Each check follows the Take
// that it concerns, because Fail names the place of the last one.
Mesh::Decoded Mesh::Read(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    const Header header = reader.Take<Header>(1, "header").front();
    if (std::string_view(header.magic.data(), header.magic.size()) != kMagic) reader.Fail("not a mesh file");
    if (header.version != kVersion) reader.Fail(fmt::format("unknown version {}", header.version));

    Decoded mesh;
    mesh.vertices = reader.Take<Vector3>(header.vertices, "positions");
    if (!std::ranges::all_of(mesh.vertices, &Vector3::IsFinite)) reader.Fail("a position is not a number");
    if (header.flags & kHasColors) mesh.colors = reader.Take<Color32>(header.vertices, "colours");
    if (header.flags & kHasNormals) mesh.normals = reader.Take<Vector3>(header.vertices, "normals");
    if (header.flags & kHasSkin) mesh.boneWeights = ReadSkin(reader, header);
    for (int set = 0; set < kUvSets; ++set) {
        if (header.flags & kHasFirstUvSet << set) mesh.uvs[set] = reader.Take<Vector2>(header.vertices, "UVs");
    }

    // The file gives sizes, while the mesh keeps running ends: 6 and 12 become 6 and 18.
    std::size_t end = 0;
    for (const std::uint32_t size : reader.Take<std::uint32_t>(header.subMeshes, "sub-meshes")) {
        if (size % 3 != 0) reader.Fail("a sub-mesh ends inside a triangle");
        mesh.subMeshEnds.push_back(end += size);
    }
    if (header.subMeshes == 0 || end != header.indices) reader.Fail("the sub-meshes do not add up to the triangles");

    mesh.indices = reader.Take<int>(header.indices, "triangles");
    for (const int index : mesh.indices) {
        if (index < 0 || index >= static_cast<int>(mesh.vertices.size()))
            reader.Fail("a triangle names a vertex that the mesh lacks");
    }
    mesh.bindPoses = reader.Take<Matrix4x4>(header.bindPoses, "bind poses");
    if (header.flags & kHasOutline) {
        const std::uint32_t rings = reader.Take<std::uint32_t>(1, "outline").front();
        // The sizes of all rings come first, then the points, ring by ring.
        for (const std::uint32_t size : reader.Take<std::uint32_t>(rings, "outline")) {
            std::vector<Vector2>& ring = mesh.outline.emplace_back(reader.Take<Vector2>(size, "outline"));
            if (size < 3) reader.Fail("a ring of the outline has fewer than three points");
            if (!std::ranges::all_of(ring, &Vector2::IsFinite)) reader.Fail("a point of the outline is not a number");
        }
    }
    reader.ExpectEnd();
    mesh.bounds = Bounds::Around(mesh.vertices);
    return mesh;
}

// Sets the fields directly, since the constructor has already given a version and Changed would
// drop the outline. The bounds come from Read, which spares this thread the work.
std::shared_ptr<Mesh> Mesh::Make(Decoded decoded) {
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices_ = std::move(decoded.vertices);
    mesh->colors_ = std::move(decoded.colors);
    mesh->normals_ = std::move(decoded.normals);
    mesh->uvs_ = std::move(decoded.uvs);
    mesh->indices_ = std::move(decoded.indices);
    mesh->subMeshEnds_ = std::move(decoded.subMeshEnds);
    mesh->boneWeights_ = std::move(decoded.boneWeights);
    mesh->bindPoses_ = std::move(decoded.bindPoses);
    mesh->bounds_ = decoded.bounds;
    mesh->outline_ = std::move(decoded.outline);
    return mesh;
}

std::shared_ptr<Mesh> Mesh::Decode(std::span<const std::uint8_t> bytes) { return Make(Read(bytes)); }

std::function<std::shared_ptr<Mesh>()> Mesh::DecodeElsewhere(std::span<const std::uint8_t> bytes) {
    // A std::function needs a target that can be copied, so a shared_ptr holds the arrays. The
    // call moves them out, so it may be made only once. A bad file throws here, not in that call,
    // and the bytes are no longer needed afterwards.
    return [decoded = std::make_shared<Decoded>(Read(bytes))] { return Make(std::move(*decoded)); };
}

}  // namespace Engine
