// Puts candidates in weighted random order without replacement, as the item pools are drawn:
// while candidates remain, r = RandomIntInRange(0, S - 1) over the sum S of the remaining
// weights, and the walk from the first remaining candidate takes the one whose weight exceeds
// what is left of r. The sum and the walk wrap in 32 bits with signed comparisons, as the game
// computes them; a walk that runs off the end takes the first remaining candidate.
//
// While the remaining sum stays below 2^31 nothing wraps, and a Fenwick tree over the weights
// finds the same candidate in logarithmic time; for larger sums the plain walk is kept.
#pragma once

#include <cstdint>
#include <vector>

namespace ossar {

class WeightedDraw {
public:
    // Appends every index of weights (each at least 1) to order, in draw order: one draw each.
    void Order(const std::vector<int32_t>& weights, std::vector<uint32_t>& order);

private:
    void build(const std::vector<int32_t>& weights);
    uint32_t pickByWalk(int32_t r) const;
    uint32_t pickByTree(int32_t r) const;
    uint32_t firstRemaining() const;
    void take(uint32_t index);

    std::vector<int32_t> weights_;
    std::vector<int64_t> tree_;  // Fenwick tree, 1-based
    std::vector<bool> taken_;
    int64_t remaining_ = 0;
    uint32_t highestStep_ = 0;
};

}  // namespace ossar
