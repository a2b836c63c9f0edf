#pragma once

#include <string>

#include "foundation/DirectoryObserver.h"

namespace fs {

// Watches one file by observing its folder; poll() tells whether the file changed.
class FileObserver {
public:
    explicit FileObserver(const std::string& path);
    FileObserver(const std::string& path, platform::FileWatcherFactory watcherFactory);

    void setTargetFile(const std::string& path);
    const std::string& getTargetFile() const { return targetFile; }
    bool poll();

private:
    DirectoryObserver observer;
    std::string targetFile;
};

}  // namespace fs
