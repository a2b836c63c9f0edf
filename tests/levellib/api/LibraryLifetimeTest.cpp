// The shared library from its first load to its end, each case in a child process of its own so
// that the library's statics are made and destroyed there alone (the child's sanitizers report
// any use of a destroyed static): a start whose game data does not parse, and an end by dlclose
// or exit while the worker still has zone 3 and 4 floors queued.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

ChildResult RunChild(const std::string& testName, const char* scenario) {
    const std::string command = std::string(kChildVariable) + "=" + scenario + " /proc/" +
                                std::to_string(getpid()) + "/exe --gtest_filter=LibraryLifetime." + testName +
                                " 2>&1";
    ChildResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) result.output += line;
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

bool InChild(const char* scenario) {
    const char* value = std::getenv(kChildVariable);
    return value && std::string(value) == scenario;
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
