// SmoothingNet: what the smoothing sweeps read, packed by pool index.
#include "improve/smoothing_net.h"

#include <algorithm>
#include <unordered_map>

#include "base/settings.h"
#include "base/workers.h"
#include "improve/smoothing.h"
#include "store/nodes.h"

namespace {

// Calls visit(a, b) for every live element around p, in list order, with a
// and b the corners before and after p.
template <typename F>
void for_each_opposite_diagonal(const Node& p, F&& visit) {
    for (int32_t i = 0; i < p.element_count; ++i) {
        const Element& e = *p.elements[i];
        if (e.flags & ELEM_DELETED) continue;
        int32_t k = corner_position(e, &p);
        if (k < 0) continue;
        visit(e.nodes[(k + 3) % 4], e.nodes[(k + 1) % 4]);
    }
}

bool movable(const Node& n) { return !(n.flags & FIXED_FOR_SMOOTHING); }

// The nodes of pool indices first .. last - 1: positions, movable marks and
// pair counts (in first[i + 1]).
void count_pairs(SmoothingNet& net, int32_t first, int32_t last) {
    int32_t i = first;
    node_pool.for_each_in(first, last, [&](const Node& n) {
        net.positions[i] = {n.x, n.y};
        net.movable[i] = movable(n);
        int32_t count = 0;
        if (net.movable[i]) for_each_opposite_diagonal(n, [&](const Node*, const Node*) { count += 1; });
        net.first[i + 1] = count;
        i += 1;
    });
}

// A corner outside the pool: the far corner that is to name it.
struct Outside {
    size_t far;
    const Node* node;
};

// Corners of the pairs of pool indices first .. last - 1, those that do not
// fit an offset to far, in slot order; corners outside the pool also to
// outside, to be placed after the pool once every stripe is done.
void fill_pairs(SmoothingNet& net, int32_t first, int32_t last, std::vector<FarCorner>& far,
                std::vector<Outside>& outside) {
    int32_t i = first;
    auto corner = [&](const Node* n, int32_t slot, int16_t& offset) {
        const int32_t index = node_pool.index_of(n);
        const int32_t d = index - i;
        if (index >= 0 && d > CornerPair::FAR && d <= INT16_MAX) {
            offset = static_cast<int16_t>(d);
            return;
        }
        offset = CornerPair::FAR;
        if (index < 0) outside.push_back({far.size(), n});
        far.push_back({slot, index});
    };
    node_pool.for_each_in(first, last, [&](const Node& n) {
        int32_t k = net.first[i];
        if (net.movable[i])
            for_each_opposite_diagonal(n, [&](const Node* a, const Node* b) {
                CornerPair& pair = net.pairs[k];
                corner(a, 2 * k, pair.before);
                corner(b, 2 * k + 1, pair.after);
                k += 1;
            });
        i += 1;
    });
}

// Gives the corners outside the pool positions of their own, in the order
// met; far holds the stripes' far corners one after the other.
void place_outside(SmoothingNet& net, const std::vector<std::vector<Outside>>& outside,
                   const std::vector<size_t>& stripe_starts) {
    std::unordered_map<const Node*, int32_t> index;
    for (size_t w = 0; w < outside.size(); ++w)
        for (const Outside& o : outside[w]) {
            auto [it, added] = index.try_emplace(o.node, static_cast<int32_t>(net.positions.size()));
            if (added) net.positions.push_back({o.node->x, o.node->y});
            net.far[stripe_starts[w] + o.far].index = it->second;
        }
}

}  // namespace

SmoothingNet make_smoothing_net(bool shared) {
    SmoothingNet net;
    const int32_t count = node_pool.count();
    net.positions.resize(count);
    net.movable.resize(count);
    net.first.assign(count + 1, 0);
    const int workers = shared ? worker_count() : 1;
    auto stripe = [&](int w, int32_t& first, int32_t& last) {
        first = static_cast<int32_t>(int64_t(count) * w / workers);
        last = static_cast<int32_t>(int64_t(count) * (w + 1) / workers);
    };
    auto on_workers = [&](const std::function<void(int)>& job) {
        if (workers > 1)
            run_on_workers(job);
        else
            job(0);
    };
    on_workers([&](int w) {
        int32_t first, last;
        stripe(w, first, last);
        count_pairs(net, first, last);
    });
    for (int32_t i = 0; i < count; ++i) net.first[i + 1] = net.first[i] + net.first[i + 1];
    net.pairs.resize(net.first[count]);
    std::vector<std::vector<FarCorner>> far(workers);
    std::vector<std::vector<Outside>> outside(workers);
    on_workers([&](int w) {
        int32_t first, last;
        stripe(w, first, last);
        fill_pairs(net, first, last, far[w], outside[w]);
    });
    std::vector<size_t> stripe_starts;
    for (const std::vector<FarCorner>& f : far) {
        stripe_starts.push_back(net.far.size());
        net.far.insert(net.far.end(), f.begin(), f.end());
    }
    place_outside(net, outside, stripe_starts);
    if (settings.constrained_smoothing) net.saved.assign(net.positions.begin(), net.positions.begin() + count);
    return net;
}

int32_t SmoothingNet::far_index(int32_t slot) const {
    auto it = std::lower_bound(far.begin(), far.end(), slot,
                               [](const FarCorner& f, int32_t s) { return f.slot < s; });
    return it->index;
}

void store_positions(const SmoothingNet& net) {
    int32_t i = 0;
    node_pool.for_each([&](Node& n) {
        if (net.movable[i]) {
            n.x = net.positions[i].x;
            n.y = net.positions[i].y;
        }
        i += 1;
    });
}
