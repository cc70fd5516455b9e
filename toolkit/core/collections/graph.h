#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <ranges>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/ordered_map.h"
#include "engine/base/type_name.h"
#include "toolkit/core/collections/graph_elements.h"
#include "toolkit/core/collections/lazy_sequence.h"

namespace Zelk::ToolKit {

/// A graph of directed and undirected edges. Two vertices have at most one edge for each direction, and an undirected
/// edge takes both. A lazy sequence fails at its next step once the graph has changed, and must not outlive it.
template <std::derived_from<GraphVertex<>> TVertex, std::derived_from<GraphEdge<TVertex>> TEdge = GraphEdge<TVertex>>
class Graph {
public:
    using VertexRef = std::shared_ptr<TVertex>;
    using EdgeRef = std::shared_ptr<TEdge>;

    /// One step of a walk: the vertex reached, and the edge that led to it.
    struct Step {
        EdgeRef Edge;
        VertexRef Vertex;

        bool operator==(const Step&) const = default;
    };

    /// Accepts or rejects a vertex that a wavefront has reached. The edge is null for a seed.
    using PropagateCallback = std::function<bool(const EdgeRef& edge, const VertexRef& vertex)>;

    int VertexCount() const { return static_cast<int>(vertices_.size()); }
    int EdgeCount() const { return edgeCount_; }
    std::string ToString() const { return Text::Format("Graph(Vertices: {0}, Edges: {1})", VertexCount(), edgeCount_); }

    /// A live view: each walk sees the vertices that the graph has then.
    LazySequence<VertexRef> Vertices() const {
        return LazySequence<VertexRef>([this] { return Unchanged(version_, AllVertices()); });
    }
    void SetVertices(const std::vector<VertexRef>& vertices) {
        ClearVertices();
        AddVertices(vertices);
    }

    /// Every edge once.
    LazySequence<EdgeRef> Edges() const { return Query(&Graph::AllEdges); }
    /// Edges whose ends are not in the graph are skipped.
    void SetEdges(const std::vector<EdgeRef>& edges) {
        ClearEdges();
        AddEdges(edges);
    }

    bool ContainsVertex(const VertexRef& vertex) const { return vertices_.contains(vertex); }

    bool AddVertex(const VertexRef& vertex) {
        if (!vertices_.emplace(Required(vertex, "vertex")).second) return false;
        ++version_;
        return true;
    }
    VertexRef AddVertex() {
        const VertexRef vertex = std::make_shared<TVertex>();
        AddVertex(vertex);
        return vertex;
    }
    bool AddVertices(const std::vector<VertexRef>& vertices) {
        return std::ranges::count_if(vertices, [this](const VertexRef& vertex) { return AddVertex(vertex); }) > 0;
    }

    bool RemoveVertex(VertexRef vertex) {
        if (!ContainsVertex(Required(vertex, "vertex"))) return false;
        Isolate(vertex);
        vertices_.erase(vertex);
        return true;
    }
    bool RemoveVertices(const std::vector<VertexRef>& vertices) {
        return std::ranges::count_if(vertices, [this](const VertexRef& vertex) { return RemoveVertex(vertex); }) > 0;
    }
    /// The vertex itself stays.
    bool RemoveIncidentEdges(VertexRef vertex) {
        if (LinksOf(vertex).empty()) return false;
        Isolate(vertex);
        return true;
    }

    /// Whether this very object is in the graph.
    bool ContainsEdge(const EdgeRef& edge) const { return edge && GetEdge(edge->Vertex1, edge->Vertex2) == edge; }
    bool ContainsEdge(const VertexRef& vertex1, const VertexRef& vertex2) const {
        return GetEdge(vertex1, vertex2) != nullptr;
    }
    /// The edge by which one can go from the first vertex to the second, or null.
    EdgeRef GetEdge(const VertexRef& vertex1, const VertexRef& vertex2) const {
        return LinkBetween(vertex1, vertex2).EdgeFrom;
    }

    /// Replaces what lay in the edge's direction. An undirected edge that is replaced leaves both directions.
    bool AddEdge(EdgeRef edge, bool addVertices = false) {
        const VertexRef& source = Required(edge, "edge")->Vertex1;
        const VertexRef& target = edge->Vertex2;
        if (ContainsEdge(edge) || (!addVertices && !(ContainsVertex(source) && ContainsVertex(target)))) return false;

        EdgeRef reverse = edge->IsDirected() ? LinkBetween(source, target).EdgeTo : edge;
        if (edge->IsDirected() && reverse && !reverse->IsDirected()) reverse = nullptr;
        SetLink(source, target, {edge, reverse});
        return true;
    }
    /// Gives the edge that already leads that way, whatever its direction, or else a new one.
    EdgeRef AddEdge(const VertexRef& vertex1, const VertexRef& vertex2, bool directed = true) {
        EdgeRef edge = GetEdge(vertex1, vertex2);
        if (!edge) AddEdge(edge = NewEdge(vertex1, vertex2, directed), true);
        return edge;
    }
    bool AddEdges(const std::vector<EdgeRef>& edges) {
        return std::ranges::count_if(edges, [this](const EdgeRef& edge) { return AddEdge(edge); }) > 0;
    }

    /// The ends of a directed edge remain adjacent, even when no edge is left between them.
    bool RemoveEdge(EdgeRef edge) {
        return ContainsEdge(Required(edge, "edge")) && RemoveEdge(edge->Vertex1, edge->Vertex2);
    }
    /// Removes the edge from the first vertex to the second and, unless `directed`, the reverse one with it.
    bool RemoveEdge(VertexRef vertex1, VertexRef vertex2, bool directed = true) {
        const Link link = LinkBetween(vertex1, vertex2);
        if (!link.EdgeFrom) return false;
        if (directed && link.EdgeFrom != link.EdgeTo) {
            SetLink(vertex1, vertex2, {nullptr, link.EdgeTo});
        } else {
            SetLink(vertex1, vertex2, {});
            vertices_.at(vertex1).erase(vertex2);
            vertices_.at(vertex2).erase(vertex1);
        }
        return true;
    }
    bool RemoveEdges(const std::vector<EdgeRef>& edges) {
        return std::ranges::count_if(edges, [this](const EdgeRef& edge) { return RemoveEdge(edge); }) > 0;
    }

    void ClearVertices() {
        if (vertices_.empty()) return;
        ++version_;
        edgeCount_ = 0;
        vertices_.clear();
    }
    void ClearEdges() {
        if (edgeCount_ == 0) return;
        ++version_;
        edgeCount_ = 0;
        for (auto& [vertex, links] : vertices_) links.clear();
    }

    void SetTags(int vertexTag, int edgeTag) {
        SetVertexTags(vertexTag);
        SetEdgeTags(edgeTag);
    }
    void SetVertexTags(int vertexTag) {
        for (const auto& [vertex, links] : vertices_) vertex->Tag = vertexTag;
    }
    void SetEdgeTags(int edgeTag) {
        for (const EdgeRef& edge : Edges()) edge->Tag = edgeTag;
    }

    int CountAdjacentVertices(const VertexRef& vertex) const { return static_cast<int>(LinksOf(vertex).size()); }
    int CountIncidentEdges(const VertexRef& vertex) const {
        int count = 0;
        for (const auto& [neighbour, link] : LinksOf(vertex)) count += link.Count();
        return count;
    }
    /// How many edges one can leave by, and how many one can arrive by.
    std::pair<int, int> CountEdges(const VertexRef& vertex) const {
        std::pair counts(0, 0);
        for (const auto& [neighbour, link] : LinksOf(vertex)) {
            counts.first += link.EdgeFrom ? 1 : 0;
            counts.second += link.EdgeTo ? 1 : 0;
        }
        return counts;
    }

    LazySequence<EdgeRef> EnumerateIncidentEdges(const VertexRef& vertex) const {
        return Query(&Graph::EdgesAt, Required(vertex, "vertex"), true, true);
    }
    LazySequence<EdgeRef> EnumerateEdgesFrom(const VertexRef& vertex) const {
        return Query(&Graph::EdgesAt, Required(vertex, "vertex"), true, false);
    }
    LazySequence<EdgeRef> EnumerateEdgesTo(const VertexRef& vertex) const {
        return Query(&Graph::EdgesAt, Required(vertex, "vertex"), false, true);
    }
    LazySequence<VertexRef> EnumerateAdjacentVertices(const VertexRef& vertex) const {
        return Query(&Graph::Neighbours, Required(vertex, "vertex"));
    }

    /// Follows a chain of vertices with one way onward each, to a branch, a dead end or back to the start.
    LazySequence<Step> Walk(const VertexRef& startVertex, const VertexRef& nextVertex,
                            bool includeFirst = false) const {
        return Query(&Graph::WalkSteps, startVertex, nextVertex, includeFirst);
    }

    /// Labels the graph breadth first. An accepted vertex is tagged with its distance from the seeds, an edge with the
    /// level from which it was tried, and all else with -1. `from` follows edges forwards and `to` backwards.
    void Propagate(const std::vector<VertexRef>& seeds, const PropagateCallback& callback, bool from = true,
                   bool to = false) {
        Wavefront active;
        Wavefront next;
        for (const VertexRef& seed : seeds) {
            if (ContainsVertex(seed)) next.emplace(seed);
        }
        SetTags(kUntagged, kUntagged);
        if (!from && !to) return;

        for (const auto& [seed, unused] : next) Offer(nullptr, seed, 0, callback, active);
        for (; !active.empty(); std::swap(active, next)) {
            next.clear();
            for (const auto& [vertex, unused] : active) {
                for (const auto& [neighbour, link] : LinksOf(vertex)) {
                    if (from) PropagateStep(vertex, link.EdgeFrom, callback, next);
                    if (to) PropagateStep(vertex, link.EdgeTo, callback, next);
                }
            }
        }
    }
    void Propagate(const VertexRef& seed, const PropagateCallback& callback, bool from = true, bool to = false) {
        Propagate(std::vector{seed}, callback, from, to);
    }

    /// Gives the target a copy of each of the source's edges, where it has none that way, and removes the source.
    void Merge(VertexRef sourceVertex, VertexRef targetVertex) {
        if (!ContainsVertex(sourceVertex)) throw ArgumentError("Source vertex is not in the graph");
        if (!ContainsVertex(targetVertex)) throw ArgumentError("Target vertex is not in the graph");
        if (sourceVertex == targetVertex) return;
        for (const auto& [neighbour, link] : LinksOf(sourceVertex)) {
            if (neighbour != targetVertex) MergeEdge(link, targetVertex, neighbour);
        }
        RemoveVertex(sourceVertex);
    }

    /// Puts a new vertex into the middle of the edge, and of its reverse if there is one.
    VertexRef Split(EdgeRef edge) {
        const EdgeRef reverse = GetEdge(Required(edge, "edge")->Vertex2, edge->Vertex1);
        if (!RemoveEdge(edge)) throw ArgumentError("Edge is not in the graph");

        const VertexRef middle = AddVertex();
        middle->CopyData(*edge->Vertex1);
        AddCopy(*edge, edge->Vertex1, middle);
        AddCopy(*edge, middle, edge->Vertex2);
        if (reverse && reverse != edge) {
            RemoveEdge(reverse);
            AddCopy(*reverse, reverse->Vertex1, middle);
            AddCopy(*reverse, middle, reverse->Vertex2);
        }
        return middle;
    }

private:
    static constexpr int kUntagged = -1;

    /// What lies between a vertex and one neighbour. The neighbour's own entry mirrors it.
    struct Link {
        EdgeRef EdgeFrom;  ///< Leaves towards the neighbour.
        EdgeRef EdgeTo;    ///< Arrives from it.

        int Count() const { return (EdgeFrom ? 1 : 0) + (EdgeTo && EdgeTo != EdgeFrom ? 1 : 0); }
        /// Each edge of the pair once: the one that leaves, then the one that arrives.
        std::vector<EdgeRef> UniqueEdges() const {
            std::vector<EdgeRef> edges;
            if (EdgeFrom) edges.push_back(EdgeFrom);
            if (EdgeTo && EdgeTo != EdgeFrom) edges.push_back(EdgeTo);
            return edges;
        }
    };
    using Links = OrderedMap<VertexRef, Link>;
    /// A set that keeps its order, so that a run does not depend on addresses.
    using Wavefront = OrderedMap<VertexRef, bool>;

    template <class Pointer>
    static const Pointer& Required(const Pointer& pointer, const char* name) {
        if (!pointer) throw ArgumentError(name);
        return pointer;
    }

    static EdgeRef NewEdge(const VertexRef& vertex1, const VertexRef& vertex2, bool isDirected) {
        if constexpr (std::constructible_from<TEdge, VertexRef, VertexRef, bool>) {
            return std::make_shared<TEdge>(vertex1, vertex2, isDirected);
        } else {
            throw InvalidOperationError(Text::Format("{0} does not have a constructor with ({1}, {1}, bool) parameters",
                                                     UnqualifiedName(typeid(TEdge)), UnqualifiedName(typeid(TVertex))));
        }
    }

    const Links& LinksOf(const VertexRef& vertex) const {
        static const Links kNone;
        const Links* links = vertices_.Find(Required(vertex, "vertex"));
        return links ? *links : kNone;
    }

    Link LinkBetween(const VertexRef& vertex, const VertexRef& neighbour) const {
        const Link* link = LinksOf(vertex).Find(Required(neighbour, "vertex"));
        return link ? *link : Link();
    }

    void SetLink(const VertexRef& vertex, const VertexRef& neighbour, const Link& link) {
        ++version_;
        Link& stored = vertices_[vertex][neighbour];
        edgeCount_ += link.Count() - stored.Count();
        stored = link;
        vertices_[neighbour][vertex] = {link.EdgeTo, link.EdgeFrom};
    }

    void Isolate(const VertexRef& vertex) {
        ++version_;
        Links& links = vertices_.at(vertex);
        for (const auto& [neighbour, link] : links) {
            vertices_.at(neighbour).erase(vertex);
            edgeCount_ -= link.Count();
        }
        links.clear();
    }

    void AddCopy(const TEdge& model, const VertexRef& vertex1, const VertexRef& vertex2) {
        const EdgeRef edge = NewEdge(vertex1, vertex2, model.IsDirected());
        edge->CopyData(model);
        AddEdge(edge);
    }

    void MergeEdge(const Link& link, const VertexRef& target, const VertexRef& neighbour) {
        const Link existing = LinkBetween(target, neighbour);
        if (link.EdgeFrom && !link.EdgeFrom->IsDirected()) {
            if (!existing.EdgeFrom || !existing.EdgeTo) AddCopy(*link.EdgeFrom, target, neighbour);
            return;
        }
        if (link.EdgeFrom && !existing.EdgeFrom) AddCopy(*link.EdgeFrom, target, neighbour);
        if (link.EdgeTo && !existing.EdgeTo) AddCopy(*link.EdgeTo, neighbour, target);
    }

    void PropagateStep(const VertexRef& vertex, EdgeRef edge, const PropagateCallback& callback, Wavefront& next) {
        if (!edge || edge->Tag >= 0) return;
        edge->Tag = vertex->Tag;
        Offer(edge, edge->GetOpposite(vertex), vertex->Tag + 1, callback, next);
    }

    /// The callback sees the tag that the vertex will have if accepted.
    void Offer(const EdgeRef& edge, const VertexRef& vertex, int level, const PropagateCallback& callback,
               Wavefront& accepted) {
        const int version = version_;
        const int tag = vertex->Tag;
        if (tag < 0) vertex->Tag = level;
        if (callback(edge, vertex)) {
            accepted.emplace(vertex);
        } else {
            vertex->Tag = tag;
        }
        CheckVersion(version);
    }

    void CheckVersion(int version) const {
        if (version != version_)
            throw InvalidOperationError("Graph was modified; enumeration operation may not execute.");
    }

    /// A sequence that is bound to the graph as it is now.
    template <class T, class... Parameters, class... Args>
    LazySequence<T> Query(Generator<T> (Graph::*walk)(Parameters...) const, Args... args) const {
        return LazySequence<T>([=, this, version = version_] { return Unchanged(version, (this->*walk)(args...)); });
    }

    template <class T>
    Generator<T> Unchanged(int version, Generator<T> walk) const {
        CheckVersion(version);
        while (std::optional<T> item = walk.Next()) {
            co_yield std::move(*item);
            CheckVersion(version);
        }
    }

    Generator<VertexRef> AllVertices() const {
        for (const auto& [vertex, links] : vertices_) co_yield vertex;
    }

    Generator<VertexRef> Neighbours(VertexRef vertex) const {
        for (const auto& [neighbour, link] : LinksOf(vertex)) co_yield neighbour;
    }

    Generator<EdgeRef> AllEdges() const {
        for (const auto& [vertex, links] : vertices_) {
            for (const auto& [neighbour, link] : links) {
                if (link.EdgeFrom && link.EdgeFrom->Vertex1 == vertex) co_yield link.EdgeFrom;
            }
        }
    }

    Generator<EdgeRef> EdgesAt(VertexRef vertex, bool leaving, bool arriving) const {
        for (const auto& [neighbour, link] : LinksOf(vertex)) {
            if (leaving && arriving) {
                for (const EdgeRef& edge : link.UniqueEdges()) co_yield edge;
            } else if (leaving ? link.EdgeFrom : link.EdgeTo) {
                co_yield leaving ? link.EdgeFrom : link.EdgeTo;
            }
        }
    }

    Generator<Step> WalkSteps(VertexRef start, VertexRef next, bool includeFirst) const {
        if (!ContainsVertex(start)) throw ArgumentError("Start vertex is not in the graph");
        if (!ContainsVertex(next)) throw ArgumentError("Next vertex is not in the graph");
        if (includeFirst) co_yield {nullptr, start};

        VertexRef previous = start;
        for (EdgeRef edge = GetEdge(start, next); edge;) {
            const VertexRef reached = edge->GetOpposite(previous);
            co_yield {edge, reached};
            if (reached == start) break;
            edge = GetOppositeEdge(reached, previous);
            previous = reached;
        }
    }

    /// The one way on from a vertex besides the way back; null if there is none or more than one.
    EdgeRef GetOppositeEdge(const VertexRef& vertex, const VertexRef& previous) const {
        EdgeRef onward;
        for (const auto& [neighbour, link] : LinksOf(vertex)) {
            if (neighbour == previous || !link.EdgeFrom) continue;
            if (onward) return nullptr;
            onward = link.EdgeFrom;
        }
        return onward;
    }

    OrderedMap<VertexRef, Links> vertices_;
    int version_ = 0;
    int edgeCount_ = 0;
};

}  // namespace Zelk::ToolKit
