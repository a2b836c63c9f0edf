// One floor through the exports as a game asks for it, waiting on the worker's readiness signal:
// for the programs that run the generator over many floors (the floor benchmarks, the profile
// training).
#pragma once

#include <cstdint>

#include "levellib/api/LevelGenerator.h"
#include "levellib/api/OssarLevel.h"

namespace ossar {

// Generates floor `floor` of zone `zone` for the seed text and frees it; whether a level was made.
inline bool GenerateAndFreeFloor(int zone, int floor, const char* seed) {
    OssarLevel_GenerationParameters record;
    OssarLevel_makeDefaultParameters(&record);
    record.zone = static_cast<int8_t>(zone);
    record.floor = static_cast<int8_t>(floor);
    record.seedText = seed;
    const int slot = OssarLevel_generateLevel(&record);
    LevelGenerator::instance().waitForLevel(slot);
    const bool made = OssarLevel_getLevelData(slot) != nullptr;
    OssarLevel_freeLevel(slot);
    return made;
}

}  // namespace ossar
