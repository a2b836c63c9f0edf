// The start of every generate command: the run is reset, started from the seed text, given the
// request's parameters and fast-forwarded to the wanted floor, which is then built.
#pragma once

#include <cstdint>

#include "levellib/api/OssarLevel.h"

namespace ossar {

// Does nothing when there is no game controller (no successful init yet). A screen that
// generation opened over the game controller is dropped first.
void StartRunAtFloor(const OssarLevel_GenerationParameters& params);
// Only starts a run at its first floor.
void StartRunAtFirstFloor();

// The 0-based index of a floor in a run: zone 1 floor 1 is 0.
int32_t FloorIndexInRun(int32_t zone, int32_t floor);
// One floor back; floor 0 or less of a zone above 1 is floor 4 of the zone before.
void PreviousFloor(int32_t& zone, int32_t& floor);

}  // namespace ossar
