// A maximum flow on a small network (Dinic's method): the relaxations of the place bounds
// ask whether the points of the games still to play can go where they must.
#pragma once

#include <cstdint>
#include <vector>

namespace korvel {

class FlowNetwork {
public:
    explicit FlowNetwork(std::uint32_t nodes);
    void add_edge(std::uint32_t from, std::uint32_t to, std::int64_t capacity);
    // The most that can flow from source to sink; the network keeps the flow afterwards.
    std::int64_t max_flow(std::uint32_t source, std::uint32_t sink);

private:
    struct Edge {
        std::uint32_t to;
        std::int64_t capacity;  // what is left of it
    };
    bool level_graph(std::uint32_t source, std::uint32_t sink);
    std::int64_t push(std::uint32_t node, std::uint32_t sink, std::int64_t limit);

    std::vector<Edge> edges_;  // an edge and its reverse side by side: edge e ^ 1 is its reverse
    std::vector<std::vector<std::uint32_t>> out_;
    std::vector<std::int32_t> level_;
    std::vector<std::size_t> next_;
};

}  // namespace korvel
