/*
 * Turns an index list into a graph of vertices, edges and triangles whose edges can be picked by
 * rank. The mesh finds or makes each vertex by its id, a triangle finds or makes its three edges,
 * and the mesh notes each new edge in the order it first appears. The mesh owns vertices and
 * triangles, and a vertex owns the edges made from it; all other links are plain pointers that end
 * with the mesh.
 */
#include "toolkit/engine/older/graph_mesh.h"

#include <algorithm>

namespace Zelk::Modules::ToolKit::Scenario {

// Make enters an edge at both ends, so the search succeeds from either one. Triangles 0 1 2 and 2
// 1 3 thus share a single edge between 1 and 2.
GraphMesh::Edge* GraphMesh::Vertex::GetEdge(Vertex* other) {
    for (Edge* edge : edges) {
        if (const Vertex* far = edge->Other(this); far && far->id == other->id) return edge;
    }
    return Edge::Make(this, other);
}

GraphMesh::Edge* GraphMesh::Vertex::OtherEdge(const Edge* e) const {
    const auto found = std::ranges::find_if(edges, [e](const Edge* edge) { return !(*edge == *e); });
    return found == edges.end() ? nullptr : *found;
}

GraphMesh::Edge* GraphMesh::Edge::Make(Vertex* v0, Vertex* v1) {
    Edge* edge = v0->made.emplace_back(std::make_unique<Edge>(Edge{v0, v1, {}})).get();
    v0->edges.push_back(edge);
    v1->edges.push_back(edge);
    return edge;
}

GraphMesh::Vertex* GraphMesh::Edge::Other(const Vertex* v) const {
    if (v->id == v0->id) return v1;
    if (v->id == v1->id) return v0;
    return nullptr;
}

// Direction does not matter: 1 to 2 equals 2 to 1.
bool GraphMesh::Edge::operator==(const Edge& other) const {
    return (v0->id == other.v0->id && v1->id == other.v1->id) || (v0->id == other.v1->id && v1->id == other.v0->id);
}

// The edges keep this address, so a triangle must not move or be copied afterwards; the mesh
// therefore holds it by unique_ptr.
GraphMesh::Triangle::Triangle(Vertex* v0, Vertex* v1, Vertex* v2) : v0(v0), v1(v1), v2(v2) {
    e0 = v0->GetEdge(v1);
    e0->triangles.push_back(this);
    e1 = v1->GetEdge(v2);
    e1->triangles.push_back(this);
    e2 = v2->GetEdge(v0);
    e2->triangles.push_back(this);
}

// Mode 3 reads triples, mode 2 pairs, and any other mode lone vertices. Leftover indices are
// ignored, so 7 indices in mode 3 give two triangles.
GraphMesh::GraphMesh(std::span<const int> indices, int mode) {
    const std::size_t count = indices.size();
    if (mode == 3) {
        for (std::size_t i = 0; i + 2 < count; i += 3) {
            Vertex* a = TryAddVertex(indices[i]);
            Vertex* b = TryAddVertex(indices[i + 1]);
            Vertex* c = TryAddVertex(indices[i + 2]);
            auto& triangle = *triangles_.emplace_back(std::make_unique<Triangle>(a, b, c));
            AddEdge(triangle.e0);
            AddEdge(triangle.e1);
            AddEdge(triangle.e2);
        }
    } else if (mode == 2) {
        for (std::size_t i = 0; i + 1 < count; i += 2) {
            Vertex* a = TryAddVertex(indices[i]);
            Vertex* b = TryAddVertex(indices[i + 1]);
            AddEdge(a->GetEdge(b));
        }
    } else {
        for (const int index : indices) TryAddVertex(index);
    }
}

GraphMesh::Vertex* GraphMesh::TryAddVertex(int i) {
    std::unique_ptr<Vertex>& vertex = verts_map_[i];
    if (!vertex) vertex = std::make_unique<Vertex>(i);
    return vertex.get();
}

void GraphMesh::AddEdge(Edge* edge) {
    if (edgeSet_.insert(edge).second) edgeOrder_.push_back(edge);
}

LazySequence<GraphMesh::Edge*> GraphMesh::EdgesOfRank(int n_min, int n_max) const {
    return LazySequence<Edge*>([this, n_min, n_max]() -> Generator<Edge*> {
        // The values go in as parameters because the coroutine keeps those in its frame, while
        // captures would die with the temporary lambda. A negative `n_max` means exactly `n_min`.
        // The mesh must outlive the sequence.
        return [](const std::vector<Edge*>* edges, int low, int high) -> Generator<Edge*> {
            if (high < 0) high = low;
            for (Edge* edge : *edges) {
                if (edge->Rank() >= low && edge->Rank() <= high) co_yield edge;
            }
        }(&edgeOrder_, n_min, n_max);
    });
}

std::unique_ptr<GraphMesh> GraphMesh::CreateEdgesOfRank(std::span<const int> indices, int n_min, int n_max) {
    // This mesh is gone on return, so only vertex ids pass to the result, which has lines but no
    // triangles.
    const GraphMesh mesh(indices, 3);
    std::vector<int> lines;
    for (const Edge* edge : mesh.EdgesOfRank(n_min, n_max)) {
        lines.push_back(edge->v0->id);
        lines.push_back(edge->v1->id);
    }
    return std::make_unique<GraphMesh>(lines, 2);
}

std::vector<GraphMesh::Vertex*> GraphMesh::vertices() const {
    std::vector<Vertex*> all;
    for (const auto& [id, vertex] : verts_map_) all.push_back(vertex.get());
    return all;
}

}  // namespace Zelk::Modules::ToolKit::Scenario
