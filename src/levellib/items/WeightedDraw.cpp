/*
 * Keeps the remaining weights together with their sums over runs of 8 and of 64, so a pick can
 * step over whole runs and a removal changes one entry per level. Start fills these tables; each
 * Take then picks an index, zeroes its weight and lowers the sums. Draws must go one at a time,
 * since RangeEnd depends on what has already been taken.
 */
#include "levellib/items/WeightedDraw.h"

#include <cstddef>
#include <limits>

#include "levellib/runtime/Random.h"

namespace ossar {

namespace {
constexpr int64_t kNoWrapLimit = int64_t{1} << 31;
constexpr uint32_t kRun = 8;
constexpr uint32_t kLongRun = kRun * kRun;
}  // namespace

void WeightedDraw::Order(const std::vector<int32_t>& weights, std::vector<uint32_t>& order) {
    Start(weights);
    while (!Done()) order.push_back(Take(RandomIntInRange(0, RangeEnd())));
}

uint32_t WeightedDraw::Take(int32_t r) {
    // Chosen anew for each draw: a large sum starts with the walk and changes to the sums once
    // enough weight is gone.
    const uint32_t index = remaining_ < kNoWrapLimit ? pickBySums(r) : pickByWalk(r);
    remove(index);
    ++drawn_;
    return index;
}

void WeightedDraw::Start(const std::vector<int32_t>& weights) {
    count_ = static_cast<uint32_t>(weights.size());
    drawn_ = 0;
    // Rounded up to whole runs of 64: 70 weights give 2 long runs, 128 slots and 16 short sums.
    const std::size_t longRuns = (weights.size() + kLongRun - 1) / kLongRun;
    left_.assign(longRuns * kLongRun, 0);
    sumsOf8_.assign(longRuns * kRun, 0);
    sumsOf64_.assign(longRuns + 1, 0);
    sumsOf64_.back() = std::numeric_limits<int64_t>::max();
    remaining_ = 0;
    for (uint32_t i = 0; i < count_; ++i) {
        left_[i] = weights[i];
        sumsOf8_[i / kRun] += weights[i];
        sumsOf64_[i / kLongRun] += weights[i];
        remaining_ += weights[i];
    }
}

uint32_t WeightedDraw::pickByWalk(int32_t r) const {
    for (uint32_t i = 0; i < count_; ++i) {
        if (left_[i] == 0) continue;
        const auto weight = static_cast<int32_t>(left_[i]);
        if (r < weight) return i;
        r = static_cast<int32_t>(static_cast<uint32_t>(r) - static_cast<uint32_t>(weight));
    }
    return firstRemaining();
}

// The first index whose sum of remaining weights up to and including it exceeds r, for r below
// the remaining sum; an r at or above it runs to the end of the long runs.
uint32_t WeightedDraw::pickBySums(int32_t r) const {
    // With weights 5, 3, 2 and r = 6, the 5 is subtracted, leaving 1, and 3 exceeds that, so index
    // 1 is taken.
    int64_t rest = r;
    uint32_t longRun = 0;
    while (sumsOf64_[longRun] <= rest) rest -= sumsOf64_[longRun++];
    if (longRun + 1 == sumsOf64_.size()) return firstRemaining();
    uint32_t run = longRun * kRun;
    while (sumsOf8_[run] <= rest) rest -= sumsOf8_[run++];
    uint32_t index = run * kRun;
    while (left_[index] <= rest) rest -= left_[index++];
    return index;
}

uint32_t WeightedDraw::firstRemaining() const {
    uint32_t i = 0;
    while (i < count_ && left_[i] == 0) ++i;
    return i;
}

void WeightedDraw::remove(uint32_t index) {
    const int64_t weight = left_[index];
    left_[index] = 0;
    sumsOf8_[index / kRun] -= weight;
    sumsOf64_[index / kLongRun] -= weight;
    remaining_ -= weight;
}

}  // namespace ossar
