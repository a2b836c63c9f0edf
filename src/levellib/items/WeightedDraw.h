// Puts candidates in weighted random order without replacement, as the item pools are drawn:
// while candidates remain, r = RandomIntInRange(0, S - 1) over the sum S of the remaining
// weights, and the walk from the first remaining candidate takes the one whose weight exceeds
// what is left of r. The sum and the walk wrap in 32 bits with signed comparisons, as the game
// computes them; a walk that runs off the end takes the first remaining candidate.
//
// While the remaining sum stays below 2^31 nothing wraps, and the walk can skip whole runs of
// candidates by their sums: per 64, then per 8, then one by one. For larger sums the plain walk
// is kept.
//
// The order can be drawn all at once from the shared random source, or one candidate at a time
// from draws the caller makes (an item pool drawn only as far as it is walked).
#pragma once

#include <cstdint>
#include <vector>

namespace ossar {

class WeightedDraw {
public:
    // Appends every index of weights (each at least 1) to order, in draw order: one
    // RandomIntInRange each.
    void Order(const std::vector<int32_t>& weights, std::vector<uint32_t>& order);

    // Starts a draw over weights (each at least 1), one candidate at a time.
    void Start(const std::vector<int32_t>& weights);
    bool Done() const { return drawn_ == count_; }
    // The upper end of the next draw's range, whose lower end is 0: the wrapped remaining sum less 1.
    int32_t RangeEnd() const { return static_cast<int32_t>(static_cast<uint32_t>(remaining_) - 1u); }
    // Takes the candidate the draw r falls on and answers its index; only while not Done.
    uint32_t Take(int32_t r);

private:
    uint32_t pickByWalk(int32_t r) const;
    uint32_t pickBySums(int32_t r) const;
    uint32_t firstRemaining() const;
    void remove(uint32_t index);

    uint32_t count_ = 0;
    uint32_t drawn_ = 0;
    // Each candidate's weight while it remains, 0 once taken; padded with 0 to a multiple of 64.
    std::vector<int64_t> left_;
    std::vector<int64_t> sumsOf8_;
    // One more than the runs of 64: an end no remainder reaches.
    std::vector<int64_t> sumsOf64_;
    int64_t remaining_ = 0;
};

}  // namespace ossar
