// A directed graph with float weights over node values of any type with ==,
// and the shortest path between two nodes (Dijkstra; ties go to the lowest
// node index). Nodes keep their insertion order; an index is a place in it.
// Bad arguments (absent nodes, indices outside the graph, negative or NaN
// weights) are logged and answered with 0, -1, false or an empty result.
#pragma once

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "widgets/triplet.h"

template <class T>
class Graph {
public:
    using Edge = Triplet<T, T, float>;

    int GetNumberOfNodes() const { return static_cast<int>(nodes.size()); }
    /// The edges present, a self-edge included.
    int GetNumberOfEdges() const {
        int count = 0;
        for (float w : weights) count += w >= 0 ? 1 : 0;
        return count;
    }
    const std::vector<T>& GetNodes() const { return nodes; }
    /// nullptr (logged) outside the graph.
    const T* GetNode(int index) const {
        if (!ValidIndex(index, "GetNode")) return nullptr;
        return &nodes[static_cast<size_t>(index)];
    }

    /// 1 when added; 0 when an equal node is already there.
    int AddNode(const T& node) {
        if (IsInGraph(node)) return 0;
        const size_t n = nodes.size();
        std::vector<float> grown((n + 1) * (n + 1), NO_EDGE);
        for (size_t from = 0; from < n; ++from) {
            for (size_t to = 0; to < n; ++to) grown[from * (n + 1) + to] = weights[from * n + to];
        }
        weights = std::move(grown);
        nodes.push_back(node);
        return 1;
    }
    int AddNodes(const std::vector<T>& list) {
        int added = 0;
        for (const T& node : list) added += AddNode(node);
        return added;
    }
    /// The first equal node's index, or -1.
    int GetNodeIndex(const T& node) const {
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (nodes[i] == node) return static_cast<int>(i);
        }
        return -1;
    }
    bool IsInGraph(const T& node) const { return GetNodeIndex(node) >= 0; }

    /// 1 when set (replacing an earlier weight); 0 for an absent node or a
    /// weight that is negative or not a number.
    int AddEdge(const T& from, const T& to, float weight) {
        int a = GetNodeIndex(from), b = GetNodeIndex(to);
        if (a < 0 || b < 0) {
            engine::Log::Warning("Graph: an edge between nodes that are not in the graph");
            return 0;
        }
        if (!(weight >= 0)) {
            engine::Log::Warning("Graph: an edge's weight must be 0 or more, not " + std::to_string(weight));
            return 0;
        }
        At(a, b) = weight;
        return 1;
    }
    int AddEdge(const Edge& edge) { return AddEdge(edge.First(), edge.Second(), edge.Third()); }
    int AddEdges(const std::vector<Edge>& edges) {
        int added = 0;
        for (const Edge& edge : edges) added += AddEdge(edge);
        return added;
    }
    /// a -> b and b -> a; the number of edges set.
    int AddDoubleEdge(const T& a, const T& b, float weight) { return AddEdge(a, b, weight) + AddEdge(b, a, weight); }

    bool HasEdge(const T& from, const T& to) const {
        int a = GetNodeIndex(from), b = GetNodeIndex(to);
        return a >= 0 && b >= 0 && At(a, b) >= 0;
    }
    bool HasEdge(int from, int to) const {
        if (!ValidIndex(from, "HasEdge") || !ValidIndex(to, "HasEdge")) return false;
        return At(from, to) >= 0;
    }
    /// Every index reached by an edge from `nodeIndex`, ascending, itself included.
    std::vector<int> GetNeighbours(int nodeIndex) const {
        std::vector<int> out;
        if (!ValidIndex(nodeIndex, "GetNeighbours")) return out;
        for (int to = 0; to < GetNumberOfNodes(); ++to) {
            if (At(nodeIndex, to) >= 0) out.push_back(to);
        }
        return out;
    }
    /// Every other node reached by an edge from `node`, in node order.
    std::vector<T> GetItemNeighbours(const T& node) const {
        std::vector<T> out;
        int from = GetNodeIndex(node);
        if (from < 0) {
            engine::Log::Warning("Graph: GetItemNeighbours of a node that is not in the graph");
            return out;
        }
        for (int to : GetNeighbours(from)) {
            if (to != from) out.push_back(nodes[static_cast<size_t>(to)]);
        }
        return out;
    }

    /// The nodes from `from` to `to` along the lightest path; [from] when they
    /// are the same node; nullopt when either is absent or `to` is unreachable.
    std::optional<std::vector<T>> ShortestPath(const T& from, const T& to) const {
        const int start = GetNodeIndex(from), goal = GetNodeIndex(to);
        if (start < 0 || goal < 0) return std::nullopt;
        if (start == goal) return std::vector<T>{from};
        const int n = GetNumberOfNodes();
        std::vector<float> distance(static_cast<size_t>(n), std::numeric_limits<float>::max());
        std::vector<int> previous(static_cast<size_t>(n), -1);
        std::vector<bool> open(static_cast<size_t>(n), true);
        distance[static_cast<size_t>(start)] = 0;
        for (int left = n; left > 0; --left) {
            int taken = -1;
            for (int i = 0; i < n; ++i) {
                if (open[static_cast<size_t>(i)] &&
                    (taken < 0 || distance[static_cast<size_t>(i)] < distance[static_cast<size_t>(taken)])) {
                    taken = i;
                }
            }
            open[static_cast<size_t>(taken)] = false;
            // Nodes at the largest float are unreached: nothing beyond them is reached through them.
            if (distance[static_cast<size_t>(taken)] == std::numeric_limits<float>::max()) continue;
            for (int v : GetNeighbours(taken)) {
                float through = distance[static_cast<size_t>(taken)] + GetEdgeWeight(taken, v);
                if (through < distance[static_cast<size_t>(v)]) {
                    distance[static_cast<size_t>(v)] = through;
                    previous[static_cast<size_t>(v)] = taken;
                }
            }
        }
        std::vector<T> path;
        for (int at = goal; at != start; at = previous[static_cast<size_t>(at)]) {
            if (previous[static_cast<size_t>(at)] < 0) return std::nullopt;
            path.insert(path.begin(), nodes[static_cast<size_t>(at)]);
        }
        path.insert(path.begin(), from);
        return path;
    }

    /// The nodes' text forms joined with " -> ".
    static std::string GetPathAsString(const std::vector<T>& path) {
        std::ostringstream out;
        for (size_t i = 0; i < path.size(); ++i) out << (i > 0 ? " -> " : "") << path[i];
        return out.str();
    }

private:
    static constexpr float NO_EDGE = -1;

    bool ValidIndex(int index, const char* operation) const {
        if (index >= 0 && index < GetNumberOfNodes()) return true;
        engine::Log::Warning(std::string("Graph: ") + operation + ": no node " + std::to_string(index) + " among " +
                             std::to_string(GetNumberOfNodes()));
        return false;
    }
    float& At(int from, int to) { return weights[static_cast<size_t>(from) * nodes.size() + static_cast<size_t>(to)]; }
    float At(int from, int to) const {
        return weights[static_cast<size_t>(from) * nodes.size() + static_cast<size_t>(to)];
    }
    /// The weight of from -> to, or -1 when there is no such edge or node.
    float GetEdgeWeight(int from, int to) const {
        if (from < 0 || to < 0 || from >= GetNumberOfNodes() || to >= GetNumberOfNodes()) return NO_EDGE;
        return At(from, to);
    }

    std::vector<T> nodes;
    std::vector<float> weights;  // row-major, nodes.size() squared; NO_EDGE where there is none
};
