/*
 * Repeats two steps until the sink is out of reach: level_graph numbers nodes by their distance
 * from the source over edges with capacity left, then push sends flow along paths that climb one
 * level per edge. The flow is held only as changed capacities in edges_, so a repeated max_flow
 * returns just what it could add.
 */
#include "season/max_flow.h"

#include <algorithm>
#include <limits>

namespace korvel {

FlowNetwork::FlowNetwork(std::uint32_t nodes) : out_(nodes), level_(nodes), next_(nodes) {}

void FlowNetwork::add_edge(std::uint32_t from, std::uint32_t to, std::int64_t capacity) {
    out_[from].push_back(static_cast<std::uint32_t>(edges_.size()));
    edges_.push_back({to, capacity});
    out_[to].push_back(static_cast<std::uint32_t>(edges_.size()));
    // The reverse starts empty and gains whatever is pushed forward, so a later path can take flow
    // back.
    edges_.push_back({from, 0});
}

bool FlowNetwork::level_graph(std::uint32_t source, std::uint32_t sink) {
    std::fill(level_.begin(), level_.end(), -1);
    std::vector<std::uint32_t> queue{source};
    level_[source] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const std::uint32_t node = queue[head];
        for (const std::uint32_t e : out_[node]) {
            const Edge& edge = edges_[e];
            if (edge.capacity <= 0 || level_[edge.to] >= 0) continue;
            level_[edge.to] = level_[node] + 1;
            queue.push_back(edge.to);
        }
    }
    return level_[sink] >= 0;
}

std::int64_t FlowNetwork::push(std::uint32_t node, std::uint32_t sink, std::int64_t limit) {
    if (node == sink) return limit;
    // i refers into next_, so an edge found useless stays skipped until the next level graph,
    // while one that carried flow is tried again first.
    for (std::size_t& i = next_[node]; i < out_[node].size(); ++i) {
        const std::uint32_t e = out_[node][i];
        Edge& edge = edges_[e];
        if (edge.capacity <= 0 || level_[edge.to] != level_[node] + 1) continue;
        const std::int64_t pushed = push(edge.to, sink, std::min(limit, edge.capacity));
        if (pushed == 0) continue;
        edge.capacity -= pushed;
        // Edges are stored in pairs from index 0: 6 ^ 1 is 7 and 7 ^ 1 is 6.
        edges_[e ^ 1u].capacity += pushed;
        return pushed;
    }
    return 0;
}

std::int64_t FlowNetwork::max_flow(std::uint32_t source, std::uint32_t sink) {
    std::int64_t total = 0;
    while (level_graph(source, sink)) {
        std::fill(next_.begin(), next_.end(), 0);
        while (const std::int64_t pushed = push(source, sink, std::numeric_limits<std::int64_t>::max()))
            total += pushed;
    }
    return total;
}

}  // namespace korvel
