/*
 * Maps relative paths onto a root folder and runs file operations there. An operation copies its
 * path, lets checkPath() rewrite the copy into a full path and hands that to a global file
 * function; with an empty root it fails before touching the disk. The root is either given
 * directly or derived from a user folder by getSpecialPath().
 */
#include "foundation/LocalStorage.h"

#include <algorithm>
#include <array>

#include "foundation/Error.h"
#include "foundation/Utilities.h"

namespace fs {

namespace {

// Folder "/data" with suffix "/cache" gives "/data/cache/Pulsevane". An unknown folder stays
// empty, so the storage becomes unusable instead of landing at the file system root.
std::string underFolder(const std::string& folder, const std::string& suffix) {
    if (folder.empty()) return {};
    return folder + suffix + "/" + version::applicationName;
}

// "\a//b" becomes "/a//b", then "/a/b", then "a/b". After the merge at most one leading slash is
// left, so erasing one is enough.
void collapseSlashes(std::string& path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    auto end = std::unique(path.begin(), path.end(), [](char a, char b) { return a == '/' && b == '/'; });
    path.erase(end, path.end());
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
}

// Removes ".." pieces without resolving them: "a/../b" becomes "a/b", not "b". A name such as
// "a..b" is kept, since only whole pieces are compared.
void dropParentReferences(std::string& path) {
    if (path.find("..") == std::string::npos) return;
    std::vector<std::string> pieces = splitString(path, "/", false);
    pieces.erase(std::remove(pieces.begin(), pieces.end(), ".."), pieces.end());
    path = joinString(pieces, "/");
}

}  // namespace

LocalStorage::LocalStorage(std::string root) : root(std::move(root)) {}

LocalStorage::LocalStorage(Path path) : root(getSpecialPath(path)) {}

LocalStorage& LocalStorage::getInstance(Path path) {
    // The order must follow the values of Path, which serve as the index below.
    static std::array<LocalStorage, 5> instances{LocalStorage(WorkingDirectory), LocalStorage(UserProfile),
                                                 LocalStorage(AppData), LocalStorage(LocalAppData),
                                                 LocalStorage(LocalCache)};
    if (path < WorkingDirectory || path > LocalCache) {
        throw Error("Invalid local storage path " + std::to_string(static_cast<int>(path)));
    }
    return instances[static_cast<std::size_t>(path)];
}

std::string LocalStorage::getSpecialPath(Path path) {
    return getSpecialPath(path, platform::systemUserFolders());
}

std::string LocalStorage::getSpecialPath(Path path, const platform::UserFolders& folders) {
    switch (path) {
        case UserProfile:
            return underFolder(folders.profile(), "");
        case AppData:
            return underFolder(folders.roamingData(), "");
        case LocalAppData:
            return underFolder(folders.localData(), "");
        case LocalCache:
            return underFolder(folders.localData(), "/cache");
        // WorkingDirectory also ends here: it has no user folder and gets an empty root.
        default:
            return {};
    }
}

std::string LocalStorage::getApplicationIdentifier() { return version::applicationName; }

bool LocalStorage::checkPath(std::string& path) const {
    if (root.empty()) return false;
    // An empty path stands for the root itself, so list("") covers the storage's top folder.
    if (path.empty()) {
        path = root;
        return true;
    }
    collapseSlashes(path);
    // Without a NUL, find() gives npos and min() keeps the full size. The cut must come before the
    // ".." removal, because a piece with a NUL after its dots would not compare equal to "..".
    path.resize(std::min(path.size(), path.find('\0')));
    dropParentReferences(path);
    path = root + "/" + path;
    return true;
}

std::string LocalStorage::resolve(std::string path) const { return checkPath(path) ? path : std::string(); }

// Works on a copy, as checkPath() rewrites its argument. An unusable storage gives false without
// running the operation.
template <typename Operation>
bool LocalStorage::onResolved(const std::string& path, Operation operation) const {
    std::string full = path;
    return checkPath(full) && operation(full);
}

bool LocalStorage::fileExists(const std::string& path) const {
    // Without the leading :: the name would mean this class's own member; the same holds for the
    // wrappers below.
    return onResolved(path, [](const std::string& p) { return ::fileExists(p); });
}

bool LocalStorage::isRegularFile(const std::string& path) const {
    return onResolved(path, [](const std::string& p) { return ::isRegularFile(p); });
}

bool LocalStorage::isDirectory(const std::string& path) const {
    return onResolved(path, [](const std::string& p) { return ::isDirectory(p); });
}

bool LocalStorage::createDirectory(const std::string& path, bool withParents) const {
    return onResolved(path,
                      [withParents](const std::string& p) { return ::createDirectory(p, withParents); });
}

bool LocalStorage::deleteFile(const std::string& path) const {
    return onResolved(path, [](const std::string& p) { return ::deleteFile(p); });
}

bool LocalStorage::deleteDirectory(const std::string& path, bool recursive) const {
    return onResolved(path, [recursive](const std::string& p) { return ::deleteDirectory(p, recursive); });
}

bool LocalStorage::moveFile(const std::string& source, const std::string& destination) const {
    std::string from = source, to = destination;
    // Both paths must resolve before anything is moved.
    return checkPath(from) && checkPath(to) && ::moveFile(from, to);
}

std::vector<std::string> LocalStorage::list(const std::string& folder, ListFlags flags) const {
    std::vector<std::string> entries;
    std::string full = folder;
    if (!checkPath(full)) return entries;
    const bool recursive = flags & Recursive;
    const bool sorted = flags & Sorted;
    // Both listings go into the same vector; sorting is left to each call, and the combined result
    // is not sorted again.
    if (flags & Files) listFiles(full, entries, recursive, sorted);
    if (flags & Directories) listDirectories(full, entries, recursive, sorted);
    if ((flags & FullPath) && !full.empty()) {
        for (std::string& entry : entries) entry = full + "/" + entry;
    }
    return entries;
}

std::unique_ptr<DirectoryObserver> LocalStorage::observeDirectory(const std::string& folder) const {
    // 31 selects every event type except AttributesChanged.
    return observeDirectory(folder, 31, false);
}

// The observer is returned stopped, so the caller must call startWatching(). Gives null if the
// folder is not an existing directory.
std::unique_ptr<DirectoryObserver> LocalStorage::observeDirectory(const std::string& folder, int eventMask,
                                                                  bool recursive) const {
    std::string full = folder;
    if (!checkPath(full) || !::isDirectory(full)) return nullptr;
    auto observer = std::make_unique<DirectoryObserver>();
    observer->setWatchedDirectory(full);
    observer->setEventMask(eventMask);
    observer->setRecursive(recursive);
    return observer;
}

// Unlike observeDirectory(), the result is already watching, because the FileObserver constructor
// starts it. Gives null if the path is not a regular file.
std::unique_ptr<FileObserver> LocalStorage::observeFile(const std::string& path) const {
    std::string full = path;
    if (!checkPath(full) || !::isRegularFile(full)) return nullptr;
    return std::make_unique<FileObserver>(full);
}

// For an unusable storage the stream comes back without an open attempt, so callers must check it
// before reading.
DataStream LocalStorage::openInputStream(const std::string& path) const {
    DataStream stream;
    std::string full = path;
    if (checkPath(full)) stream.openInFile(full, true);
    return stream;
}

DataStream LocalStorage::openOutputStream(const std::string& path) const {
    DataStream stream;
    std::string full = path;
    if (checkPath(full)) stream.openOutFile(full, true);
    return stream;
}

}  // namespace fs
