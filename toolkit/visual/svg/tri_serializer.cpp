/*
 * Turns a triangle index list into a bit-packed section and back. Writing pairs up shared edges,
 * walks across them to collect vertex references and two-bit codes, renumbers the vertices in the
 * order of that walk and packs the differences. Reading rebuilds the references by a running sum
 * and replays the codes. Both walks must take the same branch first and serve postponed branches
 * in the same first-in, first-out order, or the triangles come out wrong. The reader yields the
 * new numbers, so vertex data has to be rearranged with the remapping that the writer fills in.
 */
#include "toolkit/visual/svg/tri_serializer.h"

#include <climits>
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/base/error.h"
#include "toolkit/visual/svg/byte_reading.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor {
namespace {

using namespace ByteReading;

// The flags byte holds the width in its low five bits and the all-new mark in the next one: width
// 1 with the mark is stored as 33.
constexpr int kWidthBits = 31;
constexpr int kAllNewFlag = 32;
constexpr int kWideBiasAbove = 8;
// The two bits of a triangle's code. With both set (3), the walk goes on across the first edge and
// postpones the second.
constexpr int kContinuesAcrossFirst = 2;
constexpr int kContinuesAcrossSecond = 1;

// A corner is a position in the index list and corner / 3 its triangle. Both steps stay inside
// that triangle: corner 5 goes on to 3, and 3 goes back to 5.
int NextCorner(int corner) { return corner / 3 * 3 + (corner + 1) % 3; }
int PreviousCorner(int corner) { return corner / 3 * 3 + (corner + 2) % 3; }

/// For each corner the corner across the edge opposite it, or -1.
std::vector<int> BuildAdjacency(std::span<const int> tris) {
    std::vector<int> neighbour(tris.size(), -1);
    std::unordered_map<std::uint64_t, int> edges;
    const auto key = [](int from, int to) {
        // The casts to 32 bits come first so that a negative index cannot spread its sign into the
        // other half of the key.
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(from)) << 32 | static_cast<std::uint32_t>(to);
    };
    for (int corner = 0; corner < static_cast<int>(tris.size()); ++corner) {
        const int from = tris[static_cast<std::size_t>(NextCorner(corner))];
        const int to = tris[static_cast<std::size_t>(PreviousCorner(corner))];
        // Edges are directed, and neighbours of equal winding run along their shared edge in
        // opposite directions. Meeting one direction twice therefore means a third triangle on the
        // edge or a neighbour wound the other way.
        if (edges.contains(key(from, to))) throw ArgumentError("Mesh is non-manifold!");
        if (const auto twin = edges.find(key(to, from)); twin != edges.end()) {
            if (neighbour[static_cast<std::size_t>(twin->second)] >= 0) throw ArgumentError("Mesh is non-manifold!");
            neighbour[static_cast<std::size_t>(twin->second)] = corner;
            neighbour[static_cast<std::size_t>(corner)] = twin->second;
        }
        // Added only after the search for a twin, so an edge whose two ends are the same vertex
        // cannot be paired with itself.
        edges.emplace(key(from, to), corner);
    }
    return neighbour;
}

// Prefers a corner that faces a border edge, because the walk never looks across the edge opposite
// its starting corner and nothing is lost there. If no unfinished triangle touches a border, the
// last unfinished one starts at its first corner; -1 means that none is left.
int FindStartEdge(const std::vector<int>& neighbour, const std::vector<bool>& done) {
    for (std::size_t t = 0; t < done.size(); ++t) {
        if (done[t]) continue;
        for (std::size_t k = 0; k < 3; ++k) {
            if (neighbour[t * 3 + k] < 0) return static_cast<int>(t * 3 + k);
        }
    }
    for (std::size_t t = done.size(); t-- > 0;) {
        if (!done[t]) return static_cast<int>(t * 3);
    }
    return -1;
}

std::vector<std::uint8_t> ReadCodes(std::span<const std::uint8_t> bytes, std::int32_t& bIndex, int count) {
    std::vector<std::uint8_t> codes;
    codes.reserve(static_cast<std::size_t>(count));
    for (const std::uint32_t code : UnpackBits(bytes, bIndex, 2, count))
        codes.push_back(static_cast<std::uint8_t>(code));
    return codes;
}

}  // namespace

// Between calls fewer than 8 bits are pending. With 5 pending, writing the 6 bits 101101 completes
// a byte with the low 101 and leaves the upper 101 pending, so c_ becomes 3. The 64-bit copy
// leaves room for the shift by c_ even when n is 32.
void BitWriter::Write(std::int32_t data, int n) {
    if (n < 0 || n > 32) throw RangeError("n is " + std::to_string(n) + ", outside 0 to 32");
    std::int64_t value = data;
    if (c_ + n >= 8) {
        stream_->push_back(static_cast<std::uint8_t>((buf_ | (value << c_)) & 0xff));
        value >>= 8 - c_;
        n -= 8 - c_;
        c_ = 0;
        buf_ = 0;
        while (n >= 8) {
            stream_->push_back(static_cast<std::uint8_t>(value & 0xff));
            value >>= 8;
            n -= 8;
        }
        buf_ = static_cast<std::int32_t>(value & ((std::int64_t{1} << n) - 1));
        c_ = n;
    } else {
        buf_ |= static_cast<std::int32_t>((value & ((std::int64_t{1} << n) - 1)) << c_);
        c_ += n;
    }
}

void BitWriter::Flush() {
    if (c_ > 0) stream_->push_back(static_cast<std::uint8_t>(buf_ & 0xff));
    buf_ = 0;
    c_ = 0;
}

// In each triangle `a` is the corner that brings the new vertex; the edge opposite it is already
// known, except in a span's first triangle, which gives all three vertices. A span of k triangles
// thus has k + 2 references and k codes. For 0,1,2 and 2,1,3 the walk starts at corner 1 and
// yields the references 2,0,1,3 and the codes 2,0.
void TriSpanner::Deconstruct(std::span<const int> tris, const SpanCallback& callback) {
    const std::vector<int> neighbour = BuildAdjacency(tris);
    std::vector<bool> done(tris.size() / 3, false);
    const auto vertex = [&](int corner) { return tris[static_cast<std::size_t>(corner)]; };
    const auto isOpen = [&](int corner) { return corner >= 0 && !done[static_cast<std::size_t>(corner / 3)]; };
    std::deque<std::pair<std::size_t, int>> queue;
    for (int start = FindStartEdge(neighbour, done); start >= 0; start = FindStartEdge(neighbour, done)) {
        std::vector<int> vq;
        std::vector<int> hq;
        int a = start;
        while (true) {
            if (isOpen(a)) {
                const int nx = NextCorner(a);
                const int pv = PreviousCorner(a);
                if (vq.empty()) {
                    vq.push_back(vertex(nx));
                    vq.push_back(vertex(pv));
                }
                vq.push_back(vertex(a));
                done[static_cast<std::size_t>(a / 3)] = true;
                const int across2 = neighbour[static_cast<std::size_t>(pv)];
                const int across1 = neighbour[static_cast<std::size_t>(nx)];
                const bool c2 = isOpen(across2);
                const bool c1 = isOpen(across1);
                hq.push_back((c2 ? kContinuesAcrossFirst : 0) + (c1 ? kContinuesAcrossSecond : 0));
                if (c2) {
                    // Remembers where this triangle's code stands, because it may have to be
                    // corrected once the postponed branch gets its turn.
                    if (c1) queue.emplace_back(hq.size() - 1, across1);
                    a = across2;
                    continue;
                }
                if (c1) {
                    a = across1;
                    continue;
                }
            }
            // A span ends only with an empty queue, so the next one starts without leftovers.
            if (queue.empty()) {
                callback(vq, hq);
                break;
            }
            const auto [position, corner] = queue.front();
            queue.pop_front();
            // The walk has reached the postponed triangle by another way in the meantime. The code
            // drops from 3 to 2, so the reader does not queue a branch that has no triangle left.
            if (!isOpen(corner)) hq[position] = kContinuesAcrossFirst;
            a = corner;
        }
    }
}

// Replays the walk with d and b as the known edge and e as the new vertex. Crossing the first edge
// keeps d and moves b to e; crossing the second keeps b and moves d to e, which preserves the
// winding. References 0,1,2,3 with codes 2,0 give 0,1,2 and 0,2,3. A count of 0 reads nothing.
std::vector<std::uint16_t> TriSpanner::Reconstruct(std::span<const std::uint16_t> vq, std::span<const std::uint8_t> hq,
                                                   int count) {
    std::vector<std::uint16_t> output;
    output.reserve(static_cast<std::size_t>(count) * 3);
    std::size_t reference = 0;
    std::size_t code = 0;
    std::deque<std::size_t> queue;
    const auto next = [&] {
        if (reference >= vq.size()) throw RangeError("The triangle section runs out of vertex references");
        return vq[reference++];
    };
    while (static_cast<int>(output.size() / 3) < count) {
        std::uint16_t d = next();
        std::uint16_t b = next();
        while (static_cast<int>(output.size() / 3) < count) {
            const std::uint16_t e = next();
            if (code >= hq.size()) throw RangeError("The triangle section runs out of codes");
            const std::uint8_t current = hq[code++];
            const std::size_t s = output.size();
            output.insert(output.end(), {d, b, e});
            if (current & kContinuesAcrossFirst) {
                if (current & kContinuesAcrossSecond) queue.push_back(s);
                b = e;
            } else if (current & kContinuesAcrossSecond) {
                d = e;
            } else if (!queue.empty()) {
                const std::size_t queued = queue.front();
                queue.pop_front();
                // Restores the second edge of the postponed triangle, whose d, b, e lie at
                // `queued` and the two places after it.
                d = output[queued + 2];
                b = output[queued + 1];
            } else {
                break;
            }
        }
    }
    return output;
}

std::vector<std::uint16_t> TriSerializer::Read(std::span<const std::uint8_t> bytes, std::int32_t& bIndex) {
    const int count = ReadInt16(bytes, bIndex);
    const int references = ReadInt16(bytes, bIndex);
    if (count < 0 || references < 0) {
        throw FormatError("The triangle section at " + std::to_string(bIndex) + " has a negative count");
    }
    const std::uint8_t flags = ReadByte(bytes, bIndex);
    const int width = flags & kWidthBits;
    const bool allNew = flags & kAllNewFlag;
    // The bias is read even when the all-new flag makes it useless, since it lies before the codes
    // either way.
    const int bias = width > kWideBiasAbove ? ReadInt16(bytes, bIndex) : ReadByte(bytes, bIndex);
    const int leading = allNew ? references : ReadInt16(bytes, bIndex);
    if (leading < 0 || leading > references) {
        throw FormatError("The triangle section at " + std::to_string(bIndex) + " has a leading run of " +
                          std::to_string(leading) + " in " + std::to_string(references) + " references");
    }
    const std::vector<std::uint8_t> codes = ReadCodes(bytes, bIndex, count);
    // The stored count covers differences only; the three extra places are the first three
    // references, taken to be 0, 1 and 2.
    std::vector<std::uint16_t> vq(static_cast<std::size_t>(references) + 3);
    for (std::size_t i = 0; i < vq.size() && static_cast<int>(i) < leading + 3; ++i)
        vq[i] = static_cast<std::uint16_t>(i);
    if (!allNew) {
        const int idMin = 1 - bias;
        const std::vector<std::uint32_t> stored = UnpackBits(bytes, bIndex, width, references - leading);
        for (std::size_t i = 0; i < stored.size(); ++i) {
            const std::size_t at = static_cast<std::size_t>(leading) + 3 + i;
            // Undoes the bias: with a bias of 5 the smallest difference is -4, so a stored 6 means
            // 2 more than the reference before.
            vq[at] = static_cast<std::uint16_t>(vq[at - 1] + static_cast<std::int64_t>(stored[i]) + idMin);
        }
    }
    return TriSpanner::Reconstruct(vq, codes, count);
}

int TriSerializer::Write(Bytes& stream, std::span<const int> triangles, std::vector<int>& id_remap) {
    int largest = -1;
    for (const int index : triangles) {
        if (index < 0) throw ArgumentError("A triangle names the vertex " + std::to_string(index));
        largest = std::max(largest, index);
    }
    id_remap.assign(static_cast<std::size_t>(largest + 1), -1);
    std::vector<int> hq_all;
    std::vector<std::int32_t> vq_all;
    int vr_count = 0;
    int n = 0;
    int vr0 = 0;
    std::int32_t id_min = INT32_MAX;
    std::int32_t id_max = INT32_MIN;
    // `n` and `vr0` run on across spans, so only the first three references of the whole section
    // go without a difference.
    TriSpanner::Deconstruct(triangles, [&](const std::vector<int>& vq, const std::vector<int>& hq) {
        hq_all.insert(hq_all.end(), hq.begin(), hq.end());
        for (const int source : vq) {
            int& number = id_remap[static_cast<std::size_t>(source)];
            if (number < 0) number = vr_count++;
            if (n >= 3) {
                const std::int32_t difference = number - vr0;
                vq_all.push_back(difference);
                id_min = std::min(id_min, difference);
                id_max = std::max(id_max, difference);
            }
            vr0 = number;
            ++n;
        }
    });
    // Subtracting as unsigned also covers a section without differences, where the untouched
    // limits wrap round to 1 instead of overflowing.
    const int width = std::max(1, BitLength(static_cast<std::uint32_t>(id_max) - static_cast<std::uint32_t>(id_min)));
    // A smallest difference of at most 1 keeps the bias 1 - id_min from going negative. Without
    // differences id_min is still INT32_MAX, hence the second test.
    if (id_min > 1 && !vq_all.empty()) throw NotSupportedError("id_min <= 1 assumption failed!");
    std::size_t leading = 0;
    while (leading < vq_all.size() && vq_all[leading] == 1) ++leading;
    const bool allNew = leading == vq_all.size();

    BitWriter writer(stream);
    writer.Write(static_cast<std::int32_t>(hq_all.size()), 16);
    writer.Write(static_cast<std::int32_t>(vq_all.size()), 16);
    writer.Write(width + (allNew ? kAllNewFlag : 0), 8);
    writer.Write(static_cast<std::int32_t>(1 - static_cast<std::int64_t>(id_min)), width > kWideBiasAbove ? 16 : 8);
    if (!allNew) writer.Write(static_cast<std::int32_t>(leading), 16);
    for (const int code : hq_all) writer.Write(code, 2);
    // Pads the codes to a whole byte, because the reader unpacks the differences separately from a
    // byte index.
    writer.Flush();
    for (std::size_t i = leading; i < vq_all.size(); ++i) writer.Write(vq_all[i] - id_min, width);
    writer.Flush();
    return vr_count;
}

// `Write` appends, so the target is cleared first. Vertices that no triangle uses are dropped from
// the new array.
void TriSerializer::TrisToBytes(const std::vector<Vector3>& oldVert, std::span<const int> oldTriangle,
                                std::vector<Vector3>& newVert, Bytes& newTrianglesBytes) {
    newTrianglesBytes.clear();
    std::vector<int> remap;
    const int count = Write(newTrianglesBytes, oldTriangle, remap);
    newVert = Remap(oldVert, &remap, count);
}

void TriSerializer::TrisToBytes(const std::vector<Vector3>& oldVert, std::span<const int> oldTriangle,
                                const std::vector<BoneWeight>& bw, std::vector<Vector3>& newVert,
                                Bytes& newTrianglesBytes, std::vector<BoneWeight>& newBW) {
    newTrianglesBytes.clear();
    std::vector<int> remap;
    const int count = Write(newTrianglesBytes, oldTriangle, remap);
    newVert = Remap(oldVert, &remap, count);
    // Uses the same remapping as the vertices, which keeps each weight at the index of its vertex.
    newBW = Remap(bw, &remap, count);
}

std::function<std::optional<std::vector<int>>()> TriSerializer::GetSubmeshes(const Mesh& mesh) {
    // The mesh is held by reference and must outlive the returned function. The position lives in
    // the closure, so a copy of it advances on its own.
    return [&mesh, next = 0]() mutable -> std::optional<std::vector<int>> {
        if (next >= mesh.SubMeshCount()) return std::nullopt;
        const std::span<const int> triangles = mesh.Triangles(next++);
        return std::vector<int>(triangles.begin(), triangles.end());
    };
}

void TriSerializer::SetSubmeshes(Mesh& mesh, const std::vector<std::vector<int>>& submeshes) {
    mesh.SetSubMeshCount(static_cast<int>(submeshes.size()));
    for (std::size_t i = 0; i < submeshes.size(); ++i) mesh.SetTriangles(submeshes[i], static_cast<int>(i));
}

}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor
