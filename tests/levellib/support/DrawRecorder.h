// Logs every draw of the shared random source while it is alive: the kind, the (lo, hi)
// pair and the result. Later level-library tests compare these logs with worked tables.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "levellib/runtime/Random.h"

namespace ossar::test {

struct Draw {
    DrawObserver::Kind kind;
    int32_t lo;
    int32_t hi;
    int32_t result;
    bool operator==(const Draw&) const = default;
};

void PrintTo(const Draw& draw, std::ostream* out);

class DrawRecorder final : public DrawObserver {
public:
    DrawRecorder();
    ~DrawRecorder() override;
    DrawRecorder(const DrawRecorder&) = delete;
    DrawRecorder& operator=(const DrawRecorder&) = delete;

    void onDraw(Kind kind, int32_t lo, int32_t hi, int32_t result) override;
    const std::vector<Draw>& draws() const { return draws_; }
    // (lo, hi) pairs only, for tests that care about the order of the ranges.
    std::vector<std::pair<int32_t, int32_t>> ranges() const;
    void clear() { draws_.clear(); }

private:
    DrawObserver* previous_;
    std::vector<Draw> draws_;
};

// Sets the shared random source to a known state for the duration of a test.
class RandomStateGuard {
public:
    RandomStateGuard(int32_t seed, int32_t saved);
    ~RandomStateGuard();

private:
    RandomState saved_;
};

}  // namespace ossar::test
