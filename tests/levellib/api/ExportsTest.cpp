// Tests of the real shared library through its six exports.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "levellib/api/LibraryFixture.h"
#include "levellib/support/DefaultRecordBytes.h"

namespace ossar::test {
namespace {

// Goes through the library's own export for the defaults, then sets a non-null seed text, because
// generateLevel refuses a record whose seed text is NULL (see RefusedRecordsReserveNoSlot).
OssarLevel_GenerationParameters request() {
    OssarLevel_GenerationParameters record;
    library().makeDefaultParameters(&record);
    record.seedText = "";
    return record;
}

// Returns the reserved slot, not a finished floor: callers poll with waitForView. The record is a
// local that dies on return, so the library may not go on reading it.
int generate() {
    auto record = request();
    return library().generateLevel(&record);
}

TEST(Exports, ExactlySixSymbols) {
    const std::string command = std::string("nm -D --defined-only ") + OSSARLEVEL_LIBRARY_PATH;
    // The deleter closes the pipe on every way out, the early return of a failed ASSERT included.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::set<std::string> names;
    char line[512];
    while (std::fgets(line, sizeof line, pipe.get())) {
        std::istringstream fields(line);
        std::string address, type, name;
        // nm prints address, type and name for a defined symbol; a line with fewer than three
        // fields leaves name empty and is skipped.
        fields >> address >> type >> name;
        if (!name.empty()) names.insert(name);
    }
    // Comparing whole sets fails both ways: on a missing export and on an extra symbol that leaks
    // out of the library.
    EXPECT_EQ(names, (std::set<std::string>{"OssarLevel_cleanUp", "OssarLevel_freeLevel",
                                            "OssarLevel_generateLevel", "OssarLevel_getLevelData",
                                            "OssarLevel_init", "OssarLevel_makeDefaultParameters"}));
}

TEST(Exports, DefaultRecordByteByByte) {
    OssarLevel_GenerationParameters record;
    // Filling with a pattern first makes each byte that the library leaves unwritten, padding
    // included, show up as 0x5A in the comparison.
    std::memset(&record, 0x5A, sizeof record);
    library().makeDefaultParameters(&record);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
    EXPECT_EQ(std::vector<uint8_t>(bytes, bytes + sizeof record), defaultRecordBytes());
    library().makeDefaultParameters(nullptr);  // reported, no crash
}

// Follows the slot table step by step; the expected numbers need a table that is empty at the
// start.
TEST(Exports, SlotReuseAndTrimming) {
    for (int expected : {0, 1, 2}) EXPECT_EQ(generate(), expected);
    for (int slot : {0, 1, 2}) ASSERT_TRUE(waitForView(slot));
    library().freeLevel(1);
    EXPECT_EQ(library().getLevelData(1), nullptr);
    EXPECT_EQ(generate(), 1);
    ASSERT_TRUE(waitForView(1));
    // With slot 1 in use, freeing the last slot 2 shortens the table to two entries, while freeing
    // 0 leaves a hole. The next request fills the hole and gets 0; the one after finds none and is
    // appended as 2.
    library().freeLevel(2);
    library().freeLevel(0);
    EXPECT_EQ(generate(), 0) << "slot 0 is free again while slot 1 is in use";
    ASSERT_TRUE(waitForView(0));
    EXPECT_EQ(generate(), 2) << "slot 2 was trimmed and is appended again";
    for (int slot : {0, 1, 2}) {
        waitForView(slot);
        library().freeLevel(slot);
    }
    EXPECT_EQ(generate(), 0) << "freeing every slot empties the table";
    waitForView(0);
    library().cleanUp();
}

TEST(Exports, ARequestBeforeInitYieldsAnEmptyView) {
    // Needs a process in which no game data has been taken yet, since a started game would build a
    // real floor here.
    const int slot = generate();
    const LevelDataView* view = waitForView(slot);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->numEnemies, 0);
    EXPECT_EQ(view->items, nullptr);
    EXPECT_EQ(view->mapGrid.cells, nullptr);
    // The same value as kNoEnemy in FloorInvariantTest.cpp: an empty slot, where 0 would be a real
    // enemy type.
    EXPECT_EQ(view->carriedEnemies[3], -32768);
    EXPECT_EQ(view->shrinesSeen[15], 0xFF);
    EXPECT_EQ(library().getLevelData(slot), view) << "the same view until freed";
    EXPECT_EQ(library().getLevelData(-1), nullptr);
    library().freeLevel(-1);
    library().freeLevel(slot);
    library().cleanUp();
}

TEST(Exports, DuplicateInitTextIsPostedOnce) {
    // Starts before the first init so that no report is missed, and the text is compared as a
    // whole: an extra or repeated line fails as well.
    StdoutCapture capture;
    library().init("<bad");
    library().init("<bad");
    // Drains the queue, so the first report is written before the next text is posted.
    library().cleanUp();
    // One trailing space makes this a different text, so it is parsed and reported again: "<bad"
    // ends at offset 4, column 5, and "<bad " at offset 5, column 6.
    library().init("<bad ");
    library().init("<bonewaltzer><items/></bonewaltzer>");
    library().cleanUp();
    library().init(nullptr);
    // Finished before the comparison, so that a failure message reaches the real standard output.
    const std::string text = capture.finish();
    EXPECT_EQ(text,
              "OssarLevel error - Failed to parse XML: XMLError: unexpected end of xml [line:1  column:5  "
              "offset:4]\n"
              "OssarLevel error - Failed to parse XML: XMLError: unexpected end of xml [line:1  column:6  "
              "offset:5]\n"
              "OssarLevel error: OssarLevel_init was given a NULL text\n");
}

TEST(Exports, CleanUpThenGenerateAgain) {
    library().cleanUp();
    const int first = generate();
    library().cleanUp();
    // Asks once without polling: when cleanUp returns, the floor queued before it must already be
    // there.
    EXPECT_NE(library().getLevelData(first), nullptr) << "cleanUp drains the queue";
    const int second = generate();
    // The first slot is still held, as cleanUp frees no slot. The number is compared with first
    // rather than with 0, so slots held from earlier do not matter.
    EXPECT_EQ(second, first + 1);
    EXPECT_TRUE(waitForView(second));
    library().freeLevel(second);
    library().freeLevel(first);
    library().cleanUp();
}

TEST(Exports, CallerBuffersFreedRightAfterTheCall) {
    auto seed = std::make_unique<char[]>(8);
    std::strcpy(seed.get(), "seed");
    auto name = std::make_unique<char[]>(8);
    std::strcpy(name.get(), "bomb");
    auto pairs = std::make_unique<ItemCountPair[]>(2);
    // Both pairs name the same item through one shared buffer, so the request also carries a
    // duplicate entry.
    pairs[0] = {name.get(), 1, {}};
    pairs[1] = {name.get(), 2, {}};
    auto record = std::make_unique<OssarLevel_GenerationParameters>(request());
    record->seedText = seed.get();
    record->itemCounts = pairs.get();
    record->numItemCounts = 2;
    const int slot = library().generateLevel(record.get());
    // Everything is released while the worker may still be building the floor. A pointer that the
    // library kept instead of copying what it points to would now dangle.
    record.reset();
    pairs.reset();
    name.reset();
    seed.reset();
    EXPECT_TRUE(waitForView(slot));
    library().freeLevel(slot);
    library().cleanUp();
}

TEST(Exports, RefusedRecordsReserveNoSlot) {
    StdoutCapture capture;
    EXPECT_EQ(library().generateLevel(nullptr), -1);
    auto noSeed = request();
    noSeed.seedText = nullptr;
    EXPECT_EQ(library().generateLevel(&noSeed), -1);
    const int slot = generate();
    EXPECT_GE(slot, 0);
    waitForView(slot);
    library().freeLevel(slot);
    library().cleanUp();
    const std::string text = capture.finish();
    // Searched for rather than compared as a whole, because the accepted request in between may
    // print lines of its own.
    EXPECT_NE(text.find("OssarLevel error: generateLevel refused: the parameter record is NULL\n"),
              std::string::npos);
    EXPECT_NE(text.find("OssarLevel error: generateLevel refused: the seed text is NULL\n"),
              std::string::npos);
}

}  // namespace
}  // namespace ossar::test
