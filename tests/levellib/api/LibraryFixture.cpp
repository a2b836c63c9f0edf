/*
 * Loads the shared library at run time and hands its exports to the tests as a table of function
 * pointers, filled on the first call of library() and shared by the whole process. Floors are
 * built asynchronously, so waitForView polls that table until a slot has its view. Output is
 * captured by swapping the descriptor beneath stdout, which also catches what the library prints.
 */
#include "levellib/api/LibraryFixture.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace ossar::test {

namespace {
template <class F>
void bind(void* handle, F& target, const char* name) {
    target = reinterpret_cast<F>(dlsym(handle, name));
    if (!target) ADD_FAILURE() << "missing export " << name;
}

OssarLevelLibrary load() {
    // Zeroed, so a failed load returns null pointers rather than random ones.
    OssarLevelLibrary lib{};
    void* handle = dlopen(OSSARLEVEL_LIBRARY_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        ADD_FAILURE() << dlerror();
        return lib;
    }
    bind(handle, lib.init, "OssarLevel_init");
    bind(handle, lib.cleanUp, "OssarLevel_cleanUp");
    bind(handle, lib.makeDefaultParameters, "OssarLevel_makeDefaultParameters");
    bind(handle, lib.generateLevel, "OssarLevel_generateLevel");
    bind(handle, lib.getLevelData, "OssarLevel_getLevelData");
    bind(handle, lib.freeLevel, "OssarLevel_freeLevel");
    return lib;
}
}  // namespace

const OssarLevelLibrary& library() {
    static const OssarLevelLibrary lib = load();
    return lib;
}

const LevelDataView* waitForView(int slot) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (const LevelDataView* view = library().getLevelData(slot)) return view;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ADD_FAILURE() << "slot " << slot << " never became ready";
    return nullptr;
}

StdoutCapture::StdoutCapture() {
    // Text buffered so far belongs to the old target and must leave before the swap.
    std::fflush(stdout);
    // The process number keeps test programs running side by side out of each other's file.
    path_ =
        (std::filesystem::temp_directory_path() / ("levellib_stdout_" + std::to_string(getpid()) + ".txt"))
            .string();
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    saved_ = dup(STDOUT_FILENO);
    dup2(fd, STDOUT_FILENO);
    close(fd);
}

std::string StdoutCapture::finish() {
    // Makes a second call harmless, such as the destructor's after an explicit finish.
    if (saved_ < 0) return {};
    // Must come before the descriptor is restored, or captured text still in the buffer would go
    // to the real output.
    std::fflush(stdout);
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
    saved_ = -1;
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    std::filesystem::remove(path_);
    return text.str();
}

StdoutCapture::~StdoutCapture() { finish(); }

}  // namespace ossar::test
