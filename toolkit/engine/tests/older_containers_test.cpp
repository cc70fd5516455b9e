/*
 * Checks the older containers through their public calls: a ring queue, a rectangle packer, a mesh
 * graph built from indices and a graph of named nodes. The expected values are small enough to
 * work out by hand from the input beside them. The packer's grow mode is static state shared by
 * the tests, so the one that changes it puts it back. Helpers turn graph results into plain pairs
 * or strings, so that one comparison covers both content and order.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/error.h"
#include "toolkit/engine/older/circular_queue.h"
#include "toolkit/engine/older/graph_mesh.h"
#include "toolkit/engine/older/simple_graph.h"
#include "toolkit/engine/older/tree_bin_packer.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

TEST(CircularQueueTest, AFullQueueOverwritesItsOldestAndAWalkDrainsIt) {
    CircularQueue<int> queue(3);
    EXPECT_THROW(queue.Dequeue(), InvalidOperationError);
    for (int i = 1; i <= 4; ++i) queue.Enqueue(i);
    EXPECT_TRUE(queue.IsFull());
    EXPECT_EQ(queue.Dequeue(), 2);
    std::vector<int> drained;
    // Walking takes items out rather than just reading them. With 1 overwritten by 4 and 2 already
    // dequeued, the loop yields 3 and 4, and the second walk adds nothing.
    for (int item : queue) drained.push_back(item);
    EXPECT_EQ(drained, (std::vector{3, 4}));
    EXPECT_TRUE(queue.IsEmpty());
    for (int item : queue) drained.push_back(item);
    EXPECT_EQ(drained.size(), 2u);

    CircularQueue<int> one(1);
    one.Enqueue(5);
    one.Enqueue(6);
    EXPECT_EQ(one.Dequeue(), 6);
}

TEST(CircularQueueTest, ThreadsMayAddWhileOneTakes) {
    // Four threads add 1000 items each, which stays below 4096, so nothing is overwritten and a
    // lost item would show as a lower count.
    CircularQueue<int> queue(4096);
    std::vector<std::thread> producers;
    for (int t = 0; t < 4; ++t) {
        producers.emplace_back([&queue] {
            for (int i = 0; i < 1000; ++i) queue.Enqueue(i);
        });
    }
    for (auto& producer : producers) producer.join();
    int count = 0;
    for ([[maybe_unused]] int item : queue) ++count;
    EXPECT_EQ(count, 4000);
}

using Placements = std::vector<Rect>;

TEST(TreeBinPackerTest, AGrowingTargetGrowsSidewaysOrDown) {
    int w = 7;
    int h = 7;
    const std::vector<Vector2> squares{{64, 64}, {64, 64}};
    const Placements placed = TreeBinPacker::Pack(squares, w, h, true);
    EXPECT_EQ(w, 128);
    EXPECT_EQ(h, 64);
    EXPECT_EQ(std::min(placed[0].x, placed[1].x), 0);
    EXPECT_EQ(std::max(placed[0].x, placed[1].x), 64);

    const std::vector<Vector2> wideThenSquare{{50, 50}, {100, 50}};
    const Placements stacked = TreeBinPacker::Pack(wideThenSquare, w, h, true);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 100);
    EXPECT_EQ(stacked[1], Rect(0, 0, 100, 50));  // the first input packed last keeps its index
    EXPECT_EQ(stacked[0], Rect(0, 50, 50, 50));

    // Growing sideways keeps the height below the width; growing down gives the smaller area, 40 x 140.
    const std::vector<Vector2> tallThenSquare{{40, 100}, {40, 40}};
    // Side growth ends at 80 x 100 = 8000, growing down at 40 x 140 = 5600, which is why Area mode
    // leaves a width of 40.
    TreeBinPacker::Pack(tallThenSquare, w, h, true);
    EXPECT_EQ(w, 80);
    TreeBinPacker::grow_mode() = TreeBinPacker::GrowMode::Area;
    TreeBinPacker::Pack(tallThenSquare, w, h, true);
    // Put back before the checks, since later packs would otherwise still grow by area.
    TreeBinPacker::grow_mode() = TreeBinPacker::GrowMode::Side;
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 140);

    const std::vector<Vector2> none;
    EXPECT_TRUE(TreeBinPacker::Pack(none, w, h, true).empty());
    EXPECT_EQ(w, 0);
}

TEST(TreeBinPackerTest, AFixedTargetIsCutByItsShape) {
    const std::vector<Vector2> tall{{64, 128}};
    EXPECT_EQ(TreeBinPacker::Pack(tall, 128, 128)[0], Rect(0, 0, 64, 128));
    // A tall target is cut across first, so the second size lies beside the first; a wide one the other way.
    const std::vector<Vector2> small{{30, 40}, {20, 40}};
    EXPECT_EQ(TreeBinPacker::Pack(small, 100, 200)[1], Rect(30, 0, 20, 40));
    EXPECT_EQ(TreeBinPacker::Pack(small, 200, 100)[1], Rect(0, 40, 20, 40));
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
    const std::vector<Vector2> rounded{{2.5f, 3.5f}};
    EXPECT_EQ(TreeBinPacker::Pack(rounded, 10, 10)[0], Rect(0, 0, 2, 4));

    const std::vector<Vector2> three{{60, 60}, {60, 60}, {60, 60}};
    try {
        TreeBinPacker::Pack(three, 100, 100);
        FAIL();
    } catch (const TreeBinPacker::PackerException& error) {
        EXPECT_STREQ(error.what(), "Rectangle packer: Images do not fit into a 100x100 rectangle");
    }
    const std::vector<Vector2> large{{200, 10}};
    EXPECT_THROW(TreeBinPacker::Pack(large, 100, 100), TreeBinPacker::PackerException);
}

TEST(TreeBinPackerTest, NoPlacementsOverlap) {
    std::vector<Vector2> sizes;
    // Varied sizes without random numbers: widths run from 3 to 25 and heights from 2 to 18, for
    // instance 10 x 13 for i = 1. They are whole numbers, so rounding cannot disturb the size
    // comparison below.
    for (int i = 1; i <= 30; ++i) sizes.emplace_back(float(i * 7 % 23 + 3), float(i * 11 % 17 + 2));
    int w = 0;
    int h = 0;
    const Placements placed = TreeBinPacker::Pack(sizes, w, h, true);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        EXPECT_EQ(placed[i].Size(), sizes[i]);
        EXPECT_LE(placed[i].XMax(), w);
        EXPECT_LE(placed[i].YMax(), h);
        for (std::size_t j = i + 1; j < placed.size(); ++j)
            EXPECT_FALSE(placed[i].Overlaps(placed[j])) << i << " " << j;
    }
}

// Lists the end ids in stored order, v0 first, so a comparison also pins direction: 2 to 0 does
// not equal 0 to 2.
std::vector<std::pair<int, int>> Ids(const GraphMesh& mesh) {
    std::vector<std::pair<int, int>> ids;
    for (const GraphMesh::Edge* edge : mesh.edges()) ids.emplace_back(edge->v0->id, edge->v1->id);
    return ids;
}

TEST(GraphMeshTest, EdgesKnowTheirTrianglesAndTheOutlineHasRankOne) {
    // Two triangles, 0-1-2 and 2-1-3, meet along the edge between 1 and 2. That edge has rank 2,
    // the number of triangles using it; the other four have rank 1.
    const std::vector<int> quad{0, 1, 2, 2, 1, 3};
    const GraphMesh mesh(quad);
    EXPECT_EQ(mesh.vertices().size(), 4u);
    EXPECT_EQ(mesh.edges().size(), 5u);
    EXPECT_EQ(mesh.triangles().size(), 2u);
    EXPECT_EQ(mesh.EdgesOfRank(2).ToVector().size(), 1u);
    EXPECT_EQ(mesh.EdgesOfRank(1).ToVector(), mesh.EdgesOfRank(1, 1).ToVector());
    EXPECT_EQ(mesh.EdgesOfRank(1, 2).ToVector().size(), 5u);

    // The outline is a mesh of its own made from the rank 1 edges. It has no triangles, so there
    // the same edges have rank 0.
    const auto outline = GraphMesh::CreateEdgesOfRank(quad, 1);
    EXPECT_EQ(Ids(*outline), (std::vector<std::pair<int, int>>{{0, 1}, {2, 0}, {1, 3}, {3, 2}}));
    EXPECT_TRUE(outline->triangles().empty());
    EXPECT_EQ(outline->EdgesOfRank(0).ToVector().size(), 4u);

    const GraphMesh::Vertex* one = mesh.vertices()[1];
    const GraphMesh::Edge* edge = mesh.edges()[0];
    const GraphMesh::Vertex stranger(9);
    EXPECT_EQ(edge->Other(&stranger), nullptr);
    EXPECT_EQ(edge->Other(one)->id, 0);

    const std::vector<int> segment{4, 5};
    // The second argument is the number of indices per element: 2 makes lines, and 1 below makes
    // single points, hence no edges.
    const GraphMesh line(segment, 2);
    const GraphMesh::Vertex* end = line.vertices()[0];
    EXPECT_EQ(end->OtherEdge(end->edges[0]), nullptr);
    EXPECT_EQ(GraphMesh(quad, 1).edges().size(), 0u);
}

using Graph = SimpleGraph<std::string>;

TEST(SimpleGraphTest, InvalidNodesVanishFromEveryQuery) {
    Graph graph;
    const auto a = graph.Add("a");
    const auto b = graph.Add("b");
    const auto c = graph.Add("c");
    a->AddLink(b);
    // Linking again with the two-way flag does not add the way back once the link exists, so b is
    // still not linked to a.
    a->AddLink(b, true);
    EXPECT_FALSE(b->LinkedTo(a));
    a->AddLink(c, true);
    EXPECT_TRUE(c->LinkedTo(a));
    // An empty list counts as not linked even for LinkedToAll, where a plain loop over nothing
    // would say true.
    EXPECT_FALSE(a->LinkedToAll(std::vector<Graph::NodeRef>{}));
    EXPECT_FALSE(a->LinkedToAny(std::vector<Graph::NodeRef>{}));
    EXPECT_TRUE(a->LinkedToAll(std::vector{b, c, a}, true));
    EXPECT_FALSE(a->LinkedToAll(std::vector{b, c, a}));
    EXPECT_EQ(a->FindLink("c"), c);
    EXPECT_EQ(a->Other(b), c);

    b->SetValid(false);
    EXPECT_EQ(graph.NodesCount(), 2);
    EXPECT_EQ(a->LinksCount(), 1);
    EXPECT_EQ(graph.Find("b"), nullptr);
    // Giving the node a cluster makes it valid again and its link reappears. It is then
    // invalidated once more so that Cleanup has something to remove.
    b->SetCluster(3);
    EXPECT_EQ(a->LinksCount(), 2);
    b->SetValid(false);
    graph.Cleanup();
    EXPECT_EQ(graph.Nodes(), (std::vector{a, c}));
    EXPECT_EQ(a->Links(), (std::vector{c}));
}

// A chain a-b-c-d linked both ways. Clusters writes each cluster as text such as "ab:1": its
// members in stored order, then its number of links to other clusters.
struct Chain {
    Graph graph;
    std::vector<Graph::NodeRef> nodes;

    Chain() {
        for (const char* name : {"a", "b", "c", "d"}) nodes.push_back(graph.Add(name));
        for (std::size_t i = 0; i + 1 < nodes.size(); ++i) nodes[i]->AddLink(nodes[i + 1], true);
    }
    std::vector<std::string> Clusters(bool successive, bool refuseMiddle) {
        const auto result = graph.ClusterizeData(
            [refuseMiddle](const std::string& x, const std::string& y) {
                return !(refuseMiddle && ((x == "b" && y == "c") || (x == "c" && y == "b")));
            },
            successive);
        std::vector<std::string> names;
        for (const auto& cluster : result.Nodes()) {
            std::string name;
            for (const auto& member : cluster->Data) name += member->Data;
            names.push_back(name + ":" + std::to_string(cluster->LinksCount()));
        }
        return names;
    }
};

TEST(SimpleGraphTest, ClustersGrowFromTheirStartingNodes) {
    Chain chain;
    // Both ends have one link and a, the earlier, is chosen; a node without links then goes ahead
    // of it. That node is invalidated so that it forms no cluster below.
    EXPECT_EQ(Graph::StartingNode(chain.graph.Nodes()), chain.nodes[0]);
    const auto lonely = chain.graph.Add("e");
    EXPECT_EQ(Graph::StartingNode(chain.graph.Nodes()), lonely);
    lonely->SetValid(false);

    EXPECT_EQ(chain.Clusters(true, false), (std::vector<std::string>{"abcd:0"}));
    // Refusing the step between b and c leaves two halves joined by one link. The run before had
    // put all four nodes together, so this also shows that old clusters do not linger.
    EXPECT_EQ(chain.Clusters(true, true), (std::vector<std::string>{"ab:1", "cd:1"}));
    EXPECT_EQ(chain.nodes[3]->GetCluster(), 2);
    EXPECT_EQ(chain.Clusters(false, true), (std::vector<std::string>{"ab:1", "dc:1"}));
}

}  // namespace
}  // namespace Zelk::Modules::ToolKit::Scenario
