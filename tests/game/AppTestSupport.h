#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Logger.h"
#include "support/LogCapture.h"

namespace game::testing {

using testsupport::LogCapture;
using testsupport::LogLine;

// A temporary home for the whole test program: HOME, XDG_CONFIG_HOME and XDG_DATA_HOME
// point into it (set before the per-user storage is first asked for), and each test
// works in a fresh working folder inside it.
class TestHome {
public:
    static TestHome& get() {
        static TestHome home;
        return home;
    }

    // Empties the home and the working folder and makes the working folder current.
    void reset() {
        std::filesystem::current_path(root);
        std::filesystem::remove_all(home);
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(home);
        std::filesystem::create_directories(work);
        std::filesystem::current_path(work);
    }

    std::string userFolder() const { return (home / ".config/Pulsevane").string(); }
    std::string userFile() const { return userFolder() + "/userconfig.json"; }
    std::string homeFolder() const { return home.string(); }
    std::string workFolder() const { return work.string(); }

    ~TestHome() {
        std::error_code ignored;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), ignored);
        std::filesystem::remove_all(root, ignored);
    }

private:
    TestHome()
        : root(std::filesystem::temp_directory_path() / ("gm-game-" + std::to_string(::getpid()))),
          home(root / "home"),
          work(root / "work") {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        setenv("HOME", home.c_str(), 1);
        setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
        setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
        reset();
    }

    std::filesystem::path root;
    std::filesystem::path home;
    std::filesystem::path work;
};

inline void writeFile(const std::string& path, const std::string& content) {
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder);
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// A test in a fresh temporary home and working folder.
class HomeTest : public ::testing::Test {
protected:
    void SetUp() override { TestHome::get().reset(); }
    TestHome& home() { return TestHome::get(); }
};

}  // namespace game::testing
