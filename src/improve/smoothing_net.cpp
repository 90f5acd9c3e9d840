// SmoothingNet: what the smoothing sweeps read, packed by pool index.
#include "improve/smoothing_net.h"

#include <algorithm>
#include <unordered_map>

#include "base/settings.h"
#include "base/workers.h"
#include "improve/smoothing.h"
#include "store/nodes.h"
#include "store/pool_stripes.h"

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

// The nodes of pool indices first .. last - 1: positions, movable marks and,
// in first[i + 1], how many pairs node i may have (its element count).
void take_nodes(SmoothingNet& net, int32_t first, int32_t last) {
    int32_t i = first;
    node_pool.for_each_in(first, last, [&](const Node& n) {
        net.positions[i] = {n.x, n.y};
        net.movable[i] = movable(n);
        net.first[i + 1] = net.movable[i] ? n.element_count : 0;
        i += 1;
    });
}

// A corner outside the pool: the node whose pair names it, the pair and
// which of its two corners it is.
struct Outside {
    int32_t node;
    int32_t pair;
    bool after;
    const Node* corner;
};

// One stripe of the pool, pool indices first .. last - 1, and what it made:
// its pairs from pair index start on, and its corners outside the pool.
struct Stripe {
    int32_t first;
    int32_t last;
    int32_t start = 0;
    int32_t end = 0;
    std::vector<Outside> outside;
};

// The stripe's pairs, one after the other from stripe.start, with
// first[i + 1] set to the end of node i's.
void fill_pairs(SmoothingNet& net, Stripe& stripe) {
    int32_t i = stripe.first;
    NodePool::IndexHint hint;
    int32_t k = stripe.start;
    auto corner = [&](const Node* n, bool after, int32_t& offset) {
        const int32_t index = node_pool.index_of(n, hint);
        offset = index - i;
        if (index < 0) stripe.outside.push_back({i, k, after, n});
    };
    node_pool.for_each_in(stripe.first, stripe.last, [&](const Node& n) {
        if (net.movable[i])
            for_each_opposite_diagonal(n, [&](const Node* a, const Node* b) {
                CornerPair& pair = net.pairs[k];
                corner(a, false, pair.before);
                corner(b, true, pair.after);
                k += 1;
            });
        net.first[i + 1] = k;
        i += 1;
    });
    stripe.end = k;
}

// Moves the stripes' pairs together (each stripe had room for every element
// of its nodes, deleted ones too).
void close_gaps(SmoothingNet& net, std::vector<Stripe>& stripes) {
    int32_t to = 0;
    for (Stripe& s : stripes) {
        const int32_t shift = s.start - to;
        if (shift > 0) {
            std::copy(net.pairs.begin() + s.start, net.pairs.begin() + s.end, net.pairs.begin() + to);
            for (int32_t i = s.first; i < s.last; ++i) net.first[i + 1] -= shift;
            for (Outside& o : s.outside) o.pair -= shift;
        }
        to += s.end - s.start;
    }
    net.pairs.resize(to);
}

// Gives the corners outside the pool positions of their own, in the order met.
void place_outside(SmoothingNet& net, const std::vector<Stripe>& stripes) {
    std::unordered_map<const Node*, int32_t> index;
    for (const Stripe& s : stripes)
        for (const Outside& o : s.outside) {
            auto [it, added] = index.try_emplace(o.corner, static_cast<int32_t>(net.positions.size()));
            if (added) net.positions.push_back({o.corner->x, o.corner->y});
            CornerPair& pair = net.pairs[o.pair];
            (o.after ? pair.after : pair.before) = it->second - o.node;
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
    std::vector<Stripe> stripes;
    for (int w = 0; w < workers; ++w)
        stripes.push_back({stripe_start(count, w, workers), stripe_start(count, w + 1, workers), 0, 0, {}});
    auto on_workers = [&](const std::function<void(int)>& job) {
        if (workers > 1)
            run_on_workers(job);
        else
            job(0);
    };
    on_workers([&](int w) { take_nodes(net, stripes[w].first, stripes[w].last); });
    for (int32_t i = 0; i < count; ++i) net.first[i + 1] = net.first[i] + net.first[i + 1];
    for (Stripe& s : stripes) s.start = net.first[s.first];
    net.pairs.resize(net.first[count]);
    on_workers([&](int w) { fill_pairs(net, stripes[w]); });
    close_gaps(net, stripes);
    place_outside(net, stripes);
    if (settings.constrained_smoothing) net.saved.assign(net.positions.begin(), net.positions.begin() + count);
    return net;
}

void store_positions(const SmoothingNet& net) {
    for_each_in_stripes(node_pool, worth_sharing(node_pool), [&](Node& n, int32_t i) {
        if (net.movable[i]) {
            n.x = net.positions[i].x;
            n.y = net.positions[i].y;
        }
    });
}
