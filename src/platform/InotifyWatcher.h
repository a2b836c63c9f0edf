#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/FileWatcher.h"
#include "platform/UniqueFd.h"

namespace platform {

// inotify-based watcher. Recursive mode keeps one watch per folder of the tree and adds
// watches for folders that appear later; entries found inside such a new folder are
// reported as created, since they may predate its watch.
class InotifyWatcher : public FileWatcher {
public:
    void watch(const std::string& directory, int kinds, bool recursive) override;
    void poll(const Handler& handler) override;

private:
    struct RawEvent {
        int wd;
        uint32_t mask;
        std::string name;
    };

    uint32_t kernelMask() const;
    void addWatch(const std::string& relative);
    void addTree(const std::string& relative, const Handler* announce);
    void addFolderContent(const std::string& relative, const Handler* announce);
    void removeTree(const std::string& relative);
    void handle(const RawEvent& event, const Handler& handler);
    void deliver(const Handler& handler, const std::string& relative, int kind, bool directory) const;

    UniqueFd fd;
    std::string root;
    int kinds = 0;
    bool recursive = false;
    std::unordered_map<int, std::string> folders;  // watch descriptor -> folder relative to root
};

}  // namespace platform
