#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace res::testing {

// A fresh folder under the system's temporary folder, removed again at the end of the test.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        path = (std::filesystem::temp_directory_path() /
                ("gm-res-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                   .string();
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string operator/(const std::string& relative) const { return path + "/" + relative; }

    std::string path;
};

}  // namespace res::testing
