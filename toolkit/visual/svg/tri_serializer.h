#pragma once

// The triangle section of a compressed mesh part. Triangles are walked across shared edges in spans: after a span's
// first triangle each further one costs a vertex reference and a two-bit code, and references are stored as small
// differences between vertex numbers handed out in order of first use.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/files.h"
#include "engine/render/mesh.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor {

/// Packs values onto a byte stream, least significant bit first.
class BitWriter {
public:
    explicit BitWriter(Bytes& stream) : stream_(&stream) {}
    BitWriter(const BitWriter&) = delete;
    BitWriter& operator=(const BitWriter&) = delete;
    ~BitWriter() { Dispose(); }

    /// The low `n` bits of `data`. Throws `RangeError` naming "n" for a count outside 0..32.
    void Write(std::int32_t data, int n);
    void Write(bool bit) { Write(bit ? 1 : 0, 1); }
    /// Emits a pending partial byte, its high bits zero.
    void Flush();
    void Close() { Flush(); }
    void Dispose() {
        if (stream_) Close();
        stream_ = nullptr;
    }
    Bytes& BaseStream() { return *stream_; }

private:
    Bytes* stream_;
    std::int32_t buf_ = 0;
    std::int32_t c_ = 0;
};

namespace TriSpanner {

/// Called once a span with its vertex references and its codes.
using SpanCallback = std::function<void(const std::vector<int>& vq, const std::vector<int>& hq)>;

/// Throws `ArgumentError` "Mesh is non-manifold!" for triangles that share an edge badly.
void Deconstruct(std::span<const int> tris, const SpanCallback& callback);
/// `count` triangles from one span list. Throws `RangeError` when references or codes run out.
std::vector<std::uint16_t> Reconstruct(std::span<const std::uint16_t> vq, std::span<const std::uint8_t> hq, int count);

}  // namespace TriSpanner

namespace TriSerializer {

/// One section at `bIndex`, which then lies past it. Throws `RangeError` or `FormatError` for a damaged section.
std::vector<std::uint16_t> Read(std::span<const std::uint8_t> bytes, std::int32_t& bIndex);
/// Appends a section; `id_remap` gets each source vertex's new number, -1 for those no triangle uses. Gives the count
/// of numbers handed out. Throws `NotSupportedError` "id_min <= 1 assumption failed!" for a walk it cannot store.
int Write(Bytes& stream, std::span<const int> triangles, std::vector<int>& id_remap);

/// A new array with each used element at its new number; `src` itself without a remapping.
template <class T>
std::vector<T> Remap(const std::vector<T>& src, const std::vector<int>* id_remap, int vr_count) {
    if (!id_remap) return src;
    std::vector<T> result(static_cast<std::size_t>(vr_count));
    for (std::size_t i = 0; i < src.size() && i < id_remap->size(); ++i) {
        if ((*id_remap)[i] >= 0) result[static_cast<std::size_t>((*id_remap)[i])] = src[i];
    }
    return result;
}

/// Encodes the triangles and gives the vertices in the new numbering.
void TrisToBytes(const std::vector<Vector3>& oldVert, std::span<const int> oldTriangle, std::vector<Vector3>& newVert,
                 Bytes& newTrianglesBytes);
void TrisToBytes(const std::vector<Vector3>& oldVert, std::span<const int> oldTriangle,
                 const std::vector<BoneWeight>& bw, std::vector<Vector3>& newVert, Bytes& newTrianglesBytes,
                 std::vector<BoneWeight>& newBW);

/// Yields each sub-mesh's triangles in turn; none once they are all given.
std::function<std::optional<std::vector<int>>()> GetSubmeshes(const Mesh& mesh);
void SetSubmeshes(Mesh& mesh, const std::vector<std::vector<int>>& submeshes);

}  // namespace TriSerializer
}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor
