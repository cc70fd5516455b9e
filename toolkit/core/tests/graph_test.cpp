/*
 * Exercises the graph collection through its public calls: edge replacement, removal, merging,
 * splitting, lazy sequences, chain walks and level propagation. Edges come either from the graph,
 * given two vertices and a direction flag, or from a vertex (To for directed, Link for undirected)
 * and are then added by hand. Fixture pairs a graph with its vertices in creation order, so walks
 * and tags can be compared as plain integer lists. Most expectations build on the edges that
 * earlier lines of the same test left behind, so the order of statements matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/error.h"
#include "toolkit/core/collections/graph.h"

namespace Zelk::ToolKit {
namespace {

using Vertex = GraphVertex<>;
using Edge = GraphEdge<Vertex>;
using VertexRef = std::shared_ptr<Vertex>;
using EdgeRef = std::shared_ptr<Edge>;
using Plain = Graph<Vertex>;

// The vector is filled once and not updated afterwards. It keeps a vertex alive after the graph
// has dropped it, which lets tests pass removed vertices back in.
struct Fixture {
    Plain graph;
    std::vector<VertexRef> v;

    explicit Fixture(int count) {
        for (int i = 0; i < count; ++i) v.push_back(graph.AddVertex());
    }
    EdgeRef Directed(int a, int b) { return graph.AddEdge(v[a], v[b], true); }
    EdgeRef Undirected(int a, int b) { return graph.AddEdge(v[a], v[b], false); }
    /// The index of each vertex a walk reaches, -1 for none.
    std::vector<int> Indices(const LazySequence<Plain::Step>& steps) const {
        std::vector<int> indices;
        for (const Plain::Step& step : steps) {
            indices.push_back(static_cast<int>(std::ranges::find(v, step.Vertex) - v.begin()));
        }
        return indices;
    }
    std::vector<int> VertexTags() const {
        std::vector<int> tags;
        for (const VertexRef& vertex : v) tags.push_back(vertex->Tag);
        return tags;
    }
};

TEST(GraphTest, EdgesReplaceOneAnotherByDirection) {
    Fixture f(2);
    const auto a = f.v[0];
    const auto b = f.v[1];

    const auto first = a->To(b);
    EXPECT_TRUE(f.graph.AddEdge(first));
    // Adding the very same edge object again changes nothing, and the call reports that with
    // false.
    EXPECT_FALSE(f.graph.AddEdge(first));
    EXPECT_EQ(f.graph.EdgeCount(), 1);

    const auto second = a->To(b);
    // A different edge object with the same ends and direction takes the place of the first: the
    // count stays at 1 and the first edge is no longer contained.
    EXPECT_TRUE(f.graph.AddEdge(second));
    EXPECT_EQ(f.graph.EdgeCount(), 1);
    EXPECT_FALSE(f.graph.ContainsEdge(first));

    // The opposite direction has a place of its own, so this edge joins the existing one: a now
    // has one edge out and one in.
    const auto back = b->To(a);
    f.graph.AddEdge(back);
    EXPECT_EQ(f.graph.EdgeCount(), 2);
    EXPECT_EQ(f.graph.CountIncidentEdges(a), 2);
    EXPECT_EQ(f.graph.CountEdges(a), std::pair(1, 1));
    EXPECT_EQ(f.graph.EnumerateIncidentEdges(a).ToVector(), (std::vector<EdgeRef>{second, back}));
    EXPECT_EQ(f.graph.EnumerateEdgesTo(a).ToVector(), std::vector<EdgeRef>{back});
    EXPECT_EQ(f.graph.EnumerateEdgesFrom(b).ToVector(), std::vector<EdgeRef>{back});
    f.graph.RemoveEdge(second);
    EXPECT_EQ(f.graph.EnumerateIncidentEdges(a).ToVector(), std::vector<EdgeRef>{back});
    f.graph.AddEdge(second);

    // An undirected edge occupies both directions. It displaces the two directed edges, taking the
    // count from 2 to 1, and is found from b to a as well.
    const auto both = a->Link(b);
    f.graph.AddEdge(both);
    EXPECT_EQ(f.graph.EdgeCount(), 1);
    EXPECT_EQ(f.graph.GetEdge(b, a), both);

    // Replacement also works the other way: a directed edge pushes out the whole undirected one,
    // so nothing remains from b to a and the lookup returns null.
    f.graph.AddEdge(a->To(b));
    EXPECT_EQ(f.graph.EdgeCount(), 1);
    EXPECT_EQ(f.graph.GetEdge(b, a), nullptr);
    EXPECT_EQ(f.graph.Edges().ToVector().size(), 1u);
}

TEST(GraphTest, AnEdgeToAnAbsentVertexNeedsPermission) {
    Plain graph;
    const auto a = std::make_shared<Vertex>();
    const auto b = std::make_shared<Vertex>();
    graph.AddVertex(a);
    const auto edge = a->Link(b);
    // The flag decides what happens when an end is not in the graph yet: false refuses the edge
    // and leaves the graph as it was, true brings b in together with the edge.
    EXPECT_FALSE(graph.AddEdge(edge, false));
    EXPECT_EQ(graph.VertexCount(), 1);
    EXPECT_TRUE(graph.AddEdge(edge, true));
    EXPECT_EQ(graph.VertexCount(), 2);
    EXPECT_EQ(graph.EdgeCount(), 1);
}

TEST(GraphTest, RemovingLeavesAdjacencyWhereTheSpecialCasesSaySo) {
    Fixture f(3);
    const auto ab = f.Directed(0, 1);
    EXPECT_TRUE(f.graph.RemoveEdge(ab));
    // Removal by edge object leaves the two vertices adjacent although no edge joins them any
    // more. A count of adjacent vertices is therefore no proof that an edge exists.
    EXPECT_EQ(f.graph.CountAdjacentVertices(f.v[0]), 1);
    EXPECT_EQ(f.graph.CountIncidentEdges(f.v[0]), 0);
    EXPECT_TRUE(f.graph.EnumerateEdgesFrom(f.v[0]).ToVector().empty());

    f.Directed(0, 1);
    f.Directed(1, 0);
    EXPECT_FALSE(f.graph.RemoveEdge(f.v[0], f.v[2]));
    // With true just the edge from 0 to 1 goes and its reverse stays. With false, below, both
    // directions go in one call, and this time the adjacency is cleared too.
    EXPECT_TRUE(f.graph.RemoveEdge(f.v[0], f.v[1], true));
    EXPECT_EQ(f.graph.EdgeCount(), 1);
    f.Directed(0, 1);
    EXPECT_TRUE(f.graph.RemoveEdge(f.v[0], f.v[1], false));
    EXPECT_EQ(f.graph.EdgeCount(), 0);
    EXPECT_EQ(f.graph.CountAdjacentVertices(f.v[0]), 0);

    f.Directed(0, 1);
    // Without the flag the direction counts: the sole edge runs from 0 to 1, so asking for 1 to 0
    // removes nothing.
    EXPECT_FALSE(f.graph.RemoveEdge(f.v[1], f.v[0]));

    f.Undirected(0, 2);
    // Vertex 0 has a directed and an undirected edge here. Both go while the vertex stays, and it
    // can be linked again afterwards.
    EXPECT_TRUE(f.graph.RemoveIncidentEdges(f.v[0]));
    EXPECT_TRUE(f.graph.ContainsVertex(f.v[0]));
    EXPECT_EQ(f.graph.EdgeCount(), 0);
    f.Undirected(0, 2);
    EXPECT_EQ(f.graph.EdgeCount(), 1);
    // Removing a vertex takes its edges along and also clears it from its neighbour's adjacency.
    EXPECT_TRUE(f.graph.RemoveVertex(f.v[2]));
    EXPECT_EQ(f.graph.EdgeCount(), 0);
    EXPECT_EQ(f.graph.CountAdjacentVertices(f.v[0]), 0);
}

TEST(GraphTest, ASequenceFailsOnceTheGraphChanged) {
    Fixture f(2);
    f.Undirected(0, 1);
    const auto edges = f.graph.Edges();
    // Adding a vertex leaves the edges untouched, yet it still invalidates the sequence. Obtaining
    // the sequence is harmless; the error appears when it is enumerated.
    f.graph.AddVertex();
    try {
        for (const auto& edge : edges) (void)edge;
        FAIL();
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Graph was modified; enumeration operation may not execute.");
    }
    const auto neighbours = f.graph.EnumerateAdjacentVertices(f.v[0]);
    auto walk = neighbours.begin();
    // Here the enumeration has already begun, so the check must also happen on advancing the
    // iterator, not just at its start.
    f.graph.RemoveEdge(f.v[0], f.v[1]);
    EXPECT_THROW(++walk, InvalidOperationError);
}

TEST(GraphTest, TextsEqualityAndHashes) {
    const auto a = std::make_shared<Vertex>();
    const auto b = std::make_shared<Vertex>();
    a->Tag = 3;
    b->Tag = 4;
    const auto edge = a->Link(b);
    edge->Tag = 7;
    EXPECT_EQ(edge->ToString(), "({}:3 -- {}:4):7");
    EXPECT_EQ(a->To(b)->ToString(), "({}:3 -> {}:4):0");
    EXPECT_EQ(std::make_shared<GraphVertex<int>>(5)->ToString(), "{5}:0");
    const auto data = a->Link(b, std::string("x"));
    EXPECT_EQ(data->ToString(), "({}:3 -- {}:4 | x):0");

    // Without direction the order of the ends is irrelevant to equality, so the hashes must agree
    // too. Directed edges in opposite directions are unequal but still share a hash, which is
    // allowed: equal hashes do not imply equality.
    EXPECT_TRUE(*a->Link(b) == *b->Link(a));
    EXPECT_EQ(a->Link(b)->GetHashCode(), b->Link(a)->GetHashCode());
    EXPECT_FALSE(*a->To(b) == *b->To(a));
    EXPECT_EQ(a->To(b)->GetHashCode(), b->To(a)->GetHashCode());
    EXPECT_GE(a->To(b)->GetHashCode(), 0);

    // Negation gives an edge with its ends swapped and its tag kept.
    const auto reversed = -*edge;
    EXPECT_EQ(reversed->Vertex1, b);
    EXPECT_EQ(reversed->Tag, 7);
    EXPECT_EQ(edge->GetOpposite(a), b);
    EXPECT_EQ(edge->GetOpposite(std::make_shared<Vertex>()), nullptr);
    EXPECT_TRUE(edge->IsFrom(b));
    EXPECT_FALSE(a->To(b)->IsFrom(b));

    // The constructor refuses a loop from a vertex to itself as well as a null end.
    EXPECT_THROW(Edge(a, a, true), ArgumentError);
    EXPECT_THROW(Edge(nullptr, a, true), ArgumentError);
    EXPECT_EQ(Plain().ToString(), "Graph(Vertices: 0, Edges: 0)");
}

struct Spot : Vertex {};
// Fixes the direction itself and so offers no constructor taking a bool, which is what the graph
// needs to make an edge from two vertices. The mismatch compiles and is reported at run time.
struct Rigid : GraphEdge<Spot> {
    Rigid(std::shared_ptr<Spot> a, std::shared_ptr<Spot> b) : GraphEdge<Spot>(std::move(a), std::move(b), true) {}
};

TEST(GraphTest, AnEdgeTypeThatCannotBeMadeIsReported) {
    Graph<Spot, Rigid> graph;
    const auto a = graph.AddVertex();
    const auto b = graph.AddVertex();
    try {
        graph.AddEdge(a, b, true);
        FAIL();
    } catch (const InvalidOperationError& error) {
        EXPECT_STREQ(error.what(), "Rigid does not have a constructor with (Spot, Spot, bool) parameters");
    }
}

TEST(GraphTest, WalksFollowChainsToABranchAnEndOrTheStart) {
    Fixture path(4);
    path.Undirected(0, 1);
    path.Undirected(1, 2);
    path.Undirected(2, 3);
    // The second vertex chooses the direction of the walk, and the last argument puts the start
    // itself into the result. Naming the start as its own next vertex, as below, yields the start
    // alone.
    EXPECT_EQ(path.Indices(path.graph.Walk(path.v[0], path.v[1], true)), (std::vector{0, 1, 2, 3}));
    EXPECT_EQ(path.Indices(path.graph.Walk(path.v[0], path.v[0], true)), (std::vector{0}));

    Fixture triangle(3);
    triangle.Undirected(0, 1);
    triangle.Undirected(1, 2);
    triangle.Undirected(2, 0);
    // On a closed ring the walk ends when it comes back to the start, which is listed last;
    // otherwise it would circle for ever.
    EXPECT_EQ(triangle.Indices(triangle.graph.Walk(triangle.v[0], triangle.v[1])), (std::vector{1, 2, 0}));

    Fixture branch(4);
    branch.Undirected(0, 1);
    branch.Undirected(1, 2);
    branch.Undirected(1, 3);
    // Vertex 1 leads on to both 2 and 3, so the walk stops there, with the branching vertex
    // included.
    EXPECT_EQ(branch.Indices(branch.graph.Walk(branch.v[0], branch.v[1])), (std::vector{1}));

    Fixture oneWay(2);
    oneWay.Directed(0, 1);
    EXPECT_TRUE(oneWay.Indices(oneWay.graph.Walk(oneWay.v[1], oneWay.v[0])).empty());
    EXPECT_EQ(oneWay.Indices(oneWay.graph.Walk(oneWay.v[0], oneWay.v[1])), (std::vector{1}));

    const auto stranger = std::make_shared<Vertex>();
    // The walk is lazy: an unknown start is accepted here and raises the error once the steps are
    // read.
    const auto lazy = oneWay.graph.Walk(stranger, oneWay.v[0]);
    EXPECT_THROW(lazy.ToVector(), ArgumentError);
}

TEST(GraphTest, PropagationTagsLevelsThroughTheAcceptedVertices) {
    Fixture path(5);
    std::vector<EdgeRef> edges;
    for (int i = 0; i < 4; ++i) edges.push_back(path.Undirected(i, i + 1));
    // Each vertex is tagged with its distance from the start, and each edge with the level of its
    // nearer end, so edge i gets i.
    path.graph.Propagate(path.v[0], [](const EdgeRef&, const VertexRef&) { return true; });
    EXPECT_EQ(path.VertexTags(), (std::vector{0, 1, 2, 3, 4}));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(edges[i]->Tag, i);

    // Vertex 3 shows the predicate a tag above 2 and is refused, ending at -1. Edge 2, which led
    // to it, is tagged all the same; edge 3 is not reached.
    path.graph.Propagate(path.v[0], [](const EdgeRef&, const VertexRef& vertex) { return vertex->Tag <= 2; });
    EXPECT_EQ(path.VertexTags(), (std::vector{0, 1, 2, -1, -1}));
    EXPECT_EQ(edges[2]->Tag, 2);
    EXPECT_EQ(edges[3]->Tag, -1);

    // A start outside the graph reaches nothing, but the tags of the previous run are still reset
    // to -1.
    path.graph.Propagate(std::make_shared<Vertex>(), [](const EdgeRef&, const VertexRef&) { return true; });
    EXPECT_EQ(path.VertexTags(), (std::vector{-1, -1, -1, -1, -1}));

    Fixture oneWay(2);
    oneWay.Directed(0, 1);
    const auto always = [](const EdgeRef&, const VertexRef&) { return true; };
    // Starting at the head of a one-way edge, the last flag decides whether it may be followed
    // backwards to its tail.
    oneWay.graph.Propagate(oneWay.v[1], always, true, false);
    EXPECT_EQ(oneWay.v[0]->Tag, -1);
    oneWay.graph.Propagate(oneWay.v[1], always, true, true);
    EXPECT_EQ(oneWay.v[0]->Tag, 1);

    // The predicate runs in the middle of the traversal, so changing the graph from within it is
    // detected and raised.
    EXPECT_THROW(oneWay.graph.Propagate(oneWay.v[0],
                                        [&](const EdgeRef&, const VertexRef&) {
                                            oneWay.graph.AddVertex();
                                            return true;
                                        }),
                 InvalidOperationError);
}

TEST(GraphTest, MergeKeepsTheTargetsOwnEdges) {
    Fixture f(3);  // source, target, x
    f.Undirected(0, 2);
    f.Directed(1, 2);
    // The source's undirected edge to x meets the target's directed one. A single undirected edge
    // remains, found from both ends.
    f.graph.Merge(f.v[0], f.v[1]);
    EXPECT_FALSE(f.graph.ContainsVertex(f.v[0]));
    const auto merged = f.graph.GetEdge(f.v[1], f.v[2]);
    ASSERT_TRUE(merged);
    EXPECT_FALSE(merged->IsDirected());
    EXPECT_EQ(f.graph.GetEdge(f.v[2], f.v[1]), merged);

    Fixture pair(2);
    pair.Directed(0, 1);
    // An edge between the two merged vertices disappears, since it would otherwise become a loop.
    // The source has then left the graph, so repeating the merge is an argument error.
    pair.graph.Merge(pair.v[0], pair.v[1]);
    EXPECT_EQ(pair.graph.VertexCount(), 1);
    EXPECT_EQ(pair.graph.EdgeCount(), 0);
    EXPECT_THROW(pair.graph.Merge(pair.v[0], pair.v[1]), ArgumentError);
}

TEST(GraphTest, SplitPutsAVertexIntoAnEdgeAndItsReverse) {
    using DataEdge = GraphEdge<Vertex, int>;
    Graph<Vertex, DataEdge> graph;
    const auto a = graph.AddVertex();
    const auto b = graph.AddVertex();
    const auto edge = std::make_shared<DataEdge>(a, b, false, 9);
    graph.AddEdge(edge);
    // Two edges replace the one that was split and carry on its data and lack of direction. The
    // old edge is no longer in the graph, so it cannot be split twice.
    const auto middle = graph.Split(edge);
    EXPECT_EQ(graph.EdgeCount(), 2);
    EXPECT_EQ(graph.GetEdge(a, middle)->Data, 9);
    EXPECT_FALSE(graph.GetEdge(middle, b)->IsDirected());
    EXPECT_THROW(graph.Split(edge), ArgumentError);

    Fixture both(2);
    const auto forward = both.Directed(0, 1);
    both.Directed(1, 0);
    // The reverse edge is split along with the given one through the same new vertex, making 0 to
    // n, n to 1, 1 to n and n to 0.
    const auto n = both.graph.Split(forward);
    EXPECT_EQ(both.graph.EdgeCount(), 4);
    for (const auto& [from, to] : {std::pair(both.v[0], n), {n, both.v[1]}, {both.v[1], n}, {n, both.v[0]}}) {
        EXPECT_TRUE(both.graph.GetEdge(from, to) && both.graph.GetEdge(from, to)->IsDirected());
    }

    Fixture single(2);
    const auto n2 = single.graph.Split(single.Directed(0, 1));
    EXPECT_EQ(single.graph.EdgeCount(), 2);
    // With no reverse edge to begin with, none is invented.
    EXPECT_FALSE(single.graph.GetEdge(n2, single.v[0]));
}

}  // namespace
}  // namespace Zelk::ToolKit
