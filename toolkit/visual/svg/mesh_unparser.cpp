/*
 * Turns packed bytes into meshes and lets containers that want the same asset in the same form
 * share one. Unpack looks for an exact cache entry, then for its mirrored twin, and converts or
 * bakes only when both are absent; Decrement takes back one use and drops the entry at zero. The
 * steps of a conversion pass the read position and gradient axes through namespace variables, so
 * they must run in the order of the bytes, one conversion at a time. Baking draws the plain mesh
 * into a texture and shows that on a quad.
 */
#include "toolkit/visual/svg/mesh_unparser.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "engine/base/error.h"
#include "engine/render/draw.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "toolkit/visual/svg/byte_reading.h"
#include "toolkit/visual/svg/bytes_link_container.h"
#include "toolkit/visual/svg/tri_serializer.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor {
namespace {

using namespace ByteReading;

/// Each sub-mesh with the renderer's material of its number, or the last one.
void DrawMesh(const Mesh& mesh, const Matrix4x4& matrix, const std::vector<std::shared_ptr<Material>>& materials) {
    for (int i = 0; i < mesh.SubMeshCount(); ++i) {
        const Material& material = materials.empty() ? *Material::DefaultForArtwork()
                                                     : *materials[std::min<std::size_t>(i, materials.size() - 1)];
        Draw::SubMesh(mesh, i, matrix, material);
    }
}

/// Draws the mesh, turned, so that the bounds fill the texture.
void DrawMesh(const Mesh& mesh, const Renderer& rndr, const Bounds& bounds, const std::shared_ptr<RenderTexture>& rt,
              float angle) {
    // Depth is divided by the extent of the bounds but by no less than 1, so a flat mesh causes no
    // division by zero.
    const Matrix4x4 matrix = Matrix4x4::TRS({0, 0, -bounds.center.z}, Quaternion::Euler(0, 0, angle),
                                            {1, 1, 1 / std::max(bounds.Size().z, 1.f)});
    {
        Draw::Scope scope(rt);
        const Vector3 low = bounds.Min();
        Draw::SetView({low.x, low.y, bounds.Size().x, bounds.Size().y});
        Draw::Clear(Color::Clear());
        DrawMesh(mesh, matrix, rndr.materials);
    }
    rt->EndDrawing();
}

constexpr std::uint8_t kAccuracyFlag = 0x80;
constexpr std::uint8_t kSkinnedFlag = 0x40;
constexpr std::uint8_t kMeshTypeBits = 0x03;
constexpr float kDepthUnits = 100;
constexpr float kEighths = 0.125f;
constexpr int kBoneWeightsBits = 2;
constexpr float kWeightUnits = 255;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr int kLargestCoordinateWidth = 32;

// Stops a negative 16-bit count here, before a cast to an unsigned size could turn it into a huge
// allocation.
int Checked(int count, std::string_view what, std::int32_t at) {
    if (count < 0) throw FormatError("The mesh has a negative " + std::string(what) + " at " + std::to_string(at));
    return count;
}

/// The first texture channel of a vertex.
Vector2 Coordinates(int meshType, int gradType, int gradIndex, Vector2 vertex) {
    using MeshUnParser::vc;
    using MeshUnParser::vr;
    using MeshUnParser::vu;
    const float dx = vertex.x - vc.x;
    const float dy = vertex.y - vc.y;
    // For a linear gradient `vr` is already divided by its squared length, so this runs from 0 at
    // `vc` to 1 at the end of the axis.
    const float linear = dx * vr.x + dy * vr.y;
    const auto index = static_cast<float>(gradIndex);
    // Mode 1 has no second channel, so the gradient number travels in the second coordinate, even
    // for parts without a linear gradient.
    if (meshType == 1) return {gradType == 1 ? linear : 0.f, index};
    if (gradType == 1) return {linear, 0};
    // `vr` and `vu` are the columns of the inverse matrix here, so this expresses the offset from
    // `vc` in units of the original axes.
    if (gradType == 2) return {dx * vr.x + dy * vu.x, dx * vr.y + dy * vu.y};
    return {};
}

}  // namespace

MeshUnParser::MeshCache& MeshUnParser::UnPackedMeshes() {
    static MeshCache meshes;
    return meshes;
}

std::shared_ptr<Mesh> MeshUnParser::BytesConvertToMesh(const BytesLinkContainer& currObj) {
    if (!currObj.link) {
        Log::Error("link is empty");
        return nullptr;
    }
    // The bytes stay in a local for the whole conversion, because the overload only views them
    // through a span.
    const Bytes bytes = currObj.link->AsBytes();
    return BytesConvertToMesh(bytes);
}

std::shared_ptr<Mesh> MeshUnParser::BytesConvertToMesh(std::span<const std::uint8_t> bytes) {
    auto mesh = std::make_shared<Mesh>();
    // Every step reads on from this shared position, so a conversion that follows a failed one has
    // to start it afresh.
    bIndex = 0;
    const std::uint8_t flags = ReadByte(bytes, bIndex);
    const int accuracy = flags & kAccuracyFlag ? ReadByte(bytes, bIndex) : 0;
    // The size of one coordinate step: accuracy 3 gives 1/8. ReadMeshPart adds the same 3 bits to
    // each coordinate's width, so finer steps don't shrink the range.
    const float mult = std::ldexp(1.f, -accuracy);
    const bool skinned = flags & kSkinnedFlag;
    int boneCountBits = 0;
    if (skinned) {
        // One bind pose needs no bits at all: every index is 0.
        const int bones = ReadBindPoses(bytes, *mesh);
        // The width follows from the highest index, not the count: 5 bones end at index 4 and need
        // 3 bits, 8 need 3 as well, and 9 need 4.
        boneCountBits = bones > 0 ? BitLength(static_cast<std::uint32_t>(bones - 1)) : 0;
    }
    const int vertexCount = Checked(ReadInt16(bytes, bIndex), "vertex count", bIndex);
    const int partCount = Checked(ReadInt16(bytes, bIndex), "part count", bIndex);
    const int meshType = flags & kMeshTypeBits;
    if (meshType == 3) throw FormatError("The mesh has the unknown texture mode 3");

    std::vector<Vector3> vert(static_cast<std::size_t>(vertexCount));
    std::vector<Vector2> uv;
    std::vector<Vector2> uv2;
    std::vector<BoneWeight> boneWeights;
    std::vector<std::uint32_t> gradTypes(static_cast<std::size_t>(partCount));
    std::vector<std::uint32_t> gradIndices(static_cast<std::size_t>(partCount));
    if (meshType > 0) {
        // The mode is itself the width of a gradient type: mode 1 allows types 0 and 1, mode 2
        // allows 0 to 3. In mode 0 nothing is read here, and the types and numbers stay zero.
        gradTypes = UnpackBits(bytes, bIndex, meshType, partCount);
        const int width = ReadByte(bytes, bIndex);
        gradIndices = UnpackBits(bytes, bIndex, width, partCount);
        uv.resize(vert.size());
        if (meshType == 2) uv2.resize(vert.size());
    }
    if (skinned) boneWeights.resize(vert.size());

    std::vector<int> triangles;
    int currIndex = 0;
    for (int part = 0; part < partCount; ++part) {
        // Taken before ReadMeshPart moves `currIndex` on. Triangles count from their part's first
        // vertex: after a part of 4 vertices, index 2 of the next part becomes 6.
        const int base = currIndex;
        const auto at = static_cast<std::size_t>(part);
        const std::vector<std::uint16_t> local =
            ReadMeshPart(bytes, skinned, accuracy, mult, boneCountBits, vert, uv, uv2, boneWeights, currIndex,
                         static_cast<int>(gradTypes[at]), static_cast<int>(gradIndices[at]), meshType);
        for (const std::uint16_t index : local) triangles.push_back(base + index);
    }
    const std::size_t bones = mesh->BindPoses().size();
    // The bit width alone doesn't keep an index in range: 5 bones take 3 bits, which can also hold
    // 5 to 7. Without bind poses even index 0 is refused.
    for (const BoneWeight& weight : boneWeights) {
        for (const int bone : weight.bones) {
            if (static_cast<std::size_t>(bone) >= bones) {
                throw RangeError("A vertex names bone " + std::to_string(bone) + " of " + std::to_string(bones));
            }
        }
    }
    mesh->SetVertices(std::move(vert));
    mesh->SetTriangles(std::move(triangles));
    mesh->SetUvs(std::move(uv), 0);
    mesh->SetUvs(std::move(uv2), 1);
    mesh->SetBoneWeights(std::move(boneWeights));
    return mesh;
}

int MeshUnParser::ReadBindPoses(std::span<const std::uint8_t> b, Mesh& m) {
    const int count = ReadByte(b, bIndex);
    std::vector<Matrix4x4> poses(static_cast<std::size_t>(count));
    for (Matrix4x4& pose : poses) {
        // Six floats a pose, 24 bytes: the x and y rows of the first two columns, column by
        // column, then the x and y translation. The other cells keep what a new matrix holds.
        for (const auto [row, column] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 3}, {1, 3}}) {
            pose(row, column) = ReadFloat(b, bIndex);
        }
    }
    m.SetBindPoses(std::move(poses));
    return count;
}

std::vector<std::uint16_t> MeshUnParser::ReadMeshPart(std::span<const std::uint8_t> baseStream,
                                                      bool containsBoneWeights, int accuracy, float mult,
                                                      int boneCountBits, std::vector<Vector3>& vert,
                                                      std::vector<Vector2>& uv, std::vector<Vector2>& uv2,
                                                      std::vector<BoneWeight>& boneWeights, int& currIndex,
                                                      int gradType, int gradIndex, int meshType) {
    // The byte counts hundredths, and the sign is turned: 25 gives a depth of -0.25.
    const float depth = -static_cast<float>(ReadByte(baseStream, bIndex)) / kDepthUnits;
    const int count = Checked(ReadInt16(baseStream, bIndex), "part vertex count", bIndex);
    // Checked before anything of the part is stored, since the later steps index the vertex arrays
    // without a test of their own.
    if (currIndex + count > static_cast<int>(vert.size())) {
        throw RangeError("A mesh part at " + std::to_string(bIndex) + " reaches vertex " +
                         std::to_string(currIndex + count) + " of " + std::to_string(vert.size()));
    }
    if (gradType >= 1) {
        // Braces evaluate from left to right, so x is read before y; the arguments of an ordinary
        // function call would not promise that order.
        vc = {static_cast<float>(ReadInt16(baseStream, bIndex)), static_cast<float>(ReadInt16(baseStream, bIndex))};
        vr = {static_cast<float>(ReadInt16(baseStream, bIndex)), static_cast<float>(ReadInt16(baseStream, bIndex))};
        // Type 3 carries a second axis too. It has to be read to keep the position right, although
        // Coordinates makes only zeros for that type.
        if (gradType >= 2) {
            vu = {static_cast<float>(ReadInt16(baseStream, bIndex)), static_cast<float>(ReadInt16(baseStream, bIndex))};
        }
    }
    if (gradType == 1) {
        // Dividing by the squared length makes a dot product give the fraction along the axis: (4,
        // 0) becomes (0.25, 0), and a vertex 2 to the right of `vc` gets 0.5.
        vr = vr / (vr.x * vr.x + vr.y * vr.y);
    } else if (gradType >= 2) {
        inverse2x2();
    }
    // The part's corner is stored in eighths of a unit: 20 gives 2.5.
    const float minx = static_cast<float>(ReadInt16(baseStream, bIndex)) * kEighths;
    const float miny = static_cast<float>(ReadInt16(baseStream, bIndex)) * kEighths;
    // The stored width covers whole units, and the accuracy adds the fraction bits. With accuracy
    // 3, a byte of 7 gives 10 bits, so offsets reach 1023 / 8 = 127.875.
    const int lgx = accuracy + ReadByte(baseStream, bIndex);
    const int lgy = accuracy + ReadByte(baseStream, bIndex);
    if (lgx > kLargestCoordinateWidth || lgy > kLargestCoordinateWidth) {
        throw FormatError("A mesh part at " + std::to_string(bIndex) + " has coordinates of " +
                          std::to_string(std::max(lgx, lgy)) + " bits");
    }
    // The same rounding up to whole bytes as in UnpackBits. The width limit above keeps the
    // product within an int: at most 32 x 32767 bits.
    const int xL = (lgx * count + 7) / 8;
    const int yL = (lgy * count + 7) / 8;
    UnpackToVertex(vert, depth, currIndex, currIndex + count, baseStream, lgx, lgy, xL, yL, minx, miny, mult);
    if (containsBoneWeights) ReadBoneWeights(baseStream, boneCountBits, boneWeights, currIndex, count);

    // The second channel tells the type and number of the gradient: type 0 gives (-1, number),
    // type 1 (0, number), type 2 (1, number), while type 3 gets the default vector.
    if (meshType == 2)
        grad = gradType == 3 ? Vector2() : Vector2(static_cast<float>(gradType - 1), static_cast<float>(gradIndex));
    // Must follow UnpackToVertex, because the texture coordinates are worked out from the
    // positions it has just written.
    for (int i = currIndex; meshType > 0 && i < currIndex + count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        uv[at] = Coordinates(meshType, gradType, gradIndex, vert[at].XY());
        if (meshType == 2) uv2[at] = grad;
    }

    std::vector<std::uint16_t> triangles = TriSerializer::Read(baseStream, bIndex);
    for (const std::uint16_t index : triangles) {
        // Tested against this part, not the whole mesh: the caller adds the part's base, so a
        // larger index would reach into another part's vertices.
        if (index >= count) {
            throw RangeError("A triangle at " + std::to_string(bIndex) + " names vertex " + std::to_string(index) +
                             " of a part of " + std::to_string(count));
        }
    }
    // Moved on last, since the steps above take it as the part's first vertex.
    currIndex += count;
    return triangles;
}

// Three blocks follow each other: a 2-bit bone count for each vertex, the bone indices of all
// vertices in one bit field, then the weight bytes vertex by vertex.
void MeshUnParser::ReadBoneWeights(std::span<const std::uint8_t> bytes, int boneCountBits,
                                   std::vector<BoneWeight>& boneWeights, int currIndex, int localMeshVertexCount) {
    const std::vector<std::uint32_t> counts = UnpackBits(bytes, bIndex, kBoneWeightsBits, localMeshVertexCount);
    int total = 0;
    // A stored count m stands for m + 1 bones, so a vertex has 1 to 4. Stored counts 0 and 2 make
    // 4 indices in all.
    for (const std::uint32_t m : counts) total += static_cast<int>(m) + 1;
    const std::vector<std::uint32_t> indices = UnpackBits(bytes, bIndex, boneCountBits, total);
    std::size_t nextIndex = 0;
    for (int j = 0; j < localMeshVertexCount; ++j) {
        BoneWeight& weight = boneWeights[static_cast<std::size_t>(currIndex + j)];
        const int m = static_cast<int>(counts[static_cast<std::size_t>(j)]);
        for (int k = 0; k <= m; ++k) weight.bones[static_cast<std::size_t>(k)] = static_cast<int>(indices[nextIndex++]);
        // The last weight isn't stored but is what the others leave of 1: bytes 102 and 51 give
        // 0.4 and 0.2, and the third bone gets 0.4. A vertex with one bone reads no byte and gets
        // 1.
        float rest = 1;
        for (int k = 0; k < m; ++k) {
            weight.weights[static_cast<std::size_t>(k)] = static_cast<float>(ReadByte(bytes, bIndex)) / kWeightUnits;
        }
        // Subtracts from the last stored weight back to the first; with floats, another order
        // could change the last digits of the result.
        for (int k = m - 1; k >= 0; --k) rest -= weight.weights[static_cast<std::size_t>(k)];
        weight.weights[static_cast<std::size_t>(m)] = rest;
    }
}

void MeshUnParser::UnpackToVertex(std::vector<Vector3>& vert, float z, int currIndex, int maxIndex,
                                  std::span<const std::uint8_t> bytes, int lgx, int lgy, int xL, int yL, float minx,
                                  float miny, float mult) {
    const int count = maxIndex - currIndex;
    // All x values form one bit field padded to a whole byte, and all y values form the next one.
    const std::int32_t xStart = bIndex;
    const std::vector<std::uint32_t> xs = UnpackBits(bytes, bIndex, lgx, count);
    // UnpackBits has already moved this far when `xL` comes from the same width and count, as it
    // does in ReadMeshPart; other values would shift everything read after it.
    bIndex = xStart + xL;
    const std::int32_t yStart = bIndex;
    const std::vector<std::uint32_t> ys = UnpackBits(bytes, bIndex, lgy, count);
    bIndex = yStart + yL;
    for (int i = 0; i < count; ++i) {
        Vector3& vertex = vert[static_cast<std::size_t>(currIndex + i)];
        // Steps are scaled first and then offset: a raw 20 with steps of 1/8 and a corner at 2.5
        // gives 5.
        vertex.x = static_cast<float>(xs[static_cast<std::size_t>(i)]) * mult + minx;
        vertex.y = static_cast<float>(ys[static_cast<std::size_t>(i)]) * mult + miny;
        vertex.z = z;
    }
}

void MeshUnParser::inverse2x2() {
    const float d = vr.x * vu.y - vr.y * vu.x;
    // The new `vu` needs the old `vr`, which is overwritten first. Axes (10, 0) and (0, 5) have d
    // = 50 and become (0.1, 0) and (0, 0.2), so an offset of (10, 5) maps to (1, 1).
    const Vector2 oldR = vr;
    const Vector2 oldU = vu;
    vr = {oldU.y / d, -oldR.y / d};
    vu = {-oldU.x / d, oldR.x / d};
}

std::shared_ptr<Mesh> MeshUnParser::MirrorMesh(const Mesh& orig) {
    auto mirrored = std::make_shared<Mesh>();
    std::vector<Vector3> vertices = orig.Vertices();
    for (Vector3& vertex : vertices) vertex.x = -vertex.x;
    std::vector<int> triangles = orig.Triangles();
    // Negating x alone would reverse the winding, so (0, 1, 2) becomes (0, 2, 1).
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) std::swap(triangles[i + 1], triangles[i + 2]);
    mirrored->SetVertices(std::move(vertices));
    mirrored->SetTriangles(std::move(triangles));
    mirrored->SetUvs(orig.Uvs(0), 0);
    mirrored->SetUvs(orig.Uvs(1), 1);
    mirrored->SetColors(orig.Colors());
    return mirrored;
}

void MeshUnParser::SetMesh(SceneObject& t, std::shared_ptr<Mesh> m) {
    if (const Ref<SkinnedMeshRenderer> skinned = t.GetComponent<SkinnedMeshRenderer>()) {
        skinned->mesh = std::move(m);
    } else {
        // An object with neither kind of renderer gets one here, which is why callers set the mesh
        // before the material.
        t.GetOrAddComponent<MeshRenderer>()->mesh = std::move(m);
    }
}

void MeshUnParser::SetMaterial(SceneObject& t, std::shared_ptr<Material> m) {
    // Without a renderer the material is silently dropped.
    if (const Ref<Renderer> renderer = t.GetComponent<Renderer>()) renderer->SetMaterial(std::move(m));
}

Vector2 MeshUnParser::RotateV2(Vector2 p, float sin, float cos) {
    // Turns counter-clockwise with y up: with sin 1 and cos 0, (1, 0) becomes (0, 1). The caller
    // works out sine and cosine once for all vertices.
    return {p.x * cos - p.y * sin, p.x * sin + p.y * cos};
}

Vector3 MeshUnParser::RotateV3(Vector3 p, float sin, float cos) {
    return {p.x * cos - p.y * sin, p.x * sin + p.y * cos, p.z};
}

std::shared_ptr<Material> MeshUnParser::RenderMeshToTex(const Mesh& m, const Renderer& r, Mesh& newM, float angle) {
    const float s = std::sin(angle * kDegreesToRadians);
    const float c = std::cos(angle * kDegreesToRadians);
    // The limits start inverted, so the first vertex replaces both.
    Vector2 low(FLT_MAX, FLT_MAX);
    Vector2 high(-FLT_MAX, -FLT_MAX);
    for (const Vector3& vertex : m.Vertices()) {
        const Vector2 turned = RotateV2(vertex.XY(), s, c);
        low = Vector2::Min(low, turned);
        high = Vector2::Max(high, turned);
    }
    // Without vertices the inverted limits would remain and their difference would overflow; a
    // zero rectangle gives a 1 by 1 texture instead.
    if (m.Vertices().empty()) low = high = Vector2();
    const Bounds& meshBounds = m.GetBounds();
    const Vector3 centre((low.x + high.x) / 2, (low.y + high.y) / 2, meshBounds.center.z);
    const float depth = meshBounds.Size().z;

    // One texel a unit, within what a texture may hold.
    const auto side = [](float extent) { return std::clamp(static_cast<int>(extent), 1, Texture::kLargestSide); };
    // Extents are cut to whole texels, so 99.7 gives 99, and the clamp lifts 0.4 to 1.
    auto texture = std::make_shared<RenderTexture>(side(high.x - low.x), side(high.y - low.y));
    // The mesh goes in unturned, together with the angle; the bounds are those of the turned
    // vertices, so both must come from the same angle.
    DrawMesh(m, r, Bounds::MinMax({low.x, low.y, centre.z - depth / 2}, {high.x, high.y, centre.z + depth / 2}),
             texture, angle);

    std::vector<Vector3> corners;
    // Each corner is turned back by the angle, so the quad lies where the artwork was: at 90
    // degrees the corner (0, 1) returns to (1, 0). The texture coordinates below follow this
    // corner order.
    for (const Vector2 corner : {low, Vector2(low.x, high.y), high, Vector2(high.x, low.y)}) {
        corners.emplace_back(corner.x * c + corner.y * s, -corner.x * s + corner.y * c, 0);
    }
    newM.Clear();
    newM.SetVertices(std::move(corners));
    newM.SetUvs({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 0);
    newM.SetTriangles({0, 1, 2, 0, 2, 3});

    auto material = Material::Create(kBakedShader);
    material->SetMainTexture(std::move(texture));
    return material;
}

namespace {

using MeshUnParser::MeshCache;

/// Another user of a cached mesh.
void SetMeshAndMatFromExisting(BytesLinkContainer& blink, MeshNum& existing) {
    // `existing` refers to the entry inside the cache, so the count rises there.
    ++existing.num;
    MeshUnParser::SetMesh(*blink.sceneObject, existing.mesh);
    if (blink.render) MeshUnParser::SetMaterial(*blink.sceneObject, existing.mat);
}

/// The mirror of a cached twin, which shares the twin's baked material.
void SetMeshAndMatFromMirrored(BytesLinkContainer& blink, const MeshNum& twin, MeshCache& cache, const LinkHash& key) {
    // Mirroring twice gives the original back, so this serves a plain container with a mirrored
    // twin as well as the reverse. The new entry starts its own count, and the twin's stays as it
    // was.
    std::shared_ptr<Mesh> mirrored = MeshUnParser::MirrorMesh(*twin.mesh);
    MeshUnParser::SetMesh(*blink.sceneObject, mirrored);
    if (blink.render) {
        MeshUnParser::SetMaterial(*blink.sceneObject, twin.mat);
        cache.insert_or_assign(key, MeshNum(std::move(mirrored), 1, twin.mat));
    } else {
        cache.insert_or_assign(key, MeshNum(std::move(mirrored), 1));
    }
}

/// The bytes converted, and damaged ones reported with the object; none for those.
std::shared_ptr<Mesh> Convert(const BytesLinkContainer& blink) {
    try {
        return MeshUnParser::BytesConvertToMesh(blink);
    } catch (const Error& error) {
        // The error ends here. With no mesh returned, the callers leave the object as it is and
        // cache nothing, so the next container with this asset tries the conversion again.
        Log::Error(blink.sceneObject->Path() + ": the mesh of " + blink.link->name + " is damaged: " + error.what());
        return nullptr;
    }
}

void GenerateNotRenderMesh(BytesLinkContainer& blink, MeshCache& cache, const LinkHash& key) {
    std::shared_ptr<Mesh> mesh = Convert(blink);
    if (!mesh) return;
    // Only the wanted form is cached; the plain mesh made on the way to a mirrored one is dropped.
    if (blink.mirror) mesh = MeshUnParser::MirrorMesh(*mesh);
    MeshUnParser::SetMesh(*blink.sceneObject, mesh);
    cache.insert_or_assign(key, MeshNum(std::move(mesh), 1));
}

/// Bakes the plain mesh, cached or converted afresh, into one textured quad.
void GenerateRenderMesh(BytesLinkContainer& blink, MeshCache& cache, const LinkHash& key) {
    // A cached plain mesh is borrowed without raising its count, since this container will show
    // the quad and not that mesh.
    const auto plain = cache.find(LinkHash{blink.link, false, false});
    const std::shared_ptr<Mesh> source = plain != cache.end() ? plain->second.mesh : Convert(blink);
    if (!source) return;
    SceneObject& object = *blink.sceneObject;
    // Besides taking the old mesh off, this adds a renderer where there is none, and the baking
    // below dereferences the object's renderer.
    MeshUnParser::SetMesh(object, nullptr);
    auto quad = std::make_shared<Mesh>();
    std::shared_ptr<Material> material =
        MeshUnParser::RenderMeshToTex(*source, *object.GetComponent<Renderer>(), *quad, blink.optimalAngle);
    // The quad is mirrored and not the artwork drawn into the texture, so the plain and the
    // mirrored entry can share one material.
    if (blink.mirror) quad = MeshUnParser::MirrorMesh(*quad);
    MeshUnParser::SetMesh(object, quad);
    MeshUnParser::SetMaterial(object, material);
    cache.insert_or_assign(key, MeshNum(std::move(quad), 1, std::move(material)));
}

}  // namespace

void MeshUnParser::Unpack(BytesLinkContainer& blink) {
    if (!blink.link) {
        Log::Error("link is empty");
        return;
    }
    MeshCache& cache = UnPackedMeshes();
    const LinkHash key{blink.link, blink.mirror, blink.render};
    if (const auto found = cache.find(key); found != cache.end())
        return SetMeshAndMatFromExisting(blink, found->second);
    if (const auto twin = cache.find(LinkHash{blink.link, !blink.mirror, blink.render}); twin != cache.end()) {
        // Held by copy, because inserting the new entry may rehash the map and invalidate `twin`.
        const MeshNum twinEntry = twin->second;
        return SetMeshAndMatFromMirrored(blink, twinEntry, cache, key);
    }
    if (!blink.render) return GenerateNotRenderMesh(blink, cache, key);
    GenerateRenderMesh(blink, cache, key);
}

void MeshUnParser::Decrement(BytesLinkContainer& blink) {
    MeshCache& cache = UnPackedMeshes();
    // Has to equal the key used in Unpack, or the use isn't taken back from the right entry.
    const LinkHash key{blink.link, blink.mirror, blink.render};
    const auto found = cache.find(key);
    // An entry may be absent because the conversion failed or ClearDictionary ran.
    if (found == cache.end()) return;
    if (--found->second.num > 0) return;
    // The mirrored and the plain baked entry share their material and texture.
    if (blink.render && !cache.contains(LinkHash{blink.link, !blink.mirror, blink.render}) && found->second.mat) {
        // The cast gives null for any other kind of texture, which is then left alone.
        if (const auto texture = std::dynamic_pointer_cast<RenderTexture>(found->second.mat->MainTexture())) {
            texture->Release();
        }
    }
    cache.erase(found);
}

// Renderers hold their meshes too, so objects on show keep them.
void MeshUnParser::ClearDictionary() { UnPackedMeshes().clear(); }

}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor
