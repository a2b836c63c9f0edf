// Whole floors through the real shared library with the game-data fixture:
// every zone and floor gives a well-formed view, and one record gives the same
// bytes however it is reached.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "levellib/api/LibraryFixture.h"
#include "levellib/support/GameDataFixture.h"
#include "levellib/support/ViewChecks.h"

namespace ossar::test {
namespace {

// The seed is borrowed, not owned; the tests here pass string literals, which outlive every call.
struct Request {
    int zone;
    int floor;
    const char* seed;
};

// The record points at request.seed without copying it, so that text must stay alive until
// generateLevel has returned.
OssarLevel_GenerationParameters RecordFor(const Request& request) {
    OssarLevel_GenerationParameters record;
    library().makeDefaultParameters(&record);
    record.zone = static_cast<int8_t>(request.zone);
    record.floor = static_cast<int8_t>(request.floor);
    record.seedText = request.seed;
    return record;
}

class Floors : public ::testing::Test {
protected:
    // The fixture string is a temporary that is gone once this statement ends, so init has to be
    // done with the pointer when it returns.
    static void SetUpTestSuite() { library().init(GameDataFixtureText().c_str()); }

    // Generates, checks, hashes and frees one floor.
    static uint64_t FloorHash(const Request& request) {
        const auto record = RecordFor(request);
        const int slot = library().generateLevel(&record);
        EXPECT_GE(slot, 0);
        const LevelDataView* view = waitForView(slot);
        // waitForView has already failed the test by now; 0 only gives the caller something to
        // return.
        if (!view) return 0;
        const std::string where = "zone " + std::to_string(request.zone) + " floor " +
                                  std::to_string(request.floor) + " seed \"" + request.seed + "\"";
        EXPECT_EQ(FindViewFault(*view, IsFixtureItem), "") << where;
        EXPECT_FALSE(IsEmptyView(*view)) << where;
        // Hashed before freeLevel, since the view may not be read once its slot is freed.
        const uint64_t hash = HashView(*view);
        library().freeLevel(slot);
        return hash;
    }
};

const char* const kSeeds[] = {"", "1", "42", "987654321", "seed text", "-5"};

TEST_F(Floors, EveryZoneAndFloorIsWellFormed) {
    // 5 zones, 4 floors and 6 seeds make 120 floors. The hashes are dropped because the checks
    // themselves sit in FloorHash.
    for (int zone = 1; zone <= 5; ++zone)
        for (int floor = 1; floor <= 4; ++floor)
            for (const char* seed : kSeeds) FloorHash({zone, floor, seed});
}

TEST_F(Floors, OneRecordGivesTheSameViewInOneProcess) {
    const Request request{3, 2, "1234"};
    const uint64_t first = FloorHash(request);
    // Other floors in between would expose state that one generation leaves behind for the next.
    FloorHash({1, 1, "other"});
    FloorHash({5, 4, "and another"});
    EXPECT_EQ(FloorHash(request), first);
    // The same record must also survive a drained queue and a second init with the same text.
    library().cleanUp();
    library().init(GameDataFixtureText().c_str());
    EXPECT_EQ(FloorHash(request), first);
}

TEST_F(Floors, TwoCallersAtOnceGetTheirOwnFloors) {
    const Request requests[] = {{2, 1, "17"}, {4, 3, "99"}};
    // Taken one after the other before any thread starts, as the reference for the concurrent
    // runs.
    const uint64_t expected[] = {FloorHash(requests[0]), FloorHash(requests[1])};
    std::vector<std::thread> callers;
    // Each thread writes only its own row, so no lock is needed; the rows are read after both
    // joins.
    uint64_t got[2][3] = {};
    for (int caller = 0; caller < 2; ++caller)
        callers.emplace_back([&, caller] {
            for (uint64_t& hash : got[caller]) hash = FloorHash(requests[caller]);
        });
    for (auto& caller : callers) caller.join();
    for (int caller = 0; caller < 2; ++caller)
        for (uint64_t hash : got[caller]) EXPECT_EQ(hash, expected[caller]);
}

// A second process must give the same hashes: nothing may depend on addresses
// or time.
TEST_F(Floors, AnotherProcessGivesTheSameView) {
    const Request request{2, 3, "55"};
    // The child runs this same test with the variable set. It has to print and return here, or it
    // would start a further child in turn.
    if (std::getenv("OSSARLEVEL_PRINT_HASH")) {
        std::printf("hash=%llu\n", static_cast<unsigned long long>(FloorHash(request)));
        return;
    }
    const uint64_t here = FloorHash(request);
    // The path names this process by its number, because /proc/self would mean the shell that
    // popen starts, not the test program.
    const std::string command = "OSSARLEVEL_PRINT_HASH=1 /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter=Floors.AnotherProcessGivesTheSameView";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    char line[256];
    std::string hashLine;
    // The child's output also holds the test framework's lines, so only the one starting with
    // "hash=" is kept. fgets leaves its newline on, which is why the expected text ends in one; a
    // child that printed no hash leaves hashLine empty and fails.
    while (std::fgets(line, sizeof line, pipe.get()))
        if (std::string(line).rfind("hash=", 0) == 0) hashLine = line;
    EXPECT_EQ(hashLine, "hash=" + std::to_string(here) + "\n");
}

// The draw order of generation: a deliberate change updates this table and says
// why.
TEST_F(Floors, StoredHashesGuardTheDrawOrder) {
    struct Stored {
        Request request;
        uint64_t hash;
    };
    // The other tests compare runs of one build with each other and would miss a change that
    // repeats faithfully; these constants catch it. A change to HashView alters them too, even
    // when the floors stay the same.
    const Stored stored[] = {
        {{1, 1, "1"}, 12065727695826534215ull},     {{2, 2, "22"}, 8660503416264504431ull},
        {{3, 3, "333"}, 2363188332547129599ull},    {{4, 4, "4444"}, 14232602515646875533ull},
        {{5, 2, "55555"}, 10986716242172631243ull},
    };
    for (const Stored& s : stored)
        EXPECT_EQ(FloorHash(s.request), s.hash) << "zone " << s.request.zone << " floor " << s.request.floor;
}

}  // namespace
}  // namespace ossar::test
