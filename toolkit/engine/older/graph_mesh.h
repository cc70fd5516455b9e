#pragma once

#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/base/ordered_map.h"
#include "toolkit/core/collections/lazy_sequence.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Modules::ToolKit::Scenario {

/// The connectivity of an indexed mesh: a vertex per index, an edge per connected pair and the triangles, each edge
/// knowing the triangles on it. An edge's rank is that number: 1 on an outline, 2 inside a surface. It holds indices
/// only. The graph owns all three kinds, which point at one another freely.
class GraphMesh {
public:
    struct Edge;
    struct Triangle;

    struct Vertex {
        int id;
        /// In the order they were made.
        std::vector<Edge*> edges;
        /// The edges that this vertex made, which begin at it.
        std::vector<std::unique_ptr<Edge>> made;

        explicit Vertex(int id) : id(id) {}
        /// The one edge between the two, made on first asking.
        Edge* GetEdge(Vertex* other);
        /// The first edge that is not `e`; null if there is none.
        Edge* OtherEdge(const Edge* e) const;
        bool operator==(const Vertex& other) const { return id == other.id; }
    };

    struct Edge {
        Vertex* v0;
        Vertex* v1;
        std::vector<Triangle*> triangles;

        /// Joins the edge lists of both ends; `v0` keeps it.
        static Edge* Make(Vertex* v0, Vertex* v1);
        /// The far end from `v`; null if `v` is no end.
        Vertex* Other(const Vertex* v) const;
        int Rank() const { return static_cast<int>(triangles.size()); }
        /// The same pair of ids, either way round.
        bool operator==(const Edge& other) const;
    };

    struct Triangle {
        Vertex* v0;
        Vertex* v1;
        Vertex* v2;
        Edge* e0;
        Edge* e1;
        Edge* e2;

        /// Registers itself on its three edges.
        Triangle(Vertex* v0, Vertex* v1, Vertex* v2);
        bool operator==(const Triangle& other) const {
            return *v0 == *other.v0 && *v1 == *other.v1 && *v2 == *other.v2;
        }
    };

    /// `mode` 3 reads triangles, 2 line segments, and anything else points. A trailing incomplete group is left out.
    explicit GraphMesh(std::span<const int> indices, int mode = 3);
    GraphMesh(const GraphMesh&) = delete;
    GraphMesh& operator=(const GraphMesh&) = delete;

    Vertex* TryAddVertex(int i);
    /// In order of first insertion. A negative `n_max` means `n_min`. The graph must outlive the sequence.
    LazySequence<Edge*> EdgesOfRank(int n_min, int n_max = -1) const;
    /// A line graph of the edges of those ranks, in their direction: the outline of a triangle mesh at rank 1.
    static std::unique_ptr<GraphMesh> CreateEdgesOfRank(std::span<const int> indices, int n_min, int n_max = -1);

    /// In insertion order.
    std::vector<Vertex*> vertices() const;
    const std::vector<Edge*>& edges() const { return edgeOrder_; }
    const std::vector<std::unique_ptr<Triangle>>& triangles() const { return triangles_; }

private:
    void AddEdge(Edge* edge);

    OrderedMap<int, std::unique_ptr<Vertex>> verts_map_;
    std::vector<Edge*> edgeOrder_;
    std::unordered_set<const Edge*> edgeSet_;
    std::vector<std::unique_ptr<Triangle>> triangles_;
};

}  // namespace Zelk::Modules::ToolKit::Scenario
