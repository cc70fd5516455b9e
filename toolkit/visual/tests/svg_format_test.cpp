/*
 * Checks the compressed mesh format from its smallest pieces up to the component that shows it.
 * Triangle lists and packed bits go through a round trip first. MeshBytes then writes whole meshes
 * for MeshUnParser to decode, both valid ones and ones damaged on purpose. The last tests put such
 * bytes in Resources and spawn objects that link to them, watching the mesh cache that those
 * objects share. Writing triangles renumbers the vertices, so tests either follow the remap or
 * recognise vertices by position, not by their original index.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>

#include <random>
#include <set>

#include "engine/base/error.h"
#include "engine/render/mesh_renderer.h"
#include "engine/testing/engine_test.h"
#include "toolkit/visual/module.h"
#include "toolkit/visual/svg/byte_reading.h"
#include "toolkit/visual/svg/bytes_link_container.h"
#include "toolkit/visual/svg/mesh_unparser.h"
#include "toolkit/visual/svg/tri_serializer.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor {
namespace {

using ::testing::ElementsAre;

// Returns the bytes of one triangle section. The remap, if asked for, gives the new number of each
// old vertex: remap[old] is the new one.
Bytes Encode(std::vector<int> triangles, std::vector<int>* remap = nullptr) {
    Bytes bytes;
    std::vector<int> numbers;
    TriSerializer::Write(bytes, triangles, numbers);
    if (remap) *remap = numbers;
    return bytes;
}

std::vector<std::uint16_t> Decode(const Bytes& bytes) {
    // Read moves this position forward, and it must stop exactly at the end, since in a mesh the
    // next part starts right there.
    std::int32_t at = 0;
    auto triangles = TriSerializer::Read(bytes, at);
    EXPECT_EQ(at, static_cast<std::int32_t>(bytes.size())) << "a section is read to its end";
    return triangles;
}

/// A triangle as its smallest vertex first, keeping the turn.
std::array<int, 3> Canonical(int a, int b, int c) {
    // Rotates the three corners without swapping two of them, so (2, 0, 1) becomes (0, 1, 2) while
    // the opposite turn (0, 2, 1) stays different. It expects three distinct corners.
    if (b < a && b < c) return {b, c, a};
    if (c < a && c < b) return {c, a, b};
    return {a, b, c};
}

TEST(TriSerializerTest, EncodesTheDocumentedSections) {
    std::vector<int> remap;
    EXPECT_THAT(Encode({0, 2, 1, 1, 2, 3}, &remap), ElementsAre(0x02, 0x00, 0x01, 0x00, 0x21, 0x00, 0x02));
    // Under this remap the input triangle (0, 2, 1) becomes (1, 2, 0), which is the decoded (0, 1,
    // 2) begun at another corner, and (1, 2, 3) becomes (0, 2, 3).
    EXPECT_THAT(remap, ElementsAre(1, 0, 2, 3));
    EXPECT_THAT(Decode(Encode({0, 2, 1, 1, 2, 3})), ElementsAre(0, 1, 2, 0, 2, 3));

    EXPECT_THAT(Encode({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5}, &remap),
                ElementsAre(0x04, 0x00, 0x03, 0x00, 0x21, 0x00, 0x29));
    EXPECT_THAT(remap, ElementsAre(2, 0, 1, 3, 4, 5));
    EXPECT_THAT(Decode(Encode({0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5})), ElementsAre(0, 1, 2, 2, 1, 3, 2, 3, 4, 2, 4, 5));

    // The two triangles share no edge, so the walk cannot step from one to the other and has to
    // start a second span.
    const Bytes apart = Encode({0, 1, 2, 3, 4, 5});
    EXPECT_EQ(apart[4] & 0x20, 0x20) << "two spans of new vertices store no difference";
    EXPECT_THAT(Decode(apart), ElementsAre(0, 1, 2, 3, 4, 5)) << "in the new numbering";
}

TEST(TriSerializerTest, KeepsEveryTriangleAndItsTurnThroughARoundTrip) {
    // A grid of 6 x 5 squares, each cut in two, with a hole where three squares are left out.
    std::vector<int> triangles;
    // Six squares in a row need seven vertices, so adding kColumns to an index gives the vertex
    // one row further.
    constexpr int kColumns = 7;
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            if (y == 2 && x >= 2 && x <= 4) continue;
            const int at = y * kColumns + x;
            // Both halves of a square use the diagonal between at + 1 and at + kColumns, but in
            // opposite directions, as the serializer demands of two faces that share an edge.
            triangles.insert(triangles.end(), {at, at + kColumns, at + 1, at + 1, at + kColumns, at + kColumns + 1});
        }
    }
    std::vector<int> remap;
    const Bytes bytes = Encode(triangles, &remap);
    const std::vector<std::uint16_t> decoded = Decode(bytes);
    ASSERT_EQ(decoded.size(), triangles.size());
    // The format may reorder triangles and start each at another corner, so both sides are
    // compared as unordered collections of canonical triangles. A multiset also notices a triangle
    // that is lost or doubled.
    std::multiset<std::array<int, 3>> expected;
    std::multiset<std::array<int, 3>> actual;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        expected.insert(Canonical(remap[triangles[i]], remap[triangles[i + 1]], remap[triangles[i + 2]]));
        actual.insert(Canonical(decoded[i], decoded[i + 1], decoded[i + 2]));
    }
    EXPECT_EQ(actual, expected);
    // The 27 squares left give 54 triangles and 162 indices, so the limit is 108 bytes.
    EXPECT_LT(bytes.size(), triangles.size() / 3 * 2) << "well under two bytes a triangle";
}

TEST(TriSerializerTest, KeepsAShuffledLargeGridThroughWideDifferences) {
    // 80 x 80 squares whose triangles come in a random order, so that the walk jumps far between spans.
    constexpr int kSide = 80;
    // Whole faces are shuffled, not single indices, so each triangle keeps its turn. The 81 x 81
    // vertices make 6561, which fits the 16-bit indices that Read returns.
    std::vector<std::array<int, 3>> faces;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int at = y * (kSide + 1) + x;
            faces.push_back({at, at + kSide + 1, at + 1});
            faces.push_back({at + 1, at + kSide + 1, at + kSide + 2});
        }
    }
    // The fixed seed repeats the same random numbers in each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::ranges::shuffle(faces, random);
    std::vector<int> triangles;
    for (const auto& face : faces) triangles.insert(triangles.end(), face.begin(), face.end());
    std::vector<int> remap;
    const Bytes bytes = Encode(triangles, &remap);
    // The low five bits of this byte hold the width of the differences, and bit 0x20, tested
    // above, marks that there are none.
    EXPECT_GT(bytes[4] & 0x1f, 8) << "differences wide enough for a two-byte bias";
    const std::vector<std::uint16_t> decoded = Decode(bytes);
    ASSERT_EQ(decoded.size(), triangles.size());
    std::multiset<std::array<int, 3>> expected;
    std::multiset<std::array<int, 3>> actual;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        expected.insert(Canonical(remap[triangles[i]], remap[triangles[i + 1]], remap[triangles[i + 2]]));
        actual.insert(Canonical(decoded[i], decoded[i + 1], decoded[i + 2]));
    }
    EXPECT_EQ(actual, expected);
}

TEST(TriSerializerTest, RejectsTrianglesItCannotWalk) {
    Bytes bytes;
    std::vector<int> remap;
    EXPECT_THROW(TriSerializer::Write(bytes, std::vector<int>{0, 1, 2, 0, 1, 3}, remap), ArgumentError)
        << "two faces wound the same way over one edge";
    // Here the edge between 0 and 1 belongs to three faces, so two of them must run along it in
    // the same direction.
    EXPECT_THROW(TriSerializer::Write(bytes, std::vector<int>{0, 1, 2, 1, 0, 3, 0, 1, 4}, remap), ArgumentError);
    // The seven bytes expected for the four-triangle fan above, without the last one.
    const Bytes truncated = {0x04, 0x00, 0x03, 0x00, 0x21, 0x00};
    std::int32_t at = 0;
    EXPECT_THROW(TriSerializer::Read(truncated, at), FormatError);
}

TEST(BitWriterTest, PacksWhatTheReaderUnpacks) {
    for (const int width : {1, 2, 3, 4, 5, 8, 9, 13, 16, 31, 32}) {
        Bytes bytes;
        std::vector<std::uint32_t> values;
        {
            // The inner scope ends the writer before the size is checked, so that its last, partly
            // filled byte is already in the buffer.
            BitWriter writer(bytes);
            for (std::uint32_t i = 0; i < 7; ++i) {
                // Cuts the value to its width, since the reader can only give back that many bits.
                // Width 32 has its own mask because shifting a 32-bit value by 32 is undefined in
                // C++.
                const std::uint32_t value = (0x9e3779b9u * (i + 1)) & (width == 32 ? ~0u : (1u << width) - 1);
                values.push_back(value);
                writer.Write(static_cast<std::int32_t>(value), width);
            }
        }
        // Seven values rounded up to whole bytes: at width 3 they take 21 bits, which is 3 bytes.
        EXPECT_EQ(bytes.size(), (7u * width + 7) / 8) << width;
        std::int32_t at = 0;
        EXPECT_EQ(ByteReading::UnpackBits(bytes, at, width, 7), values) << width;
    }
    Bytes bytes;
    BitWriter writer(bytes);
    EXPECT_THROW(writer.Write(1, 33), RangeError);
    std::int32_t at = 0;
    // The buffer is still empty here, so this also shows that a width of 0 needs no input at all.
    EXPECT_THAT(ByteReading::UnpackBits(bytes, at, 0, 3), ElementsAre(0, 0, 0)) << "a width of 0 reads zeros";
}

/// Writes compressed meshes for the tests: whole-number coordinates, accuracy 0.
class MeshBytes {
public:
    // One part of a mesh, with vertices in the test's own numbering; WritePart puts them into the
    // serializer's order. The coordinates must be non-negative and fit in `bits` bits, so the
    // default of 3 allows 0 to 7. Negative positions come from minx and miny.
    struct Part {
        std::uint8_t depth = 0;
        std::vector<std::array<int, 2>> points;
        std::vector<int> triangles;
        int gradType = 0;
        int gradIndex = 0;
        // Written without a length, so its size has to suit gradType: nothing for 0, four numbers
        // for 1 and six for 2 in the tests below.
        std::vector<std::int16_t> gradient;
        /// (bone, weight byte) for each vertex; the last weight byte is not written.
        std::vector<std::vector<std::pair<int, int>>> influences;
        /// In eighths of a unit.
        int minx = 0;
        int miny = 0;
        int bits = 3;
    };

    // The bit 0x80 announces an accuracy byte after the flags. Build adds 0x40 by itself when
    // there are bind poses.
    int flags = 0x80;
    // Doubles as the number of bits that each part's gradType takes, so 2 allows the types 0 to 2
    // used here. With 0 the gradient tables are left out.
    int meshType = 0;
    std::vector<std::array<float, 6>> bindPoses;
    std::vector<Part> parts;

    // Writes the header first: flags, bind poses, the vertex total, the part count and the
    // gradient tables. The parts follow in order, without lengths or offsets between them, so a
    // reader finds each one only by reading the one before it exactly.
    Bytes Build() const {
        Bytes out;
        const bool skinned = !bindPoses.empty();
        out.push_back(static_cast<std::uint8_t>(flags | meshType | (skinned ? 0x40 : 0)));
        if (flags & 0x80) out.push_back(0);
        if (skinned) {
            out.push_back(static_cast<std::uint8_t>(bindPoses.size()));
            for (const auto& pose : bindPoses) {
                for (const float value : pose) {
                    const auto bits = std::bit_cast<std::uint32_t>(value);
                    // Lowest byte first, whatever the byte order of the machine that runs the
                    // test.
                    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
                }
            }
        }
        // This total comes from the points as given, while each part writes the count that
        // TriSerializer::Write returns. A valid mesh needs the two to agree, so let the triangles
        // use every point.
        int total = 0;
        for (const Part& part : parts) total += static_cast<int>(part.points.size());
        Int16(out, total);
        Int16(out, static_cast<int>(parts.size()));
        if (meshType > 0) {
            BitWriter kinds(out);
            for (const Part& part : parts) kinds.Write(part.gradType, meshType);
            // The byte pushed next goes straight into the buffer, so the pending bits must be in
            // it first.
            kinds.Flush();
            // The width in bits of each gradient index that follows, so an index can be at most
            // 15.
            out.push_back(4);
            for (const Part& part : parts) kinds.Write(part.gradIndex, 4);
        }
        for (const Part& part : parts) WritePart(out, part, skinned);
        return out;
    }

private:
    static void Int16(Bytes& out, int value) {
        out.push_back(static_cast<std::uint8_t>(value));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    }

    // The triangles are serialized first although they are stored last, because the points and
    // influences before them have to be written in the new vertex order that only the remap gives.
    void WritePart(Bytes& out, const Part& part, bool skinned) const {
        Bytes triangles;
        std::vector<int> remap;
        const int count = TriSerializer::Write(triangles, part.triangles, remap);
        std::vector<std::array<int, 2>> points = TriSerializer::Remap(part.points, &remap, count);
        auto influences = TriSerializer::Remap(part.influences, part.influences.empty() ? nullptr : &remap, count);
        out.push_back(part.depth);
        Int16(out, count);
        for (const std::int16_t value : part.gradient) Int16(out, value);
        Int16(out, part.minx);
        Int16(out, part.miny);
        out.push_back(static_cast<std::uint8_t>(part.bits));
        out.push_back(static_cast<std::uint8_t>(part.bits));
        {
            BitWriter bits(out);
            for (const auto& point : points) bits.Write(point[0], part.bits);
            // Each group is flushed so that the next one starts on a whole byte: all x, all y, the
            // influence counts, then the bones.
            bits.Flush();
            for (const auto& point : points) bits.Write(point[1], part.bits);
            bits.Flush();
            if (skinned) {
                // Just enough bits for the highest bone index: four bind poses take 2 bits, and a
                // single one takes none.
                const int boneBits = ByteReading::BitLength(static_cast<std::uint32_t>(bindPoses.size() - 1));
                // Stored less one in 2 bits, so a vertex has one to four influences. In a skinned
                // mesh each vertex needs at least one, as an empty list would give -1.
                for (const auto& each : influences) bits.Write(static_cast<int>(each.size()) - 1, 2);
                bits.Flush();
                for (const auto& each : influences) {
                    for (const auto& [bone, weight] : each) bits.Write(bone, boneBits);
                }
                bits.Flush();
                for (const auto& each : influences) {
                    // The last weight is skipped, as the reader takes it as what the others leave
                    // of 1.
                    for (std::size_t i = 0; i + 1 < each.size(); ++i)
                        out.push_back(static_cast<std::uint8_t>(each[i].second));
                }
            }
        }
        out.insert(out.end(), triangles.begin(), triangles.end());
    }
};

// A square with sides of 2 in two triangles. With the default 3 bits per coordinate, x and y can
// be at most 5.
MeshBytes::Part Square(int x, int y, std::uint8_t depth = 0) {
    return {
        .depth = depth, .points = {{x, y}, {x + 2, y}, {x + 2, y + 2}, {x, y + 2}}, .triangles = {0, 3, 2, 0, 2, 1}};
}

class MeshUnParserTest : public EngineTest {};

TEST_F(MeshUnParserTest, DecodesTheDocumentedTriangle) {
    // Spelled out by hand and not built by MeshBytes, so a mistake that the test writer and the
    // reader had in common would still show.
    const Bytes bytes = {0x80, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x01, 0x01, 0x02, 0x04, 0x01, 0x00, 0x00, 0x00, 0x21, 0x00, 0x00};
    const auto mesh = MeshUnParser::BytesConvertToMesh(bytes);
    EXPECT_THAT(mesh->Vertices(), ElementsAre(Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)));
    EXPECT_THAT(mesh->Triangles(), ElementsAre(0, 1, 2));
    EXPECT_TRUE(mesh->Uvs(0).empty());
    EXPECT_TRUE(mesh->Uvs(1).empty());
    EXPECT_TRUE(mesh->BoneWeights().empty());
}

TEST_F(MeshUnParserTest, PlacesPartsOneAfterAnother) {
    MeshBytes art;
    art.flags = 0;  // no accuracy byte
    art.parts = {Square(0, 0, 255), {.points = {{4, 4}, {6, 4}, {5, 6}}, .triangles = {0, 2, 1}}};
    const auto mesh = MeshUnParser::BytesConvertToMesh(art.Build());
    ASSERT_EQ(mesh->VertexCount(), 7);
    // The depth byte moves a part toward negative z in hundredths: 255 gives -2.55.
    EXPECT_FLOAT_EQ(mesh->Vertices()[0].z, -2.55f);
    EXPECT_FLOAT_EQ(mesh->Vertices()[4].z, 0);
    const std::vector<int>& triangles = mesh->Triangles();
    ASSERT_EQ(triangles.size(), 9u);
    for (std::size_t i = 6; i < 9; ++i) EXPECT_GE(triangles[i], 4) << "the second part's indices are shifted";
    std::set<std::pair<float, float>> second;
    for (int i = 4; i < 7; ++i) second.emplace(mesh->Vertices()[i].x, mesh->Vertices()[i].y);
    // Compared as a set because the serializer may have renumbered the three corners.
    EXPECT_EQ(second, (std::set<std::pair<float, float>>{{4, 4}, {6, 4}, {5, 6}}));
}

TEST_F(MeshUnParserTest, ReadsBoneWeightsAndBindPoses) {
    MeshBytes art;
    // The last two numbers of a pose are its translation and land in the fourth column; the rest
    // of the 4 x 4 matrix is filled in by the reader.
    art.bindPoses = {{1, 0, 0, 1, 5, 6}, {2, 0, 0, 2, 0, 0}, {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}};
    MeshBytes::Part part = {.points = {{0, 0}, {1, 0}, {0, 1}}, .triangles = {0, 1, 2}};
    // Weights are in 255ths, so 51 is 0.2 and 102 is 0.4. The 0 given for each last weight is
    // never written.
    part.influences = {{{2, 0}}, {{0, 51}, {1, 51}, {2, 102}, {3, 0}}, {{1, 0}, {3, 0}}};
    art.parts = {part};
    const auto mesh = MeshUnParser::BytesConvertToMesh(art.Build());
    ASSERT_EQ(mesh->BindPoses().size(), 4u);
    EXPECT_EQ(mesh->BindPoses()[0](0, 3), 5);
    EXPECT_EQ(mesh->BindPoses()[0](1, 3), 6);
    EXPECT_EQ(mesh->BindPoses()[0](2, 2), 1);
    EXPECT_EQ(mesh->BindPoses()[1](0, 0), 2);
    ASSERT_EQ(mesh->BoneWeights().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const BoneWeight& weight = mesh->BoneWeights()[i];
        const Vector3 vertex = mesh->Vertices()[i];
        // The vertices may come out in another order, so each is recognised by its position.
        if (vertex.x == 0 && vertex.y == 0) {
            EXPECT_EQ(weight.bones[0], 2);
            EXPECT_EQ(weight.weights[0], 1) << "one influence reads no weight byte";
        } else if (vertex.x == 1) {
            EXPECT_THAT(weight.bones, ElementsAre(0, 1, 2, 3));
            // The fourth weight is derived: 1 - 0.2 - 0.2 - 0.4 leaves 0.2.
            EXPECT_NEAR(weight.weights[3], 1 - 0.2f - 0.2f - 0.4f, 1e-6f);
        } else {
            EXPECT_THAT(weight.bones, ElementsAre(1, 3, 0, 0));
            // The first influence has a stored weight of 0, so the whole 1 is left for the second.
            EXPECT_FLOAT_EQ(weight.weights[1], 1);
        }
    }
}

TEST_F(MeshUnParserTest, ReadsTheBonesOfASingleBindPoseFromNoBits) {
    MeshBytes art;
    art.bindPoses = {{1, 0, 0, 1, 0, 0}};
    MeshBytes::Part part = Square(0, 0);
    part.influences = {{{0, 0}}, {{0, 0}}, {{0, 0}}, {{0, 0}}};
    // A second part is needed here: if the reader took even one byte for the bones of the first,
    // everything after it would be read from the wrong place.
    art.parts = {part, Square(3, 3)};
    art.parts[1].influences = part.influences;
    const auto mesh = MeshUnParser::BytesConvertToMesh(art.Build());
    ASSERT_EQ(mesh->BoneWeights().size(), 8u);
    for (const BoneWeight& weight : mesh->BoneWeights()) {
        EXPECT_THAT(weight.bones, ElementsAre(0, 0, 0, 0));
        EXPECT_EQ(weight.weights[0], 1);
    }
    for (int i = 4; i < 8; ++i) {
        EXPECT_GE(mesh->Vertices()[i].x, 3) << "the second part is read where the first one ends";
        EXPECT_GE(mesh->Vertices()[i].y, 3);
    }
}

TEST_F(MeshUnParserTest, GivesGradientCoordinates) {
    MeshBytes art;
    art.meshType = 2;
    MeshBytes::Part plain = Square(0, 0);
    plain.gradIndex = 3;
    MeshBytes::Part linear = Square(0, 0);
    linear.gradType = 1;
    linear.gradIndex = 5;
    linear.gradient = {0, 0, 2, 0};  // from x = 0 to x = 2
    MeshBytes::Part radial = Square(0, 0);
    radial.gradType = 2;
    radial.gradIndex = 7;
    // The first two numbers are the centre and the other four the axes. The corner (2, 0) gets u =
    // (0 - 1) / 2 = -0.5 and v = (2 - 1) / 2 = 0.5.
    radial.gradient = {1, 1, 0, 2, 2, 0};  // axes turned and swapped
    art.parts = {plain, linear, radial};
    const auto mesh = MeshUnParser::BytesConvertToMesh(art.Build());
    const auto& uv = mesh->Uvs(0);
    const auto& uv2 = mesh->Uvs(1);
    ASSERT_EQ(uv.size(), 12u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(uv[i], Vector2(0, 0));
        // The second set carries the gradient type less one and the gradient index, so a plain
        // part is marked by -1.
        EXPECT_EQ(uv2[i], Vector2(-1, 3));
    }
    for (int i = 4; i < 8; ++i) {
        EXPECT_FLOAT_EQ(uv[i].x, mesh->Vertices()[i].x / 2) << "0 at the origin, 1 at its end";
        EXPECT_EQ(uv2[i], Vector2(0, 5));
    }
    for (int i = 8; i < 12; ++i) {
        const Vector3 vertex = mesh->Vertices()[i];
        EXPECT_FLOAT_EQ(uv[i].x, (vertex.y - 1) / 2);
        EXPECT_FLOAT_EQ(uv[i].y, (vertex.x - 1) / 2);
        EXPECT_EQ(uv2[i], Vector2(1, 7));
    }
}

TEST_F(MeshUnParserTest, RejectsDamagedMeshes) {
    MeshBytes art;
    art.parts = {Square(0, 0)};
    Bytes bytes = art.Build();
    Bytes tooMany = bytes;
    // The low byte of the vertex total, which follows the flags and the accuracy byte as this mesh
    // has no bind poses.
    tooMany[2] = 2;  // two vertices in all, four in the part
    EXPECT_THROW(MeshUnParser::BytesConvertToMesh(tooMany), RangeError);
    Bytes unknownMode = bytes;
    unknownMode[0] |= 3;
    EXPECT_THROW(MeshUnParser::BytesConvertToMesh(unknownMode), FormatError);
    EXPECT_THROW(MeshUnParser::BytesConvertToMesh(std::span(bytes).first(bytes.size() - 1)), FormatError);
}

// Damages a mesh that uses skinning, gradients and two parts, so that the changes can reach each
// section of the format. Decoding may succeed or throw one of the two expected errors; another
// exception would escape the loop and fail the test.
TEST_F(MeshUnParserTest, SurvivesDamagedBytesWithoutACrashOrAHang) {
    MeshBytes art;
    art.meshType = 2;
    art.bindPoses = {{1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 0}};
    MeshBytes::Part part = Square(0, 0, 20);
    part.gradType = 2;
    part.gradient = {0, 0, 1, 0, 0, 1};
    part.influences = {{{0, 0}}, {{1, 0}}, {{0, 128}, {1, 0}}, {{1, 0}}};
    art.parts = {part, Square(3, 3)};
    art.parts[1].influences = {{{0, 0}}, {{0, 0}}, {{0, 0}}, {{0, 0}}};
    const Bytes valid = art.Build();
    ASSERT_EQ(MeshUnParser::BytesConvertToMesh(valid)->VertexCount(), 8);

    std::mt19937 random(13);
    int rejected = 0;
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes = valid;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i)
            bytes[random() % bytes.size()] ^= static_cast<std::uint8_t>(1 + random() % 255);
        // Every fifth round also cuts the data short, at times down to nothing.
        if (round % 5 == 0) bytes.resize(random() % bytes.size());
        // Now and then the mesh is replaced by 64 to 127 random bytes, which need not even begin
        // like a valid header.
        if (round % 97 == 0) {
            bytes.resize(64 + random() % 64);
            for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
        }
        try {
            const auto mesh = MeshUnParser::BytesConvertToMesh(bytes);
            // A mesh that is accepted must still be consistent, with no index past its vertices
            // and bone weights for all vertices or none.
            for (const int index : mesh->Triangles()) ASSERT_LT(index, mesh->VertexCount());
            ASSERT_TRUE(mesh->BoneWeights().empty() || mesh->BoneWeights().size() == mesh->Vertices().size());
        } catch (const FormatError&) {
            ++rejected;
        } catch (const RangeError&) {
            ++rejected;
        }
    }
    EXPECT_GT(rejected, 10000);
}

class BytesLinkContainerTest : public EngineTest {
protected:
    BytesLinkContainerTest() {
        Visual::RegisterTypes();
        // The cache outlives a single test, so entries left by an earlier one would spoil the
        // sizes and user counts checked below.
        MeshUnParser::ClearDictionary();
        MeshBytes art;
        // From x -10 to 30 and y 0 to 20.
        art.parts = {
            {.points = {{0, 0}, {40, 0}, {40, 20}, {0, 20}}, .triangles = {0, 3, 2, 0, 2, 1}, .minx = -80, .bits = 6}};
        const Bytes bytes = art.Build();
        Resources::Provide("Tests/Panel.bytes", std::string(bytes.begin(), bytes.end()));
    }

    static Ref<SceneObject> Show(bool mirror, bool render) {
        // Doubled braces are how fmt writes a single one. The two flags print as true and false,
        // which JSON reads as they are.
        return Spawn(fmt::format(R"({{"name": "Panel", "components": [{{"type": "MeshRenderer",
            "material": {{"shader": "SVG/Complex/Default"}}}}, {{"type": "BytesLinkContainer", "link": "Tests/Panel",
            "mirror": {}, "render": {}}}]}})",
                                 mirror, render));
    }

    static std::shared_ptr<Mesh> MeshOf(const Ref<SceneObject>& object) {
        return object->GetComponent<MeshRenderer>()->mesh;
    }

    static MeshUnParser::MeshCache& Cache() { return MeshUnParser::UnPackedMeshes(); }
};

TEST_F(BytesLinkContainerTest, SharesAMeshUntilItsLastUserIsGone) {
    const Ref<SceneObject> first = Show(false, false);
    const Ref<SceneObject> second = Show(false, false);
    ASSERT_TRUE(MeshOf(first));
    EXPECT_EQ(MeshOf(first), MeshOf(second));
    ASSERT_EQ(Cache().size(), 1u);
    // Counts the objects that use the entry; when it falls to zero the entry is removed.
    EXPECT_EQ(Cache().begin()->second.num, 2);
    DestroyImmediate(first);
    EXPECT_EQ(Cache().begin()->second.num, 1);
    DestroyImmediate(second);
    EXPECT_TRUE(Cache().empty());
}

TEST_F(BytesLinkContainerTest, MirrorsFromTheCachedTwin) {
    const Ref<SceneObject> plain = Show(false, false);
    const Ref<SceneObject> mirrored = Show(true, false);
    // The plain and the mirrored mesh have separate entries, each with its own users.
    EXPECT_EQ(Cache().size(), 2u);
    const auto& original = MeshOf(plain)->Vertices();
    const auto& flipped = MeshOf(mirrored)->Vertices();
    ASSERT_EQ(original.size(), flipped.size());
    for (std::size_t i = 0; i < original.size(); ++i) EXPECT_EQ(flipped[i], Vector3(-original[i].x, original[i].y, 0));
    const std::vector<int>& triangles = MeshOf(plain)->Triangles();
    const std::vector<int>& turned = MeshOf(mirrored)->Triangles();
    EXPECT_EQ(turned[0], triangles[0]);
    // Negating x alone would turn each face away, so the mirrored mesh swaps the second and third
    // corner to turn it back.
    EXPECT_EQ(turned[1], triangles[2]) << "each face still looks at the viewer";
    EXPECT_EQ(turned[2], triangles[1]);
}

TEST_F(BytesLinkContainerTest, BakesIntoOneTexelAUnit) {
    const Ref<SceneObject> baked = Show(false, true);
    const auto quad = MeshOf(baked);
    ASSERT_TRUE(quad);
    EXPECT_THAT(quad->Vertices(),
                ElementsAre(Vector3(-10, 0, 0), Vector3(-10, 20, 0), Vector3(30, 20, 0), Vector3(30, 0, 0)));
    const auto material = baked->GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_TRUE(material);
    EXPECT_EQ(material->GetShader().Name(), MeshUnParser::kBakedShader);
    const auto texture = material->MainTexture();
    ASSERT_TRUE(texture);
    // The panel is 40 units wide and 20 high, which makes 40 x 20 texels.
    EXPECT_EQ(texture->Width(), 40);
    EXPECT_EQ(texture->Height(), 20);
    EXPECT_GT(texture->GetPixel(20, 10).a, 0.9f) << "the artwork fills the texture";

    const Ref<SceneObject> mirrored = Show(true, true);
    EXPECT_EQ(mirrored->GetComponent<MeshRenderer>()->SharedMaterial(), material) << "the twins share the bake";
    // Only the mirrored entry goes; the shared texture has to live on, as the plain object still
    // draws with it.
    DestroyImmediate(mirrored);
    EXPECT_EQ(Cache().size(), 1u);
    EXPECT_GT(texture->GetPixel(20, 10).a, 0.9f) << "the plain twin keeps the texture";
}

TEST_F(BytesLinkContainerTest, ShowsNothingForAMissingOrDamagedAsset) {
    const Ref<SceneObject> empty = Spawn(R"({"name": "Empty", "components": [{"type": "BytesLinkContainer"}]})");
    EXPECT_TRUE(Logged("link is empty"));
    EXPECT_FALSE(empty->GetComponent<MeshRenderer>());
    // The length is given because the data contains a zero byte, at which a plain C string would
    // end.
    Resources::Provide("Tests/Broken.bytes", std::string("\x80\x00\x09", 3));
    const Ref<SceneObject> broken = Spawn(R"({"name": "Broken", "components": [{"type": "BytesLinkContainer",
        "link": "Tests/Broken"}]})");
    EXPECT_TRUE(Logged("Broken"));
    // A failed load must not leave an entry behind, or later users of the link would find it.
    EXPECT_TRUE(Cache().empty());
    DestroyImmediate(empty);
    DestroyImmediate(broken);
}

TEST_F(BytesLinkContainerTest, MovesAMirrorBetweenTheScaleAndTheMesh) {
    const Ref<SceneObject> object = Show(false, false);
    const auto mirror = object->AddComponent<InstanceMeshMirror>();
    const auto original = MeshOf(object);
    mirror->MirrorMeshTransform();
    EXPECT_EQ(mirror->origMesh, original);
    EXPECT_EQ(object->transform->LocalScale().x, -1);
    // The scale of -1 and the negated vertices cancel out, so the picture stays as it was. The
    // original mesh must remain unchanged, since other objects may share it through the cache.
    EXPECT_EQ(MeshOf(object)->Vertices()[0].x, -original->Vertices()[0].x);
}

}  // namespace
}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor
