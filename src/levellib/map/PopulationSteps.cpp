#include "levellib/map/PopulationSteps.h"

namespace ossar {

namespace {
void none() {}
bool filled() { return true; }
void noChests(bool) {}
void noMinibosses(int32_t, int32_t, int32_t, int32_t) {}
void noEntryRoom(const String&, int32_t) {}
void noSpecialRoom(int32_t, bool) {}
void noShrine(int32_t, int32_t, int32_t) {}

constexpr PopulationSteps kDefaults{none,         filled, none,     none,        none,          none,
                                    none,         none,   noChests, none,        none,          none,
                                    noMinibosses, none,   none,     noEntryRoom, noSpecialRoom, noShrine};
constinit PopulationSteps steps = kDefaults;
}  // namespace

PopulationSteps& populationSteps() { return steps; }
void ResetPopulationSteps() { steps = kDefaults; }

}  // namespace ossar
