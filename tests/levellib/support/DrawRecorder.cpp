/*
 * Hooks a recorder into the shared random state's single observer slot, and lets a test borrow
 * that state with chosen seeds. Recorders nest by remembering the previous observer, so they must
 * end in reverse order of creation.
 */
#include "levellib/support/DrawRecorder.h"

namespace ossar::test {

void PrintTo(const Draw& draw, std::ostream* out) {
    static const char* const kNames[] = {"consuming", "saving", "fraction"};
    *out << kNames[static_cast<int>(draw.kind)] << "(" << draw.lo << ", " << draw.hi << ") = " << draw.result;
}

DrawRecorder::DrawRecorder() : previous_(randomState().observer) { randomState().observer = this; }

DrawRecorder::~DrawRecorder() { randomState().observer = previous_; }

void DrawRecorder::onDraw(Kind kind, int32_t lo, int32_t hi, int32_t result) {
    draws_.push_back({kind, lo, hi, result});
}

std::vector<std::pair<int32_t, int32_t>> DrawRecorder::ranges() const {
    std::vector<std::pair<int32_t, int32_t>> out;
    for (const auto& d : draws_) out.emplace_back(d.lo, d.hi);
    return out;
}

RandomStateGuard::RandomStateGuard(int32_t seed, int32_t saved) : saved_(randomState()) {
    randomState().randomSeed = seed;
    randomState().savedRandomSeed = saved;
}

RandomStateGuard::~RandomStateGuard() {
    // The saved copy also holds the observer from construction time. Keeping the current one stops
    // the restore from detaching a live recorder or bringing back one that has ended.
    DrawObserver* observer = randomState().observer;
    randomState() = saved_;
    randomState().observer = observer;
}

}  // namespace ossar::test
