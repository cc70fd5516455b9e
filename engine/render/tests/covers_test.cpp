// The search for covered rectangles finds, for every shape, what a plain search by whole sorted edges and corners
// finds, in the same order: the shapes in the order of their first triangles.

#include "engine/render/gpu/covers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <random>
#include <tuple>
#include <vector>

#include "engine/render/draw_internal.h"

namespace Engine::Gpu {
namespace {

// Twice the signed area of the triangle a, b, c, reckoned in doubles. (0, 0), (4, 0), (0, 3) gives
// 12, and swapping the last two gives -12. Zero means that the three lie on one line; the sign
// tells on which side of the line from a to b the corner c lies.
double Cross(Vector2 a, Vector2 b, Vector2 c) {
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

/// The search as plainly as it goes: the corners and the edges themselves sorted, the shapes found by sorting pairs.
std::vector<Box> PlainUprightRectangles(const Pass& pass, std::span<const Vertex> vertices,
                                        std::span<const std::uint32_t> indices) {
    const RectInt& view = pass.viewport;
    // Gives the place of a vertex on the screen, or false when it has none that can be used: at or
    // behind the eye, outside the depth range, or not finite.
    const auto pixel = [&](std::uint32_t index, Vector2& at) {
        const Vector3& position = vertices[index].position;
        const Vector4 clip = pass.viewProjection * Vector4(position.x, position.y, position.z, 1);
        // Both tests are written as negations so that a NaN, for which every comparison is false,
        // is turned away too.
        if (!(clip.w > 1e-6f) || !(std::abs(clip.z) <= clip.w)) return false;
        at = {static_cast<float>(view.x) + (clip.x / clip.w + 1) / 2 * static_cast<float>(view.width),
              static_cast<float>(view.y) + (clip.y / clip.w + 1) / 2 * static_cast<float>(view.height)};
        return std::isfinite(at.x) && std::isfinite(at.y);
    };
    const RectInt reach = Draw::Overlap(pass.scissor, pass.viewport);
    // One pixel wider than the visible part on every side. A scissor of {40, 30, 200, 120} within
    // the viewport gives 39, 29 to 241, 151.
    const Box clip{static_cast<float>(reach.x - 1), static_cast<float>(reach.y - 1),
                   static_cast<float>(reach.XMax() + 1), static_cast<float>(reach.YMax() + 1)};
    // One or two indices left over at the end make no triangle and are dropped by the division.
    const std::size_t count = std::min(indices.size() / 3, kMostTrianglesLookedAt);
    std::vector<Placed> triangles;
    for (std::size_t t = 0; t < count; ++t) {
        // The order is the triangle's place in the index list. Triangles skipped below leave gaps
        // in it, while the later loops count t only over those that were kept.
        Placed triangle{.order = static_cast<std::uint32_t>(t)};
        bool known = true;
        for (std::size_t k = 0; k < 3 && known; ++k) {
            triangle.vertex[k] = indices[3 * t + k];
            known = pixel(triangle.vertex[k], triangle.at[k]);
        }
        // A triangle without area has no inside, so its edges could not tell which side it lies
        // on.
        if (known && Cross(triangle.at[0], triangle.at[1], triangle.at[2]) != 0) triangles.push_back(triangle);
    }
    // A corner of one triangle: the bits of its position and its slot, which is three times the
    // triangle's place among those kept, plus 0, 1 or 2.
    struct Corner {
        std::uint64_t xy;
        std::uint32_t z;
        std::uint32_t slot;
    };
    std::vector<Corner> corners;
    for (std::size_t slot = 0; slot < 3 * triangles.size(); ++slot) {
        const Vector3& at = vertices[triangles[slot / 3].vertex[slot % 3]].position;
        // Places are compared by their bits and before projection, so corners meet only when all
        // three coordinates are identical; 0 and -0 are different places.
        corners.push_back({std::uint64_t{std::bit_cast<std::uint32_t>(at.x)} << 32 | std::bit_cast<std::uint32_t>(at.y),
                           std::bit_cast<std::uint32_t>(at.z), static_cast<std::uint32_t>(slot)});
    }
    // The first of the corners in one place, by their slots, stands for them all.
    std::ranges::sort(corners, [](const Corner& a, const Corner& b) {
        return std::tie(a.xy, a.z, a.slot) < std::tie(b.xy, b.z, b.slot);
    });
    // Walks the runs of equal places. From here on vertex holds a slot, not an index into the
    // vertices: if slots 0 and 3 are in one place, both corners become 0. This makes repeated
    // vertices join just as shared ones do.
    for (std::size_t i = 0, first = 0; i < corners.size(); ++i) {
        if (corners[i].xy != corners[first].xy || corners[i].z != corners[first].z) first = i;
        triangles[corners[i].slot / 3].vertex[corners[i].slot % 3] = corners[first].slot;
    }
    std::vector<Edge> edges;
    // Edges are added three to a triangle, so edge i belongs to triangle i / 3, and rising edge
    // numbers follow the order of the triangles.
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const Placed& triangle = triangles[t];
        for (std::size_t k = 0; k < 3; ++k) {
            const std::size_t next = (k + 1) % 3;
            std::uint32_t a = triangle.vertex[k];
            std::uint32_t b = triangle.vertex[next];
            // The side on which the third corner lies, seen along the edge from its lower slot to
            // its higher one; hence the change of sign when the ends are swapped. Two triangles on
            // opposite sides of a shared edge then get opposite signs whichever way each is wound.
            // With corners 0, 1, 2 and 0, 2, 5 wound alike, the edge from 2 to 0 is turned round
            // and its sign flips, while the edge from 0 to 2 keeps its own.
            double side = Cross(triangle.at[k], triangle.at[next], triangle.at[(k + 2) % 3]);
            if (b < a) {
                std::swap(a, b);
                side = -side;
            }
            edges.push_back({std::uint64_t{a} << 32 | b, side, triangle.at[k], triangle.at[next], t});
        }
    }
    // Each edge's place in the order of the triangles, beside it.
    std::vector<std::pair<Edge, std::size_t>> sorted;
    // The sort moves the edges, but crossed is kept by their first numbers, so each carries its
    // number along.
    for (std::size_t i = 0; i < edges.size(); ++i) sorted.emplace_back(edges[i], i);
    std::ranges::stable_sort(sorted, {}, [](const auto& each) { return each.first.ends; });
    std::vector<std::size_t> shapeOf(triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) shapeOf[t] = t;
    // Finds the triangle that stands for the whole shape, shortening the chain on the way. Which
    // triangle that is depends on the order of joining, so it must not be used to order the
    // shapes.
    const auto root = [&](std::size_t t) {
        while (shapeOf[t] != t) t = shapeOf[t] = shapeOf[shapeOf[t]];
        return t;
    };
    std::vector<bool> crossed(edges.size());
    // Each pass takes the run of edges with the same ends. Only a run of exactly two, with the
    // triangles on opposite sides, is an inner edge and joins them into one shape. An edge with
    // one triangle, with three or more, or with both on the same side, as in a fold, stays loose.
    for (std::size_t i = 0; i < sorted.size();) {
        std::size_t j = i;
        while (j < sorted.size() && sorted[j].first.ends == sorted[i].first.ends) ++j;
        const Edge& one = sorted[i].first;
        if (j - i == 2 && one.side != 0 && sorted[i + 1].first.side != 0 &&
            (one.side > 0) != (sorted[i + 1].first.side > 0)) {
            crossed[sorted[i].second] = crossed[sorted[i + 1].second] = true;
            shapeOf[root(one.triangle)] = root(sorted[i + 1].first.triangle);
        }
        i = j;
    }
    // A shape is known by the first of its triangles, and comes in that order.
    std::vector<std::size_t> firstOf(triangles.size(), triangles.size());
    // The count of triangles stands for none yet, being above every real number. If triangles 1
    // and 4 are joined with 4 as their root, firstOf[4] becomes 1.
    for (std::size_t t = 0; t < triangles.size(); ++t) firstOf[root(t)] = std::min(firstOf[root(t)], t);
    std::vector<std::pair<std::size_t, std::size_t>> byShape;
    for (std::size_t t = 0; t < triangles.size(); ++t) byShape.emplace_back(firstOf[root(t)], t);
    std::ranges::sort(byShape);
    // The edges that were not crossed, under the same shape numbers as the triangles, so that both
    // lists sort into the same order of shapes.
    std::vector<std::pair<std::size_t, std::size_t>> looseByShape;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!crossed[i]) looseByShape.emplace_back(firstOf[root(edges[i].triangle)], i);
    }
    std::ranges::sort(looseByShape);
    std::vector<Box> boxes;
    std::vector<Placed> shape;
    std::vector<const Edge*> loose;
    // The two lists are walked side by side. Every loose edge belongs to a triangle in byShape, so
    // e stands at the first edge of the current shape when its turn comes and never has to go
    // back.
    for (std::size_t i = 0, e = 0; i < byShape.size();) {
        const std::size_t which = byShape[i].first;
        shape.clear();
        loose.clear();
        for (; i < byShape.size() && byShape[i].first == which; ++i) shape.push_back(triangles[byShape[i].second]);
        for (; e < looseByShape.size() && looseByShape[e].first == which; ++e) {
            // Points into edges, which must not grow from here on, or the pointers would be left
            // hanging.
            loose.push_back(&edges[looseByShape[e].second]);
        }
        // One call for each shape, in the order of first triangles, and that gives the boxes the
        // order the test compares.
        AddCoveredBands(shape, loose, clip, boxes);
    }
    return boxes;
}

/// Shapes as the device meets them: meshes of quads that share their corners, or that repeat corners in the same
/// place as other vertices; rectangles, turned a little or not; fans of many sides; overlapping, crossing and folded
/// pieces, some triangles without area, some corners behind the eye.
struct Piece {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

// All chance comes from the generator handed in, so one more draw anywhere here changes every
// piece after it. The standard leaves the distributions' method to the library, so another library
// may give other pieces from the same seed.
Piece RandomPiece(std::mt19937& random) {
    Piece piece;
    const auto uniform = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    // A whole number from 0 up to below - 1; below must be at least 1.
    const auto pick = [&](int below) { return std::uniform_int_distribution<int>(0, below - 1)(random); };
    const int parts = 1 + pick(6);
    for (int part = 0; part < parts; ++part) {
        const auto first = static_cast<std::uint32_t>(piece.vertices.size());
        // x and y are the middle of the part. With the sizes below, parts often hang over the
        // edges of the 320 by 200 picture and have to be clipped.
        const float x = uniform(-40, 300);
        const float y = uniform(-40, 200);
        const float w = uniform(4, 260);
        const float h = uniform(4, 180);
        const float turn = pick(3) == 0 ? 0.f : uniform(-0.2f, 0.2f);
        // One part in eight leaves the plane. The test's projection spans -2 to 2, so a part
        // beyond that is left out entirely, all its corners having the same z.
        const float z = pick(8) == 0 ? uniform(-3, 3) : 0.f;
        // Adds one vertex; u and v run from 0 to 1 across the part, which is turned about its
        // middle.
        const auto place = [&](float u, float v) {
            const float dx = (u - 0.5f) * w;
            const float dy = (v - 0.5f) * h;
            const float c = std::cos(turn);
            const float s = std::sin(turn);
            // Whole coordinates now and then, so that corners of different parts meet.
            Vector3 at{x + dx * c - dy * s, y + dx * s + dy * c, z};
            // Rounding can also lay corners of one mesh together: 12 columns over a width of 4 are
            // a third apart, so some quads lose their area.
            if (turn == 0) at = {std::round(at.x), std::round(at.y), z};
            piece.vertices.push_back({.position = at});
        };
        switch (pick(4)) {
            case 0:
            case 1: {  // A mesh of so many quads, their corners shared or repeated.
                // Mostly 1 to 3, but one time in three anything from 1 to 12.
                const int columns = 1 + pick(pick(3) == 0 ? 12 : 3);
                const int rows = 1 + pick(pick(3) == 0 ? 12 : 3);
                const bool repeated = pick(2) == 0;
                // Either adds a new vertex at each call, so that neighbouring quads meet only by
                // position, or gives the index in the grid laid below. With 2 columns, corner (1,
                // 1) is first + 4.
                const auto corner = [&](int i, int j) {
                    if (repeated) {
                        place(static_cast<float>(i) / columns, static_cast<float>(j) / rows);
                        return static_cast<std::uint32_t>(piece.vertices.size() - 1);
                    }
                    return first + static_cast<std::uint32_t>(j * (columns + 1) + i);
                };
                // The grid is laid row by row, the order that the index in corner counts on.
                if (!repeated) {
                    for (int j = 0; j <= rows; ++j) {
                        for (int i = 0; i <= columns; ++i) {
                            place(static_cast<float>(i) / columns, static_cast<float>(j) / rows);
                        }
                    }
                }
                for (int j = 0; j < rows; ++j) {
                    for (int i = 0; i < columns; ++i) {
                        const std::uint32_t a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1),
                                            d = corner(i, j + 1);
                        // Either diagonal, either winding.
                        if (pick(2) == 0) {
                            piece.indices.insert(piece.indices.end(), {a, b, c, a, c, d});
                        } else {
                            // This cuts from b to d and winds the other way from the branch above,
                            // so neighbours in one mesh may be wound against each other and still
                            // have to join.
                            piece.indices.insert(piece.indices.end(), {b, a, d, b, d, c});
                        }
                    }
                }
                break;
            }
            case 2: {  // A fan of many sides about its middle, as a letter's round parts are cut.
                const int sides = 3 + pick(40);
                place(0.5f, 0.5f);
                for (int k = 0; k < sides; ++k) {
                    const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides);
                    place(0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle));
                }
                // The middle is vertex first and the rim follows it. The remainder closes the fan:
                // with 3 sides the last triangle is first, first + 3, first + 1.
                for (int k = 0; k < sides; ++k) {
                    piece.indices.insert(piece.indices.end(),
                                         {first, first + 1 + static_cast<std::uint32_t>(k),
                                          first + 1 + static_cast<std::uint32_t>((k + 1) % sides)});
                }
                break;
            }
            default: {  // Loose triangles: folded, crossing, some of them flat.
                const int count = 1 + pick(10);
                for (int k = 0; k < count; ++k) {
                    const auto at = static_cast<std::uint32_t>(piece.vertices.size());
                    place(uniform(0, 1), uniform(0, 1));
                    place(uniform(0, 1), uniform(0, 1));
                    // One time in six the third corner repeats the first, which gives a triangle
                    // without area.
                    if (pick(6) == 0) {
                        piece.vertices.push_back(piece.vertices[at]);
                    } else {
                        place(uniform(0, 1), uniform(0, 1));
                    }
                    piece.indices.insert(piece.indices.end(), {at, at + 1, at + 2});
                }
                break;
            }
        }
    }
    // Now and then the triangles of the parts come mixed, so that which of a shape's triangles the search takes for
    // its root decides the order of the shapes.
    if (pick(2) == 0) {
        // Shuffled by whole triangles, so each keeps its corners and its winding.
        std::vector<std::array<std::uint32_t, 3>> mixed(piece.indices.size() / 3);
        for (std::size_t t = 0; t < mixed.size(); ++t) {
            mixed[t] = {piece.indices[3 * t], piece.indices[3 * t + 1], piece.indices[3 * t + 2]};
        }
        std::ranges::shuffle(mixed, random);
        piece.indices.clear();
        for (const auto& triangle : mixed) piece.indices.insert(piece.indices.end(), triangle.begin(), triangle.end());
    }
    return piece;
}

// The coordinates must agree to the last bit, with no tolerance; 0 and -0 count as different.
bool Same(const Box& a, const Box& b) {
    return std::bit_cast<std::uint32_t>(a.x0) == std::bit_cast<std::uint32_t>(b.x0) &&
           std::bit_cast<std::uint32_t>(a.y0) == std::bit_cast<std::uint32_t>(b.y0) &&
           std::bit_cast<std::uint32_t>(a.x1) == std::bit_cast<std::uint32_t>(b.x1) &&
           std::bit_cast<std::uint32_t>(a.y1) == std::bit_cast<std::uint32_t>(b.y1) && a.edged == b.edged &&
           a.first == b.first;
}

TEST(Covers, TheSearchFindsWhatAPlainOneFindsInTheSameOrder) {
    // A fixed seed, so a failing piece comes again with the same round number under the same
    // library.
    std::mt19937 random(1517);
    const Pass flat{.viewport = {0, 0, 320, 200},
                    .scissor = {0, 0, 320, 200},
                    .viewProjection = Matrix4x4::Ortho(0, 320, 0, 200, -2, 2)};
    // The scissor is smaller than the viewport here, so shapes are cut where they would otherwise
    // go on.
    Pass cut = flat;
    cut.scissor = {40, 30, 200, 120};
    // Moved and twice as large: the position (100, 50) falls on pixel (216, 108) instead of (100,
    // 50).
    Pass offset = flat;
    offset.viewport = {16, 8, 640, 400};
    offset.scissor = {16, 8, 640, 400};
    const std::array<const Pass*, 3> passes{&flat, &cut, &offset};
    std::size_t found = 0;
    std::size_t shapesWithMany = 0;
    for (int round = 0; round < 1500; ++round) {
        const Piece piece = RandomPiece(random);
        for (const Pass* pass : passes) {
            const std::vector<Box> expected = PlainUprightRectangles(*pass, piece.vertices, piece.indices);
            const std::vector<Box> boxes = UprightRectangles(*pass, piece.vertices, piece.indices);
            // Has to stop the test when it fails, as the loop below reads expected by the indices
            // of boxes.
            ASSERT_EQ(boxes.size(), expected.size()) << "piece " << round;
            for (std::size_t i = 0; i < boxes.size(); ++i) {
                ASSERT_TRUE(Same(boxes[i], expected[i]))
                    << "piece " << round << ", rectangle " << i << ": " << boxes[i].x0 << "," << boxes[i].y0 << " "
                    << boxes[i].x1 << "," << boxes[i].y1 << " first " << boxes[i].first << " against " << expected[i].x0
                    << "," << expected[i].y0 << " " << expected[i].x1 << "," << expected[i].y1 << " first "
                    << expected[i].first;
            }
            found += boxes.size();
            // Counts pairs of a piece and a pass, so one piece can add up to three.
            if (boxes.size() >= 4) ++shapesWithMany;
        }
    }
    // The pieces give covers, many of them several, so the order among them is compared too.
    EXPECT_GT(found, 3000u);
    EXPECT_GT(shapesWithMany, 300u);
}

}  // namespace
}  // namespace Engine::Gpu
