/*
 * Serves resources from a directory on disk and reports changes in it. Requests pass checkValid()
 * before the name is joined to the directory, so names such as "../x" are refused. With polling
 * on, pollChanges() drains the observer and handleEvent() turns file-system events into resource
 * events with names relative to the directory. knownFolders remembers which names were folders,
 * because a removed entry can no longer be examined; setDirectory() and setPollingEnabled() bring
 * it up to date and restart the observer.
 */
#include "res/DirectorySource.h"

#include <SFML/System/FileInputStream.hpp>
#include <algorithm>
#include <fstream>

#include "foundation/Utilities.h"

namespace res {

DirectorySource::DirectorySource() { observer.setRecursive(true); }

DirectorySource::DirectorySource(std::string directory) : DirectorySource() {
    setDirectory(std::move(directory));
}

DirectorySource::~DirectorySource() { clearDirectoryObserver(); }

void DirectorySource::setDirectory(std::string newDirectory) {
    if (newDirectory == directory) return;
    if (!isDirectory(newDirectory)) {
        // A missing directory is only warned about; it still becomes the current one.
        log.warn("Non-existent directory '{}' was specified as resource path", newDirectory);
    }
    directory = std::move(newDirectory);
    knownFolders.clear();
    updateDirectoryCache("");
    updateDirectoryObserver();
    // The empty name stands for the root of the source, as everything below it may have changed.
    fireEvent({ResourceEvent::FolderModified, ""});
}

bool DirectorySource::isValid() const { return isDirectory(directory); }

void DirectorySource::setPollingEnabled(bool enabled) {
    if (polling == enabled) return;
    polling = enabled;
    updateDirectoryCache("");
    updateDirectoryObserver();
}

void DirectorySource::setEventCoalescence(const fs::DirectoryObserver::CoalescenceSettings& settings) {
    observer.setEventCoalescence(settings);
}

const fs::DirectoryObserver::CoalescenceSettings& DirectorySource::getEventCoalescence() const {
    return observer.getEventCoalescence();
}

std::string DirectorySource::addPathPrefix(std::string path) const { return joinPaths(directory, path); }

std::string DirectorySource::removePathPrefix(std::string path) const {
    std::string name = normalizeResourceName(std::move(path));
    const std::string root = normalizeResourceName(directory);
    // Both sides have lost their leading slash: with directory "/srv/res", the path
    // "/srv/res/ui/a.png" is cut to "/ui/a.png", and the last call drops the slash to give
    // "ui/a.png".
    if (stringStartsWith(name, root)) {
        name.erase(0, root.size());
    } else if (root != ".") {
        // With "." as directory, paths may arrive without that prefix, so that case brings no
        // warning.
        log.warn("Failed to remove prefix '{}' from asset path '{}'", directory, name);
    }
    return normalizeResourceName(name);
}

bool DirectorySource::isDisallowedPath(std::string path) {
    const std::string name = normalizeResourceName(std::move(path));
    // Whole ".." parts are refused at the start, middle or end, while "a..b" passes. A zero byte
    // is refused because C path calls would stop reading there.
    return name == ".." || stringStartsWith(name, "../") || stringEndsWith(name, "/..") ||
           name.find("/../") != std::string::npos || name.find('\0') != std::string::npos;
}

bool DirectorySource::checkValid(const std::string& name) const {
    if (directory.empty()) {
        log.warn("Attempt to use uninitialized directory source");
        return false;
    }
    if (isDisallowedPath(name)) {
        log.warn("Resource path '{}' is invalid", name);
        return false;
    }
    return true;
}

bool DirectorySource::loadResource(const std::string& name, std::vector<char>& data) {
    if (!checkValid(name)) return false;
    const std::string path = addPathPrefix(name);
    // On Linux a directory can be opened like a file, so the type is checked first.
    if (!isRegularFile(path)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    // tellg() gives -1 on failure. An empty file has size 0 and loads successfully as empty data.
    const std::streamoff size = file.tellg();
    if (size < 0) return false;
    file.seekg(0, std::ios::beg);
    // Read into a fresh buffer so that a failed read leaves the caller's data alone.
    std::vector<char> content(static_cast<std::size_t>(size));
    if (!file.read(content.data(), size)) return false;
    data = std::move(content);
    return true;
}

std::unique_ptr<sf::InputStream> DirectorySource::openStream(const std::string& name) {
    if (!checkValid(name)) return nullptr;
    const std::string path = addPathPrefix(name);
    if (!isRegularFile(path)) return nullptr;
    auto stream = std::make_unique<sf::FileInputStream>();
    if (!stream->open(path)) return nullptr;
    return stream;
}

bool DirectorySource::resourceExists(const std::string& name) const {
    return checkValid(name) && isRegularFile(addPathPrefix(name));
}

std::string DirectorySource::resolveToFileName(const std::string& name) const {
    return checkValid(name) ? addPathPrefix(name) : std::string();
}

std::vector<std::string> DirectorySource::getResourceList(std::string path, fs::ListFlags flags) const {
    if (!checkValid(path)) return {};
    const std::string folder = addPathPrefix(path);
    const bool recursive = hasListFlag(flags, fs::ListFlags::Recursive);
    const bool sorted = hasListFlag(flags, fs::ListFlags::Sorted);
    std::vector<std::string> names;
    std::vector<std::string> unreadable;
    if (hasListFlag(flags, fs::ListFlags::Files)) listFiles(folder, names, recursive, sorted, &unreadable);
    if (hasListFlag(flags, fs::ListFlags::Directories))
        listDirectories(folder, names, recursive, sorted, &unreadable);
    warnUnreadable(unreadable);
    const bool fullPath = hasListFlag(flags, fs::ListFlags::FullPath);
    // Names are relative to the listed folder unless FullPath is set: "a.map" in "maps" comes back
    // as "a.map" or "maps/a.map". Even the full form is relative to the source, not a path on
    // disk.
    for (auto& name : names) name = normalizeResourceName(fullPath ? joinPaths(path, name) : name);
    return names;
}

void DirectorySource::pollChanges() {
    if (!polling) return;
    observer.process();
    fs::DirectoryObserver::Event event;
    while (observer.pollEvent(event)) handleEvent(event);
}

ResourceEvent::Type DirectorySource::convertEventType(fs::DirectoryObserver::Event::Type type) {
    using Observed = fs::DirectoryObserver::Event;
    switch (type) {
        case Observed::Created:
        // A rename arrives as two halves: the old name counts as removed, the new one as added.
        case Observed::RenamedNew:
            return ResourceEvent::FileAdded;
        case Observed::Removed:
        case Observed::RenamedOld:
            return ResourceEvent::FileRemoved;
        case Observed::Modified:
            return ResourceEvent::FileModified;
        default:
            // Zero marks an event with no counterpart; handleEvent() drops it.
            return static_cast<ResourceEvent::Type>(0);
    }
}

void DirectorySource::updateDirectoryObserver() {
    // Stopped first, so that a new directory is picked up and switching polling off ends the
    // watch.
    observer.stopWatching();
    if (!polling) return;
    observer.setWatchedDirectory(directory);
    observer.startWatching();
}

void DirectorySource::clearDirectoryObserver() { observer.stopWatching(); }

void DirectorySource::updateDirectoryCache(const std::string& folder) {
    if (!polling) {
        if (folder.empty()) knownFolders.clear();
        return;
    }
    // Old entries go first, so folders that have vanished from disk do not linger in the set.
    forgetFolders(folder);
    const std::string path = joinPaths(directory, folder);
    if (!isDirectory(path)) return;
    std::vector<std::string> below;
    std::vector<std::string> unreadable;
    listDirectories(path, below, true, true, &unreadable);
    warnUnreadable(unreadable);
    knownFolders.insert(folder);
    // The listed names are relative to the folder, while the set holds them relative to the
    // source.
    for (const auto& name : below) knownFolders.insert(joinPaths(folder, name));
}

void DirectorySource::warnUnreadable(const std::vector<std::string>& entries) const {
    if (entries.empty()) return;
    // A whole unreadable tree (say /proc for an unprivileged user) must not flood the line.
    constexpr std::size_t named = 10;
    std::vector<std::string> shown = entries;
    std::sort(shown.begin(), shown.end());
    // Files and directories are listed in separate passes, so one unreadable entry can occur
    // twice.
    shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
    const std::size_t total = shown.size();
    shown.resize(std::min(shown.size(), named));
    std::string list = joinString(shown, ", ");
    // For 25 distinct entries the first 10 in sorted order are named, followed by "and 15 more".
    if (total > named) list += " and " + std::to_string(total - named) + " more";
    log.warn("Skipped unreadable entries in resource directory '{}': {}", directory, list);
}

bool DirectorySource::forgetFolders(const std::string& folder) {
    if (folder.empty()) {
        const bool any = !knownFolders.empty();
        knownFolders.clear();
        return any;
    }
    bool removed = knownFolders.erase(folder) > 0;
    // The slash limits the sweep to real descendants: forgetting "ui" takes "ui/icons" but leaves
    // "ui2". In sorted order the descendants form one run that starts at lower_bound().
    const std::string below = folder + "/";
    auto it = knownFolders.lower_bound(below);
    while (it != knownFolders.end() && stringStartsWith(*it, below)) {
        it = knownFolders.erase(it);
        removed = true;
    }
    return removed;
}

void DirectorySource::handleEvent(const fs::DirectoryObserver::Event& event) {
    const bool entryIsFolder = event.file ? event.file->isDirectory() : isDirectory(event.path);
    const ResourceEvent::Type type = convertEventType(event.type);
    if (type == 0) return;
    const std::string name = removePathPrefix(event.path);
    bool concernsFolder = entryIsFolder;
    if (type == ResourceEvent::FileAdded && entryIsFolder) {
        knownFolders.insert(name);
    } else if (type == ResourceEvent::FileRemoved) {
        // The entry may be gone from disk, so the known folders decide: if "ui" or something below
        // it was in the set, the removal is reported as FolderModified, otherwise as FileRemoved.
        concernsFolder = forgetFolders(name);
    }
    fireEvent({concernsFolder ? ResourceEvent::FolderModified : type, name});
}

}  // namespace res
