#pragma once

// Reads compressed vector-artwork meshes and shares them between the objects that show them. An asset is the raw
// bytes of a text asset: a header, then one record a filled shape with its depth, quantised coordinates, triangles,
// optional bone weights and optional gradient parameters from which texture coordinates are made.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/base/asset.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor {

class BytesLinkContainer;

/// Names one shared mesh: an asset, mirrored or not, baked or not.
struct LinkHash {
    std::shared_ptr<TextAsset> text;
    bool mirror = false;
    bool render = false;

    /// A key without an asset equals no key.
    friend bool operator==(const LinkHash& a, const LinkHash& b) {
        return a.text && a.text == b.text && a.mirror == b.mirror && a.render == b.render;
    }
};

struct LinkHashHasher {
    std::size_t operator()(const LinkHash& key) const {
        return std::hash<const TextAsset*>()(key.text.get()) + (key.mirror ? 1 : 0);
    }
};

/// A shared mesh, the baked material of a rendered one, and how many containers show it.
struct MeshNum {
    std::shared_ptr<Material> mat;
    std::shared_ptr<Mesh> mesh;
    std::int32_t num = 1;

    explicit MeshNum(std::shared_ptr<Mesh> mesh) : mesh(std::move(mesh)) {}
    MeshNum(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) : mat(std::move(mat)), mesh(std::move(mesh)) {}
    MeshNum(std::shared_ptr<Mesh> mesh, std::int32_t num) : mesh(std::move(mesh)), num(num) {}
    MeshNum(std::shared_ptr<Mesh> mesh, std::int32_t num, std::shared_ptr<Material> mat)
        : mat(std::move(mat)), mesh(std::move(mesh)), num(num) {}
};

namespace MeshUnParser {

/// The shader of baked artwork.
inline constexpr const char* kBakedShader = "ZelkUber/RGBA/T/Blend: Alpha";

// What the last conversion read: the current part's gradient origin and axes, the second texture channel's value and
// the read position.
inline Vector2 vc;
inline Vector2 vr;
inline Vector2 vu;
inline Vector2 grad;
inline std::int32_t bIndex = 0;

using MeshCache = std::unordered_map<LinkHash, MeshNum, LinkHashHasher>;
/// The meshes that containers show, for the whole run.
MeshCache& UnPackedMeshes();

/// A new mesh from the container's asset; none, with the error "link is empty", when it has none. Throws
/// `FormatError` or `RangeError` for damaged bytes.
std::shared_ptr<Mesh> BytesConvertToMesh(const BytesLinkContainer& currObj);
/// The same from bytes.
std::shared_ptr<Mesh> BytesConvertToMesh(std::span<const std::uint8_t> bytes);

// The steps of a conversion, each reading at `bIndex`.
int ReadBindPoses(std::span<const std::uint8_t> b, Mesh& m);
std::vector<std::uint16_t> ReadMeshPart(std::span<const std::uint8_t> baseStream, bool containsBoneWeights,
                                        int accuracy, float mult, int boneCountBits, std::vector<Vector3>& vert,
                                        std::vector<Vector2>& uv, std::vector<Vector2>& uv2,
                                        std::vector<BoneWeight>& boneWeights, int& currIndex, int gradType,
                                        int gradIndex, int meshType);
void ReadBoneWeights(std::span<const std::uint8_t> bytes, int boneCountBits, std::vector<BoneWeight>& boneWeights,
                     int currIndex, int localMeshVertexCount);
void UnpackToVertex(std::vector<Vector3>& vert, float z, int currIndex, int maxIndex,
                    std::span<const std::uint8_t> bytes, int lgx, int lgy, int xL, int yL, float minx, float miny,
                    float mult);
/// Turns the gradient axes (`vr`, `vu`), taken as the columns of a matrix, into those of its inverse.
void inverse2x2();

/// Puts the container's mesh on its object, converting, mirroring or baking it only if no container shows it yet.
void Unpack(BytesLinkContainer& blink);
/// Gives up the container's use of its mesh; the last user frees it.
void Decrement(BytesLinkContainer& blink);
/// Forgets every shared mesh, freeing nothing.
void ClearDictionary();

/// A new mesh: x negated, each triangle turned so that it still faces the viewer, texture channels and colours kept.
std::shared_ptr<Mesh> MirrorMesh(const Mesh& orig);
/// On the object's skinned mesh renderer, else its mesh renderer, which is added when missing.
void SetMesh(SceneObject& t, std::shared_ptr<Mesh> m);
void SetMaterial(SceneObject& t, std::shared_ptr<Material> m);
/// Draws the mesh, turned by `angle` degrees, into a texture of one texel a unit with the renderer's materials; puts
/// a quad that shows it into `newM` and gives its material.
std::shared_ptr<Material> RenderMeshToTex(const Mesh& m, const Renderer& r, Mesh& newM, float angle);
Vector2 RotateV2(Vector2 p, float sin, float cos);
Vector3 RotateV3(Vector3 p, float sin, float cos);

}  // namespace MeshUnParser
}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor
