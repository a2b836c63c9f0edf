/*
 * Gives each test a folder of its own: the path joins the process id with a counter shared by the
 * whole process, so folders alive together do not collide.
 */
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

namespace testing_platform {

// A fresh folder under the system's temporary folder, removed at the end of the test.
class TempFolder {
public:
    TempFolder() {
        static std::atomic<int> counter{0};
        root = std::filesystem::temp_directory_path() /
               ("gm-platform-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // An earlier process may have had the same id, and its leftovers would appear in this
        // test.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
    }
    ~TempFolder() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::string path() const { return root.string(); }
    std::string path(const std::string& relative) const { return root.string() + "/" + relative; }

    void write(const std::string& relative, const std::string& text, bool append = false) const {
        // Parent folders are not created here; call makeFolder first.
        std::ofstream out(path(relative), append ? std::ios::app | std::ios::binary : std::ios::binary);
        out << text;
    }
    void makeFolder(const std::string& relative) const { std::filesystem::create_directories(path(relative)); }

private:
    std::filesystem::path root;
};

}  // namespace testing_platform
