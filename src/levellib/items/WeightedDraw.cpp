#include "levellib/items/WeightedDraw.h"

#include <bit>
#include <cstddef>
#include <limits>

#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr int64_t kNoWrapLimit = int64_t{1} << 31;
}  // namespace

void WeightedDraw::Order(const std::vector<int32_t>& weights, std::vector<uint32_t>& order) {
    build(weights);
    for (std::size_t drawn = 0; drawn < weights.size(); ++drawn) {
        const uint32_t wrappedSum = static_cast<uint32_t>(remaining_);
        const int32_t r = RandomIntInRange(0, static_cast<int32_t>(wrappedSum - 1u));
        const uint32_t index = remaining_ < kNoWrapLimit ? pickByTree(r) : pickByWalk(r);
        order.push_back(index);
        take(index);
    }
}

void WeightedDraw::build(const std::vector<int32_t>& weights) {
    weights_ = weights;
    const std::size_t n = weights.size();
    tree_.assign(n + 1, 0);
    taken_.assign(n, false);
    remaining_ = 0;
    for (std::size_t i = 1; i <= n; ++i) {
        tree_[i] += weights[i - 1];
        remaining_ += weights[i - 1];
        const std::size_t parent = i + (i & (~i + 1));
        if (parent <= n) tree_[parent] += tree_[i];
    }
    highestStep_ = n == 0 ? 0 : std::bit_floor(static_cast<uint32_t>(n));
    // Nodes past the last candidate are never taken by the descent: it needs no bounds test.
    tree_.resize(std::size_t{highestStep_} * 2, std::numeric_limits<int64_t>::max());
}

uint32_t WeightedDraw::pickByWalk(int32_t r) const {
    for (uint32_t i = 0; i < weights_.size(); ++i) {
        if (taken_[i]) continue;
        if (r < weights_[i]) return i;
        r = static_cast<int32_t>(static_cast<uint32_t>(r) - static_cast<uint32_t>(weights_[i]));
    }
    return firstRemaining();
}

// The first index whose prefix sum exceeds r; 0 <= r < the remaining sum.
uint32_t WeightedDraw::pickByTree(int32_t r) const {
    uint32_t position = 0;
    int64_t rest = r;
    for (uint32_t step = highestStep_; step != 0; step >>= 1) {
        const uint32_t next = position + step;
        const int64_t below = tree_[next];
        const bool within = below <= rest;
        position = within ? next : position;
        rest -= within ? below : 0;
    }
    return position < weights_.size() ? position : firstRemaining();
}

uint32_t WeightedDraw::firstRemaining() const {
    uint32_t i = 0;
    while (i < taken_.size() && taken_[i]) ++i;
    return i;
}

void WeightedDraw::take(uint32_t index) {
    taken_[index] = true;
    remaining_ -= weights_[index];
    for (std::size_t i = index + 1; i <= weights_.size(); i += i & (~i + 1)) tree_[i] -= weights_[index];
}

}  // namespace ossar
