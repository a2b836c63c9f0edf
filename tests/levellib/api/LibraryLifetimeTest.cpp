// The shared library from its first load to its end, each case in a child process of its own so
// that the library's statics are made and destroyed there alone (the child's sanitizers report
// any use of a destroyed static), and each child given a bounded time, so that a hang fails: a
// start whose game data is refused, an unload at once after the start, and an end by dlclose or
// exit while the worker still has zone 3 and 4 floors queued.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "levellib/api/OssarLevel.h"
#include "levellib/support/GameDataFixture.h"

namespace ossar::test {
namespace {

constexpr const char* kChildVariable = "OSSARLEVEL_LIFETIME_CASE";

template <class F>
F symbol(void* handle, const char* name) {
    auto found = reinterpret_cast<F>(dlsym(handle, name));
    if (!found) {
        std::printf("missing export %s\n", name);
        std::_Exit(3);
    }
    return found;
}

// The library loaded for the first time in the child, and the exports it uses.
struct Library {
    Library() {
        handle = dlopen(OSSARLEVEL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            std::printf("dlopen failed: %s\n", dlerror());
            std::_Exit(3);
        }
        init = symbol<void (*)(const char*)>(handle, "OssarLevel_init");
        auto makeDefaults =
            symbol<void (*)(OssarLevel_GenerationParameters*)>(handle, "OssarLevel_makeDefaultParameters");
        generate =
            symbol<int (*)(const OssarLevel_GenerationParameters*)>(handle, "OssarLevel_generateLevel");
        getLevelData = symbol<const LevelDataView* (*)(int)>(handle, "OssarLevel_getLevelData");
        makeDefaults(&record);
        record.seedText = "lifetime";
    }
    int queue(int zone) {
        record.zone = static_cast<int8_t>(zone);
        return generate(&record);
    }
    const LevelDataView* wait(int slot) const {
        const LevelDataView* view = nullptr;
        while (!(view = getLevelData(slot))) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return view;
    }

    void* handle = nullptr;
    void (*init)(const char*) = nullptr;
    int (*generate)(const OssarLevel_GenerationParameters*) = nullptr;
    const LevelDataView* (*getLevelData)(int) = nullptr;
    OssarLevel_GenerationParameters record{};
};

// The floors of zones 3 and 4 are built once, so every static their generation touches exists,
// then more are queued; returns with the queue still busy.
void QueueZoneThreeAndFour(Library& library) {
    library.init(GameDataFixtureText().c_str());
    const int first[] = {library.queue(3), library.queue(4)};
    for (int slot : first) library.wait(slot);
    for (int i = 0; i < 4; ++i) {
        library.queue(3);
        library.queue(4);
    }
    std::printf("queued\n");
    std::fflush(stdout);
}

// Runs this program again for one case; the child's output and exit status.
struct ChildResult {
    std::string output;
    int status = -1;
};

// A child still running after this long is killed, and its status tells so.
constexpr int kChildSeconds = 120;
constexpr int kKilledByTimeout = 128 + SIGKILL;

ChildResult RunChild(const std::string& testName, const std::string& scenario) {
    const std::string command = "timeout -s KILL " + std::to_string(kChildSeconds) + " env " +
                                kChildVariable + "=" + scenario + " /proc/" + std::to_string(getpid()) +
                                "/exe --gtest_filter=LibraryLifetime." + testName + " 2>&1";
    ChildResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) result.output += line;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool InChild(const std::string& scenario) {
    const char* value = std::getenv(kChildVariable);
    return value && value == scenario;
}

// Loaded, started and unloaded at once, with `queued` floors asked for between: the unload waits
// for the worker to run what was queued, then the library is gone from the process, and loading
// it again starts it afresh. The unload must not hang when the worker, busy with the start-up,
// needs the loader's lock, which the unloading thread holds while it waits for the worker.
TEST(LibraryLifetime, DlcloseAtOnceAfterInitEndsAndUnloads) {
    const char* const kCase = "dlclose-at-once-";
    const char* value = std::getenv(kChildVariable);
    if (value && std::string(value).rfind(kCase, 0) == 0) {
        const int queued = std::atoi(value + std::strlen(kCase));
        {
            Library library;
            library.init(GameDataFixtureText().c_str());
            for (int i = 0; i < queued; ++i) library.queue(1 + i % 5);
            if (dlclose(library.handle) != 0) std::_Exit(4);
        }
        std::printf("%s\n",
                    dlopen(OSSARLEVEL_LIBRARY_PATH, RTLD_NOW | RTLD_NOLOAD) ? "still loaded" : "unloaded");
        Library again;
        again.init(GameDataFixtureText().c_str());
        const LevelDataView* view = again.wait(again.queue(2));
        std::printf("%s\n", view->mapGrid.width > 0 && view->numEnemies > 0 ? "a floor after loading again"
                                                                            : "no floor after loading again");
        std::fflush(stdout);
        if (dlclose(again.handle) != 0) std::_Exit(4);
        return;
    }
    for (const int queued : {0, 12})
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(testing::Message() << queued << " floors queued, round " << round);
            const ChildResult child =
                RunChild("DlcloseAtOnceAfterInitEndsAndUnloads", kCase + std::to_string(queued));
            ASSERT_NE(child.status, kKilledByTimeout) << "the unload hung\n" << child.output;
            EXPECT_EQ(child.status, 0) << child.output;
            EXPECT_NE(child.output.find("unloaded\na floor after loading again\n"), std::string::npos)
                << child.output;
            EXPECT_EQ(child.output.find("ERROR"), std::string::npos) << child.output;
        }
}

TEST(LibraryLifetime, DlcloseWithQueuedFloorsStopsTheWorkerFirst) {
    if (InChild("dlclose")) {
        Library library;
        QueueZoneThreeAndFour(library);
        if (dlclose(library.handle) != 0) std::_Exit(4);
        std::printf("unloaded\n");
        return;
    }
    const ChildResult child = RunChild("DlcloseWithQueuedFloorsStopsTheWorkerFirst", "dlclose");
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("queued\nunloaded\n"), std::string::npos) << child.output;
    EXPECT_EQ(child.output.find("ERROR"), std::string::npos) << child.output;
}

TEST(LibraryLifetime, ExitWithQueuedFloorsStopsTheWorkerFirst) {
    if (InChild("exit")) {
        Library library;
        QueueZoneThreeAndFour(library);
        std::exit(0);
    }
    const ChildResult child = RunChild("ExitWithQueuedFloorsStopsTheWorkerFirst", "exit");
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("queued\n"), std::string::npos) << child.output;
    EXPECT_EQ(child.output.find("ERROR"), std::string::npos) << child.output;
}

void PrintView(const char* when, const LevelDataView& view) {
    std::printf("%s: %d tiles wide, %d enemies, %d items\n", when, view.mapGrid.width, view.numEnemies,
                view.numItems);
    std::fflush(stdout);
}

// A text that is refused (one whose root is not the game's, one too long) is reported like one
// that does not parse and takes nothing: at the first start requests yield the empty level, and
// once a text has been taken its data stays.
TEST(LibraryLifetime, RefusedGameDataKeepsWhatWasTakenBefore) {
    const std::string tooLong =
        "<bonewaltzer>" + std::string(OSSARLEVEL_MAX_GAME_DATA_BYTES, ' ') + "</bonewaltzer>";
    if (InChild("refused")) {
        Library library;
        library.init("<other><items/><enemies/></other>");
        PrintView("other root", *library.wait(library.queue(1)));
        library.init(tooLong.c_str());
        PrintView("too long", *library.wait(library.queue(1)));
        // The fixture padded to the limit exactly is taken.
        std::string atTheLimit = GameDataFixtureText();
        atTheLimit.resize(OSSARLEVEL_MAX_GAME_DATA_BYTES, '\n');
        library.init(atTheLimit.c_str());
        PrintView("at the limit", *library.wait(library.queue(1)));
        library.init("<other/>");
        PrintView("other root later", *library.wait(library.queue(1)));
        return;
    }
    const ChildResult child = RunChild("RefusedGameDataKeepsWhatWasTakenBefore", "refused");
    ASSERT_EQ(child.status, 0) << child.output;
    const std::string wrongRoot =
        "OssarLevel error - Failed to parse XML: the root element is not bonewaltzer\n";
    const std::string noGame =
        "OssarLevel error: no game has started (init was not called or failed); the level is empty\n";
    EXPECT_NE(child.output.find(wrongRoot + noGame + "other root: 0 tiles wide, 0 enemies, 0 items\n"),
              std::string::npos)
        << child.output;
    EXPECT_NE(
        child.output.find("OssarLevel error: the game data is longer than 4194304 bytes and is refused\n" +
                          noGame + "too long: 0 tiles wide, 0 enemies, 0 items\n"),
        std::string::npos)
        << child.output;
    const size_t taken = child.output.find("at the limit: ");
    const size_t later = child.output.find(wrongRoot + "other root later: ");
    ASSERT_NE(taken, std::string::npos) << child.output;
    ASSERT_NE(later, std::string::npos) << child.output;
    const std::string floor = child.output.substr(taken + 14, child.output.find('\n', taken) - taken - 14);
    EXPECT_NE(floor.rfind("0 tiles wide", 0), 0u) << child.output;
    EXPECT_NE(child.output.find("other root later: " + floor + "\n"), std::string::npos)
        << "the floor is built from the data taken before\n"
        << child.output;
}

// A first start whose text does not parse leaves no game data: requests yield the empty level
// with the line that says so, until a text parses.
TEST(LibraryLifetime, AStartWithoutGameDataBuildsNoFloors) {
    if (InChild("unparsed")) {
        Library library;
        library.init("<unfinished");
        PrintView("unparsed", *library.wait(library.queue(1)));
        library.init(GameDataFixtureText().c_str());
        const LevelDataView* view = library.wait(library.queue(1));
        std::printf(view->mapGrid.width > 0 && view->numEnemies > 0 ? "then a floor\n" : "then nothing\n");
        return;
    }
    const ChildResult child = RunChild("AStartWithoutGameDataBuildsNoFloors", "unparsed");
    EXPECT_EQ(child.status, 0) << child.output;
    EXPECT_NE(child.output.find("OssarLevel error - Failed to parse XML: "), std::string::npos)
        << child.output;
    EXPECT_NE(child.output.find("OssarLevel error: no game has started (init was not called or failed); the "
                                "level is empty\nunparsed: 0 tiles wide, 0 enemies, 0 items\n"),
              std::string::npos)
        << child.output;
    EXPECT_NE(child.output.find("then a floor\n"), std::string::npos) << child.output;
}

}  // namespace
}  // namespace ossar::test
