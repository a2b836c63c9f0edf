// The work the level library's optimised build is tuned for: floors 1 to 4 of every zone over a
// few seeds, through the exports, as a game asks for them. An instrumented build of the library
// runs this once and leaves the counts that the optimised build is compiled with.
//   levellib_floor_training <game-data file>
#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "levellib/api/FloorRequest.h"
#include "levellib/api/OssarLevel.h"

namespace {

constexpr std::array kSeeds = {"3", "44",   "555",    "6666", "77777", "888888",
                               "9", "1010", "111111", "12",   "1313",  "141414"};

bool readText(const char* path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string gameData;
    if (argc != 2 || !readText(argv[1], gameData)) {
        std::fprintf(stderr, "usage: levellib_floor_training <readable game-data file>\n");
        return 2;
    }
    OssarLevel_init(gameData.c_str());
    for (const char* seed : kSeeds)
        for (int zone = 1; zone <= 5; ++zone)
            for (int floor = 1; floor <= 4; ++floor)
                if (!ossar::GenerateAndFreeFloor(zone, floor, seed)) {
                    std::fprintf(stderr, "no level for zone %d, floor %d, seed %s\n", zone, floor, seed);
                    return 1;
                }
    OssarLevel_cleanUp();
    return 0;
}
