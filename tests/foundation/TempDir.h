/*
 * Gives a test its own folder on disk, with helpers to build paths in it and read files back.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// A fresh folder under the system's temporary folder, removed again at the end of the test.
class TempDir {
public:
    TempDir() {
        // The process id keeps parallel test processes apart, the counter several folders within
        // one process.
        static std::atomic<int> counter{0};
        path = std::filesystem::temp_directory_path() /
               ("gm-found-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can be reused, so an earlier run may have left a folder of this name.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string file(const std::string& name) const { return (path / name).string(); }

    static std::string read(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    std::filesystem::path path;
};
