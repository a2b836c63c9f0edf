#include "foundation/FileObserver.h"

#include <algorithm>

#include "platform/FileWatcher.h"

namespace fs {

FileObserver::FileObserver(const std::string& path) : FileObserver(path, platform::createFileWatcher) {}

FileObserver::FileObserver(const std::string& path, platform::FileWatcherFactory watcherFactory)
    : observer(std::move(watcherFactory)) {
    setTargetFile(path);
}

void FileObserver::setTargetFile(const std::string& path) {
    observer.stopWatching();
    if (path.empty()) return;
    std::string target = path;
    std::replace(target.begin(), target.end(), '\\', '/');
    const std::size_t slash = target.rfind('/');
    std::string directory;
    if (slash == std::string::npos) {
        directory = ".";
        target = platform::joinWatchPath(directory, target);
    } else {
        // Event paths are the folder joined with the name: keep the target in that form.
        directory = slash == 0 ? "/" : target.substr(0, slash);
        target = platform::joinWatchPath(directory, target.substr(slash + 1));
    }
    targetFile = target;
    observer.setEventMask(31);
    observer.setWatchedDirectory(directory);
    observer.startWatching();
}

bool FileObserver::poll() {
    observer.process();
    DirectoryObserver::Event event;
    while (observer.pollEvent(event)) {
        // A change of the watched folder itself means notifications were lost (queue
        // overflow): the file may have changed too.
        if (event.path == targetFile || event.path == observer.getWatchedDirectory()) {
            observer.clearQueue();
            return true;
        }
    }
    return false;
}

}  // namespace fs
