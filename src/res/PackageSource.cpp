/*
 * Serves the entries of one Package as named resources: it loads their bytes, tells whether they
 * exist and lists files and folders. Loading and listing both move the package's single selection
 * and drop it when they finish, so they must not be interleaved on one package. The sorted name
 * lists are built by a full walk on the first listing and kept until setPackage replaces the
 * package.
 */
#include "res/PackageSource.h"

#include <algorithm>
#include <new>
#include <set>
#include <stdexcept>

#include "foundation/Utilities.h"

namespace res {

const std::string PackageSource::PACKAGE_HASH = "$packageHash";

PackageSource::PackageSource() = default;

PackageSource::PackageSource(std::unique_ptr<Package> package) { setPackage(std::move(package)); }

PackageSource::~PackageSource() = default;

// The result is never null: a file that fails to open is logged and its Package returned all the
// same.
std::unique_ptr<Package> PackageSource::openPackage(const std::string& path) {
    static Logger log("PackageSource");
    auto package = std::make_unique<Package>();
    if (!package->openFile(path)) {
        log.warn("Package '{}' cannot be opened: {}", path, package->getOpenFailure());
    } else if (const std::uint32_t cutOff = package->countCutOffEntries(); cutOff > 0) {
        // Mounted all the same: its whole entries stay readable.
        log.warn("Package '{}' is cut short: {} of its entries run past its end", path, cutOff);
    }
    return package;
}

// Both lists describe the old package, so they go before the event fires; a listener that lists at
// once then walks the new one.
void PackageSource::setPackage(std::unique_ptr<Package> newPackage) {
    package = std::move(newPackage);
    fileList.clear();
    folderList.clear();
    fireEvent({ResourceEvent::FolderModified, ""});
}

bool PackageSource::checkPackage() const {
    if (package) return true;
    log.warn("Attempt to use uninitialized package source");
    return false;
}

// Running out of memory on one entry fails that read only.
bool PackageSource::loadResource(const std::string& name, std::vector<char>& data) {
    try {
        return loadEntry(name, data);
    } catch (const std::bad_alloc& error) {
        log.warn("Failed to read '{}' from package: {}", name, error.what());
    } catch (const std::length_error& error) {
        log.warn("Failed to read '{}' from package: {}", name, error.what());
    }
    // An exception skips the deselect calls in loadEntry, so the selection is dropped here.
    if (package) package->deselect();
    return false;
}

bool PackageSource::loadEntry(const std::string& name, std::vector<char>& data) {
    if (!checkPackage()) return false;
    // Answered before any look-up, so an entry stored under this name cannot be loaded here.
    if (name == PACKAGE_HASH) {
        const auto& digest = package->getHash();
        if (digest.empty()) return false;
        data = digest;
        return true;
    }
    if (!package->select(name)) return false;
    if (!package->readData()) {
        log.warn("Failed to read entry '{}' of package", package->getContentId());
        package->deselect();
        return false;
    }
    data = std::move(package->acquireContent());
    package->deselect();
    return true;
}

bool PackageSource::resourceExists(const std::string& name) const {
    return checkPackage() && package->hasContent(name);
}

void PackageSource::buildLists() const {
    // An empty list doubles as the mark for "not built yet".
    if (!fileList.empty() || package->getContentCount() == 0) return;
    // The count comes from the file's header, so a damaged one must not reserve unbounded memory;
    // longer lists grow as they fill.
    fileList.reserve(std::min<std::uint32_t>(package->getContentCount(), 65536));
    std::set<std::string> folders;
    for (bool more = package->firstContent(); more; more = package->nextContent()) {
        std::string name = normalizeResourceName(package->getContentId());
        // Each slash ends one parent folder: "a/b/c.txt" adds "a" and "a/b". The set drops repeats
        // and is already sorted.
        for (std::size_t slash = name.find('/'); slash != std::string::npos;
             slash = name.find('/', slash + 1)) {
            folders.insert(name.substr(0, slash));
        }
        fileList.push_back(std::move(name));
    }
    folderList.assign(folders.begin(), folders.end());
    std::sort(fileList.begin(), fileList.end());
    package->deselect();
}

std::vector<std::string> PackageSource::getResourceList(std::string path, fs::ListFlags flags) const {
    if (!checkPackage()) return {};
    buildLists();
    // The prefix must end in a slash, or "tex" would also match "textures/a.png".
    if (!path.empty()) path = normalizeResourceName(path + "/");
    const bool recursive = hasListFlag(flags, fs::ListFlags::Recursive);
    const bool fullPath = hasListFlag(flags, fs::ListFlags::FullPath);
    std::vector<std::string> result;
    auto collect = [&](const std::vector<std::string>& names) {
        for (const auto& name : names) {
            if (name.size() <= path.size() || !stringStartsWith(name, path)) continue;
            // With the path "a/", "a/d.txt" stays, while "a/b/c.txt" has a further slash and needs
            // Recursive.
            if (!recursive && name.find('/', path.size()) != std::string::npos) continue;
            result.push_back(fullPath ? name : name.substr(path.size()));
        }
    };
    if (hasListFlag(flags, fs::ListFlags::Directories)) collect(folderList);
    if (hasListFlag(flags, fs::ListFlags::Files)) collect(fileList);
    return result;
}

}  // namespace res
