#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// A chain of nested folders whose deepest paths are longer than the system opens by path:
// folders that even root cannot list or watch. Made through relative calls; cut in two
// when destroyed, so that the usual removal of the parent reaches every folder.
class TooDeepFolder {
public:
    explicit TooDeepFolder(std::string parent, int levels = 17) : parent(std::move(parent)) {
        int folder = ::open(this->parent.c_str(), O_DIRECTORY | O_RDONLY);
        for (int i = 0; i < levels && folder >= 0; ++i) {
            ::mkdirat(folder, name().c_str(), 0755);
            const int inner = ::openat(folder, name().c_str(), O_DIRECTORY | O_RDONLY);
            ::close(folder);
            folder = inner;
        }
        if (folder >= 0) ::close(folder);
    }
    ~TooDeepFolder() {
        std::error_code ignored;
        std::filesystem::rename(top() + "/" + name() + "/" + name(), parent + "/cut", ignored);
    }
    TooDeepFolder(const TooDeepFolder&) = delete;
    TooDeepFolder& operator=(const TooDeepFolder&) = delete;

    // The name of every folder of the chain: as long as a name may be.
    static std::string name() { return std::string(255, 'n'); }
    // The chain's first folder.
    std::string top() const { return parent + "/" + name(); }

private:
    std::string parent;
};
