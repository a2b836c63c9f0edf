/*
 * Keeps one shared table of function pointers and hands it out by reference, so an installed step
 * takes effect at the next call through it. The table is initialized at compile time, so steps
 * installed by other start-up code are not overwritten later.
 */
#include "levellib/map/PopulationSteps.h"

#include "levellib/runtime/Random.h"
#include "levellib/tiles/Tile.h"

namespace ossar {

namespace {
void none() {}
bool filled() { return true; }
void noChests(bool) {}
void noMinibosses(int32_t, int32_t, int32_t, int32_t) {}
void noEntryRoom(const String&, int32_t) {}
void noSpecialRoom(int32_t, bool) {}
void noShrine(int32_t, int32_t, int32_t) {}
int32_t noShrineKind(const Entity&) { return -1; }

// The corner (x + w, y + h) is never tried, because each offset stops one short: with w = 4 the
// columns drawn are x to x + 3.
Point wallPointOnEdge(int32_t x, int32_t y, int32_t w, int32_t h) {
    Point p;
    for (int32_t i = 0; i < 500; ++i) {
        switch (RandomIntInRange(0, 3)) {
            case 0:
                p = Point(x, y + RandomIntInRange(0, h - 1));
                break;
            case 1:
                p = Point(x + w, y + RandomIntInRange(0, h - 1));
                break;
            case 2:
                p = Point(x + RandomIntInRange(0, w - 1), y);
                break;
            default:
                p = Point(x + RandomIntInRange(0, w - 1), y + h);
                break;
        }
        if (IsWallAt(p.x, p.y, false)) return p;
    }
    return p;
}

// The order must match the members of PopulationSteps: many share one signature, so two swapped
// entries would still compile.
constexpr PopulationSteps kDefaults{
    none, filled,      none,         none, none, none,        none,          none,     noChests,        none,
    none, none,        noMinibosses, none, none, noEntryRoom, noSpecialRoom, noShrine, wallPointOnEdge, none,
    none, noShrineKind};
constinit PopulationSteps steps = kDefaults;
}  // namespace

PopulationSteps& populationSteps() { return steps; }
void ResetPopulationSteps() { steps = kDefaults; }

}  // namespace ossar
