#pragma once

#include <functional>
#include <memory>
#include <string>

namespace platform {

// Notification kinds a watcher delivers. RootChanged stands for "anything below the
// root may have changed" (the kernel queue overflowed and notifications were lost).
enum WatchKind : int {
    KindCreated = 1,
    KindRemoved = 2,
    KindModified = 4,
    KindAttributes = 8,
    KindRootChanged = 16,
    KindRenamedOld = 32,
    KindRenamedNew = 64,
};

struct WatchNotification {
    std::string path;  // watched directory joined with the entry's relative path, "/" separated
    int kind = 0;
    bool directory = false;
};

// Polled change notifications for one directory (optionally its whole tree).
class FileWatcher {
public:
    using Handler = std::function<void(const WatchNotification&)>;

    virtual ~FileWatcher() = default;

    // Starts watching; a directory that does not exist yields no notifications.
    // Throws std::system_error when the operating system refuses the watch.
    virtual void watch(const std::string& directory, int kinds, bool recursive) = 0;

    // Hands every pending notification to the handler without waiting.
    // Throws std::system_error when reading the notifications fails.
    virtual void poll(const Handler& handler) = 0;
};

using FileWatcherFactory = std::function<std::unique_ptr<FileWatcher>()>;

// The watcher of this operating system.
std::unique_ptr<FileWatcher> createFileWatcher();

// "dir" + "/" + "name" without doubling a separator; either part may be empty.
std::string joinWatchPath(const std::string& directory, const std::string& name);

}  // namespace platform
