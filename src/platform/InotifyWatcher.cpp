/*
 * Turns inotify events into WatchNotifications. watch opens a fresh inotify instance and registers
 * the root, with its subfolders in recursive mode; folders maps each watch descriptor to a path
 * relative to the root. poll drains the descriptor, and handle looks up the folder of each event,
 * keeps the map in step with folders that appear or move away, and reports through deliver, which
 * drops kinds that were not requested. watch has to come first: without an open descriptor poll
 * does nothing.
 */
#include "platform/InotifyWatcher.h"

#include <sys/inotify.h>

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace platform {

namespace {

std::system_error systemError(const char* what) {
    return std::system_error(errno, std::generic_category(), what);
}

// An event without a matching bit gives 0, which deliver drops because 0 shares no bit with the
// requested kinds.
int kindOf(uint32_t mask) {
    if (mask & IN_CREATE) return KindCreated;
    if (mask & IN_DELETE) return KindRemoved;
    if (mask & IN_MODIFY) return KindModified;
    if (mask & IN_ATTRIB) return KindAttributes;
    if (mask & IN_MOVED_FROM) return KindRenamedOld;
    if (mask & IN_MOVED_TO) return KindRenamedNew;
    return 0;
}

// A folder that cannot be watched by its path (gone, no folder, no access, a looping link, a
// path too long) is left out; running out of watches or memory fails the whole watch.
bool isUnwatchableFolder(int error) {
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == ELOOP || error == ENAMETOOLONG;
}

}  // namespace

std::string joinWatchPath(const std::string& directory, const std::string& name) {
    if (directory.empty()) return name;
    if (name.empty()) return directory;
    if (directory.back() == '/') return directory + name;
    return directory + "/" + name;
}

std::unique_ptr<FileWatcher> createFileWatcher() { return std::make_unique<InotifyWatcher>(); }

uint32_t InotifyWatcher::kernelMask() const {
    uint32_t mask = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR | IN_EXCL_UNLINK;
    if (kinds & KindCreated) mask |= IN_CREATE;
    if (kinds & KindRemoved) mask |= IN_DELETE;
    if (kinds & KindModified) mask |= IN_MODIFY;
    if (kinds & KindAttributes) mask |= IN_ATTRIB;
    if (kinds & KindRenamedOld) mask |= IN_MOVED_FROM;
    if (kinds & KindRenamedNew) mask |= IN_MOVED_TO;
    // Recursive mode needs these events to follow new and moved folders even when the caller did
    // not ask for them; deliver filters them out again.
    if (recursive) mask |= IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM;
    return mask;
}

void InotifyWatcher::watch(const std::string& directory, int requestedKinds, bool recursiveMode) {
    fd.reset(inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    if (!fd.valid()) throw systemError("inotify_init1");
    folders.clear();
    root = directory;
    kinds = requestedKinds;
    recursive = recursiveMode;
    addTree("", nullptr);
}

void InotifyWatcher::addWatch(const std::string& relative) {
    const std::string path = joinWatchPath(root, relative);
    int wd = inotify_add_watch(fd.get(), path.c_str(), kernelMask());
    if (wd < 0) {
        if (isUnwatchableFolder(errno)) return;
        throw systemError("inotify_add_watch");
    }
    // The kernel returns the same descriptor for a folder that is already watched, so adding it
    // again replaces the path instead of making a second entry.
    folders[wd] = relative;
}

void InotifyWatcher::addTree(const std::string& relative, const Handler* announce) {
    addWatch(relative);
    if (recursive) addFolderContent(relative, announce);
}

// A folder that cannot be read is skipped; the walk goes on with the rest of the tree.
void InotifyWatcher::addFolderContent(const std::string& relative, const Handler* announce) {
    namespace stdfs = std::filesystem;
    std::error_code error;
    stdfs::directory_iterator it(joinWatchPath(root, relative), error);
    for (const stdfs::directory_iterator end; !error && it != end; it.increment(error)) {
        const std::string child = joinWatchPath(relative, it->path().filename().string());
        std::error_code typeError;
        // Links to folders are not descended into, so a link back up the tree cannot make the walk
        // endless.
        const bool isFolder = it->is_directory(typeError) && !it->is_symlink(typeError);
        // The watch is set before the folder is listed. In the other order, an entry created
        // between the two steps would be missed; in this one it may be reported twice.
        if (isFolder) addWatch(child);
        // announce is null for the first walk and after an overflow, when existing entries are not
        // news.
        if (announce) deliver(*announce, child, KindCreated, isFolder);
        if (isFolder) addFolderContent(child, announce);
    }
}

void InotifyWatcher::removeTree(const std::string& relative) {
    // The slash limits the match to real descendants: removing "a" also drops "a/b" but keeps
    // "ab".
    const std::string prefix = relative + "/";
    for (auto it = folders.begin(); it != folders.end();) {
        if (it->second == relative || it->second.compare(0, prefix.size(), prefix) == 0) {
            // The kernel answers with an IN_IGNORED event; its descriptor is no longer in folders
            // by then, so handle skips it.
            inotify_rm_watch(fd.get(), it->first);
            it = folders.erase(it);
        } else {
            ++it;
        }
    }
}

void InotifyWatcher::deliver(const Handler& handler, const std::string& relative, int kind,
                             bool directory) const {
    if (kind & kinds) {
        handler(WatchNotification{joinWatchPath(root, relative), kind, directory});
    }
}

void InotifyWatcher::handle(const RawEvent& event, const Handler& handler) {
    if (event.mask & IN_Q_OVERFLOW) {
        deliver(handler, "", KindRootChanged, true);
        // Events of new folders may be among the lost ones, so the tree is walked again to watch
        // them.
        if (recursive) addTree("", nullptr);
        return;
    }
    auto folder = folders.find(event.wd);
    if (folder == folders.end()) return;
    // The kernel has dropped this watch, for example because the folder was deleted.
    if (event.mask & IN_IGNORED) {
        folders.erase(folder);
        return;
    }
    if (event.name.empty()) return;  // events of the watched folder itself
    const std::string relative = joinWatchPath(folder->second, event.name);
    const bool directory = (event.mask & IN_ISDIR) != 0;
    const int kind = kindOf(event.mask);
    // Watches follow a folder to its new place, so keeping them would report changes under the old
    // path. If it moved within the tree, the IN_MOVED_TO event adds it again under the new one.
    if (recursive && directory && (event.mask & IN_MOVED_FROM)) removeTree(relative);
    deliver(handler, relative, kind, directory);
    // Runs after deliver, so a new folder is reported before its content.
    if (recursive && directory && (event.mask & (IN_CREATE | IN_MOVED_TO))) addTree(relative, &handler);
}

void InotifyWatcher::poll(const Handler& handler) {
    if (!fd.valid()) return;
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
        ssize_t length = ::read(fd.get(), buffer, sizeof buffer);
        if (length < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == EINTR) continue;
            throw systemError("read inotify");
        }
        // Collect first: handling may add or remove watches.
        std::vector<RawEvent> events;
        for (ssize_t offset = 0; offset < length;) {
            const auto* raw = reinterpret_cast<const inotify_event*>(buffer + offset);
            // len counts the NUL padding behind the name. Building the string from the C string
            // drops the padding, while the offset must step over all of it.
            events.push_back(RawEvent{raw->wd, raw->mask, raw->len ? std::string(raw->name) : std::string()});
            offset += static_cast<ssize_t>(sizeof(inotify_event) + raw->len);
        }
        for (const RawEvent& event : events) handle(event, handler);
    }
}

}  // namespace platform
