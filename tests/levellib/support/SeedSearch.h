// Seeds of the shared random source that give wanted draws, for tests that need a floor to take
// one branch.
#pragma once

#include <cstdint>
#include <initializer_list>

namespace ossar::test {

struct WantedDraw {
    enum Kind { kPlain, kReplay } kind;
    int32_t lo;
    int32_t hi;
    int32_t value;
};

// The first seed from 0 up from which the draws, in order, give the wanted values (plain draws
// consume, replay draws use channel -1). The random state is left as it was.
int32_t SeedGiving(std::initializer_list<WantedDraw> draws);

}  // namespace ossar::test
