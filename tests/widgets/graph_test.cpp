// The graph: shortest paths, edge counts, and bad arguments answered, not crashed on.
#include "widgets/graph.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// Nodes take their indices in the order added, so A is 0, B is 1 and C is 2, and the index-based
// checks below depend on that. Edges run one way only. The graph is returned by value, so a test
// can change its own without affecting another.
Graph<std::string> Abc() {
    Graph<std::string> g;
    EXPECT_EQ(g.AddNodes({"A", "B", "C"}), 3);
    EXPECT_EQ(g.AddEdges({{"A", "B", 1}, {"B", "C", 1}, {"A", "C", 5}}), 3);
    return g;
}

TEST(GraphTest, TheLighterDetourWinsAndThereIsNoWayBack) {
    Graph<std::string> g = Abc();
    auto path = g.ShortestPath("A", "C");
    ASSERT_TRUE(path.has_value());
    // The detour costs 1 + 1 = 2 against 5 for the direct edge.
    EXPECT_EQ(Graph<std::string>::GetPathAsString(*path), "A -> B -> C");
    EXPECT_FALSE(g.ShortestPath("C", "A").has_value());
    // A node reaches itself by a path of one, with no self-edge needed.
    EXPECT_EQ(*g.ShortestPath("B", "B"), std::vector<std::string>{"B"});
    EXPECT_FALSE(g.ShortestPath("A", "Z").has_value());
}

TEST(GraphTest, TiesGoToTheLowestIndex) {
    Graph<int> g;
    g.AddNodes({0, 1, 2, 3});
    // Both routes to 3 cost 2. The edge to 2 goes in first, so a tie settled by insertion order
    // would give 0, 2, 3 instead.
    g.AddEdge(0, 2, 1);
    g.AddEdge(0, 1, 1);
    g.AddEdge(1, 3, 1);
    g.AddEdge(2, 3, 1);
    EXPECT_EQ(*g.ShortestPath(0, 3), (std::vector<int>{0, 1, 3}));
}

TEST(GraphTest, CountsEdgesNotNodes) {
    Graph<std::string> g = Abc();
    EXPECT_EQ(g.GetNumberOfNodes(), 3);
    EXPECT_EQ(g.GetNumberOfEdges(), 3);
    EXPECT_EQ(g.AddDoubleEdge("C", "C", 2), 2);  // one self-edge, set twice
    EXPECT_EQ(g.GetNumberOfEdges(), 4);
    EXPECT_EQ(g.GetNeighbours(2), std::vector<int>{2});
    // The lookup by item leaves the item itself out, while the lookup by index above reports the
    // self-edge.
    EXPECT_TRUE(g.GetItemNeighbours("C").empty());
    EXPECT_EQ(g.GetItemNeighbours("A"), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(Graph<int>().GetNumberOfEdges(), 0);
}

TEST(GraphTest, AnAddedNodeKeepsTheEarlierEdges) {
    Graph<std::string> g = Abc();
    EXPECT_EQ(g.AddNode("B"), 0);
    EXPECT_EQ(g.AddNode("D"), 1);
    EXPECT_TRUE(g.HasEdge("A", "B"));
    EXPECT_TRUE(g.HasEdge(1, 2));
    EXPECT_FALSE(g.HasEdge("D", "A"));
    EXPECT_EQ(g.GetNodeIndex("D"), 3);
}

TEST(GraphTest, BadArgumentsAreRefused) {
    Graph<std::string> g = Abc();
    EXPECT_EQ(g.AddEdge("A", "Z", 1), 0);
    EXPECT_EQ(g.AddEdge("A", "B", -2), 0);
    EXPECT_EQ(g.AddEdge("A", "B", std::nanf("")), 0);
    EXPECT_TRUE(g.HasEdge("A", "B"));  // the earlier weight stays
    EXPECT_FALSE(g.HasEdge(0, 7));
    EXPECT_FALSE(g.HasEdge(-1, 0));
    EXPECT_TRUE(g.GetNeighbours(9).empty());
    // Indices run from 0 to 2 here, so 3 is the first one past the end.
    EXPECT_EQ(g.GetNode(3), nullptr);
    EXPECT_TRUE(g.GetItemNeighbours("Z").empty());
    EXPECT_EQ(g.GetNodeIndex("Z"), -1);
}

}  // namespace
